/*
 * Exercises the settings object that stands for one company file: its starting values, how sync
 * dates are read and reported, and which properties change when another one is set. Tests that
 * need an object build a new one, so no state passes between them. The side-effect suite brings an
 * object to the kStart snapshot, runs one action and compares a second snapshot with the expected
 * one, so an unwanted change fails just as a missing one does. The remaining tests cover the list
 * of pending changes, access by member name and the order of the members.
 */
#include "fwSyncDataShare/fwDatabase.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/automation/Dispatch.h"
#include "tests/fwSyncDataShare/OmbriseTestSupport.h"
#include "tests/support/ComErrors.h"

namespace pellamor::ombrise {
namespace {

using automation::New;
using automation::Ref;
using ::pellamor::test_support::RaisesError;

// Reported by a date property that has not been set. It carries no trailing Z, so it is in the
// local form, and a test below ties it to the kNeverSynchronised constant.
constexpr std::string_view kNeverSynchronisedText = "1981-01-16T21:52:00";

TEST(fwDatabaseTest, ANewCompanyFileReportsThatItWasNeverSynchronised) {
  const Ref<fwDatabase> database = New<fwDatabase>();
  EXPECT_EQ(database->CustomerLastSyncDate(), kNeverSynchronisedText);
  EXPECT_EQ(database->VendorLastSyncDate(), kNeverSynchronisedText);
  EXPECT_EQ(database->LastSyncDate(), kNeverSynchronisedText);
  // Both numbers are compared with a plain 0, so renumbering the enumerators behind them would not
  // go unnoticed here.
  EXPECT_EQ(database->InitialRun(), 0);
  EXPECT_EQ(database->SyncConflictAction(), 0);
  EXPECT_FALSE(database->IncludeCustomers());
  EXPECT_EQ(database->CustFileAs(), "");
}

// One text handed to the setter and the text the getter must then report; the two differ where the
// input is not already ISO 8601.
struct DateCase {
  std::string text;
  std::string reported;
  // GoogleTest finds this through argument-dependent lookup and shows the input text in a failure
  // message.
  friend void PrintTo(const DateCase& c, std::ostream* out) { *out << c.text; }
};

class SyncDateTexts : public ::testing::TestWithParam<DateCase> {};

// The round trip goes through parsing and formatting, so the getter need not echo what was stored:
// "3/5/2024 2:30:15 PM" comes back as "2024-03-05T14:30:15".
TEST_P(SyncDateTexts, AreReadAndReportedAsISO8601) {
  const Ref<fwDatabase> database = New<fwDatabase>();
  database->SetLastSyncDate(GetParam().text);
  EXPECT_EQ(database->LastSyncDate(), GetParam().reported);
}

// Slash dates are read month first, so 3/5/2024 is 5 March, and a date without a time means
// midnight. A Z survives the round trip and is not added to a local time. Day 0 of automation
// dates, 12/30/1899, is not reported as itself but as the never-synchronised text.
INSTANTIATE_TEST_SUITE_P(
    fwDatabase, SyncDateTexts,
    ::testing::Values(DateCase{"2024-03-05T14:30:15Z", "2024-03-05T14:30:15Z"},  // UTC, as this version writes
                      DateCase{"2024-03-05T14:30:15", "2024-03-05T14:30:15"},    // local
                      DateCase{"3/5/2024 2:30:15 PM", "2024-03-05T14:30:15"},    // earlier versions: local
                      DateCase{"3/5/2024", "2024-03-05T00:00:00"},
                      DateCase{"1/16/1981 9:52:00 PM", std::string(kNeverSynchronisedText)},
                      DateCase{"12/30/1899", std::string(kNeverSynchronisedText)}));  // day 0 is "never"

TEST(fwDatabaseTest, TheNeverSynchronisedTextReadsAsTheNeverSynchronisedDate) {
  const std::optional<StoredTime> read = ReadDateText(kNeverSynchronisedText);
  // Stops the test here on a failed parse, because the next line dereferences the optional.
  ASSERT_TRUE(read);
  EXPECT_EQ(read->time, kNeverSynchronised);
  // The check above ties the text to the constant; this one ties the constant to its calendar
  // parts, so the two cannot drift together.
  EXPECT_EQ(kNeverSynchronised, automation::Date::FromParts(1981, 1, 16, 21, 52, 0));
}

TEST(fwDatabaseTest, ADateThatCannotBeReadIsATypeMismatchAndChangesNothing) {
  const Ref<fwDatabase> database = New<fwDatabase>();
  // The date has to be stored before the flag is raised, because a successful customer date clears
  // CustMappingAltered.
  database->SetCustomerLastSyncDate("2024-03-05T00:00:00Z");
  database->SetCustMappingAltered(true);
  // Day-first dotted dates are refused rather than guessed at.
  EXPECT_THAT([&] { database->SetCustomerLastSyncDate("16.01.1981 21:52"); }, RaisesError(13));
  // A numeric offset is refused as well; of the zone suffixes, the tests show only Z being
  // accepted.
  EXPECT_THAT([&] { database->SetCustomerLastSyncDate("2024-03-05T00:00:00+01:00"); }, RaisesError(13));
  EXPECT_THAT([&] { database->SetCustomerLastSyncDate(""); }, RaisesError(13));
  EXPECT_EQ(database->CustomerLastSyncDate(), "2024-03-05T00:00:00Z");
  // The flag is still up, which shows that the failed calls raised their error before the side
  // effect of a stored date took place.
  EXPECT_TRUE(database->CustMappingAltered());
}

// The properties that the property procedures change on one another.
struct Linked {
  // LinkedOf and kStart fill this struct by position. The five strings stand side by side, so
  // swapping two of them would still compile; keep all three in the same order.
  std::string custFolder, vendFolder, custDate, vendDate, lastDate;
  int32_t initialRun;
  bool custMappingAltered, vendMappingAltered, includeCustomers, includeVendors;
  // The defaulted comparison takes in a new field by itself, but PrintTo and LinkedOf have to be
  // extended by hand.
  friend bool operator==(const Linked&, const Linked&) = default;
  friend void PrintTo(const Linked& l, std::ostream* out) {
    *out << "{" << l.custFolder << ", " << l.vendFolder << ", " << l.custDate << ", " << l.vendDate << ", "
         << l.lastDate << ", run " << l.initialRun << ", altered " << l.custMappingAltered << "/"
         << l.vendMappingAltered << ", include " << l.includeCustomers << "/" << l.includeVendors << "}";
  }
};

// Takes the snapshot through the public getters, so the comparison sees what a caller would see.
Linked LinkedOf(fwDatabase& d) {
  return {d.CustFolderID(),       d.VendFolderID(),       d.CustomerLastSyncDate(), d.VendorLastSyncDate(),
          d.LastSyncDate(),       d.InitialRun(),         d.CustMappingAltered(),   d.VendMappingAltered(),
          d.IncludeCustomers(),   d.IncludeVendors()};
}

// The two folders and three dates all differ, so a value that lands in the wrong property shows
// up. Both include flags start true and both mapping flags false, which leaves the cases something
// to switch.
const Linked kStart{"cust", "vend", "2024-03-01T10:00:00Z", "2024-03-02T11:00:00Z", "2024-03-03T00:00:00Z",
                    NotInitialRun, false, false, true, true};

// One action on a prepared object and the whole state expected after it. The name also becomes the
// suffix of the test name, so it must be unique and hold only letters, digits and underscores.
struct SideEffectCase {
  std::string name;
  std::function<void(fwDatabase&)> act;
  Linked expected;
  friend void PrintTo(const SideEffectCase& c, std::ostream* out) { *out << c.name; }
};

// Copies kStart and applies the edits to the copy, so a case names only what should differ and
// everything it leaves out is expected to stay the same.
Linked Changed(std::function<void(Linked&)> change) {
  Linked linked = kStart;
  change(linked);
  return linked;
}

class PropertySideEffects : public ::testing::TestWithParam<SideEffectCase> {};

TEST_P(PropertySideEffects, ReachExactlyTheLinkedProperties) {
  const Ref<fwDatabase> database = New<fwDatabase>();
  database->SetCustFolderID(kStart.custFolder);
  database->SetVendFolderID(kStart.vendFolder);
  database->SetCustomerLastSyncDate(kStart.custDate);
  database->SetVendorLastSyncDate(kStart.vendDate);
  database->SetLastSyncDate(kStart.lastDate);
  database->SetInitialRun(NotInitialRun);
  database->SetIncludeCustomers(true);
  database->SetIncludeVendors(true);
  // Confirms that the setters above have not disturbed one another; without this, a wrong starting
  // state would look like a side effect of the action.
  ASSERT_EQ(LinkedOf(*database), kStart);

  // The expected state covers all ten linked properties, not just the one the action sets.
  GetParam().act(*database);
  EXPECT_EQ(LinkedOf(*database), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    fwDatabase, PropertySideEffects,
    ::testing::Values(
        SideEffectCase{"LeavingCustomersOutForgetsTheirFolderAndDate",
                       [](fwDatabase& d) { d.SetIncludeCustomers(false); },
                       Changed([](Linked& l) {
                         // The vendor side, the file-wide date and the run option are not listed,
                         // so they must keep their kStart values.
                         l.includeCustomers = false;
                         l.custFolder = "";
                         l.custDate = kNeverSynchronisedText;
                       })},
        SideEffectCase{"LeavingVendorsOutForgetsTheirFolderAndDate",
                       [](fwDatabase& d) { d.SetIncludeVendors(false); },
                       Changed([](Linked& l) {
                         // Mirrors the customer case, with the customer side now the one that must
                         // stay untouched.
                         l.includeVendors = false;
                         l.vendFolder = "";
                         l.vendDate = kNeverSynchronisedText;
                       })},
        SideEffectCase{"IncludingCustomersChangesNothingElse",
                       [](fwDatabase& d) { d.SetIncludeCustomers(true); }, kStart},
        SideEffectCase{"ACustomerMappingChangeAsksForACustomerPull",
                       [](fwDatabase& d) { d.SetCustMappingAltered(true); },
                       Changed([](Linked& l) {
                         // Raising the flag also moves InitialRun from NotInitialRun to the pull
                         // for this side.
                         l.custMappingAltered = true;
                         l.initialRun = RunCustomer;
                       })},
        SideEffectCase{"AVendorMappingChangeAsksForAVendorPull",
                       [](fwDatabase& d) { d.SetVendMappingAltered(true); },
                       Changed([](Linked& l) {
                         l.vendMappingAltered = true;
                         l.initialRun = RunVendor;
                       })},
        SideEffectCase{"BothMappingChangesAskForBothPulls",
                       [](fwDatabase& d) {
                         // The first call asks for RunVendor; the second must combine with that
                         // request instead of replacing it with RunCustomer, which gives RunBoth.
                         d.SetVendMappingAltered(true);
                         d.SetCustMappingAltered(true);
                       },
                       Changed([](Linked& l) {
                         l.custMappingAltered = l.vendMappingAltered = true;
                         l.initialRun = RunBoth;
                       })},
        SideEffectCase{"ClearingAMappingFlagLeavesTheRunOption",
                       [](fwDatabase& d) { d.SetCustMappingAltered(false); }, kStart},
        SideEffectCase{"ACustomerDateClearsOnlyTheCustomerMappingFlag",
                       [](fwDatabase& d) {
                         // Raises the flags in the opposite order to the case above, so RunBoth is
                         // shown not to depend on which mapping changed first.
                         d.SetCustMappingAltered(true);
                         d.SetVendMappingAltered(true);
                         d.SetCustomerLastSyncDate("2024-04-01T08:00:00Z");
                       },
                       Changed([](Linked& l) {
                         l.vendMappingAltered = true;
                         // Storing the customer date lowers that flag but does not take the
                         // customer pull back out of the run option.
                         l.initialRun = RunBoth;
                         l.custDate = "2024-04-01T08:00:00Z";
                       })},
        SideEffectCase{"AVendorDateClearsOnlyTheVendorMappingFlag",
                       [](fwDatabase& d) {
                         d.SetVendMappingAltered(true);
                         d.SetCustMappingAltered(true);
                         d.SetVendorLastSyncDate("2024-04-02T08:00:00Z");
                       },
                       Changed([](Linked& l) {
                         // As with the customer date, only the flag of the same side goes down,
                         // and RunBoth stays.
                         l.custMappingAltered = true;
                         l.initialRun = RunBoth;
                         l.vendDate = "2024-04-02T08:00:00Z";
                       })},
        SideEffectCase{"TheFileDateChangesNothingElse",
                       [](fwDatabase& d) {
                         d.SetCustMappingAltered(true);
                         d.SetLastSyncDate("2024-04-03T08:00:00Z");
                       },
                       Changed([](Linked& l) {
                         // The file-wide date belongs to neither side, so a raised mapping flag
                         // and its requested pull both survive it.
                         l.custMappingAltered = true;
                         l.initialRun = RunCustomer;
                         l.lastDate = "2024-04-03T08:00:00Z";
                       })}),
    [](const ::testing::TestParamInfo<SideEffectCase>& info) { return info.param.name; });

// Unset is a third state apart from true and false: a fresh object raises error 13 on reading,
// while a stored false reads back normally.
TEST(fwDatabaseTest, IsActiveCannotBeReadBeforeItIsSet) {
  const Ref<fwDatabase> database = New<fwDatabase>();
  EXPECT_THAT([&] { (void)database->ISActive(); }, RaisesError(13));
  database->SetISActive(true);
  EXPECT_TRUE(database->ISActive());
  database->SetISActive(false);
  EXPECT_FALSE(database->ISActive());
}

TEST(fwDatabaseTest, PendingChangesAreAppendedWhateverTheIndexSays) {
  const Ref<fwDatabase> database = New<fwDatabase>();
  EXPECT_EQ(database->EntTypeModifyCount(), 0);
  // Positions count from 1, so an empty list has no entry 1 and raises error 9, subscript out of
  // range.
  EXPECT_THAT([&] { (void)database->EntTypeModify(1); }, RaisesError(9));
  // Both writes name index 1, yet the second does not overwrite the first: they become entries 1
  // and 2.
  database->SetEntTypeModify(1, ktLoseCust);
  database->SetEntTypeModify(1, ktAddCust);
  EXPECT_EQ(database->EntTypeModifyCount(), 2);
  EXPECT_EQ(database->EntTypeModify(1), ktLoseCust);
  EXPECT_EQ(database->EntTypeModify(2), ktAddCust);
  // With two entries, 3 lies just past the end and 0 just before the start.
  EXPECT_THAT([&] { (void)database->EntTypeModify(3); }, RaisesError(9));
  EXPECT_THAT([&] { (void)database->EntTypeModify(0); }, RaisesError(9));
  database->EntTypeModifyClear();
  EXPECT_EQ(database->EntTypeModifyCount(), 0);
}

TEST(fwDatabaseTest, LateBoundCallersReachTheSameProperties) {
  const Ref<fwDatabase> database = New<fwDatabase>();
  // The name is given in lower case on purpose: members are matched by name without regard to
  // case.
  automation::PutProperty(*database, "syncconflictaction", automation::Variant(int32_t{fwRaiseConflict}));
  // The index 2 is passed while the list is empty, and the value still becomes entry 1, as the
  // read further down shows.
  automation::PutProperty(*database, "EntTypeModify", automation::Variant(int32_t{ktAddJobs}),
                          {automation::Variant(int16_t{2})});
  automation::PutProperty(*database, "IncludeVendors", automation::Variant(false));
  EXPECT_EQ(database->SyncConflictAction(), fwRaiseConflict);
  EXPECT_EQ(automation::Invoke(database, "EntTypeModify", {automation::Variant(int16_t{1})}).ToLong(), ktAddJobs);
  EXPECT_EQ(automation::Invoke(database, "VendorLastSyncDate").ToString(), kNeverSynchronisedText);
}

// Early-bound COM callers reach members by slot position, so a moved member would break them even
// though calls by name would still work.
TEST(fwDatabaseTest, MembersStandInTheOrderOfTheTypeLibrary) {
  std::vector<std::string> expected;
  // These are listed get before let, whereas the group after them runs let before get; the two
  // loops must not be merged.
  for (const char* variable :
       {"ArchiveFolderID", "XMLTrace", "CustCompanyMap", "CustPhoneMap", "CustAltPhoneMap", "CustEmailMap",
        "CustFaxMap", "CustContactMap", "CustAltContactMap", "CustBillToMap", "CustShipToMap", "CustNotesMap",
        "CustFullNameMap", "CustFileAs", "VendCompanyMap", "VendPhoneMap", "VendAltPhoneMap", "VendEmailMap",
        "VendFaxMap", "VendContactMap", "VendAltContactMap", "VendAddressMap", "VendNotesMap", "VendFullNameMap",
        "VendFileAs", "SyncRestrictPersonal", "SyncRestrictPrivate", "SyncFolderID", "SyncConflictAction",
        "SyncInitialPending"}) {
    expected.push_back(std::string(variable) + " get");
    expected.push_back(std::string(variable) + " let");
  }
  for (const char* property :
       {"ISActive", "FilePath", "CompanyName", "RootFolderID", "CustFolderID", "VendFolderID",
        "CustomerLastSyncDate", "VendorLastSyncDate", "LastSyncDate", "IncludeJobs", "IncludeCustomers",
        "IncludeVendors", "InitialRun", "DirtyFile", "CustMappingAltered", "VendMappingAltered", "EntTypeModify"}) {
    expected.push_back(std::string(property) + " let");
    expected.push_back(std::string(property) + " get");
  }
  expected.push_back("EntTypeModifyClear method");
  expected.push_back("EntTypeModifyCount get");
  // Compares the whole list, so an added, dropped or moved slot fails.
  EXPECT_EQ(test_support::SlotsOf(*New<fwDatabase>()), expected);
}

}  // namespace
}  // namespace pellamor::ombrise
