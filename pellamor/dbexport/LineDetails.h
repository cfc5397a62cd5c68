// The detail tables of the export: every aggregate of a record (a line, a
// line group, a linked transaction, a block of custom fields, a payroll
// block) becomes a row of the table named after it followed by "Detail",
// keyed by the record's ListID or TxnID in IDKey; the lines inside a line
// group become rows of their own table that also carry the group's line
// identifier in GroupIDKey. References go to two columns, the reference's
// name followed by "_ListID" and by "_FullName".
#pragma once

#include <string>
#include <string_view>

#include "platform/ado/Recordset.h"
#include "platform/xml/Dom.h"

namespace pellamor::dbexport {

// The aggregate element's children as one row of DetailName + "Detail", for
// the single-type record loop. A column the table lacks costs its value and
// one log line; any other failure is logged and raised, the row unsaved.
void DoLineItemUpdate(const xmldom::Node& aggregate, const std::string& DetailName, const std::string& IDKey);

// The same for an aggregate of a record of a mixed-type response, whose
// rows also name their owner table when they hold custom fields. Failures
// reach the caller.
void DoAggregateUpdate(const xmldom::Node& aggregate, const std::string& DetailName, const std::string& IDKey,
                       const std::string& OwnerType);

// What a sales-tax group's tax item does to the group rows before its own
// row is added: the record loop clears the table once per export; the
// per-record update deletes the group's rows at its first tax item.
enum class GroupRows { ClearTableOnce, DeleteRecordsRows, Keep };

// A reference element of a record, whose text is "ListID FullName": into
// the record's row, or, for a sales-tax group, as a row of
// ItemSalesTaxGroupLineDetail.
void DoRefUpdate(const xmldom::Node& reference, std::string_view text, const std::string& TableName,
                 const std::string& IDKey, ado::Recordset& recordRow, GroupRows groupRows);

}  // namespace pellamor::dbexport
