// The report table: 89 descriptors in code order, their columns, and the
// late-bound face that clients read.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "pellamor/core/Enumerations.h"
#include "pellamor/core/rptDescriptor.h"
#include "platform/automation/Dispatch.h"

namespace pellamor {
namespace {

using automation::Ref;
using automation::Variant;

// Checks the thread's table of reports: its size and order, a selection of rows column by column,
// the flags, the tags and the members that late-bound clients see. The tests reach rows through
// this helper, which passes its index on to Item, so a number is a position and text is a
// description or key, and which reports a failure if the row is not of the report class. Codes
// equal positions from 1 to 89. The first test establishes this, and the later loops rely on it
// when they use a code as an index.
Ref<rptDescriptor> Report(const Variant& index) {
  const auto row = EnumTable(foeReport).Item(index).As<rptDescriptor>();
  EXPECT_TRUE(row) << "not a report descriptor";
  return row;
}

// What the report request writes as the report's type: the tag where there
// is one, else the key.
std::string FwXMLValue(const rptDescriptor& report) {
  // "Open Purchase Orders" has the key OpenPurchaseOrders, so its expected value OpenPOs can come
  // only from a tag, while "Time By Name" needs none to give TimeByName.
  return report.XMLTag().empty() ? report.CollectionKey() : report.XMLTag();
}

TEST(ReportTypes, EightyNineDescriptorsEachAtThePositionOfItsCode) {
  PMEnum& reports = EnumTable(foeReport);
  // The loop below runs up to the table's own count, so a wrong count has to stop the test here.
  // With the count fixed, a match at each position means that the codes have no gap and no repeat.
  ASSERT_EQ(reports.Count(), 89);
  for (int32_t position = 1; position <= reports.Count(); ++position)
    EXPECT_EQ(Report(Variant(position))->Code(), position);
}

// One report's expected columns. The last field is not a column: it is compared with what
// FwXMLValue works out from the tag and the key.
struct ReportSpot {
  fwEnumReports code;
  const char* description;
  fwEnumReportGroups group;
  fwEnumReportType kind;
  const char* fwXMLValue;
};

// clang-format off
constexpr ReportSpot kReportSpots[] = {
    {fwRpt1099Detail, "1099 Detail", fwRptGrpVendorsAndPayables, ReportTypeGeneralDetail, "1099Detail"},
    {fwRptGeneralLedger, "General Ledger", fwRptGrpAccountantAndTaxes, ReportTypeGeneralDetail, "GeneralLedger"},
    {fwRptOpenPOs, "Open Purchase Orders", fwRptGrpPurchases, ReportTypeGeneralDetail, "OpenPOs"},
    {fwRptARAgingSummary, "AR Aging Summary", fwRptGrpCustomersAndReceivables, ReportTypeAging, "ARAgingSummary"},
    {fwRptPhysicalInventoryWorksheet, "Physical Inventory Worksheet", fwRptGrpInventory, ReportTypeGeneralSummary,
     "PhysicalInventoryWorksheet"},
    {fwRptJobProfitabilityDetail, "Job Profitability Detail", fwRptGrpJobsAndTime, ReportTypeJob,
     "JobProfitabilityDetail"},
    {fwRptTimeByName, "Time By Name", fwRptGrpJobsAndTime, ReportTypeTime, "TimeByName"},
    {fwRptProfitAndLossBudgetVsActual, "Profit And Loss Budget Vs Actual", fwRptGrpBudgetsAndForecasts,
     ReportTypeBudget, "ProfitAndLossBudgetVsActual"},
    {fwRptPayrollItemDetail, "Payroll Item Detail", fwRptGrpEmployeesAndPayroll, ReportTypePayrollDetail,
     "PayrollItemDetail"},
    {fwRptPayrollSummary, "Payroll Summary", fwRptGrpEmployeesAndPayroll, ReportTypePayrollSummary, "PayrollSummary"},
    {fwRptCustomDetail, "Transaction Detail", fwRptGrpCustom, ReportTypeCustomDetail, "CustomTxnDetail"},
    {fwRptCustomSummary, "Transaction Summary", fwRptGrpCustom, ReportTypeCustomSummary, "CustomSummary"},
};
// clang-format on

TEST(ReportTypes, SpotDescriptorsHaveTheirColumnsAndAreFoundByName) {
  for (const ReportSpot& spot : kReportSpots) {
    SCOPED_TRACE(spot.description);
    const auto report = Report(Variant(spot.description));
    EXPECT_EQ(report->Code(), spot.code);
    EXPECT_EQ(report->ReportGroup(), spot.group);
    EXPECT_EQ(report->ReportType(), spot.kind);
    EXPECT_EQ(FwXMLValue(*report), spot.fwXMLValue);
    // The description and the code have to lead to the same object, not just to rows with equal
    // columns.
    EXPECT_EQ(EnumTable(foeReport).ItemByCode(spot.code).get(), report.get());
  }
}

// The codes of the reports that have a flag set.
std::set<int32_t> ReportsWhere(bool (rptDescriptor::*flag)() const noexcept) {
  // The flag arrives as a pointer to a getter, so one loop serves all five flags.
  std::set<int32_t> codes;
  for (int32_t code = 1; code <= 89; ++code)
    if ((*Report(Variant(code)).*flag)()) codes.insert(code);
  return codes;
}

TEST(ReportTypes, FlagsAreSetOnExactlyTheirReports) {
  // Six codes are listed by hand, and the loop adds every general detail report. A code that came
  // from both would be held once.
  std::set<int32_t> withTxns = {33, 35, 37, 63, 65, 88};
  for (int32_t code = 1; code <= 89; ++code)
    if (Report(Variant(code))->ReportType() == ReportTypeGeneralDetail) withTxns.insert(code);
  // The expected set is partly worked out from the table under test, so its size is pinned to keep
  // it from shifting along with a wrong report type.
  EXPECT_EQ(withTxns.size(), 40u);
  // Whole sets are compared, so a flag set on one report too many fails just as a missing one
  // does.
  EXPECT_EQ(ReportsWhere(&rptDescriptor::HasTxns), withTxns);
  EXPECT_EQ(ReportsWhere(&rptDescriptor::NeedAccount), (std::set<int32_t>{fwRptMissingChecks}));
  EXPECT_EQ(ReportsWhere(&rptDescriptor::NeedEntity),
            (std::set<int32_t>{fwRptJobEstimatesVsActualsDetail, fwRptJobProfitabilityDetail}));
  // Code 46 lies inside this range but does not have the flag.
  EXPECT_EQ(ReportsWhere(&rptDescriptor::NoCalendarAllowed), (std::set<int32_t>{44, 45, 47, 48}));
  EXPECT_EQ(ReportsWhere(&rptDescriptor::NoDateAllowed), (std::set<int32_t>{fwRptPhysicalInventoryWorksheet}));
}

TEST(ReportTypes, TwelveReportsCarryAnXMLTag) {
  std::vector<int32_t> tagged;
  for (int32_t code = 1; code <= 89; ++code)
    if (!Report(Variant(code))->XMLTag().empty()) tagged.push_back(code);
  EXPECT_EQ(tagged, (std::vector<int32_t>{17, 18, 26, 27, 28, 29, 33, 34, 35, 36, 88, 89}));
}

TEST(ReportTypes, ClientsSeeTheDescriptorsOwnMembers) {
  const auto report = Report(Variant("GeneralLedger"));
  std::vector<std::string_view> names;
  for (const auto& member : report->Members()->Slots()) names.push_back(member.name);
  // XMLTag and CollectionKey, which an ordinary row offers to late-bound clients, are absent from
  // this list. C++ code can still call both on a descriptor, as FwXMLValue does.
  EXPECT_EQ(names, (std::vector<std::string_view>{"HasTxns", "NeedEntity", "NeedAccount", "NoDateAllowed",
                                                  "NoCalendarAllowed", "ReportType", "Code", "ReportGroup",
                                                  "Description"}));
  // Through the base type the members can be reached only by name, as a client reaches them.
  const Ref<automation::Object> late = report;
  EXPECT_TRUE(automation::Invoke(late, "HasTxns").ToBool());
  EXPECT_EQ(automation::Invoke(late, "ReportType").ToLong(), ReportTypeGeneralDetail);
  EXPECT_EQ(automation::Invoke(late, "ReportGroup").ToLong(), fwRptGrpAccountantAndTaxes);
  EXPECT_EQ(automation::Invoke(late, "Code").ToLong(), fwRptGeneralLedger);
  EXPECT_EQ(automation::Invoke(late, "Description").ToString(), "General Ledger");
}

}  // namespace
}  // namespace pellamor
