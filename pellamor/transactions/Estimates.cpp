/*
 * Supplies what sets estimates apart from the other sales collections: how Add applies its
 * arguments, the policy and query settings passed to the base, and the automation members. Add
 * runs its rows through the shared AddFrom and narrows the result to an Estimate.
 */
#include "pellamor/transactions/Estimates.h"

#include "pellamor/core/SessionState.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/transactions/SalesMembers.h"
#include "platform/automation/Dispatch.h"

namespace pellamor {

using automation::Ref;

namespace {

using P = AddParameter;
using EstimateSlot = EstimateAdd::Slot;
// clang-format off
constexpr P kEstimatesAddRows[] = {
    P::Given(EstimateSlot::Customer), P::Always(EstimateSlot::RefNumber), P::Given(EstimateSlot::TxnDate),
    P::Address(EstimateSlot::BillAddressLine1, "BillTo"), P::Always(EstimateSlot::Class),
    P::Always(EstimateSlot::CustomerMessage), P::Always(EstimateSlot::DueDate), P::Always(EstimateSlot::FOB),
    P::Always(EstimateSlot::IsToBePrinted), P::Always(EstimateSlot::Memo), P::Always(EstimateSlot::PONumber),
    P::Always(EstimateSlot::SalesRep),
};
// clang-format on

}  // namespace

// The Customer row has to stay ahead of the others: setting the customer brings terms, due date
// and bill-to address, which the later rows then overwrite with the caller's values.
const TxnAdds Estimates::kAdds{.rows = {kEstimatesAddRows, EstimateSlot::kCount}};

// Linked transactions are asked for from fwXML 3.0 on.
Estimates::Estimates() : SalesCollectionOf(kPositionedPolicy<Estimate>, SalesQueryOrder::PaidStatusFirst, {.version = FwXML(3)}) {}

Ref<Estimate> Estimates::Add(const EstimateAdd& given) { return AddFrom(kAdds, given.Arguments()).As<Estimate>(); }

const automation::MemberTable* Estimates::Members() const noexcept {
  namespace m = sales_members;
  // An estimate is deleted, never voided.
  static constexpr auto members = m::Collection<Estimates>().Replacing(
      m::DeleteAndVoid, automation::Method<&TransactionCollection::Delete>("Delete"));
  // Static, so that the pointer handed out stays valid after the call.
  static const automation::MemberTable table = m::CollectionTableOf("Estimates", members);
  return &table;
}

}  // namespace pellamor
