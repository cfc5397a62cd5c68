// The company's invoices: a sales collection (SalesCollection) of Invoice
// records. Its members join without a key and are reached by position or,
// through GetByTxnID, by TxnID; a commit of all members first
// sets each one's CollectionKey to its position, and the product's refusal of
// an add or modify reaches the record's Errors on the field "Fenwold: ".
// Its queries are every one SalesCollection has, IncludeLinkedTxns and
// GetMe with them.
#pragma once

#include <cstdint>
#include <string>

#include "pellamor/base/AddRows.h"
#include "pellamor/transactions/Invoice.h"
#include "pellamor/transactions/SalesCollection.h"
#include "platform/automation/Date.h"
#include "platform/automation/Export.h"
#include "platform/automation/NamedArguments.h"
#include "platform/automation/Variant.h"

namespace pellamor {

// Add's arguments, in the interface's order.
#define PELLAMOR_INVOICE_ADD(X)                                                                                  \
  X(std::string, Customer) X(std::string, RefNumber) X(automation::Date, TxnDate) X(std::string, ARAccount)      \
  PELLAMOR_ADDRESS_ARGUMENTS(X, BillAddress) PELLAMOR_ADDRESS_ARGUMENTS(X, ShipAddress) X(std::string, Class)    \
  X(std::string, CustomerMessage) X(automation::Date, DueDate) X(std::string, FOB) X(bool, IsPending)            \
  X(bool, IsToBePrinted) X(std::string, Memo) X(std::string, PONumber) X(std::string, SalesRep)                  \
  X(automation::Date, ShipDate) X(std::string, ShipMethod)
PELLAMOR_NAMED_ARGUMENTS(InvoiceAdd, PELLAMOR_INVOICE_ADD);

class PELLAMOR_API Invoices : public SalesCollectionOf<Invoice> {
public:
  Invoices();

  // True has a commit of one New invoice number it through the thread's
  // second session (TransactionCollection::NumbersNewMembers); it stays False
  // on a session at fwXML 2.1 or lower, and when opening that session fails.
  bool AutoGenerateInvoiceNumbers() const noexcept { return NumbersNewMembers(); }
  void SetAutoGenerateInvoiceNumbers(bool value) { SetNumbersNewMembers(value); }

  using AddArguments = InvoiceAdd;
  // A New invoice after the members, without a key; master collection only
  // (0x800403FD). The account is the company's default receivables account
  // unless given; the customer brings its defaults, which the addresses
  // given (empty ones too) then replace. A setter's refusal passes, and the
  // invoice is not added. Nothing is sent before Commit.
  automation::Ref<Invoice> Add(const InvoiceAdd& given = {});
  // What Add does with its arguments (TxnAdds).
  static const TxnAdds kAdds;

  const automation::MemberTable* Members() const noexcept override;
};

}  // namespace pellamor
