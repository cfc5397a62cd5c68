// The company's sales receipts: a sales collection (SalesCollection) of
// SalesReceipt records. Its members join without a key and are reached by
// position; a commit of all members first sets each one's CollectionKey to
// its position, which the collection's error for a refused member names. A
// Clean receipt is never sent (the product keeps a receipt as it was added).
// Its queries are the invoices' but GetByEntityV, without IncludeLinkedTxns;
// GetByRefNumber writes IncludeLineItems before PaidStatus.
#pragma once

#include <optional>
#include <string>

#include "pellamor/transactions/SalesCollection.h"
#include "pellamor/transactions/SalesReceipt.h"
#include "platform/automation/Date.h"
#include "platform/automation/Export.h"

namespace pellamor {

class PELLAMOR_API SalesReceipts : public SalesCollectionOf<SalesReceipt> {
public:
  SalesReceipts();

  // A New receipt after the members, without a key; master collection only
  // (0x800403FD). Nothing comes from the preferences or the company's
  // accounts: the customer brings its tax code, tax item and addresses, which
  // the addresses given (empty ones too) then replace, and every other value
  // is set as given (an omitted text or date empty), but the date, kept
  // when omitted. A setter's refusal passes, and the receipt is not added.
  automation::Ref<SalesReceipt> Add(
      std::optional<std::string> Customer = {}, std::optional<std::string> CheckNumber = {},
      std::optional<std::string> RefNumber = {}, std::optional<automation::Date> TxnDate = {},
      std::optional<std::string> DepositToAccount = {}, std::optional<std::string> PaymentMethod = {},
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
      std::optional<std::string> Memo = {}, std::optional<std::string> SalesRep = {},
      std::optional<automation::Date> ShipDate = {}, std::optional<std::string> ShipMethod = {});

  const automation::MemberTable* Members() const noexcept override;
};

}  // namespace pellamor
