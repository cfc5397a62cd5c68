#include "platform/mail/ContactCard.h"

#include "platform/automation/ComError.h"
#include "platform/automation/Text.h"
#include "platform/xml/ControlCharacters.h"
#include "platform/xml/Utf8.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <optional>
#include <set>
#include <span>
#include <string>

namespace pellamor::mail {
namespace {

using automation::EqualsNoCase;
using automation::Variant;

enum class Shape { Text, Phone, Structured, List, Sensitivity };

// One vCard property that holds one or more of our properties. types "*"
// takes any TYPE; pref picks one of several properties of the same name.
// components is the number of parts that a structured value must have (N
// and ADR have a fixed number; ORG as many as it uses). readAlso names the
// other TYPE sets that other programs (or earlier versions of this layer)
// write for the same property; "" is a property without a TYPE. The slot
// writes types.
struct Slot {
  std::string_view name;
  std::string_view types;
  int pref;
  Shape shape;
  size_t components = 0;
  std::span<const std::string_view> readAlso{};
};

// The Other Address: khard turns TYPE=other into its own label form
// (TYPE=X-other with an X-ABLABEL), and an ADR without a TYPE is how this
// layer wrote it before (khard would take that for a home address).
constexpr std::string_view kOtherAddressForms[] = {"x-other", ""};

// clang-format off
constexpr Slot kSlots[] = {
    {"N", "*", 0, Shape::Structured, 5},        // 0
    {"ORG", "*", 0, Shape::Structured},         // 1
    {"TITLE", "*", 0, Shape::Text},             // 2
    {"TEL", "work", 0, Shape::Phone},           // 3
    {"TEL", "work,x-second", 0, Shape::Phone},  // 4
    {"TEL", "cell", 0, Shape::Phone},           // 5
    {"TEL", "home", 0, Shape::Phone},           // 6
    {"TEL", "", 0, Shape::Phone},               // 7
    {"TEL", "x-primary", 0, Shape::Phone},      // 8
    {"TEL", "work,fax", 0, Shape::Phone},       // 9
    {"TEL", "home,fax", 0, Shape::Phone},       // 10
    {"TEL", "fax", 0, Shape::Phone},            // 11
    {"EMAIL", "*", 1, Shape::Text},             // 12
    {"EMAIL", "*", 2, Shape::Text},             // 13
    {"EMAIL", "*", 3, Shape::Text},             // 14
    {"ADR", "work", 0, Shape::Structured, 7},   // 15
    {"ADR", "home", 0, Shape::Structured, 7},   // 16
    {"ADR", "other", 0, Shape::Structured, 7, kOtherAddressForms},  // 17
    {"NOTE", "*", 0, Shape::Text},              // 18
    {"CATEGORIES", "*", 0, Shape::List},        // 19
    {"CLASS", "*", 0, Shape::Sensitivity},      // 20
    {"X-FILE-AS", "*", 0, Shape::Text},         // 21
    {"X-REFERRED-BY", "*", 0, Shape::Text},     // 22
    {"X-MANAGER", "*", 0, Shape::Text},         // 23
    {"X-ASSISTANT", "*", 0, Shape::Text},       // 24
    {"RELATED", "spouse", 0, Shape::Text},      // 25
    {"RELATED", "child", 0, Shape::Text},       // 26
};
// clang-format on

// component is the position in a structured value (N: family, given,
// additional, prefix; ORG: name, unit; ADR: box, extended, street,
// locality, region, code, country).
struct Field {
  std::string_view name;
  size_t slot;
  int component = 0;
};

// clang-format off
constexpr Field kFields[] = {
    {"LastName", 0, 0}, {"FirstName", 0, 1}, {"MiddleName", 0, 2}, {"Title", 0, 3}, {"Suffix", 0, 4},
    {"CompanyName", 1, 0}, {"Department", 1, 1}, {"JobTitle", 2},
    {"BusinessTelephoneNumber", 3}, {"Business2TelephoneNumber", 4}, {"MobileTelephoneNumber", 5},
    {"HomeTelephoneNumber", 6}, {"OtherTelephoneNumber", 7}, {"PrimaryTelephoneNumber", 8},
    {"BusinessFaxNumber", 9}, {"HomeFaxNumber", 10}, {"OtherFaxNumber", 11},
    {"Email1Address", 12}, {"Email2Address", 13}, {"Email3Address", 14},
    {"BusinessAddressStreet", 15, 2}, {"BusinessAddressCity", 15, 3}, {"BusinessAddressState", 15, 4},
    {"BusinessAddressPostalCode", 15, 5}, {"BusinessAddressCountry", 15, 6},
    {"HomeAddressStreet", 16, 2}, {"HomeAddressCity", 16, 3}, {"HomeAddressState", 16, 4},
    {"HomeAddressPostalCode", 16, 5}, {"HomeAddressCountry", 16, 6},
    {"OtherAddressStreet", 17, 2}, {"OtherAddressCity", 17, 3}, {"OtherAddressState", 17, 4},
    {"OtherAddressPostalCode", 17, 5}, {"OtherAddressCountry", 17, 6},
    {"Body", 18}, {"Categories", 19}, {"Sensitivity", 20},
    {"FileAs", 21}, {"ReferredBy", 22}, {"ManagerName", 23}, {"AssistantName", 24},
    {"Spouse", 25}, {"Children", 26},
};
// clang-format on

static_assert(std::size(kFields) == kContactPropertyCount);

constexpr std::string_view kSensitivityClasses[] = {"PUBLIC", "X-PERSONAL", "PRIVATE", "CONFIDENTIAL"};

const Field& FieldNamed(std::string_view name) {
  for (const Field& field : kFields)
    if (EqualsNoCase(field.name, name)) return field;
  throw automation::RuntimeError(automation::errors::MemberNotFound);
}

std::set<std::string> TypeSet(std::string_view types) {
  std::set<std::string> set;
  for (const std::string& type : SplitValue(types, ','))
    if (!type.empty()) set.insert(type);
  return set;
}

// The TYPE values that tell properties apart: "voice", "pref" and
// "internet" are added by many programs without meaning anything for us.
std::set<std::string> DistinguishingTypes(const VCardProperty& property) {
  std::set<std::string> types = property.Types();
  for (const char* noise : {"voice", "pref", "internet"}) types.erase(noise);
  return types;
}

// The rank that PREF gives (vCard 4.0), else 1 for the TYPE "pref" of the
// earlier versions, else 0.
int Pref(const VCardProperty& property) {
  const VCardParameter* pref = property.Parameter("PREF");
  if (pref == nullptr || pref->values.empty()) return property.Types().contains("pref") ? 1 : 0;
  const std::string& text = pref->values.front();
  return text.size() == 1 && text[0] >= '1' && text[0] <= '9' ? text[0] - '0' : 0;
}

bool Matches(const Slot& slot, const VCardProperty& property) {
  if (property.name != slot.name) return false;
  if (slot.pref != 0) return Pref(property) == slot.pref;
  if (slot.types == "*") return true;
  const std::set<std::string> types = DistinguishingTypes(property);
  return types == TypeSet(slot.types) ||
         std::any_of(slot.readAlso.begin(), slot.readAlso.end(), [&](std::string_view form) { return types == TypeSet(form); });
}

std::optional<size_t> ExactMatch(const VCard& card, const Slot& slot) {
  for (size_t i = 0; i < card.properties.size(); ++i)
    if (Matches(slot, card.properties[i])) return i;
  return std::nullopt;
}

bool MatchesAnySlot(const VCardProperty& property) {
  return std::any_of(std::begin(kSlots), std::end(kSlots), [&](const Slot& s) { return Matches(s, property); });
}

// A slot chosen by PREF that no property names takes the n-th property of
// its name that no slot takes, n being its place among such free slots.
std::optional<size_t> LeftoverMatch(const VCard& card, size_t slotIndex) {
  const Slot& slot = kSlots[slotIndex];
  size_t rank = 0;
  for (size_t i = 0; i < slotIndex; ++i)
    if (kSlots[i].name == slot.name && kSlots[i].pref != 0 && !ExactMatch(card, kSlots[i])) ++rank;
  for (size_t i = 0; i < card.properties.size(); ++i) {
    const VCardProperty& property = card.properties[i];
    if (property.name != slot.name || MatchesAnySlot(property)) continue;
    if (rank-- == 0) return i;
  }
  return std::nullopt;
}

std::optional<size_t> Resolve(const VCard& card, size_t slotIndex) {
  if (auto exact = ExactMatch(card, kSlots[slotIndex])) return exact;
  if (kSlots[slotIndex].pref != 0) return LeftoverMatch(card, slotIndex);
  return std::nullopt;
}

// The mail client hands multi-line text out with CR LF.
std::string WithCrLf(std::string_view text) { return automation::Replace(text, "\n", "\r\n"); }

std::string Component(const std::vector<std::string>& parts, int component) {
  return static_cast<size_t>(component) < parts.size() ? WithCrLf(parts[component]) : std::string();
}

std::string JoinCategories(const std::vector<std::string>& categories) {
  std::string joined;
  for (const std::string& category : categories) {
    if (category.empty()) continue;
    if (!joined.empty()) joined += ", ";
    joined += category;
  }
  return joined;
}

std::vector<std::string> SplitCategories(std::string_view text) {
  std::vector<std::string> categories;
  for (const std::string& part : SplitValue(text, ','))
    if (std::string trimmed = automation::Trim(part); !trimmed.empty()) categories.push_back(trimmed);
  return categories;
}

int32_t SensitivityOf(std::string_view classValue) {
  for (size_t i = 0; i < std::size(kSensitivityClasses); ++i)
    if (EqualsNoCase(kSensitivityClasses[i], classValue)) return static_cast<int32_t>(i);
  return olNormal;
}

constexpr std::string_view kTelScheme = "tel:";

std::string PhoneText(const VCardProperty& property) {
  const std::string text = UnescapeText(property.value);
  return text.starts_with(kTelScheme) ? text.substr(kTelScheme.size()) : text;
}

bool IsUri(const VCardProperty& property) {
  const VCardParameter* value = property.Parameter("VALUE");
  return value && !value->values.empty() && EqualsNoCase(value->values.front(), "uri");
}

// What a tel: URI holds of a number as people write it: digits, a leading
// +, and the separators - . ( ).
bool FitsTelUri(std::string_view number) {
  return !number.empty() && std::all_of(number.begin(), number.end(), [](char c) {
    return std::isdigit(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.' || c == '(' || c == ')';
  });
}

// A number (escaped) keeps the form of the property it goes into: a tel:
// URI (vCard 4.0) while it fits one, else text.
void WritePhone(VCardProperty& property, const std::string& number) {
  if (IsUri(property) && FitsTelUri(number)) {
    property.value = std::string(kTelScheme) + number;
    return;
  }
  property.SetParameter("VALUE", {});
  property.value = number;
}

Variant ReadField(const Field& field, const VCardProperty* property) {
  const Shape shape = kSlots[field.slot].shape;
  if (shape == Shape::Sensitivity) return property ? SensitivityOf(property->value) : olNormal;
  if (property == nullptr) return std::string();
  switch (shape) {
    case Shape::Phone: return PhoneText(*property);
    case Shape::Structured: return Component(SplitValue(property->value, ';'), field.component);
    case Shape::List: return JoinCategories(SplitValue(property->value, ','));
    default: return WithCrLf(UnescapeText(property->value));
  }
}

// Whether the card is vCard 4.0: it says so, or it says no version and is
// written in ours.
bool IsVersion4(const VCard& card) {
  const VCardProperty* version = card.Find("VERSION");
  return (version ? std::string_view(version->value) : kWrittenVCardVersion) == "4.0";
}

VCardProperty NewProperty(const VCard& card, const Slot& slot) {
  VCardProperty property{{}, std::string(slot.name), {}, {}};
  if (slot.types != "*" && !slot.types.empty()) property.SetParameter("TYPE", SplitValue(slot.types, ','));
  // The preferred property is marked as its card's version marks it: 4.0 by
  // PREF=1, 3.0 and 2.1 by the TYPE "pref"; the others rank by PREF.
  if (slot.pref == 1 && !IsVersion4(card)) property.SetParameter("TYPE", {"pref"});
  else if (slot.pref != 0) property.SetParameter("PREF", {std::to_string(slot.pref)});
  if (slot.name == "RELATED") property.SetParameter("VALUE", {"text"});
  return property;
}

// The byte as a description names it: "0x80".
std::string HexByte(char byte) {
  constexpr std::string_view kDigits = "0123456789ABCDEF";
  const auto value = static_cast<uint8_t>(byte);
  return {'0', 'x', kDigits[value >> 4], kDigits[value & 0xF]};
}

// The character as a description names it: "U+009B".
std::string CodePoint(char32_t character) {
  constexpr std::string_view kDigits = "0123456789ABCDEF";
  std::string code;
  for (int shift = character > 0xFFFF ? 20 : 12; shift >= 0; shift -= 4) code += kDigits[(character >> shift) & 0xF];
  return "U+" + code;
}

// A field of one line: every field but the note and the streets of the
// addresses, which the mail client shows on several lines.
bool IsOneLine(const Field& field) {
  const std::string_view property = kSlots[field.slot].name;
  return property != "NOTE" && !(property == "ADR" && field.component == 2);
}

// Why a field refuses a character, or nothing when it takes it. No field
// holds a control character but the tab and, in a field of several lines,
// the line breaks (a NUL, an escape, a delete, an 8-bit control), nor a mark
// that turns the direction of the text: each reaches every program that
// reads the card, which acts on it rather than show it.
std::optional<std::string_view> Refusal(char32_t character, bool oneLine) {
  if (character == '\t') return std::nullopt;
  if (character == '\r' || character == '\n') {
    if (oneLine) return "a line break";
    return std::nullopt;
  }
  if (xmldom::IsControlCharacter(character)) return "a control character";
  if (xmldom::IsDirectionControl(character)) return "a direction control";
  return std::nullopt;
}

// The value as text for the field. The card is UTF-8, which other programs
// read back as it is: text that is not (a byte of another code page, a
// malformed sequence), or that holds a character the field refuses, is
// refused, naming the field, the byte or the character and where it stands,
// and the card stays as it was.
std::string TextFor(const Field& field, const Variant& value) {
  std::string text = value.ToString();
  const auto refuse = [&](size_t at, const std::string& what) {
    // Positions count characters; a stray byte counts as one.
    const size_t position = automation::CharCount(std::string_view(text).substr(0, at)) + 1;
    throw automation::RuntimeError(automation::errors::InvalidProcedureCall, {},
                                   std::string(field.name) + " holds " + what + " at character " +
                                       std::to_string(position));
  };
  if (const std::optional<size_t> stray = xmldom::FirstNonUtf8Byte(text))
    refuse(*stray, "the byte " + HexByte(text[*stray]) + " (not UTF-8)");
  const bool oneLine = IsOneLine(field);
  for (size_t at = 0, next = 0; at < text.size(); at = next) {
    const char32_t character = *xmldom::NextUtf8Character(text, next);
    const std::optional<std::string_view> refusal = Refusal(character, oneLine);
    if (!refusal) continue;
    const std::string named = character < 0x80 ? "the byte " + HexByte(text[at]) : "the character " + CodePoint(character);
    refuse(at, named + " (" + std::string(*refusal) + ")");
  }
  return text;
}

// The property's new value, or nothing when it has nothing left to hold.
std::optional<std::string> WrittenValue(const Field& field, const VCardProperty& property, const Variant& value) {
  switch (kSlots[field.slot].shape) {
    case Shape::Sensitivity: {
      const int32_t sensitivity = value.ToLong();
      if (sensitivity < olNormal || sensitivity > olConfidential)
        throw automation::RuntimeError(automation::errors::InvalidProcedureCall);
      return std::string(kSensitivityClasses[sensitivity]);
    }
    case Shape::Structured: {
      std::vector<std::string> parts = SplitValue(property.value, ';');
      parts.resize(std::max({parts.size(), static_cast<size_t>(field.component) + 1, kSlots[field.slot].components}));
      parts[field.component] = TextFor(field, value);
      const bool blank = std::all_of(parts.begin(), parts.end(), [](const std::string& p) { return p.empty(); });
      return blank ? std::nullopt : std::optional(JoinValue(parts, ';'));
    }
    case Shape::List: {
      const std::vector<std::string> categories = SplitCategories(TextFor(field, value));
      return categories.empty() ? std::nullopt : std::optional(JoinValue(categories, ','));
    }
    default: {
      const std::string text = TextFor(field, value);
      return text.empty() ? std::nullopt : std::optional(EscapeText(text));
    }
  }
}

}  // namespace

const std::vector<std::string_view>& ContactPropertyNames() {
  static const std::vector<std::string_view> names = [] {
    std::vector<std::string_view> all;
    for (const Field& field : kFields) all.push_back(field.name);
    return all;
  }();
  return names;
}

std::string_view ContactPropertyName(std::string_view name) {
  for (const Field& field : kFields)
    if (EqualsNoCase(field.name, name)) return field.name;
  return {};
}

Variant GetContactProperty(const VCard& card, std::string_view name) {
  const Field& field = FieldNamed(name);
  const std::optional<size_t> index = Resolve(card, field.slot);
  return ReadField(field, index ? &card.properties[*index] : nullptr);
}

void SetContactProperty(VCard& card, std::string_view name, const Variant& value) {
  const Field& field = FieldNamed(name);
  const std::optional<size_t> index = Resolve(card, field.slot);
  // A value written again as it is leaves its property in the form another
  // program gave it.
  if (index && ReadField(field, &card.properties[*index]).ToString() == value.ToString()) return;
  const Slot& slot = kSlots[field.slot];
  VCardProperty property = index ? card.properties[*index] : NewProperty(card, slot);
  const std::optional<std::string> written = WrittenValue(field, property, value);
  // A property read in the form without a TYPE takes the slot's, so that
  // other programs keep it as what it is.
  if (index && !slot.types.empty() && slot.types != "*" && DistinguishingTypes(property).empty())
    property.SetParameter("TYPE", SplitValue(slot.types, ','));
  if (!written) {
    if (index) card.properties.erase(card.properties.begin() + static_cast<ptrdiff_t>(*index));
    return;
  }
  if (slot.shape == Shape::Phone) WritePhone(property, *written);
  else property.value = *written;
  if (index) card.properties[*index] = std::move(property);
  else card.properties.push_back(std::move(property));
}

}  // namespace pellamor::mail
