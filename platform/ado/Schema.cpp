#include "platform/ado/Schema.h"

namespace pellamor::ado {
namespace {

// A declared type that reads back (Types.cpp, MySqlServerBackend.cpp) as the
// column's ADO type. The file's text columns declare a collation that
// ignores case; the server's default collation already does.
std::string DeclaredType(const ColumnDeclaration& column, bool mySql) {
  const std::string noCase = mySql ? "" : " COLLATE NOCASE";
  switch (column.type) {
  case DataType::VarWChar:
    return "VARCHAR(" + std::to_string(column.length) + ")" + noCase;
  case DataType::LongVarChar:
    return "LONGTEXT" + noCase;
  case DataType::Currency:
    return mySql ? "DECIMAL(19,4)" : "CURRENCY";
  case DataType::Double:
    return "DOUBLE";
  case DataType::Integer:
    return "INTEGER";
  case DataType::SmallInt:
    return "SMALLINT";
  case DataType::BigInt:
    return "BIGINT";
  case DataType::Date:
    return "DATETIME";
  case DataType::Boolean:
    return mySql ? "BOOLEAN" : "YESNO";
  }
  return "VARCHAR(255)";
}

}  // namespace

void CreateTable(Connection& connection, std::string_view table, std::span<const ColumnDeclaration> columns) {
  std::string sql = "CREATE TABLE " + connection.QuotedName(table) + " (";
  for (const ColumnDeclaration& column : columns) {
    if (&column != columns.data()) sql += ", ";
    sql += connection.QuotedName(column.name) + " " + DeclaredType(column, connection.IsMySql());
  }
  // A server keeps a table's text in the database's character set unless
  // told otherwise, and its own default (latin1) cannot hold every character.
  connection.Execute(sql + (connection.IsMySql() ? ") DEFAULT CHARACTER SET utf8mb4" : ")"));
}

}  // namespace pellamor::ado
