// The company's credit memos: a sales collection (SalesCollection) of
// CreditMemo records. Every member is stored under its CollectionKey: the
// TxnID of a record read, and for one Add made the type name followed by the
// thread's counter of new records ("CreditMemo3", NewTransactionKey), which
// is its TxnID until the product gives one and its key after that. A commit
// leaves the keys as they are. Its queries are the invoices' but
// GetByEntityV and GetMultiple, with IncludeLinkedTxns.
#pragma once

#include <string>

#include "pellamor/transactions/CreditMemo.h"
#include "pellamor/transactions/Invoices.h"
#include "pellamor/transactions/SalesCollection.h"
#include "platform/automation/Date.h"
#include "platform/automation/Export.h"

namespace pellamor {

// A credit memo's Add takes the arguments an invoice's does, in the same order.
using CreditMemoAdd = InvoiceAdd;

class PELLAMOR_API CreditMemos : public SalesCollectionOf<CreditMemo> {
public:
  CreditMemos();

  using AddArguments = CreditMemoAdd;
  // A New credit memo after the members, under its generated key; master
  // collection only (0x800403FD). The account only when given (no default);
  // the customer brings its terms, tax code, tax item and addresses, which
  // the addresses given (empty ones too) then replace; every other value is
  // set as given (an omitted text or date empty), but the date, kept when
  // omitted. A setter's refusal passes: the credit memo is not added and
  // takes no key.
  automation::Ref<CreditMemo> Add(const CreditMemoAdd& given = {});
  // What Add does with its arguments (TxnAdds).
  static const TxnAdds kAdds;

  const automation::MemberTable* Members() const noexcept override;
};

}  // namespace pellamor
