// The due date that a bill or a purchase order takes from its terms whenever
// its transaction date or its terms change. Its own DueDate setter stores
// what it is given and recomputes nothing.
#pragma once

#include "platform/automation/Date.h"

namespace pellamor {

class pmTerm;

// - No terms: ten days after the transaction date.
// - Standard terms: DueDays days after it.
// - Date-driven terms: the due day of the transaction's month, or of the
//   first later month whose due day lies at least DueNextMonthDays days after
//   the transaction date. So a date-driven due date never falls before the
//   transaction date: terms due on the 10th with 5 days' grace give 10
//   January for a transaction of 5 January, and 10 February for one of 6 or
//   14 January. A due day beyond a month's end carries into the next month
//   (the 31st of April is 1 May), as the terms count it.
// Without terms and with standard terms the due date keeps the transaction
// date's time of day; a date-driven due date, as the terms give it, has none.
automation::Date DueDateFromTerms(automation::Date txnDate, const pmTerm* terms);

}  // namespace pellamor
