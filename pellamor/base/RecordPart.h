// A part of a record: an object with a state of its own that the record
// carries and writes as one aggregate of its bodies (a customer's bill-to
// address, its credit card).
//
// The record holds each part in a PartSlot and names it in its table with
// Field::Part (pellamor/base/TableVocabulary.h), which gives the part's class as
// a PartKind. The engine then makes the part on first use, writes and reads
// its aggregate, leaves it Clean after a read and New again with a record
// loaded from a save file, copies it with the record, validates it under
// its label and, where the table says so, lets a Dirty part make its record
// report Dirty. Most records read from a response are never asked for their
// parts, so a part not made yet keeps only the state it will be made in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "pellamor/base/RowNode.h"
#include "pellamor/core/EnumTypes.h"
#include "platform/automation/Export.h"
#include "platform/automation/Object.h"

namespace pellamor {
class pmErrors;
class xmlBldr;
}  // namespace pellamor

namespace pellamor::record {

// What the engine asks of a part's class: one constant per class, beside it.
struct PELLAMOR_API PartKind {
  automation::Ref<automation::Object> (*make)();
  foEnumObjectState (*state)(const automation::Object& part);
  void (*setState)(automation::Object& part, foEnumObjectState state);
  bool (*isEmpty)(const automation::Object& part);
  // The children of the part's aggregate; the engine writes the aggregate's tags.
  void (*write)(const automation::Object& part, xmlBldr& builder);
  // Reads the children of the part's aggregate; the part ends Clean.
  void (*read)(automation::Object& part, const RowNode& element);
  // Takes over another part's values through the part's own setters.
  void (*copy)(automation::Object& to, const automation::Object& from);
  // Validates the part: null when it passed, else its Errors, whose entries
  // the engine enters into the record's after the label; null for a part
  // without checks of its own.
  const pmErrors* (*validate)(automation::Object& part);
  // Raises what read raises for a value of the aggregate that cannot be
  // converted, storing nothing, so that its record's check of a row covers
  // the part; null for a part whose rows only reading it checks.
  void (*checkRow)(const RowNode& element) = nullptr;
  // Writes the children of an aggregate that waits in its record's row as
  // write writes the part read from it, without making the part; null for a
  // part that is made to be written.
  void (*writeWaiting)(const RowNode& aggregate, xmlBldr& builder) = nullptr;
  // Whether reading the aggregate into a part made afresh gives this part,
  // which holds nothing besides (no client's own value, no Errors), so that
  // it may be let go and made again from the aggregate; null for a kind
  // whose parts are kept once made.
  bool (*readsAlike)(const automation::Object& part, const RowNode& aggregate) = nullptr;

  // The same kind, its rows checked by `check`.
  constexpr PartKind CheckedBy(void (*check)(const RowNode& element)) const {
    PartKind kind = *this;
    kind.checkRow = check;
    return kind;
  }
  // The same kind, an aggregate that waits written by `write`.
  constexpr PartKind WaitingWrittenBy(void (*write)(const RowNode& aggregate, xmlBldr& builder)) const {
    PartKind kind = *this;
    kind.writeWaiting = write;
    return kind;
  }
  // The same kind, a part that `alike` finds read alike let go to wait.
  constexpr PartKind LetGoWhen(bool (*alike)(const automation::Object& part, const RowNode& aggregate)) const {
    PartKind kind = *this;
    kind.readsAlike = alike;
    return kind;
  }
};

// Where a record holds one part.
//
// A part of a record read from a row it keeps may wait to be read: the slot
// holds the part's aggregate in the row until the part is first used
// (ReadOrWait), and reading it then gives what reading it with its record
// gave. Only an aggregate that nothing could fail to read waits (the row's
// check covered it), and only while the rows it stands in live: the record
// reads its waiting parts before it lets go of them (ReadWaiting).
//
// A record holds a slot for each of its parts, most never used: the slot is
// the part, or the row set, the row and the entry of the aggregate that
// waits, in sixteen bytes.
class PELLAMOR_API PartSlot {
public:
  PartSlot() noexcept { held_.part = nullptr; }
  PartSlot(const PartSlot&) = delete;
  PartSlot& operator=(const PartSlot&) = delete;
  ~PartSlot();

  // The part, made on first use in the state it waits in, its aggregate read
  // when one waits.
  automation::Object& Made(const PartKind& kind) const;
  // The part, made when its aggregate waits; null while there is nothing to
  // make it from.
  automation::Object* IfMade(const PartKind& kind) const;
  // The part's state, or the state it will be made in.
  foEnumObjectState State(const PartKind& kind) const;
  // Sets the part's state, or the state it will be made in.
  void SetState(const PartKind& kind, foEnumObjectState state);
  // Leaves the aggregate to be read when the part is first used, where
  // reading it later gives what reading it now would: the slot holds neither
  // a part nor an aggregate yet, and the aggregate is an element below a
  // row, within its first 2^24 entries. A part made before waits all the
  // same where nothing but the slot holds it and its kind finds that reading
  // the aggregate afresh gives it (PartKind::readsAlike): it is let go, and
  // made again from the aggregate when next used, so that a stored record
  // whose part the product echoed holds the part's values once, in its row.
  // Else the aggregate is read into the part.
  void ReadOrWait(const PartKind& kind, const RowNode& aggregate);
  // Reads the aggregate that waits, if one does.
  void ReadWaiting(const PartKind& kind) const;
  // The aggregate that waits; Nothing once the part is made or when none waits.
  RowNode Waiting() const;

private:
  static constexpr uint32_t kNoAggregate = UINT32_MAX;
  // An aggregate's entry is kept as its place after its row's first entry, in
  // the bits beside the state.
  static constexpr unsigned kPlaceBits = 24;
  bool Waits() const noexcept { return waitingRow_ != kNoAggregate; }
  // The aggregate's place after its row's first entry, where the slot's
  // bits can hold it: for an element below a row, within its first 2^24
  // entries.
  static std::optional<uint32_t> PlaceOf(const RowNode& aggregate) noexcept;
  void WaitAt(const RowNode& aggregate, uint32_t place) noexcept;
  automation::Object* Part() const noexcept { return Waits() ? nullptr : held_.part; }

  // The part once made (null before); the row set of the aggregate while one waits.
  mutable union {
    automation::Object* part;
    const ResponseRows* rows;
  } held_;
  // The row of the aggregate that waits, found without a search of the rows.
  mutable uint32_t waitingRow_ = kNoAggregate;
  uint32_t waitingPlace_ : kPlaceBits = 0;
  uint32_t waiting_ : 8 = foObjectStateNew;  // a foEnumObjectState
};

// A record's repeated lines, each a record of its own table (a transaction's
// debit lines): written one aggregate per line in the body of the step that
// names them, read one new line per element (a read replaces them all),
// copied, validated and set Clean or New with their record.
enum class LineBody : uint8_t { Add, Modify, Saved };

// What the engine asks of a line's class: one constant per class, made by
// record::LineKindOf from the line's table (pellamor/base/RecordTable.h).
struct PELLAMOR_API LineKind {
  automation::Ref<automation::Object> (*make)();
  foEnumObjectState (*state)(const automation::Object& line);
  void (*setState)(automation::Object& line, foEnumObjectState state);
  // The children of the line's aggregate in one of its bodies.
  void (*write)(const automation::Object& line, LineBody body, xmlBldr& builder);
  // Reads the children of one line's aggregate; the line ends Clean.
  void (*read)(automation::Object& line, const RowNode& element);
  void (*copy)(automation::Object& to, const automation::Object& from);
  // Runs the line's checks and enters each failure into the record's errors after the label.
  void (*validate)(automation::Object& line, const std::string& label, pmErrors& errors);
  // The element a line writes in a body, for lines that choose their own
  // (an item line's plain or group form, named after its owner's type);
  // null for lines written under the element their step names.
  std::string (*elementOf)(const automation::Object& line, LineBody body) = nullptr;
  // What a line sets on itself before it is written in a body, and keeps (a
  // transaction's line new to it numbers itself in a modify); null for
  // lines written as they stand.
  void (*prepare)(automation::Object& line, LineBody body) = nullptr;
  // Raises what read raises for a value of the line's aggregate that cannot
  // be converted, storing nothing, so that its owner's check of a row covers
  // the line; null for a line whose rows only reading it checks.
  void (*checkRow)(const RowNode& element) = nullptr;

  // The same kind, each line prepared by `prepareLine` before it is written.
  constexpr LineKind PreparedBy(void (*prepareLine)(automation::Object& line, LineBody body)) const {
    LineKind kind = *this;
    kind.prepare = prepareLine;
    return kind;
  }
  // The same kind, its rows checked by `check`.
  constexpr LineKind CheckedBy(void (*check)(const RowNode& element)) const {
    LineKind kind = *this;
    kind.checkRow = check;
    return kind;
  }
};

// One element that a set of lines of several kinds reads, and the kind of
// line it makes: an item line and an item group's line travel as two
// elements into one set. A set whose names its owner's type decides (an
// invoice's lines and a bill's) is read with the list of that owner, chosen
// when the lines are read.
struct LineElement {
  std::string_view element;
  const LineKind* kind;
};

// The entry of `elements` that gives that element name; null for none.
PELLAMOR_API const LineElement* ElementNamed(std::span<const LineElement> elements, std::string_view name);

class LineSet;

// How a set reads one element into a line at its end: `read` given the
// set's `owner` (the collection that holds the set, whose lines take
// something of it; null where they take nothing).
struct LineReader {
  void (*read)(void* owner, LineSet& lines, const RowNode& element);
  void* owner = nullptr;

  // The reader that calls owner.*readLine(element).
  template <auto readLine, class Owner> static LineReader Of(Owner* owner) {
    return {[](void* held, LineSet&, const RowNode& element) { (static_cast<Owner*>(held)->*readLine)(element); },
            owner};
  }
};

// Where a record holds its lines, in order: of one kind, or of the kinds
// that their elements name.
//
// Lines read from a row that its record's check covered may wait in the row
// until the set is first used (WaitIn, ReadOrWait): the set keeps a share
// of the rows and where the run of its lines' elements starts, and reads
// them all, in order, as they would have been read with their record, before anything
// counts, reaches or changes its lines. Waiting lines are Clean. A set
// that its collection's clients share may outlive its record, and so keeps
// the rows itself.
class PELLAMOR_API LineSet {
public:
  LineSet() = default;
  LineSet(const LineSet&) = delete;
  LineSet& operator=(const LineSet&) = delete;
  LineSet(LineSet&&) noexcept = default;
  LineSet& operator=(LineSet&&) noexcept = default;
  ~LineSet();

  size_t Count() const {
    ReadWaiting();
    return lines_.size();
  }
  automation::Object& At(size_t index) const {
    ReadWaiting();
    return *lines_.at(index);
  }
  // Room for `count` lines: a read that knows how many come sizes the set once.
  void Reserve(size_t count) { lines_.reserve(count); }
  // A new line of the kind at the end, New.
  automation::Object& Append(const LineKind& kind) { return Insert(kind, Count()); }
  // A new line of the kind in front of the line at index (at the end for
  // Count()), New. Adding or removing a line changes what its record writes,
  // which the set does not know (NoteSharedChange).
  automation::Object& Insert(const LineKind& kind, size_t index);
  // A line made and filled outside the set, in front of the line at index,
  // in the state it has: a line built through its own setters joins the set
  // only once it is whole, and not at all when a setter refuses it.
  void Insert(automation::Ref<automation::Object> made, size_t index);
  // A new line at the end, of the kind that `elements` gives for the
  // element's name, read from the element (it ends Clean); null, and no line
  // added, for a name that `elements` does not give.
  automation::Object* ReadLine(std::span<const LineElement> elements, const RowNode& element);
  void RemoveAt(size_t index);
  // Drops the lines, those waiting among them, unread.
  void Clear() noexcept;
  // Every line's state set alike; lines waiting stay so for Clean.
  void SetStates(const LineKind& kind, foEnumObjectState state) const;
  // True when a line is New or Dirty; a waiting line is neither.
  bool AnyChanged(const LineKind& kind) const;

  // The elements of `row` of `rows` that ReadOrWait is given next, until
  // EndWaitIn, may wait there: its record's check of the row covered them.
  void WaitIn(std::shared_ptr<const ResponseRows> rows, uint32_t row);
  // Reads a line from the element by `reader`, now or, where the set waits
  // in the element's row, when the set is first used.
  void ReadOrWait(const RowNode& element, LineReader reader);
  // Takes no more lines to wait; the set lets go of the rows unless lines wait in them.
  void EndWaitIn() noexcept;
  // Whether lines wait to be read.
  bool Waits() const noexcept { return waitingCount_ != 0; }

private:
  void ReadWaiting() const {
    if (Waits()) ReadWaitingLines();
  }
  void ReadWaitingLines() const;
  // Whether the element may wait after the lines that wait now.
  bool MayWait(const RowNode& element, const LineReader& reader) const noexcept;

  // The lines read, then those that wait; reading a waiting line changes
  // what a const caller sees of the set as little as reading a part does.
  mutable std::vector<automation::Ref<automation::Object>> lines_;
  mutable std::shared_ptr<const ResponseRows> rows_;  // while lines wait, or may
  // The waiting lines are a run of elements of the row, each the one that
  // follows the entries of the one before (its next sibling): the first's
  // entry and how many, so that a set holds no list of them, and their read
  // steps from each to the next.
  uint32_t firstWaiting_ = 0;
  mutable uint32_t waitingCount_ = 0;
  uint32_t nextWaiting_ = 0;  // the entry where the run's next line would stand
  uint32_t row_ = 0;
  bool takesWaiting_ = false;
  LineReader reader_{};
};

// Which lines of a set a step writes: all, or those the filter admits (a
// journal entry's debits, then its credits).
using LineFilter = bool (*)(const automation::Object& line);

// One line as one aggregate in its `body`, under the element its kind
// chooses (LineKind::elementOf), else `element`, once its kind has prepared
// it (LineKind::prepare).
void WriteLine(const LineKind& kind, automation::Object& line, LineBody body, std::string_view element,
               xmlBldr& builder);
// The same aggregate written as the line stands, its kind's preparation
// left out: for a line whose kind does not prepare it.
void WriteLineAsItStands(const LineKind& kind, const automation::Object& line, LineBody body, std::string_view element,
                         xmlBldr& builder);

// Every line of `lines` that `only` admits, each as WriteLine writes it.
void WriteLines(const LineSet& lines, const LineKind& kind, LineBody body, std::string_view element, xmlBldr& builder,
                LineFilter only = nullptr);

}  // namespace pellamor::record
