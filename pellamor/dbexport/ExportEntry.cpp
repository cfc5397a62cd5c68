#include <filesystem>

#include "pellamor/core/ClientPaths.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/NotYetAvailable.h"
#include "pellamor/core/SessionState.h"
#include "pellamor/dbexport/DatabaseExport.h"
#include "pellamor/dbexport/ExportState.h"
#include "pellamor/dbexport/ExportWriting.h"
#include "pellamor/dbexport/RecordLoop.h"
#include "pellamor/dbexport/TableClearing.h"
#include "platform/ado/Errors.h"
#include "platform/automation/Text.h"

namespace pellamor {
namespace dbexport {
namespace {

constinit ExportHost* exportHost = nullptr;

// The database path that names the client's own connection, exactly.
constexpr std::string_view kClientConnection = "ADOCON";
constexpr int32_t kUpdateMode = 3;
constexpr int32_t kReSynchMode = 4;

bool IsMySqlConnectionString(const std::string& connectionString) {
  return connectionString.find("MySQL ODBC") != std::string::npos;
}

// The client's connection: the object handed to adoConnection when it has
// a connection string, else a new one on adoConnStr.
void UseClientConnection(ExportState& state) {
  const SessionState& session = Session();
  const automation::Ref<ado::Connection> handed = session.adoConnection.As<ado::Connection>();
  if (handed && !handed->ConnectionString().empty()) {
    state.connection = handed;
  } else if (!session.adoConnectionString.empty()) {
    state.connection = automation::New<ado::Connection>();
    state.connection->Open(session.adoConnectionString, "", "");
    if (state.connection->State() == ado::ObjectState::Closed) throw errors::DatabaseConnectionFailed.Error("Pellamor");
  } else {
    // Nothing to write into: a failure, not an export that did nothing.
    throw errors::DatabaseConnectionFailed.Error("Pellamor");
  }
  state.isMySql = IsMySqlConnectionString(state.connection->ConnectionString());
}

// An existing database file, never made: a missing one is an error. The
// path is opened as it is, never spliced into a connection string.
void UseDatabaseFile(ExportState& state, const std::string& path, const std::string& table) {
  state.connection = nullptr;
  state.isMySql = false;
  const std::filesystem::path file = LocalPathOf(path);
  std::error_code ignored;
  if (!std::filesystem::is_regular_file(file, ignored)) throw errors::DatabaseFileNotFound.Error(table);
  state.connection = automation::New<ado::Connection>();
  state.connection->OpenFile(file);
}

bool BeginDBTrans(ado::Connection& connection) {
  SessionState& session = Session();
  if (!session.dbUseTransactions) return false;
  try {
    connection.BeginTrans();
    return true;
  } catch (const automation::ComError&) {
    session.dbUseTransactions = false;
    return false;
  }
}

bool IsLostConnection(const automation::ComError& failure) {
  return failure.Number() == ado::errors::ConnectionLost &&
         automation::InStr(automation::LCase(failure.Description()), "lost connection to mysql server during query") > 0;
}

// A failed export keeps nothing of what it wrote: its transaction is rolled
// back, and the failure raised, named with where it happened.
[[noreturn]] void Fail(const automation::ComError& failure, bool inTransaction) {
  ExportState& state = State();
  const automation::Ref<ado::Connection> connection = std::move(state.connection);
  if (inTransaction) {
    try {
      connection->RollbackTrans();
    } catch (const automation::ComError&) {
      // A lost connection has rolled back already.
    }
  }
  if (IsLostConnection(failure)) {
    Session().adoConnection = nullptr;
    throw automation::ComError(failure.Number(), failure.Source(),
                               failure.Description() + "\r\n(Please reconnect to your database server and try again.)");
  }
  throw automation::ComError(failure.Number(), failure.Source(),
                             failure.Description() + ": " + state.typeTable + " " + state.elementName + " in table " +
                                 state.tableName);
}

void Begin(ExportState& state, const std::string& path, const std::string& table) {
  state.cleared = {};
  state.cancel = false;
  state.databasePath = path;
  state.tableName = table;
  state.ownerTable = table;
  state.elementName.clear();
  state.elementText.clear();
  state.recordKey.clear();
  state.typeTable.clear();
  state.lastName.clear();
}

}  // namespace

ExportState& State() {
  thread_local ExportState state;
  return state;
}

void RaiseRecordProcessed(int32_t current, int32_t total, bool& cancel) {
  if (exportHost != nullptr) exportHost->RecordProcessed2(current, total, cancel);
}

std::string ExportCompanyPath() { return exportHost != nullptr ? exportHost->CompanyPath() : std::string(); }

}  // namespace dbexport

void SetExportHost(ExportHost* host) noexcept { dbexport::exportHost = host; }

automation::Variant GenMakeDBRecs(const xmldom::Node& element, const std::string& DatabasePath,
                                  const std::string& TableName) {
  using namespace dbexport;
  const int32_t mode = Session().databaseMode;
  if (mode == kUpdateMode || mode == kReSynchMode) RaiseNotYetAvailable("The database export's update modes");
  ExportState& state = State();
  Begin(state, DatabasePath, TableName);
  bool inTransaction = false;
  try {
    if (DatabasePath == kClientConnection)
      UseClientConnection(state);
    else
      UseDatabaseFile(state, DatabasePath, TableName);
    inTransaction = BeginDBTrans(*state.connection);
    if (!state.cleared.mainTable) GenDeleteTable(TableName);
    const automation::Ref<ado::Recordset> main = OpenForNewRows(TableName);
    const bool mixed = IsMixedTypeTable(TableName);
    std::string lastTypeTable;
    const LoopEnd end = mixed ? MixedTypeLoop(element, *main, lastTypeTable) : SingleTypeLoop(element, *main);
    if (end == LoopEnd::Cancelled) {
      // The records written before the client stopped the export stay.
      main->Update();
      if (inTransaction) state.connection->CommitTrans();
      state.connection = nullptr;
      Session().adoConnection = nullptr;
      return {};
    }
    main->UpdateBatch();
    const bool namesTypeTable = TableName == "Items" || TableName == "Terms" || TableName == "Entity";
    StampHistory(namesTypeTable && !lastTypeTable.empty() ? lastTypeTable : TableName);
    if (inTransaction) state.connection->CommitTrans();
    state.connection = nullptr;
  } catch (const LoggedFailure& failure) {
    Fail(failure.error, inTransaction);
  } catch (const automation::ComError& failure) {
    LogExportError(failure, "GenMakeDBRecs: " + state.lastName, state.tableName, state.elementName,
                   state.elementText, state.recordKey);
    Fail(failure, inTransaction);
  }
  return {};
}

}  // namespace pellamor
