/*
 * Checks the conversions between request texts and numbers, amounts and dates, in both directions.
 * Short tables of cases fix the rules for rounding, signs, empty text and errors. Wide sweeps then
 * compare the date and amount conversions with the platform's general parser and formatter, which
 * serve as the reference. The tests that write dates run in a session fixture, because the version
 * set there decides whether a time is written.
 */
#include "pellamor/core/ModConvertDtypes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "platform/automation/Format.h"
#include "tests/pellamor/core/CoreTestSupport.h"
#include "tests/support/ComErrors.h"

namespace pellamor {
namespace {

using namespace ModConvertDtypes;
using automation::Currency;
using automation::Date;
using ::pellamor::test_support::RaisesError;

// Amounts are given as text, so that an expected value such as 1.005 is exact and not the nearest
// binary fraction.
Currency Cur(const char* text) { return Currency::Parse(text); }

TEST(ModConvertDtypes, StrToSingle) {
  const struct {
    const char* text;
    float value;
  } cases[] = {
      {"", 0.0f},
      {"1.5", 1.5f},
      {"-0.25", -0.25f},
      {"1.23456", 1.2346f},  // four decimals first, as a currency holds it
      {"0.00005", 0.0f},     // a half rounds to even
  };
  for (const auto& c : cases) EXPECT_FLOAT_EQ(StrToSingle(c.text), c.value) << c.text;
  // Text after the number is an error; the part that could be read is not used.
  EXPECT_THAT([] { StrToSingle("1.5 each"); }, RaisesError(automation::errors::TypeMismatch));
}

// StrToCurrency changes its argument, so each case passes a string of its own and looks at it
// again afterwards. One percent sign goes: "5%%" still ends in one and is refused. The empty text
// gives 0, yet "%" is refused although nothing is left of it.
TEST(ModConvertDtypes, StrToCurrencyDropsATrailingPercentFromTheCallersText) {
  const struct {
    const char* text;
    const char* value;
    const char* textAfter;
  } cases[] = {
      {"12.5%", "12.5", "12.5"},
      {"", "0", ""},
      {"-3", "-3", "-3"},
      {"1234.5678", "1234.5678", "1234.5678"},
  };
  for (const auto& c : cases) {
    std::string text = c.text;
    EXPECT_EQ(StrToCurrency(text), Cur(c.value)) << c.text;
    EXPECT_EQ(text, c.textAfter);
  }
  for (const char* notANumber : {"abc", "%", "5%%"}) {
    std::string text = notANumber;
    EXPECT_THAT([&] { StrToCurrency(text); }, RaisesError(automation::errors::TypeMismatch)) << notANumber;
  }
}

TEST(ModConvertDtypes, XMLToDate) {
  const struct {
    const char* text;
    Date date;
  } cases[] = {
      {"2005-03-07", Date::FromParts(2005, 3, 7)},
      {"2005-03-07T14:05:09-08:00", Date::FromParts(2005, 3, 7, 14, 5, 9)},  // the offset is ignored
      {"2005-03-07T14:05:09", Date::FromParts(2005, 3, 7, 14, 5, 9)},
      {"None", Date()},
      {"", Date()},
      // Not at the fixed positions: the general date conversion reads them.
      {"2005-03-07T14:05", Date::FromParts(2005, 3, 7, 14, 5)},
      {"3/7/2005", Date::FromParts(2005, 3, 7)},
  };
  for (const auto& c : cases) EXPECT_EQ(XMLToDate(c.text), c.date) << c.text;
}

// "None" is recognised in this exact case, so "none" is an error. A text of the right shape that
// names no real day, such as 2005-02-30, goes on to the general conversion, which refuses it too.
TEST(ModConvertDtypes, XMLToDateRaisesForTextThatIsNoDate) {
  for (const char* text : {"soon", "2005-13-45", "2005-02-30", "2005-03-07T25:00:00", "none"})
    EXPECT_THAT([&] { XMLToDate(text); }, RaisesError(automation::errors::TypeMismatch)) << text;
}

// What a conversion gives: its date, or the number of the error it raises.
struct DateOutcome {
  // Keeps its default when the conversion raises, so two failures with the same number compare
  // equal.
  Date date;
  int32_t error = 0;
  friend bool operator==(const DateOutcome&, const DateOutcome&) = default;
};

// The assignment happens inside the guarded call, so an error leaves the default date in place
// beside its number.
template <class Convert> DateOutcome OutcomeOf(Convert convert) {
  DateOutcome outcome;
  outcome.error = test_support::ErrorNumberOf([&] { outcome.date = convert(); });
  return outcome;
}

// XMLToDate's outcome should be the date that the fixed positions spell,
// else the general date conversion's outcome for the whole text.
void ExpectXMLToDate(const std::string& text, std::optional<Date> fixed) {
  // A date in fixed expects success, with error 0. Without one the expected outcome may still be a
  // date: the general conversion, not this helper, decides whether the text can be read.
  const DateOutcome expected =
      fixed ? DateOutcome{*fixed} : OutcomeOf([&] { return automation::ParseGeneralDate(text); });
  EXPECT_EQ(OutcomeOf([&] { return XMLToDate(text); }), expected) << text;
}

// Padded(7, 2) gives "07". The min keeps the subtraction from wrapping round when the text is
// wider than the width, in which case it stays as it is. The value must not be negative, or the
// zeros would come before its sign.
std::string Padded(int value, int width) {
  std::string text = std::to_string(value);
  return std::string(static_cast<size_t>(width) - std::min(text.size(), static_cast<size_t>(width)), '0') + text;
}

TEST(ModConvertDtypes, XMLToDateReadsEveryDateAtTheFixedPositionsOrAsTheGeneralConversionDoes) {
  // 14 years, 14 months and 33 days make 6468 texts. Months 0 and 13 and days 0 and 32 lie just
  // outside the calendar, and February 29 occurs in leap years such as 2000 and in common ones
  // such as 1900.
  for (int year : {1, 99, 100, 999, 1000, 1899, 1900, 1999, 2000, 2004, 2023, 2100, 2400, 9999})
    for (int month = 0; month <= 13; ++month)
      for (int day = 0; day <= 32; ++day) {
        const std::string text = Padded(year, 4) + "-" + Padded(month, 2) + "-" + Padded(day, 2);
        ExpectXMLToDate(text, Date::TryFromParts({year, month, day}));
      }
}

TEST(ModConvertDtypes, XMLToDateReadsEveryTimeAtTheFixedPositionsOrAsTheGeneralConversionDoes) {
  // The four days include one that does not exist, 2023-02-29. With hours 24 and 99 and minute and
  // second 60, the impossible times are tried on possible and impossible days alike.
  for (const auto& [year, month, day] : {std::tuple{2004, 2, 29}, {2023, 2, 29}, {9999, 12, 31}, {100, 1, 1}})
    for (int hour : {0, 9, 23, 24, 99})
      for (int minute : {0, 59, 60})
        for (int second : {0, 59, 60})
          for (const char* rest : {"", "-08:00", "Z"}) {
            const std::string text = Padded(year, 4) + "-" + Padded(month, 2) + "-" + Padded(day, 2) + "T" +
                                     Padded(hour, 2) + ":" + Padded(minute, 2) + ":" + Padded(second, 2) + rest;
            // The expected date is built without rest, so an offset or a "Z" must not shift the
            // time.
            ExpectXMLToDate(text, Date::TryFromParts({year, month, day, hour, minute, second}));
          }
}

TEST(ModConvertDtypes, XMLToDateCountsCharactersNotBytes) {
  const Date date = Date::FromParts(2005, 3, 7);
  const Date dateTime = Date::FromParts(2005, 3, 7, 14, 5, 9);
  const struct {
    const char* text;
    // Empty where the text does not fit the fixed positions and the general conversion's outcome
    // is expected.
    std::optional<Date> fixed;
  } cases[] = {
      {"2005\u00e903\u00e907", date},
      {"2005-03-07\u00e914:05:09", dateTime},
      {"2005-03-07T14:05:09\u00e9", dateTime},
      {"2005-03-07T14:05:09-08:00\u00e9", dateTime},
      {"2005-03-07T14:05:0\u00e9", std::nullopt},
      {"2005-03-07\u00e9", std::nullopt},
      {"2005-03-07T", std::nullopt},
      {"2005-03-07 ", std::nullopt},
      {"\u00e9005-03-07", std::nullopt},
      {"2005-03-0\u00e9", std::nullopt},
      {"2005-03-07T14:05", std::nullopt},
      {"2005-3-7", std::nullopt},
      {"12005-03-07", std::nullopt},
      {"+005-03-07", std::nullopt},
  };
  for (const auto& c : cases) ExpectXMLToDate(c.text, c.fixed);
}

class DateTextTest : public test_support::SessionTest {};

TEST_F(DateTextTest, DateToXMLDropsTheTime) {
  // The zero date is written as the word that XMLToDate reads back as the zero date.
  EXPECT_EQ(DateToXML(Date()), "None");
  EXPECT_EQ(DateToXML(Date::FromParts(2005, 3, 7, 14, 5)), "2005-03-07");
  EXPECT_EQ(DateToXML(Date::FromParts(1999, 12, 31)), "1999-12-31");
}

// The time appears once the version's number reaches 2: 1.1 gives the day alone, 2 and 3 give day
// and time.
TEST_F(DateTextTest, DateTimeToXMLCarriesTheTimeFromVersion2) {
  const Date date = Date::FromParts(2005, 3, 7, 14, 5, 9);
  const struct {
    const char* text;
    const char* number;
    const char* written;
  } cases[] = {
      {"", "0", "2005-03-07"},
      {"1.1", "1.1", "2005-03-07"},
      {"2.0", "2", "2005-03-07T14:05:09"},
      {"CA3.0", "3", "2005-03-07T14:05:09"},
  };
  for (const auto& c : cases) {
    SetVersion(c.text, c.number);
    EXPECT_EQ(DateTimeToXML(date), c.written) << c.text;
    EXPECT_EQ(DateTimeToXML(Date()), "None") << c.text;
  }
  SetVersion("2.0", "2");
  // Midnight is written out in full, so a date without a time of day does not fall back to the
  // short form.
  EXPECT_EQ(DateTimeToXML(Date::FromParts(2004, 5, 1, 0, 0, 0)), "2004-05-01T00:00:00");
}

// The request texts of dates are written without the general format parser;
// over every kind of date (before 1900, the years 100 to 999 that it leaves
// to the general formatter, times that round up to the next day) they agree
// with it.
TEST_F(DateTextTest, DatesAreWrittenAsTheGeneralFormatterWritesThem) {
  SetVersion("2.0", "2");
  // The serials run from the start of the year 100 to the end of 9999. The step has a fraction, so
  // the time of day shifts from one serial to the next.
  for (double serial = -657434.0; serial < 2958465.0; serial += 997.123457) {
    for (const double time : {0.0, 0.25, 0.4999999, 0.99999999}) {
      // The fraction of a negative serial counts forward from midnight by its size: -1.25 is six
      // in the morning of the day -1. Subtracting therefore moves later in the day, as adding does
      // for the positive ones.
      const Date date = Date::FromSerial(serial < 0 ? serial - time : serial + time);
      // The zero date is written "None", which the pattern cannot give.
      if (date.IsZero()) continue;
      ASSERT_EQ(DateToXML(date), automation::FormatDate(date, "yyyy-mm-dd")) << date.Serial();
      ASSERT_EQ(DateTimeToXML(date), automation::FormatDate(date, "yyyy-mm-ddThh:nn:ss")) << date.Serial();
    }
  }
}

// Currency ticks around the roundings and of every magnitude, both signs.
std::vector<int64_t> TicksOfEveryMagnitude() {
  // A tick is a ten-thousandth, so 50 ticks are half a cent and 49 and 51 lie on either side of
  // it. The smallest int64_t has no positive counterpart, and code that simply negated it to write
  // its digits would overflow.
  std::vector<int64_t> ticks = {0, 1, 49, 50, 51, 99, 149, 150, 9999, 10000, 10050, -1, -49, -50, -51, -150,
                                std::numeric_limits<int64_t>::max(), std::numeric_limits<int64_t>::min()};
  // Stopping below a thirteenth of the maximum keeps the multiplication within range.
  for (int64_t magnitude = 7; magnitude < std::numeric_limits<int64_t>::max() / 13; magnitude *= 13)
    for (const int64_t nudge : {-50, 0, 50}) {
      ticks.push_back(magnitude + nudge);
      ticks.push_back(-magnitude - nudge);
    }
  return ticks;
}

// The same for amounts, against the general formatter with its rounding.
TEST(ModConvertDtypes, AmountsAreWrittenAsTheGeneralFormatterWritesThem) {
  // 50 ticks are 0.005 and come out as "0.01", and -50 ticks as "-0.01".
  for (const int64_t tick : TicksOfEveryMagnitude()) {
    const Currency amount = Currency::FromTicks(tick);
    EXPECT_EQ(AmountToXML(amount),
              automation::FormatNumber(amount, "#######0.00", automation::Rounding::HalfAwayFromZero))
        << tick;
  }
}

// Seven integer digits are a minimum and not a limit: 12345678 keeps its eight. The sign stands
// before the zeros, and the four decimals show a currency exactly, so nothing is rounded.
TEST(ModConvertDtypes, QuantitiesAndPricesHaveSevenIntegerDigits) {
  const struct {
    const char* value;
    const char* text;
  } cases[] = {
      {"0", "0000000.0000"},
      {"5", "0000005.0000"},
      {"-2.5", "-0000002.5000"},
      {"12345678", "12345678.0000"},
      {"0.0001", "0000000.0001"},
  };
  for (const auto& c : cases) EXPECT_EQ(QuantityToXML(Cur(c.value)), c.text) << c.value;
  EXPECT_EQ(PriceToXML(Cur("19.99")), "0000019.9900");
  for (const int64_t tick : TicksOfEveryMagnitude()) {
    const Currency quantity = Currency::FromTicks(tick);
    EXPECT_EQ(QuantityToXML(quantity), automation::FormatNumber(quantity, "0000000.0000")) << tick;
  }
}

// Display text rounds to cents with halves away from zero, so 0.125 and -0.125 differ in their
// sign alone.
TEST(ModConvertDtypes, CurrencyToDisplayGroupsThousands) {
  const struct {
    const char* value;
    const char* text;
  } cases[] = {
      {"1234.5", "1,234.50"}, {"0.125", "0.13"},       {"0", "0.00"},
      {"-0.125", "-0.13"},    {"-1234567.891", "-1,234,567.89"},
  };
  for (const auto& c : cases) EXPECT_EQ(CurrencyToDisplay(Cur(c.value)), c.text) << c.value;
}

// 1.005 is held as exactly 10050 ticks, which is 100.5 cents and rounds to 1.01; as a binary
// fraction it would lie a little below the half and give 1.00. A negative amount that rounds to
// zero loses its sign.
TEST(ModConvertDtypes, AmountToXMLRoundsTheExactValueHalvesAwayFromZero) {
  const struct {
    const char* value;
    const char* text;
  } cases[] = {
      {"2.345", "2.35"},   {"2.335", "2.34"},   {"1.014", "1.01"},
      {"1.024", "1.02"},   {"1.005", "1.01"},   {"-1.005", "-1.01"},
      {"0.004", "0.00"},   {"-0.004", "0.00"},  {"10", "10.00"},
      {"0", "0.00"},       {"1234567.891", "1234567.89"},
      {"-12345678.9", "-12345678.90"},
  };
  for (const auto& c : cases) EXPECT_EQ(AmountToXML(Cur(c.value)), c.text) << c.value;
}

TEST(ModConvertDtypes, BoolToXML) {
  EXPECT_EQ(BoolToXML(true), "1");
  EXPECT_EQ(BoolToXML(false), "0");
}

}  // namespace
}  // namespace pellamor
