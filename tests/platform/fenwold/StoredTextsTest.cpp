// Stored Ret texts answered as they stand: a response reads exactly as if
// each stored text had been parsed into the response document and printed
// again, for the texts that reprint unchanged (taken as they are) and for
// those that would not (parsed as before).
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <string>
#include <string_view>

#include "platform/fenwold/XmlText.h"

namespace pellamor::fenwold {
namespace {

// clang-format off
constexpr std::string_view kStoredRets[] = {
    "<CustomerRet><ListID>1-2</ListID><Name>A &amp; B &lt;c&gt; &quot;q&quot;</Name></CustomerRet>",
    "<CustomerRet><Notes>tab\there&#09;&#10;and&#13;</Notes></CustomerRet>",
    "<CustomerRet><Notes>line\r\nend\rmore</Notes></CustomerRet>",
    "<CustomerRet><Name>Caf&#233; &apos;x&apos; &#x41;</Name></CustomerRet>",
    "<CustomerRet><!-- kept apart --><Name>x</Name><?pi x?></CustomerRet>",
    "<CustomerRet><Name>  </Name><Notes> x </Notes>\n<Phone></Phone></CustomerRet>",
    "<CustomerRet><Notes><![CDATA[a<b]]></Notes><Ref kind=\"a&gt;b\" other=\"1\"></Ref></CustomerRet>",
    "<CustomerRet><Name>Zo\xC3\xAB \xE2\x82\xAC</Name><Empty/></CustomerRet>",
    "<CustomerRet><Name>&#01;&#31;</Name></CustomerRet>",
};
// clang-format on

// An answer as the product writes one: attributes around the records, and
// a node of its own between them.
std::string AnswerText(void (*append)(pugi::xml_node answer, std::string_view ret, StoredTexts& stored)) {
  pugi::xml_document response;
  StoredTexts stored;
  pugi::xml_node answers = response.append_child("FWXML").append_child("FWXMLMsgsRs");
  answers.append_child("HostQueryRs").append_attribute("statusCode") = "0";
  pugi::xml_node answer = answers.append_child("CustomerQueryRs");
  answer.append_attribute("requestID") = "1 & \"2\"";
  for (const std::string_view ret : kStoredRets) {
    append(answer, ret, stored);
    answer.append_child("Between").text() = "<b>";
  }
  answer.append_attribute("statusCode") = "0";
  std::string text;
  stored.AppendXmlText(text, response.document_element());
  return text;
}

TEST(StoredTexts, AnAnswerReadsAsIfEveryStoredTextWereParsedAndPrinted) {
  const std::string parsed = AnswerText([](pugi::xml_node answer, std::string_view ret, StoredTexts&) {
    answer.append_buffer(ret.data(), ret.size(), pugi::parse_default, pugi::encoding_utf8);
  });
  // A text not taken as it stands is parsed in, as the product's answers do.
  const std::string stored = AnswerText([](pugi::xml_node answer, std::string_view ret, StoredTexts& texts) {
    if (!texts.Append(answer, ret)) answer.append_buffer(ret.data(), ret.size(), pugi::parse_default, pugi::encoding_utf8);
  });
  EXPECT_EQ(stored, parsed);
}

// Only a text that the printer could have written is taken as it stands.
TEST(StoredTexts, OnlyTextsAsThePrinterWritesThemAreTakenAsTheyStand) {
  const struct {
    std::string_view ret;
    bool taken;
  } cases[] = {
      {"<CustomerRet><Name>A &amp; B &lt;c&gt; \"q\" 'r'</Name><Notes></Notes></CustomerRet>", true},
      {"<CustomerRet><Notes>tab\tline\nend &#01;</Notes><Notes><![CDATA[a<b]]></Notes></CustomerRet>", true},
      {"<CustomerRet><Notes>a&#13;b</Notes></CustomerRet>", false},
      {"<CustomerRet><Notes>a\r\nb</Notes></CustomerRet>", false},
      {"<CustomerRet><Name>&quot;q&quot;</Name></CustomerRet>", false},
      {"<CustomerRet><Name>a > b</Name></CustomerRet>", false},
      {"<CustomerRet><Name>  </Name></CustomerRet>", false},
      {"<CustomerRet><Name>\t\n </Name></CustomerRet>", false},
      {"<CustomerRet><Name> \ta b\n</Name><Notes>x&amp; \x01</Notes></CustomerRet>", false},
      {"<CustomerRet><Name> \ta b\n</Name><Notes>caf\xc3\xa9 &lt;</Notes></CustomerRet>", true},
      {"<CustomerRet><Name>a</Name", false},
      {"<CustomerRet><Empty/></CustomerRet>", false},
      {"<CustomerRet kind=\"a\"></CustomerRet>", false},
      {"<CustomerRet><!-- c --></CustomerRet>", false},
      {"<CustomerRet></CustomerRet>\n", false},
  };
  for (const auto& c : cases) {
    pugi::xml_document response;
    StoredTexts stored;
    EXPECT_EQ(stored.Append(response.append_child("CustomerQueryRs"), c.ret), c.taken) << c.ret;
    EXPECT_EQ(stored.Size(), c.taken ? c.ret.size() : 0) << c.ret;
  }
}

}  // namespace
}  // namespace pellamor::fenwold
