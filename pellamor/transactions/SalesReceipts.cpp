/*
 * Sets up the sales receipt collection: a table that carries Add's arguments into a new receipt,
 * the choices made for the shared queries, and the member table clients call through. Add and
 * Members hold no field logic of their own.
 */
#include "pellamor/transactions/SalesReceipts.h"

#include "pellamor/core/pmErrors.h"
#include "pellamor/transactions/SalesMembers.h"
#include "platform/automation/Dispatch.h"

namespace pellamor {

using automation::Ref;

namespace {

using P = AddParameter;
using SalesReceiptSlot = SalesReceiptAdd::Slot;
// clang-format off
constexpr P kSalesReceiptsAddRows[] = {
    P::Given(SalesReceiptSlot::Customer), P::Always(SalesReceiptSlot::CheckNumber),
    P::Always(SalesReceiptSlot::DepositToAccount), P::Always(SalesReceiptSlot::PaymentMethod),
    P::Always(SalesReceiptSlot::RefNumber), P::Given(SalesReceiptSlot::TxnDate),
    P::Address(SalesReceiptSlot::BillAddressLine1, "BillTo"), P::Address(SalesReceiptSlot::ShipAddressLine1, "ShipTo"),
    P::Always(SalesReceiptSlot::Class), P::Always(SalesReceiptSlot::CustomerMessage),
    P::Always(SalesReceiptSlot::DueDate), P::Always(SalesReceiptSlot::FOB), P::Always(SalesReceiptSlot::IsPending),
    P::Always(SalesReceiptSlot::IsToBePrinted), P::Always(SalesReceiptSlot::Memo),
    P::Always(SalesReceiptSlot::SalesRep), P::Always(SalesReceiptSlot::ShipDate),
    P::Always(SalesReceiptSlot::ShipMethod),
};
// clang-format on

}  // namespace

// Only Customer and TxnDate are Given rows, so an omitted date leaves the receipt's own, while an
// omitted due or ship date is still set, to empty. Rows name their slots, so their order may
// differ from the arguments': the deposit account precedes the number here.
const TxnAdds SalesReceipts::kAdds{.rows = {kSalesReceiptsAddRows, SalesReceiptSlot::kCount}};

SalesReceipts::SalesReceipts()
    : SalesCollectionOf(kPositionedPolicy<SalesReceipt>, SalesQueryOrder::LineItemsFirstInRefNumberRange,
                        {.inGetMultiple = false}) {}

Ref<SalesReceipt> SalesReceipts::Add(const SalesReceiptAdd& given) {
  return AddFrom(kAdds, given.Arguments()).As<SalesReceipt>();
}

const automation::MemberTable* SalesReceipts::Members() const noexcept {
  namespace m = sales_members;
  // Starts from Collection and not NumberingCollection, as receipts have no automatic numbering;
  // GetMultiple is therefore added by hand, and GetByEntityV stays out.
  static constexpr auto members =
      m::Collection<SalesReceipts>().Without(m::IncludeLinkedTxns).After(m::NamedQueries, m::GetMultiple);
  static const automation::MemberTable table = m::CollectionTableOf("SalesReceipts", members);
  return &table;
}

}  // namespace pellamor
