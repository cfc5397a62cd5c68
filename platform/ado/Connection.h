// ADO's Connection: a database opened by connection string (or a Jet file by
// its path), text statements run with values bound to "?" placeholders, one
// transaction at a time, rolled back when the connection closes or goes
// away without a commit.
//
// "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=<file>" opens an existing
// SQLite file in Jet's place; "DRIVER={MySQL ODBC 3.51 Driver};SERVER=...;
// PORT=...;DATABASE=...;UID=...;PWD=..." a MariaDB or MySQL server. On a
// server, READTIMEOUT and WRITETIMEOUT set in seconds how long a statement
// waits for the server to answer or to take it (a minute when not given;
// 0: forever); when either passes, the statement fails as a lost connection
// (errors::ConnectionLost) and the server rolls back the open transaction.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/automation/Dispatch.h"
#include "platform/automation/Export.h"
#include "platform/automation/Object.h"
#include "platform/automation/Variant.h"

namespace pellamor::ado {

class Backend;
struct ColumnDefault;
struct ResultSet;

// ObjectStateEnum.
enum class ObjectState : int32_t { Closed = 0, Open = 1 };

class PELLAMOR_API Connection : public automation::Object {
public:
  Connection();

  const std::string& ConnectionString() const { return connectionString_; }
  // Refused (3705) while the connection is open.
  void SetConnectionString(std::string text);

  // Opens connectionString, or the one set before when it is missing or
  // empty. A user or password given here takes the place of the string's;
  // the options (asynchronous opening) are not taken.
  void Open(const std::optional<std::string>& connectionString = {}, const std::optional<std::string>& user = {},
            const std::optional<std::string>& password = {}, std::optional<int32_t> options = {});
  // Opens an existing Jet file (a SQLite file) by its path, which is never
  // read as part of a connection string, whatever characters it holds.
  void OpenFile(const std::filesystem::path& file);
  ObjectState State() const { return backend_ ? ObjectState::Open : ObjectState::Closed; }
  // Rolls back a transaction left open.
  void Close();

  // The statement's values are bound to its "?" placeholders in order;
  // the result is the number of rows that it changed.
  int64_t Execute(std::string_view sql, std::span<const automation::Variant> values = {});

  // The transaction's level (1): one at a time.
  int32_t BeginTrans();
  void CommitTrans();
  void RollbackTrans();

  // A table's or column's name checked and quoted for this database: a
  // letter or "_", then letters, digits and "_", at most 64 characters;
  // anything else is refused (errors::CommandFailed), so that no name
  // read from outside becomes part of a statement's text.
  std::string QuotedName(std::string_view name) const;
  bool IsMySql() const;

  // Whether to keep the text of every statement sent from now on, for tests
  // that check what a caller writes.
  void SetStatementLog(bool keep) { keepStatements_ = keep; }
  const std::vector<std::string>& Statements() const { return statements_; }

  const automation::MemberTable* Members() const noexcept override;

protected:
  ~Connection() override;

private:
  friend class Recordset;
  friend class Command;
  ResultSet Query(std::string_view sql, std::span<const automation::Variant> values);
  int64_t Execute(std::string_view sql, std::span<const automation::Variant> values, int32_t timeoutSeconds);
  std::vector<ColumnDefault> ConstantDefaults(std::string_view table);
  Backend& Opened();
  void Log(std::string_view sql);

  std::string connectionString_;
  std::unique_ptr<Backend> backend_;
  bool inTransaction_ = false;
  bool keepStatements_ = false;
  std::vector<std::string> statements_;
};

}  // namespace pellamor::ado
