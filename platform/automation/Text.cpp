#include "platform/automation/Text.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

#include "platform/automation/ComError.h"

namespace pellamor::automation {
namespace {

// One character of a UTF-8 text: a code point and the bytes it takes, or a
// single byte that does not begin a valid sequence (`value` is then the
// byte itself).
struct Char {
  char32_t value;
  size_t length;
  bool valid;
};

constexpr bool IsAscii(unsigned char byte) noexcept { return byte < 0x80; }

Char InvalidByte(unsigned char byte) noexcept { return {byte, 1, false}; }

// Decodes the multi-byte sequence at `at`, rejecting overlong forms,
// surrogates and code points past U+10FFFF.
Char DecodeSequence(std::string_view text, size_t at) noexcept {
  const auto byteAt = [text](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byteAt(at);
  size_t length;
  char32_t value;
  // The bounds of the second byte; the first byte decides them.
  unsigned char low = 0x80, high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    value = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    value = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;   // overlong
    if (lead == 0xED) high = 0x9F;  // surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    value = lead & 0x07;
    if (lead == 0xF0) low = 0x90;   // overlong
    if (lead == 0xF4) high = 0x8F;  // past U+10FFFF
  } else {
    return InvalidByte(lead);
  }
  if (text.size() - at < length) return InvalidByte(lead);
  for (size_t i = 1; i < length; ++i) {
    const unsigned char next = byteAt(at + i);
    if (next < low || next > high) return InvalidByte(lead);
    value = (value << 6) | (next & 0x3F);
    low = 0x80;
    high = 0xBF;
  }
  return {value, length, true};
}

inline Char CharAt(std::string_view text, size_t at) noexcept {
  const auto byte = static_cast<unsigned char>(text[at]);
  if (IsAscii(byte)) return {byte, 1, true};
  return DecodeSequence(text, at);
}

// The byte offset `count` characters after `offset`, or the end of the text.
size_t SkipChars(std::string_view text, size_t offset, size_t count) noexcept {
  for (; count > 0 && offset < text.size(); --count) offset += CharAt(text, offset).length;
  return offset;
}

// Calls put with each byte of the character's UTF-8 form, in order.
template <class Put> void ForEachUtf8Byte(char32_t c, Put&& put) {
  if (c < 0x80) {
    put(c);
  } else if (c < 0x800) {
    put(0xC0 | (c >> 6));
    put(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    put(0xE0 | (c >> 12));
    put(0x80 | ((c >> 6) & 0x3F));
    put(0x80 | (c & 0x3F));
  } else {
    put(0xF0 | (c >> 18));
    put(0x80 | ((c >> 12) & 0x3F));
    put(0x80 | ((c >> 6) & 0x3F));
    put(0x80 | (c & 0x3F));
  }
}

void AppendUtf8(std::string& out, char32_t c) {
  ForEachUtf8Byte(c, [&out](char32_t bits) { out += static_cast<char>(bits); });
}

char32_t Lookup(std::span<const detail::CaseRange> ranges, char32_t c) noexcept {
  const auto after = std::upper_bound(ranges.begin(), ranges.end(), c,
                                      [](char32_t cp, const detail::CaseRange& r) { return cp < r.first; });
  if (after == ranges.begin()) return c;
  const detail::CaseRange& range = *(after - 1);
  if (c > range.last || (c - range.first) % range.stride != 0) return c;
  return static_cast<char32_t>(static_cast<int32_t>(c) + range.delta);
}

constexpr char32_t AsciiLower(char32_t c) noexcept { return c >= 'A' && c <= 'Z' ? c + 32 : c; }
constexpr char32_t AsciiUpper(char32_t c) noexcept { return c >= 'a' && c <= 'z' ? c - 32 : c; }

// The characters of two UTF-8 bytes (U+0080 to U+07FF: the accented Latin,
// Greek and Cyrillic letters of most names), each folded once, so that
// folding one takes no search of the ranges.
constexpr char32_t kPastTwoBytes = 0x800;
using TwoByteFolds = std::array<char32_t, kPastTwoBytes - 0x80>;

const TwoByteFolds& FoldsOfTwoBytes() noexcept {
  static const TwoByteFolds folds = [] {
    TwoByteFolds table{};
    for (char32_t c = 0x80; c < kPastTwoBytes; ++c) table[c - 0x80] = Lookup(detail::FoldRanges(), c);
    return table;
  }();
  return folds;
}

inline char32_t FoldChar(char32_t c) noexcept {
  if (c < 0x80) return AsciiLower(c);
  if (c < kPastTwoBytes) return FoldsOfTwoBytes()[c - 0x80];
  return Lookup(detail::FoldRanges(), c);
}
inline char32_t UpperChar(char32_t c) noexcept {
  return c < 0x80 ? AsciiUpper(c) : Lookup(detail::UpperRanges(), c);
}
inline char32_t LowerChar(char32_t c) noexcept {
  return c < 0x80 ? AsciiLower(c) : Lookup(detail::LowerRanges(), c);
}

// What a character compares as without regard to case. An invalid byte is
// placed past the last code point so that it equals only the same byte.
inline char32_t FoldedUnit(Char c) noexcept { return c.valid ? FoldChar(c.value) : 0x110000 + c.value; }

template <char32_t (*Map)(char32_t) noexcept> std::string MapChars(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t at = 0; at < text.size();) {
    const Char c = CharAt(text, at);
    if (c.valid)
      AppendUtf8(out, Map(c.value));
    else
      out += text[at];
    at += c.length;
  }
  return out;
}

// Keys and names are mostly ASCII; these handle eight ASCII bytes at a time.
constexpr size_t kWordSize = 8;
constexpr uint64_t kHighBits = 0x8080808080808080ull;

// The eight bytes from `at`, or the rest of the text padded with zeros, the
// first byte lowest.
uint64_t LoadWord(std::string_view text, size_t at) noexcept {
  const size_t rest = text.size() - at;
  const char* bytes = text.data() + at;
  uint64_t word = 0;
  if (rest >= kWordSize) {
    std::memcpy(&word, bytes, kWordSize);
    return word;
  }
  // The short tail is gathered in a register from two or three loads that
  // may overlap, each byte landing where it stands in the text, so that a
  // byte read twice lands in the same place twice: a memcpy of unknown
  // length would be a library call, and a byte at a time a chain of steps
  // as long as the tail. Most keys are short and end in such a tail.
  if (rest >= 4) {
    uint32_t first = 0, last = 0;
    std::memcpy(&first, bytes, 4);
    std::memcpy(&last, bytes + rest - 4, 4);
    return first | (uint64_t{last} << (8 * (rest - 4)));
  }
  const auto byteAt = [bytes](size_t i) { return uint64_t{static_cast<unsigned char>(bytes[i])} << (8 * i); };
  if (rest != 0) word = byteAt(0) | byteAt(rest / 2) | byteAt(rest - 1);
  return word;
}

// Lower-cases the ASCII capitals among eight bytes and leaves the other
// bytes alone. A byte's high bit says what it is, without carries between
// bytes: adding 0x3F to its low seven bits sets it from 'A' on, adding 0x25
// sets it past 'Z'.
uint64_t LowerAsciiLetters(uint64_t word) noexcept {
  const uint64_t low7 = word & ~kHighBits;
  const uint64_t fromA = low7 + 0x3F3F3F3F3F3F3F3Full;
  const uint64_t pastZ = low7 + 0x2525252525252525ull;
  const uint64_t capitals = fromA & ~pastZ & ~word & kHighBits;
  return word | (capitals >> 2);  // 0x80 >> 2 is 0x20, the case bit
}

// The bytes of FoldCase(text), a character at a time, without building the
// folded text: what HashLoweringAscii reads of it.
class FoldedBytes {
public:
  explicit FoldedBytes(std::string_view text) noexcept : text_(text) {}
  // Calls take(word) with each eight folded bytes in order, the last word
  // padded with zeros, as LoadWord gives them; gives the folded text's length
  // in bytes. An ASCII byte folds to itself lower-cased, which the hash does
  // a word at a time, so it is passed on as it stands.
  template <class Take> size_t ForEachWord(Take take) const {
    uint64_t word = 0;
    size_t held = 0;
    size_t length = 0;
    const auto put = [&](uint64_t byte) {
      ++length;
      word |= byte << (8 * held);
      if (++held < kWordSize) return;
      take(word);
      word = 0;
      held = 0;
    };
    for (size_t at = 0; at < text_.size();) {
      const auto byte = static_cast<unsigned char>(text_[at]);
      if (IsAscii(byte)) {
        put(byte);
        ++at;
        continue;
      }
      const Char c = DecodeSequence(text_, at);
      if (c.valid)
        ForEachUtf8Byte(FoldChar(c.value), put);
      else
        put(byte);
      at += c.length;
    }
    if (held != 0) take(word);
    return length;
  }

private:
  std::string_view text_;
};

// A hash of the text with its ASCII capitals lower-cased, a word at a time;
// forEachWord gives the text's length once its words are taken. The length
// tells "a" from "a" followed by a zero byte; the final mix spreads every
// input bit over the low bits too, which hash tables use to pick a bucket.
template <class Words> size_t HashLoweringAscii(const Words& forEachWord) noexcept {
  uint64_t hash = 0;
  const auto mix = [&hash](uint64_t word) {
    hash = (hash ^ word) * 0x9E3779B97F4A7C15ull;
    hash ^= hash >> 29;
  };
  const size_t length = forEachWord([&mix](uint64_t word) { mix(LowerAsciiLetters(word)); });
  mix(length);
  hash *= 0xFF51AFD7ED558CCDull;
  return static_cast<size_t>(hash ^ (hash >> 32));
}

// The hash of an ASCII text, taken in the pass that finds it ASCII; nothing
// at its first byte past ASCII.
std::optional<size_t> HashOfAscii(std::string_view text) noexcept {
  bool ascii = true;
  const size_t hash = HashLoweringAscii([text, &ascii](auto take) {
    for (size_t at = 0; ascii && at < text.size(); at += kWordSize) {
      const uint64_t word = LoadWord(text, at);
      ascii = (word & kHighBits) == 0;
      if (ascii) take(word);
    }
    return text.size();
  });
  if (!ascii) return std::nullopt;
  return hash;
}

size_t HashLoweringAscii(const FoldedBytes& folded) noexcept {
  return HashLoweringAscii([&folded](auto take) { return folded.ForEachWord(take); });
}

std::string_view WithoutLeadingSpaces(std::string_view text) noexcept {
  const size_t first = text.find_first_not_of(' ');
  return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

std::string_view WithoutTrailingSpaces(std::string_view text) noexcept {
  const size_t last = text.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1);
}

}  // namespace

size_t CharCount(std::string_view text) noexcept {
  size_t count = 0;
  for (size_t at = 0; at < text.size(); at += CharAt(text, at).length) ++count;
  return count;
}

std::string Left(std::string_view text, size_t count) {
  return std::string(text.substr(0, SkipChars(text, 0, count)));
}

std::string Right(std::string_view text, size_t count) {
  const size_t total = CharCount(text);
  if (count >= total) return std::string(text);
  return std::string(text.substr(SkipChars(text, 0, total - count)));
}

std::string Mid(std::string_view text, size_t start, std::optional<size_t> length) {
  if (start == 0) throw RuntimeError(errors::InvalidProcedureCall);
  const size_t begin = SkipChars(text, 0, start - 1);
  const size_t end = length ? SkipChars(text, begin, *length) : text.size();
  return std::string(text.substr(begin, end - begin));
}

std::string UCase(std::string_view text) { return MapChars<UpperChar>(text); }
std::string LCase(std::string_view text) { return MapChars<LowerChar>(text); }
std::string FoldCase(std::string_view text) { return MapChars<FoldChar>(text); }

bool EqualsNoCase(std::string_view a, std::string_view b) noexcept {
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    // Eight ASCII bytes from each side at once when it can. A last word
    // holds the rest of its side padded with zeros, and then the sides are
    // equal only if they end together.
    const uint64_t x = LoadWord(a, i), y = LoadWord(b, j);
    if (((x | y) & kHighBits) == 0) {
      if (LowerAsciiLetters(x) != LowerAsciiLetters(y)) return false;
      const size_t restOfA = a.size() - i, restOfB = b.size() - j;
      if (restOfA <= kWordSize || restOfB <= kWordSize) return restOfA == restOfB;
      i += kWordSize;
      j += kWordSize;
      continue;
    }
    const Char c = CharAt(a, i), d = CharAt(b, j);
    if (FoldedUnit(c) != FoldedUnit(d)) return false;
    i += c.length;
    j += d.length;
  }
  return i == a.size() && j == b.size();
}

size_t HashNoCase(std::string_view text) {
  // Folded text has no ASCII capitals left, so lower-casing it again while
  // hashing changes nothing: both paths hash the folded bytes.
  if (const std::optional<size_t> hash = HashOfAscii(text)) return *hash;
  return HashLoweringAscii(FoldedBytes(text));
}

std::string LTrim(std::string_view text) { return std::string(WithoutLeadingSpaces(text)); }
std::string RTrim(std::string_view text) { return std::string(WithoutTrailingSpaces(text)); }
std::string Trim(std::string_view text) {
  return std::string(WithoutLeadingSpaces(WithoutTrailingSpaces(text)));
}

std::string Replace(std::string_view text, std::string_view find, std::string_view with) {
  if (find.empty()) return std::string(text);
  std::string out;
  out.reserve(text.size());
  size_t from = 0;
  for (size_t found; (found = text.find(find, from)) != std::string_view::npos; from = found + find.size()) {
    out.append(text.substr(from, found - from));
    out.append(with);
  }
  out.append(text.substr(from));
  return out;
}

size_t InStr(std::string_view text, std::string_view find, size_t start) {
  if (start == 0) throw RuntimeError(errors::InvalidProcedureCall);
  const size_t from = SkipChars(text, 0, start - 1);
  if (from == text.size()) return 0;
  if (find.empty()) return start;
  const size_t found = text.find(find, from);
  if (found == std::string_view::npos) return 0;
  return start + CharCount(text.substr(from, found - from));
}

}  // namespace pellamor::automation
