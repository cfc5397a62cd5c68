// The company's invoices: a sales collection (SalesCollection) of Invoice
// records. Its members join without a key and are reached by position or,
// through GetByTxnID, by TxnID; a commit of all members first
// sets each one's CollectionKey to its position, and the product's refusal of
// an add or modify reaches the record's Errors on the field "Fenwold: ".
// Its queries are every one SalesCollection has, IncludeLinkedTxns and
// GetMe with them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "pellamor/transactions/Invoice.h"
#include "pellamor/transactions/SalesCollection.h"
#include "platform/automation/Date.h"
#include "platform/automation/Export.h"
#include "platform/automation/Variant.h"

namespace pellamor {

class PELLAMOR_API Invoices : public SalesCollectionOf<Invoice> {
public:
  Invoices();

  // True has a commit of one New invoice number it through the thread's
  // second session (TransactionCollection::NumbersNewMembers); it stays False
  // on a session at fwXML 2.1 or lower, and when opening that session fails.
  bool AutoGenerateInvoiceNumbers() const noexcept { return NumbersNewMembers(); }
  void SetAutoGenerateInvoiceNumbers(bool value) { SetNumbersNewMembers(value); }

  // A New invoice after the members, without a key; master collection only
  // (0x800403FD). The account is the company's default receivables account
  // unless given; the customer brings its defaults, which the addresses
  // given (empty ones too) then replace. A setter's refusal passes, and the
  // invoice is not added. Nothing is sent before Commit.
  automation::Ref<Invoice> Add(
      std::optional<std::string> Customer = {}, std::optional<std::string> RefNumber = {},
      std::optional<automation::Date> TxnDate = {}, std::optional<std::string> ARAccount = {},
      std::optional<std::string> BillAddressLine1 = {}, std::optional<std::string> BillAddressLine2 = {},
      std::optional<std::string> BillAddressLine3 = {}, std::optional<std::string> BillAddressCity = {},
      std::optional<std::string> BillAddressState = {}, std::optional<std::string> BillAddressPostalCode = {},
      std::optional<std::string> BillAddressCountry = {}, std::optional<std::string> ShipAddressLine1 = {},
      std::optional<std::string> ShipAddressLine2 = {}, std::optional<std::string> ShipAddressLine3 = {},
      std::optional<std::string> ShipAddressCity = {}, std::optional<std::string> ShipAddressState = {},
      std::optional<std::string> ShipAddressPostalCode = {}, std::optional<std::string> ShipAddressCountry = {},
      std::optional<std::string> Class = {}, std::optional<std::string> CustomerMessage = {},
      std::optional<automation::Date> DueDate = {}, std::optional<std::string> FOB = {},
      std::optional<bool> IsPending = {}, std::optional<bool> IsToBePrinted = {},
      std::optional<std::string> Memo = {}, std::optional<std::string> PONumber = {},
      std::optional<std::string> SalesRep = {}, std::optional<automation::Date> ShipDate = {},
      std::optional<std::string> ShipMethod = {});

  const automation::MemberTable* Members() const noexcept override;
};

}  // namespace pellamor
