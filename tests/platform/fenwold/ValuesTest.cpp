/*
 * Checks how text values are read into typed values and written back: versions, amounts, rates,
 * booleans, whole numbers, dates and times. Amounts are 64-bit counts of ten-thousandths, so
 * reading keeps four decimals while writing rounds to two. Most tests run a table of accepted text
 * through a parser, then a list of text that must give an empty result.
 */
#include "platform/fenwold/Values.h"

#include <limits>

#include <gtest/gtest.h>

namespace pellamor::fenwold {
namespace {

TEST(ValuesTest, VersionsReadWithTheirEditionPrefix) {
  struct Case {
    const char* text;
    const char* prefix;
    // The version in ten-thousandths, without the prefix: "2.1" is 2 * 10000 + 1000 = 21000.
    Version number;
  };
  for (const Case& c : {Case{"1.0", "", 10000}, Case{"2.1", "", 21000}, Case{"CA2.0", "CA", 20000},
                        Case{"OZ1.1", "OZ", 11000}, Case{"13.0", "", 130000}}) {
    const auto version = ParseVersion(c.text);
    ASSERT_TRUE(version) << c.text;
    EXPECT_EQ(version->prefix, c.prefix) << c.text;
    EXPECT_EQ(version->number, c.number) << c.text;
  }
  // Digits are needed on both sides of the point, and nothing may follow them. "2.00001" fails
  // because its fifth decimal has no place in a number counted in ten-thousandths.
  for (const char* text : {"", "2", "2.", ".5", "CA", "2.0a", "v2.0", "2.00001"})
    EXPECT_FALSE(ParseVersion(text)) << text;
}

TEST(ValuesTest, AmountsReadStrictlyAndWriteWithTwoDecimals) {
  struct Case {
    const char* text;
    const char* written;
  };
  // Halves round away from zero: 2.005 is held as 20050 and written 2.01, and -2.005 gives -2.01.
  // A result that rounds to zero loses its minus sign, as -0.001 shows.
  for (const Case& c : {Case{"100", "100.00"}, Case{"-25", "-25.00"}, Case{"1500.5", "1500.50"},
                        Case{".5", "0.50"}, Case{"0000012.5000", "12.50"}, Case{"2.005", "2.01"},
                        Case{"-2.005", "-2.01"}, Case{"0.00004", "0.00"}, Case{"1.23456", "1.23"},
                        Case{"+7", "7.00"}, Case{"-0.001", "0.00"}}) {
    const auto amount = ParseAmount(c.text);
    ASSERT_TRUE(amount) << c.text;
    EXPECT_EQ(FormatAmount(*amount), c.written) << c.text;
  }
  for (const char* text : {"", "-", ".", "1,000.00", "1e3", " 1", "12%", "abc"})
    EXPECT_FALSE(ParseAmount(text)) << text;
}

// A rate keeps the decimals it has, so that 8.375 % stays 8.375 %.
TEST(ValuesTest, RatesWriteTheDecimalsTheyHaveAndAtLeastTwo) {
  struct Case {
    const char* text;
    const char* written;
  };
  // Zeros at the end are dropped only down to two decimals, so 8.3750 gives 8.375 but 6 gives
  // 6.00.
  for (const Case& c : {Case{"8.375", "8.375"}, Case{"0000008.3750", "8.375"}, Case{"6", "6.00"},
                        Case{"2.3", "2.30"}, Case{"0.0001", "0.0001"}, Case{"-1.25", "-1.25"}})
    EXPECT_EQ(FormatRate(*ParseAmount(c.text)), c.written) << c.text;
}

TEST(ValuesTest, AmountsHoldTheWholeRangeTheProductStoresAndNoMore) {
  struct Case {
    const char* text;
    const char* written;
  };
  // 2^63 - 1 ten-thousandths is the upper bound. Leading zeros do not count towards the size,
  // however many there are.
  for (const Case& c : {Case{"922337203685477.5807", "922337203685477.58"},
                        Case{"-922337203685477.5807", "-922337203685477.58"},
                        Case{"00000000000000000000922337203685477", "922337203685477.00"}}) {
    const auto amount = ParseAmount(c.text);
    ASSERT_TRUE(amount) << c.text;
    EXPECT_EQ(FormatAmount(*amount), c.written) << c.text;
  }
  // The last text would fit if its fifth decimal were cut off; rounding takes it to .5808, one
  // step too far. IsAmountText still accepts all five, since it judges the form and not the range.
  for (const char* text : {"922337203685477.5808", "-922337203685477.5808", "999999999999999",
                           "1000000000000000", "922337203685477.58075"}) {
    EXPECT_FALSE(ParseAmount(text)) << text;
    EXPECT_TRUE(IsAmountText(text)) << text;
  }
  // The lowest int64_t has no positive counterpart, so the writer cannot simply negate it.
  EXPECT_EQ(FormatAmount(std::numeric_limits<int64_t>::min()), "-922337203685477.58");
  EXPECT_EQ(AddAmounts(9'000'000'000'000'000'000, -1), 8'999'999'999'999'999'999);
  EXPECT_FALSE(AddAmounts(9'000'000'000'000'000'000, 9'000'000'000'000'000'000));
  // The sum would fit an int64_t exactly, yet it is refused: the range is symmetric, as it is for
  // ParseAmount.
  EXPECT_FALSE(AddAmounts(-std::numeric_limits<int64_t>::max(), -1));
}

TEST(ValuesTest, BooleansAndWholeNumbers) {
  EXPECT_EQ(NormalizeBoolean("1"), "true");
  EXPECT_EQ(NormalizeBoolean("TRUE"), "true");
  EXPECT_EQ(NormalizeBoolean("0"), "false");
  EXPECT_EQ(NormalizeBoolean("False"), "false");
  EXPECT_FALSE(NormalizeBoolean("yes"));
  EXPECT_EQ(ParseInteger("-42"), -42);
  EXPECT_FALSE(ParseInteger("4.2"));
  // Eleven digits, beyond what 32 bits hold.
  EXPECT_FALSE(ParseInteger("99999999999"));
}

TEST(ValuesTest, DatesAndTimes) {
  EXPECT_EQ(FormatDate(*ParseDate("2024-02-29")), "2024-02-29");
  EXPECT_FALSE(ParseDate("2023-02-29"));
  EXPECT_FALSE(ParseDate("2024-2-29"));
  EXPECT_EQ(FormatDateTime(*ParseDateTime("2004-05-01T13:45:10")), "2004-05-01T13:45:10");
  // The zone offset is accepted but not applied; the clock time stays as written.
  EXPECT_EQ(FormatDateTime(*ParseDateTime("2004-05-01T13:45:10-08:00")), "2004-05-01T13:45:10");
  EXPECT_EQ(FormatDateTime(*ParseDateTime("2004-05-01")), "2004-05-01T00:00:00");
  EXPECT_FALSE(ParseDateTime("2004-05-01T25:00:00"));
  EXPECT_FALSE(ParseDateTime("2004-05-01 13:45:10"));
  // The parts count as UTC: 19796 days * 86400 + 34013 seconds = 1710408413.
  EXPECT_EQ(SecondsSince1970(automation::Date::FromParts(2024, 3, 14, 9, 26, 53)), 1710408413);
}

}  // namespace
}  // namespace pellamor::fenwold
