/*
 * Keeps a record's parts and repeated lines, putting off their reading from response rows until
 * something uses them. A slot turns from a noted position into an object through Made, which the
 * other slot methods call or avoid according to whether they need the object itself. A line set
 * notes a run of adjacent elements and reads the whole run, in order, before its lines are
 * counted, reached or changed. The write functions at the end go through the set's own access, so
 * writing also brings waiting lines in.
 */
#include "pellamor/base/RecordPart.h"

#include <algorithm>
#include <utility>

#include "pellamor/base/KeptBodies.h"
#include "pellamor/base/RowNode.h"
#include "pellamor/core/xmlBldr.h"

namespace pellamor::record {

// A record holds a slot for each of its parts, most never used.
static_assert(sizeof(PartSlot) == 16);

// Gives back the reference kept by Made. While an aggregate waits, Part() is null, so the row set
// pointer sharing the union is never released as an object.
PartSlot::~PartSlot() {
  if (automation::Object* part = Part()) part->Release();
}

automation::Object& PartSlot::Made(const PartKind& kind) const {
  if (automation::Object* part = Part()) return *part;
  automation::Ref<automation::Object> made = kind.make();
  // Read before it takes its state: a read leaves a part Clean.
  if (Waits()) kind.read(*made, Waiting());
  kind.setState(*made, static_cast<foEnumObjectState>(waiting_));
  // Overwrites the row set pointer in the union, so the aggregate must have been read by now. If
  // that read raises, the slot still waits as before.
  held_.part = made.Detach();
  waitingRow_ = kNoAggregate;
  return *held_.part;
}

automation::Object* PartSlot::IfMade(const PartKind& kind) const {
  ReadWaiting(kind);
  return Part();
}

// With a row whose first entry is 100, an aggregate at entry 107 has place 7; Waiting() adds the
// 100 back.
std::optional<uint32_t> PartSlot::PlaceOf(const RowNode& aggregate) noexcept {
  if (aggregate.IsRow()) return std::nullopt;
  const uint32_t place = aggregate.EntryIndex() - aggregate.RowSet().Rows()[aggregate.RowIndex()].firstEntry;
  // The largest place that fits is 16777215; a larger one would lose its high bits in the
  // bit-field and point to another entry.
  if (place >= (uint32_t{1} << kPlaceBits)) return std::nullopt;
  return place;
}

// Overwrites the union without releasing anything, so the caller must hold no part here or have
// released it already.
void PartSlot::WaitAt(const RowNode& aggregate, uint32_t place) noexcept {
  held_.rows = &aggregate.RowSet();
  waitingRow_ = aggregate.RowIndex();
  waitingPlace_ = place;
}

void PartSlot::ReadOrWait(const PartKind& kind, const RowNode& aggregate) {
  const std::optional<uint32_t> place = PlaceOf(aggregate);
  if (place && !Waits()) {
    automation::Object* const part = Part();
    if (!part) return WaitAt(aggregate, *place);
    // A client that holds the part, or may reach it by a weak reference,
    // finds the same object again.
    if (kind.readsAlike && part->RefCount() == 1 && !part->WeaklyReferenced() && kind.readsAlike(*part, aggregate)) {
      // The count was 1, so this destroys the part; held_ dangles until WaitAt replaces it.
      part->Release();
      waiting_ = foObjectStateClean;  // as reading leaves a part
      return WaitAt(aggregate, *place);
    }
  }
  // If an earlier aggregate still waits, Made reads that one first and this one is then read over
  // it, keeping the order of arrival.
  kind.read(Made(kind), aggregate);
}

void PartSlot::ReadWaiting(const PartKind& kind) const {
  if (Waits()) Made(kind);
}

RowNode PartSlot::Waiting() const {
  if (!Waits()) return {};
  const ResponseRows& rows = *held_.rows;
  return RowNode::AtEntry(rows, waitingRow_, rows.Rows()[waitingRow_].firstEntry + waitingPlace_);
}

foEnumObjectState PartSlot::State(const PartKind& kind) const {
  const automation::Object* part = Part();
  return part ? kind.state(*part) : static_cast<foEnumObjectState>(waiting_);
}

// A state set while an aggregate waits does not cause a read: Made applies it after reading, so a
// part marked Dirty here comes out Dirty rather than Clean.
void PartSlot::SetState(const PartKind& kind, foEnumObjectState state) {
  if (automation::Object* part = Part())
    kind.setState(*part, state);
  else
    waiting_ = static_cast<uint32_t>(state);
}

LineSet::~LineSet() = default;

automation::Object& LineSet::Insert(const LineKind& kind, size_t index) {
  // Waiting lines come in first, so that index counts them too.
  ReadWaiting();
  NoteSharedChange();
  const auto made = lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(index), kind.make());
  kind.setState(**made, foObjectStateNew);
  return **made;
}

void LineSet::Insert(automation::Ref<automation::Object> made, size_t index) {
  ReadWaiting();
  NoteSharedChange();
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(index), std::move(made));
}

const LineElement* ElementNamed(std::span<const LineElement> elements, std::string_view name) {
  const auto found =
      std::find_if(elements.begin(), elements.end(), [name](const LineElement& given) { return given.element == name; });
  return found != elements.end() ? &*found : nullptr;
}

automation::Object* LineSet::ReadLine(std::span<const LineElement> elements, const RowNode& element) {
  const LineElement* named = ElementNamed(elements, element.ElementBaseName());
  // Returns before Append, so an unknown name leaves even the waiting lines unread.
  if (!named) return nullptr;
  automation::Object& line = Append(*named->kind);
  named->kind->read(line, element);
  return &line;
}

void LineSet::RemoveAt(size_t index) {
  ReadWaiting();
  NoteSharedChange();
  lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(index));
}

void LineSet::Clear() noexcept {
  NoteSharedChange();
  lines_.clear();
  waitingCount_ = 0;
  rows_.reset();
  takesWaiting_ = false;
}

void LineSet::SetStates(const LineKind& kind, foEnumObjectState state) const {
  if (state != foObjectStateClean) ReadWaiting();
  for (const automation::Ref<automation::Object>& line : lines_) kind.setState(*line, state);
}

// Goes through lines_ directly rather than Count(), which would read the waiting lines.
bool LineSet::AnyChanged(const LineKind& kind) const {
  for (const automation::Ref<automation::Object>& line : lines_)
    if (kind.state(*line) != foObjectStateClean) return true;
  return false;
}

void LineSet::WaitIn(std::shared_ptr<const ResponseRows> rows, uint32_t row) {
  // The set remembers one row and one run, so lines waiting in an earlier row must be read before
  // these fields change.
  ReadWaiting();
  rows_ = std::move(rows);
  row_ = row;
  takesWaiting_ = rows_ != nullptr;
}

void LineSet::ReadOrWait(const RowNode& element, LineReader reader) {
  if (MayWait(element, reader)) {
    if (!Waits()) {
      firstWaiting_ = element.EntryIndex();
      reader_ = reader;
    }
    ++waitingCount_;
    // If the first element spans entries 10 to 13, EntryEnd() is 14 and the next element can wait
    // only if it starts at 14.
    nextWaiting_ = element.EntryEnd();
    return;
  }
  // Keeps the lines in element order. Reading a run also clears takesWaiting_, so later elements
  // are read at once until WaitIn is called again.
  ReadWaiting();
  reader.read(reader.owner, *this, element);
}

// One reader reads every line that waits (a set read by several, none is,
// reads each line as it comes), and a line waits only just after the one
// before it: any other is read at once, after those that wait.
bool LineSet::MayWait(const RowNode& element, const LineReader& reader) const noexcept {
  if (!takesWaiting_ || element.IsRow() || &element.RowSet() != rows_.get() || element.RowIndex() != row_)
    return false;
  return !Waits() || (reader.read == reader_.read && reader.owner == reader_.owner &&
                      element.EntryIndex() == nextWaiting_);
}

void LineSet::EndWaitIn() noexcept {
  takesWaiting_ = false;
  if (!Waits()) rows_.reset();
}

// A set is const to its callers where they only count or reach its lines,
// which the waiting lines' read leaves as they would have been.
void LineSet::ReadWaitingLines() const {
  // This local share keeps the rows alive through the loop, although the set gives up its own.
  const std::shared_ptr<const ResponseRows> rows = std::move(rows_);
  // Must be zero before the first read: a reader that appends calls Count(), which would otherwise
  // start this read again.
  const uint32_t count = std::exchange(waitingCount_, 0);
  rows_.reset();
  auto& lines = const_cast<LineSet&>(*this);
  lines.takesWaiting_ = false;
  lines_.reserve(lines_.size() + count);
  RowNode element = RowNode::AtEntry(*rows, row_, firstWaiting_);
  for (uint32_t read = 1;; ++read) {
    reader_.read(reader_.owner, lines, element);
    // Leaves before stepping on, since nothing need follow the last element: three waiting lines
    // take three reads and two steps.
    if (read == count) break;
    element = RowNode::AtEntry(*rows, row_, element.EntryEnd(), element);
  }
}

void WriteLineAsItStands(const LineKind& kind, const automation::Object& line, LineBody body,
                         std::string_view element, xmlBldr& builder) {
  const std::string tag = kind.elementOf ? kind.elementOf(line, body) : std::string(element);
  builder.OpenAggregateOnly(tag);
  kind.write(line, body, builder);
  builder.EndAggregate(tag);
}

void WriteLine(const LineKind& kind, automation::Object& line, LineBody body, std::string_view element,
               xmlBldr& builder) {
  // Runs before the element is chosen, so that elementOf and write both see what the preparation
  // set.
  if (kind.prepare) kind.prepare(line, body);
  WriteLineAsItStands(kind, line, body, element, builder);
}

void WriteLines(const LineSet& lines, const LineKind& kind, LineBody body, std::string_view element,
                xmlBldr& builder, LineFilter only) {
  for (size_t at = 0; at < lines.Count(); ++at)
    if (!only || only(lines.At(at))) WriteLine(kind, lines.At(at), body, element, builder);
}

}  // namespace pellamor::record
