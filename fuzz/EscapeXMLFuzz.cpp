// Any text escaped for a request: the result is UTF-8 and never holds markup,
// a control character or a non-character that no XML document may hold.
#include <cstdlib>
#include <optional>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "pellamor/core/xmlBldr.h"
#include "platform/xml/Utf8.h"

using namespace pellamor;

namespace {

bool AllowedInXml(char32_t c) {
  return (c >= 0x20 || c == '\t' || c == '\n' || c == '\r') && c != 0xFFFE && c != 0xFFFF;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string escaped = pellamor::xmlBldr::EscapeXML(fuzz_support::TextOf(data, size));
  for (size_t pos = 0; pos < escaped.size();) {
    const std::optional<char32_t> c = xmldom::NextUtf8Character(escaped, pos);
    if (!c || *c == '<' || *c == '>' || *c == '"' || !AllowedInXml(*c)) std::abort();
  }
  return 0;
}
