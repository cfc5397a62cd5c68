#include "pellamor/dbexport/RecordLoop.h"

#include <algorithm>
#include <array>
#include <span>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "pellamor/core/SessionState.h"
#include "pellamor/dbexport/CustomFieldColumns.h"
#include "pellamor/dbexport/ExportState.h"
#include "pellamor/dbexport/ExportWriting.h"
#include "pellamor/dbexport/LineDetails.h"
#include "pellamor/dbexport/TableClearing.h"
#include "platform/ado/Errors.h"
#include "platform/automation/Text.h"

namespace pellamor::dbexport {
namespace {

using automation::Variant;
using xmldom::Node;

constexpr auto kMixedTypeAggregates = std::to_array<std::string_view>({"SalesOrPurchase", "SalesAndPurchase", "LinkedTxn", "FixedAssetSalesInfo"});

// One step of the loop. A failure is written to the export log; one that
// costs a single value (a column the table lacks, a value its column cannot
// take) lets the loop go on with the next step, any other ends the export.
template <class Step> void RecordStep(const Step& step) {
  try {
    step();
  } catch (const automation::ComError& failure) {
    const ExportState& state = State();
    LogExportError(failure, "GenMakeDBRecs: " + state.lastName, state.tableName, state.elementName,
                   state.elementText.Get(), state.recordKey);
    if (failure.Number() == ado::errors::UnknownField || failure.Number() == ado::errors::BadValue) return;
    throw LoggedFailure{failure};
  }
}

// Progress on every tenth record, from the first; whether the client asked
// to stop.
bool CancelledAt(int32_t index, int32_t total) {
  ExportState& state = State();
  if (index % 10 == 0) RaiseRecordProcessed(index + 1, total, state.cancel);
  return state.cancel;
}

void NoteElement(std::string_view name, const std::string& text) {
  ExportState& state = State();
  state.elementName = name;
  state.elementText.Set(text);
}

// The element's trimmed text is read for a log line only when one is
// written.
void NoteTrimmedElement(ExportState& state, std::string_view name, const Node& element) {
  state.elementName = name;
  state.elementText.SetTrimmedTextOf(element);
}

bool IsKeyName(std::string_view name) { return name == "TxnID" || name == "ListID" || name == "TxnLineID"; }

// The line-detail rows of the records' keys. Once the export has cleared its
// table, no row is left that owns them, and they are deleted for every
// record before the first is written, so that a line table without an index
// on IDKey is read once for up to 1,024 records instead of once for each
// (a cancelled export then leaves none of them either). A key that comes
// again (letter case ignored, as a server compares it) deletes at its record
// the rows its earlier record wrote. Otherwise (an append, a clearing that
// failed, a deletion for all that failed) each record deletes its own rows,
// and a failure is met and logged there, with its element. A type without
// line tables has none to delete.
class LineRowsOfKeys {
public:
  LineRowsOfKeys(const Records& records, const std::string& recordType)
      : recordType_(recordType), hasLines_(HasLineTables(recordType)) {
    if (!State().cleared.mainTable || !hasLines_) return;
    std::vector<std::string> keys;
    for (const Node& record : records)
      for (const Node& element : record.ChildElements())
        if (IsKeyName(element.ElementBaseName())) AddKey(automation::Trim(element.Text()), keys);
    try {
      DeleteTxnLineDetails(recordType_, keys);
    } catch (const automation::ComError&) {
      deletedFirst_.clear();
    }
  }

  // Before the record of `key` writes its lines.
  void Delete(const std::string& key) {
    if (hasLines_ && deletedFirst_.erase(automation::UCase(key)) == 0) DeleteTxnLineDetails(recordType_, key);
  }

private:
  void AddKey(std::string key, std::vector<std::string>& keys) {
    if (!key.empty() && deletedFirst_.insert(automation::UCase(key)).second) keys.push_back(std::move(key));
  }

  const std::string recordType_;
  const bool hasLines_;
  // The keys whose first record is still to come, letter case folded.
  std::unordered_set<std::string> deletedFirst_;
};

// An element of parts, which the record writes part by part and not by its
// text.
void WriteParts(const Node& element, std::string_view name, ado::Recordset& row) {
  ExportState& state = State();
  NoteTrimmedElement(state, name, element);
  if (IsAggregate(name, kRecordAggregates)) {
    const std::string detail = DetailNameOf(std::string(name), state.tableName);
    GenDeleteTable(detail + "Detail");
    if (detail == "DataExt" && Session().fwXMLVersionNumber >= FwXML(2))
      DoCustomFields(element, row, state.tableName);
    DoLineItemUpdate(element, detail, state.recordKey);
  } else if (IsAddress(name)) {
    WriteAddress(row, name, element, true);
  } else {
    WriteCreditCard(row, element);
  }
}

void WriteSingleTypeElement(const Node& element, ado::Recordset& row, LineRowsOfKeys& lineRows) {
  ExportState& state = State();
  // The name stays in the document, which outlives the write.
  const std::string_view name = ColumnName(element.ElementBaseName());
  if (IsAggregate(name, kRecordAggregates) || IsAddress(name) || IsCreditCard(name))
    return WriteParts(element, name, row);
  std::string buffer;
  const std::string_view value = Trimmed(element.Text(buffer));
  NoteTrimmedElement(state, name, element);
  if (IsKeyName(name)) {
    state.recordKey = value;
    lineRows.Delete(state.recordKey);
  }
  if (EndsWith(name, "Ref")) {
    DoRefUpdate(element, value, state.tableName, state.recordKey, row, GroupRows::ClearTableOnce);
  } else if (IsDateName(name)) {
    Put(row, name, DateValue(value));
  } else {
    if (name == "FullName" || name == "RefNumber") state.lastName = value;
    PutCut(row, name, value, Cut::KeepTwentyFree, true);
  }
}

// A reference of a mixed-type record: its text is the ListID, a blank and
// the full name.
void WriteMixedReference(ado::Recordset& row, const std::string& name, const Node& reference,
                         const std::string& text) {
  const size_t blank = text.find(' ');
  for (const Node& child : reference.ChildElements()) {
    const std::string column = name + "_" + child.BaseName();
    if (EndsWith(column, "ID")) PutCut(row, name + "_ListID", text.substr(0, blank), Cut::ToSize, false);
    if (EndsWith(column, "FullName") && blank != std::string::npos)
      Put(row, name + "_FullName", Variant(automation::Left(text.substr(blank + 1), 255)));
  }
}

// A tax item of a sales-tax group read through the item list: a row of
// the group's line table.
void WriteSalesTaxGroupLine(const std::string& name, const Node& reference, const std::string& text) {
  ExportState& state = State();
  if (!state.cleared.lineDetails) GenDeleteTable("ItemSalesTaxGroupLineDetail");
  const DetailRows line("ItemSalesTaxGroupLineDetail");
  line->AddNew();
  WriteMixedReference(*line, name, reference, text);
  Put(*line, "IDKey", Variant(state.recordKey));
  line->Update();
}

// What a mixed-type record gives its index row.
struct IndexRow {
  std::string listId;
  std::string fullName;
};

void WriteMixedTypeElement(const Node& element, ado::Recordset& typeRow, ado::Recordset& indexRow,
                           IndexRow& index) {
  ExportState& state = State();
  const std::string name(ColumnName(element.BaseName()));
  const std::string value = element.Text();
  NoteElement(name, value);
  if (name == "ListID") {
    state.recordKey = value;
    index.listId = value;
    DeleteTxnLineDetails(state.typeTable, value);
  }
  if (name == "Notes") {
    if (automation::EqualsNoCase(state.tableName, "Items"))
      PutCut(typeRow, name, value, Cut::ToSize, false);
    else
      PutCut(indexRow, name, value, Cut::ToSize, true);
  }
  if (name == "FullName" || name == "Name") index.fullName = value;

  if (IsAggregate(name, kMixedTypeAggregates)) {
    const std::string detail = name == "DataExtRet" ? "DataExt" : name;
    state.ownerTable = state.typeTable;
    GenDeleteTable(detail + "Detail");
    if (detail == "DataExt" && Session().fwXMLVersionNumber >= FwXML(2)) DoItemCustomFields(element, typeRow);
    DoAggregateUpdate(element, detail, state.recordKey, state.typeTable);
  } else if (EndsWith(name, "Ref")) {
    if (automation::EqualsNoCase(state.typeTable, "ItemSalesTaxGroup"))
      WriteSalesTaxGroupLine(name, element, value);
    else
      WriteMixedReference(typeRow, name, element, value);
  } else if (IsAddress(name)) {
    WriteAddress(typeRow, name, element, false);
  } else if (IsCreditCard(name)) {
    WriteCreditCard(typeRow, element);
  } else if (IsDateName(name)) {
    Put(typeRow, name, DateValue(value));
  } else {
    PutCut(typeRow, name, value, Cut::LongestName, true);
  }
}

void PutUnlessBlank(ado::Recordset& row, std::string_view column, const std::string& value) {
  if (!automation::Trim(value).empty()) Put(row, column, Variant(value));
}

}  // namespace

bool IsMixedTypeTable(const std::string& TableName) {
  return automation::EqualsNoCase(TableName, "Items") || automation::EqualsNoCase(TableName, "Terms") ||
         automation::EqualsNoCase(TableName, "Entity");
}

Records RecordsOf(const Node& response) {
  Records records;
  for (const Node& record : response.ChildElements()) records.push_back(record);
  return records;
}

std::string TypeTableOf(const Node& record) {
  const std::string name = record.BaseName();
  return name.substr(0, name.size() - std::min<size_t>(name.size(), 3));
}

LoopEnd SingleTypeLoop(const Records& records, ado::Recordset& main) {
  const auto total = static_cast<int32_t>(records.size());
  int32_t index = 0;
  LineRowsOfKeys lineRows(records, State().tableName);
  for (const Node& record : records) {
    if (CancelledAt(index++, total)) return LoopEnd::Cancelled;
    RecordStep([&] { main.AddNew(); });
    for (const Node& element : record.ChildElements())
      RecordStep([&] { WriteSingleTypeElement(element, main, lineRows); });
    RecordStep([&] { FillEmptyLongTexts(main); });
  }
  return LoopEnd::Finished;
}

LoopEnd MixedTypeLoop(const Records& records, ado::Recordset& main, std::string& lastTypeTable) {
  ExportState& state = State();
  const auto total = static_cast<int32_t>(records.size());
  int32_t index = 0;
  std::string recordType;
  automation::Ref<ado::Recordset> typeRows;
  IndexRow indexRow;
  for (const Node& record : records) {
    if (CancelledAt(index, total)) return LoopEnd::Cancelled;
    if (index++ == 0) RecordStep([&] { StampHistory(state.tableName); });
    if (record.BaseName() != recordType) {
      if (typeRows) {
        typeRows->Close();
        RecordStep([&] { StampHistory(state.typeTable); });
      }
      recordType = record.BaseName();
      state.cleared.lineDetails = false;
      state.typeTable = TypeTableOf(record);
      // A type that comes back after another keeps the rows it has written.
      if (state.cleared.typeTables.insert(state.typeTable).second) GenDeleteTable(state.typeTable);
      typeRows = OpenForNewRows(state.typeTable, ado::CursorType::Dynamic);
      lastTypeTable = state.typeTable;
    }
    RecordStep([&] {
      typeRows->AddNew();
      main.AddNew();
    });
    for (const Node& element : record.ChildElements())
      RecordStep([&] { WriteMixedTypeElement(element, *typeRows, main, indexRow); });
    RecordStep([&] {
      FillEmptyLongTexts(*typeRows);
      typeRows->Update();
    });
    RecordStep([&] {
      PutUnlessBlank(main, "ListID", indexRow.listId);
      PutUnlessBlank(main, "FullName", indexRow.fullName);
      PutUnlessBlank(main, "TableName", state.typeTable);
      FillEmptyLongTexts(main);
    });
  }
  if (typeRows) typeRows->Close();
  return LoopEnd::Finished;
}

}  // namespace pellamor::dbexport
