// The row of a transaction's item lines. Item lines, plain and group, are
// written each under the element of its form, and read, by their element's
// name, into the row by the readers that name it.
#pragma once

#include <memory>
#include <string_view>

#include "pellamor/base/RecordTable.h"
#include "pellamor/base/RowNode.h"
#include "pellamor/transactions/ExpenseAndItemLines.h"
#include "pellamor/transactions/HeldLinesRow.h"
#include "pellamor/transactions/TransactionCollection.h"
#include "pellamor/transactions/txnExpenseLines.h"
#include "pellamor/transactions/txnItemLine.h"
#include "pellamor/transactions/txnItemLines.h"
#include "platform/automation/Object.h"

namespace pellamor {

// An owner that holds its item lines alone, and notes their arrival in a
// PendingLines of its own.
template <class R, automation::Ref<txnItemLines> R::*held, PendingLines R::*pending> struct ItemLinesRow {
  static record::LineSet& LinesOf(R& record) { return (record.*held)->HeldLines(); }
  // Both line elements choose plain or group by their name.
  static void Read(R& record, const RowNode& element) {
    (record.*held)->AddRead(element);
    (record.*pending).MarkRead();
  }
  static constexpr record::Field<R> kField = HeldLinesField<R>(&LinesOf, &Read, txnItemLine::kLineKind);
};

// An owner that holds expense lines beside its item lines, and writes the
// expense lines first.
template <class R, std::unique_ptr<ExpenseAndItemLines> R::*held> struct ExpenseAndItemLinesRow {
  static record::LineSet& LinesOf(R& record) { return (record.*held)->HeldItems().HeldLines(); }
  static void Read(R& record, const RowNode& element) { (record.*held)->ReadItem(element); }
  static constexpr record::Field<R> kField = HeldLinesField<R>(&LinesOf, &Read, txnItemLine::kLineKind);

  static record::LineSet& ExpensesOf(R& record) { return (record.*held)->HeldExpenses().HeldLines(); }
  static void ReadExpense(R& record, const RowNode& element) { (record.*held)->ReadExpense(element); }
  static constexpr record::Field<R> kExpenseField =
      HeldLinesField<R>(&ExpensesOf, &ReadExpense, txnExpenseLine::kLineKind);

  // The expense lines, then the item lines, in one body.
  template <record::LineBody body>
  static constexpr record::Step<R> kBody[] = {record::Table<R>::Lines(kExpenseField, body),
                                              record::Table<R>::Lines(kField, body)};
};

}  // namespace pellamor
