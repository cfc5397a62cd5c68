/*
 * Checks an amount held as a whole number of ticks, ten thousand to the unit, in an int64_t.
 * Amounts enter through Parse, FromDouble, FromInteger or FromTicks, and the tests compare ticks
 * or text so that no tolerance hides a wrong digit. Two kinds of arithmetic are kept apart: the
 * operators and the divisor functions round once from the exact value, halves to even, while
 * DividedInDouble and TimesInDouble go through double precision and can differ in the last tick.
 * Results outside the 64-bit range must raise Overflow, never wrap.
 */
#include "platform/automation/Currency.h"
#include "platform/automation/CurrencyInDouble.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>
#include <limits>
#include <sstream>
#include <string>

#include "platform/automation/ComError.h"
#include "tests/support/ComErrors.h"

namespace pellamor::automation {
namespace {


using test_support::RaisesError;

// The ends of the range, 922337203685477.5807 and -922337203685477.5808. The negative side reaches
// one tick further.
constexpr int64_t kMaxTicks = std::numeric_limits<int64_t>::max();
constexpr int64_t kMinTicks = std::numeric_limits<int64_t>::min();

TEST(Currency, ParseIsExactToTheTick) {
  // Outer blanks, a sign, leading zeros, thousands commas and an exponent written with E or D are
  // accepted. Hexadecimal text of four digits is read as a signed 16-bit number, so &HFFFF is -1,
  // or -10000 ticks, while &HFF is 255.
  const struct {
    const char* text;
    int64_t ticks;
  } cases[] = {
      {"0", 0},
      {"12.5", 125000},
      {"  -12.5\t", -125000},
      {"+3", 30000},
      {"0012.3400", 123400},
      {".5", 5000},
      {"5.", 50000},
      {"1,234.5", 12345000},
      {"1.5e3", 15000000},
      {"1.5E-2", 150},
      {"2.5D1", 250000},
      {"&HFF", 2550000},
      {"&HFFFF", -10000},
      {"0.1", 1000},  // no binary fraction on the way: exactly 1000 ticks
      {"922337203685477.5807", kMaxTicks},
      {"-922337203685477.5808", kMinTicks},
      {"-0", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(Currency::Parse(c.text).Ticks(), c.ticks) << c.text;
}

TEST(Currency, ParseRoundsHalvesToEvenBeyondFourDecimals) {
  // A half is decided by the whole text: 0.00005 is exactly half a tick and goes to 0, but a
  // single 1 many digits later puts it above the half and gives 1 tick. The sign does not change
  // the rule: -0.00015 is -1.5 ticks and goes to the even -2.
  const struct {
    const char* text;
    int64_t ticks;
  } cases[] = {
      {"1.23456", 12346},
      {"1.23454", 12345},
      {"1.00005", 10000},   // a half, and 0 is even
      {"1.00015", 10002},   // a half, and 1 is odd
      {"1.000050001", 10001},
      {"-1.00005", -10000},
      {"-0.00015", -2},
      {"0.00004999999", 0},
      {"0.00005", 0},
      {"0.0000500000000000000000000001", 1},
      {"1e-30", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(Currency::Parse(c.text).Ticks(), c.ticks) << c.text;
}

// The texts the product writes are read without the general reader; a blank
// before the same text sends it through the general reader, which must agree
// on every side of the short road's limits.
TEST(Currency, PlainDecimalsReadAsTheGeneralReaderReadsThem) {
  for (const char* text :
       {"0", "-0", "0.00", "-0.00", "+7", "7.", ".0001", "-.0001", "1234.5", "-1234.56", "99999999999999.9999",
        "-99999999999999.9999", "100000000000000", "123456789012345.5", "12345678901234.56785", "0.00005",
        "00000000000000000001.5", "922337203685477.5807", "-922337203685477.5808"})
    EXPECT_EQ(Currency::Parse(text).Ticks(), Currency::Parse(std::string(" ") + text).Ticks()) << text;
  // Multiplying by 1'000'003 spreads the amounts over about a hundred billion units on either side
  // of zero, with varied decimals. The product stays near 10^15 ticks, well inside int64_t. Each
  // amount must survive being written and read again.
  for (int64_t ticks = -1'000'000'007; ticks <= 1'000'000'007; ticks += 7'777'777) {
    const Currency value = Currency::FromTicks(ticks * 1'000'003);
    EXPECT_EQ(Currency::Parse(value.ToString()).Ticks(), value.Ticks()) << value.ToString();
  }
  // These begin like plain decimals or have no digit at all, and must be refused rather than read
  // up to the first bad character.
  for (const char* text : {"", "-", "+", ".", "-.", "1-", "1.2.3", "12a", ",5"})
    EXPECT_THAT([&] { Currency::Parse(text); }, RaisesError(errors::TypeMismatch)) << text;
}

TEST(Currency, ParseRejectsTextThatIsNotANumberAndNumbersOutOfRange) {
  // Blanks may stand around a number but not inside it, and a comma may not come first.
  // 922337203685477.58075 lies half a tick above the largest amount; 5807 is odd, so it rounds up
  // to 5808 and overflows. The huge exponent must give Overflow too, without the exponent itself
  // wrapping.
  const struct {
    const char* text;
    int32_t error;
  } cases[] = {
      {"", errors::TypeMismatch},
      {"   ", errors::TypeMismatch},
      {"abc", errors::TypeMismatch},
      {"12abc", errors::TypeMismatch},
      {"1.2.3", errors::TypeMismatch},
      {"1 2", errors::TypeMismatch},
      {"1e", errors::TypeMismatch},
      {"--1", errors::TypeMismatch},
      {".", errors::TypeMismatch},
      {"-", errors::TypeMismatch},
      {",5", errors::TypeMismatch},
      {"922337203685477.5808", errors::Overflow},
      {"-922337203685477.5809", errors::Overflow},
      {"922337203685477.58075", errors::Overflow},  // rounds up to the next tick
      {"1e15", errors::Overflow},
      {"1e1000000000", errors::Overflow},
  };
  for (const auto& c : cases) EXPECT_THAT([&] { Currency::Parse(c.text); }, RaisesError(c.error)) << c.text;
}

TEST(Currency, FromDoubleRoundsTheExactValueToTheNearestTick) {
  // Rounding works on the value the double really holds. 0.03125 is held exactly and is 312.5
  // ticks, so it goes to the even 312, and 0.46875 is 4687.5 and goes to 4688. 1.00005 is held
  // slightly above the half and gives 10001, where Parse of the same text gives 10000.
  const struct {
    double value;
    int64_t ticks;
  } cases[] = {
      {2.345, 23450},        // the double lies just above 2.345
      {2.675, 26750},        // and this one just below 2.675
      {0.03125, 312},        // an exact half: to even
      {0.15625, 1562},
      {0.46875, 4688},
      {-0.46875, -4688},
      {1.00005, 10001},      // the double lies above the half
      {0.00005, 1},
      {0.0000499, 0},
      {1e-300, 0},
      {-2.5, -25000},
      {0.0, 0},
      {922337203685477.0, 9223372036854770000},
  };
  for (const auto& c : cases) EXPECT_EQ(Currency::FromDouble(c.value).Ticks(), c.ticks) << c.value;
}

TEST(Currency, FromDoubleOverflowsOutsideTheRange) {
  // 922337203685478.0 is less than half a unit past the largest amount and must already be
  // refused. Infinity and NaN have no amount and raise Overflow as well.
  const double cases[] = {1e15, -1e15, 922337203685478.0, -922337203685478.0,
                          std::numeric_limits<double>::infinity(), std::nan("")};
  for (double value : cases)
    EXPECT_THAT([&] { Currency::FromDouble(value); }, RaisesError(errors::Overflow)) << value;
}

TEST(Currency, FromIntegerCountsWholeUnits) {
  EXPECT_EQ(Currency::FromInteger(-5).Ticks(), -50000);
  // 922337203685477 units are 9223372036854770000 ticks, which fits; one unit more is
  // 9223372036854780000, above the int64_t limit of 9223372036854775807.
  EXPECT_EQ(Currency::FromInteger(922337203685477).Ticks(), 9223372036854770000);
  EXPECT_THAT([] { Currency::FromInteger(922337203685478); }, RaisesError(errors::Overflow));
  EXPECT_THAT([] { Currency::FromInteger(-922337203685478); }, RaisesError(errors::Overflow));
}

TEST(Currency, ToStringWritesWithoutTrailingZeros) {
  // For -1 and -5000 ticks the whole part is 0 and carries no sign, so the minus must come from
  // the amount itself. The lowest amount has no positive counterpart in int64_t, so its digits
  // cannot be had by simply negating it.
  const struct {
    int64_t ticks;
    const char* text;
  } cases[] = {
      {0, "0"},           {125000, "12.5"},  {-1, "-0.0001"}, {10000, "1"}, {12345678, "1234.5678"},
      {-5000, "-0.5"},    {1000000000, "100000"},
      {kMinTicks, "-922337203685477.5808"},  {kMaxTicks, "922337203685477.5807"},
  };
  for (const auto& c : cases) EXPECT_EQ(Currency::FromTicks(c.ticks).ToString(), c.text) << c.ticks;
}

TEST(Currency, DisplayShowsTheCentsAndEveryDigitBelowThem) {
  // At least two decimals are shown and zeros beyond them are dropped: 12345670 ticks give
  // 1234.567, and 10000 give 1.00.
  const struct {
    int64_t ticks;
    const char* text;
  } cases[] = {
      {0, "0.00"},          {12345000, "1234.50"}, {-500, "-0.05"},    {10000, "1.00"},
      {12345678, "1234.5678"}, {12345670, "1234.567"}, {-1, "-0.0001"}, {1000000000, "100000.00"},
      {kMinTicks, "-922337203685477.5808"},         {kMaxTicks, "922337203685477.5807"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Currency::FromTicks(c.ticks).ToDisplayString(), c.text) << c.ticks;
    std::ostringstream streamed;
    // Streaming uses the display form, not the shorter one of ToString.
    streamed << Currency::FromTicks(c.ticks);
    EXPECT_EQ(streamed.str(), c.text) << c.ticks;
  }
}

// The stream's width and fill apply to the amount as a whole, so amounts line
// up in columns.
TEST(Currency, StreamingKeepsTheStreamsWidth) {
  std::ostringstream streamed;
  // A stream's width holds for the next output only, so the amount has to go out as one piece:
  // -12.50 takes 6 of 9 places and gets 3 blanks in front. Written in parts, only the first part
  // would be padded.
  streamed << '[' << std::setw(9) << Currency::Parse("-12.5") << "][" << std::left << std::setw(6)
           << Currency::Parse("3") << ']';
  EXPECT_EQ(streamed.str(), "[   -12.50][3.00  ]");
}

TEST(Currency, RoundInBothModes) {
  // Rounding to 3 decimals works in steps of 10 ticks: 12345 is 1234.5 steps, which goes to 12340
  // under HalfEven and 12350 under HalfAwayFromZero. For negative amounts away from zero means
  // downwards, so -25000 becomes -30000. Four decimals change nothing.
  const struct {
    int64_t ticks;
    int decimals;
    Rounding mode;
    int64_t expected;
  } cases[] = {
      {12345, 3, Rounding::HalfEven, 12340},          {12345, 3, Rounding::HalfAwayFromZero, 12350},
      {12355, 3, Rounding::HalfEven, 12360},          {12346, 3, Rounding::HalfEven, 12350},
      {25000, 0, Rounding::HalfEven, 20000},          {35000, 0, Rounding::HalfEven, 40000},
      {-25000, 0, Rounding::HalfEven, -20000},        {-25000, 0, Rounding::HalfAwayFromZero, -30000},
      {-24999, 0, Rounding::HalfAwayFromZero, -20000}, {12345, 4, Rounding::HalfEven, 12345},
      {1250, 2, Rounding::HalfAwayFromZero, 1300},    {1250, 2, Rounding::HalfEven, 1200},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Currency::FromTicks(c.ticks).Round(c.decimals, c.mode).Ticks(), c.expected)
        << c.ticks << " to " << c.decimals;
}

TEST(Currency, RoundRaisesForDecimalsOutsideZeroToFour) {
  for (int decimals : {-1, 5})
    EXPECT_THAT([&] { Currency::FromTicks(1).Round(decimals, Rounding::HalfEven); },
                RaisesError(errors::InvalidProcedureCall));
  // The largest amount ends in .5807, so rounding to whole units goes up to 922337203685478, which
  // is out of range.
  EXPECT_THAT([] { Currency::FromTicks(kMaxTicks).Round(0, Rounding::HalfEven); },
              RaisesError(errors::Overflow));
}

TEST(Currency, ProductRoundsHalvesToEven) {
  // Multiplying ticks gives a number 10000 times too large, which is then divided and rounded: 3
  // ticks times 5000 is 15000, or 1.5 ticks, and goes to 2. The largest amount times 1 passes
  // through a product beyond 64 bits, though its result fits.
  const struct {
    const char* a;
    const char* b;
    const char* product;
  } cases[] = {
      {"1.5", "2", "3"},
      {"-1.5", "1.5", "-2.25"},
      {"0.0001", "0.5", "0"},       // 0.00005: a half, to even
      {"0.0003", "0.5", "0.0002"},  // 0.00015: a half, to even
      {"-0.0003", "0.5", "-0.0002"},
      {"0.0001", "0.0001", "0"},
      {"1.2345", "1.2345", "1.524"},  // 1.52399025
      {"922337203685477.5807", "1", "922337203685477.5807"},
      {"-922337203685477.5808", "1", "-922337203685477.5808"},
      {"123456789.1234", "-1000", "-123456789123.4"},
  };
  for (const auto& c : cases) {
    // Both orders are tried, since the rounding must not depend on which factor comes first.
    EXPECT_EQ((Currency::Parse(c.a) * Currency::Parse(c.b)).ToString(), c.product) << c.a << " * " << c.b;
    EXPECT_EQ((Currency::Parse(c.b) * Currency::Parse(c.a)).ToString(), c.product) << c.b << " * " << c.a;
  }
}

// Rounded once from the exact quotient, so a decimal half is a half.
TEST(Currency, ProductsAndQuotientsByADivisorRoundOnceHalvesToEven) {
  // The product is divided before any rounding. 10 * 3 / 7 gives 4.2857, whereas rounding 10 / 7
  // to 1.4286 first and then multiplying by 3 would give 4.2858.
  const struct {
    const char* a;
    const char* b;
    int64_t divisor;
    const char* product;
    const char* quotient;  // a / divisor
  } cases[] = {
      {"0.025", "1", 100, "0.0002", "0.0002"},  // 0.00025: a half, to even
      {"0.035", "1", 100, "0.0004", "0.0004"},  // 0.00035: a half, to even
      {"-0.025", "1", 100, "-0.0002", "-0.0002"},
      {"1.04", "8.4", 100, "0.0874", "0.0104"},   // 0.08736
      {"0.0301", "0.5", 100, "0.0002", "0.0003"},  // 0.0001505 rounded once, not 0.00015 to even
      {"1715.75", "7.02", 100, "120.4456", "17.1575"},
      {"0.0003", "0.5", 1, "0.0002", "0.0003"},
      {"10", "3", 7, "4.2857", "1.4286"},
      {"922337203685477.5807", "1", 1, "922337203685477.5807", "922337203685477.5807"},
      {"-922337203685477.5808", "1", 10000, "-92233720368.5478", "-92233720368.5478"},
  };
  for (const auto& c : cases) {
    const Currency a = Currency::Parse(c.a), b = Currency::Parse(c.b);
    EXPECT_EQ(a.ProductDividedBy(b, c.divisor).ToString(), c.product) << c.a << " * " << c.b << " / " << c.divisor;
    EXPECT_EQ(b.ProductDividedBy(a, c.divisor).ToString(), c.product) << c.b << " * " << c.a << " / " << c.divisor;
    EXPECT_EQ(a.DividedBy(c.divisor).ToString(), c.quotient) << c.a << " / " << c.divisor;
  }
  // Divisors from 1 to 10000 are accepted, and the table above uses both ends. Zero is refused
  // here as an invalid call, not as a division by zero.
  for (const int64_t divisor : {int64_t{0}, int64_t{-1}, int64_t{10001}}) {
    EXPECT_THAT([&] { Currency::FromInteger(1).DividedBy(divisor); }, RaisesError(errors::InvalidProcedureCall));
    EXPECT_THAT([&] { Currency::FromInteger(1).ProductDividedBy(Currency::FromInteger(1), divisor); },
                RaisesError(errors::InvalidProcedureCall));
  }
  // The result counts after the division: 10^17 divided by 100 is still 10^15 units, above the
  // range.
  EXPECT_THAT([] { Currency::FromInteger(100000000).ProductDividedBy(Currency::FromInteger(1000000000), 100); },
              RaisesError(errors::Overflow));
}

// The amounts of transaction lines: products exact, then a quotient or a rate
// taken in double precision and converted back, as the product computes them.
TEST(Currency, QuotientsAndRatesInDoubleGiveTheProductsAmounts) {
  const Currency hundred = Currency::FromInteger(100);
  // Each step is rounded to a tick before the next: 100 / 3 becomes 33.3333, so multiplying it by
  // 3 gives 99.9999 and not 100. A rate such as 8.0 / 100 stays a double until it has been
  // multiplied.
  const struct {
    const char* what;
    Currency result;
    const char* expected;
  } cases[] = {
      {"100 / 3", DividedInDouble(hundred, 3), "33.3333"},
      {"(100 / 3) * 3", DividedInDouble(hundred, 3) * Currency::FromInteger(3), "99.9999"},
      {"-(150 * 10) / 100", -DividedInDouble(Currency::FromInteger(150) * Currency::FromInteger(10), 100), "-15"},
      {"(200 * 10) / 100", DividedInDouble(Currency::FromInteger(200) * Currency::FromInteger(10), 100), "20"},
      {"(8 / 100) * 135", TimesInDouble(Currency::FromInteger(135), 8.0 / 100), "10.8"},
      {"(10 * 2) * (10 / 100 + 1)", TimesInDouble(Currency::FromInteger(20), 10.0 / 100 + 1), "22"},
      {"50 / 1", DividedInDouble(Currency::FromInteger(50), 1), "50"},
      // The double holds 0.025 a little above it: 0.0003, where the exact
      // decimal quotient goes to the even 0.0002.
      {"0.025 / 100", DividedInDouble(Currency::Parse("0.025"), 100), "0.0003"},
      {"-0.025 / 100", DividedInDouble(Currency::Parse("-0.025"), 100), "-0.0003"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.result.ToString(), c.expected) << c.what;
  // The same quotient taken exactly is 2.5 ticks and goes to the even 2, so replacing one division
  // by the other can change an amount.
  EXPECT_EQ(Currency::Parse("0.025").DividedBy(100).ToString(), "0.0002");
}

TEST(Currency, QuotientsInDoubleRefuseZeroAndOverflow) {
  // A zero divisor raises DivisionByZero here, unlike DividedBy, which calls it an invalid call.
  EXPECT_THAT([] { DividedInDouble(Currency::FromInteger(1), 0); }, RaisesError(errors::DivisionByZero));
  EXPECT_THAT([] { DividedInDouble(Currency::FromTicks(kMaxTicks), 0.5); }, RaisesError(errors::Overflow));
  EXPECT_THAT([] { TimesInDouble(Currency::FromTicks(kMaxTicks), 2); }, RaisesError(errors::Overflow));
}

TEST(Currency, ArithmeticOverflows) {
  const Currency max = Currency::FromTicks(kMaxTicks), min = Currency::FromTicks(kMinTicks);
  const Currency tick = Currency::FromTicks(1);
  EXPECT_THAT([&] { max + tick; }, RaisesError(errors::Overflow));
  EXPECT_THAT([&] { min - tick; }, RaisesError(errors::Overflow));
  // The lowest amount lies one tick further from zero than the highest, so its negation does not
  // fit; nor does its product with -1.
  EXPECT_THAT([&] { -min; }, RaisesError(errors::Overflow));
  EXPECT_THAT([&] { max * Currency::FromInteger(2); }, RaisesError(errors::Overflow));
  EXPECT_THAT([&] { min * Currency::FromInteger(-1); }, RaisesError(errors::Overflow));
  EXPECT_THAT([] { Currency::FromInteger(100000000) * Currency::FromInteger(100000000); },
              RaisesError(errors::Overflow));
  // Subtracting first keeps the intermediate value in range; adding the tick first would overflow.
  EXPECT_EQ((max - tick + tick), max);
  EXPECT_EQ(-max, Currency::FromTicks(-kMaxTicks));
}

TEST(Currency, CompoundAssignmentAndOrdering) {
  // A default-constructed amount is zero, so the sum starts from 0: 10.25 - 0.5 = 9.75.
  Currency total;
  total += Currency::Parse("10.25");
  total -= Currency::Parse("0.5");
  EXPECT_EQ(total.ToString(), "9.75");
  EXPECT_LT(Currency::Parse("-1"), Currency::Parse("0.0001"));
  EXPECT_DOUBLE_EQ(total.ToDouble(), 9.75);
}

}  // namespace
}  // namespace pellamor::automation
