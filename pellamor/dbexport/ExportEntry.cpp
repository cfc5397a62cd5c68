#include <filesystem>
#include <utility>

#include "pellamor/core/ClientPaths.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/SessionState.h"
#include "pellamor/dbexport/CustomFieldColumns.h"
#include "pellamor/dbexport/DatabaseExport.h"
#include "pellamor/dbexport/ExportState.h"
#include "pellamor/dbexport/ExportWriting.h"
#include "pellamor/dbexport/RecordLoop.h"
#include "pellamor/dbexport/TableClearing.h"
#include "pellamor/dbexport/UpdateMode.h"
#include "platform/ado/Errors.h"
#include "platform/ado/Recordset.h"
#include "platform/automation/Text.h"

namespace pellamor {
namespace dbexport {
namespace {

constinit ExportHost* exportHost = nullptr;

// Without a session layer: no progress, no company file.
class NoHost final : public ExportHost {
public:
  void RecordProcessed2(int32_t, int32_t, bool&) override {}
  std::string CompanyPath() override { return {}; }
};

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
  // The table named is refused before anything is cleared or written.
  RequireUnicodeText(state.tableName);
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

void RollBackQuietly(ado::Connection& connection) {
  try {
    connection.RollbackTrans();
  } catch (const automation::ComError&) {
    // A lost connection has rolled back already.
  }
}

// Where in the export a failure happened: the element of the record being
// written and its table; before the first record, the failure is the
// database's own (a connection, a character set) and names what it is about.
std::string WhereItFailed(const ExportState& state) {
  if (state.typeTable.empty() && state.elementName.empty()) return {};
  std::string where = state.typeTable;
  if (!where.empty() && !state.elementName.empty()) where += ' ';
  return ": " + where + state.elementName + " in table " + state.tableName;
}

// A failed export raises, named with where it happened; its transaction
// has been rolled back, so it keeps nothing of what it wrote.
[[noreturn]] void Fail(const automation::ComError& failure) {
  ExportState& state = State();
  state.connection = nullptr;
  if (IsLostConnection(failure)) {
    Session().adoConnection = nullptr;
    throw automation::ComError(failure.Number(), failure.Source(),
                               failure.Description() + "\r\n(Please reconnect to your database server and try again.)");
  }
  throw automation::ComError(failure.Number(), failure.Source(), failure.Description() + WhereItFailed(state));
}

// What an export keeps, let go when it ends however it ends: the detail
// tables' recordsets, which hold its connection, and the element it noted
// last, which holds its response.
struct HeldByExport {
  HeldByExport() = default;
  HeldByExport(const HeldByExport&) = delete;
  HeldByExport& operator=(const HeldByExport&) = delete;
  ~HeldByExport() {
    CloseDetailTables();
    State().elementText.LetElementGo();
  }
};

void Begin(ExportState& state, const std::string& path, const std::string& table) {
  state.cleared = {};
  state.cancel = false;
  state.databasePath = path;
  state.tableName = table;
  state.ownerTable = table;
  state.textChecked.clear();
  state.elementName.clear();
  state.elementText.Clear();
  state.recordKey.clear();
  state.typeTable.clear();
  state.lastName.clear();
}

}  // namespace

ModeForScope::ModeForScope(int32_t mode) : saved_(std::exchange(Session().databaseMode, mode)) {}
ModeForScope::~ModeForScope() { Session().databaseMode = saved_; }

const std::string& NotedText::Get() const {
  if (element_) {
    text_ = automation::Trim(element_->Text());
    element_.reset();
  }
  return text_;
}

ExportState& State() {
  thread_local ExportState state;
  return state;
}

ExportHost& Host() {
  static NoHost none;
  return exportHost != nullptr ? *exportHost : none;
}

void RaiseRecordProcessed(int32_t current, int32_t total, bool& cancel) {
  Host().RecordProcessed2(current, total, cancel);
}

std::string ExportCompanyPath() { return Host().CompanyPath(); }

}  // namespace dbexport

void SetExportHost(ExportHost* host) noexcept { dbexport::exportHost = host; }

std::vector<std::string> ExportHost::DeletedRecords(automation::Date, automation::Date, int32_t) { return {}; }
std::vector<CustomFieldDefinition> ExportHost::CustomFieldDefinitions() { return {}; }
void ExportHost::ExportCustomerByListID(const std::string&, const std::string&) {}
void ExportHost::ExportCustomerByFullName(const std::string&, const std::string&) {}
void ExportHost::ExportInvoices(const std::vector<std::string>&, const std::string&) {}

namespace dbexport {

LoopEnd RecordLoopExport(const Records& records, const std::string& TableName) {
  ExportState& state = State();
  state.cleared = {};
  state.ownerTable = TableName;
  const bool inTransaction = BeginDBTrans(*state.connection);
  try {
    if (!state.cleared.mainTable) GenDeleteTable(TableName);
    const automation::Ref<ado::Recordset> main = OpenForNewRows(TableName);
    std::string lastTypeTable;
    const LoopEnd end = IsMixedTypeTable(TableName) ? MixedTypeLoop(records, *main, lastTypeTable)
                                                    : SingleTypeLoop(records, *main);
    if (end == LoopEnd::Cancelled) {
      // The records written before the client stopped the export stay.
      main->Update();
    } else {
      main->UpdateBatch();
      const bool namesTypeTable = TableName == "Items" || TableName == "Terms" || TableName == "Entity";
      StampHistory(namesTypeTable && !lastTypeTable.empty() ? lastTypeTable : TableName);
    }
    if (inTransaction) state.connection->CommitTrans();
    return end;
  } catch (...) {
    if (inTransaction) RollBackQuietly(*state.connection);
    throw;
  }
}

}  // namespace dbexport

automation::Variant GenMakeDBRecs(const xmldom::Node& element, const std::string& DatabasePath,
                                  const std::string& TableName) {
  using namespace dbexport;
  const int32_t mode = Session().databaseMode;
  ExportState& state = State();
  Begin(state, DatabasePath, TableName);
  const HeldByExport held;
  try {
    if (DatabasePath == kClientConnection)
      UseClientConnection(state);
    else
      UseDatabaseFile(state, DatabasePath, TableName);
    GenCustomFieldLists();
    if (mode == kUpdateMode || mode == kReSynchMode) {
      UpdateTables(element, TableName);
      // The refetch's nested exports leave the connection to the update
      // that runs them.
      if (!state.refetch.inProgress) state.connection = nullptr;
      return {};
    }
    if (RecordLoopExport(RecordsOf(element), TableName) == LoopEnd::Cancelled) Session().adoConnection = nullptr;
    if (!state.refetch.inProgress) state.connection = nullptr;
  } catch (const LoggedFailure& failure) {
    Fail(failure.error);
  } catch (const automation::ComError& failure) {
    LogExportError(failure, "GenMakeDBRecs: " + state.lastName, state.tableName, state.elementName,
                   state.elementText.Get(), state.recordKey);
    Fail(failure);
  }
  return {};
}

}  // namespace pellamor
