// What the product checks of a request text beyond what its parser checks.
// The parser takes bytes that are not UTF-8, characters and references that
// XML does not allow, undeclared entities and repeated attributes without a
// word, and would keep them in the company file; the product refuses such a
// request whole, as one that is not well-formed.
#pragma once

#include <pugixml.hpp>

#include <string_view>

#include "platform/automation/Export.h"

namespace pellamor::fenwold {

// The most elements a request nests inside one another. The deepest request
// of the product's own messages nests fewer than a dozen.
inline constexpr unsigned kDeepestNesting = 100;

// Refuses text that is not UTF-8, holds a character that XML 1.0 does not
// allow (as itself or as a reference), or refers to an entity other than the
// five that XML defines.
PELLAMOR_API void RequireXmlText(std::string_view text);

// Refuses a parsed request nested deeper than kDeepestNesting or with an
// attribute given twice on one element, and reads the references to
// Windows-1252 codes as the characters clients meant. Walks without
// recursion, so no request can exhaust the stack.
PELLAMOR_API void CheckAndDecodeRequest(pugi::xml_document& doc);

}  // namespace pellamor::fenwold
