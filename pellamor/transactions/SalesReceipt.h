// One sales receipt of the company file: a sale paid at once, with a check
// number, a payment method and the account the money is deposited to; a row
// of the sales transactions (SalesTransaction). Its row: the product keeps a
// receipt as it was added, so every setter but DepositToAccount refuses a
// receipt that is not New at every fwXML version (0x800403EA from
// "SalesReceipt") and a modify request is refused (0x800403EB, "ModRq not
// supported"); DepositToAccount changes the local value alone. A new receipt
// takes no preferences and has no terms; ObjectState is the receipt's own
// state; the lines' warnings and shortages are not raised; a receipt without
// a customer fails validation with 0x800407E9; only the application's custom
// fields are saved. Total is the product's and is never computed.
#pragma once

#include "pellamor/transactions/SalesTransaction.h"
#include "platform/automation/Export.h"

namespace pellamor {

class PELLAMOR_API SalesReceipt : public SalesTransaction {
public:
  static constexpr RecordType kType{"SalesReceipt", foObjectTypeSalesReceipt, {}, &NewRecord<SalesReceipt>};

  SalesReceipt();

  const automation::MemberTable* Members() const noexcept override;
};

}  // namespace pellamor
