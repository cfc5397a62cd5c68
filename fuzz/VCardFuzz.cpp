// The vCard reader and writer on any text that another program may have left
// in the contact store: a text that reads as cards is written back, and what
// is written reads again as the same cards, property by property (group,
// name, parameters, value), and is written again byte for byte as it was.
// The writer must end on any value, its lines no longer than the folding
// width, and no control character that the card another program wrote held
// may reach what is written: the tab alone stays, and line feeds end lines.
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "platform/mail/VCard.h"

using namespace pellamor;

namespace {

bool SameParameters(const std::vector<mail::VCardParameter>& a, const std::vector<mail::VCardParameter>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].name != b[i].name || a[i].values != b[i].values) return false;
  return true;
}

bool SameCard(const mail::VCard& a, const mail::VCard& b) {
  if (a.properties.size() != b.properties.size()) return false;
  for (size_t i = 0; i < a.properties.size(); ++i) {
    const mail::VCardProperty& x = a.properties[i];
    const mail::VCardProperty& y = b.properties[i];
    if (x.group != y.group || x.name != y.name || x.value != y.value || !SameParameters(x.parameters, y.parameters))
      return false;
  }
  return true;
}

bool LinesFitTheWidth(const std::string& text) {
  size_t start = 0;
  for (size_t end = text.find("\r\n"); end != std::string::npos; start = end + 2, end = text.find("\r\n", start))
    if (end - start > 75) return false;
  return true;
}

// A control character other than the tab (U+0000 to U+001F, DEL, U+0080 to
// U+009F), read here byte by byte: a line feed counts unless it ends a line,
// and an 8-bit control is its two bytes in UTF-8.
bool HoldsControlCharacters(const std::string& text) {
  for (size_t at = 0; at < text.size(); ++at) {
    const auto byte = static_cast<uint8_t>(text[at]);
    if (byte == '\r' && at + 1 < text.size() && text[at + 1] == '\n') {
      ++at;
      continue;
    }
    const bool eightBit = byte == 0xC2 && at + 1 < text.size() && static_cast<uint8_t>(text[at + 1]) <= 0x9F &&
                          static_cast<uint8_t>(text[at + 1]) >= 0x80;
    if ((byte < 0x20 && byte != '\t') || byte == 0x7F || eightBit) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::optional<std::vector<mail::VCard>> cards = mail::ParseVCards(fuzz_support::TextOf(data, size));
  if (!cards) return 0;
  for (const mail::VCard& card : *cards) {
    const std::string written = mail::WriteVCard(card);
    if (!LinesFitTheWidth(written) || HoldsControlCharacters(written)) std::abort();
    const std::optional<std::vector<mail::VCard>> again = mail::ParseVCards(written);
    if (!again || again->size() != 1 || !SameCard(card, again->front())) std::abort();
    if (mail::WriteVCard(again->front()) != written) std::abort();
  }
  return 0;
}
