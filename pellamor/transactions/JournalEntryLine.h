// One debit or credit line of a journal entry: an account, an amount, an
// optional name (customer, vendor, employee or other name), an optional
// class and a memo. Made only by the library, in a journal entry's lines;
// its fields are a table (record::Table), and the entry writes each line as
// a JournalDebitLine or JournalCreditLine aggregate, as IsDebit says.
//
// A line is New until it is read from a response, then Clean; nothing makes
// it Dirty. The product never modifies an entry: a Clean line refuses a new
// account, class, name, amount, memo or debit flag (0x800403EA), while its
// UserData stays settable. The account, class and name are looked up in the company's lists
// (which ask the product for a name they do not hold yet), when they are set
// and again when the line is validated.
#pragma once

#include <string>
#include <string_view>

#include "pellamor/base/KeptBodies.h"
#include "pellamor/base/Record.h"
#include "pellamor/base/RecordPart.h"
#include "pellamor/base/pmListObjectRef.h"
#include "pellamor/core/EnumTypes.h"
#include "pellamor/core/pmErrors.h"
#include "platform/automation/Currency.h"
#include "platform/automation/Export.h"
#include "platform/automation/Object.h"
#include "platform/automation/Variant.h"

namespace pellamor {

struct LibraryError;
namespace record {
template <class R> struct Field;
}

class PELLAMOR_API JournalEntryLine : public automation::Object {
public:
  // What a journal entry asks of its lines: made, written, read, copied and
  // validated through the line's table.
  static const record::LineKind kLineKind;

  foEnumObjectState ObjectState() const noexcept { return state_; }
  void SetObjectState(foEnumObjectState state) noexcept { state_ = state; }
  // Made on first use: a response's lines are many, and few are validated.
  automation::Ref<pmErrors> Errors() const;
  // A setter's rule, applied before it stores: every value only while New.
  void Admit(const SetterRule& rule) const;

  std::string TxnLineId() const { return txnLineId_; }
  bool IsDebit() const noexcept { return isDebit_; }
  void SetIsDebit(bool value);
  automation::Currency Amount() const noexcept { return amount_; }
  void SetAmount(automation::Currency value);
  // A text way to set Amount: a number sets it, the empty text changes
  // nothing, anything else is refused (0x80040404). The text itself is never
  // kept, so the getter always gives the empty text.
  std::string AmountAsString() const { return {}; }
  void SetAmountAsString(const std::string& value);
  std::string Memo() const { return memo_; }
  void SetMemo(const std::string& value);
  // The full names of the line's account, class and name. A name the
  // company's list does not have is refused (account 0x800403F6, class
  // 0x800407DD, name 0x800407DA) and the line keeps the one it had; the
  // empty text names nothing.
  std::string Account() const;
  void SetAccount(const std::string& fullName);
  std::string Class() const;
  void SetClass(const std::string& fullName);
  std::string Entity() const;
  void SetEntity(const std::string& fullName);
  // Whether `line`, read at this line's position from its entry's commit
  // answer, answers this line: a debit or credit alike, of the same account
  // and amount.
  bool IsAnsweredBy(const JournalEntryLine& line) const {
    return isDebit_ == line.isDebit_ && amount_ == line.amount_ && Account() == line.Account();
  }
  automation::Variant UserData() const { return userData_; }
  void SetUserData(const automation::Variant& value) { userData_ = value; }

  // The element the line travels as: JournalDebitLine or JournalCreditLine.
  std::string_view ElementName() const noexcept;
  // A line that says nothing: no account, class, name or memo, and amount 0.
  bool IsBlank() const;
  // Empties Errors; a Clean line passes, a New one runs the line's checks:
  // an amount not below 0, a name and class the company has, an account it
  // has (0x800403F6) and that takes the line: a vendor as the name on
  // payables (0x8004070E), a customer on receivables (0x8004070D), never a
  // non-posting account (0x8004070F). True when Errors stays empty.
  bool Validate();

  const automation::MemberTable* Members() const noexcept override;

private:
  friend struct JournalEntryLineTable;
  // Sets a reference field to the record of its list that fullName names,
  // refusing a name the list does not have with `unknown`.
  void Name(const record::Field<JournalEntryLine>& field, const std::string& fullName, const LibraryError& unknown);

  foEnumObjectState state_ = foObjectStateNew;
  mutable automation::Ref<pmErrors> errors_;
  std::string txnLineId_;
  bool isDebit_ = false;
  automation::Currency amount_;
  std::string memo_;
  automation::Ref<pmListObjectRef> account_;
  automation::Ref<pmListObjectRef> class_;
  automation::Ref<pmListObjectRef> entity_;
  automation::Variant userData_;
};

}  // namespace pellamor
