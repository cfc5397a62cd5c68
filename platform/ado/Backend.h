// What the ADO objects ask of a database: one for a Jet file (SQLite) and
// one for a MySQL server (MariaDB). Results come back whole, so that any
// number of recordsets, commands and deletes may interleave on one
// connection. Internal to the layer.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ado/Types.h"
#include "platform/automation/Variant.h"

namespace pellamor::ado {

struct ResultSet {
  std::vector<ColumnInfo> columns;
  std::vector<std::vector<automation::Variant>> rows;
};

// A column that a new row may bind instead of leaving out, and the value
// that the database gives it when it is left out.
struct ColumnDefault {
  std::string column;
  automation::Variant value;
};

// Which kind of database a connection reaches, and so how it quotes names.
enum class Engine { JetFile, MySql };

class Backend {
public:
  virtual ~Backend() = default;

  virtual Engine Kind() const = 0;
  // Runs sql with values bound to its "?" placeholders, in order. A failure
  // is raised as a ComError with one of the numbers of Errors.h.
  virtual ResultSet Query(std::string_view sql, std::span<const automation::Variant> values) = 0;
  // The number of rows changed. A statement that runs longer than
  // timeoutSeconds (0: no limit) fails with errors::Timeout.
  virtual int64_t Execute(std::string_view sql, std::span<const automation::Variant> values,
                          int32_t timeoutSeconds) = 0;
  // The columns of table whose value, when a new row leaves them out, is
  // known before the row is written: a constant default, or Null where the
  // column has no default and takes Null. A value made as the row is
  // written (a default such as CURRENT_TIMESTAMP, an autoincrement key, a
  // generated column), a default that the database might store otherwise
  // than it reads back from its text, and a column that refuses a Null
  // otherwise than it refuses a missing value are left out of the list.
  virtual std::vector<ColumnDefault> ConstantDefaults(std::string_view table) = 0;
  virtual void Begin() = 0;
  virtual void Commit() = 0;
  virtual void Rollback() = 0;
};

// An existing database file; errors::CannotConnect when there is none.
std::unique_ptr<Backend> OpenJetFile(const std::filesystem::path& file);

// How long a connection waits for the server to take a statement or to
// answer before it counts the connection as lost, unless its connection
// string says otherwise: a minute, so that a server that stops answering
// ends the work with an error instead of holding it forever, while any
// statement of an export (which the server answers as soon as it is done)
// has time to finish.
inline constexpr unsigned kDefaultServerTimeoutSeconds = 60;

struct ServerAddress {
  std::string host;
  unsigned port = 3306;
  std::string database;
  std::string user;
  std::string password;
  unsigned readTimeoutSeconds = kDefaultServerTimeoutSeconds;
  unsigned writeTimeoutSeconds = kDefaultServerTimeoutSeconds;
};

std::unique_ptr<Backend> OpenMySqlServer(const ServerAddress& address);

// The statements that Jet and SQL Server take and SQLite writes otherwise:
// "SELECT TOP n ..." ends in "LIMIT n" instead; "DELETE * FROM" loses its
// "*". Everything else SQLite reads as it is ([name], `name`, "LIMIT 0,1").
std::string FromJetDialect(std::string_view sql);

}  // namespace pellamor::ado
