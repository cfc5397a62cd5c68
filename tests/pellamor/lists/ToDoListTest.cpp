// The to-do note and its list: the record's table, interface, bodies,
// setter rules and validation; the list's position keys, unkeyed Add,
// GetByDoneStatus, the delete that removes the note it found, its commit and
// its save files, against scripted answers.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/SessionState.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/core/xmlBldr.h"
#include "pellamor/lists/ToDoList.h"
#include "platform/automation/Dispatch.h"
#include "tests/pellamor/base/CompanyTestSupport.h"
#include "tests/pellamor/base/RecordTableChecks.h"
#include "tests/platform/system/SystemTestSupport.h"
#include "tests/support/ComErrors.h"

namespace pellamor {
namespace {

using automation::Date;
using automation::MemberKind;
using automation::New;
using automation::Ref;
using automation::Variant;
using test_support::ErrorNumberOf;
using test_support::Message;
using test_support::Refusal;
using test_support::Request;
using test_support::ResponseOf;
using test_support::Slot;
using testing::ElementsAre;

std::string ToDoRet(const std::string& notes, const std::string& listID, const std::string& name = "") {
  const std::string stored = name.empty() ? "" : "<Name>" + name + "</Name>";
  return "<ToDoRet><ListID>" + listID + "</ListID><TimeCreated>2023-02-01T10:15:00</TimeCreated>"
         "<TimeModified>2023-02-02T11:00:00</TimeModified><EditSequence>6</EditSequence>" + stored + "<Notes>" + notes +
         "</Notes><IsActive>true</IsActive><IsDone>false</IsDone><ReminderDate>2023-03-01</ReminderDate>"
         "<UserData>tag</UserData></ToDoRet>";
}

std::string ToDoQueryAnswer(const std::string& rets, const std::string& code = "0") {
  return ResponseOf(Message("ToDoQueryRs", code, rets));
}

// The member initialisers run before SetUp, so the scripted processor is already in the session
// and the list already exists when the version is set.
class ToDoLists : public test_support::SessionTest {
protected:
  void SetUp() override {
    SetVersion("3.0", "3");
    Session().errorMode = true;
    // Add raises MasterOnly on a list without this mark, as the unmarked second list below shows.
    master->SetIsMaster(true);
  }

  // Leaves notes 60-1, 60-2 and 60-3 at positions 1 to 3. Only the first has a stored name, which
  // lets the tests tell FullName apart from the text of the notes.
  void LoadThree() {
    processor->Answer(
        ToDoQueryAnswer(ToDoRet("Call", "60-1", "Stored") + ToDoRet("Write", "60-2") + ToDoRet("Pay", "60-3")));
    master->GetAll();
  }

  Ref<test_support::ScriptedProcessor> processor = test_support::ScriptedProcessor::InstallInSession();
  Ref<ToDoList> master = New<ToDoList>();
};

TEST(ToDoRecord, ReadsBackWhatItWritesAndStandsInItsSlotOrder) {
  test_support::ExpectTablesConsistent<ToDo>(ToDoRet("Call the bank", "60-1", "Bank"));
  // The order in which the slots are pushed is the expectation itself, so a member that moves in
  // the table has to move here too.
  std::vector<Slot> slots;
  for (const char* get : {"ObjectState", "ListID", "Name", "CollectionKey", "Errors"})
    slots.push_back({get, MemberKind::Get});
  // UserData has its Let before its Get, the reverse of the pairs further down, so it cannot join
  // their loop.
  slots.insert(slots.end(), {{"UserData", MemberKind::Let}, {"UserData", MemberKind::Get}});
  for (const char* get : {"IsActive", "TimeCreated", "TimeModified", "EditSequence", "FullName"})
    slots.push_back({get, MemberKind::Get});
  for (const char* property : {"Notes", "IsDone", "ReminderDate"})
    slots.insert(slots.end(), {{property, MemberKind::Get}, {property, MemberKind::Let}});
  slots.push_back({"Validate", MemberKind::Method});
  test_support::ExpectSlots(*New<ToDo>()->Members(), slots);
}

TEST(ToDoRecord, ValidatesItsNotes) {
  struct Case {
    size_t length;
    int32_t error;
  };
  for (const Case& c : {Case{4095, 0}, Case{4096, errors::ToDoNotesTooLong.number},
                        Case{0, errors::NotesCannotBeNull.number}}) {
    const auto note = New<ToDo>();
    note->SetProperty("Notes", Variant(std::string(c.length, 'n')));
    EXPECT_EQ(note->Validate(), c.error == 0) << c.length;
    EXPECT_EQ(note->Errors()->Count(), c.error == 0 ? 0 : 1) << c.length;
    if (c.error != 0) {
      EXPECT_EQ(static_cast<int32_t>(note->Errors()->Item(Variant(1))->Number()), c.error);
      EXPECT_EQ(note->Errors()->Item(Variant(1))->Field(), "Notes");
    }
  }
}

TEST(ToDoRecord, WritesItsBodiesWhole) {
  const auto note = New<ToDo>();
  note->SetProperty("Notes", Variant("N"));
  // A value that has no text form, to show that neither body tries to write it.
  note->SetUserData(Variant(Ref<automation::Object>(New<ToDo>())));
  const auto builder = New<xmlBldr>();
  builder->InsertAddRq(note, 1);
  // The reminder date was never set, so the add body leaves its element out, while the saved form
  // below writes None for it.
  EXPECT_EQ(builder->GetXML(), "<ToDoAddRq requestID = \"1\"><ToDoAdd><Notes>N</Notes><IsActive>1</IsActive>"
                               "<IsDone>0</IsDone></ToDoAdd></ToDoAddRq>");
  // The saved form holds every value, and neither the stored name nor an
  // object held as UserData.
  EXPECT_EQ(test_support::SavedFormOf(note),
            "<ToDoQueryRs requestID = \"1\"><ToDoRet><ListID></ListID><TimeCreated>None</TimeCreated><TimeModified>"
            "None</TimeModified><EditSequence></EditSequence><Notes>N</Notes><IsActive>1</IsActive><IsDone>0</IsDone>"
            "<ReminderDate>None</ReminderDate></ToDoRet></ToDoQueryRs>");
}

TEST_F(ToDoLists, LoadsKeyEachNoteByItsPosition) {
  LoadThree();
  EXPECT_THAT(test_support::KeysOf(*master), ElementsAre("1~", "2~", "3~"));
  // Text is looked up as a key and a number as a position; both lead to the same object here.
  EXPECT_EQ(master->Item(Variant("2~")).get(), master->Item(Variant(2)).get());
  EXPECT_FALSE(master->ItemExists(Variant("4~")));
  const Ref<ToDo> first = master->Item(Variant(1));
  // The Name property answers with the text of the notes, Call, while FullName gives the name that
  // came in the answer, Stored. The second note came without a name, so its FullName is empty.
  EXPECT_EQ(first->Property("Name").ToString(), "Call");
  EXPECT_EQ(first->FullName(), "Stored");
  EXPECT_EQ(master->Item(Variant(2))->FullName(), "");
  EXPECT_EQ(first->ReminderDate(), Date::FromParts(2023, 3, 1));

  // A loaded note refuses a change to IsDone by raising an error, and the old value stays in
  // place. UserData is exempt: it can be set, and the note still counts as clean.
  EXPECT_EQ(ErrorNumberOf([&] { first->SetProperty("IsDone", Variant(true)); }),
            errors::FieldCannotBeModified.number);
  EXPECT_FALSE(first->IsDone());
  first->SetUserData(Variant("mine"));
  EXPECT_EQ(first->ObjectState(), foObjectStateClean);
}

// Position keys come only from a load. Notes that join one at a time, by Add or by GetByListID,
// get an empty key and are reached by position or by ListID.
TEST_F(ToDoLists, AddAndLookupsAppendNotesWithoutAKey) {
  LoadThree();
  const Ref<ToDo> added = master->Add({.Notes = "Buy stamps"});
  EXPECT_EQ(added->ObjectState(), foObjectStateNew);
  EXPECT_TRUE(added->IsActive());
  EXPECT_FALSE(added->IsDone());
  EXPECT_EQ(added->ReminderDate(), Date());
  EXPECT_EQ(added->CollectionKey(), "");
  EXPECT_EQ(master->Item(Variant(4)).get(), added.get());
  // An empty key finds nothing, although the note just added reports one.
  EXPECT_FALSE(master->ItemExists(Variant("")));

  // A note held is found without a request; two read singly both join.
  const size_t calls = processor->Calls().size();
  EXPECT_EQ(master->GetByListID("60-2").get(), master->Item(Variant(2)).get());
  EXPECT_EQ(processor->Calls().size(), calls);
  // The replies are consumed in the order they are queued, so 60-8 has to be answered before 60-9.
  processor->Answer(ToDoQueryAnswer(ToDoRet("Post", "60-8")));
  processor->Answer(ToDoQueryAnswer(ToDoRet("Sort", "60-9")));
  master->GetByListID("60-8");
  master->GetByListID("60-9");
  // Three members share the empty key without clashing, so an empty key is not treated as a
  // duplicate.
  EXPECT_THAT(test_support::KeysOf(*master), ElementsAre("1~", "2~", "3~", "", "", ""));

  // This list was not marked as master. The refusal is raised to the caller and leaves no entry in
  // the list's own error collection.
  const auto other = New<ToDoList>();
  EXPECT_EQ(ErrorNumberOf([&] { other->Add({.Notes = "Nope"}); }), errors::MasterOnly.number);
  EXPECT_EQ(other->Errors()->Count(), 0);
}

// The note that a delete removes is the one it found, not one that happens
// to be held under the note's stored name.
TEST_F(ToDoLists, DeleteRemovesTheNoteItFound) {
  LoadThree();
  // Holding the reference keeps the note alive after its removal, so it can still be passed to
  // IndexOfMember.
  const Ref<ToDo> second = master->Item(Variant(2));
  processor->Answer(ResponseOf(Message("ListDelRs", "0")));
  master->Delete("60-2");
  EXPECT_EQ(processor->Calls().back().request,
            Request("<ListDelRq requestID = \"1\"><ListDelType>ToDo</ListDelType><ListID>60-2</ListID></ListDelRq>"));
  // The remaining keys are not renumbered: the note at position 2 is now the one keyed 3~. A key
  // therefore equals the position only until something is removed.
  EXPECT_THAT(test_support::KeysOf(*master), ElementsAre("1~", "3~"));
  // An index of 0 means that the note is not a member, since positions start at 1.
  EXPECT_EQ(master->IndexOfMember(*second), 0);

  // One read singly for the delete goes again too.
  processor->Answer(ToDoQueryAnswer(ToDoRet("Post", "60-8")));
  // Deleting a note that is not held takes two replies, first the lookup by ListID and then the
  // delete itself.
  processor->Answer(ResponseOf(Message("ListDelRs", "0")));
  master->Delete("60-8");
  EXPECT_THAT(test_support::KeysOf(*master), ElementsAre("1~", "3~"));
}

TEST_F(ToDoLists, GetByDoneStatusWritesItsStatusAndRefusesAnUnknownOne) {
  processor->Answer(ToDoQueryAnswer(ToDoRet("Call", "60-1")));
  processor->Answer(ToDoQueryAnswer(ToDoRet("Call", "60-1")));
  EXPECT_EQ(master->GetByDoneStatus(fwDoneStatusDoneOnly), 1);
  EXPECT_EQ(master->GetByDoneStatus(fwDoneStatusNotDoneOnly, {.MaxReturned = 10}), 1);
  const size_t calls = processor->Calls().size();
  // The source and the description matter here as well as the failure, so the error is caught by
  // hand instead of through ErrorNumberOf.
  try {
    master->GetByDoneStatus(static_cast<fwEnumDoneStatus>(4));
    ADD_FAILURE() << "done status 4 was sent";
  } catch (const automation::ComError& e) {
    EXPECT_EQ(e.Source(), "Pellamor: TypeCodes");
    EXPECT_EQ(e.Description(), "Unknown Code");
  }
  // The unknown status is refused before a request is built. The count of 1 below also shows that
  // the same note, answered twice, is held once.
  EXPECT_EQ(processor->Calls().size(), calls);
  EXPECT_EQ(master->Count(), 1);
  // The comparison covers element order: MaxReturned has to come before DoneStatus.
  EXPECT_EQ(processor->Calls()[0].request, Request("<ToDoQueryRq><DoneStatus>DoneOnly</DoneStatus></ToDoQueryRq>"));
  EXPECT_EQ(processor->Calls()[1].request,
            Request("<ToDoQueryRq><MaxReturned>10</MaxReturned><DoneStatus>NotDoneOnly</DoneStatus></ToDoQueryRq>"));
}

TEST_F(ToDoLists, ACommitSendsTheValidNotesAndKeepsTheRefusedOnesNew) {
  // Has no notes, so it fails validation and is left out of the request.
  const Ref<ToDo> empty = master->Add();
  const Ref<ToDo> call = master->Add({.Notes = "C"});
  const Ref<ToDo> pay =
      master->Add({.Notes = "Pay", .IsActive = false, .IsDone = true, .ReminderDate = Date::FromParts(2023, 4, 1)});
  // Request numbers follow the positions in the list. The empty note holds position 1, so the two
  // notes that are sent carry 2 and 3, and the replies are matched to them by those numbers.
  processor->Answer(
      ResponseOf({{.message = "ToDoAddRs", .ret = ToDoRet("C", "60-4"), .requestID = "2"},
                  Refusal("ToDoAddRs", "3", "3180", "Fenwold error message: The note could not be saved")}));
  // One refused note is enough to raise CommitErrors, even though another was saved in the same
  // commit.
  EXPECT_EQ(ErrorNumberOf([&] { master->Commit(); }), errors::CommitErrors.number);
  EXPECT_EQ(processor->Calls().back().request,
            Request("<ToDoAddRq requestID = \"2\"><ToDoAdd><Notes>C</Notes><IsActive>1</IsActive><IsDone>0</IsDone>"
                    "</ToDoAdd></ToDoAddRq><ToDoAddRq requestID = \"3\"><ToDoAdd><Notes>Pay</Notes><IsActive>0"
                    "</IsActive><IsDone>1</IsDone><ReminderDate>2023-04-01</ReminderDate></ToDoAdd></ToDoAddRq>"));
  EXPECT_EQ(call->ObjectState(), foObjectStateClean);
  // Saving gives the note no key; it stays as unkeyed as Add left it.
  EXPECT_EQ(call->CollectionKey(), "");
  EXPECT_EQ(pay->ObjectState(), foObjectStateNew);
  // The lead-in up to the colon is cut from the refusal, and only the message proper is kept.
  EXPECT_EQ(pay->Errors()->Item(Variant(1))->Description(), "The note could not be saved");
  EXPECT_EQ(static_cast<int32_t>(empty->Errors()->Item(Variant(1))->Number()), errors::NotesCannotBeNull.number);
  // One error comes from the note that failed validation and one from the note that was refused;
  // the saved note adds none.
  EXPECT_EQ(master->Errors()->Count(), 2);
}

TEST_F(ToDoLists, ASaveFileLoadsBackNewNotesKeyedByPosition) {
  winsys::test_support::TemporaryFolder folder;
  const std::string file = (folder.Path() / "todo.xml").string();
  LoadThree();
  master->Add({.Notes = "Unsaved name"});
  EXPECT_EQ(master->SaveToXml(file), 0);
  const auto loaded = New<ToDoList>();
  loaded->LoadFromXml(file);
  // The fourth note had no key when it was saved. Loading numbers the notes afresh, so it comes
  // back as 4~.
  EXPECT_THAT(test_support::KeysOf(*loaded), ElementsAre("1~", "2~", "3~", "4~"));
  const Ref<ToDo> first = loaded->Item(Variant(1));
  // Loading from a file makes the notes new, even those that were clean when saved. The stored
  // name is not in the file, so FullName comes back empty.
  EXPECT_EQ(first->ObjectState(), foObjectStateNew);
  EXPECT_EQ(first->FullName(), "");
  // The answer gave 10:15 as the time of day, yet the value read back equals the bare date.
  EXPECT_EQ(first->TimeCreated(), Date::FromParts(2023, 2, 1));
  EXPECT_EQ(first->UserData().ToString(), "tag");
  EXPECT_EQ(loaded->Errors()->Count(), 0);
}

TEST(ToDoListInterface, StandsInItsSlotOrder) {
  std::vector<Slot> slots = {{"Errors", MemberKind::Get}, {"ItemExists", MemberKind::Get}, {"Item", MemberKind::Method},
                             {"Clear", MemberKind::Method}, {"Count", MemberKind::Get},    {"NewEnum", MemberKind::Get},
                             {"Remove", MemberKind::Method}};
  for (const char* method : {"Add", "Delete", "GetAll", "GetActive", "GetByFullName", "GetByListID", "GetByNameRange",
                             "GetByNameMatch", "GetByDoneStatus", "GetByDateSpan", "Commit2", "Commit", "Validate",
                             "SaveToXml", "LoadFromXml"})
    slots.push_back({method, MemberKind::Method});
  // Here Get comes before Let, unlike the UserData pair of the record.
  slots.insert(slots.end(), {{"XMLSaveStart", MemberKind::Get},
                             {"XMLSaveStart", MemberKind::Let},
                             {"XMLSaveEnd", MemberKind::Get},
                             {"XMLSaveEnd", MemberKind::Let}});
  test_support::ExpectSlots(*New<ToDoList>()->Members(), slots);
}

}  // namespace
}  // namespace pellamor
