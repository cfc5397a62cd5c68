// The hand-off of a query response to the database export, which writes the
// records of one query-response element into the table of their record type.
// The export arrives with its own subsystem; until then a query that is given
// a database path fails plainly instead of loading or dropping the response.
#pragma once

#include <string>

#include "platform/automation/Export.h"
#include "platform/automation/Variant.h"

namespace pellamor::xmldom {
class Node;
}

namespace pellamor {

// element: a query-response element (CustomerQueryRs, ...); DatabasePath: the
// database, or "ADOCON" for the session's connection; TableName: the record
// type ("Customer").
PELLAMOR_API automation::Variant GenMakeDBRecs(const xmldom::Node& element, const std::string& DatabasePath,
                                               const std::string& TableName);

}  // namespace pellamor
