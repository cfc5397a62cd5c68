// The company file's to-do notes: each a text with a done flag, an optional
// reminder date and an active flag; and the list that holds them.
//
// A note has no name of its own to key it by. A list query or a save file
// keys each note by its position there ("1~", "2~", ...); a note that Add
// makes, or that a lookup reads, joins the list without a key and is reached
// by position alone. A note is added and deleted, never modified: its values
// can be set only while it is New.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "pellamor/lists/ClassificationLists.h"
#include "pellamor/lists/ClassificationRecords.h"
#include "platform/automation/Date.h"
#include "platform/automation/Export.h"
#include "platform/automation/NamedArguments.h"

namespace pellamor {

struct ToDoTable;

class PELLAMOR_API ToDo : public FlatClassificationRecord {
public:
  static constexpr RecordType kType{"ToDo", foObjectTypeToDo, foListToDo, &NewRecord<ToDo>};
  ToDo();

  // Also the note's Name; its FullName is the name the product read back.
  std::string Notes() const { return notes_; }
  bool IsDone() const noexcept { return isDone_; }
  automation::Date ReminderDate() const noexcept { return reminderDate_; }
  // Its position in the load that read it ("2~"), or empty.
  std::string CollectionKey() const override { return key_; }

  // ---- Library-internal ----

  void SetCollectionKey(std::string key) { key_ = std::move(key); }

  const automation::MemberTable* Members() const noexcept override;

private:
  friend struct ToDoTable;

  std::string pmListObject_Name() const override { return notes_; }
  std::string pmListObject_CollectionKey() const override { return key_; }

  std::string notes_;
  bool isDone_ = false;
  automation::Date reminderDate_;
  std::string key_;
};

// Add's arguments, in the interface's order.
#define PELLAMOR_TO_DO_ADD(X) \
  X(std::string, Notes) X(bool, IsActive) X(bool, IsDone) X(automation::Date, ReminderDate)
PELLAMOR_NAMED_ARGUMENTS(ToDoAdd, PELLAMOR_TO_DO_ADD);

// Add: a New note at the end, without a key; master collection only.
// Nothing is sent before Commit.
class PELLAMOR_API ToDoList : public ListOf<ToDo, ToDoAdd> {
public:
  ToDoList();

  // The notes of one done status, at most MaxReturned of them; a status
  // without a row raises "Unknown Code" before anything is sent. The members
  // are replaced only when the product answers; the result is Count.
  int32_t GetByDoneStatus(fwEnumDoneStatus DoneStatus, const ListQuery& given = {});

  const automation::MemberTable* Members() const noexcept override;
};

}  // namespace pellamor
