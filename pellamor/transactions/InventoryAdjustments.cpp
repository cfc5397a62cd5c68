/*
 * Supplies the adjustments collection with its policy, its Add rows and its queries, and leaves
 * sending and reading to TransactionCollection. Date, single-name and unfiltered queries meet in
 * Filtered, which hands QueryList a callback that writes the request's elements. Queries by a list
 * of names go through QueryByNames and queries by TxnIDs through QueryMultiple, so these two paths
 * add only the line-items element themselves. Line items are asked for wherever the caller leaves
 * IncludeLineItems out.
 */
#include "pellamor/transactions/InventoryAdjustments.h"

#include "pellamor/base/CollectionMembers.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/core/xmlBldr.h"
#include "platform/automation/Dispatch.h"

namespace pellamor {

using automation::Ref;

namespace {

// TxnIdOf and SetCollectionKeyOf are instantiated for the record type, which lets the shared
// collection code read an adjustment's TxnID and change its key through plain function pointers.
// Reading by TxnID agrees with the record's own reader, which copies the TxnID it reads into the
// key.
constexpr TxnPolicy kInventoryAdjustments{
    .type = InventoryAdjustment::kType,
    .txnIdOf = &TxnIdOf<InventoryAdjustment>,
    .refusals = {.field = "Fenwold: "},
    .keys = TxnKeys::None,
    .readKey = ReadKey::TxnID,
    .commitKeys = CommitKeys::PositionsThenTxnID,
    .setCollectionKey = &SetCollectionKeyOf<InventoryAdjustment>,
};

using P = AddParameter;
using InventoryAdjustmentSlot = InventoryAdjustmentAdd::Slot;
// clang-format off
constexpr P kInventoryAdjustmentsAddRows[] = {
    P::Always(InventoryAdjustmentSlot::Account), P::Always(InventoryAdjustmentSlot::Class),
    P::Always(InventoryAdjustmentSlot::Customer), P::Always(InventoryAdjustmentSlot::Memo),
    P::Always(InventoryAdjustmentSlot::RefNumber), P::Given(InventoryAdjustmentSlot::TxnDate),
    P::Kept(InventoryAdjustmentSlot::TxnNumber),
};
// clang-format on

}  // namespace

// The Always rows pass an omitted argument on as an empty string, and the setters differ on it:
// SetAccount raises, SetClass clears the class and SetCustomer returns without a change. With
// Account as the first row, a missing account ends Add before another setter has run.
const TxnAdds InventoryAdjustments::kAdds{.rows = {kInventoryAdjustmentsAddRows, InventoryAdjustmentSlot::kCount},
                                          .errors = Adds::Errors::Kept};

InventoryAdjustments::InventoryAdjustments() : TransactionCollection(kInventoryAdjustments) {}

Ref<InventoryAdjustment> InventoryAdjustments::Add(const InventoryAdjustmentAdd& given) {
  return AddFrom(kAdds, given.Arguments()).As<InventoryAdjustment>();
}

// Both the filter and the arguments are captured by reference, and callers pass temporaries for
// them, so the callback may run only during the QueryList call and must not be stored.
int32_t InventoryAdjustments::Filtered(const ListQueries::Elements& filter, const TxnQuery& given) {
  return QueryList(
      [&](xmlBldr& builder) {
        ListQueries::WriteMaxReturned(builder, given.MaxReturned);
        // GetAll passes an empty filter; without this test the call would be made on an empty
        // function.
        if (filter) filter(builder);
        WriteIncludeLineItems(builder, given.IncludeLineItems.value_or(true));
      },
      given.sMDBPath);
}

int32_t InventoryAdjustments::GetByDateMacro(fwEnumDateMacro DateMacro, const AdjustmentQuery& given) {
  return Filtered([&](xmlBldr& builder) { WriteDateMacro(builder, DateMacro); }, QueryOf<TxnQuery>(given));
}

int32_t InventoryAdjustments::GetByDateSpan(automation::Date FromDate, automation::Date ToDate,
                                            const AdjustmentDateSpanQuery& given) {
  // UseModifiedDate belongs to this query's own argument type, so it is read inside the filter
  // before the rest is narrowed to a TxnQuery; left out, it counts as False.
  return Filtered(
      [&](xmlBldr& builder) { WriteDateSpan(builder, FromDate, ToDate, given.UseModifiedDate.value_or(false)); },
      QueryOf<TxnQuery>(given));
}

int32_t InventoryAdjustments::GetByEntity(const automation::BoundedArray<std::string>& EntityList, bool WithChildren,
                                          const AdjustmentQuery& given) {
  // MaxReturned travels as an argument here, so the callback must not write it as Filtered's does,
  // or the element could appear twice.
  return QueryByNames(
      "GetByEntity", NameFilter::Entity, EntityList, WithChildren, given.MaxReturned,
      [&](xmlBldr& builder) { WriteIncludeLineItems(builder, given.IncludeLineItems.value_or(true)); }, given.sMDBPath);
}

int32_t InventoryAdjustments::GetByAccount(const automation::BoundedArray<std::string>& AccountList, bool WithChildren,
                                           const AdjustmentQuery& given) {
  // Differs from GetByEntity only in the name it passes and the filter kind; a change to one
  // usually belongs in both.
  return QueryByNames(
      "GetByAccount", NameFilter::Account, AccountList, WithChildren, given.MaxReturned,
      [&](xmlBldr& builder) { WriteIncludeLineItems(builder, given.IncludeLineItems.value_or(true)); }, given.sMDBPath);
}

int32_t InventoryAdjustments::GetAll(const AdjustmentQuery& given) { return Filtered({}, QueryOf<TxnQuery>(given)); }

automation::Variant InventoryAdjustments::GetMultiple(const automation::BoundedArray<std::string>& TxnIds,
                                                      const LineItemsQuery& given) {
  QueryMultiple(
      TxnIds, [&](xmlBldr& builder) { WriteIncludeLineItems(builder, given.IncludeLineItems.value_or(true)); },
      given.sMDBPath);
  // The result is Empty on success and on refusal alike, so a caller has to look at the members
  // and Errors.
  return {};
}

int32_t InventoryAdjustments::GetBySingleEntity(const std::string& Entity, bool WithChildren,
                                                const LineItemsQuery& given) {
  Filtered([&](xmlBldr& builder) { WriteOneNameFilter(builder, NameFilter::Entity, Entity, WithChildren); },
           QueryOf<TxnQuery>(given));
  // Filtered's count is dropped: with three adjustments found the result is still 0, and Count
  // tells the three.
  return 0;
}

int32_t InventoryAdjustments::GetBySingleAccount(const std::string& Account, bool WithChildren,
                                                 const LineItemsQuery& given) {
  Filtered([&](xmlBldr& builder) { WriteOneNameFilter(builder, NameFilter::Account, Account, WithChildren); },
           QueryOf<TxnQuery>(given));
  // As in GetBySingleEntity, 0 does not mean that nothing was found.
  return 0;
}

const automation::MemberTable* InventoryAdjustments::Members() const noexcept {
  using namespace automation;
  using C = TransactionCollection;
  using I = InventoryAdjustments;
  // clang-format off
  static const MemberTable table("InventoryAdjustments", {
      collection_members::MembershipOf<I>(),
      AddMemberOf<I>(),
      Method<&C::Delete>("Delete"),
      Method<&I::GetByDateMacro>("GetByDateMacro"),
      Method<&I::GetByDateSpan>("GetByDateSpan"),
      Method<&I::GetByEntity>("GetByEntity"),
      Method<&I::GetByAccount>("GetByAccount"),
      Method<&I::GetAll>("GetAll"),
      Method<&I::GetMultiple>("GetMultiple"),
      Method<&I::GetByTxnID>("GetByTxnID"),
      Method<&I::GetBySingleEntity>("GetBySingleEntity"),
      Method<&I::GetBySingleAccount>("GetBySingleAccount"),
      Method<&C::Commit2>("Commit2"),
      Method<&C::Commit>("Commit"),
      MemberLine(C::SaveFileMembers()),
      Method<&C::Validate>("Validate"),
  });
  // clang-format on
  return &table;
}

}  // namespace pellamor
