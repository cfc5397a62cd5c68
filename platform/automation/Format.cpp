/*
 * Writes numbers and dates as text and reads dates back. A number becomes a DecimalNumber first,
 * so rounding and digit placement work on decimal digits; its pattern is analysed once, then the
 * integer part is built from right to left and the fraction from left to right. A date pattern is
 * walked once, with a token table that maps each token to a field of Date::Parts. Reading goes the
 * other way: a cursor-based reader fills a Date::Parts by form alone, and Date::TryFromParts then
 * decides whether the parts make a date. The functions share no mutable state.
 */
#include "platform/automation/Format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "platform/automation/ComError.h"
#include "platform/automation/Text.h"
#include "platform/automation/VbConvert.h"

namespace pellamor::automation {

namespace {

// Plain ASCII range tests: unlike std::isdigit they ignore the locale and accept a negative char,
// so a byte of a UTF-8 sequence is simply no digit, letter or blank.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

// The width is a minimum: 5 at width 2 gives "05", while 2005 at width 1 keeps all its digits. An
// int64_t needs at most 20 characters with its sign, so the buffer holds any value.
void AppendNumber(std::string& text, int64_t value, int minimumWidth) {
  char buffer[24];
  char* end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  const auto width = static_cast<int>(end - buffer);
  if (width < minimumWidth) text.append(static_cast<size_t>(minimumWidth - width), '0');
  text.append(buffer, end);
}

// ---- Numbers ----

// A double's digits as VB sees them: rounded to `significantDigits`
// significant digits, which hides the noise of the binary fraction.
DecimalNumber DecimalOf(double value, int significantDigits) {
  // std::to_chars would write an infinity or a NaN as a word, which has no digits to parse; the
  // unchecked dereference below relies on this test.
  if (!std::isfinite(value)) throw RuntimeError(errors::Overflow);
  char buffer[64];
  // In scientific form one digit stands before the point and the precision counts those after it,
  // so 15 significant digits take precision 14.
  const int precision = significantDigits - 1;
  char* end =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, precision).ptr;
  return *DecimalNumber::Parse(std::string_view(buffer, static_cast<size_t>(end - buffer)));
}

constexpr std::string_view kPlaceholders = "0#";

bool IsPlaceholder(char c) { return kPlaceholders.find(c) != std::string_view::npos; }

int32_t CountPlaceholders(std::string_view part) {
  return static_cast<int32_t>(std::count_if(part.begin(), part.end(), IsPlaceholder));
}

bool HasPlaceholder(std::string_view part) { return part.find_first_of(kPlaceholders) != std::string_view::npos; }

// A comma groups thousands when it stands between integer placeholders;
// anywhere else it is a literal.
bool IsGroupingComma(std::string_view integerPart, size_t i) {
  return integerPart[i] == ',' && HasPlaceholder(integerPart.substr(0, i)) &&
         HasPlaceholder(integerPart.substr(i + 1));
}

// The result of analysing a pattern once, for IntegerText and FractionText to share. The two views
// point into the caller's pattern, which must outlive this. For "#,##0.0#": grouped, one minimum
// integer digit, two decimals, one minimum decimal.
struct NumberPattern {
  std::string_view integerPart;   // before the decimal point
  std::string_view fractionPart;  // after it
  bool hasPoint = false;
  bool grouped = false;
  int32_t minimumIntegerDigits = 0;  // the placeholders from the first 0 on
  int32_t decimals = 0;              // the placeholders after the point
  int32_t minimumDecimals = 0;       // the placeholders up to the last 0 after the point
};

NumberPattern AnalyseNumberPattern(std::string_view pattern) {
  NumberPattern result;
  // Only the first point splits the pattern. A later one stays in fractionPart and is written as a
  // literal.
  const size_t point = pattern.find('.');
  result.hasPoint = point != std::string_view::npos;
  result.integerPart = pattern.substr(0, point);
  if (result.hasPoint) result.fractionPart = pattern.substr(point + 1);
  for (size_t i = 0; i < result.integerPart.size(); ++i)
    result.grouped = result.grouped || IsGroupingComma(result.integerPart, i);
  // A # to the right of a 0 counts as a 0, so "0##" asks for three digits and writes 7 as "007".
  const size_t firstZero = result.integerPart.find('0');
  if (firstZero != std::string_view::npos)
    result.minimumIntegerDigits = CountPlaceholders(result.integerPart.substr(firstZero));
  result.decimals = CountPlaceholders(result.fractionPart);
  // The mirror image of the integer side: a # to the left of the last 0 must be written too, so
  // ".#0" always shows two decimals.
  const size_t lastZero = result.fractionPart.rfind('0');
  if (lastZero != std::string_view::npos)
    result.minimumDecimals = CountPlaceholders(result.fractionPart.substr(0, lastZero + 1));
  return result;
}

// The integer digits fill the placeholders from the right; the leftmost
// placeholder takes every digit left over (all of them when the pattern has
// no integer placeholder, just before the point).
std::string IntegerText(const DecimalNumber& number, const NumberPattern& pattern) {
  const std::string_view part = pattern.integerPart;
  const int32_t digitCount = std::max(number.IntegerDigitCount(), pattern.minimumIntegerDigits);
  const size_t leftmost = part.find_first_of(kPlaceholders);
  // Built back to front because digits are placed from the units upwards. 1234 with "#,##0"
  // collects "432,1", which the last line turns into "1,234".
  std::string reversed;
  int32_t power = 0;
  const auto placeDigit = [&] {
    // Separators follow the power of ten and not the comma's place in the pattern: one goes in
    // before the digits for 10^3, 10^6 and so on. This is why the loop below drops a grouping
    // comma instead of copying it.
    if (pattern.grouped && power > 0 && power % 3 == 0) reversed += ',';
    reversed += number.DigitAt(power++);
  };
  const auto placeRest = [&] {
    while (power < digitCount) placeDigit();
  };
  if (leftmost == std::string_view::npos) placeRest();
  for (size_t i = part.size(); i-- > 0;) {
    if (i == leftmost) {
      placeRest();
    } else if (IsPlaceholder(part[i])) {
      // Once the digits run out, the remaining placeholders write nothing. Required zeros are
      // already counted in digitCount.
      if (power < digitCount) placeDigit();
    } else if (!IsGroupingComma(part, i)) {
      reversed += part[i];
    }
  }
  return std::string(reversed.rbegin(), reversed.rend());
}

// The decimals fill the placeholders from the left; trailing zeros are
// written only as far as the last 0 placeholder asks.
std::string FractionText(const DecimalNumber& number, const NumberPattern& pattern) {
  // With "0#" and the decimals 50, shown drops from 2 to 1 and the text is "5". Literals are
  // copied even after a placeholder that was left out.
  int32_t shown = pattern.decimals;
  while (shown > pattern.minimumDecimals && number.DigitAt(-shown) == '0') --shown;
  std::string text;
  int32_t place = 0;
  for (char c : pattern.fractionPart) {
    if (!IsPlaceholder(c)) {
      text += c;
    } else if (++place <= shown) {
      text += number.DigitAt(-place);
    }
  }
  return text;
}

std::string FormatDecimal(DecimalNumber number, std::string_view patternText, Rounding rounding) {
  const NumberPattern pattern = AnalyseNumberPattern(patternText);
  // Rounding must come before the rest: it can add an integer digit (9.99 to one decimal is 10.0),
  // and it settles whether a minus sign remains.
  number.RoundTo(pattern.decimals, rounding);
  // The sign goes before the whole pattern, literals included: -5 with "$0" gives "-$5".
  std::string text = number.negative ? "-" : "";
  text += IntegerText(number, pattern);
  // The point depends on the pattern alone, so 5 with "0.##" gives "5.".
  if (pattern.hasPoint) text += '.' + FractionText(number, pattern);
  return text;
}

// ---- Dates ----

constexpr std::string_view kAmPm = "AM/PM";

// One row of the token table. The member pointer picks the field to write, so FormatDate needs no
// case for each token; width is the minimum number of digits.
struct DateToken {
  std::string_view text;
  int Date::Parts::*field;
  int width;
  int modulus;  // the value is written modulo this (0: as it is)
};

// Longer tokens first, so that "mm" is not read as two "m". A four-figure
// year is written as it is: the year 100 is "100".
// clang-format off
constexpr DateToken kDateTokens[] = {
    {"yyyy", &Date::Parts::year, 1, 0}, {"yy", &Date::Parts::year, 2, 100},
    {"mm", &Date::Parts::month, 2, 0},  {"m", &Date::Parts::month, 1, 0},
    {"dd", &Date::Parts::day, 2, 0},    {"d", &Date::Parts::day, 1, 0},
    {"hh", &Date::Parts::hour, 2, 0},   {"h", &Date::Parts::hour, 1, 0},
    {"nn", &Date::Parts::minute, 2, 0}, {"n", &Date::Parts::minute, 1, 0},
    {"ss", &Date::Parts::second, 2, 0}, {"s", &Date::Parts::second, 1, 0},
};
// clang-format on

const DateToken* DateTokenAt(std::string_view rest) {
  // The first match wins, so the table's order matters. Null tells FormatDate to copy the
  // character as a literal.
  for (const DateToken& token : kDateTokens)
    if (StartsWithNoCase(rest, token.text)) return &token;
  return nullptr;
}

bool ContainsNoCase(std::string_view text, std::string_view part) {
  // The sum on the left avoids text.size() - part.size(), which would wrap round when part is the
  // longer one.
  for (size_t i = 0; i + part.size() <= text.size(); ++i)
    if (StartsWithNoCase(text.substr(i), part)) return true;
  return false;
}

constexpr std::string_view kMonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                            "July",    "August",   "September", "October", "November",
                                            "December"};

std::optional<int> MonthFromName(std::string_view word) {
  for (int month = 1; month <= 12; ++month) {
    const std::string_view name = kMonthNames[month - 1];
    // Only the full name or exactly its first three letters will do: "Sep" is September, "Sept" is
    // nothing. An empty word matches no month.
    if (EqualsNoCase(word, name) || EqualsNoCase(word, name.substr(0, 3))) return month;
  }
  return std::nullopt;
}

// Reads the dates and times ParseGeneralDate accepts. Each Read... returns
// false when the text does not continue as it expects.
class DateTextReader {
public:
  explicit DateTextReader(std::string_view text) : text_(text) {}

  std::optional<Date::Parts> Read() {
    Date::Parts parts;  // the zero date at midnight until the text says otherwise
    SkipBlanks();
    if (ReadDate(parts)) {
      // A date and its time are parted by blanks or by a T directly after the date. Blanks at the
      // end of the text are accepted.
      const bool blank = SkipBlanks();
      if (AtEnd()) return parts;
      if (!blank && !AcceptLetter('T')) return std::nullopt;
    } else {
      // The failed attempt has moved the cursor and may have set a field: for "8:30" ReadDate has
      // already consumed the 8. Both are reset so that ReadTime starts afresh.
      pos_ = 0;  // perhaps a time alone
      parts = Date::Parts();
      SkipBlanks();
    }
    if (!ReadTime(parts) || !AtEnd()) return std::nullopt;
    return parts;
  }

private:
  struct Number {
    int value = 0;
    int digits = 0;
  };

  static constexpr int kMaxDigits = 4;

  // Past the end this gives '\0', which is no digit, letter or blank, so the loops over Peek stop
  // there without a bounds test of their own.
  char Peek() const { return pos_ < text_.size() ? text_[pos_] : '\0'; }

  bool SkipBlanks() {
    const size_t start = pos_;
    while (IsBlank(Peek())) ++pos_;
    return pos_ > start;
  }

  bool AtEnd() {
    SkipBlanks();
    return pos_ == text_.size();
  }

  bool Accept(char wanted) {
    if (Peek() != wanted) return false;
    ++pos_;
    return true;
  }

  // Expects a capital ASCII letter and accepts either case of it.
  bool AcceptLetter(char upper) { return Accept(upper) || Accept(static_cast<char>(upper - 'A' + 'a')); }

  bool ReadNumber(Number& number) {
    number = Number();
    for (; IsDigit(Peek()) && number.digits < kMaxDigits; ++pos_, ++number.digits)
      number.value = number.value * 10 + (Peek() - '0');
    // A fifth digit makes the number fail as a whole instead of being left for the next read. The
    // limit also keeps value far from overflow.
    return number.digits > 0 && !IsDigit(Peek());
  }

  std::string_view ReadWord() {
    const size_t start = pos_;
    while (IsLetter(Peek())) ++pos_;
    return text_.substr(start, pos_ - start);
  }

  // Two-digit years fall in 1930..2029.
  static int YearOf(Number year) {
    // Three digits are taken as written, so the year 100, which FormatDate writes as "100", reads
    // back unchanged. With one or two digits, 29 becomes 2029 and 30 becomes 1930.
    if (year.digits > 2) return year.value;
    return year.value < 30 ? 2000 + year.value : 1900 + year.value;
  }

  bool ReadDate(Date::Parts& parts) {
    if (IsLetter(Peek())) return ReadMonthFirstDate(parts);
    Number first;
    if (!ReadNumber(first)) return false;
    // Accept moves the cursor only on a match, so these forms can be tried in turn after the first
    // number without stepping back. A hyphen needs a four-digit year before it, and a day before a
    // month name needs a blank.
    if (Accept('/')) return ReadUsDate(first, parts);
    if (first.digits == 4 && Accept('-')) return ReadIsoDate(first, parts);
    return SkipBlanks() && IsLetter(Peek()) && ReadDayFirstDate(first, parts);
  }

  // m/d/yyyy, after the month and its slash.
  bool ReadUsDate(Number month, Date::Parts& parts) {
    Number day, year;
    if (!ReadNumber(day) || !Accept('/') || !ReadNumber(year)) return false;
    parts.year = YearOf(year);
    parts.month = month.value;
    parts.day = day.value;
    return true;
  }

  // yyyy-mm-dd, after the year and its hyphen.
  bool ReadIsoDate(Number year, Date::Parts& parts) {
    Number month, day;
    if (!ReadNumber(month) || !Accept('-') || !ReadNumber(day)) return false;
    parts.year = year.value;
    parts.month = month.value;
    parts.day = day.value;
    return true;
  }

  // "March 7, 2005"
  bool ReadMonthFirstDate(Date::Parts& parts) {
    Number day;
    if (!ReadMonthName(parts)) return false;
    SkipBlanks();
    return ReadNumber(day) && ReadYearAfterDay(day, parts);
  }

  // "7 Mar 2005", after the day and its blank.
  bool ReadDayFirstDate(Number day, Date::Parts& parts) {
    return ReadMonthName(parts) && ReadYearAfterDay(day, parts);
  }

  bool ReadMonthName(Date::Parts& parts) {
    const std::optional<int> month = MonthFromName(ReadWord());
    if (!month) return false;
    parts.month = *month;
    return true;
  }

  bool ReadYearAfterDay(Number day, Date::Parts& parts) {
    Number year;
    // Comma and blanks are both optional, so "March 7, 2005", "March 7 2005" and "7 Mar 2005" all
    // pass through here.
    Accept(',');
    SkipBlanks();
    if (!ReadNumber(year)) return false;
    parts.year = YearOf(year);
    parts.day = day.value;
    return true;
  }

  // h:nn or h:nn:ss, then AM or PM if the clock has 12 hours.
  bool ReadTime(Date::Parts& parts) {
    Number hour, minute, second;
    if (!ReadNumber(hour) || !Accept(':') || !ReadNumber(minute)) return false;
    // Without a second colon the seconds stay 0; with one, a number must follow.
    if (Accept(':') && !ReadNumber(second)) return false;
    SkipBlanks();
    const std::string_view suffix = ReadWord();
    const bool am = EqualsNoCase(suffix, "AM"), pm = EqualsNoCase(suffix, "PM");
    if (!suffix.empty() && !am && !pm) return false;
    if (am || pm) {
      if (hour.value < 1 || hour.value > 12) return false;
      // The remainder turns 12 into 0 before the afternoon's 12 is added: 12 AM is 0, 12 PM is 12,
      // 1 PM is 13.
      hour.value = hour.value % 12 + (pm ? 12 : 0);
    }
    parts.hour = hour.value;
    parts.minute = minute.value;
    parts.second = second.value;
    return true;
  }

  // A view, not a copy: the text must outlive the reader. Failed reads leave pos_ where they
  // stopped; only Read sets it back.
  std::string_view text_;
  size_t pos_ = 0;
};

}  // namespace

std::string FormatNumber(Currency value, std::string_view pattern, Rounding rounding) {
  // Ticks are ten-thousandths, hence the exponent -4: 1234.5 is 12345000 ticks. The value never
  // passes through a double.
  return FormatDecimal(DecimalNumber::FromInteger(value.Ticks(), -4), pattern, rounding);
}

std::string FormatNumber(double value, std::string_view pattern, Rounding rounding) {
  return FormatDecimal(DecimalOf(value, 15), pattern, rounding);
}

std::string FormatDate(Date value, std::string_view pattern) {
  Date::Parts parts = value.ToParts();
  // Taken before the hour is put on the 12-hour clock, which loses the half of the day. The
  // conversion gives 12 for 0, 12 for 12 and 1 for 13.
  const bool afternoon = parts.hour >= 12;
  // The whole pattern is searched up front because the hours usually come before the AM/PM that
  // changes them.
  if (ContainsNoCase(pattern, kAmPm)) parts.hour = (parts.hour + 11) % 12 + 1;
  std::string text;
  for (size_t pos = 0; pos < pattern.size();) {
    const std::string_view rest = pattern.substr(pos);
    // The marker is consumed as a whole, so neither of its Ms is taken for a month.
    if (StartsWithNoCase(rest, kAmPm)) {
      text += afternoon ? "PM" : "AM";
      pos += kAmPm.size();
    } else if (const DateToken* token = DateTokenAt(rest)) {
      const int value = parts.*token->field;
      // "yy" has modulus 100 and width 2, so 2005 gives 5 and is written "05".
      AppendNumber(text, token->modulus ? value % token->modulus : value, token->width);
      pos += token->text.size();
    } else {
      text += pattern[pos++];
    }
  }
  return text;
}

std::string GeneralDate(Date value) {
  const Date::Parts parts = value.ToParts();
  const Date::Parts zero;
  const bool hasDate = parts.year != zero.year || parts.month != zero.month || parts.day != zero.day;
  const bool hasTime = parts.hour != 0 || parts.minute != 0 || parts.second != 0;
  // Midnight on the zero date has neither part and also ends here, so the text is never empty.
  // ParseGeneralDate reads all three forms.
  if (!hasDate) return FormatDate(value, "h:nn:ss AM/PM");
  if (!hasTime) return FormatDate(value, "m/d/yyyy");
  return FormatDate(value, "m/d/yyyy h:nn:ss AM/PM");
}

Date ParseGeneralDate(std::string_view text) {
  const std::optional<Date::Parts> parts = DateTextReader(text).Read();
  // The reader checks form and not ranges: "13/45/2005" gets through it. Unreadable text and parts
  // that TryFromParts refuses end in the same error.
  const std::optional<Date> date = parts ? Date::TryFromParts(*parts) : std::nullopt;
  if (!date) throw RuntimeError(errors::TypeMismatch);
  return *date;
}

std::string GeneralNumber(double value, int significantDigits) {
  const DecimalNumber number = DecimalOf(value, significantDigits);
  if (number.IsZero()) return "0";
  // The power of ten of the first digit: digits 15 with exponent -8 are 1.5E-07, and 2 - 1 - 8 is
  // -7. Plain text serves from -4 (0.0001) up to significantDigits - 1.
  const int32_t leadingPower = static_cast<int32_t>(number.digits.size()) - 1 + number.exponent;
  if (leadingPower > -5 && leadingPower < significantDigits) return number.ToPlainText();
  // d.dddE+XX: the mantissa's own plain text, then at least two exponent digits.
  DecimalNumber mantissa = number;
  // Puts the point after the first digit: two digits get exponent -1, so 15 reads as 1.5.
  mantissa.exponent = 1 - static_cast<int32_t>(number.digits.size());
  std::string text = mantissa.ToPlainText();
  text += leadingPower < 0 ? "E-" : "E+";
  AppendNumber(text, std::abs(leadingPower), 2);
  return text;
}

}  // namespace pellamor::automation
