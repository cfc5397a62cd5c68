// The type-library enumerations of reports: the reports themselves, the
// kinds of report request, and the values of report settings and columns.
//
// As in pellamor/core/EnumTypes.h, names keep their declared spellings
// (fwFldtxnLine, fpFldPhysicalCount, fwRptColSortday). The enumerations of
// report settings and columns are written once, with their table rows, in
// ReportEnumTypes.def and expanded here into enumerators; the reports
// themselves have a table of descriptors of their own (ReportTypes.cpp).
#pragma once

#include <cstdint>

namespace pellamor {

#define FO_ENUM(type) enum type : int32_t {
#define FO_ENUM_ROW(member, code, description, xmlTag) member = code,
#define FO_ENUM_END() };
#include "pellamor/core/ReportEnumTypes.def"

// The reports the library can request (the "ReportTypes" table).
enum fwEnumReports : int32_t {
  fwRpt1099Detail = 1,
  fwRptAuditTrail = 2,
  fwRptBalanceSheetDetail = 3,
  fwRptCheckDetail = 4,
  fwRptCustomerBalanceDetail = 5,
  fwRptDepositDetail = 6,
  fwRptEstimatesByJob = 7,
  fwRptExpenseByVendorDetail = 8,
  fwRptGeneralLedger = 9,
  fwRptIncomeByCustomerDetail = 10,
  fwRptIncomeTaxDetail = 11,
  fwRptInventoryValuationDetail = 12,
  fwRptJobProgressInvoicesVsEstimates = 13,
  fwRptJournal = 14,
  fwRptMissingChecks = 15,
  fwRptOpenInvoices = 16,
  fwRptOpenPOs = 17,
  fwRptOpenPOsByJob = 18,
  fwRptPendingSales = 19,
  fwRptProfitAndLossDetail = 20,
  fwRptPurchaseByItemDetail = 21,
  fwRptPurchaseByVendorDetail = 22,
  fwRptSalesByCustomerDetail = 23,
  fwRptSalesByItemDetail = 24,
  fwRptSalesByRepDetail = 25,
  fwRptTxnDetailByAccount = 26,
  fwRptTxnListByCustomer = 27,
  fwRptTxnListByDate = 28,
  fwRptTxnListByVendor = 29,
  fwRptUnpaidBillsDetail = 30,
  fwRptUnbilledCostsByJob = 31,
  fwRptVendorBalanceDetail = 32,
  fwRptAPAgingDetail = 33,
  fwRptAPAgingSummary = 34,
  fwRptARAgingDetail = 35,
  fwRptARAgingSummary = 36,
  fwRptCollectionsReport = 37,
  fwRptBalanceSheetPrevYearComp = 38,
  fwRptBalanceSheetStandard = 39,
  fwRptBalanceSheetSummary = 40,
  fwRptCustomerBalanceSummary = 41,
  fwRptExpenseByVendorSummary = 42,
  fwRptIncomeByCustomerSummary = 43,
  fwRptInventoryStockStatusByItem = 44,
  fwRptInventoryStockStatusByVendor = 45,
  fwRptIncomeTaxSummary = 46,
  fwRptInventoryValuationSummary = 47,
  fwRptPhysicalInventoryWorksheet = 48,
  fwRptProfitAndLossByClass = 49,
  fwRptProfitAndLossByJob = 50,
  fwRptProfitAndLossPrevYearComp = 51,
  fwRptProfitAndLossStandard = 52,
  fwRptProfitAndLossYTDComp = 53,
  fwRptPurchaseByItemSummary = 54,
  fwRptPurchaseByVendorSummary = 55,
  fwRptSalesByCustomerSummary = 56,
  fwRptSalesByItemSummary = 57,
  fwRptSalesByRepSummary = 58,
  fwRptSalesTaxLiability = 59,
  fwRptSalesTaxRevenueSummary = 60,
  fwRptTrialBalance = 61,
  fwRptVendorBalanceSummary = 62,
  fwRptJobEstimatesVsActualsDetail = 63,
  fwRptJobEstimatesVsActualsSummary = 64,
  fwRptJobProfitabilityDetail = 65,
  fwRptJobProfitabilitySummary = 66,
  fwRptItemEstimatesVsActuals = 67,
  fwRptItemProfitability = 68,
  fwRptTimeByItem = 69,
  fwRptTimeByJobDetail = 70,
  fwRptTimeByJobSummary = 71,
  fwRptTimeByName = 72,
  fwRptBalanceSheetBudgetOverview = 73,
  fwRptBalanceSheetBudgetVsActual = 74,
  fwRptProfitAndLossBudgetOverview = 75,
  fwRptProfitAndLossBudgetPerformance = 76,
  fwRptProfitAndLossBudgetVsActual = 77,
  fwRptEmployeeStateTaxesDetail = 78,
  fwRptPayrollItemDetail = 79,
  fwRptPayrollReviewDetail = 80,
  fwRptPayrollTransactionDetail = 81,
  fwRptPayrollTransactionsByPayee = 82,
  fwRptEmployeeEarningsSummary = 83,
  fwRptPayrollLiabilityBalances = 84,
  fwRptPayrollSummary = 85,
  fwRptOpenSalesOrderByCustomer = 86,
  fwRptOpenSalesOrderByItem = 87,
  fwRptCustomDetail = 88,
  fwRptCustomSummary = 89,
};

// Kinds of report request.
enum fwEnumReportType : int32_t {
  ReportTypeAging = 1,
  ReportTypeBudget = 2,
  ReportTypeCustomSummary = 3,
  ReportTypeCustomDetail = 4,
  ReportTypeGeneralSummary = 5,
  ReportTypeGeneralDetail = 6,
  ReportTypeJob = 7,
  ReportTypeTime = 8,
  ReportTypePayrollDetail = 9,
  ReportTypePayrollSummary = 10,
};

// The same values under the second set of names that clients may use.
enum fwEnumReportReturnRowsCols : int32_t {
  ReportReturnActiveOnly = fwReportReturnActiveOnly,
  ReportReturnNonZeroOnly = fwReportReturnNonZero,
  ReportReturnAll = fwReportReturnAll,
};

}  // namespace pellamor
