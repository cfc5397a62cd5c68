#include "platform/fenwold/XmlText.h"

#include <pugixml.hpp>

namespace fenwold {
namespace {

class TextWriter final : public pugi::xml_writer {
public:
  explicit TextWriter(std::string& text) : text_(text) {}
  void write(const void* data, size_t size) override {
    text_.append(static_cast<const char*>(data), size);
  }

private:
  std::string& text_;
};

}  // namespace

std::string XmlText(const pugi::xml_node& node) {
  std::string text;
  AppendXmlText(text, node);
  return text;
}

void AppendXmlText(std::string& text, const pugi::xml_node& node) {
  TextWriter writer(text);
  node.print(writer, "", pugi::format_raw | pugi::format_no_empty_element_tags);
}

}  // namespace fenwold
