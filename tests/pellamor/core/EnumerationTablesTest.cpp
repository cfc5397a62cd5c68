// The tables that the start-up builds on every thread: the catalogue, the
// row counts, rows from every table group checked column by column, and every
// enumeration of the .def files reaching its one table whole.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <set>
#include <span>
#include <string>

#include "pellamor/core/EnumCatalogue.h"
#include "pellamor/core/EnumTypes.h"
#include "pellamor/core/Enumerations.h"
#include "pellamor/core/ReportEnumTypes.h"
#include "platform/automation/Text.h"
#include "tests/pellamor/core/EnumTestSupport.h"
#include "tests/support/ComErrors.h"

namespace pellamor {
namespace {

using automation::Variant;
using test_support::OnNewThread;
using test_support::RaisesError;
using test_support::RaisesUnknownCode;

// What one table looks like once it is registered. The order of kCatalogue is part of the check:
// its entries must follow the positions, counted from 1, without a gap.
struct CatalogueEntry {
  foEnumerationType position;
  // The key need not be the enumerator's name: foeDayOfWeek stands under "FirstDayOfWeek" and
  // foeLinkedTxnType under "TxnType".
  const char* key;
  // Zero for a table that is registered but has no rows, such as foeTaxForm.
  int32_t rows;
  bool codesArePositions;  // false where the table says its codes and positions differ
};

// clang-format off
constexpr CatalogueEntry kCatalogue[] = {
    {foeObjectState, "ObjectState", 3, true},
    {foeObjectType, "ObjectType", 63, false},
    {foeListType, "ListType", 23, false},
    {foeJobStatus, "JobStatus", 6, false},
    {foeDeliveryMethod, "DeliveryMethod", 4, false},
    {foeItemType, "ItemType", 12, true},
    {foeAccountType, "AccountType", 16, true},
    {foeActiveStatus, "ActiveStatus", 3, true},
    {foeTaxForm, "TaxForm", 0, false},
    {foeMonth, "Month", 12, true},
    {foeOperator, "Operator", 5, true},
    {foeField, "Field", 0, false},
    {foeFileOpenMode, "FileOpenMode", 0, false},
    {foeDateMacro, "DateMacro", 8, true},
    {foeTxnPaymentType, "TxnPaymentType", 3, true},
    {foeTxnLineType, "TxnLineType", 4, true},
    {foeGenderType, "GenderType", 2, true},
    {foeEmployeeType, "EmployeeType", 4, true},
    {foeWageType, "WageType", 8, true},
    {foeMatchType, "MatchType", 3, true},
    {foePaidStatus, "PaidStatus", 3, true},
    {foeWarnings, "Warnings", 2, true},
    {foeTxnState, "TxnState", 3, true},
    {foeCalculateChargesFrom, "CalculateChargesFrom", 2, true},
    {foeAgingReportBasis, "AgingReportBasis", 2, true},
    {foeSummaryReportBasis, "SummaryReportBasis", 2, true},
    {foePaySalesTax, "PaySalesTax", 3, true},
    {foeDayOfWeek, "FirstDayOfWeek", 7, true},
    {foeLinkedTxnType, "TxnType", 23, true},
    {foeReport, "ReportTypes", 89, true},
    {foeReportField, "ReportFields", 91, true},
    {foeReportDateMacro, "Report Date Macros", 25, true},
    {foeTxnType, "Txn Types", 23, true},
    {foeEntityType, "Entity Types", 4, true},
    {foeBillableStatus, "Billable Status", 3, true},
    {foeReportGroup, "Report Groups", 13, true},
    {foeReportCalendar, "Report Calendar", 3, true},
    {foeReportRowColReturn, "Report Row/Col Returns", 3, true},
    {foeReportColSortFields, "Report Column Sort Fields", 28, true},
    {foeDataExtDataTypes, "Data Extensions Data Types", 8, true},
    {foeClearedStatus, "Cleared Status", 3, true},
    {foePayrollAccrualPeriod, "Payroll Accrual Period", 3, true},
    {foePayrollPayFrequency, "Pay Periods", 7, true},
    {foeReportAccountFilters, "Report Account Filters", 36, true},
    {foeReportBudgetCriterion, "Budget Criterion", 3, true},
    {foeReportBudgetSumColsByEnum, "Budget Summarize Cols By", 3, true},
    {foeReportBudgetSumRowsByEnum, "Budget Summarize Rows By", 3, true},
    {foeReportDetailLevelFilterEnum, "Report Detail Level Filter", 3, true},
    {foeReportPostingStatusFilter, "Report Posting Status Filter", 3, true},
    {foeCashFlowClassification, "Cash Flow Classification", 5, true},
    {foeSpecialAcountType, "Special Account Type", 17, true},
    {foePayrollItemNonWage, "Payroll Items Non-Wage", 5, true},
    {foeDataBaseTableName, "Database Table Name", 56, false},
    {foeMenuConditions, "Menu Conditions", 14, true},
    {foeMenuNames, "Menu Names", 6, true},
    {foeFieldNames, "Field Names", 34, false},
};
// clang-format on

TEST(EnumerationTables, EveryRegisteredTableHasItsPositionAndRowCount) {
  // Fatal, so that a wrong number of tables stops the test before the loop asks Item for positions
  // that may not exist.
  ASSERT_EQ(ThreadEnumerations().Count(), 56);
  int32_t position = 0;
  for (const CatalogueEntry& entry : kCatalogue) {
    SCOPED_TRACE(entry.key);
    EXPECT_EQ(entry.position, ++position);  // the catalogue above is in position order
    EXPECT_EQ(ThreadEnumerations().Item(entry.position)->Count(), entry.rows);
  }
}

// The figures follow from kCatalogue: 56 tables less the report table and the three without rows
// leave 52, and the row counts of those 52 add up to 628. Adding a row to one of them therefore
// means changing its entry there and the total here.
TEST(EnumerationTables, SixHundredTwentyEightRowsStandInFiftyTwoTablesBesideTheReports) {
  int32_t rows = 0;
  int32_t tablesWithRows = 0;
  for (int32_t position = 1; position <= ThreadEnumerations().Count(); ++position) {
    // The report table's rows are report descriptors, so its 89 rows are left out of the sum and
    // checked on their own below.
    if (position == foeReport) continue;
    const int32_t count = EnumTable(static_cast<foEnumerationType>(position)).Count();
    rows += count;
    // The comparison adds 1 for a table with rows and 0 for one without.
    tablesWithRows += count > 0;
  }
  EXPECT_EQ(rows, 628);
  EXPECT_EQ(tablesWithRows, 52);
  EXPECT_EQ(EnumTable(foeReport).Count(), 89);
  // A table without rows is still a table that can be asked: it counts 0, and a lookup in it
  // raises the ordinary unknown code error.
  for (foEnumerationType empty : {foeTaxForm, foeField, foeFileOpenMode}) {
    EXPECT_EQ(EnumTable(empty).Count(), 0);
    EXPECT_THAT([&] { EnumTable(empty).ItemByCode(1); }, RaisesUnknownCode());
  }
}

// Addresses are compared, not contents, so a second table with equal rows would fail here.
// EnumTable and ThreadEnumerations must lead to one object, or a change made through one would not
// be seen through the other.
TEST(EnumerationTables, TheLibrarysOwnReferencesAreTheRegisteredTables) {
  for (const CatalogueEntry& entry : kCatalogue)
    EXPECT_EQ(&EnumTable(entry.position), ThreadEnumerations().Item(entry.position).get()) << entry.key;
}

TEST(EnumerationTables, EachTableIsRegisteredUnderItsKey) {
  // Keys are unique in Enumerations, so registering any of them again, in any
  // case, is refused. Done on a thread of its own: a wrong key would add a table.
  OnNewThread([] {
    for (const CatalogueEntry& entry : kCatalogue) {
      SCOPED_TRACE(entry.key);
      // A new table for each key, so that the key and not the object is what gets refused.
      const auto extra = automation::New<PMEnum>();
      EXPECT_THAT([&] { ThreadEnumerations().AddObject(extra, entry.key); },
                  RaisesError(automation::errors::DuplicateKey));
      // "ObjectState" is tried again as "OBJECTSTATE", which clashes just the same because keys
      // are compared without regard to case.
      EXPECT_THAT([&] { ThreadEnumerations().AddObject(extra, automation::UCase(entry.key)); },
                  RaisesError(automation::errors::DuplicateKey));
    }
    // A refused registration must leave nothing behind. A key misspelt in kCatalogue would be
    // accepted above and show here as a 57th table.
    EXPECT_EQ(ThreadEnumerations().Count(), 56);
  });
}

// Each table is walked by position, and each row's code is then used to find the way back to the
// same row.
TEST(EnumerationTables, CodesAreUniqueAndEqualPositionsWhereTheTableSaysSo) {
  for (const CatalogueEntry& entry : kCatalogue) {
    SCOPED_TRACE(entry.key);
    PMEnum& table = EnumTable(entry.position);
    // With no rows the loop below would leave codesArePositions true, while kCatalogue marks the
    // tables without rows false.
    if (table.Count() == 0) continue;
    bool codesArePositions = true;
    for (int32_t position = 1; position <= table.Count(); ++position) {
      const auto row = table.Item(Variant(position));
      // This is what proves the codes unique: if two rows shared a code, ItemByCode could give one
      // of them at most, and the comparison would fail at the position of the other.
      EXPECT_EQ(table.ItemByCode(row->Code()).get(), row.get()) << "code " << row->Code();
      // One row out of step settles it for the whole table. In foeObjectType, position 13 has code
      // 14 and position 14 has code 13, so the flag ends false.
      codesArePositions = codesArePositions && row->Code() == position;
    }
    // This holds in both directions: a table marked false must really have a row whose code is not
    // its position.
    EXPECT_EQ(codesArePositions, entry.codesArePositions);
  }
}

// One expected row with its columns written out. Position, member and code stand apart because
// position and code can differ: the company name in foeFieldNames is at position 15 and has code
// 100.
struct SpotRow {
  foEnumerationType table;
  int32_t position;
  // Members of many different enumerations share this column as plain integers, so the compiler
  // does not notice a member that belongs to another table than the one named beside it.
  int32_t member;
  int16_t code;  // the member's value in the type library
  const char* description;
  // Empty where the row has no tag of its own.
  const char* xmlTag;
  // The description with its spaces taken out and its case and punctuation kept: "Company &
  // Financial" gives "Company&Financial".
  const char* key;
};

// Rows from every group of tables, with the odd ones: codes out of step with
// positions, empty and long descriptions, XML tags, misspelt members.
// clang-format off
constexpr SpotRow kSpotRows[] = {
    // Record and list types, database tables.
    {foeObjectState, 2, foObjectStateClean, 2, "Clean", "", "Clean"},
    {foeObjectType, 3, foObjectTypeItemService, 3, "Item Service", "", "ItemService"},
    {foeObjectType, 13, foObjectTypeCustomer, 14, "Customer", "", "Customer"},
    {foeObjectType, 14, foObjectTypeClass, 13, "Class", "", "Class"},
    {foeObjectType, 30, foObjectTypeCustomerMessage, 30, "CustomerMsg", "", "CustomerMsg"},
    {foeObjectType, 42, foObjectTypeBillPayment, 42, "BillPayment", "BillPaymentCheck", "BillPayment"},
    {foeObjectType, 51, foObjectTypeSalesTaxPaymentCheck, 51, "Sales Tax Payment Check", "", "SalesTaxPaymentCheck"},
    {foeObjectType, 61, foObjectTypeItemFixedAssset, 61, "ItemFixedAsset", "", "ItemFixedAsset"},
    {foeObjectType, 63, foObjectTypeUISubscription, 63, "UIEventSubscription", "", "UIEventSubscription"},
    {foeListType, 11, foListPaymentMethods, 11, "Payment Method", "", "PaymentMethod"},
    {foeListType, 12, foListEntity, 13, "Entity", "", "Entity"},
    {foeListType, 19, foListCustomerMessages, 20, "Customer Message", "", "CustomerMessage"},
    {foeListType, 23, foListPayrollItemNonWage, 24, "Payroll Item Non Wage", "", "PayrollItemNonWage"},
    {foeDataBaseTableName, 13, foTableNameCustomer, 14, "Customer", "", "Customer"},
    {foeDataBaseTableName, 51, foTableNameSalesTaxPaymentChecks, 51, "SalesTaxPaymentCheck", "",
     "SalesTaxPaymentCheck"},
    {foeDataBaseTableName, 56, foTableNameTemplate, 56, "Template", "", "Template"},
    // Accounts, items, names, transactions.
    {foeJobStatus, 1, fwJobStatusNone, 0, "None", "", "None"},
    {foeJobStatus, 3, fwJobStatusAwarded, 2, "Awarded", "", "Awarded"},
    {foeDeliveryMethod, 1, fwDeliveryMethodNone, 0, "", "", ""},
    {foeDeliveryMethod, 3, fwDeliveryMethodFax, 2, "Fax", "", "Fax"},
    {foeItemType, 11, fwItemAssembly, 11, "Inventory Assembly", "", "InventoryAssembly"},
    {foeAccountType, 4, fwCostOfGoodsSold, 4, "Cost Of Goods Sold", "", "CostOfGoodsSold"},
    {foeActiveStatus, 3, fwStatusAny, 3, "All", "", "All"},
    {foeMonth, 5, May, 5, "May", "", "May"},
    {foeOperator, 2, fwLessThanOrEqual, 2, "LessThanEqual", "", "LessThanEqual"},
    {foeDateMacro, 1, ThisWeekToDate, 1, "This Week To Date", "", "ThisWeekToDate"},
    {foeGenderType, 2, Female, 2, "Female", "", "Female"},
    {foeWarnings, 2, foWarningJournalEntryDebitCreditError, 2,
     "This JournalEntryLine is out of order. All DebitLines must come first, followed by all CreditLines.", "",
     "ThisJournalEntryLineisoutoforder.AllDebitLinesmustcomefirst,followedbyallCreditLines."},
    {foeLinkedTxnType, 7, fwLinkedPayment, 7, "ReceivePayment", "", "ReceivePayment"},
    {foeTxnType, 13, fwTxnInvoice, 13, "Invoice", "", "Invoice"},
    {foeEntityType, 3, fwOtherName, 3, "Other Name", "", "OtherName"},
    {foeBillableStatus, 3, fwBillStatusHasBeenBilled, 3, "HasBeenBilled", "", "HasBeenBilled"},
    {foeDataExtDataTypes, 8, fwDataExtTypeSTR1024TYPE, 8, "STR1024TYPE", "", "STR1024TYPE"},
    {foeClearedStatus, 3, fwClearedStatusPending, 3, "Pending", "", "Pending"},
    {foeCashFlowClassification, 5, fwCashFlowNotApplicable, 5, "Not Applicable", "", "NotApplicable"},
    {foeSpecialAcountType, 17, fwSpecialAccountTypeUndepositedFunds, 17, "UndepositedFunds", "", "UndepositedFunds"},
    // Report settings.
    {foeReportField, 56, fwFldtxnLine, 56, "Fld Txn Line", "", "FldTxnLine"},
    {foeReportField, 86, fpFldPhysicalCount, 86, "Physical Count", "", "PhysicalCount"},
    {foeReportField, 91, fwFldIsAdjustment, 91, "Is Adjustment", "", "IsAdjustment"},
    {foeReportDateMacro, 4, DateMacroThisWeekToDate, 4, "This Week To Date", "", "ThisWeekToDate"},
    {foeReportGroup, 1, fwRptGrpCompanyAndFinancial, 1, "Company & Financial", "", "Company&Financial"},
    {foeReportGroup, 2, fwRptGrpCustomersAndReceivables, 2, "Customers & Recievables", "", "Customers&Recievables"},
    {foeReportCalendar, 3, fwReportCalendarTaxYear, 3, "Tax Year", "", "TaxYear"},
    {foeReportRowColReturn, 2, fwReportReturnNonZero, 2, "Non Zero", "", "NonZero"},
    {foeReportColSortFields, 6, fwRptColSortday, 6, "Day", "", "Day"},
    {foeReportAccountFilters, 10, fwRptBankAndARAndAPAndUF, 10, "Bank And AR And AP And UF", "", "BankAndARAndAPAndUF"},
    {foeReportBudgetSumColsByEnum, 1, fwRptBudgetColsByDate, 1, "Date", "", "Date"},
    {foeReportDetailLevelFilterEnum, 3, fwReportDetailAllExceptSummary, 3, "AllExceptSummary", "", "AllExceptSummary"},
    {foeReportPostingStatusFilter, 2, fwReportPostingStatusNonPosting, 2, "NonPosting", "", "NonPosting"},
    // Preferences, payroll, menus, field names.
    {foeCalculateChargesFrom, 2, fwInvoiceOrBilledDate, 2, "InvoiceOrBilledDate", "", "InvoiceOrBilledDate"},
    {foeAgingReportBasis, 2, fwAgeFromTxnDate, 2, "AgeFromTransactionDate", "", "AgeFromTransactionDate"},
    {foePaySalesTax, 3, fwPayAnnually, 3, "Annually", "", "Annually"},
    {foeDayOfWeek, 7, Sunday, 7, "Sunday", "", "Sunday"},
    {foePayrollAccrualPeriod, 3, fwPayrollAccrualPeriodEveryHourOnPaycheck, 3, "Every Hour On Paycheck", "",
     "EveryHourOnPaycheck"},
    {foePayrollPayFrequency, 3, fwPayFrequencyBiweekly, 3, "Biweekly", "", "Biweekly"},
    {foePayrollItemNonWage, 3, fwNonWageCompanyContribution, 3, "Contribution", "", "Contribution"},
    {foeMenuConditions, 14, fwMnuAccountantCopyExists, 14, "AccountantCopyExists", "", "AccountantCopyExists"},
    {foeMenuNames, 6, fwMnuBanking, 6, "Banking", "", "Banking"},
    {foeFieldNames, 3, foFldItemSalesDesc, 3, "Sales Description", "SalesDesc", "SalesDescription"},
    {foeFieldNames, 15, foFldCustCompanyName, 100, "Company Name", "", "CompanyName"},
    {foeFieldNames, 34, foFldItemPrice, 203, "Price", "", "Price"},
    // The report table, whose rows are report descriptors.
    {foeReport, 9, fwRptGeneralLedger, 9, "General Ledger", "", "GeneralLedger"},
    {foeReport, 17, fwRptOpenPOs, 17, "Open Purchase Orders", "OpenPOs", "OpenPurchaseOrders"},
    {foeReport, 88, fwRptCustomDetail, 88, "Transaction Detail", "CustomTxnDetail", "TransactionDetail"},
};
// clang-format on

TEST(EnumerationTables, SpotRowsHaveTheirColumnsAndAreFoundByPositionCodeAndKey) {
  for (const SpotRow& spot : kSpotRows) {
    // The table shows as its number, since the enumerator converts to an integer: the company name
    // row reads "56 at 15".
    SCOPED_TRACE(std::to_string(spot.table) + " at " + std::to_string(spot.position));
    PMEnum& table = EnumTable(spot.table);
    const auto row = table.Item(Variant(spot.position));
    // Both sides come from kSpotRows, so this line tests the enumerator itself: a member that is
    // renumbered fails here, even if the code in its row was changed along with it.
    EXPECT_EQ(spot.member, spot.code);
    EXPECT_EQ(row->Code(), spot.code);
    EXPECT_EQ(row->Description(), spot.description);
    EXPECT_EQ(row->XMLTag(), spot.xmlTag);
    EXPECT_EQ(row->CollectionKey(), spot.key);
    // From here on the same row must be reached by other routes. Comparing the pointers rules out
    // another row that merely looks the same.
    EXPECT_EQ(table.ItemByCode(spot.code).get(), row.get());
    // A Variant with a number asks for a position and one with text asks for a key. A code has to
    // go through ItemByCode instead: Variant(100) would ask foeFieldNames, which has 34 rows, for
    // its hundredth.
    EXPECT_EQ(table.Item(Variant(spot.key)).get(), row.get());
    // The description with its spaces works as a key too: "Tax Year" reaches the row that is filed
    // under "TaxYear".
    EXPECT_EQ(table.Item(Variant(spot.description)).get(), row.get());
    EXPECT_EQ(table.Item(Variant(automation::LCase(spot.key))).get(), row.get());
  }
}

// A code must not be taken for a position. foeListType has a row at position 12, but its code is
// 13, and foeJobStatus has a sixth row but no code 6. In foeFieldNames, 101 and 120 lie between
// code 100 at position 15 and code 203 at position 34, and neither has a row.
TEST(EnumerationTables, CodesMissingFromATableAreUnknown) {
  struct Missing {
    foEnumerationType table;
    int16_t code;
  };
  // clang-format off
  constexpr Missing kMissing[] = {
      {foeListType, 12}, {foeItemType, fwItemEmpty}, {foeFieldNames, 101}, {foeFieldNames, 120}, {foeJobStatus, 6},
  };
  // clang-format on
  for (const Missing& missing : kMissing) {
    SCOPED_TRACE(std::to_string(missing.table) + " code " + std::to_string(missing.code));
    EXPECT_THAT([&] { EnumTable(missing.table).ItemByCode(missing.code); }, RaisesUnknownCode());
  }
}

// This table is not among the 56 registered ones and is reached through a function of its own, so
// the loops over kCatalogue do not cover it.
TEST(EnumerationTables, TheDoneStatusTableStandsApart) {
  PMEnum& doneStatus = DoneStatusTable();
  // Fatal, because the loop below asks for positions 1 to 3 whatever the count is.
  ASSERT_EQ(doneStatus.Count(), 3);
  constexpr fwEnumDoneStatus kCodes[] = {fwDoneStatusAll, fwDoneStatusDoneOnly, fwDoneStatusNotDoneOnly};
  constexpr const char* kDescriptions[] = {"All", "DoneOnly", "NotDoneOnly"};
  for (int32_t position = 1; position <= 3; ++position) {
    const auto row = doneStatus.Item(Variant(position));
    EXPECT_EQ(row->Code(), kCodes[position - 1]);
    EXPECT_EQ(row->Description(), kDescriptions[position - 1]);
    // These descriptions have no spaces to lose, so key and description are the same text.
    EXPECT_EQ(row->CollectionKey(), row->Description());
  }
  for (const CatalogueEntry& entry : kCatalogue) EXPECT_NE(&EnumTable(entry.position), &doneStatus);
}

// How many enumerations of the .def files have rows; each fills one table.
constexpr size_t kEnumerationsWithRows = 0
#define FO_ENUM(type) +1
#define FO_ENUM_ROW(member, code, description, xmlTag)
#define FO_ENUM_CODE(member, code)
#define FO_ENUM_END()
#include "pellamor/core/EnumTypes.def"
#define FO_ENUM(type) +1
#define FO_ENUM_ROW(member, code, description, xmlTag)
#define FO_ENUM_END()
#include "pellamor/core/ReportEnumTypes.def"
    ;

// The count has to be checked first and fatally, because the table's count then bounds the index
// into rows. A failed ASSERT_EQ returns from this helper alone, and the caller goes on to the next
// table.
void ExpectHoldsInOrder(PMEnum& table, std::span<const EnumRow> rows) {
  ASSERT_EQ(table.Count(), static_cast<int32_t>(rows.size()));
  for (int32_t position = 1; position <= table.Count(); ++position) {
    const auto row = table.Item(Variant(position));
    // Positions run from 1 and the span from 0, so position 1 is compared with rows[0].
    const EnumRow& expected = rows[static_cast<size_t>(position) - 1];
    EXPECT_EQ(row->Code(), expected.code) << "at " << position;
    EXPECT_EQ(row->Description(), expected.description) << "at " << position;
    EXPECT_EQ(row->XMLTag(), expected.xmlTag) << "at " << position;
  }
}

// The address of the first row stands for the enumeration that a table was filled from, so the set
// collects one address for each enumeration that has reached a table.
TEST(EnumerationTables, EveryEnumerationWithRowsFillsOneTableWithAllItsRowsInOrder) {
  // The done status rows are put in by hand, since their table is not registered and the loop
  // below does not meet it.
  std::set<const EnumRow*> filledFrom{DoneStatusRows().data()};
  ExpectHoldsInOrder(DoneStatusTable(), DoneStatusRows());
  for (const RegisteredTable& entry : RegisteredTables()) {
    if (entry.rows.empty()) continue;  // the report table and the tables without rows, counted above
    SCOPED_TRACE(entry.key);
    // insert reports false for an address that is already in the set, which catches two tables
    // filled from the same rows.
    EXPECT_TRUE(filledFrom.insert(entry.rows.data()).second) << "rows that another table has too";
    ExpectHoldsInOrder(EnumTable(entry.position), entry.rows);
  }
  // An enumeration with rows that no table was filled from leaves the set smaller than the count
  // taken from the .def files. The 52 registered tables with rows and the done status table make
  // 53.
  EXPECT_EQ(filledFrom.size(), kEnumerationsWithRows);
}

}  // namespace
}  // namespace pellamor
