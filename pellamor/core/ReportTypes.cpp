/*
 * Turns the constant report rows into descriptor objects and appends them to the report table in
 * row order, once a compile-time check has shown that each row's code is its index plus one.
 */
#include "pellamor/core/ReportTypes.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>

#include "pellamor/core/Enumerations.h"
#include "pellamor/core/ReportEnumTypes.h"
#include "pellamor/core/rptDescriptor.h"

namespace pellamor {
namespace {

using namespace report_rows;

// Reports are found by position as often as by code, so the two must agree.
constexpr bool CodesRunInOrder() {
  for (size_t i = 0; i < std::size(kReports); ++i)
    if (kReports[i].code != static_cast<fwEnumReports>(i + 1)) return false;
  // The loop alone would pass if rows were missing at the end, so the length is checked too: 88
  // rows could all match their codes, but 88 is not 89.
  return std::size(kReports) == fwRptCustomSummary;
}
static_assert(CodesRunInOrder());

automation::Ref<rptDescriptor> NewReportDescriptor(const ReportRow& row) {
  auto descriptor = automation::New<rptDescriptor>();
  descriptor->SetCode(static_cast<int16_t>(row.code));
  descriptor->SetDescription(std::string(row.description));
  descriptor->SetReportType(row.kind);
  descriptor->SetXMLTag(std::string(row.xmlTag));
  descriptor->SetReportGroup(row.group);
  // Each mask yields the flag's own bit or 0, not 1 or 0: for Missing Checks, 17 & kHasTxns is 16.
  descriptor->SetNeedAccount(row.flags & kNeedAccount);
  descriptor->SetNeedEntity(row.flags & kNeedEntity);
  descriptor->SetNoCalendarAllowed(row.flags & kNoCalendarAllowed);
  descriptor->SetNoDateAllowed(row.flags & kNoDateAllowed);
  descriptor->SetHasTxns(row.flags & kHasTxns);
  return descriptor;
}

}  // namespace

void BuildReportTypes() {
  PMEnum& reports = EnumTable(foeReport);
  for (const ReportRow& row : kReports) reports.AddObject(NewReportDescriptor(row));
}

}  // namespace pellamor
