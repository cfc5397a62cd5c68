// The sample company's books agree with themselves and with its records, for
// its whole year and for a month inside it: the trial balance balances, the
// balance sheet balances, the profit and loss and the balance sheet show one
// net income, and what receivables and payables hold is what the names owe
// and are owed, by every report that shows it and by the names themselves.
#include <gtest/gtest.h>

#include <string>

#include "platform/fenwold/SampleCompany.h"
#include "platform/fenwold/Values.h"
#include "tests/platform/fenwold/FenwoldTestSupport.h"

namespace pellamor::fenwold::test_support::books {
namespace {

// The amount a report's row labelled label shows in its column, 0 when it
// has no such row or cell.
int64_t Figure(const std::string& answer, std::string_view label, int column = 2) {
  const std::string path = "//ReportData/*[ColData[@colID='1']/@value='" + std::string(label) + "']/ColData[@colID='" +
                           std::to_string(column) + "']/@value";
  return ParseAmount(Find(answer, path.c_str())).value_or(0);
}

// The sum of a report's rows whose RowData names an account of one of the types.
int64_t AccountsOfType(const std::string& answer, const std::string& chart, std::string_view type) {
  pugi::xml_document report;
  report.load_string(answer.c_str());
  pugi::xml_document accounts;
  accounts.load_string(chart.c_str());
  int64_t total = 0;
  for (const pugi::xpath_node row : report.select_nodes("//DataRow[RowData/@rowType='account']")) {
    const std::string name = row.node().child("RowData").attribute("value").value();
    const std::string path = "//AccountRet[FullName=\"" + name + "\"]/AccountType";
    const std::string kind = accounts.select_node(path.c_str()).node().child_value();
    const bool system = kind.empty() && name == (type == "AccountsReceivable" ? "Accounts Receivable" : "Accounts Payable");
    if (kind == type || system)
      total += ParseAmount(row.node().select_node("ColData[@colID='2']/@value").attribute().value()).value_or(0);
  }
  return total;
}

int64_t SumOfBalances(const std::string& answer, const char* retTag) {
  pugi::xml_document doc;
  doc.load_string(answer.c_str());
  int64_t total = 0;
  for (const pugi::xpath_node ret : doc.select_nodes((std::string("//") + retTag).c_str()))
    total += ParseAmount(ret.node().child_value("Balance")).value_or(0);
  return total;
}

class BooksIdentitiesTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    folder_ = new TemporaryFolder;
    SampleCompanyOptions options;
    options.customers = 60;
    options.postings = true;
    WriteSampleCompany(Path(), options);
  }
  static void TearDownTestSuite() {
    delete folder_;
    folder_ = nullptr;
  }
  static std::filesystem::path Path() { return folder_->Path() / "Sample.fww"; }

  BooksIdentitiesTest() {
    processor_->OpenConnection("", "Books tests");
    ticket_ = processor_->BeginSession(Path().string(), 2);
  }

  std::string Send(std::string_view messages) {
    return Answers(processor_->ProcessRequest(ticket_, Request(messages, "4.0")));
  }
  // A report of the period from..to; of everything when neither is given.
  std::string Report(std::string_view kind, std::string_view type, std::string_view from = {},
                     std::string_view to = {}) {
    const std::string query = std::string(kind) + "ReportQueryRq";
    const std::string period =
        from.empty() ? std::string()
                     : Wrapped("ReportPeriod", Wrapped("FromReportDate", from) + Wrapped("ToReportDate", to));
    return Send(Wrapped(query, Wrapped(std::string(kind) + "ReportType", type) + period));
  }

  // Holds every identity over the period from..to, within the fiscal year
  // that begins on 2023-04-01 (the sample's year begins in April).
  void ExpectIdentities(std::string_view from, std::string_view to) {
    SCOPED_TRACE(std::string(from) + " to " + std::string(to));
    const std::string trial = Report("GeneralSummary", "TrialBalance", from, to);
    EXPECT_NE(Figure(trial, "TOTAL", 2), 0);
    EXPECT_EQ(Figure(trial, "TOTAL", 2), Figure(trial, "TOTAL", 3));

    const std::string sheet = Report("GeneralSummary", "BalanceSheetStandard", from, to);
    EXPECT_EQ(Figure(sheet, "TOTAL ASSETS"), Figure(sheet, "TOTAL LIABILITIES & EQUITY"));
    const std::string profit = Report("GeneralSummary", "ProfitAndLossStandard", "2023-04-01", to);
    EXPECT_EQ(Figure(profit, "Net Income"), Figure(sheet, "Net Income"));

    const std::string chart = Send("<AccountQueryRq><ActiveStatus>All</ActiveStatus></AccountQueryRq>");
    const int64_t receivables = AccountsOfType(sheet, chart, "AccountsReceivable");
    EXPECT_NE(receivables, 0);
    EXPECT_EQ(receivables, Figure(Report("GeneralSummary", "CustomerBalanceSummary", from, to), "TOTAL"));
    EXPECT_EQ(receivables, Figure(Report("Aging", "ARAgingSummary", from, to), "TOTAL", 7));
    const int64_t payables = AccountsOfType(sheet, chart, "AccountsPayable");
    EXPECT_NE(payables, 0);
    EXPECT_EQ(payables, Figure(Report("GeneralSummary", "VendorBalanceSummary", from, to), "TOTAL"));
  }

  static TemporaryFolder* folder_;
  automation::Ref<RequestProcessor> processor_ = automation::New<RequestProcessor>();
  std::string ticket_;
};

TemporaryFolder* BooksIdentitiesTest::folder_ = nullptr;

TEST_F(BooksIdentitiesTest, HoldForTheWholeYearAndForAMonth) {
  EXPECT_EQ(Find(Send("<CompanyQueryRq/>"), "//FirstMonthFiscalYear"), "April");
  ExpectIdentities("2023-01-01", "2023-12-31");
  ExpectIdentities("2023-06-01", "2023-06-30");
}

// In the end, what the books hold on receivables and payables is what the
// customers and vendors hold as their balances, inactive ones included.
TEST_F(BooksIdentitiesTest, TheNamesBalancesAreWhatTheBooksHold) {
  const std::string chart = Send("<AccountQueryRq><ActiveStatus>All</ActiveStatus></AccountQueryRq>");
  const std::string sheet = Report("GeneralSummary", "BalanceSheetStandard");
  const std::string customers = Send("<CustomerQueryRq><ActiveStatus>All</ActiveStatus></CustomerQueryRq>");
  const std::string vendors = Send("<VendorQueryRq><ActiveStatus>All</ActiveStatus></VendorQueryRq>");
  EXPECT_EQ(AccountsOfType(sheet, chart, "AccountsReceivable"), SumOfBalances(customers, "CustomerRet"));
  EXPECT_EQ(AccountsOfType(sheet, chart, "AccountsPayable"), SumOfBalances(vendors, "VendorRet"));
}

}  // namespace
}  // namespace pellamor::fenwold::test_support::books
