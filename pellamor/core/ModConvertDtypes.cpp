#include "pellamor/core/ModConvertDtypes.h"

#include <optional>

#include "pellamor/core/SessionState.h"
#include "platform/automation/Format.h"
#include "platform/automation/Text.h"

namespace pellamor::ModConvertDtypes {

using automation::Currency;
using automation::Date;

namespace {

constexpr std::string_view NoDate = "None";

// The number spelled by `length` characters from the 1-based character
// `start`; nothing when they are not all digits.
std::optional<int> DigitsAt(std::string_view text, size_t start, size_t length) {
  const std::string field = automation::Mid(text, start, length);
  if (field.size() != length) return std::nullopt;
  int value = 0;
  for (char c : field) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

// The date (and time, for a text longer than a date) at fwXML's fixed
// positions; nothing when a part is not a number or not a valid date.
std::optional<Date> ReadFixedPositions(std::string_view text) {
  Date::Parts parts;
  const auto year = DigitsAt(text, 1, 4);
  const auto month = DigitsAt(text, 6, 2);
  const auto day = DigitsAt(text, 9, 2);
  if (!year || !month || !day) return std::nullopt;
  parts.year = *year;
  parts.month = *month;
  parts.day = *day;
  constexpr size_t DateLength = 10;
  if (automation::CharCount(text) > DateLength) {
    const auto hour = DigitsAt(text, 12, 2);
    const auto minute = DigitsAt(text, 15, 2);
    const auto second = DigitsAt(text, 18, 2);
    if (!hour || !minute || !second) return std::nullopt;
    parts.hour = *hour;
    parts.minute = *minute;
    parts.second = *second;
  }
  return Date::TryFromParts(parts);
}

}  // namespace

float StrToSingle(std::string_view text) {
  if (text.empty()) return 0;
  return static_cast<float>(Currency::Parse(text).ToDouble());
}

Currency StrToCurrency(std::string& text) {
  if (text.empty()) return Currency();
  if (text.back() == '%') text.pop_back();
  return Currency::Parse(text);
}

Date XMLToDate(std::string_view text) {
  if (text == NoDate || text.empty()) return Date();
  if (const std::optional<Date> date = ReadFixedPositions(text)) return *date;
  return automation::ParseGeneralDate(text);
}

std::string DateToXML(Date value) {
  if (value.IsZero()) return std::string(NoDate);
  return automation::FormatDate(value, "yyyy-mm-dd");
}

std::string DateTimeToXML(Date value) {
  // The product takes a time with the date from fwXML 2.0 on.
  if (value.IsZero() || !SessionReaches(FwXML(2))) return DateToXML(value);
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
  return automation::FormatNumber(value, "#######0.00", automation::Rounding::HalfAwayFromZero);
}

std::string BoolToXML(bool value) { return value ? "1" : "0"; }

}  // namespace pellamor::ModConvertDtypes
