// Element text for XML that we write as text ourselves, in the form that
// Document::LoadXml gives back unchanged.
#pragma once

#include <string>
#include <string_view>

namespace xmldom {

// text as the content of an element: "&", "<" and ">" as entity references;
// carriage returns as character references, because parsing turns line ends
// into line feeds; and a text of white space alone wholly as character
// references, because parsing drops white space standing alone between tags.
std::string CharacterData(std::string_view text);

}  // namespace xmldom
