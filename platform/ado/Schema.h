// Tables made from declared column types, each written in the form its
// database reads back as the same ADO type and size: the export's databases
// are made by their owners, and tests make theirs the same way.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "platform/ado/Connection.h"
#include "platform/ado/Types.h"
#include "platform/automation/Export.h"

namespace pellamor::ado {

struct ColumnDeclaration {
  std::string name;
  DataType type;
  // The length of a text of declared length; the other types have theirs.
  int32_t length = 0;
};

// Creates the table on the open connection. Text compares without regard to
// case on both databases, as it does in Jet.
PELLAMOR_API void CreateTable(Connection& connection, std::string_view table,
                              std::span<const ColumnDeclaration> columns);

}  // namespace pellamor::ado
