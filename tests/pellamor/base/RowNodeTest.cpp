// The row cursor against the DOM on the same answers: every element's name
// and text, its children in order, and the steps by name, as a reader of
// records walks them; and a row written out as XML, loaded into a DOM.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "pellamor/base/RowNode.h"
#include "platform/xml/Dom.h"
#include "tests/pellamor/core/CoreTestSupport.h"

namespace pellamor {
namespace {

using ::pellamor::test_support::CustomerQueryAnswer;

// The names a walk asks for: present ones, absent ones and the empty name (any element).
const std::vector<std::string> kAskedNames = {"", "Name", "ListID", "FullName", "ParentRef", "BillAddress",
                                              "Addr1", "ItemGroupLine", "Quantity", "Missing"};

// Walks a DOM element and a row element together, comparing what a reader
// sees; the top elements' next elements only where both stand among theirs
// (a row written alone has none).
void ExpectSameElement(const xmldom::Node& dom, const RowNode& row, const std::string& where,
                       bool withSiblings = true) {
  SCOPED_TRACE(where);
  ASSERT_EQ(dom.IsNull(), row.IsNull());
  if (dom.IsNull()) return;
  EXPECT_EQ(dom.ElementBaseName(), row.ElementBaseName());
  EXPECT_EQ(dom.Text(), row.Text());
  for (const std::string& name : kAskedNames) {
    EXPECT_EQ(dom.ChildText(name), row.ChildText(name)) << name;
    EXPECT_EQ(dom.Child(name).IsNull(), row.Child(name).IsNull()) << name;
    if (!withSiblings) continue;
    EXPECT_EQ(dom.NextElement(name).IsNull(), row.NextElement(name).IsNull()) << name;
    if (const xmldom::Node next = dom.NextElement(name)) {
      EXPECT_EQ(next.Text(), row.NextElement(name).Text()) << name;
    }
  }
  std::vector<xmldom::Node> domChildren;
  for (const xmldom::Node& child : dom.ChildElements()) domChildren.push_back(child);
  std::vector<RowNode> rowChildren;
  for (const RowNode& child : row.ChildElements()) {
    rowChildren.push_back(child);
    // A child's path number finds the first child of its name.
    EXPECT_EQ(row.ChildUnder(child.Path()), row.Child(child.ElementBaseName())) << child.ElementBaseName();
    // Its row's and its entry's numbers find it again, among the same siblings.
    const RowNode again = RowNode::AtEntry(child.RowSet(), child.RowIndex(), child.EntryIndex());
    EXPECT_EQ(again, child) << child.ElementBaseName();
    EXPECT_EQ(again.NextSibling(), child.NextSibling()) << child.ElementBaseName();
  }
  ASSERT_EQ(domChildren.size(), rowChildren.size());
  for (size_t at = 0; at < domChildren.size(); ++at)
    ExpectSameElement(domChildren[at], rowChildren[at], where + "/" + std::string(domChildren[at].ElementBaseName()));
}

TEST(RowNodeTest, WalksEveryRowAsTheDomWalksItsElement) {
  const std::vector<std::string> cases = {
      // Plain values, an empty element, a reference with its two children.
      R"(<CustomerRet><ListID>10-1</ListID><Name>Abe</Name><Notes/><Phone></Phone>)"
      R"(<ParentRef><ListID>9-1</ListID><FullName>Top</FullName></ParentRef><Sublevel>1</Sublevel></CustomerRet>)",
      // Texts decoded: references, CDATA, a carriage return, characters past ASCII.
      R"(<CustomerRet><Name>A &amp; B &lt;c&gt;</Name><Notes><![CDATA[x <y>]]></Notes>)"
      "<Memo>one\r\ntwo</Memo><CompanyName>Caf\xC3\xA9 &#233;</CompanyName></CustomerRet>",
      // Nested aggregates and repeated lines, pretty-printed.
      "<CustomerRet>\n  <Name>Abe</Name>\n  <BillAddress>\n    <Addr1> 1 Main St </Addr1>\n"
      "    <Addr2>Suite 2</Addr2>\n  </BillAddress>\n"
      "  <ItemGroupLine><ItemRef><FullName>Bolt</FullName></ItemRef><Quantity>2</Quantity></ItemGroupLine>\n"
      "  <ItemGroupLine><ItemRef><FullName>Nut</FullName></ItemRef><Quantity>3</Quantity></ItemGroupLine>\n"
      "  <Name>Second</Name>\n</CustomerRet>",
      // A row without elements, and one whose only element is an empty aggregate.
      R"(<CustomerRet/><CustomerRet><BillAddress><Addr1/></BillAddress></CustomerRet>)",
  };
  for (const std::string& rets : cases) {
    const std::string text = CustomerQueryAnswer(rets);
    xmldom::Document document = xmldom::Document::New();
    ASSERT_TRUE(document.LoadXml(text));
    const ResponseRows rows = ResponseRows::Read(text, RowKeyRule::ListID);
    ASSERT_FALSE(rows.ParseError().Failed()) << rows.ParseError().reason;

    const xmldom::Node answer = document.DocumentElement().Child().Child();
    size_t at = 0;
    for (const xmldom::Node& ret : answer.ChildElements()) {
      ASSERT_LT(at, rows.Rows().size());
      const RowNode row = RowNode::OfRow(rows, rows.Rows()[at++]);
      ExpectSameElement(ret, row, rets.substr(0, 40));
      // Written out and loaded again, the row is the same element to a reader.
      xmldom::Document written = xmldom::Document::New();
      ASSERT_TRUE(written.LoadXml(row.Xml())) << row.Xml();
      ExpectSameElement(written.DocumentElement(), row, "written " + rets.substr(0, 40), false);
    }
    EXPECT_EQ(at, rows.Rows().size());
  }
}

TEST(RowNodeTest, StepsByNameAndNothingInNothingOut) {
  const ResponseRows rows = ResponseRows::Read(
      CustomerQueryAnswer("<CustomerRet><Name>Abe</Name><Line><Qty>1</Qty></Line><Memo>m</Memo><Line><Qty>2</Qty></Line>"
             "</CustomerRet>"),
      RowKeyRule::ListID);
  const RowNode ret = RowNode::OfRow(rows, rows.Rows()[0]);

  // A step by name passes over the elements nested in a sibling.
  const RowNode first = ret.Child("Line");
  EXPECT_EQ(first.ChildText("Qty"), "1");
  const RowNode second = first.NextElement("Line");
  EXPECT_EQ(second.ChildText("Qty"), "2");
  EXPECT_FALSE(second.NextElement("Line"));
  EXPECT_EQ(first.NextElement().ElementBaseName(), "Memo");
  EXPECT_EQ(ret.Text(), "Abe 1 m 2");
  // The last row of its answer has no next element.
  EXPECT_FALSE(ret.NextElement());

  const RowNode nothing;
  EXPECT_TRUE(nothing.IsNull());
  EXPECT_FALSE(nothing.Child());
  EXPECT_FALSE(nothing.NextElement("Line"));
  EXPECT_EQ(nothing.Text(), "");
  EXPECT_EQ(nothing.ChildText("Name"), "");
  EXPECT_EQ(nothing.Xml(), "");
  EXPECT_EQ(nothing.ChildElements().begin(), nothing.ChildElements().end());
  EXPECT_FALSE(ret.Child("Missing"));
  // A path number below another element's names no child of the row.
  EXPECT_FALSE(ret.ChildUnder(first.Child("Qty").Path()));
  EXPECT_EQ(first.ChildUnder(first.Child("Qty").Path()).Text(), "1");
  EXPECT_EQ(ret.ChildText("Missing"), "");
  EXPECT_EQ(ret.Child("Name"), ret.Child());
  EXPECT_EQ(first.Xml(), "<Line><Qty>1</Qty></Line>");
  // No element stands at an entry past its row's, nor below a row past the rows.
  const auto lastRow = static_cast<uint32_t>(rows.Rows().size() - 1);
  EXPECT_FALSE(RowNode::AtEntry(rows, lastRow, rows.Rows().back().endEntry));
  EXPECT_FALSE(RowNode::AtEntry(rows, lastRow + 1, rows.Rows().back().firstEntry));
}

// A child looked for after another is found after it first, then from the
// row's start: the element of that path that stands next, wrapping round,
// whatever the child it starts from; a path the row lacks finds nothing.
TEST(RowNodeTest, AChildLookedForAfterAnotherIsTheNextOfItsPathWrappingRound) {
  const ResponseRows rows = ResponseRows::Read(
      CustomerQueryAnswer("<CustomerRet><Name>Abe</Name><Line><Qty>1</Qty><Memo>in</Memo></Line><Memo>m</Memo>"
                          "<Line><Qty>2</Qty></Line></CustomerRet>"),
      RowKeyRule::ListID);
  const RowNode ret = RowNode::OfRow(rows, rows.Rows()[0]);
  const RowNode name = ret.Child("Name");
  const RowNode firstLine = ret.Child("Line");
  const RowNode memo = ret.Child("Memo");
  const RowNode secondLine = memo.NextElement("Line");
  const struct {
    const char* what;
    RowNode after;
    RowNode wanted;
    RowNode found;
  } cases[] = {
      {"a line from the start", {}, firstLine, firstLine},
      {"a line after the name", name, firstLine, firstLine},
      {"a line after the first", firstLine, firstLine, secondLine},
      {"a line after the memo", memo, firstLine, secondLine},
      {"a line after the last", secondLine, firstLine, firstLine},
      {"the name after the last line", secondLine, name, name},
      {"the memo after its nested namesake's line", firstLine, memo, memo},
      {"the name after itself", name, name, name},
  };
  for (const auto& c : cases) EXPECT_EQ(ret.ChildUnder(c.wanted.Path(), c.after), c.found) << c.what;
  EXPECT_FALSE(ret.ChildUnder(firstLine.Child("Qty").Path(), memo));
}

// A converted value needs the element's text, not a copy of it: an element
// without child elements gives a view of the row set's own text, one with
// children the joined text that Text() gives, made in the scratch string.
TEST(RowNodeTest, GivesALeafsTextWhereItStandsAndAnAggregatesJoined) {
  const std::string answer = CustomerQueryAnswer(
      "<CustomerRet><Balance>12.50</Balance><ParentRef><ListID>9</ListID><FullName>Top</FullName></ParentRef>"
      "</CustomerRet>");
  const ResponseRows rows = ResponseRows::Read(answer, RowKeyRule::ListID);
  std::string scratch;
  const RowNode row = RowNode::OfRow(rows, rows.Rows()[0]);
  const std::string_view balance = row.Child("Balance").TextIn(scratch);
  EXPECT_EQ(balance, "12.50");
  EXPECT_TRUE(scratch.empty());
  EXPECT_EQ(balance.data(), rows.Text(rows.EntriesOf(rows.Rows()[0])[0]).data());
  EXPECT_EQ(row.Child("ParentRef").TextIn(scratch), "9 Top");
  EXPECT_EQ(scratch, "9 Top");
}

}  // namespace
}  // namespace pellamor
