/*
 * Turns tables of numbers and dates into text, and general date text back into dates, and compares
 * each result with the expected one. Numbers arrive as doubles or as Currency values, and the
 * rounding table sends one value down both paths to show that they agree. General dates are
 * checked in both directions, since the text just expected is parsed again and compared by serial
 * number. Failures are matched by error number alone. Rows share no state, so they can be added or
 * reordered freely.
 */
#include "platform/automation/Format.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>

#include "platform/automation/ComError.h"
#include "tests/support/ComErrors.h"

namespace pellamor::automation {
namespace {


using test_support::RaisesError;

// A 0 placeholder pads with a zero and a # writes nothing for an absent digit, so 5 under
// "0000000.0000" gives "0000005.0000" while 0 under "#" gives an empty text. The point stays even
// when no decimals follow it, as in "5." for 5 under "#.##". Rounding may carry into a new group:
// 999.5 under "#,##0" becomes "1,000".
TEST(FormatNumber, DoublesWithPlaceholderPatterns) {
  const struct {
    double value;
    const char* pattern;
    const char* text;
  } cases[] = {
      {5, "0000000.0000", "0000005.0000"},
      {-2.5, "0000000.0000", "-0000002.5000"},
      {12345678, "0000000.0000", "12345678.0000"},
      {0, "#######0.00", "0.00"},
      {1234567.891, "#######0.00", "1234567.89"},
      {10, "#######0.00", "10.00"},
      {1234.5, "#,##0.00", "1,234.50"},
      {0.125, "#,##0.00", "0.13"},  // halves away from zero
      {-1234567.5, "#,##0.00", "-1,234,567.50"},
      {-0.001, "0.00", "0.00"},  // rounds to zero: no minus sign
      {-0.005, "0.00", "-0.01"},
      {2.675, "0.00", "2.68"},  // as written, not as the double's binary value
      {1234.5, "#,##0", "1,235"},
      {999.5, "#,##0", "1,000"},
      {1234567, "#,##0", "1,234,567"},
      {123, "#,##0", "123"},
      {0.5, ".00", ".50"},
      {12.5, ".00", "12.50"},  // digits without integer placeholders stand before the point
      {5, "#.##", "5."},
      {1.5, "0.0#", "1.5"},
      {1.25, "0.0#", "1.25"},
      {1.2, "0.#0", "1.20"},
      {0, "#", ""},
      {123, "0", "123"},
      {5, "(000)", "(005)"},
      {1234, "$#,##0.00", "$1,234.00"},
      {12.3, "0.00 EUR", "12.30 EUR"},
      {5, ",0", ",5"},  // not between placeholders: a literal
      {1e20, "0", "100000000000000000000"},
      {123456789012345678.0, "0", "123456789012346000"},  // 15 significant digits
  };
  for (const auto& c : cases)
    EXPECT_EQ(FormatNumber(c.value, c.pattern), c.text) << c.value << " " << c.pattern;
}

TEST(FormatNumber, RoundingModes) {
  const struct {
    const char* value;
    const char* pattern;
    Rounding rounding;
    const char* text;
  } cases[] = {
      {"0.125", "0.00", Rounding::HalfAwayFromZero, "0.13"},
      {"0.125", "0.00", Rounding::HalfEven, "0.12"},
      {"0.135", "0.00", Rounding::HalfEven, "0.14"},
      {"-0.125", "0.00", Rounding::HalfAwayFromZero, "-0.13"},
      {"-0.125", "0.00", Rounding::HalfEven, "-0.12"},
      {"2.5", "0", Rounding::HalfEven, "2"},
      {"2.5", "0", Rounding::HalfAwayFromZero, "3"},
      {"0.00005", "0.0000", Rounding::HalfEven, "0.0000"},  // Parse already took it to even
  };
  for (const auto& c : cases) {
    // The double below is taken from this Currency, not from the text, so both calls format a
    // value already limited to four decimals.
    const Currency value = Currency::Parse(c.value);
    EXPECT_EQ(FormatNumber(value, c.pattern, c.rounding), c.text) << c.value;
    EXPECT_EQ(FormatNumber(value.ToDouble(), c.pattern, c.rounding), c.text) << c.value;
  }
}

// The long values are the two ends of Currency's range, a 64-bit integer scaled by 10,000. They
// need 19 digits, so a detour through a double at 15 significant digits would turn
// 922,337,203,685,477.58 into 922,337,203,685,478.00.
TEST(FormatNumber, CurrenciesUseTheirExactValue) {
  const struct {
    const char* value;
    const char* pattern;
    const char* text;
  } cases[] = {
      {"5", "0000000.0000", "0000005.0000"},
      {"-1234567.5", "#,##0.00", "-1,234,567.50"},
      {"922337203685477.5807", "#,##0.00", "922,337,203,685,477.58"},
      {"-922337203685477.5808", "0", "-922337203685478"},
      {"0.0001", "0.000", "0.000"},
      {"-0.0004", "0.000", "0.000"},
      {"0.0005", "0.000", "0.001"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatNumber(Currency::Parse(c.value), c.pattern), c.text) << c.value;
}

// Infinity and NaN have no digits to place in a pattern. Both raise the same error, so a caller
// cannot tell them apart by its number.
TEST(FormatNumber, NonFiniteDoublesOverflow) {
  for (double value : {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()})
    EXPECT_THAT([&] { FormatNumber(value, "0"); }, RaisesError(errors::Overflow));
}

// Minutes are written with n, which leaves m for months. An AM/PM token also changes the hour to
// the twelve-hour clock, so 14:05 becomes "02:05 PM", and it is written in capitals whatever its
// case in the pattern. In serial -1.25 the whole part steps one day back from 1899-12-30 and the
// fraction still counts forward from midnight, which gives 06:00 on the 29th.
TEST(FormatDate, Tokens) {
  // Month, day, minute and second have one digit here, so padded and unpadded tokens give
  // different texts. The other date lies just after midnight, where hour 0 must read as 12.
  const Date afternoon = Date::FromParts(2005, 3, 7, 14, 5, 9);
  const Date morning = Date::FromParts(1999, 11, 23, 0, 30, 0);
  const struct {
    Date date;
    const char* pattern;
    const char* text;
  } cases[] = {
      {afternoon, "yyyy-mm-dd", "2005-03-07"},
      {afternoon, "hh:nn:ss", "14:05:09"},
      {afternoon, "yyyy-mm-ddThh:nn:ss", "2005-03-07T14:05:09"},
      {afternoon, "m/d/yy", "3/7/05"},
      {afternoon, "d.m.yyyy h:n:s", "7.3.2005 14:5:9"},
      {afternoon, "YYYY-MM-DD HH:NN", "2005-03-07 14:05"},
      {afternoon, "hh:nn AM/PM", "02:05 PM"},
      {afternoon, "yyyymmdd", "20050307"},
      {morning, "h:nn am/pm", "12:30 AM"},
      {morning, "dd/mm/yyyy", "23/11/1999"},
      {Date(), "yyyy-mm-dd hh:nn:ss", "1899-12-30 00:00:00"},
      {Date::FromSerial(-1.25), "yyyy-mm-dd hh:nn", "1899-12-29 06:00"},
      {Date::FromParts(100, 1, 1), "yyyy yy", "100 00"},
      {afternoon, "", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatDate(c.date, c.pattern), c.text) << c.pattern;
}

// A part that is zero is left out: midnight drops the time, and day zero, 1899-12-30, drops the
// date. When both are zero the time is written, so the text is never empty.
TEST(FormatGeneralDate, DateTimeOrBoth) {
  const struct {
    Date date;
    const char* text;
  } cases[] = {
      {Date(), "12:00:00 AM"},
      {Date::FromParts(2005, 3, 7), "3/7/2005"},
      {Date::FromParts(1899, 12, 30, 14, 5, 9), "2:05:09 PM"},
      {Date::FromParts(2005, 3, 7, 14, 5, 9), "3/7/2005 2:05:09 PM"},
      {Date::FromParts(2005, 12, 25, 0, 0, 1), "12/25/2005 12:00:01 AM"},
      {Date::FromParts(2005, 12, 25, 12, 0, 0), "12/25/2005 12:00:00 PM"},
      {Date::FromParts(2005, 12, 25, 11, 59, 59), "12/25/2005 11:59:59 AM"},
      {Date::FromSerial(-1.25), "12/29/1899 6:00:00 AM"},
      {Date::FromParts(100, 1, 1), "1/1/100"},
      {Date::FromParts(9999, 12, 31, 23, 59, 59), "12/31/9999 11:59:59 PM"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GeneralDate(c.date), c.text) << c.date.Serial();
    // The tolerance is in days, and 1e-9 of a day is under a tenth of a millisecond, so a result
    // that is one second off still fails.
    EXPECT_NEAR(ParseGeneralDate(c.text).Serial(), c.date.Serial(), 1e-9) << c.text;
  }
}

// Two-digit years up to 29 fall in the 2000s and those from 30 on in the 1900s. A time without a
// date lands on day zero, 1899-12-30.
TEST(FormatParseGeneralDate, AcceptedForms) {
  const struct {
    const char* text;
    Date date;
  } cases[] = {
      {"3/7/2005", Date::FromParts(2005, 3, 7)},
      {"  03/07/2005  ", Date::FromParts(2005, 3, 7)},
      {"3/7/05", Date::FromParts(2005, 3, 7)},
      {"3/7/29", Date::FromParts(2029, 3, 7)},
      {"3/7/30", Date::FromParts(1930, 3, 7)},
      {"3/7/99", Date::FromParts(1999, 3, 7)},
      {"2/29/2000", Date::FromParts(2000, 2, 29)},
      {"2005-03-07", Date::FromParts(2005, 3, 7)},
      {"2005-03-07T14:05:09", Date::FromParts(2005, 3, 7, 14, 5, 9)},
      {"2005-03-07 14:05", Date::FromParts(2005, 3, 7, 14, 5, 0)},
      {"3/7/2005 2:05:09 PM", Date::FromParts(2005, 3, 7, 14, 5, 9)},
      {"3/7/2005 2:05pm", Date::FromParts(2005, 3, 7, 14, 5, 0)},
      {"3/7/2005 12:05 AM", Date::FromParts(2005, 3, 7, 0, 5, 0)},
      {"3/7/2005 12:05 PM", Date::FromParts(2005, 3, 7, 12, 5, 0)},
      {"March 7, 2005", Date::FromParts(2005, 3, 7)},
      {"mar 7 2005", Date::FromParts(2005, 3, 7)},
      {"7 Mar 2005", Date::FromParts(2005, 3, 7)},
      {"7 SEPTEMBER 05", Date::FromParts(2005, 9, 7)},
      {"December 31, 1999 11:59:59 PM", Date::FromParts(1999, 12, 31, 23, 59, 59)},
      {"2:05:09 PM", Date::FromParts(1899, 12, 30, 14, 5, 9)},
      {"14:05", Date::FromParts(1899, 12, 30, 14, 5, 0)},
      {"12:00:00 AM", Date()},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseGeneralDate(c.text), c.date) << c.text;
}

// The texts fail for different reasons but raise one error: days that do not exist, missing parts
// such as an hour without minutes, leftover characters, and hours that contradict their AM or PM,
// such as 0:30 AM or 13:00 PM.
TEST(FormatParseGeneralDate, RejectsAnythingElse) {
  const char* cases[] = {
      "",           "   ",          "abc",           "2/30/2005",         "2/29/2001",
      "13/1/2005",  "3/7",          "3/7/20055",     "3/7/2005 25:00",    "3/7/2005 13:00 PM",
      "0:30 AM",    "3/7/2005 2:05 XM", "2005-03-07X", "2005-03-07T",     "Smarch 7, 2005",
      "7 2005",     "3/7/2005 14",  "2005-3",        "3/7/2005 2:60",     "3/7/99 1:2:3:4",
  };
  for (const char* text : cases)
    EXPECT_THAT([&] { ParseGeneralDate(text); }, RaisesError(errors::TypeMismatch)) << text;
}

// The digit count is the number of significant digits, 15 for doubles and 7 for floats. It hides
// binary noise, so 0.1 + 0.2 reads "0.3", and it sets where exponents begin: 123456789012345 fits
// in 15 digits, but 1e15 needs 16 and becomes "1E+15". On the small side 0.0001 is still plain and
// 0.00001 is not. Exponents have at least two digits.
TEST(FormatGeneralNumber, ShortestTextWithVbExponents) {
  const struct {
    double value;
    int digits;
    const char* text;
  } cases[] = {
      {0, 15, "0"},
      {-0.0, 15, "0"},
      {0.1, 15, "0.1"},
      {-2.5, 15, "-2.5"},
      {100, 15, "100"},
      {1.0 / 3, 15, "0.333333333333333"},
      {2.0 / 3, 15, "0.666666666666667"},
      {0.1 + 0.2, 15, "0.3"},
      {123456789012345, 15, "123456789012345"},
      {1e15, 15, "1E+15"},
      {1e20, 15, "1E+20"},
      {-1.5e20, 15, "-1.5E+20"},
      {0.0001, 15, "0.0001"},
      {0.00001, 15, "1E-05"},
      {1.5e-7, 15, "1.5E-07"},
      {1e300, 15, "1E+300"},
      {2.5e-300, 15, "2.5E-300"},
      {static_cast<float>(0.1), 7, "0.1"},
      {1234567, 7, "1234567"},
      {12345678, 7, "1.234568E+07"},
      {static_cast<float>(1.0 / 3), 7, "0.3333333"},
  };
  for (const auto& c : cases) EXPECT_EQ(GeneralNumber(c.value, c.digits), c.text) << c.text;
}

}  // namespace
}  // namespace pellamor::automation
