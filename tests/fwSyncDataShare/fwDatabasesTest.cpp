/*
 * Exercises the collection of company files: adding, finding, removing and enumerating them, and
 * asking whether another file already uses a folder. Entries are reached by path, without regard
 * to case, or by position counted from 1. Tests compare the handles themselves to show that a
 * lookup returns the very object that Add returned. A lookup or removal that finds nothing is
 * harmless, while adding a path that is already held raises an error.
 */
#include "fwSyncDataShare/fwDatabases.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/automation/Dispatch.h"
#include "tests/support/ComErrors.h"

namespace pellamor::ombrise {
namespace {

using automation::New;
using automation::Ref;
using automation::Variant;
using ::pellamor::test_support::RaisesError;

TEST(fwDatabasesTest, AddSetsTheThreeValuesAndKeysByPath) {
  const Ref<fwDatabases> databases = New<fwDatabases>();
  const Ref<fwDatabase> full = databases->Add(R"(C:\Books\Acme.fwd)", "Acme Ltd", "root-1");
  // Leaves out the company name and the root folder, which are optional.
  const Ref<fwDatabase> bare = databases->Add(R"(C:\Books\Bare.fwd)");
  EXPECT_EQ(full->FilePath(), R"(C:\Books\Acme.fwd)");
  EXPECT_EQ(full->CompanyName(), "Acme Ltd");
  EXPECT_EQ(full->RootFolderID(), "root-1");
  EXPECT_EQ(bare->CompanyName(), "");
  EXPECT_EQ(bare->RootFolderID(), "");
  EXPECT_EQ(databases->Item(R"(C:\Books\Acme.fwd)"), full);
  // Positions follow the order of adding, so the second file added is number 2.
  EXPECT_EQ(databases->Item(2), bare);
}

TEST(fwDatabasesTest, PathsThatDifferInCaseAreOneKey) {
  const Ref<fwDatabases> databases = New<fwDatabases>();
  const Ref<fwDatabase> first = databases->Add(R"(C:\BOOKS\ACME.FWD)");
  // Error 457 means the key is already in use. The refused call leaves the count at 1.
  EXPECT_THAT([&] { databases->Add(R"(c:\books\acme.fwd)", "Other"); }, RaisesError(457));
  EXPECT_EQ(databases->Count(), 1);
  EXPECT_TRUE(databases->DBExists(R"(c:\books\acme.fwd)"));
  EXPECT_TRUE(databases->DBExists(R"(C:\BOOKS\ACME.FWD)"));
  // The first object is still the one held, so the refused Add did not replace it.
  EXPECT_EQ(databases->Item(R"(c:\books\acme.fwd)"), first);
}

TEST(fwDatabasesTest, LookUpsThatFindNothingAnswerNothing) {
  const Ref<fwDatabases> databases = New<fwDatabases>();
  EXPECT_EQ(databases->Count(), 0);
  EXPECT_EQ(databases->Item("missing"), nullptr);
  databases->Add("A");
  // With one entry only position 1 is valid, so 0 and 2 test both sides of it; the others are an
  // unknown path, a null and an empty variant. Each gives a null reference, not an error.
  for (const Variant& index : {Variant("B"), Variant(int32_t{0}), Variant(int32_t{2}), Variant::Null(), Variant()})
    EXPECT_EQ(databases->Item(index), nullptr);
  EXPECT_FALSE(databases->DBExists("B"));
  // Removing an unknown path or position is silently ignored, and the count below stays at 1.
  databases->Remove("B");
  databases->Remove(int32_t{5});
  EXPECT_EQ(databases->Count(), 1);
}

TEST(fwDatabasesTest, RemoveAndClearForgetCompanyFiles) {
  const Ref<fwDatabases> databases = New<fwDatabases>();
  databases->Add("A");
  const Ref<fwDatabase> b = databases->Add("B");
  databases->Add("C");
  // Removes "A" despite the lower case. The files left move up, so "B" is now 1 and "C" is 2, and
  // the next line therefore removes "C".
  databases->Remove("a");
  databases->Remove(int32_t{2});
  ASSERT_EQ(databases->Count(), 1);
  EXPECT_EQ(databases->Item(1), b);
  databases->Clear();
  EXPECT_EQ(databases->Count(), 0);
  // Clearing drops the path keys along with the entries.
  EXPECT_FALSE(databases->DBExists("B"));
}

TEST(fwDatabasesTest, LateBoundCallersIndexAndEnumerateInOrder) {
  const Ref<fwDatabases> databases = New<fwDatabases>();
  std::vector<std::string> seen;
  // The callback must not run for an empty collection; a stray call would leave a "?" in the list.
  automation::ForEach(*databases, [&](const Variant&) { seen.push_back("?"); });
  EXPECT_TRUE(seen.empty());
  databases->Add("First");
  databases->Add("Second");
  automation::ForEach(*databases, [&](const Variant& element) {
    seen.push_back(automation::Invoke(element.ToObject(), "FilePath").ToString());
  });
  EXPECT_EQ(seen, (std::vector<std::string>{"First", "Second"}));
  automation::Arguments key{Variant("second")};
  // The default member takes a path just as Item does. The handle from Item is converted to the
  // base object type so that the two can be compared.
  EXPECT_EQ(automation::InvokeDefault(*databases, key).ToObject(), Ref<automation::Object>(databases->Item(2)));
}

// One question to FolderMapped and its answer. Without a currentID no file's folder is set aside
// as the caller's own.
struct FolderCase {
  std::string entryID;
  std::optional<std::string> currentID;
  bool mapped;
  friend void PrintTo(const FolderCase& c, std::ostream* out) {
    *out << "\"" << c.entryID << "\" against " << (c.currentID ? "\"" + *c.currentID + "\"" : "none");
  }
};

class FolderMappedCases : public ::testing::TestWithParam<FolderCase> {};

TEST_P(FolderMappedCases, LookOnlyAtSynchronisedFoldersOfOtherCompanyFiles) {
  const Ref<fwDatabases> databases = New<fwDatabases>();
  databases->Add("A")->SetSyncFolderID("F-A");
  const Ref<fwDatabase> b = databases->Add("B");
  b->SetSyncFolderID("F-B");
  // Stored only as a customer folder, so that a match on anything but SyncFolderID would show.
  b->SetCustFolderID("F-CUST");
  databases->Add("C");  // no folder chosen yet
  EXPECT_EQ(databases->FolderMapped(GetParam().entryID, GetParam().currentID), GetParam().mapped);
}

// "F-A" belongs to file A: it is taken when asked without a current folder or from "F-B", but free
// when it is the current folder itself. Unlike paths, folder IDs are compared with regard to case,
// so "f-a" does not match.
INSTANTIATE_TEST_SUITE_P(fwDatabases, FolderMappedCases,
                         ::testing::Values(FolderCase{"F-A", std::nullopt, true},
                                           FolderCase{"F-A", "F-B", true},
                                           FolderCase{"F-A", "F-A", false},  // the current file's own
                                           FolderCase{"f-a", std::nullopt, false},
                                           FolderCase{"F-CUST", std::nullopt, false},
                                           FolderCase{"F-X", std::nullopt, false},
                                           FolderCase{"", std::nullopt, false}));

TEST(fwDatabasesTest, MembersStandInTheOrderOfTheTypeLibrary) {
  std::vector<std::string> slots;
  // Gathers the names alone, so this test fixes their order but not whether each is a get, a let
  // or a method.
  for (const automation::Member& member : New<fwDatabases>()->Members()->Slots()) slots.emplace_back(member.name);
  EXPECT_EQ(slots, (std::vector<std::string>{"Clear", "Item", "Count", "NewEnum", "Remove", "Add", "DBExists",
                                             "FolderMapped"}));
}

}  // namespace
}  // namespace pellamor::ombrise
