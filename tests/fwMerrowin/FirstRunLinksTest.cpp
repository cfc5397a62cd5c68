// The first run's links reaching the link database: the sync folder's old
// rows replaced in one transaction, a row for each contact the user's links
// name, once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fwMerrowin/FirstRunLinks.h"
#include "fwMerrowin/clsIssues.h"
#include "fwMerrowin/clsLinks.h"
#include "fwSyncDataShare/fwDatabase.h"
#include "fwSyncOutlook/LinkDatabaseErrors.h"
#include "fwSyncOutlook/dbManager.h"
#include "platform/automation/ComError.h"
#include "tests/fwSyncOutlook/LinkDatabaseTestSupport.h"

namespace pellamor::kantrell {
namespace {

using veltrane::link_table::LinkRow;
using veltrane::test_support::EntryIDsOf;

// Runs CommitFirstRunLinks on a link database seeded with two rows, one in the sync folder and one
// in another folder, so a test can tell a replaced row from one that must survive. The tests queue
// links with Found, commit them, then read the table back through Rows and RowOf. The pending flag
// on active gates the write: SetUp raises it, a successful commit clears it, and a commit that
// fails must leave it raised.
class FirstRunLinksTest : public veltrane::test_support::LinkDatabaseTest {
protected:
  void SetUp() override {
    LinkDatabaseTest::SetUp();
    active->SetFilePath("/company/Harbour.fww");
    active->SetSyncFolderID("folder-1");
    active->SetSyncInitialPending(true);
    Seed({veltrane::test_support::Link("old", "L-old", "folder-1"),
          veltrane::test_support::Link("elsewhere", "L-else", "folder-2")});
  }

  void Found(std::string entryID, std::string listID, veltrane::fwIDReturnType returnType,
             veltrane::fwSyncActionType action) {
    const automation::Ref<clsLink> link = links->Add("Found " + listID);
    link->SetEntryID(std::move(entryID));
    link->SetListID(std::move(listID));
    link->SetEntType(veltrane::fwCust);
    // The name is read back from the link because listID has been moved from by now; for L-3 it
    // comes to "Filed L-3".
    link->SetFileAs("Filed " + link->ListID());
    link->SetReturnType(returnType);
    link->SetUserAction(action);
  }

  automation::Ref<veltrane::dbManager> linkDb = automation::New<veltrane::dbManager>();
  automation::Ref<clsLinks> links = automation::New<clsLinks>();
  automation::Ref<clsIssues> issues = automation::New<clsIssues>();
  automation::Ref<ombrise::fwDatabase> active = automation::New<ombrise::fwDatabase>();
};

TEST_F(FirstRunLinksTest, TheFoldersRowsAreReplacedByOneRowForEachContactNamed) {
  // This link and the next carry neither an entry ID nor a pending side, so they must leave no row
  // at all.
  Found("", "L-1", veltrane::NoOutlookMatch, veltrane::OutlookAdd);
  Found("", "L-2", veltrane::NoOutlookMatch, veltrane::OutlookAdd);
  Found("c1", "L-3", veltrane::LinkSuccess, veltrane::NoAction);
  // C1 differs from c1 only in case, and the two count as one entry ID, so L-4 must not replace
  // L-3 or add a second row.
  Found("C1", "L-4", veltrane::LinkSuccess, veltrane::NoAction);  // the same contact, matched again
  Found("c2", "", veltrane::NoFenwoldMatch, veltrane::AskMeLater);

  CommitFirstRunLinks(*linkDb, *links, *issues, *active);

  const std::vector<LinkRow> rows = Rows();
  // Five links give two new rows. The row "old" goes because it belongs to folder-1, while
  // "elsewhere" in folder-2 stays.
  EXPECT_EQ(EntryIDsOf(rows), (std::vector<std::string>{"elsewhere", "c1", "c2"}));
  const LinkRow c1 = RowOf("c1");
  EXPECT_EQ(c1.ListID, "L-3") << "the first link of a contact holds";
  EXPECT_EQ(c1.FWFile, "/company/Harbour.fww");
  EXPECT_EQ(c1.FolderLocationID, "folder-1");
  EXPECT_EQ(c1.Name, "Filed L-3");
  EXPECT_TRUE(c1.FWDirty);
  EXPECT_FALSE(c1.OLDirty);
  // A contact put off with AskMeLater still gets its row, although it has no list ID, and is
  // marked dirty on the Outlook side.
  EXPECT_TRUE(RowOf("c2").OLDirty);
  EXPECT_FALSE(active->SyncInitialPending());
}

// A change that the apply run could not carry waits on the side its link
// says, and a record whose new contact it could not write waits on a row of
// its own, keyed by its list ID: the next run takes each up.
TEST_F(FirstRunLinksTest, AChangeTheApplyRunCouldNotCarryWaitsOnItsSide) {
  struct Case {
    const char* entryID;
    const char* listID;
    veltrane::fwSyncActionType action;
    veltrane::ktDirtyPlace pending;
    // The key RowOf looks up: the entry ID where there is one, otherwise the list ID.
    const char* rowKey;
    bool olDirty, fwDirty;
  };
  const std::vector<Case> cases = {
      {"c1", "L-1", veltrane::FenwoldMod, veltrane::DirtyInOutlook, "c1", true, false},
      {"c2", "L-2", veltrane::OutlookMod, veltrane::DirtyInFenwold, "c2", false, true},
      {"", "L-3", veltrane::OutlookAdd, veltrane::DirtyInFenwold, "L-3", false, true},
  };
  for (const Case& c : cases) {
    Found(c.entryID, c.listID, veltrane::LinkSuccess, c.action);
    // Found returns nothing, so the link just added is fetched by position. Positions start at 1,
    // which makes Count() the last one.
    links->Item(automation::Variant(links->Count()))->SetPendingSide(c.pending);
  }

  CommitFirstRunLinks(*linkDb, *links, *issues, *active);

  for (const Case& c : cases) {
    SCOPED_TRACE(c.listID);
    const LinkRow row = RowOf(c.rowKey);
    EXPECT_EQ(row.ListID, c.listID);
    EXPECT_EQ(row.OLDirty, c.olDirty);
    EXPECT_EQ(row.FWDirty, c.fwDirty);
  }
}

TEST_F(FirstRunLinksTest, NothingIsWrittenOnceTheFirstRunsLinksAreIn) {
  // With the flag down, the commit must neither delete "old" from the sync folder nor add a row
  // for c1.
  active->SetSyncInitialPending(false);
  Found("c1", "L-1", veltrane::LinkSuccess, veltrane::NoAction);
  CommitFirstRunLinks(*linkDb, *links, *issues, *active);
  EXPECT_EQ(EntryIDsOf(Rows()), (std::vector<std::string>{"old", "elsewhere"}));
}

TEST_F(FirstRunLinksTest, ADatabaseThatCannotBeWrittenKeepsTheOldRowsAndTheWait) {
  Found("c1", "L-1", veltrane::LinkSuccess, veltrane::NoAction);
  {
    sqlite::Database other(DatabaseFile(), sqlite::OpenMode::ExistingOnly);
    // BEGIN IMMEDIATE takes SQLite's write lock at once, without a write of its own, so the commit
    // below meets a database that another connection holds.
    other.Execute("BEGIN IMMEDIATE");
    try {
      CommitFirstRunLinks(*linkDb, *links, *issues, *active);
      ADD_FAILURE() << "a locked link database was written";
    } catch (const automation::ComError& failure) {
      EXPECT_EQ(failure.Number(), veltrane::kLinkDatabaseUnavailable);
    }
    other.Execute("ROLLBACK");
  }
  // The old row is still there and c1 is absent, so the failed commit left no half-done
  // replacement behind.
  EXPECT_EQ(EntryIDsOf(Rows()), (std::vector<std::string>{"old", "elsewhere"}));
  EXPECT_TRUE(active->SyncInitialPending()) << "the user's decisions wait for the next try";
}

}  // namespace
}  // namespace pellamor::kantrell
