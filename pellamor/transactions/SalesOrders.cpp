#include "pellamor/transactions/SalesOrders.h"

#include "pellamor/core/pmErrors.h"
#include "pellamor/transactions/SalesMembers.h"
#include "platform/automation/Dispatch.h"

namespace pellamor {

using automation::Ref;

namespace {

using P = AddParameter;
using A = SalesOrderAdd::Slot;
// clang-format off
constexpr P kSalesOrdersAddRows[] = {
    P::Given(A::Customer), P::Always(A::RefNumber), P::Given(A::TxnDate), P::Address(A::BillAddressLine1, "BillTo"),
    P::Address(A::ShipAddressLine1, "ShipTo"), P::Always(A::Class), P::Always(A::CustomerMessage), P::Given(A::DueDate),
    P::Given(A::FOB), P::Always(A::IsToBePrinted), P::Always(A::Memo), P::Always(A::PONumber), P::Always(A::SalesRep),
    P::Given(A::ShipDate), P::Given(A::ShipMethod),
};
// clang-format on

}  // namespace

const TxnAdds SalesOrders::kAdds{.rows = {kSalesOrdersAddRows, A::kCount}};

// GetMultiple asks for the orders alone: no linked transactions, no custom
// fields.
SalesOrders::SalesOrders()
    : SalesCollectionOf(kPositionedPolicy<SalesOrder>, SalesQueryOrder::PaidStatusFirst, {.inGetMultiple = false}) {}

Ref<SalesOrder> SalesOrders::Add(const SalesOrderAdd& given) {
  return AddFrom(kAdds, given.Arguments()).As<SalesOrder>();
}

const automation::MemberTable* SalesOrders::Members() const noexcept {
  using namespace automation;
  namespace m = sales_members;
  using C = SalesOrders;
  static constexpr auto members = m::NumberingCollection<C>().Before(
      collection_members::IncludeDataExtensions, Let<&C::SetAutoGenerateSONumbers>("AutoGenerateSONumbers"),
      Get<&C::AutoGenerateSONumbers>("AutoGenerateSONumbers"));
  static const MemberTable table = m::CollectionTableOf("SalesOrders", members);
  return &table;
}

}  // namespace pellamor
