/*
 * Checks a LinkedTxn element by parsing it into a temporary link, then dropping it.
 */
#include "pellamor/transactions/RowChecks.h"

#include "pellamor/base/txnLinkedTransactions.h"
#include "pellamor/core/pmErrors.h"

namespace pellamor {

void CheckLinkedTxn(const RowNode& element) { automation::New<txnLinkedTransaction>()->ParseRet(element); }

}  // namespace pellamor
