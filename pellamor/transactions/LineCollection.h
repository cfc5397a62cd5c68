// The face every public collection of a transaction's lines shows (the
// deposit's lines, the expense lines, the inventory adjustment's lines, a
// payment's paid transactions): the lines in order, found by their position
// from 1, the collection's state and Errors, the owner's sink, Remove and
// Clear under the collection's rule, and the lines themselves for the
// owner's lines row. A collection of lines of class L derives from
// LineCollection<L>, gives its Add and its totals, and builds its member
// table from the shared one (LineCollectionMembers.h).
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "pellamor/base/RecordPart.h"
#include "pellamor/base/RowNode.h"
#include "pellamor/core/EnumTypes.h"
#include "pellamor/core/LibraryObject.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/transactions/HeldLines.h"
#include "pellamor/transactions/LinePositions.h"
#include "pellamor/transactions/LineState.h"
#include "platform/automation/Currency.h"
#include "platform/automation/Object.h"
#include "platform/automation/Variant.h"

namespace pellamor {

class pmEventSink;

// How a collection read from the product takes Add, Remove and Clear:
//   WhileNew  Add and Remove are refused once it was read (0x800403EA from
//             the collection's class); Clear works whatever the state, and
//             the collection never reports Dirty.
//   AddOnly   Add, Remove and Clear are add-only changes of a collection
//             read from the product (LineState::AdmitChange), which then
//             reports Dirty, as it does while any of its lines is not Clean.
enum class LineChanges : uint8_t { WhileNew, AddOnly };

template <class L> class LineCollection : public LibraryObject {
public:
  foEnumObjectState ObjectState() const {
    if (changes_ == LineChanges::WhileNew) return state_.ObjectState();
    return state_.CollectionState([this] { return lines_.AnyChanged(L::kLineKind); });
  }
  automation::Ref<pmErrors> Errors() const { return state_.Errors(); }
  bool ItemExists(const automation::Variant& vntIndexKey) const { return LineExists(vntIndexKey, lines_.Count()); }
  // By position from 1; any other index raises 9.
  automation::Ref<L> Item(const automation::Variant& vntIndexKey) const {
    return automation::Ref<L>(&LineAt(LineIndexOf(vntIndexKey, lines_.Count(), class_)));
  }
  int32_t Count() const noexcept { return static_cast<int32_t>(lines_.Count()); }
  automation::Ref<automation::Object> NewEnum() const { return LineEnumerator(lines_); }
  // Empties the lines without a word to the owner.
  void Clear() {
    if (changes_ == LineChanges::AddOnly) state_.AdmitChange(true, class_);
    lines_.Clear();
  }
  // Tells the owner, which recomputes its totals.
  void Remove(const automation::Variant& vntIndexKey) {
    AdmitChange();
    lines_.RemoveAt(LineIndexOf(vntIndexKey, lines_.Count(), class_));
    state_.RaiseAmountChange();
  }
  // The sum of the lines' amounts.
  automation::Currency Total() const { return Sum([](const L& line) { return line.Amount(); }); }

  // ---- What the library asks of the collection ----

  void SetEventSink(const automation::Ref<pmEventSink>& value) { state_.SetSink(value); }
  void SetOwnerType(int32_t value) noexcept { state_.SetOwnerType(value); }
  // Appends a line read from its element, or left to wait in its row
  // (record::LineSet::ReadOrWait); the collection ends Clean.
  void AddRead(const RowNode& element) {
    state_.SetObjectState(foObjectStateClean);
    lines_.ReadOrWait(element, record::LineReader::Of<&LineCollection::ReadLine>(this));
  }
  // The collection New again, as a record loaded from a save file leaves it
  // (its owner's lines row sets the lines New).
  void MarkNew() noexcept { state_.SetObjectState(foObjectStateNew); }
  // The lines themselves, as their owner's lines row reaches them.
  record::LineSet& HeldLines() noexcept { return lines_; }
  // The line at an index from 0.
  L& LineAt(size_t index) const { return static_cast<L&>(lines_.At(index)); }
  // The lines as a client may hold them, in order, and their places kept
  // across the read of the record's commit answer (HeldLines.h): a line kept
  // takes every value of its table that the answered line holds.
  std::vector<automation::Ref<L>> HeldInOrder() const { return HeldLinesOf<L>(lines_); }
  bool KeepHeld(const std::vector<automation::Ref<L>>& held) {
    return KeepHeldLines(lines_, held, &TakeTableValues<L>);
  }

protected:
  // lineClass is the source of the collection's errors.
  LineCollection(std::string_view lineClass, LineChanges changes) noexcept : class_(lineClass), changes_(changes) {}

  // What a line read from the product takes from the collection before it
  // reads its element; nothing by default.
  virtual void JoinRead(L&) const {}
  // The gate of Add and Remove, by the collection's rule.
  void AdmitChange() {
    if (changes_ == LineChanges::WhileNew)
      state_.RequireNew(class_);
    else
      state_.AdmitChange(true, class_);
  }
  // A new line at the end, or in front of the line at position `before`
  // (none or 0: at the end), given its values by fill(line). The line has no
  // sink yet, so its own setters tell the owner nothing; it is told once,
  // after. A fill that raises takes the line out again.
  template <class Fill> automation::Ref<L> InsertLine(int32_t before, Fill fill) {
    const size_t at = before == 0 ? lines_.Count() : LineIndexOf(automation::Variant(before), lines_.Count(), class_);
    L& line = static_cast<L&>(lines_.Insert(L::kLineKind, at));
    try {
      fill(line);
    } catch (...) {
      lines_.RemoveAt(at);
      throw;
    }
    line.SetEventSink(state_.SinkRef());
    state_.RaiseAmountChange();
    return automation::Ref<L>(&line);
  }
  // The sum of valueOf over the lines.
  template <class ValueOf> automation::Currency Sum(ValueOf valueOf) const {
    automation::Currency total;
    for (size_t at = 0; at < lines_.Count(); ++at) total += valueOf(LineAt(at));
    return total;
  }

  record::LineSet lines_;
  LineState state_;

private:
  void ReadLine(const RowNode& element) {
    L& line = static_cast<L&>(lines_.Append(L::kLineKind));
    JoinRead(line);
    L::kLineKind.read(line, element);
  }

  const std::string_view class_;
  const LineChanges changes_;
};

}  // namespace pellamor
