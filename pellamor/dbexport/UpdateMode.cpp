#include "pellamor/dbexport/UpdateMode.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>
#include <vector>

#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/SessionState.h"
#include "pellamor/dbexport/ExportState.h"
#include "pellamor/dbexport/ExportWriting.h"
#include "pellamor/dbexport/RecordUpdate.h"
#include "pellamor/dbexport/RecursiveRefetch.h"
#include "pellamor/dbexport/TableClearing.h"
#include "platform/ado/Errors.h"
#include "platform/automation/Text.h"
#include "platform/system/Clock.h"

namespace pellamor::dbexport {
namespace {

using automation::ComError;
using automation::Variant;
using xmldom::Node;

constexpr int32_t kOverwriteMode = 1;
// How far before the last stamp the deleted-records pass looks, in days.
constexpr double kDeletionOverlap = 30.0 / (24 * 60);

struct TableType {
  std::string_view table;
  int32_t objectType;
};

// The tables, letter case ignored. The export's own names of the terms and
// assemblies stand beside the library's.
constexpr auto kObjectTypes = std::to_array<TableType>({
    {"account", 1}, {"salestaxcode", 2}, {"itemservice", 3}, {"iteminventory", 4}, {"itemnoninventory", 5},
    {"itemothercharge", 6}, {"itemsubtotal", 7}, {"itemgroup", 8}, {"itemdiscount", 9}, {"itempayment", 10},
    {"itemsalestax", 11}, {"itemsalestaxgroup", 12}, {"class", 13}, {"customer", 14}, {"paymentmethod", 15},
    {"customertype", 16}, {"jobtype", 17}, {"vendortype", 18}, {"shipmethod", 19}, {"vendor", 20},
    {"othername", 21}, {"journalentry", 22}, {"bill", 23}, {"standardterms", 24}, {"standardterm", 24},
    {"datedriventerms", 25}, {"datedriventerm", 25}, {"employee", 26}, {"check", 27}, {"[check]", 27},
    {"`check`", 27}, {"salesrep", 28}, {"purchaseorder", 29}, {"customermessage", 30}, {"todo", 31},
    {"vendorcredit", 32}, {"creditcardcharge", 33}, {"creditcardcredit", 34}, {"timetracking", 35},
    {"invoice", 36}, {"payrollitemwage", 37}, {"salesreceipt", 38}, {"creditmemo", 39}, {"estimate", 40},
    {"receivepayment", 41}, {"billpaymentcheck", 42}, {"billpaymentcreditcard", 42},
    {"receivepaymenttodeposit", 43}, {"deposit", 44}, {"item", 45}, {"dataextensiondefinition", 46},
    {"dataextension", 47}, {"charge", 48}, {"itemassembly", 49}, {"iteminventoryassembly", 49},
    {"inventoryadjustment", 50}, {"salestaxpaymentcheck", 51}, {"salesorder", 52}, {"template", 55},
    {"itemreceipt", 59}, {"payrollitemnonwage", 60}, {"itemfixedasset", 61},
});

bool AboveFwXML2() { return Session().fwXMLVersionNumber > FwXML(2); }

ado::Connection& UpdatedDb() { return *State().connection; }

// A record replaced inside a transaction of its own: a failure rolls the
// delete and the insert back, and the record keeps the rows it had. A
// connection that holds a transaction of the client's writes as it is.
template <class Replace> void InRecordTransaction(const Replace& replace) {
  ado::Connection& db = UpdatedDb();
  bool began = false;
  try {
    db.BeginTrans();
    began = true;
  } catch (const ComError&) {
    // Only one transaction at a time: the client's holds the statements.
  }
  try {
    replace();
  } catch (...) {
    if (began) db.RollbackTrans();
    throw;
  }
  if (began) db.CommitTrans();
}

void DeleteRecordRow(const std::string& table, const std::string& column, const std::string& id) {
  const Variant bound(id);
  UpdatedDb().Execute("DELETE FROM " + UpdatedDb().QuotedName(table) + " WHERE " + UpdatedDb().QuotedName(column) + " = ?", {&bound, 1});
}

// The row of the record whose `column` holds id, or a new row when none does.
automation::Ref<ado::Recordset> OpenRecordRow(const std::string& table, const std::string& column,
                                              const std::string& id) {
  const std::string where = " WHERE " + UpdatedDb().QuotedName(column) + " = ?";
  const std::string name = UpdatedDb().QuotedName(table);
  const std::vector<Variant> values{Variant(id)};
  auto row = automation::New<ado::Recordset>();
  row->SetCursorLocation(ado::CursorLocation::Client);
  row->Open(State().isMySql ? "SELECT * FROM " + name + where + " LIMIT 0,1" : "SELECT TOP 1 * FROM " + name + where,
            State().connection, ado::CursorType::Dynamic, ado::LockType::Optimistic, values);
  if (row->Bof() && row->Eof()) row->AddNew();
  return row;
}

int32_t RowCount(const std::string& table) {
  auto count = automation::New<ado::Recordset>();
  count->Open("SELECT COUNT(*) FROM " + UpdatedDb().QuotedName(table), State().connection, ado::CursorType::Keyset,
              ado::LockType::Optimistic);
  return count->GetFields()->Item(0)->Value().ToLong();
}

// An empty table is filled as an overwrite export fills it, in the mode
// the client set again afterwards. The records are written as the table's
// own (a failure names it).
void FillEmptyTable(const Records& records, const std::string& table) {
  const ModeForScope overwrite(kOverwriteMode);
  ExportState& state = State();
  const std::string exportTable = std::exchange(state.tableName, table);
  RecordLoopExport(records, table);
  state.tableName = exportTable;
}

// The item's row of the index Items: its type table and full name.
void UpdateItemsIndex(const std::string& listId, const std::string& table) {
  const automation::Ref<ado::Recordset> index = OpenRecordRow("Items", "ListID", listId);
  Put(*index, "TableName", Variant(table));
  Put(*index, "ListID", Variant(listId));
  Put(*index, "FullName", Variant(State().recordName));
  index->Update();
  index->Close();
}

// An item of the item list: its row replaced in its type table (added when
// missing), and its index row. An item without children is a deleted one:
// the deleted-records pass of its table runs.
void RefreshItemEntry(const Node& record, const std::string& table) {
  if (!record.Child()) {
    std::string column;
    if (AboveFwXML2()) DoDeleteQuery(table, column);
    return;
  }
  for (const Node& child : record.ChildElements()) {
    State().elementText.Set(child.Text());
    const std::string name = child.BaseName();
    if (name != "TxnID" && name != "ListID") continue;
    const std::string id = child.Text();
    InRecordTransaction([&] {
      const automation::Ref<ado::Recordset> row = OpenRecordRow(table, name, id);
      UpdateEntryDB(record, *row, table, id);
      UpdateItemsIndex(id, table);
    });
    return;
  }
}

// The records of a mixed-type response by their type tables, in the order
// the types first come.
std::vector<std::pair<std::string, Records>> ByRecordType(const Records& records) {
  std::vector<std::pair<std::string, Records>> types;
  for (const Node& record : records) {
    const std::string table = TypeTableOf(record);
    auto type = std::find_if(types.begin(), types.end(), [&](const auto& entry) { return entry.first == table; });
    if (type == types.end()) type = types.insert(types.end(), {table, {}});
    type->second.push_back(record);
  }
  return types;
}

// What the refresh was at when it failed.
struct RefreshPlace {
  std::string field;
  std::string key;
};

// Each record replaces the row of its identifier (its first element, ListID
// or TxnID); a record that begins with neither is passed over. Whether the
// client cancelled.
bool ReplaceRecords(const Records& records, const std::string& table, std::string& column, RefreshPlace& place) {
  const automation::Ref<ado::Recordset> rows = OpenForNewRows(table, ado::CursorType::Static);
  const auto total = static_cast<int32_t>(records.size());
  bool cancel = false;
  for (int32_t at = 0; at < total; ++at) {
    RaiseRecordProcessed(at + 1, total, cancel);
    if (cancel) return true;
    const Node identifier = records[at].Child();
    place.field = identifier.BaseName();
    if (place.field != "ListID" && place.field != "TxnID") continue;
    if (column.empty()) column = place.field;
    place.key = identifier.Text();
    InRecordTransaction([&] {
      DeleteRecordRow(table, place.field, place.key);
      rows->AddNew();
      UpdateEntryDB(records[at], *rows, table, place.key);
    });
  }
  rows->Close();
  return false;
}

void Refresh(const Records& records, const std::string& table, RefreshPlace& place) {
  if (Session().dbRecursiveUpdates) ArmRecursiveRefetch(table);
  std::string column;
  if (records.empty()) {
    if (AboveFwXML2()) DoDeleteQuery(table, column);
    StampHistory(table);
    return;
  }
  if (RowCount(table) == 0) return FillEmptyTable(records, table);
  if (ReplaceRecords(records, table, column, place) || State().refetch.inProgress) return;
  if (AboveFwXML2()) DoDeleteQuery(table, column);
  RunRecursiveRefetch();
  StampHistory(table);
}

}  // namespace

void RefreshDatabase(const Records& records, const std::string& table) {
  RefreshPlace place;
  const auto fail = [&](const ComError& failure) {
    LogExportError(failure, "RefreshDatabase", table, place.field, place.key, place.key);
    return LoggedFailure{ComError(failure.Number(), failure.Source(),
                                  failure.Description() + " err#:" + std::to_string(failure.Number()) +
                                      " field:" + State().elementName)};
  };
  try {
    Refresh(records, table, place);
  } catch (const LoggedFailure& failure) {
    throw fail(failure.error);
  } catch (const ComError& failure) {
    throw fail(failure);
  }
}

void UpdateTables(const Node& response, const std::string& TableName) {
  ExportState& state = State();
  const Records records = RecordsOf(response);
  if (automation::EqualsNoCase(TableName, "items")) {
    for (const Node& record : records) {
      const std::string table = TypeTableOf(record);
      if (table != state.lastStampedItemTable) {
        StampHistory(table);
        state.lastStampedItemTable = table;
      }
      RefreshItemEntry(record, table);
    }
    return;
  }
  if (automation::EqualsNoCase(TableName, "terms") || automation::EqualsNoCase(TableName, "entity")) {
    if (records.empty()) return;
    StampHistory(TableName);
    for (const auto& [table, ofType] : ByRecordType(records)) RefreshDatabase(ofType, table);
    return;
  }
  RefreshDatabase(records, TableName);
}

void DoDeleteQuery(const std::string& TableName, std::string& column) {
  if (automation::LCase(TableName) == "template") return;
  std::string id;
  try {
    auto history = automation::New<ado::Recordset>();
    const std::vector<Variant> values{Variant(TableName), Variant(ExportCompanyPath())};
    history->Open("SELECT * FROM " + UpdatedDb().QuotedName("history") + " WHERE " + UpdatedDb().QuotedName("TableName") +
                      " = ? AND " + UpdatedDb().QuotedName("FWWFile") + " = ?",
                  State().connection, ado::CursorType::Keyset, ado::LockType::Optimistic, values);
    if (history->RecordCount() <= 0) return;
    const automation::Date stamped = history->GetField("ModifiedDate")->Value().ToDate();
    history->Close();
    const auto from = automation::Date::FromSerial(stamped.Serial() - kDeletionOverlap);
    const std::vector<std::string> deleted =
        Host().DeletedRecords(from, winsys::CurrentClock().Now(), ObjectTypeOfTable(TableName));
    for (const std::string& deletedId : deleted) {
      id = deletedId;
      if (column.empty()) column = "ListID";
      try {
        DeleteRecordRow(TableName, column, id);
      } catch (const ComError& failure) {
        // A table of transactions has no ListID column.
        if (failure.Number() != ado::errors::UnknownName || column == "TxnID") throw LoggedFailure{failure};
        column = "TxnID";
        DeleteRecordRow(TableName, column, id);
      }
      DeleteTxnLineDetails(TableName, id);
    }
  } catch (const LoggedFailure& failure) {
    throw failure.error;
  } catch (const ComError& failure) {
    LogExportError(failure, "DoDeleteQuery", TableName, "", "", id);
    if (failure.Number() == errors::UnsupportedObjectType.number) return;
    throw;
  }
}

int32_t ObjectTypeOfTable(const std::string& TableName) {
  const std::string name = automation::LCase(TableName);
  for (const TableType& entry : kObjectTypes)
    if (entry.table == name) return entry.objectType;
  return -1;
}

}  // namespace pellamor::dbexport
