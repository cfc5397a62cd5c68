// One credit memo of the company file: a customer's credit, with its
// accounts-receivable account, item lines and linked transactions; a row of
// the sales transactions (SalesTransaction). Its row: the invoice's gate
// (every setter, Template too, refuses a loaded credit memo at fwXML 2.0 and
// below and turns it Dirty above); a new credit memo takes no preferences;
// its terms are stored and derive no dates; changed addresses and lines make
// a Clean credit memo Dirty, so a commit sends them; no event is raised;
// only the application's custom fields are saved. CollectionKey falls back
// to the TxnID. Total and CreditRemaining are the product's.
#pragma once

#include "pellamor/transactions/SalesTransaction.h"
#include "platform/automation/Export.h"

namespace pellamor {

class PELLAMOR_API CreditMemo : public SalesTransaction {
public:
  static constexpr RecordType kType{"CreditMemo", foObjectTypeCreditMemo, {}, &NewRecord<CreditMemo>};

  CreditMemo();

  const automation::MemberTable* Members() const noexcept override;
};

}  // namespace pellamor
