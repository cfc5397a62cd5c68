#include "pellamor/transactions/TimeTrackings.h"

#include "pellamor/core/pmErrors.h"
#include "pellamor/core/xmlBldr.h"
#include "platform/automation/Dispatch.h"
#include "platform/system/Clock.h"

namespace pellamor {

using automation::Ref;

namespace {

constexpr TxnPolicy kTimeTrackings{
    .type = TimeTracking::kType,
    .txnIdOf = &TxnIdOf<TimeTracking>,
    .refusals = {.field = "Fenwold: "},
    .keys = TxnKeys::None,
    .commitKeys = CommitKeys::Positions,
    .setCollectionKey = &SetCollectionKeyOf<TimeTracking>,
};

std::string_view DateFilterOf(bool UseModifiedDate) { return UseModifiedDate ? "Modified" : "Txn"; }

}  // namespace

TimeTrackings::TimeTrackings() : TransactionCollection(kTimeTrackings) {}

Ref<TimeTracking> TimeTrackings::Add(std::optional<int16_t> DurationHours, std::optional<int16_t> DurationMinutes,
                                     std::optional<std::string> Entity, std::optional<automation::Date> TxnDate,
                                     std::optional<std::string> Customer, std::optional<std::string> ServiceItem,
                                     std::optional<automation::Currency> Rate, std::optional<std::string> Class,
                                     std::optional<std::string> PayrollItemWage, std::optional<std::string> Notes,
                                     std::optional<bool> IsBillable) {
  RequireMaster();
  const Ref<TimeTracking> entry = automation::New<TimeTracking>();
  const automation::Date date = TxnDate.value_or(automation::Date());
  entry->SetHours(DurationHours.value_or(0));
  entry->SetMinutes(DurationMinutes.value_or(0));
  entry->SetEntity(Entity.value_or(""));
  entry->SetTxnDate(date == automation::Date() ? winsys::CurrentClock().Now().DatePart() : date);
  entry->SetCustomer(Customer.value_or(""));
  entry->SetItemService(ServiceItem.value_or(""));
  entry->SetRate(Rate.value_or(automation::Currency()));
  entry->SetClass(Class.value_or(""));
  entry->SetPayrollItemWage(PayrollItemWage.value_or(""));
  entry->SetNotes(Notes.value_or(""));
  entry->SetIsBillable(IsBillable.value_or(false));
  AddNew(entry);
  return entry;
}

int32_t TimeTrackings::GetByDateMacro(fwEnumDateMacro DateMacro, bool UseModifiedDate,
                                      std::optional<int32_t> MaxReturned, std::optional<std::string> sMDBPath) {
  return QueryList(
      [&](xmlBldr& builder) {
        ListQueries::WriteMaxReturned(builder, MaxReturned);
        builder.InsertDateFilter(std::string(DateFilterOf(UseModifiedDate)), std::nullopt, std::nullopt, DateMacro);
      },
      sMDBPath);
}

int32_t TimeTrackings::GetByDateSpan(automation::Date FromDate, automation::Date ToDate, bool UseModifiedDate,
                                     std::optional<int32_t> MaxReturned, std::optional<std::string> sMDBPath) {
  return QueryList(
      [&](xmlBldr& builder) {
        ListQueries::WriteMaxReturned(builder, MaxReturned);
        WriteDateSpan(builder, FromDate, ToDate, UseModifiedDate);
      },
      sMDBPath);
}

int32_t TimeTrackings::GetByEntity(const automation::BoundedArray<std::string>& EntityList, bool WithChildren,
                                   std::optional<std::string> sMDBPath) {
  const int32_t refused =
      QueryByNames("GetByEntity", NameFilter::TimeTrackingEntity, EntityList, WithChildren, {}, {}, sMDBPath);
  return Errors()->Count() > 0 ? refused : 0;
}

int32_t TimeTrackings::GetAll(std::optional<int32_t> MaxReturned, std::optional<std::string> sMDBPath) {
  return QueryList([&](xmlBldr& builder) { ListQueries::WriteMaxReturned(builder, MaxReturned); }, sMDBPath);
}

Ref<TimeTracking> TimeTrackings::GetByTxnID(const std::string& TxnId, std::optional<bool>,
                                            std::optional<std::string> sMDBPath) {
  return LookUp(TxnId, {}, sMDBPath).As<TimeTracking>();
}

int32_t TimeTrackings::GetBySingleEntity(const std::string& Entity, bool WithChildren, std::optional<bool>,
                                         std::optional<std::string> sMDBPath) {
  QueryList([&](xmlBldr& builder) { WriteOneNameFilter(builder, NameFilter::TimeTrackingEntity, Entity, WithChildren); },
            sMDBPath);
  return 0;
}

const automation::MemberTable* TimeTrackings::Members() const noexcept {
  using namespace automation;
  using C = TransactionCollection;
  using S = TimeTrackings;
  static const MemberTable table("TimeTrackings", {
      Get<&C::Errors>("Errors"),
      Get<&C::ItemExists>("ItemExists"),
      Default(Method<&S::Item>("Item")),
      Get<&C::Count>("Count"),
      EnumeratorMember(Get<&C::NewEnum>("NewEnum")),
      Method<&C::Remove>("Remove"),
      Method<&C::Clear>("Clear"),
      Method<&S::Add>("Add"),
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
  return &table;
}

}  // namespace pellamor
