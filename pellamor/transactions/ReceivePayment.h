// One payment received from a customer: how much came in, when and how, the
// accounts it posts to, and the open transactions it pays (AppliedToTxns),
// each with a payment amount, a discount and the credits applied besides.
// Made by the company's payments (ReceivePayments.Add) or read from a
// response; its fields and bodies are a table (record::Table).
//
// A payment is added once and otherwise only read or deleted: the header
// setters refuse a record that is not New (0x800403EA from
// "ReceivePayment"), nothing makes it Dirty, and a modify request is
// refused. Total and IsAutoApply change freely. Every change of the
// applied-to transactions and of their credits recomputes UnusedPayment and
// UnusedCredit (what the credited memos still hold less the credits); a
// change that would apply more than Total is refused (0x800407EF) and undone.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "pellamor/base/Record.h"
#include "pellamor/lists/NameRecord.h"
#include "platform/automation/Currency.h"
#include "platform/automation/Date.h"
#include "platform/automation/Export.h"

namespace pellamor {

class AmountChangeListener;
class pmListObjectRef;
struct LibraryError;
class txnAppliedTos;
namespace record {
template <class R> struct Field;
}

class PELLAMOR_API ReceivePayment : public RecordOfMembers {
public:
  static constexpr RecordType kType{"ReceivePayment", foObjectTypeReceivePayment, {},
                                    &NewRecord<ReceivePayment>};

  ReceivePayment();
  ~ReceivePayment() override;

  const std::string& TxnId() const noexcept { return txnId_; }
  // The TxnID once the payment is read; a commit of all members sets its position.
  std::string CollectionKey() const override { return key_; }
  void SetCollectionKey(const std::string& value) { key_ = value; }
  automation::Date TxnDate() const noexcept { return txnDate_; }
  void SetTxnDate(automation::Date value);
  // Always 0: no operation sets a payment's transaction state.
  foEnumTxnState TxnState() const noexcept { return foEnumTxnState{}; }
  // The reference setters look the name up first: a name of none raises
  // 0x800407E2 (customer), 0x800407E3 (account) or 0x800407EC (payment
  // method) whatever the state; the empty text changes nothing. A name set
  // replaces the reference's ListID, so a payment loaded from a file and
  // given another customer sends the new name alone.
  std::string Customer() const;
  void SetCustomer(const std::string& fullName);
  std::string ARAccount() const;
  void SetARAccount(const std::string& fullName);
  std::string RefNumber() const { return refNumber_; }
  void SetRefNumber(const std::string& value);
  std::string Memo() const { return memo_; }
  void SetMemo(const std::string& value);
  std::string PaymentMethod() const;
  void SetPaymentMethod(const std::string& fullName);
  std::string DepositToAccount() const;
  void SetDepositToAccount(const std::string& fullName);
  automation::Currency Total() const noexcept { return total_; }
  // Neither checks nor changes the state; the unused amounts follow at the
  // next change of the applied-to transactions.
  void SetTotal(automation::Currency value);
  automation::Currency UnusedPayment() const noexcept { return unusedPayment_; }
  automation::Currency UnusedCredit() const noexcept { return unusedCredit_; }
  // Write-only, as the interface has it.
  void SetIsAutoApply(bool value);
  automation::Ref<txnAppliedTos> AppliedToTxns() const;
  std::string_view RecordWord() const override { return "ReceivePayment"; }
  automation::Ref<automation::Object> ApplicationFields() const { return fields_.Application(); }
  bool SaveDataExtensions(const std::string& ListOrTxnId) override { return fields_.CommitApplication(ListOrTxnId); }

  // ---- Library-internal ----

  // The A/R account a new payment starts with (the company's default), as
  // given: no lookup and no gate.
  void TakeARAccount(const std::string& fullName);
  // A payment read from a save file is New again, applied-to transactions too.
  void MarkLoadedAsNew() override;
  // The commit's answer, read keeping the applied-to transactions a client
  // holds, with what the product holds of each (ReadKeepingHeldLines).
  void ReadCommitAnswer(const RowRef& row) override;

  const automation::MemberTable* Members() const noexcept override;

protected:
  void BeforeRead() override;

private:
  friend struct ReceivePaymentTable;
  // The lookup of a reference setter, then the field set.
  void Name(const record::Field<ReceivePayment>& field, const std::string& fullName, foEnumListType list,
            const LibraryError& unknown);
  // The handler of the applied-to transactions' amount changes. The credit
  // left unused is what each credit memo the credits name still holds, less
  // the credits set against it; a TxnID of no credit memo leaves nothing.
  void RecomputeUnusedAmounts();
  // Learns what each memo that `credits` names and memoCredits_ lacks still
  // holds.
  void AskForCreditOfMemos(const std::map<std::string, automation::Currency>& credits);

  std::string txnId_;
  std::string key_;
  int32_t txnNumber_ = 0;
  automation::Date txnDate_;
  automation::Ref<pmListObjectRef> customer_;
  automation::Ref<pmListObjectRef> arAccount_;
  std::string refNumber_;
  std::string memo_;
  automation::Ref<pmListObjectRef> paymentMethod_;
  automation::Ref<pmListObjectRef> depositTo_;
  automation::Currency total_;
  automation::Currency unusedPayment_;
  automation::Currency unusedCredit_;
  // What each credit memo the credits named holds, as the product answered
  // once asked; none for a TxnID of no credit memo.
  std::map<std::string, std::optional<automation::Currency>> memoCredits_;
  bool isAutoApply_ = false;
  std::unique_ptr<AmountChangeListener> amountKeeper_;
  automation::Ref<txnAppliedTos> appliedTos_;
  NameRecordFields fields_{kType.objectType};
};

}  // namespace pellamor
