// The floor of the database export's benchmark: a table's rows written again
// through each database's own client library, sqlite3 and MariaDB
// Connector/C, with nothing of ours between. Only the source of this header
// reaches past the layers for those libraries (scripts/layers), so that the
// benchmark itself sees neither.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace pellamor::bench_support {

// A value as a client reads it and binds it again: Null, a whole number, a
// real, or text (which the server reads as an amount or a date where its
// column says so, as the export binds them).
using ClientValue = std::variant<std::monostate, int64_t, double, std::string>;

struct TableRows {
  std::string table;
  std::vector<std::string> columns;
  std::vector<std::vector<ClientValue>> rows;
};

// One connection of a database's own client.
class DatabaseClient {
public:
  virtual ~DatabaseClient() = default;
  // Every row of `table`, each value typed as the client reads it.
  virtual TableRows Read(const std::string& table) = 0;
  // The table emptied and `rows` inserted by one prepared statement, all in
  // one transaction: what an overwrite export cannot do without.
  void Replace(const TableRows& rows) { ReplaceTogether({&rows, 1}); }
  // The same for several tables, all in one transaction, as an export of
  // records with lines writes their table and their lines' table.
  virtual void ReplaceTogether(std::span<const TableRows> tables) = 0;
};

// The SQLite file `file`, which exists.
std::unique_ptr<DatabaseClient> SqliteClient(const std::filesystem::path& file);
// The database `database` of the MariaDB server on 127.0.0.1:`port`, as root
// without password (the server of scripts/test-database.sh).
std::unique_ptr<DatabaseClient> MariaDBClient(int port, const std::string& database);

}  // namespace pellamor::bench_support
