// The XML document object model the components program against: the part of
// the MSXML 4.0 DOM they use, kept over pugixml without showing it.
//
// Documents and nodes are references, as COM objects are: copies share one
// tree, and a node keeps its tree alive after every Document that reached it
// is gone. A default-constructed Document, Node or Attribute is Nothing; any
// member but IsNull, operator bool and == raises run-time error 91 on Nothing,
// as Visual Basic does. Misuse (appending a node where it cannot go, setting
// an attribute on a text node) raises error 5.
//
// All text is UTF-8. Names mirror the DOM's: ChildNodes is childNodes, Xml is
// xml, and lists count from 0.
//
// The tree holds the nodes the DOM would show, except whitespace-only text
// between elements: the XML declaration (a ProcessingInstruction named "xml"),
// the DOCTYPE (a DocumentType node named after the root element), comments,
// processing instructions, text and CDATA sections.
//
// The library's own code walks responses and save files with the element
// steps at the end of Node (Child, ChildElements, ChildText, NextElement):
// they take Nothing and give Nothing back, and pass over every node that is
// not an element, so a walk needs no guard at each step and a comment or a
// processing instruction between the elements changes nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/automation/Export.h"

namespace pellamor::xmldom {

// The DOM's node types, with its numbers.
enum class DomNodeType : int32_t {
  Element = 1,
  Attribute = 2,
  Text = 3,
  CData = 4,
  ProcessingInstruction = 7,
  Comment = 8,
  Document = 9,
  DocumentType = 10,
};

struct Tree;       // one parsed or built document; only Dom.cpp sees inside
struct DomAccess;  // Dom.cpp's way in to the handles below

// The items of a ChildNodes or Attributes list, taken when the list was asked for.
template <class T> class HandleList {
public:
  int32_t Length() const noexcept { return static_cast<int32_t>(handles_.size()); }
  // The item at a 0-based index; Nothing outside 0 .. Length() - 1.
  T Item(int32_t index) const {
    if (index < 0 || index >= Length()) return {};
    return {tree_, handles_[static_cast<size_t>(index)]};
  }

private:
  friend struct DomAccess;
  std::shared_ptr<Tree> tree_;
  std::vector<void*> handles_;
};

// An attribute of an element (or a pseudo-attribute of the XML declaration).
class PELLAMOR_API Attribute {
public:
  Attribute() = default;

  bool IsNull() const noexcept { return handle_ == nullptr; }
  explicit operator bool() const noexcept { return handle_ != nullptr; }

  DomNodeType NodeType() const;
  std::string NodeName() const;
  std::string BaseName() const;
  std::string Text() const;
  std::string NodeValue() const;
  std::string Xml() const;  // name="value"

private:
  friend struct DomAccess;
  friend class HandleList<Attribute>;
  Attribute(std::shared_ptr<Tree> tree, void* handle) noexcept
      : tree_(std::move(tree)), handle_(handle) {}

  std::shared_ptr<Tree> tree_;
  void* handle_ = nullptr;  // pugixml's attribute
};

class PELLAMOR_API AttributeList : public HandleList<Attribute> {
public:
  // The attribute with this qualified name; Nothing when there is none.
  Attribute GetNamedItem(std::string_view name) const;
};

class Node;
using NodeList = HandleList<Node>;
class ElementRange;

class PELLAMOR_API Node {
public:
  Node() = default;

  bool IsNull() const noexcept { return handle_ == nullptr; }
  explicit operator bool() const noexcept { return handle_ != nullptr; }
  // The same node (VB's Is), not equal content.
  friend bool operator==(const Node& a, const Node& b) noexcept { return a.handle_ == b.handle_; }

  DomNodeType NodeType() const;
  // The qualified name; "#text", "#cdata-section", "#comment" or "#document"
  // for the nodes that have none.
  std::string NodeName() const;
  // The name without its prefix; empty for the nodes without a name.
  std::string BaseName() const;
  // BaseName of an element, without a copy: valid while the document holds
  // the element. Readers that look every child element up by name use it.
  std::string_view ElementBaseName() const;
  // A text, CDATA or comment node's text; a processing instruction's data.
  // An element without child elements gives its text as it stands; one with
  // child elements gives the text of every text descendant, trimmed, joined
  // by single blanks: <a><b>1</b><c> x </c></a> reads "1 x".
  std::string Text() const;
  // Text() as a view: of the document's own text where an element holds
  // one text and nothing else (most do), valid while the document holds it;
  // of `buffer`, which takes Text(), for any other node.
  std::string_view Text(std::string& buffer) const;
  // No node carries a data type here, so this is Text().
  std::string NodeTypedValue() const;
  // The node written as XML, without added whitespace.
  std::string Xml() const;

  NodeList ChildNodes() const;
  Node FirstChild() const;
  Node LastChild() const;
  Node NextSibling() const;
  Node PreviousSibling() const;
  // Nothing for the document and for a created node not yet appended.
  Node ParentNode() const;
  bool HasChildNodes() const;

  AttributeList Attributes() const;
  // The attribute's value; empty when the node has no such attribute.
  std::string GetAttribute(std::string_view name) const;
  bool HasAttribute(std::string_view name) const;

  // Moves child (of the same document) to the end of this node's children;
  // returns it.
  Node AppendChild(const Node& child);
  // Sets an element's attribute, adding it after the others when it is new.
  void SetAttribute(std::string_view name, std::string_view value);
  // An element's children become this one text (none when it is empty);
  // a text, CDATA, comment or processing instruction node takes it as its value.
  void SetText(std::string_view text);

  // ---- Element steps for the library's own walks: Nothing in, Nothing out ----

  // The first element child, with that local name when one is given.
  Node Child(std::string_view name = {}) const;
  // The next element among the siblings, with that local name when one is given.
  Node NextElement(std::string_view name = {}) const;
  // The element children in document order: for (Node ret : rs.ChildElements()).
  ElementRange ChildElements() const;
  // Text() of Child(name); empty when there is no such child.
  std::string ChildText(std::string_view name) const;

private:
  friend struct DomAccess;
  friend class HandleList<Node>;
  friend class Document;
  friend class ElementRange;
  Node(std::shared_ptr<Tree> tree, void* handle) noexcept
      : tree_(std::move(tree)), handle_(handle) {}
  // Becomes NextElement() in place: a walk keeps its tree without taking
  // it again at each step.
  void StepToNextElement();

  std::shared_ptr<Tree> tree_;
  void* handle_ = nullptr;  // pugixml's node
};

// The element children of a node, walked as they stand in the tree.
class PELLAMOR_API ElementRange {
public:
  class iterator {
  public:
    using value_type = Node;
    using difference_type = std::ptrdiff_t;

    iterator() = default;
    explicit iterator(Node at) : at_(std::move(at)) {}
    const Node& operator*() const noexcept { return at_; }
    iterator& operator++() {
      at_.StepToNextElement();
      return *this;
    }
    iterator operator++(int) {
      iterator before = *this;
      ++*this;
      return before;
    }
    friend bool operator==(const iterator& a, const iterator& b) noexcept { return a.at_ == b.at_; }

  private:
    Node at_;
  };

  explicit ElementRange(Node first) : first_(std::move(first)) {}
  iterator begin() const { return iterator(first_); }
  iterator end() const { return {}; }
  bool empty() const noexcept { return first_.IsNull(); }

private:
  Node first_;
};

// Why the last load failed: pugixml's description of the fault, and where it
// was found, in characters from the start of the text. Empty after a load
// that succeeded.
struct PELLAMOR_API ParseErrorInfo {
  std::string reason;
  int32_t offset = 0;

  bool Failed() const noexcept { return !reason.empty(); }
};

struct DocumentState;

class PELLAMOR_API Document {
public:
  Document() = default;  // Nothing
  static Document New();

  bool IsNull() const noexcept { return state_ == nullptr; }
  explicit operator bool() const noexcept { return state_ != nullptr; }

  // Parses text as UTF-8, whatever its XML declaration names. On a text that
  // is not well-formed the document is left without nodes, ParseError() says
  // why, and the result is false. Nodes of the previous content stay valid.
  bool LoadXml(std::string_view text);
  // Loads a file the same way.
  bool Load(const std::string& path);
  const ParseErrorInfo& ParseError() const;

  // The root element; Nothing when there is none.
  Node DocumentElement() const;

  // The document node itself, and the members of it the components use.
  Node AsNode() const;
  NodeList ChildNodes() const { return AsNode().ChildNodes(); }
  Node FirstChild() const { return AsNode().FirstChild(); }
  Node LastChild() const { return AsNode().LastChild(); }
  bool HasChildNodes() const { return AsNode().HasChildNodes(); }
  std::string Xml() const { return AsNode().Xml(); }
  Node AppendChild(const Node& child) { return AsNode().AppendChild(child); }

  // New nodes belong to the document but sit nowhere until appended.
  Node CreateElement(std::string_view name);
  Node CreateProcessingInstruction(std::string_view target, std::string_view data);

  // Writes Xml() to the file; false when it cannot be written.
  bool Save(const std::string& path) const;

private:
  const DocumentState& State() const;
  DocumentState& State();

  std::shared_ptr<DocumentState> state_;
};

}  // namespace pellamor::xmldom
