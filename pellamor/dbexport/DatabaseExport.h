// The database export: the records of one query response written as rows of
// the tables of an existing database, a Jet file (a SQLite file here) or the
// client's own connection to a MySQL server.
//
// Every collection's query that is given a database path hands its answer
// here, and so does FWConnection.UpdateDatabase. The export creates no table:
// the database holds a table per record type, detail tables for the records'
// lines and other aggregates, the index tables of the responses that mix
// record types (Items, Terms, Entity) and the table history.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/automation/Date.h"
#include "platform/automation/Export.h"
#include "platform/automation/Variant.h"

namespace pellamor::xmldom {
class Node;
}

namespace pellamor {

// element: a query-response element (CustomerQueryRs, ...), whose children
// are the records; DatabasePath: the database file, or exactly "ADOCON" for
// the connection that the client handed to FWConnection (adoConnection, or
// else adoConnStr); TableName: the record type ("Customer"), or "Items",
// "Terms" or "Entity" for a response that mixes record types.
//
// The rows are written in one transaction (unless DBUseTxns is off): an
// export that fails rolls it back and raises, so the database keeps what it
// held before. A failure that loses one value only (a column the table lacks,
// a value its column cannot take) is written to the export log and the export
// goes on.
//
// In the update modes (foDBUpdate, foDBReSynch) the tables are kept current
// instead: each record replaces the row of its ListID or TxnID, inside a
// transaction of its own, so a record that fails leaves its old row; the
// rows of list records deleted in the company file since the table's last
// history stamp are removed; a table still empty is filled as in overwrite
// mode. A response that mixes record types updates the table of each type.
PELLAMOR_API automation::Variant GenMakeDBRecs(const xmldom::Node& element, const std::string& DatabasePath,
                                               const std::string& TableName);

// A public custom field of the company file and the object types
// (foEnumListObjectType codes) it is assigned to, in order.
struct CustomFieldDefinition {
  std::string name;
  std::vector<int32_t> assignedTo;
};

// What the export needs of the thread's default connection, which the
// session layer above this one makes: the progress event that the client
// handles (and may cancel the export from), the company file that the
// history rows name, and, for the update modes and the custom-field columns,
// the company's deleted records, its custom fields and the queries of the
// records an update refers to. Without them (the defaults) nothing is
// deleted, no custom field has a column and nothing is refetched.
class ExportHost {
public:
  virtual void RecordProcessed2(int32_t CurrentRecord, int32_t TotalRecord, bool& bCancel) = 0;
  virtual std::string CompanyPath() = 0;
  // The ListIDs or TxnIDs of the records of one object type deleted between
  // the two times; 0x80040406 for a type whose deletions cannot be asked.
  virtual std::vector<std::string> DeletedRecords(automation::Date from, automation::Date to, int32_t objectType);
  virtual std::vector<CustomFieldDefinition> CustomFieldDefinitions();
  // Queries that hand their responses to the export at DatabasePath: a
  // customer by its ListID, a customer by its full name, and invoices by
  // their TxnIDs with their lines, linked transactions and custom fields.
  virtual void ExportCustomerByListID(const std::string& ListID, const std::string& DatabasePath);
  virtual void ExportCustomerByFullName(const std::string& FullName, const std::string& DatabasePath);
  virtual void ExportInvoices(const std::vector<std::string>& TxnIDs, const std::string& DatabasePath);

protected:
  ~ExportHost() = default;
};

// Installed once for the process by the library's session layer; without
// one the export raises no progress and names no company file.
void SetExportHost(ExportHost* host) noexcept;

}  // namespace pellamor
