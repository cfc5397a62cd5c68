// Character and entity references as the DOM's readers decode them.
//
// The rules are pugixml's, whose tree the DOM keeps: the five predefined
// entities, decimal "&#233;" and hexadecimal "&#xE9;" (lower-case x)
// character references; an "&" that begins none of these ("&bogus;", "&#;",
// "&#12a;") stands as it is. One rule is this system's own: a reference to a
// character that no XML document may hold ("&#0;", "&#x1F;", "&#xD800;",
// "&#1114112;") is a fault, where pugixml would write the character's bytes
// (a NUL that silently ends the text, a surrogate that is not UTF-8).
#pragma once

#include <cstddef>
#include <string_view>

#include "platform/automation/Export.h"

namespace pellamor::xmldom {

// Whether XML 1.0 lets a document hold the character: tab, line feed,
// carriage return, and U+0020 on, but for the surrogates, U+FFFE and U+FFFF.
PELLAMOR_API bool IsXmlCharacter(char32_t c) noexcept;

// The reference a text starts with.
struct Reference {
  size_t length = 0;       // the characters it takes; 0: the "&" begins no reference
  char32_t character = 0;  // what it names; past U+10FFFF, 0x110000 whatever the number
};

// Reads the reference that `rest` ("&...") starts with.
PELLAMOR_API Reference ReadReference(std::string_view rest) noexcept;

// Where in `text` the first reference to a character XML does not allow
// begins; npos when it holds none. With `from` and `to`, only the references
// whose "#" lies in [from, to) are looked at, read as far as they run.
PELLAMOR_API size_t FindForbiddenReference(std::string_view text, size_t from = 0,
                                           size_t to = std::string_view::npos) noexcept;

}  // namespace pellamor::xmldom
