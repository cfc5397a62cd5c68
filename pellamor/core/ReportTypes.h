// The report table: one descriptor for every report the library can request.
#pragma once

#include <cstdint>
#include <string_view>

#include "pellamor/core/ReportEnumTypes.h"

namespace pellamor {

// Adds the 89 report descriptors, in code order, to this thread's report
// table (position foeReport of Enumerations). The library's start-up calls
// it once per thread.
void BuildReportTypes();

// The rows the descriptors are made from, a table of constants that a
// program may read without the library (the report program's check of its
// names).
namespace report_rows {

// Bits that are ORed together into a row's flags. Each flag has a bit of its own, so
// NewReportDescriptor can mask them out one at a time and hand each to its own setter. The five
// together make 31, which leaves three bits of the uint8_t free; a flag of 1 << 8 would be 256 and
// would not compile. A new flag also needs its own setter call in NewReportDescriptor, or the bit
// stays in the row and never reaches a descriptor.
enum ReportFlag : uint8_t {
  // Stands in rows that set no bit, such as Trial Balance; every mask of it gives 0. ORing it with
  // another flag changes nothing, so it cannot be used to switch one off.
  kNoFlags = 0,
  // Set on one row only, Missing Checks, where it is combined with kHasTxns: 1 | 16 = 17. Masking
  // 17 with kNeedEntity gives 0, so that report asks for an account and not for an entity.
  kNeedAccount = 1 << 0,
  // Set on the two detail reports of the job kind, Job Estimates Vs Actuals Detail and Job
  // Profitability Detail, each with the value 2 | 16 = 18. Their summary counterparts are of the
  // same kind and do not carry it, so the need for an entity has to be read from this bit and not
  // from the kind.
  kNeedEntity = 1 << 1,
  // Carried by four inventory reports of the general summary kind: the two stock status reports,
  // the valuation summary and the physical worksheet. Inventory Valuation Detail lacks it, so it
  // does not follow from the group either.
  kNoCalendarAllowed = 1 << 2,
  // Set only on Physical Inventory Worksheet, together with kNoCalendarAllowed: 4 | 8 = 12. The
  // two bits are independent, and neither implies the other in the descriptor: the stock status
  // reports have the value 4 and so pass 0 for this one.
  kNoDateAllowed = 1 << 3,
  // Neither the kind nor the word Detail in a name decides this bit. Every general detail row has
  // it and no general summary row does, but the aging kind is mixed: AP Aging Detail and
  // Collections Report have it, AP Aging Summary does not. The payroll detail reports and Time By
  // Job Detail go without it. A new row therefore has to state it explicitly.
  kHasTxns = 1 << 4,
};

// One line of the report table, an aggregate whose values are given by position, so reordering
// these members means reordering every row. Group and kind are different enumeration types, so
// swapping them in a row does not compile. Flags left off the end of a row would compile, though,
// and count as 0. The members can all be compile-time constants, which lets kReports be constexpr
// and its order be checked by a static_assert in ReportTypes.cpp.
struct ReportRow {
  // Must be the row's index plus one: the row at index 0 has code 1 and the one at index 88 has
  // code 89. A row inserted or removed in the middle shifts those after it and stops the build. A
  // report added at the end as code 90 also stops it, until the length check in CodesRunInOrder
  // names the new last enumerator. The descriptor stores the code as an int16_t, which holds these
  // values easily.
  fwEnumReports code;
  // Refers to a string literal, which lives as long as the program; each descriptor is given a
  // std::string made from it. The wording need not follow the enumerator: fwRptOpenPOs reads "Open
  // Purchase Orders", and fwRptCustomDetail reads "Transaction Detail".
  std::string_view description;
  // Chosen separately from the kind: Estimates By Job and Job Profitability Summary share the jobs
  // group but are of the general detail and job kinds, while Profit And Loss By Job is in the
  // company group.
  fwEnumReportGroups group;
  // Becomes the descriptor's report type. It is not the report's code, though both are small
  // integers: Custom Detail has code 88 and kind 4. One kind may cover both details and summaries,
  // as aging, job and time do.
  fwEnumReportType kind;
  // "Open Purchase Orders" without its blanks would be "OpenPurchaseOrders", so that row gives
  // "OpenPOs" here; likewise "Transaction List By Date" gives "TxnListByDate".
  std::string_view xmlTag;  // only where the fwXML value is not the description without blanks
  // A plain uint8_t and not a ReportFlag, because ORing two flags gives an int, which does not
  // convert to the enumeration by itself. Braces accept that int here only because it is a
  // constant that fits.
  uint8_t flags;
};

// In code order, so that a report's position in its table is its code.
// clang-format off
inline constexpr ReportRow kReports[] = {
    {fwRpt1099Detail, "1099 Detail", fwRptGrpVendorsAndPayables, ReportTypeGeneralDetail, "", kHasTxns},
    {fwRptAuditTrail, "Audit Trail", fwRptGrpAccountantAndTaxes, ReportTypeGeneralDetail, "", kHasTxns},
    {fwRptBalanceSheetDetail, "Balance Sheet Detail", fwRptGrpCompanyAndFinancial, ReportTypeGeneralDetail, "", kHasTxns},
    {fwRptCheckDetail, "Check Detail", fwRptGrpBanking, ReportTypeGeneralDetail, "", kHasTxns},
    {fwRptCustomerBalanceDetail, "Customer Balance Detail", fwRptGrpCustomersAndReceivables, ReportTypeGeneralDetail, "", kHasTxns},
    {fwRptDepositDetail, "Deposit Detail", fwRptGrpBanking, ReportTypeGeneralDetail, "", kHasTxns},
    {fwRptEstimatesByJob, "Estimates By Job", fwRptGrpJobsAndTime, ReportTypeGeneralDetail, "", kHasTxns},
    {fwRptExpenseByVendorDetail, "Expense By Vendor Detail", fwRptGrpCompanyAndFinancial, ReportTypeGeneralDetail, "", kHasTxns},
    {fwRptGeneralLedger, "General Ledger", fwRptGrpAccountantAndTaxes, ReportTypeGeneralDetail, "", kHasTxns},
    {fwRptIncomeByCustomerDetail, "Income By Customer Detail", fwRptGrpCompanyAndFinancial, ReportTypeGeneralDetail, "", kHasTxns},
    {fwRptIncomeTaxDetail, "Income Tax Detail", fwRptGrpAccountantAndTaxes, ReportTypeGeneralDetail, "", kHasTxns},
    {fwRptInventoryValuationDetail, "Inventory Valuation Detail", fwRptGrpInventory, ReportTypeGeneralDetail, "", kHasTxns},
    {fwRptJobProgressInvoicesVsEstimates, "Job Progress Invoices Vs Estimates", fwRptGrpJobsAndTime, ReportTypeGeneralDetail, "", kHasTxns},
    {fwRptJournal, "Journal", fwRptGrpAccountantAndTaxes, ReportTypeGeneralDetail, "", kHasTxns},
    {fwRptMissingChecks, "Missing Checks", fwRptGrpBanking, ReportTypeGeneralDetail, "", kNeedAccount | kHasTxns},
    {fwRptOpenInvoices, "Open Invoices", fwRptGrpCustomersAndReceivables, ReportTypeGeneralDetail, "", kHasTxns},
    {fwRptOpenPOs, "Open Purchase Orders", fwRptGrpPurchases, ReportTypeGeneralDetail, "OpenPOs", kHasTxns},
    {fwRptOpenPOsByJob, "Open Purchase Orders By Job", fwRptGrpPurchases, ReportTypeGeneralDetail, "OpenPOsByJob", kHasTxns},
    {fwRptPendingSales, "Pending Sales", fwRptGrpSales, ReportTypeGeneralDetail, "", kHasTxns},
    {fwRptProfitAndLossDetail, "Profit And Loss Detail", fwRptGrpCompanyAndFinancial, ReportTypeGeneralDetail, "", kHasTxns},
    {fwRptPurchaseByItemDetail, "Purchase By Item Detail", fwRptGrpPurchases, ReportTypeGeneralDetail, "", kHasTxns},
    {fwRptPurchaseByVendorDetail, "Purchase By Vendor Detail", fwRptGrpPurchases, ReportTypeGeneralDetail, "", kHasTxns},
    {fwRptSalesByCustomerDetail, "Sales By Customer Detail", fwRptGrpSales, ReportTypeGeneralDetail, "", kHasTxns},
    {fwRptSalesByItemDetail, "Sales By Item Detail", fwRptGrpSales, ReportTypeGeneralDetail, "", kHasTxns},
    {fwRptSalesByRepDetail, "Sales By Rep Detail", fwRptGrpSales, ReportTypeGeneralDetail, "", kHasTxns},
    {fwRptTxnDetailByAccount, "Transaction Detail By Account", fwRptGrpAccountantAndTaxes, ReportTypeGeneralDetail, "TxnDetailByAccount", kHasTxns},
    {fwRptTxnListByCustomer, "Transaction List By Customer", fwRptGrpCustomersAndReceivables, ReportTypeGeneralDetail, "TxnListByCustomer", kHasTxns},
    {fwRptTxnListByDate, "Transaction List By Date", fwRptGrpAccountantAndTaxes, ReportTypeGeneralDetail, "TxnListByDate", kHasTxns},
    {fwRptTxnListByVendor, "Transaction List By Vendor", fwRptGrpVendorsAndPayables, ReportTypeGeneralDetail, "TxnListByVendor", kHasTxns},
    {fwRptUnpaidBillsDetail, "Unpaid Bills Detail", fwRptGrpVendorsAndPayables, ReportTypeGeneralDetail, "", kHasTxns},
    {fwRptUnbilledCostsByJob, "Unbilled Costs By Job", fwRptGrpJobsAndTime, ReportTypeGeneralDetail, "", kHasTxns},
    {fwRptVendorBalanceDetail, "Vendor Balance Detail", fwRptGrpVendorsAndPayables, ReportTypeGeneralDetail, "", kHasTxns},
    {fwRptAPAgingDetail, "AP Aging Detail", fwRptGrpVendorsAndPayables, ReportTypeAging, "APAgingDetail", kHasTxns},
    {fwRptAPAgingSummary, "AP Aging Summary", fwRptGrpVendorsAndPayables, ReportTypeAging, "APAgingSummary", kNoFlags},
    {fwRptARAgingDetail, "AR Aging Detail", fwRptGrpCustomersAndReceivables, ReportTypeAging, "ARAgingDetail", kHasTxns},
    {fwRptARAgingSummary, "AR Aging Summary", fwRptGrpCustomersAndReceivables, ReportTypeAging, "ARAgingSummary", kNoFlags},
    {fwRptCollectionsReport, "Collections Report", fwRptGrpCustomersAndReceivables, ReportTypeAging, "", kHasTxns},
    {fwRptBalanceSheetPrevYearComp, "Balance Sheet Prev Year Comp", fwRptGrpCompanyAndFinancial, ReportTypeGeneralSummary, "", kNoFlags},
    {fwRptBalanceSheetStandard, "Balance Sheet Standard", fwRptGrpCompanyAndFinancial, ReportTypeGeneralSummary, "", kNoFlags},
    {fwRptBalanceSheetSummary, "Balance Sheet Summary", fwRptGrpCompanyAndFinancial, ReportTypeGeneralSummary, "", kNoFlags},
    {fwRptCustomerBalanceSummary, "Customer Balance Summary", fwRptGrpCustomersAndReceivables, ReportTypeGeneralSummary, "", kNoFlags},
    {fwRptExpenseByVendorSummary, "Expense By Vendor Summary", fwRptGrpCompanyAndFinancial, ReportTypeGeneralSummary, "", kNoFlags},
    {fwRptIncomeByCustomerSummary, "Income By Customer Summary", fwRptGrpCompanyAndFinancial, ReportTypeGeneralSummary, "", kNoFlags},
    {fwRptInventoryStockStatusByItem, "Inventory Stock Status By Item", fwRptGrpInventory, ReportTypeGeneralSummary, "", kNoCalendarAllowed},
    {fwRptInventoryStockStatusByVendor, "Inventory Stock Status By Vendor", fwRptGrpInventory, ReportTypeGeneralSummary, "", kNoCalendarAllowed},
    {fwRptIncomeTaxSummary, "Income Tax Summary", fwRptGrpAccountantAndTaxes, ReportTypeGeneralSummary, "", kNoFlags},
    {fwRptInventoryValuationSummary, "Inventory Valuation Summary", fwRptGrpInventory, ReportTypeGeneralSummary, "", kNoCalendarAllowed},
    {fwRptPhysicalInventoryWorksheet, "Physical Inventory Worksheet", fwRptGrpInventory, ReportTypeGeneralSummary, "", kNoCalendarAllowed | kNoDateAllowed},
    {fwRptProfitAndLossByClass, "Profit And Loss By Class", fwRptGrpCompanyAndFinancial, ReportTypeGeneralSummary, "", kNoFlags},
    {fwRptProfitAndLossByJob, "Profit And Loss By Job", fwRptGrpCompanyAndFinancial, ReportTypeGeneralSummary, "", kNoFlags},
    {fwRptProfitAndLossPrevYearComp, "Profit And Loss Prev Year Comp", fwRptGrpCompanyAndFinancial, ReportTypeGeneralSummary, "", kNoFlags},
    {fwRptProfitAndLossStandard, "Profit And Loss Standard", fwRptGrpCompanyAndFinancial, ReportTypeGeneralSummary, "", kNoFlags},
    {fwRptProfitAndLossYTDComp, "Profit And Loss YTD Comp", fwRptGrpCompanyAndFinancial, ReportTypeGeneralSummary, "", kNoFlags},
    {fwRptPurchaseByItemSummary, "Purchase By Item Summary", fwRptGrpPurchases, ReportTypeGeneralSummary, "", kNoFlags},
    {fwRptPurchaseByVendorSummary, "Purchase By Vendor Summary", fwRptGrpPurchases, ReportTypeGeneralSummary, "", kNoFlags},
    {fwRptSalesByCustomerSummary, "Sales By Customer Summary", fwRptGrpSales, ReportTypeGeneralSummary, "", kNoFlags},
    {fwRptSalesByItemSummary, "Sales By Item Summary", fwRptGrpSales, ReportTypeGeneralSummary, "", kNoFlags},
    {fwRptSalesByRepSummary, "Sales By Rep Summary", fwRptGrpSales, ReportTypeGeneralSummary, "", kNoFlags},
    {fwRptSalesTaxLiability, "Sales Tax Liability", fwRptGrpVendorsAndPayables, ReportTypeGeneralSummary, "", kNoFlags},
    {fwRptSalesTaxRevenueSummary, "Sales Tax Revenue Summary", fwRptGrpVendorsAndPayables, ReportTypeGeneralSummary, "", kNoFlags},
    {fwRptTrialBalance, "Trial Balance", fwRptGrpAccountantAndTaxes, ReportTypeGeneralSummary, "", kNoFlags},
    {fwRptVendorBalanceSummary, "Vendor Balance Summary", fwRptGrpVendorsAndPayables, ReportTypeGeneralSummary, "", kNoFlags},
    {fwRptJobEstimatesVsActualsDetail, "Job Estimates Vs Actuals Detail", fwRptGrpJobsAndTime, ReportTypeJob, "", kNeedEntity | kHasTxns},
    {fwRptJobEstimatesVsActualsSummary, "Job Estimates Vs Actuals Summary", fwRptGrpJobsAndTime, ReportTypeJob, "", kNoFlags},
    {fwRptJobProfitabilityDetail, "Job Profitability Detail", fwRptGrpJobsAndTime, ReportTypeJob, "", kNeedEntity | kHasTxns},
    {fwRptJobProfitabilitySummary, "Job Profitability Summary", fwRptGrpJobsAndTime, ReportTypeJob, "", kNoFlags},
    {fwRptItemEstimatesVsActuals, "Item Estimates Vs Actuals", fwRptGrpJobsAndTime, ReportTypeJob, "", kNoFlags},
    {fwRptItemProfitability, "Item Profitability", fwRptGrpJobsAndTime, ReportTypeJob, "", kNoFlags},
    {fwRptTimeByItem, "Time By Item", fwRptGrpJobsAndTime, ReportTypeTime, "", kNoFlags},
    {fwRptTimeByJobDetail, "Time By Job Detail", fwRptGrpJobsAndTime, ReportTypeTime, "", kNoFlags},
    {fwRptTimeByJobSummary, "Time By Job Summary", fwRptGrpJobsAndTime, ReportTypeTime, "", kNoFlags},
    {fwRptTimeByName, "Time By Name", fwRptGrpJobsAndTime, ReportTypeTime, "", kNoFlags},
    {fwRptBalanceSheetBudgetOverview, "Balance Sheet Budget Overview", fwRptGrpBudgetsAndForecasts, ReportTypeBudget, "", kNoFlags},
    {fwRptBalanceSheetBudgetVsActual, "Balance Sheet Budget Vs Actual", fwRptGrpBudgetsAndForecasts, ReportTypeBudget, "", kNoFlags},
    {fwRptProfitAndLossBudgetOverview, "Profit And Loss Budget Overview", fwRptGrpBudgetsAndForecasts, ReportTypeBudget, "", kNoFlags},
    {fwRptProfitAndLossBudgetPerformance, "Profit And Loss Budget Performance", fwRptGrpBudgetsAndForecasts, ReportTypeBudget, "", kNoFlags},
    {fwRptProfitAndLossBudgetVsActual, "Profit And Loss Budget Vs Actual", fwRptGrpBudgetsAndForecasts, ReportTypeBudget, "", kNoFlags},
    {fwRptEmployeeStateTaxesDetail, "Employee State Taxes Detail", fwRptGrpEmployeesAndPayroll, ReportTypePayrollDetail, "", kNoFlags},
    {fwRptPayrollItemDetail, "Payroll Item Detail", fwRptGrpEmployeesAndPayroll, ReportTypePayrollDetail, "", kNoFlags},
    {fwRptPayrollReviewDetail, "Payroll Review Detail", fwRptGrpEmployeesAndPayroll, ReportTypePayrollDetail, "", kNoFlags},
    {fwRptPayrollTransactionDetail, "Payroll Transaction Detail", fwRptGrpEmployeesAndPayroll, ReportTypePayrollDetail, "", kNoFlags},
    {fwRptPayrollTransactionsByPayee, "Payroll Transactions By Payee", fwRptGrpEmployeesAndPayroll, ReportTypePayrollDetail, "", kNoFlags},
    {fwRptEmployeeEarningsSummary, "Employee Earnings Summary", fwRptGrpEmployeesAndPayroll, ReportTypePayrollSummary, "", kNoFlags},
    {fwRptPayrollLiabilityBalances, "Payroll Liability Balances", fwRptGrpEmployeesAndPayroll, ReportTypePayrollSummary, "", kNoFlags},
    {fwRptPayrollSummary, "Payroll Summary", fwRptGrpEmployeesAndPayroll, ReportTypePayrollSummary, "", kNoFlags},
    {fwRptOpenSalesOrderByCustomer, "Open Sales Order By Customer", fwRptGrpSales, ReportTypeGeneralDetail, "", kHasTxns},
    {fwRptOpenSalesOrderByItem, "Open Sales Order By Item", fwRptGrpSales, ReportTypeGeneralDetail, "", kHasTxns},
    {fwRptCustomDetail, "Transaction Detail", fwRptGrpCustom, ReportTypeCustomDetail, "CustomTxnDetail", kHasTxns},
    {fwRptCustomSummary, "Transaction Summary", fwRptGrpCustom, ReportTypeCustomSummary, "CustomSummary", kNoFlags},
};
// clang-format on

}  // namespace report_rows
}  // namespace pellamor
