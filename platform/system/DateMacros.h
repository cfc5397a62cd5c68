// The product's date macros: periods named relative to today ("This
// Quarter", "Last Month To Date"), which a report request may carry instead
// of dates. The object library computes them to show a client the dates a
// report will cover; the simulated product computes them to answer the
// request. Both read today from the one replaceable clock (Clock.h), so a
// test that fixes the clock fixes the periods on both sides.
//
// Weeks run from Sunday to Saturday; quarters are calendar quarters from
// 1 January, 1 April, 1 July and 1 October; month and year steps are
// calendar steps.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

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
// The code of a report date macro by its request text ("ThisWeekToDate"),
// compared exactly as the product reads its requests; nothing for a text
// that names none. "All" is 1; "Custom" is no request text.
PELLAMOR_API std::optional<int32_t> ReportDateMacroCode(std::string_view text);

}  // namespace pellamor::winsys
