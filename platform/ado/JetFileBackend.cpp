// The Jet files of the export are SQLite files whose tables declare Jet's
// types; the types are read back from the declarations, so a column's ADO
// type and size are known even when a query returns no row.
#include <algorithm>
#include <charconv>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "platform/ado/Backend.h"
#include "platform/ado/Errors.h"
#include "platform/ado/Values.h"
#include "platform/automation/ComError.h"
#include "platform/automation/Text.h"
#include "platform/sqlite/Sqlite.h"

namespace pellamor::ado {
namespace {

using automation::ComError;
using automation::Variant;
using automation::VarType;

constexpr const char* kSource = "Microsoft JET Database Engine";

// SQLite tells its failures apart only by their text.
ComError Translated(const sqlite::DatabaseError& error) {
  const std::string_view text = error.what();
  int32_t number = errors::CommandFailed;
  if (dynamic_cast<const sqlite::ConstraintViolation*>(&error) != nullptr)
    number = errors::IntegrityViolation;
  else if (text.find("no such table") != std::string_view::npos)
    number = errors::NoSuchTable;
  else if (text.find("no such column") != std::string_view::npos ||
           text.find("has no column named") != std::string_view::npos)
    number = errors::UnknownName;
  return ComError(number, kSource, std::string(text));
}

// The value of a default's text (as the table declares it) when that is
// the value a bound parameter gives the row too, whatever the column's
// affinity makes of it: NULL, a whole number of a Long, text in single
// quotes. A number with a fraction is not: the column's affinity may keep
// the text of either form.
std::optional<Variant> ConstantOf(std::string_view text) {
  if (automation::EqualsNoCase(text, "NULL")) return Variant::Null();
  if (text.size() >= 2 && text.front() == '\'' && text.back() == '\'') {
    const std::string quoted(text.substr(1, text.size() - 2));
    const std::string unquoted = automation::Replace(quoted, "''", "'");
    // A lone quote would have ended the literal: the text is no literal.
    if (automation::Replace(unquoted, "'", "''") != quoted) return std::nullopt;
    return Variant(unquoted);
  }
  const std::string_view digits = text.starts_with('+') || text.starts_with('-') ? text.substr(1) : text;
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
  int32_t number = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return Variant(text.starts_with('-') ? -number : number);
}

// A column that no table declares (count(*), an expression) takes the type
// of what its first row holds.
ColumnType UndeclaredType(const sqlite::Statement& statement, int column, bool hasRow) {
  if (hasRow && statement.HoldsInteger(column)) return {DataType::Integer, 4};
  return {DataType::VarWChar, 255};
}

class JetFileBackend final : public Backend {
public:
  explicit JetFileBackend(const std::filesystem::path& file) : db_(Opened(file)) {}

  Engine Kind() const override { return Engine::JetFile; }

  ResultSet Query(std::string_view sql, std::span<const Variant> values) override {
    try {
      const sqlite::CachedStatement statement(StatementFor(sql));
      Bind(*statement, values);
      bool hasRow = statement->Step();
      ResultSet result;
      for (int i = 0; i < statement->ColumnCount(); ++i) {
        const auto declared = ColumnTypeOfDeclared(statement->DeclaredType(i));
        result.columns.push_back({statement->ColumnName(i), statement->TableOf(i), statement->ColumnOfTable(i),
                                  declared ? *declared : UndeclaredType(*statement, i, hasRow)});
      }
      for (; hasRow; hasRow = statement->Step()) {
        std::vector<Variant> row;
        row.reserve(result.columns.size());
        for (int i = 0; i < statement->ColumnCount(); ++i) {
          row.push_back(statement->IsNull(i) ? Variant::Null()
                                             : CellValue(result.columns[i].type, statement->Text(i)));
        }
        result.rows.push_back(std::move(row));
      }
      return result;
    } catch (const sqlite::DatabaseError& error) {
      throw Translated(error);
    }
  }

  int64_t Execute(std::string_view sql, std::span<const Variant> values, int32_t) override {
    try {
      const sqlite::CachedStatement statement(StatementFor(sql));
      Bind(*statement, values);
      statement->Run();
      return db_.Changes();
    } catch (const sqlite::DatabaseError& error) {
      throw Translated(error);
    }
  }

  std::vector<ColumnDefault> ConstantDefaults(std::string_view table) override {
    try {
      auto statement = db_.Cached("SELECT name, type, dflt_value, pk FROM pragma_table_info(?)");
      statement->Bind(1, table);
      std::vector<ColumnDefault> defaults;
      while (statement->Step()) {
        // The table's integer key is the row's number, which SQLite chooses.
        if (statement->Integer(3) != 0 && automation::EqualsNoCase(statement->Text(1), "INTEGER")) continue;
        const auto value = statement->IsNull(2) ? Variant::Null() : ConstantOf(statement->Text(2));
        if (value) defaults.push_back({statement->Text(0), *value});
      }
      return defaults;
    } catch (const sqlite::DatabaseError& error) {
      throw Translated(error);
    }
  }

  void Begin() override { Run("BEGIN"); }
  void Commit() override { Run("COMMIT"); }
  void Rollback() override { Run("ROLLBACK"); }

private:
  // The statement comes from the connection's cache with its bindings
  // cleared, every parameter Null: a Null or Empty value is left unbound.
  // Text is bound without a copy: a string value where it is, the text made
  // for any other kept until the statement is used again.
  void Bind(sqlite::Statement& statement, std::span<const Variant> values) {
    madeTexts_.clear();
    // Never grown while bound, so that no kept text moves.
    madeTexts_.reserve(values.size());
    const auto bindMade = [&](int index, std::string text) {
      statement.BindUncopied(index, madeTexts_.emplace_back(std::move(text)));
    };
    int index = 1;
    for (const Variant& value : values) {
      switch (value.Type()) {
      case VarType::Empty:
      case VarType::Null:
        break;
      case VarType::Boolean:
        statement.Bind(index, int64_t{value.AsBool() ? 1 : 0});
        break;
      case VarType::Integer:
      case VarType::Long:
        statement.Bind(index, int64_t{value.ToLong()});
        break;
      case VarType::Single:
      case VarType::Double:
        statement.BindReal(index, value.ToDouble());
        break;
      case VarType::Currency:
        bindMade(index, value.AsCurrency().ToString());
        break;
      case VarType::Date:
        bindMade(index, IsoDateTime(value.AsDate()));
        break;
      case VarType::String:
        statement.BindUncopied(index, value.AsString());
        break;
      default:
        bindMade(index, value.ToString());
        break;
      }
      ++index;
    }
  }

  // An empty file becomes a database here, which holds what is exported to
  // it (customers' personal data): readable by its owner alone, as every
  // database file this system makes, whatever the permissions the empty file
  // was made with. A database that is there keeps the permissions its owner
  // gave it.
  static sqlite::Database Opened(const std::filesystem::path& file) {
    std::error_code unknown;
    if (!std::filesystem::is_regular_file(file, unknown))
      throw ComError(errors::CannotConnect, kSource, "Could not find file '" + file.string() + "'.");
    if (std::filesystem::file_size(file, unknown) == 0 && !unknown)
      std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                                   unknown);
    try {
      return sqlite::Database(file, sqlite::OpenMode::ExistingOnly);
    } catch (const sqlite::DatabaseError& error) {
      throw ComError(errors::CannotConnect, kSource, error.what());
    }
  }

  // The statement for sql: one of the last few calls' again when sql is its
  // text (a recordset sends one insert for row after row, and an export
  // writes the rows of a few tables in turn), found by comparing the text
  // instead of rewriting it in SQLite's dialect and hashing it. The
  // connection's cache keeps every statement it prepared where it is.
  sqlite::Statement& StatementFor(std::string_view sql) {
    const auto found =
        std::find_if(recent_.begin(), recent_.end(), [&](const RecentStatement& recent) { return recent.text == sql; });
    if (found != recent_.end()) {
      std::rotate(recent_.begin(), found, found + 1);
    } else {
      if (recent_.size() == kRecentStatements) recent_.pop_back();
      recent_.insert(recent_.begin(), {std::string(sql), &*db_.Cached(FromJetDialect(sql))});
    }
    return *recent_.front().statement;
  }

  void Run(std::string_view sql) {
    try {
      db_.Execute(sql);
    } catch (const sqlite::DatabaseError& error) {
      throw Translated(error);
    }
  }

  sqlite::Database db_;
  std::vector<std::string> madeTexts_;
  struct RecentStatement {
    std::string text;
    sqlite::Statement* statement;
  };
  static constexpr size_t kRecentStatements = 4;
  // The latest first.
  std::vector<RecentStatement> recent_;
};

}  // namespace

std::unique_ptr<Backend> OpenJetFile(const std::filesystem::path& file) {
  return std::make_unique<JetFileBackend>(file);
}

}  // namespace pellamor::ado
