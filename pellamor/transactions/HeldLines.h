// What a client holds of a record's lines across the read of the record's
// commit answer. The read makes new lines from the answer, so a line a
// client held would be left out of its record, with the values it sent and
// without what the product made of them (its TxnLineID, its amounts rounded
// as the product rounds them). Each line held instead takes the place of the
// line read at its position when that line is the one it sent
// (Line::IsAnsweredBy), with the answer's values: the line a client holds is
// the record's and reads what the product holds.
#pragma once

#include <algorithm>
#include <cstddef>
#include <tuple>
#include <vector>

#include "pellamor/base/Record.h"
#include "pellamor/base/RecordPart.h"
#include "pellamor/core/EnumTypes.h"
#include "platform/automation/Object.h"

namespace pellamor {

// The lines of the set, in order, as a client may hold them; none while they
// wait in their row, where no client has reached them.
template <class Line> std::vector<automation::Ref<Line>> HeldLinesOf(const record::LineSet& lines) {
  std::vector<automation::Ref<Line>> held;
  if (lines.Waits()) return held;
  held.reserve(lines.Count());
  for (size_t at = 0; at < lines.Count(); ++at) held.emplace_back(&static_cast<Line&>(lines.At(at)));
  return held;
}

// After the set was read from its record's commit answer: each line `held`
// before (HeldLinesOf) that the line read at its position answers takes
// that line's place, and its values by take(line, answered). True when it
// kept any.
template <class Line, class Take>
bool KeepHeldLines(record::LineSet& lines, const std::vector<automation::Ref<Line>>& held, Take take) {
  bool kept = false;
  const size_t count = std::min(held.size(), lines.Count());
  for (size_t at = 0; at < count; ++at) {
    Line& answered = static_cast<Line&>(lines.At(at));
    if (held[at].get() == &answered || !held[at]->IsAnsweredBy(answered)) continue;
    take(*held[at], answered);
    lines.RemoveAt(at);
    lines.Insert(held[at], at);
    kept = true;
  }
  return kept;
}

// What a line of a table takes of the line that answers it: every value of
// its table, by its kind's copy; it ends Clean, as a line read.
template <class Line> void TakeTableValues(Line& line, const Line& answered) {
  Line::kLineKind.copy(line, answered);
  Line::kLineKind.setState(line, foObjectStateClean);
}

// The lines of a table that a record keeps in a set of its own, kept as a
// line collection keeps its own (LineCollection::HeldInOrder, KeepHeld).
template <class Line> struct RecordLines {
  record::LineSet& lines;

  std::vector<automation::Ref<Line>> HeldInOrder() const { return HeldLinesOf<Line>(lines); }
  bool KeepHeld(const std::vector<automation::Ref<Line>>& held) {
    return KeepHeldLines(lines, held, &TakeTableValues<Line>);
  }
};

// Reads the record's commit answer `row` as every record reads one
// (Record::ReadCommitAnswer), keeping the lines a client holds in each of
// the record's line collections `sets` (their HeldInOrder and KeepHeld); a
// record whose lines it kept drops the bodies it kept from the answer, which
// its lines no longer are.
template <class... Sets> void ReadKeepingHeldLines(Record& record, const RowRef& row, Sets&&... sets) {
  const std::tuple held{sets.HeldInOrder()...};
  record.Record::ReadCommitAnswer(row);
  bool kept = false;
  std::apply([&](const auto&... each) { ((kept = sets.KeepHeld(each) || kept), ...); }, held);
  if (kept) record.BodiesChanged();
}

}  // namespace pellamor
