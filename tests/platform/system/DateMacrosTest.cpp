// The date macros: the span of every name on one day with a fiscal year
// from November, the fiscal periods from other first months, and the report
// macros by their codes as a table of today's dates and the periods they
// give, around the turns of a week, a quarter and a year.
#include "platform/system/DateMacros.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/automation/Format.h"
#include "platform/system/Clock.h"
#include "tests/platform/system/DateMacroSpans.h"

namespace pellamor::winsys {
namespace {

using automation::Date;
using test_support::kNovember;
using test_support::kNovemberSpans;
using test_support::MacroSpan;
using test_support::MacroToday;

// An open side gives "", the same text the span tables use for it, so open and dated ends compare
// alike. A plain Date converts to the optional, which lets the report tests pass theirs too.
std::string Shown(const std::optional<Date>& day) { return day ? automation::FormatDate(*day, "yyyy-mm-dd") : ""; }

TEST(DateMacros, EachNamesItsSpanAroundToday) {
  std::vector<std::string> named;
  for (const MacroSpan& row : kNovemberSpans) {
    named.emplace_back(row.macro);
    const auto span = SpanOfDateMacro(row.macro, MacroToday(), kNovember);
    // Stops the test here, since the lines below look into the optional and must not do so when it
    // is empty.
    ASSERT_TRUE(span) << row.macro;
    EXPECT_EQ(Shown(span->first), row.first) << row.macro;
    EXPECT_EQ(Shown(span->last), row.last) << row.macro;
  }
  // ElementsAreArray compares in order, so the table and DateMacroNames() must list the same
  // macros in the same sequence. A macro added to one alone, or at another place, fails here.
  EXPECT_THAT(named, ::testing::ElementsAreArray(DateMacroNames()));
  EXPECT_FALSE(SpanOfDateMacro("ThisDecade", MacroToday(), kNovember));
  // Names are matched with their case: "Today" is in the table, "today" names nothing.
  EXPECT_FALSE(SpanOfDateMacro("today", MacroToday(), kNovember));
}

// Today is 12 February 2025 in each row. With a first month of 3, February still belongs to the
// year begun on 2024-03-01, which ends on 2025-02-28; its running quarter is December to February,
// so the last one is September to November 2024. With 12, the running year began in December 2024
// and the next begins on 2025-12-01.
TEST(DateMacros, FiscalPeriodsFollowTheFirstFiscalMonth) {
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
    const auto span = SpanOfDateMacro(c.macro, MacroToday(), c.firstMonth);
    ASSERT_TRUE(span);
    EXPECT_EQ(Shown(span->first), c.first) << c.macro << " from month " << c.firstMonth;
    EXPECT_EQ(Shown(span->last), c.last) << c.macro << " from month " << c.firstMonth;
  }
}

// Each row carries its own today, because one code is tried on several days: code 14 gives
// February from 31 March and the December of the year before from 10 January. Both ends belong to
// the period.
struct MacroCase {
  int32_t code;
  Date today;
  Date start;
  Date end;
};

Date D(int year, int month, int day) { return Date::FromParts(year, month, day); }

// Weeks run from Sunday to Saturday, so code 3 on Sunday 2024-11-03 starts on that day itself.
// Code 21 starts tomorrow and ends 28 days after its start: from 20 December that is 21 December
// to 18 January. Code 23 on 3 November crosses into the first quarter of 2025.
TEST(ReportDateMacrosTest, EachMacroGivesItsPeriodOnTheDayItIsComputed) {
  // 2024-05-15 is a Wednesday; 2024-02-20 a Tuesday; 2024-11-03 and
  // 2024-03-31 are Sundays.
  const MacroCase cases[] = {
      {2, D(2024, 5, 15), D(2024, 5, 15), D(2024, 5, 15)},
      {3, D(2024, 5, 15), D(2024, 5, 12), D(2024, 5, 18)},
      {3, D(2024, 11, 3), D(2024, 11, 3), D(2024, 11, 9)},
      {4, D(2024, 5, 15), D(2024, 5, 12), D(2024, 5, 15)},
      {5, D(2024, 2, 20), D(2024, 2, 1), D(2024, 2, 29)},
      {6, D(2024, 5, 15), D(2024, 5, 1), D(2024, 5, 15)},
      {7, D(2024, 5, 15), D(2024, 4, 1), D(2024, 6, 30)},
      {8, D(2024, 5, 15), D(2024, 4, 1), D(2024, 5, 15)},
      {9, D(2024, 5, 15), D(2024, 1, 1), D(2024, 12, 31)},
      {10, D(2024, 5, 15), D(2024, 1, 1), D(2024, 5, 15)},
      {11, D(2024, 3, 1), D(2024, 2, 29), D(2024, 2, 29)},
      {12, D(2024, 5, 15), D(2024, 5, 5), D(2024, 5, 11)},
      {13, D(2024, 5, 15), D(2024, 5, 5), D(2024, 5, 15)},
      {14, D(2024, 3, 31), D(2024, 2, 1), D(2024, 2, 29)},
      {14, D(2024, 1, 10), D(2023, 12, 1), D(2023, 12, 31)},
      {15, D(2024, 5, 15), D(2024, 4, 1), D(2024, 5, 15)},
      {16, D(2024, 2, 20), D(2023, 10, 1), D(2023, 12, 31)},
      {17, D(2024, 5, 15), D(2024, 1, 1), D(2024, 5, 15)},
      {18, D(2024, 5, 15), D(2023, 1, 1), D(2023, 12, 31)},
      {19, D(2024, 5, 15), D(2023, 1, 1), D(2024, 5, 15)},
      {20, D(2024, 5, 15), D(2024, 5, 19), D(2024, 5, 25)},
      {21, D(2024, 12, 20), D(2024, 12, 21), D(2025, 1, 18)},
      {22, D(2024, 12, 20), D(2025, 1, 1), D(2025, 1, 31)},
      {23, D(2024, 11, 3), D(2025, 1, 1), D(2025, 3, 31)},
      {24, D(2024, 5, 15), D(2025, 1, 1), D(2025, 12, 31)},
  };
  for (const MacroCase& c : cases) {
    const auto period = ReportDatePeriod(c.code, c.today);
    ASSERT_TRUE(period) << c.code;
    // Both sides go through Shown, so a failure prints readable dates and a time of day plays no
    // part.
    EXPECT_EQ(Shown(period->start), Shown(c.start)) << "macro " << c.code << " on " << Shown(c.today);
    EXPECT_EQ(Shown(period->end), Shown(c.end)) << "macro " << c.code << " on " << Shown(c.today);
  }
}

// Such a code is answered with an empty optional and not with an exception, which would fail the
// test. The table above tries the codes from 2 to 24.
TEST(ReportDateMacrosTest, AllCustomAndUnknownCodesNameNoPeriod) {
  for (const int32_t code : {0, -3, ReportDateMacroAll, ReportDateMacroCustom, 26})
    EXPECT_FALSE(ReportDatePeriod(code, D(2024, 5, 15))) << code;
}

TEST(DateMacros, AddMonthsKeepsTheDayOrTakesTheMonthsLast) {
  // February 2024 has no 31st, so the day falls back to the 29th, the last of that leap month.
  EXPECT_EQ(Shown(AddMonths(D(2024, 1, 31), 1)), "2024-02-29");
  // Going back must borrow years: twelve months lead from March 2024 to March 2023, three more to
  // December 2022.
  EXPECT_EQ(Shown(AddMonths(D(2024, 3, 15), -15)), "2022-12-15");
}

TEST(DateMacros, TodayIsTheClocksDateWithoutTime) {
  FakeClock clock(Date::FromParts(2024, 5, 15, 17, 45, 0));
  // Declared after the fake, so it is destroyed first and the installed clock never outlives its
  // object.
  ScopedClock installed(clock);
  EXPECT_EQ(Today(), D(2024, 5, 15));
}

}  // namespace
}  // namespace pellamor::winsys
