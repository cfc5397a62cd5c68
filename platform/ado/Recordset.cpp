#include "platform/ado/Recordset.h"

#include <algorithm>

#include "platform/ado/Backend.h"
#include "platform/ado/Errors.h"
#include "platform/ado/Values.h"
#include "platform/automation/ComError.h"
#include "platform/automation/Text.h"

namespace pellamor::ado {
namespace {

using automation::ComError;
using automation::New;
using automation::Ref;
using automation::Variant;

constexpr const char* kSource = "ADODB.Recordset";

ComError UnknownField(std::string_view what) {
  return ComError(errors::UnknownField, "ADODB.Fields",
                  "Item cannot be found in the collection corresponding to the requested name or ordinal: " +
                      std::string(what));
}

// The one table that every column comes from; empty when there is none.
std::string TableOfAll(const std::vector<ColumnInfo>& columns) {
  if (columns.empty()) return {};
  for (const ColumnInfo& column : columns) {
    if (column.table.empty() || !automation::EqualsNoCase(column.table, columns.front().table)) return {};
  }
  return columns.front().table;
}

}  // namespace

const std::string& Field::Name() const { return Owner().Column(column_).name; }
DataType Field::Type() const { return Owner().Column(column_).type.type; }
int32_t Field::DefinedSize() const { return Owner().Column(column_).type.definedSize; }
Variant Field::Value() const { return Owner().Cell(column_); }

void Field::SetValue(const Variant& value) {
  Recordset& owner = Owner();
  if (!owner.newRow_) throw ComError(errors::NotUpdatable, kSource, "Only a new row added with AddNew takes values.");
  (*owner.newRow_)[static_cast<size_t>(column_)] = ColumnValue(owner.Column(column_), value);
  owner.given_[static_cast<size_t>(column_)] = true;
}

Recordset& Field::Owner() const {
  if (recordset_ == nullptr || !recordset_->connection_)
    throw ComError(errors::ObjectClosed, kSource, "Operation is not allowed when the object is closed.");
  return *recordset_;
}

Ref<Field> Fields::Item(int32_t index) const {
  if (index < 0 || index >= Count()) throw UnknownField(std::to_string(index));
  return fields_[static_cast<size_t>(index)];
}

Ref<Field> Fields::Item(std::string_view name) const {
  for (const Ref<Field>& field : fields_) {
    if (automation::EqualsNoCase(field->Name(), name)) return field;
  }
  throw UnknownField(automation::Quoted(name));
}

Recordset::Recordset() : fields_(New<Fields>()) {}

Recordset::~Recordset() { Forget(); }

void Recordset::Open(std::string_view sql, const Ref<Connection>& connection, CursorType, LockType lock,
                     std::span<const Variant> values) {
  if (connection_) throw ComError(errors::ObjectOpen, kSource, "Operation is not allowed when the object is open.");
  if (!connection) throw ComError(errors::ObjectClosed, kSource, "The recordset has no connection.");
  ResultSet result = connection->Query(sql, values);
  Forget();
  columns_ = std::move(result.columns);
  rows_ = std::move(result.rows);
  position_ = 0;
  lock_ = lock;
  connection_ = connection;
  fields_ = New<Fields>();
  for (int32_t i = 0; i < static_cast<int32_t>(columns_.size()); ++i) fields_->fields_.push_back(New<Field>(*this, i));
}

void Recordset::Close() {
  Opened();
  Forget();
  connection_ = nullptr;
  columns_.clear();
  rows_.clear();
}

void Recordset::Forget() {
  newRow_.reset();
  for (const Ref<Field>& field : fields_->fields_) field->recordset_ = nullptr;
}

Connection& Recordset::Opened() const {
  if (!connection_) throw ComError(errors::ObjectClosed, kSource, "Operation is not allowed when the object is closed.");
  return *connection_;
}

bool Recordset::Bof() const {
  Opened();
  return rows_.empty();
}

bool Recordset::Eof() const {
  Opened();
  return position_ >= rows_.size();
}

void Recordset::MoveFirst() {
  Opened();
  Update();
  position_ = 0;
}

void Recordset::MoveNext() {
  if (Eof()) throw ComError(errors::NoCurrentRecord, kSource, "Either BOF or EOF is True, or the current record has been deleted.");
  Update();
  ++position_;
}

int32_t Recordset::RecordCount() const {
  Opened();
  return static_cast<int32_t>(rows_.size());
}

Variant& Recordset::Cell(int32_t column) {
  if (newRow_) return (*newRow_)[static_cast<size_t>(column)];
  if (position_ >= rows_.size())
    throw ComError(errors::NoCurrentRecord, kSource, "Either BOF or EOF is True, or the current record has been deleted.");
  return rows_[position_][static_cast<size_t>(column)];
}

void Recordset::AddNew() {
  Opened();
  if (lock_ == LockType::ReadOnly || TableOfAll(columns_).empty())
    throw ComError(errors::NotUpdatable, kSource, "Current Recordset does not support updating.");
  Update();
  newRow_.emplace(columns_.size(), Variant::Null());
  given_.assign(columns_.size(), false);
}

void Recordset::Update() {
  Connection& connection = Opened();
  if (!newRow_) return;
  std::string names;
  std::string placeholders;
  std::vector<Variant> values;
  const bool anyGiven = std::find(given_.begin(), given_.end(), true) != given_.end();
  for (size_t i = 0; i < columns_.size(); ++i) {
    if (anyGiven && !given_[i]) continue;
    names += (values.empty() ? "" : ", ") + connection.QuotedName(columns_[i].tableColumn);
    placeholders += values.empty() ? "?" : ", ?";
    values.push_back((*newRow_)[i]);
  }
  connection.Execute("INSERT INTO " + connection.QuotedName(TableOfAll(columns_)) + " (" + names + ") VALUES (" +
                         placeholders + ")",
                     values);
  // The saved row becomes the current one, as after ADO's Update.
  rows_.push_back(std::move(*newRow_));
  newRow_.reset();
  position_ = rows_.size() - 1;
}

}  // namespace pellamor::ado
