/*
 * Writes one record, element by element, into a row its caller has open, choosing the writer by
 * the element's name: address and card parts, dates, references, aggregates or plain values.
 * State() carries the current element, its text and the record's key, so that a failure in any
 * step is logged with them. Old detail rows go before the new ones are written, and the row itself
 * is saved last, once the elements are through.
 */
#include "pellamor/dbexport/RecordUpdate.h"

#include <array>
#include <string_view>

#include "pellamor/core/EnumTexts.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/SessionState.h"
#include "pellamor/dbexport/CustomFieldColumns.h"
#include "pellamor/dbexport/ExportState.h"
#include "pellamor/dbexport/ExportWriting.h"
#include "pellamor/dbexport/LineDetails.h"
#include "pellamor/dbexport/RecordLoop.h"
#include "pellamor/dbexport/RecursiveRefetch.h"
#include "pellamor/dbexport/TableClearing.h"
#include "platform/automation/Text.h"

namespace pellamor::dbexport {
namespace {

using xmldom::Node;

// The tables the export writes under names that are no record type of the
// library's table names.
constexpr auto kExportOnlyTables = std::to_array<std::string_view>(
    {"customermsg", "dataextdef", "taxcode", "standardterm", "datedriventerm", "iteminventoryassembly",
     "billpaymentcheck", "billpaymentcreditcard", "check", "[check]", "`check`"});

// One step of the update of a record: a column the row lacks costs that
// value; any other failure ends the record, its row unsaved.
class RecordSteps {
public:
  explicit RecordSteps(const std::string& table) : table_(table) {}

  // Only ComError is caught: a LoggedFailure raised inside a step passes through, so it is not
  // logged here a second time.
  template <class Step> void Run(const Step& step) const {
    try {
      step();
    } catch (const automation::ComError& failure) {
      const ExportState& state = State();
      LogExportError(failure, "UpdateEntryDB", table_, state.elementName, state.elementText.Get(), state.recordKey);
      if (LosesOneValue(failure)) return;
      throw LoggedFailure{
          automation::ComError(failure.Number(), failure.Source(), failure.Description() + " " + state.elementName)};
    }
  }

private:
  // A reference, not a copy: the name given to the constructor must outlive this object.
  const std::string& table_;
};

// An address or card: each part its own step, cut to its column.
void WriteParts(const RecordSteps& steps, ado::Recordset& row, const Node& element, const std::string& prefix) {
  // With the prefix "X_" a part City goes to the column X_City; a card passes no prefix, so its
  // parts use their bare names.
  for (const Node& part : element.ChildElements())
    steps.Run([&] { PutCut(row, prefix + part.BaseName(), part.Text(), Cut::ToSize, false); });
}

// The custom fields of the update of the item list are the items'.
std::string CustomFieldTable(const std::string& table) {
  return automation::EqualsNoCase(State().tableName, "Items") ? std::string("Items") : table;
}

// A line-type aggregate: the record's rows of its detail table go at the
// first one, then it is written again.
void WriteAggregate(const Node& element, const std::string& name, ado::Recordset& row, const std::string& table,
                    const std::string& IDKey, bool& linesCleared) {
  const std::string detail = DetailNameOf(name, table);
  if (name == "AppliedToTxnRet") CollectAppliedInvoice(table, element);
  // One flag serves the whole record: a second deletion at a later line would take away the lines
  // written just before it.
  if (!linesCleared) {
    linesCleared = true;
    DeleteKeyedRows(detail + "Detail", IDKey);
    if (EndsWith(detail, "LineGroup") && detail != "LineGroup")
      DeleteKeyedRows(detail.substr(0, detail.size() - 5) + "LineDetail", IDKey);
  }
  // Custom fields are handed on twice from this version on: here for the record's own row, and
  // below, like other aggregates, as detail rows.
  if (detail == "DataExt" && Session().fwXMLVersionNumber >= FwXML(2))
    DoCustomFields(element, row, CustomFieldTable(table));
  DoLineItemUpdate(element, detail, IDKey);
}

// Before a tax group's first tax item is written, the group's rows go.
void WriteReference(const Node& element, const std::string& name, const std::string& text, ado::Recordset& row,
                    const std::string& table, const std::string& IDKey, bool& groupRowsDeleted) {
  // The flag is set before the write, so the second reference of a group keeps the row that the
  // first one added.
  const bool deleteFirst = !groupRowsDeleted && automation::EqualsNoCase(table, "ItemSalesTaxGroup");
  if (deleteFirst) groupRowsDeleted = true;
  DoRefUpdate(element, text, table, IDKey, row, deleteFirst ? GroupRows::DeleteRecordsRows : GroupRows::Keep);
  // Comes after the write, so a reference whose write fails is not gathered for the refetch.
  CollectCustomerRef(name, element);
}

}  // namespace

bool IsUpdatableTable(const std::string& TableName) {
  const std::string name = automation::LCase(TableName);
  for (std::string_view table : kExportOnlyTables)
    if (name == table) return true;
  // The lookup answers an unknown name with a ComError, which is taken here as a plain no.
  try {
    EnumFromKey(TableName, foeDataBaseTableName);
    return true;
  } catch (const automation::ComError&) {
    return false;
  }
}

void UpdateEntryDB(const Node& record, ado::Recordset& row, const std::string& TableName, const std::string& IDKey) {
  ExportState& state = State();
  const RecordSteps steps(TableName);
  // Emptied first, or a failure before the first element would be logged with the values of the
  // previous record.
  state.elementName.clear();
  state.elementText.Clear();
  state.recordKey.clear();
  // The clearing of DataExtDetail reads this to delete the rows of this owner alone.
  state.ownerTable = TableName;
  steps.Run([&] {
    if (!IsUpdatableTable(TableName)) throw errors::InvalidEnumString.Error("UpdateEntryDB");
  });
  bool linesCleared = false;
  bool groupRowsDeleted = false;
  for (const Node& element : record.ChildElements()) {
    const std::string text = element.Text();
    const std::string name(ColumnName(element.BaseName()));
    state.elementName = name;
    state.elementText.Set(text);
    // The identifier has to come ahead of the record's lines: this deletes the detail rows stored
    // under it, including any already written in this pass.
    if (name == "TxnID" || name == "ListID" || name == "TxnLineID") {
      state.recordKey = text;
      steps.Run([&] { DeleteTxnLineDetails(TableName, text); });
    }
    // Kept for the index row of Items. The later element wins: Name "Oak" followed by FullName
    // "Wood:Oak" leaves "Wood:Oak".
    if (name == "FullName" || name == "Name") state.recordName = text;
    if (IsAddress(name)) {
      WriteParts(steps, row, element, name + "_");
    } else if (IsCreditCard(name)) {
      WriteParts(steps, row, element, "");
    } else {
      // The first matching test decides, so the order of the branches matters. ListID is stored as
      // it came, without CleanText, because rows are looked up by the raw text.
      steps.Run([&] {
        if (IsDateName(name))
          Put(row, name, DateValue(text));
        else if (EndsWith(name, "Ref"))
          WriteReference(element, name, text, row, TableName, IDKey, groupRowsDeleted);
        else if (IsAggregate(name, kRecordAggregates))
          WriteAggregate(element, name, row, TableName, IDKey, linesCleared);
        else if (name == "Notes")
          PutCut(row, name, text, Cut::ToSize, true);
        else if (name == "ListID")
          Put(row, name, automation::Variant(text));
        else
          Put(row, name, automation::Variant(CleanText(text)));
      });
    }
  }
  // Reached only when no element ended the record. State() still names the last element at this
  // point, so a failing save may be logged under a name that did not cause it.
  steps.Run([&] {
    FillEmptyLongTexts(row);
    row.Update();
  });
}

}  // namespace pellamor::dbexport
