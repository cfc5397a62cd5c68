#include "pellamor/base/RecordValues.h"

#include <algorithm>
#include <bit>
#include <type_traits>

#include "pellamor/base/RecordTable.h"
#include "platform/xml/Dom.h"

namespace pellamor {

// ---- RowRef ----

RowNode RowRef::Node() const {
  // A text without an element (a DOM's text node) makes no row.
  return rows && row < rows->Rows().size() ? RowNode::OfRow(*rows, rows->Rows()[row]) : RowNode();
}

RowRef RowRef::OfRetText(const std::string& retXml) {
  auto rows = std::make_shared<const ResponseRows>(
      ResponseRows::Read("<FWXML><FWXMLMsgsRs><Rs>" + retXml + "</Rs></FWXMLMsgsRs></FWXML>", RowKeyRule::ListID));
  return RowRef{std::move(rows), 0};
}

RowRef RowRef::OfElement(const xmldom::Node& element) { return OfRetText(element.Xml()); }

// ---- ValueStore ----

namespace {
bool BeforeField(const ValueStore::Entry& entry, const record::FieldInfo* field) { return entry.field < field; }
}  // namespace

ValueStore::ValueStore() = default;
ValueStore::~ValueStore() = default;

ValueStore::Entry* ValueStore::Find(const record::FieldInfo& field) noexcept {
  const auto at = std::lower_bound(entries_.begin(), entries_.end(), &field, BeforeField);
  return at != entries_.end() && at->field == &field ? &*at : nullptr;
}

ValueStore::Entry& ValueStore::Keep(const record::FieldInfo& field, ValueMark mark, StoredValue value) {
  const auto at = std::lower_bound(entries_.begin(), entries_.end(), &field, BeforeField);
  return *entries_.insert(at, Entry{&field, mark, std::move(value)});
}

bool ValueStore::AnySet() const noexcept {
  return std::any_of(entries_.begin(), entries_.end(), [](const Entry& entry) { return entry.mark == ValueMark::Set; });
}

// ---- StoredFields ----

StoredFields::StoredFields(std::vector<Field> fields, const Identity& identity)
    : fields_(std::move(fields)), identity_(identity) {
  std::vector<const record::FieldInfo*> order;
  for (const Field& field : fields_) order.push_back(field.info);
  std::sort(fields_.begin(), fields_.end(), [](const Field& a, const Field& b) { return a.info < b.info; });
  for (const record::FieldInfo* info : order) inReadingOrder_.push_back(Find(*info));
}

const StoredFields::Field* StoredFields::Find(const record::FieldInfo& info) const noexcept {
  const auto at = std::lower_bound(fields_.begin(), fields_.end(), &info,
                                   [](const Field& field, const record::FieldInfo* key) { return field.info < key; });
  return at != fields_.end() && at->info == &info ? &*at : nullptr;
}

const StoredFields::Field* StoredFields::AtElement(std::string_view element) const noexcept {
  for (const Field& field : fields_)
    if (field.path.size() == 1 && field.path.front() == element) return &field;
  return nullptr;
}

RowNode StoredFields::ElementIn(const RowRef& row, const Field& field) {
  if (field.path.empty()) return {};
  RowNode element = row.Node();
  for (const std::string_view name : field.path) element = element.Child(name);
  return element;
}

// ---- Values read from a row ----

namespace record::detail {

bool LeavesValue(const FieldInfo& field, const RowNode& element) {
  if (element.IsNull()) return true;
  std::string scratch;
  return field.reading == Reading::UnlessEmpty && element.TextIn(scratch).empty();
}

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
      return automation::Variant();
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
// reference is made, empty when the element leaves it.
StoredValue ReadStored(const StoredFields::Field& field, const RowNode& element) {
  StoredValue value = ValueOfKind(field.kind, field.initial);
  if (LeavesValue(*field.info, element)) {
    if (auto* reference = std::get_if<automation::Ref<pmListObjectRef>>(&value)) RefIn(*reference, *field.info);
    return value;
  }
  if (KeepsConverted(*field.info, field.kind))
    if (const uint64_t* converted = element.Converted()) return ValueOfBits(field.kind, *converted);
  ReadAt(Slot{field.info, field.kind, ValueAddress(value)}, element);
  return value;
}

}  // namespace record::detail

}  // namespace pellamor
