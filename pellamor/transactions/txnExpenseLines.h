// Expense lines: amounts of a purchase-side transaction (bills, vendor
// credits, item receipts, checks, credit-card charges and credits) posted
// straight to an account, without an item. A line's fields are a table
// (record::Table, in the .cpp): its three forms and its reader come from it,
// and the collection holds its lines in a record::LineSet of the line's
// kind, as a journal entry holds its lines. A line never turns Dirty: a line
// read from the product refuses every add-only value at any version
// (0x800403EA), AmountAsString too, while UserData stays settable. The
// collection's Add, Remove and Clear are refused on a collection read from
// the product while the session's fwXML version is 2.0 or lower.
#pragma once

#include <cstdint>
#include <string>

#include "pellamor/base/RecordPart.h"
#include "pellamor/core/EnumTypes.h"
#include "pellamor/core/LibraryObject.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/transactions/LineCollection.h"
#include "pellamor/transactions/LineState.h"
#include "platform/automation/Currency.h"
#include "platform/automation/Export.h"
#include "platform/automation/NamedArguments.h"
#include "platform/automation/Object.h"
#include "platform/automation/Variant.h"

namespace pellamor {

class pmEventSink;
class pmListObjectRef;
namespace xmldom {
class Node;
}
class xmlBldr;
struct SetterRule;

class PELLAMOR_API txnExpenseLine : public LibraryObject {
public:
  // What the collection asks of its lines: made, written, read and copied
  // through the line's table.
  static const record::LineKind kLineKind;

  txnExpenseLine();
  ~txnExpenseLine() override;

  std::string TxnLineId() const { return txnLineId_; }
  // Needs fwXML 2.0; add-only.
  fwEnumBillableStatus BillableStatus() const;
  void SetBillableStatus(fwEnumBillableStatus value);
  void SetUserData(const automation::Variant& value) { userData_ = value; }
  automation::Variant UserData() const { return userData_; }
  foEnumObjectState ObjectState() const noexcept { return state_.ObjectState(); }
  automation::Ref<pmErrors> Errors() const { return state_.Errors(); }
  // An account the company has, and one that posts (0x800403F6,
  // 0x8004070F); the empty name clears it.
  void SetAccount(const std::string& fullName);
  std::string Account() const;
  // Not looked up.
  void SetCustomer(const std::string& fullName);
  std::string Customer() const;
  void SetClass(const std::string& fullName);
  std::string Class() const;
  // A changed amount tells the owner.
  void SetAmount(automation::Currency value);
  automation::Currency Amount() const noexcept { return amount_; }
  // The amount as a number text ("" for 0), under the amount's add-only
  // rule; the getter shows it grouped with two decimals, and 0 as the empty
  // text.
  void SetAmountAsString(const std::string& value);
  std::string AmountAsString() const;
  void SetMemo(const std::string& value);
  std::string Memo() const { return memo_; }
  // Reads an ExpenseLineRet element, as the row of its text; the line ends
  // Clean.
  void FromDom(const xmldom::Node& obj);

  const automation::MemberTable* Members() const noexcept override;

  // ---- What the library asks of a line ----

  void SetObjectState(foEnumObjectState value) noexcept { state_.SetObjectState(value); }
  // A setter's rule, applied before it stores: every value of the table only while New.
  void Admit(const SetterRule& rule) const;
  void SetEventSink(const automation::Ref<pmEventSink>& value) { state_.SetSink(value); }
  void SetOwnerType(int32_t value) noexcept { state_.SetOwnerType(value); }
  // Expense lines have no rules of their own: Errors is emptied and the line passes.
  bool Validate();
  // Whether `line`, read at this line's position from its record's commit
  // answer, answers this line: a line of the same account.
  bool IsAnsweredBy(const txnExpenseLine& line) const { return Account() == line.Account(); }

private:
  friend struct txnExpenseLineTable;

  LineState state_;
  std::string txnLineId_;
  std::string memo_;
  automation::Currency amount_;
  int32_t billableStatus_ = 0;  // an fwEnumBillableStatus
  // Made on first use, with their lists, by the table.
  automation::Ref<pmListObjectRef> account_;
  automation::Ref<pmListObjectRef> customer_;
  automation::Ref<pmListObjectRef> class_;
  automation::Variant userData_;
};

// Add's arguments, in the interface's order.
#define PELLAMOR_EXPENSE_LINE_ADD(X)                                                                  \
  X(std::string, Account)                                                                             \
  X(automation::Currency, Amount) X(std::string, Memo) X(std::string, Class) X(std::string, Customer) \
      X(int16_t, Before)
PELLAMOR_NAMED_ARGUMENTS(ExpenseLineAdd, PELLAMOR_EXPENSE_LINE_ADD);

class PELLAMOR_API txnExpenseLines : public LineCollection<txnExpenseLine> {
public:
  txnExpenseLines();
  ~txnExpenseLines() override;

  // A new line through its setters in this order: Account, Amount, Class,
  // Customer, Memo; at the end, or in front of the line at position Before.
  automation::Ref<txnExpenseLine> Add(const ExpenseLineAdd& given = {});

  const automation::MemberTable* Members() const noexcept override;

  // ---- What the library asks of the collection ----

  // Empties the lines before a read, whatever the state and version.
  void ClearForRead() noexcept { lines_.Clear(); }

private:
  // Parsed lines never notify.
  void JoinRead(txnExpenseLine& line) const override;
};

}  // namespace pellamor
