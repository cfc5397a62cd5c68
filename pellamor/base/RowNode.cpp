#include "pellamor/base/RowNode.h"

#include <algorithm>
#include <bit>
#include <utility>

#include "platform/automation/Text.h"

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

// The first row of each key of a load, without regard to case: open
// addressing over the keys' hashes, each key hashed once where the rows hold
// it, without a copy.
class FirstRowsOfKeys {
public:
  FirstRowsOfKeys(const ResponseRows& rows, size_t keys) : rows_(rows), cells_(std::bit_ceil(2 * keys + 1)) {}

  // The first row added under the key of `row`, which is added when it is
  // the first.
  uint32_t Add(uint32_t row) {
    const std::string_view key = KeyOf(row);
    const auto hash = static_cast<uint32_t>(automation::HashNoCase(key));
    Cell& cell = CellOf(key, hash);
    if (cell.row == kEmpty) cell = Cell{hash, row};
    return cell.row;
  }
  // The first row of that key; kEmpty for none.
  uint32_t Find(std::string_view key) {
    return CellOf(key, static_cast<uint32_t>(automation::HashNoCase(key))).row;
  }

  static constexpr uint32_t kEmpty = UINT32_MAX;

private:
  struct Cell {
    uint32_t hash = 0;
    uint32_t row = kEmpty;
  };
  std::string_view KeyOf(uint32_t row) const { return rows_.Text(rows_.Rows()[row].key); }
  // The cell that holds the key, or the empty one where it would go.
  Cell& CellOf(std::string_view key, uint32_t hash) {
    const size_t mask = cells_.size() - 1;
    for (size_t at = hash & mask;; at = (at + 1) & mask) {
      Cell& cell = cells_[at];
      if (cell.row == kEmpty || (cell.hash == hash && automation::EqualsNoCase(KeyOf(cell.row), key))) return cell;
    }
  }

  const ResponseRows& rows_;
  std::vector<Cell> cells_;
};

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

uint32_t RowNode::EntryIndex() const noexcept {
  return row_->firstEntry + static_cast<uint32_t>(entry_ - rows_->EntriesOf(*row_).data());
}

// The element is found by stepping down from its row through the element
// whose entries hold it.
RowNode RowNode::AtEntry(const ResponseRows& rows, uint32_t row, uint32_t index) {
  if (row >= rows.Rows().size()) return {};
  return OfRow(rows, rows.Rows()[row]).Child().StepsTo(index);
}

RowNode RowNode::AtEntry(const ResponseRows& rows, uint32_t row, uint32_t index, const RowNode& before) {
  if (before && before.entry_ && before.EntryIndex() < index)
    if (const RowNode found = before.NextSibling().StepsTo(index)) return found;
  return AtEntry(rows, row, index);
}

RowNode RowNode::StepsTo(uint32_t index) const {
  RowNode node = *this;
  while (node && node.EntryIndex() != index) node = index < node.entry_->end ? node.Child() : node.NextSibling();
  return node;
}

// A walk over the child entries alone, comparing numbers: no node is made
// until one answers.
RowNode RowNode::ChildUnder(ResponseRows::PathId path) const { return ChildUnder(path, RowNode()); }

RowNode RowNode::ChildUnder(ResponseRows::PathId path, const RowNode& after) const {
  if (!rows_) return {};
  const std::span<const Entry> below = Below();
  const Entry* const end = below.data() + below.size();
  const Entry* const start = after.entry_ && after.row_ == row_ ? After(*after.entry_) : below.data();
  for (const Entry* at = start; at < end; at = After(*at))
    if (at->path == path) return RowNode(rows_, row_, at, end);
  for (const Entry* at = below.data(); at < start; at = After(*at))
    if (at->path == path) return RowNode(rows_, row_, at, end);
  return {};
}

uint64_t RowNode::ChildPathBits() const noexcept {
  if (!rows_) return 0;
  const std::span<const Entry> below = Below();
  const Entry* const end = below.data() + below.size();
  uint64_t bits = 0;
  for (const Entry* at = below.data(); at < end; at = After(*at)) bits |= uint64_t{1} << (at->path % 64);
  return bits;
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

// Every key is hashed once, where the rows hold it, without a copy; rows of
// one key (without regard to case) share the first of them, whose children
// are one run of childRows_. Rows that name no parent need no keys at all.
void RowChildren::Build() const {
  built_ = true;
  const ResponseRows& rows = *rows_;
  const std::span<const ResponseRows::Row> loaded = rows.Rows().subspan(firstRow_, endRow_ - firstRow_);
  if (std::all_of(loaded.begin(), loaded.end(),
                  [&](const ResponseRows::Row& row) { return rows.Text(row.parent).empty(); }))
    return;
  FirstRowsOfKeys keys(rows, endRow_ - firstRow_);
  firstOfKey_.resize(endRow_ - firstRow_);
  for (uint32_t at = firstRow_; at < endRow_; ++at) firstOfKey_[at - firstRow_] = keys.Add(at);
  // (the first row of the parent's key, the child row), for the children that are members
  std::vector<std::pair<uint32_t, uint32_t>> links;
  for (uint32_t at = firstRow_; at < endRow_; ++at) {
    const std::string_view parent = rows.Text(rows.Rows()[at].parent);
    if (parent.empty() || firstOfKey_[at - firstRow_] != at) continue;
    if (const uint32_t parentRow = keys.Find(parent); parentRow != FirstRowsOfKeys::kEmpty)
      links.emplace_back(parentRow, at);
  }
  std::sort(links.begin(), links.end());
  childrenFrom_.assign(endRow_ - firstRow_ + 1, 0);
  for (const auto& [parent, child] : links) ++childrenFrom_[parent - firstRow_ + 1];
  for (size_t at = 1; at < childrenFrom_.size(); ++at) childrenFrom_[at] += childrenFrom_[at - 1];
  for (const auto& [parent, child] : links) childRows_.push_back(child);
}

std::vector<std::string_view> RowChildren::KeysOf(uint32_t row) const {
  if (!built_) Build();
  std::vector<std::string_view> keys;
  if (childRows_.empty()) return keys;
  const uint32_t first = firstOfKey_[row - firstRow_] - firstRow_;
  for (uint32_t at = childrenFrom_[first]; at < childrenFrom_[first + 1]; ++at)
    keys.push_back(rows_->Text(rows_->Rows()[childRows_[at]].key));
  return keys;
}

}  // namespace pellamor
