/*
 * Keeps a query's whole result in memory and writes edits back to its table one row at a time.
 * Open runs the query, and from then on the current row is an index into rows_. Setting a field
 * gathers values in pending_ and marks their columns in given_; Update turns these into one INSERT
 * or UPDATE. MoveFirst, MoveNext and AddNew call Update first, so an edit is written before the
 * position changes, while Close drops it. The SQL texts are kept per set of columns until the next
 * Open. Field objects read and write through their recordset, which cuts them off when it closes.
 */
#include "platform/ado/Recordset.h"

#include <algorithm>
#include <cstring>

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
  // A single column without a table, or one from a second table, empties the name, and
  // RequireUpdatable then refuses every edit of the recordset.
  for (const ColumnInfo& column : columns) {
    if (column.table.empty() || !automation::EqualsNoCase(column.table, columns.front().table)) return {};
  }
  return columns.front().table;
}

}  // namespace

// A field holds only its column's position; each property is looked up through Owner, so none can
// be read once the recordset is closed.
const std::string& Field::Name() const { return Owner().Column(column_).name; }
DataType Field::Type() const { return Owner().Column(column_).type.type; }
int32_t Field::DefinedSize() const { return Owner().Column(column_).type.definedSize; }
Variant Field::Value() const { return Owner().Cell(column_); }

void Field::SetValue(Variant value) { Owner().SetFieldValue(column_, std::move(value)); }

// Callers may hold a Field longer than its recordset stays open or even exists. Forget sets
// recordset_ to null in each of these cases, so a late use ends in ObjectClosed instead of
// following a dangling pointer.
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
  const Ref<Field>& field = fields_[static_cast<size_t>(Position(name))];
  field->Owner();  // refuses when the recordset is closed
  return field;
}

// The exact spelling is tried first in the small hash table; any other spelling falls back to
// positions_, whose own comparison decides whether it matches.
int32_t Fields::Position(std::string_view name) const {
  if (const auto spelled = spelledPositions_.Find(name)) return *spelled;
  const auto found = positions_.find(name);
  if (found == positions_.end()) throw UnknownField(automation::Quoted(name));
  return found->second;
}

void Fields::Add(Ref<Field> field, const std::string& name) {
  // For a name that is already there emplace returns the earlier entry, so a repeated name leads
  // to its first column. With Id, Name, Id the third field is stored under Id with position 0 and
  // is reached by its index 2 alone.
  const int32_t first = positions_.emplace(name, Count()).first->second;
  spelledPositions_.Add(name, first);
  fields_.push_back(std::move(field));
}

// Hashes at most sixteen bytes, the first eight and the last eight, plus the length. The two may
// overlap: of CustomerName they are Customer and omerName. Longer names that differ only in the
// middle get the same hash, which Find and Place settle by comparing the names. The final shift
// brings high bits down, since the mask keeps only low ones.
size_t Fields::SpelledPositions::HashOf(std::string_view name) noexcept {
  uint64_t first = 0;
  uint64_t last = 0;
  if (!name.empty()) std::memcpy(&first, name.data(), std::min<size_t>(name.size(), 8));
  if (name.size() > 8) std::memcpy(&last, name.data() + name.size() - 8, 8);
  const uint64_t mixed = (first * 0x9E3779B97F4A7C15u) ^ ((last + name.size()) * 0xC2B2AE3D27D4EB4Fu);
  return static_cast<size_t>(mixed ^ (mixed >> 29));
}

std::optional<int32_t> Fields::SpelledPositions::Find(std::string_view name) const {
  if (slots_.empty()) return std::nullopt;
  const size_t mask = slots_.size() - 1;
  // Walks on from the hashed slot, wrapping at the end, until the name or an empty slot (a
  // negative position) turns up. It ends because Add keeps at least half of the slots empty.
  for (size_t at = HashOf(name) & mask;; at = (at + 1) & mask) {
    const Slot& slot = slots_[at];
    if (slot.position < 0) return std::nullopt;
    if (slot.name == name) return slot.position;
  }
}

void Fields::SpelledPositions::Add(const std::string& name, int32_t position) {
  // The table doubles before it would be more than half full: it starts at 16 slots, takes 8
  // names, and the ninth (2 * 9 > 16) makes it 32. The size must stay a power of two, as size - 1
  // serves as the mask. Every name is placed anew because its slot depends on the size.
  if (2 * (used_ + 1) > slots_.size()) {
    std::vector<Slot> placed(std::max<size_t>(16, 2 * slots_.size()));
    placed.swap(slots_);
    used_ = 0;
    for (Slot& slot : placed)
      if (slot.position >= 0) Place(slot.name, slot.position);
  }
  Place(name, position);
}

void Fields::SpelledPositions::Place(const std::string& name, int32_t position) {
  const size_t mask = slots_.size() - 1;
  size_t at = HashOf(name) & mask;
  for (; slots_[at].position >= 0; at = (at + 1) & mask)
    if (slots_[at].name == name) return;
  slots_[at] = {name, position};
  ++used_;
}

Ref<automation::Enumerator> Fields::NewEnum() const {
  return automation::MakeEnumerator(std::vector<Variant>(fields_.begin(), fields_.end()));
}

// fields_ is never null, so Forget can go through it even when the recordset was never opened.
Recordset::Recordset() : fields_(New<Fields>()) {}

int32_t Recordset::FieldPosition(std::string_view name) {
  const int32_t position = PositionInOrder(name);
  Opened();
  return position;
}

// A name that is not where the rows before asked it goes in at this step,
// so that the order grows to hold the names of rows of every shape, while
// it stays within twice the columns.
int32_t Recordset::PositionInOrder(std::string_view name) {
  constexpr size_t kStepsAhead = 8;
  const size_t end = std::min(askedInOrder_.size(), nextAsked_ + kStepsAhead);
  for (size_t at = nextAsked_; at < end; ++at) {
    if (askedInOrder_[at].name != name) continue;
    nextAsked_ = at + 1;
    return askedInOrder_[at].position;
  }
  // Throws for an unknown name before anything is inserted, so the order holds only names that
  // have a column.
  const int32_t position = fields_->Position(name);
  if (askedInOrder_.size() < 2 * columns_.size()) {
    askedInOrder_.insert(askedInOrder_.begin() + static_cast<ptrdiff_t>(nextAsked_), {std::string(name), position});
    ++nextAsked_;
  }
  return position;
}

const ColumnInfo& Recordset::FieldColumn(int32_t position) const {
  Opened();
  return Column(position);
}

void Recordset::SetFieldValue(int32_t position, Variant value) {
  Opened();
  SetCell(position, ColumnValue(Column(position), std::move(value)));
}

// A text column skips the conversion of ColumnValue and needs only the check of its length; text
// for any other type is converted as SetFieldValue does.
void Recordset::SetFieldText(int32_t position, std::string_view text) {
  Opened();
  const ColumnInfo& column = Column(position);
  if (!IsText(column.type.type)) return SetCell(position, ColumnValue(column, Variant(std::string(text))));
  RequireFits(column, text);
  SetCell(position, Variant(std::string(text)));
}

Recordset::~Recordset() { Forget(); }

void Recordset::Open(std::string_view sql, const Ref<Connection>& connection, CursorType, LockType lock,
                     std::span<const Variant> values) {
  if (connection_) throw ComError(errors::ObjectOpen, kSource, "Operation is not allowed when the object is open.");
  if (!connection) throw ComError(errors::ObjectClosed, kSource, "The recordset has no connection.");
  // The query runs before any member is touched, so one that fails leaves the recordset closed as
  // it was.
  ResultSet result = connection->Query(sql, values);
  Forget();
  columns_ = std::move(result.columns);
  table_ = TableOfAll(columns_);
  // The defaults and statements belong to the former columns: their keys and indexes are column
  // positions. everyColumnInsert_ points into inserts_ and must be reset together with it.
  defaults_.reset();
  inserts_.clear();
  everyColumnInsert_ = nullptr;
  updates_.clear();
  rows_ = std::move(result.rows);
  lastRowSaved_ = false;
  position_ = 0;
  lock_ = lock;
  connection_ = connection;
  fields_ = New<Fields>();
  askedInOrder_.clear();
  nextAsked_ = 0;
  for (int32_t i = 0; i < static_cast<int32_t>(columns_.size()); ++i)
    fields_->Add(New<Field>(*this, i), columns_[static_cast<size_t>(i)].name);
}

void Recordset::Close() {
  Opened();
  Forget();
  connection_ = nullptr;
  columns_.clear();
  table_.clear();
  rows_.clear();
  lastRowSaved_ = false;
}

// Drops an unsaved edit without writing it, and detaches the fields that callers may still hold.
// It must run while fields_ is still the collection that points here, so Open calls it before
// making a new one.
void Recordset::Forget() {
  editMode_ = EditMode::None;
  for (const Ref<Field>& field : fields_->fields_) field->recordset_ = nullptr;
}

Connection& Recordset::Opened() const {
  if (!connection_) throw ComError(errors::ObjectClosed, kSource, "Operation is not allowed when the object is closed.");
  return *connection_;
}

// No move leads before the first row, so BOF is true only for a result without rows.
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
  // Must come before the position changes, since Change finds the row it writes by position_. If
  // the write fails, the position stays.
  Update();
  position_ = 0;
}

void Recordset::MoveNext() {
  if (Eof()) throw ComError(errors::NoCurrentRecord, kSource, "Either BOF or EOF is True, or the current record has been deleted.");
  // After AddNew this saves the new row and makes it the current one, the last, so the step that
  // follows leads to EOF.
  Update();
  ++position_;
}

int32_t Recordset::RecordCount() const {
  Opened();
  return static_cast<int32_t>(rows_.size());
}

std::vector<Variant>& Recordset::CurrentRow() {
  if (position_ >= rows_.size())
    throw ComError(errors::NoCurrentRecord, kSource, "Either BOF or EOF is True, or the current record has been deleted.");
  return rows_[position_];
}

// While an edit is open, fields read from pending_: a value just set is seen before it is saved,
// and a new row's other fields read Null.
Variant& Recordset::Cell(int32_t column) {
  if (editMode_ != EditMode::None) return pending_[static_cast<size_t>(column)];
  return CurrentRow()[static_cast<size_t>(column)];
}

void Recordset::RequireUpdatable() const {
  Opened();
  if (lock_ == LockType::ReadOnly || table_.empty())
    throw ComError(errors::NotUpdatable, kSource, "Current Recordset does not support updating.");
}

void Recordset::SetCell(int32_t column, Variant value) {
  RequireUpdatable();
  if (editMode_ == EditMode::None) {
    // The first change copies the current row, so rows_ keeps the values as read, which Change
    // needs to find the row in the table. CurrentRow throws when there is none, before the edit
    // mode is set.
    pending_ = CurrentRow();
    given_.assign(columns_.size(), false);
    editMode_ = EditMode::Changing;
  }
  pending_[static_cast<size_t>(column)] = std::move(value);
  given_[static_cast<size_t>(column)] = true;
  anyGiven_ = true;
}

void Recordset::AddNew() {
  RequireUpdatable();
  // Writes the edit still open, if any. This has to precede ClearPending, which would wipe its
  // values.
  Update();
  ClearPending();
  given_.assign(columns_.size(), false);
  anyGiven_ = false;
  editMode_ = EditMode::Adding;
}

// Every field Null, in the place of the row saved before when it has one.
void Recordset::ClearPending() {
  // A row that was moved into rows_ leaves pending_ empty, and another Open may have brought
  // another number of columns.
  if (pending_.size() != columns_.size()) return pending_.assign(columns_.size(), Variant::Null());
  for (Variant& cell : pending_)
    if (!cell.IsNull()) cell = Variant::Null();
}

void Recordset::Update() {
  Connection& connection = Opened();
  nextAsked_ = 0;
  if (editMode_ == EditMode::Adding) Insert(connection);
  if (editMode_ == EditMode::Changing) Change(connection);
  // Reached only when the write succeeded. After a failure the edit stays open with its values, to
  // be corrected and saved again or dropped by CancelUpdate.
  editMode_ = EditMode::None;
}

void Recordset::UpdateBatch(std::optional<int32_t>) { Update(); }

void Recordset::CancelUpdate() {
  Opened();
  editMode_ = EditMode::None;
}

void Recordset::Insert(Connection& connection) {
  const NewRowDefaults& defaults = Defaults(connection);
  // One statement naming every column serves all rows when each column's default is known,
  // whichever fields were given. It also serves a row given no field at all, which is bound as
  // Null throughout. Otherwise a column neither given nor known is left out, so that the database
  // fills it. With Id unknown, Name defaulting to 'x' and Qty given as 5, only Name and Qty are
  // written, bound to 'x' and 5.
  const bool everyColumn = !anyGiven_ || defaults.everyColumnKnown;
  if (!everyColumn) {
    written_.assign(columns_.size(), false);
    for (size_t i = 0; i < columns_.size(); ++i) written_[i] = given_[i] || defaults.values[i];
  }
  // A column that the row was not given binds its default from the row's own
  // place (where a Null default is already), which reads Null again once the
  // row is saved or refused (a row that is refused stays pending).
  const auto placeDefaults = [&](bool place) {
    if (!anyGiven_) return;
    for (size_t i : defaults.notNull)
      if (!given_[i]) pending_[i] = place ? *defaults.values[i] : Variant::Null();
  };
  placeDefaults(true);
  try {
    if (everyColumn)
      connection.Execute(EveryColumnInsert(connection), pending_);
    else
      connection.Execute(InsertStatement(connection), WrittenValues());
  } catch (...) {
    placeDefaults(false);
    throw;
  }
  placeDefaults(false);
  // The saved row becomes the current one, as after ADO's Update.
  if (!keepsSavedRows_ && lastRowSaved_)
    std::swap(rows_.back(), pending_);
  else
    rows_.push_back(std::move(pending_));
  // Unless keepsSavedRows_ is set, the next insert takes this row's place instead of adding
  // another: a thousand rows added to an empty result leave one in memory. The swap also hands the
  // old row's storage to pending_ for reuse.
  lastRowSaved_ = true;
  position_ = rows_.size() - 1;
}

// The values come in column order, the order in which InsertStatement writes its placeholders. The
// span points into bound_ and holds until the next call.
std::span<const Variant> Recordset::WrittenValues() {
  bound_.clear();
  for (size_t i = 0; i < columns_.size(); ++i)
    if (written_[i]) bound_.push_back(pending_[i]);
  return bound_;
}

// Each column's default, found by the name of the table's column; a column
// that the recordset holds twice takes its default once, in its first place.
const Recordset::NewRowDefaults& Recordset::Defaults(Connection& connection) {
  // Asked of the connection once per Open, at the first insert.
  if (defaults_) return *defaults_;
  const std::vector<ColumnDefault> known = connection.ConstantDefaults(table_);
  NewRowDefaults defaults{std::vector<std::optional<Variant>>(columns_.size()), {}, true};
  for (size_t i = 0; i < columns_.size(); ++i) {
    const auto sameColumn = [&](const ColumnInfo& column) {
      return automation::EqualsNoCase(column.tableColumn, columns_[i].tableColumn);
    };
    const auto found = std::find_if(known.begin(), known.end(), [&](const ColumnDefault& column) {
      return automation::EqualsNoCase(column.column, columns_[i].tableColumn);
    });
    // A second field of the same table column gets no default of its own, since an INSERT may not
    // name a column twice. Like a column without a known default, it rules out the statement for
    // every column.
    if (std::any_of(columns_.begin(), columns_.begin() + static_cast<ptrdiff_t>(i), sameColumn) ||
        found == known.end()) {
      defaults.everyColumnKnown = false;
      continue;
    }
    defaults.values[i] = found->value;
    if (!found->value.IsNull()) defaults.notNull.push_back(i);
  }
  defaults_ = std::move(defaults);
  return *defaults_;
}

// Keeps a pointer to the text so that later rows need not look it up by written_. This requires
// inserts_ to leave its entries in place when others are added.
const std::string& Recordset::EveryColumnInsert(Connection& connection) {
  if (everyColumnInsert_ != nullptr) return *everyColumnInsert_;
  written_.assign(columns_.size(), true);
  everyColumnInsert_ = &InsertStatement(connection);
  return *everyColumnInsert_;
}

const std::string& Recordset::InsertStatement(Connection& connection) {
  // An empty text marks a set of columns seen for the first time. The statement uses tableColumn,
  // not the field's name, so a column selected under an alias is still written to the right place.
  std::string& sql = inserts_[written_];
  if (!sql.empty()) return sql;
  std::string names;
  std::string placeholders;
  for (size_t i = 0; i < columns_.size(); ++i) {
    if (!written_[i]) continue;
    names += (placeholders.empty() ? "" : ", ") + connection.QuotedName(columns_[i].tableColumn);
    placeholders += placeholders.empty() ? "?" : ", ?";
  }
  sql = "INSERT INTO " + connection.QuotedName(table_) + " (" + names + ") VALUES (" + placeholders + ")";
  return sql;
}

// The row is found by every value it was read with but its doubles, which
// need not come back from their text to the same bits. Each is compared so
// that Null equals Null, so that the statement is one for the rows that give
// the same columns whichever of their values are Null.
void Recordset::Change(Connection& connection) {
  // The new values come first, then the values as read, matching SET before WHERE in
  // UpdateStatement. For a Long Id, a text Name and a Double Price with Name given, the list is
  // new Name, old Id, old Name.
  std::vector<Variant> values;
  for (size_t i = 0; i < columns_.size(); ++i) {
    if (given_[i]) values.push_back(pending_[i]);
  }
  const std::vector<Variant>& read = rows_[position_];
  for (size_t i = 0; i < columns_.size(); ++i) {
    if (columns_[i].type.type != DataType::Double) values.push_back(read[i]);
  }
  // No row found means that a compared value changed, or the row went, since it was read. The
  // throw leaves rows_ and the open edit as they were.
  if (connection.Execute(UpdateStatement(connection), values) == 0)
    throw ComError(errors::RowNotFound, kSource,
                   "Row cannot be located for updating. Some values may have been changed since it was last read.");
  rows_[position_] = std::move(pending_);
}

const std::string& Recordset::UpdateStatement(Connection& connection) {
  std::string& sql = updates_[given_];
  if (!sql.empty()) return sql;
  // A plain = is not true for Null on either side, so a row holding a Null would not be found.
  // MySQL spells the comparison that accepts it <=>, SQLite spells it IS.
  const std::string_view equalsOrBothNull = connection.IsMySql() ? " <=> ?" : " IS ?";
  std::string assignments;
  std::string criteria;
  for (size_t i = 0; i < columns_.size(); ++i) {
    if (given_[i])
      assignments += (assignments.empty() ? "" : ", ") + connection.QuotedName(columns_[i].tableColumn) + " = ?";
    // Must leave out the same columns as the second loop of Change, or the values would shift
    // against their placeholders.
    if (columns_[i].type.type != DataType::Double)
      criteria += (criteria.empty() ? "" : " AND ") + connection.QuotedName(columns_[i].tableColumn) +
                  std::string(equalsOrBothNull);
  }
  sql = "UPDATE " + connection.QuotedName(table_) + " SET " + assignments + " WHERE " + criteria;
  return sql;
}

namespace {

// Fields.Item(Index): a number is a position, anything else a name.
Variant FieldByIndex(const Fields& fields, const Variant& index) {
  // Text made of digits is still a name: "1" looks for a field called 1, while the number 1 is the
  // second field.
  if (index.Type() == automation::VarType::String) return fields.Item(index.AsString());
  return fields.Item(index.ToLong());
}

Variant ItemLateBound(automation::Object& self, automation::Arguments& args, const void*) {
  if (args.size() != 1) throw automation::RuntimeError(automation::errors::WrongArgumentCount);
  return FieldByIndex(static_cast<Fields&>(self), args[0]);
}

// Fields, the recordset's default member: rs("Name") is rs.Fields("Name").
Variant FieldsLateBound(automation::Object& self, automation::Arguments& args, const void*) {
  const Ref<Fields>& fields = static_cast<Recordset&>(self).GetFields();
  if (args.empty()) return fields;
  if (args.size() > 1) throw automation::RuntimeError(automation::errors::WrongArgumentCount);
  return FieldByIndex(*fields, args[0]);
}

// Open(Source, ActiveConnection, [CursorType], [LockType], [Options]).
Variant OpenLateBound(automation::Object& self, automation::Arguments& args, const void*) {
  if (args.size() < 2 || args.size() > 5) throw automation::RuntimeError(automation::errors::WrongArgumentCount);
  // An argument left out at the end or skipped in the middle takes the default: 0 for the cursor,
  // 1 for the lock, which in ADO are forward-only and read-only.
  const auto option = [&](size_t at, int32_t otherwise) {
    return at < args.size() && !args[at].IsMissing() ? args[at].ToLong() : otherwise;
  };
  static_cast<Recordset&>(self).Open(args[0].ToString(), automation::FromVariant<Ref<Connection>>(args[1]),
                                     static_cast<CursorType>(option(2, 0)), static_cast<LockType>(option(3, 1)));
  return {};
}

}  // namespace

const automation::MemberTable* Field::Members() const noexcept {
  using namespace automation;
  // clang-format off
  static const MemberTable table("Field", {
      Default(Get<&Field::Value>("Value")),
      Let<&Field::SetValue>("Value"),
      Get<&Field::Name>("Name"),
      Get<&Field::Type>("Type"),
      Get<&Field::DefinedSize>("DefinedSize"),
  });
  // clang-format on
  return &table;
}

const automation::MemberTable* Fields::Members() const noexcept {
  using namespace automation;
  // clang-format off
  static const MemberTable table("Fields", {
      Get<&Fields::Count>("Count"),
      Default(Member{"Item", MemberKind::Method, &ItemLateBound}),
      EnumeratorMember(Method<&Fields::NewEnum>("NewEnum")),
  });
  // clang-format on
  return &table;
}

// Fields is the default member here, as Item is of Fields and Value of Field. CancelUpdate and the
// access by position are not in the table, so late-bound callers cannot reach them.
const automation::MemberTable* Recordset::Members() const noexcept {
  using namespace automation;
  // clang-format off
  static const MemberTable table("Recordset", {
      Get<&Recordset::GetCursorLocation>("CursorLocation"),
      Let<&Recordset::SetCursorLocation>("CursorLocation"),
      Member{"Open", MemberKind::Method, &OpenLateBound},
      Get<&Recordset::State>("State"),
      Get<&Recordset::Bof>("BOF"),
      Get<&Recordset::Eof>("EOF"),
      Method<&Recordset::MoveFirst>("MoveFirst"),
      Method<&Recordset::MoveNext>("MoveNext"),
      Get<&Recordset::RecordCount>("RecordCount"),
      Default(Member{"Fields", MemberKind::Get, &FieldsLateBound}),
      Method<&Recordset::AddNew>("AddNew"),
      Method<&Recordset::Update>("Update"),
      Method<&Recordset::UpdateBatch>("UpdateBatch"),
      Method<&Recordset::Close>("Close"),
  });
  // clang-format on
  return &table;
}

}  // namespace pellamor::ado
