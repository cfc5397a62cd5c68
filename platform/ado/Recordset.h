// ADO's Recordset, Fields and Field as a client-side cursor: a query's rows
// are read whole when it opens, so its count is exact whatever the cursor
// type, and a new row added to a recordset of one table is saved through a
// statement with its values bound.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ado/Connection.h"
#include "platform/ado/Types.h"
#include "platform/automation/Export.h"
#include "platform/automation/Object.h"
#include "platform/automation/Variant.h"

namespace pellamor::ado {

// CursorLocationEnum, CursorTypeEnum and LockTypeEnum. Every cursor reads
// its rows whole (a client cursor); the lock says whether new rows may be
// added.
enum class CursorLocation : int32_t { Server = 2, Client = 3 };
enum class CursorType : int32_t { ForwardOnly = 0, Keyset = 1, Dynamic = 2, Static = 3 };
enum class LockType : int32_t { ReadOnly = 1, Pessimistic = 2, Optimistic = 3, BatchOptimistic = 4 };

class Recordset;
class Fields;

// One column of the recordset's current row, or of the new row being added.
class PELLAMOR_API Field : public automation::Object {
public:
  Field(Recordset& recordset, int32_t column) : recordset_(&recordset), column_(column) {}

  const std::string& Name() const;
  DataType Type() const;
  int32_t DefinedSize() const;
  // errors::NoCurrentRecord at BOF or EOF when no new row is being added.
  automation::Variant Value() const;
  // Converted to the column's type; a value that the column cannot take
  // (text longer than its size, a number that is no number) is refused
  // with errors::BadValue and leaves the field as it was.
  void SetValue(const automation::Variant& value);

private:
  friend class Recordset;
  Recordset& Owner() const;

  Recordset* recordset_;  // cleared when the recordset goes away
  int32_t column_;
};

class PELLAMOR_API Fields : public automation::Object {
public:
  int32_t Count() const { return static_cast<int32_t>(fields_.size()); }
  // By position from 0, or by name without regard to case; errors::UnknownField
  // for any other.
  automation::Ref<Field> Item(int32_t index) const;
  automation::Ref<Field> Item(std::string_view name) const;
  auto begin() const { return fields_.begin(); }
  auto end() const { return fields_.end(); }

private:
  friend class Recordset;
  std::vector<automation::Ref<Field>> fields_;
};

class PELLAMOR_API Recordset : public automation::Object {
public:
  Recordset();

  CursorLocation GetCursorLocation() const { return cursorLocation_; }
  void SetCursorLocation(CursorLocation location) { cursorLocation_ = location; }

  // Runs sql on the connection, its values bound to its "?" placeholders.
  void Open(std::string_view sql, const automation::Ref<Connection>& connection,
            CursorType cursor = CursorType::ForwardOnly, LockType lock = LockType::ReadOnly,
            std::span<const automation::Variant> values = {});
  ObjectState State() const { return connection_ ? ObjectState::Open : ObjectState::Closed; }
  // Drops a new row that was not saved.
  void Close();

  // BOF and EOF (EOF is a macro of the C library).
  bool Bof() const;
  bool Eof() const;
  void MoveFirst();
  void MoveNext();
  int32_t RecordCount() const;

  const automation::Ref<Fields>& GetFields() const { return fields_; }
  automation::Ref<Field> GetField(std::string_view name) const { return fields_->Item(name); }

  // Saves a new row that is being added, then starts another, every field
  // Null; errors::NotUpdatable unless the recordset was opened for change on
  // the columns of one table.
  void AddNew();
  // Saves the new row that is being added, if any: only the fields that
  // were given a value are written, so that the others take their default.
  void Update();
  void UpdateBatch() { Update(); }

protected:
  ~Recordset() override;

private:
  friend class Field;
  Connection& Opened() const;
  const ColumnInfo& Column(int32_t column) const { return columns_.at(static_cast<size_t>(column)); }
  automation::Variant& Cell(int32_t column);
  void Forget();

  CursorLocation cursorLocation_ = CursorLocation::Server;
  automation::Ref<Connection> connection_;
  LockType lock_ = LockType::ReadOnly;
  std::vector<ColumnInfo> columns_;
  std::vector<std::vector<automation::Variant>> rows_;
  size_t position_ = 0;
  // The row being added, and which of its fields were given a value.
  std::optional<std::vector<automation::Variant>> newRow_;
  std::vector<bool> given_;
  automation::Ref<Fields> fields_;
};

}  // namespace pellamor::ado
