#include "pellamor/transactions/SalesCollection.h"

#include "pellamor/base/Address.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/SessionState.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/core/xmlBldr.h"

namespace pellamor {

using automation::Ref;
using automation::Variant;

SalesCollection::SalesCollection(const TxnPolicy& policy, SalesQueryOrder order, SalesLinks links)
    : TransactionCollection(policy), order_(order), links_(links) {}

// ---- Queries ----

ListQueries::Elements SalesCollection::Switches(std::optional<fwEnumPaidStatus> PaidStatus,
                                                std::optional<bool> IncludeLineItems, bool lineItemsFirst) const {
  const ListQueries::Elements paid = PaidStatusFilter(PaidStatus);
  return [this, paid, lineItems = IncludeLineItems.value_or(true), lineItemsFirst](xmlBldr& builder) {
    if (lineItemsFirst) WriteIncludeLineItems(builder, lineItems);
    if (paid) paid(builder);
    if (!lineItemsFirst) WriteIncludeLineItems(builder, lineItems);
    WriteLinkedTxns(builder, LinkedQuery::All);
  };
}

void SalesCollection::WriteLinkedTxns(xmlBldr& builder, LinkedQuery) const {
  if (includeLinkedTxns_) WriteIncludeLinkedTxns(builder);
}

void SalesCollection::WriteReloadLinkedTxns(xmlBldr& builder, bool linksHeld) const {
  if (linksHeld) WriteIncludeLinkedTxns(builder);
}

void SalesCollection::WriteIncludeLinkedTxns(xmlBldr& builder) const {
  if (SessionReaches(links_.version)) builder.CreateElement("IncludeLinkedTxns", "true");
}

int32_t SalesCollection::Filtered(const ListQueries::Elements& filter, const ListQueries::Elements& switches,
                                  std::optional<int32_t> MaxReturned, const std::optional<std::string>& sMDBPath) {
  return QueryList(
      [&](xmlBldr& builder) {
        ListQueries::WriteMaxReturned(builder, MaxReturned);
        if (filter) filter(builder);
        switches(builder);
      },
      sMDBPath);
}

int32_t SalesCollection::GetByDateMacro(fwEnumDateMacro DateMacro, std::optional<bool> IncludeLineItems,
                                        std::optional<int32_t> MaxReturned, std::optional<fwEnumPaidStatus> PaidStatus,
                                        std::optional<std::string> sMDBPath, std::optional<std::string> Entity,
                                        std::optional<bool> WithChildren) {
  const ListQueries::Elements dates = [DateMacro](xmlBldr& builder) { WriteDateMacro(builder, DateMacro); };
  return Filtered(DatedForEntity(dates, Entity, WithChildren), Switches(PaidStatus, IncludeLineItems), MaxReturned,
                  sMDBPath);
}

int32_t SalesCollection::GetByDateSpan(automation::Date FromDate, automation::Date ToDate,
                                       std::optional<bool> UseModifiedDate, std::optional<bool> IncludeLineItems,
                                       std::optional<int32_t> MaxReturned, std::optional<fwEnumPaidStatus> PaidStatus,
                                       std::optional<std::string> sMDBPath, std::optional<std::string> Entity,
                                       std::optional<bool> WithChildren) {
  const ListQueries::Elements dates = [&](xmlBldr& builder) {
    WriteDateSpan(builder, FromDate, ToDate, UseModifiedDate.value_or(false));
  };
  return Filtered(DatedForEntity(dates, Entity, WithChildren), Switches(PaidStatus, IncludeLineItems), MaxReturned,
                  sMDBPath);
}

int32_t SalesCollection::GetByEntityV(const automation::BoundedArray<Variant>& EntityList,
                                      std::optional<bool> WithChildren, std::optional<bool> IncludeLineItems,
                                      std::optional<int32_t> MaxReturned, std::optional<fwEnumPaidStatus> PaidStatus,
                                      std::optional<std::string> sMDBPath) {
  if (EntityList.Dimensions() == 0) {
    Errors()->Add(errors::EmptyArray, "GetByEntity");
    return errors::EmptyArray.number;
  }
  automation::BoundedArray<std::string> names(EntityList.LBound(), EntityList.UBound());
  for (int32_t at = EntityList.LBound(); at <= EntityList.UBound(); ++at) names(at) = EntityList(at).ToString();
  return GetByEntity(names, WithChildren.value_or(false), IncludeLineItems, MaxReturned, PaidStatus, sMDBPath);
}

int32_t SalesCollection::GetByEntity(const automation::BoundedArray<std::string>& EntityList, bool WithChildren,
                                     std::optional<bool> IncludeLineItems, std::optional<int32_t>,
                                     std::optional<fwEnumPaidStatus> PaidStatus, std::optional<std::string> sMDBPath) {
  return QueryByNames("GetByEntity", NameFilter::Entity, EntityList, WithChildren, std::nullopt,
                      Switches(PaidStatus, IncludeLineItems), sMDBPath);
}

int32_t SalesCollection::GetByAccount(const automation::BoundedArray<std::string>& AccountList, bool WithChildren,
                                      std::optional<bool> IncludeLineItems, std::optional<int32_t>,
                                      std::optional<fwEnumPaidStatus> PaidStatus, std::optional<std::string> sMDBPath) {
  return QueryByNames("GetByAccount", NameFilter::Account, AccountList, WithChildren, std::nullopt,
                      Switches(PaidStatus, IncludeLineItems), sMDBPath);
}

int32_t SalesCollection::GetByRefNumber(const std::string& FromRefNumber, const std::string& ToRefNumber,
                                        std::optional<bool> IncludeLineItems, std::optional<int32_t> MaxReturned,
                                        std::optional<fwEnumPaidStatus> PaidStatus,
                                        std::optional<std::string> sMDBPath) {
  const bool lineItemsFirst = order_ == SalesQueryOrder::LineItemsFirstInRefNumberRange;
  return Filtered([&](xmlBldr& builder) { WriteRefNumberRange(builder, FromRefNumber, ToRefNumber); },
                  Switches(PaidStatus, IncludeLineItems, lineItemsFirst), MaxReturned, sMDBPath);
}

int32_t SalesCollection::GetByRefNumberMatch(const std::string& MatchString, fwEnumMatchType MatchType,
                                             std::optional<bool> IncludeLineItems, std::optional<int32_t> MaxReturned,
                                             std::optional<fwEnumPaidStatus> PaidStatus,
                                             std::optional<std::string> sMDBPath) {
  return Filtered(RefNumberMatchFilter(MatchString, MatchType), Switches(PaidStatus, IncludeLineItems), MaxReturned,
                  sMDBPath);
}

int32_t SalesCollection::GetAll(std::optional<bool> IncludeLineItems, std::optional<int32_t> MaxReturned,
                                std::optional<fwEnumPaidStatus> PaidStatus, std::optional<std::string> sMDBPath) {
  return Filtered({}, Switches(PaidStatus, IncludeLineItems), MaxReturned, sMDBPath);
}

Variant SalesCollection::GetMultiple(const automation::BoundedArray<std::string>& TxnIds,
                                     std::optional<bool> IncludeLineItems, std::optional<std::string> sMDBPath) {
  QueryMultiple(
      TxnIds,
      [&](xmlBldr& builder) {
        WriteIncludeLineItems(builder, IncludeLineItems.value_or(true));
        if (links_.inGetMultiple) WriteLinkedTxns(builder, LinkedQuery::Listed);
      },
      sMDBPath, links_.inGetMultiple);
  return Variant();
}

// The single-name queries answer how many records they hold.
int32_t SalesCollection::GetBySingleEntity(const std::string& Entity, bool WithChildren,
                                           std::optional<bool> IncludeLineItems, std::optional<std::string> sMDBPath) {
  return Filtered([&](xmlBldr& builder) { WriteOneNameFilter(builder, NameFilter::Entity, Entity, WithChildren); },
                  Switches(std::nullopt, IncludeLineItems), std::nullopt, sMDBPath);
}

int32_t SalesCollection::GetBySingleAccount(const std::string& Account, bool WithChildren,
                                            std::optional<bool> IncludeLineItems, std::optional<std::string> sMDBPath) {
  return Filtered(
      [&](xmlBldr& builder) { WriteOneNameFilter(builder, NameFilter::Account, Account, WithChildren); },
      Switches(std::nullopt, IncludeLineItems), std::nullopt, sMDBPath);
}

Variant SalesCollection::GetMe(const Ref<SalesTransaction>& record) {
  if (!record)
    throw automation::RuntimeError(automation::errors::ObjectVariableNotSet, std::string(Policy().type.name));
  Errors()->Clear();
  ReloadMember(*record, [this](xmlBldr& builder) { WriteIncludeLinkedTxns(builder); });
  return Variant();
}

}  // namespace pellamor
