// The company's sales receipts: a sales collection (SalesCollection) of
// SalesReceipt records. Its members join without a key and are reached by
// position; a commit of all members first sets each one's CollectionKey to
// its position, which the collection's error for a refused member names. A
// Clean receipt is never sent (the product keeps a receipt as it was added).
// Its queries are the invoices' but GetByEntityV, without IncludeLinkedTxns;
// GetByRefNumber writes IncludeLineItems before PaidStatus.
#pragma once

#include <string>

#include "pellamor/base/AddRows.h"
#include "pellamor/transactions/SalesCollection.h"
#include "pellamor/transactions/SalesReceipt.h"
#include "platform/automation/Date.h"
#include "platform/automation/Export.h"
#include "platform/automation/NamedArguments.h"

namespace pellamor {

// Add's arguments, in the interface's order.
#define PELLAMOR_SALES_RECEIPT_ADD(X)                                                                                  \
  X(std::string, Customer) X(std::string, CheckNumber) X(std::string, RefNumber) X(automation::Date, TxnDate)          \
  X(std::string, DepositToAccount) X(std::string, PaymentMethod) PELLAMOR_ADDRESS_ARGUMENTS(X, BillAddress)            \
  PELLAMOR_ADDRESS_ARGUMENTS(X, ShipAddress) X(std::string, Class) X(std::string, CustomerMessage)                     \
  X(automation::Date, DueDate) X(std::string, FOB) X(bool, IsPending) X(bool, IsToBePrinted) X(std::string, Memo)      \
  X(std::string, SalesRep) X(automation::Date, ShipDate) X(std::string, ShipMethod)
PELLAMOR_NAMED_ARGUMENTS(SalesReceiptAdd, PELLAMOR_SALES_RECEIPT_ADD);

class PELLAMOR_API SalesReceipts : public SalesCollectionOf<SalesReceipt> {
public:
  SalesReceipts();

  using AddArguments = SalesReceiptAdd;
  // A New receipt after the members, without a key; master collection only
  // (0x800403FD). Nothing comes from the preferences or the company's
  // accounts: the customer brings its tax code, tax item and addresses, which
  // the addresses given (empty ones too) then replace, and every other value
  // is set as given (an omitted text or date empty), but the date, kept
  // when omitted. A setter's refusal passes, and the receipt is not added.
  automation::Ref<SalesReceipt> Add(const SalesReceiptAdd& given = {});
  // What Add does with its arguments (TxnAdds).
  static const TxnAdds kAdds;

  const automation::MemberTable* Members() const noexcept override;
};

}  // namespace pellamor
