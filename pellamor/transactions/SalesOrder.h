// One sales order of the company file: goods and services a customer
// ordered, with two addresses, item lines (each of which may be closed by
// hand) and the invoices made from it; a row of the sales transactions
// (SalesTransaction). Its row: every setter refuses a loaded order below
// fwXML 3.0 and turns it Dirty from 3.0, but RefNumber, which turns it Dirty
// at every version; a new order takes the company's preferences; its terms
// give the due date; changed addresses or lines make a Clean order Dirty;
// the lines' warnings reach its Warning event; only the application's
// custom fields are saved; its bodies write Booleans as "true" and "false".
// TotalAmount is the subtotal and the sales tax.
#pragma once

#include "pellamor/transactions/SalesTransaction.h"
#include "platform/automation/Export.h"

namespace pellamor {

class PELLAMOR_API SalesOrder : public SalesTransaction {
public:
  static constexpr RecordType kType{"SalesOrder", foObjectTypeSalesOrder, {}, &NewRecord<SalesOrder>};

  SalesOrder();

  const automation::MemberTable* Members() const noexcept override;
};

}  // namespace pellamor
