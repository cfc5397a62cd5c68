// The company's customer payments: a transaction collection of
// ReceivePayment records with the queries of the banking collections
// (BankingCollection) and no Void. Members join without keys, but for a
// payment whose CollectionKey (its TxnID once read) names it; a commit of
// all members first keys each by its position, and a payment re-read from
// the commit's answer by its TxnID (CommitKeys::PositionsThenTxnID). The
// product's refusal of an add reaches the payment's Errors unchanged on the
// field "Fenwold: ". The reference-number range query writes IncludeLineItems
// before PaidStatus, as the product's clients of payments have it.
#pragma once

#include <string>

#include "pellamor/base/AddRows.h"
#include "pellamor/transactions/BankingCollections.h"
#include "pellamor/transactions/ReceivePayment.h"
#include "platform/automation/Export.h"
#include "platform/automation/NamedArguments.h"

namespace pellamor {

// Add's arguments, in the interface's order.
#define PELLAMOR_RECEIVE_PAYMENT_ADD(X)                                                                                \
  X(std::string, Customer) X(std::string, RefNumber) X(automation::Date, TxnDate) X(std::string, DepositToAccount)     \
  X(std::string, PaymentMethod) X(std::string, Memo) X(automation::Currency, Total) X(bool, IsAutoApply)
PELLAMOR_NAMED_ARGUMENTS(ReceivePaymentAdd, PELLAMOR_RECEIVE_PAYMENT_ADD);

class PELLAMOR_API ReceivePayments : public BankingCollection {
public:
  ReceivePayments();

  automation::Ref<ReceivePayment> Item(const automation::Variant& vntIndexKey) const {
    return TransactionCollection::Item(vntIndexKey).As<ReceivePayment>();
  }
  using AddArguments = ReceivePaymentAdd;
  // A New payment after the members, without a key, its A/R account the
  // company's default; master collection only (0x800403FD). The setters run
  // in this order: Customer (when not empty), DepositToAccount,
  // PaymentMethod, RefNumber, TxnDate (when not 0: else today), Memo, Total,
  // IsAutoApply. A setter that raises ends Add with nothing added.
  automation::Ref<ReceivePayment> Add(const ReceivePaymentAdd& given = {});
  // What Add does with its arguments (TxnAdds).
  static const TxnAdds kAdds;
  // As the banking collections' query, with IncludeLineItems written before PaidStatus.
  int32_t GetByRefNumber(const std::string& FromRefNumber, const std::string& ToRefNumber,
                         const PaidTxnQuery& given = {});
  // The payments of the TxnIDs, from the array's lower bound to its upper,
  // with their applied-to transactions unless IncludeLineItems is False; a
  // refusal is entered in Errors and the members stay. Empty.
  automation::Variant GetMultiple(const automation::BoundedArray<std::string>& TxnIds,
                                  const LineItemsQuery& given = {});
  automation::Ref<ReceivePayment> GetByTxnID(const std::string& TxnId, const LineItemsQuery& given = {}) {
    return TransactionCollection::GetByTxnID(TxnId, given).As<ReceivePayment>();
  }

  const automation::MemberTable* Members() const noexcept override;
};

}  // namespace pellamor
