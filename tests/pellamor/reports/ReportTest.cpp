// The report: the request it builds from its settings and filters, the
// saved definition read back, the response read into the table with both
// depth rules, and the state that one call leaves for the next.
#include "pellamor/reports/Report.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "pellamor/base/pmIdList.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/reports/ReportIndent.h"
#include "platform/automation/ComError.h"
#include "platform/system/Clock.h"
#include "tests/pellamor/core/CoreTestSupport.h"
#include "tests/support/ComErrors.h"

namespace pellamor {
namespace {

using automation::Date;
using automation::New;
using automation::Ref;
using automation::Variant;
using test_support::RaisesError;

// The directory comes from the environment, with the current directory as the fallback. Binary
// mode keeps the line ends as the file has them, and a file that cannot be opened gives an empty
// string.
std::string Fixture(const std::string& name) {
  const char* root = std::getenv("PELLAMOR_TEST_SOURCE_DIR");
  std::ifstream in(std::filesystem::path(root ? root : ".") / "reports" / "fixtures" / name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// GoogleTest constructs the fixture anew for each test, so report starts with default settings.
// Tests that compare reports or run through a table create further ones themselves.
class ReportTest : public test_support::SessionTest {
protected:
  void SetUp() override { SetVersion("3.0", "3"); }

  Ref<Report> report = New<Report>();
};

// ---- The request ----

struct RequestCase {
  // Printed when a check fails, to tell which row of the table it was.
  const char* what;
  // A plain function pointer, so the lambdas in the tables cannot capture anything and must set up
  // the report through their argument.
  void (*configure)(Report&);
  // In RequestCases this is the whole request element; in DefinitionCases it is just a fragment
  // that the saved text must contain.
  const char* request;
};

const RequestCase RequestCases[] = {
    {"an aging summary for today",
     [](Report& r) {
       r.SetBaseReport(fwRptARAgingSummary);
       r.SetDateMacro(DateMacroToday);
     },
     "<AgingReportQueryRq><AgingReportType>ARAgingSummary</AgingReportType>"
     "<ReportDateMacro>Today</ReportDateMacro></AgingReportQueryRq>"},
    {"a custom summary takes its two defaults",
     [](Report& r) { r.SetBaseReport(fwRptCustomSummary); },
     "<CustomSummaryReportQueryRq><CustomSummaryReportType>CustomSummary</CustomSummaryReportType>"
     "<SummarizeColumnsBy>TotalOnly</SummarizeColumnsBy><SummarizeRowsBy>IncomeStatement</SummarizeRowsBy>"
     "</CustomSummaryReportQueryRq>"},
    {"a budget writes 2003 for year 0 and never a filter",
     [](Report& r) {
       // The budget year is left at 0 on purpose, which is written as 2003. The class filter and
       // the date macro set below are missing from the expected text, as a budget request carries
       // neither.
       r.SetBaseReport(fwRptProfitAndLossBudgetOverview);
       r.SetBudgetCriterion(fwRptBudgetCriterionAccountsAndClasses);
       r.Filters()->ClassFilter()->FullNames()->Add("East");
       r.SetDateMacro(DateMacroThisYear);
     },
     "<BudgetSummaryReportQueryRq><BudgetSummaryReportType>ProfitAndLossBudgetOverview</BudgetSummaryReportType>"
     "<FiscalYear>2003</FiscalYear><BudgetCriterion>AccountsAndClasses</BudgetCriterion>"
     "</BudgetSummaryReportQueryRq>"},
    {"a summary with a custom period, layout and basis",
     [](Report& r) {
       r.SetBaseReport(fwRptProfitAndLossStandard);
       // The end date is not set, so the expected period runs from 2024-01-01 to the word None.
       r.SetStartDate(Date::FromParts(2024, 1, 1));
       // With the custom macro the dates go out as a ReportPeriod element; the other macros in
       // this table go out by name, as ReportDateMacro does in the first case.
       r.SetDateMacro(DateMacroCustom);
       r.SetSummarizeColumnsBy(fwRptColSortIncomeStatement);
       r.SetIncludeSubColumns(true);
       // The value 4 gives no ReturnRows element and raises no error, whereas ReturnColumns on the
       // next line is written as ReturnCols.
       r.SetReturnRows(static_cast<fwEnumReportReturnRowCol>(4));
       r.SetReturnColumns(fwReportReturnNonZero);
       r.SetBasis("cash");
       // This setting leaves no trace in a summary request; the expected text has no element for
       // it.
       r.SetInUseAccountsOnly(true);
     },
     "<GeneralSummaryReportQueryRq><GeneralSummaryReportType>ProfitAndLossStandard</GeneralSummaryReportType>"
     "<ReportPeriod><FromReportDate>2024-01-01</FromReportDate><ToReportDate>None</ToReportDate></ReportPeriod>"
     "<SummarizeColumnsBy>IncomeStatement</SummarizeColumnsBy><IncludeSubcolumns>true</IncludeSubcolumns>"
     "<ReturnCols>NonZero</ReturnCols><ReportBasis>Cash</ReportBasis></GeneralSummaryReportQueryRq>"},
    {"filters in their order, a type standing for names, names with children",
     [](Report& r) {
       r.SetBaseReport(fwRptGeneralLedger);
       rptFilters& f = *r.Filters();
       // Once an account type is set it takes the place of the names, so Checking and Savings
       // added below do not reach the request.
       f.AccountFilter()->SetTypeFilter(static_cast<fwEnumAccountType>(9));
       f.AccountFilter()->FullNames()->Add("Checking");
       f.AccountFilter()->FullNames()->Add("Savings");
       f.ClassFilter()->FullNames()->Add("East & West");
       f.ClassFilter()->ListIds()->Add("80000001-1");
       // The flag changes the tags of both lists, to FullNameWithChildren and ListIDWithChildren.
       // One name together with one ID is accepted; two IDs under the same flag are refused in
       // RefusalsOfTheRequestAndOfTheSettings.
       f.ClassFilter()->SetWithChildren(true);
       // The types are written in the order they were added: Invoice for 13 comes ahead of Bill
       // for 2.
       f.TxnTypes()->Add(static_cast<fwEnumTxnType>(13));
       f.TxnTypes()->Add(static_cast<fwEnumTxnType>(2));
       r.SetPostingStatusFilter(fwReportPostingStatusPosting);
       r.SetBalanceAsOfReportEndDate(true);
     },
     "<GeneralDetailReportQueryRq><GeneralDetailReportType>GeneralLedger</GeneralDetailReportType>"
     "<ReportAccountFilter><AccountTypeFilter>Bank</AccountTypeFilter></ReportAccountFilter>"
     "<ReportClassFilter><FullNameWithChildren>East &amp; West</FullNameWithChildren>"
     "<ListIDWithChildren>80000001-1</ListIDWithChildren></ReportClassFilter>"
     "<ReportTxnTypeFilter><TxnTypeFilter>Invoice</TxnTypeFilter><TxnTypeFilter>Bill</TxnTypeFilter>"
     "</ReportTxnTypeFilter><ReportPostingStatusFilter>Posting</ReportPostingStatusFilter>"
     "<ReportOpenBalanceAsOf>ReportEndDate</ReportOpenBalanceAsOf></GeneralDetailReportQueryRq>"},
    {"a report that takes no dates writes no period, an aging report no basis",
     [](Report& r) {
       r.SetBaseReport(fwRptARAgingSummary);
       r.SetBasis("Accrual");
       // ReturnRows is dropped as well as the basis: the expected aging request holds the report
       // type and nothing else.
       r.SetReturnRows(fwReportReturnAll);
     },
     "<AgingReportQueryRq><AgingReportType>ARAgingSummary</AgingReportType></AgingReportQueryRq>"},
};

TEST_F(ReportTest, SettingsAndFiltersMakeTheRequestElement) {
  for (const RequestCase& c : RequestCases) {
    // A new report for each case, so that no setting of one case leaks into the next. The element
    // is compared as a whole, which also fixes the order of its children.
    const Ref<Report> fresh = New<Report>();
    c.configure(*fresh);
    EXPECT_EQ(fresh->SaveToXml(), c.request) << c.what;
  }
}

TEST_F(ReportTest, ACustomDetailAsksForTwelveColumnsAndKeepsThemAsSettings) {
  report->SetBaseReport(fwRptCustomDetail);
  // Building the request also changes the report: the default columns and the row total are stored
  // as settings, as the checks below show. A later SaveToXml therefore starts from these values.
  const std::string request = report->SaveToXml();
  EXPECT_NE(request.find("<SummarizeRowsBy>TotalOnly</SummarizeRowsBy><IncludeColumn>TxnType</IncludeColumn>"
                         "<IncludeColumn>Date</IncludeColumn>"),
            std::string::npos);
  EXPECT_NE(request.find("<IncludeColumn>OpenBalance</IncludeColumn></CustomDetailReportQueryRq>"), std::string::npos);
  EXPECT_EQ(report->ColumnHeaders()->Count(), 12);
  EXPECT_TRUE(report->ColumnHeaders()->UserSet());
  EXPECT_EQ(report->SummarizeRowsBy(), fwRptColSortTotalOnly);

  // A blank column asks for nothing.
  report->ColumnHeaders()->Add(fwFldBlank);
  EXPECT_EQ(report->SaveToXml(), request);
}

TEST_F(ReportTest, RefusalsOfTheRequestAndOfTheSettings) {
  // A row and a row count are planted so that the test can see them cleared. SaveToXml drops the
  // previous result even when it then refuses to build a request.
  report->ReportRows()->Add();
  report->SetMaxRows(7);
  EXPECT_THAT([&] { report->SaveToXml(); },
              RaisesError(errors::InvalidBaseReport.number, "pellamor:Report", "Invalid BaseReport property."));
  EXPECT_EQ(report->ReportRows()->Count(), 0);
  EXPECT_EQ(report->MaxRows(), 0);

  report->SetBaseReport(fwRptGeneralLedger);
  // Two IDs with the children flag are one too many, as a request takes a single name or ID of
  // each kind with its children.
  report->Filters()->ItemFilter()->ListIds()->Add("1");
  report->Filters()->ItemFilter()->ListIds()->Add("2");
  report->Filters()->ItemFilter()->SetWithChildren(true);
  EXPECT_THAT([&] { report->SaveToXml(); }, RaisesError(errors::OneNameWithChildren.number));
  // Without this the offending item filter would stay and could raise its own error in the last
  // check of the test.
  report->Filters()->Clear();

  // The basis is accepted in either case and kept in the product's spelling, so accrual reads back
  // as Accrual.
  report->SetBasis("accrual");
  EXPECT_EQ(report->Basis(), "Accrual");
  EXPECT_THAT([&] { report->SetBasis("Accural"); },
              RaisesError(errors::InvalidReportBasis.number, "pellamor", "Basis must be Cash or Accural"));
  // The refused value left the earlier basis in place. None, by contrast, is a valid way to clear
  // it.
  EXPECT_EQ(report->Basis(), "Accrual");
  report->SetBasis("None");
  EXPECT_EQ(report->Basis(), "");

  // The setter takes a number outside the enumeration without complaint; the refusal comes when
  // the request is built.
  report->SetSummarizeColumnsBy(static_cast<fwEnumReportColSortFields>(99));
  EXPECT_THAT([&] { report->SaveToXml(); }, RaisesError(errors::InvalidEnumValue.number));
}

TEST_F(ReportTest, VersionGatesKeepThreeZeroAndTwoOneSettingsOut) {
  SetVersion("2.0", "2");
  // On the older version the setter itself raises, and the value stays at 0.
  EXPECT_THAT([&] { report->SetDetailLevelFilter(fwReportDetailAll); },
              RaisesError(errors::FeatureNotSupported.number));
  EXPECT_EQ(report->DetailLevelFilter(), 0);
  SetVersion("3.0", "3");
  report->SetBaseReport(fwRptProfitAndLossStandard);
  report->SetDetailLevelFilter(fwReportDetailSummaryOnly);
  report->SetBasis("Cash");
  EXPECT_NE(report->SaveToXml().find("<ReportDetailLevelFilter>SummaryOnly</ReportDetailLevelFilter>"),
            std::string::npos);
  // The version is lowered after the settings were accepted. The detail level and the basis are
  // still held by the report, but SaveToXml leaves them out instead of raising.
  SetVersion("2.0", "2");
  const std::string older = report->SaveToXml();
  EXPECT_EQ(older.find("ReportDetailLevelFilter"), std::string::npos);
  EXPECT_EQ(older.find("ReportBasis"), std::string::npos);
}

TEST_F(ReportTest, DateMacroSetsThePeriodFromTheClock) {
  // The clock is fixed because macros are turned into dates when they are set. On 20 February 2024
  // the last quarter is October to December 2023, so the period crosses the turn of the year.
  winsys::FakeClock clock(Date::FromParts(2024, 2, 20, 9, 30, 0));
  winsys::ScopedClock installed(clock);
  report->SetDateMacro(DateMacroLastQuarter);
  EXPECT_EQ(report->StartDate(), Date::FromParts(2023, 10, 1));
  EXPECT_EQ(report->EndDate(), Date::FromParts(2023, 12, 31));
  // Choosing the custom macro leaves the dates that the last macro worked out, so a caller can
  // adjust them from there.
  report->SetDateMacro(DateMacroCustom);
  EXPECT_EQ(report->StartDate(), Date::FromParts(2023, 10, 1));
  EXPECT_EQ(report->DateMacro(), DateMacroCustom);
}

// ---- Saved definitions ----

TEST_F(ReportTest, ASavedDefinitionLoadsBackIntoTheSettings) {
  winsys::FakeClock clock(Date::FromParts(2024, 5, 15));
  winsys::ScopedClock installed(clock);
  report->SetBaseReport(fwRptCustomDetail);
  report->SetDateMacro(DateMacroLastMonth);
  report->SetBasis("Cash");
  report->Filters()->EntityFilter()->FullNames()->Add("Harbour Estates");
  const std::string saved = report->SaveToXml();

  const Ref<Report> loaded = New<Report>();
  // A value the definition does not carry is set beforehand, to show that loading resets it
  // instead of mixing old and new settings.
  loaded->SetReturnColumns(fwReportReturnAll);
  loaded->LoadFromXml(saved);
  EXPECT_EQ(loaded->BaseReport(), fwRptCustomDetail);
  EXPECT_EQ(loaded->DateMacro(), DateMacroLastMonth);
  // The definition stores the macro's name, not its dates, so loading computes the period again
  // from the clock: with 15 May 2024 installed, last month starts on 1 April.
  EXPECT_EQ(loaded->StartDate(), Date::FromParts(2024, 4, 1));
  EXPECT_EQ(loaded->ColumnHeaders()->Count(), 12);
  EXPECT_TRUE(loaded->ColumnHeaders()->UserSet());
  EXPECT_EQ(loaded->Filters()->EntityFilter()->FullNames()->Item(Variant(1)), "Harbour Estates");
  EXPECT_EQ(loaded->ReturnColumns(), 0);  // the definition does not mention it
  // Saving the loaded report must give the same text, which covers the settings that are not
  // checked one by one.
  EXPECT_EQ(loaded->SaveToXml(), saved);
}

TEST_F(ReportTest, DefinitionElementsReadAsTheirOwnRulesSay) {
  // The entity filter mixes a plain FullName with a ListIDWithChildren; one such tag is enough to
  // set the flag for the whole filter. The outer element closes over settings of several kinds,
  // each read by its own rule below.
  report->LoadFromXml(
      "<GeneralDetailReportQueryRq><GeneralDetailReportType>Journal</GeneralDetailReportType>"
      "<ReportPeriod><FromReportDate>2004-01-01</FromReportDate><ToReportDate>2004-03-31</ToReportDate></ReportPeriod>"
      "<ReportEntityFilter><FullName>A</FullName><ListIDWithChildren>B</ListIDWithChildren></ReportEntityFilter>"
      "<IncludeAccounts>InUse</IncludeAccounts><ReportOpenBalanceAsOf>Today</ReportOpenBalanceAsOf>"
      "<ReportBasis>cash</ReportBasis><ReturnRows>NonZero</ReturnRows></GeneralDetailReportQueryRq>");
  EXPECT_EQ(report->BaseReport(), fwRptJournal);
  EXPECT_EQ(report->DateMacro(), DateMacroCustom);
  EXPECT_EQ(report->EndDate(), Date::FromParts(2004, 3, 31));
  EXPECT_TRUE(report->Filters()->EntityFilter()->WithChildren());
  EXPECT_TRUE(report->InUseAccountsOnly());
  // The element is present but says Today, which does not set the flag; the request writes
  // ReportEndDate when it is set.
  EXPECT_FALSE(report->BalanceAsOfReportEndDate());
  // Loading keeps the basis as the text spells it, unlike SetBasis, which would turn cash into
  // Cash.
  EXPECT_EQ(report->Basis(), "cash");
  EXPECT_EQ(report->ReturnRows(), fwReportReturnNonZero);
  EXPECT_FALSE(report->ColumnHeaders()->UserSet());

  EXPECT_THAT([&] { report->LoadFromXml("<not xml"); }, RaisesError(automation::errors::ObjectVariableNotSet));
}

TEST_F(ReportTest, ADefinitionIsTheDocumentElementWhateverComesBeforeIt) {
  // The outer element is called X in each text, so the report must be recognised from its
  // AgingReportType child and not from the name of the root.
  const char* const texts[] = {
      "<?xml version=\"1.0\" ?><X><AgingReportType>ARAgingSummary</AgingReportType></X>",
      "<!-- saved by hand --><X><AgingReportType>ARAgingSummary</AgingReportType></X>",
      "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!-- a --><X><AgingReportType>ARAgingSummary</AgingReportType></X>",
  };
  for (const char* text : texts) {
    const Ref<Report> loaded = New<Report>();
    // A different report is set first, so the check fails if loading quietly does nothing.
    loaded->SetBaseReport(fwRptJournal);
    loaded->LoadFromXml(text);
    EXPECT_EQ(loaded->BaseReport(), fwRptARAgingSummary) << text;
  }
}

TEST_F(ReportTest, ATextWithoutADefinitionRaisesAndChangesNothing) {
  // The texts are an empty one, one that does not parse, and two that hold no element, just a
  // declaration or a comment. They all raise the same error.
  for (const char* text : {"", "<not xml", "<?xml version=\"1.0\" ?>", "<!-- nothing -->"}) {
    report->SetBaseReport(fwRptJournal);
    report->Filters()->ClassFilter()->FullNames()->Add("East");
    EXPECT_THAT([&] { report->LoadFromXml(text); }, RaisesError(automation::errors::ObjectVariableNotSet)) << text;
    EXPECT_EQ(report->BaseReport(), fwRptJournal) << text;
    EXPECT_EQ(report->Filters()->ClassFilter()->FullNames()->Count(), 1) << text;
    // The next pass adds East again and expects a count of one, so the filters have to be emptied
    // here.
    report->Filters()->Clear();
  }
}

// Every setting a definition can carry, in one line, to compare two reports.
std::string SettingsOf(Report& r) {
  // Of the filters, only the number of class names goes in, so a change in another filter does not
  // show in this text. Dates are written as serial numbers, and the basis stands in brackets so
  // that an empty one can still be seen.
  std::ostringstream out;
  out << r.DisplayReport() << ' ' << r.BudgetFiscalYear() << ' ' << r.BudgetCriterion() << ' '
      << r.BudgetSummarizeColumnsBy() << ' ' << r.BudgetSummarizeRowsBy() << ' ' << r.BaseReport() << ' '
      << r.StartDate().Serial() << ' ' << r.EndDate().Serial() << ' ' << r.DateMacro() << ' ' << r.SummarizeRowsBy()
      << ' ' << r.SummarizeColumnsBy() << ' ' << r.InUseAccountsOnly() << ' ' << r.BalanceAsOfReportEndDate() << ' '
      << r.IncludeSubColumns() << ' ' << r.ReportCalendar() << ' ' << r.ReturnRows() << ' ' << r.ReturnColumns()
      << ' ' << r.DetailLevelFilter() << ' ' << r.PostingStatusFilter() << " [" << r.Basis() << "] "
      << r.ColumnHeaders()->Count() << ' ' << r.ColumnHeaders()->UserSet() << ' '
      << r.Filters()->ClassFilter()->FullNames()->Count();
  return out.str();
}

// A report holding a value other than the default in every setting, as the
// report a definition is loaded into may.
void SetEverySetting(Report& r) {
  r.SetDisplayReport(true);
  r.SetBudgetFiscalYear(2003);
  r.SetBudgetCriterion(fwRptBudgetCriterionAccounts);
  r.SetBudgetSummarizeColumnsBy(fwRptBudgetColsByDate);
  r.SetBudgetSummarizeRowsBy(fwRptBudgetRowsByAccount);
  r.SetBaseReport(fwRptJournal);
  r.SetStartDate(Date::FromParts(2001, 2, 3));
  r.SetEndDate(Date::FromParts(2001, 4, 5));
  // The custom macro comes after the two dates and leaves them alone; another macro would replace
  // them with a period taken from the clock.
  r.SetDateMacro(DateMacroCustom);
  r.SetSummarizeRowsBy(fwRptColSortTotalOnly);
  r.SetSummarizeColumnsBy(fwRptColSortTotalOnly);
  r.SetInUseAccountsOnly(true);
  r.SetBalanceAsOfReportEndDate(true);
  r.SetIncludeSubColumns(true);
  r.SetReportCalendar(fwReportCalendarFiscalYear);
  r.SetReturnRows(fwReportReturnActiveOnly);
  r.SetReturnColumns(fwReportReturnActiveOnly);
  r.SetDetailLevelFilter(fwReportDetailAll);
  r.SetPostingStatusFilter(fwReportPostingStatusEither);
  r.SetBasis("Accrual");
  // One added column gives a count of 1 and marks the headers as set by the user, so both values
  // differ from those of a new report.
  r.ColumnHeaders()->Add(fwFldAccount);
  r.Filters()->ClassFilter()->FullNames()->Add("West");
}

// These cases are saved and loaded back. The last field is a fragment which proves that the case
// wrote what it is meant to cover, before the round trip is compared.
const RequestCase DefinitionCases[] = {
    {"a budget with its year and criteria, shown by the product",
     [](Report& r) {
       r.SetBaseReport(fwRptProfitAndLossBudgetOverview);
       r.SetDisplayReport(true);
       r.SetBudgetFiscalYear(2005);
       r.SetBudgetCriterion(fwRptBudgetCriterionAccountsAndCustomers);
       r.SetBudgetSummarizeColumnsBy(fwRptBudgetColsByClass);
       r.SetBudgetSummarizeRowsBy(fwRptBudgetRowsByCustomer);
     },
     "<FiscalYear>2005</FiscalYear>"},
    {"a summary with a period, calendar, detail level, returns and basis",
     [](Report& r) {
       r.SetBaseReport(fwRptProfitAndLossStandard);
       r.SetStartDate(Date::FromParts(2004, 1, 1));
       r.SetEndDate(Date::FromParts(2004, 3, 31));
       r.SetDateMacro(DateMacroCustom);
       r.SetSummarizeColumnsBy(fwRptColSortIncomeStatement);
       r.SetIncludeSubColumns(true);
       r.SetReportCalendar(fwReportCalendarTaxYear);
       r.SetReturnRows(fwReportReturnNonZero);
       r.SetReturnColumns(fwReportReturnAll);
       r.SetDetailLevelFilter(fwReportDetailSummaryOnly);
       r.SetBasis("Cash");
     },
     "<ReturnCols>All</ReturnCols>"},
    {"a detail report with its filters, posting status and balances",
     [](Report& r) {
       r.SetBaseReport(fwRptGeneralLedger);
       r.SetDateMacro(DateMacroLastMonth);
       r.Filters()->ClassFilter()->FullNames()->Add("East");
       r.SetPostingStatusFilter(fwReportPostingStatusPosting);
       r.SetInUseAccountsOnly(true);
       r.SetBalanceAsOfReportEndDate(true);
     },
     "<ReportPostingStatusFilter>Posting</ReportPostingStatusFilter>"},
    {"a custom detail with its default columns and nothing else",
     [](Report& r) { r.SetBaseReport(fwRptCustomDetail); },
     "<IncludeColumn>OpenBalance</IncludeColumn>"},
};

TEST_F(ReportTest, EverySettingASavedDefinitionCarriesLoadsBackAndNoOther) {
  // The case with DateMacroLastMonth works its dates out twice, on setting and on loading. A fixed
  // clock keeps both results equal even if the test runs over midnight.
  winsys::FakeClock clock(Date::FromParts(2024, 5, 15));
  winsys::ScopedClock installed(clock);
  for (const RequestCase& c : DefinitionCases) {
    const Ref<Report> original = New<Report>();
    c.configure(*original);
    // Saving has to come before the settings are compared, because for a custom detail it stores
    // the default columns and the row total in the original.
    const std::string saved = original->SaveToXml();
    ASSERT_NE(saved.find(c.request), std::string::npos) << c.what << ": " << saved;

    const Ref<Report> loaded = New<Report>();
    // Each setting starts from a value that is not its default, so one that loading forgot to
    // reset would show up as a difference.
    SetEverySetting(*loaded);
    loaded->LoadFromXml(saved);
    // The settings and the text are compared separately: the first finds leftovers that the
    // request does not write, the second finds filters that SettingsOf does not list.
    EXPECT_EQ(SettingsOf(*loaded), SettingsOf(*original)) << c.what;
    EXPECT_EQ(loaded->SaveToXml(), saved) << c.what;
  }
}

// Loads text into a report holding every setting: it raises `number`, and
// the report is as it was.
void ExpectRefusedLeavingTheReportAsItWas(const std::string& text, int32_t number) {
  const Ref<Report> loaded = New<Report>();
  // Starting from a full report matters: with an empty one, a failed load that had already reset
  // the settings would look the same as one that touched nothing.
  SetEverySetting(*loaded);
  const std::string before = SettingsOf(*loaded);
  EXPECT_THAT([&] { loaded->LoadFromXml(text); }, RaisesError(number)) << text;
  EXPECT_EQ(SettingsOf(*loaded), before) << text;
}

// A value that names nothing (a misspelt report, a report tag in other
// case, a column no report has) raises, and the report is as it was, with
// nothing of what the definition held before the value.
TEST_F(ReportTest, ADefinitionWithAValueNamingNothingRaisesAndChangesNothing) {
  // The third text holds a valid report and a valid ReturnRows ahead of the bad column. If values
  // were applied as they are read, those two would already have replaced Journal and ActiveOnly
  // when the error is raised.
  const char* const texts[] = {
      "<X><AgingReportType>ARAgingSumary</AgingReportType></X>",
      "<X><AgingReportType>aragingsummary</AgingReportType></X>",
      ("<X><AgingReportType>ARAgingSummary</AgingReportType><ReturnRows>All</ReturnRows>"
       "<IncludeColumn>NoSuchColumn</IncludeColumn></X>"),
  };
  for (const char* text : texts) ExpectRefusedLeavingTheReportAsItWas(text, errors::InvalidEnumString.number);
}

// A definition that names no report would leave the report without one,
// which no request can be made of: it raises, and the report is as it was.
TEST_F(ReportTest, ADefinitionNamingNoReportRaisesAndChangesNothing) {
  // In the last text the value is a real report, but the tag is not a known report type, so it
  // does not count as naming one.
  const char* const texts[] = {
      "<GeneralSummaryReportQueryRq><ReportDateMacro>ThisMonth</ReportDateMacro></GeneralSummaryReportQueryRq>",
      "<X><ReportBasis>Cash</ReportBasis><IncludeColumn>Date</IncludeColumn></X>",
      "<X><NoSuchReportType>ProfitAndLossStandard</NoSuchReportType></X>",
  };
  for (const char* text : texts) ExpectRefusedLeavingTheReportAsItWas(text, errors::InvalidBaseReport.number);
}

// A request element without children clears the filters and keeps the
// rest, the column headers too.
TEST_F(ReportTest, AnEmptyDefinitionClearsTheFiltersAlone) {
  SetEverySetting(*report);
  // The expected state is built as a twin of the report with its filters cleared, so each of the
  // other settings is compared without listing it again.
  const Ref<Report> expected = New<Report>();
  SetEverySetting(*expected);
  expected->Filters()->Clear();
  // The element's name does not choose a report either: the base report must still be Journal, as
  // in the twin. The single column stays too, and the twelve defaults are not filled in.
  report->LoadFromXml("<CustomDetailReportQueryRq></CustomDetailReportQueryRq>");
  EXPECT_EQ(SettingsOf(*report), SettingsOf(*expected));
  EXPECT_EQ(report->ColumnHeaders()->Count(), 1);
}

// A definition sent as a whole request loads from the one report query of
// its message set; a request of no report query, or of two, raises 91 and
// changes nothing.
TEST_F(ReportTest, AWholeRequestLoadsItsOneReportQuery) {
  const Ref<Report> original = New<Report>();
  original->SetBaseReport(fwRptARAgingSummary);
  original->SetDateMacro(DateMacroToday);
  original->Filters()->EntityFilter()->FullNames()->Add("Harbour Estates");
  const std::string saved = original->SaveToXml();
  // Wraps the given messages in a full request envelope, which is what the product receives, as
  // opposed to the bare query element that SaveToXml returns.
  const auto request = [](const std::string& messages) {
    return "<?xml version=\"1.0\" ?><FWXML><FWXMLMsgsRq onError=\"stopOnError\">" + messages + "</FWXMLMsgsRq></FWXML>";
  };
  report->LoadFromXml(request(saved));
  EXPECT_EQ(report->SaveToXml(), saved);

  // The first text holds two report queries, so the choice would be ambiguous; the second holds a
  // query that is not for a report.
  for (const std::string& text : {request(saved + saved), request("<CustomerQueryRq></CustomerQueryRq>")})
    ExpectRefusedLeavingTheReportAsItWas(text, automation::errors::ObjectVariableNotSet);
}

// A period's dates are read by their names, in whichever order they come;
// a date left out is the zero date.
TEST_F(ReportTest, APeriodsDatesAreReadByTheirNames) {
  // The first two cases leave out one date each, and the third gives both in reverse order, which
  // a reader going by position would swap.
  const struct {
    const char* period;
    Date start;
    Date end;
  } cases[] = {
      {"<ToReportDate>2004-03-31</ToReportDate>", Date(), Date::FromParts(2004, 3, 31)},
      {"<FromReportDate>2004-01-01</FromReportDate>", Date::FromParts(2004, 1, 1), Date()},
      {"<ToReportDate>2004-03-31</ToReportDate><FromReportDate>2004-01-01</FromReportDate>",
       Date::FromParts(2004, 1, 1), Date::FromParts(2004, 3, 31)},
  };
  for (const auto& c : cases) {
    // The same report is loaded again for each case, so an omitted date must overwrite the earlier
    // one. The second case has no end date, and the 2004-03-31 left by the first must become the
    // zero date.
    report->LoadFromXml(std::string("<X><AgingReportType>ARAgingSummary</AgingReportType><ReportPeriod>") + c.period +
                        "</ReportPeriod></X>");
    EXPECT_EQ(report->StartDate(), c.start) << c.period;
    EXPECT_EQ(report->EndDate(), c.end) << c.period;
    EXPECT_EQ(report->DateMacro(), DateMacroCustom) << c.period;
  }
}

// ---- Reading a response ----

std::vector<int16_t> Depths(rptRows& rows) {
  // Collects the levels in row order, so that one comparison checks the nesting of a whole table.
  std::vector<int16_t> depths;
  for (const rptRow* row : rows.Rows()) depths.push_back(row->IndentLevel());
  return depths;
}

TEST_F(ReportTest, RefreshReadsTheTableAndNestsASummaryByItsTotals) {
  const auto processor = test_support::ScriptedProcessor::InstallInSession();
  processor->Answer(Fixture("profit-and-loss.xml"));
  report->SetBaseReport(fwRptProfitAndLossStandard);
  EXPECT_EQ(report->Refresh(), 0);

  EXPECT_EQ(report->Title(), "Profit & Loss");
  // The basis was not set by the test; it is taken from the response and replaces the report's own
  // value.
  EXPECT_EQ(report->Basis(), "Accrual");
  EXPECT_EQ(report->MaxRows(), 13);
  EXPECT_EQ(report->ColumnTitleRows(), 2);
  rptColumnHeaders& headers = *report->ColumnHeaders();
  ASSERT_EQ(headers.Count(), 2);
  // Headers read from a response do not count as chosen by the user, unlike those added by hand or
  // by a custom detail.
  EXPECT_FALSE(headers.UserSet());
  const Ref<rptColumnHeader> amount = headers.Item(Variant(2));
  EXPECT_EQ(amount->DataType(), 6);
  EXPECT_EQ(amount->Field(), fwFldAmount);
  EXPECT_EQ(amount->TitleLines(), 2);
  EXPECT_EQ(amount->TitleText(1), "Jan - Dec 24");
  EXPECT_EQ(amount->Title(), "Total");

  rptRows& rows = *report->ReportRows();
  ASSERT_EQ(rows.Count(), 13);
  const Ref<rptRow> sales = rows.Item(Variant(3));
  EXPECT_EQ(sales->RowType(), fwrptRowTypeData);
  EXPECT_EQ(sales->CollectionIndex(), 3);
  EXPECT_EQ(sales->RowDataValue(), "Sales");
  EXPECT_EQ(sales->Columns()->Item(Variant(2))->Text(), "1,234.50");
  // A column without a value still exists and reads as an empty text.
  EXPECT_EQ(rows.Item(Variant(13))->Columns()->Item(Variant(2))->Text(), "");
  // The levels are listed from row 1 to 13. Sales, the third row, stands at level 3, and the last
  // row is back at 0.
  EXPECT_EQ(Depths(rows), (std::vector<int16_t>{1, 2, 3, 2, 2, 3, 2, 1, 2, 3, 2, 1, 0}));
}

TEST_F(ReportTest, ATransactionListNestsByTheRowPath) {
  const auto processor = test_support::ScriptedProcessor::InstallInSession();
  processor->Answer(Fixture("transactions-by-date.xml"));
  report->SetBaseReport(fwRptTxnListByDate);
  report->Refresh();
  // Here the nesting follows the row path and not the totals, so the level may jump by more than
  // one, as from 1 to 3 between the first two rows.
  EXPECT_EQ(Depths(*report->ReportRows()), (std::vector<int16_t>{1, 3, 2, 2, 0, 0, 0}));
  EXPECT_EQ(report->ReportRows()->Item(Variant(7))->RowType(), 0);
  EXPECT_EQ(report->ReportRows()->Item(Variant(7))->Columns()->Count(), 1);

  const Ref<rptColumnHeader> balance = report->ColumnHeaders()->Item(Variant(2));
  EXPECT_EQ(balance->Field(), fwFldRunningBalance);
  EXPECT_EQ(balance->DataType(), 6);
  const Ref<rptColumnHeader> modified = report->ColumnHeaders()->Item(Variant(3));
  // A column of a type the library does not know is kept, with 0 for its field and data type, so
  // the positions of the other columns still match the data.
  EXPECT_EQ(modified->Field(), 0);
  EXPECT_EQ(modified->DataType(), 0);

  // The response's columns stand as the next request's, the unsupported one too.
  report->ColumnHeaders()->SetUserSet(true);
  EXPECT_THAT([&] { report->SaveToXml(); }, RaisesError(errors::InvalidEnumValue.number));
}

TEST_F(ReportTest, TheTotalRuleOnItsEdges) {
  const Ref<rptRows> rows = New<rptRows>();
  const auto add = [&](fwEnumRptRowType type, const std::string& first) {
    const Ref<rptRow> row = rows->Add();
    row->SetRowType(type);
    // An empty text leaves the row without any column, a case that IndentByTotals has to handle
    // when it looks for the first caption.
    if (!first.empty()) row->Columns()->Add()->SetText(first);
    return row;
  };
  add(fwrptRowTypeData, "Sales");
  const Ref<rptRow> bare = add(fwRptRowTypeSubTotal, "");
  const Ref<rptRow> gross = add(fwRptRowTypeSubTotal, "Gross Profit");
  add(fwRptRowTypeTotal, "Total");
  // IndentByTotals works on the finished list and writes each level into its row, so the rule can
  // be tested without a response. The data row ends at 1 and the three total rows at 0.
  IndentByTotals(rows->Rows());
  EXPECT_EQ(Depths(*rows), (std::vector<int16_t>{1, 0, 0, 0}));

  const Ref<rptRows> alone = New<rptRows>();
  alone->Add()->Columns()->Add()->SetText("gross profit");
  alone->Item(Variant(1))->SetRowType(fwRptRowTypeSubTotal);
  IndentByTotals(alone->Rows());
  // A gross profit subtotal with no row below it ends one level under the base, so code that uses
  // IndentLevel must be ready for -1.
  EXPECT_EQ(alone->Item(Variant(1))->IndentLevel(), -1);
}

TEST_F(ReportTest, RefreshAsksOnceMoreOn3151AndKeepsTheSettingCleared) {
  const auto processor = test_support::ScriptedProcessor::InstallInSession();
  const std::string refused =
      "<?xml version=\"1.0\" ?><FWXML><FWXMLMsgsRs><GeneralSummaryReportQueryRs statusCode=\"3151\" "
      "statusSeverity=\"Error\" statusMessage=\"ReturnRows &amp; this report do not go together\"/>"
      "</FWXMLMsgsRs></FWXML>";
  // Answers are used up in the order they are queued: the first request gets the refusal, and the
  // repeated one gets the table.
  processor->Answer(refused);
  processor->Answer(Fixture("profit-and-loss.xml"));
  report->SetBaseReport(fwRptProfitAndLossStandard);
  report->SetReturnRows(fwReportReturnAll);
  report->SetBasis("Cash");
  EXPECT_EQ(report->Refresh(), 0);
  const std::vector<std::string> requests = processor->Requests();
  ASSERT_EQ(requests.size(), 2u);
  // The message names ReturnRows, so that is the setting dropped before the second request. It
  // stays cleared on the report, and later requests go without it as well.
  EXPECT_NE(requests[0].find("<ReturnRows>All</ReturnRows>"), std::string::npos);
  EXPECT_EQ(requests[1].find("ReturnRows"), std::string::npos);
  EXPECT_EQ(report->ReturnRows(), 0);

  // Without ReturnRows in the message the basis goes; a second 3151 is raised.
  const std::string basisRefused =
      "<?xml version=\"1.0\" ?><FWXML><FWXMLMsgsRs><GeneralSummaryReportQueryRs statusCode=\"3151\" "
      "statusSeverity=\"Error\" statusMessage=\"No such basis\"/></FWXMLMsgsRs></FWXML>";
  // The same refusal is queued twice: the first makes Refresh drop the basis and ask again, the
  // second has no retry left and reaches the caller.
  processor->Answer(basisRefused);
  processor->Answer(basisRefused);
  // The basis is set once more because the successful refresh has just replaced it with the one in
  // the response.
  report->SetBasis("Cash");
  EXPECT_THAT([&] { report->Refresh(); }, RaisesError(3151, "Pellamor:Reports", "No such basis"));
  EXPECT_EQ(report->Basis(), "");
  // Two requests from the first Refresh and two from the second make four, so there was exactly
  // one repeat each time.
  EXPECT_EQ(processor->Requests().size(), 4u);
  // The rows of the earlier successful refresh are gone; a failed one does not leave an old table
  // behind.
  EXPECT_EQ(report->ReportRows()->Count(), 0);
}

// The status is read by the attributes' names and decoded, wherever they stand.
TEST_F(ReportTest, AStatusIsReadByNameAndRaisedAsTheProductWroteIt) {
  const auto processor = test_support::ScriptedProcessor::InstallInSession();
  // The attributes stand in the reverse of the order used in the other tests, and the message
  // holds escaped characters, so reading by position or without decoding would fail.
  processor->Answer(
      "<?xml version=\"1.0\" ?><FWXML><FWXMLMsgsRs><GeneralSummaryReportQueryRs statusMessage=\"Profit &amp; "
      "loss &lt;by class&gt; is not offered\" statusSeverity=\"Error\" statusCode=\"3250\"/></FWXMLMsgsRs></FWXML>");
  report->SetBaseReport(fwRptProfitAndLossByClass);
  EXPECT_THAT([&] { report->Refresh(); },
              RaisesError(3250, "Pellamor:Reports", "Profit & loss <by class> is not offered"));
}

// An answer that holds no report of the kind asked for is no empty report.
TEST_F(ReportTest, AnAnswerOfAnotherKindIsUnreadable) {
  const auto processor = test_support::ScriptedProcessor::InstallInSession();
  // The status reports success, so the refusal has to come from the name of the response element.
  // Without that check the caller would get a report with no rows and no error.
  processor->Answer(
      "<?xml version=\"1.0\" ?><FWXML><FWXMLMsgsRs><CustomerQueryRs statusCode=\"0\" statusSeverity=\"Info\" "
      "statusMessage=\"Status OK\"><CustomerRet><Name>Jane</Name></CustomerRet></CustomerQueryRs></FWXMLMsgsRs>"
      "</FWXML>");
  report->SetBaseReport(fwRptProfitAndLossStandard);
  EXPECT_THAT([&] { report->Refresh(); },
              RaisesError(errors::ResponseUnreadable.number, "Pellamor:Reports",
                          "The response could not be read: it answers with CustomerQueryRs, not "
                          "GeneralSummaryReportQueryRs"));
}

// A client walks the rows from 1 to MaxRows.
TEST_F(ReportTest, ANumRowsThatIsNotTheNumberOfRowsIsUnreadable) {
  // The data holds two rows, one text and one data row, whatever count is passed in, so 2 is the
  // value that fits.
  const auto answer = [](const char* numRows) {
    return std::string("<?xml version=\"1.0\" ?><FWXML><FWXMLMsgsRs><GeneralSummaryReportQueryRs statusCode=\"0\">"
                       "<ReportRet><NumRows>") +
           numRows +
           "</NumRows><ReportData><TextRow rowNumber=\"1\" value=\"Income\"/><DataRow rowNumber=\"2\">"
           "<ColData colID=\"1\" value=\"Sales\"/></DataRow></ReportData></ReportRet>"
           "</GeneralSummaryReportQueryRs></FWXMLMsgsRs></FWXML>";
  };
  const auto processor = test_support::ScriptedProcessor::InstallInSession();
  report->SetBaseReport(fwRptProfitAndLossStandard);
  // The wrong counts are a huge one, a negative one, one too high by a single row, and zero. Each
  // has to be refused before it reaches MaxRows, which a client uses as a loop limit.
  for (const char* numRows : {"2147483647", "-1", "3", "0"}) {
    SCOPED_TRACE(numRows);
    processor->Answer(answer(numRows));
    EXPECT_THAT([&] { report->Refresh(); },
                RaisesError(errors::ResponseUnreadable.number, "Pellamor:Reports",
                            "The response could not be read: its NumRows says " + std::string(numRows) +
                                ", its ReportData holds 2 rows"));
    EXPECT_EQ(report->MaxRows(), 0);
  }
  // The same report reads a matching count after four refusals, so a failed refresh leaves nothing
  // that disturbs the next.
  processor->Answer(answer("2"));
  EXPECT_EQ(report->Refresh(), 0);
  EXPECT_EQ(report->MaxRows(), 2);
  EXPECT_EQ(report->ReportRows()->Count(), 2);
}

// Totals that no text row closes, as a damaged answer holds them, nest as
// deep as they go; the depth stops at the largest an IndentLevel holds.
TEST_F(ReportTest, TotalsNestAsDeepAsTheAnswerOpensThem) {
  // More rows than 32,767, the largest value of the 16-bit level, so that the limit is reached.
  constexpr int32_t kRows = 33'000;
  const Ref<rptRows> rows = New<rptRows>();
  for (int32_t i = 0; i < kRows; ++i) {
    const Ref<rptRow> row = rows->Add();
    row->SetRowType(fwRptRowTypeSubTotal);
    row->Columns()->Add()->SetText("Total Group " + std::to_string(i));
  }
  IndentByTotals(rows->Rows());
  // Levels grow from the bottom up: the last row is at 0 and each row above it is one deeper. Row
  // 33,000 - 19,999 = 13,001 is therefore at 19,999. Row 1 would be at 32,999 and is held at
  // 32,767 instead of wrapping to a negative number.
  EXPECT_EQ(rows->Item(Variant(kRows))->IndentLevel(), 0);
  EXPECT_EQ(rows->Item(Variant(kRows - 19'999))->IndentLevel(), 19'999);
  EXPECT_EQ(rows->Item(Variant(1))->IndentLevel(), 32'767);
}

TEST_F(ReportTest, DisplayReportReadsNothingBack) {
  const auto processor = test_support::ScriptedProcessor::InstallInSession();
  // The answer carries an error status on purpose. As the product shows the report itself, Refresh
  // returns 0 without looking at it.
  processor->Answer(
      "<?xml version=\"1.0\" ?><FWXML><FWXMLMsgsRs><GeneralSummaryReportQueryRs statusCode=\"3250\" "
      "statusSeverity=\"Error\" statusMessage=\"no\"/></FWXMLMsgsRs></FWXML>");
  report->SetBaseReport(fwRptProfitAndLossStandard);
  report->SetDisplayReport(true);
  EXPECT_EQ(report->Refresh(), 0);
  EXPECT_NE(processor->Requests()[0].find("<DisplayReport>1</DisplayReport>"), std::string::npos);
}

TEST_F(ReportTest, CollectionsKeepTheirItemsAndKeys) {
  const Ref<rptRows> rows = New<rptRows>();
  const Ref<rptRow> keyed = rows->AddWithKey("Net");
  // Keys are matched without regard to case, for lookup and for duplicates alike. The refused
  // second key adds no row, so the count stays at 1.
  EXPECT_EQ(rows->Item(Variant("NET")).get(), keyed.get());
  EXPECT_THAT([&] { rows->AddWithKey("net"); }, RaisesError(automation::errors::DuplicateKey));
  EXPECT_EQ(rows->Count(), 1);
  EXPECT_EQ(keyed->Columns()->Count(), 0);
  rows->Clear();
  // The test's own reference keeps the row alive after Clear, and its columns can still be reached
  // although the collection has let it go.
  EXPECT_EQ(keyed->Columns()->Count(), 0);

  const Ref<rptColumnHeaders> headers = New<rptColumnHeaders>();
  EXPECT_EQ(headers->Add()->Field(), 0);
  // Adding a header by hand marks the whole collection as the user's choice, and Clear takes the
  // mark away again along with the headers.
  EXPECT_TRUE(headers->UserSet());
  const Ref<rptColumnHeader> header = headers->Item(Variant(1));
  EXPECT_EQ(header->TitleLines(), 0);
  EXPECT_THAT([&] { header->TitleText(1); }, RaisesError(automation::errors::SubscriptOutOfRange));
  // Setting the number of lines makes room for empty titles 1 to 3; an index beyond that still
  // raises, as does any index while there are no lines.
  header->SetTitleLines(3);
  EXPECT_EQ(header->TitleText(3), "");
  EXPECT_THAT([&] { header->TitleText(4); }, RaisesError(automation::errors::SubscriptOutOfRange));
  headers->Clear();
  EXPECT_FALSE(headers->UserSet());
}

}  // namespace
}  // namespace pellamor
