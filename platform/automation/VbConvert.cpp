#include "platform/automation/VbConvert.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

#include "platform/automation/ComError.h"
#include "platform/automation/Text.h"

namespace pellamor::automation {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
char ToUpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// The value of a hexadecimal digit; 16 for a character that is none.
int HexDigitValue(char c) {
  if (IsDigit(c)) return c - '0';
  const char upper = ToUpperAscii(c);
  return upper >= 'A' && upper <= 'F' ? upper - 'A' + 10 : 16;
}

// Brings a number to its shortest form (see DecimalNumber).
void Normalize(DecimalNumber& number) {
  const size_t first = number.digits.find_first_not_of('0');
  if (first == std::string::npos) {
    number = DecimalNumber();
    return;
  }
  const size_t last = number.digits.find_last_not_of('0');
  number.exponent += static_cast<int32_t>(number.digits.size() - 1 - last);
  number.digits = number.digits.substr(first, last - first + 1);
}

// Adds one to a magnitude written in decimal digits.
void Increment(std::string& digits) {
  for (auto digit = digits.rbegin(); digit != digits.rend(); ++digit) {
    if (*digit != '9') {
      ++*digit;
      return;
    }
    *digit = '0';
  }
  digits.insert(digits.begin(), '1');
}

// VB reads numbers from text in two ways that differ only in what they
// tolerate. Val skips blanks anywhere in the number and stops quietly at the
// first character that cannot continue it; the conversions (CDbl, CCur,
// IsNumeric) accept commas among the integer digits and want the whole text
// to be the number.
class NumberReader {
public:
  enum class Style { Val, Conversion };

  NumberReader(std::string_view text, Style style) : text_(text), style_(style) {}

  std::optional<DecimalNumber> Read() {
    SkipBlanks();
    if (Accept('&')) return ReadRadixNumber();
    return ReadDecimalNumber();
  }

  bool AtEnd() {
    SkipBlanks();
    return pos_ == text_.size();
  }

private:
  // Exponents are capped far beyond any double's so that the count cannot overflow.
  static constexpr int32_t kExponentCap = 1'000'000;

  void SkipBlanks() {
    while (pos_ < text_.size() && IsBlank(text_[pos_])) ++pos_;
  }

  // The next character that counts ('\0' at the end); Val looks through blanks.
  char Peek() {
    if (style_ == Style::Val) SkipBlanks();
    return pos_ < text_.size() ? text_[pos_] : '\0';
  }

  // Takes the next character when it is `wanted` (an upper-case letter
  // matches either case).
  bool Accept(char wanted) {
    if (ToUpperAscii(Peek()) != wanted) return false;
    ++pos_;
    return true;
  }

  std::optional<DecimalNumber> ReadDecimalNumber() {
    DecimalNumber number;
    number.negative = Accept('-');
    if (!number.negative) Accept('+');
    bool sawDigit = ReadDigits(number, false);
    if (Accept('.')) sawDigit = ReadDigits(number, true) || sawDigit;
    if (!sawDigit) return std::nullopt;
    ReadExponent(number);
    Normalize(number);
    return number;
  }

  // Appends digits to the number; those after the period also scale it down.
  bool ReadDigits(DecimalNumber& number, bool afterPoint) {
    bool sawDigit = false;
    for (char c = Peek();; c = Peek()) {
      if (IsDigit(c)) {
        number.digits += c;
        if (afterPoint) --number.exponent;
        sawDigit = true;
      } else if (!(c == ',' && sawDigit && !afterPoint && style_ == Style::Conversion)) {
        return sawDigit;
      }
      ++pos_;
    }
  }

  // An exponent counts only with digits: "12E" is 12 followed by a letter.
  void ReadExponent(DecimalNumber& number) {
    const size_t mark = pos_;
    if (!Accept('E') && !Accept('D')) return;
    const bool negative = Accept('-');
    if (!negative) Accept('+');
    if (!IsDigit(Peek())) {
      pos_ = mark;
      return;
    }
    int32_t value = 0;
    for (char c = Peek(); IsDigit(c); c = Peek()) {
      value = std::min(value * 10 + (c - '0'), kExponentCap);
      ++pos_;
    }
    number.exponent += negative ? -value : value;
  }

  // After "&": "H" and hexadecimal digits or "O" and octal ones. The number
  // ends before a digit that would need a 33rd bit.
  std::optional<DecimalNumber> ReadRadixNumber() {
    const uint32_t base = Accept('H') ? 16 : Accept('O') ? 8 : 0;
    if (base == 0) return std::nullopt;
    uint32_t value = 0;
    bool sawDigit = false;
    for (uint32_t digit = static_cast<uint32_t>(HexDigitValue(Peek())); digit < base;
         digit = static_cast<uint32_t>(HexDigitValue(Peek()))) {
      if (value > (std::numeric_limits<uint32_t>::max() - digit) / base) break;
      value = value * base + digit;
      sawDigit = true;
      ++pos_;
    }
    if (!sawDigit) return std::nullopt;
    // Up to 16 bits the number is an Integer, beyond that a Long, and the top
    // bit is the sign in either: "&HFFFF" is -1, "&H10000" is 65536.
    const int64_t signedValue = value <= 0xFFFF ? static_cast<int16_t>(value) : static_cast<int32_t>(value);
    return DecimalNumber::FromInteger(signedValue);
  }

  std::string_view text_;
  Style style_;
  size_t pos_ = 0;
};

// The whole number of a double, halves to the even neighbour.
double RoundHalfEven(double value) {
  const double magnitude = std::fabs(value);
  const double whole = std::floor(magnitude);
  const double fraction = magnitude - whole;  // exact
  // Most values converted are whole already: an index, a count, a flag.
  if (fraction == 0) return value;
  const int versusHalf = fraction < 0.5 ? -1 : fraction > 0.5 ? 1 : 0;
  const bool odd = std::fmod(whole, 2.0) != 0;
  return std::copysign(RoundsAway(versusHalf, odd, Rounding::HalfEven) ? whole + 1 : whole, value);
}

// An integer as the product writes one ("12", "-3"): a sign and at most
// fifteen digits, which a double holds exactly, read without the general
// reader; nothing for any other text.
std::optional<int64_t> PlainInteger(std::string_view text) {
  constexpr size_t kMostDigits = 15;
  const bool hasSign = !text.empty() && (text[0] == '-' || text[0] == '+');
  const std::string_view digits = text.substr(hasSign ? 1 : 0);
  if (digits.empty() || digits.size() > kMostDigits || !std::ranges::all_of(digits, IsDigit)) return std::nullopt;
  int64_t value = 0;
  for (const char c : digits) value = value * 10 + (c - '0');
  return text[0] == '-' ? -value : value;
}

double WholeUnits(Currency value) {
  return static_cast<double>(value.Round(0, Rounding::HalfEven).Ticks() / Currency::Scale);
}

template <class Integer> Integer WholeInRange(double whole) {
  // Written so that NaN fails the test too.
  if (!(whole >= std::numeric_limits<Integer>::min() && whole <= std::numeric_limits<Integer>::max()))
    throw RuntimeError(errors::Overflow);
  return static_cast<Integer>(whole);
}

}  // namespace

int16_t CInt(double value) { return WholeInRange<int16_t>(RoundHalfEven(value)); }
int16_t CInt(Currency value) { return WholeInRange<int16_t>(WholeUnits(value)); }
int32_t CLng(double value) { return WholeInRange<int32_t>(RoundHalfEven(value)); }
int32_t CLng(Currency value) { return WholeInRange<int32_t>(WholeUnits(value)); }

double Val(std::string_view text) {
  const std::optional<DecimalNumber> number = NumberReader(text, NumberReader::Style::Val).Read();
  return number ? number->ToDouble() : 0.0;
}

double TextToDouble(std::string_view text) {
  if (const std::optional<int64_t> whole = PlainInteger(text)) return static_cast<double>(*whole);
  const std::optional<DecimalNumber> number = DecimalNumber::Parse(text);
  if (!number) throw RuntimeError(errors::TypeMismatch);
  const double value = number->ToDouble();
  if (std::isinf(value)) throw RuntimeError(errors::Overflow);
  return value;
}

bool TextToBool(std::string_view text) {
  const std::string_view word = TrimBlanks(text);
  if (EqualsNoCase(word, "True")) return true;
  if (EqualsNoCase(word, "False")) return false;
  const std::optional<DecimalNumber> number = DecimalNumber::Parse(text);
  if (!number) throw RuntimeError(errors::TypeMismatch);
  return !number->IsZero();
}

const char* BoolToText(bool value) noexcept { return value ? "True" : "False"; }

bool IsNumericText(std::string_view text) { return DecimalNumber::Parse(text).has_value(); }

DecimalNumber DecimalNumber::FromInteger(int64_t value, int32_t exponent) {
  DecimalNumber number;
  number.negative = value < 0;
  // Unsigned, so that the magnitude of the smallest int64 fits.
  const uint64_t magnitude =
      number.negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  char buffer[24];
  char* end = std::to_chars(buffer, buffer + sizeof buffer, magnitude).ptr;
  number.digits.assign(buffer, end);
  number.exponent = exponent;
  Normalize(number);
  return number;
}

std::optional<DecimalNumber> DecimalNumber::Parse(std::string_view text) {
  NumberReader reader(text, NumberReader::Style::Conversion);
  std::optional<DecimalNumber> number = reader.Read();
  if (!number || !reader.AtEnd()) return std::nullopt;
  return number;
}

int32_t DecimalNumber::IntegerDigitCount() const noexcept {
  return std::max<int32_t>(0, static_cast<int32_t>(digits.size()) + exponent);
}

char DecimalNumber::DigitAt(int32_t power) const noexcept {
  const int64_t index = static_cast<int64_t>(digits.size()) - 1 - (static_cast<int64_t>(power) - exponent);
  return index >= 0 && index < static_cast<int64_t>(digits.size()) ? digits[static_cast<size_t>(index)] : '0';
}

void DecimalNumber::RoundTo(int32_t decimals, Rounding mode) {
  if (exponent >= -decimals) return;  // no digit below the last place kept
  const int64_t keep = static_cast<int64_t>(digits.size()) + exponent + decimals;
  if (keep < 0) {  // every digit lies below a tenth of the last place: less than half
    *this = DecimalNumber();
    return;
  }
  // The digits end in a non-zero one, so a dropped "5" followed by more
  // digits is above one half and a lone "5" is exactly one half.
  const std::string_view dropped = std::string_view(digits).substr(static_cast<size_t>(keep));
  const int versusHalf = dropped.front() != '5' ? dropped.front() - '5' : dropped.size() > 1 ? 1 : 0;
  digits.resize(static_cast<size_t>(keep));
  exponent = -decimals;
  const bool lastOdd = !digits.empty() && (digits.back() - '0') % 2 != 0;
  if (RoundsAway(versusHalf, lastOdd, mode)) Increment(digits);
  Normalize(*this);
}

double DecimalNumber::ToDouble() const {
  if (IsZero()) return 0.0;
  // from_chars rounds correctly however many digits it is given.
  char exponentText[16];
  char* exponentEnd = std::to_chars(exponentText, exponentText + sizeof exponentText, exponent).ptr;
  const std::string text = digits + 'e' + std::string(exponentText, exponentEnd);
  double value = 0.0;
  if (std::from_chars(text.data(), text.data() + text.size(), value).ec == std::errc::result_out_of_range)
    value = IntegerDigitCount() > 0 ? std::numeric_limits<double>::infinity() : 0.0;
  return negative ? -value : value;
}

std::string DecimalNumber::ToPlainText() const {
  if (IsZero()) return "0";
  std::string text = negative ? "-" : "";
  for (int32_t power = std::max(IntegerDigitCount(), 1) - 1; power >= std::min(exponent, 0); --power) {
    text += DigitAt(power);
    if (power == 0 && exponent < 0) text += '.';
  }
  return text;
}

}  // namespace pellamor::automation
