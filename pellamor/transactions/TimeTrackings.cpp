/*
 * Fills a collection of time entries from product queries and describes it to automation clients.
 * Each query method supplies only the elements that narrow its request; the base class sends it,
 * reads the answer into the shared members and records refusals in Errors. Add goes through a
 * table pairing argument slots with record properties, and what it adds reaches the product only
 * at Commit.
 */
#include "pellamor/transactions/TimeTrackings.h"

#include "pellamor/core/pmErrors.h"
#include "pellamor/core/xmlBldr.h"
#include "platform/automation/Dispatch.h"

namespace pellamor {

using automation::Ref;

namespace {

std::string_view DateFilterOf(bool UseModifiedDate) { return UseModifiedDate ? "Modified" : "Txn"; }

using P = AddParameter;
using TimeTrackingSlot = TimeTrackingAdd::Slot;
// clang-format off
constexpr P kTimeTrackingsAddRows[] = {
    P::Always(TimeTrackingSlot::DurationHours).Sets("Hours"),
    P::Always(TimeTrackingSlot::DurationMinutes).Sets("Minutes"), P::Always(TimeTrackingSlot::Entity),
    P::OrElse(TimeTrackingSlot::TxnDate, &TransactionCollection::TodayArgument), P::Always(TimeTrackingSlot::Customer),
    P::Always(TimeTrackingSlot::ServiceItem).Sets("ItemService"), P::Always(TimeTrackingSlot::Rate),
    P::Always(TimeTrackingSlot::Class), P::Always(TimeTrackingSlot::PayrollItemWage),
    P::Always(TimeTrackingSlot::Notes), P::Always(TimeTrackingSlot::IsBillable),
};
// clang-format on

}  // namespace

// Kept leaves earlier Errors entries standing when the master check or a setter raises; once the
// record is filled, AddNew empties Errors anyway. With no setTxnId, a new entry has no generated
// TxnID.
const TxnAdds TimeTrackings::kAdds{.rows = {kTimeTrackingsAddRows, TimeTrackingSlot::kCount},
                                   .errors = Adds::Errors::Kept};

// The policy names no product types, so each query is a single request. A commit of all members
// rekeys them "1", "2" and so on.
TimeTrackings::TimeTrackings() : TransactionCollection(kPositionedPolicy<TimeTracking>) {}

Ref<TimeTracking> TimeTrackings::Add(const TimeTrackingAdd& given) {
  return AddFrom(kAdds, given.Arguments()).As<TimeTracking>();
}

int32_t TimeTrackings::GetByDateMacro(fwEnumDateMacro DateMacro, bool UseModifiedDate, const ListQuery& given) {
  return QueryList(
      [&](xmlBldr& builder) {
        ListQueries::WriteMaxReturned(builder, given.MaxReturned);
        // Calls the builder directly because the shared WriteDateMacro always filters on "Txn" and
        // could not honour UseModifiedDate.
        builder.InsertDateFilter(std::string(DateFilterOf(UseModifiedDate)), std::nullopt, std::nullopt, DateMacro);
      },
      given.sMDBPath);
}

int32_t TimeTrackings::GetByDateSpan(automation::Date FromDate, automation::Date ToDate, bool UseModifiedDate,
                                     const ListQuery& given) {
  return QueryList(
      [&](xmlBldr& builder) {
        ListQueries::WriteMaxReturned(builder, given.MaxReturned);
        WriteDateSpan(builder, FromDate, ToDate, UseModifiedDate);
      },
      given.sMDBPath);
}

int32_t TimeTrackings::GetByEntity(const automation::BoundedArray<std::string>& EntityList, bool WithChildren,
                                   const ExportQuery& given) {
  // Unlike the QueryList methods, this empties the members before sending, so a refused query does
  // not leave the old ones in place.
  const int32_t refused =
      QueryByNames("GetByEntity", NameFilter::TimeTrackingEntity, EntityList, WithChildren, {}, {}, given.sMDBPath);
  // QueryByNames returns either an error number or Count, and Errors, emptied at its start, tells
  // them apart: five entries read give 0, not 5.
  return Errors()->Count() > 0 ? refused : 0;
}

int32_t TimeTrackings::GetAll(const ListQuery& given) {
  return QueryList([&](xmlBldr& builder) { ListQueries::WriteMaxReturned(builder, given.MaxReturned); },
                   given.sMDBPath);
}

Ref<TimeTracking> TimeTrackings::GetByTxnID(const std::string& TxnId, const LineItemsQuery& given) {
  // The empty second argument keeps IncludeLineItems out of the request, which the base GetByTxnID
  // would write by default. A member already holding the TxnID is returned without a query.
  return LookUp(TxnId, {}, given.sMDBPath).As<TimeTracking>();
}

int32_t TimeTrackings::GetBySingleEntity(const std::string& Entity, bool WithChildren, const LineItemsQuery& given) {
  // The Count from QueryList is dropped, so callers learn of a refusal from Errors, not from the
  // result.
  QueryList(
      [&](xmlBldr& builder) { WriteOneNameFilter(builder, NameFilter::TimeTrackingEntity, Entity, WithChildren); },
      given.sMDBPath);
  return 0;
}

// The table is built on the first call and shared by all instances. GetByTxnID must be bound
// through S: the base method is hidden, not overridden.
const automation::MemberTable* TimeTrackings::Members() const noexcept {
  using namespace automation;
  using C = TransactionCollection;
  using S = TimeTrackings;
  // clang-format off
  static const MemberTable table("TimeTrackings", {
      Get<&C::Errors>("Errors"),
      Get<&C::ItemExists>("ItemExists"),
      Default(Method<&S::Item>("Item")),
      Get<&C::Count>("Count"),
      EnumeratorMember(Get<&C::NewEnum>("NewEnum")),
      Method<&C::Remove>("Remove"),
      Method<&C::Clear>("Clear"),
      AddMemberOf<S>(),
      Method<&C::Delete>("Delete"),
      Method<&S::GetByDateMacro>("GetByDateMacro"),
      Method<&S::GetByDateSpan>("GetByDateSpan"),
      Method<&S::GetByEntity>("GetByEntity"),
      Method<&S::GetAll>("GetAll"),
      Method<&S::GetByTxnID>("GetByTxnID"),
      Method<&S::GetBySingleEntity>("GetBySingleEntity"),
      Method<&C::Commit2>("Commit2"),
      Method<&C::Commit>("Commit"),
      MemberLine(C::SaveFileMembers()),
      Method<&C::Validate>("Validate"),
  });
  // clang-format on
  return &table;
}

}  // namespace pellamor
