// The per-record update of the update modes: one record written into a row
// that its caller found or added, its line-detail rows and custom-field
// columns renewed, and the row saved.
#pragma once

#include <string>

#include "platform/ado/Recordset.h"
#include "platform/xml/Dom.h"

namespace pellamor::dbexport {

// Writes every element of `record` into the current row of `row` and saves
// it. TableName is the record's table (any letter case; a name the export
// does not use fails before anything is written); IDKey its ListID or
// TxnID, the key of its detail rows. An element without a column is logged
// and passed over; any other failure is logged and raised (the element's
// name added to its description), the row unsaved.
void UpdateEntryDB(const xmldom::Node& record, ado::Recordset& row, const std::string& TableName,
                   const std::string& IDKey);

// Whether the update modes accept the table name: the record types of the
// library's table names and every table the export itself writes.
bool IsUpdatableTable(const std::string& TableName);

}  // namespace pellamor::dbexport
