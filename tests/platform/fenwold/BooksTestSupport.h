// Shared by the tests of the books: the sample company with its year of
// postings, a fresh copy for each test, and the identities that its books
// hold with themselves and with its records, checked whenever a test asks.
#pragma once

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/fenwold/CompanyFile.h"
#include "platform/fenwold/SampleCompany.h"
#include "platform/fenwold/Values.h"
#include "tests/platform/fenwold/FenwoldTestSupport.h"

namespace pellamor::fenwold::test_support::books {

// The amount a report's row labelled label shows in its column, 0 when it
// has no such row or cell.
inline int64_t Figure(const std::string& answer, std::string_view label, int column = 2) {
  const std::string path = "//ReportData/*[ColData[@colID='1']/@value='" + std::string(label) + "']/ColData[@colID='" +
                           std::to_string(column) + "']/@value";
  return ParseAmount(Find(answer, path.c_str())).value_or(0);
}

// The sum of a report's rows whose RowData names an account of one of the types.
inline int64_t AccountsOfType(const std::string& answer, const std::string& chart, std::string_view type) {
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

// The sum of the amounts an XPath finds in an answer.
inline int64_t SumOf(const std::string& answer, const char* xpath) {
  pugi::xml_document doc;
  doc.load_string(answer.c_str());
  int64_t total = 0;
  for (const pugi::xpath_node found : doc.select_nodes(xpath))
    total += ParseAmount(found.node().child_value()).value_or(0);
  return total;
}

inline int64_t SumOfBalances(const std::string& answer, const char* retTag) {
  return SumOf(answer, (std::string("//") + retTag + "/Balance").c_str());
}

// What each customer or vendor has open, by ListID: the sum of what its
// transactions leave open, with the sign its balance reads them by.
using OpenByName = std::map<std::string, int64_t>;

// The sample company (sixty customers and the year of postings), written
// once for the test program and copied for each test, on the clock of
// StartTime(), 2024-03-14, in the fiscal year that begins on 2023-04-01.
class SampleBooksTest : public ::testing::Test {
protected:
  // A copy of the sample of that many customers (jobs among them), with or
  // without its year of journal entries.
  explicit SampleBooksTest(int customers = 60, bool postings = true) : clock_(StartTime()), scopedClock_(clock_) {
    std::filesystem::copy_file(Written(customers, postings), Path());
    processor_->OpenConnection("", "Books tests");
    ticket_ = processor_->BeginSession(Path().string(), 2);
  }

  std::filesystem::path Path() const { return folder_.Path() / "Sample.fww"; }

  std::string Send(std::string_view messages) {
    return Answers(processor_->ProcessRequest(ticket_, Request(messages, "4.0")));
  }
  // The answer of messages, which must all succeed.
  std::string SendOk(std::string_view messages) {
    const std::string answer = Send(messages);
    EXPECT_EQ(Count(answer, "//*[@statusCode!='0']"), 0) << answer;
    return answer;
  }
  // A report of the period from..to; of everything when neither is given.
  std::string Report(std::string_view kind, std::string_view type, std::string_view from = {},
                     std::string_view to = {}, std::string_view more = {}) {
    const std::string query = std::string(kind) + "ReportQueryRq";
    const std::string period =
        from.empty() && to.empty()
            ? std::string()
            : Wrapped("ReportPeriod", (from.empty() ? std::string() : Wrapped("FromReportDate", from)) +
                                          (to.empty() ? std::string() : Wrapped("ToReportDate", to)));
    return Send(Wrapped(query, Wrapped(std::string(kind) + "ReportType", type) + period + std::string(more)));
  }
  // The amount a balance sheet as of `to` shows for the account.
  int64_t BalanceOf(std::string_view account, std::string_view to = "2024-03-31") {
    return Figure(Report("GeneralSummary", "BalanceSheetStandard", {}, to), account);
  }
  // The ListID (or the TxnID) that the first Ret of an answer holds.
  static std::string IdOf(const std::string& answer) {
    const std::string txnId = Find(answer, "//TxnID");
    return txnId.empty() ? Find(answer, "//ListID") : txnId;
  }

  // What each customer and vendor has open by its transactions: invoices and
  // charges what they still owe, credit memos and payments what is left of
  // them; bills and vendor credits what they leave open.
  OpenByName OpenTransactions() {
    OpenByName open;
    const struct {
      const char* query;
      const char* nameRef;
      const char* openTag;
      int sign;
    } kinds[] = {
        {"InvoiceQueryRq", "CustomerRef", "BalanceRemaining", 1},
        {"ChargeQueryRq", "CustomerRef", "BalanceRemaining", 1},
        {"CreditMemoQueryRq", "CustomerRef", "CreditRemaining", -1},
        {"ReceivePaymentQueryRq", "CustomerRef", "UnusedPayment", -1},
        {"BillQueryRq", "VendorRef", "OpenAmount", 1},
        {"VendorCreditQueryRq", "VendorRef", "OpenAmount", -1},
    };
    for (const auto& kind : kinds) {
      pugi::xml_document doc;
      doc.load_string(Send(Wrapped(kind.query, "")).c_str());
      for (pugi::xml_node ret : doc.first_child().children())
        open[ret.child(kind.nameRef).child_value("ListID")] +=
            kind.sign * ParseAmount(ret.child_value(kind.openTag)).value_or(0);
    }
    return open;
  }
  // Each customer's and vendor's balance less what its transactions hold open:
  // what it holds besides (an opening balance, a payable from before the books).
  OpenByName BalancesBesideTransactions() {
    OpenByName beside = OpenTransactions();
    for (auto& [id, open] : beside) open = -open;
    for (const char* query : {"<CustomerQueryRq><ActiveStatus>All</ActiveStatus></CustomerQueryRq>",
                              "<VendorQueryRq><ActiveStatus>All</ActiveStatus></VendorQueryRq>"}) {
      pugi::xml_document doc;
      doc.load_string(Send(query).c_str());
      for (pugi::xml_node ret : doc.first_child().children())
        beside[ret.child_value("ListID")] += ParseAmount(ret.child_value("Balance")).value_or(0);
    }
    return beside;
  }

  // Every identity over the period from..to (on the accrual basis, and the
  // balances on the cash basis), within the fiscal year that begins on
  // 2023-04-01, and, with the names' balances, over everything up to `to`
  // (the last day of that year, when the test keeps every transaction
  // within it).
  void ExpectIdentities(std::string_view from, std::string_view to, bool withNames = false) {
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
    EXPECT_EQ(Figure(sheet, "Inventory Asset"),
              Figure(Report("GeneralSummary", "InventoryValuationSummary", from, to), "TOTAL", 4));

    // On the cash basis the books balance alike.
    const std::string cash = "<ReportBasis>Cash</ReportBasis>";
    const std::string cashTrial = Report("GeneralSummary", "TrialBalance", from, to, cash);
    EXPECT_EQ(Figure(cashTrial, "TOTAL", 2), Figure(cashTrial, "TOTAL", 3));
    const std::string cashSheet = Report("GeneralSummary", "BalanceSheetStandard", from, to, cash);
    EXPECT_EQ(Figure(cashSheet, "TOTAL ASSETS"), Figure(cashSheet, "TOTAL LIABILITIES & EQUITY"));
    EXPECT_EQ(Figure(Report("GeneralSummary", "ProfitAndLossStandard", "2023-04-01", to, cash), "Net Income"),
              Figure(cashSheet, "Net Income"));
    if (!withNames) return;
    EXPECT_EQ(receivables,
              SumOfBalances(Send("<CustomerQueryRq><ActiveStatus>All</ActiveStatus></CustomerQueryRq>"), "CustomerRet"));
    EXPECT_EQ(payables,
              SumOfBalances(Send("<VendorQueryRq><ActiveStatus>All</ActiveStatus></VendorQueryRq>"), "VendorRet"));
    EXPECT_EQ(Figure(sheet, "Undeposited Funds"),
              SumOf(Send("<ReceivePaymentToDepositQueryRq/>"), "//ReceivePaymentToDepositRet/Amount"));
  }

  // Makes the sample a file from before the product kept stock moves: it
  // posted no item's opening stock, kept its items' stock in their records
  // alone, and its names' opening balances in their records, not moving
  // them by their postings.
  // The file is opened again, as a user's older file is.
  void MakeOlder() {
    std::vector<std::pair<std::string, std::string>> items;
    pugi::xml_document answer;
    answer.load_string(Send("<ItemInventoryQueryRq><ActiveStatus>All</ActiveStatus></ItemInventoryQueryRq>"
                            "<ItemInventoryAssemblyQueryRq><ActiveStatus>All</ActiveStatus></ItemInventoryAssemblyQueryRq>")
                           .c_str());
    for (const pugi::xpath_node ret : answer.select_nodes("//ItemInventoryRet | //ItemInventoryAssemblyRet")) {
      std::ostringstream text;
      ret.node().print(text, "", pugi::format_raw);
      items.emplace_back(ret.node().child_value("ListID"), text.str());
    }
    processor_->EndSession(ticket_);
    {
      CompanyFile file(Path());
      file.Db().Execute(
          "DELETE FROM postings WHERE txn_type = 'OpeningBalance' AND txn_id IN "
          "(SELECT item_id FROM stock_moves WHERE txn_id = item_id); "
          "UPDATE postings SET name_balance = 0 WHERE txn_type = 'OpeningBalance'; "
          "DROP TABLE stock_moves; "
          "UPDATE meta SET value = '5' WHERE key = 'schema'");
      auto keep = file.Db().Prepare("UPDATE records SET ret = ?2 WHERE record_id = ?1");
      for (const auto& [listId, ret] : items) {
        keep->Reset();
        keep->Bind(1, listId).Bind(2, ret).Run();
      }
    }
    ticket_ = processor_->BeginSession(Path().string(), 2);
  }

  // The file the copies are made from, written once for each kind.
  static std::filesystem::path Written(int customers, bool postings) {
    static std::map<std::pair<int, bool>, std::unique_ptr<TemporaryFolder>> folders;
    std::unique_ptr<TemporaryFolder>& folder = folders[{customers, postings}];
    if (!folder) {
      folder = std::make_unique<TemporaryFolder>();
      SampleCompanyOptions options;
      options.customers = customers;
      options.postings = postings;
      WriteSampleCompany(folder->Path() / "Sample.fww", options);
    }
    return folder->Path() / "Sample.fww";
  }

  TemporaryFolder folder_;
  winsys::FakeClock clock_;
  winsys::ScopedClock scopedClock_;
  automation::Ref<RequestProcessor> processor_ = automation::New<RequestProcessor>();
  std::string ticket_;
};

}  // namespace pellamor::fenwold::test_support::books
