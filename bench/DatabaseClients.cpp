/*
 * Reads whole tables out of a SQLite file or a MariaDB server and writes them back, behind one
 * interface. Read turns each cell into a ClientValue holding null, an integer, a real or a string.
 * ReplaceTogether takes such tables, empties each one and inserts its rows again through a
 * prepared statement, with one transaction around all of them. Each client owns a single
 * connection from constructor to destructor, and failed statements surface as std::runtime_error.
 */
#include "bench/DatabaseClients.h"

#include <mysql.h>
#include <sqlite3.h>

#include <cstdlib>
#include <stdexcept>
#include <type_traits>

namespace pellamor::bench_support {
namespace {

// The statement that inserts one row into rows.table, its values bound to
// `?`, names quoted by `quote`.
std::string InsertStatement(const TableRows& rows, char quote) {
  const auto quoted = [quote](const std::string& name) { return quote + name + quote; };
  std::string columns, values;
  for (const std::string& column : rows.columns) {
    // Both separators test for empty before appending, so only later columns get one: table t with
    // columns a and b and a backtick quote gives INSERT INTO `t` (`a`, `b`) VALUES (?, ?).
    columns += (columns.empty() ? "" : ", ") + quoted(column);
    values += values.empty() ? "?" : ", ?";
  }
  return "INSERT INTO " + quoted(rows.table) + " (" + columns + ") VALUES (" + values + ")";
}

class Sqlite final : public DatabaseClient {
public:
  explicit Sqlite(const std::filesystem::path& file) {
    // Without SQLITE_OPEN_CREATE a missing file is an error instead of a new empty database.
    if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
      // A failed open usually still yields a handle that carries the message, and it is null only
      // when memory ran out. The text is copied before the close frees it, and the close must
      // happen here because a throwing constructor never reaches the destructor.
      const std::string message = db_ != nullptr ? sqlite3_errmsg(db_) : "out of memory";
      sqlite3_close(db_);
      throw std::runtime_error("sqlite3: cannot open " + file.string() + ": " + message);
    }
  }
  // The handle has one owner, since a copy would close it a second time.
  Sqlite(const Sqlite&) = delete;
  Sqlite& operator=(const Sqlite&) = delete;
  ~Sqlite() override { sqlite3_close(db_); }

  TableRows Read(const std::string& table) override {
    const Statement select = Prepare("SELECT * FROM \"" + table + "\"");
    TableRows read;
    read.table = table;
    const int count = sqlite3_column_count(select.get());
    for (int column = 0; column < count; ++column) read.columns.emplace_back(sqlite3_column_name(select.get(), column));
    while (Step(select.get()) == SQLITE_ROW) {
      std::vector<ClientValue>& row = read.rows.emplace_back();
      for (int column = 0; column < count; ++column) row.push_back(ValueOf(select.get(), column));
    }
    return read;
  }

  // The tables are rewritten in the order given. If any statement throws, COMMIT is not reached,
  // so the changes made so far stay uncommitted.
  void ReplaceTogether(std::span<const TableRows> tables) override {
    Run("BEGIN");
    for (const TableRows& rows : tables) Rewrite(rows);
    Run("COMMIT");
  }

private:
  struct Finalize {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
  };
  using Statement = std::unique_ptr<sqlite3_stmt, Finalize>;

  // Reads the connection's latest error, so it has to be called before another SQLite call on db_
  // replaces it.
  [[noreturn]] void Fail() const { throw std::runtime_error(std::string("sqlite3: ") + sqlite3_errmsg(db_)); }

  Statement Prepare(const std::string& sql) const {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()), &statement, nullptr) != SQLITE_OK) Fail();
    return Statement(statement);
  }

  // Returns only SQLITE_ROW or SQLITE_DONE and throws on everything else, which lets the loop in
  // Read treat any other result than a row as the end.
  int Step(sqlite3_stmt* statement) const {
    const int result = sqlite3_step(statement);
    if (result != SQLITE_ROW && result != SQLITE_DONE) Fail();
    return result;
  }

  // One step completes a statement that yields no rows. The temporary Statement lives until the
  // end of the full expression, so it is finalized after that step, even when it throws.
  void Run(const std::string& sql) const { Step(Prepare(sql).get()); }

  void Rewrite(const TableRows& rows) const {
    Run("DELETE FROM \"" + rows.table + "\"");
    const Statement insert = Prepare(InsertStatement(rows, '"'));
    for (const std::vector<ClientValue>& row : rows.rows) {
      // SQLite numbers parameters from 1, so the value at index 0 goes to parameter 1.
      for (int at = 0; at < static_cast<int>(row.size()); ++at) Bind(insert.get(), at + 1, row[at]);
      if (Step(insert.get()) != SQLITE_DONE) Fail();
      // A statement that has run must be reset before new values can be bound to it for the next
      // row.
      sqlite3_reset(insert.get());
    }
  }

  static ClientValue ValueOf(sqlite3_stmt* statement, int column) {
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_NULL: return std::monostate{};
    case SQLITE_INTEGER: return int64_t{sqlite3_column_int64(statement, column)};
    case SQLITE_FLOAT: return sqlite3_column_double(statement, column);
    default:
      // The byte count is passed along so that text containing zero bytes is not cut short.
      return std::string(reinterpret_cast<const char*>(sqlite3_column_text(statement, column)),
                         static_cast<size_t>(sqlite3_column_bytes(statement, column)));
    }
  }

  void Bind(sqlite3_stmt* statement, int index, const ClientValue& value) const {
    const int result = std::visit(
        [&](const auto& held) {
          using Held = std::decay_t<decltype(held)>;
          if constexpr (std::is_same_v<Held, std::monostate>) return sqlite3_bind_null(statement, index);
          else if constexpr (std::is_same_v<Held, int64_t>) return sqlite3_bind_int64(statement, index, held);
          else if constexpr (std::is_same_v<Held, double>) return sqlite3_bind_double(statement, index, held);
          else return sqlite3_bind_text(statement, index, held.data(), static_cast<int>(held.size()), SQLITE_STATIC);
        },
        value);
    if (result != SQLITE_OK) Fail();
  }

  sqlite3* db_ = nullptr;
};

class MariaDB final : public DatabaseClient {
public:
  MariaDB(int port, const std::string& database) : mysql_(mysql_init(nullptr)) {
    if (mysql_ == nullptr) throw std::runtime_error("MariaDB: out of memory");
    // The character set has to be chosen before connecting, because it is negotiated during the
    // handshake.
    mysql_optionsv(mysql_, MYSQL_SET_CHARSET_NAME, "utf8mb4");
    // The numeric loopback address makes the client use TCP, so the port counts; the name
    // localhost could select a Unix socket instead.
    if (mysql_real_connect(mysql_, "127.0.0.1", "root", "", database.c_str(), static_cast<unsigned>(port), nullptr,
                           0) == nullptr) {
      const std::string message = mysql_error(mysql_);
      mysql_close(mysql_);
      throw std::runtime_error("MariaDB: cannot connect to port " + std::to_string(port) + ": " + message);
    }
  }
  MariaDB(const MariaDB&) = delete;
  MariaDB& operator=(const MariaDB&) = delete;
  ~MariaDB() override { mysql_close(mysql_); }

  TableRows Read(const std::string& table) override {
    Run("SELECT * FROM `" + table + "`");
    // Fetches the complete result to the client, which leaves the connection free for the next
    // statement.
    const std::unique_ptr<MYSQL_RES, FreeResult> result(mysql_store_result(mysql_));
    if (!result) Fail(mysql_error(mysql_));
    TableRows read;
    read.table = table;
    const unsigned count = mysql_num_fields(result.get());
    const MYSQL_FIELD* fields = mysql_fetch_fields(result.get());
    for (unsigned column = 0; column < count; ++column) read.columns.emplace_back(fields[column].name);
    while (const MYSQL_ROW values = mysql_fetch_row(result.get())) {
      // The lengths belong to the row just fetched, so they are asked for again after every fetch.
      const unsigned long* lengths = mysql_fetch_lengths(result.get());
      std::vector<ClientValue>& row = read.rows.emplace_back();
      for (unsigned column = 0; column < count; ++column)
        row.push_back(ValueOf(fields[column], values[column], lengths[column]));
    }
    return read;
  }

  void ReplaceTogether(std::span<const TableRows> tables) override {
    Run("START TRANSACTION");
    for (const TableRows& rows : tables) Rewrite(rows);
    Run("COMMIT");
  }

private:
  struct FreeResult {
    void operator()(MYSQL_RES* result) const { mysql_free_result(result); }
  };
  struct CloseStatement {
    void operator()(MYSQL_STMT* statement) const { mysql_stmt_close(statement); }
  };

  // Needs rows with no more values than there are columns, because binds has one slot per column.
  // DELETE keeps the transaction open, whereas TRUNCATE would commit it implicitly.
  void Rewrite(const TableRows& rows) const {
    Run("DELETE FROM `" + rows.table + "`");
    const std::unique_ptr<MYSQL_STMT, CloseStatement> insert(mysql_stmt_init(mysql_));
    const std::string sql = InsertStatement(rows, '`');
    if (!insert || mysql_stmt_prepare(insert.get(), sql.data(), sql.size()) != 0) Fail(mysql_error(mysql_));
    std::vector<MYSQL_BIND> binds(rows.columns.size());
    for (const std::vector<ClientValue>& row : rows.rows) {
      for (size_t at = 0; at < row.size(); ++at) binds[at] = BindOf(row[at]);
      // Binding is repeated for each row because the buffers point at that row's own values, which
      // are read during execute.
      if (mysql_stmt_bind_param(insert.get(), binds.data()) || mysql_stmt_execute(insert.get()) != 0)
        Fail(mysql_stmt_error(insert.get()));
    }
  }

  // Takes the message as an argument because connection and statement errors are kept in separate
  // places.
  [[noreturn]] static void Fail(const char* message) { throw std::runtime_error(std::string("MariaDB: ") + message); }

  void Run(const std::string& sql) const {
    if (mysql_real_query(mysql_, sql.data(), sql.size()) != 0) Fail(mysql_error(mysql_));
  }

  // The text protocol gives every value as text: whole numbers and reals are
  // read back into numbers, so that the floor binds what the export bound.
  static ClientValue ValueOf(const MYSQL_FIELD& field, const char* text, unsigned long length) {
    // A null pointer means SQL NULL, while an empty string arrives as a non-null pointer with
    // length 0.
    if (text == nullptr) return std::monostate{};
    switch (field.type) {
    case MYSQL_TYPE_TINY:
    case MYSQL_TYPE_SHORT:
    case MYSQL_TYPE_INT24:
    case MYSQL_TYPE_LONG:
    case MYSQL_TYPE_LONGLONG: return int64_t{std::strtoll(text, nullptr, 10)};
    case MYSQL_TYPE_FLOAT:
    case MYSQL_TYPE_DOUBLE: return std::strtod(text, nullptr);
    // Other types keep the server's text, so a DECIMAL 1.50 stays "1.50" instead of being rounded
    // to a double.
    default: return std::string(text, length);
    }
  }

  // The client reads input parameters and never writes them, so a bind may
  // point into the rows kept for every iteration.
  static MYSQL_BIND BindOf(const ClientValue& value) {
    // Zeroing matters: is_unsigned stays off, so integers go out signed, and with no length
    // pointer the client uses buffer_length.
    MYSQL_BIND bind{};
    std::visit(
        [&](const auto& held) {
          using Held = std::decay_t<decltype(held)>;
          if constexpr (std::is_same_v<Held, std::monostate>) {
            bind.buffer_type = MYSQL_TYPE_NULL;
          } else if constexpr (std::is_same_v<Held, int64_t>) {
            bind.buffer_type = MYSQL_TYPE_LONGLONG;
            // held refers to the value inside the caller's variant, not to a copy, so the pointer
            // outlives this function but not that variant.
            bind.buffer = const_cast<int64_t*>(&held);
          } else if constexpr (std::is_same_v<Held, double>) {
            bind.buffer_type = MYSQL_TYPE_DOUBLE;
            bind.buffer = const_cast<double*>(&held);
          } else {
            bind.buffer_type = MYSQL_TYPE_STRING;
            bind.buffer = const_cast<char*>(held.data());
            bind.buffer_length = held.size();
          }
        },
        value);
    return bind;
  }

  MYSQL* mysql_;
};

}  // namespace

// Opens the file at once, so a failure throws here and not at the first Read.
std::unique_ptr<DatabaseClient> SqliteClient(const std::filesystem::path& file) {
  return std::make_unique<Sqlite>(file);
}

// Connects before returning, so the server must already be listening on the port and the database
// must exist.
std::unique_ptr<DatabaseClient> MariaDBClient(int port, const std::string& database) {
  return std::make_unique<MariaDB>(port, database);
}

}  // namespace pellamor::bench_support
