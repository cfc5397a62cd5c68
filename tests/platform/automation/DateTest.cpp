/*
 * Checks how dates convert between calendar parts and serial numbers, through tables of cases.
 * Serial 0 is 1899-12-30; the whole part counts days and the fraction is the time of day, which
 * runs forward even when the serial is negative. The later tests for weekdays, day arithmetic and
 * text rest on that rule. Serials outside the years 100 to 9999 raise Overflow, while invalid
 * parts and day steps that leave the range raise InvalidProcedureCall.
 */
#include "platform/automation/Date.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "platform/automation/ComError.h"
#include "tests/support/ComErrors.h"

namespace pellamor::automation {
namespace {


using test_support::RaisesError;

// A second as a fraction of a day, so times can be written as seconds since midnight: 14:05:09 is
// 50400 + 300 + 9 = 50709.
constexpr double kSecond = 1.0 / 86400;

void ExpectParts(const Date::Parts& actual, const Date::Parts& expected, double serial) {
  EXPECT_EQ(actual.year, expected.year) << serial;
  EXPECT_EQ(actual.month, expected.month) << serial;
  EXPECT_EQ(actual.day, expected.day) << serial;
  EXPECT_EQ(actual.hour, expected.hour) << serial;
  EXPECT_EQ(actual.minute, expected.minute) << serial;
  EXPECT_EQ(actual.second, expected.second) << serial;
}

TEST(Date, PartsAndSerialsRoundTrip) {
  const struct {
    Date::Parts parts;
    double serial;
  } cases[] = {
      {{1899, 12, 30, 0, 0, 0}, 0},
      {{1899, 12, 31, 0, 0, 0}, 1},
      {{1900, 1, 1, 0, 0, 0}, 2},
      {{1900, 2, 28, 0, 0, 0}, 60},
      {{1900, 3, 1, 0, 0, 0}, 61},  // 1900 was not a leap year
      {{1999, 12, 31, 0, 0, 0}, 36525},
      {{2000, 2, 29, 0, 0, 0}, 36585},
      {{2000, 3, 1, 0, 0, 0}, 36586},
      {{2004, 2, 29, 0, 0, 0}, 38046},
      {{2005, 3, 7, 14, 5, 9}, 38418 + 50709 * kSecond},
      {{1899, 12, 30, 12, 0, 0}, 0.5},
      {{1899, 12, 29, 6, 0, 0}, -1.25},  // the day counts back, the time forward
      {{1800, 1, 1, 18, 0, 0}, -36522.75},
      {{100, 1, 1, 0, 0, 0}, -657434},
      {{9999, 12, 31, 23, 59, 59}, 2958465 + 86399 * kSecond},
  };
  for (const auto& c : cases) {
    const Date date = Date::FromParts(c.parts);
    // A second has no exact binary fraction, and doubles near 2958465 lie about 4.7e-10 apart, so
    // the serials are compared within 1e-9 of a day, under 0.1 millisecond.
    EXPECT_NEAR(date.Serial(), c.serial, 1e-9) << c.serial;
    ExpectParts(Date::FromSerial(c.serial).ToParts(), c.parts, c.serial);
  }
}

TEST(Date, FromPartsRejectsInvalidParts) {
  // Each row breaks one rule. 1900 and 2100 divide by 100 but not by 400, so they have no February
  // 29; years 99 and 10000 lie just outside the range.
  const Date::Parts cases[] = {
      {2001, 2, 29, 0, 0, 0},  {1900, 2, 29, 0, 0, 0},  {2100, 2, 29, 0, 0, 0}, {2005, 4, 31, 0, 0, 0},
      {2005, 13, 1, 0, 0, 0},  {2005, 0, 1, 0, 0, 0},   {2005, 1, 0, 0, 0, 0},  {99, 12, 31, 0, 0, 0},
      {10000, 1, 1, 0, 0, 0},  {2005, 1, 1, 24, 0, 0},  {2005, 1, 1, 0, 60, 0}, {2005, 1, 1, 0, 0, 60},
      {2005, 1, 1, -1, 0, 0},
  };
  for (const Date::Parts& parts : cases) {
    EXPECT_FALSE(Date::TryFromParts(parts).has_value())
        << parts.year << "-" << parts.month << "-" << parts.day;
    EXPECT_THAT([&] { Date::FromParts(parts); }, RaisesError(errors::InvalidProcedureCall));
  }
}

// The carry has to reach the day: 86399.7 seconds round to 86400, which must read as midnight of
// 2005-03-08 and not as 24:00:00. On day -1 the carry leads to day 0.
TEST(Date, ToPartsRoundsToTheNearestSecondAndCarriesIntoTheNextDay) {
  const struct {
    double serial;
    Date::Parts parts;
  } cases[] = {
      {0.5 + 0.4 * kSecond, {1899, 12, 30, 12, 0, 0}},
      {0.5 + 0.6 * kSecond, {1899, 12, 30, 12, 0, 1}},
      {1 - 0.2 * kSecond, {1899, 12, 31, 0, 0, 0}},
      {38418 + 86399.7 * kSecond, {2005, 3, 8, 0, 0, 0}},
      {-1 - 86399.7 * kSecond, {1899, 12, 30, 0, 0, 0}},  // 1899-12-29 23:59:59.7
      {-2.5, {1899, 12, 28, 12, 0, 0}},
  };
  for (const auto& c : cases) ExpectParts(Date::FromSerial(c.serial).ToParts(), c.parts, c.serial);
}

TEST(Date, SerialsOutsideTheRangeOverflow) {
  // The first two values lie one day past each end. NaN has its own case because it compares false
  // with both limits.
  const double cases[] = {-657435, 2958466, 1e10, -1e10, std::nan("")};
  for (double serial : cases) {
    EXPECT_THAT([&] { Date::FromSerial(serial).ToParts(); }, RaisesError(errors::Overflow)) << serial;
    EXPECT_THAT([&] { Date::FromNumber(serial); }, RaisesError(errors::Overflow)) << serial;
  }
  EXPECT_EQ(Date::FromNumber(-657434.5).Serial(), -657434.5);
  EXPECT_EQ(Date::FromNumber(2958465.5).Serial(), 2958465.5);
}

TEST(Date, AccessorsAndWeekday) {
  // Sunday is 1 and Saturday 7. The number is the day serial modulo 7, with 0 counted as 7: 38418
  // leaves 2, a Monday, and day -1 wraps round to 6.
  const struct {
    Date::Parts parts;
    int weekday;
  } cases[] = {
      {{1899, 12, 30, 0, 0, 0}, 7},  // a Saturday
      {{1899, 12, 31, 0, 0, 0}, 1},
      {{1899, 12, 29, 6, 0, 0}, 6},
      {{2005, 3, 7, 14, 5, 9}, 2},
      {{2000, 2, 29, 0, 0, 0}, 3},
      {{100, 1, 1, 0, 0, 0}, 6},
      {{9999, 12, 31, 0, 0, 0}, 6},
  };
  for (const auto& c : cases) {
    const Date date = Date::FromParts(c.parts);
    EXPECT_EQ(date.Weekday(), c.weekday) << c.parts.year;
    EXPECT_EQ(date.Year(), c.parts.year);
    EXPECT_EQ(date.Month(), c.parts.month);
    EXPECT_EQ(date.Day(), c.parts.day);
    EXPECT_EQ(date.Hour(), c.parts.hour);
    EXPECT_EQ(date.Minute(), c.parts.minute);
    EXPECT_EQ(date.Second(), c.parts.second);
  }
}

TEST(Date, DatePartAndAddDaysKeepTheNegativeSerialRule) {
  // Adding days must split off the time first, since plain addition goes wrong across zero: -1.25
  // is day -1 at 06:00, two days later is day 1 at 06:00, so 1.25 and not 0.75. DatePart cuts
  // towards zero, which takes -0.25 to 0.
  const struct {
    double serial;
    double datePart;
    int days;
    double added;
  } cases[] = {
      {38418.75, 38418, 1, 38419.75},
      {-1.25, -1, 2, 1.25},
      {1.25, 1, -2, -1.25},
      {-0.25, 0, -1, -1.25},
      {0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    const Date date = Date::FromSerial(c.serial);
    EXPECT_EQ(date.DatePart().Serial(), c.datePart) << c.serial;
    EXPECT_EQ(date.AddDays(c.days).Serial(), c.added) << c.serial;
  }
  // Both starting dates are valid; only the step leaves the range, and that is
  // InvalidProcedureCall, not Overflow.
  EXPECT_THAT([] { Date::FromSerial(2958465.5).AddDays(1); }, RaisesError(errors::InvalidProcedureCall));
  EXPECT_THAT([] { Date::FromSerial(-657434.5).AddDays(-1); }, RaisesError(errors::InvalidProcedureCall));
}

TEST(Date, PrintsAsIsoDateWithTheTimeOfDayWhenItHasOne) {
  const struct {
    Date date;
    const char* text;
  } cases[] = {
      {Date(), "1899-12-30"},
      {Date::FromParts(2023, 4, 17), "2023-04-17"},
      {Date::FromParts(2023, 4, 17, 9, 30, 5), "2023-04-17T09:30:05"},
      {Date::FromParts(100, 1, 1), "0100-01-01"},
      {Date::FromParts(9999, 12, 31, 23, 59, 59), "9999-12-31T23:59:59"},
      {Date::FromSerial(-1.25), "1899-12-29T06:00:00"},
      // A time that rounds up to midnight belongs to the next day.
      {Date::FromSerial(38418.9999999), "2005-03-08"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.date.ToIsoString(), c.text) << c.date.Serial();
    std::ostringstream streamed;
    streamed << c.date;
    EXPECT_EQ(streamed.str(), c.text) << c.date.Serial();
  }
  EXPECT_THAT([] { Date::FromSerial(2958466.0).ToIsoString(); }, RaisesError(errors::Overflow));
}

// A default date equals 1899-12-30 at midnight, so a zero date cannot be told apart from that real
// day.
TEST(Date, ZeroDateAndOrdering) {
  EXPECT_TRUE(Date().IsZero());
  EXPECT_FALSE(Date::FromParts(2005, 3, 7).IsZero());
  EXPECT_LT(Date::FromParts(2005, 3, 7), Date::FromParts(2005, 3, 7, 0, 0, 1));
  EXPECT_EQ(Date::FromParts(1899, 12, 30), Date());
}

}  // namespace
}  // namespace pellamor::automation
