// Walking responses and save files element by element: text, comments and
// processing instructions between the elements are passed over.
#pragma once

#include "platform/xml/Dom.h"

namespace pellamor {

// The first element child of parent; nothing when there is no parent or no
// such child.
inline xmldom::Node FirstChildElement(const xmldom::Node& parent) {
  xmldom::Node child = parent ? parent.FirstChild() : xmldom::Node();
  while (child && child.NodeType() != xmldom::DomNodeType::Element) child = child.NextSibling();
  return child;
}

inline xmldom::Node NextSiblingElement(const xmldom::Node& node) {
  xmldom::Node next = node.NextSibling();
  while (next && next.NodeType() != xmldom::DomNodeType::Element) next = next.NextSibling();
  return next;
}

// Calls visit for every element child of parent, in document order.
template <class Visit> void ForEachChildElement(const xmldom::Node& parent, Visit&& visit) {
  for (xmldom::Node child = FirstChildElement(parent); child; child = NextSiblingElement(child)) visit(child);
}

// The message set of a response or save file (FWXMLMsgsRs): the first element
// under its root.
inline xmldom::Node MessagesOf(const xmldom::Document& document) {
  return FirstChildElement(document.DocumentElement());
}

// The first response of the message set; nothing when the response is shorter.
inline xmldom::Node FirstResponseElement(const xmldom::Document& response) {
  return FirstChildElement(MessagesOf(response));
}

}  // namespace pellamor
