// The record loop: every record of a response as one new row of its table,
// each element in the column of its name; aggregates go to the detail
// tables, references to their two columns, addresses to a column per part.
#pragma once

#include <string>
#include <vector>

#include "platform/ado/Recordset.h"
#include "platform/automation/ComError.h"
#include "platform/xml/Dom.h"

namespace pellamor::dbexport {

// The records of a response, in order: its child elements.
using Records = std::vector<xmldom::Node>;
Records RecordsOf(const xmldom::Node& response);

// How the loop ended.
enum class LoopEnd { Finished, Cancelled };

// The records of a single record type, into the export's table (`main`,
// open on it), its rows left pending for one batch save.
LoopEnd SingleTypeLoop(const Records& records, ado::Recordset& main);

// The records of a response that mixes record types (Items, Terms,
// Entity): each into the table of its own type, with an index row in `main`.
// lastTypeTable is the type table written last, empty when none was.
LoopEnd MixedTypeLoop(const Records& records, ado::Recordset& main, std::string& lastTypeTable);

// The records written as new rows of TableName (and its per-type tables
// for a mixed-type response), in one transaction unless DBUseTxns is off,
// the table cleared first in overwrite mode and its history stamped at the
// end. A failure rolls the transaction back and goes on up.
LoopEnd RecordLoopExport(const Records& records, const std::string& TableName);

// The table of a record of a mixed-type response: its element's name less
// "Ret", as the schema names the table.
std::string TypeTableOf(const xmldom::Node& record);

// Whether TableName is one of the mixed-type responses.
bool IsMixedTypeTable(const std::string& TableName);

// A failure that a step has written to the export log already, on its way
// to the export's entry.
struct LoggedFailure {
  automation::ComError error;
};

}  // namespace pellamor::dbexport
