// A record reads the same from a compact row as from a DOM element, whichever
// its class's reader takes: the customers (whose reader takes DOM elements,
// with parts, references and hooks) read a row through a DOM of its text, the
// classes (whose reader takes rows) read a DOM element through a row of its
// text. What each record then writes as its saved form must be the same.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "pellamor/base/RowNode.h"
#include "pellamor/lists/ClassificationRecords.h"
#include "pellamor/lists/Customer.h"
#include "platform/xml/Dom.h"
#include "tests/pellamor/base/RecordTableChecks.h"
#include "tests/pellamor/core/CoreTestSupport.h"

namespace pellamor {
namespace {

using automation::New;

std::string Fixture(const std::string& name) {
  const char* root = std::getenv("PELLAMOR_TEST_SOURCE_DIR");
  std::ifstream in(std::filesystem::path(root ? root : ".") / "lists" / "fixtures" / name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class RowReading : public test_support::SessionTest {
protected:
  void SetUp() override { SetVersion("3.0", "3"); }

  // Every Ret of the answer read both ways; the saved forms compared.
  template <class R> void ExpectBothRoutesAlike(const std::string& answer) {
    xmldom::Document document = xmldom::Document::New();
    ASSERT_TRUE(document.LoadXml(answer));
    const ResponseRows rows = ResponseRows::Read(answer, RowKeyRule::ListID);
    ASSERT_FALSE(rows.ParseError().Failed()) << rows.ParseError().reason;

    size_t at = 0;
    for (const xmldom::Node& ret : document.DocumentElement().Child().Child().ChildElements()) {
      ASSERT_LT(at, rows.Rows().size());
      const auto fromDom = New<R>();
      fromDom->ParseRet(ret);
      const auto fromRow = New<R>();
      fromRow->ParseRet(RowNode::OfRow(rows, rows.Rows()[at++]));
      EXPECT_EQ(fromRow->ObjectState(), foObjectStateClean);
      EXPECT_EQ(test_support::SavedFormOf(fromRow), test_support::SavedFormOf(fromDom));
    }
    EXPECT_EQ(at, rows.Rows().size());
  }
};

TEST_F(RowReading, CustomersReadARowAsTheirDomElement) {
  const std::string answer = Fixture("customers-response.xml");
  ASSERT_NE(answer.find("CustomerRet"), std::string::npos);
  ExpectBothRoutesAlike<Customer>(answer);
}

TEST_F(RowReading, ClassesReadADomElementAsTheirRow) {
  ExpectBothRoutesAlike<Class>(
      R"(<?xml version="1.0" ?><FWXML><FWXMLMsgsRs><ClassQueryRs requestID="1" statusCode="0">)"
      "<ClassRet><ListID>80-1</ListID><TimeCreated>2024-01-02T03:04:05-05:00</TimeCreated>"
      "<EditSequence>17</EditSequence><Name>Retail &amp; Trade</Name><FullName>Retail &amp; Trade</FullName>"
      "<IsActive>true</IsActive><Sublevel>0</Sublevel></ClassRet>"
      "<ClassRet><ListID>80-2</ListID><Name>North</Name><FullName>Retail &amp; Trade:North</FullName>"
      "<IsActive>false</IsActive><ParentRef><ListID>80-1</ListID><FullName>Retail &amp; Trade</FullName>"
      "</ParentRef><Sublevel>1</Sublevel></ClassRet>"
      "</ClassQueryRs></FWXMLMsgsRs></FWXML>");
}

}  // namespace
}  // namespace pellamor
