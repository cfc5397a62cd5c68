/*
 * Builds and runs the queries that the sales collections share. Most list queries pair a filter
 * with the switches for paid status, line items and linked transactions, and pass both to one
 * helper that writes them into a single request. The queries by name lists and by TxnIDs go
 * through base-class helpers instead, with the same kinds of elements. The order and link settings
 * fixed at construction, and the IncludeLinkedTxns property, decide what each request asks for.
 */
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
  // The callback outlives this call, so the arguments are captured by value. The collection is
  // captured by pointer, so IncludeLinkedTxns is read when the request is written and the callback
  // must not outlive the collection. With a paid status given, the order is PaidStatus,
  // IncludeLineItems, IncludeLinkedTxns; with lineItemsFirst the first two swap.
  return [this, paid, lineItems = IncludeLineItems.value_or(true), lineItemsFirst](xmlBldr& builder) {
    if (lineItemsFirst) WriteIncludeLineItems(builder, lineItems);
    // The filter may be empty, in which case no PaidStatus element is written.
    if (paid) paid(builder);
    if (!lineItemsFirst) WriteIncludeLineItems(builder, lineItems);
    WriteLinkedTxns(builder, LinkedQuery::All);
  };
}

// The kind of query is ignored: the property alone decides here, and the version test follows in
// WriteIncludeLinkedTxns.
void SalesCollection::WriteLinkedTxns(xmlBldr& builder, LinkedQuery) const {
  if (includeLinkedTxns_) WriteIncludeLinkedTxns(builder);
}

void SalesCollection::WriteIncludeLinkedTxns(xmlBldr& builder) const {
  if (SessionReaches(links_.version)) builder.CreateElement("IncludeLinkedTxns", "true");
}

int32_t SalesCollection::Filtered(const ListQueries::Elements& filter, const ListQueries::Elements& switches,
                                  std::optional<int32_t> MaxReturned, const std::optional<std::string>& sMDBPath) {
  return QueryList(
      [&](xmlBldr& builder) {
        ListQueries::WriteMaxReturned(builder, MaxReturned);
        // GetAll passes an empty filter, so it must be tested before the call.
        if (filter) filter(builder);
        switches(builder);
      },
      sMDBPath);
}

int32_t SalesCollection::GetByDateMacro(fwEnumDateMacro DateMacro, const EntityDateMacroQuery& given) {
  const ListQueries::Elements dates = [DateMacro](xmlBldr& builder) { WriteDateMacro(builder, DateMacro); };
  return Filtered(DatedForEntity(dates, given.Entity, given.WithChildren),
                  Switches(given.PaidStatus, given.IncludeLineItems), given.MaxReturned, given.sMDBPath);
}

int32_t SalesCollection::GetByDateSpan(automation::Date FromDate, automation::Date ToDate,
                                       const EntityDateSpanQuery& given) {
  const ListQueries::Elements dates = [&](xmlBldr& builder) {
    // Unless the caller asks for the modified date, the span is written with that flag False.
    WriteDateSpan(builder, FromDate, ToDate, given.UseModifiedDate.value_or(false));
  };
  return Filtered(DatedForEntity(dates, given.Entity, given.WithChildren),
                  Switches(given.PaidStatus, given.IncludeLineItems), given.MaxReturned, given.sMDBPath);
}

int32_t SalesCollection::GetByEntityV(const automation::BoundedArray<Variant>& EntityList,
                                      const EntityListQuery& given) {
  // An array without dimensions has no bounds to read, so this test must come before LBound and
  // UBound are used.
  if (EntityList.Dimensions() == 0) {
    Errors()->Add(errors::EmptyArray, "GetByEntity");
    return errors::EmptyArray.number;
  }
  // The copy keeps the caller's bounds, so an array from 1 to 3 gives names from 1 to 3 and each
  // name stays at its index.
  automation::BoundedArray<std::string> names(EntityList.LBound(), EntityList.UBound());
  for (int32_t at = EntityList.LBound(); at <= EntityList.UBound(); ++at) names(at) = EntityList(at).ToString();
  // WithChildren is a plain parameter of GetByEntity, so it is taken out here, False when left
  // out; the other optional arguments travel on as a PaidTxnQuery.
  return GetByEntity(names, given.WithChildren.value_or(false), QueryOf<PaidTxnQuery>(given));
}

int32_t SalesCollection::GetByEntity(const automation::BoundedArray<std::string>& EntityList, bool WithChildren,
                                     const PaidTxnQuery& given) {
  return QueryByNames("GetByEntity", NameFilter::Entity, EntityList, WithChildren, std::nullopt,
                      Switches(given.PaidStatus, given.IncludeLineItems), given.sMDBPath);
}

int32_t SalesCollection::GetByAccount(const automation::BoundedArray<std::string>& AccountList, bool WithChildren,
                                      const PaidTxnQuery& given) {
  return QueryByNames("GetByAccount", NameFilter::Account, AccountList, WithChildren, std::nullopt,
                      Switches(given.PaidStatus, given.IncludeLineItems), given.sMDBPath);
}

int32_t SalesCollection::GetByRefNumber(const std::string& FromRefNumber, const std::string& ToRefNumber,
                                        const PaidTxnQuery& given) {
  // This is the one query that passes lineItemsFirst, so a type's SalesQueryOrder has no effect on
  // the others.
  const bool lineItemsFirst = order_ == SalesQueryOrder::LineItemsFirstInRefNumberRange;
  return Filtered([&](xmlBldr& builder) { WriteRefNumberRange(builder, FromRefNumber, ToRefNumber); },
                  Switches(given.PaidStatus, given.IncludeLineItems, lineItemsFirst), given.MaxReturned,
                  given.sMDBPath);
}

int32_t SalesCollection::GetByRefNumberMatch(const std::string& MatchString, fwEnumMatchType MatchType,
                                             const PaidTxnQuery& given) {
  return Filtered(RefNumberMatchFilter(MatchString, MatchType), Switches(given.PaidStatus, given.IncludeLineItems),
                  given.MaxReturned, given.sMDBPath);
}

int32_t SalesCollection::GetAll(const PaidTxnQuery& given) {
  return Filtered({}, Switches(given.PaidStatus, given.IncludeLineItems), given.MaxReturned, given.sMDBPath);
}

Variant SalesCollection::GetMultiple(const automation::BoundedArray<std::string>& TxnIds, const LineItemsQuery& given) {
  QueryMultiple(
      TxnIds,
      [&](xmlBldr& builder) {
        WriteIncludeLineItems(builder, given.IncludeLineItems.value_or(true));
        // The same flag governs both this element and the last argument of QueryMultiple, so a
        // type that turns it off gets neither, even with IncludeLinkedTxns set.
        if (links_.inGetMultiple) WriteLinkedTxns(builder, LinkedQuery::Listed);
      },
      given.sMDBPath, links_.inGetMultiple);
  return Variant();
}

// The single-name queries answer how many records they hold.
int32_t SalesCollection::GetBySingleEntity(const std::string& Entity, bool WithChildren, const LineItemsQuery& given) {
  return Filtered([&](xmlBldr& builder) { WriteOneNameFilter(builder, NameFilter::Entity, Entity, WithChildren); },
                  Switches(std::nullopt, given.IncludeLineItems), std::nullopt, given.sMDBPath);
}

int32_t SalesCollection::GetBySingleAccount(const std::string& Account, bool WithChildren,
                                            const LineItemsQuery& given) {
  return Filtered([&](xmlBldr& builder) { WriteOneNameFilter(builder, NameFilter::Account, Account, WithChildren); },
                  Switches(std::nullopt, given.IncludeLineItems), std::nullopt, given.sMDBPath);
}

Variant SalesCollection::GetMe(const Ref<SalesTransaction>& record) {
  // The test comes before Errors is cleared, so a call with Nothing raises and leaves the earlier
  // entries in place.
  if (!record)
    throw automation::RuntimeError(automation::errors::ObjectVariableNotSet, std::string(Policy().type.name));
  Errors()->Clear();
  // This calls WriteIncludeLinkedTxns directly and so bypasses the property: with
  // IncludeLinkedTxns False the links are still asked for, provided the session reaches the type's
  // version.
  ReloadMember(*record, [this](xmlBldr& builder) { WriteIncludeLinkedTxns(builder); });
  return Variant();
}

}  // namespace pellamor
