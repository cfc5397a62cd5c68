#include "platform/automation/Currency.h"
#include "platform/automation/CurrencyInDouble.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <ostream>
#include <string_view>

#include "platform/automation/ComError.h"
#include "platform/automation/Format.h"
#include "platform/automation/VbConvert.h"

namespace pellamor::automation {

namespace {

[[noreturn]] void ThrowOverflow() { throw RuntimeError(errors::Overflow); }

// Tick arithmetic that raises error 6 instead of wrapping.
int64_t Add(int64_t a, int64_t b) {
  int64_t result;
  if (__builtin_add_overflow(a, b, &result)) ThrowOverflow();
  return result;
}

int64_t Subtract(int64_t a, int64_t b) {
  int64_t result;
  if (__builtin_sub_overflow(a, b, &result)) ThrowOverflow();
  return result;
}

int64_t Multiply(int64_t a, int64_t b) {
  int64_t result;
  if (__builtin_mul_overflow(a, b, &result)) ThrowOverflow();
  return result;
}

// The quotient of a truncating division, rounded by what its remainder says.
int64_t RoundQuotient(int64_t quotient, int64_t remainder, int64_t divisor, Rounding mode) {
  const int64_t twiceRemainder = 2 * (remainder < 0 ? -remainder : remainder);
  const int versusHalf = twiceRemainder < divisor ? -1 : twiceRemainder > divisor ? 1 : 0;
  if (!RoundsAway(versusHalf, quotient % 2 != 0, mode)) return quotient;
  return Add(quotient, remainder < 0 ? -1 : 1);
}

// The largest divisor keeps the product of the two low parts below 10^16.
constexpr int64_t kMaxDivisor = 10000;

void CheckDivisor(int64_t divisor) {
  if (divisor < 1 || divisor > kMaxDivisor) throw RuntimeError(errors::InvalidProcedureCall);
}

// An exact decimal number in ticks, rounded to four decimals with halves to even.
Currency FromDecimal(DecimalNumber number) {
  number.RoundTo(4, Rounding::HalfEven);
  // Counted downwards: the negative range is one tick larger than the positive.
  int64_t negativeTicks = 0;
  const int32_t highestPower = static_cast<int32_t>(number.digits.size()) + number.exponent - 1;
  for (int32_t power = highestPower; power >= -4; --power)
    negativeTicks = Subtract(Multiply(negativeTicks, 10), number.DigitAt(power) - '0');
  return Currency::FromTicks(number.negative ? negativeTicks : Subtract(0, negativeTicks));
}

}  // namespace

Currency Currency::FromInteger(int64_t units) { return Currency(Multiply(units, Scale)); }

Currency Currency::FromDouble(double value) {
  // Anything this large is out of range; the test also turns away NaN and infinities.
  if (!(std::fabs(value) < 1e15)) ThrowOverflow();
  // Rounded from the double's exact decimal expansion, not from a product
  // that has been rounded already. A double of at least 2^-15 below 1e15
  // has at most 68 binary places, so 70 decimal places write it exactly;
  // a smaller one is below half a tick whatever its later digits.
  constexpr int kExactPlaces = 70;
  char buffer[128];
  char* end =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, kExactPlaces).ptr;
  return FromDecimal(*DecimalNumber::Parse(std::string_view(buffer, static_cast<size_t>(end - buffer))));
}

namespace {

// The plain decimal that the product and the library write ("-1234.5",
// "0.00"): a sign, at most fourteen digits before the point and four after,
// nothing else. Read straight into ticks, which it fits without rounding or
// overflow; any other text (blanks, commas, an exponent, more digits) is
// left to the general reader.
std::optional<Currency> PlainDecimal(std::string_view text) {
  constexpr size_t kWholeDigits = 14, kDecimals = 4;
  size_t at = 0;
  const bool negative = !text.empty() && text[0] == '-';
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) ++at;
  const auto digits = [&](size_t most, int64_t& value) {
    const size_t from = at;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9' && at - from < most; ++at)
      value = value * 10 + (text[at] - '0');
    return at - from;
  };
  int64_t ticks = 0;
  size_t count = digits(kWholeDigits, ticks);
  size_t decimals = 0;
  if (at < text.size() && text[at] == '.') {
    ++at;
    decimals = digits(kDecimals, ticks);
    count += decimals;
  }
  if (count == 0 || at != text.size()) return std::nullopt;
  for (; decimals < kDecimals; ++decimals) ticks *= 10;
  return Currency::FromTicks(negative ? -ticks : ticks);
}

}  // namespace

Currency Currency::Parse(std::string_view text) {
  if (const std::optional<Currency> plain = PlainDecimal(text)) return *plain;
  const std::optional<DecimalNumber> number = DecimalNumber::Parse(text);
  if (!number) throw RuntimeError(errors::TypeMismatch);
  return FromDecimal(*number);
}

Currency Currency::Round(int decimals, Rounding mode) const {
  if (decimals < 0 || decimals > 4) throw RuntimeError(errors::InvalidProcedureCall);
  int64_t unit = 1;
  for (int place = decimals; place < 4; ++place) unit *= 10;
  return Currency(Multiply(RoundQuotient(ticks_ / unit, ticks_ % unit, unit, mode), unit));
}

std::string Currency::ToString() const { return DecimalNumber::FromInteger(ticks_, -4).ToPlainText(); }

// Four decimal places hold every digit a value has, so nothing is rounded.
std::string Currency::ToDisplayString() const { return FormatNumber(*this, "0.00##"); }

std::ostream& operator<<(std::ostream& out, Currency value) { return out << value.ToDisplayString(); }

Currency Currency::operator+(Currency other) const { return Currency(Add(ticks_, other.ticks_)); }
Currency Currency::operator-(Currency other) const { return Currency(Subtract(ticks_, other.ticks_)); }
Currency Currency::operator-() const { return Currency(Subtract(0, ticks_)); }

Currency Currency::operator*(Currency other) const { return ProductDividedBy(other, 1); }

Currency Currency::ProductDividedBy(Currency other, int64_t divisor) const {
  CheckDivisor(divisor);
  // ticks × ticks / unit, unit = Scale × divisor, without a 128-bit product:
  // with a = aHigh × unit + aLow and b = bHigh × unit + bLow, the result is
  // aHigh × b + aLow × bHigh + aLow × bLow / unit. All three terms share the
  // product's sign and only the last has a fraction, so the sum of their
  // whole parts is the truncated result and the last remainder decides its
  // rounding.
  const int64_t unit = Scale * divisor;
  const int64_t aHigh = ticks_ / unit, aLow = ticks_ % unit;
  const int64_t bHigh = other.ticks_ / unit, bLow = other.ticks_ % unit;
  const int64_t lowProduct = aLow * bLow;  // below 10^16 in magnitude
  const int64_t whole = Add(Add(Multiply(aHigh, other.ticks_), Multiply(aLow, bHigh)), lowProduct / unit);
  return Currency(RoundQuotient(whole, lowProduct % unit, unit, Rounding::HalfEven));
}

Currency Currency::DividedBy(int64_t divisor) const {
  CheckDivisor(divisor);
  return Currency(RoundQuotient(ticks_ / divisor, ticks_ % divisor, divisor, Rounding::HalfEven));
}

Currency DividedInDouble(Currency value, double divisor) {
  if (divisor == 0) throw RuntimeError(errors::DivisionByZero);
  return Currency::FromDouble(value.ToDouble() / divisor);
}

Currency TimesInDouble(Currency value, double factor) { return Currency::FromDouble(value.ToDouble() * factor); }

}  // namespace pellamor::automation
