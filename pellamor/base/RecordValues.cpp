/*
 * Keeps a record's field values in two forms: a compact block of values already made, and a shared
 * response row from which others can be converted. ValueStore packs its entries by slot number,
 * and StoredFields gives each field that slot and finds a field by its address or element name. To
 * read a value, ElementIn locates the field's element in the row and ReadStored converts it, or
 * reuses the bits that a check converted earlier. Slots index both the store and the path
 * resolutions kept with the rows, so one StoredFields must serve both.
 */
#include "pellamor/base/RecordValues.h"

#include <algorithm>
#include <bit>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "pellamor/base/RecordTable.h"
#include "platform/xml/Dom.h"

namespace pellamor {

// ---- RowRef ----

RowNode RowRef::Node() const {
  // A text without an element (a DOM's text node) makes no row.
  return rows && row < rows->Rows().size() ? RowNode::OfRow(*rows, rows->Rows()[row]) : RowNode();
}

// The text is wrapped in a response envelope so that the ordinary response reader can parse it.
// The RowRef shares ownership of the parsed rows, which therefore live as long as any reference to
// them.
RowRef RowRef::OfRetText(const std::string& retXml) {
  auto rows = std::make_shared<const ResponseRows>(
      ResponseRows::Read("<FWXML><FWXMLMsgsRs><Rs>" + retXml + "</Rs></FWXMLMsgsRs></FWXML>", RowKeyRule::ListID));
  // Row 0 is the first element in the text; any further ones are ignored.
  return RowRef{std::move(rows), 0};
}

RowRef RowRef::OfElement(const xmldom::Node& element) { return OfRetText(element.Xml()); }

// ---- ValueStore ----

static_assert(alignof(record::FieldInfo) > 1, "an entry keeps its mark in the low bit of its field's address");
static_assert(std::is_nothrow_move_constructible_v<StoredValue> && std::is_nothrow_move_assignable_v<StoredValue>,
              "entries move without a failure that would leave a store half moved");
// The same limit serves StoredFields, whose address table keeps slot + 1 in a byte: the last slot,
// 254, is kept as 255.
static_assert(ValueStore::kMostFields <= 255, "a block counts its entries in a byte");

ValueStore::~ValueStore() { Release(block_); }

// One allocation holds the header and raw room for the entries. No entry is constructed here, so
// count starts at 0 and must rise only as entries are made.
ValueStore::Block* ValueStore::NewBlock(size_t room) {
  void* made = ::operator new(sizeof(Block) + room * sizeof(Entry));
  return new (made) Block{0, static_cast<uint8_t>(room), {}};
}

void ValueStore::Release(Block* block) noexcept {
  if (!block) return;
  std::destroy_n(block->Entries(), block->count);
  ::operator delete(block);
}

// Entries stand in slot order without gaps, so the number of held slots below this one is its
// index. With slots 2, 5 and 9 held, slot 5 is at index 1, and slot 7 would go in at index 2.
size_t ValueStore::EntriesBefore(uint8_t slot) const noexcept {
  return block_ ? block_->slots.CountBelow(slot) : 0;
}

ValueStore::Entry* ValueStore::Find(uint8_t slot) noexcept {
  return Holds(slot) ? &block_->Entries()[EntriesBefore(slot)] : nullptr;
}

// A record read through its getters keeps a few values: room for them at
// once rather than a new block for each of the first.
void ValueStore::Grow() {
  // The new block is allocated before the old one is touched, so a failed allocation leaves the
  // store as it was.
  Block* grown = NewBlock(block_ ? GrownRoom(block_->room) : kFirstRoom);
  if (block_) {
    std::uninitialized_move_n(block_->Entries(), block_->count, grown->Entries());
    grown->count = block_->count;
    grown->slots = block_->slots;
    // The moved-from entries are still constructed objects; the old block's count is unchanged, so
    // Release destroys them.
    Release(block_);
  }
  block_ = grown;
}

// The slot must not be held yet: this inserts and never replaces. Growing or shifting moves
// entries, so a pointer from Find or a reference returned earlier does not survive this call.
ValueStore::Entry& ValueStore::Keep(const record::FieldInfo& field, uint8_t slot, ValueMark mark, StoredValue value) {
  if (!block_ || block_->count == block_->room) Grow();
  Entry* const entries = block_->Entries();
  const size_t at = EntriesBefore(slot);
  const size_t count = block_->count;
  // The entries after the new one move one place on, the last into room not
  // yet made.
  if (at < count) {
    // With entries a, b, c and the new one going to index 1, c is constructed at 3, b is
    // move-assigned to 2, and index 1 is then assigned.
    new (entries + count) Entry(std::move(entries[count - 1]));
    std::move_backward(entries + at, entries + count - 1, entries + count);
    entries[at] = Entry(field, mark, std::move(value));
  } else {
    new (entries + count) Entry(field, mark, std::move(value));
  }
  // The count and the slot set must change together, since EntriesBefore derives indexes from the
  // set.
  ++block_->count;
  block_->slots.Add(slot);
  return entries[at];
}

bool ValueStore::AnySet() const noexcept {
  const std::span<const Entry> entries = Entries();
  return std::any_of(entries.begin(), entries.end(), [](const Entry& entry) { return entry.Mark() == ValueMark::Set; });
}

// ---- StoredFields ----

namespace {
// Fibonacci hashing of a field's address into `cells` (a power of two).
size_t HashOfAddress(const record::FieldInfo& info, size_t cells) {
  // The mask works only for a power of two. Taking bits from the upper half of the product spreads
  // addresses whose low bits are alike through alignment.
  return static_cast<size_t>((reinterpret_cast<uintptr_t>(&info) * 0x9E3779B97F4A7C15u) >> 32) & (cells - 1);
}
}  // namespace

StoredFields::StoredFields(std::vector<Field> fields, const Identity& identity)
    : fields_(std::move(fields)), identity_(identity) {
  if (fields_.size() > ValueStore::kMostFields)
    throw std::logic_error("a record class stores at most " + std::to_string(ValueStore::kMostFields) + " fields");
  // More than half the cells stay empty, so each probe ends: 3 fields give bit_ceil(7) = 8 cells,
  // and no fields give 1.
  slotByAddress_.assign(std::bit_ceil(2 * fields_.size() + 1), 0);
  for (size_t slot = 0; slot < fields_.size(); ++slot) {
    fields_[slot].slot = static_cast<uint8_t>(slot);
    size_t cell = FirstProbe(*fields_[slot].info);
    while (slotByAddress_[cell] != 0) cell = (cell + 1) & (slotByAddress_.size() - 1);
    // Stored as slot + 1, because 0 marks an empty cell.
    slotByAddress_[cell] = static_cast<uint8_t>(slot + 1);
    // These pointers reach into fields_, which must not be resized afterwards.
    inReadingOrder_.push_back(&fields_[slot]);
  }
}

size_t StoredFields::FirstProbe(const record::FieldInfo& info) const noexcept {
  return HashOfAddress(info, slotByAddress_.size());
}

const StoredFields::Field* StoredFields::Find(const record::FieldInfo& info) const noexcept {
  for (size_t cell = FirstProbe(info);; cell = (cell + 1) & (slotByAddress_.size() - 1)) {
    const uint8_t held = slotByAddress_[cell];
    if (held == 0) return nullptr;
    if (fields_[held - 1u].info == &info) return &fields_[held - 1u];
  }
}

// Only fields whose path is a single name match; the first of several with the same name wins.
const StoredFields::Field* StoredFields::AtElement(std::string_view element) const noexcept {
  for (const Field& field : fields_)
    if (field.path.size() == 1 && field.path.front() == element) return &field;
  return nullptr;
}

RowNode StoredFields::ElementIn(const RowRef& row, const Field& field) const {
  const uint32_t first = FirstPathOf(row, field);
  return first == kAbsentPath ? RowNode() : Below(row.Node().ChildUnder(first), field);
}

// A walk serves a single row: its node and resolutions are taken on the first call and reused, so
// later calls must pass the same row.
RowNode StoredFields::ElementIn(const RowRef& row, const Field& field, StoredFieldsRowWalk& walk) const {
  if (field.path.empty() || !row) return {};
  if (walk.firstPaths_.empty()) {
    walk.row_ = row.Node();
    walk.firstPaths_ = row.rows->ResolutionsOf(readerId_, fields_.size());
  }
  const uint32_t first = FirstPathIn(*row.rows, field, walk.firstPaths_[field.slot]);
  return first == kAbsentPath ? RowNode() : Below(walk.children_.ChildUnder(walk.row_, first), field);
}

uint32_t StoredFields::FirstPathOf(const RowRef& row, const Field& field) const {
  if (field.path.empty() || !row) return kAbsentPath;
  const ResponseRows& rows = *row.rows;
  return FirstPathIn(rows, field, rows.ResolutionsOf(readerId_, fields_.size())[field.slot]);
}

uint32_t StoredFields::FirstPathIn(const ResponseRows& rows, const Field& field, uint32_t& resolved) {
  // The result is written back, so later look-ups with the same rows skip the name search. Capping
  // at kAbsentPath lets callers test one value for absence.
  if (resolved == ResponseRows::kUnresolved) resolved = std::min(rows.PathOf(field.path.front()), kAbsentPath);
  return resolved;
}

RowNode StoredFields::Below(RowNode element, const Field& field) {
  // The first name was already resolved by path number, so only the rest are walked. The path must
  // not be empty, which the callers have ruled out.
  for (const std::string_view name : std::span(field.path).subspan(1)) element = element.Child(name);
  return element;
}

// ---- Values read from a row ----

namespace record::detail {

bool LeavesValue(const FieldInfo& field, const RowNode& element) {
  if (element.IsNull()) return true;
  std::string scratch;
  return field.reading == Reading::UnlessEmpty && element.TextIn(scratch).empty();
}

// The initial number matters only to flags, shorts and longs; other kinds start empty or at their
// default.
StoredValue ValueOfKind(ValueKind kind, int32_t initial) {
  switch (kind) {
    case ValueKind::Text:
      return std::string();
    case ValueKind::Flag:
      return initial != 0;
    case ValueKind::Amount:
      return automation::Currency();
    case ValueKind::Date:
      return automation::Date();
    case ValueKind::Short:
      return static_cast<int16_t>(initial);
    case ValueKind::Long:
      return initial;
    case ValueKind::Variant:
      return VariantBox();
    case ValueKind::Reference:
    case ValueKind::Part:  // parts and lines are members, made by their classes
    case ValueKind::Lines:
      break;
  }
  return automation::Ref<pmListObjectRef>();
}

bool KeepsConverted(const FieldInfo& field, ValueKind kind) {
  return kind == ValueKind::Date || (kind == ValueKind::Long && field.table != foEnumerationType{});
}

// Integers are sign-extended and amounts and dates keep their exact bits, so ValueOfBits restores
// the value: a short of -2 becomes 0xFFFFFFFFFFFFFFFE and narrows back to -2.
uint64_t BitsOf(const StoredValue& value) {
  return std::visit(
      [](const auto& held) -> uint64_t {
        using T = std::remove_cvref_t<decltype(held)>;
        if constexpr (std::is_same_v<T, automation::Currency>)
          return std::bit_cast<uint64_t>(held.Ticks());
        else if constexpr (std::is_same_v<T, automation::Date>)
          return std::bit_cast<uint64_t>(held.Serial());
        else if constexpr (std::is_integral_v<T>)
          return static_cast<uint64_t>(static_cast<int64_t>(held));
        else
          return 0;  // a text, a Variant or a reference: converting them cannot fail, and none is kept
      },
      value);
}

// The kind must be the one the bits were taken from, as nothing in them tells it.
StoredValue ValueOfBits(ValueKind kind, uint64_t bits) {
  switch (kind) {
    case ValueKind::Flag:
      return bits != 0;
    case ValueKind::Amount:
      return automation::Currency::FromTicks(std::bit_cast<int64_t>(bits));
    case ValueKind::Date:
      return automation::Date::FromSerial(std::bit_cast<double>(bits));
    case ValueKind::Short:
      return static_cast<int16_t>(bits);
    case ValueKind::Long:
      return static_cast<int32_t>(bits);
    default:
      return ValueOfKind(kind, 0);
  }
}

// The eager reader's conversion (ReadAt) into a value of the field's kind,
// or the value that the load's check converted from the same text; a
// reference is made from its element, and left unmade when the element
// leaves it.
StoredValue ReadStored(const StoredFields::Field& field, const RowNode& element) {
  StoredValue value = ValueOfKind(field.kind, field.initial);
  // Tested before any kept conversion, so an element that leaves the value yields the field's
  // initial one.
  if (LeavesValue(*field.info, element)) return value;
  if (KeepsConverted(*field.info, field.kind))
    if (const uint64_t* converted = element.Converted()) return ValueOfBits(field.kind, *converted);
  // ReadAt writes through a bare address, so the variant must already hold the field's kind, as
  // ValueOfKind arranged above.
  ReadAt(Slot{field.info, field.kind, ValueAddress(value)}, element);
  return value;
}

}  // namespace record::detail

}  // namespace pellamor
