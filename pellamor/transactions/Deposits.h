// The company's deposits: a transaction collection of Deposit records, with
// the queries of the banking collections (BankingCollection) but no
// reference-number queries and no Void, and a GetAll without PaidStatus.
// Every member is stored under a key: a deposit read from a response or a
// save file under its TxnID, one made by Add under "Deposit" followed by the
// thread's transaction counter, which it keeps as its storage key after its
// commit, while its TxnId (its CollectionKey) becomes the product's. The
// product's refusal of an add reaches the deposit's Errors on the field
// "Fenwold: ".
#pragma once

#include <cstdint>
#include <string>

#include "pellamor/base/AddRows.h"
#include "pellamor/transactions/BankingCollections.h"
#include "pellamor/transactions/Deposit.h"
#include "platform/automation/Currency.h"
#include "platform/automation/Date.h"
#include "platform/automation/Export.h"
#include "platform/automation/NamedArguments.h"

namespace pellamor {

// Add's arguments, in the interface's order.
#define PELLAMOR_DEPOSIT_ADD(X)                                                                                        \
  X(std::string, DepositToAccount) X(std::string, Memo) X(automation::Date, TxnDate)                                   \
  X(std::string, CashBackAccount) X(std::string, CashBackMemo) X(automation::Currency, CashBackTotal)
PELLAMOR_NAMED_ARGUMENTS(DepositAdd, PELLAMOR_DEPOSIT_ADD);

class PELLAMOR_API Deposits : public BankingCollection {
public:
  Deposits();

  automation::Ref<Deposit> Item(const automation::Variant& vntIndexKey) const {
    return TransactionCollection::Item(vntIndexKey).As<Deposit>();
  }
  using AddArguments = DepositAdd;
  // A New deposit into DepositToAccount (the company's first bank account
  // when it is left out or empty), dated TxnDate (today when it is 0 or left
  // out), with its memo and cash back, after the members under a generated
  // key; master collection only (0x800403FD). An account the company lacks
  // ends Add with 0x800407E3 before a key is taken. Nothing is sent before Commit.
  automation::Ref<Deposit> Add(const DepositAdd& given = {});
  // What Add does with its arguments (TxnAdds).
  static const TxnAdds kAdds;
  int32_t GetAll(const TxnQuery& given = {});
  // The deposits of the TxnIDs, from the array's lower bound to its upper.
  automation::Variant GetMultiple(const automation::BoundedArray<std::string>& TxnIds,
                                  const LineItemsQuery& given = {});
  automation::Ref<Deposit> GetByTxnID(const std::string& TxnId, const LineItemsQuery& given = {}) {
    return TransactionCollection::GetByTxnID(TxnId, given).As<Deposit>();
  }

  const automation::MemberTable* Members() const noexcept override;
};

}  // namespace pellamor
