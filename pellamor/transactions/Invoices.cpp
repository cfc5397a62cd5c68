#include "pellamor/transactions/Invoices.h"

#include "pellamor/base/Address.h"
#include "pellamor/base/Company.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/SessionState.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/core/xmlBldr.h"
#include "pellamor/transactions/AddressArguments.h"
#include "platform/automation/Dispatch.h"

namespace pellamor {

using automation::Ref;
using automation::Variant;

namespace {

const std::string& TxnIdOf(const ListRecord& record) { return static_cast<const Invoice&>(record).TxnId(); }
void SetCollectionKeyOf(ListRecord& record, const std::string& key) {
  static_cast<Invoice&>(record).SetCollectionKey(key);
}

constexpr TxnPolicy kInvoicePolicy{
    .type = Invoice::kType,
    .txnIdOf = &TxnIdOf,
    .refusals = {.field = "Fenwold: "},
    .keys = TxnKeys::None,
    .commitKeys = CommitKeys::Positions,
    .setCollectionKey = &SetCollectionKeyOf,
};

bool Given(const std::optional<automation::Date>& date) { return date && *date != automation::Date(); }
bool Given(const std::optional<std::string>& text) { return text && !text->empty(); }

}  // namespace

Invoices::Invoices() : TransactionCollection(kInvoicePolicy) {}

// ---- Add ----

Ref<Invoice> Invoices::Add(
    std::optional<std::string> ARAccount, std::optional<std::string> Customer, std::optional<std::string> RefNumber,
    std::optional<automation::Date> TxnDate, std::optional<std::string> BillAddressLine1,
    std::optional<std::string> BillAddressLine2, std::optional<std::string> BillAddressLine3,
    std::optional<std::string> BillAddressCity, std::optional<std::string> BillAddressState,
    std::optional<std::string> BillAddressPostalCode, std::optional<std::string> BillAddressCountry,
    std::optional<std::string> ShipAddressLine1, std::optional<std::string> ShipAddressLine2,
    std::optional<std::string> ShipAddressLine3, std::optional<std::string> ShipAddressCity,
    std::optional<std::string> ShipAddressState, std::optional<std::string> ShipAddressPostalCode,
    std::optional<std::string> ShipAddressCountry, std::optional<std::string> Class,
    std::optional<std::string> CustomerMessage, std::optional<automation::Date> DueDate,
    std::optional<std::string> FOB, std::optional<bool> IsPending, std::optional<bool> IsToBePrinted,
    std::optional<std::string> Memo, std::optional<std::string> PONumber, std::optional<std::string> SalesRep,
    std::optional<automation::Date> ShipDate, std::optional<std::string> ShipMethod) {
  Errors()->Clear();
  RequireMaster();
  const Ref<Invoice> invoice = automation::New<Invoice>();
  invoice->SetARAccount(Given(ARAccount) ? *ARAccount
                                         : Session().company.As<Company>()->DefaultARAccount());
  if (Given(Customer)) invoice->SetCustomer(*Customer);
  invoice->SetRefNumber(RefNumber.value_or(""));
  if (Given(TxnDate)) invoice->SetTxnDate(*TxnDate);
  AddressArguments{BillAddressLine1, BillAddressLine2, BillAddressLine3, BillAddressCity, BillAddressState,
                   BillAddressPostalCode, BillAddressCountry}
      .SetAll(*invoice->BillTo());
  AddressArguments{ShipAddressLine1, ShipAddressLine2, ShipAddressLine3, ShipAddressCity, ShipAddressState,
                   ShipAddressPostalCode, ShipAddressCountry}
      .SetAll(*invoice->ShipTo());
  invoice->SetClass(Class.value_or(""));
  invoice->SetCustomerMessage(CustomerMessage.value_or(""));
  if (Given(DueDate)) invoice->SetDueDate(*DueDate);
  if (Given(FOB)) invoice->SetFOB(*FOB);
  invoice->SetIsPending(IsPending.value_or(false));
  invoice->SetIsToBePrinted(IsToBePrinted.value_or(false));
  invoice->SetMemo(Memo.value_or(""));
  invoice->SetPONumber(PONumber.value_or(""));
  invoice->SetSalesRep(SalesRep.value_or(""));
  if (Given(ShipDate)) invoice->SetShipDate(*ShipDate);
  if (Given(ShipMethod)) invoice->SetShipMethod(*ShipMethod);
  AddNew(invoice);
  return invoice;
}

// ---- Queries ----

ListQueries::Elements Invoices::Switches(std::optional<fwEnumPaidStatus> PaidStatus,
                                         std::optional<bool> IncludeLineItems) const {
  const ListQueries::Elements paid = PaidStatusFilter(PaidStatus);
  return [paid, lineItems = IncludeLineItems.value_or(true), linked = includeLinkedTxns_](xmlBldr& builder) {
    if (paid) paid(builder);
    WriteIncludeLineItems(builder, lineItems);
    if (linked) builder.CreateElement("IncludeLinkedTxns", "true");
  };
}

int32_t Invoices::Filtered(const ListQueries::Elements& filter, std::optional<bool> IncludeLineItems,
                           std::optional<int32_t> MaxReturned, std::optional<fwEnumPaidStatus> PaidStatus,
                           const std::optional<std::string>& sMDBPath) {
  const ListQueries::Elements switches = Switches(PaidStatus, IncludeLineItems);
  return QueryList(
      [&](xmlBldr& builder) {
        ListQueries::WriteMaxReturned(builder, MaxReturned);
        if (filter) filter(builder);
        switches(builder);
      },
      sMDBPath);
}

int32_t Invoices::GetByDateMacro(fwEnumDateMacro DateMacro, std::optional<bool> IncludeLineItems,
                                 std::optional<int32_t> MaxReturned, std::optional<fwEnumPaidStatus> PaidStatus,
                                 std::optional<std::string> sMDBPath, std::optional<std::string> Entity,
                                 std::optional<bool> WithChildren) {
  const ListQueries::Elements dates = [DateMacro](xmlBldr& builder) { WriteDateMacro(builder, DateMacro); };
  return Filtered(DatedForEntity(dates, Entity, WithChildren), IncludeLineItems, MaxReturned, PaidStatus, sMDBPath);
}

int32_t Invoices::GetByDateSpan(automation::Date FromDate, automation::Date ToDate,
                                std::optional<bool> UseModifiedDate, std::optional<bool> IncludeLineItems,
                                std::optional<int32_t> MaxReturned, std::optional<fwEnumPaidStatus> PaidStatus,
                                std::optional<std::string> sMDBPath, std::optional<std::string> Entity,
                                std::optional<bool> WithChildren) {
  const ListQueries::Elements dates = [&](xmlBldr& builder) {
    WriteDateSpan(builder, FromDate, ToDate, UseModifiedDate.value_or(false));
  };
  return Filtered(DatedForEntity(dates, Entity, WithChildren), IncludeLineItems, MaxReturned, PaidStatus, sMDBPath);
}

int32_t Invoices::GetByEntityV(const automation::BoundedArray<Variant>& EntityList, std::optional<bool> WithChildren,
                               std::optional<bool> IncludeLineItems, std::optional<int32_t> MaxReturned,
                               std::optional<fwEnumPaidStatus> PaidStatus, std::optional<std::string> sMDBPath) {
  if (EntityList.Dimensions() == 0) {
    Errors()->Add(errors::EmptyArray, "GetByEntity");
    return errors::EmptyArray.number;
  }
  automation::BoundedArray<std::string> names(EntityList.LBound(), EntityList.UBound());
  for (int32_t at = EntityList.LBound(); at <= EntityList.UBound(); ++at) names(at) = EntityList(at).ToString();
  return GetByEntity(names, WithChildren.value_or(false), IncludeLineItems, MaxReturned, PaidStatus, sMDBPath);
}

int32_t Invoices::GetByEntity(const automation::BoundedArray<std::string>& EntityList, bool WithChildren,
                              std::optional<bool> IncludeLineItems, std::optional<int32_t>,
                              std::optional<fwEnumPaidStatus> PaidStatus, std::optional<std::string> sMDBPath) {
  return QueryByNames("GetByEntity", NameFilter::Entity, EntityList, WithChildren, std::nullopt,
                      Switches(PaidStatus, IncludeLineItems), sMDBPath);
}

int32_t Invoices::GetByAccount(const automation::BoundedArray<std::string>& AccountList, bool WithChildren,
                               std::optional<bool> IncludeLineItems, std::optional<int32_t>,
                               std::optional<fwEnumPaidStatus> PaidStatus, std::optional<std::string> sMDBPath) {
  return QueryByNames("GetByAccount", NameFilter::Account, AccountList, WithChildren, std::nullopt,
                      Switches(PaidStatus, IncludeLineItems), sMDBPath);
}

int32_t Invoices::GetByRefNumber(const std::string& FromRefNumber, const std::string& ToRefNumber,
                                 std::optional<bool> IncludeLineItems, std::optional<int32_t> MaxReturned,
                                 std::optional<fwEnumPaidStatus> PaidStatus, std::optional<std::string> sMDBPath) {
  return Filtered([&](xmlBldr& builder) { WriteRefNumberRange(builder, FromRefNumber, ToRefNumber); },
                  IncludeLineItems, MaxReturned, PaidStatus, sMDBPath);
}

int32_t Invoices::GetByRefNumberMatch(const std::string& MatchString, fwEnumMatchType MatchType,
                                      std::optional<bool> IncludeLineItems, std::optional<int32_t> MaxReturned,
                                      std::optional<fwEnumPaidStatus> PaidStatus,
                                      std::optional<std::string> sMDBPath) {
  return Filtered(RefNumberMatchFilter(MatchString, MatchType), IncludeLineItems, MaxReturned, PaidStatus, sMDBPath);
}

int32_t Invoices::GetAll(std::optional<bool> IncludeLineItems, std::optional<int32_t> MaxReturned,
                         std::optional<fwEnumPaidStatus> PaidStatus, std::optional<std::string> sMDBPath) {
  return Filtered({}, IncludeLineItems, MaxReturned, PaidStatus, sMDBPath);
}

Variant Invoices::GetMultiple(const automation::BoundedArray<std::string>& TxnIds,
                              std::optional<bool> IncludeLineItems, std::optional<std::string> sMDBPath) {
  Filtered(
      [&TxnIds](xmlBldr& builder) {
        for (const std::string& txnId : TxnIds.Elements()) builder.CreateElement("TxnID", txnId);
      },
      IncludeLineItems, std::nullopt, std::nullopt, sMDBPath);
  return Variant();
}

// The single-name queries answer how many invoices they hold.
int32_t Invoices::GetBySingleEntity(const std::string& Entity, bool WithChildren,
                                    std::optional<bool> IncludeLineItems, std::optional<std::string> sMDBPath) {
  return Filtered([&](xmlBldr& builder) { WriteOneNameFilter(builder, NameFilter::Entity, Entity, WithChildren); },
                  IncludeLineItems, std::nullopt, std::nullopt, sMDBPath);
}

int32_t Invoices::GetBySingleAccount(const std::string& Account, bool WithChildren,
                                     std::optional<bool> IncludeLineItems, std::optional<std::string> sMDBPath) {
  return Filtered(
      [&](xmlBldr& builder) { WriteOneNameFilter(builder, NameFilter::Account, Account, WithChildren); },
      IncludeLineItems, std::nullopt, std::nullopt, sMDBPath);
}

Variant Invoices::GetMe(const Ref<Invoice>& invoice) {
  Errors()->Clear();
  ReloadMember(*invoice);
  return Variant();
}

// ---- Members ----

const automation::MemberTable* Invoices::Members() const noexcept {
  using namespace automation;
  using T = TransactionCollection;
  using C = Invoices;
  static const MemberTable table("Invoices", {
      Let<&C::SetAutoGenerateInvoiceNumbers>("AutoGenerateInvoiceNumbers"),
      Get<&C::AutoGenerateInvoiceNumbers>("AutoGenerateInvoiceNumbers"),
      Get<&T::IncludeDataExtensions>("IncludeDataExtensions"),
      Let<&T::SetIncludeDataExtensions>("IncludeDataExtensions"),
      Get<&T::Errors>("Errors"),
      Get<&T::ItemExists>("ItemExists"),
      Default(Method<&C::Item>("Item")),
      Get<&T::Count>("Count"),
      EnumeratorMember(Get<&T::NewEnum>("NewEnum")),
      Method<&T::Remove>("Remove"),
      Method<&T::Clear>("Clear"),
      Method<&C::Add>("Add"),
      Method<&T::Delete>("Delete"),
      Method<&T::Void>("Void"),
      Get<&C::IncludeLinkedTxns>("IncludeLinkedTxns"),
      Let<&C::SetIncludeLinkedTxns>("IncludeLinkedTxns"),
      Method<&C::GetByDateMacro>("GetByDateMacro"),
      Method<&C::GetByDateSpan>("GetByDateSpan"),
      Method<&C::GetByEntityV>("GetByEntityV"),
      Method<&C::GetByEntity>("GetByEntity"),
      Method<&C::GetByAccount>("GetByAccount"),
      Method<&C::GetByRefNumber>("GetByRefNumber"),
      Method<&C::GetByRefNumberMatch>("GetByRefNumberMatch"),
      Method<&C::GetAll>("GetAll"),
      Method<&C::GetMultiple>("GetMultiple"),
      Method<&C::GetByTxnID>("GetByTxnID"),
      Method<&C::GetBySingleEntity>("GetBySingleEntity"),
      Method<&C::GetBySingleAccount>("GetBySingleAccount"),
      Method<&C::GetMe>("GetMe"),
      Method<&T::Commit2>("Commit2"),
      Method<&T::Commit>("Commit"),
      MemberLine(T::SaveFileMembers()),
      Method<&T::Validate>("Validate"),
  });
  return &table;
}

}  // namespace pellamor
