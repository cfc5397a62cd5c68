// The database export's state on one thread: the connection it writes
// through, its dialect, what it has cleared and what its log lines name.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_set>

#include "pellamor/dbexport/LogFile.h"
#include "platform/ado/Connection.h"
#include "platform/automation/Object.h"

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
  std::string elementText;
  std::string recordKey;
  std::string typeTable;
  std::string lastName;

  automation::Ref<LogFile> log;
};

// This thread's export state, created on first use.
ExportState& State();

// The progress event of the thread's default connection, and its company
// file, through the host that the session layer installed.
void RaiseRecordProcessed(int32_t current, int32_t total, bool& cancel);
std::string ExportCompanyPath();

}  // namespace pellamor::dbexport
