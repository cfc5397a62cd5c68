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
// goes on. The update modes (foDBUpdate, foDBReSynch) are not built yet and
// raise E_NOTIMPL.
PELLAMOR_API automation::Variant GenMakeDBRecs(const xmldom::Node& element, const std::string& DatabasePath,
                                               const std::string& TableName);

// What the export needs of the thread's default connection, which the
// session layer above this one makes: the progress event that the client
// handles (and may cancel the export from) and the company file that the
// history rows name.
class PELLAMOR_API ExportHost {
public:
  virtual void RecordProcessed2(int32_t CurrentRecord, int32_t TotalRecord, bool& bCancel) = 0;
  virtual std::string CompanyPath() = 0;

protected:
  ~ExportHost() = default;
};

// Installed once for the process by the library's session layer; without
// one the export raises no progress and names no company file.
PELLAMOR_API void SetExportHost(ExportHost* host) noexcept;

}  // namespace pellamor
