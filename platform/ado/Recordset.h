// ADO's Recordset, Fields and Field as a client-side cursor: a query's rows
// are read whole when it opens, so its count is exact whatever the cursor
// type, and a new or changed row of a recordset on one table is saved
// through a statement with its values bound.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/ado/Connection.h"
#include "platform/ado/Types.h"
#include "platform/automation/Dispatch.h"
#include "platform/automation/Export.h"
#include "platform/automation/Object.h"
#include "platform/automation/Text.h"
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
  // with errors::BadValue and leaves the field as it was. Outside AddNew it
  // changes the current row, saved by Update or by moving away from it.
  void SetValue(automation::Variant value);

  const automation::MemberTable* Members() const noexcept override;

private:
  friend class Recordset;
  friend class Fields;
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
  automation::Ref<automation::Enumerator> NewEnum() const;

  const automation::MemberTable* Members() const noexcept override;

private:
  friend class Recordset;
  // Names compared as Item compares them: without regard to case.
  struct FoldedHash {
    using is_transparent = void;
    size_t operator()(std::string_view name) const { return automation::HashNoCase(name); }
  };
  struct FoldedEquals {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const { return automation::EqualsNoCase(a, b); }
  };
  void Add(automation::Ref<Field> field, const std::string& name);
  // The position of the first field whose name is `name` without regard to
  // case; errors::UnknownField when there is none.
  int32_t Position(std::string_view name) const;

  std::vector<automation::Ref<Field>> fields_;
  // Each name's first position, so that writing a row finds its columns
  // without reading the whole list for each value.
  std::unordered_map<std::string, int32_t, FoldedHash, FoldedEquals> positions_;
  // The same position by each name as a column spells it, which is how a
  // writer of rows names its columns, for every value it writes: found
  // without folding any letter, in a table of open addressing whose hash
  // reads a name's first and last eight bytes.
  class SpelledPositions {
  public:
    // Keeps the position given first for a name.
    void Add(const std::string& name, int32_t position);
    std::optional<int32_t> Find(std::string_view name) const;

  private:
    struct Slot {
      std::string name;
      int32_t position = -1;  // -1: free
    };
    static size_t HashOf(std::string_view name) noexcept;
    void Place(const std::string& name, int32_t position);

    std::vector<Slot> slots_;  // a power of two of them, at most half used
    size_t used_ = 0;
  };
  SpelledPositions spelledPositions_;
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
  // A field by its position, for a writer that finds each column once: the
  // position of the name as Fields.Item finds it, the column's description,
  // and the value given as Field.Value is.
  int32_t FieldPosition(std::string_view name);
  const ColumnInfo& FieldColumn(int32_t position) const;
  void SetFieldValue(int32_t position, automation::Variant value);
  // SetFieldValue of a text: a text column takes it as it stands, made
  // once in its cell; any other converts it as from a text value.
  void SetFieldText(int32_t position, std::string_view text);

  // Saves a row that is being added or changed, then starts a new one,
  // every field Null; errors::NotUpdatable unless the recordset was opened
  // for change on the columns of one table.
  void AddNew();
  // Saves the row that is being added or changed, if any. A new row is
  // written with the fields that were given a value, and the others take
  // their default: bound where the database tells it before the row is
  // written (a constant, or Null where there is none), so that one
  // statement saves every row of the table however its fields were given,
  // and left out of the statement otherwise. A new row given no field at
  // all writes Null into every column. A changed row is found by the
  // values it was read with (errors::RowNotFound when no row has them any
  // more).
  void Update();
  // Saves every pending row, whichever rows the argument names: a row is
  // pending only until the next one is begun.
  void UpdateBatch(std::optional<int32_t> affectRecords = {});
  // Drops the row that is being added or changed, if any, unsaved.
  void CancelUpdate();
  // Whether a saved new row stays among the recordset's rows (the default,
  // as in ADO) or only until the next new row is saved, which takes its
  // place: a writer that never reads its rows back keeps one row, however
  // many it writes.
  void SetKeepsSavedRows(bool keep) { keepsSavedRows_ = keep; }

  const automation::MemberTable* Members() const noexcept override;

protected:
  ~Recordset() override;

private:
  friend class Field;
  Connection& Opened() const;
  const ColumnInfo& Column(int32_t column) const { return columns_.at(static_cast<size_t>(column)); }
  std::vector<automation::Variant>& CurrentRow();
  automation::Variant& Cell(int32_t column);
  void RequireUpdatable() const;
  void SetCell(int32_t column, automation::Variant value);
  void ClearPending();
  void Insert(Connection& connection);
  std::span<const automation::Variant> WrittenValues();
  struct NewRowDefaults;
  const NewRowDefaults& Defaults(Connection& connection);
  const std::string& InsertStatement(Connection& connection);
  const std::string& EveryColumnInsert(Connection& connection);
  void Change(Connection& connection);
  const std::string& UpdateStatement(Connection& connection);
  void Forget();
  int32_t PositionInOrder(std::string_view name);

  CursorLocation cursorLocation_ = CursorLocation::Server;
  automation::Ref<Connection> connection_;
  LockType lock_ = LockType::ReadOnly;
  std::vector<ColumnInfo> columns_;
  // The one table of every column, which new and changed rows are saved to;
  // empty when the columns come from several tables or none.
  std::string table_;
  std::vector<std::vector<automation::Variant>> rows_;
  bool keepsSavedRows_ = true;
  // Whether the last of rows_ is a new row saved through the recordset.
  bool lastRowSaved_ = false;
  size_t position_ = 0;
  // ADO's EditModeEnum: whether the pending row is a new one or the
  // current row with new values, and which of its fields were given one.
  enum class EditMode { None = 0, Changing = 1, Adding = 2 };
  EditMode editMode_ = EditMode::None;
  std::vector<automation::Variant> pending_;
  std::vector<bool> given_;
  // Whether any of given_ is set.
  bool anyGiven_ = false;
  // What a new row binds in a column it was not given, read from the
  // database with the first new row: the value the column takes when left
  // out, or none when that is not known before the row is written.
  struct NewRowDefaults {
    std::vector<std::optional<automation::Variant>> values;
    // The columns whose default is known and not Null.
    std::vector<size_t> notNull;
    // Whether every column's default is known, so that every new row that
    // is given a field writes every column.
    bool everyColumnKnown;
  };
  std::optional<NewRowDefaults> defaults_;
  // The columns that the new row being saved writes, and the values it
  // binds to them when it leaves out some of its columns, kept from row to
  // row.
  std::vector<bool> written_;
  std::vector<automation::Variant> bound_;
  // The statement that saves a new row, by the columns it writes: built once
  // for the rows that write the same columns (all but those without a
  // known default, for most rows and tables), which the database then finds
  // prepared.
  std::unordered_map<std::vector<bool>, std::string> inserts_;
  // The one of them that writes every column, once built.
  const std::string* everyColumnInsert_ = nullptr;
  // The same for a changed row, by the columns it was given.
  std::unordered_map<std::vector<bool>, std::string> updates_;
  automation::Ref<Fields> fields_;
  // The positions that FieldPosition gave, in the order rows asked them,
  // with the names they were asked by. A writer names a table's columns in
  // about the same order row after row, so the name asked next is most often
  // the one at this step of the order (or a few steps on, when the row
  // leaves some out), found by comparing that name alone.
  struct AskedPosition {
    std::string name;
    int32_t position;
  };
  std::vector<AskedPosition> askedInOrder_;
  size_t nextAsked_ = 0;
};

}  // namespace pellamor::ado
