/*
 * Builds purchase orders from Add's arguments and turns date queries into filtered requests. Add
 * hands its arguments to a table of rows that run in order, so a later row can build on what an
 * earlier setter left in the order. The due date depends on this: it is settled after the vendor,
 * the order's date and the terms are all in place. The two date queries differ in the date
 * elements they write and then share one path, which adds the entity's filter and sends the
 * request.
 */
#include "pellamor/transactions/PurchaseOrders.h"

#include "pellamor/base/CollectionMembers.h"
#include "pellamor/core/SessionState.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/core/xmlBldr.h"
#include "platform/automation/Dispatch.h"

namespace pellamor {

using automation::Date;
using automation::Ref;

namespace {

// The vendor's terms came before the order's date: they give the due date
// again for it, unless the caller gives one.
void ApplyDueDate(Record& record, const automation::Variant& DueDate) {
  // The cast relies on this row standing in the purchase-order table alone, where the record being
  // filled is a PurchaseOrder.
  auto& order = static_cast<PurchaseOrder&>(record);
  // A zero date counts as no due date, just as a missing argument does. Otherwise the terms are
  // set to themselves for their side effect. With terms of 30 days, an order made on June 1 is
  // first due July 1; a TxnDate of June 11 leaves that, and setting the terms again makes it July
  // 11. An order without terms is left as it is.
  if (!DueDate.IsMissing() && DueDate.ToDate() != Date())
    order.SetDueDate(DueDate.ToDate());
  else
    order.SetTerms(order.Terms());
}

using P = AddParameter;
using PurchaseOrderSlot = PurchaseOrderAdd::Slot;
// clang-format off
constexpr P kPurchaseOrderAddRows[] = {
    P::Given(PurchaseOrderSlot::Vendor), P::Always(PurchaseOrderSlot::Class),
    P::OrElse(PurchaseOrderSlot::TxnDate, &TransactionCollection::NowArgument), P::Always(PurchaseOrderSlot::RefNumber),
    P::Always(PurchaseOrderSlot::ShipToEntity), P::Always(PurchaseOrderSlot::ShipMethod),
    P::Always(PurchaseOrderSlot::ExpectedDate), P::Always(PurchaseOrderSlot::VendorMessage),
    P::Always(PurchaseOrderSlot::Memo), P::Always(PurchaseOrderSlot::Terms), P::Always(PurchaseOrderSlot::FOB),
    P::Always(PurchaseOrderSlot::IsToBePrinted), P::Internal(PurchaseOrderSlot::DueDate, &ApplyDueDate),
    // An address whose arguments name none of its texts keeps what the
    // vendor or the ship-to party gave it.
    P::Address(PurchaseOrderSlot::VendorAddressLine1, "VendorAddress", AddFill::Nothing),
    P::Address(PurchaseOrderSlot::ShippingAddressLine1, "ShipTo", AddFill::Nothing),
};
// clang-format on

}  // namespace

// kCount covers the argument slots, while the rows are fewer, since an address row is named by its
// first line's slot alone.
const TxnAdds PurchaseOrders::kAdds{.rows = {kPurchaseOrderAddRows, PurchaseOrderSlot::kCount}};

// Version 3 is the fwXML level from which the queries ask for linked transactions.
PurchaseOrders::PurchaseOrders()
    : LinkingCollection(kPositionedPolicy<PurchaseOrder>,
                        {.version = FwXML(3), .asking = {true, true, true, true}}) {}

Ref<PurchaseOrder> PurchaseOrders::Add(const PurchaseOrderAdd& given) {
  // AddFrom works on plain records, so the result is cast back to the type the constructor's
  // policy names.
  return AddFrom(kAdds, given.Arguments()).As<PurchaseOrder>();
}

int32_t PurchaseOrders::GetByDateMacro(fwEnumDateMacro DateMacro, const EntityDateMacroQuery& given) {
  // Only the writer of the date elements is made here; it runs when the request is built.
  const ListQueries::Elements dates = [DateMacro](xmlBldr& builder) { WriteDateMacro(builder, DateMacro); };
  return Filtered(DatedForEntity(dates, given.Entity, given.WithChildren), QueryOf<PaidTxnQuery>(given),
                  LinkedQuery::Dates);
}

int32_t PurchaseOrders::GetByDateSpan(Date FromDate, Date ToDate, const EntityDateSpanQuery& given) {
  // The writer refers to this call's arguments, so it must not be kept after the call returns.
  const ListQueries::Elements dates = [&](xmlBldr& builder) {
    // An unset UseModifiedDate counts as False.
    WriteDateSpan(builder, FromDate, ToDate, given.UseModifiedDate.value_or(false));
  };
  return Filtered(DatedForEntity(dates, given.Entity, given.WithChildren), QueryOf<PaidTxnQuery>(given),
                  LinkedQuery::Dates);
}

// No Void; Validate last.
const automation::MemberTable* PurchaseOrders::Members() const noexcept {
  using namespace automation;
  using T = TransactionCollection;
  using B = BankingCollection;
  using C = PurchaseOrders;
  // clang-format off
  static const MemberTable table("PurchaseOrders", {
      Let<&C::SetAutoGeneratePONumbers>("AutoGeneratePONumbers"),
      Get<&C::AutoGeneratePONumbers>("AutoGeneratePONumbers"),
      collection_members::LinkingMembershipOf<C>(),
      AddMemberOf<C>(),
      Method<&T::Delete>("Delete"),
      Method<&C::GetByDateMacro>("GetByDateMacro"),
      Method<&C::GetByDateSpan>("GetByDateSpan"),
      Method<&B::GetByEntity>("GetByEntity"),
      Method<&B::GetByAccount>("GetByAccount"),
      Method<&B::GetByRefNumber>("GetByRefNumber"),
      Method<&B::GetByRefNumberMatch>("GetByRefNumberMatch"),
      Method<&B::GetAll>("GetAll"),
      Method<&C::GetByTxnID>("GetByTxnID"),
      Method<&B::GetBySingleEntity>("GetBySingleEntity"),
      Method<&B::GetBySingleAccount>("GetBySingleAccount"),
      Method<&T::Commit2>("Commit2"),
      Method<&T::Commit>("Commit"),
      MemberLine(SaveFileMembers()),
      Method<&T::Validate>("Validate"),
  });
  // clang-format on
  return &table;
}

}  // namespace pellamor
