/*
 * Keeps a transaction's two line sets in step: one sink carries the amount changes of both, and
 * one pending state tells whether they still have to be fetched. A read calls ClearForRead first,
 * then ReadExpense or ReadItem for each line element. Items and Expenses complete missing lines
 * before they return, while Total uses what is held.
 */
#include "pellamor/transactions/ExpenseAndItemLines.h"

#include <utility>

#include "pellamor/base/Record.h"
#include "pellamor/base/RowNode.h"
#include "pellamor/transactions/LineOwners.h"
#include "pellamor/transactions/txnExpenseLines.h"
#include "pellamor/transactions/txnItemLine.h"
#include "pellamor/transactions/txnItemLines.h"

namespace pellamor {

using automation::Ref;
using automation::Variant;

ExpenseAndItemLines::ExpenseAndItemLines(int32_t ownerType, std::function<void()> amountChanged)
    : amountKeeper_(std::make_unique<AmountChangeListener>(std::move(amountChanged))),
      items_(automation::New<txnItemLines>()),
      expenses_(automation::New<txnExpenseLines>()) {
  items_->SetOwnerType(ownerType);
  items_->SetEventSink(amountKeeper_->Sink());
  expenses_->SetOwnerType(ownerType);
  expenses_->SetEventSink(amountKeeper_->Sink());
}

// Defined here because the header only forward-declares AmountChangeListener, and unique_ptr needs
// the complete type to delete it.
ExpenseAndItemLines::~ExpenseAndItemLines() = default;

Ref<txnItemLines> ExpenseAndItemLines::Items(const Record& owner, CompanyCollection master,
                                             const PendingLines::AdoptLines& adoptLinesOf, bool linksHeld) {
  // Completing can move other lines in through adoptLinesOf, and TradeWith replaces items_ itself,
  // so the member is read only afterwards.
  pending_.Complete(owner, master, adoptLinesOf, linksHeld);
  return items_;
}

Ref<txnExpenseLines> ExpenseAndItemLines::Expenses(const Record& owner, CompanyCollection master,
                                                   const PendingLines::AdoptLines& adoptLinesOf, bool linksHeld) {
  pending_.Complete(owner, master, adoptLinesOf, linksHeld);
  return expenses_;
}

// The lines keep the sink they hold, as does every line a client holds, so
// the sinks move with them and trade their handlers back.
void ExpenseAndItemLines::TradeWith(ExpenseAndItemLines& other) {
  std::swap(items_, other.items_);
  std::swap(expenses_, other.expenses_);
  std::swap(amountKeeper_, other.amountKeeper_);
  amountKeeper_->TradeHandlers(*other.amountKeeper_);
}

automation::Currency ExpenseAndItemLines::Total() const { return items_->Total() + expenses_->Total(); }

bool ExpenseAndItemLines::Changed() const {
  return !pending_.Missing() &&
         (items_->ObjectState() == foObjectStateDirty || expenses_->ObjectState() == foObjectStateDirty);
}

void ExpenseAndItemLines::ClearForRead() {
  // Missing holds until a line arrives, so a transaction read without line elements stays missing
  // and the next Items or Expenses call tries to complete it.
  pending_.MarkMissing();
  items_->ClearForRead();
  expenses_->ClearForRead();
}

void ExpenseAndItemLines::ReadExpense(const RowNode& element) {
  // One line of either kind ends the missing state for both sets; an add that throws leaves the
  // state as it was.
  expenses_->AddRead(element);
  pending_.MarkRead();
}

void ExpenseAndItemLines::ReadItem(const RowNode& element) {
  items_->AddRead(element);
  pending_.MarkRead();
}

void ExpenseAndItemLines::MarkLoadedAsNew() {
  pending_.MarkRead();
  // Positions start at 1: three lines are visited as 1, 2 and 3, and an empty set skips the loop.
  for (int32_t position = 1; position <= expenses_->Count(); ++position)
    expenses_->Item(Variant(position))->SetObjectState(foObjectStateNew);
}

}  // namespace pellamor
