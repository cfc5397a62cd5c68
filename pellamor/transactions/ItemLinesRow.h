// The row of a transaction's item lines, for an owner that keeps them in a
// txnItemLines its clients share (ItemLines()) and notes their arrival in a
// PendingLines: the lines, plain and group, are written each under the
// element of its form, and read, by their element's name, into the row by
// the readers that name it.
#pragma once

#include "pellamor/base/RecordTable.h"
#include "pellamor/base/RowNode.h"
#include "pellamor/transactions/TransactionCollection.h"
#include "pellamor/transactions/txnItemLine.h"
#include "pellamor/transactions/txnItemLines.h"
#include "platform/automation/Object.h"

namespace pellamor {

template <class R, automation::Ref<txnItemLines> R::*held, PendingLines R::*pending> struct ItemLinesRow {
  static record::LineSet& LinesOf(R& record) { return (record.*held)->HeldLines(); }
  // Both line elements choose plain or group by their name.
  static void Read(R& record, const RowNode& element) {
    (record.*held)->AddRead(element);
    (record.*pending).MarkRead();
  }
  // Copy leaves the lines to the owner.
  static constexpr record::Field<R> kField =
      record::Field<R>::Lines({}, &LinesOf, txnItemLine::kLineKind).ReadBy(&Read).NotCopied();
};

}  // namespace pellamor
