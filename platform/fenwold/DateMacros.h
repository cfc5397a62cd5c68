// The product's date macros: the names a date filter may give instead of
// dates (DateMacro in a TxnDateRangeFilter; the report queries' macros are
// the same names), each a span of days around today.
//
// Weeks run from Sunday to Saturday. A month, quarter or year steps by
// calendar months; calendar quarters and years begin in January, fiscal ones
// in the company's first fiscal month (its FirstMonthFiscalYear), so with a
// fiscal year from November the fiscal quarters begin on 1 November,
// 1 February, 1 May and 1 August. A span that ends "to date" ends today.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "platform/automation/Date.h"
#include "platform/automation/Export.h"

namespace pellamor::fenwold {

// The days of a span, both taken in; a side without a day is open ("All").
struct PELLAMOR_API DaySpan {
  std::optional<automation::Date> first;
  std::optional<automation::Date> last;
};

// The span that the macro names on the day today (its time of day is
// ignored), with fiscal years from firstFiscalMonth (1 to 12); nothing for
// a name that is no macro.
PELLAMOR_API std::optional<DaySpan> SpanOfDateMacro(std::string_view macro, automation::Date today,
                                                    int firstFiscalMonth);

// Every macro's name, in the order of the table.
PELLAMOR_API std::span<const std::string_view> DateMacroNames();

// The number of a month's English name ("January" is 1); nothing for another text.
PELLAMOR_API std::optional<int> MonthOfName(std::string_view name);

}  // namespace pellamor::fenwold
