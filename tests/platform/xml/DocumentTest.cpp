/*
 * Loads short XML texts into a Document and checks what the DOM reports back: nodes and names,
 * joined text, written XML, parse faults, lifetime, navigation and attributes. Most tests take the
 * same path, from a literal through Parsed or LoadXml to the root element, and compare what is
 * read there with an expected string. Tests of bad input call LoadXml themselves, because Parsed
 * records a failure when the text does not load. Expected values are exact, so a change to
 * whitespace, escaping or offset rules shows up here.
 */
#include "platform/xml/Dom.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/automation/ComError.h"
#include "tests/platform/xml/DomTestSupport.h"

namespace pellamor::xmldom {
namespace {

using test_support::Parsed;

// The Document is a temporary that is gone when this returns, so the callers rely on a Node
// keeping its tree alive by itself.
Node RootOf(std::string_view text) { return Parsed(text).DocumentElement(); }

std::vector<std::string> NamesOf(const NodeList& list) {
  std::vector<std::string> names;
  for (int32_t i = 0; i < list.Length(); ++i) names.push_back(list.Item(i).NodeName());
  return names;
}

// ---- What the tree holds

TEST(DocumentTest, KeepsTheDeclarationAsFirstChild) {
  // The CR LF after the declaration makes no node, which is why the declaration's next sibling is
  // the root element.
  const Document document = Parsed("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<FWXML/>");

  const Node declaration = document.FirstChild();
  EXPECT_EQ(declaration.NodeType(), DomNodeType::ProcessingInstruction);
  EXPECT_EQ(declaration.NodeName(), "xml");
  EXPECT_EQ(declaration.Text(), "version=\"1.0\" encoding=\"UTF-8\"");
  EXPECT_EQ(declaration.Attributes().GetNamedItem("version").Text(), "1.0");
  EXPECT_EQ(declaration.NextSibling(), document.DocumentElement());
  EXPECT_EQ(NamesOf(document.ChildNodes()), (std::vector<std::string>{"xml", "FWXML"}));
}

TEST(DocumentTest, NamesAndTypesEveryKindOfNode) {
  const Document document = Parsed(
      "<?xml version=\"1.0\"?><!DOCTYPE fw:Root SYSTEM \"r.dtd\"><!--note-->"
      "<fw:Root><?tool run?>text<![CDATA[data]]></fw:Root>");
  const Node root = document.DocumentElement();
  struct Case {
    Node node;
    DomNodeType type;
    const char* name;
    const char* baseName;
  };
  // A base name is the part after the prefix, so "fw:Root" gives "Root" for the element and the
  // DOCTYPE alike. Kinds whose name starts with "#" have an empty one.
  const Case cases[] = {
      {document.AsNode(), DomNodeType::Document, "#document", ""},
      {document.ChildNodes().Item(0), DomNodeType::ProcessingInstruction, "xml", "xml"},
      {document.ChildNodes().Item(1), DomNodeType::DocumentType, "fw:Root", "Root"},
      {document.ChildNodes().Item(2), DomNodeType::Comment, "#comment", ""},
      {root, DomNodeType::Element, "fw:Root", "Root"},
      {root.ChildNodes().Item(0), DomNodeType::ProcessingInstruction, "tool", "tool"},
      {root.ChildNodes().Item(1), DomNodeType::Text, "#text", ""},
      {root.ChildNodes().Item(2), DomNodeType::CData, "#cdata-section", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.node.NodeType(), c.type);
    EXPECT_EQ(c.node.NodeName(), c.name);
    EXPECT_EQ(c.node.BaseName(), c.baseName);
  }
  EXPECT_EQ(document.ChildNodes().Length(), 4);
}

TEST(DocumentTest, DropsWhitespaceOnlyTextButKeepsCDataAndPaddedText) {
  const Node root = RootOf(
      "<Ret>\n  <Blank> \t </Blank>\n  <Padded>  x  </Padded>\n"
      "  <Cdata><![CDATA[ ]]></Cdata>\n</Ret>");

  // Five runs of whitespace disappear here: the four between the elements and the one inside
  // Blank, which is left without children. Whitespace next to other characters stays, and so does
  // a CDATA section that holds one space.
  EXPECT_EQ(NamesOf(root.ChildNodes()), (std::vector<std::string>{"Blank", "Padded", "Cdata"}));
  EXPECT_FALSE(root.FirstChild().HasChildNodes());
  EXPECT_EQ(root.ChildNodes().Item(1).Text(), "  x  ");
  EXPECT_EQ(root.LastChild().FirstChild().NodeType(), DomNodeType::CData);
  EXPECT_EQ(root.LastChild().Text(), " ");
}

// ---- Text

TEST(DocumentTest, TextReadsAsTheDomGivesIt) {
  struct Case {
    const char* xml;
    const char* text;
  };
  // Texts of separate elements are joined by one space, and whitespace at the joints and outer
  // ends goes: " one ", " two " and "three" give "one two three", with nothing added for Empty.
  // Text and CDATA side by side join without a space, comments are left out, and an element with a
  // single text keeps its padding.
  const Case cases[] = {
      {"<CustomerRef><ListID>80000001-1</ListID><FullName>A</FullName></CustomerRef>",
       "80000001-1 A"},
      {"<Name>  padded  </Name>", "  padded  "},
      {"<Name/>", ""},
      {"<Note>caf&#233; &amp; &lt;tea&gt; &#x20AC;</Note>", "caf\xC3\xA9 & <tea> \xE2\x82\xAC"},
      {"<Note>a<![CDATA[<b>]]>c</Note>", "a<b>c"},
      {"<Note>a<!--hidden-->b</Note>", "ab"},
      {"<Addr> one <Line> two </Line>three<Empty/></Addr>", "one two three"},
      {"<Addr><Line>1\n2</Line><Line><![CDATA[ 3 ]]></Line></Addr>", "1\n2 3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xml);
    const Node root = RootOf(c.xml);
    EXPECT_EQ(root.Text(), c.text);
    EXPECT_EQ(root.NodeTypedValue(), c.text);
    // Declared outside the expectation because the returned view may point into it.
    std::string buffer;
    EXPECT_EQ(root.Text(buffer), c.text);
  }
}

// An element's one text is read in place; any other text is made in the
// buffer, which a later read may reuse.
TEST(DocumentTest, TextAsAViewReadsAnElementsOneTextInPlace) {
  const Document document = Parsed("<a><b> x </b><c>y<d>z</d></c><e/><!--n--></a>");
  const Node root = document.DocumentElement();
  std::string buffer;
  const std::string_view sole = root.Child("b").Text(buffer);
  EXPECT_EQ(sole, " x ");
  // An untouched buffer is the proof that the text was not copied into it.
  EXPECT_TRUE(buffer.empty());
  // The element c holds a text and a child element, so its text has to be put together, and the
  // buffer is where that happens.
  EXPECT_EQ(root.Child("c").Text(buffer), "y z");
  EXPECT_EQ(buffer, "y z");
  EXPECT_EQ(root.Child("e").Text(buffer), "");
  EXPECT_EQ(root.LastChild().Text(buffer), "n");
  EXPECT_EQ(document.AsNode().Text(buffer), "x y z");
  // The reads in between have rewritten the buffer, yet this view still holds, since it points at
  // the tree's own text.
  EXPECT_EQ(sole, " x ");
}

TEST(DocumentTest, TextOfTheDocumentAndOfLeafNodes) {
  const Document document = Parsed("<a><!-- c --><b> x </b><c>y</c></a>");
  const Node b = document.DocumentElement().ChildNodes().Item(1);

  // The same text node counts as "x" when the whole document is read and as " x " when read alone.
  // Likewise the comment adds nothing to the document's text but gives its own content when asked
  // directly.
  EXPECT_EQ(document.AsNode().Text(), "x y");
  EXPECT_EQ(b.FirstChild().Text(), " x ");
  EXPECT_EQ(document.DocumentElement().FirstChild().Text(), " c ");
}

// ---- Xml

TEST(DocumentTest, XmlWritesNodesBackWithoutAddedWhitespace) {
  struct Case {
    const char* xml;
    const char* written;
  };
  // Escaping depends on the place. An attribute value escapes the double quote, the ampersand and
  // "<" but leaves ">" bare, while element text escapes ">" and leaves both quotes bare.
  // Attributes keep their order and come out in double quotes, and an element without content is
  // written in the short form.
  const Case cases[] = {
      {"<a y='2' x=\"1\"/>", "<a y=\"2\" x=\"1\"/>"},
      {"<a t='say \"hi\" &amp; &lt;go&gt;'/>", "<a t=\"say &quot;hi&quot; &amp; &lt;go>\"/>"},
      {"<a>1 &lt; 2 &amp;&gt; \"q\" 'r'</a>", "<a>1 &lt; 2 &amp;&gt; \"q\" 'r'</a>"},
      {"<a>\n  <b></b>\n</a>", "<a><b/></a>"},
      {"<a>caf&#233;</a>", "<a>caf\xC3\xA9</a>"},
      {"<a><![CDATA[<x>&]]><!--c--><?p d?><?q?></a>",
       "<a><![CDATA[<x>&]]><!--c--><?p d?><?q?></a>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xml);
    EXPECT_EQ(RootOf(c.xml).Xml(), c.written);
  }
}

TEST(DocumentTest, XmlOfTheDocumentAndOfATextNode) {
  const Document document =
      Parsed("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE r>\n<r>a&amp;b</r>\n");

  EXPECT_EQ(document.Xml(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?><!DOCTYPE r><r>a&amp;b</r>");
  EXPECT_EQ(document.DocumentElement().FirstChild().Xml(), "a&amp;b");
}

// ---- Loading

TEST(DocumentTest, MalformedTextLeavesNoNodesAndSaysWhy) {
  // Besides broken tags this covers texts whose parts are sound but wrongly arranged: no root
  // element, two of them, or a declaration or DOCTYPE after the root.
  const char* texts[] = {
      "<a><b></a>",
      "",
      "<a>",
      "<a x=1/>",
      "<?xml version=\"1.0\"?>",
      "<a/><b/>",
      "<a/><?xml version=\"1.0\"?>",
      "<a/><!DOCTYPE a>",
  };
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    Document document = Document::New();
    EXPECT_FALSE(document.LoadXml(text));
    EXPECT_FALSE(document.HasChildNodes());
    EXPECT_TRUE(document.DocumentElement().IsNull());
    EXPECT_TRUE(document.ParseError().Failed());
    EXPECT_FALSE(document.ParseError().reason.empty());
  }
}

TEST(DocumentTest, ParseErrorOffsetCountsCharacters) {
  Document document = Document::New();
  ASSERT_FALSE(document.LoadXml("<a>\xC3\xA9\xC3\xA9</b>"));

  // The three characters of "<a>", two accented letters, "<" and "/" come before the "b", so it
  // stands at 7. Counted in bytes it would be 9, as each of those letters takes two.
  EXPECT_EQ(document.ParseError().reason, "Start-end tags mismatch");
  EXPECT_EQ(document.ParseError().offset, 7);  // at the "b" of "</b>", five bytes later
}

// References are decoded in text and attribute values, by the parser's
// rules, but one to a character that no XML document may hold (a C0 control
// other than tab, line feed and carriage return, a surrogate, U+FFFE, U+FFFF,
// anything past U+10FFFF) is a fault, at the reference.
TEST(DocumentTest, AReferenceToACharacterXmlDoesNotAllowIsAFaultWhereItStands) {
  // An offset is the count of characters before the "&": in the comment case 3 for "<a>", 10 for
  // the comment and 3 for "<b>" make 16. An accented letter counts once, hence 4 in the third
  // case. 1114112 is 0x110000, one past the highest character.
  const struct {
    const char* text;
    int32_t offset;  // of the reference, in characters
  } faults[] = {
      {"<a>cut&#0;off</a>", 6},
      {"<a x='&#x00;'/>", 6},
      {"<a>\xC3\xA9&#000;</a>", 4},
      {"<a><!-- x --><b>&#0;</b></a>", 16},
      {"<a>&#1;</a>", 3},
      {"<a>&#x1F;</a>", 3},
      {"<a>&#xD800;</a>", 3},
      {"<a>&#xDFFF;</a>", 3},
      {"<a>&#xFFFE;</a>", 3},
      {"<a>&#1114112;</a>", 3},
      {"<a>&#4294967361;</a>", 3},  // 'A' if the number wrapped at 32 bits
      {"<a>&#x10000000000041;</a>", 3},
      {"<a>\r\n&amp;&bogus;&#0;</a>", 17},  // the CR LF read as one LF
      {"<a x='1' y='\r\n&#8;'/>", 14},
      {"<?xml version='&#0;'?><a/>", 15},
      {"<a><b/>x&#0;<c/></a>", 8},
  };
  for (const auto& fault : faults) {
    SCOPED_TRACE(fault.text);
    Document document = Document::New();
    EXPECT_FALSE(document.LoadXml(fault.text));
    EXPECT_FALSE(document.HasChildNodes());
    EXPECT_EQ(document.ParseError().reason, "Invalid character reference");
    EXPECT_EQ(document.ParseError().offset, fault.offset);
  }
  // What does not have the exact form of a reference stays as typed: a capital X, an unknown name,
  // a missing semicolon or no digits. CDATA, comments and processing instructions hold no
  // references at all. Decoding runs once, so "&#38;#0;" becomes "&#0;" and is not read again as a
  // reference.
  const struct {
    const char* text;
    const char* value;  // the document element's text, then its attribute x
  } readable[] = {
      {"<a>&#9;&#10;&#13;&#x20;</a>", "\t\n\r "},
      {"<a>&#xD7FF;&#xE000;&#xFFFD;&#x10000;&#x10FFFF;</a>", "\uD7FF\uE000\uFFFD\U00010000\U0010FFFF"},
      {"<a>&#0000065;&#x0041;&lt;&gt;&amp;&quot;&apos;</a>", "AA<>&\"'"},
      {"<a>&#X41;&bogus;&amp &#12a;&#;&#x;&#0x;&</a>", "&#X41;&bogus;&amp &#12a;&#;&#x;&#0x;&"},
      {"<a><![CDATA[&#0;]]></a>", "&#0;"},
      {"<a><!-- &#0; --><?p &#0;?>&#38;#0;</a>", "&#0;"},
      {"<a x='&#10;&#0x;&amp;'/>", "\n&#0x;&"},
  };
  for (const auto& text : readable) {
    SCOPED_TRACE(text.text);
    Document document = Document::New();
    ASSERT_TRUE(document.LoadXml(text.text)) << document.ParseError().reason;
    const Node root = document.DocumentElement();
    // The case that tests an attribute has an empty root, so the value is taken from x there.
    EXPECT_EQ(root.HasChildNodes() ? root.Text() : root.GetAttribute("x"), text.value);
  }
}

// A long text is searched for such references as it is copied for the
// parser, a piece at a time: one that straddles two pieces is found too.
TEST(DocumentTest, AReferenceToACharacterXmlDoesNotAllowIsFoundWhereverALongTextHoldsIt) {
  constexpr size_t kPiece = 32 << 10;
  for (const std::string reference : {"&#0;", "&#x0000000000;"}) {
    // For the four characters of "&#0;" this runs from 32764, where the reference ends exactly at
    // the piece's end, through 32765 to 32767, where it is split, to 32769, where it lies wholly
    // in the next piece.
    for (size_t before = kPiece - reference.size(); before <= kPiece + 1; ++before) {
      // The three characters of "<a>" are part of the count, so the reference starts at exactly
      // this offset.
      const std::string text = "<a>" + std::string(before - 3, 'x') + reference + "</a>";
      SCOPED_TRACE(before);
      Document document = Document::New();
      EXPECT_FALSE(document.LoadXml(text));
      EXPECT_EQ(document.ParseError().reason, "Invalid character reference");
      EXPECT_EQ(document.ParseError().offset, static_cast<int32_t>(before));
    }
  }
}

TEST(DocumentTest, SuccessfulLoadClearsTheParseError) {
  Document document = Document::New();
  ASSERT_FALSE(document.LoadXml("<a>"));
  ASSERT_TRUE(document.LoadXml("<a/>"));

  EXPECT_FALSE(document.ParseError().Failed());
  EXPECT_EQ(document.ParseError().offset, 0);
}

TEST(DocumentTest, ReadsUtf8WhateverTheDeclarationSays) {
  // Read as ISO-8859-1 the two bytes would be two characters, and the text would come back as four
  // bytes of UTF-8.
  const Node root = RootOf("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>\xC3\xA9</a>");

  EXPECT_EQ(root.Text(), "\xC3\xA9");
}

TEST(DocumentTest, LoadOfAMissingFileFails) {
  // The second path exists but is a directory, so it covers a path that is there and still cannot
  // be read as a file.
  for (const char* path : {"/nonexistent/response.xml", "/"}) {
    SCOPED_TRACE(path);
    // Starts with content so that the last check shows a failed Load emptying the document.
    Document document = Parsed("<a/>");
    EXPECT_FALSE(document.Load(path));
    EXPECT_NE(document.ParseError().reason.find(path), std::string::npos);
    EXPECT_FALSE(document.HasChildNodes());
  }
}

// ---- Lifetime

Node ListIdOfAFreshDocument() {
  Document document = Document::New();
  document.LoadXml("<CustomerRet><ListID>80000001-1</ListID></CustomerRet>");
  return document.DocumentElement().FirstChild();
}

TEST(DocumentTest, NodesOutliveTheirDocumentVariable) {
  const Node listId = ListIdOfAFreshDocument();

  EXPECT_EQ(listId.Text(), "80000001-1");
  // The parent is reachable too, so one node held keeps more than itself alive.
  EXPECT_EQ(listId.ParentNode().NodeName(), "CustomerRet");
}

TEST(DocumentTest, CopiesShareOneDocument) {
  Document original = Document::New();
  // Copied before the load, so the copy can see the element only if both variables refer to the
  // same document.
  const Document copy = original;
  original.LoadXml("<a/>");

  EXPECT_EQ(copy.DocumentElement(), original.DocumentElement());
}

TEST(DocumentTest, NodesOfEarlierContentStayValidAfterAReload) {
  Document document = Parsed("<first>1</first>");
  const Node first = document.DocumentElement();
  // The failed load empties the document, but the node taken before it still reads its old tree.
  ASSERT_FALSE(document.LoadXml("<broken>"));

  EXPECT_EQ(first.Xml(), "<first>1</first>");
  EXPECT_FALSE(document.HasChildNodes());
}

// ---- Navigation and attributes

TEST(DocumentTest, NavigatesAsTheDomDoes) {
  const Document document = Parsed("<r><a/><b/><c/></r>");
  const Node root = document.DocumentElement();
  const NodeList children = root.ChildNodes();

  EXPECT_EQ(children.Length(), 3);
  EXPECT_EQ(children.Item(0), root.FirstChild());
  EXPECT_EQ(children.Item(2), root.LastChild());
  EXPECT_EQ(children.Item(1).PreviousSibling(), root.FirstChild());
  EXPECT_EQ(children.Item(1).NextSibling(), root.LastChild());
  EXPECT_TRUE(children.Item(2).NextSibling().IsNull());
  EXPECT_TRUE(children.Item(3).IsNull());
  // An index past either end gives a null node and raises nothing.
  EXPECT_TRUE(children.Item(-1).IsNull());
  EXPECT_EQ(root.ParentNode().NodeType(), DomNodeType::Document);
  EXPECT_TRUE(root.ParentNode().ParentNode().IsNull());
}

TEST(DocumentTest, AttributesByNameAndPosition) {
  const Node root = RootOf("<a first=\"1\" fw:second='x &amp; y'/>");
  const AttributeList attributes = root.Attributes();

  ASSERT_EQ(attributes.Length(), 2);
  EXPECT_EQ(attributes.Item(0).NodeName(), "first");
  EXPECT_EQ(attributes.Item(1).NodeName(), "fw:second");
  EXPECT_EQ(attributes.Item(1).BaseName(), "second");
  EXPECT_EQ(attributes.Item(1).NodeValue(), "x & y");
  EXPECT_EQ(attributes.Item(1).Xml(), "fw:second=\"x &amp; y\"");
  EXPECT_EQ(attributes.Item(1).NodeType(), DomNodeType::Attribute);
  EXPECT_TRUE(attributes.Item(2).IsNull());
  EXPECT_EQ(attributes.GetNamedItem("first").Text(), "1");
  // Lookup goes by the full name with its prefix, so the base name alone finds nothing.
  EXPECT_TRUE(attributes.GetNamedItem("second").IsNull());
  EXPECT_EQ(root.GetAttribute("fw:second"), "x & y");
  // A missing attribute reads as empty text, so only HasAttribute tells it from one that is
  // present but empty.
  EXPECT_EQ(root.GetAttribute("missing"), "");
  EXPECT_TRUE(root.HasAttribute("first"));
  EXPECT_FALSE(root.HasAttribute("missing"));
}

TEST(DocumentTest, NothingRaisesError91) {
  const Node nothing;
  const Document noDocument;

  EXPECT_TRUE(nothing.IsNull());
  EXPECT_FALSE(static_cast<bool>(nothing));
  EXPECT_FALSE(static_cast<bool>(Attribute()));
  try {
    (void)nothing.Text();
    // Without this the test would pass when nothing is raised, because the number is checked only
    // in the handler.
    ADD_FAILURE() << "no error raised";
  } catch (const automation::ComError& error) {
    EXPECT_EQ(error.Number(), automation::errors::ObjectVariableNotSet);
  }
  EXPECT_THROW((void)noDocument.DocumentElement(), automation::ComError);
}

TEST(DocumentTest, DeepNestingNeedsNoDeepStack) {
  // Code that recurses once per level would need 200000 stack frames to load, write or read this
  // text.
  constexpr int depth = 200000;
  std::string text;
  for (int i = 0; i < depth; ++i) text += "<e>";
  text += "x";
  for (int i = 0; i < depth; ++i) text += "</e>";
  const Node root = RootOf(text);

  EXPECT_EQ(root.Xml(), text);
  EXPECT_EQ(root.Text(), "x");
}

}  // namespace
}  // namespace pellamor::xmldom
