#include "pellamor/dbexport/TableClearing.h"

#include <array>
#include <span>
#include <string_view>
#include <vector>

#include "pellamor/core/SessionState.h"
#include "pellamor/dbexport/ExportState.h"
#include "pellamor/dbexport/ExportWriting.h"
#include "platform/ado/Recordset.h"
#include "platform/automation/Text.h"
#include "platform/system/Clock.h"

namespace pellamor::dbexport {
namespace {

using Names = std::span<const std::string_view>;

constexpr int32_t kAppendMode = 2;
constexpr int32_t kReSynchMode = 4;

// Whose detail rows go with them, by the table's lower-case name.
constexpr auto kTransactionTables = std::to_array<std::string_view>({"check", "bill", "itemreceipt", "vendorcredit", "creditcardcredit",
                                   "creditcardcharge"});
constexpr auto kTransactionLineTables = std::to_array<std::string_view>({"txnexpenselinedetail", "txnitemlinedetail", "txnitemgrouplinedetail"});
constexpr auto kItemTables = std::to_array<std::string_view>({"itemnoninventory", "itemservice",  "itemothercharge", "iteminventoryassembly",
                            "itemdiscount",     "iteminventory", "itempayment",     "itemsalestax",
                            "itemgroup",        "itemsalestaxgroup", "itemsubtotal"});
// The item tables whose sales and purchase blocks are detail rows.
constexpr auto kItemsWithSalesBlocks = std::to_array<std::string_view>({"itemnoninventory", "itemservice", "itemothercharge"});
constexpr auto kItemSalesTables = std::to_array<std::string_view>({"salesandpurchasedetail", "salesorpurchasedetail"});
constexpr auto kPaymentTables = std::to_array<std::string_view>({"billpaymentcheck", "receivepayment", "billpaymentcreditcard"});
constexpr auto kEmployeeTables = std::to_array<std::string_view>({"employee", "employeepayrollinfodetail", "earningsdetail", "sickhoursdetail",
                                "vacationhoursdetail"});
constexpr auto kLinkedTransactionOwners = std::to_array<std::string_view>({"creditmemo", "invoice", "bill", "salesorder", "vendorcredit", "estimate"});
constexpr auto kCustomFieldOwners = std::to_array<std::string_view>({"customer",       "vendor",          "othername",         "employee",
                                   "itemservice",    "itemnoninventory", "itemothercharge",  "itemsubtotal",
                                   "itemdiscount",   "itempayment",     "itemsalestax",      "itemsalestaxgroup",
                                   "itemgroup",      "iteminventory",   "iteminventoryassembly"});
// Cleared with their owners, never by a call of their own.
constexpr auto kOwnedDetailTables = std::to_array<std::string_view>({"creditcardinfodetail", "employeepayrollinfodetail", "fixedassetsalesinfodetail"});

bool IsOneOf(std::string_view name, Names names) {
  for (std::string_view candidate : names)
    if (name == candidate) return true;
  return false;
}

ado::Connection& Db() { return *State().connection; }
std::string Quoted(std::string_view name) { return Db().QuotedName(name); }

void DeleteAll(std::string_view table) { Db().Execute("DELETE FROM " + Quoted(table)); }

void DeleteWhere(std::string_view table, std::string_view column, const std::string& value) {
  const automation::Variant bound(value);
  Db().Execute("DELETE FROM " + Quoted(table) + " WHERE " + Quoted(column) + " = ?", {&bound, 1});
}

// The rows of `detail` that belong to the records of `owner`, found by the
// owner's key column: one statement, whatever the number of owners.
void DeleteOwnedRows(std::string_view detail, std::string_view owner, std::string_view ownerKey) {
  Db().Execute("DELETE FROM " + Quoted(detail) + " WHERE " + Quoted("IDKey") + " IN (SELECT " + Quoted(ownerKey) +
               " FROM " + Quoted(owner) + ")");
}

// Step "marks": whether this call has anything left to clear; a table
// whose mark is set was cleared already in this export.
bool Marked(bool& mark) {
  if (mark) return false;
  mark = true;
  return true;
}

bool TakeMark(const std::string& name) {
  ClearedTables& cleared = State().cleared;
  if (EndsWith(name, "debitlinedetail")) return Marked(cleared.debitLines);
  if (EndsWith(name, "creditlinedetail")) return Marked(cleared.creditLines);
  if (EndsWith(name, "linegroupdetail") || EndsWith(name, "linedetail")) return Marked(cleared.lineDetails);
  if (name == "appliedtotxndetail" || name == "linkedtxndetail") return false;
  if (IsOneOf(name, kPaymentTables)) return Marked(cleared.payments);
  if (name == "employee") return Marked(cleared.employee);
  if (IsOneOf(name, kLinkedTransactionOwners) && !cleared.linkedTxns) {
    cleared.linkedTxns = true;
    DeleteOwnedRows("LinkedTxnDetail", name, "TxnID");
  }
  return true;
}

// Returns false when the table is one that goes with its owners and was
// left alone.
bool ClearTable(const std::string& name) {
  ExportState& state = State();
  ClearedTables& cleared = state.cleared;
  if (IsOneOf(name, kTransactionTables)) {
    cleared.txnTables = true;
    for (std::string_view detail : kTransactionLineTables) DeleteOwnedRows(detail, name, "TxnID");
    DeleteAll(name);
  } else if (IsOneOf(name, kItemTables)) {
    if (IsOneOf(name, kItemsWithSalesBlocks)) {
      cleared.itemTables = true;
      for (std::string_view detail : kItemSalesTables) DeleteOwnedRows(detail, name, "ListID");
    }
    DeleteAll(name);
  } else if (name == "employee") {
    for (std::string_view table : kEmployeeTables) DeleteAll(table);
  } else if (IsOneOf(name, kPaymentTables)) {
    DeleteOwnedRows("AppliedToTxnDetail", name, "TxnID");
    DeleteAll(name);
  } else if (name == "dataextdetail") {
    if (!Marked(cleared.dataExt)) return false;
    DeleteWhere(name, "OwnerType", state.ownerTable);
  } else {
    // The tables that several owners share lost their rows owner by owner;
    // any other is cleared whole, so that an overwrite export replaces it.
    if (name.starts_with("txn") || (cleared.itemTables && IsOneOf(name, kItemSalesTables))) return false;
    DeleteAll(name);
  }
  return true;
}

}  // namespace

void GenDeleteTable(const std::string& TableName) {
  if (Session().databaseMode == kAppendMode) return;
  const std::string name = automation::LCase(TableName);
  try {
    if (name == "itemfixedasset") {
      DeleteAll(name);
      DeleteAll("fixedassetsalesinfodetail");
    }
    if (IsOneOf(name, kOwnedDetailTables)) return;
    if (!TakeMark(name) || !ClearTable(name)) return;
    if (IsOneOf(name, kCustomFieldOwners))
      DeleteWhere("dataextdetail", "OwnerType", name);
    State().cleared.mainTable = true;
  } catch (const automation::ComError& failure) {
    LogExportError(failure, "GenDeleteTable", name, "", "", "");
  }
}

namespace {

// A record type and its line-detail tables, in the order of deletion
// (empty names fill the row).
struct LineTables {
  std::string_view type;
  std::array<std::string_view, 4> tables;
};

constexpr std::array<std::string_view, 4> kTransactionLineDetails{"linkedtxndetail", "txnitemlinedetail",
                                                                  "txnexpenselinedetail", "txnitemgrouplinedetail"};
constexpr std::array<std::string_view, 4> kCardLineDetails{"txnitemlinedetail", "txnexpenselinedetail",
                                                           "txnitemgrouplinedetail"};
constexpr std::array<std::string_view, 4> kAppliedToDetails{"appliedtotxndetail"};

constexpr std::array<LineTables, 20> kLineTables{{
    {"CHARGE", {"linkedtxndetail"}},
    {"INVOICE", {"invoicelinedetail", "invoicelinegroupdetail", "linkedtxndetail"}},
    {"CREDITMEMO", {"creditmemolinedetail", "creditmemolinegroupdetail", "linkedtxndetail"}},
    {"ESTIMATE", {"estimatelinedetail", "estimatelinegroupdetail", "linkedtxndetail"}},
    {"SALESORDER", {"salesorderlinedetail", "salesorderlinegroupdetail", "linkedtxndetail"}},
    {"SALESRECEIPT", {"salesreceiptlinedetail", "salesreceiptlinegroupdetail"}},
    {"PURCHASEORDER", {"purchaseorderlinedetail", "purchaseorderlinegroupdetail", "linkedtxndetail"}},
    {"BILL", kTransactionLineDetails},
    {"VENDORCREDIT", kTransactionLineDetails},
    {"ITEMRECEIPT", kTransactionLineDetails},
    {"CHECK", kTransactionLineDetails},
    {"CREDITCARDCREDIT", kCardLineDetails},
    {"CREDITCARDCHARGE", kCardLineDetails},
    {"ITEMGROUP", {"itemgrouplinedetail"}},
    {"ITEMINVENTORYASSEMBLY", {"iteminventoryassemblylinedetail"}},
    {"RECEIVEPAYMENT", kAppliedToDetails},
    {"BILLPAYMENTCHECK", kAppliedToDetails},
    {"BILLPAYMENTCREDITCARD", kAppliedToDetails},
    {"JOURNALENTRY", {"journalcreditlinedetail", "journaldebitlinedetail"}},
    {"EMPLOYEE", {"earningsdetail", "sickhoursdetail", "vacationhoursdetail"}},
}};

}  // namespace

void DeleteKeyedRows(std::string_view table, const std::string& IDKey) { DeleteWhere(table, "IDKey", IDKey); }

void DeleteTxnLineDetails(const std::string& recordType, const std::string& identifier) {
  std::string type = automation::UCase(recordType);
  if (type == "[CHECK]" || type == "`CHECK`") type = "CHECK";
  for (const LineTables& entry : kLineTables) {
    if (entry.type != type) continue;
    for (std::string_view table : entry.tables)
      if (!table.empty()) DeleteWhere(table, "IDKey", identifier);
    return;
  }
}

void StampHistory(const std::string& table) {
  if (Session().databaseMode == kReSynchMode) return;
  const std::string name = automation::LCase(table);
  auto history = automation::New<ado::Recordset>();
  history->SetCursorLocation(ado::CursorLocation::Client);
  const std::vector<automation::Variant> values{automation::Variant(name)};
  history->Open("SELECT " + Quoted("TableName") + ", " + Quoted("ModifiedDate") + ", " + Quoted("FWWFile") +
                    " FROM " + Quoted("history") + " WHERE " + Quoted("TableName") + " = ?",
                State().connection, ado::CursorType::Dynamic, ado::LockType::Optimistic, values);
  if (history->Bof() && history->Eof()) history->AddNew();
  Put(*history, "TableName", automation::Variant(name));
  Put(*history, "ModifiedDate", automation::Variant(winsys::CurrentClock().Now()));
  Put(*history, "FWWFile", automation::Variant(ExportCompanyPath()));
  history->Update();
  history->Close();
}

}  // namespace pellamor::dbexport
