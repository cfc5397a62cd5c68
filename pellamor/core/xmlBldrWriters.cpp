// The builder's element and aggregate writers and the escaping of values.
// Each writer adds one fragment to the request being built.
#include <array>
#include <charconv>
#include <optional>

#include "pellamor/core/ModConvertDtypes.h"
#include "pellamor/core/SessionState.h"
#include "pellamor/core/xmlBldr.h"
#include "platform/xml/Windows1252.h"

namespace pellamor {

namespace {

// ---- Escaping ----

// What each ASCII character becomes: itself (empty), a reference, or
// nothing at all (the C0 controls other than tab, line feed and carriage
// return, which no XML document may carry and the product's parser refuses).
struct AsciiEscape {
  std::string_view replacement;
  bool dropped = false;
};

constexpr std::array<AsciiEscape, 128> AsciiEscapes = [] {
  std::array<AsciiEscape, 128> table{};
  for (char32_t c = 0; c < 0x20; ++c) table[c].dropped = c != '\t' && c != '\n' && c != '\r';
  table['&'].replacement = "&amp;";
  table['>'].replacement = "&gt;";
  table['"'].replacement = "&quot;";
  table['\''].replacement = "&apos;";
  table['<'].replacement = "&lt;";
  table['@'].replacement = "&#64;";
  return table;
}();

bool IsPlainAscii(unsigned char byte) {
  return byte < 0x80 && AsciiEscapes[byte].replacement.empty() && !AsciiEscapes[byte].dropped;
}

// The character of the UTF-8 sequence at text[pos] and its length in bytes;
// nothing for a malformed sequence.
struct Utf8Character {
  char32_t value;
  size_t length;
};

// The length, lead bits and smallest honest value of a sequence by its lead
// byte; nothing for a byte that never leads one.
struct Utf8Sequence {
  size_t length;
  char32_t leadBits;
  char32_t smallest;
};

std::optional<Utf8Sequence> SequenceLedBy(unsigned char lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return Utf8Sequence{2, lead & 0x1Fu, 0x80};
  if (lead >= 0xE0 && lead <= 0xEF) return Utf8Sequence{3, lead & 0x0Fu, 0x800};
  if (lead >= 0xF0 && lead <= 0xF4) return Utf8Sequence{4, lead & 0x07u, 0x10000};
  return std::nullopt;
}

std::optional<Utf8Character> DecodeUtf8(std::string_view text, size_t pos) {
  const std::optional<Utf8Sequence> sequence = SequenceLedBy(static_cast<unsigned char>(text[pos]));
  if (!sequence || text.size() - pos < sequence->length) return std::nullopt;
  char32_t value = sequence->leadBits;
  for (size_t i = 1; i < sequence->length; ++i) {
    const auto byte = static_cast<unsigned char>(text[pos + i]);
    if ((byte & 0xC0) != 0x80) return std::nullopt;
    value = (value << 6) | (byte & 0x3Fu);
  }
  const bool honest = value >= sequence->smallest && value <= 0x10FFFF && !(value >= 0xD800 && value <= 0xDFFF);
  if (!honest) return std::nullopt;
  return Utf8Character{value, sequence->length};
}

// "&#" + code + ";"
void AppendCodeReference(std::string& out, unsigned code) {
  char digits[8];
  const char* end = std::to_chars(digits, digits + sizeof digits, code).ptr;
  out.append("&#").append(std::string_view(digits, static_cast<size_t>(end - digits))).append(";");
}

// The product reads requests in Windows-1252, so a character of that code
// page above 127 travels as a reference with its code there, not with its
// Unicode value. Characters the code page lacks pass as they are. No XML
// document may hold a byte that is not UTF-8, which becomes the replacement
// character U+FFFD, or the non-characters U+FFFE and U+FFFF, which are
// dropped: one such value would make the whole request unreadable.
size_t AppendNonAscii(std::string& out, std::string_view text, size_t pos) {
  constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";
  const std::optional<Utf8Character> character = DecodeUtf8(text, pos);
  if (!character) {
    out.append(kReplacementCharacter);
    return 1;
  }
  if (character->value == 0xFFFE || character->value == 0xFFFF) return character->length;
  const std::optional<uint8_t> code = xmldom::UnicodeToWindows1252(character->value);
  if (code && *code >= 0x80)
    AppendCodeReference(out, *code);
  else
    out.append(text.substr(pos, character->length));
  return character->length;
}

void AppendEscaped(std::string& out, std::string_view text) {
  for (size_t pos = 0; pos < text.size();) {
    // Most of a value needs no escaping: copy such runs whole.
    size_t run = pos;
    while (run < text.size() && IsPlainAscii(static_cast<unsigned char>(text[run]))) ++run;
    out.append(text.substr(pos, run - pos));
    pos = run;
    if (pos == text.size()) break;
    const auto byte = static_cast<unsigned char>(text[pos]);
    if (byte >= 0x80) {
      pos += AppendNonAscii(out, text, pos);
    } else {
      out.append(AsciiEscapes[byte].replacement);
      ++pos;
    }
  }
}

}  // namespace

std::string xmlBldr::EscapeXML(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  AppendEscaped(escaped, text);
  return escaped;
}

void xmlBldr::AppendElement(std::string_view tag, std::string_view value) {
  fragments_.append("<").append(tag).append(">");
  AppendEscaped(fragments_, value);
  AppendCloseTag(tag);
}

void xmlBldr::AppendCloseTag(std::string_view tag) { fragments_.append("</").append(tag).append(">"); }

void xmlBldr::CreateElement2(const std::string& TagName, const std::string& Value, bool ForceNull,
                             automation::Currency MinVersion) {
  if (SessionReaches(MinVersion) && (ForceNull || !Value.empty())) AppendElement(TagName, Value);
}

void xmlBldr::CreateElement(const std::string& TagName, const std::string& Value,
                            std::optional<automation::Currency> MinVersion) {
  if (SessionReaches(MinVersion.value_or(automation::Currency()))) AppendElement(TagName, Value);
}

void xmlBldr::WriteElement(std::string_view tag, std::string_view value, automation::Currency minVersion) {
  if (SessionReaches(minVersion)) AppendElement(tag, value);
}

void xmlBldr::CreateDateElement(const std::string& Tag, automation::Date d, automation::Currency MinVersion) {
  if (!d.IsZero()) CreateElement2(Tag, ModConvertDtypes::DateToXML(d), true, MinVersion);
}

void xmlBldr::CreateBlankTag(const std::string& TagName) { fragments_.append("<").append(TagName).append("/>"); }

void xmlBldr::OpenAggregate(const std::string& TagName, const std::string& Attrib, const std::string& Value) {
  fragments_.append("<").append(TagName).append(" ").append(Attrib).append(" = \"");
  AppendEscaped(fragments_, Value);
  fragments_.append("\">");
  lastAggregate_ = TagName;
}

void xmlBldr::OpenAggregateOnly(const std::string& TagName) {
  fragments_.append("<").append(TagName).append(">");
  lastAggregate_ = TagName;
}

void xmlBldr::EndAggregate(std::string& TagName) {
  if (TagName.empty()) TagName = lastAggregate_;
  AppendCloseTag(TagName);
}

void xmlBldr::EndAggregate(std::string_view TagName) {
  AppendCloseTag(TagName.empty() ? std::string_view(lastAggregate_) : TagName);
}

void xmlBldr::EnterValueOnly(const std::string& TagName) { AppendEscaped(fragments_, TagName); }

}  // namespace pellamor
