#include "pellamor/transactions/SalesReceipts.h"

#include "pellamor/base/Address.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/transactions/AddressArguments.h"
#include "pellamor/transactions/SalesMembers.h"
#include "platform/automation/Dispatch.h"

namespace pellamor {

using automation::Ref;

namespace {

constexpr TxnPolicy kSalesReceiptPolicy{
    .type = SalesReceipt::kType,
    .txnIdOf = &TxnIdOf<SalesTransaction>,
    .refusals = {.field = "Fenwold: "},
    .keys = TxnKeys::None,
    .commitKeys = CommitKeys::Positions,
    .setCollectionKey = &SetCollectionKeyOf<SalesTransaction>,
};

}  // namespace

SalesReceipts::SalesReceipts()
    : SalesCollectionOf(kSalesReceiptPolicy, SalesQueryOrder::LineItemsFirstInRefNumberRange) {}

Ref<SalesReceipt> SalesReceipts::Add(
    std::optional<std::string> Customer, std::optional<std::string> CheckNumber, std::optional<std::string> RefNumber,
    std::optional<automation::Date> TxnDate, std::optional<std::string> DepositToAccount,
    std::optional<std::string> PaymentMethod, std::optional<std::string> BillAddressLine1,
    std::optional<std::string> BillAddressLine2, std::optional<std::string> BillAddressLine3,
    std::optional<std::string> BillAddressCity, std::optional<std::string> BillAddressState,
    std::optional<std::string> BillAddressPostalCode, std::optional<std::string> BillAddressCountry,
    std::optional<std::string> ShipAddressLine1, std::optional<std::string> ShipAddressLine2,
    std::optional<std::string> ShipAddressLine3, std::optional<std::string> ShipAddressCity,
    std::optional<std::string> ShipAddressState, std::optional<std::string> ShipAddressPostalCode,
    std::optional<std::string> ShipAddressCountry, std::optional<std::string> Class,
    std::optional<std::string> CustomerMessage, std::optional<automation::Date> DueDate,
    std::optional<std::string> FOB, std::optional<bool> IsPending, std::optional<bool> IsToBePrinted,
    std::optional<std::string> Memo, std::optional<std::string> SalesRep, std::optional<automation::Date> ShipDate,
    std::optional<std::string> ShipMethod) {
  Errors()->Clear();
  RequireMaster();
  const Ref<SalesReceipt> receipt = automation::New<SalesReceipt>();
  if (Given(Customer)) receipt->SetCustomer(*Customer);
  receipt->SetCheckNumber(CheckNumber.value_or(""));
  receipt->SetDepositToAccount(DepositToAccount.value_or(""));
  receipt->SetPaymentMethod(PaymentMethod.value_or(""));
  receipt->SetRefNumber(RefNumber.value_or(""));
  if (Given(TxnDate)) receipt->SetTxnDate(*TxnDate);
  AddressArguments{BillAddressLine1, BillAddressLine2, BillAddressLine3, BillAddressCity, BillAddressState,
                   BillAddressPostalCode, BillAddressCountry}
      .SetAll(*receipt->BillTo());
  AddressArguments{ShipAddressLine1, ShipAddressLine2, ShipAddressLine3, ShipAddressCity, ShipAddressState,
                   ShipAddressPostalCode, ShipAddressCountry}
      .SetAll(*receipt->ShipTo());
  receipt->SetClass(Class.value_or(""));
  receipt->SetCustomerMessage(CustomerMessage.value_or(""));
  receipt->SetDueDate(DueDate.value_or(automation::Date()));
  receipt->SetFOB(FOB.value_or(""));
  receipt->SetIsPending(IsPending.value_or(false));
  receipt->SetIsToBePrinted(IsToBePrinted.value_or(false));
  receipt->SetMemo(Memo.value_or(""));
  receipt->SetSalesRep(SalesRep.value_or(""));
  receipt->SetShipDate(ShipDate.value_or(automation::Date()));
  receipt->SetShipMethod(ShipMethod.value_or(""));
  AddNew(receipt);
  return receipt;
}

const automation::MemberTable* SalesReceipts::Members() const noexcept {
  using namespace automation;
  namespace m = sales_members;
  using T = TransactionCollection;
  static const MemberTable table("SalesReceipts", {
      m::IncludeDataExtensions,
      m::Membership,
      Method<&SalesReceipts::Add>("Add"),
      m::DeleteAndVoid,
      m::DatedQueries,
      m::NamedQueries,
      Method<&SalesCollection::GetMultiple>("GetMultiple"),
      m::GetByTxnID,
      m::SingleNameQueries,
      m::Commits,
      MemberLine(T::SaveFileMembers()),
      Method<&T::Validate>("Validate"),
  });
  return &table;
}

}  // namespace pellamor
