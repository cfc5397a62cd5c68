#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/xmlBldr.h"
#include "tests/pellamor/core/CoreTestSupport.h"
#include "tests/support/ComErrors.h"

namespace pellamor {
namespace {

using automation::Currency;
using automation::Date;

class xmlBldrWriters : public test_support::SessionTest {
protected:
  automation::Ref<xmlBldr> builder = automation::New<xmlBldr>();
};

TEST_F(xmlBldrWriters, ElementsAndEmptyValues) {
  builder->CreateElement("Name", "");
  builder->CreateElement2("Name", "", false, Currency());
  builder->CreateElement2("Name", "", true, Currency());
  builder->CreateElement2("Phone", "555", false, Currency());
  builder->CreateBlankTag("IncludeRetElement");
  EXPECT_EQ(builder->GetXML(), "<Name></Name><Name></Name><Phone>555</Phone><IncludeRetElement/>");
}

TEST_F(xmlBldrWriters, VersionGatesCompareExactly) {
  const struct {
    const char* session;
    const char* minimum;
    bool written;
  } cases[] = {
      {"2", "3", false}, {"2", "2", true},          {"2", "1.1", true}, {"2", "2.0001", false},
      {"0", "0", true},  {"0", "0.0001", false},    {"0", "-1", true},
  };
  for (const auto& c : cases) {
    SetVersion(c.session, c.session);
    builder->Clear();
    builder->CreateElement("X", "1", Currency::Parse(c.minimum));
    builder->CreateElement2("Y", "2", false, Currency::Parse(c.minimum));
    builder->CreateDateElement("Z", Date::FromParts(2005, 3, 7), Currency::Parse(c.minimum));
    EXPECT_EQ(builder->GetXML(), c.written ? "<X>1</X><Y>2</Y><Z>2005-03-07</Z>" : "")
        << "session " << c.session << ", minimum " << c.minimum;
  }
}

TEST_F(xmlBldrWriters, DateElementsLeaveOutTheEmptyDate) {
  builder->CreateDateElement("TxnDate", Date(), Currency());
  builder->CreateDateElement("TxnDate", Date::FromParts(2005, 3, 7, 14, 5), Currency());
  EXPECT_EQ(builder->GetXML(), "<TxnDate>2005-03-07</TxnDate>");
}

TEST_F(xmlBldrWriters, AggregatesAndTheLastAggregateName) {
  builder->OpenAggregate("CustomerAddRq", "requestID", "3");
  builder->OpenAggregateOnly("ShipAddress");
  std::string closed;
  builder->EndAggregate(closed);
  EXPECT_EQ(closed, "ShipAddress");
  // One name is remembered, not a stack: the next empty end closes it again.
  builder->EndAggregate();
  builder->EndAggregate("CustomerAddRq");
  EXPECT_EQ(builder->GetXML(),
            "<CustomerAddRq requestID = \"3\"><ShipAddress></ShipAddress></ShipAddress></CustomerAddRq>");
}

TEST_F(xmlBldrWriters, NamedEndLeavesTheCallersNameAlone) {
  builder->OpenAggregateOnly("BillAddress");
  std::string name = "Other";
  builder->EndAggregate(name);
  EXPECT_EQ(name, "Other");
  EXPECT_EQ(builder->GetXML(), "<BillAddress></Other>");
}

TEST_F(xmlBldrWriters, ValuesAreEscapedAndNamesAreNot) {
  builder->OpenAggregate("Q&A", "note", "a<b");
  builder->CreateElement("Name", "Smith & \"Sons\"");
  builder->EnterValueOnly("O'Brien @ 5€");
  EXPECT_EQ(builder->GetXML(),
            "<Q&A note = \"a&lt;b\"><Name>Smith &amp; &quot;Sons&quot;</Name>O&apos;Brien &#64; 5&#128;");
}

TEST_F(xmlBldrWriters, RawTextAndReportHeadAreAppendedAsTheyStand) {
  builder->CreateElement("A", "1");
  EXPECT_EQ(builder->InsertRawXML("<B>&amp;</B>"), "");
  builder->CreateRptTop();
  EXPECT_EQ(builder->GetXML(), "<A>1</A><B>&amp;</B><?xml version=\"1.0\" ?>");
}

TEST(EscapeXML, SpecialsAndWindows1252Codes) {
  const struct {
    const char* text;
    const char* escaped;
  } cases[] = {
      {"", ""},
      {"plain text 123", "plain text 123"},
      {"&<>\"'@", "&amp;&lt;&gt;&quot;&apos;&#64;"},
      {"&amp;", "&amp;amp;"},
      {"Caf\u00e9 5\u20ac", "Caf&#233; 5&#128;"},
      {"\u201cquoted\u201d", "&#147;quoted&#148;"},
      {"\u00a0\u00ff", "&#160;&#255;"},
      {"\u4e2d\u6587", "\u4e2d\u6587"},           // outside Windows-1252: unchanged
      {"\U0001F600", "\U0001F600"},
      {"\u2029\u200f", "\u2029\u200f"},           // a paragraph break and a direction mark, which override nothing
  };
  for (const auto& c : cases) EXPECT_EQ(xmlBldr::EscapeXML(c.text), c.escaped) << c.text;
}

TEST(EscapeXML, RefusesTextThatNoRequestMayCarry) {
  const struct {
    std::string text;
    const char* refused;  // the description's start, before ", which Fenwold cannot store."
  } cases[] = {
      {std::string("a") + '\0' + "b", "The text holds the control character U+0000 at character 2"},
      {"\x01", "The text holds the control character U+0001 at character 1"},
      {"ab\x0b", "The text holds the control character U+000B at character 3"},
      {"\x0c", "The text holds the control character U+000C at character 1"},
      {"tab\tok\x1f", "The text holds the control character U+001F at character 7"},
      {"\u00e9\u20ac\x08", "The text holds the control character U+0008 at character 3"},  // characters, not bytes
      {"a\xe9z", "The text holds the byte 0xE9 (not UTF-8) at character 2"},             // a Latin-1 byte on its own
      {"\xc3", "The text holds the byte 0xC3 (not UTF-8) at character 1"},               // a sequence cut short
      {"x\xed\xa0\x80", "The text holds the byte 0xED (not UTF-8) at character 2"},     // a surrogate
      {"\xc0\xaf&", "The text holds the byte 0xC0 (not UTF-8) at character 1"},          // an overlong form
      {"\xf4\x90\x80\x80", "The text holds the byte 0xF4 (not UTF-8) at character 1"},  // beyond U+10FFFF
      {"a\uFFFEb", "The text holds the non-character U+FFFE at character 2"},
      {"\uFFFF", "The text holds the non-character U+FFFF at character 1"},
      {"del\x7f", "The text holds the control character U+007F at character 4"},
      // The 8-bit controls, which the product would store as the code page's
      // characters of their codes, even those it leaves unassigned.
      {"ls \u009b2J", "The text holds the control character U+009B at character 4"},
      {"\u0080", "The text holds the control character U+0080 at character 1"},
      {"\u0081", "The text holds the control character U+0081 at character 1"},
      {"\u00e9\u009f", "The text holds the control character U+009F at character 2"},
      // The marks that show the text after them in another order.
      {"invoice\u202etxt.exe", "The text holds the direction control U+202E at character 8"},
      {"\u202a", "The text holds the direction control U+202A at character 1"},
      {"a\u2066b\u2069", "The text holds the direction control U+2066 at character 2"},
      {"\u2069", "The text holds the direction control U+2069 at character 1"},
  };
  for (const auto& c : cases) {
    EXPECT_THAT([&] { xmlBldr::EscapeXML(c.text); },
                test_support::RaisesError(errors::UnstorableText.number, "XMLBldr",
                                          std::string(c.refused) + ", which Fenwold cannot store."))
        << c.refused;
  }
}

TEST(EscapeXML, CarriesTheLineEndsTabsAndEveryOtherCharacter) {
  const std::string text = "c\td\ne\rf\u0101\uFFFD\U0010FFFF";
  EXPECT_EQ(xmlBldr::EscapeXML(text), text);
}

TEST_F(xmlBldrWriters, AValueTheProductCannotStoreIsRefusedNamingItsFieldAndNotWritten) {
  builder->CreateElement("Phone", "555");
  const struct {
    const char* what;
    std::function<void()> write;
    const char* refused;
  } cases[] = {
      {"CreateElement", [&] { builder->CreateElement("Name", std::string("Ac") + '\0' + "me"); },
       "Name holds the control character U+0000 at character 3"},
      {"CreateElement2", [&] { builder->CreateElement2("Notes", "\x1b[31m", false, Currency()); },
       "Notes holds the control character U+001B at character 1"},
      {"OpenAggregate", [&] { builder->OpenAggregate("CustomerQueryRq", "requestID", "\xff"); },
       "requestID of CustomerQueryRq holds the byte 0xFF (not UTF-8) at character 1"},
      {"EnterValueOnly", [&] { builder->EnterValueOnly("\x07"); },
       "The text of EnterValueOnly holds the control character U+0007 at character 1"},
      {"an 8-bit control", [&] { builder->CreateElement("Name", "Acme \u009b2J"); },
       "Name holds the control character U+009B at character 6"},
      {"a direction override", [&] { builder->CreateElement("Memo", "Invoice \u202eFDP.exe"); },
       "Memo holds the direction control U+202E at character 9"},
      // A field of one line refuses a line break, which a text of several does not.
      {"a line break in an e-mail address", [&] { builder->CreateElement("Email", "jane@example.com\r\nBcc: x"); },
       "Email holds the control character U+000D at character 17"},
      {"a line break in a name", [&] { builder->CreateElement2("LastName", "Doe\nSmith", false, Currency()); },
       "LastName holds the control character U+000A at character 4"},
      {"a line break in a reference's name", [&] { builder->CreateElement("FullName", "Acme:\nJob"); },
       "FullName holds the control character U+000A at character 6"},
      {"a line break beside a character to escape", [&] { builder->CreateElement("Phone", "555 & \n556"); },
       "Phone holds the control character U+000A at character 7"},
      {"a line break in an account number", [&] { builder->CreateElement("AccountNumber", "7\n8"); },
       "AccountNumber holds the control character U+000A at character 2"},
      {"a line break in an address line", [&] { builder->CreateElement("Addr3", "Unit 4\r"); },
       "Addr3 holds the control character U+000D at character 7"},
      {"a line break in a state", [&] { builder->CreateElement("State", "North\nShore"); },
       "State holds the control character U+000A at character 6"},
  };
  for (const auto& c : cases) {
    EXPECT_THAT(c.write, test_support::RaisesError(errors::UnstorableText.number, "XMLBldr",
                                                   std::string(c.refused) + ", which Fenwold cannot store."))
        << c.what;
    EXPECT_EQ(builder->GetXML(), "<Phone>555</Phone>") << c.what << ": nothing of the refused fragment is written";
  }
  // A value written while no element is refused stays whole; a text of
  // several lines keeps its line breaks.
  builder->CreateElement("Fax", "556");
  builder->CreateElement("Memo", "first\r\nsecond");
  EXPECT_EQ(builder->GetXML(), "<Phone>555</Phone><Fax>556</Fax><Memo>first\r\nsecond</Memo>");
}

// Tags and values of every length from none to past a few words, each with
// and without a character to escape at each of its places: every element is
// its tags around its value, escaped, whatever its length and wherever the
// character stands.
TEST_F(xmlBldrWriters, ElementsOfEveryLengthAreWrittenWholeAndEscapedWhereverTheyNeedIt) {
  std::string expected;
  const auto write = [&](const std::string& tag, const std::string& value, const std::string& escaped) {
    builder->CreateElement(tag, value);
    expected.append("<").append(tag).append(">").append(escaped).append("</").append(tag).append(">");
  };
  for (size_t tagLength = 1; tagLength <= 20; ++tagLength) {
    const std::string tag = std::string("T") + std::string(tagLength - 1, 'g');
    for (size_t length = 0; length <= 40; ++length) {
      std::string value;
      for (size_t at = 0; at < length; ++at) value += static_cast<char>('a' + at % 26);
      write(tag, value, value);
      for (size_t special = 0; special < length; ++special) {
        std::string withSpecial = value;
        withSpecial[special] = '&';
        write(tag, withSpecial, value.substr(0, special) + "&amp;" + value.substr(special + 1));
      }
    }
  }
  // Far longer than any room made at once, in pieces of every length.
  ASSERT_GT(expected.size(), 100'000u);
  EXPECT_EQ(builder->GetXML(), expected);
}

// A request written after a longer one, whose text was handed over or sent,
// holds what was written for it alone; one handed over stays as it was
// while it is held.
TEST_F(xmlBldrWriters, ARequestAfterALongerOneHoldsItsOwnTextAlone) {
  for (int element = 0; element < 1000; ++element) builder->CreateElement("Name", "Customer " + std::to_string(element));
  std::shared_ptr<const std::string> longer = builder->ShareWritten();
  const std::string handedOver = *longer;
  EXPECT_EQ(longer->substr(0, 30), "<Name>Customer 0</Name><Name>C");
  EXPECT_EQ(builder->GetXML(), "");
  const auto writeAnother = [&] {
    builder->CreateElement("Phone", "555");
    builder->OpenAggregateOnly(std::string("ShipAddress"));
    builder->EndAggregate();
    builder->OpenTableAggregate("BillAddress");
    builder->EndAggregate();
    EXPECT_EQ(builder->GetXML(), "<Phone>555</Phone><ShipAddress></ShipAddress><BillAddress></BillAddress>");
    builder->Clear();
  };
  writeAnother();
  for (int element = 0; element < 1000; ++element) builder->CreateElement("Memo", std::to_string(element));
  EXPECT_EQ(*longer, handedOver);
  builder->Clear();
  // Let go of, its block may serve the requests after, each its own text alone.
  longer.reset();
  writeAnother();
  builder->CreateElement("Fax", "556");
  EXPECT_EQ(builder->GetXML(), "<Fax>556</Fax>");
}

// What a request holds, appended to it again, is appended whole, however
// far the request must grow for it.
TEST_F(xmlBldrWriters, TheRequestsOwnTextAppendedAgainIsAppendedWhole) {
  for (int element = 0; element < 200; ++element) builder->CreateElement("Name", "Customer " + std::to_string(element));
  const std::string once = builder->GetXML();
  builder->AppendWritten(builder->WrittenSince(0));
  EXPECT_EQ(builder->GetXML(), once + once);
}

}  // namespace
}  // namespace pellamor
