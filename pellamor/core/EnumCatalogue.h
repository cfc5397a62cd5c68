// The rows of the library's enumeration tables, as data that the start-up
// turns into PMEnum objects on every thread.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "pellamor/core/EnumTypes.h"

namespace pellamor {

struct EnumRow {
  int16_t code;
  std::string_view description;
  std::string_view xmlTag;
};

struct RegisteredTable {
  foEnumerationType position;
  std::string_view key;  // the name it is registered under in Enumerations
  std::span<const EnumRow> rows = {};
};

// The 56 registered tables in the order of their positions. The report
// table has no rows here: its rows are report descriptors, which
// BuildReportTypes adds.
std::span<const RegisteredTable> RegisteredTables() noexcept;
std::span<const EnumRow> DoneStatusRows() noexcept;

}  // namespace pellamor
