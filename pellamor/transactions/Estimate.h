// One estimate of the company file: a price offered to a customer, with its
// bill-to address, item lines (whose markups only an estimate has) and the
// invoices made from it; a row of the sales transactions (SalesTransaction).
// Its row: every setter, Template too, refuses a loaded estimate below fwXML
// 3.0 and turns it Dirty from 3.0; a new estimate takes no preferences and
// is active; its terms give the due date; a changed address or lines
// make a Clean estimate Dirty; the lines' warnings reach its Warning event;
// only the application's custom fields are saved. Total is the subtotal and
// the sales tax.
#pragma once

#include "pellamor/transactions/SalesTransaction.h"
#include "platform/automation/Export.h"

namespace pellamor {

class PELLAMOR_API Estimate : public SalesTransaction {
public:
  static constexpr RecordType kType{"Estimate", foObjectTypeEstimate, {}, &NewRecord<Estimate>};

  Estimate();

  const automation::MemberTable* Members() const noexcept override;
};

}  // namespace pellamor
