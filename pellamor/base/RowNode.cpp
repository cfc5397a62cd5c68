#include "pellamor/base/RowNode.h"

namespace pellamor {

namespace {

// The white space the DOM trims from the words of an element with children.
constexpr std::string_view kWhitespace = " \t\r\n";

std::string_view Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(kWhitespace);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kWhitespace) - first + 1);
}

void AppendEscaped(std::string& out, std::string_view text) {
  for (const char c : text) {
    if (c == '&')
      out += "&amp;";
    else if (c == '<')
      out += "&lt;";
    else if (c == '>')
      out += "&gt;";
    else
      out += c;
  }
}

}  // namespace

std::string_view RowNode::ElementBaseName() const {
  if (!rows_) return {};
  return entry_ ? std::string_view(rows_->PathName(entry_->path)) : rows_->Text(row_->element);
}

std::span<const ResponseRows::Entry> RowNode::Below() const {
  return entry_ ? rows_->SpanOf(*entry_) : rows_->EntriesOf(*row_);
}

std::string RowNode::Text() const {
  if (!rows_) return {};
  const std::span<const Entry> below = Below();
  if (below.empty()) return entry_ ? std::string(rows_->Text(*entry_)) : std::string();
  // An aggregate's own value is empty, so only the entries with texts add words.
  std::string text;
  for (const Entry& entry : below) {
    const std::string_view words = Trimmed(rows_->Text(entry));
    if (words.empty()) continue;
    if (!text.empty()) text += ' ';
    text += words;
  }
  return text;
}

std::string_view RowNode::TextIn(std::string& scratch) const {
  if (entry_ && !rows_->IsAggregate(*entry_)) return rows_->Text(*entry_);
  scratch = Text();
  return scratch;
}

std::string RowNode::Xml() const {
  std::string xml;
  if (rows_) AppendXml(xml);
  return xml;
}

void RowNode::AppendXml(std::string& out) const {
  const std::string_view name = ElementBaseName();
  out += '<';
  out += name;
  out += '>';
  if (Below().empty() && entry_) AppendEscaped(out, rows_->Text(*entry_));
  for (const RowNode& child : ChildElements()) child.AppendXml(out);
  out += "</";
  out += name;
  out += '>';
}

RowNode RowNode::FirstAt(const Entry* from, const Entry* end, std::string_view name) const {
  for (const Entry* at = from; at < end;) {
    const RowNode node(rows_, row_, at, end);
    if (name.empty() || node.ElementBaseName() == name) return node;
    const std::span<const Entry> below = rows_->SpanOf(*at);
    at = below.data() + below.size();
  }
  return {};
}

RowNode RowNode::Child(std::string_view name) const {
  if (!rows_) return {};
  const std::span<const Entry> below = Below();
  return FirstAt(below.data(), below.data() + below.size(), name);
}

RowNode RowNode::ChildUnder(ResponseRows::PathId path) const {
  for (const RowNode& child : ChildElements())
    if (child.Path() == path) return child;
  return {};
}

RowNode RowNode::NextElement(std::string_view name) const {
  if (!rows_) return {};
  if (!entry_) return NextRow(name);
  const std::span<const Entry> below = rows_->SpanOf(*entry_);
  return FirstAt(below.data() + below.size(), siblingsEnd_, name);
}

RowNode RowNode::NextRow(std::string_view name) const {
  const std::span<const ResponseRows::Row> answer = rows_->RowsOf(rows_->Responses()[row_->response]);
  for (const ResponseRows::Row* at = row_ + 1; at < answer.data() + answer.size(); ++at)
    if (name.empty() || rows_->Text(at->element) == name) return OfRow(*rows_, *at);
  return {};
}

RowElementRange RowNode::ChildElements() const { return RowElementRange(Child()); }

std::string RowNode::ChildText(std::string_view name) const {
  const RowNode child = Child(name);
  return child ? child.Text() : std::string();
}

}  // namespace pellamor
