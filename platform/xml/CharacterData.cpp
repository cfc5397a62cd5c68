#include "platform/xml/CharacterData.h"

namespace xmldom {
namespace {

constexpr std::string_view kWhitespace = " \t\r\n";

void AppendCharacterReference(std::string& out, char c) {
  out += "&#";
  out += std::to_string(static_cast<unsigned char>(c));
  out += ';';
}

}  // namespace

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

}  // namespace xmldom
