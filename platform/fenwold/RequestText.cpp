/*
 * Checks a raw request and its parsed tree for faults the parser lets through, and corrects text
 * inside the tree. RequireXmlText works on the bytes before parsing, because parsing decodes the
 * references it has to judge; it goes over the characters first and the references second.
 * CheckAndDecodeRequest works on the parsed document and changes it in place. A fault ends either
 * of them through Refuse, which does not return.
 */
#include "platform/fenwold/RequestText.h"

#include <charconv>
#include <string>
#include <unordered_set>

#include "platform/fenwold/Messages.h"
#include "platform/xml/References.h"
#include "platform/xml/Utf8.h"
#include "platform/xml/Windows1252.h"

namespace pellamor::fenwold {
namespace {

[[noreturn]] void RefuseAt(std::string_view fault, size_t offset) {
  Refuse("The request is not well-formed XML: " + std::string(fault) + " at offset " +
         std::to_string(offset) + ".");
}

void RequireCharacters(std::string_view text) {
  for (size_t pos = 0; pos < text.size();) {
    // Decoding moves pos past the character, so its start is kept for the offset in the message.
    const size_t at = pos;
    const std::optional<char32_t> character = xmldom::NextUtf8Character(text, pos);
    if (!character) RefuseAt("bytes that are not UTF-8", at);
    if (!xmldom::IsXmlCharacter(*character)) RefuseAt("a character that XML does not allow", at);
  }
}

// Markup whose content holds no references.
struct Verbatim {
  std::string_view open;
  std::string_view close;
};
// clang-format off
constexpr Verbatim kVerbatim[] = {
    {"<!--", "-->"}, {"<![CDATA[", "]]>"}, {"<?", "?>"}, {"<!DOCTYPE", ">"}};
// clang-format on

// Where the markup that opens at text[at] ends.
size_t PastMarkup(std::string_view text, size_t at) {
  for (const Verbatim& markup : kVerbatim) {
    if (!text.substr(at).starts_with(markup.open)) continue;
    // The search starts behind the opening, so the dashes of "<!-->" do not also count as its
    // close. Markup that never closes is skipped to the end of the text.
    const size_t close = text.find(markup.close, at + markup.open.size());
    return close == std::string_view::npos ? text.size() : close + markup.close.size();
  }
  // An ordinary tag is passed by one character only, so that the scan still meets the references
  // in its attribute values.
  return at + 1;
}

// Takes what follows "#": "x20AC" is read in base 16 as 8364, "8364" in base 10 as the same
// number.
std::optional<uint32_t> CharacterReference(std::string_view code) {
  const int base = code.starts_with('x') ? 16 : 10;
  if (base == 16) code.remove_prefix(1);
  uint32_t value = 0;
  const auto [end, error] = std::from_chars(code.data(), code.data() + code.size(), value, base);
  // from_chars stops at the first character that is not a digit, so "12a" is caught by comparing
  // end. A number too large for 32 bits is caught by error.
  if (code.empty() || error != std::errc() || end != code.data() + code.size()) return std::nullopt;
  return value;
}

// Takes the name without "&" and ";". Names are case-sensitive, and a number must also be a
// character XML allows, so "#0" is refused.
bool IsKnownReference(std::string_view name) {
  if (name.starts_with('#')) {
    const std::optional<uint32_t> code = CharacterReference(name.substr(1));
    return code && xmldom::IsXmlCharacter(*code);
  }
  return name == "lt" || name == "gt" || name == "amp" || name == "apos" || name == "quot";
}

// Where the reference that opens at text[at] ends.
size_t PastReference(std::string_view text, size_t at) {
  constexpr size_t kLongestReference = 12;  // "&#x0010FFFF;"
  const size_t end = text.find(';', at);
  if (end == std::string_view::npos || end - at > kLongestReference ||
      !IsKnownReference(text.substr(at + 1, end - at - 1)))
    RefuseAt("a reference to a character or entity that XML does not define", at);
  return end + 1;
}

// Both helpers return a position beyond pos, which is what makes the loop end.
void RequireKnownReferences(std::string_view text) {
  for (size_t pos = text.find_first_of("<&"); pos != std::string_view::npos;
       pos = text.find_first_of("<&", pos))
    pos = text[pos] == '<' ? PastMarkup(text, pos) : PastReference(text, pos);
}

void RequireDistinctAttributes(const pugi::xml_node& element) {
  // Fewer than two attributes cannot repeat, which spares most elements the set.
  if (!element.first_attribute() || !element.first_attribute().next_attribute()) return;
  std::unordered_set<std::string_view> names;
  for (const pugi::xml_attribute attribute : element.attributes())
    if (!names.insert(attribute.name()).second)
      Refuse("The request is not well-formed XML: " + std::string(element.name()) + " has the attribute " +
             attribute.name() + " twice.");
}

// Clients write the characters 128 to 255 of Windows-1252 as references with
// their Windows-1252 code ("&#128;" for the euro sign), which the parser
// reads as the control characters U+0080 to U+009F. The product reads them as
// the characters the client meant.
bool HoldsControlCharacters(std::string_view text) {
  // U+0080 to U+009F are the byte pairs C2 80 to C2 9F in UTF-8. Comparing i + 1 with the size
  // keeps empty text from wrapping below zero.
  for (size_t i = 0; i + 1 < text.size(); ++i)
    if (static_cast<unsigned char>(text[i]) == 0xC2 && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
        static_cast<unsigned char>(text[i + 1]) <= 0x9F)
      return true;
  return false;
}

std::string FromWindows1252References(std::string_view text) {
  std::string decoded;
  for (size_t i = 0; i < text.size(); ++i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
    // The second byte of the pair equals the Windows-1252 code: "&#128;" arrives as C2 80, and 80
    // alone converts to the euro sign, E2 82 AC.
    if (lead == 0xC2 && next >= 0x80 && next <= 0x9F) {
      decoded += xmldom::Windows1252ToUtf8(text.substr(i + 1, 1));
      ++i;
    } else {
      decoded += text[i];
    }
  }
  return decoded;
}

class RequestWalker final : public pugi::xml_tree_walker {
public:
  bool for_each(pugi::xml_node& node) override {
    // depth() is 0 for the root element, so depths 0 to 99 pass. Text nodes count as a level too.
    if (depth() >= static_cast<int>(kDeepestNesting))
      Refuse("The request nests elements deeper than " + std::to_string(kDeepestNesting) + " levels.");
    if (node.type() == pugi::node_element) {
      RequireDistinctAttributes(node);
    } else if ((node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) &&
               HoldsControlCharacters(node.value())) {
      // Replacing a value leaves the tree's structure alone, so the walk can go on from this node.
      node.set_value(FromWindows1252References(node.value()).c_str());
    }
    return true;
  }
};

}  // namespace

void RequireXmlText(std::string_view text) {
  RequireCharacters(text);
  RequireKnownReferences(text);
}

void CheckAndDecodeRequest(pugi::xml_document& doc) {
  RequestWalker walker;
  doc.traverse(walker);
}

}  // namespace pellamor::fenwold
