#include "pellamor/transactions/Estimates.h"

#include "pellamor/base/Address.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/transactions/AddressArguments.h"
#include "pellamor/transactions/SalesMembers.h"
#include "platform/automation/Dispatch.h"

namespace pellamor {

using automation::Ref;

namespace {

constexpr TxnPolicy kEstimatePolicy{
    .type = Estimate::kType,
    .txnIdOf = &TxnIdOf<SalesTransaction>,
    .refusals = {.field = "Fenwold: "},
    .keys = TxnKeys::None,
    .commitKeys = CommitKeys::Positions,
    .setCollectionKey = &SetCollectionKeyOf<SalesTransaction>,
};

}  // namespace

Estimates::Estimates() : SalesCollectionOf(kEstimatePolicy) {}

Ref<Estimate> Estimates::Add(std::optional<std::string> Customer, std::optional<std::string> RefNumber,
                             std::optional<automation::Date> TxnDate, std::optional<std::string> BillAddressLine1,
                             std::optional<std::string> BillAddressLine2, std::optional<std::string> BillAddressLine3,
                             std::optional<std::string> BillAddressCity, std::optional<std::string> BillAddressState,
                             std::optional<std::string> BillAddressPostalCode,
                             std::optional<std::string> BillAddressCountry, std::optional<std::string> Class,
                             std::optional<std::string> CustomerMessage, std::optional<automation::Date> DueDate,
                             std::optional<std::string> FOB, std::optional<bool> IsToBePrinted,
                             std::optional<std::string> Memo, std::optional<std::string> PONumber,
                             std::optional<std::string> SalesRep) {
  Errors()->Clear();
  RequireMaster();
  const Ref<Estimate> estimate = automation::New<Estimate>();
  if (Given(Customer)) estimate->SetCustomer(*Customer);
  estimate->SetRefNumber(RefNumber.value_or(""));
  if (Given(TxnDate)) estimate->SetTxnDate(*TxnDate);
  AddressArguments{BillAddressLine1, BillAddressLine2, BillAddressLine3, BillAddressCity, BillAddressState,
                   BillAddressPostalCode, BillAddressCountry}
      .SetAll(*estimate->BillTo());
  estimate->SetClass(Class.value_or(""));
  estimate->SetCustomerMessage(CustomerMessage.value_or(""));
  estimate->SetDueDate(DueDate.value_or(automation::Date()));
  estimate->SetFOB(FOB.value_or(""));
  estimate->SetIsToBePrinted(IsToBePrinted.value_or(false));
  estimate->SetMemo(Memo.value_or(""));
  estimate->SetPONumber(PONumber.value_or(""));
  estimate->SetSalesRep(SalesRep.value_or(""));
  AddNew(estimate);
  return estimate;
}

const automation::MemberTable* Estimates::Members() const noexcept {
  using namespace automation;
  namespace m = sales_members;
  using T = TransactionCollection;
  static const MemberTable table("Estimates", {
      m::IncludeDataExtensions,
      m::Membership,
      Method<&Estimates::Add>("Add"),
      Method<&T::Delete>("Delete"),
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
