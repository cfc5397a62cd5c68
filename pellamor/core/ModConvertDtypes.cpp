#include "pellamor/core/ModConvertDtypes.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "pellamor/core/SessionState.h"
#include "platform/automation/ComError.h"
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

// "yyyy-mm-dd" and "yyyy-mm-ddThh:nn:ss", in characters.
constexpr size_t DateLength = 10;
constexpr size_t DateTimeLength = 19;

// Reads into `date` the date (and time, when `hasTime`) whose fields
// digitsAt(start, length) reads, the 1-based character `start` on; false when
// a field is not a number or the parts are not a valid date. The date comes
// back through the reference and the answer as a plain bool: an optional
// Date handed back is stored whole and read back in pieces, a stall that cost
// more than reading the digits.
template <class DigitsAt> bool ReadFields(DigitsAt digitsAt, bool hasTime, Date& date) {
  Date::Parts parts;
  parts.year = digitsAt(1, 4);
  parts.month = digitsAt(6, 2);
  parts.day = digitsAt(9, 2);
  if (parts.year == kNoNumber || parts.month == kNoNumber || parts.day == kNoNumber) return false;
  if (hasTime) {
    parts.hour = digitsAt(12, 2);
    parts.minute = digitsAt(15, 2);
    parts.second = digitsAt(18, 2);
    if (parts.hour == kNoNumber || parts.minute == kNoNumber || parts.second == kNoNumber) return false;
  }
  return Date::TryFromParts(parts, date);
}

// Reads into `date` the date (and time, for a text longer than a date) at
// fwXML's fixed positions; false when a field is not a number or not a
// valid date.
bool ReadFixedPositions(std::string_view text, Date& date) {
  // Where the characters up to the seconds are ASCII, characters are bytes
  // there: the fields are read in place, as every date the product writes
  // is, and a text longer than those bytes is longer than a date whatever
  // follows.
  if (AsciiPrefix(text.substr(0, DateTimeLength)) == std::min(text.size(), DateTimeLength)) {
    // Inlined whatever else the unit it is compiled in holds: every stored
    // record's answer carries dates, each of several fields.
    const auto inPlace = [text](size_t start, size_t length) __attribute__((always_inline)) {
      return start - 1 + length <= text.size() ? NumberOf(text.substr(start - 1, length), length) : kNoNumber;
    };
    return ReadFields(inPlace, text.size() > DateLength, date);
  }
  const auto byCharacters = [text](size_t start, size_t length) {
    return NumberOf(automation::Mid(text, start, length), length);
  };
  return ReadFields(byCharacters, automation::CharCount(text) > DateLength, date);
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
  Date date;
  return ReadFixedPositions(text, date) ? date : automation::ParseGeneralDate(text);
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

// At least seven integer digits and the four decimals a Currency holds, so
// nothing rounds: 5 is "0000005.0000" and -2.5 "-0000002.5000".
std::string QuantityToXML(Currency value) {
  constexpr size_t kIntegerDigits = 7, kDecimals = 4;
  const int64_t ticks = value.Ticks();
  const uint64_t magnitude = ticks < 0 ? 0 - static_cast<uint64_t>(ticks) : static_cast<uint64_t>(ticks);
  const std::string whole = std::to_string(magnitude / Currency::Scale);
  const std::string fraction = std::to_string(magnitude % Currency::Scale);
  std::string text = ticks < 0 ? "-" : "";
  text.append(kIntegerDigits - std::min(whole.size(), kIntegerDigits), '0').append(whole).append(1, '.');
  text.append(kDecimals - fraction.size(), '0').append(fraction);
  return text;
}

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

void RefuseFinerThanCents(Currency value, std::string_view raiser) {
  constexpr int64_t kTicksPerCent = Currency::Scale / 100;
  if (value.Ticks() % kTicksPerCent == 0) return;
  throw automation::RuntimeError(automation::errors::InvalidProcedureCall, std::string(raiser),
                                 "an amount holds at most two decimals, not " + value.ToString());
}

std::string BoolToXML(bool value) { return value ? "1" : "0"; }

}  // namespace pellamor::ModConvertDtypes
