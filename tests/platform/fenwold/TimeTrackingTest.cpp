// Time entries in the product: their Ret element, the durations it takes and
// the form it keeps them in, refusals, a modify, queries by entity (the time
// entries' own filter) and by date macro, and a deletion.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/platform/fenwold/FenwoldTestSupport.h"

namespace pellamor::fenwold::test_support {
namespace time_tracking {
namespace {

using ::testing::ElementsAre;

// Requests to add, change, query and delete time entries are built from small text helpers, sent
// to the company, and their answers parsed for the fields to check. The entity and the duration
// are placed first in an add, and further elements follow as ready-made markup. The fixture adds
// the service item Repairs, which an entry can then refer to. Expected dates rest on a fixed today
// of 2024-03-14, which the default transaction date and the date macros both follow.
std::string AddEntry(std::string_view entity, std::string_view duration, std::string_view more = {}) {
  return Wrapped("TimeTrackingAddRq",
                 Wrapped("TimeTrackingAdd", Named("EntityRef", entity) + Wrapped("Duration", duration) + std::string(more)));
}

// The filters go in as they are, so callers pass finished elements. An empty string gives a query
// without filters, which selects all entries.
std::string Query(std::string_view filters) { return Wrapped("TimeTrackingQueryRq", filters); }

// The known company with a service item to work on.
class TimeTrackingTest : public KnownCompanyTest {
protected:
  // The add is checked here so that a refused item is reported at its source and not first as a
  // failed reference in a test.
  TimeTrackingTest() {
    const std::string answer =
        Send("<ItemServiceAddRq><ItemServiceAdd><Name>Repairs</Name><SalesOrPurchase><Price>40</Price>" +
             Named("AccountRef", "Wages") + "</SalesOrPurchase></ItemServiceAdd></ItemServiceAddRq>");
    EXPECT_EQ(Find(answer, "//@statusCode"), "0") << answer;
  }

  // Gives the durations in the order of the answer, so that a test can check the sorting as well
  // as the selection. Only direct children of the answer's root element are looked at.
  std::vector<std::string> Durations(std::string_view answer) {
    pugi::xml_document doc;
    doc.load_buffer(answer.data(), answer.size());
    std::vector<std::string> durations;
    // An entry without a Duration would still take its place in the list, as an empty string,
    // because child_value gives an empty text for a missing child.
    for (pugi::xml_node ret : doc.document_element().children("TimeTrackingRet"))
      durations.emplace_back(ret.child_value("Duration"));
    return durations;
  }
};

TEST_F(TimeTrackingTest, AnEntryKeepsItsFieldsInRetOrder) {
  // Notes is sent ahead of the references and TxnDate after them, so the order expected below
  // cannot be a mere echo of the request.
  const pugi::xml_document added = FirstRet(Send(AddEntry(
      "Dana Whitfield", "PT7H30M",
      "<Notes>Pump room</Notes>" + Named("CustomerRef", "Acme:Harbour Job") + Named("ItemServiceRef", "Repairs") +
          Named("ClassRef", "Retail") + Named("PayrollItemWageRef", "Hourly") + "<TxnDate>2024-03-12</TxnDate>" +
          "<IsBillable>true</IsBillable>")));
  // The node is only a handle into the document, so added has to live as long as ret is used.
  const pugi::xml_node ret = added.document_element();
  EXPECT_THAT(ChildTags(ret), ElementsAre("TxnID", "TimeCreated", "TimeModified", "EditSequence", "TxnNumber",
                                          "TxnDate", "EntityRef", "CustomerRef", "ItemServiceRef", "Duration",
                                          "ClassRef", "PayrollItemWageRef", "Notes", "IsBillable", "IsBilled"));
  // The hours are padded to two digits: 7H comes back as 07H.
  EXPECT_EQ(std::string(ret.child_value("Duration")), "PT07H30M");
  EXPECT_EQ(std::string(ret.child("CustomerRef").child_value("FullName")), "Acme:Harbour Job");
  EXPECT_EQ(std::string(ret.child_value("IsBillable")), "true");
  EXPECT_EQ(std::string(ret.child_value("IsBilled")), "false") << "no entry is billed when it is entered";

  // This entry leaves out the date and the billable flag to show what the product fills in.
  const pugi::xml_document plain = FirstRet(Send(AddEntry("Petty Cash", "PT45M")));
  EXPECT_EQ(std::string(plain.document_element().child_value("TxnDate")), "2024-03-14") << "the product's today";
  EXPECT_EQ(std::string(plain.document_element().child_value("IsBillable")), "false");
}

// Seconds are rounded to the nearest minute: PT29S becomes 0 minutes, while PT1H30M30S becomes 1
// hour 31. Minutes beyond 59 carry into hours, so PT90M is kept as PT01H30M. Two digits are the
// least width of the hours, not the most, as PT100H5M shows. The refused forms lack a number, lack
// the PT, use a fraction or lower case, or put minutes before hours.
TEST_F(TimeTrackingTest, DurationsOfHoursMinutesAndSecondsAreKeptInWholeMinutes) {
  const struct {
    const char* given;
    const char* kept;  // nullptr: refused
  } cases[] = {
      {"PT1H30M", "PT01H30M"}, {"PT90M", "PT01H30M"}, {"PT8H", "PT08H00M"},    {"PT1H30M0S", "PT01H30M"},
      {"PT0H45M", "PT00H45M"}, {"PT29S", "PT00H00M"}, {"PT100H5M", "PT100H05M"}, {"PT1H30M30S", "PT01H31M"},
      {"PT", nullptr},         {"1H30M", nullptr},    {"PT1.5H", nullptr},     {"pt1h", nullptr},
      {"PT30M1H", nullptr},
  };
  for (const auto& c : cases) {
    const std::string entry = AddEntry("Petty Cash", c.given);
    if (c.kept)
      EXPECT_EQ(Find(Send(entry), "//Duration"), c.kept) << c.given;
    else
      EXPECT_THAT([&] { Send(entry); }, RaisesError(processor_errors::MalformedRequest)) << c.given;
  }
}

TEST_F(TimeTrackingTest, AnEntryNeedsAnEntityAndADurationAndNamesWhatTheCompanyHolds) {
  const std::string dana = Named("EntityRef", "Dana Whitfield");
  // Each content holds one of the two required elements, so each request lacks exactly the other.
  for (const std::string& content : {dana, std::string("<Duration>PT1H</Duration>")})
    EXPECT_THAT([&] { Send(Wrapped("TimeTrackingAddRq", Wrapped("TimeTrackingAdd", content))); },
                RaisesError(processor_errors::MalformedRequest))
        << content;
  EXPECT_EQ(Find(Send(AddEntry("Nobody", "PT1H")), "//@statusCode"), "3140");
  // Wages exists, since the constructor uses it as an account, but a reference must name a record
  // of the right kind, here a service item.
  EXPECT_EQ(Find(Send(AddEntry("Dana Whitfield", "PT1H", Named("ItemServiceRef", "Wages"))), "//@statusCode"), "3140");
}

TEST_F(TimeTrackingTest, AModifyChangesTheEntryAndItsDuration) {
  const pugi::xml_document added = FirstRet(Send(AddEntry("Dana Whitfield", "PT2H", "<Notes>Survey</Notes>")));
  const pugi::xml_node ret = added.document_element();
  // The TxnID picks the entry, and the EditSequence is the one its add returned. Notes is left
  // out, and the check below expects it to be kept.
  const pugi::xml_document modified = FirstRet(Send(Wrapped(
      "TimeTrackingModRq", Wrapped("TimeTrackingMod", Wrapped("TxnID", ret.child_value("TxnID")) +
                                                          Wrapped("EditSequence", ret.child_value("EditSequence")) +
                                                          "<Duration>PT2H15M</Duration><IsBillable>true</IsBillable>"))));
  EXPECT_EQ(std::string(modified.document_element().child_value("Duration")), "PT02H15M");
  EXPECT_EQ(std::string(modified.document_element().child_value("Notes")), "Survey");
  EXPECT_EQ(std::string(modified.document_element().child_value("IsBillable")), "true");
}

TEST_F(TimeTrackingTest, QueriesSelectByEntityAndDateMacroAndADeletionRemovesTheEntry) {
  // The entries are added out of date order, so the orders expected below must come from sorting
  // by TxnDate. For Dana Whitfield that puts February's 2 hours before March's 1 hour.
  Send(AddEntry("Dana Whitfield", "PT1H", "<TxnDate>2024-03-14</TxnDate>"));
  Send(AddEntry("Dana Whitfield", "PT2H", "<TxnDate>2024-02-20</TxnDate>"));
  Send(AddEntry("Petty Cash", "PT3H", "<TxnDate>2024-03-13</TxnDate>"));
  EXPECT_THAT(Durations(Send(Query(Wrapped("TimeTrackingEntityFilter", Wrapped("FullName", "Dana Whitfield"))))),
              ElementsAre("PT02H00M", "PT01H00M")) << "by date";
  EXPECT_THAT(Durations(Send(Query("<TxnDateRangeFilter><DateMacro>Today</DateMacro></TxnDateRangeFilter>"))),
              ElementsAre("PT01H00M"));
  // The entry of 20 February drops out, and the one of 13 March comes before the one of the 14th.
  EXPECT_THAT(Durations(Send(Query("<TxnDateRangeFilter><DateMacro>ThisMonth</DateMacro></TxnDateRangeFilter>"))),
              ElementsAre("PT03H00M", "PT01H00M"));
  EXPECT_EQ(Count(Send(Query("<ModifiedDateRangeFilter><DateMacro>Today</DateMacro></ModifiedDateRangeFilter>")),
                  "//TimeTrackingRet"),
            3)
      << "all three were entered today";
  // One entry is dated in February, yet none is found: this filter goes by the time of
  // modification and not by TxnDate.
  EXPECT_EQ(Count(Send(Query("<ModifiedDateRangeFilter><DateMacro>LastMonth</DateMacro></ModifiedDateRangeFilter>")),
                  "//TimeTrackingRet"),
            0);
  // It does not matter which entry comes first, as only the number left is checked: three less one
  // is two.
  const std::string txnId = Find(Send(Query("<MaxReturned>1</MaxReturned>")), "//TxnID");
  EXPECT_EQ(Find(Send("<TxnDelRq><TxnDelType>TimeTracking</TxnDelType>" + Wrapped("TxnID", txnId) + "</TxnDelRq>"),
                 "//@statusCode"),
            "0");
  EXPECT_EQ(Count(Send(Query("")), "//TimeTrackingRet"), 2);
}

}  // namespace
}  // namespace time_tracking
}  // namespace pellamor::fenwold::test_support
