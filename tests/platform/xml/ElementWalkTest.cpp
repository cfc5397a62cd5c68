// The element steps the library walks responses with: Nothing in gives
// Nothing out, and only elements count, so comments, processing
// instructions and text between them change nothing.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/xml/Dom.h"
#include "tests/platform/xml/DomTestSupport.h"

namespace pellamor::xmldom {
namespace {

using test_support::Parsed;

// Every other kind of node the DOM keeps, before, between and after the elements.
constexpr const char* kBusy =
    "<rs><!-- first -->text<?pi data?><a>1</a><!-- between --><ns:b>2</ns:b><![CDATA[c]]><a>3</a><?pi end?></rs>";

std::vector<std::string> TextsOf(const ElementRange& elements) {
  std::vector<std::string> texts;
  for (const Node& element : elements) texts.push_back(element.Text());
  return texts;
}

TEST(ElementWalkTest, NothingGivesNothing) {
  const Node nothing;
  EXPECT_TRUE(nothing.Child().IsNull());
  EXPECT_TRUE(nothing.Child("a").IsNull());
  EXPECT_TRUE(nothing.NextElement().IsNull());
  EXPECT_TRUE(nothing.ChildElements().empty());
  EXPECT_TRUE(TextsOf(nothing.ChildElements()).empty());
  EXPECT_EQ(nothing.ChildText("a"), "");
  EXPECT_TRUE(nothing.Child().Child("a").Child().IsNull());
}

TEST(ElementWalkTest, OnlyElementsAreStepsAndNamesAreLocal) {
  const Node rs = Parsed(kBusy).DocumentElement();
  EXPECT_EQ(rs.Child().NodeName(), "a");
  EXPECT_EQ(rs.Child().NextElement().NodeName(), "ns:b");
  EXPECT_EQ(rs.Child("b").Text(), "2");
  EXPECT_EQ(rs.Child().NextElement("a").Text(), "3");
  EXPECT_TRUE(rs.Child("c").IsNull());
  EXPECT_EQ(TextsOf(rs.ChildElements()), (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_EQ(rs.ChildText("b"), "2");
  EXPECT_EQ(rs.ChildText("missing"), "");
  EXPECT_TRUE(rs.Child().Child().IsNull());  // an element that holds only text
}

TEST(ElementWalkTest, ADocumentWithoutElementsUnderItsRootHasNoSteps) {
  const Node rs = Parsed("<rs><!-- only a comment --><?pi data?>text</rs>").DocumentElement();
  EXPECT_TRUE(rs.Child().IsNull());
  EXPECT_TRUE(rs.ChildElements().empty());
  EXPECT_EQ(rs.ChildText("a"), "");
}

TEST(ElementWalkTest, TheStepsStayInsideTheirParent) {
  const Node rs = Parsed("<rs><a><x/></a><b/></rs>").DocumentElement();
  EXPECT_TRUE(rs.Child().Child().NextElement().IsNull());
  EXPECT_TRUE(rs.Child().NextElement().NextElement().IsNull());
  Document built = Document::New();
  const Node waiting = built.CreateElement("waiting");  // created, not yet appended
  EXPECT_TRUE(waiting.NextElement().IsNull());
  EXPECT_TRUE(built.AsNode().Child().IsNull());
}

}  // namespace
}  // namespace pellamor::xmldom
