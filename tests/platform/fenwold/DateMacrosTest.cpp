// The product's date macros: the span of every macro on one day with a
// fiscal year from November, the journal entries a query by each macro
// selects, the fiscal year's first month as the company record names it, and
// the refusal of a macro the product does not know.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fenwold/CompanyFile.h"
#include "platform/fenwold/DateMacros.h"
#include "platform/fenwold/RequestProcessor.h"
#include "platform/fenwold/Values.h"
#include "tests/platform/fenwold/FenwoldTestSupport.h"

namespace pellamor::fenwold::test_support {
namespace {

using automation::Date;

// A Wednesday; the fiscal year runs from November.
Date Today() { return Date::FromParts(2025, 2, 12, 15, 30, 0); }
// Months count from 1. From November the fiscal quarters begin in November, February, May and
// August, which sets them apart from the calendar quarters: today lies in February to April, not
// in January to March.
constexpr int kNovember = 11;

// Both days belong to the span, as Today shows with the same date on each side. They are
// YYYY-MM-DD text so that they compare directly with Shown and with the entry dates.
struct MacroSpan {
  const char* macro;
  const char* first;  // "" for an open side
  const char* last;
};

// The rows must keep the order of DateMacroNames(), which a test compares with them. Weeks run
// from Sunday to Saturday, so Wednesday 2025-02-12 lies in 02-09 to 02-15. A Last...ToDate span
// begins with the previous period and ends today: LastMonthToDate is 2025-01-01 to 2025-02-12.
// NextFourWeeks begins tomorrow and ends 28 days after that, on 2025-03-13.
constexpr MacroSpan kSpans[] = {
    {"All", "", ""},
    {"Today", "2025-02-12", "2025-02-12"},
    {"Yesterday", "2025-02-11", "2025-02-11"},
    {"ThisWeek", "2025-02-09", "2025-02-15"},
    {"ThisWeekToDate", "2025-02-09", "2025-02-12"},
    {"ThisMonth", "2025-02-01", "2025-02-28"},
    {"ThisMonthToDate", "2025-02-01", "2025-02-12"},
    {"ThisQuarter", "2025-01-01", "2025-03-31"},
    {"ThisQuarterToDate", "2025-01-01", "2025-02-12"},
    {"ThisYear", "2025-01-01", "2025-12-31"},
    {"ThisYearToDate", "2025-01-01", "2025-02-12"},
    {"ThisFiscalQuarter", "2025-02-01", "2025-04-30"},
    {"ThisFiscalQuarterToDate", "2025-02-01", "2025-02-12"},
    {"ThisFiscalYear", "2024-11-01", "2025-10-31"},
    {"ThisFiscalYearToDate", "2024-11-01", "2025-02-12"},
    {"LastWeek", "2025-02-02", "2025-02-08"},
    {"LastWeekToDate", "2025-02-02", "2025-02-12"},
    {"LastMonth", "2025-01-01", "2025-01-31"},
    {"LastMonthToDate", "2025-01-01", "2025-02-12"},
    {"LastQuarter", "2024-10-01", "2024-12-31"},
    {"LastQuarterToDate", "2024-10-01", "2025-02-12"},
    {"LastYear", "2024-01-01", "2024-12-31"},
    {"LastYearToDate", "2024-01-01", "2025-02-12"},
    {"LastFiscalQuarter", "2024-11-01", "2025-01-31"},
    {"LastFiscalQuarterToDate", "2024-11-01", "2025-02-12"},
    {"LastFiscalYear", "2023-11-01", "2024-10-31"},
    {"LastFiscalYearToDate", "2023-11-01", "2025-02-12"},
    {"NextWeek", "2025-02-16", "2025-02-22"},
    {"NextFourWeeks", "2025-02-13", "2025-03-13"},
    {"NextMonth", "2025-03-01", "2025-03-31"},
    {"NextQuarter", "2025-04-01", "2025-06-30"},
    {"NextYear", "2026-01-01", "2026-12-31"},
    {"NextFiscalQuarter", "2025-05-01", "2025-07-31"},
    {"NextFiscalYear", "2025-11-01", "2026-10-31"},
};

// A missing day becomes "", the table's mark for an open side, so open and dated ends are compared
// in the same way.
std::string Shown(const std::optional<Date>& day) { return day ? FormatDate(*day) : ""; }

TEST(DateMacros, EachNamesItsSpanAroundToday) {
  std::vector<std::string> named;
  for (const MacroSpan& row : kSpans) {
    named.emplace_back(row.macro);
    const auto span = SpanOfDateMacro(row.macro, Today(), kNovember);
    // Stops the test here, because the lines below read through the optional.
    ASSERT_TRUE(span) << row.macro;
    EXPECT_EQ(Shown(span->first), row.first) << row.macro;
    EXPECT_EQ(Shown(span->last), row.last) << row.macro;
  }
  // Compares order and number as well as names, so a macro added to DateMacroNames() needs a row
  // at the same place in the table.
  EXPECT_THAT(named, ::testing::ElementsAreArray(DateMacroNames()));
  EXPECT_FALSE(SpanOfDateMacro("ThisDecade", Today(), kNovember));
  // Case counts: "Today" is known and "today" is not.
  EXPECT_FALSE(SpanOfDateMacro("today", Today(), kNovember));
}

TEST(DateMacros, FiscalPeriodsFollowTheFirstFiscalMonth) {
  // Today is in February, so a fiscal year from March began in 2024 and ends on 2025-02-28. Its
  // quarters begin in March, June, September and December; today lies in the one from December,
  // which makes September to November 2024 the last one. From December, the current year runs to
  // November 2025 and the next begins on 2025-12-01.
  const struct {
    int firstMonth;
    const char* macro;
    const char* first;
    const char* last;
  } cases[] = {
      {1, "ThisFiscalYear", "2025-01-01", "2025-12-31"},
      {1, "ThisFiscalQuarter", "2025-01-01", "2025-03-31"},
      {2, "ThisFiscalQuarter", "2025-02-01", "2025-04-30"},
      {3, "ThisFiscalYear", "2024-03-01", "2025-02-28"},
      {3, "LastFiscalQuarter", "2024-09-01", "2024-11-30"},
      {12, "NextFiscalYear", "2025-12-01", "2026-11-30"},
  };
  for (const auto& c : cases) {
    const auto span = SpanOfDateMacro(c.macro, Today(), c.firstMonth);
    ASSERT_TRUE(span);
    EXPECT_EQ(Shown(span->first), c.first) << c.macro << " from month " << c.firstMonth;
    EXPECT_EQ(Shown(span->last), c.last) << c.macro << " from month " << c.firstMonth;
  }
}

// Entries dated on the days where the spans begin and end, and beside them,
// each with its date as its RefNumber.
constexpr const char* kEntryDates[] = {
    "2023-10-31", "2023-11-01", "2024-10-31", "2024-11-01", "2024-12-31", "2025-01-01", "2025-01-31",
    "2025-02-01", "2025-02-08", "2025-02-09", "2025-02-11", "2025-02-12", "2025-02-13", "2025-02-15",
    "2025-02-16", "2025-03-13", "2025-03-14", "2025-04-30", "2025-05-01", "2025-07-31", "2025-08-01",
    "2025-10-31", "2025-11-01", "2026-10-31", "2026-11-01",
};

// Runs the same spans through whole queries, with the clock fixed on Today() and one entry for
// each date in kEntryDates.
class DateMacroQueriesTest : public KnownCompanyTest {
protected:
  DateMacroQueriesTest() {
    // Entries are added in ascending date order, the order in which the tests list the RefNumbers
    // they expect.
    for (const char* date : kEntryDates)
      Send("<JournalEntryAddRq><JournalEntryAdd><TxnDate>" + std::string(date) + "</TxnDate><RefNumber>" + date +
           "</RefNumber><JournalDebitLine><AccountRef><FullName>Wages</FullName></AccountRef><Amount>1</Amount>"
           "</JournalDebitLine><JournalCreditLine><AccountRef><FullName>Checking</FullName></AccountRef>"
           "<Amount>1</Amount></JournalCreditLine></JournalEntryAdd></JournalEntryAddRq>");
  }

  // The RefNumbers of the entries a query by the macro answers, in order.
  std::vector<std::string> Selected(std::string_view macro) {
    return RefNumbers(Send("<JournalEntryQueryRq><TxnDateRangeFilter><DateMacro>" + std::string(macro) +
                           "</DateMacro></TxnDateRangeFilter></JournalEntryQueryRq>"));
  }

  // Takes the whole FirstMonthFiscalYear element, or an empty string for a company record that
  // names no month.
  void SetFirstFiscalMonth(const std::string& month) {
    {
      // Lives in a block of its own so that the file is closed again before the session is
      // reopened.
      CompanyFile file(CompanyPath());
      file.SetCompanyRet("<CompanyRet><CompanyName>Harbour Lights</CompanyName>" + month + "</CompanyRet>");
    }
    Reopen();
  }

  // Has to come before onToday_, which is constructed from it.
  winsys::FakeClock today_{Today()};
  winsys::ScopedClock onToday_{today_};
};

TEST_F(DateMacroQueriesTest, AQueryByAMacroSelectsTheEntriesDatedInItsSpan) {
  SetFirstFiscalMonth("<FirstMonthFiscalYear>November</FirstMonthFiscalYear>");
  for (const MacroSpan& row : kSpans) {
    std::vector<std::string> within;
    // The loop variable is a std::string so that >= and <= compare text. For ThisWeek, 2025-02-09
    // to 2025-02-15, it picks 02-09, 02-11, 02-12, 02-13 and 02-15, and leaves out 02-08 and 02-16
    // on either side.
    for (const std::string date : kEntryDates)
      if ((*row.first == '\0' || date >= row.first) && (*row.last == '\0' || date <= row.last))
        within.push_back(date);
    EXPECT_EQ(Selected(row.macro), within) << row.macro;
  }
}

TEST_F(DateMacroQueriesTest, TheFiscalYearBeginsInJanuaryWhenTheCompanyNamesNoMonth) {
  const std::vector<std::string> calendarYear = {"2025-01-01", "2025-01-31", "2025-02-01", "2025-02-08",
                                                 "2025-02-09", "2025-02-11", "2025-02-12"};
  // The record is written without the month element, and the product then falls back to month 1,
  // so the fiscal year to date equals the calendar year to date.
  SetFirstFiscalMonth("");
  EXPECT_EQ(Selected("ThisFiscalYearToDate"), calendarYear);
  EXPECT_EQ(CompanyFile(CompanyPath()).FirstMonthOfFiscalYear(), 1);
  SetFirstFiscalMonth("<FirstMonthFiscalYear>November</FirstMonthFiscalYear>");
  EXPECT_EQ(CompanyFile(CompanyPath()).FirstMonthOfFiscalYear(), kNovember);
  // The fiscal year holding February 2025 began the November before, so the earliest entry
  // selected is from 2024.
  EXPECT_EQ(Selected("ThisFiscalYearToDate").front(), "2024-11-01");
}

TEST_F(DateMacroQueriesTest, AMacroTheProductDoesNotKnowOrOneBesideDatesIsRefused) {
  // The last two filters use a known macro, so they are refused for what stands beside it: a date,
  // or a second macro.
  for (const char* filter : {"<DateMacro>ThisDecade</DateMacro>", "<DateMacro></DateMacro>",
                             "<FromTxnDate>2025-01-01</FromTxnDate><DateMacro>Today</DateMacro>",
                             "<DateMacro>Today</DateMacro><DateMacro>Today</DateMacro>"})
    EXPECT_THAT([&] {
      Send("<JournalEntryQueryRq><TxnDateRangeFilter>" + std::string(filter) +
           "</TxnDateRangeFilter></JournalEntryQueryRq>");
    }, RaisesError(processor_errors::MalformedRequest)) << filter;
  // The modification dates take no macro.
  EXPECT_THAT([&] {
    // Today is a known macro and stands alone here, so neither its name nor a date beside it
    // accounts for the refusal.
    Send("<JournalEntryQueryRq><ModifiedDateRangeFilter><DateMacro>Today</DateMacro></ModifiedDateRangeFilter>"
         "</JournalEntryQueryRq>");
  }, RaisesError(processor_errors::MalformedRequest));
}

}  // namespace
}  // namespace pellamor::fenwold::test_support
