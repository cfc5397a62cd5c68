/*
 * Runs the conversions over tables of inputs and expected results: rounding numbers to integers,
 * reading text as numbers or Booleans, and exact decimal digits. One loop walks each table and
 * streams the input into the failure message, so a failing row can be told from its neighbours.
 * Refusals are expected as raised errors, matched by their code, Overflow or TypeMismatch. Two
 * ways of reading text are set against each other: Val takes the leading number and ignores the
 * rest, while TextToDouble wants the whole text to be a number. The tests share no state, so their
 * order does not matter.
 */
#include "platform/automation/VbConvert.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "platform/automation/ComError.h"
#include "tests/support/ComErrors.h"

namespace pellamor::automation {
namespace {


using test_support::RaisesError;

constexpr double kInfinity = std::numeric_limits<double>::infinity();

TEST(VbConvert, CIntAndCLngRoundHalvesToEven) {
  // A half goes to its even neighbour: 2.5 gives 2 but 3.5 gives 4. At the lower limit -32768.5
  // therefore still fits, as it rounds to -32768.
  const struct {
    double value;
    int32_t rounded;
  } cases[] = {
      {2.5, 2},      {3.5, 4},       {-2.5, -2},   {-3.5, -4},     {0.5, 0},   {1.5, 2},
      {-0.5, 0},     {2.4999, 2},    {2.5001, 3},  {-2.5001, -3},  {-0.4, 0},  {0, 0},
      {32767.4, 32767}, {-32768.5, -32768}, {-32767.5, -32768},
      // Whole numbers, odd and even, are their own rounding.
      {7, 7},        {-12, -12},     {-0.0, 0},    {32767, 32767}, {-32768, -32768},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CInt(c.value), c.rounded) << c.value;
    EXPECT_EQ(CLng(c.value), c.rounded) << c.value;
    // No row has more than four decimals, so Currency holds each value exactly and must round just
    // as the double does.
    EXPECT_EQ(CInt(Currency::FromDouble(c.value)), c.rounded) << c.value;
    EXPECT_EQ(CLng(Currency::FromDouble(c.value)), c.rounded) << c.value;
  }
}

TEST(VbConvert, CLngCoversItsWiderRange) {
  // 2147483646.5 rounds down to the even 2147483646, and 40000.5 is a value CLng takes but CInt
  // could not.
  const struct {
    double value;
    int32_t rounded;
  } cases[] = {
      {2147483646.5, 2147483646}, {2147483647.4, 2147483647}, {-2147483648.5, -2147483648}, {40000.5, 40000},
      {2147483647, 2147483647},   {-2147483648, -2147483648},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CLng(c.value), c.rounded) << c.value;
    EXPECT_EQ(CLng(Currency::FromDouble(c.value)), c.rounded) << c.value;
  }
}

TEST(VbConvert, CIntAndCLngOverflowOutsideTheirRange) {
  // The range is judged after rounding: 32767.5 becomes 32768 and fails, though 32767.4 passes.
  // NaN compares false with both limits, so it needs its own row.
  for (double value : {32767.5, -32768.6, 40000.0, 1e10, kInfinity, -kInfinity, std::nan("")})
    EXPECT_THAT([&] { CInt(value); }, RaisesError(errors::Overflow)) << value;
  for (double value : {2147483647.5, -2147483648.6, 1e10, kInfinity, std::nan("")})
    EXPECT_THAT([&] { CLng(value); }, RaisesError(errors::Overflow)) << value;
  // One ten-thousandth past the half is enough: -32768.5001 rounds to -32769, while -32768.5 is
  // accepted.
  for (const char* text : {"32767.5", "-32768.5001", "922337203685477.5807"})
    EXPECT_THAT([&] { CInt(Currency::Parse(text)); }, RaisesError(errors::Overflow)) << text;
  for (const char* text : {"2147483647.5", "-2147483649", "-922337203685477.5808"})
    EXPECT_THAT([&] { CLng(Currency::Parse(text)); }, RaisesError(errors::Overflow)) << text;
}

TEST(VbConvert, ValReadsTheLeadingNumber) {
  // Blanks are skipped even between digits, so "1 2 3" is 123. An exponent without digits is
  // dropped, and a digit outside the base ends the number, so "&O18" is 1. Hex that fits 16 bits
  // is signed in 16 bits: &HFFFF is -1, yet &H10000 is 65536.
  const struct {
    const char* text;
    double value;
  } cases[] = {
      {"  12abc", 12},
      {"-3.5e2x", -350},
      {"&HFF", 255},
      {"&hff", 255},
      {"abc", 0},
      {"", 0},
      {"1 2 3", 123},
      {"\t-\n4 2", -42},
      {"&HFFFF", -1},        // an Integer
      {"&H8000", -32768},
      {"&H10000", 65536},    // a Long
      {"&HFFFFFFFF", -1},
      {"&H123456789", 0x12345678},  // the ninth digit would need a 33rd bit
      {"&O17", 15},
      {"&O18", 1},
      {"&H", 0},
      {"&X1", 0},
      {"1e", 1},
      {"1e+", 1},
      {"12e-1x", 1.2},
      {"2D3", 2000},
      {"1.5.6", 1.5},
      {"1,234", 1},
      {".5", 0.5},
      {"-", 0},
      {"+7", 7},
      {"0.1", 0.1},
      {"1e400", kInfinity},
      {"-1e400", -kInfinity},
      {"1e-400", 0},
      {"123456789012345678901234567890", 1.2345678901234568e29},
  };
  for (const auto& c : cases) EXPECT_EQ(Val(c.text), c.value) << c.text;
}

TEST(VbConvert, TextToDoubleWantsTheWholeText) {
  // Commas that group thousands are accepted here, so "1,234.5" is 1234.5, where Val stops at the
  // comma.
  const struct {
    const char* text;
    double value;
  } cases[] = {
      {" 2 ", 2}, {"1,234.5", 1234.5}, {"-1.5e-3", -0.0015}, {"&HFF", 255}, {"0.1", 0.1}, {"1e-400", 0},
      {"1.7976931348623157e308", 1.7976931348623157e308},
  };
  for (const auto& c : cases) EXPECT_EQ(TextToDouble(c.text), c.value) << c.text;
  // Val gives a number for each of these, such as 12 for "12abc"; here a leftover or an empty text
  // is an error.
  for (const char* text : {"", " ", "abc", "1 2", "12abc", "1.2.3", "1e", "&H"})
    EXPECT_THAT([&] { TextToDouble(text); }, RaisesError(errors::TypeMismatch)) << text;
  // Too large a number raises Overflow instead of becoming infinity, but too small a one quietly
  // becomes 0, as "1e-400" shows above.
  for (const char* text : {"1e400", "-1e309"})
    EXPECT_THAT([&] { TextToDouble(text); }, RaisesError(errors::Overflow)) << text;
}

// Integers as the product writes them are read without the general reader;
// a blank before the same text sends it through the general reader.
TEST(VbConvert, TextToDoubleReadsPlainIntegersAsTheGeneralReaderDoes) {
  // 9999999999999999 lies above 2^53 and has no exact double, so both readers must round it alike.
  for (const char* text : {"0", "-0", "+12", "-32768", "32767", "999999999999999", "-999999999999999",
                           "9999999999999999", "12345678901234567890", "007"}) {
    const double plain = TextToDouble(text);
    const double general = TextToDouble(std::string(" ") + text);
    EXPECT_EQ(plain, general) << text;
    // -0.0 equals 0.0 in the comparison above, so only the sign bit shows whether "-0" kept its
    // sign.
    EXPECT_EQ(std::signbit(plain), std::signbit(general)) << text;
  }
  EXPECT_EQ(CInt(TextToDouble("-32768")), -32768);
  EXPECT_THAT([] { CInt(TextToDouble("32768")); }, RaisesError(errors::Overflow));
}

TEST(VbConvert, TextToBool) {
  // Text other than the two words is read as a number, and whatever is not zero is true. 1e-9 is
  // true, so nothing may be rounded before the test.
  const struct {
    const char* text;
    bool value;
  } cases[] = {
      {"True", true}, {" true ", true}, {"TRUE", true}, {"False", false}, {"fAlSe", false}, {"0", false},
      {"-1", true},   {"0.0", false},   {"2.5", true},  {" 1e-9 ", true}, {"&H0", false},
  };
  for (const auto& c : cases) EXPECT_EQ(TextToBool(c.text), c.value) << c.text;
  for (const char* text : {"", " ", "yes", "Tru", "True1", "1 0"})
    EXPECT_THAT([&] { TextToBool(text); }, RaisesError(errors::TypeMismatch)) << text;
}

TEST(VbConvert, BoolToText) {
  EXPECT_STREQ(BoolToText(true), "True");
  EXPECT_STREQ(BoolToText(false), "False");
}

TEST(VbConvert, IsNumericText) {
  // A comma counts only inside the whole part and after a digit, so ",1" and "1.5,0" are refused.
  // A point needs a digit on at least one side.
  const struct {
    const char* text;
    bool numeric;
  } cases[] = {
      {"12", true},     {" -12.5 ", true}, {"1,234", true}, {"1,234,567.5", true}, {"1e5", true},
      {"1.5E-3", true}, {"&HFF", true},    {"&O7", true},   {".5", true},          {"5.", true},
      {"+1", true},     {"", false},       {"  ", false},   {"abc", false},        {"12abc", false},
      {"1.2.3", false}, {",", false},      {",1", false},   {".", false},          {"+", false},
      {"1e", false},    {"1 2", false},    {"&H", false},   {"&HG", false},        {"1.5,0", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsNumericText(c.text), c.numeric) << c.text;
}

TEST(VbConvert, DecimalNumbersKeepTheirShortestForm) {
  // The value is digits times ten to the exponent, with zeros stripped from both ends: 12.34 is
  // 1234 with -2, and 1500 is 15 with 2. Zero has no digits, exponent 0 and no sign.
  const struct {
    const char* text;
    const char* digits;
    int32_t exponent;
    const char* plain;
  } cases[] = {
      {"00012.3400", "1234", -2, "12.34"}, {"-0", "", 0, "0"},         {"1.5e3", "15", 2, "1500"},
      {"1e-3", "1", -3, "0.001"},          {"-100", "1", 2, "-100"},   {"0.000", "", 0, "0"},
      {"&HFFFF", "1", 0, "-1"},            {"120.5", "1205", -1, "120.5"},
  };
  for (const auto& c : cases) {
    const std::optional<DecimalNumber> number = DecimalNumber::Parse(c.text);
    // The lines below dereference the optional, so an empty one must end the test here.
    ASSERT_TRUE(number.has_value()) << c.text;
    EXPECT_EQ(number->digits, c.digits) << c.text;
    EXPECT_EQ(number->exponent, c.exponent) << c.text;
    EXPECT_EQ(number->ToPlainText(), c.plain) << c.text;
  }
}

TEST(VbConvert, DecimalNumberRoundTo) {
  // The digits are decimal, so 9.985 is a true half and goes to the even 9.98. A carry may
  // lengthen the number, as 9.995 becomes 10, and asking for more decimals than there are changes
  // nothing.
  const struct {
    const char* text;
    int32_t decimals;
    Rounding mode;
    const char* rounded;
  } cases[] = {
      {"2.5", 0, Rounding::HalfEven, "2"},         {"2.5", 0, Rounding::HalfAwayFromZero, "3"},
      {"-2.5", 0, Rounding::HalfAwayFromZero, "-3"}, {"9.995", 2, Rounding::HalfAwayFromZero, "10"},
      {"9.985", 2, Rounding::HalfEven, "9.98"},    {"0.0049", 2, Rounding::HalfAwayFromZero, "0"},
      {"-0.0049", 2, Rounding::HalfAwayFromZero, "0"}, {"0.005", 2, Rounding::HalfEven, "0"},
      {"0.00051", 3, Rounding::HalfEven, "0.001"}, {"1.25", 5, Rounding::HalfEven, "1.25"},
      {"1250", 0, Rounding::HalfEven, "1250"},     {"0.5", 0, Rounding::HalfEven, "0"},
  };
  for (const auto& c : cases) {
    DecimalNumber number = *DecimalNumber::Parse(c.text);
    number.RoundTo(c.decimals, c.mode);
    EXPECT_EQ(number.ToPlainText(), c.rounded) << c.text << " to " << c.decimals;
    // A negative number that rounds to zero must lose its sign, as -0.0049 does.
    EXPECT_EQ(number.negative, c.rounded[0] == '-') << c.text;
  }
}

TEST(VbConvert, DecimalNumberDigitsByPower) {
  // DigitAt takes the power of ten, so 2 is the hundreds and -2 the hundredths. Powers beyond the
  // stored digits answer '0'.
  const DecimalNumber number = *DecimalNumber::Parse("-120.05");
  EXPECT_EQ(number.IntegerDigitCount(), 3);
  EXPECT_EQ(number.DigitAt(3), '0');
  EXPECT_EQ(number.DigitAt(2), '1');
  EXPECT_EQ(number.DigitAt(1), '2');
  EXPECT_EQ(number.DigitAt(0), '0');
  EXPECT_EQ(number.DigitAt(-1), '0');
  EXPECT_EQ(number.DigitAt(-2), '5');
  EXPECT_EQ(number.DigitAt(-3), '0');
  EXPECT_EQ(number.ToDouble(), -120.05);
  // The lowest int64_t has no positive counterpart in its type, so its magnitude cannot be had by
  // plain negation.
  EXPECT_EQ(DecimalNumber::FromInteger(std::numeric_limits<int64_t>::min(), -4).ToPlainText(),
            "-922337203685477.5808");
  EXPECT_EQ(DecimalNumber::Parse("0.05")->IntegerDigitCount(), 0);
}

}  // namespace
}  // namespace pellamor::automation
