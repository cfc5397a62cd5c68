// The MySQL connections of the export go to a MariaDB (or MySQL) server
// through MariaDB's client library. Statements with values are prepared once
// per text and kept; every result is read whole before the call returns.
// A query for no row ("... LIMIT 0"), which only learns a table's columns,
// is answered from the columns kept for its text: the export opens one for
// every row it adds, and each would otherwise cost a round trip.
#include <mysql.h>
#include <mysqld_error.h>
#include <errmsg.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <unordered_map>

#include "platform/ado/Backend.h"
#include "platform/ado/Errors.h"
#include "platform/ado/Values.h"
#include "platform/automation/ComError.h"
#include "platform/automation/Text.h"

namespace pellamor::ado {
namespace {

using automation::ComError;
using automation::Variant;
using automation::VarType;

constexpr const char* kSource = "MySQL";
// A change counts the rows it found, also those that already held the new
// values, as Jet counts them: a recordset's saved change tells by that count
// whether it found its row.
constexpr unsigned long kCountRowsFound = CLIENT_FOUND_ROWS;

int32_t NumberOf(unsigned serverError) {
  switch (serverError) {
  case ER_NO_SUCH_TABLE:
    return errors::NoSuchTable;
  case ER_BAD_FIELD_ERROR:
    return errors::UnknownName;
  case CR_SERVER_LOST:
  case CR_SERVER_GONE_ERROR:
    return errors::ConnectionLost;
  case ER_DATA_TOO_LONG:
  case ER_TRUNCATED_WRONG_VALUE:
  case ER_TRUNCATED_WRONG_VALUE_FOR_FIELD:
  case ER_WARN_DATA_OUT_OF_RANGE:
    return errors::BadValue;
  case ER_DUP_ENTRY:
  case ER_BAD_NULL_ERROR:
  case ER_NO_REFERENCED_ROW_2:
  case ER_ROW_IS_REFERENCED_2:
    return errors::IntegrityViolation;
  case ER_STATEMENT_TIMEOUT:
    return errors::Timeout;
  default:
    return errors::CommandFailed;
  }
}

// A lost connection says so in the words that callers look for, whatever
// the client library's own text.
ComError Failure(unsigned serverError, const char* message) {
  const int32_t number = NumberOf(serverError);
  std::string description = message;
  if (number == errors::ConnectionLost) description = std::string(errors::ConnectionLostText) + " (" + message + ")";
  return ComError(number, kSource, description);
}

// The ADO type of a result column, its size in characters for text.
ColumnType TypeOf(const MYSQL_FIELD& field) {
  switch (field.type) {
  case MYSQL_TYPE_TINY:
    if (field.length == 1) return {DataType::Boolean, 2};
    return {DataType::SmallInt, 2};
  case MYSQL_TYPE_SHORT:
    return {DataType::SmallInt, 2};
  case MYSQL_TYPE_LONG:
  case MYSQL_TYPE_INT24:
    return {DataType::Integer, 4};
  case MYSQL_TYPE_LONGLONG:
    return {DataType::BigInt, 8};
  case MYSQL_TYPE_FLOAT:
  case MYSQL_TYPE_DOUBLE:
    return {DataType::Double, 8};
  case MYSQL_TYPE_DECIMAL:
  case MYSQL_TYPE_NEWDECIMAL:
    if (field.decimals == 4) return {DataType::Currency, 8};
    return {DataType::Double, 8};
  case MYSQL_TYPE_DATE:
  case MYSQL_TYPE_DATETIME:
  case MYSQL_TYPE_TIMESTAMP:
    return {DataType::Date, 8};
  default:
    break;
  }
  const MARIADB_CHARSET_INFO* charset = mariadb_get_charset_by_nr(field.charsetnr);
  const unsigned long bytesPerCharacter = charset != nullptr && charset->char_maxlen > 0 ? charset->char_maxlen : 1;
  const unsigned long characters = field.length / bytesPerCharacter;
  const bool isLong = field.type == MYSQL_TYPE_BLOB || field.type == MYSQL_TYPE_MEDIUM_BLOB ||
                      field.type == MYSQL_TYPE_LONG_BLOB || field.type == MYSQL_TYPE_TINY_BLOB;
  if (isLong) return {DataType::LongVarChar, static_cast<int32_t>(std::min<unsigned long>(characters, INT32_MAX))};
  return {DataType::VarWChar, static_cast<int32_t>(characters)};
}

std::vector<ColumnInfo> ColumnsOf(MYSQL_RES* metadata) {
  std::vector<ColumnInfo> columns;
  const unsigned count = mysql_num_fields(metadata);
  const MYSQL_FIELD* fields = mysql_fetch_fields(metadata);
  for (unsigned i = 0; i < count; ++i)
    columns.push_back({fields[i].name, fields[i].org_table, fields[i].org_name, TypeOf(fields[i])});
  return columns;
}

// Whether sql begins with keyword, in any case, after leading blanks.
bool BeginsWith(std::string_view sql, std::string_view keyword) {
  const size_t start = sql.find_first_not_of(" \t\r\n");
  if (start == std::string_view::npos || sql.size() - start < keyword.size()) return false;
  return automation::EqualsNoCase(sql.substr(start, keyword.size()), keyword);
}

// A query that can return no row: it asks only for the columns.
bool AsksForColumnsOnly(std::string_view sql) {
  const size_t end = sql.find_last_not_of(" \t\r\n;");
  if (end == std::string_view::npos) return false;
  constexpr std::string_view kNoRow = " LIMIT 0";
  const std::string_view body = sql.substr(0, end + 1);
  return BeginsWith(body, "SELECT") && body.size() > kNoRow.size() &&
         automation::EqualsNoCase(body.substr(body.size() - kNoRow.size()), kNoRow);
}

// A statement that changes rows, or reads them, leaves every table's columns
// as they were; anything else (ALTER, CREATE, DROP ...) may change them.
bool KeepsColumns(std::string_view sql) {
  for (std::string_view keyword : {"SELECT", "INSERT", "UPDATE", "DELETE"})
    if (BeginsWith(sql, keyword)) return true;
  return false;
}

// The value that a column left out of a new row takes, from what the
// server's information_schema says of it, when a bound value gives the row
// the same: Null for a column that takes Null and has no default (one that
// refuses Null refuses a missing value with another error), a whole number
// of a Long for a whole-number column, the number of a decimal column as
// text, and for a text or date column text in quotes without an escape,
// which is how MariaDB shows a text default (MySQL shows it unquoted, the
// same as the default NULL, so there a text column is left out). A column
// with something extra (an autoincrement key, a generated column, a default
// made on insert) or any other default is left out.
std::optional<Variant> DefaultOf(const Variant& declared, std::string_view nullable, std::string_view dataType,
                                 std::string_view extra, bool quotesText) {
  if (!extra.empty()) return std::nullopt;
  if (declared.IsNull() || (quotesText && declared.AsString() == "NULL")) {
    if (nullable == "YES") return Variant::Null();
    return std::nullopt;
  }
  const std::string& text = declared.AsString();
  const auto typeIsOneOf = [&](std::initializer_list<std::string_view> types) {
    return std::any_of(types.begin(), types.end(),
                       [&](std::string_view type) { return automation::EqualsNoCase(dataType, type); });
  };
  if (typeIsOneOf({"tinyint", "smallint", "mediumint", "int", "bigint"})) {
    int32_t number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error == std::errc() && end == text.data() + text.size()) return Variant(number);
    return std::nullopt;
  }
  if (typeIsOneOf({"decimal"}) && !text.empty() && text.find_first_not_of("-0123456789.") == std::string::npos)
    return Variant(text);
  const bool quoted = text.size() >= 2 && text.front() == '\'' && text.back() == '\'' &&
                      text.find_first_of("'\\", 1) == text.size() - 1;
  if (quotesText && quoted &&
      typeIsOneOf({"char", "varchar", "tinytext", "text", "mediumtext", "longtext", "date", "datetime"}))
    return Variant(text.substr(1, text.size() - 2));
  return std::nullopt;
}

struct ResultFree {
  void operator()(MYSQL_RES* result) const { mysql_free_result(result); }
};
using Result = std::unique_ptr<MYSQL_RES, ResultFree>;

// The values of one statement, each as the server reads the column's type
// from it: numbers as numbers, an amount and a date as text.
class Parameters {
public:
  explicit Parameters(std::span<const Variant> values)
      : binds_(values.size()), texts_(values.size()), numbers_(values.size()) {
    for (size_t i = 0; i < values.size(); ++i) Set(binds_[i], texts_[i], numbers_[i], values[i]);
  }
  MYSQL_BIND* Binds() { return binds_.empty() ? nullptr : binds_.data(); }

private:
  union Number {
    long long integer;
    double real;
  };

  void Set(MYSQL_BIND& bind, std::string& text, Number& number, const Variant& value) {
    switch (value.Type()) {
    case VarType::Empty:
    case VarType::Null:
      bind.buffer_type = MYSQL_TYPE_NULL;
      return;
    case VarType::Boolean:
    case VarType::Integer:
    case VarType::Long:
      number.integer = value.Type() == VarType::Boolean ? (value.AsBool() ? 1 : 0) : value.ToLong();
      bind.buffer_type = MYSQL_TYPE_LONGLONG;
      bind.buffer = &number.integer;
      return;
    case VarType::Single:
    case VarType::Double:
      number.real = value.ToDouble();
      bind.buffer_type = MYSQL_TYPE_DOUBLE;
      bind.buffer = &number.real;
      return;
    case VarType::Currency:
      text = value.AsCurrency().ToString();
      break;
    case VarType::Date:
      text = IsoDateTime(value.AsDate());
      break;
    case VarType::String:
      // The value stays where it is until the statement has run; the
      // client library only reads it.
      SetText(bind, value.AsString());
      return;
    default:
      text = value.ToString();
      break;
    }
    SetText(bind, text);
  }

  static void SetText(MYSQL_BIND& bind, const std::string& text) {
    bind.buffer_type = MYSQL_TYPE_STRING;
    bind.buffer = const_cast<char*>(text.data());
    bind.buffer_length = text.size();
  }

  std::vector<MYSQL_BIND> binds_;
  std::vector<std::string> texts_;
  std::vector<Number> numbers_;
};

class MySqlServerBackend final : public Backend {
public:
  explicit MySqlServerBackend(const ServerAddress& address) : mysql_(mysql_init(nullptr)) {
    if (mysql_ == nullptr) throw ComError(errors::CannotConnect, kSource, "out of memory");
    mysql_optionsv(mysql_, MYSQL_SET_CHARSET_NAME, "utf8mb4");
    const unsigned connectSeconds = 10;
    mysql_optionsv(mysql_, MYSQL_OPT_CONNECT_TIMEOUT, &connectSeconds);
    // A server that stops answering ends the statement as a lost connection.
    mysql_optionsv(mysql_, MYSQL_OPT_READ_TIMEOUT, &address.readTimeoutSeconds);
    mysql_optionsv(mysql_, MYSQL_OPT_WRITE_TIMEOUT, &address.writeTimeoutSeconds);
    if (mysql_real_connect(mysql_, address.host.c_str(), address.user.c_str(), address.password.c_str(),
                           address.database.empty() ? nullptr : address.database.c_str(), address.port, nullptr,
                           kCountRowsFound) == nullptr) {
      const std::string message = mysql_error(mysql_);
      mysql_close(mysql_);
      throw ComError(errors::CannotConnect, kSource, message);
    }
    // A value that a column cannot take is refused, as Jet refuses it,
    // never cut or replaced by the server.
    Run("SET SESSION sql_mode = 'STRICT_ALL_TABLES,NO_ENGINE_SUBSTITUTION'");
    isMariaDb_ = std::string_view(mysql_get_server_info(mysql_)).find("MariaDB") != std::string_view::npos;
  }

  ~MySqlServerBackend() override {
    for (auto& [text, statement] : statements_) mysql_stmt_close(statement);
    mysql_close(mysql_);
  }

  Engine Kind() const override { return Engine::MySql; }

  ResultSet Query(std::string_view sql, std::span<const Variant> values) override {
    if (!KeepsColumns(sql)) columnsOnly_.clear();
    if (values.empty() && AsksForColumnsOnly(sql)) return ColumnsOnly(sql);
    if (values.empty()) {
      Run(sql);
      const Result result = StoredResult();
      return result ? TextRows(result.get()) : ResultSet{};
    }
    MYSQL_STMT* statement = Prepared(sql, values);
    Result metadata(mysql_stmt_result_metadata(statement));
    if (!metadata) return {};
    return BinaryRows(statement, metadata.get());
  }

  int64_t Execute(std::string_view sql, std::span<const Variant> values, int32_t timeoutSeconds) override {
    if (!KeepsColumns(sql)) columnsOnly_.clear();
    const std::string text = timeoutSeconds > 0 ? "SET STATEMENT max_statement_time=" +
                                                      std::to_string(timeoutSeconds) + " FOR " + std::string(sql)
                                                : std::string(sql);
    if (values.empty()) {
      Run(text);
      StoredResult();
      return static_cast<int64_t>(mysql_affected_rows(mysql_));
    }
    MYSQL_STMT* statement = Prepared(text, values);
    return static_cast<int64_t>(mysql_stmt_affected_rows(statement));
  }

  std::vector<ColumnDefault> ConstantDefaults(std::string_view table) override {
    const std::vector<Variant> name{Variant(std::string(table))};
    const ResultSet columns = Query(
        "SELECT COLUMN_NAME, COLUMN_DEFAULT, IS_NULLABLE, DATA_TYPE, EXTRA FROM information_schema.COLUMNS "
        "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = ?",
        name);
    std::vector<ColumnDefault> defaults;
    for (const std::vector<Variant>& column : columns.rows) {
      if (const auto value = DefaultOf(column[1], column[2].ToString(), column[3].ToString(), column[4].ToString(),
                                       isMariaDb_))
        defaults.push_back({column[0].ToString(), *value});
    }
    return defaults;
  }

  void Begin() override { Run("START TRANSACTION"); }
  void Commit() override { Run("COMMIT"); }
  void Rollback() override { Run("ROLLBACK"); }

private:
  void Run(std::string_view sql) {
    if (mysql_real_query(mysql_, sql.data(), sql.size()) != 0)
      throw Failure(mysql_errno(mysql_), mysql_error(mysql_));
  }

  // The rows of the statement just run, none for a statement without; a
  // failure while they arrive (a time limit reached, a lost connection) is
  // the statement's.
  Result StoredResult() {
    Result result(mysql_store_result(mysql_));
    if (!result && mysql_field_count(mysql_) != 0) throw Failure(mysql_errno(mysql_), mysql_error(mysql_));
    return result;
  }

  // The columns of a query for no row, asked of the server the first time.
  ResultSet ColumnsOnly(std::string_view sql) {
    const std::string text(sql);
    auto kept = columnsOnly_.find(text);
    if (kept == columnsOnly_.end()) {
      Run(sql);
      const Result result = StoredResult();
      kept = columnsOnly_.emplace(text, result ? ColumnsOf(result.get()) : std::vector<ColumnInfo>{}).first;
    }
    return {kept->second, {}};
  }

  // The statement for sql, prepared on its first use, run with values.
  MYSQL_STMT* Prepared(std::string_view sql, std::span<const Variant> values) {
    const std::string text(sql);
    auto found = statements_.find(text);
    if (found == statements_.end()) {
      MYSQL_STMT* statement = mysql_stmt_init(mysql_);
      if (statement == nullptr) throw Failure(mysql_errno(mysql_), mysql_error(mysql_));
      if (mysql_stmt_prepare(statement, text.data(), text.size()) != 0) {
        const ComError failure = Failure(mysql_stmt_errno(statement), mysql_stmt_error(statement));
        mysql_stmt_close(statement);
        throw failure;
      }
      found = statements_.emplace(text, statement).first;
    }
    MYSQL_STMT* statement = found->second;
    Parameters parameters(values);
    if (mysql_stmt_bind_param(statement, parameters.Binds()) != 0 || mysql_stmt_execute(statement) != 0)
      throw Failure(mysql_stmt_errno(statement), mysql_stmt_error(statement));
    return statement;
  }

  static ResultSet TextRows(MYSQL_RES* result) {
    ResultSet rows{ColumnsOf(result), {}};
    while (MYSQL_ROW row = mysql_fetch_row(result)) {
      const unsigned long* lengths = mysql_fetch_lengths(result);
      std::vector<Variant> cells;
      for (size_t i = 0; i < rows.columns.size(); ++i) {
        cells.push_back(row[i] == nullptr ? Variant::Null()
                                          : CellValue(rows.columns[i].type, std::string_view(row[i], lengths[i])));
      }
      rows.rows.push_back(std::move(cells));
    }
    return rows;
  }

  // The rows of an executed statement, every cell asked for as text: into
  // a buffer that holds any number or date, and a text longer than that
  // fetched again whole.
  ResultSet BinaryRows(MYSQL_STMT* statement, MYSQL_RES* metadata) {
    constexpr unsigned long kCellBuffer = 64;
    ResultSet rows{ColumnsOf(metadata), {}};
    const size_t count = rows.columns.size();
    std::vector<MYSQL_BIND> binds(count);
    std::vector<unsigned long> lengths(count);
    std::vector<my_bool> nulls(count);
    std::vector<char> buffers(count * kCellBuffer);
    for (size_t i = 0; i < count; ++i) {
      binds[i].buffer_type = MYSQL_TYPE_STRING;
      binds[i].buffer = buffers.data() + i * kCellBuffer;
      binds[i].buffer_length = kCellBuffer;
      binds[i].length = &lengths[i];
      binds[i].is_null = &nulls[i];
    }
    if (mysql_stmt_store_result(statement) != 0 || mysql_stmt_bind_result(statement, binds.data()) != 0)
      throw Failure(mysql_stmt_errno(statement), mysql_stmt_error(statement));
    int fetched;
    while ((fetched = mysql_stmt_fetch(statement)) == 0 || fetched == MYSQL_DATA_TRUNCATED) {
      std::vector<Variant> cells;
      for (size_t i = 0; i < count; ++i) {
        if (nulls[i]) {
          cells.push_back(Variant::Null());
          continue;
        }
        std::string text(buffers.data() + i * kCellBuffer, std::min(lengths[i], kCellBuffer));
        if (lengths[i] > kCellBuffer) {
          text.resize(lengths[i]);
          MYSQL_BIND cell{};
          cell.buffer_type = MYSQL_TYPE_STRING;
          cell.buffer = text.data();
          cell.buffer_length = text.size();
          if (mysql_stmt_fetch_column(statement, &cell, static_cast<unsigned>(i), 0) != 0)
            throw Failure(mysql_stmt_errno(statement), mysql_stmt_error(statement));
        }
        cells.push_back(CellValue(rows.columns[i].type, text));
      }
      rows.rows.push_back(std::move(cells));
    }
    if (fetched != MYSQL_NO_DATA) throw Failure(mysql_stmt_errno(statement), mysql_stmt_error(statement));
    mysql_stmt_free_result(statement);
    return rows;
  }

  MYSQL* mysql_;
  bool isMariaDb_ = false;
  std::unordered_map<std::string, MYSQL_STMT*> statements_;
  std::unordered_map<std::string, std::vector<ColumnInfo>> columnsOnly_;
};

}  // namespace

std::unique_ptr<Backend> OpenMySqlServer(const ServerAddress& address) {
  return std::make_unique<MySqlServerBackend>(address);
}

}  // namespace pellamor::ado
