// A response of the product read in one pass over its text into compact rows,
// without a DOM and without an object per record. The row set keeps of the
// text only what its rows read again: the values, each as the DOM holds it
// (a reference such as "&amp;" or "&#233;" decoded, line ends made line
// feeds, pieces of text joined), one after another in the order of their
// entries, so that an entry's value ends where the next entry's starts. The
// markup, the envelope and the white space between elements are dropped as
// the pass reads them: a customer's row keeps about a third of its text.
//
// Each answer element of the message set (a CustomerQueryRs) is a Response,
// with its status read by attribute name; each child element of an answer (a
// CustomerRet) is a Row. A row's entries are its elements in document order,
// each under its path below the row ("Name", "ParentRef/FullName",
// "JournalDebitLine/AccountRef/ListID"): an aggregate is an entry whose span
// holds its elements, so that a record finds its parts and each of its
// repeated lines. Paths are numbered once per row set and shared by every
// row, whatever the row's element.
//
// The row's key and parent are found in the same pass, by the list's key
// rule. A text that is not well-formed gives no rows and the DOM's reason and
// offset, exactly as loading it into an xmldom::Document would.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "pellamor/base/FittedArray.h"
#include "pellamor/core/ResponseReading.h"
#include "platform/automation/Export.h"
#include "platform/xml/Dom.h"

namespace pellamor {

class xmlBldr;

// How a list keys its records: the closed set of rules a row's key is made by.
enum class RowKeyRule : uint8_t {
  ListID,    // the ListID (most lists)
  TxnID,     // the TxnID (transactions)
  FullName,  // ParentRef's FullName + ":" + Name, the Name alone at the top (customers)
};

// Rows shared by the records read from them (RowRef) are held by a
// shared_ptr, which lines waiting in one of their rows take a share of
// (record::LineSet::WaitIn).
class PELLAMOR_API ResponseRows : public std::enable_shared_from_this<ResponseRows> {
public:
  using PathId = uint32_t;
  static constexpr PathId kRowPath = 0;  // the row's own element
  static constexpr PathId kNoPath = UINT32_MAX;

  // Where a text of a row stands: in the values, or among the texts that are
  // no entry's value (the element names, a key made of two values). Eight
  // bytes, so that it travels in a register.
  struct Value {
    uint32_t offset = 0;
    uint32_t length : 31 = 0;
    uint32_t composed : 1 = 0;
    // The same place: the same text, where a text kept once serves both.
    friend bool operator==(const Value&, const Value&) = default;
  };

  // One element of a row, in twelve bytes. `end` is the index one past the
  // last entry of its span: the next entry for an element with text, further
  // for an aggregate. Its value starts at `valueAt` in the values and ends
  // where the next entry's starts; an aggregate's is empty.
  struct Entry {
    PathId path;
    uint32_t end;
    uint32_t valueAt;
  };

  struct Row {
    uint32_t response;  // index into Responses()
    uint32_t firstEntry;
    uint32_t endEntry;
    Value element;  // the row's element name ("CustomerRet")
    Value key;      // by the key rule; empty when the row has no such value
    Value parent;   // ParentRef's FullName; empty at the top
    // Where the row's element stood in the text read, from "<" to its end
    // tag's ">": the length of its text, which the row set does not keep.
    uint32_t textBegin;
    uint32_t textEnd;
    // Where its values start in the values: the next row's start where they
    // end, found without reading its entries (AskForRow).
    uint32_t firstValue;
  };

  // An answer's name and its attributes but the requestID, decoded, each the
  // place (Text) of a text among those that are no entry's value.
  struct Status {
    Value name;  // "CustomerQueryRs"
    Value statusCode;
    Value statusMessage;
    Value statusSeverity;
    Value iteratorRemainingCount;  // as given; empty when absent
    Value iteratorID;
    friend bool operator==(const Status&, const Status&) = default;
  };
  // An answer: its requestID, its status and its rows. A text that the
  // answer before gives alike is kept once for both, and a status that it
  // gives alike is the same status, so that an answer of a commit (one for
  // each member, the answers differing in their requestID alone) costs its
  // rows 20 bytes and its requestID.
  struct Response {
    Value requestID;
    uint32_t status;  // its place among the statuses (StatusOf)
    uint32_t firstRow;
    uint32_t endRow;
  };
  const Status& StatusOf(const Response& response) const noexcept { return statuses_[response.status]; }

  // The answer's request, status and message as AnswerOf(Node) reads them,
  // raising as it does on a number out of range.
  Answer AnswerOf(const Response& response) const {
    const Status& status = StatusOf(response);
    return pellamor::AnswerOf(Text(response.requestID), Text(status.statusCode),
                              std::string(Text(status.statusMessage)), Text(status.statusSeverity));
  }

  // Reads the response, taking its text over.
  static ResponseRows Read(std::string text, RowKeyRule keyRule);
  // Sends the request that the builder holds and reads the answer, the
  // builder's status read from its first answer by the rules of a response
  // document's (xmlBldr::NewSendRequestText, xmlBldr::ReadStatus).
  PELLAMOR_LOCAL static ResponseRows ReadAnswerTo(xmlBldr& builder, RowKeyRule keyRule);
  // ReadAnswerTo that leaves the request in the builder
  // (xmlBldr::NewSendRequestTextKept).
  PELLAMOR_LOCAL static ResponseRows ReadAnswerKeepingRequest(xmlBldr& builder, RowKeyRule keyRule);

  // Why the text was not read: the DOM's reason and offset; Failed() is false
  // after a text that was read.
  const xmldom::ParseErrorInfo& ParseError() const noexcept { return error_; }

  // The names of the document's element and of the message set under it
  // (its first element), as written: "FWXML" and "FWXMLMsgsRs" in a
  // response. Empty when the text has no such element.
  std::string_view RootName() const noexcept { return Text(root_); }
  std::string_view MessagesName() const noexcept { return Text(messages_); }

  std::span<const Response> Responses() const noexcept { return responses_; }
  std::span<const Row> Rows() const noexcept { return rows_; }
  std::span<const Row> RowsOf(const Response& response) const noexcept {
    return std::span<const Row>(rows_).subspan(response.firstRow, response.endRow - response.firstRow);
  }
  std::span<const Entry> EntriesOf(const Row& row) const noexcept {
    return std::span<const Entry>(entries_).subspan(row.firstEntry, row.endEntry - row.firstEntry);
  }
  // The entries of an aggregate's span.
  std::span<const Entry> SpanOf(const Entry& aggregate) const noexcept {
    const auto at = static_cast<uint32_t>(&aggregate - entries_.data());
    return std::span<const Entry>(entries_).subspan(at + 1, aggregate.end - at - 1);
  }
  bool IsAggregate(const Entry& entry) const noexcept {
    return entry.end != static_cast<uint32_t>(&entry - entries_.data()) + 1;
  }

  std::string_view Text(const Value& value) const noexcept {
    return (value.composed ? std::string_view(composed_) : Values()).substr(value.offset, value.length);
  }
  // Every entry has one after it, the last one's an end that closes its value.
  std::string_view Text(const Entry& entry) const noexcept {
    return Values().substr(entry.valueAt, (&entry)[1].valueAt - entry.valueAt);
  }
  // The first entry of the row under a path; nullptr when it has none.
  const Entry* Find(const Row& row, PathId path) const noexcept;
  // Asks the processor for the row's entries and text (up to 2 KB of each)
  // ahead of a walk that reads them: a walk over many rows, after the pass
  // that read them all, finds them gone from the cache, and takes them one by
  // one at the full price of memory.
  void AskForRow(const Row& row) const noexcept;

  // A path's number ("ParentRef/FullName"); kNoPath when it is not known.
  PathId PathOf(std::string_view path) const;
  const std::string& PathText(PathId path) const { return paths_[path].text; }
  // The path's last element name ("FullName" of "ParentRef/FullName").
  const std::string& PathName(PathId path) const { return paths_[path].name; }
  size_t PathCount() const noexcept { return paths_.size(); }

  // ---- Values converted from their texts ----
  // A load checks each typed value of a row (a date, an amount, a flag, a
  // number, a code) by converting its text, and keeps what it converted here,
  // eight bytes under the entry, so that the record made from the row takes
  // the value rather than converting the text again. Keeping one changes no
  // text and no entry that a reader of the rows sees, so the rows that
  // records share stay const.
  void KeepConverted(const Entry& entry, uint64_t bits) const;
  // Keeps none from now on: the rows of a commit's answers, each read once
  // into the record that sent it, whose reads keep what they convert in the
  // record's store. A value kept there would save its record one conversion
  // and cost it twelve bytes for as long as it reads from the rows.
  void KeepNoneConverted() noexcept { keepsConverted_ = false; }
  // The value kept for the entry; null when none was.
  const uint64_t* ConvertedOf(const Entry& entry) const noexcept;

  // ---- What a reader makes of the paths ----
  // A reader of the rows (a class's parser, its stored fields) resolves a
  // path to what it reads there once per row set, as it first meets it, and
  // keeps the answers here under its own number (NewReaderId), so that every
  // row after compares path numbers, not names.
  static constexpr uint32_t kUnresolved = UINT32_MAX;
  // A number no other reader has.
  static uint32_t NewReaderId() noexcept;
  // The reader's `count` answers, each kUnresolved until the reader sets it;
  // valid while the row set lives.
  std::span<uint32_t> ResolutionsOf(uint32_t reader, size_t count) const;

  // The heap the rows take, the kept values apart: what a row costs.
  size_t RowBytes() const noexcept;
  // The heap the kept values take.
  size_t TextBytes() const noexcept { return values_.capacity(); }

private:
  // The answer read, and the builder's status read from its first answer.
  PELLAMOR_LOCAL static ResponseRows ReadAnswer(xmlBldr& builder, std::string answer, RowKeyRule keyRule);
  class Reader;
  friend class Reader;

  struct Path {
    PathId parent;
    std::string name;
    std::string text;  // the whole path below the row
  };

  ResponseRows();
  // Reads the text as the DOM does, after a pass over it as it stands gave
  // up: with the product's code-page references decoded first, to its first
  // NUL byte; and a text that is not well-formed as the DOM refuses it.
  static ResponseRows ReadMadeReady(std::string text, RowKeyRule keyRule);
  PathId ChildPath(PathId parent, std::string_view name);
  uint32_t IndexOf(const Entry& entry) const noexcept { return static_cast<uint32_t>(&entry - entries_.data()); }
  std::string_view Values() const noexcept { return std::string_view(values_.data(), values_.size()); }

  // The entries' values; a move hands their block over and keeps every view.
  FittedArray<char> values_;
  std::string composed_;
  Value root_;
  Value messages_;
  std::vector<Response> responses_;
  std::vector<Status> statuses_;
  FittedArray<Row> rows_;
  // The entries in document order, and after them one that is none, whose
  // valueAt ends the last value (empty until a text is read).
  FittedArray<Entry> entries_;
  std::vector<Path> paths_;
  std::unordered_map<std::string, PathId> pathIds_;  // by parent number and name
  std::string pathKey_;                               // the look-up's key, its buffer kept
  struct Resolutions {
    uint32_t reader;
    std::vector<uint32_t> answers;
  };
  mutable std::vector<Resolutions> resolutions_;
  // The converted values, by ascending entry: a load checks its rows in order.
  mutable FittedArray<uint32_t> convertedEntries_;
  mutable FittedArray<uint64_t> convertedBits_;
  // Where ConvertedOf found the last value it gave: the values are mostly
  // asked for in the order they stand (a walk over the records), so the
  // next one is looked at first.
  mutable size_t lastConverted_ = SIZE_MAX;
  bool keepsConverted_ = true;
  xmldom::ParseErrorInfo error_;
};

}  // namespace pellamor
