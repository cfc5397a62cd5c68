// An account of the company's chart of accounts: a list record in a
// hierarchy of accounts, with its type, number, bank number, description,
// balances, opening balance, tax line and the connected application's
// custom-field values.
//
// Accounts are made by the Accounts collection (its queries, its save-file
// loader and its Add). The library only ever adds an account: its type,
// numbers, description and opening balance may be set while it is New and
// never afterwards, and nothing a client does makes it Dirty, so no modify
// request is ever written. Its fields, bodies and validation are tables in
// Account.cpp; what stands here is what no table says: the names with the
// account number, the roll-up of the balances below it and the opening date
// as a text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "pellamor/lists/ClassificationRecords.h"
#include "pellamor/lists/NameRecord.h"
#include "platform/automation/Currency.h"
#include "platform/automation/Date.h"
#include "platform/automation/Export.h"

namespace pellamor {

struct AccountTable;

// An account nests as the hierarchical classification records do, and
// takes its parent, its children and its active flag from them.
class PELLAMOR_API Account : public HierarchicalClassificationRecord {
public:
  static constexpr RecordType kType{"Account", foObjectTypeAccount, foListAccounts, &NewRecord<Account>};
  Account();

  fwEnumAccountType AccountType() const noexcept { return static_cast<fwEnumAccountType>(accountType_); }
  const std::string& Number() const noexcept { return number_; }
  std::string LastCheckNumber() const { return lastCheckNumber_; }
  std::string BankNumber() const { return bankNumber_; }
  std::string Description() const { return description_; }
  automation::Currency Balance() const noexcept { return balance_; }
  automation::Currency TotalBalance() const noexcept { return totalBalance_; }
  automation::Currency OpeningBalance() const noexcept { return openingBalance_; }
  // The opening date as the system's date text; set from such a text, and
  // only while the account is New.
  std::string OpeningBalanceDate() const;
  void SetOpeningBalanceDate(const std::string& value);
  std::string CashFlowClassification() const { return cashFlowClassification_; }
  std::string SpecialAccountType() const { return specialAccountType_; }
  int16_t TaxLineId() const noexcept { return taxLineId_; }
  std::string TaxLineName() const { return taxLineName_; }

  // The name, preceded by the number and " · " when the account has one.
  std::string NameWithNumber() const;
  // With account numbers in use, every level of the full name with its
  // number, each ancestor as the company's accounts hold it; the full name
  // otherwise.
  std::string FullNameWithNumber() const;
  // The account's own balance and, depth first, that of every account below
  // it, each child as the company's accounts resolve it.
  automation::Currency RollUpBalances() const;

  // The values of the connected application's custom fields, pointed at the
  // account and the registered application on every read; an account has no
  // public custom fields.
  automation::Ref<automation::Object> ApplicationFields() const;
  // Commits those values at every version; True when that commit reported
  // failures.
  bool SaveDataExtensions(const std::string& ListOrTxnId) override;

  const automation::MemberTable* Members() const noexcept override;

private:
  friend struct AccountTable;

  int32_t accountType_ = 0;
  std::string number_;
  std::string lastCheckNumber_;
  std::string bankNumber_;
  std::string description_;
  automation::Currency balance_;
  automation::Currency totalBalance_;
  automation::Currency openingBalance_;
  // Writing an opening balance without a date dates it today, on the
  // account itself, in the very write: the bodies are written from a const
  // record.
  mutable automation::Date openingBalanceDate_;
  std::string cashFlowClassification_;
  std::string specialAccountType_;
  int16_t taxLineId_ = 0;
  std::string taxLineName_;
  NameRecordFields fields_;
};

// The number by which the Accounts collection also finds an account.
PELLAMOR_API std::string_view AccountNumberOf(const Record& account);

}  // namespace pellamor
