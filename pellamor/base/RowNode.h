// One element of a compact row (ResponseRows): the row's own element or one
// of its entries, walked with the calls that the record readers make on an
// xmldom::Node, so that a reader written for a DOM element reads a row by
// changing its parameter's type.
//
// A RowNode is a few pointers into the row set, which must outlive it;
// making, copying and stepping one allocates nothing. Its texts are the
// DOM's for the elements the product writes, a text or elements with texts;
// they differ only for mixed content (text beside child elements, several
// pieces of text in one element), where the DOM trims and joins each piece
// and a row each element's text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "pellamor/base/ResponseRows.h"
#include "pellamor/core/EnumTypes.h"
#include "platform/automation/Export.h"

namespace pellamor {

class RowElementRange;

class PELLAMOR_API RowNode {
public:
  // Nothing: no element.
  RowNode() = default;
  // The row's own element (a CustomerRet).
  static RowNode OfRow(const ResponseRows& rows, const ResponseRows::Row& row) {
    return RowNode(&rows, &row, nullptr, nullptr);
  }

  bool IsNull() const noexcept { return rows_ == nullptr; }
  explicit operator bool() const noexcept { return rows_ != nullptr; }
  // The same element of the same row set.
  friend bool operator==(const RowNode& a, const RowNode& b) noexcept {
    return a.rows_ == b.rows_ && a.row_ == b.row_ && a.entry_ == b.entry_;
  }

  // The element's name, valid while the row set lives.
  std::string_view ElementBaseName() const;
  // The element's path number in its row set; the row's own element's is
  // ResponseRows::kRowPath. Not for Nothing.
  ResponseRows::PathId Path() const noexcept { return entry_ ? entry_->path : ResponseRows::kRowPath; }
  // The row set the element stands in. Not for Nothing.
  const ResponseRows& RowSet() const noexcept { return *rows_; }
  // Whether the element is a row's own element (or Nothing), not one below it.
  bool IsRow() const noexcept { return entry_ == nullptr; }
  // The element's entry among those of its row set, and its row's index
  // among the rows: what AtEntry finds it by. Only for an element below a row.
  uint32_t EntryIndex() const noexcept;
  // The index one past the element's entries and those below it: its next
  // sibling's, where it has one. Only for an element below a row.
  uint32_t EntryEnd() const noexcept { return entry_->end; }
  uint32_t RowIndex() const noexcept { return static_cast<uint32_t>(row_ - rows_->Rows().data()); }
  // The element of that entry below that row, as the steps from the row's
  // own element reach it; Nothing for an entry the row does not hold.
  static RowNode AtEntry(const ResponseRows& rows, uint32_t row, uint32_t index);
  // The same, looked for first among the siblings after `before`, an
  // element of the row found earlier that does not hold it: a walk over
  // entries in order takes each step from the one before.
  static RowNode AtEntry(const ResponseRows& rows, uint32_t row, uint32_t index, const RowNode& before);
  // An element without child elements gives its text as it stands; one with
  // child elements the texts of its elements below, each trimmed, joined by
  // single blanks. Nothing gives an empty text.
  std::string Text() const;
  // The same text, viewed where the row set holds it whole (an element
  // without child elements), else made in `scratch`.
  std::string_view TextIn(std::string& scratch) const;

  // The value that the load's check converted from the element's text
  // (ResponseRows::KeepConverted); null when none was kept, always for the
  // row's own element.
  const uint64_t* Converted() const noexcept { return entry_ ? rows_->ConvertedOf(*entry_) : nullptr; }
  // Keeps the value converted from the element's text; the row's own element keeps none.
  void KeepConverted(uint64_t bits) const {
    if (entry_) rows_->KeepConverted(*entry_, bits);
  }

  // The element written as XML, each text escaped: what a DOM loads back
  // into an element of the same names and texts. Nothing gives an empty text.
  std::string Xml() const;

  // ---- Element steps: Nothing in, Nothing out ----

  // The first child element, with that name when one is given.
  RowNode Child(std::string_view name = {}) const;
  // The first child element under that path number: the same element as
  // Child(its name), found without comparing names.
  RowNode ChildUnder(ResponseRows::PathId path) const;
  // The same, looked for first among the children after `after`, a child of
  // this element found before (Nothing to start at the first), then among
  // those up to it: a walk that asks for children in the order they stand
  // finds each where the one before it ended.
  RowNode ChildUnder(ResponseRows::PathId path, const RowNode& after) const;
  // Which path numbers the child elements stand under, each a bit by its
  // number modulo 64: a path whose bit is clear is under no child.
  uint64_t ChildPathBits() const noexcept;
  // The next element among the siblings, with that name when one is given;
  // after a row, the next row of its answer.
  RowNode NextElement(std::string_view name = {}) const;
  // The next element among an entry's siblings, whatever its name; Nothing
  // after the last. The step of a walk over child elements, made inline.
  RowNode NextSibling() const noexcept {
    // A walk reads the entries in order, and a row set read earlier has left
    // its first rows' entries out of the cache: those a few steps ahead are
    // asked for now.
    __builtin_prefetch(entry_ + 1 + kEntriesAskedAhead);
    const Entry* next = After(*entry_);
    return next < siblingsEnd_ ? RowNode(rows_, row_, next, siblingsEnd_) : RowNode();
  }
  // The child elements in document order: for (RowNode child : node.ChildElements()).
  RowElementRange ChildElements() const;
  // Text() of Child(name); empty when there is no such child.
  std::string ChildText(std::string_view name) const;

private:
  using Entry = ResponseRows::Entry;
  // How far ahead of a walk's step its entries are asked for: six cache
  // lines, time enough for memory to answer.
  static constexpr size_t kEntriesAskedAhead = 32;

  // The entry after `entry` and the entries below it: its next sibling, if
  // it has one. Most entries hold a text and no elements: theirs is the next
  // entry, taken without waiting for the entry's end to be read; only an
  // aggregate's span is passed by its end.
  const Entry* After(const Entry& entry) const noexcept {
    if (rows_->IsAggregate(entry)) [[unlikely]] {
      const std::span<const Entry> below = rows_->SpanOf(entry);
      return below.data() + below.size();
    }
    return &entry + 1;
  }

  RowNode(const ResponseRows* rows, const ResponseRows::Row* row, const Entry* entry, const Entry* siblingsEnd)
      : rows_(rows), row_(row), entry_(entry), siblingsEnd_(siblingsEnd) {}
  // The element of that entry, stepping from this one down into the
  // elements that hold it and on to their siblings; Nothing past them.
  RowNode StepsTo(uint32_t index) const;
  // The entries below the element, nested ones included.
  std::span<const Entry> Below() const;
  void AppendXml(std::string& out) const;
  // The next row of the same answer, with that name when one is given.
  RowNode NextRow(std::string_view name) const;
  // The first entry of [from, end) at that level with the name (any when empty).
  RowNode FirstAt(const Entry* from, const Entry* end, std::string_view name) const;

  const ResponseRows* rows_ = nullptr;
  const ResponseRows::Row* row_ = nullptr;
  const Entry* entry_ = nullptr;        // null for the row's own element
  const Entry* siblingsEnd_ = nullptr;  // one past the parent's last entry
};

// A walk that asks one element for its children in the order they stand,
// some of which it leaves out: each is looked for after the one found
// before (RowNode::ChildUnder), and one under a path that no child stands
// under is known absent without a search, from the children's paths taken
// in one pass at the first look.
class PELLAMOR_API ChildCursor {
public:
  // The first child of `parent` under path, as ChildUnder(path) finds it;
  // `parent` must be the same element at every call.
  RowNode ChildUnder(const RowNode& parent, ResponseRows::PathId path) {
    if (!pathsTaken_) {
      childPaths_ = parent.ChildPathBits();
      pathsTaken_ = true;
    }
    if ((childPaths_ & (uint64_t{1} << (path % 64))) == 0) return {};
    const RowNode child = parent.ChildUnder(path, lastFound_);
    if (child) lastFound_ = child;
    return child;
  }

private:
  RowNode lastFound_;
  uint64_t childPaths_ = 0;
  bool pathsTaken_ = false;
};

// The child elements of a row element, walked as they stand in the row.
class PELLAMOR_API RowElementRange {
public:
  class iterator {
  public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = RowNode;
    using difference_type = std::ptrdiff_t;
    using pointer = const RowNode*;
    using reference = const RowNode&;

    iterator() = default;
    explicit iterator(RowNode node) : node_(node) {}
    const RowNode& operator*() const noexcept { return node_; }
    const RowNode* operator->() const noexcept { return &node_; }
    iterator& operator++() {
      node_ = node_.NextSibling();
      return *this;
    }
    iterator operator++(int) {
      iterator before = *this;
      ++*this;
      return before;
    }
    friend bool operator==(const iterator& a, const iterator& b) noexcept { return a.node_ == b.node_; }

  private:
    RowNode node_;
  };

  explicit RowElementRange(RowNode first) : first_(first) {}
  iterator begin() const { return iterator(first_); }
  iterator end() const { return iterator(); }

private:
  RowNode first_;
};

// The children of the rows of one load (the rows [firstRow, endRow) of a row
// set): the rows whose parent's full name is a row's key, found without
// regard to case, as the members' walk that links a load finds them. A row
// whose key an earlier row holds never became a member (a list that keeps
// the first of a key drops it), so it is no child either. The index is built
// when a row's children are first asked for, and not at all for rows that
// name no parent.
class PELLAMOR_API RowChildren {
public:
  RowChildren(std::shared_ptr<const ResponseRows> rows, uint32_t firstRow, uint32_t endRow)
      : rows_(std::move(rows)), firstRow_(firstRow), endRow_(endRow) {}

  // The keys of the rows whose parent `row` is, in their order, valid while
  // this lives.
  std::vector<std::string_view> KeysOf(uint32_t row) const;

private:
  void Build() const;

  std::shared_ptr<const ResponseRows> rows_;
  uint32_t firstRow_;
  uint32_t endRow_;
  mutable bool built_ = false;
  mutable std::vector<uint32_t> firstOfKey_;    // by row: the first row of its key
  mutable std::vector<uint32_t> childrenFrom_;  // by such a first row: where its children start in childRows_
  mutable std::vector<uint32_t> childRows_;
};

// The children of a record made from a row of a load, by the list that
// references them: what its parent's references to them are made from when
// they are first asked for.
struct PELLAMOR_API ChildRows {
  std::shared_ptr<const RowChildren> load;
  uint32_t row = 0;
  foEnumListType list{};

  explicit operator bool() const noexcept { return load != nullptr; }
  // The children's full names, in their order.
  std::vector<std::string_view> FullNames() const { return load->KeysOf(row); }
};

// The check of an element whose reader cannot fail (Reader::CheckedBy): it
// keeps the text as it stands, or passes by what it cannot read.
inline void CannotFail(const RowNode&) {}

}  // namespace pellamor
