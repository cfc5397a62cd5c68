#include "platform/mail/ContactCard.h"

#include <gtest/gtest.h>

#include "platform/automation/ComError.h"
#include "tests/support/ComErrors.h"

namespace pellamor::mail {
namespace {

using automation::Variant;

VCard ReadBack(const VCard& card) {
  const auto cards = ParseVCards(WriteVCard(card));
  EXPECT_TRUE(cards.has_value());
  return cards ? cards->front() : VCard{};
}

VCard OneCard(const char* text) {
  auto cards = ParseVCards(text);
  EXPECT_TRUE(cards.has_value()) << text;
  return cards ? cards->front() : VCard{};
}

// A value for every property that shows what can go wrong with it: commas,
// semicolons and backslashes that need escaping, a line break, a non-ASCII
// character.
std::string SampleValue(std::string_view name, size_t position) {
  if (name == "Sensitivity") return {};
  if (name == "Categories") return "Customer, Key; Account";
  return std::string(name) + " " + std::to_string(position) + ", \xC3\xA9\\;";
}

TEST(ContactCardTest, EveryPropertyRoundTripsThroughTheFile) {
  VCard card;
  const auto& names = ContactPropertyNames();
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] != "Sensitivity") SetContactProperty(card, names[i], SampleValue(names[i], i));
  SetContactProperty(card, "Sensitivity", olPrivate);

  const VCard read = ReadBack(card);
  for (size_t i = 0; i < names.size(); ++i) {
    SCOPED_TRACE(std::string(names[i]));
    if (names[i] == "Sensitivity") EXPECT_EQ(GetContactProperty(read, names[i]).ToLong(), olPrivate);
    else EXPECT_EQ(GetContactProperty(read, names[i]).ToString(), SampleValue(names[i], i));
  }
}

struct WrittenCase {
  const char* property;
  Variant value;
  const char* line;  // as written, without its CR LF
};

TEST(ContactCardTest, WritesTheVCardPropertiesThatOtherProgramsRead) {
  const WrittenCase cases[] = {
      {"LastName", "Doe", "N:Doe;;;;"},
      {"FirstName", "Jane", "N:;Jane;;;"},
      {"CompanyName", "Acme, Inc.", "ORG:Acme\\, Inc."},
      {"BusinessTelephoneNumber", "+1 555 0100", "TEL;TYPE=work:+1 555 0100"},
      {"MobileTelephoneNumber", "+1 555 0101", "TEL;TYPE=cell:+1 555 0101"},
      {"BusinessFaxNumber", "+1 555 0102", "TEL;TYPE=work,fax:+1 555 0102"},
      {"Email1Address", "j@example.com", "EMAIL;PREF=1:j@example.com"},
      {"Email2Address", "j@example.com", "EMAIL;PREF=2:j@example.com"},
      {"HomeAddressCity", "Springfield", "ADR;TYPE=home:;;;Springfield;;;"},
      {"OtherAddressCity", "Portby", "ADR;TYPE=other:;;;Portby;;;"},
      {"Categories", "A, B", "CATEGORIES:A,B"},
      {"Sensitivity", int32_t{olConfidential}, "CLASS:CONFIDENTIAL"},
      {"FileAs", "Doe, Jane", "X-FILE-AS:Doe\\, Jane"},
      {"Spouse", "Sam", "RELATED;TYPE=spouse;VALUE=text:Sam"},
  };
  for (const WrittenCase& c : cases) {
    SCOPED_TRACE(c.property);
    VCard card;
    SetContactProperty(card, c.property, c.value);
    EXPECT_EQ(WriteVCard(card), std::string("BEGIN:VCARD\r\n") + c.line + "\r\nEND:VCARD\r\n");
  }
}

TEST(ContactCardTest, KeepsWhatItDoesNotMapWhenItRewrites) {
  VCard card = OneCard(
      "BEGIN:VCARD\r\nVERSION:4.0\r\nX-UNKNOWN;X-P=1:keep me\r\nitem1.TEL;TYPE=work;X-LABEL=desk:+1 1\r\n"
      "TEL;TYPE=pager:+1 2\r\nN:Doe;Jane;;Dr.;PhD\r\nPHOTO;ENCODING=b;TYPE=JPEG:AAAA\r\nEND:VCARD\r\n");
  SetContactProperty(card, "FirstName", "Janet");
  SetContactProperty(card, "BusinessTelephoneNumber", "+1 3");
  EXPECT_EQ(WriteVCard(card),
            "BEGIN:VCARD\r\nVERSION:4.0\r\nX-UNKNOWN;X-P=1:keep me\r\nitem1.TEL;TYPE=work;X-LABEL=desk:+1 3\r\n"
            "TEL;TYPE=pager:+1 2\r\nN:Doe;Janet;;Dr.;PhD\r\nPHOTO;ENCODING=b;TYPE=JPEG:AAAA\r\nEND:VCARD\r\n");
}

// A rewrite keeps the form another program gave what it does not change: a
// value set again as it is, the spelling of names, and a number held as a
// tel: URI while the new number fits one.
TEST(ContactCardTest, KeepsTheFormOfWhatItDoesNotChange) {
  struct Case {
    const char* work;  // the new business number
    const char* line;  // its line as written
  };
  const Case cases[] = {
      {"+1-555-0111", "TEL;VALUE=uri;type=work:tel:+1-555-0111"},
      {"+1 555 0111 ext. 4", "TEL;type=work:+1 555 0111 ext. 4"},
  };
  const std::string rest =
      "TEL;VALUE=uri;type=cell:tel:+1-555-0199\r\nitem1.EMAIL;type=INTERNET:jane@example.com\r\n"
      "item1.X-ABLabel:_$!<Other>!$_\r\nX-ABShowAs:COMPANY\r\nEND:VCARD\r\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.work);
    VCard card = OneCard(("BEGIN:VCARD\r\nVERSION:4.0\r\nTEL;VALUE=uri;type=work:tel:+1-555-0100\r\n" + rest).c_str());
    SetContactProperty(card, "BusinessTelephoneNumber", c.work);
    SetContactProperty(card, "MobileTelephoneNumber", "+1-555-0199");
    SetContactProperty(card, "Email1Address", "jane@example.com");
    EXPECT_EQ(WriteVCard(card), "BEGIN:VCARD\r\nVERSION:4.0\r\n" + std::string(c.line) + "\r\n" + rest);
    EXPECT_EQ(GetContactProperty(ReadBack(card), "BusinessTelephoneNumber").ToString(), c.work);
  }
}

TEST(ContactCardTest, ReadsCardsThatOtherProgramsWrote) {
  const VCard card = OneCard(
      "BEGIN:VCARD\r\nVERSION:4.0\r\nEMAIL;TYPE=work:first@example.com\r\nEMAIL;PREF=1:pref@example.com\r\n"
      "EMAIL:second@example.com\r\nTEL;TYPE=cell;VALUE=uri:tel:+44 20 1234\r\nTEL;TYPE=WORK,VOICE:+44 20 9999\r\n"
      "ORG:Analytical Engines\r\nADR;TYPE=work:;;1 Main St\\nSuite 2;Town;;;\r\nEND:VCARD\r\n");
  EXPECT_EQ(GetContactProperty(card, "Email1Address").ToString(), "pref@example.com");
  EXPECT_EQ(GetContactProperty(card, "Email2Address").ToString(), "first@example.com");
  EXPECT_EQ(GetContactProperty(card, "Email3Address").ToString(), "second@example.com");
  EXPECT_EQ(GetContactProperty(card, "MobileTelephoneNumber").ToString(), "+44 20 1234");
  EXPECT_EQ(GetContactProperty(card, "BusinessTelephoneNumber").ToString(), "+44 20 9999");
  EXPECT_EQ(GetContactProperty(card, "CompanyName").ToString(), "Analytical Engines");
  EXPECT_EQ(GetContactProperty(card, "Department").ToString(), "");
  EXPECT_EQ(GetContactProperty(card, "BusinessAddressStreet").ToString(), "1 Main St\r\nSuite 2");
  EXPECT_EQ(GetContactProperty(card, "Sensitivity").ToLong(), olNormal);
}

// The first address in each form that marks an address preferred, wherever
// it stands among the others: 4.0's PREF=1, 3.0's TYPE "pref" (with other
// types, in any case) and 2.1's bare PREF.
TEST(ContactCardTest, ThePreferredAddressIsTheFirstInEachVersionsForm) {
  const char* forms[] = {"EMAIL;PREF=1:", "EMAIL;TYPE=pref:", "EMAIL;TYPE=INTERNET,PREF:", "EMAIL;PREF;INTERNET:"};
  for (const char* form : forms) {
    SCOPED_TRACE(form);
    const VCard card = OneCard((std::string("BEGIN:VCARD\r\nEMAIL:other@example.com\r\n") + form +
                                "first@example.com\r\nEMAIL;PREF=3:third@example.com\r\nEND:VCARD\r\n")
                                   .c_str());
    EXPECT_EQ(GetContactProperty(card, "Email1Address").ToString(), "first@example.com");
    EXPECT_EQ(GetContactProperty(card, "Email2Address").ToString(), "other@example.com");
    EXPECT_EQ(GetContactProperty(card, "Email3Address").ToString(), "third@example.com");
  }
}

// A new preferred address is marked as its card's version marks it: PREF=1
// in 4.0 (and in a card without a version, which is written as 4.0), the
// TYPE "pref" in 3.0 and 2.1; it reads back as the first.
TEST(ContactCardTest, ThePreferredAddressIsWrittenInItsCardsVersionsForm) {
  struct Case {
    const char* version;  // the VERSION line; empty for none
    const char* line;
  };
  const Case cases[] = {
      {"VERSION:4.0\r\n", "EMAIL;PREF=1:j@example.com"},
      {"", "EMAIL;PREF=1:j@example.com"},
      {"VERSION:3.0\r\n", "EMAIL;TYPE=pref:j@example.com"},
      {"VERSION:2.1\r\n", "EMAIL;TYPE=pref:j@example.com"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    VCard card = OneCard((std::string("BEGIN:VCARD\r\n") + c.version + "N:Doe;Jane;;;\r\nEND:VCARD\r\n").c_str());
    SetContactProperty(card, "Email1Address", "j@example.com");
    EXPECT_EQ(WriteVCard(card),
              std::string("BEGIN:VCARD\r\n") + c.version + "N:Doe;Jane;;;\r\n" + c.line + "\r\nEND:VCARD\r\n");
    EXPECT_EQ(GetContactProperty(ReadBack(card), "Email1Address").ToString(), "j@example.com");
  }
}

// The Other Address in each form it is found in: ours, khard's label form of
// it, and the ADR without a TYPE that this layer once wrote, which a change
// rewrites as ours so that other programs keep it as an Other Address.
TEST(ContactCardTest, TheOtherAddressReadsInEveryFormAndIsWrittenAsOther) {
  struct Case {
    const char* line;
    const char* rewritten;
  };
  const Case cases[] = {
      {"ADR;TYPE=other:;;1 Quay;Portby;;;", "ADR;TYPE=other:;;1 Quay;Oldport;;;"},
      {"itemadr1.ADR;TYPE=X-other:;;1 Quay;Portby;;;", "itemadr1.ADR;TYPE=X-other:;;1 Quay;Oldport;;;"},
      {"ADR:;;1 Quay;Portby;;;", "ADR;TYPE=other:;;1 Quay;Oldport;;;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    VCard card = OneCard((std::string("BEGIN:VCARD\r\nADR;TYPE=home:;;2 Lane;Inland;;;\r\n") + c.line +
                          "\r\nEND:VCARD\r\n")
                             .c_str());
    EXPECT_EQ(GetContactProperty(card, "OtherAddressStreet").ToString(), "1 Quay");
    EXPECT_EQ(GetContactProperty(card, "HomeAddressStreet").ToString(), "2 Lane");
    SetContactProperty(card, "OtherAddressCity", "Oldport");
    EXPECT_EQ(WriteVCard(card),
              std::string("BEGIN:VCARD\r\nADR;TYPE=home:;;2 Lane;Inland;;;\r\n") + c.rewritten + "\r\nEND:VCARD\r\n");
  }
}

TEST(ContactCardTest, LineBreaksOfEveryKindReadBackAsCrLf) {
  for (const char* street : {"1 Main St\rSuite 2", "1 Main St\r\nSuite 2", "1 Main St\nSuite 2"}) {
    VCard card;
    SetContactProperty(card, "OtherAddressStreet", street);
    EXPECT_EQ(GetContactProperty(ReadBack(card), "OtherAddressStreet").ToString(), "1 Main St\r\nSuite 2");
  }
}

TEST(ContactCardTest, EmptyingAPropertyRemovesItsVCardPropertyOnlyWhenNothingIsLeft) {
  VCard card;
  SetContactProperty(card, "FirstName", "Jane");
  SetContactProperty(card, "LastName", "Doe");
  SetContactProperty(card, "Email1Address", "j@example.com");
  SetContactProperty(card, "FirstName", "");
  SetContactProperty(card, "Email1Address", "");
  EXPECT_EQ(WriteVCard(card), "BEGIN:VCARD\r\nN:Doe;;;;\r\nEND:VCARD\r\n");
}

TEST(ContactCardTest, RefusesNamesAndValuesItDoesNotKnow) {
  VCard card;
  EXPECT_THAT([&] { GetContactProperty(card, "NoSuchProperty"); }, ::pellamor::test_support::RaisesError(438));
  EXPECT_THAT([&] { SetContactProperty(card, "Sensitivity", 7); }, ::pellamor::test_support::RaisesError(5));
  EXPECT_EQ(ContactPropertyName("firstname"), "FirstName");
  EXPECT_EQ(ContactPropertyName("nosuch"), "");
}

struct NotUtf8Case {
  const char* property;
  const char* value;
  const char* description;
};

// Text that is not UTF-8 would be written as it came and read back as
// another code page; it is refused when it is set, and the card keeps what
// it held.
TEST(ContactCardTest, RefusesTextThatIsNotUtf8NamingTheProperty) {
  const NotUtf8Case cases[] = {
      {"Body", "\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\x80\x80\x80",
       "Invalid procedure call or argument: Body holds the byte 0x80 (not UTF-8) at character 4"},
      {"FirstName", "M\xFCller", "Invalid procedure call or argument: FirstName holds the byte 0xFC (not UTF-8) at character 2"},
      {"Categories", "Key, \xC0\xAF",
       "Invalid procedure call or argument: Categories holds the byte 0xC0 (not UTF-8) at character 6"},
      {"HomeAddressCity", "\xED\xA0\x80",
       "Invalid procedure call or argument: HomeAddressCity holds the byte 0xED (not UTF-8) at character 1"},
  };
  for (const NotUtf8Case& c : cases) {
    SCOPED_TRACE(c.property);
    VCard card = OneCard("BEGIN:VCARD\nVERSION:4.0\nN:Doe;Jane;;;\nNOTE:kept\nEND:VCARD\n");
    const std::string before = WriteVCard(card);
    EXPECT_THAT([&] { SetContactProperty(card, c.property, c.value); },
                ::pellamor::test_support::RaisesError(5, "", c.description));
    EXPECT_EQ(WriteVCard(card), before);
  }
}

// Control characters other than the tab and the line breaks (the 8-bit
// ones too), the marks that turn the text's direction, and line breaks in a
// field of one line are refused as bytes that are not UTF-8 are; a tab
// stays, and so do the line breaks of the note and the streets.
TEST(ContactCardTest, RefusesControlsDirectionMarksAndLineBreaksInOneLineFields) {
  struct Case {
    const char* property;
    std::string value;
    const char* description;  // nullptr: kept
  };
  const Case cases[] = {
      {"FirstName", std::string("Ja\0ne", 5),
       "Invalid procedure call or argument: FirstName holds the byte 0x00 (a control character) at character 3"},
      {"Body", "Call \xC3\xA9mile\x1B[2J",
       "Invalid procedure call or argument: Body holds the byte 0x1B (a control character) at character 11"},
      {"CompanyName", "Abbot\x7FMarine",
       "Invalid procedure call or argument: CompanyName holds the byte 0x7F (a control character) at character 6"},
      {"LastName", "Doe\xC2\x9B" "2J",
       "Invalid procedure call or argument: LastName holds the character U+009B (a control character) at character 4"},
      {"Body", "\xC2\x80",
       "Invalid procedure call or argument: Body holds the character U+0080 (a control character) at character 1"},
      {"CompanyName", "Acme \xE2\x80\xAE" "fdp.exe",
       "Invalid procedure call or argument: CompanyName holds the character U+202E (a direction control) at character 6"},
      {"Body", "a \xE2\x81\xA6" "b",
       "Invalid procedure call or argument: Body holds the character U+2066 (a direction control) at character 3"},
      {"HomeAddressCity", "\xE2\x80\xAA" "Town",
       "Invalid procedure call or argument: HomeAddressCity holds the character U+202A (a direction control) at character 1"},
      {"Email1Address", "jane@example.com\r\nBcc: all@example.com",
       "Invalid procedure call or argument: Email1Address holds the byte 0x0D (a line break) at character 17"},
      {"FirstName", "Jane\nDoe",
       "Invalid procedure call or argument: FirstName holds the byte 0x0A (a line break) at character 5"},
      {"BusinessAddressCity", "Harbour\r",
       "Invalid procedure call or argument: BusinessAddressCity holds the byte 0x0D (a line break) at character 8"},
      {"Categories", "Key,\nSupplier",
       "Invalid procedure call or argument: Categories holds the byte 0x0A (a line break) at character 5"},
      {"Body", "First line\r\nSecond\tline", nullptr},
      {"JobTitle", "Buyer\tNorth", nullptr},
      {"LastName", "Jos\xC3\xA9 \xE2\x80\x8F", nullptr},  // a direction mark turns nothing after it
      {"BusinessAddressStreet", "1 Quay\r\nHarbour Row", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.property);
    VCard card = OneCard("BEGIN:VCARD\nVERSION:4.0\nN:Doe;Jane;;;\nNOTE:kept\nEND:VCARD\n");
    const std::string before = WriteVCard(card);
    if (c.description == nullptr) {
      SetContactProperty(card, c.property, c.value);
      EXPECT_EQ(GetContactProperty(card, c.property).ToString(), c.value);
      continue;
    }
    EXPECT_THAT([&] { SetContactProperty(card, c.property, c.value); },
                ::pellamor::test_support::RaisesError(5, "", c.description));
    EXPECT_EQ(WriteVCard(card), before);
  }
}

}  // namespace
}  // namespace pellamor::mail
