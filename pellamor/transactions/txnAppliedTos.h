// What a payment applies itself to: the open transactions it pays
// (txnAppliedTo, in a payment's txnAppliedTos), each with the payment amount
// applied, an optional discount with its account, and the credits applied to
// it as well (txnDetailLine, in its txnDetailLines, keyed by the credit's
// TxnID). The owners are the customer payment and the bill payment.
//
// A member read from the product refuses a new amount or discount account
// (0x800403EA); the collection of a payment read from the product refuses
// Add and Remove whatever the version. Credits are written into the add
// request only: the product never sends them back.
//
// The values of a member and of a credit are tables (record::Table, in the
// .cpp), which write their forms and read a member; the members are held in
// a record::LineSet of the member's kind, as a journal entry holds its lines.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "pellamor/base/RecordPart.h"
#include "pellamor/core/EnumTypes.h"
#include "pellamor/core/LibraryObject.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/transactions/LineCollection.h"
#include "pellamor/transactions/LineState.h"
#include "platform/automation/Currency.h"
#include "platform/automation/Date.h"
#include "platform/automation/Export.h"
#include "platform/automation/NamedArguments.h"
#include "platform/automation/KeyedCollection.h"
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

// One credit applied to a paid transaction: plain values, no rules.
class PELLAMOR_API txnDetailLine : public LibraryObject {
public:
  txnDetailLine();
  ~txnDetailLine() override;

  void SetUserData(const automation::Variant& value) { userData_ = value; }
  automation::Variant UserData() const { return userData_; }
  automation::Ref<pmErrors> Errors() const { return state_.Errors(); }
  std::string CreditTxnID() const { return creditTxnID_; }
  void SetCreditTxnID(const std::string& value);
  automation::Currency Amount() const noexcept { return amount_; }
  void SetAmount(automation::Currency value);
  bool AsCredit() const noexcept { return asCredit_; }
  void SetAsCredit(bool value);

  const automation::MemberTable* Members() const noexcept override;

  // <SetCredit> with the credit's TxnID and amount.
  PELLAMOR_LOCAL void ToXML(xmlBldr& builder) const;
  // Credits have no rules of their own: Errors is emptied and the credit passes.
  bool Validate();
  // Every value of a credit is settable.
  void Admit(const SetterRule&) const noexcept {}
  // Where a changed amount is told.
  void SetEventSink(const automation::Ref<pmEventSink>& value) { state_.SetSink(value); }

private:
  friend struct txnDetailLineTable;

  LineState state_;
  std::string creditTxnID_;
  automation::Currency amount_;
  bool asCredit_ = false;
  automation::Variant userData_;
};

// The credits applied to one paid transaction, keyed by their TxnIDs
// (compared without regard to case). Always New. A credit added, removed
// or given another amount tells the owner of the paid transaction.
class PELLAMOR_API txnDetailLines : public LibraryObject {
public:
  txnDetailLines();
  ~txnDetailLines() override;

  foEnumObjectState ObjectState() const noexcept { return state_.ObjectState(); }
  automation::Ref<pmErrors> Errors() const { return state_.Errors(); }
  // A credit of that transaction; a TxnID already there raises 457.
  automation::Ref<txnDetailLine> AddCredit(const std::optional<std::string>& CreditTxnID,
                                           const std::optional<automation::Currency>& AppliedAmount);
  // A credit the payment set, as the product answers it (or a save file
  // keeps it): the owner is not told, for the amounts read are the
  // product's. A credit already there stays as it is: a payment sets each
  // credit once.
  void AddRead(const std::string& creditTxnId, automation::Currency amount);
  bool ItemExists(const automation::Variant& vntIndexKey) const;
  // By position from 1 or by the credit's TxnID.
  automation::Ref<txnDetailLine> Item(const automation::Variant& vntIndexKey) const;
  int32_t Count() const noexcept { return static_cast<int32_t>(credits_.Count()); }
  automation::Ref<automation::Object> NewEnum() const;
  void Clear();
  void Remove(const automation::Variant& vntIndexKey);

  const automation::MemberTable* Members() const noexcept override;

  void SetEventSink(const automation::Ref<pmEventSink>& value);
  PELLAMOR_LOCAL void ToXML(xmlBldr& builder) const;
  automation::Currency Total() const;
  // The credits in order.
  const automation::KeyedCollection<automation::Ref<txnDetailLine>>& Credits() const noexcept { return credits_; }

private:
  LineState state_;  // always New
  automation::KeyedCollection<automation::Ref<txnDetailLine>> credits_{"txnDetailLines"};
};

class PELLAMOR_API txnAppliedTo : public LibraryObject {
public:
  // What the collection asks of its members: made, written, read and copied
  // through the member's table.
  static const record::LineKind kLineKind;

  txnAppliedTo();
  ~txnAppliedTo() override;

  void SetUserData(const automation::Variant& value) { userData_ = value; }
  automation::Variant UserData() const { return userData_; }
  automation::Ref<pmErrors> Errors() const { return state_.Errors(); }
  std::string TxnId() const { return txnId_; }
  void SetTxnId(const std::string& value);
  foEnumListObjectType TxnType() const noexcept { return static_cast<foEnumListObjectType>(txnType_); }
  void SetTxnType(foEnumListObjectType value);
  automation::Date TxnDate() const noexcept { return txnDate_; }
  void SetTxnDate(automation::Date value);
  std::string RefNumber() const { return refNumber_; }
  void SetRefNumber(const std::string& value);
  automation::Currency BalanceRemaining() const noexcept { return balanceRemaining_; }
  void SetBalanceRemaining(automation::Currency value);
  automation::Currency DiscountAmount() const noexcept { return discountAmount_; }
  void SetDiscountAmount(automation::Currency value);
  std::string DiscountAccount() const;
  // An expense, income, other expense or other income account of the
  // company (0x800407E3, 0x800407ED); the empty name changes nothing.
  void SetDiscountAccount(const std::string& fullName);
  // Add-only; a changed amount tells the owner.
  void SetAmount(automation::Currency value);
  automation::Currency Amount() const noexcept { return amount_; }
  automation::Ref<txnDetailLines> Credits() const;
  // Reads an AppliedToTxnRet element, as the row of its text; the member ends
  // Clean. Its credits are not in it.
  void FromDom(const xmldom::Node& obj);
  // Whether `member`, read at this member's position from its payment's
  // commit answer, answers this member: the same transaction paid.
  bool IsAnsweredBy(const txnAppliedTo& member) const { return txnId_ == member.txnId_; }

  const automation::MemberTable* Members() const noexcept override;

  // ---- What the library asks of a member ----

  foEnumObjectState ObjectState() const noexcept { return state_.ObjectState(); }
  void SetObjectState(foEnumObjectState value) noexcept { state_.SetObjectState(value); }
  // A setter's rule, applied before it stores: the amount and the discount
  // account only while New.
  void Admit(const SetterRule& rule) const;
  void SetOwnerType(int32_t value) noexcept { state_.SetOwnerType(value); }
  // The member's and its credits'.
  void SetEventSink(const automation::Ref<pmEventSink>& value);
  // A member made here may not apply the same credit twice running
  // (0x800407F0, the credit's position as the field); one read passes.
  bool Validate();

private:
  friend struct txnAppliedToTable;

  LineState state_;
  std::string txnId_;
  int32_t txnType_ = 0;  // an foEnumListObjectType
  automation::Date txnDate_;
  std::string refNumber_;
  automation::Currency balanceRemaining_;
  automation::Currency discountAmount_;
  automation::Currency amount_;
  automation::Ref<pmListObjectRef> discountAccount_;  // made on first use by the table
  mutable automation::Ref<txnDetailLines> credits_;
  automation::Variant userData_;
};

// Add's arguments, in the interface's order.
#define PELLAMOR_APPLIED_TO_ADD(X) \
  X(std::string, TxnId)            \
  X(automation::Currency, PaymentAmount) X(automation::Currency, DiscountAmount) X(std::string, DiscountAccount)
PELLAMOR_NAMED_ARGUMENTS(AppliedToAdd, PELLAMOR_APPLIED_TO_ADD);

// Clear empties the list whatever the state: a payment's parser starts with
// it. Item is no default member here.
class PELLAMOR_API txnAppliedTos : public LineCollection<txnAppliedTo> {
public:
  txnAppliedTos();
  ~txnAppliedTos() override;

  // A new member through its setters in this order: TxnId, Amount,
  // DiscountAmount, DiscountAccount; appended.
  automation::Ref<txnAppliedTo> Add(const AppliedToAdd& given = {});
  automation::Currency TotalDiscounts() const;
  automation::Currency TotalCredits() const;

  const automation::MemberTable* Members() const noexcept override;

  // ---- What the library asks of the collection ----

  // The list and its members New again, as a payment loaded from a save file.
  void MarkNew() noexcept;

private:
  // A member read takes the payment's type and sink.
  void JoinRead(txnAppliedTo& member) const override;
};

}  // namespace pellamor
