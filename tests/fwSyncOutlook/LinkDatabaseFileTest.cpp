// The link database file and its connection: made from the embedded schema
// only when missing and never with its folder, reopened by a later object,
// the connection's life as the log shows it, and a file that cannot be used
// (missing, damaged, locked, read-only, on a full disk) as a failure of its
// own.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "fwSyncOutlook/clsDelItems.h"
#include "fwSyncOutlook/dbManager.h"
#include "platform/automation/ClassRegistry.h"
#include "platform/mail/ContactItem.h"
#include "tests/fwSyncOutlook/LinkDatabaseTestSupport.h"
#include "tests/platform/system/SystemTestSupport.h"

namespace pellamor::veltrane {
namespace {

using automation::New;
using ombrise::HighLevel;
using ombrise::LowLevel;
using ombrise::MediumLevel;
using Line = ombrise::test_support::LogCapture::Line;
using test_support::Link;
using winsys::test_support::FileSizeLimit;

std::string BytesOf(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class LinkDatabaseFile : public test_support::LinkDatabaseTest {};

TEST_F(LinkDatabaseFile, ACreatedFileIsEmptyAndALaterObjectReopensWhatAnotherWrote) {
  EXPECT_TRUE(Rows().empty());
  db->Add("E-1", "L-1")->SetFolderID("F");
  db->SaveToDatabase();
  db = nullptr;
  const auto later = New<dbManager>();
  EXPECT_EQ(later->GetListID("E-1"), "L-1");
  EXPECT_EQ(later->GetItemCount("F"), 1);
}

TEST_F(LinkDatabaseFile, APresentFileIsLeftByteForByte) {
  Seed({Link("E-1", "L-1", "F")});
  const std::string before = BytesOf(DatabaseFile());
  EXPECT_EQ(db->CreateDataBase(), 0);
  EXPECT_EQ(BytesOf(DatabaseFile()), before);
  EXPECT_EQ(log.lines, (std::vector<Line>{{"CreateDatabase - Database located.", MediumLevel}}));
}

TEST_F(LinkDatabaseFile, AMissingFileIsCreatedAndLogged) {
  std::filesystem::remove(DatabaseFile());
  EXPECT_EQ(db->CreateDataBase(), 0);
  EXPECT_TRUE(Rows().empty());
  EXPECT_EQ(log.lines, (std::vector<Line>{{"CreateDatabase - Database sucessfully created.", MediumLevel}}));
  EXPECT_EQ(std::filesystem::status(DatabaseFile()).permissions(),
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write)
      << "the links name the company's customers";
}

// Two programs that start at once both find no file: each builds the empty
// database under a name of its own, never in the other's, and leaves nothing
// of its own behind.
TEST_F(LinkDatabaseFile, AFileAnotherProgramIsBuildingBesideTheDatabaseIsLeftAlone) {
  std::filesystem::remove(DatabaseFile());
  const std::vector<std::filesystem::path> others = {DatabaseFile().string() + ".new",
                                                     DatabaseFile().string() + ".1.new"};
  for (const std::filesystem::path& other : others) std::ofstream(other) << "another program's";
  EXPECT_EQ(db->CreateDataBase(), 0);
  for (const std::filesystem::path& other : others) EXPECT_EQ(BytesOf(other), "another program's") << other;
  EXPECT_TRUE(Rows().empty());
  std::vector<std::string> building;
  for (const auto& entry : std::filesystem::directory_iterator(TanderaFolder()))
    if (entry.path().extension() == ".new") building.push_back(entry.path().filename().string());
  std::sort(building.begin(), building.end());
  EXPECT_EQ(building, (std::vector<std::string>{"ktData.mdb.1.new", "ktData.mdb.new"}));
}

// A name that another program takes while the database is built beside it
// (here a link that names no file yet, which the look for a file does not
// see) is never replaced: what the other put in place stays, and nothing is
// left beside it.
TEST_F(LinkDatabaseFile, ANameTakenWhileTheDatabaseIsBuiltIsNeverReplaced) {
  std::filesystem::remove(DatabaseFile());
  const std::filesystem::path named = DatabaseFile().parent_path() / "elsewhere.db";
  std::filesystem::create_symlink(named, DatabaseFile());
  EXPECT_EQ(db->CreateDataBase(), 0);
  EXPECT_TRUE(std::filesystem::is_symlink(DatabaseFile()));
  EXPECT_FALSE(std::filesystem::exists(named));
  for (const auto& entry : std::filesystem::directory_iterator(TanderaFolder()))
    EXPECT_NE(entry.path().extension(), ".new") << entry.path();
}

TEST_F(LinkDatabaseFile, AMissingFolderIsNotCreatedAndNothingIsLeftBehind) {
  std::filesystem::remove_all(TanderaFolder());
  EXPECT_EQ(db->CreateDataBase(), 0);
  EXPECT_FALSE(std::filesystem::exists(TanderaFolder()));
  EXPECT_EQ(log.lines, (std::vector<Line>{{"CreateDatabase - ERROR: File Read Error", LowLevel}}));
}

// Every operation, each on a link database that holds the link E-1 of list
// ID L-1 in folder F.
struct Operation {
  const char* name;
  std::function<void(dbManager&)> run;
};

const std::vector<Operation> kEveryOperation = {
    {"ContactExists", [](dbManager& db) { db.ContactExists("E-1", automation::Variant("F")); }},
    {"GetListID", [](dbManager& db) { db.GetListID("E-1"); }},
    {"GetListID2", [](dbManager& db) { db.GetListID2("E-1", "F"); }},
    {"GetType", [](dbManager& db) { db.GetType("E-1"); }},
    {"GetItemCount", [](dbManager& db) { db.GetItemCount("F"); }},
    {"GetByListID", [](dbManager& db) { db.GetByListID("L-1"); }},
    {"GetEntryID", [](dbManager& db) { db.GetEntryID("L-1"); }},
    {"IsDirty", [](dbManager& db) { db.IsDirty("E-1"); }},
    {"IsConflictInDB", [](dbManager& db) { db.IsConflictInDB("E-1"); }},
    {"GetDirtyItems", [](dbManager& db) { db.GetDirtyItems(DirtyInFenwold, "F"); }},
    {"GetDirtyItems2", [](dbManager& db) { db.GetDirtyItems2(DirtyInFenwold, "F"); }},
    {"ToggleDirty", [](dbManager& db) { db.ToggleDirty("E-1", DirtyInOutlook, true); }},
    {"ToggleIgnore", [](dbManager& db) { db.ToggleIgnore("E-1", true); }},
    {"CleanRecord", [](dbManager& db) { db.CleanRecord("E-1"); }},
    {"UpdateContactInfo", [](dbManager& db) { db.UpdateContactInfo("E-1", "L-2"); }},
    {"AllClean", [](dbManager& db) { db.AllClean("F"); }},
    {"DeleteEntries", [](dbManager& db) { db.DeleteEntries(ByListID, "L-1"); }},
    {"ScrubDatabase", [](dbManager& db) { db.ScrubDatabase(); }},
    {"LoadEntryIDBag", [](dbManager& db) { db.LoadEntryIDBag("F"); }},
    {"ProcessEntryIDBag",
     [](dbManager& db) {
       const auto bag = New<clsDelItems>();
       bag->Add("E-1");
       db.ProcessEntryIDBag(bag);
     }},
    {"SaveToDatabase",
     [](dbManager& db) {
       db.Clear();
       db.Add("E-2", "L-2")->SetFolderID("F");
       db.SaveToDatabase();
     }},
    {"SaveToDatabase2",
     [](dbManager& db) {
       db.Clear();
       db.Add("E-2", "L-2")->SetFolderID("F");
       db.SaveToDatabase2("L-1");
     }},
    {"BeginTrans", [](dbManager& db) { db.BeginTrans(); }},
};

// The operations that write, BeginTrans among them: it takes the file's
// write lock.
const std::vector<std::string> kWrites = {"ToggleDirty",    "ToggleIgnore",    "CleanRecord",   "UpdateContactInfo",
                                          "AllClean",       "DeleteEntries",   "ScrubDatabase", "ProcessEntryIDBag",
                                          "SaveToDatabase", "SaveToDatabase2", "BeginTrans"};

bool Writes(const Operation& operation) {
  return std::find(kWrites.begin(), kWrites.end(), operation.name) != kWrites.end();
}

// The operations of kEveryOperation with a name among names.
std::vector<Operation> Named(const std::vector<std::string>& names) {
  std::vector<Operation> named;
  for (const Operation& operation : kEveryOperation)
    if (std::find(names.begin(), names.end(), operation.name) != names.end()) named.push_back(operation);
  return named;
}

// The operations of kEveryOperation but those named.
std::vector<Operation> AllBut(const std::vector<std::string>& names) {
  std::vector<Operation> kept;
  for (const Operation& operation : kEveryOperation)
    if (std::find(names.begin(), names.end(), operation.name) == names.end()) kept.push_back(operation);
  return kept;
}

// Expects that every operation of operations raises that the link database
// cannot be used, naming the file and the database's reason; each runs on an
// object of its own unless one is given.
void ExpectUnavailable(const std::vector<Operation>& operations, const std::filesystem::path& file,
                       const std::string& reason, dbManager* shared = nullptr) {
  for (const Operation& operation : operations) {
    SCOPED_TRACE(operation.name);
    const automation::Ref<dbManager> own = New<dbManager>();
    dbManager& db = shared ? *shared : *own;
    try {
      operation.run(db);
      ADD_FAILURE() << "raised nothing";
    } catch (const automation::ComError& failure) {
      EXPECT_EQ(failure.Number(), kLinkDatabaseUnavailable);
      EXPECT_EQ(failure.Source(), "veltrane");
      EXPECT_TRUE(failure.Description().starts_with("The link database " + file.string() + " cannot be used: "))
          << failure.Description();
      EXPECT_NE(failure.Description().find(reason), std::string::npos) << failure.Description();
    }
  }
}

TEST_F(LinkDatabaseFile, WithoutTheFileEveryOperationRaisesThatTheDatabaseCannotBeUsedAndCreatesNoFile) {
  std::filesystem::remove(DatabaseFile());
  ExpectUnavailable(kEveryOperation, DatabaseFile(), "unable to open database file");
  EXPECT_FALSE(std::filesystem::exists(DatabaseFile()));
  ASSERT_GE(log.lines.size(), 2u);
  EXPECT_TRUE(Logged()[0].starts_with("ERROR - ConnectToDatabase: ")) << Logged()[0];
  EXPECT_EQ(Logged()[1].find("ContactExists - ERROR: The link database "), 0u) << Logged()[1];
}

// A link that another user placed where the link database goes (its folder
// may be one everybody writes) is never written through: every operation
// raises that the database cannot be used, saying why, and the file the link
// names stays as it was.
TEST_F(LinkDatabaseFile, ALinkInTheDatabasesPlaceIsNeverWrittenThrough) {
  Seed({Link("E-1", "L-1", "F")});
  const std::filesystem::path named = DatabaseFile().parent_path() / "elsewhere.db";
  std::filesystem::rename(DatabaseFile(), named);
  std::filesystem::create_symlink(named, DatabaseFile());
  const std::string before = BytesOf(named);
  ExpectUnavailable(kEveryOperation, DatabaseFile(), "it is a symbolic link");
  EXPECT_EQ(BytesOf(named), before);
}

TEST_F(LinkDatabaseFile, AFileOfGarbageRaisesThatTheDatabaseCannotBeUsedAndIsLeftAlone) {
  std::ofstream(DatabaseFile(), std::ios::binary | std::ios::trunc) << std::string(4096, 'x');
  ExpectUnavailable(kEveryOperation, DatabaseFile(), "file is not a database");
  EXPECT_EQ(db->CreateDataBase(), 0);
  EXPECT_EQ(BytesOf(DatabaseFile()), std::string(4096, 'x'));
}

TEST_F(LinkDatabaseFile, AnEmptyFileGetsTheLinkTableAndOneWithoutItRaisesThatTheDatabaseCannotBeUsed) {
  std::filesystem::remove(DatabaseFile());
  std::ofstream(DatabaseFile(), std::ios::binary | std::ios::trunc);  // what a crash leaves
  db->Add("E-1", "L-1")->SetFolderID("F");
  db->SaveToDatabase();
  EXPECT_EQ(db->GetEntryID("L-1"), "E-1");
  EXPECT_EQ(Logged().front(), "ConnectToDatabase - Rebuilt the link table of an empty link database");

  db->DisconnectFromDatabase();
  std::filesystem::remove(DatabaseFile());
  sqlite::Database(DatabaseFile()).Execute("CREATE TABLE Other (x)");
  // A transaction reads no table: it begins.
  ExpectUnavailable(AllBut({"BeginTrans"}), DatabaseFile(), "no such table: IDLink");
}

// Another program holds the file's lock past the seconds that a statement
// waits: its write lock refuses every write, its exclusive lock every read
// as well. Once it lets go, the same object works on.
TEST_F(LinkDatabaseFile, AFileLockedByAnotherProgramRaisesThatTheDatabaseCannotBeUsedUntilItIsFree) {
  Seed({Link("E-1", "L-1", "F")});
  EXPECT_EQ(db->GetListID("E-1"), "L-1");
  const std::vector<Operation> someWrites = Named({"ToggleDirty", "SaveToDatabase", "BeginTrans"});
  {
    sqlite::Database other(DatabaseFile(), sqlite::OpenMode::ExistingOnly);
    other.Execute("BEGIN IMMEDIATE");
    EXPECT_EQ(db->GetListID("E-1"), "L-1");
    ExpectUnavailable(someWrites, DatabaseFile(), "database is locked", db.get());
    other.Execute("COMMIT");
    other.Execute("BEGIN EXCLUSIVE");
    ExpectUnavailable(Named({"GetListID", "GetItemCount"}), DatabaseFile(), "database is locked", db.get());
    ExpectUnavailable(Named({"GetListID"}), DatabaseFile(), "database is locked");  // on a new connection
    other.Execute("ROLLBACK");
  }
  db->ToggleDirty("E-1", DirtyInOutlook, true);
  EXPECT_TRUE(db->IsDirty("E-1"));
}

// A reader that holds the file for a while (a backup, a database shell) is
// waited for: a write made meanwhile goes through once it lets go.
TEST_F(LinkDatabaseFile, AWriteWaitsForAReaderThatHoldsTheFileForAMoment) {
  Seed({Link("E-1", "L-1", "F")});
  sqlite::Database reader(DatabaseFile(), sqlite::OpenMode::ExistingOnly);
  reader.Execute("BEGIN");
  reader.Execute("SELECT count(*) FROM IDLink");
  std::thread letGo([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    reader.Execute("COMMIT");
  });
  EXPECT_NO_THROW(db->ToggleDirty("E-1", DirtyInOutlook, true));
  letGo.join();
  EXPECT_TRUE(RowOf("E-1").OLDirty);
}

// A page of the file zeroed by a fault of the disk or of another program:
// the first operation of an object finds the damage and raises that the
// link database cannot be used, whatever page the operation reads.
TEST_F(LinkDatabaseFile, ADamagedPageInTheMiddleOfTheFileRaisesThatTheDatabaseCannotBeUsed) {
  std::vector<test_support::LinkRow> links;
  for (int i = 0; i < 400; ++i)
    links.push_back(Link("E-" + std::to_string(i), "L-" + std::to_string(i), "F"));
  Seed(links);
  db->DisconnectFromDatabase();
  std::string bytes = BytesOf(DatabaseFile());
  const size_t pageSize = 4'096;
  ASSERT_GT(bytes.size(), 6 * pageSize);
  std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(bytes.size() / pageSize / 2 * pageSize), pageSize, '\0');
  std::ofstream(DatabaseFile(), std::ios::binary | std::ios::trunc) << bytes;
  ExpectUnavailable(Named({"GetListID", "ToggleDirty"}), DatabaseFile(), "the file is damaged");
}

// A file that may not be written still answers; a write raises and changes
// nothing.
TEST_F(LinkDatabaseFile, AFileThatMayNotBeWrittenAnswersAndRaisesOnEveryWrite) {
  Seed({Link("E-1", "L-1", "F")});
  std::filesystem::permissions(DatabaseFile(), std::filesystem::perms::owner_read);
  if (access(DatabaseFile().c_str(), W_OK) == 0) GTEST_SKIP() << "this user writes any file";
  std::vector<Operation> writes, reads;
  for (const Operation& operation : kEveryOperation)
    (Writes(operation) ? writes : reads).push_back(operation);
  for (const Operation& operation : reads) {
    SCOPED_TRACE(operation.name);
    EXPECT_NO_THROW(operation.run(*New<dbManager>()));
  }
  ExpectUnavailable(writes, DatabaseFile(), "readonly database");
  std::filesystem::permissions(DatabaseFile(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  EXPECT_EQ(Rows().size(), 1u);
  EXPECT_FALSE(Rows().front().OLDirty);
}

// A disk with no room for the file to grow: the writes that grow it raise.
TEST_F(LinkDatabaseFile, AFullDiskRaisesThatTheDatabaseCannotBeUsedAndKeepsWhatWasThere) {
  Seed({Link("E-1", "L-1", "F")});
  for (int i = 0; i < 200; ++i) db->Add("E-new-" + std::to_string(i), std::string(200, 'L'))->SetFolderID("F");
  {
    const FileSizeLimit noRoom(std::filesystem::file_size(DatabaseFile()));
    ExpectUnavailable({{"SaveToDatabase", [](dbManager& links) { links.SaveToDatabase(); }}}, DatabaseFile(),
                      "disk", db.get());
  }
  db->DisconnectFromDatabase();
  EXPECT_EQ(Rows().size(), 1u);
}

// A null object is what a caller hands on when LoadEntryIDBag found no
// database, or when it has no contact.
TEST_F(LinkDatabaseFile, NothingForAnObjectIsLoggedAndChangesNothing) {
  Seed({Link("E-1", "L-1", "F")});
  db->ProcessEntryIDBag(nullptr);
  db->AddNewContact(nullptr, "L-2");
  EXPECT_FALSE(db->ContactExists("E-1", automation::Variant(automation::Ref<automation::Object>())));
  EXPECT_EQ(Rows().size(), 1u);
  const std::vector<std::string> logged = Logged();
  ASSERT_GE(logged.size(), 2u);
  EXPECT_EQ(std::vector<std::string>(logged.begin(), logged.begin() + 2),
            (std::vector<std::string>{"ProcessEntryIDBag - ERROR: no bag to process",
                                      "AddNewContact - ERROR: no contact to add"}));
}

TEST_F(LinkDatabaseFile, OneTransactionKeepsADeleteAndTheSaveAfterItTogetherOrNeither) {
  Seed({Link("OLD", "L-1", "F")});
  for (const bool commit : {false, true}) {
    SCOPED_TRACE(commit ? "committed" : "rolled back");
    db->Clear();
    db->Add("NEW", "L-1")->SetFolderID("F");
    db->BeginTrans();
    db->DeleteEntries(ByFolderID, "F");
    db->SaveToDatabase();
    EXPECT_TRUE(db->ContactExists("NEW", automation::Variant("F"))) << "seen inside the transaction";
    if (commit) db->CommitTrans();
    else db->RollbackTrans();
    EXPECT_EQ(Rows().size(), 1u);
    EXPECT_EQ(Rows().front().EntryID, commit ? "NEW" : "OLD");
  }
}

// Another program replaces the file (a restore) while an object keeps its
// connection: the next operation reads the file now at the path.
TEST_F(LinkDatabaseFile, AKeptConnectionFollowsTheFileThatReplacedItsOwn) {
  Seed({Link("E-1", "L-1", "F")});
  const std::filesystem::path replacement = DatabaseFile().string() + ".restored";
  std::filesystem::copy_file(DatabaseFile(), replacement);
  sqlite::Database(replacement, sqlite::OpenMode::ExistingOnly).Execute("UPDATE IDLink SET ListID = 'L-2'");
  EXPECT_EQ(db->GetListID("E-1"), "L-1");
  std::filesystem::rename(replacement, DatabaseFile());
  EXPECT_EQ(db->GetListID("E-1"), "L-2");
}

// Another program replaces or removes the file while a transaction is open
// on it: what the transaction wrote went to the file that is gone, so every
// operation after it and its commit raise, and the file now at the path
// keeps nothing of it.
TEST_F(LinkDatabaseFile, AFileReplacedOrRemovedDuringATransactionFailsItUpToItsCommit) {
  Seed({Link("E-1", "L-1", "F")});
  const std::filesystem::path before = DatabaseFile().string() + ".before";
  std::filesystem::copy_file(DatabaseFile(), before);
  const auto replaceFile = [&] {
    const std::filesystem::path copy = DatabaseFile().string() + ".new";
    std::filesystem::copy_file(before, copy);
    std::filesystem::rename(copy, DatabaseFile());
  };
  const std::vector<Operation> commit = {{"CommitTrans", [](dbManager& links) { links.CommitTrans(); }}};
  for (const bool replaced : {true, false}) {
    SCOPED_TRACE(replaced ? "replaced" : "removed");
    db->BeginTrans();
    db->ToggleDirty("E-1", DirtyInOutlook, true);
    if (replaced)
      replaceFile();
    else
      std::filesystem::remove(DatabaseFile());
    ExpectUnavailable(Named({"GetListID", "CleanRecord"}), DatabaseFile(), "replaced or removed", db.get());
    ExpectUnavailable(commit, DatabaseFile(), "replaced or removed", db.get());
    db->RollbackTrans();
    if (replaced) {
      EXPECT_FALSE(RowOf("E-1").OLDirty);
    }
  }
  std::filesystem::rename(before, DatabaseFile());
  EXPECT_FALSE(RowOf("E-1").OLDirty);
  // Out of the transaction, the object works on with the file at the path.
  db->ToggleDirty("E-1", DirtyInOutlook, true);
  EXPECT_TRUE(RowOf("E-1").OLDirty);
}

TEST_F(LinkDatabaseFile, TheConnectionIsOpenedOnceAndAgainAfterAnOperationThatClosesIt) {
  db->GetListID("E-1");
  db->GetType("E-1");
  db->ContactExists("E-1", automation::Variant("F"));
  db->GetListID("E-1");
  EXPECT_EQ(log.lines, (std::vector<Line>{{"ConnectToDatabase - Created connection to ktData", LowLevel},
                                          {"ConnectToDatabase - Connection already established", HighLevel},
                                          {"ConnectToDatabase - Connection already established", HighLevel},
                                          {"DisconnectFromDatabase - DB Connection Terminated", HighLevel},
                                          {"ConnectToDatabase - Created connection to ktData", LowLevel}}));
}

TEST_F(LinkDatabaseFile, DisconnectingAnObjectThatNeverConnectedIsLoggedAndRaisesNothing) {
  EXPECT_NO_THROW(db->DisconnectFromDatabase());
  db = nullptr;  // the end of the object disconnects as well
  EXPECT_EQ(log.lines, (std::vector<Line>{{"DisconnectFromDatabase - DB Connection Terminated", HighLevel},
                                          {"DisconnectFromDatabase - DB Connection Terminated", HighLevel}}));
}

TEST_F(LinkDatabaseFile, TheClassesAreCreatableByName) {
  for (const char* progId : {"Veltrane.dbManager", "Veltrane.dbManagerItem", "Veltrane.clsDelItems",
                             "Veltrane.clsDelItem"})
    EXPECT_NE(automation::CreateObject(progId), nullptr) << progId;
}

}  // namespace
}  // namespace pellamor::veltrane
