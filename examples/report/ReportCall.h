// The report program's call: its options and names read and checked by
// rules that need nothing of the library, so that a program of its own
// (pellamor-report-call) tells a wrong call before the library is built.
#pragma once

#include <string>
#include <variant>
#include <vector>

#include "pellamor/core/ReportEnumTypes.h"

namespace pellamor::examples {

inline constexpr const char* kReportUsage =
    "usage: pellamor-report [--report NAME] [--macro NAME | --from YYYY-MM-DD --to YYYY-MM-DD] [--svg FILE] "
    "COMPANY-FILE";

struct ReportCall {
  fwEnumReports report = fwRptProfitAndLossStandard;
  fwEnumReportDateMacro macro = DateMacroAll;
  // As YYYY-MM-DD, days of the calendar, from before to; with DateMacroCustom only.
  std::string from;
  std::string to;
  std::string svg;
  std::string company;
};

// The call the arguments make, or the misuse that says what is wrong with
// them: an option that is not one, a value missing, a report or a date macro
// that is none of the report table's or the macro table's rows (told with
// the choices), a date not of the form YYYY-MM-DD or no day of the calendar,
// a period that ends before it begins, no COMPANY-FILE or two.
std::variant<ReportCall, std::string> ReadReportCall(const std::vector<std::string>& arguments);

}  // namespace pellamor::examples
