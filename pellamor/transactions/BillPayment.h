// One payment of vendor bills, by check or by credit card: one class for
// both kinds, told apart by PaymentMethod (1 check, 2 card), which decides
// the add body and the message it is sent as. Made for the vendor record's
// pending payment or read from a response; its fields and bodies are a
// table (record::Table).
//
// The product keeps a payment as it was added: the setters of what it keeps
// refuse a record that is not New (0x800403EA from "BillPayment"), nothing
// makes it Dirty, and a modify is refused. A name setter looks the name up
// first: a name the company lacks raises 0x800407DA (payee) or 0x800407E3
// (accounts) from "Pellamor:BillPayment", an empty one changes nothing, and
// a new name drops the ListID the reference held. A New payment whose kind
// was never set fails its validation (0x80040A8C on "PaymentMethod") rather
// than going out as a card payment by default.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "pellamor/base/ListPolicy.h"
#include "pellamor/base/Record.h"
#include "pellamor/lists/NameRecord.h"
#include "pellamor/transactions/txnAppliedTos.h"
#include "platform/automation/Currency.h"
#include "platform/automation/Date.h"
#include "platform/automation/Export.h"

namespace pellamor {

class pmListObjectRef;

class PELLAMOR_API BillPayment : public RecordOfMembers {
public:
  // A payment belongs to no list; its two kinds are two transaction types of
  // the product, and save files name it after the object type.
  static constexpr RecordType kType{"BillPayment", foObjectTypeBillPayment, {}, &NewRecord<BillPayment>};
  // The kinds of PaymentMethod.
  static constexpr int32_t kCheck = 1;
  static constexpr int32_t kCreditCard = 2;

  BillPayment();
  ~BillPayment() override;

  const std::string& TxnId() const noexcept { return txnId_; }
  // The TxnID once the payment is read.
  std::string CollectionKey() const override { return key_; }
  void SetCollectionKey(const std::string& value) { key_ = value; }
  automation::Date TxnDate() const noexcept { return txnDate_; }
  void SetTxnDate(automation::Date value);
  // Read-only and never read: 0.
  int32_t TxnState() const noexcept { return 0; }
  std::string RefNumber() const { return refNumber_; }
  void SetRefNumber(const std::string& value);
  std::string Memo() const { return memo_; }
  void SetMemo(const std::string& value);
  std::string Payee() const;
  void SetPayee(const std::string& value);
  std::string APAccount() const;
  void SetAPAccount(const std::string& value);
  std::string BankAccount() const;
  void SetBankAccount(const std::string& value);
  std::string CreditCardAccount() const;
  void SetCreditCardAccount(const std::string& value);
  // 1 or 2 (0x80040A8C for any other); no gate.
  int32_t PaymentMethod() const noexcept { return method_; }
  void SetPaymentMethod(int32_t value);
  // As read; never sent, and its setter leaves the state.
  automation::Currency Amount() const noexcept { return amount_; }
  void SetAmount(automation::Currency value);
  bool IsToBePrinted() const noexcept { return isToBePrinted_; }
  void SetIsToBePrinted(bool value);
  automation::Ref<txnAppliedTos> AppliedToTxns() const { return appliedTos_; }
  std::string_view RecordWord() const override { return "BillPayment"; }
  automation::Ref<automation::Object> ApplicationFields() const { return fields_.Application(); }
  bool SaveDataExtensions(const std::string& ListOrTxnId) override { return fields_.CommitApplication(ListOrTxnId); }

  // ---- Library-internal ----

  // Check payments go as BillPaymentCheck, every other kind as BillPaymentCreditCard.
  bool IsCheck() const noexcept { return method_ == kCheck; }
  // The product's type of this kind: "BillPaymentCheck" or "BillPaymentCreditCard".
  std::string_view KindName() const noexcept;
  // The kind a query pass read the record as; no check.
  void TakePaymentMethod(int32_t value) noexcept { method_ = value; }

  // The commit's answer, read keeping the applied-to transactions a client
  // holds, with what the product holds of each (ReadKeepingHeldLines).
  void ReadCommitAnswer(const RowRef& row) override;

  const automation::MemberTable* Members() const noexcept override;

protected:
  // A read replaces the applied-to transactions, whatever the response holds.
  void BeforeRead() override;

private:
  friend struct BillPaymentTable;

  std::string txnId_;
  std::string key_;
  int32_t txnNumber_ = 0;
  automation::Date txnDate_;
  std::string refNumber_;
  std::string memo_;
  automation::Ref<pmListObjectRef> apAccount_;
  int32_t method_ = 0;
  automation::Ref<pmListObjectRef> payee_;
  automation::Ref<pmListObjectRef> bankAccount_;
  automation::Ref<pmListObjectRef> creditCardAccount_;
  automation::Currency amount_;
  bool isToBePrinted_ = false;
  automation::Ref<txnAppliedTos> appliedTos_;
  NameRecordFields fields_{kType.objectType};
};

}  // namespace pellamor
