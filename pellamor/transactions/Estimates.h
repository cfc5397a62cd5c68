// The company's estimates: a sales collection (SalesCollection) of Estimate
// records. Its members join without a key and are reached by position or,
// through GetByTxnID, by TxnID; a commit of all members first sets each
// one's CollectionKey to its position. Its queries are the invoices' but
// GetByEntityV, GetMultiple and GetMe, with IncludeLinkedTxns, which its
// requests write only from fwXML 3.0 on; an estimate is never voided.
#pragma once

#include <string>

#include "pellamor/base/AddRows.h"
#include "pellamor/transactions/Estimate.h"
#include "pellamor/transactions/SalesCollection.h"
#include "platform/automation/Date.h"
#include "platform/automation/Export.h"
#include "platform/automation/NamedArguments.h"

namespace pellamor {

// Add's arguments, in the interface's order.
#define PELLAMOR_ESTIMATE_ADD(X)                                                                                       \
  X(std::string, Customer) X(std::string, RefNumber) X(automation::Date, TxnDate)                                      \
  PELLAMOR_ADDRESS_ARGUMENTS(X, BillAddress) X(std::string, Class) X(std::string, CustomerMessage)                     \
  X(automation::Date, DueDate) X(std::string, FOB) X(bool, IsToBePrinted) X(std::string, Memo)                         \
  X(std::string, PONumber) X(std::string, SalesRep)
PELLAMOR_NAMED_ARGUMENTS(EstimateAdd, PELLAMOR_ESTIMATE_ADD);

class PELLAMOR_API Estimates : public SalesCollectionOf<Estimate> {
public:
  Estimates();

  using AddArguments = EstimateAdd;
  // A New estimate after the members, without a key; master collection only
  // (0x800403FD). The customer brings its terms (and the due date they
  // give), tax code, tax item and bill-to address, which the address given
  // (empty lines too) then replaces; every other value is set as given, an
  // omitted text or date empty (the due date too), but the date, kept when
  // omitted. A setter's refusal passes: the estimate is not added.
  automation::Ref<Estimate> Add(const EstimateAdd& given = {});
  // What Add does with its arguments (TxnAdds).
  static const TxnAdds kAdds;

  const automation::MemberTable* Members() const noexcept override;
};

}  // namespace pellamor
