// What a column of a result is as ADO describes it: its type code and its
// defined size, taken from what the table declares, on either database.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/automation/Export.h"

namespace pellamor::ado {

// ADO's type codes (DataTypeEnum) of the columns that the tables hold.
enum class DataType : int32_t {
  SmallInt = 2,
  Integer = 3,
  Double = 5,
  Currency = 6,
  Date = 7,
  Boolean = 11,
  BigInt = 20,
  VarWChar = 202,     // text of a declared length
  LongVarChar = 201,  // long text (a memo)
};

struct ColumnType {
  DataType type;
  // Characters for text, bytes for the others, as Jet reports them: a
  // currency or a date 8, a long 4, a Boolean 2.
  int32_t definedSize;

  friend bool operator==(const ColumnType&, const ColumnType&) = default;
};

// A column of a result: its name there, and the table and column it comes
// from (empty for an expression), through which a new row is saved.
struct ColumnInfo {
  std::string name;
  std::string table;
  std::string tableColumn;
  ColumnType type;
};

// Whether a value of the type is text, and so the only kind that a caller
// may cut to the defined size.
PELLAMOR_API bool IsText(DataType type) noexcept;

// The defined size that a long text reports: Jet's for a memo.
inline constexpr int32_t LongTextSize = 536'870'910;

// The ADO type of a declared column type of a database file ("VARCHAR(40)",
// "CURRENCY", "LONGTEXT", "YESNO", ...; the names Jet takes and their usual
// synonyms, without regard to case); none for a type it does not know.
PELLAMOR_API std::optional<ColumnType> ColumnTypeOfDeclared(std::string_view declared);

}  // namespace pellamor::ado
