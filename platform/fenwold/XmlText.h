// XML as the product writes it: no whitespace between elements, no XML
// declaration of its own, every element with a start and an end tag.
#pragma once

#include <string>

namespace pugi {
class xml_node;
}

namespace fenwold {

std::string XmlText(const pugi::xml_node& node);
// Appends the text of node to text, without copying what is there.
void AppendXmlText(std::string& text, const pugi::xml_node& node);

}  // namespace fenwold
