#include "pellamor/transactions/SalesReceipts.h"

#include "pellamor/core/pmErrors.h"
#include "pellamor/transactions/SalesMembers.h"
#include "platform/automation/Dispatch.h"

namespace pellamor {

using automation::Ref;

namespace {

using P = AddParameter;
using A = SalesReceiptAdd::Slot;
// clang-format off
constexpr P kSalesReceiptsAddRows[] = {
    P::Given(A::Customer), P::Always(A::CheckNumber), P::Always(A::DepositToAccount), P::Always(A::PaymentMethod),
    P::Always(A::RefNumber), P::Given(A::TxnDate), P::Address(A::BillAddressLine1, "BillTo"),
    P::Address(A::ShipAddressLine1, "ShipTo"), P::Always(A::Class), P::Always(A::CustomerMessage),
    P::Always(A::DueDate), P::Always(A::FOB), P::Always(A::IsPending), P::Always(A::IsToBePrinted), P::Always(A::Memo),
    P::Always(A::SalesRep), P::Always(A::ShipDate), P::Always(A::ShipMethod),
};
// clang-format on

}  // namespace

const TxnAdds SalesReceipts::kAdds{.rows = {kSalesReceiptsAddRows, A::kCount}};

SalesReceipts::SalesReceipts()
    : SalesCollectionOf(kPositionedPolicy<SalesReceipt>, SalesQueryOrder::LineItemsFirstInRefNumberRange,
                        {.inGetMultiple = false}) {}

Ref<SalesReceipt> SalesReceipts::Add(const SalesReceiptAdd& given) {
  return AddFrom(kAdds, given.Arguments()).As<SalesReceipt>();
}

const automation::MemberTable* SalesReceipts::Members() const noexcept {
  namespace m = sales_members;
  static constexpr auto members =
      m::Collection<SalesReceipts>().Without(m::IncludeLinkedTxns).After(m::NamedQueries, m::GetMultiple);
  static const automation::MemberTable table = m::CollectionTableOf("SalesReceipts", members);
  return &table;
}

}  // namespace pellamor
