// The time entries' collection against a scripted processor: what Add gives
// and refuses, the add request byte for byte, the members' keys through a
// commit that skips the Clean ones, a refused entry validated afresh, and
// the queries' elements.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/transactions/TimeTrackings.h"
#include "platform/automation/ComError.h"
#include "tests/pellamor/core/CoreTestSupport.h"
#include "tests/pellamor/transactions/CompanyWithItems.h"
#include "tests/pellamor/transactions/Fixtures.h"

namespace pellamor {
namespace time_trackings {
namespace {

using automation::ComError;
using automation::Date;
using automation::New;
using automation::Ref;
using automation::Variant;
using test_support::ProductAnswer;
using test_support::ErrorNumbers;
using test_support::Fixture;
using test_support::MessagesIn;
using test_support::Money;
using test_support::Refusal;
using test_support::ResponseOf;
using test_support::StatusElement;

// The product's answer to the add of the entry at a position.
ProductAnswer AddAnswer(const std::string& requestID, const std::string& txnId) {
  // The requestID ties this answer to the member at that position in the collection. The other
  // values are fixed, whatever the entry sent, so the tests tell answers apart by TxnID.
  return {.message = "TimeTrackingAddRs",
          .ret = "<TimeTrackingRet><TxnID>" + txnId +
                 "</TxnID><EditSequence>2</EditSequence><TxnDate>2024-05-06</TxnDate><Duration>PT01H30M</Duration>"
                 "</TimeTrackingRet>",
          .requestID = requestID};
}

// Gives each test an empty master collection over the company with items. Tests script the
// processor's answers first and then call the collection, reading back what was sent from the
// processor's list of calls.
class TimeTrackingsTest : public test_support::CompanyWithItemsTest {
protected:
  void SetUp() override {
    CompanyWithItemsTest::SetUp();
    // Add raises MasterOnly on a collection that is not the master, as the first test shows with a
    // second collection.
    entries->SetIsMaster(true);
  }

  Ref<TimeTrackings> entries = New<TimeTrackings>();
};

TEST_F(TimeTrackingsTest, AddSetsEveryFieldOrAddsNothing) {
  const Ref<TimeTracking> entry = entries->Add({.DurationHours = 1, .DurationMinutes = 30, .Entity = "Tom Ferris",
                                                .TxnDate = Date::FromParts(2024, 5, 6), .Customer = "Dana Whitfield",
                                                .ServiceItem = "Labor", .Rate = Money("45"), .Class = "Retail",
                                                .Notes = "Pump room", .IsBillable = true});
  EXPECT_EQ(entry->Duration(), "PT1H30M");
  EXPECT_EQ(entry->Rate(), Money("45"));
  EXPECT_EQ(entry->ObjectState(), foObjectStateNew);
  // Add takes no argument here: an entry needs neither a duration nor an entity to join, since
  // those are questions for Validate.
  const Ref<TimeTracking> blank = entries->Add();
  EXPECT_NE(blank->TxnDate(), Date()) << "today for a date of 0";
  EXPECT_EQ(entries->Count(), 2);

  // Meant for the unknown entity on the next line. "Freight" after it fails for being no service
  // item.
  AnswerNoMatch();
  EXPECT_THROW(entries->Add({.DurationHours = 1, .DurationMinutes = 0, .Entity = "Nobody"}), ComError);
  EXPECT_THROW(entries->Add({.DurationHours = 1, .DurationMinutes = 0, .ServiceItem = "Freight"}), ComError);
  // Still the two entries from above, so an entry joins only once its setters have all accepted
  // their values.
  EXPECT_EQ(entries->Count(), 2) << "a refused setter adds nothing";
  // Caught by hand to read both the number and the source. The source is "TimeTracking", the
  // entry's name and not the collection's.
  try {
    New<TimeTrackings>()->Add();
    ADD_FAILURE() << "a collection that is not the master added";
  } catch (const ComError& error) {
    EXPECT_EQ(error.Number(), errors::MasterOnly.number);
    EXPECT_EQ(error.Source(), "TimeTracking");
  }
}

TEST_F(TimeTrackingsTest, TheAddRequestIsTheGoldenOneByteForByte) {
  // The ampersand in the notes is there because XML cannot carry it bare, so the request compared
  // below also covers escaping.
  const Ref<TimeTracking> entry = entries->Add({.DurationHours = 1, .DurationMinutes = 30, .Entity = "Tom Ferris",
                                                .TxnDate = Date::FromParts(2024, 5, 6), .Customer = "Dana Whitfield",
                                                .ServiceItem = "Labor", .Rate = Money("45"), .Class = "Retail",
                                                .Notes = "Pump room & yard", .IsBillable = true});
  // Scripted before the commit that consumes it; "1" is the position of the only entry.
  processor->Answer(ResponseOf(AddAnswer("1", "7-1")));
  EXPECT_EQ(entries->Commit(), 0);
  ASSERT_EQ(processor->Calls().size(), 1u);
  EXPECT_EQ(processor->Calls()[0].request, Fixture("time-tracking-add-request.xml"));
  // The caller's own reference sees the new state and the TxnID, so the commit updates the member
  // itself and does not put another object in its place.
  EXPECT_EQ(entry->ObjectState(), foObjectStateClean);
  EXPECT_EQ(entry->TxnId(), "7-1");
}

// New, Clean, New: two adds under requestIDs 1 and 3, every member keyed by
// its position. An entry the product refused is validated afresh at the next
// commit and sent again.
TEST_F(TimeTrackingsTest, ACommitSendsTheNewEntriesUnderTheirPositionsAndTriesARefusedOneAgain) {
  const Ref<TimeTracking> first = entries->Add({.DurationHours = 1, .DurationMinutes = 0});
  processor->Answer(ResponseOf(
      "<TimeTrackingQueryRs statusCode=\"0\" statusSeverity=\"Info\" statusMessage=\"Status OK\"><TimeTrackingRet>"
      "<TxnID>7-9</TxnID><Duration>PT2H0M</Duration></TimeTrackingRet></TimeTrackingQueryRs>"));
  // The lookup adds what it read as a Clean member, which takes position 2 between the two New
  // ones.
  ASSERT_NE(entries->GetByTxnID("7-9"), nullptr);
  const Ref<TimeTracking> third = entries->Add({.DurationHours = 0, .DurationMinutes = 20});
  // One answer per entry sent: position 1 is accepted and position 3 refused, with nothing for 2.
  processor->Answer(ResponseOf({AddAnswer("1", "7-1"), Refusal("TimeTrackingAddRs", "3", "3140", "No such item")}));
  // One refused add gives 1; the later commit, with nothing refused, gives 0.
  EXPECT_EQ(entries->Commit2(), 1);
  const std::string request = MessagesIn(processor->Calls().back().request);
  EXPECT_NE(request.find("<TimeTrackingAddRq requestID = \"1\">"), std::string::npos) << request;
  EXPECT_NE(request.find("<TimeTrackingAddRq requestID = \"3\">"), std::string::npos) << request;
  // Skipping the Clean entry leaves a gap in the numbering; the third entry is not renumbered to
  // 2.
  EXPECT_EQ(request.find("requestID = \"2\""), std::string::npos) << "the Clean entry is not sent";
  // The Clean member gets its position as key too, although it was not sent.
  for (int32_t position = 1; position <= 3; ++position)
    EXPECT_EQ(entries->Item(Variant(position))->CollectionKey(), std::to_string(position));
  EXPECT_EQ(first->ObjectState(), foObjectStateClean);
  // The entry's error carries the library's ProductRefused number and not the product's 3140; the
  // product's own text is kept as the description.
  ASSERT_EQ(ErrorNumbers(*third->Errors()), std::vector<int32_t>{errors::ProductRefused.number});
  EXPECT_EQ(third->Errors()->Item(Variant(1))->Description(), "No such item");

  // The first entry is Clean by now, so only the third is left to send, still under its position
  // 3. Its old error does not hold it back, because validation empties the list first.
  processor->Answer(ResponseOf(AddAnswer("3", "7-3")));
  EXPECT_EQ(entries->Commit2(), 0);
  EXPECT_EQ(third->TxnId(), "7-3");
}

// Each query's elements in its order: no IncludeLineItems, the entries' own
// entity filter, and MaxReturned where it is given, GetAll's too.
TEST_F(TimeTrackingsTest, EachQueryWritesItsElementsInItsOrder) {
  using Names = automation::BoundedArray<std::string>;
  // Each row gives the exact elements expected inside the query. A MaxReturned of 0 writes no
  // element, an empty start date leaves only ToTxnDate, and IncludeLineItems is ignored even when
  // a caller asks for it.
  const struct {
    const char* name;
    std::function<void(TimeTrackings&)> query;
    std::string elements;
  } cases[] = {
      {"GetAll", [](TimeTrackings& t) { t.GetAll(); }, ""},
      {"GetAll at most 50", [](TimeTrackings& t) { t.GetAll({.MaxReturned = 50}); }, "<MaxReturned>50</MaxReturned>"},
      {"GetByDateMacro", [](TimeTrackings& t) { t.GetByDateMacro(ThisWeekToDate, false, {.MaxReturned = 0}); },
       "<TxnDateRangeFilter><DateMacro>ThisWeekToDate</DateMacro></TxnDateRangeFilter>"},
      {"GetByDateMacro modified", [](TimeTrackings& t) { t.GetByDateMacro(LastMonth, true, {.MaxReturned = 5}); },
       "<MaxReturned>5</MaxReturned><ModifiedDateRangeFilter><DateMacro>LastMonth</DateMacro></"
       "ModifiedDateRangeFilter>"},
      {"GetByDateSpan", [](TimeTrackings& t) { t.GetByDateSpan(Date(), Date::FromParts(2024, 5, 31), false); },
       "<TxnDateRangeFilter><ToTxnDate>2024-05-31</ToTxnDate></TxnDateRangeFilter>"},
      {"GetByEntity",
       [](TimeTrackings& t) {
         // Zero means the query ran, not that nothing matched; bad lists return an error number,
         // as the next test shows.
         EXPECT_EQ(t.GetByEntity(Names{"A", "B"}, false), 0);
       },
       "<TimeTrackingEntityFilter><FullName>A</FullName><FullName>B</FullName></TimeTrackingEntityFilter>"},
      {"GetByEntity with children", [](TimeTrackings& t) { t.GetByEntity(Names{"A"}, true); },
       "<TimeTrackingEntityFilter><FullNameWithChildren>A</FullNameWithChildren></TimeTrackingEntityFilter>"},
      {"GetByTxnID", [](TimeTrackings& t) { t.GetByTxnID("7-3", {.IncludeLineItems = true}); }, "<TxnID>7-3</TxnID>"},
      {"GetBySingleEntity", [](TimeTrackings& t) { EXPECT_EQ(t.GetBySingleEntity("Tom", false), 0); },
       "<TimeTrackingEntityFilter><FullName>Tom</FullName></TimeTrackingEntityFilter>"},
  };
  ExpectQueriesAsk(*entries, "TimeTracking", cases);
}

TEST_F(TimeTrackingsTest, GetByEntityRefusesABadListBeforeSendingAndReturnsZeroAfterAQuery) {
  using Names = automation::BoundedArray<std::string>;
  // The error number is the return value and nothing is thrown, so a caller has to check it.
  EXPECT_EQ(entries->GetByEntity(Names(), false), errors::EmptyArray.number);
  // Asking for children works with a single name only; two names with the flag set are refused.
  EXPECT_EQ(entries->GetByEntity(Names{"A", "B"}, true), errors::OneNameWithChildren.number);
  EXPECT_EQ(entries->Errors()->Item(Variant(1))->Field(), "TimeTracking");
  // Both refusals come before any request, so no answer had to be scripted for them.
  EXPECT_TRUE(processor->Calls().empty());
  processor->Answer(ResponseOf(
      "<TimeTrackingQueryRs statusCode=\"0\" statusSeverity=\"Info\" statusMessage=\"Status OK\"><TimeTrackingRet>"
      "<TxnID>7-9</TxnID><Duration>PT2H0M</Duration></TimeTrackingRet></TimeTrackingQueryRs>"));
  // One entry was read and the result is still 0; the number of entries comes from Count.
  EXPECT_EQ(entries->GetByEntity(Names{"Tom Ferris"}, false), 0);
  EXPECT_EQ(entries->Count(), 1);
}

}  // namespace
}  // namespace time_trackings
}  // namespace pellamor
