// The links staged in a dbManager and written in one pass, and the
// deleted-contact bag.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fwSyncOutlook/clsDelItems.h"
#include "fwSyncOutlook/dbManager.h"
#include "platform/automation/Dispatch.h"
#include "tests/fwSyncOutlook/LinkDatabaseTestSupport.h"
#include "tests/support/ComErrors.h"

namespace pellamor::veltrane {
namespace {

using automation::Ref;
using automation::Variant;
using test_support::EntryIDsOf;
using test_support::Link;
using test_support::LinkRow;
using ::pellamor::test_support::ErrorNumberOf;

// Tests here stage items first, through Stage or a bare db->Add, and judge a save by the rows it
// leaves in the link table and by the lines it logs.
class StagedLinks : public test_support::LinkDatabaseTest {
protected:
  // Stages a link with every field set.
  Ref<dbManagerItem> Stage(const std::string& entryID, const std::string& listID) {
    // Add hands back the staged item itself, so the setters below fill in what a later save
    // writes.
    const Ref<dbManagerItem> item = db->Add(entryID, listID);
    item->SetFullName("Name of " + entryID);
    item->SetFWFile("C:\\Books\\Harbour.fww");
    item->SetFolderID("F");
    item->SetEntType(fwCust);
    // Both flags start true so that a save which writes them as staged can be told from
    // SaveToDatabase2, which writes them false.
    item->SetIsOLDirty(true);
    item->SetIsFWDirty(true);
    return item;
  }
};

TEST_F(StagedLinks, ItemsAreKeyedByEntryIDWithoutRegardToCaseAndFoundByKeyOrPosition) {
  db->Add("E-1", "L-1");
  db->Add("E-2", "L-2");
  // The key differs from "E-1" only in case, so it is refused and L-3 is never staged: the count
  // stays 2.
  EXPECT_EQ(ErrorNumberOf([&] { db->Add("e-1", "L-3"); }), automation::errors::DuplicateKey);
  EXPECT_EQ(db->Count(), 2);
  EXPECT_EQ(db->Item(Variant("e-2"))->ListID(), "L-2");
  // An integer is a position counted from 1, a string is a key.
  EXPECT_EQ(db->Item(Variant(int32_t{1}))->EntryID(), "E-1");
  // A lookup that finds nothing gives null, for a key as for a position past the end, so callers
  // must check. Remove raises instead.
  EXPECT_EQ(db->Item(Variant("E-9")), nullptr);
  EXPECT_EQ(db->Item(Variant(int32_t{3})), nullptr);
  EXPECT_EQ(ErrorNumberOf([&] { db->Remove(Variant("E-9")); }), automation::errors::InvalidProcedureCall);
  db->Remove(Variant("E-1"));
  EXPECT_EQ(db->Count(), 1);
  db->Clear();
  EXPECT_EQ(db->Count(), 0);
}

TEST_F(StagedLinks, SaveToDatabaseAddsEveryItemWithAnEntryIDInOrderAndKeepsThemStaged) {
  Stage("E-1", "L-1");
  // An item without an entry ID is passed over and does not end the save: E-2 behind it is still
  // written.
  db->Add("", "L-skipped");
  Stage("E-2", "L-2")->SetIsFWDirty(false);
  db->SaveToDatabase();
  const std::vector<LinkRow> rows = Rows();
  EXPECT_EQ(EntryIDsOf(rows), (std::vector<std::string>{"E-1", "E-2"}));
  const LinkRow& first = rows.front();
  EXPECT_EQ(first.ListID, "L-1");
  EXPECT_EQ(first.Name, "Name of E-1");
  EXPECT_EQ(first.FWFile, "C:\\Books\\Harbour.fww");
  EXPECT_EQ(first.FolderLocationID, "F");
  EXPECT_EQ(first.EntityType, fwCust);
  EXPECT_TRUE(first.OLDirty && first.FWDirty);
  EXPECT_FALSE(first.Ignore);
  EXPECT_FALSE(rows.back().FWDirty);
  // The count includes the skipped item. Saving does not unstage, so a second save meets the same
  // entry IDs again.
  EXPECT_EQ(db->Count(), 3);
}

TEST_F(StagedLinks, ARefusedDuplicateEndsTheSaveKeepingTheLinksBeforeIt) {
  // The seeded row already holds E-2, so E-1 is written, E-2 is refused with its old list ID
  // intact, and E-3 is never reached.
  Seed({Link("E-2", "L-old", "G")});
  Stage("E-1", "L-1");
  Stage("E-2", "L-2");
  Stage("E-3", "L-3");
  db->SaveToDatabase();
  EXPECT_EQ(EntryIDsOf(Rows()), (std::vector<std::string>{"E-2", "E-1"}));
  EXPECT_EQ(RowOf("E-2").ListID, "L-old");
  // The refusal does not reach the caller as an error; the log line is the only sign that the save
  // stopped early.
  EXPECT_TRUE(Logged().back().starts_with("SaveToDatabase - ERROR: ")) << Logged().back();

  db->ScrubDatabase();
  db->SaveToDatabase();
  // Without clearing the log, the line left by the first refused save could satisfy the check
  // below.
  log.lines.clear();
  db->SaveToDatabase();  // the same items again
  EXPECT_EQ(Rows().size(), 3u);
  EXPECT_TRUE(Logged().back().starts_with("SaveToDatabase - ERROR: ")) << Logged().back();
}

// The link of an earlier sync folder is set aside: the first link of the
// list ID in the staged item's folder is the one handed over.
TEST_F(StagedLinks, SaveToDatabase2HandsTheFirstLinkOfTheListIDInItsFolderToTheLastStagedContactClean) {
  // Three links share L-1. E-earlier comes first but lies in another folder, so E-old is the one
  // to be replaced, and E-next must stay as it is.
  Seed({Link("E-earlier", "L-1", "OLD", 7, true, true), Link("E-old", "L-1", "F", 7, true, true),
        Link("E-next", "L-1", "F", 7, true, true)});
  Stage("E-first", "L-1");
  Stage("E-new", "L-1");
  // The list ID is matched without regard to case. Of the two staged items only the last, E-new,
  // is used.
  db->SaveToDatabase2("l-1");
  const std::vector<LinkRow> rows = Rows();
  EXPECT_EQ(EntryIDsOf(rows), (std::vector<std::string>{"E-earlier", "E-new", "E-next"}));
  EXPECT_EQ(rows[1].FolderLocationID, "F");
  EXPECT_EQ(rows[1].Name, "Name of E-new");
  EXPECT_EQ(rows[1].EntityType, fwCust);
  // The staged item and the old row were both dirty, so the false flags come from the pass itself.
  EXPECT_FALSE(rows[1].OLDirty || rows[1].FWDirty);
  EXPECT_TRUE(rows.front().OLDirty && rows.front().FWDirty);
  EXPECT_EQ(rows.front().FolderLocationID, "OLD");
  EXPECT_TRUE(rows.back().OLDirty && rows.back().FWDirty);
}

TEST_F(StagedLinks, SaveToDatabase2WithoutALinkOfTheListIDOrOntoAnotherContactsLinkWritesNothing) {
  Seed({Link("E-1", "L-1", "F"), Link("E-2", "L-2", "F")});
  // The link of L-1 is the row of E-1. Handing it to E-2 would give two rows the same entry ID,
  // since the L-2 link already holds it.
  Stage("E-2", "L-1");
  db->SaveToDatabase2("L-9");
  EXPECT_TRUE(Logged().back().starts_with("SaveToDatabase - ERROR: ")) << Logged().back();
  db->SaveToDatabase2("L-1");
  EXPECT_TRUE(Logged().back().starts_with("SaveToDatabase - ERROR: ")) << Logged().back();
  EXPECT_EQ(EntryIDsOf(Rows()), (std::vector<std::string>{"E-1", "E-2"}));
  EXPECT_EQ(RowOf("E-1").ListID, "L-1");
}

TEST_F(StagedLinks, TheBagDeletesTheLinksOfTheContactsThatLeftTheFolder) {
  // The bag works by subtraction: it is loaded with the folder's entry IDs, those still present
  // are taken out, and the rest are deleted. E-4 lies in G and is never loaded.
  Seed({Link("E-1", "L-1", "F"), Link("E-2", "L-2", "F"), Link("E-3", "L-3", "F"), Link("E-4", "L-4", "G")});
  const Ref<clsDelItems> bag = db->LoadEntryIDBag("F");
  ASSERT_NE(bag, nullptr);
  EXPECT_EQ(bag->Count(), 3);
  bag->RemoveEntry("e-2");      // still in the folder
  bag->RemoveEntry("E-absent");  // no error
  std::vector<std::string> left;
  automation::ForEach(*bag, [&](const Variant& entry) { left.push_back(entry.ToObject().As<clsDelItem>()->EntryID()); });
  EXPECT_EQ(left, (std::vector<std::string>{"E-1", "E-3"}));
  // An entry without a row is logged as not found and does not stop the pass.
  bag->Add("E-gone");
  log.lines.clear();
  db->ProcessEntryIDBag(bag);
  EXPECT_EQ(EntryIDsOf(Rows()), (std::vector<std::string>{"E-2", "E-4"}));
  // After the connection line comes one line for each entry in bag order: E-1 and E-3 found,
  // E-gone not.
  EXPECT_EQ(Logged(), (std::vector<std::string>{"ConnectToDatabase - Connection already established",
                                                "ProcessEntryIDBag: ID Found in Database",
                                                "ProcessEntryIDBag: ID Found in Database",
                                                "ProcessEntryIDBag: ID Not Found in Database"}));
}

TEST_F(StagedLinks, AFolderWithoutLinksGivesAnEmptyBagWhichDeletesNothing) {
  Seed({Link("E-1", "L-1", "F")});
  const Ref<clsDelItems> bag = db->LoadEntryIDBag("G");
  ASSERT_NE(bag, nullptr);
  EXPECT_EQ(bag->Count(), 0);
  // The first Add succeeds and only the second raises, so the bag now holds E-1. Without the Clear
  // below, the pass would delete the seeded link.
  EXPECT_EQ(ErrorNumberOf([&] { bag->Add("E-1"); bag->Add("e-1"); }), automation::errors::DuplicateKey);
  bag->Clear();
  log.lines.clear();
  db->ProcessEntryIDBag(bag);
  EXPECT_EQ(Rows().size(), 1u);
  EXPECT_EQ(Logged(), (std::vector<std::string>{"ConnectToDatabase - Connection already established"}));
}

}  // namespace
}  // namespace pellamor::veltrane
