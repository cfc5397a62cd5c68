// The row operations: the flag state table, the look-ups, the add path with
// its relocation of a refused duplicate, the deletes; every value a bound
// parameter, so that a quote in a value is just a character.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "fwSyncOutlook/clsDelItems.h"
#include "fwSyncOutlook/dbManager.h"
#include "platform/sqlite/Sqlite.h"
#include "platform/system/Clock.h"
#include "tests/fwSyncOutlook/LinkDatabaseTestSupport.h"
#include "tests/platform/mail/MailTestSupport.h"

namespace pellamor::veltrane {
namespace {

using automation::Ref;
using automation::Variant;
using ombrise::LowLevel;
using ombrise::MediumLevel;
using Line = ombrise::test_support::LogCapture::Line;
using test_support::Link;
using test_support::LinkRow;

// Runs the link database's row operations on a real database file and compares the rows, look-up
// results and log lines they leave. The tests seed links over a connection of their own, act
// through db, and read back with Rows or RowOf, so that what was stored is checked apart from what
// the manager reports. Where one test runs many cases it uses one database for them all and scrubs
// it before each case. Checks on Logged().back() depend on order: they see only the last message
// of the call made just before.
class LinkRows : public test_support::LinkDatabaseTest {};

// The order is that of the braces in the state table: {true, false, false} is dirty in Outlook
// only. LinkRow holds the two dirty flags the other way round, FWDirty first, so copy them by
// name.
struct Flags {
  bool olDirty;
  bool fwDirty;
  bool ignore;
  friend bool operator==(const Flags&, const Flags&) = default;
};

// GoogleTest finds this by argument-dependent look-up and uses it to print a failed comparison, so
// it has to stay in the namespace of Flags.
void PrintTo(const Flags& flags, std::ostream* out) {
  *out << "OLDirty " << flags.olDirty << ", FWDirty " << flags.fwDirty << ", Ignore " << flags.ignore;
}

// One row of the state table: a link seeded with the flags in from must have those in to after a
// single run of operation.
struct FlagCase {
  const char* name;
  Flags from;
  std::function<void(dbManager&)> operation;
  Flags to;
};

TEST_F(LinkRows, TheOperationsMoveTheFlagsAsTheStateTableSays) {
  // The returned closure outlives the parameters of toggle, so it must capture place and status by
  // value; references would dangle by the time the loop runs it.
  const auto toggle = [](ktDirtyPlace place, bool status) {
    return [=](dbManager& links) { links.ToggleDirty("E-1", place, status); };
  };
  // ToggleDirty sets one side and clears the other, so {true, false, false} marked dirty in
  // Fenwold ends as {false, true, false}; KeepPending adds its side to what is there, so the same
  // start ends as {true, true, false}. Both leave an ignored link alone, whereas CleanRecord
  // clears its dirty flags and keeps Ignore.
  const FlagCase cases[] = {
      {"dirty in Outlook", {false, true, false}, toggle(DirtyInOutlook, true), {true, false, false}},
      {"clean in Outlook", {true, true, false}, toggle(DirtyInOutlook, false), {false, false, false}},
      {"dirty in Fenwold", {true, false, false}, toggle(DirtyInFenwold, true), {false, true, false}},
      {"both, whatever the status", {false, false, false}, toggle(DirtyBoth, false), {true, true, false}},
      {"an ignored link stays", {false, false, true}, toggle(DirtyBoth, true), {false, false, true}},
      {"another place assigns nothing", {true, false, false}, toggle(static_cast<ktDirtyPlace>(41), true),
       {true, false, false}},
      {"clean record", {true, true, true}, [](dbManager& l) { l.CleanRecord("e-1"); }, {false, false, true}},
      {"update contact info", {true, true, false}, [](dbManager& l) { l.UpdateContactInfo("E-1", "L-9"); },
       {false, false, false}},
      {"ignore", {true, false, false}, [](dbManager& l) { l.ToggleIgnore("E-1", true); }, {true, false, true}},
      {"ignore no more", {false, false, true}, [](dbManager& l) { l.ToggleIgnore("E-1", false); },
       {false, false, false}},
      {"clean the folder", {true, true, false}, [](dbManager& l) { l.AllClean("F"); }, {false, false, false}},
      {"pending in Outlook keeps Fenwold's", {false, true, false},
       [](dbManager& l) { l.KeepPending("E-1", DirtyInOutlook); }, {true, true, false}},
      {"pending in Fenwold keeps Outlook's", {true, false, false},
       [](dbManager& l) { l.KeepPending("E-1", DirtyInFenwold); }, {true, true, false}},
      {"pending in Fenwold alone", {false, false, false},
       [](dbManager& l) { l.KeepPending("E-1", DirtyInFenwold); }, {false, true, false}},
      {"pending on both sides", {false, false, false}, [](dbManager& l) { l.KeepPending("E-1", DirtyBoth); },
       {true, true, false}},
      {"pending, ignored", {false, false, true}, [](dbManager& l) { l.KeepPending("E-1", DirtyBoth); },
       {false, false, true}},
      {"the record's first link waits", {false, false, false},
       [](dbManager& l) { l.KeepRecordWaiting("L-1", fwCust, "C", "F", "Abbot"); }, {false, true, false}},
  };
  // Installed before the loop because the "clean the folder" case waits through the system clock,
  // and the total waited is checked at the end.
  winsys::FakeClock clock(automation::Date::FromParts(2026, 12, 14, 9, 0, 0));
  winsys::ScopedClock useClock(clock);
  for (const FlagCase& flagCase : cases) {
    SCOPED_TRACE(flagCase.name);
    // E-1 is seeded again for every case, and a second link with the same entry ID would be
    // refused as a duplicate.
    db->ScrubDatabase();
    Seed({Link("E-1", "L-1", "F", 6, flagCase.from.olDirty, flagCase.from.fwDirty, flagCase.from.ignore)});
    flagCase.operation(*db);
    const LinkRow row = RowOf("E-1");
    EXPECT_EQ((Flags{row.OLDirty, row.FWDirty, row.Ignore}), flagCase.to);
    // A conflict is both sides dirty at once: {true, true, false} expects true, {true, false,
    // true} expects false.
    EXPECT_EQ(db->IsConflictInDB("E-1"), flagCase.to.olDirty && flagCase.to.fwDirty);
  }
  // The total covers all the cases, so it also shows that no operation other than the one AllClean
  // waits.
  EXPECT_EQ(clock.SleptMilliseconds(), 1000u);  // AllClean waits between its two statements
}

// A record without a link waits in a row of its own, keyed by its list ID,
// which the contact added for it later takes over; the pending sides read
// back as they were kept.
TEST_F(LinkRows, ARecordWithoutALinkWaitsInARowOfItsOwnThatItsContactTakesOver) {
  db->KeepRecordWaiting("L-7", fwCust, "C", "F", "Abbot");
  EXPECT_EQ(db->GetEntryID("L-7"), "L-7");
  const dbManager::PendingSides waiting = db->Pending("L-7");
  EXPECT_FALSE(waiting.inOutlook);
  EXPECT_TRUE(waiting.inFenwold);
  // Add hands back the item so that its folder can be set before the save. SaveToDatabase2 is
  // given the list ID, by which it finds the waiting row to replace.
  db->Add("E-7", "L-7")->SetFolderID("F");
  db->SaveToDatabase2("L-7");
  EXPECT_EQ(db->GetEntryID("L-7"), "E-7");
  const dbManager::PendingSides taken = db->Pending("E-7");
  // The Fenwold side that was waiting is not carried over: the link that takes the row's place
  // starts with nothing pending.
  EXPECT_FALSE(taken.inOutlook || taken.inFenwold);
}

// A record that waits marks its link in the folder the run writes, not the
// row it keeps from an earlier sync folder, which is never written through.
TEST_F(LinkRows, ARecordWaitsOnItsLinkInTheFolderNamedNotOnOneOfAnEarlierFolder) {
  // The link in the earlier folder is seeded first on purpose: a look-up by list ID alone gives
  // the first link, which would be E-old, so only a search that also uses the folder marks E-1.
  Seed({Link("E-old", "L-1", "Earlier"), Link("E-1", "L-1", "F")});
  db->KeepRecordWaiting("L-1", fwCust, "C", "F", "Abbot");
  EXPECT_TRUE(RowOf("E-1").FWDirty);
  EXPECT_FALSE(RowOf("E-old").FWDirty);
}

// An add begun for a contact is known, to the second it began in, until the
// link keeps the record it made; in a file written before any add began too.
TEST_F(LinkRows, ARecordAddBegunIsKnownUntilTheLinkKeepsItsRecord) {
  const automation::Date nine = automation::Date::FromParts(2026, 12, 14, 9, 0, 0);
  // A serial counts days, so 0.4 / 86,400 puts the clock 0.4 seconds past nine, a fraction that
  // must be gone when the time is read back.
  winsys::FakeClock clock(automation::Date::FromSerial(nine.Serial() + 0.4 / 86'400.0));
  winsys::ScopedClock useClock(clock);
  // The empty list ID stands for a contact that has no record yet.
  Seed({Link("E-1", "", "F")});
  EXPECT_FALSE(db->RecordAddBegun("E-1", "C").has_value());
  db->BeginRecordAdd("E-1", "C", "Cove Inn");
  const std::optional<automation::Date> begun = db->RecordAddBegun("E-1", "C");
  ASSERT_TRUE(begun.has_value());
  // Compared in seconds: the tolerance of 0.01 absorbs floating-point error but would still catch
  // the 0.4 seconds if they were kept.
  EXPECT_NEAR(begun->Serial() * 86'400.0, nine.Serial() * 86'400.0, 0.01) << "the second it began in";
  // An add belongs to an entry ID and a company file together, so the same contact has none under
  // another file.
  EXPECT_FALSE(db->RecordAddBegun("E-1", "another company file").has_value());
  EXPECT_EQ(db->RecordAddName("E-1", "C"), "Cove Inn");
  EXPECT_EQ(db->RecordAddName("E-1", "another company file"), "");
  EXPECT_EQ(db->RecordAddListID("E-1", "C"), "") << "the product has not answered";
  // The answered list ID is stored beside the add without ending it; the name can still be read
  // afterwards.
  db->RecordAdded("E-1", "C", "L-1");
  EXPECT_EQ(db->RecordAddListID("E-1", "C"), "L-1");
  EXPECT_EQ(db->RecordAddListID("E-1", "another company file"), "");
  EXPECT_EQ(db->RecordAddName("E-1", "C"), "Cove Inn");
  // Writing the record's list ID and company file into the link is what ends the add: its time,
  // name and list ID all read as absent from here on.
  db->UpdateContactInfo("E-1", "L-1", "C", fwCust);
  EXPECT_FALSE(db->RecordAddBegun("E-1", "C").has_value());
  EXPECT_EQ(db->RecordAddName("E-1", "C"), "");
  EXPECT_EQ(db->RecordAddListID("E-1", "C"), "");
}

// A file whose adds were kept before their names or their records' list
// IDs were: its adds have no name, and keep the list ID the product answers;
// a new add keeps its own name.
TEST_F(LinkRows, AnAddKeptWithoutItsNameHasNone) {
  Seed({Link("E-1", "", "F"), Link("E-2", "", "F")});
  {
    // The table is made by hand in its earlier shape, before db has begun an add. The inner scope
    // closes this connection before db works on the file.
    sqlite::Database before(DatabaseFile(), sqlite::OpenMode::ExistingOnly);
    before.Execute("CREATE TABLE RecordAdds (EntryID TEXT NOT NULL COLLATE NOCASE, FWFile TEXT NOT NULL COLLATE "
                   "NOCASE, Begun INTEGER NOT NULL, PRIMARY KEY (EntryID, FWFile))");
    // A Begun of 0 is still a time, so this add must count as begun; only a missing row means no
    // add.
    before.Execute("INSERT INTO RecordAdds VALUES ('E-1', 'C', 0)");
  }
  // Reading the name must cope with a table that has no Name column, and gives an empty string.
  EXPECT_EQ(db->RecordAddName("E-1", "C"), "");
  EXPECT_TRUE(db->RecordAddBegun("E-1", "C").has_value());
  // There is no ListID column in the table as created above, so storing the answer also depends on
  // the table being brought up to the newer shape.
  db->RecordAdded("E-1", "C", "L-1");
  EXPECT_EQ(db->RecordAddListID("E-1", "C"), "L-1");
  db->BeginRecordAdd("E-2", "C", "Dune Lodge");
  EXPECT_EQ(db->RecordAddName("E-2", "C"), "Dune Lodge");
}

// A contact add keeps the address book its contact is written into; one
// that a file written before adds kept their books holds reads none.
TEST_F(LinkRows, AContactAddKeepsItsBookAndAnAddKeptWithoutItHasNone) {
  {
    sqlite::Database before(DatabaseFile(), sqlite::OpenMode::ExistingOnly);
    // This shape already has the name and list ID but no column for the address book, so the
    // values inserted below stop at 'L-1'.
    before.Execute("CREATE TABLE RecordAdds (EntryID TEXT NOT NULL COLLATE NOCASE, FWFile TEXT NOT NULL COLLATE "
                   "NOCASE, Begun INTEGER NOT NULL, Name TEXT NOT NULL DEFAULT '', ListID TEXT NOT NULL DEFAULT '' "
                   "COLLATE NOCASE, PRIMARY KEY (EntryID, FWFile))");
    before.Execute("INSERT INTO RecordAdds VALUES ('E-1', 'C', 0, 'Cove Inn', 'L-1')");
  }
  // Contact adds are looked up by the record's list ID and the company file, and the answer
  // carries the contact's entry ID.
  const std::optional<dbManager::ContactAdd> older = db->ContactAddFor("L-1", "C");
  ASSERT_TRUE(older.has_value());
  EXPECT_EQ(older->entryID, "E-1");
  EXPECT_EQ(older->folderID, "");
  db->BeginContactAdd("E-2", "C", "Dune Lodge", "L-2", "F");
  EXPECT_EQ(db->ContactAddFor("L-2", "C")->folderID, "F");
  EXPECT_FALSE(db->ContactAddFor("L-2", "another company file").has_value());
  std::vector<std::string> begun;
  for (const dbManager::ContactAdd& add : db->ContactAddsBegun("C"))
    begun.push_back(add.entryID + " " + add.listID + " " + add.folderID);
  // The text for E-1 ends in a space because its folder ID is empty. The order of the adds is left
  // open.
  EXPECT_THAT(begun, ::testing::UnorderedElementsAre("E-1 L-1 ", "E-2 L-2 F"));
}

TEST_F(LinkRows, AFlagChangeIsLoggedOnlyForAContactWithALink) {
  Seed({Link("E-1", "L-1", "F")});
  db->CleanRecord("E-1");
  // E-2 has no link. CleanRecord adds no flag line for it, while ToggleDirty below reports that
  // the contact could not be located.
  db->CleanRecord("E-2");
  db->ToggleDirty("E-2", DirtyInOutlook, true);
  std::vector<Line> flagLines;
  // Connection messages and the opening ToggleDirty message are dropped, so that the comparison
  // covers just what was said about the flags.
  for (const Line& line : log.lines)
    if (!line.message.starts_with("ConnectToDatabase") && !line.message.starts_with("ToggleDirty - Initiated") &&
        !line.message.starts_with("DisconnectFromDatabase"))
      flagLines.push_back(line);
  EXPECT_EQ(flagLines, (std::vector<Line>{{"CleanRecord - EntryID located in database", MediumLevel},
                                          {"CleanRecord - Contact updated in database", MediumLevel},
                                          {"ToggleDirty - Unable to locate contact in DB", LowLevel}}));
}

TEST_F(LinkRows, LookUpsFindTheFirstLinkWithoutRegardToCaseAndGiveEmptyResultsOtherwise) {
  // AB02 and AB03 share both list ID and folder, so L-2 must give AB02, the one added first, while
  // the count for G is 2. The quote in AB'01 exercises the bound values.
  Seed({Link("AB'01", "L-1", "F", 6, true), Link("AB02", "L-2", "G", 7), Link("AB03", "L-2", "G", 7, true, true)});
  EXPECT_EQ(db->GetListID("ab'01"), "L-1");
  EXPECT_EQ(db->GetListID("none"), "");
  EXPECT_EQ(db->GetListID2("AB'01", "F"), "L-1");
  EXPECT_EQ(db->GetListID2("AB'01", "G"), "");
  EXPECT_EQ(db->GetType("AB02"), "7");
  // The type is returned as text, which lets a missing link read as empty instead of as some
  // entity type.
  EXPECT_EQ(db->GetType("none"), "");
  EXPECT_EQ(db->GetEntryID("l-2"), "AB02");
  EXPECT_EQ(db->GetEntryID("none"), "");
  EXPECT_EQ(db->GetItemCount("G"), 2);
  EXPECT_TRUE(db->ContactExists("AB'01", Variant("F")));
  EXPECT_FALSE(db->ContactExists("AB'01", Variant("G")));
  EXPECT_TRUE(db->IsDirty("AB'01"));
  EXPECT_FALSE(db->IsDirty("AB02"));
  EXPECT_FALSE(db->IsConflictInDB("AB'01"));
  EXPECT_TRUE(db->IsConflictInDB("AB03"));
  EXPECT_FALSE(db->IsDirty("none"));
  EXPECT_EQ(Logged().back(), "DisconnectFromDatabase - DB Connection Terminated");
  // The whole log is searched because the closing of the connection is logged after this message.
  EXPECT_NE(std::find(log.lines.begin(), log.lines.end(), Line{"IsDirty - Unable to locate contact in DB: none", LowLevel}),
            log.lines.end());
}

TEST_F(LinkRows, GetByListIDGivesTheFirstLinksRecordSideAndAnAddedContactsFileReadsEmpty) {
  Seed({Link("E-1", "L-1", "F", 7), Link("E-2", "L-1", "G", 6)});
  db->UpdateContactInfo("E-1", "L-1", std::string("C:\\Books\\Harbour.fww"), fwVend);
  // Both links hold L-1; E-1 was added first, so its file and type are expected, not those of E-2.
  const Ref<dbManagerItem> item = db->GetByListID("L-1");
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->ListID(), "L-1");
  EXPECT_EQ(item->FWFile(), "C:\\Books\\Harbour.fww");
  EXPECT_EQ(item->EntType(), fwVend);
  // The item describes the record only: the entry ID stays empty although the link it was read
  // from has one.
  EXPECT_EQ(item->EntryID(), "");
  EXPECT_EQ(db->GetByListID("L-9"), nullptr);

  mail::test_support::MailFixture mail(mail::test_support::StoreKind::Memory);
  const auto contact = mail.SaveContact(mail.Contacts(), "Ada", "Lovelace");
  db->AddNewContact(contact, "L-5");
  EXPECT_EQ(db->GetByListID("L-5")->FWFile(), "");
}

class AddNewContact : public test_support::LinkDatabaseTest {
protected:
  // Must stay declared before contact, whose initializer uses it: members are initialized in order
  // of declaration.
  mail::test_support::MailFixture mail{mail::test_support::StoreKind::Memory};
  Ref<mail::ContactItem> contact = mail.SaveContact(mail.Contacts(), "Ada", "Lovelace");
};

TEST_F(AddNewContact, ANewContactGetsALinkNamedAfterItInItsFolderOrTheTarget) {
  // With no target folder the link gets the folder the contact lies in; the last argument becomes
  // the Outlook dirty flag.
  db->AddNewContact(contact, "L-1", std::nullopt, true);
  LinkRow row = RowOf(contact->EntryID());
  EXPECT_EQ(row.Name, "Lovelace, Ada");
  EXPECT_EQ(row.ListID, "L-1");
  EXPECT_EQ(row.FolderLocationID, mail::kContactsFolderID);
  EXPECT_TRUE(row.OLDirty);
  EXPECT_FALSE(row.FWDirty);
  EXPECT_EQ(row.EntityType, 0);

  const auto other = mail.SaveContact(mail.Contacts(), "Grace", "Hopper");
  // A target folder wins over the contact's own folder, and an empty list ID is accepted.
  db->AddNewContact(other, "", std::string("TARGET"));
  EXPECT_EQ(RowOf(other->EntryID()).FolderLocationID, "TARGET");
  EXPECT_EQ(Logged().back(), "New contact created in Outlook, saved in database. (Hopper, Grace)");
}

TEST_F(AddNewContact, AContactWithALinkHasItsListIDFlagAndFolderRewrittenAndKeepsTheRest) {
  // Seeded to differ from what the call passes: list ID L-1 becomes L-2, folder OLD becomes the
  // contact's folder, and OLDirty goes from true to false. The type 7 and FWDirty must survive.
  LinkRow seeded = Link(contact->EntryID(), "L-1", "OLD", 7, true, true);
  seeded.Name = "Kept Name";
  seeded.FWFile = "C:\\Books\\Harbour.fww";
  Seed({seeded});
  db->AddNewContact(contact, "L-2", std::nullopt, false);
  const LinkRow row = RowOf(contact->EntryID());
  EXPECT_EQ(row.ListID, "L-2");
  EXPECT_FALSE(row.OLDirty);
  EXPECT_EQ(row.FolderLocationID, mail::kContactsFolderID);
  EXPECT_EQ(row.Name, "Kept Name");
  EXPECT_EQ(row.FWFile, "C:\\Books\\Harbour.fww");
  EXPECT_EQ(row.EntityType, 7);
  EXPECT_TRUE(row.FWDirty);
}

TEST_F(AddNewContact, ALinkThatAnotherConnectionAddedMeanwhileMovesToTheContactsFolderDirtyInOutlook) {
  // Another program adds the contact's link between our look-up and our
  // insert, which is then refused as a duplicate. The trigger plays that
  // program: it adds the link and refuses the insert, keeping its own.
  {
    sqlite::Database other(DatabaseFile(), sqlite::OpenMode::ExistingOnly);
    // RAISE(FAIL) stops the outer insert but keeps changes the statement has already made, so the
    // row with L-OTHER remains; RAISE(ABORT) would undo it. The message has the wording SQLite
    // uses for a broken unique constraint.
    other.Execute(
        "CREATE TRIGGER another_program BEFORE INSERT ON IDLink BEGIN "
        "INSERT INTO IDLink (EntryID, ListID, FolderLocationID) VALUES (NEW.EntryID, 'L-OTHER', 'ELSEWHERE'); "
        "SELECT RAISE(FAIL, 'UNIQUE constraint failed: IDLink.EntryID'); END");
  }
  // The link ends up in the contact's own folder, neither in ELSEWHERE nor in the TARGET asked for
  // here, and keeps the other program's list ID.
  db->AddNewContact(contact, "L-1", std::string("TARGET"));
  const LinkRow row = RowOf(contact->EntryID());
  EXPECT_EQ(row.FolderLocationID, mail::kContactsFolderID);
  EXPECT_TRUE(row.OLDirty);
  EXPECT_EQ(row.ListID, "L-OTHER");
  // A refused duplicate is an expected outcome here, so it must not be logged as an error.
  for (const std::string& line : Logged()) EXPECT_EQ(line.find("ERROR"), std::string::npos) << line;
}

TEST_F(LinkRows, DeleteEntriesDeletesByTheColumnOfItsCriterionWithTheValueBound) {
  struct DeleteCase {
    ktDbDeleteBy criterion;
    std::string value;
    std::vector<std::string> left;
    std::string line;
  };
  const std::string quotedPath = "C:\\Books\\O'Brien's.fww";
  // The last value, spliced into SQL text between quotes, would make a condition true for every
  // row; as a bound value it is a folder ID that matches none, so all three links stay. The entry
  // ID e-2 matches E-2, and the log repeats the caller's spelling.
  const DeleteCase cases[] = {
      {ByCompany, quotedPath, {"E-3"}, "DeleteEntries: Successfully deleted 2 records for (FWFile:" + quotedPath + ")"},
      {ByEntryID, "e-2", {"E-1", "E-3"}, "DeleteEntries: Successfully deleted 1 records for (EntryID:e-2)"},
      {ByListID, "L-1", {"E-3"}, "DeleteEntries: Successfully deleted 2 records for (ListID:L-1)"},
      {ByFolderID, "G", {"E-1", "E-2"}, "DeleteEntries: Successfully deleted 1 records for (FolderLocationID:G)"},
      {ByFolderID, "' OR ''='", {"E-1", "E-2", "E-3"}, "DeleteEntries: Unable to locate any records (FolderLocationID:' OR ''=')"},
  };
  for (const DeleteCase& deleteCase : cases) {
    SCOPED_TRACE(deleteCase.line);
    db->ScrubDatabase();
    LinkRow first = Link("E-1", "L-1", "F"), second = Link("E-2", "L-1", "F"), third = Link("E-3", "L-3", "G");
    first.FWFile = second.FWFile = quotedPath;
    third.FWFile = "C:\\Books\\Other.fww";
    Seed({first, second, third});
    const std::string value = deleteCase.value;
    db->DeleteEntries(deleteCase.criterion, value);
    EXPECT_EQ(test_support::EntryIDsOf(Rows()), deleteCase.left);
    EXPECT_EQ(Logged().back(), deleteCase.line);
    EXPECT_EQ(value, deleteCase.value);
  }
}

// A link that goes takes what it carried with it, in the same transaction,
// whichever way it goes: what the contact's link carried and the countries
// an older version kept for it. Other links keep theirs.
TEST_F(LinkRows, WhatALinkCarriedGoesWithTheLink) {
  // Here gone lists the entry IDs whose carried data must have vanished, which is not always the
  // same as the links removed along the way.
  struct Case {
    const char* name;
    std::function<void(dbManager&)> operation;
    std::vector<std::string> gone;
  };
  // E-1 and E-3 share list ID, folder and company file, while E-2 shares none of them, so E-2
  // shows that other links keep what they carried.
  const Case cases[] = {
      {"by list ID", [](dbManager& links) { links.DeleteEntries(ByListID, "L-1"); }, {"E-1", "E-3"}},
      {"by folder", [](dbManager& links) { links.DeleteEntries(ByFolderID, "F"); }, {"E-1", "E-3"}},
      {"by company file", [](dbManager& links) { links.DeleteEntries(ByCompany, "A.fww"); }, {"E-1", "E-3"}},
      {"by entry ID, in other letters",
       [](dbManager& links) {
         links.DeleteEntries(ByEntryID, "e-1");
         links.DeleteEntries(ByEntryID, "e-3");
       },
       {"E-1", "E-3"}},
      {"every link", [](dbManager& links) { links.ScrubDatabase(); }, {"E-1", "E-2", "E-3"}},
      {"contacts gone from their folder",
       [](dbManager& links) {
         const auto bag = automation::New<clsDelItems>();
         bag->Add("E-1");
         bag->Add("E-3");
         links.ProcessEntryIDBag(bag);
       },
       {"E-1", "E-3"}},
      {"the folder's links written again in one transaction",
       [](dbManager& links) {
         // E-1 is deleted with its folder but written again before the commit, so it keeps what it
         // carried; E-3 is not written again and loses it.
         links.BeginTrans();
         links.DeleteEntries(ByFolderID, "F");
         links.Clear();
         links.Add("E-1", "L-1")->SetFolderID("F");
         links.SaveToDatabase();
         links.CommitTrans();
       },
       {"E-3"}},
      {"another contact takes over the link",
       [](dbManager& links) {
         // Clear comes before Add so that items added in an earlier case are not saved again. Two
         // links hold L-1, and N-1 takes over the first, E-1; E-3 stays with its countries.
         links.Clear();
         links.Add("N-1", "L-1")->SetFolderID("F");
         links.SaveToDatabase2("L-1");
       },
       {"E-1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    db->ScrubDatabase();
    LinkRow first = Link("E-1", "L-1", "F"), second = Link("E-2", "L-2", "G"), third = Link("E-3", "L-1", "F");
    first.FWFile = third.FWFile = "A.fww";
    second.FWFile = "B.fww";
    Seed({first, second, third});
    for (const char* entryID : {"E-1", "E-2"}) db->KeepCarried(entryID, {"card", "record", "7"});
    // The table's key is entry ID and address, so this insert would fail from the second case on
    // if the scrub had left the countries of the case before.
    for (const char* entryID : {"E-2", "E-3"}) KeepCountryAsAnOlderVersion(entryID, "BusinessAddress", "Spain");

    c.operation(*db);

    for (const char* entryID : {"E-1", "E-2", "E-3"}) {
      const bool gone = std::ranges::find(c.gone, entryID) != c.gone.end();
      // E-1 was given only a carried state, E-3 only countries, E-2 both. For "by list ID" that
      // leaves E-2 with both and the others with nothing.
      const bool keptState = std::string(entryID) != "E-3";
      const bool keptCountries = std::string(entryID) != "E-1";
      EXPECT_EQ(db->CarriedState(entryID).has_value(), keptState && !gone) << entryID;
      EXPECT_EQ(db->OlderCarriedCountries(entryID).empty(), !keptCountries || gone) << entryID;
    }
  }
}

TEST_F(LinkRows, AnUnknownDeleteCriterionDeletesNothingAndIsLogged) {
  Seed({Link("E-1", "L-1", "F")});
  // The value 49 is not a known criterion. The call must report that in the log and not throw,
  // even though the value passed is a real entry ID.
  db->DeleteEntries(static_cast<ktDbDeleteBy>(49), "E-1");
  EXPECT_EQ(Rows().size(), 1u);
  EXPECT_TRUE(Logged().back().starts_with("DeleteEntries - ERROR: ")) << Logged().back();
}

TEST_F(LinkRows, ScrubDatabaseDeletesEveryLinkAndSaysSoOnlyWhenThereWereAny) {
  Seed({Link("E-1", "L-1", "F"), Link("E-2", "L-2", "G")});
  db->ScrubDatabase();
  EXPECT_TRUE(Rows().empty());
  EXPECT_EQ(Logged().back(), "ScrubDatabase: Successfully deleted 2 records");
  db->ScrubDatabase();
  EXPECT_EQ(Logged().back(), "ScrubDatabase: Database is already clean");
}

TEST_F(LinkRows, AllCleanSaysWhatItCleanedOnEachSide) {
  winsys::FakeClock clock(automation::Date::FromParts(2026, 12, 14, 9, 0, 0));
  winsys::ScopedClock useClock(clock);
  // In folder F both links are dirty in Outlook but only E-2 is dirty in Fenwold, yet both counts
  // expected below are 2. E-3 lies in G and must be left alone.
  Seed({Link("E-1", "L-1", "F", 6, true, false), Link("E-2", "L-2", "F", 6, true, true),
        Link("E-3", "L-3", "G", 6, true, true)});
  db->AllClean("F");
  // No link lies in H, so both statements match nothing. The first call leaves its connection
  // open, which is why this one logs that it is already established.
  db->AllClean("H");
  const std::vector<std::string> logged = Logged();
  // The counts are of the folder's links, changed or not, as the statements report them.
  EXPECT_EQ(std::vector<std::string>(logged.end() - 5, logged.end()),
            (std::vector<std::string>{"AllClean - 2 OLDirty records set as clean",
                                      "AllClean - 2 FWDirty records set as clean",
                                      "ConnectToDatabase - Connection already established",
                                      "AllClean - No OLDirty in database", "AllClean - No FWDirty in database"}));
  EXPECT_TRUE(RowOf("E-3").OLDirty);
}

}  // namespace
}  // namespace pellamor::veltrane
