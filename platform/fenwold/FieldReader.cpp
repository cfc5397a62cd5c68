#include "platform/fenwold/FieldReader.h"

namespace pellamor::fenwold {
namespace {

// The percentage of a rate field: from 0 to 100, to the four decimals the
// product keeps. A rate it would have to round, or that lies outside that
// range, fails the message; nothing when the text is no amount.
std::optional<int64_t> ReadRate(std::string_view field, std::string_view text) {
  constexpr int64_t kHundredPercent = 100 * 10'000;
  if (HasMoreDecimalsThan(text, kQuantityDecimals)) throw MessageFailed(RateOutOfRange(field));
  const auto rate = ReadAmount(field, text, kQuantityDecimals);
  if (!rate) return std::nullopt;
  if (*rate < 0 || *rate > kHundredPercent) throw MessageFailed(RateOutOfRange(field));
  return rate;
}

// The stored form of a value; empty to clear the field; nothing when the
// text is not a value of the field's kind.
std::optional<std::string> Normalize(const FieldSpec& field, const std::string& text) {
  switch (field.kind) {
  case FieldKind::Boolean:
    return NormalizeBoolean(text);
  case FieldKind::Amount:
    if (const auto amount = ReadAmount(field.tag, text)) return FormatAmount(*amount);
    return std::nullopt;
  case FieldKind::Quantity:
    if (const auto quantity = ReadAmount(field.tag, text, kQuantityDecimals)) return FormatDecimals(*quantity);
    return std::nullopt;
  case FieldKind::Rate:
    if (const auto rate = ReadRate(field.tag, text)) return FormatRate(*rate);
    return std::nullopt;
  case FieldKind::Integer:
    if (const auto number = ParseInteger(text)) return std::to_string(*number);
    return std::nullopt;
  case FieldKind::Date:
    if (text == "None") return std::string();
    if (const auto date = ParseDate(text)) return FormatDate(*date);
    return std::nullopt;
  case FieldKind::Choice:
    // A choice of "None" (a customer's job status) is no choice made: the
    // field holds nothing, as a date given as "None" does.
    for (std::string_view choice : field.choices)
      if (choice == text) return text == "None" ? std::string() : text;
    return std::nullopt;
  default:
    RequireLength(field.tag, text);
    return text;
  }
}

}  // namespace

pugi::xml_node SingleChild(const pugi::xml_node& parent, const char* tag) {
  const pugi::xml_node first = parent.child(tag);
  if (first && first.next_sibling(tag)) Unexpected(first.next_sibling(tag));
  return first;
}

std::string RequiredText(const pugi::xml_node& parent, const char* tag) {
  const pugi::xml_node element = SingleChild(parent, tag);
  const std::string text = element ? LeafText(element) : std::string();
  if (text.empty()) Refuse(std::string(parent.name()) + " needs a " + tag + ".");
  return text;
}

std::optional<StoredRecord> FieldReader::Resolve(std::string_view targetName, const pugi::xml_node& element) {
  const ReferenceName name = ReadReferenceName(element);
  if (name.IsEmpty()) return std::nullopt;
  return RequireReference(message_.request.records, targetName, name, in_);
}

size_t FieldReader::FieldOf(std::span<const FieldSpec> fields, const pugi::xml_node& element) const {
  const uint8_t allowed = inMod_ ? kInMod : kInAdd;
  size_t i = 0;
  while (i < fields.size() && !(fields[i].TagIn(inMod_) == element.name() && (fields[i].use & allowed) != 0)) ++i;
  if (i == fields.size() || element.type() != pugi::node_element) Unexpected(element);
  return i;
}

void FieldReader::Read(const FieldSpec& field, const pugi::xml_node& element, pugi::xml_node out,
                       const pugi::xml_node& stored) {
  RequireVersion(message_, element, inMod_ ? field.modSince : field.addSince);
  if (field.kind == FieldKind::Aggregate) {
    pugi::xml_node group = out.append_child(std::string(field.tag).c_str());
    Assemble(field.children, element, field.keepsStoredChildren ? stored : pugi::xml_node(), group, {},
             [](std::string_view) { return false; });
    if (!group.first_child()) out.remove_child(group);
    return;
  }
  if (field.kind == FieldKind::Reference) {
    if (auto record = Resolve(field.target, element)) AppendReference(out, field.tag, *record);
    return;
  }
  const std::string text = LeafText(element);
  if (text.empty()) return;
  const auto value = Normalize(field, text);
  if (!value) Refuse("\"" + text + "\" is not a valid " + std::string(field.tag) + ".");
  if (!value->empty()) AppendText(out, field.tag, *value);
}

}  // namespace pellamor::fenwold
