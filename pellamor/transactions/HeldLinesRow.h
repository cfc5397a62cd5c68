// The row of a transaction's lines, for an owner that keeps them in a
// collection its clients share (ItemLines(), ExpenseLines(), Lines(),
// AppliedToTxns()): the collection holds the LineSet, the owner's table
// declares it as a row, writes it with its Lines steps and reads it with the
// readers that name it.
#pragma once

#include <string_view>

#include "pellamor/base/RecordTable.h"
#include "pellamor/base/RowNode.h"
#include "platform/automation/Object.h"

namespace pellamor {

// The row of lines of `kind`, each under the element it chooses, that
// `linesOf` finds in the owner and that `read` reads one line element into.
// Copy leaves the lines to the owner.
template <class R>
constexpr record::Field<R> HeldLinesField(record::LineSet& (*linesOf)(R&), void (*read)(R&, const RowNode&),
                                          const record::LineKind& kind) {
  return record::Field<R>::Lines({}, linesOf, kind).ReadBy(read).NotCopied();
}

// An owner that keeps lines of one kind in a collection its clients share,
// which reads a line with AddRead (and ends Clean) and hands its LineSet over
// with HeldLines.
template <class R, class C, automation::Ref<C> R::*held> struct SharedLinesRow {
  static record::LineSet& LinesOf(R& record) { return (record.*held)->HeldLines(); }
  static void Read(R& record, const RowNode& element) { (record.*held)->AddRead(element); }
  // The lines, one `element` each in the saved form. Copy leaves them to the owner.
  static constexpr record::Field<R> FieldOf(std::string_view element, const record::LineKind& kind) {
    return record::Field<R>::Lines(element, &LinesOf, kind).ReadBy(&Read).NotCopied();
  }
};

}  // namespace pellamor
