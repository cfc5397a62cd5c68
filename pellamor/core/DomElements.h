// Walking responses and save files element by element: text, comments and
// processing instructions between the elements are passed over. The steps
// are the DOM's own element steps; these name the two places every response
// is read from.
#pragma once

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

}  // namespace pellamor
