// The date macros: periods named relative to today ("ThisFiscalQuarter",
// "LastMonthToDate"), which a query or a report request may carry instead of
// dates. One table computes them for both sides: the simulated product
// answers the names (with its company's fiscal year), and the object library
// shows a client the dates that a report's macro code will cover. Both read
// today from the same replaceable clock (Clock.h), so a test that fixes the
// clock fixes the periods on both sides.
//
// Weeks run from Sunday to Saturday. A month, quarter or year steps by
// calendar months; calendar quarters and years begin in January, fiscal ones
// in the company's first fiscal month, so with a fiscal year from November
// the fiscal quarters begin on 1 November, 1 February, 1 May and 1 August.
// A period that ends "to date" ends today.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "platform/automation/Date.h"
#include "platform/automation/Export.h"

namespace pellamor::winsys {

// The days of a macro's span, both taken in; a side without a day is open
// ("All").
struct DateSpan {
  std::optional<automation::Date> first;
  std::optional<automation::Date> last;
};

// The span that the macro names on the day today (its time of day is
// ignored), with fiscal years from firstFiscalMonth (1 to 12); nothing for a
// name that is no macro. Names are compared exactly, case included.
PELLAMOR_API std::optional<DateSpan> SpanOfDateMacro(std::string_view macro, automation::Date today,
                                                     int firstFiscalMonth);

// Every macro's name, in the order of the table.
PELLAMOR_API std::span<const std::string_view> DateMacroNames();

// The same day `months` calendar months later (or earlier); a day that the
// target month lacks becomes its last day.
PELLAMOR_API automation::Date AddMonths(automation::Date day, int months);

// Today's date on the clock in use, without time.
PELLAMOR_API automation::Date Today();

// ---- The report date macros, by their codes ----

struct DatePeriod {
  automation::Date start;
  automation::Date end;
  friend bool operator==(const DatePeriod&, const DatePeriod&) = default;
};

// 1 "All" and 25 "Custom" name no period of their own; 2 to 24 name the
// macros of the table above that carry no fiscal period.
inline constexpr int32_t ReportDateMacroAll = 1;
inline constexpr int32_t ReportDateMacroCustom = 25;

// The period of report date macro `code` (2 to 24) on `today`; nothing for
// any other code.
PELLAMOR_API std::optional<DatePeriod> ReportDatePeriod(int32_t code, automation::Date today);

}  // namespace pellamor::winsys
