/*
 * Converts values in both directions between database text and Variants typed for a column.
 * CellValue takes text that was read and yields the column's type; ColumnValue takes a value meant
 * for a field and yields that type or refuses it through Refuse. Both try ParseIsoDateTime first
 * on date text, but they part when it fails: CellValue hands the text back unchanged, while
 * ColumnValue goes on to the Variant's own date conversion. IsoDateTime writes the form that
 * ParseIsoDateTime reads.
 */
#include "platform/ado/Values.h"

#include <charconv>
#include <optional>

#include "platform/ado/Errors.h"
#include "platform/automation/Text.h"

namespace pellamor::ado {
namespace {

using automation::Date;
using automation::Variant;

std::optional<int> Digits(std::string_view text, size_t at, size_t count) {
  if (at + count > text.size()) return std::nullopt;
  int value = 0;
  const auto [end, error] = std::from_chars(text.data() + at, text.data() + at + count, value);
  // from_chars stops quietly at the first character that is no digit, so "1x" would give 1 without
  // the test of end.
  if (error != std::errc() || end != text.data() + at + count) return std::nullopt;
  return value;
}

// "YYYY-MM-DD" with an optional " HH:MM:SS" (and fraction, dropped), or "T"
// between them.
std::optional<Date> ParseIsoDateTime(std::string_view text) {
  const auto year = Digits(text, 0, 4);
  const auto month = Digits(text, 5, 2);
  const auto day = Digits(text, 8, 2);
  // A day is found only in a text of at least ten characters, so testing it first keeps text[4]
  // and text[7] within bounds.
  if (!year || !month || !day || text[4] != '-' || text[7] != '-') return std::nullopt;
  Date::Parts parts{*year, *month, *day, 0, 0, 0};
  // Anything after the date must be a full time: "2024-01-31 13:45" has 16 characters, the seconds
  // would end at 19, and the whole text is refused.
  if (text.size() > 10) {
    const auto hour = Digits(text, 11, 2);
    const auto minute = Digits(text, 14, 2);
    const auto second = Digits(text, 17, 2);
    if ((text[10] != ' ' && text[10] != 'T') || !hour || !minute || !second) return std::nullopt;
    parts.hour = *hour;
    parts.minute = *minute;
    parts.second = *second;
  }
  return Date::TryFromParts(parts);
}

[[noreturn]] void Refuse(const ColumnInfo& column, std::string_view why) {
  throw automation::ComError(errors::BadValue, "ADODB.Field",
                 "Multiple-step operation generated errors. Check each status value. (" + column.name + ": " +
                     std::string(why) + ")");
}

Variant Converted(const ColumnInfo& column, Variant&& value) {
  switch (column.type.type) {
  case DataType::SmallInt:
    return value.ToInteger();
  case DataType::Integer:
    return value.ToLong();
  // A BigInt is carried as a Double, which holds every whole number exactly only up to 2^53.
  case DataType::BigInt:
  case DataType::Double:
    return value.ToDouble();
  case DataType::Currency:
    return value.ToCurrency();
  case DataType::Boolean:
    return value.ToBool();
  case DataType::Date:
    // Text in another form is not refused here but left to ToDate, whose ComError ColumnValue
    // turns into BadValue.
    if (value.Type() == automation::VarType::String) {
      if (const auto iso = ParseIsoDateTime(value.AsString())) return *iso;
    }
    return value.ToDate();
  case DataType::VarWChar:
  case DataType::LongVarChar: {
    // A text is taken as it is.
    if (value.Type() != automation::VarType::String) value = Variant(std::move(value).ToString());
    // Measured after the conversion, so a number given to a text column is judged by the length of
    // its text.
    RequireFits(column, value.AsString());
    return std::move(value);
  }
  }
  Refuse(column, "a column of an unknown type");
}

}  // namespace

Variant CellValue(const ColumnType& column, std::string_view text) {
  const Variant cell{text};
  switch (column.type) {
  case DataType::SmallInt:
    return cell.ToInteger();
  case DataType::Integer:
    return cell.ToLong();
  case DataType::BigInt:
  case DataType::Double:
    return cell.ToDouble();
  case DataType::Currency:
    return cell.ToCurrency();
  case DataType::Boolean:
    // Read as a number: "0" is false, "1" and "-1" are true.
    return cell.ToDouble() != 0;
  case DataType::Date:
    if (const auto date = ParseIsoDateTime(text)) return *date;
    break;
  case DataType::VarWChar:
  case DataType::LongVarChar:
    break;
  }
  return cell;
}

Variant ColumnValue(const ColumnInfo& column, Variant value) {
  if (value.IsNull() || value.IsEmpty()) return Variant::Null();
  try {
    return Converted(column, std::move(value));
  } catch (const automation::ComError& error) {
    // Refuse has already named the column; wrapping its error again would repeat the whole message
    // inside itself.
    if (error.Number() == errors::BadValue) throw;
    Refuse(column, error.Description());
  }
}

// No text has more characters than bytes.
void RequireFits(const ColumnInfo& column, std::string_view text) {
  const auto size = static_cast<size_t>(column.type.definedSize);
  // The byte count is the cheap test: with a size of 50, a text of 60 bytes is counted in
  // characters, one of 50 is not. LongVarChar has no limit.
  if (column.type.type == DataType::VarWChar && text.size() > size && automation::CharCount(text) > size)
    Refuse(column, "longer than " + std::to_string(column.type.definedSize) + " characters");
}

// Every date is of a year from 100 to 9999, written in four digits; the
// other parts in two.
std::string IsoDateTime(Date date) {
  const Date::Parts parts = date.ToParts();
  std::string text = "0000-00-00 00:00:00";
  // Writes digits backwards from end and leaves the template's zeros as padding: put(7, 3) sets
  // only text[6], giving "03". A zero writes nothing, and a value too wide would overwrite the
  // separator before it.
  const auto put = [&](size_t end, int value) {
    for (size_t at = end; value > 0; value /= 10) text[--at] = static_cast<char>('0' + value % 10);
  };
  put(4, parts.year);
  put(7, parts.month);
  put(10, parts.day);
  put(13, parts.hour);
  put(16, parts.minute);
  put(19, parts.second);
  return text;
}

}  // namespace pellamor::ado
