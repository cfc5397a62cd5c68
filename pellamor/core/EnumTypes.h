// The type-library enumerations of the object library's records, lists and
// settings, with the positions of the enumeration tables that hold their rows.
//
// Clients know these names and values from the type library, so they keep
// their declared spellings, the odd ones included (foeSpecialAcountType,
// foObjectTypeItemFixedAssset). Each row of an enumeration table carries the
// value of one member here as its code. The report enumerations are in
// pellamor/base/ReportEnumTypes.h.
#pragma once

#include <cstdint>

namespace pellamor {

// The positions of the registered enumeration tables in Enumerations.
enum foEnumerationType : int32_t {
  foeObjectState = 1,
  foeObjectType = 2,
  foeListType = 3,
  foeJobStatus = 4,
  foeDeliveryMethod = 5,
  foeItemType = 6,
  foeAccountType = 7,
  foeActiveStatus = 8,
  foeTaxForm = 9,
  foeMonth = 10,
  foeOperator = 11,
  foeField = 12,
  foeFileOpenMode = 13,
  foeDateMacro = 14,
  foeTxnPaymentType = 15,
  foeTxnLineType = 16,
  foeGenderType = 17,
  foeEmployeeType = 18,
  foeWageType = 19,
  foeMatchType = 20,
  foePaidStatus = 21,
  foeWarnings = 22,
  foeTxnState = 23,
  foeCalculateChargesFrom = 24,
  foeAgingReportBasis = 25,
  foeSummaryReportBasis = 26,
  foePaySalesTax = 27,
  foeDayOfWeek = 28,
  foeLinkedTxnType = 29,
  foeReport = 30,
  foeReportField = 31,
  foeReportDateMacro = 32,
  foeTxnType = 33,
  foeEntityType = 34,
  foeBillableStatus = 35,
  foeReportGroup = 36,
  foeReportCalendar = 37,
  foeReportRowColReturn = 38,
  foeReportColSortFields = 39,
  foeDataExtDataTypes = 40,
  foeClearedStatus = 41,
  foePayrollAccrualPeriod = 42,
  foePayrollPayFrequency = 43,
  foeReportAccountFilters = 44,
  foeReportBudgetCriterion = 45,
  foeReportBudgetSumColsByEnum = 46,
  foeReportBudgetSumRowsByEnum = 47,
  foeReportDetailLevelFilterEnum = 48,
  foeReportPostingStatusFilter = 49,
  foeCashFlowClassification = 50,
  foeSpecialAcountType = 51,
  foePayrollItemNonWage = 52,
  foeDataBaseTableName = 53,
  foeMenuConditions = 54,
  foeMenuNames = 55,
  foeFieldNames = 56,
};

// Record states (the "ObjectState" table).
enum foEnumObjectState : int32_t {
  foObjectStateNew = 1,
  foObjectStateClean = 2,
  foObjectStateDirty = 3,
};

// Record types (the "ObjectType" table).
enum foEnumListObjectType : int32_t {
  foObjectTypeAccount = 1,
  foObjectTypeSalesTaxCode = 2,
  foObjectTypeItemService = 3,
  foObjectTypeItemInventory = 4,
  foObjectTypeItemNonInventory = 5,
  foObjectTypeItemOtherCharge = 6,
  foObjectTypeItemSubtotal = 7,
  foObjectTypeItemGroup = 8,
  foObjectTypeItemDiscount = 9,
  foObjectTypeItemPayment = 10,
  foObjectTypeItemSalesTax = 11,
  foObjectTypeItemSalesTaxGroup = 12,
  foObjectTypeCustomer = 14,
  foObjectTypeClass = 13,
  foObjectTypePaymentMethod = 15,
  foObjectTypeCustomerType = 16,
  foObjectTypeJobType = 17,
  foObjectTypeVendorType = 18,
  foObjectTypeShipMethod = 19,
  foObjectTypeVendor = 20,
  foObjectTypeOtherName = 21,
  foObjectTypeJournalEntry = 22,
  foObjectTypeBill = 23,
  foObjectTypeStandardTerms = 24,
  foObjectTypeDateDrivenTerms = 25,
  foObjectTypeEmployee = 26,
  foObjectTypeCheck = 27,
  foObjectTypeSalesRep = 28,
  foObjectTypePurchaseOrder = 29,
  foObjectTypeCustomerMessage = 30,
  foObjectTypeToDo = 31,
  foObjectTypeVendorCredit = 32,
  foObjectTypeCreditCardCharge = 33,
  foObjectTypeCreditCardCredit = 34,
  foObjectTypeTimeTracking = 35,
  foObjectTypeInvoice = 36,
  foObjectTypePayrollItemWage = 37,
  foObjectTypeSalesReceipt = 38,
  foObjectTypeCreditMemo = 39,
  foObjectTypeEstimate = 40,
  foObjectTypeReceivePayment = 41,
  foObjectTypeBillPayment = 42,
  foObjectTypeUndepositedFund = 43,
  foObjectTypeDeposit = 44,
  foObjectTypeItem = 45,
  foObjectTypeDataExtensionDefinition = 46,
  foObjectTypeDataExtension = 47,
  foObjectTypeStatementCharge = 48,
  foObjectTypeItemAssembly = 49,
  foObjectTypeInventoryAdjustment = 50,
  foObjectTypeSalesTaxPaymentCheck = 51,
  foObjectTypeSalesOrder = 52,
  foObjectTypeCurrency = 53,
  foObjectTypeTaxCode = 54,
  foObjectTypeTemplate = 55,
  foObjectTypeCompany = 56,
  foObjectTypeEntity = 57,
  foObjectTypeTerm = 58,
  foObjectTypeItemReceipt = 59,
  foObjectTypePayrollItemNonWage = 60,
  foObjectTypeItemFixedAssset = 61,
  foObjectTypeUIExtensionSubscription = 62,
  foObjectTypeUISubscription = 63,
};

// List types (the "ListType" table).
enum foEnumListType : int32_t {
  foListAccounts = 1,
  foListSalesTaxCodes = 2,
  foListVendors = 3,
  foListItems = 4,
  foListCustomers = 5,
  foListCustomerTypes = 6,
  foListJobTypes = 7,
  foListVendorTypes = 8,
  foListShipMethods = 9,
  foListClasses = 10,
  foListPaymentMethods = 11,
  foListEntity = 13,
  foListJournalEntries = 14,
  foListTerms = 15,
  foListSalesRep = 16,
  foListOtherNames = 17,
  foListBills = 18,
  foListEmployees = 19,
  foListCustomerMessages = 20,
  foListToDo = 21,
  foListPayrollItemWages = 22,
  foListTemplates = 23,
  foListPayrollItemNonWage = 24,
};

// Status of a customer job (the "JobStatus" table).
enum fwEnumJobStatus : int32_t {
  fwJobStatusNone = 0,
  fwJobStatusPending = 1,
  fwJobStatusAwarded = 2,
  fwJobStatusInProgress = 3,
  fwJobStatusClosed = 4,
  fwJobStatusNotAwarded = 5,
};

// A customer's preferred delivery method (the "DeliveryMethod" table).
enum fwEnumDeliveryMethod : int32_t {
  fwDeliveryMethodNone = 0,
  fwDeliveryMethodPrint = 1,
  fwDeliveryMethodFax = 2,
  fwDeliveryMethodEmail = 3,
};

// Kinds of item (the "ItemType" table).
enum fwEnumItemType : int32_t {
  fwItemService = 1,
  fwItemInventory = 2,
  fwItemNonInventory = 3,
  fwItemOtherCharge = 4,
  fwItemSubtotal = 5,
  fwItemGroup = 6,
  fwItemDiscount = 7,
  fwItemPayment = 8,
  fwItemSalesTax = 9,
  fwItemSalesTaxGroup = 10,
  fwItemAssembly = 11,
  fwItemFixedAsset = 12,
  fwItemEmpty = 99,  // no table row: an item reference that names no item
};

// Kinds of account (the "AccountType" table).
enum fwEnumAccountType : int32_t {
  fwAccountsPayable = 1,
  fwAccountsReceivable = 2,
  fwBank = 3,
  fwCostOfGoodsSold = 4,
  fwCreditCard = 5,
  fwEquity = 6,
  fwExpense = 7,
  fwFixedAsset = 8,
  fwIncome = 9,
  fwLongTermLiability = 10,
  fwOtherAsset = 11,
  fwOtherCurrentAsset = 12,
  fwOtherCurrentLiability = 13,
  fwOtherExpense = 14,
  fwOtherIncome = 15,
  fwNonPosting = 16,
};

// Active-status filter of list queries (the "ActiveStatus" table).
enum fwEnumActiveStatus : int32_t {
  fwStatusActive = 1,
  fwStatusInactive = 2,
  fwStatusAny = 3,
};

// Tax forms of a company; the "TaxForm" table has no rows.
enum fwEnumTaxForm : int32_t {
  fwTaxForm_1120 = 1,
  fwTaxForm_1120S = 2,
  fwTaxForm_1065 = 3,
  fwTaxForm_990 = 4,
  fwTaxForm_990PF = 5,
  fwTaxForm_990T = 6,
  fwTaxForm_1040 = 7,
  fwOther_None = 8,
};

// Months of the year (the "Month" table).
enum fwEnumMonth : int32_t {
  January = 1,
  February = 2,
  March = 3,
  April = 4,
  May = 5,
  June = 6,
  July = 7,
  August = 8,
  September = 9,
  October = 10,
  November = 11,
  December = 12,
};

// Comparison operators of amount filters (the "Operator" table).
enum fwEnumOperator : int32_t {
  fwLessThan = 1,
  fwLessThanOrEqual = 2,
  fwEqual = 3,
  fwGreaterThan = 4,
  fwGreaterThanOrEqual = 5,
};

// How the company file is opened; the "FileOpenMode" table has no rows.
enum fwEnumFileOpenMode : int32_t {
  fwOpenModeSingleUser = 0,
  fwOpenModeMultiUser = 1,
  fwOpenModeDontCare = 2,
};

// Date macros of transaction date filters (the "DateMacro" table).
enum fwEnumDateMacro : int32_t {
  ThisWeekToDate = 1,
  ThisMonthToDate = 2,
  ThisFiscalQuarterToDate = 3,
  ThisFiscalYearToDate = 4,
  LastWeek = 5,
  LastMonth = 6,
  LastFiscalQuarter = 7,
  LastFiscalYear = 8,
};

// Kinds of transaction that a payment applies to (the "TxnPaymentType" table).
enum fwEnumTxnPaymentType : int32_t {
  fwTxnPaymentInvoice = 1,
  fwTxnPaymentCreditMemo = 2,
  fwTxnPaymentJournalEntry = 3,
};

// Kinds of transaction line (the "TxnLineType" table).
enum foEnumTxnLineType : int32_t {
  foTxnLineExpense = 1,
  foTxnLineItem = 2,
  foTxnLineItemGroup = 3,
  foTxnLinePayment = 4,
};

// Gender of an employee (the "GenderType" table).
enum fwEnumGenderType : int32_t {
  Male = 1,
  Female = 2,
};

// Kinds of employee (the "EmployeeType" table).
enum fwEnumEmployeeType : int32_t {
  fwRegular = 1,
  fwOfficer = 2,
  fwStatutory = 3,
  fwOwner = 4,
};

// Kinds of wage payroll item (the "WageType" table).
enum fwEnumWageType : int32_t {
  fwWageTypeHourlyRegular = 1,
  fwWageTypeHourlySick = 2,
  fwWageTypeHourlyVacation = 3,
  fwWageTypeSalaryRegular = 4,
  fwWageTypeSalarySick = 5,
  fwWageTypeSalaryVacation = 6,
  fwWageTypeBonus = 7,
  fwWageTypeCommission = 8,
};

// Match kinds of name filters (the "MatchType" table).
enum fwEnumMatchType : int32_t {
  fwMatchStartsWith = 1,
  fwMatchContains = 2,
  fwMatchEndsWith = 3,
};

// Paid-status filter of transaction queries (the "PaidStatus" table).
enum fwEnumPaidStatus : int32_t {
  fwPaidStatusAll = 1,
  fwPaidStatusPaidOnly = 2,
  fwPaidStatusNotPaidOnly = 3,
};

// Warnings that transactions raise (the "Warnings" table).
enum foEnumWarning : int32_t {
  foWarningItemHasExpenseAccount = 1,
  foWarningJournalEntryDebitCreditError = 2,
};

// What a line reports to its transaction through their event sink. No
// table holds these codes.
enum foEnumEventTypes : int32_t {
  foEventAmountChange = 1,
  foEventItemTaxCodeQuery = 2,
  foEventWarning = 3,
  foEventNoQuantity = 4,
};

// States of a transaction (the "TxnState" table).
enum foEnumTxnState : int32_t {
  foTxnStateActive = 1,
  foTxnStateVoided = 2,
  foTxnStateDeleted = 3,
};

// From which date finance charges are calculated (the "CalculateChargesFrom" table).
enum foEnumCalculateChargesFrom : int32_t {
  fwDueDate = 1,
  fwInvoiceOrBilledDate = 2,
};

// Basis of aging reports (the "AgingReportBasis" table).
enum foEnumAgingReportBasis : int32_t {
  fwAgeFromDueDate = 1,
  fwAgeFromTxnDate = 2,
};

// Basis of summary reports (the "SummaryReportBasis" table).
enum foEnumSummaryReportBasis : int32_t {
  fwAccrual = 1,
  fwCash = 2,
};

// How often sales tax is paid (the "PaySalesTax" table).
enum foEnumPaySalesTax : int32_t {
  fwPayMonthly = 1,
  fwPayQuarterly = 2,
  fwPayAnnually = 3,
};

// First day of the work week (the "FirstDayOfWeek" table).
enum foEnumDayOfWeek : int32_t {
  Monday = 1,
  Tuesday = 2,
  Wednesday = 3,
  Thursday = 4,
  Friday = 5,
  Saturday = 6,
  Sunday = 7,
};

// Types of linked transactions (the "TxnType" table).
enum fwEnumLinkedTxnType : int32_t {
  fwLinkedInvoice = 1,
  fwLinkedCharge = 2,
  fwLinkedCheck = 3,
  fwLinkedCreditMemo = 4,
  fwLinkedDeposit = 5,
  fwLinkedJournalEntry = 6,
  fwLinkedPayment = 7,
  fwLinkedEstimate = 8,
  fwLinkedBill = 9,
  fwLinkedBillPaymentCheck = 10,
  fwLinkedBillPaymentCreditCard = 11,
  fwLinkedCreditCardCharge = 12,
  fwLinkedCreditCardCredit = 13,
  fwLinkedInventoryAdjustment = 14,
  fwLinkedLiabilityAdjustment = 15,
  fwLinkedPurchaseOrder = 16,
  fwLinkedSalesReceipt = 17,
  fwLinkedSalesTaxPaymentCheck = 18,
  fwLinkedTimeTracking = 19,
  fwLinkedTransfer = 20,
  fwLinkedVendorCredit = 21,
  fwLinkedItemReceipt = 22,
  fwLinkedSalesOrder = 23,
};

// Transaction types (the "Txn Types" table).
enum fwEnumTxnType : int32_t {
  fwTxnAll = 1,
  fwTxnBill = 2,
  fwTxnBillPaymentCheck = 3,
  fwTxnBillPaymentCreditCard = 4,
  fwTxnCharge = 5,
  fwTxnCheck = 6,
  fwTxnCreditCardCharge = 7,
  fwTxnCreditCardCredit = 8,
  fwTxnCreditMemo = 9,
  fwTxnDeposit = 10,
  fwTxnEstimate = 11,
  fwTxnInventoryAdjustment = 12,
  fwTxnInvoice = 13,
  fwTxnItemReceipt = 14,
  fwTxnJournalEntry = 15,
  fwTxnLiabilityAdjustment = 16,
  fwTxnPurchaseOrder = 17,
  fwTxnReceivePayment = 18,
  fwTxnSalesOrder = 19,
  fwTxnSalesReceipt = 20,
  fwTxnSalesTaxPaymentCheck = 21,
  fwTxnTransfer = 22,
  fwTxnVendorCredit = 23,
};

// Kinds of name, or entity (the "Entity Types" table).
enum fwEnumEntityType : int32_t {
  fwCustomer = 1,
  fwEmployee = 2,
  fwOtherName = 3,
  fwVendor = 4,
};

// Billable status of a transaction line (the "Billable Status" table).
enum fwEnumBillableStatus : int32_t {
  fwBillStatusBillable = 1,
  fwBillStatusNotBillable = 2,
  fwBillStatusHasBeenBilled = 3,
};

// Data types of custom fields (the "Data Extensions Data Types" table).
enum fwEnumDataExtDataType : int32_t {
  fwDataExtTypeINTTYPE = 1,
  fwDataExtTypeAMTTYPE = 2,
  fwDataExtTypePRICETYPE = 3,
  fwDataExtTypeQUANTYPE = 4,
  fwDataExtTypePERCENTTYPE = 5,
  fwDataExtTypeDATETIMETYPE = 6,
  fwDataExtTypeSTR255TYPE = 7,
  fwDataExtTypeSTR1024TYPE = 8,
};

// Cleared status of a transaction (the "Cleared Status" table).
enum fwClearedStatusType : int32_t {
  fwClearedStatusCleared = 1,
  fwClearedStatusNotCleared = 2,
  fwClearedStatusPending = 3,
};

// Accrual period of sick and vacation time (the "Payroll Accrual Period" table).
enum fwPayrollAccrualPeriodType : int32_t {
  fwPayrollAccrualPeriodBeginningOfYear = 1,
  fwPayrollAccrualPeriodEveryPaycheck = 2,
  fwPayrollAccrualPeriodEveryHourOnPaycheck = 3,
};

// Pay frequencies (the "Pay Periods" table).
enum fwPayFrequencyType : int32_t {
  fwPayFrequencyDaily = 1,
  fwPayFrequencyWeekly = 2,
  fwPayFrequencyBiweekly = 3,
  fwPayFrequencySemimonthly = 4,
  fwPayFrequencyMonthly = 5,
  fwPayFrequencyQuarterly = 6,
  fwPayFrequencyYearly = 7,
};

// Cash-flow classification of an account (the "Cash Flow Classification" table).
enum fwEnumCashFlowClassification : int32_t {
  fwCashFlowNone = 1,
  fwCashFlowOperating = 2,
  fwCashFlowInvesting = 3,
  fwCashFlowFinancing = 4,
  fwCashFlowNotApplicable = 5,
};

// Special accounts (the "Special Account Type" table).
enum fwEnumSpecialAccountType : int32_t {
  fwSpecialAccountTypeAccountsPayable = 1,
  fwSpecialAccountTypeAccountsReceivable = 2,
  fwSpecialAccountTypeCondenseItemAdjustmentExpenses = 3,
  fwSpecialAccountTypeCostOfGoodsSold = 4,
  fwSpecialAccountTypeDirectDepositLiabilities = 5,
  fwSpecialAccountTypeEstimates = 6,
  fwSpecialAccountTypeInventoryAssets = 7,
  fwSpecialAccountTypeOpeningBalanceEquity = 8,
  fwSpecialAccountTypePayrollExpenses = 9,
  fwSpecialAccountTypePayrollLiabilities = 10,
  fwSpecialAccountTypePurchaseOrders = 11,
  fwSpecialAccountTypeRetainedEarnings = 12,
  fwSpecialAccountTypeSalesOrders = 13,
  fwSpecialAccountTypeSalesTaxPayable = 14,
  fwSpecialAccountTypeUncategorizedExpenses = 15,
  fwSpecialAccountTypeUncategorizedIncome = 16,
  fwSpecialAccountTypeUndepositedFunds = 17,
};

// Kinds of non-wage payroll item (the "Payroll Items Non-Wage" table).
enum fwEnumNonWageType : int32_t {
  fwNonWageAddition = 1,
  fwNonWageDeduction = 2,
  fwNonWageCompanyContribution = 3,
  fwNonWageTax = 4,
  fwNonWageDirectDeposit = 5,
};

// Tables of the database export (the "Database Table Name" table).
enum foEnumTableName : int32_t {
  foTableNameAccount = 1,
  foTableNameSalesTaxCode = 2,
  foTableNameItemService = 3,
  foTableNameItemInventory = 4,
  foTableNameItemNonInventory = 5,
  foTableNameItemOtherCharge = 6,
  foTableNameItemSubtotal = 7,
  foTableNameItemGroup = 8,
  foTableNameItemDiscount = 9,
  foTableNameItemPayment = 10,
  foTableNameItemSalesTax = 11,
  foTableNameItemSalesTaxGroup = 12,
  foTableNameCustomer = 14,
  foTableNameClass = 13,
  foTableNamePaymentMethod = 15,
  foTableNameCustomerType = 16,
  foTableNameJobType = 17,
  foTableNameVendorType = 18,
  foTableNameShipMethod = 19,
  foTableNameVendor = 20,
  foTableNameOtherName = 21,
  foTableNameJournalEntry = 22,
  foTableNameBill = 23,
  foTableNameStandardTerms = 24,
  foTableNameDateDrivenTerms = 25,
  foTableNameEmployee = 26,
  foTableNameCheck = 27,
  foTableNameSalesRep = 28,
  foTableNamePurchaseOrder = 29,
  foTableNameCustomerMessage = 30,
  foTableNameToDo = 31,
  foTableNameVendorCredit = 32,
  foTableNameCreditCardCharge = 33,
  foTableNameCreditCardCredit = 34,
  foTableNameTimeTracking = 35,
  foTableNameInvoice = 36,
  foTableNamePayrollItemWage = 37,
  foTableNameSalesReceipt = 38,
  foTableNameCreditMemo = 39,
  foTableNameEstimate = 40,
  foTableNameReceivePayment = 41,
  foTableNameBillPayment = 42,
  foTableNameDeposit = 43,
  foTableNameItem = 44,
  foTableNameEntity = 45,
  foTableNameTerms = 46,
  foTableNameCharge = 47,
  foTableNameItemAssembly = 48,
  foTableNameInventoryAdjustment = 49,
  foTableNameReceivePaymentToDeposit = 50,
  foTableNameSalesTaxPaymentChecks = 51,
  foTableNameSalesOrder = 52,
  foTableNamePayrollItemNonWage = 53,
  foTableNameItemFixedAsset = 54,
  foTableNameItemReceipt = 55,
  foTableNameTemplate = 56,
};

// Conditions of menu items added by a user-interface extension (the "Menu Conditions" table).
enum fwMnuConditions : int32_t {
  fwMnuMultiUserMode = 1,
  fwMnuHasCustomers = 2,
  fwMnuHasVendors = 3,
  fwMnuInventoryEnabled = 4,
  fwMnuClassesEnabled = 5,
  fwMnuPayrollEnabled = 6,
  fwMnuTimeTrackingEnabled = 7,
  fwMnuPriceLevelsEnabled = 8,
  fwMnuAssemblyItemsEnabled = 9,
  fwMnuSalesOrdersEnabled = 10,
  fwMnuEstimatesEnabled = 11,
  fwMnuSalesTaxEnabled = 12,
  fwMnuIsAccountantCopy = 13,
  fwMnuAccountantCopyExists = 14,
};

// Menus that a user-interface extension adds to (the "Menu Names" table).
enum fwMnuNames : int32_t {
  fwMnuFile = 1,
  fwMnuCompany = 2,
  fwMnuCustomers = 3,
  fwMnuVendors = 4,
  fwMnuEmployees = 5,
  fwMnuBanking = 6,
};

// Field names of the generic list and transaction readers (the "Field Names" table).
enum foFields : int32_t {
  foFldFullName = 1,
  foFldListId = 2,
  foFldItemSalesDesc = 3,
  foFldItemType = 4,
  foFldTxnId = 5,
  foFldIsActive = 6,
  foFldCustom1 = 7,
  foFldCustom2 = 8,
  foFldCustom3 = 9,
  foFldCustom4 = 10,
  foFldCustom5 = 11,
  foFldCustom6 = 12,
  foFldCustom7 = 13,
  foFldName = 14,
  foFldCustCompanyName = 100,
  foFldCustSalutation = 102,
  foFldCustFirstName = 103,
  foFldCustLastName = 104,
  foFldCustPhone = 105,
  foFldCustAltPhone = 106,
  foFldCustFax = 107,
  foFldCustEmail = 108,
  foFldCustContact = 109,
  foFldCustAltContact = 110,
  foFldCustType = 111,
  foFldCustSalesRep = 113,
  foFldCustBalance = 114,
  foFldCustTotalBalance = 115,
  foFldCustResaleNumber = 118,
  foFldCustAccountNumber = 119,
  foFldItemOnHand = 200,
  foFldItemOnSalesOrder = 201,
  foFldItemOnOrder = 202,
  foFldItemPrice = 203,
};

// To-do done-status filter. Its table is not registered in Enumerations.
enum fwEnumDoneStatus : int32_t {
  fwDoneStatusAll = 1,
  fwDoneStatusDoneOnly = 2,
  fwDoneStatusNotDoneOnly = 3,
};

}  // namespace pellamor
