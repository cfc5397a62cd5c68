/*
 * Decodes and encodes UTF-8 by arithmetic on the bytes, keeping no state but the caller's
 * position. The lead byte picks the length, payload bits and smallest value, each continuation
 * byte adds six bits, and the finished value is range-checked before the position moves past the
 * sequence. The search for a bad byte is the same decoder run until it fails.
 */
#include "platform/xml/Utf8.h"

#include <cstdint>

namespace pellamor::xmldom {
namespace {

// The bits, length and smallest honest value of a sequence by its lead byte;
// the bytes that never lead one (C0, C1, F5..FF, continuations) have none.
struct Sequence {
  size_t continuationBytes;
  char32_t leadBits;
  char32_t smallest;
};

std::optional<Sequence> SequenceLedBy(uint8_t lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return Sequence{1, lead & 0x1Fu, 0x80};
  if (lead >= 0xE0 && lead <= 0xEF) return Sequence{2, lead & 0x0Fu, 0x800};
  if (lead >= 0xF0 && lead <= 0xF4) return Sequence{3, lead & 0x07u, 0x10000};
  return std::nullopt;
}

// The lead byte alone lets bad values through: E0 80 80 adds up to 0, below 0x800; ED A0 80 to the
// surrogate 0xD800; F4 90 80 80 to 0x110000.
bool IsCharacter(char32_t c, char32_t smallest) {
  return c >= smallest && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF);
}

}  // namespace

std::optional<char32_t> NextUtf8Character(std::string_view text, size_t& pos) {
  // pos must be below text.size(), as this read is unchecked. Stepping past the lead at once
  // leaves pos one byte on at every failure, so a caller's loop ends.
  const auto lead = static_cast<uint8_t>(text[pos++]);
  if (lead < 0x80) return lead;
  const std::optional<Sequence> sequence = SequenceLedBy(lead);
  if (!sequence || text.size() - pos < sequence->continuationBytes) return std::nullopt;
  char32_t character = sequence->leadBits;
  for (size_t i = 0; i < sequence->continuationBytes; ++i) {
    const auto byte = static_cast<uint8_t>(text[pos + i]);
    if ((byte & 0xC0) != 0x80) return std::nullopt;
    character = (character << 6) | (byte & 0x3Fu);
  }
  if (!IsCharacter(character, sequence->smallest)) return std::nullopt;
  pos += sequence->continuationBytes;
  return character;
}

std::optional<size_t> FirstNonUtf8Byte(std::string_view text) {
  for (size_t pos = 0; pos < text.size();) {
    const size_t start = pos;
    if (!NextUtf8Character(text, pos)) return start;
  }
  return std::nullopt;
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
    return;
  }
  if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
  }
  out += static_cast<char>(0x80 | (c & 0x3F));
}

}  // namespace pellamor::xmldom
