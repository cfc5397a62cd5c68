// The builder's element and aggregate writers and the escaping of values.
// Each writer adds one fragment to the request being built.
#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <optional>

#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/ModConvertDtypes.h"
#include "pellamor/core/SessionState.h"
#include "pellamor/core/xmlBldr.h"
#include "platform/automation/Text.h"
#include "platform/xml/ControlCharacters.h"
#include "platform/xml/Utf8.h"
#include "platform/xml/Windows1252.h"

namespace pellamor {

namespace {

// ---- Escaping ----

// What each ASCII character becomes: itself (empty), a reference, or a
// refusal (the C0 controls other than tab, line feed and carriage return,
// which no XML document may carry and the product's parser refuses, and
// DEL, which no text a person types holds).
struct AsciiEscape {
  std::string_view replacement;
  bool refused = false;
};

constexpr std::array<AsciiEscape, 128> AsciiEscapes = [] {
  std::array<AsciiEscape, 128> table{};
  for (char32_t c = 0; c < 0x20; ++c) table[c].refused = c != '\t' && c != '\n' && c != '\r';
  table[0x7F].refused = true;
  table['&'].replacement = "&amp;";
  table['>'].replacement = "&gt;";
  table['"'].replacement = "&quot;";
  table['\''].replacement = "&apos;";
  table['<'].replacement = "&lt;";
  table['@'].replacement = "&#64;";
  return table;
}();

constexpr bool IsLineBreak(size_t byte) { return byte == '\r' || byte == '\n'; }

// Whether each byte stands for itself in a value: an ASCII character that
// needs no reference, is not refused and breaks no line (a line break
// stands for itself too, but is noted where it stands).
constexpr std::array<bool, 256> PlainBytes = [] {
  std::array<bool, 256> plain{};
  for (size_t byte = 0; byte < AsciiEscapes.size(); ++byte)
    plain[byte] = AsciiEscapes[byte].replacement.empty() && !AsciiEscapes[byte].refused && !IsLineBreak(byte);
  return plain;
}();

bool IsPlainAscii(unsigned char byte) { return PlainBytes[byte]; }

// Whether every byte of the text stands for itself: four bytes a step, with
// no branch between them.
bool IsPlain(std::string_view text) {
  const auto plainAt = [bytes = reinterpret_cast<const unsigned char*>(text.data())](size_t at) {
    return static_cast<unsigned>(PlainBytes[bytes[at]]);
  };
  unsigned plain = 1;
  size_t at = 0;
  for (; at + 4 <= text.size(); at += 4) plain &= plainAt(at) & plainAt(at + 1) & plainAt(at + 2) & plainAt(at + 3);
  for (; at < text.size(); ++at) plain &= plainAt(at);
  return plain != 0;
}

// The length of the text's first run of bytes that stand for themselves.
size_t PlainRun(std::string_view text) {
  size_t run = 0;
  while (run < text.size() && IsPlainAscii(static_cast<unsigned char>(text[run]))) ++run;
  return run;
}

// "&#" + code + ";"
template <class Text> void AppendCodeReference(Text& out, unsigned code) {
  char digits[8];
  const char* end = std::to_chars(digits, digits + sizeof digits, code).ptr;
  out.append("&#").append(std::string_view(digits, static_cast<size_t>(end - digits))).append(";");
}

// Whether the product stores the character as it was sent. It reads the
// 8-bit controls U+0080 to U+009F as the Windows-1252 characters of their
// codes (U+009B, the CSI, as U+203A), and no text a person types holds them
// or a mark that turns the direction of the text around it; no XML document
// may hold the non-characters U+FFFE and U+FFFF.
bool IsStorable(char32_t character) {
  return !xmldom::IsControlCharacter(character) && !xmldom::IsDirectionControl(character) && character != 0xFFFE &&
         character != 0xFFFF;
}

// The product reads requests in Windows-1252, so a character of that code
// page above 127 travels as a reference with its code there, not with its
// Unicode value. Characters the code page lacks pass as they are. Returns
// the length of the character, or nothing for a byte that is not UTF-8 or
// a character the product would not store as it is.
template <class Text> std::optional<size_t> AppendNonAscii(Text& out, std::string_view text, size_t pos) {
  size_t end = pos;
  const std::optional<char32_t> character = xmldom::NextUtf8Character(text, end);
  if (!character || !IsStorable(*character)) return std::nullopt;
  const std::optional<uint8_t> code = xmldom::UnicodeToWindows1252(*character);
  if (code && *code >= 0x80)
    AppendCodeReference(out, *code);
  else
    out.append(text.substr(pos, end - pos));
  return end - pos;
}

// What escaping a text found on its one pass over it.
struct Escaped {
  std::optional<size_t> refused;    // the first byte that no request may carry
  std::optional<size_t> lineBreak;  // the first line break, when none was refused
};

// Appends text escaped. A text that the product cannot store is not sent
// in some other form, which the product would store as if the client had
// written it: the position of its first byte that no request may carry is
// given instead, and out is left part written. The same pass notes where
// the first line break stands.
template <class Text> Escaped AppendEscaped(Text& out, std::string_view text) {
  Escaped found;
  for (size_t pos = 0; pos < text.size();) {
    // Most of a value needs no escaping: copy such runs whole.
    const size_t run = PlainRun(text.substr(pos));
    out.append(text.substr(pos, run));
    pos += run;
    if (pos == text.size()) break;
    const auto byte = static_cast<unsigned char>(text[pos]);
    if (byte >= 0x80) {
      const std::optional<size_t> length = AppendNonAscii(out, text, pos);
      if (!length) return {.refused = pos, .lineBreak = std::nullopt};
      pos += *length;
    } else if (AsciiEscapes[byte].refused) {
      return {.refused = pos, .lineBreak = std::nullopt};
    } else if (IsLineBreak(byte)) {
      if (!found.lineBreak) found.lineBreak = pos;
      out += static_cast<char>(byte);
      ++pos;
    } else {
      out.append(AsciiEscapes[byte].replacement);
      ++pos;
    }
  }
  return found;
}

// value in upper-case hexadecimal, at least width digits.
std::string HexCode(char32_t value, size_t width) {
  constexpr std::string_view kDigits = "0123456789ABCDEF";
  std::string code;
  do {
    code.insert(code.begin(), kDigits[value & 0xFu]);
    value >>= 4;
  } while (value != 0);
  if (code.size() < width) code.insert(0, width - code.size(), '0');
  return code;
}

// What stands at text[pos], that AppendEscaped refused: "the control
// character U+0000", "the direction control U+202E", "the non-character
// U+FFFE" or "the byte 0xE9 (not UTF-8)".
std::string RefusedCharacter(std::string_view text, size_t pos) {
  const std::optional<char32_t> character = xmldom::NextUtf8Character(text, pos);
  if (!character) return "the byte 0x" + HexCode(static_cast<unsigned char>(text[pos - 1]), 2) + " (not UTF-8)";
  const std::string code = "U+" + HexCode(*character, 4);
  if (xmldom::IsControlCharacter(*character)) return "the control character " + code;
  if (xmldom::IsDirectionControl(*character)) return "the direction control " + code;
  return "the non-character " + code;
}

[[noreturn]] void RaiseUnstorableText(std::string_view field, std::string_view text, size_t pos) {
  // Positions count characters; a byte that is not UTF-8 counts as one.
  const std::string detail = std::string(field) + " holds " + RefusedCharacter(text, pos) + " at character " +
                             std::to_string(automation::CharCount(text.substr(0, pos)) + 1);
  throw automation::ComError(errors::UnstorableText.number, "XMLBldr", errors::UnstorableText.Describe(detail));
}

// The elements that hold one line: names, and the ways a name is reached,
// numbers, and the lines of an address. The product's parser reads a
// carriage return as a line feed and keeps a line break in a name, where no
// list, report or form shows it as one.
bool IsOneLineElement(std::string_view tag) {
  if (tag.ends_with("Name")) return true;
  for (const std::string_view oneLine :
       {"Email", "Phone", "AltPhone", "Fax", "Contact", "AltContact", "Salutation", "AccountNumber", "ResaleNumber",
        "Addr1", "Addr2", "Addr3", "Addr4", "Addr5", "City", "State", "PostalCode", "Country"})
    if (tag == oneLine) return true;
  return false;
}

// Where escaping found the first byte that the value may not carry: one that
// no request may carry, else a line break in an element that holds one line.
// Most values hold no line break, and then the tag is never compared.
std::optional<size_t> RefusedIn(const Escaped& found, std::string_view tag) {
  if (found.refused || !found.lineBreak || !IsOneLineElement(tag)) return found.refused;
  return found.lineBreak;
}

// Copies a piece to `to` and gives the end of the copy. Most tags and values
// are a few bytes: a piece of up to sixteen is copied as two words that
// overlap, not by a call.
[[gnu::always_inline]] inline char* PutPiece(char* to, std::string_view piece) {
  const char* from = piece.data();
  const size_t length = piece.size();
  const auto overlapping = [&]<class Word>(Word) {
    Word first, last;
    std::memcpy(&first, from, sizeof(Word));
    std::memcpy(&last, from + length - sizeof(Word), sizeof(Word));
    std::memcpy(to, &first, sizeof(Word));
    std::memcpy(to + length - sizeof(Word), &last, sizeof(Word));
  };
  if (length > 16)
    std::memcpy(to, from, length);
  else if (length >= 8)
    overlapping(uint64_t{});
  else if (length >= 4)
    overlapping(uint32_t{});
  else
    for (size_t at = 0; at < length; ++at) to[at] = from[at];
  return to + length;
}

// Appends a tag between the fixed text around it ("</", tag, ">") as one
// piece: room made once, no piece appended on its own.
inline void AppendTagged(RequestText& out, std::string_view before, std::string_view tag, std::string_view after) {
  char* at = out.Extend(before.size() + tag.size() + after.size());
  at = PutPiece(at, before);
  at = PutPiece(at, tag);
  PutPiece(at, after);
}

}  // namespace

std::string xmlBldr::EscapeXML(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  if (const std::optional<size_t> refused = AppendEscaped(escaped, text).refused)
    RaiseUnstorableText("The text", text, *refused);
  return escaped;
}

void xmlBldr::RequireStorableText(std::string_view field, std::string_view value) {
  std::string escaped;
  const Escaped found = AppendEscaped(escaped, value);
  if (const std::optional<size_t> refused = RefusedIn(found, field.substr(0, field.find(' '))))
    RaiseUnstorableText(field, value, *refused);
}

void xmlBldr::AppendValue(size_t fragmentStart, std::string_view value, std::string_view field,
                          std::string_view attributeOf) {
  const Escaped found = AppendEscaped(fragments_, value);
  const std::optional<size_t> refused = attributeOf.empty() ? RefusedIn(found, field) : found.refused;
  if (!refused) return;
  // The request stays as it was before the fragment, which is not written.
  fragments_.Truncate(fragmentStart);
  std::string named(field);
  if (!attributeOf.empty())
    named.append(" of ").append(attributeOf);
  else if (!recordBeingWritten_.empty())
    named.append(" in ").append(recordBeingWritten_);
  RaiseUnstorableText(named, value, *refused);
}

void xmlBldr::AppendElement(std::string_view tag, std::string_view value) {
  // Most values need no escaping and hold no line break: the element is
  // then written in one piece.
  if (IsPlain(value)) {
    char* at = fragments_.Extend(2 * tag.size() + value.size() + 5);
    *at++ = '<';
    at = PutPiece(at, tag);
    *at++ = '>';
    at = PutPiece(at, value);
    *at++ = '<';
    *at++ = '/';
    at = PutPiece(at, tag);
    *at = '>';
    return;
  }
  const size_t start = fragments_.size();
  AppendTagged(fragments_, "<", tag, ">");
  AppendValue(start, value, tag);
  AppendCloseTag(tag);
}

void xmlBldr::AppendCloseTag(std::string_view tag) { AppendTagged(fragments_, "</", tag, ">"); }

void xmlBldr::CreateElement2(const std::string& TagName, const std::string& Value, bool ForceNull,
                             automation::Currency MinVersion) {
  if (SessionReaches(MinVersion) && (ForceNull || !Value.empty())) AppendElement(TagName, Value);
}

void xmlBldr::CreateElement(const std::string& TagName, const std::string& Value,
                            std::optional<automation::Currency> MinVersion) {
  if (SessionReaches(MinVersion.value_or(automation::Currency()))) AppendElement(TagName, Value);
}

void xmlBldr::CreateDateElement(const std::string& Tag, automation::Date d, automation::Currency MinVersion) {
  if (!d.IsZero()) CreateElement2(Tag, ModConvertDtypes::DateToXML(d), true, MinVersion);
}

void xmlBldr::CreateBlankTag(const std::string& TagName) { AppendTagged(fragments_, "<", TagName, "/>"); }

void xmlBldr::OpenAggregate(const std::string& TagName, const std::string& Attrib, const std::string& Value) {
  const size_t start = fragments_.size();
  fragments_.append("<").append(TagName).append(" ").append(Attrib).append(" = \"");
  AppendValue(start, Value, Attrib, TagName);
  fragments_.append("\">");
  NoteAggregate(TagName);
}

void xmlBldr::OpenAggregateOnly(const std::string& TagName) {
  AppendTagged(fragments_, "<", TagName, ">");
  NoteAggregate(TagName);
}

void xmlBldr::OpenTableAggregate(std::string_view tag) {
  AppendTagged(fragments_, "<", tag, ">");
  lastAggregate_ = tag;
}

void xmlBldr::NoteAggregate(std::string_view name) {
  namedAggregate_ = name;
  lastAggregate_ = namedAggregate_;
}

void xmlBldr::EndAggregate(std::string& TagName) {
  if (TagName.empty()) TagName = lastAggregate_;
  AppendCloseTag(TagName);
}

void xmlBldr::EndAggregate(std::string_view TagName) {
  AppendCloseTag(TagName.empty() ? lastAggregate_ : TagName);
}

void xmlBldr::EnterValueOnly(const std::string& TagName) {
  AppendValue(fragments_.size(), TagName, "The text of EnterValueOnly");
}

}  // namespace pellamor
