// What every reader of the product's responses shares: where the elements it
// does not know go, and the decoding of the entities that the builder writes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/automation/Export.h"

namespace pellamor::xmldom {
class Node;
}

namespace pellamor {

// Where the response readers hand every element they do not know. Unknown
// elements are skipped on purpose: the product adds elements in later
// versions, and a reader must not fail on them.
inline void ReportUnknownField(std::string_view /*Group*/, std::string_view /*Message*/) {}
// The same for an element known by its name alone, reported as "Unknown
// Field: " and the name: nothing is built for a report that nothing takes.
inline void ReportUnknownElement(std::string_view /*Group*/, std::string_view /*Element*/) {}

// One answer of a batch request, read by attribute name whatever the
// attributes' order: the request it answers (nothing when the attribute holds
// no number), its status (0 when it holds none), the status message, and
// whether a status other than 0 is only a warning (severity "Warn" or
// "Info"): the product did what was asked and says something about it.
struct PELLAMOR_API Answer {
  std::optional<int32_t> requestID;
  int32_t status = 0;
  std::string message;
  bool warning = false;
};
PELLAMOR_API Answer AnswerOf(const xmldom::Node& response);
// The same from the attributes' decoded texts, for readers without a DOM.
PELLAMOR_API Answer AnswerOf(std::string_view requestID, std::string_view statusCode, std::string statusMessage,
                             std::string_view statusSeverity = {});

// The product's message with everything up to and including `marker` cut
// off ("Fenwold error message: "); the whole message when the marker is not
// in it or is empty.
PELLAMOR_API std::string MessageAfter(std::string message, std::string_view marker);

// Decodes the six entities that the builder writes ("&amp;", "&lt;", "&gt;",
// "&quot;", "&apos;", "&#64;") in one pass, left to right; every other
// character, a malformed entity included, is copied as it stands.
PELLAMOR_API std::string XMLUnescape(std::string_view Text);

}  // namespace pellamor
