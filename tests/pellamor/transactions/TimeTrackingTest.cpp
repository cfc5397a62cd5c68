// A time entry: its add body and saved form, its tolerant reading of the
// duration, what its name setters take and refuse, the add-only gate of an
// entry read from the product, and its rules.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/lists/PayrollItems.h"
#include "pellamor/transactions/TimeTracking.h"
#include "platform/automation/ComError.h"
#include "tests/pellamor/base/RecordTableChecks.h"
#include "tests/pellamor/transactions/CompanyWithItems.h"
#include "tests/support/ComErrors.h"

namespace pellamor {
namespace time_tracking {
namespace {

using automation::Date;
using automation::New;
using automation::Ref;
using test_support::Body;
using test_support::BodyOf;
using test_support::EntriesOf;
using test_support::FromRet;
using test_support::Money;
using test_support::RaisesError;
using test_support::RaisesLibraryError;

// Exercises one time entry by itself, without its collection. Entries come from two sources: this
// answer of the product, parsed into a Clean entry, and FilledEntry, built through the setters and
// still New. Most tests then render the entry as an add body or a saved form and compare texts, so
// a field lost or reordered shows up. The state decides what the setters allow, which is why tests
// that change a loaded entry mark it as new first. Only the entity and the customer carry a ListID
// here, and several tests depend on that.
constexpr const char* kEntryRet =
    "<TimeTrackingRet><TxnID>7-1</TxnID><TimeCreated>2024-05-06T10:00:00</TimeCreated>"
    "<TimeModified>2024-05-06T11:00:00</TimeModified><EditSequence>9</EditSequence><TxnNumber>12</TxnNumber>"
    "<TxnDate>2024-05-06</TxnDate><EntityRef><ListID>3-1</ListID><FullName>Tom Ferris</FullName></EntityRef>"
    "<CustomerRef><ListID>2-1</ListID><FullName>Dana Whitfield</FullName></CustomerRef>"
    "<ItemServiceRef><FullName>Labor</FullName></ItemServiceRef><Rate>45.00</Rate><Duration>PT07H30M</Duration>"
    "<ClassRef><FullName>Retail</FullName></ClassRef><PayrollItemWageRef><FullName>Hourly</FullName>"
    "</PayrollItemWageRef><Notes>Pump room</Notes><IsBillable>true</IsBillable><IsBilled>false</IsBilled>"
    "<ItemRef><FullName>Labor</FullName></ItemRef></TimeTrackingRet>";

// The company of the transactions tests with a payroll wage item besides.
class TimeTrackingTest : public test_support::CompanyWithItemsTest {
protected:
  void SetUp() override {
    // The base company has to stand before the wage list is added to it. "Hourly" is the one wage
    // item given, the name both FilledEntry and kEntryRet use; "Salary" must stay out, as a later
    // test needs it unknown.
    CompanyWithItemsTest::SetUp();
    Hold(wages, "PayrollItemWage", {NamedRet("PayrollItemWage", "Hourly", "Hourly")});
  }

  // A New entry with every field the add writes, and a rate it never writes.
  Ref<TimeTracking> FilledEntry() {
    const auto entry = New<TimeTracking>();
    entry->SetTxnDate(Date::FromParts(2024, 5, 6));
    entry->SetEntity("Tom Ferris");
    entry->SetCustomer("Dana Whitfield");
    entry->SetItemService("Labor");
    entry->SetHours(1);
    // Ninety minutes on purpose: they are not carried into the hours, so the entry writes PT1H90M
    // and not PT2H30M.
    entry->SetMinutes(90);
    entry->SetClass("Retail");
    entry->SetPayrollItemWage("Hourly");
    entry->SetRate(Money("45"));
    entry->SetNotes("Pump room");
    entry->SetIsBillable(true);
    return entry;
  }

  automation::Ref<PayrollItemWages> wages = New<PayrollItemWages>();
};

// The order is the one the add writes, not the order of FilledEntry's setter calls: the class and
// the wage item follow the duration, for instance. No Rate element appears, though FilledEntry
// sets one.
constexpr const char* kFilledAddBody =
    "<TxnDate>2024-05-06</TxnDate><EntityRef><FullName>Tom Ferris</FullName></EntityRef>"
    "<CustomerRef><FullName>Dana Whitfield</FullName></CustomerRef><ItemServiceRef><FullName>Labor</FullName>"
    "</ItemServiceRef><Duration>PT1H90M</Duration><ClassRef><FullName>Retail</FullName></ClassRef>"
    "<PayrollItemWageRef><FullName>Hourly</FullName></PayrollItemWageRef><Notes>Pump room</Notes>"
    "<IsBillable>true</IsBillable>";

TEST_F(TimeTrackingTest, TheAddBodyWritesEveryFieldInTheProductsOrderButTheRate) {
  EXPECT_EQ(BodyOf(*FilledEntry(), Body::Add), kFilledAddBody);
  const auto plain = New<TimeTracking>();
  plain->SetTxnDate(Date::FromParts(2024, 5, 6));
  // Only references drop out when empty. The duration, notes and billable flag are written even
  // with their initial values, so a blank entry still sends PT0H0M.
  EXPECT_EQ(BodyOf(*plain, Body::Add),
            "<TxnDate>2024-05-06</TxnDate><Duration>PT0H0M</Duration><Notes></Notes><IsBillable>false</IsBillable>")
      << "a reference that names nothing is left out";
}

// The product's Ret: Clean, its references by their ListIDs where it gave
// them, its CollectionKey left for the collection to give.
TEST_F(TimeTrackingTest, AReadEntryIsCleanAndKeepsTheListIDsItWasGiven) {
  const auto entry = FromRet<TimeTracking>(kEntryRet);
  EXPECT_EQ(entry->ObjectState(), foObjectStateClean);
  EXPECT_EQ(entry->TxnId(), "7-1");
  // The TxnID is known by now, yet it is not used as the key of an entry read on its own.
  EXPECT_EQ(entry->CollectionKey(), "");
  EXPECT_EQ(entry->TxnNumber(), 12);
  EXPECT_EQ(entry->Entity(), "Tom Ferris");
  EXPECT_EQ(entry->Hours(), 7);
  EXPECT_EQ(entry->Minutes(), 30);
  // The text is rebuilt from the hours and minutes, so the zero padding of PT07H30M is gone.
  EXPECT_EQ(entry->Duration(), "PT7H30M");
  EXPECT_EQ(entry->Rate(), Money("45"));
  EXPECT_TRUE(entry->IsBillable());
  EXPECT_FALSE(entry->IsBilled());
  EXPECT_EQ(entry->ItemService(), "Labor") << "an element it does not know (ItemRef) is passed over";
  // Where a reference holds a ListID, the body names the record by it alone and leaves the
  // FullName out.
  const std::string body = BodyOf(*entry, Body::Add);
  EXPECT_NE(body.find("<EntityRef><ListID>3-1</ListID></EntityRef>"), std::string::npos) << body;
}

TEST_F(TimeTrackingTest, TheSavedFormKeepsEverythingTheReaderTakesTheRateToo) {
  test_support::ExpectTablesConsistent<TimeTracking>(kEntryRet);
  const auto saved = test_support::ReadSavedForm<TimeTracking>(test_support::SavedFormOf(FilledEntry()));
  EXPECT_EQ(BodyOf(*saved, Body::Add), kFilledAddBody);
  // The add body cannot show the rate, so it needs a check of its own after the round trip.
  EXPECT_EQ(saved->Rate(), Money("45"));
}

// Hours and minutes as the product may write them; a text the entry cannot
// read leaves them as they were and the read goes on.
TEST_F(TimeTrackingTest, TheDurationIsReadTolerantlyAndNeverFailsTheRead) {
  // Every entry starts at 3 hours and 3 minutes, so a row expecting 3, 3 is a text that was not
  // read. Those rows cover lower case, no parts at all, a missing PT, a fraction, minutes before
  // hours, and 40000, which is beyond the 32767 an int16_t holds.
  const struct {
    const char* text;
    int16_t hours;
    int16_t minutes;
  } cases[] = {
      {"PT7H30M", 7, 30}, {"PT07H05M", 7, 5},   {"PT8H", 8, 0},        {"PT45M", 0, 45},      {"PT1H30M0S", 1, 30},
      {"PT-1H15M", -1, 15}, {"PT0H90M", 0, 90}, {"pt2h15m", 3, 3},     {"PT", 3, 3},          {"2H", 3, 3},
      {"PT1.5H", 3, 3},   {"PT30M1H", 3, 3},    {"PT40000H", 3, 3},
  };
  for (const auto& c : cases) {
    const std::string ret = std::string("<TimeTrackingRet><TxnID>7-1</TxnID><Duration>") + c.text +
                            "</Duration><Notes>Read on</Notes></TimeTrackingRet>";
    const auto entry = New<TimeTracking>();
    // Starting from 3 and 3 tells "left alone" from "set to zero": PT8H must give 8 and 0, so a
    // part missing from a readable text becomes 0 and does not keep its old value.
    entry->SetHours(3);
    entry->SetMinutes(3);
    xmldom::Document document = xmldom::Document::New();
    ASSERT_TRUE(document.LoadXml(ret));
    // Parsed into the prepared entry directly, since FromRet makes an entry of its own and the
    // starting values would be lost.
    entry->ParseRet(document.DocumentElement());
    EXPECT_EQ(entry->Hours(), c.hours) << c.text;
    EXPECT_EQ(entry->Minutes(), c.minutes) << c.text;
    // Notes follows Duration in the text, so its value proves that the reader went on after a
    // duration it could not take.
    EXPECT_EQ(entry->Notes(), "Read on") << c.text;
  }
  const auto entry = FromRet<TimeTracking>(kEntryRet);
  // Unlike SetHours and SetMinutes, which a read entry refuses, SetDuration works on a Clean entry
  // and leaves it Clean.
  entry->SetDuration("PT2H15M");
  EXPECT_EQ(entry->Duration(), "PT2H15M");
  EXPECT_EQ(entry->ObjectState(), foObjectStateClean) << "the duration changes in any state, locally";
  // The same kind of text that a read passes over raises when it comes from a caller, and the
  // earlier value stays.
  EXPECT_THAT([&] { entry->SetDuration("two hours"); }, RaisesError(automation::errors::TypeMismatch));
  EXPECT_EQ(entry->Duration(), "PT2H15M");
}

// A name the company lacks raises its list's error, one of another kind a
// type mismatch; an empty name changes nothing but the wage item's.
TEST_F(TimeTrackingTest, TheNameSettersRaiseTheirListsErrorForANameTheCompanyLacks) {
  using Setter = void (TimeTracking::*)(const std::string&);
  // Each setter is paired with the error of its own list. The error is held by reference, so the
  // row refers to the library's object and not to a copy.
  const struct {
    Setter set;
    const char* name;
    const LibraryError& error;
  } unknown[] = {
      {&TimeTracking::SetEntity, "Nobody", errors::EntityDoesNotExist},
      {&TimeTracking::SetCustomer, "Nobody", errors::InvalidCustomer},
      {&TimeTracking::SetClass, "Nothing", errors::ClassCodeDoesNotExist},
      {&TimeTracking::SetItemService, "Nothing", errors::InvalidItem},
      {&TimeTracking::SetPayrollItemWage, "Salary", errors::ItemCodeDoesNotExist},
  };
  const auto entry = FilledEntry();
  const std::string before = BodyOf(*entry, Body::Add);
  for (const auto& c : unknown) {
    // The no-match answer is scripted again for each name, as each case is a lookup of its own.
    AnswerNoMatch();
    EXPECT_THAT([&] { ((*entry).*c.set)(c.name); }, RaisesLibraryError(c.error, "Pellamor:TimeTracking")) << c.name;
  }
  // No answer is scripted here: the failure is about the kind of the item and not its absence,
  // hence a type mismatch in place of InvalidItem.
  EXPECT_THAT([&] { entry->SetItemService("Freight"); }, RaisesError(automation::errors::TypeMismatch))
      << "an item that is no service";
  for (const Setter set : {&TimeTracking::SetEntity, &TimeTracking::SetCustomer, &TimeTracking::SetClass,
                           &TimeTracking::SetItemService})
    ((*entry).*set)("");
  // One comparison covers both groups: neither the refused names nor the four empty ones altered
  // the entry.
  EXPECT_EQ(BodyOf(*entry, Body::Add), before);
  // The wage item is the exception, as an empty name clears it.
  entry->SetPayrollItemWage("");
  EXPECT_EQ(entry->PayrollItemWage(), "");
}

// An entry loaded with the ListIDs of a save file and given another name is
// sent with that name, not with the record it named before; the name it
// already holds keeps its ListID.
TEST_F(TimeTrackingTest, ANewNameDropsTheListIDTheReferenceHeld) {
  const auto entry = test_support::ReadSavedForm<TimeTracking>(test_support::SavedFormOf(FromRet<TimeTracking>(kEntryRet)));
  // Marking the entry as new lets the setters accept changes while the ListIDs from the file stay
  // in its references.
  entry->MarkLoadedAsNew();
  entry->SetEntity("Harbour Estates");
  // This is the name the reference already holds, so ListID 2-1 survives and is still what gets
  // sent.
  entry->SetCustomer("Dana Whitfield");
  const std::string body = BodyOf(*entry, Body::Add);
  EXPECT_NE(body.find("<EntityRef><FullName>Harbour Estates</FullName></EntityRef>"), std::string::npos) << body;
  EXPECT_NE(body.find("<CustomerRef><ListID>2-1</ListID></CustomerRef>"), std::string::npos) << body;
}

TEST_F(TimeTrackingTest, AReadEntryRefusesEveryChangeTheProductKeepsAndAnyModify) {
  // Each change differs from what kEntryRet holds, such as false for a billable entry. The empty
  // wage name belongs here because it would clear the field; an empty entity would change nothing.
  const std::function<void(TimeTracking&)> changes[] = {
      [](TimeTracking& e) { e.SetTxnDate(Date::FromParts(2024, 6, 1)); },
      [](TimeTracking& e) { e.SetEntity("Harbour Estates"); },
      [](TimeTracking& e) { e.SetHours(2); },
      [](TimeTracking& e) { e.SetMinutes(2); },
      [](TimeTracking& e) { e.SetRate(Money("1")); },
      [](TimeTracking& e) { e.SetNotes("Other"); },
      [](TimeTracking& e) { e.SetIsBillable(false); },
      [](TimeTracking& e) { e.SetPayrollItemWage(""); },
  };
  for (const auto& change : changes) {
    // A fresh entry for each change, so that one setter's effect cannot hide another's.
    const auto entry = FromRet<TimeTracking>(kEntryRet);
    // The saved form is compared and not the add body, because it includes the rate that SetRate
    // tries to change.
    const std::string before = test_support::SavedFormOf(entry);
    EXPECT_THAT([&] { change(*entry); }, RaisesLibraryError(errors::FieldCannotBeModified, "TimeTracking"));
    EXPECT_EQ(test_support::SavedFormOf(entry), before);
    EXPECT_EQ(entry->ObjectState(), foObjectStateClean);
  }
  const auto entry = FromRet<TimeTracking>(kEntryRet);
  // The refusal comes while the body is written. Its expected source has a space after the colon,
  // unlike the name setters' "Pellamor:TimeTracking", and the field refusals above give plain
  // "TimeTracking".
  EXPECT_THAT([&] { BodyOf(*entry, Body::Modify); }, RaisesLibraryError(errors::ModifyNotAllowed, "Pellamor: TimeTracking"));
}

// Each Validate starts from an empty list: an entry whose add the product
// refused is validated afresh at the next commit.
TEST_F(TimeTrackingTest, ValidateEmptiesErrorsAndAsksForAnEntityTheCompanyHasAndADuration) {
  const auto entry = New<TimeTracking>();
  EXPECT_FALSE(entry->Validate());
  // Called twice on purpose: a list that was not emptied would hold two entries below. The entry
  // names no entity either, and that alone is no error.
  EXPECT_FALSE(entry->Validate());
  EXPECT_EQ(EntriesOf(*entry->Errors()),
            (std::vector<std::pair<int32_t, std::string>>{{errors::TimeTrackingNeedsDuration.number, "Hours/Minutes"}}));
  // A negative duration counts as given; 0 hours with -15 minutes passes.
  entry->SetMinutes(-15);
  EXPECT_TRUE(entry->Validate());
  EXPECT_EQ(entry->Errors()->Count(), 0);

  // SetEntity would refuse a name the company lacks, so the entry gets it from a saved form, which
  // is read without that check.
  const auto gone = test_support::ReadSavedForm<TimeTracking>(
      "<TimeTrackingQueryRs><TimeTrackingRet><EntityRef><FullName>Left Us</FullName></EntityRef>"
      "<Duration>PT1H0M</Duration></TimeTrackingRet></TimeTrackingQueryRs>");
  gone->MarkLoadedAsNew();
  // Validate looks the entity up again, and this is the answer it gets. With one hour on the
  // entry, the missing entity is the only error left.
  AnswerNoMatch();
  EXPECT_FALSE(gone->Validate());
  EXPECT_EQ(EntriesOf(*gone->Errors()),
            (std::vector<std::pair<int32_t, std::string>>{{errors::EntityDoesNotExist.number, "Entity"}}));
}

}  // namespace
}  // namespace time_tracking
}  // namespace pellamor
