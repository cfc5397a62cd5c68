// Reports against the simulated product holding the sample company with its
// year of postings: the profit and loss whose totals match the journal
// entries it was computed from, nested by its totals, and the one more try
// that a refused setting earns.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "pellamor/core/SessionState.h"
#include "pellamor/reports/Report.h"
#include "pellamor/transactions/JournalEntries.h"
#include "pellamor/transactions/JournalEntry.h"
#include "pellamor/transactions/JournalEntryLine.h"
#include "pellamor/transactions/JournalEntryLines.h"
#include "platform/fenwold/SampleCompany.h"
#include "tests/pellamor/session/ConnectionTestSupport.h"

namespace pellamor {
namespace {

using automation::Currency;
using automation::Date;
using automation::New;
using automation::Ref;
using automation::Variant;

class ReportsAgainstProduct : public test_support::ConnectionTest {
protected:
  void SetUp() override {
    fenwold::WriteSampleCompany(CompanyFile(), {.customers = 1, .postings = true});
    connection->Connect("", "Report tests", fwOpenModeDontCare);
  }

  // The report of 2023, of the transactions of one type when one is given.
  Ref<Report> RefreshedReport(fwEnumReports code, fwEnumTxnType onlyOfType = fwEnumTxnType{}) {
    const Ref<Report> report = New<Report>();
    report->SetBaseReport(code);
    report->SetStartDate(Date::FromParts(2023, 1, 1));
    report->SetEndDate(Date::FromParts(2023, 12, 31));
    report->SetDateMacro(DateMacroCustom);
    if (onlyOfType != fwEnumTxnType{}) report->Filters()->TxnTypes()->Add(onlyOfType);
    EXPECT_EQ(report->Refresh(), 0);
    return report;
  }
};

// The amount in the last cell of the row whose first cell is label.
std::string AmountOfRow(Report& report, const std::string& label) {
  for (rptRow* row : report.ReportRows()->Rows()) {
    const std::vector<rptColumn*> cells = row->Columns()->Cells();
    if (!cells.empty() && cells.front()->Text() == label) return cells.back()->Text();
  }
  return "(no row " + label + ")";
}

TEST_F(ReportsAgainstProduct, ProfitAndLossTotalsMatchTheJournalEntries) {
  // What the journal entries say: income credited, costs debited.
  const std::set<std::string> income = {"Sales:Retail", "Sales:Wholesale", "Interest Income"};
  Currency incomeTotal, costTotal;
  const auto entries = New<JournalEntries>();
  ASSERT_GT(entries->GetAll({.IncludeLineItems = true}), 0);
  for (const Ref<JournalEntry>& entry : *entries) {
    const Ref<JournalEntryLines> lines = entry->Lines();
    for (const Ref<JournalEntryLine>& posting : *lines) {
      const bool assetSide = posting->Account() == "Checking" || posting->Account() == "Savings";
      if (!posting->IsDebit() && income.contains(posting->Account())) incomeTotal += posting->Amount();
      if (posting->IsDebit() && !assetSide) costTotal += posting->Amount();
    }
  }

  // The sample's invoices, bills and checks post too: the report is asked
  // for the journal entries alone.
  const Ref<Report> report = RefreshedReport(fwRptProfitAndLossStandard, fwTxnJournalEntry);
  EXPECT_EQ(report->Title(), "Profit & Loss");
  EXPECT_EQ(Currency::Parse(AmountOfRow(*report, "Total Income")), incomeTotal);
  EXPECT_EQ(Currency::Parse(AmountOfRow(*report, "Net Income")), incomeTotal - costTotal);
  EXPECT_EQ(report->MaxRows(), report->ReportRows()->Count());
  // Nested by the totals: an account sits below its section's heading.
  const Ref<rptRow> first = report->ReportRows()->Item(Variant(1));
  EXPECT_EQ(first->Text(), "Ordinary Income/Expense");
  EXPECT_EQ(first->IndentLevel(), 1);
  EXPECT_EQ(report->ReportRows()->Item(Variant(3))->IndentLevel(), 3);
  EXPECT_EQ(report->ReportRows()->Item(Variant(report->ReportRows()->Count()))->IndentLevel(), 0);
}

TEST_F(ReportsAgainstProduct, ARefusedReturnRowsIsDroppedAndTheReportMadeWithoutIt) {
  const Ref<Report> report = New<Report>();
  report->SetBaseReport(fwRptTrialBalance);
  report->SetReturnRows(fwReportReturnAll);
  EXPECT_EQ(report->Refresh(), 0);
  EXPECT_EQ(report->ReturnRows(), 0);
  const Ref<rptRow> total = report->ReportRows()->Item(Variant(report->ReportRows()->Count()));
  EXPECT_EQ(total->Columns()->Item(Variant(2))->Text(), total->Columns()->Item(Variant(3))->Text());

  report->SetBaseReport(fwRptJournal);
  EXPECT_THROW(report->Refresh(), automation::ComError);
}

// A saved definition keeps its basis as it was written; the product takes
// no other spelling than its own, so it makes no accrual report for it to
// be read as one on the cash basis.
TEST_F(ReportsAgainstProduct, ABasisLoadedInAnotherCaseIsRefusedNotAnsweredOnTheAccrualBasis) {
  for (const std::string basis : {"cash", "CASH"}) {
    const Ref<Report> report = New<Report>();
    report->LoadFromXml(
        "<GeneralSummaryReportQueryRq><GeneralSummaryReportType>ProfitAndLossStandard</GeneralSummaryReportType>"
        "<ReportBasis>" +
        basis + "</ReportBasis></GeneralSummaryReportQueryRq>");
    EXPECT_THROW(report->Refresh(), automation::ComError) << basis;
    EXPECT_EQ(report->Basis(), basis);
    EXPECT_EQ(report->ReportRows()->Count(), 0);
  }
}

}  // namespace
}  // namespace pellamor
