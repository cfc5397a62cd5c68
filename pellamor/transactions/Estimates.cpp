#include "pellamor/transactions/Estimates.h"

#include "pellamor/core/SessionState.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/transactions/SalesMembers.h"
#include "platform/automation/Dispatch.h"

namespace pellamor {

using automation::Ref;

namespace {

using P = AddParameter;
using A = EstimateAdd::Slot;
// clang-format off
constexpr P kEstimatesAddRows[] = {
    P::Given(A::Customer), P::Always(A::RefNumber), P::Given(A::TxnDate), P::Address(A::BillAddressLine1, "BillTo"),
    P::Always(A::Class), P::Always(A::CustomerMessage), P::Always(A::DueDate), P::Always(A::FOB),
    P::Always(A::IsToBePrinted), P::Always(A::Memo), P::Always(A::PONumber), P::Always(A::SalesRep),
};
// clang-format on

}  // namespace

const TxnAdds Estimates::kAdds{.rows = {kEstimatesAddRows, A::kCount}};

// Linked transactions are asked for from fwXML 3.0 on.
Estimates::Estimates() : SalesCollectionOf(kPositionedPolicy<Estimate>, SalesQueryOrder::PaidStatusFirst, {.version = FwXML(3)}) {}

Ref<Estimate> Estimates::Add(const EstimateAdd& given) { return AddFrom(kAdds, given.Arguments()).As<Estimate>(); }

const automation::MemberTable* Estimates::Members() const noexcept {
  namespace m = sales_members;
  // An estimate is deleted, never voided.
  static constexpr auto members = m::Collection<Estimates>().Replacing(
      m::DeleteAndVoid, automation::Method<&TransactionCollection::Delete>("Delete"));
  static const automation::MemberTable table = m::CollectionTableOf("Estimates", members);
  return &table;
}

}  // namespace pellamor
