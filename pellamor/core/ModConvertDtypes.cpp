#include "pellamor/core/ModConvertDtypes.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "pellamor/core/SessionState.h"
#include "platform/automation/Format.h"
#include "platform/automation/Text.h"

namespace pellamor::ModConvertDtypes {

using automation::Currency;
using automation::Date;

namespace {

constexpr std::string_view NoDate = "None";

// How many bytes the text starts with that are ASCII characters: there,
// characters are bytes.
size_t AsciiPrefix(std::string_view text) {
  return static_cast<size_t>(
      std::find_if(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }) -
      text.begin());
}

// What a field that spells no number gives. A field's number comes back as a
// plain int: one handed back in an optional is stored in pieces and read back
// whole, a stall that cost more than reading the digits.
constexpr int kNoNumber = -1;

// The number that a field of `length` characters spells; kNoNumber when it is
// shorter or not all digits.
int NumberOf(std::string_view field, size_t length) {
  if (field.size() != length) return kNoNumber;
  int value = 0;
  for (char c : field) {
    if (c < '0' || c > '9') return kNoNumber;
    value = value * 10 + (c - '0');
  }
  return value;
}

// The number spelled by `length` characters from the 1-based character
// `start`; kNoNumber when they are not all digits. `ascii` is the text's
// AsciiPrefix.
int DigitsAt(std::string_view text, size_t ascii, size_t start, size_t length) {
  // Where every character before the field's end is ASCII, characters are
  // bytes: the field is read in place, as every date the product writes is.
  if (start - 1 + length <= ascii) return NumberOf(text.substr(start - 1, length), length);
  return NumberOf(automation::Mid(text, start, length), length);
}

// The date (and time, for a text longer than a date) at fwXML's fixed
// positions; nothing when a part is not a number or not a valid date.
std::optional<Date> ReadFixedPositions(std::string_view text) {
  const size_t ascii = AsciiPrefix(text);
  Date::Parts parts;
  parts.year = DigitsAt(text, ascii, 1, 4);
  parts.month = DigitsAt(text, ascii, 6, 2);
  parts.day = DigitsAt(text, ascii, 9, 2);
  if (parts.year == kNoNumber || parts.month == kNoNumber || parts.day == kNoNumber) return std::nullopt;
  constexpr size_t DateLength = 10;
  if ((ascii == text.size() ? text.size() : automation::CharCount(text)) > DateLength) {
    parts.hour = DigitsAt(text, ascii, 12, 2);
    parts.minute = DigitsAt(text, ascii, 15, 2);
    parts.second = DigitsAt(text, ascii, 18, 2);
    if (parts.hour == kNoNumber || parts.minute == kNoNumber || parts.second == kNoNumber) return std::nullopt;
  }
  return Date::TryFromParts(parts);
}

// The parts of a date whose year has four digits, which the fixed
// formatters write without the general format parser; nothing for the
// years that the general formatter writes with fewer digits.
std::optional<Date::Parts> FourDigitYearParts(Date value) {
  const Date::Parts parts = value.ToParts();
  if (parts.year < 1000 || parts.year > 9999) return std::nullopt;
  return parts;
}

void AppendTwoDigits(std::string& text, int value) {
  text += static_cast<char>('0' + value / 10);
  text += static_cast<char>('0' + value % 10);
}

// yyyy-mm-dd
std::string FixedDate(const Date::Parts& parts) {
  std::string text = std::to_string(parts.year);
  text += '-';
  AppendTwoDigits(text, parts.month);
  text += '-';
  AppendTwoDigits(text, parts.day);
  return text;
}

}  // namespace

float StrToSingle(std::string_view text) {
  if (text.empty()) return 0;
  return static_cast<float>(Currency::Parse(text).ToDouble());
}

Currency StrToCurrency(std::string& text) {
  if (!text.ends_with('%')) return AmountOfText(text);
  text.pop_back();
  // A "%" alone leaves no number, which is refused rather than read as 0.
  return Currency::Parse(text);
}

Currency AmountOfText(std::string_view text) {
  if (text.empty()) return Currency();
  if (text.back() == '%') text.remove_suffix(1);
  return Currency::Parse(text);
}

Date XMLToDate(std::string_view text) {
  if (text == NoDate || text.empty()) return Date();
  if (const std::optional<Date> date = ReadFixedPositions(text)) return *date;
  return automation::ParseGeneralDate(text);
}

std::string DateToXML(Date value) {
  if (value.IsZero()) return std::string(NoDate);
  if (const std::optional<Date::Parts> parts = FourDigitYearParts(value)) return FixedDate(*parts);
  return automation::FormatDate(value, "yyyy-mm-dd");
}

std::string DateTimeToXML(Date value) {
  // The product takes a time with the date from fwXML 2.0 on.
  if (value.IsZero() || !SessionReaches(FwXML(2))) return DateToXML(value);
  if (const std::optional<Date::Parts> parts = FourDigitYearParts(value)) {
    std::string text = FixedDate(*parts);
    text += 'T';
    AppendTwoDigits(text, parts->hour);
    text += ':';
    AppendTwoDigits(text, parts->minute);
    text += ':';
    AppendTwoDigits(text, parts->second);
    return text;
  }
  return automation::FormatDate(value, "yyyy-mm-ddThh:nn:ss");
}

std::string QuantityToXML(Currency value) { return automation::FormatNumber(value, "0000000.0000"); }

std::string PriceToXML(Currency value) { return QuantityToXML(value); }

std::string CurrencyToDisplay(Currency value) { return automation::FormatNumber(value, "#,##0.00"); }

// Rounded on the exact value, so that a request carries the amount the
// record holds: 1.014 is "1.01" and -1.005 is "-1.01". Nudging the value up by
// a tenth of a cent first and rounding halves to even would write both a
// cent off.
std::string AmountToXML(Currency value) {
  const int64_t ticks = value.Ticks();
  const uint64_t magnitude = ticks < 0 ? 0 - static_cast<uint64_t>(ticks) : static_cast<uint64_t>(ticks);
  constexpr uint64_t kTicksPerCent = Currency::Scale / 100;
  const uint64_t cents = (magnitude + kTicksPerCent / 2) / kTicksPerCent;
  // An amount that rounds to nothing carries no sign.
  std::string text = ticks < 0 && cents != 0 ? "-" : "";
  text += std::to_string(cents / 100);
  text += '.';
  AppendTwoDigits(text, static_cast<int>(cents % 100));
  return text;
}

std::string BoolToXML(bool value) { return value ? "1" : "0"; }

}  // namespace pellamor::ModConvertDtypes
