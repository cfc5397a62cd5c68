// Walking responses and save files element by element: text, comments and
// processing instructions between the elements are passed over. The steps
// are the DOM's own element steps; these name the two places every response
// is read from.
#pragma once

#include <string>

#include "platform/xml/Dom.h"

namespace pellamor {

// The message set of a response or save file (FWXMLMsgsRs): the first element
// under its root; Nothing for a document without one.
inline xmldom::Node MessagesOf(const xmldom::Document& document) {
  return document ? document.DocumentElement().Child() : xmldom::Node();
}

// The first response of the message set; Nothing when the response is shorter.
inline xmldom::Node FirstResponseElement(const xmldom::Document& response) {
  return MessagesOf(response).Child();
}

// Why the DOM refused a text, as an unreadable response's error says it: the
// parser's reason and the character where it found the fault.
inline std::string RefusalOf(const xmldom::ParseErrorInfo& fault) {
  return fault.reason + " at character " + std::to_string(fault.offset);
}

}  // namespace pellamor
