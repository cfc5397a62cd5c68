// The update modes (foDBUpdate, foDBReSynch): the tables of the database
// kept current record by record. Each record replaces the row of its ListID
// or TxnID inside a transaction of its own, so a record that fails leaves
// the row it had; the rows of records deleted in the company file since the
// table's last history stamp go; a table still empty is filled as an
// overwrite export fills it; and the history row remembers when the table
// was brought up to date.
#pragma once

#include <cstdint>
#include <string>

#include "pellamor/dbexport/RecordLoop.h"
#include "platform/xml/Dom.h"

namespace pellamor::dbexport {

// The update branch of the export's entry: the item list record by record
// into its type tables with the index Items; the terms and the entities by
// the table of each record type; any other table as a whole.
void UpdateTables(const xmldom::Node& response, const std::string& TableName);

// One table brought up to date from its records.
void RefreshDatabase(const Records& records, const std::string& TableName);

// The deleted-records pass of a table: the rows of the records deleted in
// the company file since half an hour before the table's history stamp (of
// this company file). column is the identifier column, "ListID" when empty;
// a table without one becomes "TxnID".
void DoDeleteQuery(const std::string& TableName, std::string& column);

// The object type (foEnumListObjectType) of a table's records; -1 for a
// table of none.
int32_t ObjectTypeOfTable(const std::string& TableName);

}  // namespace pellamor::dbexport
