#include "platform/fenwold/XmlText.h"

#include <pugixml.hpp>

#include <algorithm>
#include <array>
#include <charconv>
#include <string_view>

namespace pellamor::fenwold {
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

constexpr std::string_view kStoredMarker = "fenwold-stored";

bool IsStoredMarker(const pugi::xml_node& node) {
  return node.type() == pugi::node_pi && node.name() == kStoredMarker;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool HoldsStoredMarker(const pugi::xml_node& node) {
  return IsStoredMarker(node) || node.find_node(IsStoredMarker);
}

// The references that the printer writes in element text, which the parser
// reads back to the same character: &amp; &lt; &gt;, and a control
// character other than a tab or a line end by two digits ("&#01;").
bool IsPrintedReference(std::string_view text) {
  for (const std::string_view special : {"&amp;", "&lt;", "&gt;"})
    if (text.starts_with(special)) return true;
  if (text.size() < 5 || text[1] != '#' || text[4] != ';' || !IsDigit(text[2]) || !IsDigit(text[3])) return false;
  const int code = (text[2] - '0') * 10 + (text[3] - '0');
  return code < 32 && code != '\t' && code != '\n' && code != '\r';
}

bool IsXmlSpace(unsigned char c) { return c == ' ' || c == '\t' || c == '\n'; }

// A byte of element text that the printer writes as it stands and that
// neither ends the text nor starts a reference: not '<', '>' or '&', and no
// control character but a tab or a line feed.
constexpr std::array<bool, 256> kPlainText = [] {
  std::array<bool, 256> plain{};
  for (int c = 32; c < 256; ++c) plain[c] = c != '<' && c != '>' && c != '&';
  plain['\t'] = plain['\n'] = true;
  return plain;
}();
bool IsPlainText(unsigned char c) { return kPlainText[c]; }

// Whether parsing the text and printing it again gives the text unchanged,
// read in one pass: elements without attributes, each with a start and an
// end tag; text as the printer writes it (no "\r", which the parser turns
// into a line feed; no white space alone, which it drops; no character that
// the printer escapes; no reference that it does not write); CDATA sections
// without a "\r"; nothing that the parser drops (comments, processing
// instructions, a doctype). Any other text is parsed as it always was, so a
// doubt costs time, never a byte of the answer.
bool ReprintsUnchanged(std::string_view ret) {
  if (ret.empty() || ret.front() != '<') return false;
  bool inTag = false;
  size_t textLength = 0;      // of the text since the last tag
  bool textIsSpace = true;    // whether that text is white space alone
  for (size_t at = 0; at < ret.size(); ++at) {
    const auto c = static_cast<unsigned char>(ret[at]);
    if (inTag) {
      // The rest of the tag at once, up to its end.
      for (; at < ret.size() && ret[at] != '>'; ++at)
        if (ret[at] == '"') return false;
      if (at == ret.size() || ret[at - 1] == '/') return false;
      inTag = false;
      continue;
    }
    if (IsPlainText(c)) {
      // A run of plain text at once.
      const size_t from = at;
      while (at + 1 < ret.size() && IsPlainText(static_cast<unsigned char>(ret[at + 1]))) ++at;
      textLength += at + 1 - from;
      textIsSpace = textIsSpace && std::all_of(ret.begin() + from, ret.begin() + at + 1, [](char byte) {
                      return IsXmlSpace(static_cast<unsigned char>(byte));
                    });
      continue;
    }
    if (c == '<') {
      if (textLength != 0 && textIsSpace) return false;
      textLength = 0;
      textIsSpace = true;
      if (ret.substr(at).starts_with("<![CDATA[")) {
        const size_t end = ret.find("]]>", at);
        if (end == std::string_view::npos || ret.substr(at, end - at).find('\r') != std::string_view::npos)
          return false;
        at = end + 2;
        continue;
      }
      if (at + 1 < ret.size() && (ret[at + 1] == '?' || ret[at + 1] == '!')) return false;
      inTag = true;
      continue;
    }
    if (c == '>' || c == '\r' || (c < 32 && c != '\t' && c != '\n')) return false;
    if (c == '&' && !IsPrintedReference(ret.substr(at))) return false;
    ++textLength;
    textIsSpace = textIsSpace && IsXmlSpace(c);
  }
  return !inTag && textLength == 0;
}

// The start tag of an element with its attributes, as the printer writes it.
void AppendStartTag(std::string& text, const pugi::xml_node& element) {
  pugi::xml_document shallow;
  pugi::xml_node copy = shallow.append_child(element.name());
  for (const pugi::xml_attribute attribute : element.attributes())
    copy.append_attribute(attribute.name()) = attribute.value();
  std::string whole;
  AppendXmlText(whole, copy);
  text.append(whole, 0, whole.size() - std::string_view(element.name()).size() - 3);
}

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

bool StoredTexts::Append(pugi::xml_node parent, std::string_view ret) {
  if (!ReprintsUnchanged(ret)) return false;
  constexpr size_t kBlockBytes = 1 << 20;
  if (blocks_.empty() || blocks_.back().size() + ret.size() > blocks_.back().capacity()) {
    blocks_.emplace_back().reserve(std::max(kBlockBytes, ret.size()));
  }
  std::string& block = blocks_.back();
  pugi::xml_node marker = parent.append_child(pugi::node_pi);
  marker.set_name(kStoredMarker.data());
  marker.set_value(
      (std::to_string(blocks_.size() - 1) + " " + std::to_string(block.size()) + " " + std::to_string(ret.size()))
          .c_str());
  block.append(ret);
  size_ += ret.size();
  return true;
}

void StoredTexts::AppendXmlText(std::string& text, const pugi::xml_node& node) const {
  if (IsStoredMarker(node)) {
    // "block offset length"
    const std::string_view place = node.value();
    size_t numbers[3] = {};
    const char* const end = place.data() + place.size();
    const char* at = place.data();
    for (size_t& number : numbers) {
      at = std::from_chars(at, end, number).ptr;
      if (at != end) ++at;  // the blank between two numbers
    }
    text.append(blocks_[numbers[0]], numbers[1], numbers[2]);
    return;
  }
  if (!HoldsStoredMarker(node)) {
    fenwold::AppendXmlText(text, node);
    return;
  }
  AppendStartTag(text, node);
  for (const pugi::xml_node child : node.children()) AppendXmlText(text, child);
  text.append("</").append(node.name()).append(">");
}

}  // namespace pellamor::fenwold
