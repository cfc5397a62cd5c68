// The company's sales-tax payment checks, query only: the queries of the
// banking collections (BankingCollection), each the members replaced by what
// the product answers, stored without a key; no Add, Delete, Void, Commit or
// save files. The company makes its collection on first use, and a check read
// without its lines reads them through it.
#pragma once

#include <string>

#include "pellamor/transactions/BankingCollections.h"
#include "pellamor/transactions/SalesTaxPaymentCheck.h"
#include "platform/automation/Export.h"

namespace pellamor {

class PELLAMOR_API SalesTaxPaymentChecks : public BankingCollection {
public:
  SalesTaxPaymentChecks();

  automation::Ref<SalesTaxPaymentCheck> Item(const automation::Variant& vntIndexKey) const {
    return TransactionCollection::Item(vntIndexKey).As<SalesTaxPaymentCheck>();
  }
  automation::Ref<SalesTaxPaymentCheck> GetByTxnID(const std::string& TxnId, const LineItemsQuery& given = {}) {
    return TransactionCollection::GetByTxnID(TxnId, given).As<SalesTaxPaymentCheck>();
  }

  const automation::MemberTable* Members() const noexcept override;
};

}  // namespace pellamor
