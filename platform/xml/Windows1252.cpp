/*
 * Converts between Windows-1252 bytes, Unicode characters and UTF-8 text, and rewrites numeric
 * references in XML text. One 32-entry table serves both directions: a byte indexes it, a
 * character is searched for in it, and values up to 0xFF outside 0x80..0x9F stand for themselves.
 * The test for references, the single read and the full decoding share one matcher, so they agree
 * on which references count.
 */
#include "platform/xml/Windows1252.h"

#include "platform/xml/Dom.h"
#include "platform/xml/Utf8.h"

#include <algorithm>
#include <array>

namespace pellamor::xmldom {

namespace {

// The characters of bytes 0x80..0x9F, one row of 16 a line.
constexpr std::array<char32_t, 32> HighRange = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};
constexpr uint8_t HighRangeStart = 0x80;

bool IsHighRange(uint32_t value) {
  return value >= HighRangeStart && value < HighRangeStart + HighRange.size();
}

// The Windows-1252 code of the reference "&#NNN;" at `at` when NNN is one of
// the codes 128 to 159, where the code page and Unicode differ.
std::optional<uint8_t> Windows1252ReferenceAt(std::string_view text, size_t at) {
  // The two characters at `at` are not checked here, since callers have already matched "&#"
  // there. Only the exact six-character decimal form counts: "&#0150;" and "&#x96;" give nullopt.
  constexpr size_t kLength = 6;  // "&#", three digits, ";"
  if (text.size() < at + kLength || text[at + kLength - 1] != ';') return std::nullopt;
  uint32_t code = 0;
  for (const char digit : text.substr(at + 2, 3)) {
    if (digit < '0' || digit > '9') return std::nullopt;
    code = code * 10 + static_cast<uint32_t>(digit - '0');
  }
  if (!IsHighRange(code)) return std::nullopt;
  return static_cast<uint8_t>(code);
}

}  // namespace

char32_t Windows1252ToUnicode(uint8_t byte) noexcept {
  return IsHighRange(byte) ? HighRange[byte - HighRangeStart] : byte;
}

std::optional<uint8_t> UnicodeToWindows1252(char32_t character) noexcept {
  // U+0080..U+009F must go through the table although they fit a byte: U+0081 is found there and
  // gives 0x81, but U+0080 is not, because byte 0x80 is the euro sign.
  if (character <= 0xFF && !IsHighRange(character)) return static_cast<uint8_t>(character);
  const auto* found = std::find(HighRange.begin(), HighRange.end(), character);
  if (found == HighRange.end()) return std::nullopt;
  // The position in the table is the offset from 0x80: U+2013 stands at index 22, which gives
  // 0x96.
  return static_cast<uint8_t>(HighRangeStart + (found - HighRange.begin()));
}

std::string Windows1252ToUtf8(std::string_view bytes) {
  std::string utf8;
  utf8.reserve(bytes.size());
  for (char byte : bytes) AppendUtf8(utf8, Windows1252ToUnicode(static_cast<uint8_t>(byte)));
  return utf8;
}

std::string Utf8ToWindows1252(std::string_view utf8, char substitute) {
  std::string bytes;
  bytes.reserve(utf8.size());
  for (size_t pos = 0; pos < utf8.size();) {
    const std::optional<char32_t> character = NextUtf8Character(utf8, pos);
    const std::optional<uint8_t> byte = character ? UnicodeToWindows1252(*character) : std::nullopt;
    bytes += byte ? static_cast<char>(*byte) : substitute;
  }
  return bytes;
}

std::string DecodeWindows1252References(std::string_view text) {
  std::string decoded;
  decoded.reserve(text.size());
  // The end of the input already written out. For "a&#150;b" the loop appends "a" and U+2013 and
  // sets this to 7, and the last append adds "b".
  size_t copied = 0;
  for (size_t at = text.find("&#"); at != std::string_view::npos; at = text.find("&#", at + 1)) {
    const std::optional<uint8_t> code = Windows1252ReferenceAt(text, at);
    if (!code) continue;
    decoded.append(text.substr(copied, at - copied));
    AppendUtf8(decoded, Windows1252ToUnicode(*code));
    copied = at + 6;
  }
  decoded.append(text.substr(copied));
  return decoded;
}

bool HasWindows1252References(std::string_view text) {
  for (size_t at = text.find("&#"); at != std::string_view::npos; at = text.find("&#", at + 1))
    if (Windows1252ReferenceAt(text, at)) return true;
  return false;
}

std::optional<char32_t> Windows1252ReferenceCharacter(std::string_view rest) noexcept {
  // The matcher does not look at the first two characters, so without this test any two characters
  // before three digits and ";" would pass.
  const std::optional<uint8_t> code = rest.starts_with("&#") ? Windows1252ReferenceAt(rest, 0) : std::nullopt;
  if (!code) return std::nullopt;
  return Windows1252ToUnicode(*code);
}

bool LoadWithWindows1252References(Document& document, std::string_view text) {
  return HasWindows1252References(text) ? document.LoadXml(DecodeWindows1252References(text))
                                        : document.LoadXml(text);
}

}  // namespace pellamor::xmldom
