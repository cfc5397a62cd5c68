#include "platform/xml/Dom.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <new>
#include <optional>

#include <pugixml.hpp>

#include "platform/automation/ComError.h"
#include "platform/system/TextFile.h"
#include "platform/xml/References.h"
#include "platform/xml/Utf8.h"

namespace pellamor::xmldom {

// pugixml's document node is the DOM's. pugixml has no node outside a tree,
// so created nodes wait under the limbo, an element kept last among the
// document's children, which the DOM view below leaves out: the document's
// children stop before it, and the nodes under it have no parent or siblings.
struct Tree {
  pugi::xml_document storage;
  pugi::xml_node limbo;  // made on the first Create call

  pugi::xml_node Limbo() {
    if (!limbo) limbo = storage.append_child(pugi::node_element);
    return limbo;
  }

  pugi::xml_node Parent(pugi::xml_node node) const {
    const pugi::xml_node parent = node.parent();
    return parent == limbo ? pugi::xml_node() : parent;
  }
  pugi::xml_node FirstChild(pugi::xml_node node) const {
    const pugi::xml_node child = node.first_child();
    return child == limbo ? pugi::xml_node() : child;
  }
  pugi::xml_node LastChild(pugi::xml_node node) const {
    const pugi::xml_node child = node.last_child();
    return child == limbo ? child.previous_sibling() : child;
  }
  pugi::xml_node NextSibling(pugi::xml_node node) const {
    if (!Parent(node)) return {};
    const pugi::xml_node sibling = node.next_sibling();
    return sibling == limbo ? pugi::xml_node() : sibling;
  }
  pugi::xml_node PreviousSibling(pugi::xml_node node) const {
    return Parent(node) ? node.previous_sibling() : pugi::xml_node();
  }
  pugi::xml_node DocumentElement() const {
    const pugi::xml_node element = storage.document_element();
    return element == limbo ? pugi::xml_node() : element;
  }

  // Appends child to parent, keeping the limbo last.
  bool Append(pugi::xml_node parent, pugi::xml_node child) {
    const bool beforeLimbo = limbo && parent == storage;
    return beforeLimbo ? parent.insert_move_before(child, limbo) : parent.append_move(child);
  }
};

struct DocumentState {
  std::shared_ptr<Tree> tree = std::make_shared<Tree>();
  ParseErrorInfo error;
};

namespace {

using automation::RuntimeError;
namespace errors = automation::errors;

// pugixml's defaults (CDATA sections, entity and character references,
// attribute and line-end normalisation, whitespace-only text dropped) and
// every other kind of node the DOM keeps.
constexpr unsigned ParseOptions = pugi::parse_default | pugi::parse_declaration |
                                  pugi::parse_doctype | pugi::parse_comments | pugi::parse_pi;

constexpr std::string_view Whitespace = " \t\r\n";

DomNodeType KindOf(pugi::xml_node node) {
  switch (node.type()) {
  case pugi::node_document: return DomNodeType::Document;
  case pugi::node_pcdata: return DomNodeType::Text;
  case pugi::node_cdata: return DomNodeType::CData;
  case pugi::node_comment: return DomNodeType::Comment;
  case pugi::node_pi:
  case pugi::node_declaration: return DomNodeType::ProcessingInstruction;
  case pugi::node_doctype: return DomNodeType::DocumentType;
  default: return DomNodeType::Element;
  }
}

bool IsText(pugi::xml_node node) {
  return node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata;
}

std::string_view LocalPart(std::string_view qualifiedName) {
  const size_t colon = qualifiedName.find(':');
  return colon == std::string_view::npos ? qualifiedName : qualifiedName.substr(colon + 1);
}

std::string_view Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(Whitespace);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(Whitespace) - first + 1);
}

// Offsets are reported in characters, as the DOM counts them, not in bytes.
int32_t CharacterCount(std::string_view utf8) {
  int32_t count = 0;
  for (char byte : utf8) count += (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
  return count;
}

// A DOCTYPE's value starts with the root element's name: "FWXML SYSTEM ...".
std::string DoctypeName(std::string_view doctype) {
  return std::string(doctype.substr(0, doctype.find_first_of(" \t\r\n[")));
}

std::string NameOf(pugi::xml_node node) {
  switch (KindOf(node)) {
  case DomNodeType::Text: return "#text";
  case DomNodeType::CData: return "#cdata-section";
  case DomNodeType::Comment: return "#comment";
  case DomNodeType::Document: return "#document";
  case DomNodeType::DocumentType: return DoctypeName(node.value());
  default: return node.name();
  }
}

bool HasName(DomNodeType kind) {
  return kind == DomNodeType::Element || kind == DomNodeType::ProcessingInstruction ||
         kind == DomNodeType::DocumentType;
}

// Visits top and its descendants in document order, and each node that has
// children once more after them. Iterative, so that no nesting depth can
// exhaust the stack.
template <class Enter, class Leave>
void Walk(const Tree& tree, pugi::xml_node top, Enter enter, Leave leave) {
  pugi::xml_node node = top;
  for (;;) {
    enter(node);
    if (const pugi::xml_node child = tree.FirstChild(node)) {
      node = child;
      continue;
    }
    while (node != top && !tree.NextSibling(node)) {
      node = node.parent();
      leave(node);
    }
    if (node == top) return;
    node = tree.NextSibling(node);
  }
}

// ---- Writing XML

enum class Context { Text, AttributeValue };

const char* EntityFor(char c, Context context) {
  switch (c) {
  case '&': return "&amp;";
  case '<': return "&lt;";
  case '>': return context == Context::Text ? "&gt;" : nullptr;
  case '"': return context == Context::AttributeValue ? "&quot;" : nullptr;
  default: return nullptr;
  }
}

void WriteEscaped(std::string& out, std::string_view text, Context context) {
  size_t runStart = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (const char* entity = EntityFor(text[i], context)) {
      out.append(text.substr(runStart, i - runStart));
      out += entity;
      runStart = i + 1;
    }
  }
  out.append(text.substr(runStart));
}

void WriteAttribute(std::string& out, pugi::xml_attribute attribute) {
  out += attribute.name();
  out += "=\"";
  WriteEscaped(out, attribute.value(), Context::AttributeValue);
  out += '"';
}

void WriteAttributes(std::string& out, pugi::xml_node node) {
  for (const pugi::xml_attribute attribute : node.attributes()) {
    out += ' ';
    WriteAttribute(out, attribute);
  }
}

// pugixml keeps the XML declaration's data as attributes.
std::string ProcessingInstructionData(pugi::xml_node node) {
  if (node.type() != pugi::node_declaration) return node.value();
  std::string data;
  WriteAttributes(data, node);
  return data.empty() ? data : data.substr(1);
}

void WriteWrapped(std::string& out, const char* open, std::string_view content, const char* close) {
  out += open;
  out += content;
  out += close;
}

void WriteProcessingInstruction(std::string& out, pugi::xml_node node) {
  out += "<?";
  out += node.name();
  const std::string data = ProcessingInstructionData(node);
  if (!data.empty()) {
    out += ' ';
    out += data;
  }
  out += "?>";
}

// Writes a node whole, or an element's start tag when it has children.
void WriteOpening(std::string& out, const Tree& tree, pugi::xml_node node) {
  switch (KindOf(node)) {
  case DomNodeType::Element:
    out += '<';
    out += node.name();
    WriteAttributes(out, node);
    out += tree.FirstChild(node) ? ">" : "/>";
    return;
  case DomNodeType::Text: WriteEscaped(out, node.value(), Context::Text); return;
  case DomNodeType::CData: WriteWrapped(out, "<![CDATA[", node.value(), "]]>"); return;
  case DomNodeType::Comment: WriteWrapped(out, "<!--", node.value(), "-->"); return;
  case DomNodeType::ProcessingInstruction: WriteProcessingInstruction(out, node); return;
  case DomNodeType::DocumentType: WriteWrapped(out, "<!DOCTYPE ", node.value(), ">"); return;
  case DomNodeType::Document:
  case DomNodeType::Attribute: return;
  }
}

void WriteClosing(std::string& out, pugi::xml_node node) {
  if (KindOf(node) == DomNodeType::Element) WriteWrapped(out, "</", node.name(), ">");
}

std::string XmlOf(const Tree& tree, pugi::xml_node node) {
  std::string out;
  Walk(
      tree, node, [&](pugi::xml_node n) { WriteOpening(out, tree, n); },
      [&](pugi::xml_node n) { WriteClosing(out, n); });
  return out;
}

// ---- Text

bool HasChildElement(const Tree& tree, pugi::xml_node node) {
  for (pugi::xml_node child = tree.FirstChild(node); child; child = tree.NextSibling(child)) {
    if (child.type() == pugi::node_element) return true;
  }
  return false;
}

std::string ChildTextAsItStands(const Tree& tree, pugi::xml_node node) {
  std::string text;
  for (pugi::xml_node child = tree.FirstChild(node); child; child = tree.NextSibling(child)) {
    if (IsText(child)) text += child.value();
  }
  return text;
}

// The texts of different elements read as words: each trimmed, the empty
// ones dropped, the rest joined by single blanks.
std::string DescendantTextAsWords(const Tree& tree, pugi::xml_node node) {
  std::string text;
  const auto addWords = [&](pugi::xml_node n) {
    const std::string_view words = IsText(n) ? Trimmed(n.value()) : std::string_view();
    if (words.empty()) return;
    if (!text.empty()) text += ' ';
    text += words;
  };
  Walk(tree, node, addWords, [](pugi::xml_node) {});
  return text;
}

// Most elements hold one text and nothing else: that text, as the document
// holds it; none for any other node. Only the document's children end at
// the limbo: an element's are read as pugixml holds them.
const char* SoleText(const Tree& tree, pugi::xml_node node) {
  pugi::xml_node first;
  pugi::xml_node second;
  switch (KindOf(node)) {
  case DomNodeType::Element:
    first = node.first_child();
    second = first.next_sibling();
    break;
  case DomNodeType::Document:
    first = tree.FirstChild(node);
    if (first) second = tree.NextSibling(first);
    break;
  default:
    return nullptr;
  }
  return first && !second && IsText(first) ? first.value() : nullptr;
}

std::string TextOf(const Tree& tree, pugi::xml_node node) {
  switch (KindOf(node)) {
  case DomNodeType::Element:
  case DomNodeType::Document: {
    if (const char* sole = SoleText(tree, node)) return sole;
    return HasChildElement(tree, node) ? DescendantTextAsWords(tree, node)
                                       : ChildTextAsItStands(tree, node);
  }
  case DomNodeType::ProcessingInstruction: return ProcessingInstructionData(node);
  case DomNodeType::DocumentType: return {};
  default: return node.value();
  }
}

void ReplaceChildrenWithText(pugi::xml_node element, std::string_view text) {
  element.remove_children();
  if (!text.empty()) element.append_child(pugi::node_pcdata).set_value(text.data(), text.size());
}

struct Fault {
  const char* reason;
  ptrdiff_t offset;  // in bytes
};

// pugixml reads a few texts that are not well-formed without complaint; these
// are the ones that show in what the document holds at its top level.
std::optional<Fault> TopLevelFault(const pugi::xml_document& document) {
  bool seenElement = false;
  bool seenDoctype = false;
  for (const pugi::xml_node child : document.children()) {
    const char* reason = nullptr;
    switch (child.type()) {
    case pugi::node_declaration:
      if (child != document.first_child()) reason = "XML declaration not at the start";
      break;
    case pugi::node_doctype:
      if (seenElement || seenDoctype) reason = "DOCTYPE not alone before the document element";
      seenDoctype = true;
      break;
    case pugi::node_element:
      if (seenElement) reason = "More than one document element found";
      seenElement = true;
      break;
    default: break;
    }
    if (reason) return Fault{reason, child.offset_debug()};
  }
  return std::nullopt;
}

// A value of the parsed tree (a text's or an attribute's) with its
// references decoded, in place; where in the value a reference to a character
// XML does not allow stands, if one does.
template <class Holder>  // pugi::xml_node or pugi::xml_attribute
std::optional<size_t> DecodeValue(Holder holder, std::string& decoded) {
  const char* value = holder.value();
  const char* ampersand = std::strchr(value, '&');
  if (!ampersand) return std::nullopt;
  const std::string_view raw(value);
  decoded.assign(value, ampersand);
  for (size_t at = static_cast<size_t>(ampersand - value); at < raw.size();) {
    const size_t next = raw.find('&', at);
    if (next == std::string_view::npos) {
      decoded.append(raw.substr(at));
      break;
    }
    decoded.append(raw.substr(at, next - at));
    const Reference reference = ReadReference(raw.substr(next));
    if (reference.length == 0) {
      decoded += '&';
      at = next + 1;
      continue;
    }
    if (!IsXmlCharacter(reference.character)) return next;
    AppendUtf8(decoded, reference.character);
    at = next + reference.length;
  }
  holder.set_value(decoded.data(), decoded.size());
  return std::nullopt;
}

// The reference at `at` in a value that starts at `valueAt` in the text, as
// a fault. The parser may have shortened the value before it (a CR LF made
// one LF), but never by an "&": the reference is the value's same-numbered
// "&" in the text.
Fault ForbiddenReference(std::string_view text, ptrdiff_t valueAt, std::string_view value, size_t at) {
  size_t found = text.find('&', static_cast<size_t>(valueAt));
  for (auto before = std::count(value.begin(), value.begin() + static_cast<ptrdiff_t>(at), '&'); before > 0; --before)
    found = text.find('&', found + 1);
  return Fault{"Invalid character reference", static_cast<ptrdiff_t>(found)};
}

// The references of every text and attribute value of a tree parsed with
// references left as written, decoded; the first to a character XML does not
// allow is a fault.
std::optional<Fault> DecodeReferences(const Tree& tree, std::string_view text) {
  std::string decoded;
  std::optional<Fault> fault;
  const auto decode = [&](pugi::xml_node node) {
    if (fault) return;
    if (node.type() == pugi::node_pcdata) {
      if (const std::optional<size_t> at = DecodeValue(node, decoded))
        fault = ForbiddenReference(text, node.offset_debug(), node.value(), *at);
      return;
    }
    if (!node.first_attribute()) return;
    // Values and names lie in the one buffer the text was parsed in.
    const char* buffer = node.name() - node.offset_debug();
    for (const pugi::xml_attribute attribute : node.attributes()) {
      if (const std::optional<size_t> at = DecodeValue(attribute, decoded)) {
        fault = ForbiddenReference(text, attribute.value() - buffer, attribute.value(), *at);
        return;
      }
    }
  };
  Walk(tree, tree.storage, decode, [](pugi::xml_node) {});
  return fault;
}

// The text in a buffer of pugixml's, which it takes over, copied as
// load_buffer copies it (with a NUL after it) but piece by piece: each piece
// is searched for a reference to a character XML does not allow while the
// copy has it in the cache, so the search costs next to nothing where a pass
// of its own would read a long text from memory again.
struct CopiedText {
  char* buffer = nullptr;
  size_t size = 0;  // the NUL's included
  bool holdsForbiddenReference = false;
};

CopiedText CopyForParser(std::string_view text) {
  constexpr size_t kPiece = 32 << 10;
  CopiedText copy{static_cast<char*>(pugi::get_memory_allocation_function()(text.size() + 1)), text.size() + 1};
  if (!copy.buffer) throw std::bad_alloc();
  for (size_t at = 0; at < text.size(); at += kPiece) {
    const size_t length = std::min(kPiece, text.size() - at);
    std::memcpy(copy.buffer + at, text.data() + at, length);
    copy.holdsForbiddenReference = copy.holdsForbiddenReference ||
                                   FindForbiddenReference(text, at, at + length) != std::string_view::npos;
  }
  copy.buffer[text.size()] = '\0';
  return copy;
}

// pugixml decodes a reference to a character that no document may hold and
// says nothing: "&#0;" becomes a NUL that ends its text there, "&#xD800;"
// bytes that are not UTF-8. A text that holds no such reference anywhere
// (every response the product writes) is parsed with pugixml's decoding; one
// that does is parsed with its references left as written, and the DOM
// decodes them itself (a walk of every node, which costs more than the parse),
// where the first such reference in a text or an attribute value, not in a
// comment or a CDATA section, is a fault.
std::optional<Fault> Parse(Tree& tree, std::string_view text) {
  const CopiedText copy = CopyForParser(text);
  const bool decodeHere = copy.holdsForbiddenReference;
  const unsigned options = decodeHere ? ParseOptions & ~pugi::parse_escapes : ParseOptions;
  const pugi::xml_parse_result result =
      tree.storage.load_buffer_inplace_own(copy.buffer, copy.size, options, pugi::encoding_utf8);
  if (!result) return Fault{result.description(), result.offset};
  if (std::optional<Fault> fault = TopLevelFault(tree.storage)) return fault;
  return decodeHere ? DecodeReferences(tree, text) : std::nullopt;
}

// The current tree when nothing else holds it, so that the old content's
// memory serves the new; otherwise a new one, and the nodes still held keep
// the old.
Tree& TreeToLoadInto(std::shared_ptr<Tree>& tree) {
  if (tree.use_count() > 1) tree = std::make_shared<Tree>();
  tree->limbo = {};
  return *tree;
}

}  // namespace

// ---- Handles

// The one place that turns handles into pugixml objects and back.
struct DomAccess {
  static pugi::xml_node Live(const Node& node) {
    if (!node) throw RuntimeError(errors::ObjectVariableNotSet);
    return pugi::xml_node(static_cast<pugi::xml_node_struct*>(node.handle_));
  }
  static pugi::xml_attribute Live(const Attribute& attribute) {
    if (!attribute) throw RuntimeError(errors::ObjectVariableNotSet);
    return pugi::xml_attribute(static_cast<pugi::xml_attribute_struct*>(attribute.handle_));
  }
  static Tree& TreeOf(const Node& node) { return *node.tree_; }
  static bool SameTree(const Node& a, const Node& b) { return a.tree_ == b.tree_; }

  static Node Wrap(const std::shared_ptr<Tree>& tree, pugi::xml_node node) {
    return node ? Node(tree, node.internal_object()) : Node();
  }
  static Attribute Wrap(const std::shared_ptr<Tree>& tree, pugi::xml_attribute attribute) {
    return attribute ? Attribute(tree, attribute.internal_object()) : Attribute();
  }

  // A step through the DOM view: parent, a child or a sibling.
  static Node Step(const Node& from, pugi::xml_node (Tree::*step)(pugi::xml_node) const) {
    const pugi::xml_node node = Live(from);
    return Wrap(from.tree_, (from.tree_.get()->*step)(node));
  }

  // The first element from node on among its siblings, with that local name
  // when one is given; Nothing from Nothing.
  static pugi::xml_node FirstElementFrom(const Tree& tree, pugi::xml_node node, std::string_view name) {
    for (; node; node = tree.NextSibling(node))
      if (node.type() == pugi::node_element && (name.empty() || LocalPart(node.name()) == name)) return node;
    return {};
  }
  static Node ElementFrom(const Node& owner, pugi::xml_node node, std::string_view name) {
    return Wrap(owner.tree_, FirstElementFrom(*owner.tree_, node, name));
  }
  static Node FirstElement(const Node& parent, std::string_view name) {
    if (!parent) return {};
    return ElementFrom(parent, parent.tree_->FirstChild(Live(parent)), name);
  }
  static Node NextElement(const Node& node, std::string_view name) {
    if (!node) return {};
    return ElementFrom(node, node.tree_->NextSibling(Live(node)), name);
  }
  static void StepToNextElement(Node& node) {
    if (!node) return;
    const Tree& tree = *node.tree_;
    node.handle_ = FirstElementFrom(tree, tree.NextSibling(Live(node)), {}).internal_object();
  }

  static NodeList Children(const Node& parent) {
    const pugi::xml_node node = Live(parent);
    const Tree& tree = *parent.tree_;
    NodeList list;
    list.tree_ = parent.tree_;
    for (pugi::xml_node child = tree.FirstChild(node); child; child = tree.NextSibling(child)) {
      list.handles_.push_back(child.internal_object());
    }
    return list;
  }
  static AttributeList Attributes(const Node& owner) {
    const pugi::xml_node node = Live(owner);
    AttributeList list;
    list.tree_ = owner.tree_;
    for (const pugi::xml_attribute attribute : node.attributes()) {
      list.handles_.push_back(attribute.internal_object());
    }
    return list;
  }
  static Attribute NamedItem(const AttributeList& list, std::string_view name) {
    for (void* handle : list.handles_) {
      const pugi::xml_attribute attribute(static_cast<pugi::xml_attribute_struct*>(handle));
      if (attribute.name() == name) return Attribute(list.tree_, handle);
    }
    return {};
  }
};

// ---- Attribute

DomNodeType Attribute::NodeType() const {
  DomAccess::Live(*this);
  return DomNodeType::Attribute;
}
std::string Attribute::NodeName() const { return DomAccess::Live(*this).name(); }
std::string Attribute::BaseName() const {
  return std::string(LocalPart(DomAccess::Live(*this).name()));
}
std::string Attribute::Text() const { return DomAccess::Live(*this).value(); }
std::string Attribute::NodeValue() const { return Text(); }
std::string Attribute::Xml() const {
  std::string out;
  WriteAttribute(out, DomAccess::Live(*this));
  return out;
}

Attribute AttributeList::GetNamedItem(std::string_view name) const {
  return DomAccess::NamedItem(*this, name);
}

// ---- Node

DomNodeType Node::NodeType() const { return KindOf(DomAccess::Live(*this)); }
std::string Node::NodeName() const { return NameOf(DomAccess::Live(*this)); }

std::string Node::BaseName() const {
  const pugi::xml_node node = DomAccess::Live(*this);
  return HasName(KindOf(node)) ? std::string(LocalPart(NameOf(node))) : std::string();
}

std::string_view Node::ElementBaseName() const { return LocalPart(DomAccess::Live(*this).name()); }

std::string Node::Text() const {
  const pugi::xml_node node = DomAccess::Live(*this);
  return TextOf(DomAccess::TreeOf(*this), node);
}

std::string_view Node::Text(std::string& buffer) const {
  const pugi::xml_node node = DomAccess::Live(*this);
  const Tree& tree = DomAccess::TreeOf(*this);
  if (const char* sole = SoleText(tree, node)) return sole;
  buffer = TextOf(tree, node);
  return buffer;
}

std::string Node::NodeTypedValue() const { return Text(); }

std::string Node::Xml() const {
  const pugi::xml_node node = DomAccess::Live(*this);
  return XmlOf(DomAccess::TreeOf(*this), node);
}

NodeList Node::ChildNodes() const { return DomAccess::Children(*this); }
Node Node::FirstChild() const { return DomAccess::Step(*this, &Tree::FirstChild); }
Node Node::LastChild() const { return DomAccess::Step(*this, &Tree::LastChild); }
Node Node::NextSibling() const { return DomAccess::Step(*this, &Tree::NextSibling); }
Node Node::PreviousSibling() const { return DomAccess::Step(*this, &Tree::PreviousSibling); }
Node Node::ParentNode() const { return DomAccess::Step(*this, &Tree::Parent); }
bool Node::HasChildNodes() const { return !FirstChild().IsNull(); }

AttributeList Node::Attributes() const { return DomAccess::Attributes(*this); }

Node Node::Child(std::string_view name) const { return DomAccess::FirstElement(*this, name); }
Node Node::NextElement(std::string_view name) const { return DomAccess::NextElement(*this, name); }
void Node::StepToNextElement() { DomAccess::StepToNextElement(*this); }
ElementRange Node::ChildElements() const { return ElementRange(Child()); }

std::string Node::ChildText(std::string_view name) const {
  const Node child = Child(name);
  return child ? child.Text() : std::string();
}

std::string Node::GetAttribute(std::string_view name) const {
  return DomAccess::Live(*this).attribute(std::string(name).c_str()).value();
}

bool Node::HasAttribute(std::string_view name) const {
  return !DomAccess::Live(*this).attribute(std::string(name).c_str()).empty();
}

Node Node::AppendChild(const Node& child) {
  const pugi::xml_node parent = DomAccess::Live(*this);
  const pugi::xml_node moved = DomAccess::Live(child);
  // pugixml refuses what the DOM refuses too: a node into its own subtree,
  // the document anywhere, a child under a node that cannot have children.
  if (!DomAccess::SameTree(*this, child) || !DomAccess::TreeOf(*this).Append(parent, moved)) {
    throw RuntimeError(errors::InvalidProcedureCall);
  }
  return child;
}

void Node::SetAttribute(std::string_view name, std::string_view value) {
  pugi::xml_node element = DomAccess::Live(*this);
  if (KindOf(element) != DomNodeType::Element) throw RuntimeError(errors::InvalidProcedureCall);
  const std::string key(name);
  pugi::xml_attribute attribute = element.attribute(key.c_str());
  if (!attribute) attribute = element.append_attribute(key.c_str());
  attribute.set_value(value.data(), value.size());
}

void Node::SetText(std::string_view text) {
  pugi::xml_node node = DomAccess::Live(*this);
  if (KindOf(node) == DomNodeType::Element) {
    ReplaceChildrenWithText(node, text);
  } else if (!node.set_value(text.data(), text.size())) {
    throw RuntimeError(errors::InvalidProcedureCall);  // the document, the XML declaration
  }
}

// ---- Document

Document Document::New() {
  Document document;
  document.state_ = std::make_shared<DocumentState>();
  return document;
}

const DocumentState& Document::State() const {
  if (!state_) throw RuntimeError(errors::ObjectVariableNotSet);
  return *state_;
}

DocumentState& Document::State() {
  if (!state_) throw RuntimeError(errors::ObjectVariableNotSet);
  return *state_;
}

bool Document::LoadXml(std::string_view text) {
  DocumentState& state = State();
  Tree& tree = TreeToLoadInto(state.tree);
  const std::optional<Fault> fault = Parse(tree, text);
  if (fault) {
    tree.storage.reset();
    const ptrdiff_t offset = std::clamp<ptrdiff_t>(fault->offset, 0, std::ssize(text));
    state.error = {fault->reason, CharacterCount(text.substr(0, static_cast<size_t>(offset)))};
  } else {
    state.error = {};
  }
  return !fault;
}

bool Document::Load(const std::string& path) {
  std::string reason;
  if (const std::optional<std::string> text = winsys::TryReadTextFile(path, reason)) return LoadXml(*text);
  DocumentState& state = State();
  TreeToLoadInto(state.tree).storage.reset();
  state.error = {"File was not found: " + path + ": " + reason, 0};
  return false;
}

const ParseErrorInfo& Document::ParseError() const { return State().error; }

Node Document::DocumentElement() const {
  const std::shared_ptr<Tree>& tree = State().tree;
  return DomAccess::Wrap(tree, tree->DocumentElement());
}

Node Document::AsNode() const {
  const std::shared_ptr<Tree>& tree = State().tree;
  return DomAccess::Wrap(tree, tree->storage.root());
}

Node Document::CreateElement(std::string_view name) {
  const std::shared_ptr<Tree>& tree = State().tree;
  pugi::xml_node element = tree->Limbo().append_child(pugi::node_element);
  element.set_name(std::string(name).c_str());
  return DomAccess::Wrap(tree, element);
}

Node Document::CreateProcessingInstruction(std::string_view target, std::string_view data) {
  const std::shared_ptr<Tree>& tree = State().tree;
  pugi::xml_node instruction = tree->Limbo().append_child(pugi::node_pi);
  instruction.set_name(std::string(target).c_str());
  instruction.set_value(data.data(), data.size());
  return DomAccess::Wrap(tree, instruction);
}

bool Document::Save(const std::string& path) const {
  const std::string xml = Xml();
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(xml.data(), static_cast<std::streamsize>(xml.size()));
  return static_cast<bool>(out.flush());
}

}  // namespace pellamor::xmldom
