/*
 * Tests building and changing an XML document through the DOM classes, then writing it out. A
 * document creates nodes, AppendChild puts them into the tree and returns them, and Xml or Save
 * gives the text. Created nodes belong to their document but stay out of its output until
 * appended. SettingsDocument supplies the sample that the build and save tests compare with
 * SettingsXml.
 */
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "platform/automation/ComError.h"
#include "platform/xml/Dom.h"
#include "tests/platform/system/SystemTestSupport.h"
#include "tests/platform/xml/DomTestSupport.h"

namespace pellamor::xmldom {
namespace {

using test_support::Parsed;

// The settings writer's way: declaration, root, elements with attributes and text.
Document SettingsDocument() {
  Document document = Document::New();
  document.AppendChild(document.CreateProcessingInstruction("xml", "version=\"1.0\""));
  Node root = document.AppendChild(document.CreateElement("Settings"));
  Node item = document.CreateElement("Item");
  // The quotes here and the ampersand in the text below are given raw; escaping happens on output,
  // as the expected text shows.
  item.SetAttribute("name", "say \"hi\"");
  item.SetText("x & y");
  root.AppendChild(item);
  root.AppendChild(document.CreateElement("Empty"));
  return document;
}

// Written without line breaks or indentation, as the output adds none, and an element without
// content takes the short form.
constexpr const char* SettingsXml =
    "<?xml version=\"1.0\"?><Settings><Item name=\"say &quot;hi&quot;\">x &amp; y</Item>"
    "<Empty/></Settings>";

TEST(DocumentBuildTest, BuildsADocument) {
  const Document document = SettingsDocument();

  EXPECT_EQ(document.Xml(), SettingsXml);
  EXPECT_EQ(document.DocumentElement().NodeName(), "Settings");
  EXPECT_EQ(document.FirstChild().NodeType(), DomNodeType::ProcessingInstruction);
}

TEST(DocumentBuildTest, CreatedNodesSitNowhereUntilAppended) {
  Document document = Document::New();
  const Node root = document.AppendChild(document.CreateElement("Root"));
  const Node waiting = document.CreateElement("Waiting");
  document.CreateElement("AlsoWaiting");

  EXPECT_TRUE(waiting.ParentNode().IsNull());
  // Another element is created after this one, yet the two do not become siblings.
  EXPECT_TRUE(waiting.NextSibling().IsNull());
  EXPECT_EQ(document.ChildNodes().Length(), 1);
  EXPECT_EQ(document.LastChild(), root);
  EXPECT_TRUE(root.NextSibling().IsNull());
  EXPECT_EQ(document.Xml(), "<Root/>");
}

TEST(DocumentBuildTest, ChangesAfterAppendingShowInTheTree) {
  Document document = Document::New();
  Node root = document.AppendChild(document.CreateElement("Root"));
  Node value = root.AppendChild(document.CreateElement("Value"));
  value.SetText("1");
  value.SetAttribute("kind", "old");
  value.SetAttribute("kind", "new");
  value.SetText("2");
  // SetText on the element replaces its content rather than adding to it, so its first child is
  // the single text node "2", which is then changed itself.
  value.FirstChild().SetText("3");

  EXPECT_EQ(document.Xml(), "<Root><Value kind=\"new\">3</Value></Root>");
}

TEST(DocumentBuildTest, LoadingDropsNodesWaitingToBeAppended) {
  Document document = Document::New();
  document.CreateElement("Dropped");
  ASSERT_TRUE(document.LoadXml("<a/>"));
  // A node created after the load can be appended as usual, and it lands behind the root element.
  document.AppendChild(document.CreateProcessingInstruction("tool", "run"));

  EXPECT_EQ(document.Xml(), "<a/><?tool run?>");
}

TEST(DocumentBuildTest, AppendingMovesANode) {
  Document document = Parsed("<r><a><x/></a><b/></r>");
  const Node root = document.DocumentElement();
  Node b = root.LastChild();
  // The node leaves its old parent without a separate removal, so "a" ends up empty and x appears
  // once.
  b.AppendChild(root.FirstChild().FirstChild());

  EXPECT_EQ(root.Xml(), "<r><a/><b><x/></b></r>");
}

TEST(DocumentBuildTest, RefusesWhatTheDomRefuses) {
  Document document = Document::New();
  Node outer = document.CreateElement("Outer");
  Node inner = outer.AppendChild(document.CreateElement("Inner"));
  Document other = Document::New();
  Node text = Parsed("<a>t</a>").DocumentElement().FirstChild();

  // Takes the action as a callable, so that one refused call does not stop the cases after it. An
  // action that raises nothing is a failure too.
  const auto raisesError5 = [](auto action) {
    try {
      action();
      ADD_FAILURE() << "no error raised";
    } catch (const automation::ComError& error) {
      EXPECT_EQ(error.Number(), automation::errors::InvalidProcedureCall);
    }
  };
  // In order: an ancestor under its own descendant, a node of another document, a document as a
  // child, a child under a text node, an attribute on a text node, and text on a document.
  raisesError5([&] { inner.AppendChild(outer); });
  raisesError5([&] { outer.AppendChild(other.CreateElement("Foreign")); });
  raisesError5([&] { outer.AppendChild(document.AsNode()); });
  raisesError5([&] { text.AppendChild(text); });
  raisesError5([&] { text.SetAttribute("a", "b"); });
  raisesError5([&] { document.AsNode().SetText("x"); });
}

TEST(DocumentBuildTest, SavesWhatLoadReads) {
  const winsys::test_support::TemporaryFolder temp;
  const std::string path = (temp.Path() / "settings.xml").string();
  ASSERT_TRUE(SettingsDocument().Save(path));

  std::ifstream file(path, std::ios::binary);
  // The bytes on disk are compared first, so a writer and a loader that share the same mistake
  // cannot hide it from each other.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), SettingsXml);
  Document loaded = Document::New();
  ASSERT_TRUE(loaded.Load(path));
  EXPECT_EQ(loaded.Xml(), SettingsXml);
}

TEST(DocumentBuildTest, SaveToAMissingFolderFails) {
  // Save reports failure through its result and raises no error.
  EXPECT_FALSE(SettingsDocument().Save("/nonexistent/settings.xml"));
}

}  // namespace
}  // namespace pellamor::xmldom
