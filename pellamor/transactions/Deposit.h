// One bank deposit: its date, the account the money goes to, a memo, an
// optional cash back (an amount kept out of the deposit and booked to an
// account of its own, with its own memo) and its lines (DepositLines). Made
// by the company's deposits (Deposits.Add) or read from a response; its
// fields and bodies are a table (record::Table).
//
// A deposit is added once and otherwise only read or deleted: the header
// setters refuse a record that is not New (0x800403EA from "Deposit"),
// nothing makes it Dirty, and a modify request is refused. Its CollectionKey
// is its TxnId, which the collection sets to a generated key for a new
// deposit and the product's answer replaces. Total is the response's
// DepositTotal until a line is added, removed or changes its amount or the
// cash back changes; then it is what the deposit slip shows, as the product
// computes it: the sum of the lines less the cash back. Validate refuses a
// cash back that takes the total below 0 (0x80040B4B, field CashBackTotal).
#pragma once

#include <memory>
#include <string>

#include "pellamor/base/Record.h"
#include "pellamor/lists/NameRecord.h"
#include "platform/automation/Currency.h"
#include "platform/automation/Date.h"
#include "platform/automation/Export.h"

namespace pellamor {

class AmountChangeListener;
class DepositLines;
class pmListObjectRef;
namespace record {
template <class R> struct Field;
}

class PELLAMOR_API Deposit : public RecordOfMembers {
public:
  static constexpr RecordType kType{"Deposit", foObjectTypeDeposit, {}, &NewRecord<Deposit>};

  Deposit();
  ~Deposit() override;

  const std::string& TxnId() const noexcept { return txnId_; }
  std::string CollectionKey() const override { return txnId_; }
  automation::Date TxnDate() const noexcept { return txnDate_; }
  void SetTxnDate(automation::Date value);
  // An account the company has, else 0x800407E3; the empty text changes
  // nothing. Any type of account is taken.
  std::string DepositToAccount() const;
  void SetDepositToAccount(const std::string& fullName);
  std::string Memo() const { return memo_; }
  void SetMemo(const std::string& value);
  automation::Currency Total() const;
  std::string CashBackAccount() const;
  void SetCashBackAccount(const std::string& fullName);
  std::string CashBackMemo() const { return cashBackMemo_; }
  void SetCashBackMemo(const std::string& value);
  // 0 for no cash back; settable whatever the state.
  automation::Currency CashBackTotal() const noexcept { return cashBackTotal_; }
  void SetCashBackTotal(automation::Currency value);
  // Always 0: no operation sets a deposit's transaction state.
  foEnumTxnState TxnState() const noexcept { return foEnumTxnState{}; }
  // The deposit's own lines; reading them never asks the product.
  automation::Ref<DepositLines> Lines() const;
  std::string_view RecordWord() const override { return "Deposit"; }
  automation::Ref<automation::Object> ApplicationFields() const { return fields_.Application(); }
  bool SaveDataExtensions(const std::string& ListOrTxnId) override { return fields_.CommitApplication(ListOrTxnId); }

  // ---- Library-internal ----

  // The generated key of a new deposit, until the product gives its TxnID.
  void SetTxnId(const std::string& value);
  // A deposit read from a save file is New again, lines and all.
  void MarkLoadedAsNew() override;
  // The commit's answer, read keeping the lines a client holds, with the
  // payments' amounts the product gives (ReadKeepingHeldLines).
  void ReadCommitAnswer(const RowRef& row) override;

  const automation::MemberTable* Members() const noexcept override;

protected:
  void BeforeRead() override;

private:
  friend struct DepositTable;
  // Sets a reference to an account the company has; the empty text changes nothing.
  void NameAccount(const record::Field<Deposit>& field, const std::string& fullName);

  std::string txnId_;
  int32_t txnNumber_ = 0;
  automation::Date txnDate_;
  automation::Ref<pmListObjectRef> depositTo_;
  std::string memo_;
  // The response's total, until the lines or the cash back change (totalStale_).
  mutable automation::Currency total_;
  mutable bool totalStale_ = false;
  automation::Ref<pmListObjectRef> cashBackAccount_;
  std::string cashBackMemo_;
  automation::Currency cashBackTotal_;
  std::unique_ptr<AmountChangeListener> amountKeeper_;
  automation::Ref<DepositLines> lines_;
  NameRecordFields fields_{kType.objectType};
};

}  // namespace pellamor
