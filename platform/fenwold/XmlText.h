// XML as the product writes it: no whitespace between elements, no XML
// declaration of its own, every element with a start and an end tag.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/automation/Export.h"

namespace pugi {
class xml_node;
}

namespace pellamor::fenwold {

PELLAMOR_API std::string XmlText(const pugi::xml_node& node);
// Appends the text of node to text, without copying what is there.
PELLAMOR_API void AppendXmlText(std::string& text, const pugi::xml_node& node);

// Stored Ret texts that an answer takes as they stand. A list answer of many
// records would otherwise parse every stored text into the response document
// only to print it again: instead the texts go end to end into blocks of a
// fixed size (so that a long answer never moves what it holds), and the
// document holds a marker for each, which the response's text replaces by
// the stored text itself.
class PELLAMOR_API StoredTexts {
public:
  // Appends ret under parent as a marker, when its text is what parsing and
  // printing it would give, and is true; otherwise appends nothing and is
  // false, and the caller parses the text into the document as a node.
  bool Append(pugi::xml_node parent, std::string_view ret);
  // The text of node (AppendXmlText), each marker replaced by its stored text.
  void AppendXmlText(std::string& text, const pugi::xml_node& node) const;
  // The bytes of all the texts taken.
  size_t Size() const noexcept { return size_; }

private:
  std::vector<std::string> blocks_;
  size_t size_ = 0;
};

}  // namespace pellamor::fenwold
