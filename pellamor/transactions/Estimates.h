// The company's estimates: a sales collection (SalesCollection) of Estimate
// records. Its members join without a key and are reached by position or,
// through GetByTxnID, by TxnID; a commit of all members first sets each
// one's CollectionKey to its position. Its queries are the invoices' but
// GetByEntityV, GetMultiple and GetMe, with IncludeLinkedTxns; an estimate is
// never voided.
#pragma once

#include <optional>
#include <string>

#include "pellamor/transactions/Estimate.h"
#include "pellamor/transactions/SalesCollection.h"
#include "platform/automation/Date.h"
#include "platform/automation/Export.h"

namespace pellamor {

class PELLAMOR_API Estimates : public SalesCollectionOf<Estimate> {
public:
  Estimates();

  // A New estimate after the members, without a key; master collection only
  // (0x800403FD). The customer brings its terms (and the due date they
  // give), tax code, tax item and bill-to address, which the address given
  // (empty lines too) then replaces; every other value is set as given, an
  // omitted text or date empty (the due date too), but the date, kept when
  // omitted. A setter's refusal passes: the estimate is not added.
  automation::Ref<Estimate> Add(
      std::optional<std::string> Customer = {}, std::optional<std::string> RefNumber = {},
      std::optional<automation::Date> TxnDate = {}, std::optional<std::string> BillAddressLine1 = {},
      std::optional<std::string> BillAddressLine2 = {}, std::optional<std::string> BillAddressLine3 = {},
      std::optional<std::string> BillAddressCity = {}, std::optional<std::string> BillAddressState = {},
      std::optional<std::string> BillAddressPostalCode = {}, std::optional<std::string> BillAddressCountry = {},
      std::optional<std::string> Class = {}, std::optional<std::string> CustomerMessage = {},
      std::optional<automation::Date> DueDate = {}, std::optional<std::string> FOB = {},
      std::optional<bool> IsToBePrinted = {}, std::optional<std::string> Memo = {},
      std::optional<std::string> PONumber = {}, std::optional<std::string> SalesRep = {});

  const automation::MemberTable* Members() const noexcept override;
};

}  // namespace pellamor
