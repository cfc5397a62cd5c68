/*
 * Sets up the sales order collection from two tables: how each argument of Add reaches the new
 * order, and which members clients can call. Add passes the first table to the shared AddFrom;
 * Members composes the second from the runs in SalesMembers.h.
 */
#include "pellamor/transactions/SalesOrders.h"

#include "pellamor/core/pmErrors.h"
#include "pellamor/transactions/SalesMembers.h"
#include "platform/automation/Dispatch.h"

namespace pellamor {

using automation::Ref;

namespace {

using P = AddParameter;
using SalesOrderSlot = SalesOrderAdd::Slot;
// clang-format off
constexpr P kSalesOrdersAddRows[] = {
    P::Given(SalesOrderSlot::Customer), P::Always(SalesOrderSlot::RefNumber), P::Given(SalesOrderSlot::TxnDate),
    P::Address(SalesOrderSlot::BillAddressLine1, "BillTo"), P::Address(SalesOrderSlot::ShipAddressLine1, "ShipTo"),
    P::Always(SalesOrderSlot::Class), P::Always(SalesOrderSlot::CustomerMessage), P::Given(SalesOrderSlot::DueDate),
    P::Given(SalesOrderSlot::FOB), P::Always(SalesOrderSlot::IsToBePrinted), P::Always(SalesOrderSlot::Memo),
    P::Always(SalesOrderSlot::PONumber), P::Always(SalesOrderSlot::SalesRep), P::Given(SalesOrderSlot::ShipDate),
    P::Given(SalesOrderSlot::ShipMethod),
};
// clang-format on

}  // namespace

const TxnAdds SalesOrders::kAdds{.rows = {kSalesOrdersAddRows, SalesOrderSlot::kCount}};

// GetMultiple asks for the orders alone: no linked transactions, no custom
// fields.
SalesOrders::SalesOrders()
    : SalesCollectionOf(kPositionedPolicy<SalesOrder>, SalesQueryOrder::PaidStatusFirst, {.inGetMultiple = false}) {}

// AddFrom builds the order from kAdds and the argument list and returns it as a general record, so
// the cast back to SalesOrder relies on this collection's own type.
Ref<SalesOrder> SalesOrders::Add(const SalesOrderAdd& given) {
  return AddFrom(kAdds, given.Arguments()).As<SalesOrder>();
}

const automation::MemberTable* SalesOrders::Members() const noexcept {
  using namespace automation;
  namespace m = sales_members;
  using C = SalesOrders;
  // NumberingCollection has already placed GetByEntityV and GetMultiple; only the numbering switch
  // is added here, anchored to IncludeDataExtensions and not to a position.
  static constexpr auto members = m::NumberingCollection<C>().Before(
      collection_members::IncludeDataExtensions, Let<&C::SetAutoGenerateSONumbers>("AutoGenerateSONumbers"),
      Get<&C::AutoGenerateSONumbers>("AutoGenerateSONumbers"));
  // Built once, on the first call; later calls return the same pointer, which the caller does not
  // own.
  static const MemberTable table = m::CollectionTableOf("SalesOrders", members);
  return &table;
}

}  // namespace pellamor
