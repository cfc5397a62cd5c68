#include "pellamor/transactions/SalesReceipts.h"

#include "pellamor/core/pmErrors.h"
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

using P = AddParameter;
using A = SalesReceiptAdd::Slot;
constexpr P kSalesReceiptsAddRows[] = {
    P::Given(A::Customer), P::Always(A::CheckNumber), P::Always(A::DepositToAccount), P::Always(A::PaymentMethod),
    P::Always(A::RefNumber), P::Given(A::TxnDate), P::Address(A::BillAddressLine1, "BillTo"),
    P::Address(A::ShipAddressLine1, "ShipTo"), P::Always(A::Class), P::Always(A::CustomerMessage),
    P::Always(A::DueDate), P::Always(A::FOB), P::Always(A::IsPending), P::Always(A::IsToBePrinted), P::Always(A::Memo),
    P::Always(A::SalesRep), P::Always(A::ShipDate), P::Always(A::ShipMethod),
};

}  // namespace

const TxnAdds SalesReceipts::kAdds{.rows = {kSalesReceiptsAddRows, A::kCount}};

SalesReceipts::SalesReceipts()
    : SalesCollectionOf(kSalesReceiptPolicy, SalesQueryOrder::LineItemsFirstInRefNumberRange,
                        {.inGetMultiple = false}) {}

Ref<SalesReceipt> SalesReceipts::Add(const SalesReceiptAdd& given) {
  return AddFrom(kAdds, given.Arguments()).As<SalesReceipt>();
}

const automation::MemberTable* SalesReceipts::Members() const noexcept {
  using namespace automation;
  namespace m = sales_members;
  using T = TransactionCollection;
  static const MemberTable table("SalesReceipts", {
      m::IncludeDataExtensions,
      m::Membership,
      AddMemberOf<SalesReceipts>(),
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
