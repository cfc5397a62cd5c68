// The lines of a bank deposit. A payment line takes a received payment out
// of the undeposited funds by its TxnId (and TxnLineId, where the payment
// waits line by line); a free line brings an amount from an account of the
// caller's choosing, with its payer, check number, payment method and class.
// Nothing but TxnId decides which a line is: a payment line writes only its
// identifiers, whatever else it holds, and its amount still counts in the
// deposit's total.
//
// A line's fields are a table (record::Table, in the .cpp). A line never
// turns Dirty: one read from the product refuses every add-only value
// (0x800403EA from "DepositLine"), while TxnType, TxnId, TxnLineId,
// AmountAsString and UserData stay settable. The collection's Add and Remove
// are refused on lines read from the product (0x800403EA from "DepositLines");
// Clear works whatever the state. Add, Remove and a changed Amount tell the
// deposit through its sink, so that it recomputes its total.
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
struct LibraryError;
struct SetterRule;
namespace record {
template <class R> struct Field;
}

class PELLAMOR_API DepositLine : public LibraryObject {
public:
  static const record::LineKind kLineKind;

  DepositLine();
  ~DepositLine() override;

  automation::Variant UserData() const { return userData_; }
  void SetUserData(const automation::Variant& value) { userData_ = value; }
  automation::Ref<pmErrors> Errors() const { return state_.Errors(); }
  fwEnumTxnType TxnType() const noexcept { return static_cast<fwEnumTxnType>(txnType_); }
  void SetTxnType(fwEnumTxnType value);
  std::string TxnId() const { return txnId_; }
  void SetTxnId(const std::string& value);
  std::string TxnLineId() const { return txnLineId_; }
  void SetTxnLineId(const std::string& value);
  // The full names of the line's references. A name the company's list does
  // not have is refused (entity 0x800407DA, account 0x800403F6 or a
  // non-posting one 0x8004070F, payment method 0x800407EC, class
  // 0x800407DD) and the line keeps what it had; the empty text clears it.
  std::string Entity() const;
  void SetEntity(const std::string& fullName);
  std::string Account() const;
  void SetAccount(const std::string& fullName);
  std::string PaymentMethod() const;
  void SetPaymentMethod(const std::string& fullName);
  std::string Class() const;
  void SetClass(const std::string& fullName);
  std::string Memo() const { return memo_; }
  void SetMemo(const std::string& value);
  std::string CheckNumber() const { return checkNumber_; }
  void SetCheckNumber(const std::string& value);
  automation::Currency Amount() const noexcept { return amount_; }
  // The same amount passes without a word; another one is add-only and tells the deposit.
  void SetAmount(automation::Currency value);
  // The amount grouped with two decimals, and 0 as the empty text. A number
  // text sets it through Amount, with its rule and its event; the empty text
  // sets 0; anything else is refused (0x80040404).
  std::string AmountAsString() const;
  void SetAmountAsString(const std::string& value);
  // A payment line: one that names a payment by its TxnId.
  bool IsPayment() const noexcept { return !txnId_.empty(); }
  // Reads a DepositLineRet element, as the row of its text; the line ends
  // Clean.
  void FromDom(const xmldom::Node& obj);

  const automation::MemberTable* Members() const noexcept override;

  // ---- What the library asks of a line ----

  foEnumObjectState ObjectState() const noexcept { return state_.ObjectState(); }
  void SetObjectState(foEnumObjectState value) noexcept { state_.SetObjectState(value); }
  // A setter's rule, applied before it stores: the table's values only while New.
  void Admit(const SetterRule& rule) const;
  void SetEventSink(const automation::Ref<pmEventSink>& value) { state_.SetSink(value); }
  // Empties Errors; a line that names neither a payment nor an account fails
  // (0x80040B4A, empty field). True when Errors stays empty.
  bool Validate();
  // Whether `line`, read at this line's position from its record's commit
  // answer, answers this line: a line of the same payment, or a line of the
  // same account that names none.
  bool IsAnsweredBy(const DepositLine& line) const {
    return IsPayment() ? txnId_ == line.txnId_ : Account() == line.Account();
  }

private:
  friend struct DepositLineTable;
  void Name(const record::Field<DepositLine>& field, const std::string& fullName, const LibraryError& unknown);

  LineState state_;
  int32_t txnType_ = 0;  // an fwEnumTxnType
  std::string txnId_;
  std::string txnLineId_;
  std::string memo_;
  std::string checkNumber_;
  automation::Currency amount_;
  // Made on first use, with their lists, by the table.
  automation::Ref<pmListObjectRef> entity_;
  automation::Ref<pmListObjectRef> account_;
  automation::Ref<pmListObjectRef> paymentMethod_;
  automation::Ref<pmListObjectRef> class_;
  automation::Variant userData_;
};

// Add's arguments, in the interface's order.
#define PELLAMOR_DEPOSIT_LINE_ADD(X)                                                                            \
  X(std::string, TxnId)                                                                                         \
  X(std::string, TxnLineId) X(std::string, Account) X(automation::Currency, Amount) X(std::string, CheckNumber) \
      X(std::string, Class) X(std::string, Entity) X(std::string, Memo) X(std::string, PaymentMethod)           \
          X(int32_t, Before)
PELLAMOR_NAMED_ARGUMENTS(DepositLineAdd, PELLAMOR_DEPOSIT_LINE_ADD);

class PELLAMOR_API DepositLines : public LineCollection<DepositLine> {
public:
  DepositLines();
  ~DepositLines() override;

  // A new line through its setters in this order: TxnId, TxnLineId,
  // Account, Amount, CheckNumber, Class, Entity, Memo, PaymentMethod; at the
  // end, or in front of the line at position Before. A setter that refuses
  // leaves the lines as they were.
  automation::Ref<DepositLine> Add(const DepositLineAdd& given = {});

  const automation::MemberTable* Members() const noexcept override;
};

}  // namespace pellamor
