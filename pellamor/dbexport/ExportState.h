// The database export's state on one thread: the connection it writes
// through, its dialect, what it has cleared and what its log lines name.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "pellamor/dbexport/DatabaseExport.h"
#include "pellamor/dbexport/LogFile.h"
#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"
#include "platform/automation/Object.h"
#include "platform/xml/Dom.h"

namespace pellamor::dbexport {

// The tables that the clearing of an overwrite export has dealt with, so
// that each is cleared at most once: a table cleared again would lose the
// rows that the export wrote into it meanwhile.
struct ClearedTables {
  bool debitLines = false;   // *debitlinedetail
  bool creditLines = false;  // *creditlinedetail
  bool lineDetails = false;  // *linedetail and *linegroupdetail, one mark for both
  bool payments = false;     // the payment tables with their applied-to rows
  bool employee = false;     // employee and its payroll detail tables
  bool linkedTxns = false;   // the linked-transaction rows of the owners
  bool dataExt = false;      // the custom-field rows of the owner table
  bool txnTables = false;    // a transaction table whose line rows went by owner
  bool itemTables = false;   // an item table whose sales and purchase rows went by owner
  bool mainTable = false;    // the export's own table
  // The per-type tables of a response that mixes record types.
  std::unordered_set<std::string> typeTables;
};

// The company's custom-field names by the kind of record they are assigned
// to: a name's position (from 0) gives its column, CustomField1 onwards.
// An empty text is a free place.
struct CustomFieldNames {
  std::array<std::string, 7> customer;
  std::array<std::string, 7> vendor;
  std::array<std::string, 7> employee;
  std::array<std::string, 10> item;
};

// Texts kept in the order they came, each once (letter case ignored).
class UniqueTexts {
public:
  void Add(const std::string& text);
  const std::vector<std::string>& Texts() const noexcept { return texts_; }

private:
  std::vector<std::string> texts_;
  std::unordered_set<std::string> keys_;
};

// What an update of invoices, credit memos, statement charges or received
// payments gathers for the refetch of the records they name.
struct RefetchState {
  bool customers = false;
  bool invoices = false;
  // Set while the refetch's queries run their nested exports.
  bool inProgress = false;
  // "ListID:Full:Name" of each customer named.
  UniqueTexts customerRefs;
  // The TxnIDs that the received payments are applied to.
  UniqueTexts invoiceIds;
};

// The text of the element being written, for a log line. An element of
// parts (an aggregate, an address, a card) is noted as itself, and its text,
// the words of all its parts, is read only when a line asks for it.
class NotedText {
public:
  void Set(std::string text) {
    text_ = std::move(text);
    element_.reset();
  }
  void Clear() { Set({}); }
  // The element's text with its spaces trimmed, when asked for.
  void SetTrimmedTextOf(const xmldom::Node& element) { element_ = element; }
  const std::string& Get() const;
  // Reads a noted element's text now, so that its document can go.
  void LetElementGo() { Get(); }

private:
  // Read on first use.
  mutable std::string text_;
  mutable std::optional<xmldom::Node> element_;
};

struct ExportState {
  automation::Ref<ado::Connection> connection;
  // The MySQL dialect: "Desc" goes to the column Description, and long
  // texts left unset are written empty.
  bool isMySql = false;
  std::string databasePath;
  std::string tableName;
  // The table whose custom-field rows the DataExtDetail rows belong to.
  std::string ownerTable;
  ClearedTables cleared;
  bool cancel = false;

  // What a log line names: the element being written, its text, the key of
  // its record, the per-type table of a mixed response, and the last
  // FullName or RefNumber the record loop wrote.
  std::string elementName;
  NotedText elementText;
  std::string recordKey;
  std::string typeTable;
  std::string lastName;

  automation::Ref<LogFile> log;

  // The tables of the export whose character sets have been looked at.
  std::unordered_set<std::string> textChecked;

  // The recordsets that the detail tables' new rows are added to, by table:
  // opened at a table's first row and kept until the export ends.
  std::unordered_map<std::string, automation::Ref<ado::Recordset>> detailTables;

  // The update modes: the name of the record the per-record update wrote
  // last (its FullName or Name), for the item index; the item table whose
  // history row an update of the item list stamped last (kept from export
  // to export).
  std::string recordName;
  std::string lastStampedItemTable;
  RefetchState refetch;
  CustomFieldNames customFields;
};

// The thread's export mode (DatabaseMode) set for a scope; the client's
// is back at its end, also when the scope raises.
class ModeForScope {
public:
  explicit ModeForScope(int32_t mode);
  ~ModeForScope();
  ModeForScope(const ModeForScope&) = delete;
  ModeForScope& operator=(const ModeForScope&) = delete;

private:
  int32_t saved_;
};

// This thread's export state, created on first use.
ExportState& State();

// The progress event of the thread's default connection, and its company
// file, through the host that the session layer installed.
void RaiseRecordProcessed(int32_t current, int32_t total, bool& cancel);
std::string ExportCompanyPath();
// The installed host, or one that has no deleted records, custom fields or
// queries.
ExportHost& Host();

}  // namespace pellamor::dbexport
