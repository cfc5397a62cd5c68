// The row of a transaction's lines, for an owner that keeps them in a
// collection its clients share (ItemLines(), Lines()). Item lines, plain and
// group, are written each under the element of its form, and read, by their
// element's name, into the row by the readers that name it.
#pragma once

#include <memory>
#include <string_view>

#include "pellamor/base/RecordTable.h"
#include "pellamor/base/RowNode.h"
#include "pellamor/core/xmlBldr.h"
#include "pellamor/transactions/ExpenseAndItemLines.h"
#include "pellamor/transactions/TransactionCollection.h"
#include "pellamor/transactions/txnExpenseLines.h"
#include "pellamor/transactions/txnItemLine.h"
#include "pellamor/transactions/txnItemLines.h"
#include "platform/automation/Object.h"

namespace pellamor {

// The row of the item lines that `linesOf` finds in the owner and that
// `read` reads one line element into. Copy leaves the lines to the owner.
template <class R>
constexpr record::Field<R> ItemLinesField(record::LineSet& (*linesOf)(R&), void (*read)(R&, const RowNode&)) {
  return record::Field<R>::Lines({}, linesOf, txnItemLine::kLineKind).ReadBy(read).NotCopied();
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

// An owner that holds its item lines alone, and notes their arrival in a
// PendingLines of its own.
template <class R, automation::Ref<txnItemLines> R::*held, PendingLines R::*pending> struct ItemLinesRow {
  static record::LineSet& LinesOf(R& record) { return (record.*held)->HeldLines(); }
  // Both line elements choose plain or group by their name.
  static void Read(R& record, const RowNode& element) {
    (record.*held)->AddRead(element);
    (record.*pending).MarkRead();
  }
  static constexpr record::Field<R> kField = ItemLinesField<R>(&LinesOf, &Read);
};

// An owner that holds expense lines beside its item lines, and writes the
// expense lines first.
template <class R, std::unique_ptr<ExpenseAndItemLines> R::*held> struct ExpenseAndItemLinesRow {
  static record::LineSet& LinesOf(R& record) { return (record.*held)->HeldItems().HeldLines(); }
  static void Read(R& record, const RowNode& element) { (record.*held)->ReadItem(element); }
  static constexpr record::Field<R> kField = ItemLinesField<R>(&LinesOf, &Read);

  template <record::LineBody body> static void WriteExpenses(const R& record, xmlBldr& builder) {
    (record.*held)->HeldExpenses().ToXML(builder, body == record::LineBody::Saved, body == record::LineBody::Modify);
  }
  // The expense lines, then the item lines, in one body.
  template <record::LineBody body>
  static constexpr record::Step<R> kBody[] = {record::Table<R>::Write(&WriteExpenses<body>),
                                              record::Table<R>::Lines(kField, body)};
};

}  // namespace pellamor
