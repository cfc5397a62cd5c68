#include "platform/mail/VCard.h"

#include <gtest/gtest.h>

namespace pellamor::mail {
namespace {

struct ReadCase {
  const char* label;
  const char* text;
  const char* name;   // of the card's second property (the first is VERSION)
  const char* value;  // as kept: still escaped, in UTF-8
};

TEST(VCardTest, ReadsWhatContactManagersWrite) {
  const ReadCase cases[] = {
      {"folded with CR LF and a blank", "BEGIN:VCARD\r\nVERSION:4.0\r\nNOTE:one\r\n  two\r\nEND:VCARD\r\n", "NOTE", "one two"},
      {"folded with LF and a tab", "BEGIN:VCARD\nVERSION:3.0\nNOTE:one\n\ttwo\nEND:VCARD\n", "NOTE", "onetwo"},
      {"escapes kept", "BEGIN:VCARD\nVERSION:4.0\nNOTE:a\\, b\\; c\\nd\nEND:VCARD\n", "NOTE", "a\\, b\\; c\\nd"},
      {"colon in a quoted parameter", "BEGIN:VCARD\nVERSION:4.0\nTEL;X-LABEL=\"a:b\":+1 555\nEND:VCARD\n", "TEL", "+1 555"},
      {"quoted-printable with a soft break",
       "BEGIN:VCARD\nVERSION:2.1\nNOTE;ENCODING=QUOTED-PRINTABLE:caf=\n=C3=A9\nEND:VCARD\n", "NOTE", "caf\xC3\xA9"},
      {"Latin-1 by its charset", "BEGIN:VCARD\nVERSION:2.1\nN;CHARSET=ISO-8859-1:M\xFCller;\nEND:VCARD\n", "N", "M\xC3\xBCller;"},
      {"bytes that are not UTF-8 read as Windows-1252", "BEGIN:VCARD\nVERSION:3.0\nNOTE:\x80 5\nEND:VCARD\n", "NOTE", "\xE2\x82\xAC 5"},
      {"a Latin-1 byte before a letter", "BEGIN:VCARD\nVERSION:3.0\nN:M\xFCller;\nEND:VCARD\n", "N", "M\xC3\xBCller;"},
      {"stray bytes beside UTF-8 characters, which stay as they are",
       "BEGIN:VCARD\nVERSION:3.0\nNOTE:\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\x80\x80\x80\nEND:VCARD\n", "NOTE",
       "\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC"},
      {"a Latin-1 charset reads every byte as a character of its own",
       "BEGIN:VCARD\nVERSION:2.1\nNOTE;CHARSET=ISO-8859-1:\xC3\xA9\xFC\nEND:VCARD\n", "NOTE", "\xC3\x83\xC2\xA9\xC3\xBC"},
      {"any bytes by a charset that is not UTF-8",
       "BEGIN:VCARD\nVERSION:2.1\nNOTE;CHARSET=WINDOWS-1252:\xC0\xAF\nEND:VCARD\n", "NOTE", "\xC3\x80\xC2\xAF"},
      {"lower-case names", "begin:vcard\nversion:4.0\nnote:x\nend:vcard\n", "NOTE", "x"},
      {"quoted-printable line breaks kept escaped",
       "BEGIN:VCARD\nVERSION:2.1\nADR;HOME;ENCODING=QUOTED-PRINTABLE:;;1 Main St=0D=0A=\nFlat 2=0Aback=0Dside;Town\nEND:VCARD\n",
       "ADR", ";;1 Main St\\nFlat 2\\nback\\nside;Town"},
      {"2.1's encoding without its name",
       "BEGIN:VCARD\nVERSION:2.1\nNOTE;QUOTED-PRINTABLE:caf=\n=C3=A9\nEND:VCARD\n", "NOTE", "caf\xC3\xA9"},
      {"a soft break followed by a fold",
       "BEGIN:VCARD\r\nVERSION:2.1\r\nNOTE;ENCODING=QUOTED-PRINTABLE:one=\r\n two=\r\n\tthree\r\nEND:VCARD\r\n", "NOTE",
       "onetwothree"},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.label);
    const auto cards = ParseVCards(c.text);
    ASSERT_TRUE(cards.has_value());
    ASSERT_EQ(cards->size(), 1u);
    ASSERT_EQ((*cards)[0].properties.size(), 2u);
    EXPECT_EQ((*cards)[0].properties[1].name, c.name);
    EXPECT_EQ((*cards)[0].properties[1].value, c.value);
  }
}

// A head that runs on over many folded lines, each ending in "=", before its
// value's colon comes: whether the line is quoted-printable is only known at
// the colon, and the head is searched for it once, not again at every line.
TEST(VCardTest, ReadsAHeadOfManyFoldedLinesEndingInEqualsSigns) {
  constexpr int kLines = 20'000;
  std::string text = "BEGIN:VCARD\r\nVERSION:2.1\r\nNOTE;X-A=";
  std::string parameter;
  for (int i = 0; i < kLines; ++i) {
    text += "\r\n b=";
    parameter += "b=";
  }
  text += "\r\n c;ENCODING=QUOTED-PRINTABLE:caf=\r\n=C3=A9\r\nEND:VCARD\r\n";
  const auto cards = ParseVCards(text);
  ASSERT_TRUE(cards.has_value());
  ASSERT_EQ((*cards)[0].properties.size(), 2u);
  const VCardProperty& note = (*cards)[0].properties[1];
  EXPECT_EQ(note.name, "NOTE");
  EXPECT_EQ(note.value, "caf\xC3\xA9");
  ASSERT_NE(note.Parameter("X-A"), nullptr);
  EXPECT_EQ(note.Parameter("X-A")->values, std::vector<std::string>{parameter + "c"});
}

TEST(VCardTest, ReadsParametersGroupsAndTheirEscapes) {
  const auto cards = ParseVCards(
      "BEGIN:VCARD\nVERSION:4.0\nitem1.TEL;TYPE=\"work,voice\";PREF=1;LABEL=say ^'hi^'^nthere:1\n"
      "TEL;WORK;FAX:2\nEND:VCARD\n");
  ASSERT_TRUE(cards.has_value());
  const VCardProperty& tel = (*cards)[0].properties[1];
  EXPECT_EQ(tel.group, "item1");
  EXPECT_EQ(tel.Types(), (std::set<std::string>{"work", "voice"}));
  ASSERT_NE(tel.Parameter("label"), nullptr);
  EXPECT_EQ(tel.Parameter("label")->values, std::vector<std::string>{"say \"hi\"\nthere"});
  EXPECT_EQ((*cards)[0].properties[2].Types(), (std::set<std::string>{"work", "fax"}));
}

TEST(VCardTest, RefusesTextThatIsNotOneOrMoreCards) {
  const char* const texts[] = {
      "",
      "hello world\n",
      "BEGIN:VCALENDAR\nEND:VCALENDAR\n",
      "BEGIN:VCARD\nVERSION:4.0\nFN:no end\n",
      "BEGIN:VCARD\nVERSION:4.0\nno colon here\nEND:VCARD\n",
      "FN:outside\nBEGIN:VCARD\nEND:VCARD\n",
      "BEGIN:VCARD\nBEGIN:VCARD\nEND:VCARD\nEND:VCARD\n",
  };
  for (const char* text : texts) EXPECT_FALSE(ParseVCards(text).has_value()) << text;
}

// A sequence in UTF-8's form that is no character is neither passed on nor
// guessed at: the card cannot be read.
TEST(VCardTest, RefusesACardWithASequenceInUtf8FormThatIsNoCharacter) {
  const struct {
    const char* label;
    std::string line;
  } cases[] = {
      {"an overlong slash", "NOTE:a\xC0\xAF"},
      {"an overlong NUL", "NOTE:\xC0\x80"},
      {"an overlong three-byte form", "NOTE:\xE0\x80\xAF"},
      {"an overlong four-byte form", "NOTE:\xF0\x80\x80\xAF"},
      {"a surrogate", "NOTE:\xED\xA0\x80"},
      {"beyond U+10FFFF", "NOTE:\xF4\x90\x80\x80"},
      {"a lead byte beyond U+10FFFF", "NOTE:\xF7\xBF\xBF\xBF"},
      {"a five-byte form", "NOTE:\xF8\x88\x80\x80\x80"},
      {"its charset named", "NOTE;CHARSET=UTF-8:\xED\xA0\x80"},
      {"quoted-printable", "NOTE;ENCODING=QUOTED-PRINTABLE:=ED=A0=80"},
      {"beside stray Latin-1 bytes", "NOTE:M\xFCller \xC0\xAF"},
      {"in a parameter's line", "item1.EMAIL;TYPE=work:x\xC1\xBF@example.com"},
  };
  for (const auto& c : cases)
    EXPECT_FALSE(ParseVCards("BEGIN:VCARD\r\nVERSION:3.0\r\n" + c.line + "\r\nEND:VCARD\r\n").has_value()) << c.label;
}

// A card another program wrote may hold control characters, which every
// program that reads the card after a save would meet: they are dropped
// from the values it is read with, with the sequences that an escape or a
// CSI starts, and so written back without them, the rest of the line as it
// was; a tab stays. So are the marks that turn the direction of the text,
// which the mail layer refuses in a value. A bare carriage return is a line
// break: it ends its line, and never joins the text around it. A name that holds one is no name
// the card can be written back with: the card cannot be read.
TEST(VCardTest, DropsTheControlCharactersOfValuesAnotherProgramWrote) {
  const struct {
    const char* label;
    std::string line;
    const char* written;  // nullptr: the card cannot be read
  } cases[] = {
      {"an escape", "NOTE:red \x1B[31mtext", "NOTE:red text"},
      {"an escape in a phone number", "TEL:555\x1B[31m0101", "TEL:5550101"},
      {"an escape and the character it commands", "NOTE:a\x1B" "cb", "NOTE:ab"},
      {"an operating system command", "NOTE:a\x1B]0;title\x07" "b", "NOTE:ab"},
      {"a right-to-left override", "FN:Invoice \xE2\x80\xAE" "fdp.exe", "FN:Invoice fdp.exe"},
      {"an isolate", "ORG:\xE2\x81\xA6" "Acme\xE2\x81\xA9", "ORG:Acme"},
      {"a NUL and a delete", std::string("FN:Ja\0ne\x7F Doe", 13), "FN:Jane Doe"},
      {"a right-to-left mark", "FN:Invoice \xE2\x80\x8F" "fdp.exe", "FN:Invoice fdp.exe"},
      {"a left-to-right mark", "FN:\xE2\x80\x8E" "Jane", "FN:Jane"},
      {"an Arabic letter mark", "ORG:Acme\xD8\x9C", "ORG:Acme"},
      {"a mark in a parameter's value", "EMAIL;X-A=a\xE2\x80\x8F" "b:jane@example.com", "EMAIL;X-A=ab:jane@example.com"},
      // A bare carriage return ends its line, as a line feed does.
      {"a bare carriage return", "EMAIL:a@b.c\rX-INJECT:1", "EMAIL:a@b.c\r\nX-INJECT:1"},
      {"the 8-bit CSI", "N:Doe\xC2\x9B" "2J;Jane;;;", "N:Doe;Jane;;;"},
      {"an 8-bit control in Windows-1252", "NOTE;CHARSET=ISO-8859-1:caf\xE9\x81", "NOTE:caf\xC3\xA9"},
      {"in quoted-printable", "NOTE;ENCODING=QUOTED-PRINTABLE:bell=07 and=1B", "NOTE:bell and"},
      {"in a parameter's value", "item1.EMAIL;TYPE=\"wo\x1B[1mrk\";X-A=a^nb:jane@example.com",
       "item1.EMAIL;TYPE=work;X-A=a^nb:jane@example.com"},
      {"a tab", "NOTE:a\tb", "NOTE:a\tb"},
      // A stray byte of another code page and the byte after a dropped one
      // would make an 8-bit control: both go.
      {"joining stray bytes", "EMAIL;X-A=a\xC2\x01\x8E" "b:jane@example.com", "EMAIL;X-A=ab:jane@example.com"},
      // The value is read as the parameters say once they are written back.
      {"in the encoding's name", "NOTE;ENCODING=QUOTED-PRINTABLE\x01:a=3Db", "NOTE:a=b"},
      {"in a property's name", "X-NO\x1BTE:text", nullptr},
      {"in a group", "it\x07" "em1.EMAIL:jane@example.com", nullptr},
      {"in a parameter's name", "EMAIL;TY\xC2\x9BPE=work:jane@example.com", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const auto cards = ParseVCards("BEGIN:VCARD\r\nVERSION:3.0\r\n" + c.line + "\r\nEND:VCARD\r\n");
    if (c.written == nullptr) {
      EXPECT_FALSE(cards.has_value());
      continue;
    }
    ASSERT_TRUE(cards.has_value());
    EXPECT_EQ(WriteVCard(cards->front()),
              std::string("BEGIN:VCARD\r\nVERSION:3.0\r\n") + c.written + "\r\nEND:VCARD\r\n");
  }
}

TEST(VCardTest, WritesFoldedLinesThatReadBackTheSame) {
  VCard card;
  const std::string longNote = EscapeText(std::string(70, 'x') + " \xC3\xA9\xC3\xA9\xC3\xA9 ; " + std::string(100, 'y'));
  card.properties.push_back({"", "VERSION", {}, "4.0"});
  card.properties.push_back({"g", "NOTE", {{"LANGUAGE", {"fr"}}, {"X-A", {"a:b", "c\"d"}}}, longNote});
  const std::string text = WriteVCard(card);

  size_t start = 0;
  for (size_t end = text.find("\r\n"); end != std::string::npos; start = end + 2, end = text.find("\r\n", start)) {
    EXPECT_LE(end - start, 75u);
    EXPECT_NE(static_cast<unsigned char>(text[start]) & 0xC0, 0x80u) << "a line starts inside a character";
  }
  const auto cards = ParseVCards(text);
  ASSERT_TRUE(cards.has_value());
  const VCardProperty& note = (*cards)[0].properties[1];
  EXPECT_EQ(note.group, "g");
  EXPECT_EQ(note.value, longNote);
  EXPECT_EQ(note.Parameter("X-A")->values, (std::vector<std::string>{"a:b", "c\"d"}));
}

TEST(VCardTest, WritesAQuotedPrintableValueWithLineBreaksAsOneEscapedLine) {
  const auto read = ParseVCards("BEGIN:VCARD\r\nVERSION:2.1\r\nNOTE;ENCODING=QUOTED-PRINTABLE;CHARSET=UTF-8:"
                                "first=0D=0Asecond caf=C3=A9=\r\n=0D=0Athird\r\nEND:VCARD\r\n");
  ASSERT_TRUE(read.has_value());
  const std::string text = WriteVCard(read->front());
  EXPECT_EQ(text, "BEGIN:VCARD\r\nVERSION:2.1\r\nNOTE:first\\nsecond caf\xC3\xA9\\nthird\r\nEND:VCARD\r\n");
  const auto reread = ParseVCards(text);
  ASSERT_TRUE(reread.has_value());
  EXPECT_EQ(UnescapeText(reread->front().Find("NOTE")->value), "first\nsecond caf\xC3\xA9\nthird");
}

// Bytes that are no UTF-8 hold no character boundary to fold at; the writer
// must still end, with lines of the width.
TEST(VCardTest, FoldsALineOfBytesThatAreNoUtf8) {
  VCard card;
  card.properties.push_back({"", "NOTE", {}, std::string(80, '\xA0')});
  card.properties.push_back({"", "X-LONG", {}, std::string(300, '\x80')});
  const std::string text = WriteVCard(card);
  size_t start = 0;
  for (size_t end = text.find("\r\n"); end != std::string::npos; start = end + 2, end = text.find("\r\n", start))
    EXPECT_LE(end - start, 75u);
  const auto cards = ParseVCards(text);
  ASSERT_TRUE(cards.has_value());
  EXPECT_EQ(cards->front().Find("X-LONG")->value.size(), 300u * 3) << "read back as Windows-1252, every byte kept";
}

struct EscapeCase {
  const char* text;
  const char* escaped;
};

TEST(VCardTest, EscapesTextBothWays) {
  const EscapeCase cases[] = {
      {"plain", "plain"}, {"a,b;c\\d", "a\\,b\\;c\\\\d"}, {"one\ntwo", "one\\ntwo"}, {"", ""},
  };
  for (const EscapeCase& c : cases) {
    EXPECT_EQ(EscapeText(c.text), c.escaped);
    EXPECT_EQ(UnescapeText(c.escaped), c.text);
  }
  EXPECT_EQ(EscapeText("one\r\ntwo\rthree"), "one\\ntwo\\nthree");
  EXPECT_EQ(UnescapeText("one\\Ntwo"), "one\ntwo");
}

TEST(VCardTest, SplitsAndJoinsStructuredValuesAtUnescapedSeparators) {
  EXPECT_EQ(SplitValue("Doe;John\\;Jr;;", ';'), (std::vector<std::string>{"Doe", "John;Jr", "", ""}));
  EXPECT_EQ(SplitValue("a\\,b,c", ','), (std::vector<std::string>{"a,b", "c"}));
  EXPECT_EQ(JoinValue({"Doe", "John;Jr", ""}, ';'), "Doe;John\\;Jr;");
}

}  // namespace
}  // namespace pellamor::mail
