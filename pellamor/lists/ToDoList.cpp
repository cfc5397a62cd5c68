#include "pellamor/lists/ToDoList.h"

#include <utility>

#include "pellamor/base/RecordTable.h"
#include "pellamor/core/Enumerations.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/PMEnum.h"
#include "pellamor/core/pmEnumValue.h"
#include "pellamor/core/xmlBldr.h"
#include "pellamor/lists/ClassificationTables.h"
#include "pellamor/lists/Fields.h"
#include "pellamor/lists/ListCollectionMembers.h"
#include "platform/automation/Dispatch.h"

namespace pellamor {

using automation::Member;
using automation::MemberTable;
using automation::Ref;
using automation::Variant;

namespace {

// The stored name is read and never written; a modify writes nothing.
constexpr ClassificationShape kToDoShape{.nameRule = SetterRule::ReadOnly()};

}  // namespace

struct ToDoTable : ClassificationFields<ToDo, kToDoShape> {
  // The three values share Setter::WhileNew because ModBody is empty: a value changed after the
  // note was stored would have no step to send it.
  static constexpr Field Notes = Field::Property(Keys::Notes, &ToDo::notes_, Setter::WhileNew);
  static constexpr Field IsDone = Field::Property(Keys::IsDone, &ToDo::isDone_, Setter::WhileNew);
  static constexpr Field ReminderDate = Field::Property(Keys::ReminderDate, &ToDo::reminderDate_, Setter::WhileNew);

  // IsDone has a step without a condition, so a false flag is sent too, while an empty text or
  // date is left out.
  static constexpr Step AddBody[] = {UnlessEmpty(Notes), ActiveInAdd, Always(IsDone), UnlessEmpty(ReminderDate)};
  static constexpr std::span<const Step> ModBody{};
  // clang-format off
  static constexpr Step RetForm[] = {
      Steps(SavedStamps), Always(Notes), ActiveSaved, Always(IsDone), Always(ReminderDate), UserDataSaved,
  };
  // clang-format on
  static constexpr Reader AlsoReads[] = {Reads(Name)};
  // clang-format off
  static constexpr Check Checks[] = {
      Check::Required("Notes", Notes, 4095, errors::NotesCannotBeNull, errors::ToDoNotesTooLong)};
  // clang-format on
};

ToDo::ToDo() : FlatClassificationRecord(kType, record::TablesOf<ToDo, ToDoTable>()) {}

const MemberTable* ToDo::Members() const noexcept {
  namespace members = record::members;
  using T = ToDoTable;
  // clang-format off
  static const MemberTable table(
      "ToDo", {members::ObjectState, members::ListID, automation::Default(automation::Get<&ToDo::Notes>("Name")),
               members::CollectionKey, members::Errors, members::UserData, record::Get<&T::IsActive>(),
               members::Times, members::FullName, record::PropertyGetFirst<&T::Notes>(),
               record::PropertyGetFirst<&T::IsDone>(), record::PropertyGetFirst<&T::ReminderDate>(),
               members::Validate});
  // clang-format on
  return &table;
}

// ---- The list ----

namespace {

// In the order Add applies them; the values through their public setters,
// which a New note passes.
// clang-format off
using ToDoSlot = ToDoAdd::Slot;
constexpr AddParameter kToDoAddParameters[] = {
    AddParameter::Kept(ToDoSlot::Notes),
    AddParameter::Internal(ToDoSlot::IsActive, &ApplyIsActiveArgument),
    AddParameter::Kept(ToDoSlot::IsDone),
    AddParameter::Kept(ToDoSlot::ReminderDate),
};
// clang-format on

void PlaceByPosition(Record& record, int32_t position) {
  static_cast<ToDo&>(record).SetCollectionKey(std::to_string(position) + "~");
}

constexpr ListPolicy kToDoListPolicy{
    .type = ToDo::kType,
    .writes = kPlainListWrites,
    .commit = kOwnBuilder,
    .keys = {.mode = Keys::Mode::Position, .place = &PlaceByPosition},
    .queries = kPlainListQueries,
    .refusals = kPlainListRefusals,
    .adds = {.parameters = {kToDoAddParameters, ToDoSlot::kCount}, .errors = Adds::Errors::Cleared}};

}  // namespace

ToDoList::ToDoList() : ListOf(kToDoListPolicy) {}

int32_t ToDoList::GetByDoneStatus(fwEnumDoneStatus DoneStatus, const ListQuery& given) {
  // Cleared before the status is looked up, so an unknown status raises with the errors of earlier
  // calls already gone.
  Errors()->Clear();
  const int16_t code = Variant(static_cast<int32_t>(DoneStatus)).ToInteger();
  // The request carries the description of the status, not its number, so the table row decides
  // what is sent.
  const std::string status = DoneStatusTable().ItemByCode(code)->Description();
  // The lambda holds status by reference, so it must not be kept beyond this call.
  return FilteredQuery([&](xmlBldr& builder) { builder.CreateElement("DoneStatus", status); }, given.MaxReturned,
                       given.sMDBPath);
}

const MemberTable* ToDoList::Members() const noexcept {
  using namespace list_members;
  // clang-format off
  static const MemberTable table(
      "ToDoList", {kErrors, kItemExists, kItem, kClear, kCount, kNewEnum, kRemove, AddMember(), kDelete, kLookups,
                   automation::Method<&ToDoList::GetByDoneStatus>("GetByDoneStatus"), kDateSpanAndCommits, kValidate,
                   SaveFileMembers()});
  // clang-format on
  return &table;
}

}  // namespace pellamor
