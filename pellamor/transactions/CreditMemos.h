// The company's credit memos: a sales collection (SalesCollection) of
// CreditMemo records. Every member is stored under its CollectionKey: the
// TxnID of a record read, and for one Add made the type name followed by the
// thread's counter of new records ("CreditMemo3", NewTransactionKey), which
// is its TxnID until the product gives one and its key after that. A commit
// leaves the keys as they are. Its queries are the invoices' but
// GetByEntityV and GetMultiple, with IncludeLinkedTxns.
#pragma once

#include <optional>
#include <string>

#include "pellamor/transactions/CreditMemo.h"
#include "pellamor/transactions/SalesCollection.h"
#include "platform/automation/Date.h"
#include "platform/automation/Export.h"

namespace pellamor {

class PELLAMOR_API CreditMemos : public SalesCollectionOf<CreditMemo> {
public:
  CreditMemos();

  // A New credit memo after the members, under its generated key; master
  // collection only (0x800403FD). The account only when given (no default);
  // the customer brings its terms, tax code, tax item and addresses, which
  // the addresses given (empty ones too) then replace; every other value is
  // set as given (an omitted text or date empty), but the date, kept when
  // omitted. A setter's refusal passes: the credit memo is not added and
  // takes no key.
  automation::Ref<CreditMemo> Add(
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
