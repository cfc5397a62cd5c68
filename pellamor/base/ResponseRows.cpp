#include "pellamor/base/ResponseRows.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <utility>

#include "pellamor/base/CacheLines.h"
#include "pellamor/core/xmlBldr.h"
#include "platform/xml/References.h"
#include "platform/xml/Utf8.h"
#include "platform/xml/Windows1252.h"

namespace pellamor {

namespace {

// The characters as the DOM's parser classes them: a name starts with a
// letter, "_", ":" or any byte of a multi-byte character, and goes on with
// those, digits, "-" and ".". Besides, the characters that make a text
// differ from the DOM's: a reference or a carriage return in character data,
// and any white space but a blank in an attribute value, a carriage return in
// CDATA. A NUL byte goes with them: the text is read as it stands only up to
// the first, so a value that holds one is looked at again (AppendDecoded).
enum CharClass : uint8_t {
  kSpace = 1,
  kNameStart = 2,
  kName = 4,
  kDecodedInText = 8,
  kDecodedInAttribute = 16,
  kDecodedInCData = 32,
};

constexpr std::array<uint8_t, 256> kClasses = [] {
  std::array<uint8_t, 256> classes{};
  for (const unsigned char c : {' ', '\t', '\r', '\n'}) classes[c] = kSpace;
  for (int c = 0; c < 256; ++c) {
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c >= 0x80 || c == '_' || c == ':';
    if (letter) classes[c] = kNameStart | kName;
    if ((c >= '0' && c <= '9') || c == '-' || c == '.') classes[c] = kName;
  }
  for (const unsigned char c : {'&', '\r', '\0'}) classes[c] |= kDecodedInText | kDecodedInAttribute;
  for (const unsigned char c : {'\t', '\n'}) classes[c] |= kDecodedInAttribute;
  for (const unsigned char c : {'\r', '\0'}) classes[c] |= kDecodedInCData;
  return classes;
}();

bool Is(char c, CharClass kind) { return (kClasses[static_cast<unsigned char>(c)] & kind) != 0; }

// ---- Decoding, as the DOM's parser decodes ----

// Whether every reference in a text outside CDATA names a character XML
// allows: the DOM refuses a text that holds one that does not ("&#0;").
bool ReferencesAllowed(std::string_view raw) { return xmldom::FindForbiddenReference(raw) == std::string_view::npos; }

enum class TextKind : uint8_t { CharacterData, CData, AttributeValue };

CharClass DecodedIn(TextKind kind) {
  switch (kind) {
  case TextKind::CharacterData: return kDecodedInText;
  case TextKind::CData: return kDecodedInCData;
  case TextKind::AttributeValue: return kDecodedInAttribute;
  }
  return kDecodedInText;
}

// The character a reference names as the DOM reads the text: the product's
// code-page references ("&#150;") as the character of that code, which the
// DOM's reader decodes before it parses (xmldom::DecodeWindows1252References).
// Only a reference of six characters to 128..159 can be one.
char32_t ReferencedCharacter(std::string_view rest, const xmldom::Reference& reference) {
  if (reference.length != 6 || reference.character < 0x80 || reference.character > 0x9F) return reference.character;
  return xmldom::Windows1252ReferenceCharacter(rest).value_or(reference.character);
}

// One text as the DOM holds it, appended: line ends made line feeds (blanks
// in an attribute value, where every white space is a blank), references
// decoded outside CDATA, each run of characters that need nothing copied
// whole. False, `out` part-written, at a reference to a character XML does
// not allow, which the DOM refuses, and at a NUL byte, where the text as it
// stands ends.
bool AppendDecoded(std::string& out, std::string_view raw, TextKind kind) {
  const CharClass decoded = DecodedIn(kind);
  for (size_t at = 0; at < raw.size();) {
    size_t run = at;
    while (run < raw.size() && !Is(raw[run], decoded)) ++run;
    out.append(raw.data() + at, run - at);
    if (run == raw.size()) break;
    at = run;
    const char c = raw[at];
    if (c == '\0') return false;
    if (c == '\r') {
      out += kind == TextKind::AttributeValue ? ' ' : '\n';
      at += at + 1 < raw.size() && raw[at + 1] == '\n' ? 2 : 1;
    } else if (c == '&') {
      const std::string_view rest = raw.substr(at);
      const xmldom::Reference reference = xmldom::ReadReference(rest);
      if (reference.length == 0) {
        out += c;
        ++at;
        continue;
      }
      if (!xmldom::IsXmlCharacter(reference.character)) return false;
      xmldom::AppendUtf8(out, ReferencedCharacter(rest, reference));
      at += reference.length;
    } else {  // white space in an attribute value
      out += ' ';
      ++at;
    }
  }
  return true;
}

// ---- Eight bytes at a time ----

// The first byte of a word loaded from the text is its lowest.
static_assert(std::endian::native == std::endian::little);
constexpr uint64_t kEveryByte = 0x0101010101010101;
constexpr uint64_t kHighBits = 0x8080808080808080;

// The high bit of each byte of `word` that is `c`, exact up to the first such
// byte (the bits above it may be set by the borrow): what finding the first
// one needs.
uint64_t BytesEqual(uint64_t word, char c) {
  const uint64_t x = word ^ (kEveryByte * static_cast<unsigned char>(c));
  return (x - kEveryByte) & ~x & kHighBits;
}

template <class Word> Word WordAt(const char* at) {
  Word word;
  std::memcpy(&word, at, sizeof word);
  return word;
}

// Whether two texts of `length` bytes are the same, a word at a time, the
// last word overlapping the one before: element names are short, and a call
// to memcmp for each costs more than comparing them.
bool SameBytes(const char* a, const char* b, size_t length) {
  if (length >= sizeof(uint64_t)) {
    for (size_t at = 0; at + sizeof(uint64_t) < length; at += sizeof(uint64_t))
      if (WordAt<uint64_t>(a + at) != WordAt<uint64_t>(b + at)) return false;
    const size_t last = length - sizeof(uint64_t);
    return WordAt<uint64_t>(a + last) == WordAt<uint64_t>(b + last);
  }
  if (length >= sizeof(uint32_t)) {
    const size_t last = length - sizeof(uint32_t);
    return WordAt<uint32_t>(a) == WordAt<uint32_t>(b) && WordAt<uint32_t>(a + last) == WordAt<uint32_t>(b + last);
  }
  // One to three bytes: the first, the middle and the last cover them.
  return length == 0 || (a[0] == b[0] && a[length / 2] == b[length / 2] && a[length - 1] == b[length - 1]);
}

// ---- Room for what the rows keep ----

// The elements moved into room for `count`, and no more: a text's own
// reserve at least doubles its room, which rows kept for long must not.
template <class Container> void MoveIntoRoomFor(Container& container, size_t count) {
  Container moved;
  moved.reserve(count);  // from no room, exactly
  moved.insert(moved.end(), container.begin(), container.end());
  container.swap(moved);
}

// A block of the heap grows or shrinks where it stands where it can.
template <class T> void MoveIntoRoomFor(FittedArray<T>& array, size_t count) { array.Reallocate(count); }

// Room for `count` elements, where it has less.
template <class Container> void ReserveExactly(Container& container, size_t count) {
  if (count > container.capacity()) MoveIntoRoomFor(container, count);
}

// Where the room made ahead fell short and grew by doubling, or was made
// for far more than came, the elements are moved into room that fits them.
template <class Container> void FitRoom(Container& container) {
  if (container.capacity() - container.size() > container.size() / 8) MoveIntoRoomFor(container, container.size());
}

// A block of the heap is cut to fit where it stands: nothing moves, so it
// is cut to fit exactly.
template <class T> void FitRoom(FittedArray<T>& array) { array.Reallocate(array.size()); }

// Every value is asked this, so one look-up a character rather than a search
// of the text for each character that matters.
bool NeedsDecoding(std::string_view raw, TextKind kind) {
  const CharClass decoded = DecodedIn(kind);
  return std::ranges::any_of(raw, [decoded](char c) { return Is(c, decoded); });
}

}  // namespace

// ---- The pass ----

// The scanner keeps to the grammar the DOM's parser accepts, and stops at the
// first fault; the reason and offset of a fault are then the DOM's own, from
// loading the same text, so that both readers report a bad response alike.
//
// The parser stops at a NUL byte, and the DOM decodes the product's code-page
// references before it parses (xmldom::DecodeWindows1252References). A text
// read as it stands is read to its end, with those references decoded in each
// value: where it meets a NUL byte, or such a reference inside CDATA, the pass
// gives up as at a fault, and the text is read again made ready as the DOM's
// (ResponseRows::ReadMadeReady). Answers seldom hold either, so most are read
// without a search of the whole text before the pass.
class ResponseRows::Reader {
public:
  enum class Text : uint8_t { AsItStands, MadeReady };

  // Reads `text` into `rows`, which keep its values; the text must outlive
  // the reader. Made ready, the text is changed where the parser changes it.
  Reader(ResponseRows& rows, std::string& text, RowKeyRule keyRule, Text kind)
      : rows_(rows), values_(rows.values_), keyRule_(keyRule),
        madeReady_(kind == Text::MadeReady ? text.data() : nullptr) {
    // No value is longer than its text (a reference is decoded to fewer
    // bytes than it takes, a line end to no more): room for the whole text
    // is made at once, and cut to what the values took at the end.
    values_.Reallocate(text.size());
    // The parser sets the last byte aside and lets the end of the text stand
    // for it where it is a ">"; it stops at a NUL byte before it.
    begin_ = text.data();
    end_ = text.size() - (text.empty() ? 0 : 1);
    closingByte_ = text.empty() ? '\0' : text.back();
    if (const size_t nul = kind == Text::MadeReady ? text.find('\0') : std::string::npos; nul < end_) {
      end_ = nul;
      closingByte_ = '\0';
    }
    namePath_ = rows_.ChildPath(kRowPath, "Name");
    idPath_ = rows_.ChildPath(kRowPath, keyRule == RowKeyRule::TxnID ? "TxnID" : "ListID");
    parentPath_ = rows_.ChildPath(rows_.ChildPath(kRowPath, "ParentRef"), "FullName");
  }

  // The text as it was, for the DOM to read where the pass fails.
  ~Reader() {
    if (changedAt_) madeReady_[*changedAt_] = '?';
  }
  Reader(const Reader&) = delete;
  Reader& operator=(const Reader&) = delete;

  // False at the first fault.
  bool Read() {
    size_t at = StartsWith(0, "\xEF\xBB\xBF") ? 3 : 0;
    while (at < end_) {
      if (begin_[at] == '<') {
        at = Markup(at);
      } else {
        at = CharacterData(at);
      }
      if (at == kFault) return false;
    }
    if (!frames_.empty() || !seenElement_ || closingByte_ == '<') return false;
    rows_.entries_.push_back(Entry{kNoPath, kNoPath, ValuesEnd()});
    FitRoom(rows_.rows_);
    FitRoom(rows_.entries_);
    FitRoom(values_);
    FitRoom(rows_.composed_);
    return true;
  }

private:
  static constexpr size_t kFault = SIZE_MAX;

  enum class Role : uint8_t { Root, Messages, Response, Row, Entry, Ignored };

  struct Frame {
    uint32_t nameAt;
    uint32_t nameLength;
    Role role;
    bool hasChild = false;
    uint32_t entry = 0;       // a Row's or Entry's own entry (Row: its row)
    PathId path = kRowPath;   // an Entry's path; a Row's is kRowPath
    PathId lastChild = kNoPath;
    uint32_t firstPiece = 0;  // its texts in pieces_
    uint32_t elementsSeen = 0;
  };

  struct Piece {
    uint32_t at;
    uint32_t length;
    TextKind kind;
    bool asItStands;  // character data without a reference or a carriage return
  };

  // A path seen after a path (its first child, or its next sibling), with
  // where the text named it then: a name is compared against the text read
  // before, without looking the path's name up.
  struct Guess {
    PathId path = kNoPath;
    uint32_t nameAt = 0;
    uint32_t nameLength = 0;
  };
  // The latest first.
  using Guesses = std::array<Guess, 4>;

  struct RawAttribute {
    std::string_view name;
    std::string_view value;
  };

  char At(size_t at) const { return at < end_ ? begin_[at] : '\0'; }
  bool StartsWith(size_t at, std::string_view prefix) const {
    return end_ - std::min(at, end_) >= prefix.size() && SameBytes(begin_ + at, prefix.data(), prefix.size());
  }
  // A ">" here, or the end of the text where the set-aside last byte is one.
  bool ClosesAt(size_t at) const { return at < end_ ? begin_[at] == '>' : closingByte_ == '>'; }
  size_t SkipSpace(size_t at) const {
    while (at < end_ && Is(begin_[at], kSpace)) ++at;
    return at;
  }
  size_t SkipName(size_t at) const {
    while (at < end_ && Is(begin_[at], kName)) ++at;
    return at;
  }
  // Whether [from, to) holds a NUL byte: a text passed over whole is looked
  // at for one, since the text as it stands ends there.
  bool HoldsNul(size_t from, size_t to) const {
    return from < to && std::memchr(begin_ + from, '\0', to - from) != nullptr;
  }
  // The first `c` at or after `at` (or the end); kFault past a NUL byte.
  size_t Find(size_t at, char c) const {
    const void* found = at < end_ ? std::memchr(begin_ + at, c, end_ - at) : nullptr;
    const size_t to = found ? static_cast<size_t>(static_cast<const char*>(found) - begin_) : end_;
    return HoldsNul(at, to) ? kFault : to;
  }
  // Where `terminator` starts at or after `at`, its last ">" allowed to be the
  // set-aside last byte; kFault when it never does, or past a NUL byte.
  size_t FindTerminator(size_t at, std::string_view terminator) const {
    const std::string_view text(begin_, end_);
    size_t found = text.find(terminator, at);
    const std::string_view head = terminator.substr(0, terminator.size() - 1);
    if (found == std::string_view::npos && closingByte_ == '>' && text.substr(std::min(at, end_)).ends_with(head))
      found = end_ - head.size();
    return found == std::string_view::npos || HoldsNul(at, found) ? kFault : found;
  }
  size_t After(size_t terminatorAt, size_t length) const { return std::min(terminatorAt + length, end_); }

  // ---- Text between tags

  // An entry's text is kept as pieces, checked when they are decoded or
  // dropped; any other text inside an element is checked here. The parser
  // passes over text outside the document element.
  size_t CharacterData(size_t at) {
    if (frames_.empty()) return Find(at, '<');
    if (frames_.back().role != Role::Entry) {
      // Mostly a line end that indents the next tag.
      if (const size_t tag = SkipSpace(at); tag < end_ && begin_[tag] == '<') return tag;
      const size_t next = Find(at, '<');
      return next != kFault && ReferencesAllowed(std::string_view(begin_ + at, next - at)) ? next : kFault;
    }
    return EntryText(at);
  }

  // An entry's text up to the next tag; where that is an end tag, as it is
  // for most entries ("<Name>text</Name>"), it is read at once, as the pass
  // would read it next.
  size_t EntryText(size_t at) {
    bool asItStands = true;
    const size_t next = EndOfValue(at, asItStands);
    if (SkipSpace(at) < next)
      pieces_.push_back(
          {static_cast<uint32_t>(at), static_cast<uint32_t>(next - at), TextKind::CharacterData, asItStands});
    return At(next + 1) == '/' ? EndTag(next + 2) : next;
  }

  // The next "<" (or the end), and whether a reference, a carriage return or
  // a NUL byte comes before it: an entry's text is read once, eight bytes at a
  // time, where finding the "<" and then looking at each character again
  // would read it twice.
  size_t EndOfValue(size_t at, bool& asItStands) const {
    for (; at + sizeof(uint64_t) <= end_; at += sizeof(uint64_t)) {
      uint64_t word;
      std::memcpy(&word, begin_ + at, sizeof word);
      const uint64_t close = BytesEqual(word, '<');
      const uint64_t decoded = BytesEqual(word, '&') | BytesEqual(word, '\r') | BytesEqual(word, '\0');
      if (close != 0) {
        if (decoded != 0 && std::countr_zero(decoded) < std::countr_zero(close)) asItStands = false;
        return at + static_cast<size_t>(std::countr_zero(close)) / 8;
      }
      if (decoded != 0) asItStands = false;
    }
    for (; at < end_ && begin_[at] != '<'; ++at)
      if (Is(begin_[at], kDecodedInText)) asItStands = false;
    return at;
  }

  // ---- Markup: at points at "<"

  size_t Markup(size_t at) {
    const char c = At(at + 1);
    if (Is(c, kNameStart)) return StartTag(at);
    if (c == '/') return EndTag(at + 2);
    if (c == '?') return ProcessingInstruction(at + 2);
    if (c == '!') return Declaration(at + 2);
    return kFault;
  }

  // An element's start tag, or the whole of an empty one. A tag that the
  // text ends in leaves its element open, which is a fault.
  size_t StartTag(size_t at) {
    const size_t nameAt = at + 1;
    const bool opensEntry = OpensEntry();
    PathId guessed = kNoPath;
    const size_t nameEnd = NameEnd(nameAt, opensEntry, guessed);
    if (opensEntry && At(nameEnd) == '>')
      if (const size_t after = PlainEntry(nameAt, nameEnd, guessed); after != kNotPlain) return after;
    size_t next = nameEnd;
    attributes_.clear();
    if (Is(At(next), kSpace)) {
      next = Attributes(next, end_);
      if (next == kFault) return kFault;
    }
    if (next >= end_ || !Open(at, nameAt, nameEnd, guessed)) return kFault;
    if (At(next) == '/') return ClosesAt(next + 1) ? Close(After(next + 1, 1)) : kFault;
    if (At(next) != '>') return kFault;
    // An entry's text is read on from its start tag, as the pass would read it next.
    return frames_.back().role == Role::Entry ? EntryText(next + 1) : next + 1;
  }

  // Whether an element that starts here is an entry: one inside a row.
  bool OpensEntry() const {
    return !frames_.empty() && (frames_.back().role == Role::Row || frames_.back().role == Role::Entry);
  }

  // Most entries are a name without attributes, a text that needs no
  // decoding and the matching end tag ("<Name>text</Name>"): such an entry is
  // made at once from its start tag, without a frame or a piece of text, and
  // the pass goes on after its end tag. Anything else (a reference, a child
  // element, white space in the end tag) gives kNotPlain, and the element is
  // read from its start tag by the general rules.
  static constexpr size_t kNotPlain = kFault - 1;
  size_t PlainEntry(size_t nameAt, size_t nameEnd, PathId guessed) {
    const size_t textAt = nameEnd + 1;
    bool asItStands = true;
    const size_t textEnd = EndOfValue(textAt, asItStands);
    const size_t nameLength = nameEnd - nameAt;
    const size_t close = textEnd + 2 + nameLength;
    if (!asItStands || close >= end_ || begin_[textEnd + 1] != '/' || begin_[close] != '>' ||
        !SameBytes(begin_ + textEnd + 2, begin_ + nameAt, nameLength))
      return kNotPlain;
    Frame& parent = frames_.back();
    parent.hasChild = true;
    ++parent.elementsSeen;
    const PathId path = EntryPath(parent, nameAt, nameLength, guessed);
    const auto index = static_cast<uint32_t>(rows_.entries_.size());
    const uint32_t valueAt = ValuesEnd();
    // A text of white space alone is no piece, and gives an empty value.
    if (SkipSpace(textAt) < textEnd) values_.append(begin_ + textAt, textEnd - textAt);
    rows_.entries_.push_back(Entry{path, index + 1, valueAt});
    NoteRowValue(path, Value{valueAt, ValuesEnd() - valueAt, false});
    return close + 1;
  }

  // The attributes from `at` to the tag's "/" or ">" (or to `stop`, the end
  // of an XML declaration's); where they end, or kFault.
  size_t Attributes(size_t at, size_t stop) {
    for (;;) {
      at = SkipSpace(at);
      if (at == stop || !Is(At(at), kNameStart)) return at;
      const size_t nameEnd = SkipName(at);
      size_t next = Is(At(nameEnd), kSpace) ? SkipSpace(nameEnd) : nameEnd;
      if (At(next) != '=') return kFault;
      next = SkipSpace(next + 1);
      const char quote = At(next);
      if (quote != '"' && quote != '\'') return kFault;
      const size_t valueEnd = Find(next + 1, quote);
      if (valueEnd >= end_) return kFault;
      const std::string_view value(begin_ + next + 1, valueEnd - next - 1);
      if (!ReferencesAllowed(value)) return kFault;
      attributes_.push_back({std::string_view(begin_ + at, nameEnd - at), value});
      at = valueEnd + 1;
      if (Is(At(at), kNameStart)) return kFault;
    }
  }

  size_t EndTag(size_t at) {
    if (frames_.empty()) return kFault;
    const Frame& frame = frames_.back();
    // The open element's name, whole: compared at once rather than read
    // character by character first.
    const size_t nameEnd = at + frame.nameLength;
    if (!StartsWith(at, std::string_view(begin_ + frame.nameAt, frame.nameLength)) || Is(At(nameEnd), kName))
      return kFault;
    const size_t next = SkipSpace(nameEnd);
    if (!ClosesAt(next)) return kFault;
    return Close(After(next, 1));
  }

  size_t ProcessingInstruction(size_t at) {
    if (!Is(At(at), kNameStart)) return kFault;
    const size_t targetEnd = SkipName(at);
    const bool declaration =
        targetEnd - at == 3 && (At(at) | ' ') == 'x' && (At(at + 1) | ' ') == 'm' && (At(at + 2) | ' ') == 'l';
    if (declaration && !frames_.empty()) return kFault;
    if (declaration && !TopLevelNode(TopNode::Declaration)) return kFault;
    if (!declaration && frames_.empty() && !TopLevelNode(TopNode::Other)) return kFault;
    if (At(targetEnd) == '?') return ClosesAt(targetEnd + 1) ? After(targetEnd + 1, 1) : kFault;
    if (!Is(At(targetEnd), kSpace)) return kFault;
    const size_t close = FindTerminator(SkipSpace(targetEnd), "?>");
    if (close == kFault) return kFault;
    return declaration ? DeclarationEnd(at, targetEnd, close) : After(close, 2);
  }

  // The parser reads an XML declaration's pseudo-attributes as an element's,
  // with its "?>" made "/>" in the text: the first "/>" after them ends it,
  // and a ">" before that leaves it open like an element, until a "</xml>".
  // Where they end before the "?>", the "/>" stays in the text after them,
  // which reads so: a text read as it stands is given up there, and read
  // again made ready, changed as the parser changes it.
  size_t DeclarationEnd(size_t targetAt, size_t targetEnd, size_t close) {
    const size_t stop = Attributes(targetEnd, close);
    if (stop == kFault) return kFault;
    if (stop == close) return After(close, 2);
    if (madeReady_ == nullptr) return kFault;
    madeReady_[close] = '/';
    changedAt_ = close;
    if (At(stop) == '/') return ClosesAt(stop + 1) ? After(stop + 1, 1) : kFault;
    if (At(stop) != '>') return kFault;
    Frame open{static_cast<uint32_t>(targetAt), static_cast<uint32_t>(targetEnd - targetAt), Role::Ignored};
    open.firstPiece = static_cast<uint32_t>(pieces_.size());
    frames_.push_back(open);
    return stop + 1;
  }

  // "<!": a comment, a CDATA section or the DOCTYPE.
  size_t Declaration(size_t at) {
    if (StartsWith(at, "--")) {
      if (frames_.empty() && !TopLevelNode(TopNode::Other)) return kFault;
      const size_t close = FindTerminator(at + 2, "-->");
      return close == kFault ? kFault : After(close, 3);
    }
    if (StartsWith(at, "[CDATA[")) return CDataSection(at + 7);
    if (StartsWith(at, "DOCTYPE")) {
      if (!frames_.empty() || !TopLevelNode(TopNode::Doctype)) return kFault;
      return DoctypeEnd(at);
    }
    return kFault;
  }

  size_t CDataSection(size_t at) {
    const size_t close = FindTerminator(at, "]]>");
    if (close == kFault) return kFault;
    if (frames_.empty()) {
      if (!TopLevelNode(TopNode::Other)) return kFault;
    } else if (frames_.back().role == Role::Entry) {
      // The DOM's reader decodes the product's references even here.
      if (xmldom::HasWindows1252References(std::string_view(begin_ + at, close - at))) return kFault;
      pieces_.push_back({static_cast<uint32_t>(at), static_cast<uint32_t>(close - at), TextKind::CData, false});
    }
    return After(close, 3);
  }

  // The DOCTYPE's end: ">" outside its quoted strings, its bracketed groups
  // and the declarations, comments and instructions inside them.
  size_t DoctypeEnd(size_t at) {
    size_t depth = 0;
    while (at < end_) {
      const char c = begin_[at];
      if (c == '<' && At(at + 1) == '!' && At(at + 2) != '-') {
        if (At(at + 2) == '[') {
          at = IgnoredSection(at + 3);
          if (at == kFault) return kFault;
        } else {
          at += 2;
          ++depth;
        }
      } else if (c == '"' || c == '\'') {
        const size_t close = Find(at + 1, c);
        if (close >= end_) return kFault;
        at = close + 1;
      } else if (c == '<') {
        const std::string_view close = StartsWith(at, "<?") ? "?>" : StartsWith(at, "<!--") ? "-->" : "";
        if (close.empty()) return kFault;
        const size_t found = std::string_view(begin_, end_).find(close, at + (close.size() == 2 ? 2 : 4));
        if (found == std::string_view::npos || HoldsNul(at, found)) return kFault;
        at = found + close.size();
      } else if (c == '>') {
        if (depth == 0) return at + 1;
        --depth;
        ++at;
      } else if (c == '\0') {
        return kFault;
      } else {
        ++at;
      }
    }
    return depth == 0 && closingByte_ == '>' ? end_ : kFault;
  }

  size_t IgnoredSection(size_t at) {
    size_t depth = 0;
    while (at < end_) {
      if (StartsWith(at, "<![")) {
        at += 3;
        ++depth;
      } else if (StartsWith(at, "]]>")) {
        at += 3;
        if (depth == 0) return at;
        --depth;
      } else if (begin_[at] == '\0') {
        return kFault;
      } else {
        ++at;
      }
    }
    return kFault;
  }

  // ---- What stands at the top

  enum class TopNode : uint8_t { Declaration, Doctype, Element, Other };

  // The DOM takes the declaration only first, one DOCTYPE before the one
  // document element.
  bool TopLevelNode(TopNode node) {
    const bool first = topNodes_++ == 0;
    switch (node) {
    case TopNode::Declaration: return first;
    case TopNode::Doctype:
      if (seenElement_ || seenDoctype_) return false;
      seenDoctype_ = true;
      return true;
    case TopNode::Element:
      if (seenElement_) return false;
      seenElement_ = true;
      return true;
    case TopNode::Other: return true;
    }
    return true;
  }

  // ---- Elements and rows

  Role ChildRole(Frame& parent) const {
    switch (parent.role) {
    case Role::Root: return parent.elementsSeen == 0 ? Role::Messages : Role::Ignored;
    case Role::Messages: return Role::Response;
    case Role::Response: return Role::Row;
    case Role::Row:
    case Role::Entry: return Role::Entry;
    case Role::Ignored: return Role::Ignored;
    }
    return Role::Ignored;
  }

  // The frame is filled in place: one made aside and then copied whole is
  // read back before its fields are written, which stalls every element.
  bool Open(size_t tagAt, size_t nameAt, size_t nameEnd, PathId guessed) {
    if (frames_.empty() && !TopLevelNode(TopNode::Element)) return false;
    Frame& frame = frames_.emplace_back();
    frame.nameAt = static_cast<uint32_t>(nameAt);
    frame.nameLength = static_cast<uint32_t>(nameEnd - nameAt);
    frame.role = Role::Root;
    frame.firstPiece = static_cast<uint32_t>(pieces_.size());
    const std::string_view name(begin_ + nameAt, nameEnd - nameAt);
    if (frames_.size() == 1) {
      rows_.root_ = Composed(name);
      return true;
    }
    Frame& parent = frames_[frames_.size() - 2];
    frame.role = ChildRole(parent);
    parent.hasChild = true;
    ++parent.elementsSeen;
    if (frame.role == Role::Messages) rows_.messages_ = Composed(name);
    if (frame.role == Role::Entry) OpenEntry(frame, parent, guessed);
    if (frame.role == Role::Row) OpenRow(frame, tagAt, nameAt, nameEnd);
    if (frame.role == Role::Response) OpenResponse(nameAt, nameEnd);
    return true;
  }

  // The answer's status and iterator, read by attribute name and decoded,
  // each text kept once for the answers in a row that give it alike, and the
  // status kept once for them where every text is alike: the answers of a
  // commit differ in their requestID alone.
  void OpenResponse(size_t nameAt, size_t nameEnd) {
    // Filled where it stands: a save file gives every row an answer of its own.
    Response& response = rows_.responses_.emplace_back();
    const Response* const responseBefore = rows_.responses_.size() > 1 ? &response - 1 : nullptr;
    const Status* const before = rows_.statuses_.empty() ? nullptr : &rows_.statuses_.back();
    // Each value was found readable as its tag was read (Attributes).
    const auto read = [&](Value& text, const Value* same, std::string_view name) {
      const auto found = std::ranges::find(attributes_, name, &RawAttribute::name);
      if (found == attributes_.end()) return;
      decoded_.clear();
      AppendDecoded(decoded_, found->value, TextKind::AttributeValue);
      text = ComposedUnlessSame(same, decoded_);
    };
    Status status;
    const auto readStatus = [&](Value Status::*text, std::string_view name) {
      read(status.*text, before ? &(before->*text) : nullptr, name);
    };
    status.name =
        ComposedUnlessSame(before ? &before->name : nullptr, std::string_view(begin_ + nameAt, nameEnd - nameAt));
    read(response.requestID, responseBefore ? &responseBefore->requestID : nullptr, "requestID");
    readStatus(&Status::statusCode, "statusCode");
    readStatus(&Status::statusMessage, "statusMessage");
    readStatus(&Status::statusSeverity, "statusSeverity");
    readStatus(&Status::iteratorRemainingCount, "iteratorRemainingCount");
    readStatus(&Status::iteratorID, "iteratorID");
    if (!before || !(status == *before)) rows_.statuses_.push_back(status);
    response.status = static_cast<uint32_t>(rows_.statuses_.size() - 1);
    response.firstRow = response.endRow = static_cast<uint32_t>(rows_.rows_.size());
  }

  void OpenRow(Frame& frame, size_t tagAt, size_t nameAt, size_t nameEnd) {
    frame.entry = static_cast<uint32_t>(rows_.rows_.size());
    Row row{};
    row.response = static_cast<uint32_t>(rows_.responses_.size() - 1);
    row.firstEntry = static_cast<uint32_t>(rows_.entries_.size());
    row.element = ElementName(std::string_view(begin_ + nameAt, nameEnd - nameAt));
    row.textBegin = static_cast<uint32_t>(tagAt);
    row.firstValue = ValuesEnd();
    rows_.rows_.push_back(row);
    name_.reset();
    id_.reset();
    parent_.reset();
  }

  // Most rows repeat the elements of the one before, leaving out some that
  // have no value: the paths that followed the previous sibling the last few
  // times are tried against the text before its name is read, and the table
  // is asked only when none is there.
  Guesses& GuessesFor(const Frame& parent) {
    std::vector<Guesses>& guesses = parent.lastChild == kNoPath ? firstChildOf_ : nextAfter_;
    const PathId guessFrom = parent.lastChild == kNoPath ? parent.path : parent.lastChild;
    if (guesses.size() <= guessFrom) guesses.resize(guessFrom + 1);
    return guesses[guessFrom];
  }

  // Where the name at `nameAt` ends; `guessed` the path it names below an
  // entry or a row where that is one of the paths guessed there. A path is
  // guessed only under the parent it was seen under: the guesses are kept by
  // the parent's path, or by a sibling's, which has that parent.
  size_t NameEnd(size_t nameAt, bool opensEntry, PathId& guessed) {
    if (opensEntry) {
      for (const Guess& guess : GuessesFor(frames_.back())) {
        if (guess.path == kNoPath) break;
        const size_t nameEnd = nameAt + guess.nameLength;
        if (nameEnd < end_ && !Is(begin_[nameEnd], kName) &&
            SameBytes(begin_ + nameAt, begin_ + guess.nameAt, guess.nameLength)) {
          guessed = guess.path;
          return nameEnd;
        }
      }
    }
    return SkipName(nameAt);
  }

  // Its value, written when it closes, starts where the values end now:
  // an aggregate's entries below it start there too, and its own is empty.
  void OpenEntry(Frame& frame, Frame& parent, PathId guessed) {
    frame.path = EntryPath(parent, frame.nameAt, frame.nameLength, guessed);
    frame.entry = static_cast<uint32_t>(rows_.entries_.size());
    rows_.entries_.push_back(Entry{frame.path, 0, ValuesEnd()});
  }

  // The path of an entry named at `nameAt` under `parent`: the one guessed,
  // else the table's, which then leads the guesses there.
  PathId EntryPath(Frame& parent, size_t nameAt, size_t nameLength, PathId guessed) {
    PathId path = guessed;
    if (path == kNoPath) {
      Guesses& tried = GuessesFor(parent);
      path = rows_.ChildPath(parent.path, std::string_view(begin_ + nameAt, nameLength));
      std::shift_right(tried.begin(), tried.end(), 1);
      tried.front() = Guess{path, static_cast<uint32_t>(nameAt), static_cast<uint32_t>(nameLength)};
    }
    parent.lastChild = path;
    return path;
  }

  size_t Close(size_t after) {
    Frame& frame = frames_.back();
    switch (frame.role) {
    case Role::Entry:
      if (!CloseEntry(frame)) return kFault;
      break;
    case Role::Row: CloseRow(frame, after); break;
    case Role::Response: rows_.responses_.back().endRow = static_cast<uint32_t>(rows_.rows_.size()); break;
    default: break;
    }
    frames_.pop_back();
    return after;
  }

  // False when its text holds a reference to a character XML does not allow,
  // or a NUL byte.
  bool CloseEntry(const Frame& frame) {
    Entry& entry = rows_.entries_[frame.entry];
    entry.end = static_cast<uint32_t>(rows_.entries_.size());
    if (frame.hasChild) {
      if (!PiecesReadable(PiecesFrom(frame.firstPiece))) return false;
    } else if (!AppendValue(PiecesFrom(frame.firstPiece))) {
      return false;
    }
    pieces_.resize(frame.firstPiece);
    const uint32_t length = frame.hasChild ? 0 : ValuesEnd() - entry.valueAt;
    NoteRowValue(frame.path, Value{entry.valueAt, length, false});
    return true;
  }

  // Paths are below the row, so these are the row's own Name, its ID and its
  // ParentRef's FullName, whatever element holds the entry; the first of each
  // counts.
  void NoteRowValue(PathId path, const Value& value) {
    if (path == namePath_ && !name_) name_ = value;
    if (path == idPath_ && !id_) id_ = value;
    if (path == parentPath_ && !parent_) parent_ = value;
  }

  void CloseRow(const Frame& frame, size_t after) {
    Row& row = rows_.rows_[frame.entry];
    row.endEntry = static_cast<uint32_t>(rows_.entries_.size());
    row.textEnd = static_cast<uint32_t>(after);
    row.parent = parent_.value_or(Value{});
    row.key = KeyOf();
    ReserveAsRowsShow(after);
  }

  // The rows reserve what the rest of the text will give at the rate the rows
  // read so far gave it, so that their vectors are not copied as they grow: a
  // product's answer indents its elements and a save file does not, a save
  // file gives each row an answer of its own, and a row's values may hold
  // references. Measured after a few rows, and again as more show the rate.
  void ReserveAsRowsShow(size_t after) {
    const size_t read = rows_.rows_.size();
    if (std::ranges::find(kRowsMeasured, read) == kRowsMeasured.end()) return;
    const Row first = rows_.rows_.front();  // a copy: the rows move as they are reserved
    const size_t rest = end_ - after;
    const size_t spanned = after - first.textBegin;
    const auto reserve = [&](auto& container, size_t given) {
      const size_t expected = rest * given / spanned;
      // One more for the entry that ends the last value.
      ReserveExactly(container, container.size() + expected + expected / 32 + 1);
    };
    reserve(rows_.responses_, rows_.rows_.back().response - first.response);
    reserve(rows_.rows_, read);
    reserve(rows_.entries_, rows_.entries_.size() - first.firstEntry);
    reserve(rows_.composed_, rows_.composed_.size());
  }
  static constexpr std::array<size_t, 4> kRowsMeasured{2, 16, 128, 1024};

  Value KeyOf() {
    if (keyRule_ != RowKeyRule::FullName) return id_.value_or(Value{});
    const Value name = name_.value_or(Value{});
    const std::string_view parent = parent_ ? rows_.Text(*parent_) : std::string_view();
    if (parent.empty()) return name;
    std::string& composed = rows_.composed_;
    const auto offset = static_cast<uint32_t>(composed.size());
    composed += parent;
    composed += ':';
    composed += rows_.Text(name);
    return Value{offset, static_cast<uint32_t>(composed.size() - offset), true};
  }

  // A text that is no entry's value, kept among the composed texts.
  Value Composed(std::string_view text) {
    std::string& composed = rows_.composed_;
    const auto offset = static_cast<uint32_t>(composed.size());
    composed += text;
    return Value{offset, static_cast<uint32_t>(text.size()), true};
  }

  // The text kept among the composed texts, or `same` where that reads alike.
  Value ComposedUnlessSame(const Value* same, std::string_view text) {
    return same && rows_.Text(*same) == text ? *same : Composed(text);
  }

  // A row's element name, kept once for the rows that share it: most
  // answers name every row alike.
  Value ElementName(std::string_view name) {
    lastElement_ = ComposedUnlessSame(lastElement_ ? &*lastElement_ : nullptr, name);
    return *lastElement_;
  }

  uint32_t ValuesEnd() const { return static_cast<uint32_t>(values_.size()); }

  std::span<const Piece> PiecesFrom(uint32_t firstPiece) const {
    return std::span<const Piece>(pieces_).subspan(firstPiece);
  }
  std::string_view Raw(const Piece& piece) const { return std::string_view(begin_ + piece.at, piece.length); }
  // The text of an element with children, which the rows do not keep: false
  // where a reference in it names a character XML does not allow, or where it
  // holds a NUL byte (CDATA was looked at as its section was read).
  bool PiecesReadable(std::span<const Piece> pieces) const {
    return std::ranges::all_of(pieces, [this](const Piece& piece) {
      return piece.kind == TextKind::CData || piece.asItStands ||
             (ReferencesAllowed(Raw(piece)) && Raw(piece).find('\0') == std::string_view::npos);
    });
  }

  // The element's text appended to the values: its one piece as it stands
  // where that is the text as the DOM holds it, else its pieces decoded and
  // joined; false when a reference in them names a character XML does not
  // allow, or at a NUL byte.
  bool AppendValue(std::span<const Piece> pieces) {
    if (pieces.size() == 1 && (pieces[0].asItStands || !NeedsDecoding(Raw(pieces[0]), pieces[0].kind))) {
      values_.append(begin_ + pieces[0].at, pieces[0].length);
      return true;
    }
    decoded_.clear();
    if (!std::ranges::all_of(pieces,
                             [this](const Piece& piece) { return AppendDecoded(decoded_, Raw(piece), piece.kind); }))
      return false;
    values_.append(decoded_.data(), decoded_.size());
    return true;
  }

  ResponseRows& rows_;
  FittedArray<char>& values_;  // the rows' values
  std::string decoded_;        // a value or an answer's attribute decoded, before it is kept
  RowKeyRule keyRule_;
  const char* begin_ = nullptr;
  char* madeReady_;  // the text, where it is read made ready
  std::optional<size_t> changedAt_;  // where the pass changed it, as the parser does
  size_t end_ = 0;
  char closingByte_ = '\0';  // the last byte where the end of the text may stand for it
  std::vector<Frame> frames_;
  std::vector<Piece> pieces_;
  std::vector<RawAttribute> attributes_;
  std::vector<Guesses> firstChildOf_;
  std::vector<Guesses> nextAfter_;
  PathId namePath_, idPath_, parentPath_;
  std::optional<Value> name_, id_, parent_;
  std::optional<Value> lastElement_;  // the name of the row before
  uint32_t topNodes_ = 0;
  bool seenElement_ = false;
  bool seenDoctype_ = false;
};

}  // namespace pellamor

namespace pellamor {

ResponseRows::ResponseRows() {
  paths_.push_back(Path{kNoPath, {}, {}});  // the row's own element
}

ResponseRows ResponseRows::Read(std::string text, RowKeyRule keyRule) {
  ResponseRows rows;
  if (Reader(rows, text, keyRule, Reader::Text::AsItStands).Read()) return rows;
  return ReadMadeReady(std::move(text), keyRule);
}

ResponseRows ResponseRows::ReadMadeReady(std::string text, RowKeyRule keyRule) {
  // The product answers characters 128 to 159 with references in its code
  // page; the DOM reads the text with them decoded, and so do the rows.
  if (xmldom::HasWindows1252References(text)) text = xmldom::DecodeWindows1252References(text);
  ResponseRows rows;
  if (Reader(rows, text, keyRule, Reader::Text::MadeReady).Read()) return rows;
  xmldom::Document document = xmldom::Document::New();
  document.LoadXml(text);
  ResponseRows failed;
  failed.error_ = document.ParseError();
  if (!failed.error_.Failed()) failed.error_.reason = "The row reader refused a text that the DOM reads";
  return failed;
}

ResponseRows ResponseRows::ReadAnswerTo(xmlBldr& builder, RowKeyRule keyRule) {
  return ReadAnswer(builder, builder.NewSendRequestText(), keyRule);
}

ResponseRows ResponseRows::ReadAnswerKeepingRequest(xmlBldr& builder, RowKeyRule keyRule) {
  return ReadAnswer(builder, builder.NewSendRequestTextKept(), keyRule);
}

ResponseRows ResponseRows::ReadAnswer(xmlBldr& builder, std::string answer, RowKeyRule keyRule) {
  ResponseRows rows = Read(std::move(answer), keyRule);
  if (rows.responses_.empty()) {
    builder.ReadStatus(rows.ParseError(), false, {}, {});
  } else {
    const Status& first = rows.StatusOf(rows.responses_.front());
    builder.ReadStatus(rows.ParseError(), true, std::string(rows.Text(first.statusCode)),
                       std::string(rows.Text(first.statusMessage)));
  }
  return rows;
}

const ResponseRows::Entry* ResponseRows::Find(const Row& row, PathId path) const noexcept {
  const std::span<const Entry> entries = EntriesOf(row);
  const auto found = std::ranges::find(entries, path, &Entry::path);
  return found == entries.end() ? nullptr : &*found;
}

ResponseRows::PathId ResponseRows::PathOf(std::string_view path) const {
  const auto found = std::ranges::find(paths_, path, &Path::text);
  return found == paths_.end() ? kNoPath : static_cast<PathId>(found - paths_.begin());
}

ResponseRows::PathId ResponseRows::ChildPath(PathId parent, std::string_view name) {
  pathKey_.assign(reinterpret_cast<const char*>(&parent), sizeof parent);
  pathKey_ += name;
  const auto [found, added] = pathIds_.try_emplace(pathKey_, static_cast<PathId>(paths_.size()));
  if (added) {
    const std::string& above = paths_[parent].text;
    paths_.push_back(Path{parent, std::string(name), above.empty() ? std::string(name) : above + "/" + std::string(name)});
  }
  return found->second;
}

uint32_t ResponseRows::NewReaderId() noexcept {
  static std::atomic<uint32_t> next{0};
  return next++;
}

std::span<uint32_t> ResponseRows::ResolutionsOf(uint32_t reader, size_t count) const {
  // A row set is read by a few readers (a class's parser, those of its
  // aggregates, its stored fields): their answers are found by a walk.
  for (Resolutions& held : resolutions_)
    if (held.reader == reader) return held.answers;
  return resolutions_.emplace_back(Resolutions{reader, std::vector<uint32_t>(count, kUnresolved)}).answers;
}

void ResponseRows::KeepConverted(const Entry& entry, uint64_t bits) const {
  if (!keepsConverted_) return;
  const uint32_t index = IndexOf(entry);
  // A load checks its rows in order: almost every value goes after the last.
  if (convertedEntries_.empty() || convertedEntries_.back() < index) {
    convertedEntries_.push_back(index);
    convertedBits_.push_back(bits);
    return;
  }
  // A row checked again finds its own values.
  const uint32_t* const at = std::lower_bound(convertedEntries_.begin(), convertedEntries_.end(), index);
  const auto offset = static_cast<size_t>(at - convertedEntries_.begin());
  if (at != convertedEntries_.end() && *at == index) {
    convertedBits_[offset] = bits;
    return;
  }
  convertedEntries_.insert(offset, index);
  convertedBits_.insert(offset, bits);
}

void ResponseRows::AskForRow(const Row& row) const noexcept {
  // A longer row's rest follows as a stream, which the processor's own prefetch takes.
  constexpr size_t kBytesAskedFor = 2048;
  // The row's values end where the next row's start: the rows are read in
  // order, and neither is looked for among entries not in the cache yet.
  const Row* const next = &row + 1;
  const size_t valuesEnd = next != rows_.end() ? next->firstValue : values_.size();
  const size_t entryBytes = (row.endEntry - row.firstEntry) * sizeof(Entry);
  AskForLines(values_.data() + row.firstValue, std::min(valuesEnd - row.firstValue, kBytesAskedFor));
  AskForLines(entries_.data() + row.firstEntry, std::min(entryBytes, kBytesAskedFor));
}

const uint64_t* ResponseRows::ConvertedOf(const Entry& entry) const noexcept {
  const uint32_t index = IndexOf(entry);
  size_t at = lastConverted_ + 1;
  if (at >= convertedEntries_.size() || convertedEntries_[at] != index) {
    at = static_cast<size_t>(std::lower_bound(convertedEntries_.begin(), convertedEntries_.end(), index) -
                             convertedEntries_.begin());
    if (at == convertedEntries_.size() || convertedEntries_[at] != index) return nullptr;
  }
  lastConverted_ = at;
  return &convertedBits_[at];
}

size_t ResponseRows::RowBytes() const noexcept {
  return sizeof(ResponseRows) + composed_.capacity() + responses_.capacity() * sizeof(Response) +
         statuses_.capacity() * sizeof(Status) +
         rows_.capacity() * sizeof(Row) + entries_.capacity() * sizeof(Entry) +
         convertedEntries_.capacity() * sizeof(uint32_t) + convertedBits_.capacity() * sizeof(uint64_t);
}

}  // namespace pellamor
