// What every reader of the product's responses shares: where the elements it
// does not know go, and the decoding of the entities that the builder writes.
#pragma once

#include <string>
#include <string_view>

namespace pellamor {

// Where the response readers hand every element they do not know. Unknown
// elements are skipped on purpose: the product adds elements in later
// versions, and a reader must not fail on them.
inline void ReportUnknownField(std::string_view /*Group*/, std::string_view /*Message*/) {}

// Decodes the six entities that the builder writes ("&amp;", "&lt;", "&gt;",
// "&quot;", "&apos;", "&#64;") in one pass, left to right; every other
// character, a malformed entity included, is copied as it stands.
std::string XMLUnescape(std::string_view Text);

}  // namespace pellamor
