/*
 * Turns fwXML value texts into numbers and dates, does the arithmetic on amounts, and writes the
 * results back as text. Amounts travel as int64_t ten-thousandths, so 1.00 is 10000, and the
 * readers for amounts, versions, integers and dates share one strict digit check. Failure takes
 * two forms: the parsers, AddAmounts and DivideAmounts return nothing, while Extended, Sum,
 * PercentOf and WholeCents throw MessageFailed and so are meant for use while a message is being
 * handled. No function keeps state between calls.
 */
#include "platform/fenwold/Values.h"

#include <cstdlib>
#include <limits>

#include "platform/automation/Text.h"
#include "platform/fenwold/Status.h"

namespace pellamor::fenwold {
namespace {

constexpr int64_t kTicksPerUnit = 10'000;
constexpr double kUnixEpochSerial = 25'569.0;  // 1970-01-01 as an Automation date
constexpr double kSecondsPerDay = 86'400.0;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Empty text is not a number here, so callers that allow a missing part must test for it first.
bool AllDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text)
    if (!IsDigit(c)) return false;
  return true;
}

// The number in text, which must be all digits and fit comfortably.
std::optional<int64_t> Digits(std::string_view text) {
  // Fifteen digits stay below 10^15, so the loop cannot overflow; leading zeros count towards the
  // limit.
  if (!AllDigits(text) || text.size() > 15) return std::nullopt;
  int64_t value = 0;
  for (char c : text) value = value * 10 + (c - '0');
  return value;
}

// Dereferences the result of Digits unchecked: the caller must already have passed the same range
// through AllDigits.
int Field(std::string_view text, size_t at, size_t length) {
  return static_cast<int>(*Digits(text.substr(at, length)));
}

// Expects a value that is not negative, since the zeros would go before a minus sign; a value
// wider than width is written in full.
void AppendPadded(std::string& out, int value, int width) {
  std::string digits = std::to_string(value);
  if (digits.size() < static_cast<size_t>(width)) out.append(width - digits.size(), '0');
  out += digits;
}

// Splits an optional leading sign from text.
std::string_view WithoutSign(std::string_view text, bool& negative) {
  negative = !text.empty() && text.front() == '-';
  // Takes off one sign only, so "--5" leaves "-5", which the digit checks then refuse.
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) text.remove_prefix(1);
  return text;
}

// The views point into the text that was split, which must outlive them.
struct AmountText {
  bool negative = false;
  std::string_view whole;
  std::string_view decimals;
};

// Either side of the period may be missing (".5", "5."), but not both, which refuses "", "-" and
// ".". A second period ends up in decimals and fails the digit check.
std::optional<AmountText> SplitAmount(std::string_view text) {
  AmountText amount;
  text = WithoutSign(text, amount.negative);
  const size_t period = text.find('.');
  amount.whole = text.substr(0, period);
  if (period != std::string_view::npos) amount.decimals = text.substr(period + 1);
  if (amount.whole.empty() && amount.decimals.empty()) return std::nullopt;
  if ((!amount.whole.empty() && !AllDigits(amount.whole)) ||
      (!amount.decimals.empty() && !AllDigits(amount.decimals)))
    return std::nullopt;
  return amount;
}

// value = value * factor + add, unless that leaves the range of amounts.
bool Accumulate(int64_t& value, int64_t factor, int64_t add) {
  // On false, value may already hold a wrapped result, so the caller must discard it.
  return !__builtin_mul_overflow(value, factor, &value) && !__builtin_add_overflow(value, add, &value);
}

}  // namespace

std::optional<VersionText> ParseVersion(std::string_view text) {
  VersionText version;
  // Any two leading characters that are not digits are taken as the prefix and handed on as
  // written.
  if (text.size() > 2 && !IsDigit(text[0]) && !IsDigit(text[1])) {
    version.prefix = std::string(text.substr(0, 2));
    text.remove_prefix(2);
  }
  const size_t period = text.find('.');
  if (period == std::string_view::npos) return std::nullopt;
  const auto major = Digits(text.substr(0, period));
  const std::string_view decimals = text.substr(period + 1);
  if (!major || !AllDigits(decimals) || decimals.size() > 4 || *major > 99) return std::nullopt;
  int64_t fraction = *Digits(decimals);
  // Pads the decimals to four places, so "2.1" gives 1000 and the version 21000, the same as
  // MakeVersion(2, 1).
  for (size_t i = decimals.size(); i < 4; ++i) fraction *= 10;
  version.number = static_cast<Version>(*major * 10'000 + fraction);
  return version;
}

std::optional<std::string> NormalizeBoolean(std::string_view text) {
  if (text == "1" || automation::EqualsNoCase(text, "true")) return "true";
  if (text == "0" || automation::EqualsNoCase(text, "false")) return "false";
  return std::nullopt;
}

bool IsAmountText(std::string_view text) { return SplitAmount(text).has_value(); }

// "1.230" has no more than two decimals by this test, "1.235" has. Text that is no amount gives
// false, so validity needs its own check.
bool HasMoreDecimalsThan(std::string_view text, int decimals) {
  const std::optional<AmountText> amount = SplitAmount(text);
  return amount && amount->decimals.find_first_not_of('0', static_cast<size_t>(decimals)) != std::string_view::npos;
}

// Builds the magnitude and applies the sign last, which keeps the range symmetric: the lowest
// int64_t is never produced. "1.23456" gives 10000, then 12345 after four decimals, and the
// dropped 6 makes it 12346.
std::optional<int64_t> ParseAmount(std::string_view text) {
  const std::optional<AmountText> amount = SplitAmount(text);
  if (!amount) return std::nullopt;
  int64_t ticks = 0;
  for (const char digit : amount->whole)
    if (!Accumulate(ticks, 10, digit - '0')) return std::nullopt;
  if (!Accumulate(ticks, kTicksPerUnit, 0)) return std::nullopt;
  int64_t scale = kTicksPerUnit;
  for (size_t i = 0; i < amount->decimals.size(); ++i) {
    const int digit = amount->decimals[i] - '0';
    if (i < 4) {
      scale /= 10;
      if (!Accumulate(ticks, 1, digit * scale)) return std::nullopt;
    } else {
      // the first dropped digit decides, away from zero
      if (digit >= 5 && !Accumulate(ticks, 1, 1)) return std::nullopt;
      break;
    }
  }
  return amount->negative ? -ticks : ticks;
}

// Refuses the lowest int64_t as well as overflow, because its negation would not fit.
std::optional<int64_t> AddAmounts(int64_t a, int64_t b) {
  int64_t sum = 0;
  if (__builtin_add_overflow(a, b, &sum) || sum == std::numeric_limits<int64_t>::min())
    return std::nullopt;
  return sum;
}

// Scaling a first keeps the quotient in ten-thousandths. The rounding works on magnitudes and the
// sign follows: 2.00 / 3.00 is (200000000 + 15000) / 30000 = 6667, or 0.6667.
std::optional<int64_t> DivideAmounts(int64_t a, int64_t b) {
  int64_t scaled = 0;
  if (b == 0 || __builtin_mul_overflow(a, 10'000, &scaled)) return std::nullopt;
  const int64_t magnitude = (std::abs(scaled) + std::abs(b) / 2) / std::abs(b);
  return (scaled < 0) != (b < 0) ? -magnitude : magnitude;
}

std::string FormatAmount(int64_t tenThousandths) {
  const bool negative = tenThousandths < 0;
  // Unsigned, so that the magnitude of every amount and its rounding fit.
  const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(tenThousandths)
                                      : static_cast<uint64_t>(tenThousandths);
  const uint64_t cents = (magnitude + 50) / 100;
  // Tests the rounded cents, so -40 (-0.0040) prints "0.00" and not "-0.00".
  std::string text = negative && cents != 0 ? "-" : "";
  text += std::to_string(cents / 100);
  text += '.';
  AppendPadded(text, static_cast<int>(cents % 100), 2);
  return text;
}

std::string FormatDecimals(int64_t tenThousandths) {
  const bool negative = tenThousandths < 0;
  const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(tenThousandths)
                                      : static_cast<uint64_t>(tenThousandths);
  // Nothing is rounded here, so a negative input cannot print as a negative zero.
  std::string text = negative ? "-" : "";
  text += std::to_string(magnitude / 10000);
  text += '.';
  AppendPadded(text, static_cast<int>(magnitude % 10000), 4);
  // Trailing zeros beyond the cents say nothing.
  for (int dropped = 0; dropped < 2 && text.back() == '0'; ++dropped) text.pop_back();
  return text;
}

// The limit applies to the magnitude, so the accepted range is -2147483647 to 2147483647.
std::optional<int64_t> ParseInteger(std::string_view text) {
  bool negative = false;
  const auto value = Digits(WithoutSign(text, negative));
  if (!value || *value > std::numeric_limits<int32_t>::max()) return std::nullopt;
  return negative ? -*value : *value;
}

std::optional<automation::Date> ParseDate(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  // Must come before the Field calls, which rely on digits; whether the day exists is left to
  // TryFromParts.
  if (!AllDigits(text.substr(0, 4)) || !AllDigits(text.substr(5, 2)) ||
      !AllDigits(text.substr(8, 2)))
    return std::nullopt;
  return automation::Date::TryFromParts({Field(text, 0, 4), Field(text, 5, 2), Field(text, 8, 2)});
}

// An offset after the seconds is not applied: the clock time is kept as written.
std::optional<automation::Date> ParseDateTime(std::string_view text) {
  if (text.size() == 10) return ParseDate(text);
  if (text.size() < 19 || text[10] != 'T' || text[13] != ':' || text[16] != ':')
    return std::nullopt;
  if (!AllDigits(text.substr(11, 2)) || !AllDigits(text.substr(14, 2)) ||
      !AllDigits(text.substr(17, 2)))
    return std::nullopt;
  const auto day = ParseDate(text.substr(0, 10));
  if (!day) return std::nullopt;
  const automation::Date::Parts parts = day->ToParts();
  return automation::Date::TryFromParts({parts.year, parts.month, parts.day, Field(text, 11, 2),
                                         Field(text, 14, 2), Field(text, 17, 2)});
}

std::string FormatDate(automation::Date date) {
  const automation::Date::Parts parts = date.ToParts();
  std::string text;
  AppendPadded(text, parts.year, 4);
  text += '-';
  AppendPadded(text, parts.month, 2);
  text += '-';
  AppendPadded(text, parts.day, 2);
  return text;
}

std::string FormatDateTime(automation::Date date) {
  const automation::Date::Parts parts = date.ToParts();
  std::string text = FormatDate(date);
  text += 'T';
  AppendPadded(text, parts.hour, 2);
  text += ':';
  AppendPadded(text, parts.minute, 2);
  text += ':';
  AppendPadded(text, parts.second, 2);
  return text;
}

int64_t SecondsSince1970(automation::Date date) {
  // A time of day is a binary fraction of a day and can fall just short of its second; the added
  // half keeps the cast from cutting it to the second before.
  return static_cast<int64_t>((date.Serial() - kUnixEpochSerial) * kSecondsPerDay + 0.5);
}

// The raw product carries eight decimals, and dividing by 10000 brings it back to four. Division
// truncates towards zero, so half takes the product's sign. 2.50 times 3 is 25000 * 30000 =
// 750000000, giving 75000.
int64_t Extended(int64_t price, int64_t quantity) {
  int64_t product = 0;
  if (__builtin_mul_overflow(price, quantity, &product)) throw MessageFailed(AmountOutOfRange("Amount"));
  const int64_t half = product < 0 ? -5'000 : 5'000;
  return (product + half) / 10'000;
}

// The division by 100 turns per cent into a fraction; the last line rounds to the cent. 10.50 at
// 8.25 per cent: Extended gives 866250, then 8662, then 8700, which is 0.87.
int64_t PercentOf(int64_t amount, int64_t percent) {
  const int64_t hundredths = Extended(amount, percent) / 100;
  const int64_t half = hundredths < 0 ? -50 : 50;
  return (hundredths + half) / 100 * 100;
}

int64_t WholeCents(int64_t tenThousandths) {
  const int64_t half = tenThousandths < 0 ? -50 : 50;
  // Adding through Sum makes an amount too near the limit to round fail the message. 12350 becomes
  // 12400, and -12350 becomes -12400.
  return Sum(tenThousandths, half, "Amount") / 100 * 100;
}

int64_t Sum(int64_t a, int64_t b, std::string_view field) {
  const auto sum = AddAmounts(a, b);
  if (!sum) throw MessageFailed(AmountOutOfRange(field));
  return *sum;
}

}  // namespace pellamor::fenwold
