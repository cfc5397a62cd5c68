/*
 * Checks the conversions between Windows-1252 bytes, Unicode characters and UTF-8 text, and the
 * decoding of numeric references that use the code page's high codes. Single characters are tested
 * in both directions first, then whole strings, then input that has no exact result. A character
 * without a byte gives nullopt on its own but a substitute inside a string.
 */
#include "platform/xml/Windows1252.h"

#include <gtest/gtest.h>

namespace pellamor::xmldom {
namespace {

TEST(Windows1252Test, MapsKnownBytes) {
  struct Case {
    uint8_t byte;
    char32_t character;
  };
  // Codes 0x81, 0x8D, 0x8F, 0x90 and 0x9D map to the character of the same number, as do those
  // from 0xA0 up.
  const Case cases[] = {
      {0x41, U'A'},     {0x80, U'\u20AC'}, {0x81, U'\u0081'}, {0x85, U'\u2026'},
      {0x8A, U'\u0160'}, {0x8D, U'\u008D'}, {0x8F, U'\u008F'}, {0x90, U'\u0090'},
      {0x92, U'\u2019'}, {0x96, U'\u2013'}, {0x99, U'\u2122'}, {0x9D, U'\u009D'},
      {0x9F, U'\u0178'}, {0xA0, U'\u00A0'}, {0xE9, U'\u00E9'}, {0xFF, U'\u00FF'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.byte));
    EXPECT_EQ(Windows1252ToUnicode(c.byte), c.character);
    EXPECT_EQ(UnicodeToWindows1252(c.character), c.byte);
  }
}

TEST(Windows1252Test, EveryByteSurvivesARoundTrip) {
  // An int counter, since a uint8_t would wrap at 255 and never end the loop.
  for (int byte = 0; byte < 256; ++byte) {
    SCOPED_TRACE(byte);
    EXPECT_EQ(UnicodeToWindows1252(Windows1252ToUnicode(static_cast<uint8_t>(byte))), byte);
  }
}

TEST(Windows1252Test, CharactersOutsideTheCodePageHaveNoByte) {
  // U+0080 and U+0099 have no byte because 0x80 and 0x99 stand for the euro and trade mark signs.
  for (char32_t character : {U'\u0080', U'\u0099', U'\u0100', U'\u20AD', U'\U0001F600'}) {
    SCOPED_TRACE(static_cast<uint32_t>(character));
    EXPECT_EQ(UnicodeToWindows1252(character), std::nullopt);
  }
}

TEST(Windows1252Test, ConvertsWholeStrings) {
  EXPECT_EQ(Windows1252ToUtf8("caf\xE9 \x80\x99"), "caf\xC3\xA9 \xE2\x82\xAC\xE2\x84\xA2");
  EXPECT_EQ(Utf8ToWindows1252("caf\xC3\xA9 \xE2\x82\xAC\xE2\x84\xA2"), "caf\xE9 \x80\x99");
}

TEST(Windows1252Test, SubstitutesWhatItCannotWrite) {
  struct Case {
    const char* utf8;
    const char* bytes;
  };
  const Case cases[] = {
      {"\xC4\x80", "?"},              // U+0100, not in the code page
      {"\xF0\x9F\x98\x80!", "?!"},    // U+1F600
      {"\xC3", "?"},                  // cut short
      {"\xC3(", "?("},                // continuation missing
      {"\xC0\xAF", "??"},             // overlong "/"
      {"\xED\xA0\x80", "???"},        // a surrogate
      {"\x80x", "?x"},                // a continuation byte alone
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.utf8);
    EXPECT_EQ(Utf8ToWindows1252(c.utf8), c.bytes);
  }
  EXPECT_EQ(Utf8ToWindows1252("\xC4\x80", '_'), "_");
}

TEST(Windows1252Test, ReferencesToTheCodePagesHighCodesBecomeItsCharacters) {
  struct Case {
    const char* xml;
    const char* decoded;
  };
  // Only the decimal forms from 128 to 159, closed by a semicolon, are replaced. In the last case
  // "&amp;#150;" is an escaped ampersand followed by plain text, and the stray "&#" is kept while
  // the reference right after it is still found.
  const Case cases[] = {
      {"<a>1&#150;2</a>", "<a>1\xE2\x80\x93" "2</a>"},           // en dash
      {"&#128;&#159;", "\xE2\x82\xAC\xC5\xB8"},                  // both ends of the range
      {"&#127;&#160;&#233;", "&#127;&#160;&#233;"},              // outside it: left to the parser
      {"&#x96;&#0150;&#15;&#150", "&#x96;&#0150;&#15;&#150"},    // not the three-digit form
      {"&amp;#150; &#&#150;", "&amp;#150; &#\xE2\x80\x93"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xml);
    EXPECT_EQ(DecodeWindows1252References(c.xml), c.decoded);
  }
}

}  // namespace
}  // namespace pellamor::xmldom
