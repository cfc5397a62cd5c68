#include "platform/mail/VCard.h"

#include "platform/automation/Text.h"
#include "platform/xml/ControlCharacters.h"
#include "platform/xml/Utf8.h"
#include "platform/xml/Windows1252.h"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace pellamor::mail {
namespace {

using automation::EqualsNoCase;
using automation::LCase;
using automation::UCase;

constexpr size_t kFoldWidth = 75;  // octets per written line, as the vCard rules ask

// Physical lines; CR LF, a bare LF and a bare CR each end one, as every
// line break of a value is one (EscapeLineBreaks).
std::vector<std::string_view> PhysicalLines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const size_t end = text.find_first_of("\r\n");
    lines.push_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + (text.substr(end, 2) == "\r\n" ? 2 : 1));
  }
  return lines;
}

// The search for the colon that ends the part of a line before its value:
// the first colon outside quotes. A line that grows by its continuations is
// searched on from where the last search stopped, so that a head without a
// colon and of many continuations is still read in one pass.
class ValueColonSearch {
public:
  std::optional<size_t> In(std::string_view line) {
    for (; scanned_ < line.size(); ++scanned_) {
      if (line[scanned_] == '"') quoted_ = !quoted_;
      if (line[scanned_] == ':' && !quoted_) return scanned_;
    }
    return std::nullopt;
  }

private:
  size_t scanned_ = 0;
  bool quoted_ = false;
};

size_t ValueColon(std::string_view line) { return ValueColonSearch().In(line).value_or(std::string_view::npos); }

bool IsFolded(std::string_view line) { return !line.empty() && (line[0] == ' ' || line[0] == '\t'); }

bool NamesQuotedPrintable(const VCardParameter* encoding);
std::vector<VCardParameter> ParseParameters(std::string_view head);

// What a logical line's value is known to be, by the same ENCODING parameter
// that decides whether it is decoded; not known while its value's colon has
// not come yet.
enum class LineEncoding { NotKnownYet, QuotedPrintable, Other };

LineEncoding EncodingOf(std::string_view line, ValueColonSearch& search) {
  const std::optional<size_t> colon = search.In(line);
  if (!colon) return LineEncoding::NotKnownYet;
  VCardProperty head;
  head.parameters = ParseParameters(line.substr(0, *colon));
  return NamesQuotedPrintable(head.Parameter("ENCODING")) ? LineEncoding::QuotedPrintable : LineEncoding::Other;
}

// Logical lines: a line that starts with a blank or a tab continues the one
// before it, and so does every line after a quoted-printable line that ends
// in "=" (its soft line break). Some writers fold after a soft break as
// well: the "=" and the fold's blank both go. Whether a line is
// quoted-printable is worked out once per logical line, so that a long value
// of many soft breaks is read in one pass.
std::vector<std::string> LogicalLines(std::string_view text) {
  std::vector<std::string> lines;
  LineEncoding encoding = LineEncoding::NotKnownYet;  // of lines.back()
  ValueColonSearch colon;                             // in lines.back()
  const auto softBreak = [&] {
    if (lines.empty() || !lines.back().ends_with('=')) return false;
    if (encoding == LineEncoding::NotKnownYet) encoding = EncodingOf(lines.back(), colon);
    return encoding == LineEncoding::QuotedPrintable;
  };
  for (const std::string_view line : PhysicalLines(text)) {
    const bool folded = IsFolded(line);
    if (softBreak()) {
      lines.back().pop_back();
      lines.back() += folded ? line.substr(1) : line;
    } else if (!lines.empty() && folded) {
      lines.back() += line.substr(1);
    } else {
      lines.emplace_back(line);
      encoding = LineEncoding::NotKnownYet;
      colon = ValueColonSearch();
    }
  }
  return lines;
}

// Splits at separators outside double quotes.
std::vector<std::string_view> SplitOutsideQuotes(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  bool quoted = false;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '"') quoted = !quoted;
    if (text[i] == separator && !quoted) {
      parts.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  parts.push_back(text.substr(start));
  return parts;
}

// A parameter value without its quotes, its ^-escapes undone.
std::string ParameterValue(std::string_view raw) {
  if (raw.size() >= 2 && raw.front() == '"' && raw.back() == '"') raw = raw.substr(1, raw.size() - 2);
  std::string value;
  for (size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] == '^' && i + 1 < raw.size()) {
      const char next = raw[i + 1];
      if (next == 'n' || next == 'N' || next == '^' || next == '\'') {
        value += next == '^' ? '^' : next == '\'' ? '"' : '\n';
        ++i;
        continue;
      }
    }
    value += raw[i];
  }
  return value;
}

// The values that vCard 2.1 lets stand alone for an ENCODING parameter.
bool IsBareEncoding(std::string_view value) {
  for (const std::string_view encoding : {"QUOTED-PRINTABLE", "BASE64", "8BIT", "7BIT"})
    if (EqualsNoCase(value, encoding)) return true;
  return false;
}

// "TYPE=work,voice", "TYPE=\"work,voice\"" or the 2.1 forms "WORK" and
// "QUOTED-PRINTABLE".
VCardParameter ParseParameter(std::string_view text) {
  const size_t equals = text.find('=');
  if (equals == std::string_view::npos) return {IsBareEncoding(text) ? "ENCODING" : "TYPE", {std::string(text)}};
  VCardParameter parameter{UCase(text.substr(0, equals)), {}, std::string(text.substr(0, equals))};
  for (const std::string_view value : SplitOutsideQuotes(text.substr(equals + 1), ','))
    parameter.values.push_back(ParameterValue(value));
  return parameter;
}

// The parameters of a property's head, the part before its value's colon.
std::vector<VCardParameter> ParseParameters(std::string_view head) {
  const std::vector<std::string_view> parts = SplitOutsideQuotes(head, ';');
  std::vector<VCardParameter> parameters;
  for (size_t i = 1; i < parts.size(); ++i) parameters.push_back(ParseParameter(parts[i]));
  return parameters;
}

bool NamesQuotedPrintable(const VCardParameter* encoding) {
  return encoding && !encoding->values.empty() && EqualsNoCase(encoding->values.front(), "QUOTED-PRINTABLE");
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::string DecodeQuotedPrintable(std::string_view encoded) {
  std::string decoded;
  for (size_t i = 0; i < encoded.size(); ++i) {
    const int high = i + 2 < encoded.size() ? HexDigit(encoded[i + 1]) : -1;
    const int low = high >= 0 ? HexDigit(encoded[i + 2]) : -1;
    if (encoded[i] == '=' && low >= 0) {
      decoded += static_cast<char>(high * 16 + low);
      i += 2;
    } else {
      decoded += encoded[i];
    }
  }
  return decoded;
}

// CR LF, CR and LF each as the escape "\n"; everything else as it is.
std::string EscapeLineBreaks(std::string_view text) {
  std::string escaped;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') {
      escaped += text[i];
      continue;
    }
    escaped += "\\n";
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
  }
  return escaped;
}

// How a value's bytes read as UTF-8.
enum class Utf8Reading {
  Valid,
  NotUtf8,  // stray bytes above 127: text in a single-byte code page
  Forged,   // a sequence in UTF-8's form that is no character
};

// The bytes of a sequence in UTF-8's form, by its lead byte, counting the
// old five- and six-byte forms; 0 for a byte that leads none.
size_t FormLength(uint8_t lead) {
  if (lead >= 0xC0 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF7) return 4;
  if (lead >= 0xF8 && lead <= 0xFB) return 5;
  if (lead >= 0xFC && lead <= 0xFD) return 6;
  return 0;
}

bool HasUtf8Form(std::string_view text, size_t pos) {
  const size_t length = FormLength(static_cast<uint8_t>(text[pos]));
  if (length == 0 || text.size() - pos < length) return false;
  for (size_t k = 1; k < length; ++k)
    if ((static_cast<uint8_t>(text[pos + k]) & 0xC0) != 0x80) return false;
  return true;
}

// Text in a single-byte code page hardly ever holds a lead byte followed by
// just the continuation bytes it announces. A sequence of that form that is
// no character (an overlong form, a surrogate, a value beyond U+10FFFF) was
// written as UTF-8, wrongly or to slip a character past a check: the value
// can be read neither as UTF-8 nor as anything else.
Utf8Reading ReadAsUtf8(std::string_view text) {
  Utf8Reading reading = Utf8Reading::Valid;
  for (size_t pos = 0; pos < text.size();) {
    if (xmldom::NextUtf8Character(text, pos)) continue;
    if (HasUtf8Form(text, pos - 1)) return Utf8Reading::Forged;
    reading = Utf8Reading::NotUtf8;
  }
  return reading;
}

// The characters that read as UTF-8 as they are, and each stray byte as the
// Windows-1252 character it is: one stray byte leaves every character
// around it unchanged.
std::string StrayBytesAsWindows1252(std::string_view text) {
  std::string recoded;
  for (size_t pos = 0; pos < text.size();) {
    const size_t start = pos;
    if (xmldom::NextUtf8Character(text, pos))
      recoded.append(text.substr(start, pos - start));
    else
      xmldom::AppendUtf8(recoded, xmldom::Windows1252ToUnicode(static_cast<uint8_t>(text[start])));
  }
  return recoded;
}

bool NamesUtf8(const VCardParameter* charset) {
  return charset == nullptr || charset->values.empty() || EqualsNoCase(charset->values.front(), "UTF-8");
}

// Undoes the transfer encodings, so that the value is plain UTF-8 text; false
// for a value that cannot be read.
bool DecodeValue(VCardProperty& property) {
  const bool quotedPrintable = NamesQuotedPrintable(property.Parameter("ENCODING"));
  // A decoded line break is kept escaped, as every value is, so that the
  // value is written back as one line whatever the version.
  if (quotedPrintable) property.value = EscapeLineBreaks(DecodeQuotedPrintable(property.value));
  if (!NamesUtf8(property.Parameter("CHARSET"))) {
    property.value = xmldom::Windows1252ToUtf8(property.value);
  } else {
    const Utf8Reading reading = ReadAsUtf8(property.value);
    if (reading == Utf8Reading::Forged) return false;
    if (reading == Utf8Reading::NotUtf8) property.value = StrayBytesAsWindows1252(property.value);
  }
  std::erase_if(property.parameters, [quotedPrintable](const VCardParameter& p) {
    return p.name == "CHARSET" || (quotedPrintable && p.name == "ENCODING");
  });
  return true;
}

bool IsByteIn(char c, uint8_t low, uint8_t high) {
  const auto byte = static_cast<uint8_t>(c);
  return byte >= low && byte <= high;
}

// The end of a control sequence's parameters, intermediates and final byte,
// which start at at.
size_t ControlSequenceEnd(std::string_view text, size_t at) {
  while (at < text.size() && IsByteIn(text[at], 0x20, 0x3F)) ++at;
  return at < text.size() && IsByteIn(text[at], 0x40, 0x7E) ? at + 1 : at;
}

// The end of a command string (an operating system command, a device
// control string) that starts at at: past its terminator (BEL, ESC \ or the
// 8-bit ST); at itself when it has none, which leaves what follows as text.
size_t CommandStringEnd(std::string_view text, size_t at) {
  for (size_t i = at; i < text.size(); ++i) {
    if (text[i] == '\a') return i + 1;
    if (text.substr(i, 2) == "\x1B\\" || text.substr(i, 2) == "\xC2\x9C") return i + 2;
  }
  return at;
}

// The end of the sequence that an escape before at starts: a control
// sequence (ESC [), a command string (ESC ], ESC P and the like), or an
// escape's intermediates and final byte.
size_t EscapeSequenceEnd(std::string_view text, size_t at) {
  if (at == text.size()) return at;
  const char next = text[at];
  if (next == '[') return ControlSequenceEnd(text, at + 1);
  if (next == ']' || next == 'P' || next == 'X' || next == '^' || next == '_') return CommandStringEnd(text, at + 1);
  while (at < text.size() && IsByteIn(text[at], 0x20, 0x2F)) ++at;
  return at < text.size() && IsByteIn(text[at], 0x30, 0x7E) ? at + 1 : at;
}

// The end of the sequence that the 8-bit control at at (its second byte)
// starts: the CSI's parameters, or a command string.
size_t EightBitSequenceEnd(std::string_view text, size_t at) {
  const auto control = static_cast<uint8_t>(text[at]);
  if (control == 0x9B) return ControlSequenceEnd(text, at + 1);
  if (control == 0x90 || control == 0x98 || control == 0x9D || control == 0x9E || control == 0x9F)
    return CommandStringEnd(text, at + 1);
  return at + 1;
}

// The length in UTF-8 of the direction control or mark at at; 0 for none.
size_t DirectionControlAt(std::string_view text, size_t at) {
  size_t end = at;
  const std::optional<char32_t> character = xmldom::NextUtf8Character(text, end);
  return character && (xmldom::IsDirectionControl(*character) || xmldom::IsDirectionMark(*character)) ? end - at
                                                                                                       : 0;
}

// text without the control characters that a card another program wrote
// may hold and that no program reading it should meet (an escape with the
// sequence it starts, a NUL, a CSI with its parameters), nor the controls
// that turn the direction of the text, which the mail layer refuses in a
// value, nor the direction marks, which move what stands around them:
// every control but the tab and the line feed, which a parameter's value
// holds as the escape ^n says. Read byte by byte, since a parameter's value
// may hold bytes that are no UTF-8: an 8-bit control is the pair C2 80 to C2
// 9F, which dropping what stood between a stray C2 and such a byte makes.
std::string WithoutStrayControls(std::string_view text) {
  std::string kept;
  for (size_t at = 0; at < text.size();) {
    const char c = text[at];
    const auto byte = static_cast<uint8_t>(c);
    if (c == '\x1B') {
      at = EscapeSequenceEnd(text, at + 1);
    } else if ((byte < 0x20 && c != '\t' && c != '\n') || byte == 0x7F) {
      ++at;
    } else if (byte >= 0x80 && byte <= 0x9F && !kept.empty() && static_cast<uint8_t>(kept.back()) == 0xC2) {
      kept.pop_back();
      at = EightBitSequenceEnd(text, at);
    } else if (const size_t length = DirectionControlAt(text, at)) {
      at += length;
    } else {
      kept += c;
      ++at;
    }
  }
  return kept;
}

bool HoldsStrayControls(std::string_view text) { return WithoutStrayControls(text).size() != text.size(); }

// The parameters' values without their stray control characters, which the
// card is written back without: read so before they say how to read the
// property's value.
void DropStrayControls(std::vector<VCardParameter>& parameters) {
  for (VCardParameter& parameter : parameters)
    for (std::string& value : parameter.values) value = WithoutStrayControls(value);
}

// Every property has a name, and a group that a dot ends is not empty. A
// property that starts with a blank (after an empty line, which ends no
// fold) would be written as the fold of the line before it. A quote belongs
// in a parameter's value alone: one in a name would pair with a quote of a
// value, which the writer escapes, and the line would read otherwise once
// written. No name holds a stray control character, which a name could not
// be written back without and still be the name it is.
bool HasNamesThatReadBack(const VCardProperty& property, std::string_view groupAndName) {
  const auto unfit = [](std::string_view name) {
    return name.find('"') != std::string_view::npos || HoldsStrayControls(name);
  };
  return !property.name.empty() && !groupAndName.starts_with('.') && !IsFolded(groupAndName) &&
         !unfit(groupAndName) &&
         std::none_of(property.parameters.begin(), property.parameters.end(),
                      [&](const VCardParameter& p) { return unfit(p.name); });
}

std::optional<VCardProperty> ParseProperty(std::string_view line) {
  const size_t colon = ValueColon(line);
  if (colon == std::string_view::npos || colon == 0) return std::nullopt;
  const std::vector<std::string_view> head = SplitOutsideQuotes(line.substr(0, colon), ';');
  VCardProperty property;
  const size_t dot = head[0].find('.');
  if (dot != std::string_view::npos) property.group = std::string(head[0].substr(0, dot));
  property.spelling = std::string(dot == std::string_view::npos ? head[0] : head[0].substr(dot + 1));
  property.name = UCase(property.spelling);
  property.parameters = ParseParameters(line.substr(0, colon));
  if (!HasNamesThatReadBack(property, head[0])) return std::nullopt;
  DropStrayControls(property.parameters);
  property.value = std::string(line.substr(colon + 1));
  if (!DecodeValue(property)) return std::nullopt;
  property.value = WithoutStrayControls(property.value);
  return property;
}

bool IsCardLine(const VCardProperty& property, std::string_view name) {
  return property.name == name && EqualsNoCase(property.value, "VCARD");
}

std::string WriteParameterValue(std::string_view value) {
  std::string written;
  bool needsQuotes = false;
  for (const char c : value) {
    if (c == '^') written += "^^";
    else if (c == '"') written += "^'";
    else if (c == '\n') written += "^n";
    else written += c;
    needsQuotes = needsQuotes || c == ':' || c == ';' || c == ',';
  }
  if (!needsQuotes) return written;
  std::string quoted(1, '"');
  quoted.append(written).push_back('"');
  return quoted;
}

// A name as the card spelled it, unless it was renamed since.
std::string_view WrittenName(const std::string& name, const std::string& spelling) {
  return EqualsNoCase(spelling, name) ? spelling : name;
}

std::string UnfoldedLine(const VCardProperty& property) {
  std::string line;
  if (!property.group.empty()) line.append(property.group).push_back('.');
  line.append(WrittenName(property.name, property.spelling));
  for (const VCardParameter& parameter : property.parameters) {
    line.append(1, ';').append(WrittenName(parameter.name, parameter.spelling)).push_back('=');
    for (size_t i = 0; i < parameter.values.size(); ++i) {
      if (i) line.push_back(',');
      line.append(WriteParameterValue(parameter.values[i]));
    }
  }
  line.push_back(':');
  return line.append(property.value);
}

bool IsContinuationByte(char c) { return (static_cast<uint8_t>(c) & 0xC0) == 0x80; }

// Folds at kFoldWidth octets, never inside a UTF-8 sequence; a continuation
// line's leading blank counts towards its width. Bytes that are no UTF-8 (a
// caller's text in a code page) may hold no character boundary in a whole
// line's width: such a line is cut at the width.
void AppendFolded(std::string& out, std::string_view line) {
  size_t width = kFoldWidth;
  while (line.size() > width) {
    size_t cut = width;
    while (cut > 0 && IsContinuationByte(line[cut])) --cut;
    if (cut == 0) cut = width;
    out.append(line.substr(0, cut)).append("\r\n ");
    line.remove_prefix(cut);
    width = kFoldWidth - 1;
  }
  out.append(line).append("\r\n");
}

}  // namespace

const VCardParameter* VCardProperty::Parameter(std::string_view parameterName) const {
  for (const VCardParameter& p : parameters)
    if (EqualsNoCase(p.name, parameterName)) return &p;
  return nullptr;
}

std::set<std::string> VCardProperty::Types() const {
  std::set<std::string> types;
  for (const VCardParameter& p : parameters) {
    if (p.name != "TYPE") continue;
    for (const std::string& value : p.values)
      for (const std::string_view type : SplitOutsideQuotes(value, ',')) types.insert(LCase(type));
  }
  return types;
}

void VCardProperty::SetParameter(std::string_view parameterName, std::vector<std::string> values) {
  std::erase_if(parameters, [parameterName](const VCardParameter& p) { return EqualsNoCase(p.name, parameterName); });
  if (!values.empty()) parameters.push_back({UCase(parameterName), std::move(values)});
}

VCardProperty* VCard::Find(std::string_view name) {
  auto it = std::find_if(properties.begin(), properties.end(), [name](const VCardProperty& p) { return p.name == name; });
  return it == properties.end() ? nullptr : &*it;
}

const VCardProperty* VCard::Find(std::string_view name) const { return const_cast<VCard*>(this)->Find(name); }

std::optional<std::vector<VCard>> ParseVCards(std::string_view text) {
  // Some Windows programs start a UTF-8 file with a byte order mark.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  std::vector<VCard> cards;
  bool inCard = false;
  for (const std::string& line : LogicalLines(text)) {
    if (line.find_first_not_of(" \t") == std::string::npos) continue;
    std::optional<VCardProperty> property = ParseProperty(line);
    if (!property) return std::nullopt;
    if (IsCardLine(*property, "BEGIN")) {
      if (inCard) return std::nullopt;
      cards.emplace_back();
      inCard = true;
    } else if (IsCardLine(*property, "END")) {
      if (!inCard) return std::nullopt;
      inCard = false;
    } else if (inCard) {
      cards.back().properties.push_back(std::move(*property));
    } else {
      return std::nullopt;
    }
  }
  if (inCard || cards.empty()) return std::nullopt;
  return cards;
}

std::string WriteVCard(const VCard& card) {
  std::string out = "BEGIN:VCARD\r\n";
  for (const VCardProperty& property : card.properties) AppendFolded(out, UnfoldedLine(property));
  return out + "END:VCARD\r\n";
}

std::string EscapeText(std::string_view text) {
  std::string escaped;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\\' || c == ',' || c == ';') {
      escaped += '\\';
      escaped += c;
    } else if (c == '\r' || c == '\n') {
      escaped += "\\n";
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      escaped += c;
    }
  }
  return escaped;
}

std::string UnescapeText(std::string_view escaped) {
  std::string text;
  for (size_t i = 0; i < escaped.size(); ++i) {
    if (escaped[i] != '\\' || i + 1 == escaped.size()) {
      text += escaped[i];
      continue;
    }
    const char next = escaped[++i];
    text += (next == 'n' || next == 'N') ? '\n' : next;
  }
  return text;
}

std::vector<std::string> SplitValue(std::string_view escaped, char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t i = 0; i < escaped.size(); ++i) {
    if (escaped[i] == '\\') {
      ++i;
    } else if (escaped[i] == separator) {
      parts.push_back(UnescapeText(escaped.substr(start, i - start)));
      start = i + 1;
    }
  }
  parts.push_back(UnescapeText(escaped.substr(start)));
  return parts;
}

std::string JoinValue(const std::vector<std::string>& parts, char separator) {
  std::string joined;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i) joined += separator;
    joined += EscapeText(parts[i]);
  }
  return joined;
}

}  // namespace pellamor::mail
