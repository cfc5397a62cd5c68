#include "pellamor/transactions/Invoices.h"

#include "pellamor/base/Address.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/core/xmlBldr.h"
#include "pellamor/transactions/AddressArguments.h"
#include "pellamor/transactions/SalesMembers.h"
#include "platform/automation/Dispatch.h"

namespace pellamor {

using automation::Ref;
using automation::Variant;

namespace {

constexpr TxnPolicy kInvoicePolicy{
    .type = Invoice::kType,
    .txnIdOf = &TxnIdOf<SalesTransaction>,
    .refusals = {.field = "Fenwold: "},
    .keys = TxnKeys::None,
    .commitKeys = CommitKeys::Positions,
    .setCollectionKey = &SetCollectionKeyOf<SalesTransaction>,
};

}  // namespace

Invoices::Invoices() : SalesCollectionOf(kInvoicePolicy) {}

// ---- Add ----

Ref<Invoice> Invoices::Add(
    std::optional<std::string> Customer, std::optional<std::string> RefNumber, std::optional<automation::Date> TxnDate,
    std::optional<std::string> ARAccount, std::optional<std::string> BillAddressLine1,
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
  invoice->SetARAccount(Given(ARAccount) ? *ARAccount : DefaultARAccount());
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

// ---- Members ----

const automation::MemberTable* Invoices::Members() const noexcept {
  using namespace automation;
  namespace m = sales_members;
  using T = TransactionCollection;
  using S = SalesCollection;
  using C = Invoices;
  static const MemberTable table("Invoices", {
      Let<&C::SetAutoGenerateInvoiceNumbers>("AutoGenerateInvoiceNumbers"),
      Get<&C::AutoGenerateInvoiceNumbers>("AutoGenerateInvoiceNumbers"),
      m::IncludeDataExtensions,
      m::Membership,
      Method<&C::Add>("Add"),
      m::DeleteAndVoid,
      m::IncludeLinkedTxns,
      m::DatedQueries,
      Method<&S::GetByEntityV>("GetByEntityV"),
      m::NamedQueries,
      Method<&S::GetMultiple>("GetMultiple"),
      m::GetByTxnID,
      m::SingleNameQueries,
      Method<&S::GetMe>("GetMe"),
      m::Commits,
      MemberLine(T::SaveFileMembers()),
      Method<&T::Validate>("Validate"),
  });
  return &table;
}

}  // namespace pellamor
