// The decoding of the entities that the builder writes.
#include <gtest/gtest.h>

#include "pellamor/core/ResponseReading.h"

namespace pellamor {
namespace {

TEST(ResponseReading, XMLUnescapeDecodesTheBuildersSixEntitiesOnce) {
  const struct {
    const char* text;
    const char* decoded;
  } cases[] = {
      {"&lt;b&gt;", "<b>"},           {"&amp;amp;", "&amp;"},  {"&#64;", "@"},
      {"&quot;x&apos;", "\"x'"},      {"R&lt Co", "R&lt Co"}, {"&#233; & &", "&#233; & &"},
      {"", ""},                       {"&", "&"},
  };
  for (const auto& c : cases) EXPECT_EQ(XMLUnescape(c.text), c.decoded) << c.text;
}

}  // namespace
}  // namespace pellamor
