// Where a record whose table keeps its values in a store holds them: the row
// it was read from, and a small store of the values a caller read or set.
//
// A record made from a row holds a RowRef, the shared rows of its load and
// the row's index, so that it outlives the collection that loaded it. A field
// that its table marks as stored (record::kStored) has no member: the first
// read finds the field's element in the row, converts its text as the eager
// reader converts it and keeps the value in the store, marked Read; a public
// setter keeps the value it stores marked Set. A record that nobody read or
// set holds no value at all; one made by Add, or a copy, has no row and holds
// every value it has in the store.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "pellamor/base/PositionSet.h"
#include "pellamor/base/ResponseRows.h"
#include "pellamor/base/RowNode.h"
#include "pellamor/base/pmListObjectRef.h"
#include "platform/automation/Currency.h"
#include "platform/automation/Date.h"
#include "platform/automation/Export.h"
#include "platform/automation/Variant.h"

namespace pellamor {

namespace record {
// While one lives on this thread, the rows that records read are outside
// input that no setter saw (a save file): an amount finer than a cent is
// refused in them, as a setter refuses it, naming its element.
class PELLAMOR_API ReadingOutsideInput {
public:
  ReadingOutsideInput() noexcept;
  ~ReadingOutsideInput();
  ReadingOutsideInput(const ReadingOutsideInput&) = delete;
  ReadingOutsideInput& operator=(const ReadingOutsideInput&) = delete;
  static bool Now() noexcept;
};

struct FieldInfo;

// The type of a field's value, in the order of the alternatives of a field's
// storage (and, up to Reference, of a stored value).
enum class ValueKind : uint8_t { Text, Flag, Amount, Date, Short, Long, Variant, Reference, Part, Lines };

// Where a record class keeps its values: members, read when the record is
// made, or the record's value store, read from its row on first read. A
// class moves to the store once every value it exposes goes through its
// table (docs/record-storage.md, "How a class moves to the value store").
enum class ValueHome : uint8_t { Members, Store };
}  // namespace record

// A row that a record reads from: the rows of its load, shared by every
// record and member that reads from them, and the row's index.
struct PELLAMOR_API RowRef {
  std::shared_ptr<const ResponseRows> rows;
  uint32_t row = 0;

  explicit operator bool() const noexcept { return rows != nullptr; }
  // One row of shared rows.
  static RowRef Of(std::shared_ptr<const ResponseRows> rows, const ResponseRows::Row& row) {
    const auto at = static_cast<uint32_t>(&row - rows->Rows().data());
    return RowRef{std::move(rows), at};
  }
  // The row's own element; Nothing without rows.
  RowNode Node() const;
  // A row set of its own, read from one Ret element's text (a DOM element's
  // or a borrowed row's Xml()), and its one row.
  static RowRef OfRetText(const std::string& retXml);
  // The row of an element that a caller hands over in a DOM (a public
  // FromDom, a document read as such), read once from its text where it
  // crosses into a reader of rows.
  static RowRef OfElement(const xmldom::Node& element);
};

// Whether the load that read a row checked its values (RecordTables::checkRow)
// already, so that reading the row into its record need not check them again.
enum class RowChecked : bool { No, Yes };

// A Variant that a stored value holds in a block of its own: held in place
// it would make every stored value, and so every entry of every record's
// store, eight bytes longer, for the one field that holds a Variant
// (UserData).
class PELLAMOR_API VariantBox {
public:
  VariantBox() : held_(std::make_unique<automation::Variant>()) {}
  VariantBox(const VariantBox& other) : held_(std::make_unique<automation::Variant>(*other.held_)) {}
  VariantBox(VariantBox&&) noexcept = default;
  VariantBox& operator=(const VariantBox& other) {
    held_ = std::make_unique<automation::Variant>(*other.held_);
    return *this;
  }
  VariantBox& operator=(VariantBox&&) noexcept = default;
  ~VariantBox() = default;

  automation::Variant& operator*() const noexcept { return *held_; }

private:
  std::unique_ptr<automation::Variant> held_;
};

// A stored value: one alternative per ValueKind up to Reference, in that
// order; a reference is the object made from its row's entries.
using StoredValue = std::variant<std::string, bool, automation::Currency, automation::Date, int16_t, int32_t,
                                 VariantBox, automation::Ref<pmListObjectRef>>;

// The value of type T that a stored value holds (a Variant out of its box).
template <class T> T& ValueIn(StoredValue& value) {
  if constexpr (std::is_same_v<T, automation::Variant>)
    return *std::get<VariantBox>(value);
  else
    return std::get<T>(value);
}
template <class T> const T& ValueIn(const StoredValue& value) { return ValueIn<T>(const_cast<StoredValue&>(value)); }

// Why the store holds a value: converted from the row on a read, or stored by
// a setter or a copy (which the row no longer answers for).
enum class ValueMark : uint8_t { Read, Set };

// The values a record holds, in the order of their fields' positions in
// their class's StoredFields: a field's position is its slot. Which slots
// hold a value is a set of bits, so that finding a field's entry counts the
// bits below its slot instead of searching the entries. The set and the
// entries are one block, made with the first entry: a record read from a row
// that nobody set keeps none, and carries a pointer alone.
class PELLAMOR_API ValueStore {
public:
  // How many stored fields a class may have: one bit of the set each.
  static constexpr size_t kMostFields = PositionSet::kMost;

  // A held value and its field. Why the store holds it is the low bit of the
  // field's address (a field's description is aligned to more than a byte),
  // so that an entry is its value and one word.
  class Entry {
  public:
    Entry(const record::FieldInfo& field, ValueMark mark, StoredValue held) noexcept
        : fieldAndMark_(reinterpret_cast<uintptr_t>(&field) | static_cast<uintptr_t>(mark)),
          value(std::move(held)) {}
    const record::FieldInfo& Field() const noexcept {
      return *reinterpret_cast<const record::FieldInfo*>(fieldAndMark_ & ~kMarkBit);
    }
    ValueMark Mark() const noexcept { return static_cast<ValueMark>(fieldAndMark_ & kMarkBit); }
    void SetMark(ValueMark mark) noexcept {
      fieldAndMark_ = (fieldAndMark_ & ~kMarkBit) | static_cast<uintptr_t>(mark);
    }

  private:
    static constexpr uintptr_t kMarkBit = 1;
    uintptr_t fieldAndMark_;

  public:
    StoredValue value;
  };

  ValueStore() noexcept = default;
  ValueStore(const ValueStore&) = delete;
  ValueStore& operator=(const ValueStore&) = delete;
  ~ValueStore();

  // The entry of the field in `slot`; nullptr when the store holds none.
  Entry* Find(uint8_t slot) noexcept;
  // Keeps a value for the field in `slot` (which it holds none for) and gives
  // its entry, valid until the next Keep or Drop.
  Entry& Keep(const record::FieldInfo& field, uint8_t slot, ValueMark mark, StoredValue value);
  // Drops every entry that `drop(entry, slot)` selects; a store left with
  // none gives its block back, as one that never held a value (a record that
  // reads every value its store held from a row holds none).
  template <class Predicate> void DropWhere(Predicate drop) {
    if (!block_) return;
    Entry* const entries = block_->Entries();
    PositionSet kept;
    size_t at = 0, keptCount = 0;
    block_->slots.ForEach([&](size_t slot) {
      Entry& entry = entries[at++];
      if (drop(std::as_const(entry), static_cast<uint8_t>(slot))) return;
      if (&entries[keptCount] != &entry) entries[keptCount] = std::move(entry);
      ++keptCount;
      kept.Add(slot);
    });
    std::destroy(entries + keptCount, entries + block_->count);
    block_->count = static_cast<uint8_t>(keptCount);
    block_->slots = kept;
    if (keptCount == 0) Release(std::exchange(block_, nullptr));
  }
  // Calls visit(entry, slot) for every entry, lowest slot first.
  template <class Visit> void ForEach(Visit visit) const {
    if (!block_) return;
    const Entry* const entries = block_->Entries();
    size_t at = 0;
    block_->slots.ForEach([&](size_t slot) { visit(entries[at++], static_cast<uint8_t>(slot)); });
  }
  std::span<const Entry> Entries() const noexcept {
    return block_ ? std::span<const Entry>(block_->Entries(), block_->count) : std::span<const Entry>();
  }
  // Whether a setter or a copy stored a value since the record was read.
  bool AnySet() const noexcept;
  // How many entries its block has room for.
  size_t Room() const noexcept { return block_ ? block_->room : 0; }

private:
  // The entries a store makes room for with its first. Past it the room
  // grows by half and one more as it fills (4, 7, 11, 17, 26, 40, ...): at
  // most a third of it waits unfilled after a growth, where doubling left
  // half, and a customer made by Add and given its seven values fills all of
  // its room.
  static constexpr size_t kFirstRoom = 4;
  static size_t GrownRoom(size_t room) noexcept { return std::min(room + room / 2 + 1, kMostFields); }
  // The set of held slots and the room, followed in its block by the entries.
  struct Block {
    uint8_t count;
    uint8_t room;
    PositionSet slots;
    Entry* Entries() noexcept { return reinterpret_cast<Entry*>(this + 1); }
  };
  bool Holds(uint8_t slot) const noexcept { return block_ && block_->slots.Has(slot); }
  // How many entries stand before the one of `slot`.
  size_t EntriesBefore(uint8_t slot) const noexcept;
  // Makes room for one more entry.
  void Grow();
  static Block* NewBlock(size_t room);
  static void Release(Block* block) noexcept;

  Block* block_ = nullptr;
};

// The fields a record may hold a value of, as one word made in one pass over
// its store's entries: a field that does not pass has no entry, one that
// passes may have one. A writer or a check that asks a record made by Add (a
// few values set, many fields that nothing gave) for every field passes most
// of them by without a look at the entries. One made by Any passes every
// field: a record with a row may take any value from it.
class GivenFields {
public:
  static GivenFields Any() noexcept { return GivenFields(~uint64_t{0}); }
  explicit GivenFields(std::span<const ValueStore::Entry> entries) noexcept {
    for (const ValueStore::Entry& entry : entries) bits_ |= BitOf(entry.Field());
  }
  bool MayHold(const record::FieldInfo& field) const noexcept { return (bits_ & BitOf(field)) != 0; }

private:
  explicit GivenFields(uint64_t bits) noexcept : bits_(bits) {}
  // One of 64 bits by the field's address (Fibonacci hashing).
  static uint64_t BitOf(const record::FieldInfo& field) noexcept {
    return uint64_t{1} << ((reinterpret_cast<uintptr_t>(&field) * 0x9E3779B97F4A7C15u) >> 58);
  }
  uint64_t bits_ = 0;
};

class StoredFields;

// A walk over one row's children that finds the elements of one class's
// stored fields, asked for in the order they stand (StoredFields::ElementIn):
// the row's element and the row set's path numbers for the class are taken
// at the first ask, not again for each field, and each child is looked for
// after the one found before (ChildCursor).
class StoredFieldsRowWalk {
private:
  friend class StoredFields;
  RowNode row_;
  std::span<uint32_t> firstPaths_;  // by slot (ResponseRows::ResolutionsOf)
  ChildCursor children_;
};

// Where a walk over one record's stored values stands, for a writer that
// asks for them in the order of its steps: the fields the record may hold,
// its class's stored fields once found, and the walk over its row's children
// that finds each value's element (the steps stand in the order of the row's
// elements).
struct StoredValueWalk {
  GivenFields given = GivenFields::Any();
  const StoredFields* fields = nullptr;
  StoredFieldsRowWalk rowWalk{};
};

// What a class whose table keeps its values in the store says of its stored
// fields, built once per class from its reader: each field's kind and the
// element names of its path below the row ("ParentRef"), and which of them
// hold the identity that Record answers for.
class PELLAMOR_API StoredFields {
public:
  struct Field {
    const record::FieldInfo* info;
    record::ValueKind kind;
    int32_t initial;  // a flag's, a number's or a code's value until a row or a setter gives one
    std::vector<std::string_view> path;  // empty for a field that no element gives
    uint8_t slot = 0;  // the field's slot in a record's ValueStore, given by StoredFields
  };
  // Record's own values, as the class's table names them; the ListID stays
  // a member of every record, read when the record is made.
  struct Identity {
    const record::FieldInfo* name;
    const record::FieldInfo* editSequence;
    const record::FieldInfo* timeCreated;
    const record::FieldInfo* timeModified;
    const record::FieldInfo* sublevel;
    const record::FieldInfo* userData;
  };

  // The fields in reading order; at most ValueStore::kMostFields.
  StoredFields(std::vector<Field> fields, const Identity& identity);

  // The stored field's entry; nullptr for a field of members. A hash of the
  // field's address: a record's every read and write of a value asks.
  const Field* Find(const record::FieldInfo& info) const noexcept;
  // The stored field read from the row's own element of that name; nullptr
  // for none.
  const Field* AtElement(std::string_view element) const noexcept;
  // In the order the reader of members read them: the saved form's.
  std::span<const Field* const> InReadingOrder() const noexcept { return inReadingOrder_; }
  const Identity& IdentityFields() const noexcept { return identity_; }
  // The field's element in the row; Nothing when the row has none. Its first
  // step is found by its path number, resolved once per row set.
  RowNode ElementIn(const RowRef& row, const Field& field) const;
  // The same, its first step found by a walk over the row's children
  // (StoredFieldsRowWalk), which every call hands the same row: fields asked
  // for in the order their elements stand are found without a search from
  // the row's start each, and those the row leaves out without a search at
  // all.
  RowNode ElementIn(const RowRef& row, const Field& field, StoredFieldsRowWalk& walk) const;
  // The field in that slot.
  const Field& InSlot(uint8_t slot) const noexcept { return fields_[slot]; }

private:
  // A row set without the path keeps that answer as a number no path has.
  static constexpr uint32_t kAbsentPath = ResponseRows::kUnresolved - 1;

  size_t FirstProbe(const record::FieldInfo& info) const noexcept;
  // The path number of the field's first step in the row's set, resolved
  // once per row set; kAbsentPath for none.
  uint32_t FirstPathOf(const RowRef& row, const Field& field) const;
  // The same from the row set's answer for the field, resolved now if it is not yet.
  static uint32_t FirstPathIn(const ResponseRows& rows, const Field& field, uint32_t& resolved);
  // The element that the field's further steps reach from its first.
  static RowNode Below(RowNode element, const Field& field);

  std::vector<Field> fields_;  // in slot order
  // Open addressing by the field's address: each cell the slot + 1 of a
  // field, 0 where none is; at least twice as many cells as fields.
  std::vector<uint8_t> slotByAddress_;
  std::vector<const Field*> inReadingOrder_;
  Identity identity_;
  // The number under which a row set keeps each field's first step's path
  // number, by slot (ResponseRows::ResolutionsOf).
  uint32_t readerId_ = ResponseRows::NewReaderId();
};

namespace record::detail {
// The value of a stored field read from its element as the eager reader
// reads it (a reference from its children); an element that leaves the value
// as it stands gives the field's initial value (a reference not yet made).
PELLAMOR_API StoredValue ReadStored(const StoredFields::Field& field, const RowNode& element);
// A value of `kind` before any element or setter gives one: `initial` for a
// flag, a number or a code, else empty (a reference not yet made).
PELLAMOR_API StoredValue ValueOfKind(ValueKind kind, int32_t initial);
// Whether the element leaves the field as it stands: Nothing, or an empty
// text for a field read unless empty.
PELLAMOR_API bool LeavesValue(const FieldInfo& field, const RowNode& element);
// Whether converting a text to a value of `kind` can raise (a flag, an amount,
// a date, a number, a code): such a value is checked when its row is read.
constexpr bool ConversionCanFail(ValueKind kind) {
  return kind != ValueKind::Text && kind != ValueKind::Variant && kind != ValueKind::Reference;
}
// Whether the load's check keeps the value it converted for the field
// (ResponseRows::KeepConverted), for the record made from the row to take: a
// date, whose text takes a parse, and a code, found by its key in its table.
// A flag, an amount or a number converts as cheaply as a kept value is
// found, and keeping it would cost its row set twelve bytes.
PELLAMOR_API bool KeepsConverted(const FieldInfo& field, ValueKind kind);
// A value of a kind whose conversion can fail as the eight bytes that a row
// set keeps for it (ResponseRows::KeepConverted), and the value back.
PELLAMOR_API uint64_t BitsOf(const StoredValue& value);
PELLAMOR_API StoredValue ValueOfBits(ValueKind kind, uint64_t bits);
}  // namespace record::detail

}  // namespace pellamor
