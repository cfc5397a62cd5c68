// Any text escaped for a request: the result never holds markup or a control
// character that no XML document may hold.
#include <cstdlib>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "pellamor/core/xmlBldr.h"

namespace {

bool AllowedInXml(unsigned char c) { return c >= 0x20 || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string escaped = pellamor::xmlBldr::EscapeXML(fuzz_support::TextOf(data, size));
  for (const char c : escaped)
    if (c == '<' || c == '>' || c == '"' || !AllowedInXml(static_cast<unsigned char>(c))) std::abort();
  return 0;
}
