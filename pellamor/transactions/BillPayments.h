// The company's bill payments: a transaction collection
// (TransactionCollection) of BillPayment records of both kinds. The product
// keeps a payment by check and one by card as two types of its own
// (BillPaymentCheck, BillPaymentCreditCard), so every query asks the checks,
// then the card payments, into this one collection, each record told its kind
// as it is read; a New payment is added, and a payment deleted, as its kind's
// type. Members join without keys; a commit of all members first keys each by
// its position, and a payment the product stored takes its TxnID
// (CommitKeys::PositionsThenTxnID). There is no Void, no GetMultiple and no
// IncludeDataExtensions: no query asks for custom fields.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "pellamor/base/AddRows.h"
#include "pellamor/transactions/BillPayment.h"
#include "pellamor/transactions/TransactionCollection.h"
#include "platform/automation/Currency.h"
#include "platform/automation/Date.h"
#include "platform/automation/Export.h"
#include "platform/automation/NamedArguments.h"

namespace pellamor {

// Add's arguments, in the interface's order.
#define PELLAMOR_BILL_PAYMENT_ADD(X)                                                                                   \
  X(std::string, Payee) X(automation::Currency, Amount) X(automation::Date, TxnDate) X(std::string, APAccount)         \
  X(std::string, BankAccount) X(std::string, CreditCardAccount) X(bool, IsToBePrinted) X(std::string, Memo)            \
  X(int32_t, PaymentMethod) X(std::string, RefNumber)
PELLAMOR_NAMED_ARGUMENTS(BillPaymentAdd, PELLAMOR_BILL_PAYMENT_ADD);

class PELLAMOR_API BillPayments : public TransactionCollection {
public:
  BillPayments();

  automation::Ref<BillPayment> Item(const automation::Variant& vntIndexKey) const {
    return TransactionCollection::Item(vntIndexKey).As<BillPayment>();
  }

  using AddArguments = BillPaymentAdd;
  // A New payment after the members, through its setters in this order:
  // Payee, Amount, TxnDate (today's date for 0), APAccount, BankAccount,
  // CreditCardAccount, IsToBePrinted, Memo, PaymentMethod, RefNumber. A
  // setter that raises ends Add with nothing added: a PaymentMethod left out
  // raises 0x80040A8C. Master collection only (0x800403FD).
  automation::Ref<BillPayment> Add(const BillPaymentAdd& given = {});
  // What Add does with its arguments (TxnAdds).
  static const TxnAdds kAdds;

  // The list queries, each asked of both kinds: the check payments, then the
  // card payments. IncludeLineItems is True unless given, MaxReturned is
  // written unless 0 (the entity and account queries take it and never write
  // it), PaidStatus unless it is all. The result is Count. MaxReturned bounds
  // each kind's query, not the whole: a query of at most N may hold up to N
  // checks and N card payments, 2N in all, so that neither kind is dropped
  // for the other's sake.
  int32_t GetByDateMacro(fwEnumDateMacro DateMacro, const TxnQuery& given = {});
  int32_t GetByDateSpan(automation::Date FromDate, automation::Date ToDate, const PaidDateSpanQuery& given = {});
  // The members are emptied first; a bad list of names is entered in Errors
  // and its error's number is the result, with nothing sent.
  int32_t GetByEntity(const automation::BoundedArray<std::string>& EntityList, bool WithChildren,
                      const PaidTxnQuery& given = {});
  int32_t GetByAccount(const automation::BoundedArray<std::string>& AccountList, bool WithChildren,
                       const PaidTxnQuery& given = {});
  // IncludeLineItems goes before PaidStatus here.
  int32_t GetByRefNumber(const std::string& FromRefNumber, const std::string& ToRefNumber,
                         const PaidTxnQuery& given = {});
  int32_t GetByRefNumberMatch(const std::string& MatchString, fwEnumMatchType MatchType,
                              const PaidTxnQuery& given = {});
  int32_t GetAll(const TxnQuery& given = {});
  // A member holding the TxnID, else the payment the product gives as a
  // check, else as a card payment, stored under its TxnID; Nothing when
  // neither gives it. A refused check lookup stays in Errors also when the
  // card lookup finds the payment.
  automation::Ref<BillPayment> GetByTxnID(const std::string& TxnId, const LineItemsQuery& given = {});
  // One entity or account, the members replaced by both kinds' answers; 0.
  int32_t GetBySingleEntity(const std::string& Entity, bool WithChildren, const LineItemsQuery& given = {});
  int32_t GetBySingleAccount(const std::string& Account, bool WithChildren, const LineItemsQuery& given = {});

  // ---- Library-internal ----

  // The payment itself (the vendor record's pending one) after the members,
  // under its CollectionKey when it has one; no master check, Errors left
  // alone. A key taken raises and nothing is stored; Nothing raises 91. The
  // new Count.
  int32_t AddPayment(const automation::Ref<BillPayment>& payment);

  const automation::MemberTable* Members() const noexcept override;

private:
  // PaidStatus, then IncludeLineItems, after the filter.
  PELLAMOR_LOCAL int32_t Filtered(const ListQueries::Elements& filter, const PaidTxnQuery& given);
  int32_t ByNames(std::string_view query, NameFilter filter, const automation::BoundedArray<std::string>& names,
                  bool WithChildren, const PaidTxnQuery& given);
  int32_t BySingleName(NameFilter filter, const std::string& name, bool WithChildren, const LineItemsQuery& given);
};

}  // namespace pellamor
