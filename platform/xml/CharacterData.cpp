#include "platform/xml/CharacterData.h"

#include <array>
#include <charconv>
#include <optional>
#include <utility>

#include "platform/xml/Utf8.h"
#include "platform/xml/Windows1252.h"

namespace pellamor::xmldom {
namespace {

constexpr std::string_view kWhitespace = " \t\r\n";

void AppendCharacterReference(std::string& out, char c) {
  out += "&#";
  out += std::to_string(static_cast<unsigned char>(c));
  out += ';';
}

constexpr std::array<std::pair<std::string_view, char>, 5> kEntities{{
    {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''},
}};

// The character that the reference body (between "&" and ";") names.
std::optional<char32_t> ReferencedCharacter(std::string_view body) {
  for (const auto& [name, character] : kEntities)
    if (body == name) return static_cast<char32_t>(character);
  if (body.size() < 2 || body[0] != '#') return std::nullopt;
  const bool hex = body[1] == 'x';
  const std::string_view digits = body.substr(hex ? 2 : 1);
  uint32_t code = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), code, hex ? 16 : 10);
  if (error != std::errc() || end != digits.data() + digits.size() || digits.empty() || code > 0x10FFFF)
    return std::nullopt;
  if (code >= 0x80 && code <= 0x9F) return Windows1252ToUnicode(static_cast<uint8_t>(code));
  return static_cast<char32_t>(code);
}

}  // namespace

std::string DecodeCharacterData(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t at = 0; at < text.size();) {
    const size_t end = text[at] == '&' ? text.find(';', at) : std::string_view::npos;
    const std::optional<char32_t> character =
        end == std::string_view::npos ? std::nullopt : ReferencedCharacter(text.substr(at + 1, end - at - 1));
    if (!character) {
      out += text[at++];
      continue;
    }
    AppendUtf8(out, *character);
    at = end + 1;
  }
  return out;
}

std::string CharacterData(std::string_view text) {
  const bool whitespaceAlone = text.find_first_not_of(kWhitespace) == std::string_view::npos;
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    switch (c) {
    case '&': out += "&amp;"; break;
    case '<': out += "&lt;"; break;
    case '>': out += "&gt;"; break;
    default:
      if (c == '\r' || whitespaceAlone)
        AppendCharacterReference(out, c);
      else
        out += c;
    }
  }
  return out;
}

}  // namespace pellamor::xmldom
