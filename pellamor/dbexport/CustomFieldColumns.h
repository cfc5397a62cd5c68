// The public custom fields of a record (its DataExtRet aggregates of owner
// "0") in fixed columns of the record's row: CustomField1 onwards, numbered
// by the position of the field's definition among the company's definitions
// assigned to the record's kind of owner, and the fields named "Other",
// "Other1" and "Other2" in columns of their own.
#pragma once

#include <string_view>

#include "platform/ado/Recordset.h"
#include "platform/xml/Dom.h"

namespace pellamor::dbexport {

// Fills the thread's name lists from the company's definitions, emptied
// first, so a definition added or renamed since the last export takes its
// place and no name is listed twice.
void GenCustomFieldLists();

// One DataExtRet of a record of `table` (the customers, vendors and
// employees, the sales transactions by their customer's fields, the
// purchase orders by their vendor's, "Items" by the items'); any other
// table keeps its custom fields in the detail rows only.
void DoCustomFields(const xmldom::Node& dataExt, ado::Recordset& row, std::string_view table);

// One DataExtRet of an item or of a transaction line, by the items' list:
// "Other1" and "Other2" go to CustomField6 and CustomField7.
void DoItemCustomFields(const xmldom::Node& dataExt, ado::Recordset& row);

}  // namespace pellamor::dbexport
