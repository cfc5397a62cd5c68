// The report date macros as a table of today's dates and the periods they
// give, around the turns of a week, a quarter and a year.
#include "platform/system/DateMacros.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/system/Clock.h"

namespace pellamor::winsys {
namespace {

using automation::Date;

struct MacroCase {
  int32_t code;
  Date today;
  Date start;
  Date end;
};

Date D(int year, int month, int day) { return Date::FromParts(year, month, day); }

std::string Show(Date date) {
  const Date::Parts p = date.ToParts();
  return std::to_string(p.year) + "-" + std::to_string(p.month) + "-" + std::to_string(p.day);
}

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
    EXPECT_EQ(Show(period->start), Show(c.start)) << "macro " << c.code << " on " << Show(c.today);
    EXPECT_EQ(Show(period->end), Show(c.end)) << "macro " << c.code << " on " << Show(c.today);
  }
}

TEST(ReportDateMacrosTest, AllCustomAndUnknownCodesNameNoPeriod) {
  for (const int32_t code : {0, -3, ReportDateMacroAll, ReportDateMacroCustom, 26})
    EXPECT_FALSE(ReportDatePeriod(code, D(2024, 5, 15))) << code;
}

TEST(ReportDateMacrosTest, AddMonthsKeepsTheDayOrTakesTheMonthsLast) {
  EXPECT_EQ(Show(AddMonths(D(2024, 1, 31), 1)), "2024-2-29");
  EXPECT_EQ(Show(AddMonths(D(2024, 3, 15), -15)), "2022-12-15");
}

TEST(ReportDateMacrosTest, TodayIsTheClocksDateWithoutTime) {
  FakeClock clock(Date::FromParts(2024, 5, 15, 17, 45, 0));
  ScopedClock installed(clock);
  EXPECT_EQ(Today(), D(2024, 5, 15));
}

}  // namespace
}  // namespace pellamor::winsys
