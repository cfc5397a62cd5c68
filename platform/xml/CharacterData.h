// Element text for XML that we write as text ourselves, in the form that
// Document::LoadXml gives back unchanged.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/automation/Export.h"

namespace pellamor::xmldom {

// text as the content of an element: "&", "<" and ">" as entity references;
// carriage returns as character references, because parsing turns line ends
// into line feeds; and a text of white space alone wholly as character
// references, because parsing drops white space standing alone between tags.
PELLAMOR_API std::string CharacterData(std::string_view text);

// The characters of XML character data taken from a text as it stands: the
// five predefined entities and every character reference become their
// characters, references 128 to 159 as the Windows-1252 codes that the
// product means by them; anything else, a malformed reference included,
// stays as it is. Nothing when a reference names a character that XML does
// not allow ("&#0;"), which makes the text unreadable, as it does for the
// DOM. For readers that scan a response's text without a DOM.
PELLAMOR_API std::optional<std::string> DecodeCharacterData(std::string_view text);

}  // namespace pellamor::xmldom
