// How values cross between the ADO objects and the databases: a cell read as
// text becomes a value of its column's type; a value given to a field is
// converted to its column's type or refused; a date travels as ISO text.
// Internal to the layer.
#pragma once

#include <string>
#include <string_view>

#include "platform/ado/Types.h"
#include "platform/automation/Variant.h"

namespace pellamor::ado {

// A cell's text, as either database gives it, as the value of its column.
automation::Variant CellValue(const ColumnType& column, std::string_view text);

// value as the column holds it: Null for Null or Empty; text no longer than
// a text column's defined size; a number, currency, date or Boolean as the
// column's type reads it ("true" and "false" for a Boolean). Anything else is
// refused with errors::BadValue.
// A text given whole is moved into the result.
automation::Variant ColumnValue(const ColumnInfo& column, automation::Variant value);

// A text as a text column holds it: refused with errors::BadValue as
// ColumnValue refuses it when it is longer than a VarWChar column's size.
void RequireFits(const ColumnInfo& column, std::string_view text);

// "2024-01-31 13:45:00", the form both databases read and write.
std::string IsoDateTime(automation::Date date);

}  // namespace pellamor::ado
