// Reports in the product: the totals it computes from the accounts and
// journal entries it holds, the period a macro names on its clock, and the
// statuses of a report it will not or cannot make.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/platform/fenwold/FenwoldTestSupport.h"

namespace pellamor::fenwold::test_support {
namespace {

// Builds report requests as XML text, sends them to the product and compares the answers with rows
// flattened into strings. Entry and Report write the requests, Send carries them, and Rows turns a
// ReportData element into lines that one vector comparison can check. The fixture posts its
// accounts and journal entries before a test body runs, so expected figures combine those postings
// with the opening balances of the known company. Changing a posted amount or date therefore
// shifts totals in several tests at once.
std::string Entry(std::string_view date, std::string_view debit, std::string_view credit, std::string_view amount) {
  // One captured amount serves both the debit and the credit line, so an entry built here balances
  // by construction.
  const auto line = [amount](const char* tag, std::string_view account) {
    return "<" + std::string(tag) + "><AccountRef><FullName>" + std::string(account) +
           "</FullName></AccountRef><Amount>" + std::string(amount) + "</Amount></" + tag + ">";
  };
  return "<JournalEntryAddRq><JournalEntryAdd><TxnDate>" + std::string(date) + "</TxnDate>" +
         line("JournalDebitLine", debit) + line("JournalCreditLine", credit) + "</JournalEntryAdd></JournalEntryAddRq>";
}

// The kind is spliced into both the request and the type element: GeneralSummary gives
// GeneralSummaryReportQueryRq around GeneralSummaryReportType. The extra elements follow the type
// in the order the caller wrote them, and nothing is escaped, so they must already be well-formed
// XML.
std::string Report(std::string_view kind, std::string_view type, std::string_view more = {}) {
  return "<" + std::string(kind) + "ReportQueryRq><" + std::string(kind) + "ReportType>" + std::string(type) + "</" +
         std::string(kind) + "ReportType>" + std::string(more) + "</" + std::string(kind) + "ReportQueryRq>";
}

// Each row as its kind and its cells' values, "|" between them.
std::vector<std::string> Rows(std::string_view answer) {
  pugi::xml_document doc;
  doc.load_buffer(answer.data(), answer.size());
  std::vector<std::string> rows;
  // Without a ReportData element the selected node is null and has no children, so the result is
  // an empty vector.
  for (pugi::xml_node row : doc.select_node("//ReportData").node().children()) {
    std::string text = row.name();
    if (row.attribute("value")) text += std::string("|") + row.attribute("value").value();
    // An empty cell still adds its bar, which keeps the columns countable: "DataRow|Accounts
    // Payable||75.25" has an empty debit and 75.25 as credit. Children other than ColData, such as
    // RowData, do not show up in the text.
    for (pugi::xml_node cell : row.children("ColData")) text += std::string("|") + cell.attribute("value").value();
    rows.push_back(text);
  }
  return rows;
}

// The known company with sales, and postings on both sides of the new year
// (the clock stands at 2024-03-14).
class ReportsTest : public KnownCompanyTest {
protected:
  ReportsTest() {
    // Sales and Opening Balance Equity are added ahead of the entries, since three of those post
    // to Sales.
    const std::string answer = Send(
        "<AccountAddRq><AccountAdd><Name>Sales</Name><AccountType>Income</AccountType></AccountAdd></AccountAddRq>"
        "<AccountAddRq><AccountAdd><Name>Opening Balance Equity</Name><AccountType>Equity</AccountType>"
        "</AccountAdd></AccountAddRq>" +
        Entry("2023-12-20", "Checking", "Sales", "50") + Entry("2024-01-15", "Checking", "Sales", "1000") +
        Entry("2024-02-10", "Wages", "Checking", "300.25") + Entry("2024-03-05", "Checking", "Sales", "200"));
    // Two accounts and four entries make six statuses. A fatal assertion cannot be used in a
    // constructor, so a failure here is recorded and the test body still runs.
    EXPECT_EQ(Count(answer, "//*[@statusCode='0']"), 6) << answer;
  }
};

TEST_F(ReportsTest, ProfitAndLossSumsTheIncomeAndExpensesOfItsPeriod) {
  const std::string answer = Send(Report("GeneralSummary", "ProfitAndLossStandard",
                                         "<ReportDateMacro>ThisYearToDate</ReportDateMacro>"
                                         "<ReportBasis>Accrual</ReportBasis>"));
  EXPECT_EQ(Find(answer, "//@statusCode"), "0") << answer;
  // The macro ends at the clock's day, not at the end of the year.
  EXPECT_EQ(Find(answer, "//ReportSubtitle"), "2024-01-01 through 2024-03-14");
  EXPECT_EQ(Find(answer, "//ReportBasis"), "Accrual");
  // The count takes in headings, subtotals and the total as well as the two account rows.
  EXPECT_EQ(Find(answer, "//NumRows"), "12");
  EXPECT_EQ(Find(answer, "//ColDesc[@colID='2']/ColType"), "Amount");
  // Sales are 1000 + 200 = 1200.00, as the 50 of December falls before the period, and 1200.00 -
  // 300.25 leaves 899.75. Cost of Goods Sold has no accounts here but keeps its heading and a zero
  // subtotal.
  EXPECT_EQ(Rows(answer), (std::vector<std::string>{
                              "TextRow|Ordinary Income/Expense", "TextRow|Income", "DataRow|Sales|1200.00",
                              "SubtotalRow|Total Income|1200.00", "TextRow|Cost of Goods Sold",
                              "SubtotalRow|Total COGS|0.00", "SubtotalRow|Gross Profit|1200.00", "TextRow|Expense",
                              "DataRow|Wages|300.25", "SubtotalRow|Total Expense|300.25",
                              "SubtotalRow|Net Ordinary Income|899.75", "TotalRow|Net Income|899.75"}));

  const std::string february = Send(Report("GeneralSummary", "ProfitAndLossStandard",
                                           "<ReportPeriod><FromReportDate>2024-02-01</FromReportDate>"
                                           "<ToReportDate>2024-02-29</ToReportDate></ReportPeriod>"));
  // February holds only the wages entry, so the net income is negative.
  EXPECT_EQ(Rows(february).back(), "TotalRow|Net Income|-300.25");
}

TEST_F(ReportsTest, TrialBalanceAndLedgerAddUpEveryPosting) {
  // Checking comes to 1500.50 + 50 + 1000 - 300.25 + 200 = 2450.25, and Opening Balance Equity to
  // 1500.50 + 250.00 - 75.25 = 1675.25. On the balance sheet below, equity is 1675.25 + 50.00 +
  // 899.75 = 2625.00, which with the 75.25 payable matches the assets of 2700.25.
  const std::string trial = Send(Report("GeneralSummary", "TrialBalance"));
  // Checking opened with 1500.50, the job owes 250.00 and the company owes
  // Ironbridge Supply 75.25, each against Opening Balance Equity; the
  // company holds no receivables or payables account, so the books keep
  // their own. The 50.00 of sales of the year before this fiscal year is
  // closed into Retained Earnings, as on the balance sheet.
  EXPECT_EQ(Rows(trial),
            (std::vector<std::string>{"DataRow|Accounts Payable||75.25", "DataRow|Accounts Receivable|250.00|",
                                      "DataRow|Checking|2450.25|", "DataRow|Opening Balance Equity||1675.25",
                                      "DataRow|Sales||1200.00", "DataRow|Wages|300.25|",
                                      "DataRow|Retained Earnings||50.00", "TotalRow|TOTAL|3000.50|3000.50"}));
  // The year before this fiscal year is closed into Retained Earnings.
  EXPECT_EQ(Rows(Send(Report("GeneralSummary", "BalanceSheetStandard"))),
            (std::vector<std::string>{"TextRow|ASSETS", "DataRow|Accounts Receivable|250.00", "DataRow|Checking|2450.25",
                                      "SubtotalRow|TOTAL ASSETS|2700.25", "TextRow|LIABILITIES & EQUITY",
                                      "TextRow|Liabilities", "DataRow|Accounts Payable|75.25",
                                      "SubtotalRow|Total Liabilities|75.25", "TextRow|Equity",
                                      "DataRow|Opening Balance Equity|1675.25", "DataRow|Retained Earnings|50.00",
                                      "DataRow|Net Income|899.75", "SubtotalRow|Total Equity|2625.00",
                                      "TotalRow|TOTAL LIABILITIES & EQUITY|2700.25"}));

  // On this clock last month is February, so accounts without a posting in it, such as Sales, get
  // no section. Debit and credit are the last two of seven cells.
  const std::string ledger = Send(Report("GeneralDetail", "GeneralLedger",
                                         "<ReportDateMacro>LastMonth</ReportDateMacro>"
                                         "<IncludeColumn>Date</IncludeColumn>"));
  // Ironbridge Supply's opening balance posts on its OpenBalanceDate, in February.
  EXPECT_EQ(Rows(ledger),
            (std::vector<std::string>{
                "TextRow|Accounts Payable", "DataRow||2024-02-01||Ironbridge Supply|Opening balance||75.25",
                "SubtotalRow|Total Accounts Payable|||||0.00|75.25", "TextRow|Checking",
                "DataRow||2024-02-10|||||300.25", "SubtotalRow|Total Checking|||||0.00|300.25",
                "TextRow|Opening Balance Equity", "DataRow||2024-02-01|||Opening balance|75.25|",
                "SubtotalRow|Total Opening Balance Equity|||||75.25|0.00", "TextRow|Wages",
                "DataRow||2024-02-10||||300.25|", "SubtotalRow|Total Wages|||||300.25|0.00"}));
  // Rows leaves RowData out, so the account that a detail row belongs to is checked separately.
  EXPECT_EQ(Find(ledger, "//DataRow/RowData/@value"), "Accounts Payable");
}

TEST_F(ReportsTest, NameListsAndAgingShowTheBalancesTheNamesHold) {
  EXPECT_EQ(Rows(Send(Report("GeneralSummary", "VendorBalanceSummary"))),
            (std::vector<std::string>{"DataRow|Ironbridge Supply|75.25", "TotalRow|TOTAL|75.25"}));
  // The cells after the name are five aging columns and their total. A data row leaves an empty
  // column blank, while the total row writes 0.00.
  EXPECT_EQ(Rows(Send(Report("Aging", "ARAgingSummary", "<ReportDateMacro>Today</ReportDateMacro>"))),
            (std::vector<std::string>{"DataRow|Acme:Harbour Job|250.00|||||250.00",
                                      "TotalRow|TOTAL|250.00|0.00|0.00|0.00|0.00|250.00"}));
}

TEST_F(ReportsTest, AReportItCannotMakeGetsAStatusNotAnEmptyAnswer) {
  // The refusal arrives as a status inside a normal answer, so Send returns here instead of
  // throwing.
  const std::string journal = Send(Report("GeneralDetail", "Journal"));
  EXPECT_EQ(Find(journal, "//@statusCode"), "3250");
  EXPECT_EQ(Count(journal, "//ReportRet"), 0);
  const std::string rows = Send(Report("GeneralSummary", "TrialBalance", "<ReturnRows>All</ReturnRows>"));
  EXPECT_EQ(Find(rows, "//@statusCode"), "3151");
  // The message has to name the element that was refused.
  EXPECT_NE(Find(rows, "//@statusMessage").find("ReturnRows"), std::string::npos);
  // A macro the product does not know makes the request unreadable.
  EXPECT_ANY_THROW(
      Send(Report("GeneralSummary", "ProfitAndLossStandard", "<ReportDateMacro>Someday</ReportDateMacro>")));
}

TEST_F(ReportsTest, ABasisSpeltOtherwiseIsRefusedNotReadAsAccrual) {
  // The loop variable is a std::string because the literals around it are joined with +, which two
  // character pointers would not allow.
  for (const std::string basis : {"Cash", "Accrual", "None"}) {
    const std::string answer =
        Send(Report("GeneralSummary", "ProfitAndLossStandard", "<ReportBasis>" + basis + "</ReportBasis>"));
    EXPECT_EQ(Find(answer, "//@statusCode"), "0") << answer;
    EXPECT_EQ(Find(answer, "//ReportBasis"), basis);
  }
  // Matching is case-sensitive, and a wrong spelling makes Send throw instead of answering with a
  // status.
  for (const std::string basis : {"cash", "CASH", "accrual"})
    EXPECT_ANY_THROW(
        Send(Report("GeneralSummary", "ProfitAndLossStandard", "<ReportBasis>" + basis + "</ReportBasis>")))
        << basis;
}

}  // namespace
}  // namespace pellamor::fenwold::test_support
