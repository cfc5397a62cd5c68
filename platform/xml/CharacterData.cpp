/*
 * Converts text to XML character data and back without a DOM. Both directions make one pass over
 * the bytes and keep no state between calls; bytes of multi-byte UTF-8 sequences are copied
 * through unchanged.
 */
#include "platform/xml/CharacterData.h"

#include "platform/xml/References.h"
#include "platform/xml/Utf8.h"
#include "platform/xml/Windows1252.h"

namespace pellamor::xmldom {
namespace {

constexpr std::string_view kWhitespace = " \t\r\n";

// Correct for single-byte characters only, where the byte is the code point: a tab gives "&#9;".
void AppendCharacterReference(std::string& out, char c) {
  out += "&#";
  out += std::to_string(static_cast<unsigned char>(c));
  out += ';';
}

// The character a reference names, as this product means it: references
// 128 to 159 are the Windows-1252 codes it writes them for.
char32_t ProductCharacter(char32_t referenced) {
  // For example, 128 becomes U+20AC, the euro sign.
  if (referenced >= 0x80 && referenced <= 0x9F) return Windows1252ToUnicode(static_cast<uint8_t>(referenced));
  return referenced;
}

}  // namespace

std::optional<std::string> DecodeCharacterData(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t at = 0; at < text.size();) {
    // Length 0 covers both an ordinary byte and an "&" that starts no valid reference; either is
    // copied alone.
    const Reference reference = text[at] == '&' ? ReadReference(text.substr(at)) : Reference{};
    if (reference.length == 0) {
      out += text[at++];
      continue;
    }
    if (!IsXmlCharacter(reference.character)) return std::nullopt;
    AppendUtf8(out, ProductCharacter(reference.character));
    // Decoded output is never scanned again, so "&amp;lt;" yields "&lt;", not "<".
    at += reference.length;
  }
  return out;
}

std::string CharacterData(std::string_view text) {
  // Also true for empty text, where the loop adds nothing. " \n" becomes "&#32;&#10;", while "a b"
  // keeps its blank.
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
