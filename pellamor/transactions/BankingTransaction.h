// The banking transactions written against one account: a check from a bank
// account, a charge to a credit-card account and a credit to one. The three
// are one record (BankingTransaction) with its values as its class gives
// them: the account it draws on, the payee, the number, the date, the memo,
// an address, the expense and item lines, and the amount the lines add up
// to. Each class is a table of its bodies over the same fields (the check
// writes its address and whether it is to be printed; the card records read
// an address and never write it) and the rules of its account.
//
// The product keeps such a transaction as it was added: every setter of a
// value bound for the company file refuses a record that is not New
// (0x800403EA from the class's name), nothing makes one Dirty, and a modify
// request is refused (0x800403EB, "ModRq not supported"). A record read
// without its lines reads them when they are first asked for, through the
// company's master collection of its type (PendingLines).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "pellamor/base/CompanyCollections.h"
#include "pellamor/base/ListPolicy.h"
#include "pellamor/base/Record.h"
#include "pellamor/base/RecordPart.h"
#include "pellamor/lists/NameRecord.h"
#include "pellamor/transactions/TransactionCollection.h"
#include "platform/automation/Currency.h"
#include "platform/automation/Date.h"
#include "platform/automation/Export.h"

namespace pellamor {

class Address;
class ExpenseAndItemLines;
class pmListObjectRef;
class txnExpenseLines;
class txnItemLines;

class PELLAMOR_API BankingTransaction : public RecordOfMembers {
public:
  const std::string& TxnId() const noexcept { return txnId_; }
  // The key the client or a commit of all members gave; empty until then.
  std::string CollectionKey() const override { return key_; }
  void SetCollectionKey(const std::string& value) { key_ = value; }
  automation::Date TxnDate() const noexcept { return txnDate_; }
  void SetTxnDate(automation::Date value);
  // The full names of the account drawn on and of the payee.
  std::string Account() const;
  void SetAccount(const std::string& value);
  std::string PayeeEntity() const;
  void SetPayeeEntity(const std::string& value);
  std::string RefNumber() const { return refNumber_; }
  void SetRefNumber(const std::string& value);
  // What the lines add up to; a value set on a New record stands until the
  // next change of a line.
  automation::Currency Amount() const noexcept { return amount_; }
  void SetAmount(automation::Currency value);
  std::string Memo() const { return memo_; }
  void SetMemo(const std::string& value);
  // Always the same object; its setters never change the record's state.
  automation::Ref<pellamor::Address> Address() const;
  // The lines; a record read without them first reads them (PendingLines).
  automation::Ref<txnItemLines> ItemLines();
  automation::Ref<txnExpenseLines> ExpenseLines();
  // The connected application's custom fields; the product's public ones
  // that a response carries are kept where no property reaches them.
  automation::Ref<automation::Object> ApplicationFields() const { return fields_.Application(); }
  bool SaveDataExtensions(const std::string& ListOrTxnId) override { return fields_.CommitApplication(ListOrTxnId); }

  // ---- Library-internal ----

  int32_t TxnNumber() const noexcept { return txnNumber_; }
  // Whether the check is still to be printed; only a check's interface has
  // it, and the card records never write it.
  bool IsToBePrinted() const noexcept { return isToBePrinted_; }
  void SetIsToBePrinted(bool value);
  // The item lines' total (their dependent amounts recomputed) and the
  // expense lines' amounts, whatever the record's state.
  void RecalcAmount();
  // A record read from a save file is New with its lines as the file gave
  // them: a New record never reads its lines again.
  void MarkLoadedAsNew() override;

  // The commit's answer, read keeping the item and expense lines a client
  // holds (ReadKeepingHeldLines).
  void ReadCommitAnswer(const RowRef& row) override;

protected:
  // The master collection the record reads its missing lines through.
  BankingTransaction(const RecordType& type, const RecordTables& tables, CompanyCollection master);
  ~BankingTransaction() override;

  void BeforeRead() override;

private:
  // Moves the lines of the same record read again over to this one.
  PendingLines::AdoptLines LinesAdopter();
  friend struct BankingFields;

  CompanyCollection master_;
  std::string txnId_;
  std::string key_;
  int32_t txnNumber_ = 0;
  automation::Date txnDate_;
  automation::Ref<pmListObjectRef> account_;
  automation::Ref<pmListObjectRef> payee_;
  std::string refNumber_;
  automation::Currency amount_;
  std::string memo_;
  record::PartSlot address_;
  bool isToBePrinted_ = false;
  // Their amount changes recompute the amount (RecalcAmount).
  std::unique_ptr<ExpenseAndItemLines> lines_;
  NameRecordFields fields_;
};

// A check written from a bank account. A new check is to be printed unless
// told otherwise, and a check to be printed takes no number.
class PELLAMOR_API Check : public BankingTransaction {
public:
  static constexpr RecordType kType{"Check", foObjectTypeCheck, {}, &NewRecord<Check>};

  Check();

  // The amount in words, as the check prints it (AmountInWords).
  std::string AmountAsString() const;

  const automation::MemberTable* Members() const noexcept override;
};

// A purchase charged to a credit-card account.
class PELLAMOR_API CreditCardCharge : public BankingTransaction {
public:
  static constexpr RecordType kType{"CreditCardCharge", foObjectTypeCreditCardCharge, {},
                                    &NewRecord<CreditCardCharge>};

  CreditCardCharge();

  const automation::MemberTable* Members() const noexcept override;
};

// A credit to a credit-card account: a charge's twin.
class PELLAMOR_API CreditCardCredit : public BankingTransaction {
public:
  static constexpr RecordType kType{"CreditCardCredit", foObjectTypeCreditCardCredit, {},
                                    &NewRecord<CreditCardCredit>};

  CreditCardCredit();

  const automation::MemberTable* Members() const noexcept override;
};

}  // namespace pellamor
