// The report date macros: periods named relative to today ("This Quarter",
// "Last Month To Date"), which a report request may carry instead of dates.
// The object library computes them by their codes to show a client the dates
// a report will cover; the simulated product answers the macros' names with
// its own table (platform/fenwold/DateMacros.h), which reads today from the
// same replaceable clock (Clock.h), so a test that fixes the clock fixes the
// periods on both sides.
//
// Weeks run from Sunday to Saturday; quarters are calendar quarters from
// 1 January, 1 April, 1 July and 1 October; month and year steps are
// calendar steps.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/automation/Date.h"
#include "platform/automation/Export.h"

namespace pellamor::winsys {

struct DatePeriod {
  automation::Date start;
  automation::Date end;
  friend bool operator==(const DatePeriod&, const DatePeriod&) = default;
};

// Calendar steps on a date without time.
PELLAMOR_API automation::Date FirstOfMonth(automation::Date day);
PELLAMOR_API automation::Date FirstOfQuarter(automation::Date day);
PELLAMOR_API automation::Date SundayOnOrBefore(automation::Date day);
// The same day `months` calendar months later (or earlier); a day that the
// target month lacks becomes its last day.
PELLAMOR_API automation::Date AddMonths(automation::Date day, int months);

// Today's date on the clock in use, without time.
PELLAMOR_API automation::Date Today();

// The report date macros by their codes: 1 "All" and 25 "Custom" name no
// period of their own, 2 to 24 the periods below.
inline constexpr int32_t ReportDateMacroAll = 1;
inline constexpr int32_t ReportDateMacroCustom = 25;

// The period of report date macro `code` (2 to 24) on `today`; nothing for
// any other code.
PELLAMOR_API std::optional<DatePeriod> ReportDatePeriod(int32_t code, automation::Date today);

}  // namespace pellamor::winsys
