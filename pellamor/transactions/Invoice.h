// One invoice of the company file: the first row of the sales transactions
// (SalesTransaction). Its row: the gate refuses a loaded invoice at fwXML 2.0
// and below and turns it Dirty above; a new invoice takes the company's
// preferences; terms set the due date, the discount date and the discount;
// changed addresses and lines make a Clean invoice Dirty; the lines'
// warnings and shortages reach its events (Warning, NoQuantity); its public
// custom fields and its lines' are saved with the application's.
#pragma once

#include <cstdint>
#include <string>

#include "pellamor/transactions/SalesTransaction.h"
#include "platform/automation/Export.h"

namespace pellamor {

// The invoice's public events (SalesEvents): both of them.
using InvoiceEvents = SalesEvents;

class PELLAMOR_API Invoice : public SalesTransaction {
public:
  static constexpr RecordType kType{"Invoice", foObjectTypeInvoice, {}, &NewRecord<Invoice>};

  Invoice();

  // The invoice's terms, the company as a vendor and the invoice, as three
  // query answers of one save file. An invoice without terms the company
  // knows raises 0x800407D4 and writes nothing. 0.
  int32_t SaveAsfBill(const std::string& FilePath);

  const automation::MemberTable* Members() const noexcept override;
};

}  // namespace pellamor
