// The link database file and its connection: made from the embedded schema
// only when missing and never with its folder, reopened by a later object,
// and the connection's life as the log shows it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "fwSyncOutlook/dbManager.h"
#include "platform/automation/ClassRegistry.h"
#include "platform/mail/ContactItem.h"
#include "tests/fwSyncOutlook/LinkDatabaseTestSupport.h"

namespace pellamor::veltrane {
namespace {

using automation::New;
using ombrise::HighLevel;
using ombrise::LowLevel;
using ombrise::MediumLevel;
using Line = ombrise::test_support::LogCapture::Line;
using test_support::Link;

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

TEST_F(LinkDatabaseFile, AMissingFolderIsNotCreatedAndNothingIsLeftBehind) {
  std::filesystem::remove_all(TanderaFolder());
  EXPECT_EQ(db->CreateDataBase(), 0);
  EXPECT_FALSE(std::filesystem::exists(TanderaFolder()));
  EXPECT_EQ(log.lines, (std::vector<Line>{{"CreateDatabase - ERROR: File Read Error", LowLevel}}));
}

TEST_F(LinkDatabaseFile, WithoutTheFileEveryOperationGivesItsEmptyResultAndCreatesNoFile) {
  std::filesystem::remove(DatabaseFile());
  EXPECT_EQ(db->GetListID("E-1"), "");
  EXPECT_FALSE(db->IsConflictInDB("E-1"));
  EXPECT_EQ(db->GetItemCount("F"), 0);
  EXPECT_EQ(db->GetDirtyItems(DirtyInOutlook, "F")->Count(), 0);
  EXPECT_EQ(db->LoadEntryIDBag("F"), nullptr);
  EXPECT_FALSE(std::filesystem::exists(DatabaseFile()));
  ASSERT_FALSE(log.lines.empty());
  EXPECT_TRUE(log.lines.front().message.starts_with("ERROR - ConnectToDatabase: ")) << log.lines.front().message;
}

TEST_F(LinkDatabaseFile, AFileThatIsNoDatabaseCannotBeConnectedToAndIsLeftAlone) {
  std::ofstream(DatabaseFile(), std::ios::binary | std::ios::trunc) << std::string(4096, 'x');
  EXPECT_EQ(db->GetListID("E-1"), "");
  EXPECT_TRUE(Logged().back().starts_with("ERROR - ConnectToDatabase: ")) << Logged().back();
  EXPECT_EQ(db->CreateDataBase(), 0);
  EXPECT_EQ(BytesOf(DatabaseFile()), std::string(4096, 'x'));
}

TEST_F(LinkDatabaseFile, AnEmptyFileGetsTheLinkTableAndOneWithOtherTablesFailsEachOperationAsACOMError) {
  std::filesystem::remove(DatabaseFile());
  std::ofstream(DatabaseFile(), std::ios::binary | std::ios::trunc);  // what a crash leaves
  db->Add("E-1", "L-1")->SetFolderID("F");
  db->SaveToDatabase();
  EXPECT_EQ(db->GetEntryID("L-1"), "E-1");
  EXPECT_EQ(Logged().front(), "ConnectToDatabase - Rebuilt the link table of an empty link database");

  db->DisconnectFromDatabase();
  std::filesystem::remove(DatabaseFile());
  sqlite::Database(DatabaseFile()).Execute("CREATE TABLE Other (x)");
  EXPECT_EQ(db->GetListID("E-1"), "");
  EXPECT_TRUE(Logged().back().starts_with("ERROR - GetListID: ")) << Logged().back();
  EXPECT_THROW(db->GetEntryID("L-1"), automation::ComError);  // the one look-up that raises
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
