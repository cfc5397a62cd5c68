#include "pellamor/dbexport/TableClearing.h"

#include <algorithm>
#include <array>
#include <bit>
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

// The tables by the names the schema gives them; a table passed in another
// letter case is still found among them.
// Whose detail rows go with them.
constexpr auto kTransactionTables = std::to_array<std::string_view>(
    {"Check", "Bill", "ItemReceipt", "VendorCredit", "CreditCardCredit", "CreditCardCharge"});
constexpr auto kTransactionLineTables =
    std::to_array<std::string_view>({"TxnExpenseLineDetail", "TxnItemLineDetail", "TxnItemGroupLineDetail"});
constexpr auto kItemTables = std::to_array<std::string_view>(
    {"ItemNonInventory", "ItemService", "ItemOtherCharge", "ItemInventoryAssembly", "ItemDiscount", "ItemInventory",
     "ItemPayment", "ItemSalesTax", "ItemGroup", "ItemSalesTaxGroup", "ItemSubtotal"});
// The item tables whose sales and purchase blocks are detail rows.
constexpr auto kItemsWithSalesBlocks =
    std::to_array<std::string_view>({"ItemNonInventory", "ItemService", "ItemOtherCharge"});
constexpr auto kItemSalesTables = std::to_array<std::string_view>({"SalesAndPurchaseDetail", "SalesOrPurchaseDetail"});
constexpr auto kPaymentTables =
    std::to_array<std::string_view>({"BillPaymentCheck", "ReceivePayment", "BillPaymentCreditCard"});
constexpr auto kEmployeeTables = std::to_array<std::string_view>(
    {"Employee", "EmployeePayrollInfoDetail", "EarningsDetail", "SickHoursDetail", "VacationHoursDetail"});
constexpr auto kLinkedTransactionOwners = std::to_array<std::string_view>(
    {"CreditMemo", "Invoice", "Bill", "SalesOrder", "VendorCredit", "Estimate"});
constexpr auto kCustomFieldOwners = std::to_array<std::string_view>(
    {"Customer", "Vendor", "OtherName", "Employee", "ItemService", "ItemNonInventory", "ItemOtherCharge",
     "ItemSubtotal", "ItemDiscount", "ItemPayment", "ItemSalesTax", "ItemSalesTaxGroup", "ItemGroup",
     "ItemInventory", "ItemInventoryAssembly"});
// Cleared with their owners, never by a call of their own.
constexpr auto kOwnedDetailTables = std::to_array<std::string_view>(
    {"CreditCardInfoDetail", "EmployeePayrollInfoDetail", "FixedAssetSalesInfoDetail"});

bool IsOneOf(std::string_view name, Names names) {
  for (std::string_view candidate : names)
    if (automation::EqualsNoCase(name, candidate)) return true;
  return false;
}

bool Is(std::string_view name, std::string_view table) { return automation::EqualsNoCase(name, table); }

// Whether the name ends in end, letter case ignored.
bool EndsWithNoCase(std::string_view name, std::string_view end) {
  return name.size() >= end.size() && Is(name.substr(name.size() - end.size()), end);
}

ado::Connection& Db() { return *State().connection; }
std::string Quoted(std::string_view name) { return Db().QuotedName(name); }

void DeleteAll(std::string_view table) { Db().Execute("DELETE FROM " + Quoted(table)); }

void DeleteWhere(std::string_view table, std::string_view column, const std::string& value) {
  const automation::Variant bound(value);
  Db().Execute("DELETE FROM " + Quoted(table) + " WHERE " + Quoted(column) + " = ?", {&bound, 1});
}

// The rows whose `column` holds any of `values`, in statements of at most
// kValuesAtOnce values: well under what either database binds to one. Each
// statement takes a power of two of values, its last repeated to fill it, so
// that a connection keeps a few prepared statements a table, not one for
// every number of records an export has.
constexpr size_t kValuesAtOnce = 1024;

void DeleteWhereAny(std::string_view table, std::string_view column, std::span<const automation::Variant> values) {
  for (size_t from = 0; from < values.size(); from += kValuesAtOnce) {
    const auto chunk = values.subspan(from, std::min(kValuesAtOnce, values.size() - from));
    std::vector<automation::Variant> some(chunk.begin(), chunk.end());
    const automation::Variant last = some.back();
    some.resize(std::bit_ceil(some.size()), last);
    std::string placeholders = "?";
    for (size_t more = 1; more < some.size(); ++more) placeholders += ", ?";
    Db().Execute("DELETE FROM " + Quoted(table) + " WHERE " + Quoted(column) + " IN (" + placeholders + ")", some);
  }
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
  if (EndsWithNoCase(name, "DebitLineDetail")) return Marked(cleared.debitLines);
  if (EndsWithNoCase(name, "CreditLineDetail")) return Marked(cleared.creditLines);
  if (EndsWithNoCase(name, "LineGroupDetail") || EndsWithNoCase(name, "LineDetail")) return Marked(cleared.lineDetails);
  if (Is(name, "AppliedToTxnDetail") || Is(name, "LinkedTxnDetail")) return false;
  if (IsOneOf(name, kPaymentTables)) return Marked(cleared.payments);
  if (Is(name, "Employee")) return Marked(cleared.employee);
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
  } else if (Is(name, "Employee")) {
    for (std::string_view table : kEmployeeTables) DeleteAll(table);
  } else if (IsOneOf(name, kPaymentTables)) {
    DeleteOwnedRows("AppliedToTxnDetail", name, "TxnID");
    DeleteAll(name);
  } else if (Is(name, "DataExtDetail")) {
    if (!Marked(cleared.dataExt)) return false;
    DeleteWhere(name, "OwnerType", state.ownerTable);
  } else {
    // The tables that several owners share lost their rows owner by owner;
    // any other is cleared whole, so that an overwrite export replaces it.
    if (Is(std::string_view(name).substr(0, 3), "Txn") || (cleared.itemTables && IsOneOf(name, kItemSalesTables)))
      return false;
    DeleteAll(name);
  }
  return true;
}

}  // namespace

void GenDeleteTable(const std::string& TableName) {
  if (Session().databaseMode == kAppendMode) return;
  try {
    if (Is(TableName, "ItemFixedAsset")) {
      DeleteAll(TableName);
      DeleteAll("FixedAssetSalesInfoDetail");
    }
    if (IsOneOf(TableName, kOwnedDetailTables)) return;
    if (!TakeMark(TableName) || !ClearTable(TableName)) return;
    if (IsOneOf(TableName, kCustomFieldOwners)) DeleteWhere("DataExtDetail", "OwnerType", TableName);
    State().cleared.mainTable = true;
  } catch (const automation::ComError& failure) {
    LogExportError(failure, "GenDeleteTable", TableName, "", "", "");
  }
}

namespace {

// A record type and its line-detail tables, in the order of deletion
// (empty names fill the row).
struct LineTables {
  std::string_view type;
  std::array<std::string_view, 4> tables;
};

constexpr std::array<std::string_view, 4> kTransactionLineDetails{"LinkedTxnDetail", "TxnItemLineDetail",
                                                                  "TxnExpenseLineDetail", "TxnItemGroupLineDetail"};
constexpr std::array<std::string_view, 4> kCardLineDetails{"TxnItemLineDetail", "TxnExpenseLineDetail",
                                                           "TxnItemGroupLineDetail"};
constexpr std::array<std::string_view, 4> kAppliedToDetails{"AppliedToTxnDetail"};

constexpr std::array<LineTables, 20> kLineTables{{
    {"CHARGE", {"LinkedTxnDetail"}},
    {"INVOICE", {"InvoiceLineDetail", "InvoiceLineGroupDetail", "LinkedTxnDetail"}},
    {"CREDITMEMO", {"CreditMemoLineDetail", "CreditMemoLineGroupDetail", "LinkedTxnDetail"}},
    {"ESTIMATE", {"EstimateLineDetail", "EstimateLineGroupDetail", "LinkedTxnDetail"}},
    {"SALESORDER", {"SalesOrderLineDetail", "SalesOrderLineGroupDetail", "LinkedTxnDetail"}},
    {"SALESRECEIPT", {"SalesReceiptLineDetail", "SalesReceiptLineGroupDetail"}},
    {"PURCHASEORDER", {"PurchaseOrderLineDetail", "PurchaseOrderLineGroupDetail", "LinkedTxnDetail"}},
    {"BILL", kTransactionLineDetails},
    {"VENDORCREDIT", kTransactionLineDetails},
    {"ITEMRECEIPT", kTransactionLineDetails},
    {"CHECK", kTransactionLineDetails},
    {"CREDITCARDCREDIT", kCardLineDetails},
    {"CREDITCARDCHARGE", kCardLineDetails},
    {"ITEMGROUP", {"ItemGroupLineDetail"}},
    {"ITEMINVENTORYASSEMBLY", {"ItemInventoryAssemblyLineDetail"}},
    {"RECEIVEPAYMENT", kAppliedToDetails},
    {"BILLPAYMENTCHECK", kAppliedToDetails},
    {"BILLPAYMENTCREDITCARD", kAppliedToDetails},
    {"JOURNALENTRY", {"JournalCreditLineDetail", "JournalDebitLineDetail"}},
    {"EMPLOYEE", {"EarningsDetail", "SickHoursDetail", "VacationHoursDetail"}},
}};

}  // namespace

void DeleteKeyedRows(std::string_view table, const std::string& IDKey) { DeleteWhere(table, "IDKey", IDKey); }

namespace {

// The line tables of a record type; none for a type without lines.
const LineTables* LineTablesOf(const std::string& recordType) {
  std::string type = automation::UCase(recordType);
  if (type == "[CHECK]" || type == "`CHECK`") type = "CHECK";
  for (const LineTables& entry : kLineTables)
    if (entry.type == type) return &entry;
  return nullptr;
}

}  // namespace

bool HasLineTables(const std::string& recordType) { return LineTablesOf(recordType) != nullptr; }

void DeleteTxnLineDetails(const std::string& recordType, std::span<const std::string> identifiers) {
  const LineTables* lines = LineTablesOf(recordType);
  if (lines == nullptr) return;
  const std::vector<automation::Variant> values(identifiers.begin(), identifiers.end());
  for (std::string_view table : lines->tables)
    if (!table.empty()) DeleteWhereAny(table, "IDKey", values);
}

void DeleteTxnLineDetails(const std::string& recordType, const std::string& identifier) {
  DeleteTxnLineDetails(recordType, {&identifier, 1});
}

void StampHistory(const std::string& table) {
  if (Session().databaseMode == kReSynchMode) return;
  RequireUnicodeText("history");
  auto history = automation::New<ado::Recordset>();
  history->SetCursorLocation(ado::CursorLocation::Client);
  const std::vector<automation::Variant> values{automation::Variant(table)};
  history->Open("SELECT " + Quoted("TableName") + ", " + Quoted("ModifiedDate") + ", " + Quoted("FWWFile") +
                    " FROM " + Quoted("history") + " WHERE " + Quoted("TableName") + " = ?",
                State().connection, ado::CursorType::Dynamic, ado::LockType::Optimistic, values);
  if (history->Bof() && history->Eof()) history->AddNew();
  Put(*history, "TableName", automation::Variant(table));
  Put(*history, "ModifiedDate", automation::Variant(winsys::CurrentClock().Now()));
  Put(*history, "FWWFile", automation::Variant(ExportCompanyPath()));
  history->Update();
  history->Close();
}

}  // namespace pellamor::dbexport
