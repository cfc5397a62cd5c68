// The Jet files of the export are SQLite files whose tables declare Jet's
// types; the types are read back from the declarations, so a column's ADO
// type and size are known even when a query returns no row.
#include <system_error>

#include "platform/ado/Backend.h"
#include "platform/ado/Errors.h"
#include "platform/ado/Values.h"
#include "platform/automation/ComError.h"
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

void Bind(sqlite::Statement& statement, std::span<const Variant> values) {
  int index = 1;
  for (const Variant& value : values) {
    switch (value.Type()) {
    case VarType::Empty:
    case VarType::Null:
      statement.BindNull(index);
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
      statement.Bind(index, value.AsCurrency().ToString());
      break;
    case VarType::Date:
      statement.Bind(index, IsoDateTime(value.AsDate()));
      break;
    case VarType::String:
      statement.Bind(index, value.AsString());
      break;
    default:
      statement.Bind(index, value.ToString());
      break;
    }
    ++index;
  }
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
      auto statement = db_.Cached(FromJetDialect(sql));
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
      auto statement = db_.Cached(FromJetDialect(sql));
      Bind(*statement, values);
      statement->Run();
      return db_.Changes();
    } catch (const sqlite::DatabaseError& error) {
      throw Translated(error);
    }
  }

  void Begin() override { Run("BEGIN"); }
  void Commit() override { Run("COMMIT"); }
  void Rollback() override { Run("ROLLBACK"); }

private:
  static sqlite::Database Opened(const std::filesystem::path& file) {
    std::error_code unknown;
    if (!std::filesystem::is_regular_file(file, unknown))
      throw ComError(errors::CannotConnect, kSource, "Could not find file '" + file.string() + "'.");
    try {
      return sqlite::Database(file, sqlite::OpenMode::ExistingOnly);
    } catch (const sqlite::DatabaseError& error) {
      throw ComError(errors::CannotConnect, kSource, error.what());
    }
  }

  void Run(std::string_view sql) {
    try {
      db_.Execute(sql);
    } catch (const sqlite::DatabaseError& error) {
      throw Translated(error);
    }
  }

  sqlite::Database db_;
};

}  // namespace

std::unique_ptr<Backend> OpenJetFile(const std::filesystem::path& file) {
  return std::make_unique<JetFileBackend>(file);
}

}  // namespace pellamor::ado
