// The rows of every enumeration table, one table a block and one row a line,
// in table order. A row's code is the type-library member it stands for;
// its XML tag is given only where it differs from the collection key.
#include "pellamor/core/EnumCatalogue.h"

#include <cstddef>
#include <iterator>

#include "pellamor/core/ReportEnumTypes.h"

namespace pellamor {
namespace {

constexpr EnumRow kObjectStateRows[] = {
    {foObjectStateNew, "New"},
    {foObjectStateClean, "Clean"},
    {foObjectStateDirty, "Dirty"},
};

constexpr EnumRow kObjectTypeRows[] = {
    {foObjectTypeAccount, "Account"},
    {foObjectTypeSalesTaxCode, "SalesTaxCode"},
    {foObjectTypeItemService, "Item Service"},
    {foObjectTypeItemInventory, "ItemInventory"},
    {foObjectTypeItemNonInventory, "ItemNonInventory"},
    {foObjectTypeItemOtherCharge, "ItemOtherCharge"},
    {foObjectTypeItemSubtotal, "ItemSubtotal"},
    {foObjectTypeItemGroup, "ItemGroup"},
    {foObjectTypeItemDiscount, "ItemDiscount"},
    {foObjectTypeItemPayment, "ItemPayment"},
    {foObjectTypeItemSalesTax, "ItemSalesTax"},
    {foObjectTypeItemSalesTaxGroup, "ItemSalesTaxGroup"},
    {foObjectTypeCustomer, "Customer"},
    {foObjectTypeClass, "Class"},
    {foObjectTypePaymentMethod, "PaymentMethod"},
    {foObjectTypeCustomerType, "CustomerType"},
    {foObjectTypeJobType, "JobType"},
    {foObjectTypeVendorType, "VendorType"},
    {foObjectTypeShipMethod, "ShipMethod"},
    {foObjectTypeVendor, "Vendor"},
    {foObjectTypeOtherName, "OtherName"},
    {foObjectTypeJournalEntry, "JournalEntry"},
    {foObjectTypeBill, "Bill"},
    {foObjectTypeStandardTerms, "StandardTerms"},
    {foObjectTypeDateDrivenTerms, "DateDrivenTerms"},
    {foObjectTypeEmployee, "Employee"},
    {foObjectTypeCheck, "Check"},
    {foObjectTypeSalesRep, "SalesRep"},
    {foObjectTypePurchaseOrder, "PurchaseOrder"},
    {foObjectTypeCustomerMessage, "CustomerMsg"},
    {foObjectTypeToDo, "ToDo"},
    {foObjectTypeVendorCredit, "VendorCredit"},
    {foObjectTypeCreditCardCharge, "CreditCardCharge"},
    {foObjectTypeCreditCardCredit, "CreditCardCredit"},
    {foObjectTypeTimeTracking, "TimeTracking"},
    {foObjectTypeInvoice, "Invoice"},
    {foObjectTypePayrollItemWage, "PayrollItemWage"},
    {foObjectTypeSalesReceipt, "SalesReceipt"},
    {foObjectTypeCreditMemo, "CreditMemo"},
    {foObjectTypeEstimate, "Estimate"},
    {foObjectTypeReceivePayment, "ReceivePayment"},
    {foObjectTypeBillPayment, "BillPayment", "BillPaymentCheck"},
    {foObjectTypeUndepositedFund, "UndepositedFund"},
    {foObjectTypeDeposit, "Deposit"},
    {foObjectTypeItem, "Item"},
    {foObjectTypeDataExtensionDefinition, "DataExtDef"},
    {foObjectTypeDataExtension, "DataExt"},
    {foObjectTypeStatementCharge, "Charge"},
    {foObjectTypeItemAssembly, "ItemInventoryAssembly"},
    {foObjectTypeInventoryAdjustment, "Inventory Adjustment"},
    {foObjectTypeSalesTaxPaymentCheck, "Sales Tax Payment Check"},
    {foObjectTypeSalesOrder, "Sales Order"},
    {foObjectTypeCurrency, "Currency"},
    {foObjectTypeTaxCode, "Tax Code"},
    {foObjectTypeTemplate, "Template"},
    {foObjectTypeCompany, "Company"},
    {foObjectTypeEntity, "Entity"},
    {foObjectTypeTerm, "Term"},
    {foObjectTypeItemReceipt, "ItemReceipt"},
    {foObjectTypePayrollItemNonWage, "PayrollItemNonWage"},
    {foObjectTypeItemFixedAssset, "ItemFixedAsset"},
    {foObjectTypeUIExtensionSubscription, "UIExtensionSubscription"},
    {foObjectTypeUISubscription, "UIEventSubscription"},
};

constexpr EnumRow kListTypeRows[] = {
    {foListAccounts, "Account"},
    {foListSalesTaxCodes, "Sales Tax Code"},
    {foListVendors, "Vendor"},
    {foListItems, "Item"},
    {foListCustomers, "Customer"},
    {foListCustomerTypes, "Customer Type"},
    {foListJobTypes, "Job Type"},
    {foListVendorTypes, "Vendor Type"},
    {foListShipMethods, "Ship Method"},
    {foListClasses, "Class"},
    {foListPaymentMethods, "Payment Method"},
    {foListEntity, "Entity"},
    {foListJournalEntries, "Journal Entry"},
    {foListTerms, "Terms"},
    {foListSalesRep, "Sales Rep"},
    {foListOtherNames, "Other Name"},
    {foListBills, "Bill"},
    {foListEmployees, "Employee"},
    {foListCustomerMessages, "Customer Message"},
    {foListToDo, "ToDo"},
    {foListPayrollItemWages, "Payroll Item Wage"},
    {foListTemplates, "Template"},
    {foListPayrollItemNonWage, "Payroll Item Non Wage"},
};

constexpr EnumRow kJobStatusRows[] = {
    {fwJobStatusNone, "None"},
    {fwJobStatusPending, "Pending"},
    {fwJobStatusAwarded, "Awarded"},
    {fwJobStatusInProgress, "In Progress"},
    {fwJobStatusClosed, "Closed"},
    {fwJobStatusNotAwarded, "Not Awarded"},
};

constexpr EnumRow kDeliveryMethodRows[] = {
    {fwDeliveryMethodNone, ""},
    {fwDeliveryMethodPrint, "Print"},
    {fwDeliveryMethodFax, "Fax"},
    {fwDeliveryMethodEmail, "Email"},
};

constexpr EnumRow kItemTypeRows[] = {
    {fwItemService, "Service"},
    {fwItemInventory, "Inventory"},
    {fwItemNonInventory, "Non Inventory"},
    {fwItemOtherCharge, "Other Charge"},
    {fwItemSubtotal, "Subtotal"},
    {fwItemGroup, "Group"},
    {fwItemDiscount, "Discount"},
    {fwItemPayment, "Payment"},
    {fwItemSalesTax, "Sales Tax Item"},
    {fwItemSalesTaxGroup, "Sales Tax Group"},
    {fwItemAssembly, "Inventory Assembly"},
    {fwItemFixedAsset, "Fixed Asset"},
};

constexpr EnumRow kAccountTypeRows[] = {
    {fwAccountsPayable, "Accounts Payable"},
    {fwAccountsReceivable, "Accounts Receivable"},
    {fwBank, "Bank"},
    {fwCostOfGoodsSold, "Cost Of Goods Sold"},
    {fwCreditCard, "Credit Card"},
    {fwEquity, "Equity"},
    {fwExpense, "Expense"},
    {fwFixedAsset, "Fixed Asset"},
    {fwIncome, "Income"},
    {fwLongTermLiability, "Long Term Liability"},
    {fwOtherAsset, "Other Asset"},
    {fwOtherCurrentAsset, "Other Current Asset"},
    {fwOtherCurrentLiability, "Other Current Liability"},
    {fwOtherExpense, "Other Expense"},
    {fwOtherIncome, "Other Income"},
    {fwNonPosting, "Non Posting"},
};

constexpr EnumRow kActiveStatusRows[] = {
    {fwStatusActive, "ActiveOnly"},
    {fwStatusInactive, "InactiveOnly"},
    {fwStatusAny, "All"},
};

constexpr EnumRow kMonthRows[] = {
    {January, "January"},
    {February, "February"},
    {March, "March"},
    {April, "April"},
    {May, "May"},
    {June, "June"},
    {July, "July"},
    {August, "August"},
    {September, "September"},
    {October, "October"},
    {November, "November"},
    {December, "December"},
};

constexpr EnumRow kOperatorRows[] = {
    {fwLessThan, "LessThan"},
    {fwLessThanOrEqual, "LessThanEqual"},
    {fwEqual, "Equal"},
    {fwGreaterThan, "GreaterThan"},
    {fwGreaterThanOrEqual, "GreaterThanEqual"},
};

constexpr EnumRow kDateMacroRows[] = {
    {ThisWeekToDate, "This Week To Date"},
    {ThisMonthToDate, "This Month To Date"},
    {ThisFiscalQuarterToDate, "This Fiscal Quarter To Date"},
    {ThisFiscalYearToDate, "This Fiscal Year To Date"},
    {LastWeek, "Last Week"},
    {LastMonth, "Last Month"},
    {LastFiscalQuarter, "Last Fiscal Quarter"},
    {LastFiscalYear, "Last Fiscal Year"},
};

constexpr EnumRow kTxnPaymentTypeRows[] = {
    {fwTxnPaymentInvoice, "Invoice"},
    {fwTxnPaymentCreditMemo, "CreditMemo"},
    {fwTxnPaymentJournalEntry, "JournalEntry"},
};

constexpr EnumRow kTxnLineTypeRows[] = {
    {foTxnLineExpense, "Expense"},
    {foTxnLineItem, "Item"},
    {foTxnLineItemGroup, "ItemGroup"},
    {foTxnLinePayment, "Payment"},
};

constexpr EnumRow kGenderTypeRows[] = {
    {Male, "Male"},
    {Female, "Female"},
};

constexpr EnumRow kEmployeeTypeRows[] = {
    {fwRegular, "Regular"},
    {fwOfficer, "Officer"},
    {fwStatutory, "Statutory"},
    {fwOwner, "Owner"},
};

constexpr EnumRow kWageTypeRows[] = {
    {fwWageTypeHourlyRegular, "Hourly Regular"},
    {fwWageTypeHourlySick, "Hourly Sick"},
    {fwWageTypeHourlyVacation, "Hourly Vacation"},
    {fwWageTypeSalaryRegular, "Salary Regular"},
    {fwWageTypeSalarySick, "Salary Sick"},
    {fwWageTypeSalaryVacation, "Salary Vacation"},
    {fwWageTypeBonus, "Bonus"},
    {fwWageTypeCommission, "Commission"},
};

constexpr EnumRow kMatchTypeRows[] = {
    {fwMatchStartsWith, "Starts With"},
    {fwMatchContains, "Contains"},
    {fwMatchEndsWith, "Ends With"},
};

constexpr EnumRow kPaidStatusRows[] = {
    {fwPaidStatusAll, "All"},
    {fwPaidStatusPaidOnly, "Paid Only"},
    {fwPaidStatusNotPaidOnly, "Not Paid Only"},
};

constexpr EnumRow kWarningsRows[] = {
    {foWarningItemHasExpenseAccount, "This item is associated with an expense account"},
    {foWarningJournalEntryDebitCreditError, "This JournalEntryLine is out of order. All DebitLines must come first, followed by all CreditLines."},
};

constexpr EnumRow kTxnStateRows[] = {
    {foTxnStateActive, "Active"},
    {foTxnStateVoided, "Voided"},
    {foTxnStateDeleted, "Deleted"},
};

constexpr EnumRow kCalculateChargesFromRows[] = {
    {fwDueDate, "DueDate"},
    {fwInvoiceOrBilledDate, "InvoiceOrBilledDate"},
};

constexpr EnumRow kAgingReportBasisRows[] = {
    {fwAgeFromDueDate, "AgeFromDueDate"},
    {fwAgeFromTxnDate, "AgeFromTransactionDate"},
};

constexpr EnumRow kSummaryReportBasisRows[] = {
    {fwAccrual, "Accrual"},
    {fwCash, "Cash"},
};

constexpr EnumRow kPaySalesTaxRows[] = {
    {fwPayMonthly, "Monthly"},
    {fwPayQuarterly, "Quarterly"},
    {fwPayAnnually, "Annually"},
};

constexpr EnumRow kFirstDayOfWeekRows[] = {
    {Monday, "Monday"},
    {Tuesday, "Tuesday"},
    {Wednesday, "Wednesday"},
    {Thursday, "Thursday"},
    {Friday, "Friday"},
    {Saturday, "Saturday"},
    {Sunday, "Sunday"},
};

constexpr EnumRow kTxnTypeRows[] = {
    {fwLinkedInvoice, "Invoice"},
    {fwLinkedCharge, "Charge"},
    {fwLinkedCheck, "Check"},
    {fwLinkedCreditMemo, "CreditMemo"},
    {fwLinkedDeposit, "Deposit"},
    {fwLinkedJournalEntry, "JournalEntry"},
    {fwLinkedPayment, "ReceivePayment"},
    {fwLinkedEstimate, "Estimate"},
    {fwLinkedBill, "Bill"},
    {fwLinkedBillPaymentCheck, "BillPaymentCheck"},
    {fwLinkedBillPaymentCreditCard, "BillPaymentCreditCard"},
    {fwLinkedCreditCardCharge, "CreditCardCharge"},
    {fwLinkedCreditCardCredit, "CreditCardCredit"},
    {fwLinkedInventoryAdjustment, "InventoryAdjustment"},
    {fwLinkedLiabilityAdjustment, "LiabilityAdjustment"},
    {fwLinkedPurchaseOrder, "PurchaseOrder"},
    {fwLinkedSalesReceipt, "SalesReceipt"},
    {fwLinkedSalesTaxPaymentCheck, "SalesTaxPaymentCheck"},
    {fwLinkedTimeTracking, "TimeTracking"},
    {fwLinkedTransfer, "Transfer"},
    {fwLinkedVendorCredit, "VendorCredit"},
    {fwLinkedItemReceipt, "ItemReceipt"},
    {fwLinkedSalesOrder, "SalesOrder"},
};

constexpr EnumRow kReportFieldsRows[] = {
    {fwFldAccount, "Account"},
    {fwFldAddr1, "Addr1"},
    {fwFldAddr2, "Addr2"},
    {fwFldAddr3, "Addr3"},
    {fwFldAddr4, "Addr4"},
    {fwFldAddr5, "Addr5"},
    {fwFldAging, "Aging"},
    {fwFldAmount, "Amount"},
    {fwFldBilledDate, "Billed Date"},
    {fwFldBillingStatus, "Billing Status"},
    {fwFldBlank, "Blank"},
    {fwFldClass, "Class"},
    {fwFldClear, "Clear"},
    {fwFldCredit, "Credit"},
    {fwFldCustomField, "Custom Field"},
    {fwFldDate, "Date"},
    {fwFldDebit, "Debit"},
    {fwFldDueDate, "Due Date"},
    {fwFldFOB, "FOB"},
    {fwFldIncomeSubjectToTax, "Income Subject To Tax"},
    {fwFldItemCode, "Item"},
    {fwFldItemDesc, "Item Desc"},
    {fwFldLabel1, "Label1"},
    {fwFldMemo, "Memo"},
    {fwFldModifiedTime, "Modified Time"},
    {fwFldModByUser, "Last Modified By"},
    {fwFldName, "Name"},
    {fwFldOpenBalance, "Open Balance"},
    {fwFldOriginalAmount, "Original Amount"},
    {fwFldPaidAmount, "Paid Amount"},
    {fwFldPaidStatus, "Paid Status"},
    {fwFldPayItem, "Payroll Item"},
    {fwFldPaymentMethod, "Payment Method"},
    {fwFldPercent, "Percent"},
    {fwFldPercentChange, "Percent Change"},
    {fwFldPrintStatus, "Print Status"},
    {fwFldQuantity, "Quantity"},
    {fwFldReceiveDate, "Receive Date"},
    {fwFldRefDoc, "Ref Doc"},
    {fwFldRefNumber, "Ref Number"},
    {fwFldRunningBalance, "Running Balance"},
    {fwFldSalesRep, "Sales Rep"},
    {fwFldShipDate, "Delivery Date"},
    {fwFldShipMethod, "Ship Method"},
    {fwFldShipToAddr1, "Ship To Addr1"},
    {fwFldShipToAddr2, "Ship To Addr2"},
    {fwFldShipToAddr3, "Ship To Addr3"},
    {fwFldShipToAddr4, "Ship To Addr4"},
    {fwFldShipToAddr5, "Ship To Addr5"},
    {fwFldSourceName, "Source Name"},
    {fwFldSplitAccount, "Split Account"},
    {fwFldSSNOrTaxID, "SSN Or Tax ID"},
    {fwFldTerms, "Terms"},
    {fwFldThruDate, "Thru Date"},
    {fwFldTotal, "Total"},
    {fwFldtxnLine, "Fld Txn Line"},
    {fwFldTxnNumber, "Txn Number"},
    {fwFldTxnType, "Txn Type"},
    {fwFldUnitPrice, "Unit Price"},
    {fwFldWageBase, "Wage Base"},
    {fwFldWageBaseTips, "Wage Base Tips"},
    {fwFldClearedStatus, "Cleared Status"},
    {fwFldEstimateActive, "Estimate Active"},
    {fwFldCostPrice, "Cost Price"},
    {fwFldQuantityOnHand, "Quantity On Hand"},
    {fwFldAverageCost, "Average Cost"},
    {fwFldValueOnHand, "Value On Hand"},
    {fwFldProgressAmount, "Progress Amount"},
    {fwFldProgressPercent, "Progress Percent"},
    {fwFldPONumber, "PO Number"},
    {fwFldReceivedQuantity, "Received Quantity"},
    {fwFldItemVendor, "ItemVendor"},
    {fwFldReorderPoint, "ReorderPoint"},
    {fwFldLabel, "Label"},
    {fwFldQuantityOnSalesOrder, "Quantity On Sales Order"},
    {fwFldQuantityAvailable, "Quantity Available"},
    {fwFldQuantityOnOrder, "Quantity On Order"},
    {fwFldSuggestedReorder, "Suggested Reorder"},
    {fwFldEarliestReceiptDate, "Earliest Receipt Date"},
    {fwFldSalesPerWeek, "Sales Per Week"},
    {fwFldAmountDifference, "Amount Difference"},
    {fwFldDuration, "Duration"},
    {fwFldPercentOfTotalValue, "Percent Of Total Value"},
    {fwFldRetailValueOnHand, "Retail Value On Hand"},
    {fwFldPercentOfTotalRetail, "Percent Of Total Retail"},
    {fpFldPhysicalCount, "Physical Count"},
    {fwFldTxnId, "Txn ID"},
    {fwFldTaxTableVersion, "Tax Table Version"},
    {fwFldUserEdit, "User Edit"},
    {fwFldCalculatedAmount, "Calculated Amount"},
    {fwFldIsAdjustment, "Is Adjustment"},
};

constexpr EnumRow kReportDateMacrosRows[] = {
    {DateMacroAll, "All"},
    {DateMacroToday, "Today"},
    {DateMacroThisWeek, "This Week"},
    {DateMacroThisWeekToDate, "This Week To Date"},
    {DateMacroThisMonth, "This Month"},
    {DateMacroThisMonthToDate, "This Month To Date"},
    {DateMacroThisQuarter, "This Quarter"},
    {DateMacroThisQuarterToDate, "This Quarter To Date"},
    {DateMacroThisYear, "This Year"},
    {DateMacroThisYearToDate, "This Year To Date"},
    {DateMacroYesterday, "Yesterday"},
    {DateMacroLastWeek, "Last Week"},
    {DateMacroLastWeekToDate, "Last Week To Date"},
    {DateMacroLastMonth, "Last Month"},
    {DateMacroLastMonthToDate, "Last Month To Date"},
    {DateMacroLastQuarter, "Last Quarter"},
    {DateMacroLastQuarterToDate, "Last Quarter To Date"},
    {DateMacroLastYear, "Last Year"},
    {DateMacroLastYearToDate, "Last Year To Date"},
    {DateMacroNextWeek, "Next Week"},
    {DateMacroNextFourWeeks, "Next Four Weeks"},
    {DateMacroNextMonth, "Next Month"},
    {DateMacroNextQuarter, "Next Quarter"},
    {DateMacroNextYear, "Next Year"},
    {DateMacroCustom, "Custom"},
};

constexpr EnumRow kTxnTypesRows[] = {
    {fwTxnAll, "All"},
    {fwTxnBill, "Bill"},
    {fwTxnBillPaymentCheck, "Bill Payment Check"},
    {fwTxnBillPaymentCreditCard, "Bill Payment Credit Card"},
    {fwTxnCharge, "Charge"},
    {fwTxnCheck, "Check"},
    {fwTxnCreditCardCharge, "Credit Card Charge"},
    {fwTxnCreditCardCredit, "Credit Card Credit"},
    {fwTxnCreditMemo, "Credit Memo"},
    {fwTxnDeposit, "Deposit"},
    {fwTxnEstimate, "Estimate"},
    {fwTxnInventoryAdjustment, "Inventory Adjustment"},
    {fwTxnInvoice, "Invoice"},
    {fwTxnItemReceipt, "Item Receipt"},
    {fwTxnJournalEntry, "Journal Entry"},
    {fwTxnLiabilityAdjustment, "Liability Adjustment"},
    {fwTxnPurchaseOrder, "Purchase Order"},
    {fwTxnReceivePayment, "Receive Payment"},
    {fwTxnSalesOrder, "Sales Order"},
    {fwTxnSalesReceipt, "Sales Receipt"},
    {fwTxnSalesTaxPaymentCheck, "Sales Tax Payment Check"},
    {fwTxnTransfer, "Transfer"},
    {fwTxnVendorCredit, "Vendor Credit"},
};

constexpr EnumRow kEntityTypesRows[] = {
    {fwCustomer, "Customer"},
    {fwEmployee, "Employee"},
    {fwOtherName, "Other Name"},
    {fwVendor, "Vendor"},
};

constexpr EnumRow kBillableStatusRows[] = {
    {fwBillStatusBillable, "Billable"},
    {fwBillStatusNotBillable, "NotBillable"},
    {fwBillStatusHasBeenBilled, "HasBeenBilled"},
};

constexpr EnumRow kReportGroupsRows[] = {
    {fwRptGrpCompanyAndFinancial, "Company & Financial"},
    {fwRptGrpCustomersAndReceivables, "Customers & Recievables"},
    {fwRptGrpSales, "Sales"},
    {fwRptGrpJobsAndTime, "Jobs & Time"},
    {fwRptGrpVendorsAndPayables, "Vendors & Payables"},
    {fwRptGrpPurchases, "Purchases"},
    {fwRptGrpInventory, "Inventory"},
    {fwRptGrpEmployeesAndPayroll, "Employees & Payroll"},
    {fwRptGrpBanking, "Banking"},
    {fwRptGrpAccountantAndTaxes, "Accountant & Taxes"},
    {fwRptGrpBudgetsAndForecasts, "Budgets & Forecasts"},
    {fwRptGrpList, "Lists"},
    {fwRptGrpCustom, "Custom"},
};

constexpr EnumRow kReportCalendarRows[] = {
    {fwReportCalendarFiscalYear, "Fiscal Year"},
    {fwReportCalendarCalendarYear, "Calendar Year"},
    {fwReportCalendarTaxYear, "Tax Year"},
};

constexpr EnumRow kReportRowColReturnsRows[] = {
    {fwReportReturnActiveOnly, "Active Only"},
    {fwReportReturnNonZero, "Non Zero"},
    {fwReportReturnAll, "All"},
};

constexpr EnumRow kReportColumnSortFieldsRows[] = {
    {fwRptColSortAccount, "Account"},
    {fwRptColSortBalanceSheet, "Balance Sheet"},
    {fwRptColSortClass, "Class"},
    {fwRptColSortCustomer, "Customer"},
    {fwRptColSortCustomerType, "Customer Type"},
    {fwRptColSortday, "Day"},
    {fwRptColSortEmployee, "Employee"},
    {fwRptColSortFourWeek, "Four Week"},
    {fwRptColSortHalfMonth, "Half Month"},
    {fwRptColSortIncomeStatement, "Income Statement"},
    {fwRptColSortItemDetail, "Item Detail"},
    {fwRptColSortItemType, "Item Type"},
    {fwRptColSortmonth, "Month"},
    {fwRptColSortPayee, "Payee"},
    {fwRptColSortPaymentMethod, "Payment Method"},
    {fwRptColSortPayrollItemDetail, "Payroll Item Detail"},
    {fwRptColSortPayrollYtdDetail, "Payroll Ytd Detail"},
    {fwRptColSortQuarter, "Quarter"},
    {fwRptColSortSalesRep, "Sales Rep"},
    {fwRptColSortSalesTaxCode, "Sales Tax Code"},
    {fwRptColSortShipMethod, "Ship Method"},
    {fwRptColSortTerms, "Terms"},
    {fwRptColSortTotalOnly, "Total Only"},
    {fwRptColSortTwoWeek, "Two Week"},
    {fwRptColSortVendor, "Vendor"},
    {fwRptColSortVendorType, "Vendor Type"},
    {fwRptColSortWeek, "Week"},
    {fwRptColSortyear, "Year"},
};

constexpr EnumRow kDataExtensionsDataTypesRows[] = {
    {fwDataExtTypeINTTYPE, "INTTYPE"},
    {fwDataExtTypeAMTTYPE, "AMTTYPE"},
    {fwDataExtTypePRICETYPE, "PRICETYPE"},
    {fwDataExtTypeQUANTYPE, "QUANTYPE"},
    {fwDataExtTypePERCENTTYPE, "PERCENTTYPE"},
    {fwDataExtTypeDATETIMETYPE, "DATETIMETYPE"},
    {fwDataExtTypeSTR255TYPE, "STR255TYPE"},
    {fwDataExtTypeSTR1024TYPE, "STR1024TYPE"},
};

constexpr EnumRow kClearedStatusRows[] = {
    {fwClearedStatusCleared, "Cleared"},
    {fwClearedStatusNotCleared, "NotCleared"},
    {fwClearedStatusPending, "Pending"},
};

constexpr EnumRow kPayrollAccrualPeriodRows[] = {
    {fwPayrollAccrualPeriodBeginningOfYear, "Beginning Of Year"},
    {fwPayrollAccrualPeriodEveryPaycheck, "Every Paycheck"},
    {fwPayrollAccrualPeriodEveryHourOnPaycheck, "Every Hour On Paycheck"},
};

constexpr EnumRow kPayPeriodsRows[] = {
    {fwPayFrequencyDaily, "Daily"},
    {fwPayFrequencyWeekly, "Weekly"},
    {fwPayFrequencyBiweekly, "Biweekly"},
    {fwPayFrequencySemimonthly, "Semimonthly"},
    {fwPayFrequencyMonthly, "Monthly"},
    {fwPayFrequencyQuarterly, "Quarterly"},
    {fwPayFrequencyYearly, "Yearly"},
};

constexpr EnumRow kReportAccountFiltersRows[] = {
    {fwRptAccountsPayable, "Accounts Payable"},
    {fwRptAccountsReceivable, "Accounts Receivable"},
    {fwRptAllowedFor1099, "Allowed For 1099"},
    {fwRptAPAndSalesTax, "AP And Sales Tax"},
    {fwRptAPOrCreditCard, "AP Or Credit Card"},
    {fwRptARAndAP, "AR And AP"},
    {fwRptAsset, "Asset"},
    {fwRptBalanceSheet, "Balance Sheet"},
    {fwRptBank, "Bank"},
    {fwRptBankAndARAndAPAndUF, "Bank And AR And AP And UF"},
    {fwRptBankAndUF, "Bank And UF"},
    {fwRptCostOfSales, "Cost Of Sales"},
    {fwRptCreditCard, "Credit Card"},
    {fwRptCurrentAsset, "Current Asset"},
    {fwRptCurrentAssetAndExpense, "Current Asset And Expense"},
    {fwRptCurrentLiability, "Current Liability"},
    {fwRptEquity, "Equity"},
    {fwRptEquityAndIncomeAndExpense, "Equity And Income And Expense"},
    {fwRptExpenseAndOtherExpense, "Expense And Other Expense"},
    {fwRptFixedAsset, "Fixed Asset"},
    {fwRptIncomeAndExpense, "Income And Expense"},
    {fwRptIncomeAndOtherIncome, "Income And Other Income"},
    {fwRptLiability, "Liability"},
    {fwRptLiabilityAndEquity, "Liability And Equity"},
    {fwRptLongTermLiability, "Long Term Liability"},
    {fwRptNonPosting, "Non Posting"},
    {fwRptOrdinaryExpense, "Ordinary Expense"},
    {fwRptOrdinaryIncome, "Ordinary Income"},
    {fwRptOrdinaryIncomeAndCOGS, "Ordinary Income And COGS"},
    {fwRptOrdinaryIncomeAndExpense, "Ordinary Income And Expense"},
    {fwRptOtherAsset, "Other Asset"},
    {fwRptOtherCurrentAsset, "Other Current Asset"},
    {fwRptOtherCurrentLiability, "Other Current Liability"},
    {fwRptOtherExpense, "Other Expense"},
    {fwRptOtherIncome, "Other Income"},
    {fwRptOtherIncomeOrExpense, "Other Income Or Expense"},
};

constexpr EnumRow kBudgetCriterionRows[] = {
    {fwRptBudgetCriterionAccounts, "Accounts"},
    {fwRptBudgetCriterionAccountsAndClasses, "AccountsAndClasses"},
    {fwRptBudgetCriterionAccountsAndCustomers, "AccountsAndCustomers"},
};

constexpr EnumRow kBudgetSummarizeColsByRows[] = {
    {fwRptBudgetColsByDate, "Date"},
    {fwRptBudgetColsByClass, "Class"},
    {fwRptBudgetColsByCustomer, "Customer"},
};

constexpr EnumRow kBudgetSummarizeRowsByRows[] = {
    {fwRptBudgetRowsByAccount, "Account"},
    {fwRptBudgetRowsByClass, "Class"},
    {fwRptBudgetRowsByCustomer, "Customer"},
};

constexpr EnumRow kReportDetailLevelFilterRows[] = {
    {fwReportDetailAll, "All"},
    {fwReportDetailSummaryOnly, "SummaryOnly"},
    {fwReportDetailAllExceptSummary, "AllExceptSummary"},
};

constexpr EnumRow kReportPostingStatusFilterRows[] = {
    {fwReportPostingStatusEither, "Either"},
    {fwReportPostingStatusNonPosting, "NonPosting"},
    {fwReportPostingStatusPosting, "Posting"},
};

constexpr EnumRow kCashFlowClassificationRows[] = {
    {fwCashFlowNone, "None"},
    {fwCashFlowOperating, "Operating"},
    {fwCashFlowInvesting, "Investing"},
    {fwCashFlowFinancing, "Financing"},
    {fwCashFlowNotApplicable, "Not Applicable"},
};

constexpr EnumRow kSpecialAccountTypeRows[] = {
    {fwSpecialAccountTypeAccountsPayable, "AccountsPayable"},
    {fwSpecialAccountTypeAccountsReceivable, "AccountsReceivable"},
    {fwSpecialAccountTypeCondenseItemAdjustmentExpenses, "CondenseItemAdjustmentExpenses"},
    {fwSpecialAccountTypeCostOfGoodsSold, "CostOfGoodsSold"},
    {fwSpecialAccountTypeDirectDepositLiabilities, "DirectDepositLiabilities"},
    {fwSpecialAccountTypeEstimates, "Estimates"},
    {fwSpecialAccountTypeInventoryAssets, "InventoryAssets"},
    {fwSpecialAccountTypeOpeningBalanceEquity, "OpeningBalanceEquity"},
    {fwSpecialAccountTypePayrollExpenses, "PayrollExpenses"},
    {fwSpecialAccountTypePayrollLiabilities, "PayrollLiabilities"},
    {fwSpecialAccountTypePurchaseOrders, "PurchaseOrders"},
    {fwSpecialAccountTypeRetainedEarnings, "RetainedEarnings"},
    {fwSpecialAccountTypeSalesOrders, "SalesOrders"},
    {fwSpecialAccountTypeSalesTaxPayable, "SalesTaxPayable"},
    {fwSpecialAccountTypeUncategorizedExpenses, "UncategorizedExpenses"},
    {fwSpecialAccountTypeUncategorizedIncome, "UncategorizedIncome"},
    {fwSpecialAccountTypeUndepositedFunds, "UndepositedFunds"},
};

constexpr EnumRow kPayrollItemsNonWageRows[] = {
    {fwNonWageAddition, "Addition"},
    {fwNonWageDeduction, "Deduction"},
    {fwNonWageCompanyContribution, "Contribution"},
    {fwNonWageTax, "Tax"},
    {fwNonWageDirectDeposit, "Direct Deposit"},
};

constexpr EnumRow kDatabaseTableNameRows[] = {
    {foTableNameAccount, "Account"},
    {foTableNameSalesTaxCode, "SalesTaxCode"},
    {foTableNameItemService, "ItemService"},
    {foTableNameItemInventory, "ItemInventory"},
    {foTableNameItemNonInventory, "ItemNonInventory"},
    {foTableNameItemOtherCharge, "ItemOtherCharge"},
    {foTableNameItemSubtotal, "ItemSubtotal"},
    {foTableNameItemGroup, "ItemGroup"},
    {foTableNameItemDiscount, "ItemDiscount"},
    {foTableNameItemPayment, "ItemPayment"},
    {foTableNameItemSalesTax, "ItemSalesTax"},
    {foTableNameItemSalesTaxGroup, "ItemSalesTaxGroup"},
    {foTableNameCustomer, "Customer"},
    {foTableNameClass, "Class"},
    {foTableNamePaymentMethod, "PaymentMethod"},
    {foTableNameCustomerType, "CustomerType"},
    {foTableNameJobType, "JobType"},
    {foTableNameVendorType, "VendorType"},
    {foTableNameShipMethod, "ShipMethod"},
    {foTableNameVendor, "Vendor"},
    {foTableNameOtherName, "OtherName"},
    {foTableNameJournalEntry, "JournalEntry"},
    {foTableNameBill, "Bill"},
    {foTableNameStandardTerms, "StandardTerms"},
    {foTableNameDateDrivenTerms, "DateDrivenTerms"},
    {foTableNameEmployee, "Employee"},
    {foTableNameCheck, "Check"},
    {foTableNameSalesRep, "SalesRep"},
    {foTableNamePurchaseOrder, "PurchaseOrder"},
    {foTableNameCustomerMessage, "CustomerMessage"},
    {foTableNameToDo, "ToDo"},
    {foTableNameVendorCredit, "VendorCredit"},
    {foTableNameCreditCardCharge, "CreditCardCharge"},
    {foTableNameCreditCardCredit, "CreditCardCredit"},
    {foTableNameTimeTracking, "TimeTracking"},
    {foTableNameInvoice, "Invoice"},
    {foTableNamePayrollItemWage, "PayrollItemWage"},
    {foTableNameSalesReceipt, "SalesReceipt"},
    {foTableNameCreditMemo, "CreditMemo"},
    {foTableNameEstimate, "Estimate"},
    {foTableNameReceivePayment, "ReceivePayment"},
    {foTableNameBillPayment, "BillPayment"},
    {foTableNameDeposit, "Deposit"},
    {foTableNameItem, "Item"},
    {foTableNameEntity, "Entity"},
    {foTableNameTerms, "Terms"},
    {foTableNameCharge, "Charge"},
    {foTableNameItemAssembly, "ItemAssembly"},
    {foTableNameInventoryAdjustment, "InventoryAdjustment"},
    {foTableNameReceivePaymentToDeposit, "ReceivePaymentToDeposit"},
    {foTableNameSalesTaxPaymentChecks, "SalesTaxPaymentCheck"},
    {foTableNameSalesOrder, "SalesOrder"},
    {foTableNamePayrollItemNonWage, "PayrollItemNonWage"},
    {foTableNameItemFixedAsset, "ItemFixedAsset"},
    {foTableNameItemReceipt, "ItemReceipt"},
    {foTableNameTemplate, "Template"},
};

constexpr EnumRow kMenuConditionsRows[] = {
    {fwMnuMultiUserMode, "MultiUserMode"},
    {fwMnuHasCustomers, "HasCustomers"},
    {fwMnuHasVendors, "HasVendors"},
    {fwMnuInventoryEnabled, "InventoryEnabled"},
    {fwMnuClassesEnabled, "ClassesEnabled"},
    {fwMnuPayrollEnabled, "PayrollEnabled"},
    {fwMnuTimeTrackingEnabled, "TimeTrackingEnabled"},
    {fwMnuPriceLevelsEnabled, "PriceLevelsEnabled"},
    {fwMnuAssemblyItemsEnabled, "AssemblyItemsEnabled"},
    {fwMnuSalesOrdersEnabled, "SalesOrdersEnabled"},
    {fwMnuEstimatesEnabled, "EstimatesEnabled"},
    {fwMnuSalesTaxEnabled, "SalesTaxEnabled"},
    {fwMnuIsAccountantCopy, "IsAccountantCopy"},
    {fwMnuAccountantCopyExists, "AccountantCopyExists"},
};

constexpr EnumRow kMenuNamesRows[] = {
    {fwMnuFile, "File"},
    {fwMnuCompany, "Company"},
    {fwMnuCustomers, "Customers"},
    {fwMnuVendors, "Vendors"},
    {fwMnuEmployees, "Employees"},
    {fwMnuBanking, "Banking"},
};

constexpr EnumRow kFieldNamesRows[] = {
    {foFldFullName, "Full Name"},
    {foFldListId, "List ID"},
    {foFldItemSalesDesc, "Sales Description", "SalesDesc"},
    {foFldItemType, "Item Type"},
    {foFldTxnId, "Txn ID"},
    {foFldIsActive, "Is Active"},
    {foFldCustom1, "Custom Field 1"},
    {foFldCustom2, "Custom Field 2"},
    {foFldCustom3, "Custom Field 3"},
    {foFldCustom4, "Custom Field 4"},
    {foFldCustom5, "Custom Field 5"},
    {foFldCustom6, "Custom Field 6"},
    {foFldCustom7, "Custom Field 7"},
    {foFldName, "Name"},
    {foFldCustCompanyName, "Company Name"},
    {foFldCustSalutation, "Salutation"},
    {foFldCustFirstName, "First Name"},
    {foFldCustLastName, "Last Name"},
    {foFldCustPhone, "Phone"},
    {foFldCustAltPhone, "Alt Phone"},
    {foFldCustFax, "Fax"},
    {foFldCustEmail, "Email"},
    {foFldCustContact, "Contact"},
    {foFldCustAltContact, "Alt Contact"},
    {foFldCustType, "Customer Type"},
    {foFldCustSalesRep, "Sales Rep"},
    {foFldCustBalance, "Balance"},
    {foFldCustTotalBalance, "Total Balance"},
    {foFldCustResaleNumber, "Resale Number"},
    {foFldCustAccountNumber, "Account Number"},
    {foFldItemOnHand, "On Hand"},
    {foFldItemOnSalesOrder, "On Sales Order"},
    {foFldItemOnOrder, "On Order"},
    {foFldItemPrice, "Price"},
};

constexpr EnumRow kDoneStatusRows[] = {
    {fwDoneStatusAll, "All"},
    {fwDoneStatusDoneOnly, "DoneOnly"},
    {fwDoneStatusNotDoneOnly, "NotDoneOnly"},
};

constexpr RegisteredTable kRegisteredTables[] = {
    {foeObjectState, "ObjectState", kObjectStateRows},
    {foeObjectType, "ObjectType", kObjectTypeRows},
    {foeListType, "ListType", kListTypeRows},
    {foeJobStatus, "JobStatus", kJobStatusRows},
    {foeDeliveryMethod, "DeliveryMethod", kDeliveryMethodRows},
    {foeItemType, "ItemType", kItemTypeRows},
    {foeAccountType, "AccountType", kAccountTypeRows},
    {foeActiveStatus, "ActiveStatus", kActiveStatusRows},
    {foeTaxForm, "TaxForm"},
    {foeMonth, "Month", kMonthRows},
    {foeOperator, "Operator", kOperatorRows},
    {foeField, "Field"},
    {foeFileOpenMode, "FileOpenMode"},
    {foeDateMacro, "DateMacro", kDateMacroRows},
    {foeTxnPaymentType, "TxnPaymentType", kTxnPaymentTypeRows},
    {foeTxnLineType, "TxnLineType", kTxnLineTypeRows},
    {foeGenderType, "GenderType", kGenderTypeRows},
    {foeEmployeeType, "EmployeeType", kEmployeeTypeRows},
    {foeWageType, "WageType", kWageTypeRows},
    {foeMatchType, "MatchType", kMatchTypeRows},
    {foePaidStatus, "PaidStatus", kPaidStatusRows},
    {foeWarnings, "Warnings", kWarningsRows},
    {foeTxnState, "TxnState", kTxnStateRows},
    {foeCalculateChargesFrom, "CalculateChargesFrom", kCalculateChargesFromRows},
    {foeAgingReportBasis, "AgingReportBasis", kAgingReportBasisRows},
    {foeSummaryReportBasis, "SummaryReportBasis", kSummaryReportBasisRows},
    {foePaySalesTax, "PaySalesTax", kPaySalesTaxRows},
    {foeDayOfWeek, "FirstDayOfWeek", kFirstDayOfWeekRows},
    {foeLinkedTxnType, "TxnType", kTxnTypeRows},
    {foeReport, "ReportTypes"},
    {foeReportField, "ReportFields", kReportFieldsRows},
    {foeReportDateMacro, "Report Date Macros", kReportDateMacrosRows},
    {foeTxnType, "Txn Types", kTxnTypesRows},
    {foeEntityType, "Entity Types", kEntityTypesRows},
    {foeBillableStatus, "Billable Status", kBillableStatusRows},
    {foeReportGroup, "Report Groups", kReportGroupsRows},
    {foeReportCalendar, "Report Calendar", kReportCalendarRows},
    {foeReportRowColReturn, "Report Row/Col Returns", kReportRowColReturnsRows},
    {foeReportColSortFields, "Report Column Sort Fields", kReportColumnSortFieldsRows},
    {foeDataExtDataTypes, "Data Extensions Data Types", kDataExtensionsDataTypesRows},
    {foeClearedStatus, "Cleared Status", kClearedStatusRows},
    {foePayrollAccrualPeriod, "Payroll Accrual Period", kPayrollAccrualPeriodRows},
    {foePayrollPayFrequency, "Pay Periods", kPayPeriodsRows},
    {foeReportAccountFilters, "Report Account Filters", kReportAccountFiltersRows},
    {foeReportBudgetCriterion, "Budget Criterion", kBudgetCriterionRows},
    {foeReportBudgetSumColsByEnum, "Budget Summarize Cols By", kBudgetSummarizeColsByRows},
    {foeReportBudgetSumRowsByEnum, "Budget Summarize Rows By", kBudgetSummarizeRowsByRows},
    {foeReportDetailLevelFilterEnum, "Report Detail Level Filter", kReportDetailLevelFilterRows},
    {foeReportPostingStatusFilter, "Report Posting Status Filter", kReportPostingStatusFilterRows},
    {foeCashFlowClassification, "Cash Flow Classification", kCashFlowClassificationRows},
    {foeSpecialAcountType, "Special Account Type", kSpecialAccountTypeRows},
    {foePayrollItemNonWage, "Payroll Items Non-Wage", kPayrollItemsNonWageRows},
    {foeDataBaseTableName, "Database Table Name", kDatabaseTableNameRows},
    {foeMenuConditions, "Menu Conditions", kMenuConditionsRows},
    {foeMenuNames, "Menu Names", kMenuNamesRows},
    {foeFieldNames, "Field Names", kFieldNamesRows},
};

// A table's position is the only way to reach it, so the list must hold
// every position once, in order.
constexpr bool PositionsRunInOrder() {
  for (size_t i = 0; i < std::size(kRegisteredTables); ++i)
    if (kRegisteredTables[i].position != static_cast<foEnumerationType>(i + 1)) return false;
  return std::size(kRegisteredTables) == foeFieldNames;
}
static_assert(PositionsRunInOrder());

}  // namespace

std::span<const RegisteredTable> RegisteredTables() noexcept { return kRegisteredTables; }

std::span<const EnumRow> DoneStatusRows() noexcept { return kDoneStatusRows; }

}  // namespace pellamor
