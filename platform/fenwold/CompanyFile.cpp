#include "platform/fenwold/CompanyFile.h"

#include <pugixml.hpp>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/fenwold/Ledger.h"
#include "platform/fenwold/Messages.h"
#include "platform/fenwold/Values.h"
#include "platform/fenwold/XmlText.h"
#include "platform/system/Clock.h"

namespace pellamor::fenwold {
namespace {

constexpr std::string_view kSchemaVersion = "8";
constexpr int64_t kFirstListNumber = 0x80000001;

constexpr std::string_view kSchema = R"sql(
CREATE TABLE meta (
  key   TEXT PRIMARY KEY,
  value TEXT NOT NULL
);

CREATE TABLE host (
  id             INTEGER PRIMARY KEY CHECK (id = 1),
  product_name   TEXT NOT NULL,
  major_version  INTEGER NOT NULL,
  minor_version  INTEGER NOT NULL,
  fwxml_versions TEXT NOT NULL,  -- oldest first, separated by commas
  edition        TEXT NOT NULL,  -- the country prefix of the version texts
  country        TEXT NOT NULL
);

CREATE TABLE company (
  id                 INTEGER PRIMARY KEY CHECK (id = 1),
  ret                TEXT NOT NULL,  -- CompanyRet
  preferences        TEXT NOT NULL,  -- PreferencesRet
  last_restore_time  TEXT,
  last_condense_time TEXT
);

-- Every list record, as its Ret element, with the columns the product looks
-- records up by.
CREATE TABLE records (
  record_id     TEXT PRIMARY KEY,  -- ListID
  type          TEXT NOT NULL,
  name_group    TEXT NOT NULL,     -- full names are unique within a group
  name          TEXT NOT NULL,
  full_name     TEXT NOT NULL,
  name_key      TEXT NOT NULL,     -- the full name folded for lookups and list order
  parent_id     TEXT,
  sublevel      INTEGER NOT NULL,
  is_active     INTEGER NOT NULL,
  edit_sequence TEXT NOT NULL,
  time_created  TEXT NOT NULL,
  time_modified TEXT NOT NULL,
  category      TEXT,              -- the value queries select a type on (AccountType)
  ret           TEXT NOT NULL
);
CREATE UNIQUE INDEX records_by_name ON records (name_group, name_key);
CREATE INDEX records_by_type ON records (type, name_key);
CREATE INDEX records_by_modification ON records (type, time_modified);
CREATE INDEX records_by_parent ON records (parent_id);

-- Which record names which: a record that others name cannot be deleted,
-- and a renamed record's new name reaches every record that names it.
CREATE TABLE record_references (
  from_id TEXT NOT NULL,
  to_id   TEXT NOT NULL
);
CREATE INDEX references_from ON record_references (from_id);
CREATE INDEX references_to ON record_references (to_id);

CREATE TABLE deleted_records (
  id           INTEGER PRIMARY KEY,
  type         TEXT NOT NULL,
  record_id    TEXT NOT NULL,
  full_name    TEXT NOT NULL,
  time_created TEXT NOT NULL,
  time_deleted TEXT NOT NULL
);
CREATE INDEX deleted_by_type ON deleted_records (type, time_deleted);

CREATE TABLE custom_field_definitions (
  id        INTEGER PRIMARY KEY,
  owner_id  TEXT NOT NULL,
  name      TEXT NOT NULL,
  name_key  TEXT NOT NULL,
  data_type TEXT NOT NULL,
  UNIQUE (owner_id, name_key)
);

CREATE TABLE custom_field_assignments (
  definition_id INTEGER NOT NULL REFERENCES custom_field_definitions (id) ON DELETE CASCADE,
  object_type   TEXT NOT NULL,
  position      INTEGER NOT NULL,
  PRIMARY KEY (definition_id, object_type)
);

CREATE TABLE custom_field_values (
  definition_id INTEGER NOT NULL REFERENCES custom_field_definitions (id) ON DELETE CASCADE,
  object_type   TEXT NOT NULL,
  record_id     TEXT NOT NULL,  -- ListID or TxnID; empty for the company
  txn_line_id   TEXT NOT NULL DEFAULT '',
  value         TEXT NOT NULL,
  PRIMARY KEY (definition_id, record_id, txn_line_id)
);
CREATE INDEX custom_field_values_by_record ON custom_field_values (record_id);

-- Record types the connected application may not read or change.
CREATE TABLE denied_record_types (
  type TEXT PRIMARY KEY
);

CREATE TABLE subscriptions (
  id            INTEGER PRIMARY KEY,
  subscriber_id TEXT NOT NULL,
  kind          TEXT NOT NULL,
  ret           TEXT NOT NULL
);
)sql";

// Added by schema 2: a file of schema 1 gets it when it is opened.
constexpr std::string_view kPayablesSchema = R"sql(
-- Bills and vendor credits with an amount still open. They name the vendor
-- and the account in record_references under their TxnID.
CREATE TABLE open_payables (
  txn_id        TEXT PRIMARY KEY,
  kind          TEXT NOT NULL,     -- 'Bill' or 'VendorCredit'
  vendor_id     TEXT NOT NULL,
  ap_account_id TEXT NOT NULL,
  txn_date      TEXT NOT NULL,     -- yyyy-mm-dd
  due_date      TEXT,              -- bills only
  ref_number    TEXT NOT NULL,
  open_amount   INTEGER NOT NULL,  -- in ten-thousandths: the amount due or the credit remaining
  time_created  TEXT NOT NULL
);
CREATE INDEX open_payables_by_vendor ON open_payables (vendor_id, kind, txn_date);
)sql";

// Added by schema 3, and emptied into the transactions by schema 4: a file of
// an older schema gets it when it is opened, so that it can be emptied alike.
constexpr std::string_view kJournalSchema = R"sql(
-- Journal entries, each kept as its Ret element with its lines. The accounts,
-- names and classes of its lines are in record_references under its TxnID.
CREATE TABLE IF NOT EXISTS journal_entries (
  txn_id        TEXT PRIMARY KEY,
  txn_number    INTEGER NOT NULL,
  txn_date      TEXT NOT NULL,     -- yyyy-mm-dd
  ref_number    TEXT NOT NULL,
  time_modified TEXT NOT NULL,     -- yyyy-mm-ddThh:mm:ss
  ret           TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS journal_entries_by_date ON journal_entries (txn_date, txn_number);
)sql";

// Added by schema 4: the transactions of every type in one table, which
// takes over the journal entries of an older file (a file of an older schema
// made from a newer one may hold it already).
constexpr std::string_view kTransactionSchema = R"sql(
-- Transactions, each kept as its Ret element with its lines. The records its
-- header and lines name are in record_references under its TxnID.
CREATE TABLE IF NOT EXISTS transactions (
  txn_id        TEXT PRIMARY KEY,
  type          TEXT NOT NULL,     -- JournalEntry, Check, CreditCardCharge, ...
  txn_number    INTEGER NOT NULL,  -- counted per type
  txn_date      TEXT NOT NULL,     -- yyyy-mm-dd
  ref_number    TEXT NOT NULL,
  time_modified TEXT NOT NULL,     -- yyyy-mm-ddThh:mm:ss
  ret           TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS transactions_by_date ON transactions (type, txn_date, txn_number);
)sql";
// Added by schema 5: the company's books, and the indexes that find a type's
// highest number and highest numeric reference number at once. A file of an
// older schema gets the table empty when it is opened.
constexpr std::string_view kLedgerSchema = R"sql(
-- Every posting of every transaction and opening balance: an amount (in
-- ten-thousandths, debits positive) into or out of an account.
CREATE TABLE IF NOT EXISTS postings (
  id           INTEGER PRIMARY KEY,
  txn_id       TEXT NOT NULL,     -- a TxnID, or the ListID of the record an opening balance opens
  txn_type     TEXT NOT NULL,     -- Invoice, Bill, ..., OpeningBalance
  txn_date     TEXT NOT NULL,     -- yyyy-mm-dd
  ref_number   TEXT NOT NULL,
  account_id   TEXT NOT NULL,
  amount       INTEGER NOT NULL,
  name_id      TEXT NOT NULL,
  class_id     TEXT NOT NULL,
  memo         TEXT NOT NULL,
  open_key     TEXT NOT NULL,     -- the open transaction it counts against
  due_date     TEXT NOT NULL,     -- that transaction's, when it is the one that opened it
  name_balance INTEGER NOT NULL   -- what it added to its name's balance
);
CREATE INDEX IF NOT EXISTS postings_by_txn ON postings (txn_id);
CREATE INDEX IF NOT EXISTS postings_by_date ON postings (txn_date);
CREATE INDEX IF NOT EXISTS postings_by_open_key ON postings (open_key);
CREATE INDEX IF NOT EXISTS transactions_by_number ON transactions (type, txn_number);
CREATE INDEX IF NOT EXISTS transactions_by_ref_value ON transactions (type, CAST(ref_number AS INTEGER))
  WHERE ref_number != '' AND ref_number NOT GLOB '*[^0-9]*' AND length(ref_number) <= 10;
)sql";

// Added by schema 6: the stock the inventory items hold, move by move. A
// file of an older schema gets its items' stock as its records held it when
// it is opened.
constexpr std::string_view kStockSchema = R"sql(
-- What each transaction (or an item's opening stock) moved of an item's
-- quantity and value, in ten-thousandths, into stock (positive) or out.
CREATE TABLE IF NOT EXISTS stock_moves (
  id       INTEGER PRIMARY KEY,
  txn_id   TEXT NOT NULL,     -- a TxnID, or the ListID of the item its opening stock opens
  txn_date TEXT NOT NULL,     -- yyyy-mm-dd
  item_id  TEXT NOT NULL,
  quantity INTEGER NOT NULL,
  value    INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS stock_moves_by_txn ON stock_moves (txn_id);
CREATE INDEX IF NOT EXISTS stock_moves_by_item ON stock_moves (item_id);
)sql";

// Added by schema 7: whether a transaction was voided, which only a void
// sets. A file of an older schema reads as voided each transaction whose
// memo its void marked, as the product then told a voided one, and its
// "Undeposited Funds" takes the special kind the product now finds it by.
constexpr std::string_view kVoidSchema = R"sql(
ALTER TABLE transactions ADD COLUMN voided INTEGER NOT NULL DEFAULT 0;  -- 1 once voided
)sql";

// Added by schema 8: every balance the product answers is read from the
// books, which find an account's postings and a name's at once; the copy of
// the accounts' balances that schemas 6 and 7 kept is gone. An opening
// balance of a customer or vendor of an older file moves its name's balance
// as any posting on receivables or payables does: its record held it then.
constexpr std::string_view kFiguresSchema = R"sql(
DROP TABLE IF EXISTS account_balances;
CREATE INDEX IF NOT EXISTS postings_by_account ON postings (account_id);
CREATE INDEX IF NOT EXISTS postings_by_name ON postings (name_id);
)sql";
constexpr std::string_view kOpeningsMoveNames = R"sql(
UPDATE postings SET name_balance =
  CASE (SELECT type FROM records WHERE record_id = name_id) WHEN 'Customer' THEN amount WHEN 'Vendor' THEN -amount END
  WHERE txn_type = 'OpeningBalance' AND name_id != '' AND name_balance = 0
    AND (SELECT type FROM records WHERE record_id = name_id) IN ('Customer', 'Vendor');
)sql";

constexpr std::string_view kMoveJournalEntries = R"sql(
INSERT INTO transactions (txn_id, type, txn_number, txn_date, ref_number, time_modified, ret)
  SELECT txn_id, 'JournalEntry', txn_number, txn_date, ref_number, time_modified, ret FROM journal_entries;
DROP TABLE journal_entries;
)sql";

std::string JoinVersions(const std::vector<std::string>& versions) {
  std::string joined;
  for (const std::string& version : versions) {
    if (!joined.empty()) joined += ',';
    joined += version;
  }
  return joined;
}

std::vector<std::string> SplitVersions(std::string_view joined) {
  std::vector<std::string> versions;
  while (!joined.empty()) {
    const size_t comma = std::min(joined.find(','), joined.size());
    versions.emplace_back(joined.substr(0, comma));
    joined.remove_prefix(std::min(comma + 1, joined.size()));
  }
  return versions;
}

std::string NewCompanyRet(const std::filesystem::path& path) {
  pugi::xml_document doc;
  pugi::xml_node ret = doc.append_child("CompanyRet");
  ret.append_child("CompanyName").text() = path.stem().string().c_str();
  ret.append_child("FirstMonthFiscalYear").text() = "January";
  ret.append_child("FirstMonthIncomeTaxYear").text() = "January";
  ret.append_child("TaxForm").text() = "OtherOrNone";
  ret.append_child("IsSampleCompany").text() = "false";
  return XmlText(ret);
}

// The preferences a new company starts with, as the product's set-up leaves them.
constexpr std::string_view kNewCompanyPreferences =
    "<PreferencesRet>"
    "<AccountingPreferences>"
    "<IsUsingAccountNumbers>false</IsUsingAccountNumbers>"
    "<IsRequiringAccounts>true</IsRequiringAccounts>"
    "<IsUsingClassTracking>false</IsUsingClassTracking>"
    "<IsUsingAuditTrail>false</IsUsingAuditTrail>"
    "<IsAssigningJournalEntryNumbers>true</IsAssigningJournalEntryNumbers>"
    "</AccountingPreferences>"
    "<FinanceChargePreferences>"
    "<AnnualInterestRate>0.00</AnnualInterestRate>"
    "<MinFinanceCharge>0.00</MinFinanceCharge>"
    "<GracePeriod>0</GracePeriod>"
    "<IsAssessingForOverdueCharges>false</IsAssessingForOverdueCharges>"
    "<CalculateChargesFrom>DueDate</CalculateChargesFrom>"
    "<IsMarkedToBePrinted>false</IsMarkedToBePrinted>"
    "</FinanceChargePreferences>"
    "<JobsAndEstimatesPreferences>"
    "<IsUsingEstimates>false</IsUsingEstimates>"
    "<IsUsingProgressInvoicing>false</IsUsingProgressInvoicing>"
    "<IsPrintingItemsWithZeroAmounts>false</IsPrintingItemsWithZeroAmounts>"
    "</JobsAndEstimatesPreferences>"
    "<PurchasesAndVendorsPreferences>"
    "<IsUsingInventory>false</IsUsingInventory>"
    "<DaysBillsAreDue>10</DaysBillsAreDue>"
    "<IsAutomaticallyUsingDiscounts>false</IsAutomaticallyUsingDiscounts>"
    "</PurchasesAndVendorsPreferences>"
    "<ReportsPreferences>"
    "<AgingReportBasis>AgeFromDueDate</AgingReportBasis>"
    "<SummaryReportBasis>Accrual</SummaryReportBasis>"
    "</ReportsPreferences>"
    "<SalesAndCustomersPreferences>"
    "<IsTrackingReimbursedExpensesAsIncome>false</IsTrackingReimbursedExpensesAsIncome>"
    "<IsAutoApplyingPayments>true</IsAutoApplyingPayments>"
    "</SalesAndCustomersPreferences>"
    "<CurrentAppAccessRights>"
    "<IsAutomaticLoginAllowed>false</IsAutomaticLoginAllowed>"
    "<IsPersonalDataAccessAllowed>true</IsPersonalDataAccessAllowed>"
    "</CurrentAppAccessRights>"
    "</PreferencesRet>";

std::optional<std::string> OptionalText(const Statement& statement, int column) {
  if (statement.IsNull(column)) return std::nullopt;
  return statement.Text(column);
}

void BindOptional(Statement& statement, int index, const std::optional<std::string>& value) {
  if (value)
    statement.Bind(index, *value);
  else
    statement.BindNull(index);
}

// A mistyped path must not become a new, empty company: only an explicit
// creation makes one. A folder named as the company is said to be one.
void RequireCompanyFile(const std::filesystem::path& path, Opening opening) {
  if (opening == Opening::CreateIfMissing) return;
  std::error_code error;
  if (std::filesystem::is_directory(path, error))
    throw NoCompanyFile("there is no company file at " + path.string() + ": it is a folder");
  if (!std::filesystem::is_regular_file(path, error) || error)
    throw NoCompanyFile("there is no company file at " + path.string());
  if (std::filesystem::file_size(path, error) == 0 || error)
    throw NoCompanyFile("there is no company file at " + path.string() + ": the file is empty");
}

// A file on a read-only file system (a mounted backup, a snapshot) cannot
// change while it is read. The system may tell so only when asked to write
// it (a read-only snapshot of a file system that is not).
bool CannotChange(const std::filesystem::path& path) {
  struct statvfs system {};
  if (statvfs(path.c_str(), &system) == 0 && (system.f_flag & ST_RDONLY) != 0) return true;
  return access(path.c_str(), W_OK) != 0 && errno == EROFS;
}

sqlite::OpenMode OpenModeFor(const std::filesystem::path& path, Opening opening) {
  if (opening == Opening::CreateIfMissing) return sqlite::OpenMode::CreateWhenMissing;
  if (MayWrite(path)) return sqlite::OpenMode::ExistingOnly;
  return CannotChange(path) ? sqlite::OpenMode::ReadOnlyUnchanging : sqlite::OpenMode::ReadOnly;
}

// What the file holds, as its tables and the schema it names say.
enum class Contents { Nothing, OlderCompany, Company, NewerCompany, Other };

Contents ContentsOf(Database& db) {
  auto tables =
      db.Cached("SELECT count(*), count(*) FILTER (WHERE type = 'table' AND name = 'meta') FROM sqlite_master");
  tables->Step();
  if (tables->Integer(0) == 0) return Contents::Nothing;
  if (tables->Integer(1) == 0) return Contents::Other;
  auto schema = db.Cached("SELECT value FROM meta WHERE key = 'schema'");
  const std::string version = schema->Step() ? schema->Text(0) : std::string();
  if (version == kSchemaVersion) return Contents::Company;
  if (version == "1" || version == "2" || version == "3" || version == "4" || version == "5" || version == "6")
    return Contents::OlderCompany;
  return version.empty() ? Contents::Other : Contents::NewerCompany;
}

// A file of another program, or of a newer version of this product, is refused as it is.
void RequireKnownContents(const std::filesystem::path& path, Contents contents) {
  if (contents == Contents::Other) throw DatabaseError(path.string() + " is not a company file of this product");
  if (contents == Contents::NewerCompany)
    throw DatabaseError(path.string() + " is a company file of a newer version of this product");
}

constexpr std::string_view kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                        "July",    "August",   "September", "October", "November", "December"};

// The number of a month's English name ("January" is 1); nothing for another text.
std::optional<int> MonthOfName(std::string_view name) {
  for (size_t at = 0; at < std::size(kMonths); ++at)
    if (kMonths[at] == name) return static_cast<int>(at) + 1;
  return std::nullopt;
}

}  // namespace

std::optional<std::string> CompanyFileProblem(const std::filesystem::path& path) {
  try {
    RequireCompanyFile(path, Opening::Existing);
    RequireKnownContents(path, [&] {
      try {
        Database db(path, sqlite::OpenMode::ReadOnly);
        Transaction look(db, Access::Read);
        return ContentsOf(db);
      } catch (const DatabaseError& failure) {
        throw DatabaseError(path.string() + " is not a company file of this product (" + failure.what() + ")");
      }
    }());
  } catch (const DatabaseError& failure) {
    return failure.what();
  }
  return std::nullopt;
}

// Writing needs the folder too, where SQLite makes the file's log and index.
bool MayWrite(const std::filesystem::path& path) {
  const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
  return access(path.c_str(), W_OK) == 0 && access(folder.c_str(), W_OK) == 0;
}

CompanyFile::CompanyFile(const std::filesystem::path& path, Opening opening)
    : path_(path),
      mode_((RequireCompanyFile(path, opening), OpenModeFor(path, opening))),
      db_(path, mode_) {
  db_.Execute("PRAGMA foreign_keys = ON");
  // Every message runs in a savepoint, which journals the pages it changes.
  // SQLite moves that journal into a temporary file once it outgrows 64 KiB,
  // as a request of many messages soon makes it do; in memory, no request
  // has a file to create, write and delete for it.
  db_.Execute("PRAGMA temp_store = MEMORY");
  // Looked at without a write lock, so that opening a session waits for no
  // request of another, and nothing is written to a file that is refused.
  const Contents contents = sqlite::ReadWhole(db_, [this] {
    Transaction look(db_, Access::Read);
    const Contents found = ContentsOf(db_);
    look.Commit();
    return found;
  });
  RequireKnownContents(path, contents);
  if (mode_ == sqlite::OpenMode::ReadOnly || mode_ == sqlite::OpenMode::ReadOnlyUnchanging) {
    if (contents != Contents::Company)
      throw DatabaseError(path.string() + " cannot be brought up to date: this user may not write it");
    return;
  }
  // With the write-ahead log, readers and the one writer pass each other:
  // a program reading the file holds up no request and no session.
  db_.Execute("PRAGMA journal_mode = WAL");
  if (contents != Contents::Company) BringUpToDate();
}

// Under the write lock, the contents are looked at again: another session
// may have made or upgraded the company meanwhile.
void CompanyFile::BringUpToDate() {
  Transaction transaction(db_);
  const Contents contents = ContentsOf(db_);
  if (contents == Contents::Nothing)
    CreateCompany(winsys::CurrentClock().Now());
  else if (contents == Contents::OlderCompany)
    UpgradeFromOlderSchema();
  transaction.Commit();
}

void CompanyFile::UpgradeFromOlderSchema() {
  const bool fromSchema1 = [this] {
    auto schema = db_.Cached("SELECT value FROM meta WHERE key = 'schema'");
    return schema->Step() && schema->Text(0) == "1";
  }();
  if (fromSchema1) db_.Execute(kPayablesSchema);
  db_.Execute(kJournalSchema);
  db_.Execute(kTransactionSchema);
  db_.Execute(kMoveJournalEntries);
  db_.Execute(kLedgerSchema);
  if (!HasVoidedColumn()) {
    db_.Execute(kVoidSchema);
    MarkVoidsOfOlderSchema();
    MarkUndepositedFunds();
  }
  if (!HasStockMoves()) {
    db_.Execute(kStockSchema);
    SeedOpeningStock();
  }
  db_.Execute(kFiguresSchema);
  db_.Execute(kOpeningsMoveNames);
  KeepOlderDocumentsTakingByItem();
  db_.Cached("UPDATE meta SET value = ? WHERE key = 'schema'")->Bind(1, kSchemaVersion).Run();
}

void CompanyFile::KeepOlderDocumentsTakingByItem() {
  std::vector<std::pair<std::string, std::string>> marked;
  auto documents = db_.Cached("SELECT txn_id, ret FROM transactions WHERE ret LIKE '%<LinkedTxn>%'");
  while (documents->Step()) {
    pugi::xml_document doc;
    doc.load_string(documents->Text(1).c_str());
    if (KeepTakingByItem(doc.document_element()))
      marked.emplace_back(documents->Text(0), XmlText(doc.document_element()));
  }
  documents->Reset();
  auto save = db_.Cached("UPDATE transactions SET ret = ?2 WHERE txn_id = ?1");
  for (const auto& [txnId, ret] : marked) {
    save->Reset();
    save->Bind(1, txnId).Bind(2, ret).Run();
  }
}

bool CompanyFile::HasStockMoves() {
  auto table = db_.Cached("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'stock_moves'");
  const bool found = table->Step();
  table->Reset();
  return found;
}

bool CompanyFile::HasVoidedColumn() {
  auto column = db_.Cached("SELECT 1 FROM pragma_table_info('transactions') WHERE name = 'voided'");
  const bool found = column->Step();
  column->Reset();
  return found;
}

void CompanyFile::MarkVoidsOfOlderSchema() {
  std::vector<std::string> voided;
  auto rows = db_.Cached("SELECT txn_id, ret FROM transactions");
  while (rows->Step()) {
    pugi::xml_document doc;
    const std::string ret = rows->Text(1);
    doc.load_buffer(ret.data(), ret.size());
    if (std::string_view(doc.document_element().child_value("Memo")).starts_with("VOID:"))
      voided.push_back(rows->Text(0));
  }
  rows->Reset();
  auto mark = db_.Cached("UPDATE transactions SET voided = 1 WHERE txn_id = ?");
  for (const std::string& txnId : voided) {
    mark->Reset();
    mark->Bind(1, txnId).Run();
  }
}

void CompanyFile::MarkUndepositedFunds() {
  auto funds = db_.Cached(
      "SELECT record_id, ret FROM records WHERE type = 'Account' AND full_name = 'Undeposited Funds' "
      "AND category = 'OtherCurrentAsset'");
  const bool found = funds->Step();
  const std::string listId = found ? funds->Text(0) : std::string();
  const std::string stored = found ? funds->Text(1) : std::string();
  funds->Reset();
  if (!found) return;
  pugi::xml_document doc;
  doc.load_buffer(stored.data(), stored.size());
  pugi::xml_node ret = doc.document_element();
  if (ret.child("SpecialAccountType")) return;
  ret.insert_child_after("SpecialAccountType", ret.child("AccountType")).text() = "UndepositedFunds";
  db_.Cached("UPDATE records SET ret = ? WHERE record_id = ?")->Bind(1, XmlText(ret)).Bind(2, listId).Run();
}

namespace {

// A move of an item's stock that a transaction of an older file made.
struct OlderMove {
  std::string txnId;
  std::string date;
  std::string itemId;
  int64_t quantity;
  int64_t value;
};

// The lines that moved stock in a transaction of a type, each moving its
// quantity and value (in the tags named) the way `sign` says: a purchase's
// item lines into stock, a return's out, an adjustment's by their
// differences. A sale's lines (no value tag) moved the value its postings
// took out of the item's asset account, line after line; a sale that posted
// none (the product did not cost its sales yet) moved nothing of its own,
// and stays within the opening stock.
struct StockLines {
  std::string_view type;
  const char* path;
  const char* quantityTag;
  const char* valueTag;
  int sign;
};
// clang-format off
constexpr StockLines kOlderStockLines[] = {
    {"Bill", ".//ItemLineRet", "Quantity", "Amount", 1},
    {"Check", ".//ItemLineRet", "Quantity", "Amount", 1},
    {"CreditCardCharge", ".//ItemLineRet", "Quantity", "Amount", 1},
    {"VendorCredit", ".//ItemLineRet", "Quantity", "Amount", -1},
    {"CreditCardCredit", ".//ItemLineRet", "Quantity", "Amount", -1},
    {"InventoryAdjustment", "InventoryAdjustmentLineRet", "QuantityDifference", "ValueDifference", 1},
    {"Invoice", ".//InvoiceLineRet", "Quantity", nullptr, -1},
    {"SalesReceipt", ".//SalesReceiptLineRet", "Quantity", nullptr, -1},
    {"CreditMemo", ".//CreditMemoLineRet", "Quantity", nullptr, 1},
};
// clang-format on

// What each account's postings of the transaction txnId moved, in the order
// they were posted.
std::map<std::string, std::deque<int64_t>> PostedByAccount(Database& db, const std::string& txnId) {
  std::map<std::string, std::deque<int64_t>> posted;
  auto rows = db.Cached("SELECT account_id, amount FROM postings WHERE txn_id = ? ORDER BY id");
  rows->Bind(1, txnId);
  while (rows->Step()) posted[rows->Text(0)].push_back(rows->Integer(1));
  rows->Reset();
  return posted;
}

// What the purchases, adjustments and sales of an older file moved of the
// stocked items (each named with its asset account), as their lines and
// postings say; a voided one moved nothing.
std::vector<OlderMove> OlderStockMoves(Database& db, const std::map<std::string, std::string>& stocked) {
  std::vector<OlderMove> moves;
  auto rows = db.Cached("SELECT txn_id, txn_date, ret FROM transactions WHERE type = ? AND voided = 0");
  for (const StockLines& lines : kOlderStockLines) {
    rows->Reset();
    rows->Bind(1, lines.type);
    while (rows->Step()) {
      const std::string txnId = rows->Text(0);
      pugi::xml_document doc;
      const std::string ret = rows->Text(2);
      doc.load_buffer(ret.data(), ret.size());
      auto posted = lines.valueTag ? std::map<std::string, std::deque<int64_t>>() : PostedByAccount(db, txnId);
      for (const pugi::xpath_node found : doc.document_element().select_nodes(lines.path)) {
        const pugi::xml_node line = found.node();
        const auto item = stocked.find(line.child("ItemRef").child_value("ListID"));
        const int64_t quantity = lines.sign * ParseAmount(line.child_value(lines.quantityTag)).value_or(0);
        if (item == stocked.end() || (!lines.valueTag && quantity == 0)) continue;
        int64_t value = 0;
        if (lines.valueTag) {
          value = lines.sign * ParseAmount(line.child_value(lines.valueTag)).value_or(0);
        } else {
          std::deque<int64_t>& costs = posted[item->second];
          if (costs.empty()) continue;
          value = costs.front();
          costs.pop_front();
        }
        moves.push_back({txnId, rows->Text(1), item->first, quantity, value});
      }
    }
  }
  rows->Reset();
  return moves;
}

}  // namespace

void CompanyFile::SeedOpeningStock() {
  struct Opening {
    std::string itemId;
    std::string date;
    int64_t quantity;
    int64_t value;
    std::string accountId;
  };
  std::vector<Opening> openings;
  std::map<std::string, std::string> stocked;  // each item's asset account
  // What each asset account holds of the items: what they are worth now.
  struct Worth {
    int64_t value = 0;
    std::string dated;  // the first item's opening
  };
  std::map<std::string, Worth> accounts;
  auto items = db_.Cached(
      "SELECT record_id, time_created, ret FROM records WHERE type IN ('ItemInventory', 'ItemInventoryAssembly') "
      "AND NOT EXISTS (SELECT 1 FROM stock_moves WHERE item_id = record_id)");
  while (items->Step()) {
    pugi::xml_document doc;
    doc.load_string(items->Text(2).c_str());
    const pugi::xml_node ret = doc.document_element();
    const int64_t quantity = ParseAmount(ret.child_value("QuantityOnHand")).value_or(0);
    const int64_t cost = ParseAmount(ret.child_value("AverageCost")).value_or(0);
    const Opening opening{items->Text(0), items->Text(1).substr(0, 10), quantity, WholeCents(Extended(quantity, cost)),
                          ret.child("AssetAccountRef").child_value("ListID")};
    openings.push_back(opening);
    stocked.emplace(opening.itemId, opening.accountId);
    if (opening.accountId.empty()) continue;
    Worth& worth = accounts[opening.accountId];
    worth.value = Sum(worth.value, opening.value, "Balance");
    if (worth.dated.empty() || opening.date < worth.dated) worth.dated = opening.date;
  }
  items->Reset();
  // What the transactions moved is theirs, so that a void or a deletion
  // takes it with their postings; the opening stock is the rest.
  const std::vector<OlderMove> moved = OlderStockMoves(db_, stocked);
  auto txnMove =
      db_.Cached("INSERT INTO stock_moves (txn_id, txn_date, item_id, quantity, value) VALUES (?, ?, ?, ?, ?)");
  for (const OlderMove& older : moved) {
    txnMove->Reset();
    txnMove->Bind(1, older.txnId)
        .Bind(2, older.date)
        .Bind(3, older.itemId)
        .Bind(4, older.quantity)
        .Bind(5, older.value)
        .Run();
    for (Opening& opening : openings) {
      if (opening.itemId != older.itemId) continue;
      opening.quantity = Sum(opening.quantity, -older.quantity, "QuantityOnHand");
      opening.value = Sum(opening.value, -older.value, "Balance");
    }
  }
  auto move =
      db_.Cached("INSERT INTO stock_moves (txn_id, txn_date, item_id, quantity, value) VALUES (?1, ?2, ?1, ?3, ?4)");
  for (const Opening& opening : openings) {
    move->Reset();
    move->Bind(1, opening.itemId).Bind(2, opening.date).Bind(3, opening.quantity).Bind(4, opening.value).Run();
  }
  for (const auto& [accountId, worth] : accounts) OpenStockAccount(accountId, worth.value, worth.dated);
}

void CompanyFile::OpenStockAccount(const std::string& accountId, int64_t worth, const std::string& dated) {
  auto held = db_.Cached("SELECT coalesce(sum(amount), 0) FROM postings WHERE account_id = ?");
  held->Bind(1, accountId);
  held->Step();
  const int64_t opening = Sum(worth, -held->Integer(0), "Balance");
  held->Reset();
  if (opening == 0) return;
  auto equity = db_.Cached("SELECT record_id FROM records WHERE type = 'Account' AND full_name = ?");
  equity->Bind(1, "Opening Balance Equity");
  const std::string equityId = equity->Step() ? equity->Text(0) : SystemAccountKey("Opening Balance Equity");
  equity->Reset();
  auto post = db_.Cached(
      "INSERT INTO postings (txn_id, txn_type, txn_date, ref_number, account_id, amount, name_id, class_id, memo, "
      "open_key, due_date, name_balance) VALUES (?1, 'OpeningBalance', ?2, '', ?3, ?4, '', '', 'Opening stock', ?1, '', 0)");
  for (const auto& [account, amount] : {std::pair{accountId, opening}, std::pair{equityId, -opening}}) {
    post->Reset();
    post->Bind(1, accountId).Bind(2, dated).Bind(3, account).Bind(4, amount).Run();
  }
}

void CompanyFile::CreateCompany(automation::Date now) {
  db_.Execute(kSchema);
  db_.Execute(kPayablesSchema);
  db_.Execute(kTransactionSchema);
  db_.Execute(kLedgerSchema);
  db_.Execute(kStockSchema);
  db_.Execute(kVoidSchema);
  db_.Execute(kFiguresSchema);
  auto meta = db_.Cached("INSERT INTO meta (key, value) VALUES (?, ?)");
  meta->Bind(1, "schema").Bind(2, kSchemaVersion).Run();
  meta->Reset();
  meta->Bind(1, "list_number").Bind(2, std::to_string(kFirstListNumber)).Run();
  meta->Reset();
  meta->Bind(1, "edit_sequence").Bind(2, std::to_string(SecondsSince1970(now))).Run();
  auto company = db_.Cached("INSERT INTO company (id, ret, preferences) VALUES (1, ?, ?)");
  company->Bind(1, NewCompanyRet(path_)).Bind(2, kNewCompanyPreferences).Run();
  auto host = db_.Cached(
      "INSERT INTO host (id, product_name, major_version, minor_version, fwxml_versions, edition, "
      "country) VALUES (1, '', 0, 0, '', '', '')");
  host->Run();
  SetHost(HostSettings{});
}

void CompanyFile::DeferSyncs() { db_.Execute("PRAGMA synchronous = OFF"); }

void CompanyFile::MakeDurable() {
  // With FULL, the checkpoint syncs the log before it copies it and the file
  // after; TRUNCATE leaves no log behind to replay.
  db_.Execute("PRAGMA synchronous = FULL");
  auto checkpoint = db_.Cached("PRAGMA wal_checkpoint(TRUNCATE)");
  if (!checkpoint->Step() || checkpoint->Integer(0) != 0)
    throw DatabaseError("the write-ahead log of " + path_.string() + " could not be written into the file");
}

HostSettings CompanyFile::Host() {
  auto query = db_.Cached(
      "SELECT product_name, major_version, minor_version, fwxml_versions, edition, country "
      "FROM host");
  if (!query->Step()) throw DatabaseError("the company file has no host record");
  HostSettings host;
  host.productName = query->Text(0);
  host.majorVersion = static_cast<int>(query->Integer(1));
  host.minorVersion = static_cast<int>(query->Integer(2));
  host.fwxmlVersions = SplitVersions(query->Text(3));
  host.edition = query->Text(4);
  host.country = query->Text(5);
  return host;
}

void CompanyFile::SetHost(const HostSettings& host) {
  auto update = db_.Cached(
      "UPDATE host SET product_name = ?, major_version = ?, minor_version = ?, "
      "fwxml_versions = ?, edition = ?, country = ?");
  update->Bind(1, host.productName)
      .Bind(2, host.majorVersion)
      .Bind(3, host.minorVersion)
      .Bind(4, JoinVersions(host.fwxmlVersions))
      .Bind(5, host.edition)
      .Bind(6, host.country)
      .Run();
}

std::string CompanyFile::CompanyRet() {
  auto query = db_.Cached("SELECT ret FROM company");
  return query->Step() ? query->Text(0) : std::string();
}

void CompanyFile::SetCompanyRet(std::string_view ret) {
  db_.Cached("UPDATE company SET ret = ?")->Bind(1, ret).Run();
}

int CompanyFile::FirstMonthOfFiscalYear() {
  const std::string ret = CompanyRet();
  pugi::xml_document doc;
  doc.load_buffer(ret.data(), ret.size());
  return MonthOfName(doc.document_element().child_value("FirstMonthFiscalYear")).value_or(1);
}

std::string CompanyFile::PreferencesRet() {
  auto query = db_.Cached("SELECT preferences FROM company");
  return query->Step() ? query->Text(0) : std::string();
}

void CompanyFile::SetPreferencesRet(std::string_view ret) {
  db_.Cached("UPDATE company SET preferences = ?")->Bind(1, ret).Run();
}

CompanyActivity CompanyFile::Activity() {
  auto query = db_.Cached("SELECT last_restore_time, last_condense_time FROM company");
  if (!query->Step()) return {};
  return {OptionalText(*query, 0), OptionalText(*query, 1)};
}

void CompanyFile::SetActivity(const CompanyActivity& activity) {
  auto update = db_.Cached("UPDATE company SET last_restore_time = ?, last_condense_time = ?");
  BindOptional(*update, 1, activity.lastRestoreTime);
  BindOptional(*update, 2, activity.lastCondenseTime);
  update->Run();
}

bool CompanyFile::MayUse(std::string_view recordType) {
  auto query = db_.Cached("SELECT 1 FROM denied_record_types WHERE type = ?");
  return !query->Bind(1, recordType).Step();
}

void CompanyFile::SetPermission(std::string_view recordType, bool allowed) {
  auto change = db_.Cached(allowed ? "DELETE FROM denied_record_types WHERE type = ?"
                                   : "INSERT OR IGNORE INTO denied_record_types (type) VALUES (?)");
  change->Bind(1, recordType).Run();
}

// Counted up and read back in two statements: with RETURNING, SQLite would
// gather the one value in a temporary table of its own, a page cache
// allocated and freed again for every identifier given out.
int64_t CompanyFile::NextCounter(std::string_view name) {
  db_.Cached("UPDATE meta SET value = CAST(value AS INTEGER) + 1 WHERE key = ?")->Bind(1, name).Run();
  auto next = db_.Cached("SELECT value FROM meta WHERE key = ?");
  if (!next->Bind(1, name).Step()) throw DatabaseError("the company file has no counter " + std::string(name));
  return std::stoll(next->Text(0));
}

std::string CompanyFile::NewListId(automation::Date now) {
  static constexpr char kHexDigits[] = "0123456789ABCDEF";
  int64_t number = NextCounter("list_number") - 1;
  std::string hex;
  do {
    hex.insert(hex.begin(), kHexDigits[number % 16]);
    number /= 16;
  } while (number > 0);
  return hex + "-" + std::to_string(SecondsSince1970(now));
}

std::string CompanyFile::NewEditSequence() { return std::to_string(NextCounter("edit_sequence")); }

}  // namespace pellamor::fenwold
