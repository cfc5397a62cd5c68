#include "platform/xml/References.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

namespace pellamor::xmldom {
namespace {

constexpr char32_t kPastUnicode = 0x110000;

int DigitValue(char c, bool hex) {
  if (c >= '0' && c <= '9') return c - '0';
  const char lower = static_cast<char>(c | ' ');
  if (hex && lower >= 'a' && lower <= 'f') return lower - 'a' + 10;
  return -1;
}

Reference NamedReference(std::string_view rest) {
  static constexpr std::array<std::pair<std::string_view, char>, 5> kNamed{{
      {"&amp;", '&'}, {"&apos;", '\''}, {"&gt;", '>'}, {"&lt;", '<'}, {"&quot;", '"'},
  }};
  for (const auto& [name, character] : kNamed)
    if (rest.starts_with(name)) return {name.size(), static_cast<char32_t>(character)};
  return {};
}

// "&#" and digits up to a ";". A number past Unicode stays past it, however
// long: it never wraps round to a character.
Reference NumericReference(std::string_view rest) {
  const bool hex = rest.size() > 2 && rest[2] == 'x';
  size_t at = hex ? 3 : 2;
  if (at >= rest.size() || rest[at] == ';') return {};
  uint32_t code = 0;
  for (; at < rest.size() && rest[at] != ';'; ++at) {
    const int digit = DigitValue(rest[at], hex);
    if (digit < 0) return {};
    code = std::min<uint32_t>(code * (hex ? 16U : 10U) + static_cast<uint32_t>(digit), kPastUnicode);
  }
  if (at == rest.size()) return {};
  return {at + 1, code};
}

}  // namespace

bool IsXmlCharacter(char32_t c) noexcept {
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
         (c >= 0x10000 && c <= 0x10FFFF);
}

Reference ReadReference(std::string_view rest) noexcept {
  return rest.starts_with("&#") ? NumericReference(rest) : NamedReference(rest);
}

// Only a character reference ("&#") can name a character XML does not
// allow. The search is for its "#", which text seldom holds, where "&" opens
// every "&amp;" and "&lt;" as well: memchr runs through the text in one go.
size_t FindForbiddenReference(std::string_view text, size_t from, size_t to) noexcept {
  const std::string_view searched = text.substr(0, std::min(to, text.size()));
  for (size_t hash = searched.find('#', std::max<size_t>(from, 1)); hash != std::string_view::npos;
       hash = searched.find('#', hash + 1)) {
    if (text[hash - 1] != '&') continue;
    const Reference reference = ReadReference(text.substr(hash - 1));
    if (reference.length != 0 && !IsXmlCharacter(reference.character)) return hash - 1;
  }
  return std::string_view::npos;
}

}  // namespace pellamor::xmldom
