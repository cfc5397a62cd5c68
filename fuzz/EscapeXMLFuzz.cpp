// Any text escaped for a request: a text that holds a control character
// (but the tab and the line ends; DEL and U+0080 to U+009F among them), a
// mark that turns the text's direction (U+202A to U+202E, U+2066 to U+2069),
// a byte that is not UTF-8 or a non-character that no XML document may hold
// is refused, and any other text escapes to UTF-8 that never holds markup.
#include <cstdlib>
#include <optional>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/xmlBldr.h"
#include "platform/xml/Utf8.h"

using namespace pellamor;

namespace {

bool AllowedInXml(char32_t c) {
  return (c >= 0x20 || c == '\t' || c == '\n' || c == '\r') && c != 0xFFFE && c != 0xFFFF;
}

bool Storable(char32_t c) {
  return AllowedInXml(c) && !(c >= 0x7F && c <= 0x9F) && !(c >= 0x202A && c <= 0x202E) &&
         !(c >= 0x2066 && c <= 0x2069);
}

bool ProductCanStore(const std::string& text) {
  for (size_t pos = 0; pos < text.size();) {
    const std::optional<char32_t> c = pellamor::xmldom::NextUtf8Character(text, pos);
    if (!c || !Storable(*c)) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text = pellamor::fuzz_support::TextOf(data, size);
  std::string escaped;
  try {
    escaped = pellamor::xmlBldr::EscapeXML(text);
  } catch (const pellamor::automation::ComError& refused) {
    if (refused.Number() != pellamor::errors::UnstorableText.number || ProductCanStore(text)) std::abort();
    return 0;
  }
  if (!ProductCanStore(text)) std::abort();
  for (size_t pos = 0; pos < escaped.size();) {
    const std::optional<char32_t> c = pellamor::xmldom::NextUtf8Character(escaped, pos);
    if (!c || *c == '<' || *c == '>' || *c == '"' || !AllowedInXml(*c)) std::abort();
  }
  return 0;
}
