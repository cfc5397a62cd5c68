// The decoding of character data that readers scan without a DOM.
#include "platform/xml/CharacterData.h"

#include <gtest/gtest.h>

namespace pellamor::xmldom {
namespace {

TEST(CharacterDataTest, DecodesReferencesAndLeavesMalformedOnesAsTheyStand) {
  const struct {
    const char* text;
    const char* decoded;
  } cases[] = {
      {"Harbour &amp; Co", "Harbour & Co"},
      {"&lt;&gt;&quot;&apos;", "<>\"'"},
      {"&#65;&#x42;&#0000067;&#x10FFFF;", "ABC\U0010FFFF"},
      {"&#9;&#10;&#13;", "\t\n\r"},
      {"Quay &#8211; &#150; Works", "Quay \u2013 \u2013 Works"},  // 150 as the product's code page means it
      {"&#X41;&bogus;&amp &#12a;&#;&#x;&#0x;&", "&#X41;&bogus;&amp &#12a;&#;&#x;&#0x;&"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(DecodeCharacterData(c.text), c.decoded);
  }
}

// A reference to a character no XML document may hold makes the text
// unreadable, rather than a NUL that cuts it short or bytes that are not UTF-8.
TEST(CharacterDataTest, RefusesAReferenceToACharacterXmlDoesNotAllow) {
  const char* const texts[] = {
      "cut&#0;off", "&#x00;",  "&#1;",     "&#x1F;",         "&#xD800;",
      "&#xDFFF;",   "&#xFFFE;", "&#xFFFF;", "&#1114112;",     "&#4294967361;",
      "&amp;&#8;",  "ok&#x10000000000041;",
  };
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    EXPECT_EQ(DecodeCharacterData(text), std::nullopt);
  }
}

}  // namespace
}  // namespace pellamor::xmldom
