// Bills and vendor credits with an amount still open: what the company owes a
// vendor and what the vendor has left to credit. BillToPayQueryRq answers from
// them. The bills and credits the product holds keep theirs in step
// (KeepOpenAmount); an amount owed from before them, with no bill of its own,
// comes in through RecordPayable (the sample company, tests).
#pragma once

#include <cstdint>
#include <string>

#include "platform/automation/Date.h"
#include "platform/automation/Export.h"
#include "platform/fenwold/CompanyFile.h"

namespace pellamor::fenwold {

enum class PayableKind { Bill, VendorCredit };

struct PELLAMOR_API Payable {
  PayableKind kind = PayableKind::Bill;
  std::string vendor;     // the vendor's full name
  std::string apAccount;  // the full name of an accounts-payable account
  automation::Date txnDate;
  automation::Date dueDate;  // bills only
  std::string refNumber;
  int64_t openAmount = 0;  // in ten-thousandths: the amount due, or the credit remaining
};

// Records an open bill or credit and carries it into the vendor's balance (a
// bill raises it, a credit lowers it); returns its TxnID. The vendor can no
// longer be deleted. std::invalid_argument when the vendor or the account is
// not in the file, the account is not an accounts-payable account, or the
// amount is not above zero; nothing is recorded then.
PELLAMOR_API std::string RecordPayable(CompanyFile& file, const Payable& payable);

}  // namespace pellamor::fenwold
