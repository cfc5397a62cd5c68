/*
 * Maps a declared column type to its ADO type and size by splitting the declaration into a name
 * and a length, then looking the name up in a fixed table. The length matters only for text of
 * declared length, and a name outside the table gives no type.
 */
#include "platform/ado/Types.h"

#include <array>
#include <charconv>
#include <utility>

#include "platform/automation/Text.h"

namespace pellamor::ado {
namespace {

// Names are stored in upper case, because the lookup compares them exactly with an upper-cased
// name.
struct DeclaredName {
  std::string_view name;
  ColumnType type;
};

// A text without a length is Jet's TEXT, of 255 characters.
constexpr int32_t kDefaultTextSize = 255;

// Keep the count equal to the entries: a larger one leaves entries with an empty name, which an
// empty declaration would match.
constexpr std::array<DeclaredName, 25> kDeclaredNames{{
    {"VARCHAR", {DataType::VarWChar, kDefaultTextSize}},
    {"NVARCHAR", {DataType::VarWChar, kDefaultTextSize}},
    {"CHAR", {DataType::VarWChar, kDefaultTextSize}},
    {"NCHAR", {DataType::VarWChar, kDefaultTextSize}},
    {"TEXT", {DataType::VarWChar, kDefaultTextSize}},
    {"MEMO", {DataType::LongVarChar, LongTextSize}},
    {"LONGTEXT", {DataType::LongVarChar, LongTextSize}},
    {"LONGCHAR", {DataType::LongVarChar, LongTextSize}},
    {"NOTE", {DataType::LongVarChar, LongTextSize}},
    {"CLOB", {DataType::LongVarChar, LongTextSize}},
    {"CURRENCY", {DataType::Currency, 8}},
    {"MONEY", {DataType::Currency, 8}},
    {"DOUBLE", {DataType::Double, 8}},
    {"FLOAT", {DataType::Double, 8}},
    {"REAL", {DataType::Double, 8}},
    {"LONG", {DataType::Integer, 4}},
    {"INTEGER", {DataType::Integer, 4}},
    {"INT", {DataType::Integer, 4}},
    {"SHORT", {DataType::SmallInt, 2}},
    {"SMALLINT", {DataType::SmallInt, 2}},
    {"BIGINT", {DataType::BigInt, 8}},
    {"DATETIME", {DataType::Date, 8}},
    {"DATE", {DataType::Date, 8}},
    {"YESNO", {DataType::Boolean, 2}},
    {"BOOLEAN", {DataType::Boolean, 2}},
}};

// "VARCHAR(40)" as its name and the length in parentheses (0 when none).
std::pair<std::string, int32_t> NameAndLength(std::string_view declared) {
  const size_t open = declared.find('(');
  std::string name = automation::UCase(automation::Trim(declared.substr(0, open)));
  int32_t length = 0;
  if (open != std::string_view::npos) {
    // Without a closing parenthesis the count runs past the end, and substr then takes the rest of
    // the text.
    const std::string inside = automation::Trim(declared.substr(open + 1, declared.find(')') - open - 1));
    // Reading stops at the first character that is no digit, so "10,2" gives 10; text that is no
    // number, or too large, leaves 0.
    std::from_chars(inside.data(), inside.data() + inside.size(), length);
  }
  return {std::move(name), length};
}

}  // namespace

bool IsText(DataType type) noexcept { return type == DataType::VarWChar || type == DataType::LongVarChar; }

std::optional<ColumnType> ColumnTypeOfDeclared(std::string_view declared) {
  const auto [name, length] = NameAndLength(declared);
  for (const DeclaredName& known : kDeclaredNames) {
    if (known.name != name) continue;
    ColumnType type = known.type;
    // "VARCHAR(40)" gets 40 and "VARCHAR(0)" keeps 255, while "INTEGER(11)" stays 4.
    if (type.type == DataType::VarWChar && length > 0) type.definedSize = length;
    return type;
  }
  return std::nullopt;
}

}  // namespace pellamor::ado
