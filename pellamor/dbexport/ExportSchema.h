// The tables of a database that the export can fill, made from a compact
// description: the export creates no table, so its owner makes them first.
//
// One table a line, "Name: column column ...", continued on the lines that
// begin with a blank; blank lines and lines that begin with "#" are left
// out. A column is its name with a mark of its type:
//
//   Name(n)   text of at most n characters     Name*   long text
//   Name$     currency                          Name#   double
//   Name%     integer                           Name@   date and time
//   Name?     yes or no                         Name    text of 255
//
// and a few names stand for several columns: one ending in "Ref" for the
// two columns of a reference (_ListID and _FullName), one ending in "+" for
// the columns of an address (Addr1 to Addr5, City, ...), CustomFieldsN for
// CustomField1 to CustomFieldN, "&list" for the identity of a list record
// (ListID, TimeCreated, TimeModified, EditSequence, Name, FullName,
// IsActive, ParentRef, Sublevel), "&txn" for a transaction's (TxnID,
// TimeCreated, TimeModified, EditSequence, TxnNumber, TxnDate, RefNumber)
// and "&detail" for a detail row's key (IDKey). A column named Desc is
// Description on a MySQL server, where the export writes it so.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/ado/Connection.h"
#include "platform/ado/Schema.h"
#include "platform/automation/Export.h"

namespace pellamor {

struct ExportTable {
  std::string name;
  std::vector<ado::ColumnDeclaration> columns;
};

// The tables of a description; a mark or a name it cannot read raises
// 0x80040E14 naming the token.
PELLAMOR_API std::vector<ExportTable> ExportTablesOf(std::string_view description, bool forMySql);

// Creates the described tables on the open connection.
PELLAMOR_API void CreateExportTables(ado::Connection& connection, std::string_view description);

// The tables of the company's customers, vendors, employees, other names,
// items (every type), terms, journal entries and invoices, with their
// detail tables, the index tables of the mixed-type exports and the history
// table.
PELLAMOR_API std::string_view StandardExportSchema() noexcept;

}  // namespace pellamor
