// The expense lines and item lines of a transaction that has both (checks,
// credit-card charges and credits, bills): the two collections, made for the
// owner's object type and sharing one event sink, whose amount changes the
// owner hears; whether a query left them out (PendingLines); and what the
// owner's reads, bodies and save-file loads do with both sets.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "pellamor/base/CompanyCollections.h"
#include "pellamor/transactions/TransactionCollection.h"
#include "platform/automation/Currency.h"

namespace pellamor {

class AmountChangeListener;
class Record;
class RowNode;
class txnExpenseLines;
class txnItemLines;

class ExpenseAndItemLines {
public:
  ExpenseAndItemLines(int32_t ownerType, std::function<void()> amountChanged);
  ~ExpenseAndItemLines();
  ExpenseAndItemLines(const ExpenseAndItemLines&) = delete;
  ExpenseAndItemLines& operator=(const ExpenseAndItemLines&) = delete;

  // The lines for a client: while a query left them out, the company's
  // master collection `master` first reads owner again into a record of its
  // own, whose lines adoptLinesOf moves over (PendingLines); linksHeld: the
  // owner holds linked transactions that its read asked for.
  automation::Ref<txnItemLines> Items(const Record& owner, CompanyCollection master,
                                      const PendingLines::AdoptLines& adoptLinesOf, bool linksHeld = false);
  automation::Ref<txnExpenseLines> Expenses(const Record& owner, CompanyCollection master,
                                            const PendingLines::AdoptLines& adoptLinesOf, bool linksHeld = false);
  // Trades both sets with other's; the amount changes of the lines traded in
  // reach their new owner.
  void TradeWith(ExpenseAndItemLines& other);
  // The lines as held, for validation and totals, which never read them again.
  txnItemLines& HeldItems() const noexcept { return *items_; }
  txnExpenseLines& HeldExpenses() const noexcept { return *expenses_; }

  // The item lines' total (their dependent amounts recomputed) and the
  // expense lines' amounts.
  automation::Currency Total() const;
  // Whether a Clean owner still has line changes to send; lines a query left
  // out have none.
  bool Changed() const;

  // A read empties both sets and counts them missing until it reads a line.
  void ClearForRead();
  void ReadExpense(const RowNode& element);
  // The line chooses plain or group by the element's name.
  void ReadItem(const RowNode& element);
  // Expense lines from a save file are New (the owner's row sets its item
  // lines New) and never read again.
  void MarkLoadedAsNew();

private:
  std::unique_ptr<AmountChangeListener> amountKeeper_;
  automation::Ref<txnItemLines> items_;
  automation::Ref<txnExpenseLines> expenses_;
  PendingLines pending_;
};

}  // namespace pellamor
