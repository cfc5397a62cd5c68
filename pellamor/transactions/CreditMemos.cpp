#include "pellamor/transactions/CreditMemos.h"

#include "pellamor/base/Address.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/transactions/AddressArguments.h"
#include "pellamor/transactions/SalesMembers.h"
#include "platform/automation/Dispatch.h"

namespace pellamor {

using automation::Ref;

namespace {

constexpr TxnPolicy kCreditMemoPolicy{
    .type = CreditMemo::kType,
    .txnIdOf = &TxnIdOf<SalesTransaction>,
    .refusals = {.field = "Fenwold: "},
    .keys = TxnKeys::TxnID,
    .commitKeys = CommitKeys::Stored,
};

}  // namespace

CreditMemos::CreditMemos() : SalesCollectionOf(kCreditMemoPolicy) {}

Ref<CreditMemo> CreditMemos::Add(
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
  const Ref<CreditMemo> memo = automation::New<CreditMemo>();
  if (Given(ARAccount)) memo->SetARAccount(*ARAccount);
  if (Given(Customer)) memo->SetCustomer(*Customer);
  memo->SetRefNumber(RefNumber.value_or(""));
  if (Given(TxnDate)) memo->SetTxnDate(*TxnDate);
  AddressArguments{BillAddressLine1, BillAddressLine2, BillAddressLine3, BillAddressCity, BillAddressState,
                   BillAddressPostalCode, BillAddressCountry}
      .SetAll(*memo->BillTo());
  AddressArguments{ShipAddressLine1, ShipAddressLine2, ShipAddressLine3, ShipAddressCity, ShipAddressState,
                   ShipAddressPostalCode, ShipAddressCountry}
      .SetAll(*memo->ShipTo());
  memo->SetClass(Class.value_or(""));
  memo->SetCustomerMessage(CustomerMessage.value_or(""));
  memo->SetDueDate(DueDate.value_or(automation::Date()));
  memo->SetFOB(FOB.value_or(""));
  memo->SetIsPending(IsPending.value_or(false));
  memo->SetIsToBePrinted(IsToBePrinted.value_or(false));
  memo->SetMemo(Memo.value_or(""));
  memo->SetPONumber(PONumber.value_or(""));
  memo->SetSalesRep(SalesRep.value_or(""));
  memo->SetShipDate(ShipDate.value_or(automation::Date()));
  memo->SetShipMethod(ShipMethod.value_or(""));
  memo->SetTxnId(NewTransactionKey(Policy().type.name));
  AddNew(memo);
  return memo;
}

const automation::MemberTable* CreditMemos::Members() const noexcept {
  using namespace automation;
  namespace m = sales_members;
  using T = TransactionCollection;
  static const MemberTable table("CreditMemos", {
      m::IncludeDataExtensions,
      m::Membership,
      Method<&CreditMemos::Add>("Add"),
      m::DeleteAndVoid,
      m::IncludeLinkedTxns,
      m::DatedQueries,
      m::NamedQueries,
      m::GetByTxnID,
      m::SingleNameQueries,
      m::Commits,
      MemberLine(T::SaveFileMembers()),
      Method<&T::Validate>("Validate"),
  });
  return &table;
}

}  // namespace pellamor
