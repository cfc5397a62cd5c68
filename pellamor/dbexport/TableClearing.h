// The clearing of an overwrite export: before the first row of a table is
// written, the rows that the export will write again are deleted, each
// table at most once per export. The detail tables that several owners
// share lose only the rows of the owner being cleared; a table of one owner
// is cleared whole. Nothing is cleared in append mode.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace pellamor::dbexport {

// Clears the table (any letter case) and what belongs to it. A failure is
// written to the export log and ends the clearing without an error: the
// export goes on and writes its rows over what is left.
void GenDeleteTable(const std::string& TableName);

// Deletes the line-detail rows of records (identifiers) of a record type
// (its table name, any letter case; the check table also quoted, "[check]"
// or "`check`"), before their lines are written again: one statement a
// table for up to 1,024 records, so that a table without an index on IDKey
// is read once for them. A type without lines deletes nothing.
void DeleteTxnLineDetails(const std::string& recordType, std::span<const std::string> identifiers);
void DeleteTxnLineDetails(const std::string& recordType, const std::string& identifier);
// Whether the record type has line-detail tables.
bool HasLineTables(const std::string& recordType);

// Deletes the rows of one record (IDKey) from a detail table.
void DeleteKeyedRows(std::string_view table, const std::string& IDKey);

// Writes the history row of the table: its name (as the export names the
// table everywhere, and found again in any letter case), the time and the
// company file of this export.
void StampHistory(const std::string& table);

}  // namespace pellamor::dbexport
