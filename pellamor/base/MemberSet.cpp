#include "pellamor/base/MemberSet.h"

#include <algorithm>
#include <bit>
#include <exception>
#include <utility>

#include "pellamor/base/KeptBodies.h"
#include "pellamor/core/LibraryErrors.h"
#include "platform/automation/Dispatch.h"
#include "platform/automation/Text.h"

namespace pellamor {

using automation::Ref;
using automation::Variant;

namespace {

// A walk over a load's rows after the pass that read them all finds them gone
// from the cache: a load asks for each row a little ahead of checking it, and
// a record made from a row on first use asks for the rows after it, which a
// client that reads the members in turn reaches next.
constexpr uint32_t kRowsAskedAhead = 2;

void AskForRowAhead(const ResponseRows& rows, uint32_t row, uint32_t endRow) noexcept {
  if (row + kRowsAskedAhead < endRow) rows.AskForRow(rows.Rows()[row + kRowsAskedAhead]);
}

// A key handed over as an object stands for its default member's value (a
// list reference stands for its full name); Nothing has none (91).
Variant IndexValue(const Variant& vntIndexKey) {
  if (!vntIndexKey.IsObject()) return vntIndexKey;
  const Ref<automation::Object> object = vntIndexKey.ToObject();
  if (!object) throw automation::RuntimeError(automation::errors::ObjectVariableNotSet);
  automation::Arguments none;
  return automation::InvokeDefault(*object, none);
}

// A position from 1; anything below is no position, which the members refuse.
size_t PositionOfIndex(const Variant& index) {
  const int32_t position = index.ToLong();
  return position < 1 ? 0 : static_cast<size_t>(position);
}

}  // namespace

std::optional<RowKeyRule> Keys::RowKey() const {
  if (mode == Mode::Position) return std::nullopt;
  return RowKeyRule::FullName;
}

MemberSet::MemberSet(std::string_view typeName, const Keys& keys, IdentifierOf identifier)
    : typeName_(typeName), keys_(&keys), identifier_(identifier), members_(typeName) {}

// ---- Made on first need ----

// A record made raises as reading its row raises, and the member stays a row.
const Ref<Record>& MemberSet::Made(const Member& member, RowChecked checked, Ahead ahead) const {
  if (member.record) return member.record;
  const Load& load = loads_[member.load];
  // A load asks for its own rows.
  if (checked == RowChecked::Yes && ahead == Ahead::Asked) AskForRowAhead(*load.rows, member.row, load.endRow);
  const auto position = static_cast<int32_t>(member.row - load.firstRow + 1);
  Ref<Record> record = load.loading.read({RowRef{load.rows, member.row}, position, this, member.load, checked});
  if (keys_->place) keys_->place(*record, position);
  member.record = std::move(record);
  return member.record;
}

std::string_view MemberSet::IdentifierAt(const Member& member) const {
  if (member.record) return identifier_(*member.record);
  return IdentifierOfRow(loads_[member.load], member.row);
}

std::string_view MemberSet::IdentifierOfRow(const Load& load, uint32_t row) {
  const ResponseRows::Entry* entry = load.rows->Find(load.rows->Rows()[row], load.identifier);
  return entry ? load.rows->Text(*entry) : std::string_view();
}

std::string_view MemberSet::KeyOfRow(const Load& load, uint32_t row) {
  switch (load.loading.key) {
    case RowLoading::Key::OfList: return load.rows->Text(load.rows->Rows()[row].key);
    case RowLoading::Key::Identifier: return IdentifierOfRow(load, row);
    case RowLoading::Key::None: break;
  }
  return {};
}

ChildRows MemberSet::ChildrenOf(const LoadedRow& row, foEnumListType list) const {
  const Load& load = loads_[row.load];
  return {load.children, static_cast<uint32_t>(row.position - 1) + load.firstRow, list};
}

// ---- Finding ----

const MemberSet::Member& MemberSet::Indexed(const Variant& vntIndexKey) const {
  const Variant index = IndexValue(vntIndexKey);
  if (index.Type() == automation::VarType::String) return members_.Item(index.AsString());
  return members_.Item(PositionOfIndex(index));
}

Ref<Record> MemberSet::Item(const Variant& vntIndexKey) const {
  if (!keys_->number) return Made(Indexed(vntIndexKey));
  Variant key = vntIndexKey;
  return ItemOfKey(key);
}

const Ref<Record>* MemberSet::Find(std::string_view key) const {
  const Member* member = members_.Find(key);
  return member ? &Made(*member) : nullptr;
}

bool MemberSet::ItemExists(const Variant& vntIndexKey) const {
  Variant key = vntIndexKey;
  return ItemOfKeyExists(key);
}

// "number · name": the number is the text before the blank that precedes the
// middle dot, and the name the text after the blank that follows it, both
// counted in characters; a text without the separator is all number.
std::optional<std::string> MemberSet::NumberPartOf(Variant& vntIndexKey) const {
  static constexpr std::string_view kSeparator = "\u00B7 ";
  if (!keys_->number || vntIndexKey.Type() != automation::VarType::String) return std::nullopt;
  const std::string& text = vntIndexKey.AsString();
  const size_t dot = automation::InStr(text, kSeparator);
  if (dot == 0) return text;
  std::string number = dot > 2 ? automation::Left(text, dot - 2) : std::string();
  std::string name = automation::Mid(text, dot + 2);
  vntIndexKey = Variant(std::move(name));
  return number;
}

Ref<Record> MemberSet::MemberNumbered(std::string_view number) const {
  for (const Ref<Record>& member : *this)
    if (keys_->number(*member) == number) return member;
  return nullptr;
}

// A key that names no member may still be a member's number; only a key
// that cannot be one raises the members' error.
Ref<Record> MemberSet::ItemOfKey(Variant& vntIndexKey) const {
  const std::optional<std::string> number = NumberPartOf(vntIndexKey);
  if (!number || number->empty()) return Made(Indexed(vntIndexKey));
  if (const Ref<Record>* held = Find(vntIndexKey.AsString())) return *held;
  return MemberNumbered(*number);
}

bool MemberSet::ItemOfKeyExists(Variant& vntIndexKey) const {
  const std::optional<std::string> number = NumberPartOf(vntIndexKey);
  try {
    Indexed(vntIndexKey);
    return true;
  } catch (const automation::ComError&) {
    return number && !number->empty() && MemberNumbered(*number);
  }
}

int32_t MemberSet::PositionOf(const automation::Object& record) const {
  int32_t position = 1;
  for (const Member& member : members_) {
    if (static_cast<const automation::Object*>(member.record.get()) == &record) return position;
    ++position;
  }
  return 0;
}

// The index answers a hit only after checking that the member it names still
// holds that identifier; otherwise the members are searched in order, and a
// hit there rebuilds the index. A miss costs the search alone, since a miss is
// followed by a request to the product anyway.
const Ref<Record>* MemberSet::HeldByID(const std::string& identifier) {
  if (const Ref<Record>* indexed = IndexedByID(identifier)) return indexed;
  for (const Member& member : members_) {
    if (IdentifierAt(member) != identifier) continue;
    IndexIDs();
    return &Made(member);
  }
  return nullptr;
}

// A member is the one indexed when it holds the record indexed or, indexed
// before its record was made, is the same row of the same load.
// The member and the row that a hit reads are asked for while the indexed
// text is compared.
const Ref<Record>* MemberSet::IndexedByID(const std::string& identifier) const {
  const IndexedMember* indexed = idPositions_.Find(identifier, [this](const IndexedMember& candidate) noexcept {
    if (candidate.position > members_.Count()) return;
    __builtin_prefetch(&members_.Item(candidate.position));
    if (!candidate.record) __builtin_prefetch(&loads_[candidate.load].rows->Rows()[candidate.row]);
  });
  if (!indexed || indexed->position > members_.Count()) return nullptr;
  const Member& member = members_.Item(indexed->position);
  const bool same = indexed->record ? member.record.get() == indexed->record
                                    : member.load == indexed->load && member.row == indexed->row;
  if (!same) return nullptr;
  const bool identifiersStand = Record::IdentifierChanges() == identifierChangesIndexed_;
  return identifiersStand || IdentifierAt(member) == identifier ? &Made(member, RowChecked::Yes, Ahead::NotAsked)
                                                                : nullptr;
}

// The first member holding an identifier wins, as in the search in order.
// A member loaded from a row is indexed by its row's identifier, unmade: the
// rows outlive the index, which goes with them (Clear). The members are
// indexed a batch at a time, in order, as a pipeline: the rows' entries are
// asked for two batches ahead, the identifiers' texts one batch ahead, so that
// the rows, apart in memory, arrive together rather than one by one.
void MemberSet::IndexIDs() {
  using Index = TextIndex<IndexedMember>;
  idPositions_.Clear();
  idPositions_.Reserve(members_.Count());
  identifierChangesIndexed_ = Record::IdentifierChanges();
  constexpr size_t kBatch = 64;
  const size_t end = members_.Count() + 1;
  const auto askForRows = [&](size_t first) {
    for (size_t position = first; position < std::min(first + kBatch, end); ++position)
      AskForIdentifierOf(members_.Item(position));
  };
  const auto identifiersOf = [&](size_t first, std::vector<Index::Added>& batch) {
    batch.clear();
    for (size_t position = first; position < std::min(first + kBatch, end); ++position) {
      const Member& member = members_.Item(position);
      const std::string_view identifier = IdentifierAt(member);
      __builtin_prefetch(identifier.data());
      batch.push_back({identifier, {position, member.record.get(), member.load, member.row},
                       member.record ? Index::Text::Passing : Index::Text::Lasting});
    }
  };
  std::vector<Index::Added> batch, next;
  batch.reserve(kBatch);
  next.reserve(kBatch);
  askForRows(1);
  askForRows(1 + kBatch);
  identifiersOf(1, next);
  for (size_t first = 1; first < end; first += kBatch) {
    std::swap(batch, next);
    askForRows(first + 2 * kBatch);
    identifiersOf(first + kBatch, next);
    idPositions_.TryAddAll(batch);
  }
}

void MemberSet::AskForIdentifierOf(const Member& member) const noexcept {
  if (member.record) return;
  const ResponseRows& rows = *loads_[member.load].rows;
  __builtin_prefetch(rows.EntriesOf(rows.Rows()[member.row]).data());
}

// ---- Keys ----

std::optional<std::string> MemberSet::KeyOf(const Record& record) const {
  if (keys_->mode == Keys::Mode::FullName) return record.FullName();
  std::string collectionKey = record.CollectionKey();
  if (collectionKey.empty() && keys_->mode == Keys::Mode::Position) return std::nullopt;
  return collectionKey;
}

// An unkeyed slot reads as the empty key too: only the index tells whether
// a member holds the empty key.
bool MemberSet::HeldUnderOwnKey(const Placed& placed) const {
  const std::string_view key = placed.key ? std::string_view(*placed.key) : std::string_view();
  const auto position = static_cast<size_t>(placed.position);
  const bool standsThere =
      position >= 1 && position <= members_.Count() && members_.Item(position).record == placed.record;
  if (standsThere && !key.empty()) return automation::EqualsNoCase(members_.KeyAt(position), key);
  const Member* holder = members_.Find(key);
  return holder && holder->record == placed.record;
}

bool MemberSet::KeyHeldByOther(const std::string& key, const Record& record) const {
  const Member* holder = members_.Find(key);
  return holder && holder->record.get() != &record;
}

void MemberSet::RaiseKeyTaken(const std::string& fullName, std::string_view key) const {
  if (const LibraryError* taken = keys_->takenError) {
    const std::string_view source = taken->source.empty() ? typeName_ : taken->source;
    throw automation::ComError(taken->number, std::string(source), taken->Describe(fullName));
  }
  throw automation::RuntimeError(automation::errors::DuplicateKey, std::string(typeName_), automation::Quoted(key));
}

// ---- Changing ----

void MemberSet::AddUnderOwnKey(const Ref<Record>& record) { AddUnderKey(record, KeyOf(*record)); }

void MemberSet::AddUnderKey(const Ref<Record>& record, const std::optional<std::string>& key) {
  if (!key) {
    members_.Add({record});
    return;
  }
  if (members_.TryAdd({record}, *key)) return;
  switch (keys_->taken) {
    case Keys::Taken::KeepsFirst:
      return;
    case Keys::Taken::KeepsFirstSameLetters:
      if ((*Find(*key))->CollectionKey() == *key) return;
      break;
    case Keys::Taken::Refused:
      break;
  }
  RaiseKeyTaken(record->FullName(), *key);
}

void MemberSet::Append(const Ref<Record>& record) {
  const std::optional<std::string> key = KeyOf(*record);
  members_.Add({record}, key ? std::optional<std::string_view>(*key) : std::nullopt);
}

// The key a record is placed with tells whether it stays, and is the key it
// moves to.
void MemberSet::MoveToOwnKeys(const std::vector<Placed>& records) {
  std::vector<const Placed*> leaving;
  std::vector<const Record*> moving;
  for (const Placed& placed : records) {
    if (HeldUnderOwnKey(placed)) continue;
    leaving.push_back(&placed);
    moving.push_back(placed.record.get());
  }
  if (leaving.empty()) return;
  std::sort(moving.begin(), moving.end());
  members_.RemoveIf(
      [&](const Member& member) { return std::binary_search(moving.begin(), moving.end(), member.record.get()); });
  members_.Reserve(members_.Count() + leaving.size());
  std::exception_ptr firstFailure;
  for (const Placed* placed : leaving) {
    try {
      AddUnderKey(placed->record, placed->key);
    } catch (...) {
      if (!firstFailure) firstFailure = std::current_exception();
    }
  }
  if (firstFailure) std::rethrow_exception(firstFailure);
}

void MemberSet::Remove(const Variant& vntIndexKey) {
  const Variant index = IndexValue(vntIndexKey);
  if (index.Type() == automation::VarType::String)
    members_.Remove(index.AsString());
  else
    members_.Remove(PositionOfIndex(index));
}

// ---- Loading rows ----

// Every row is checked, keyed and added in its order, so that a row that
// raises leaves the rows before it among the members, as a load of records
// leaves the records read before the one that raised.
void MemberSet::LoadRows(std::shared_ptr<const ResponseRows> rows, std::span<const ResponseRows::Row> rets,
                         RowLoading loading) {
  NoteSharedChange();
  if (rets.empty()) return;
  const auto load = static_cast<uint32_t>(loads_.size());
  const auto firstRow = static_cast<uint32_t>(&rets.front() - rows->Rows().data());
  const ResponseRows::PathId identifier = rows->PathOf(loading.identifier);
  const auto endRow = static_cast<uint32_t>(firstRow + rets.size());
  auto children = std::make_shared<const RowChildren>(rows, firstRow, endRow);
  loads_.push_back(Load{std::move(rows), std::move(loading), firstRow, endRow, identifier, std::move(children)});
  const Load& loaded = loads_.back();
  const bool keyedByRow = loaded.loading.key != RowLoading::Key::OfList || keys_->RowKey().has_value();
  // Room for every row at once: grown step by step, the members would keep
  // up to twice the room they take.
  members_.Reserve(members_.Count() + rets.size());
  for (uint32_t row = firstRow; row < endRow; ++row) {
    const Member member{nullptr, load, row};
    const ResponseRows::Row& ret = loaded.rows->Rows()[row];
    AskForRowAhead(*loaded.rows, row, endRow);
    if (!keyedByRow || !loaded.loading.check(RowNode::OfRow(*loaded.rows, ret)))
      AddUnderOwnKey(Made(member, RowChecked::No));
    else if (loaded.loading.keyAt)
      AddRowUnderKey(member, loaded.loading.keyAt(static_cast<int32_t>(row - firstRow + 1)));
    else
      AddRowUnderKey(member, KeyOfRow(loaded, row));
  }
}

// The record a taken key refuses or drops is made, so that the refusal
// names it and reads it exactly as a keyed add of the record does.
void MemberSet::AddRowUnderKey(const Member& member, std::string_view key) {
  if (key.empty() && keys_->mode == Keys::Mode::Position) {
    members_.Add(member);
    return;
  }
  if (members_.TryAdd(member, key)) return;
  AddUnderOwnKey(Made(member));
}

}  // namespace pellamor
