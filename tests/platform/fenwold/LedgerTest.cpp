// The product's books: every kind of transaction posts, the reports sum the
// postings (filtered as asked, or refused), the names' balances follow them,
// open transactions age from their due dates, and a transaction that another
// is applied to stays.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fenwold/Values.h"
#include "platform/processor/Statuses.h"
#include "tests/platform/fenwold/FenwoldTestSupport.h"

namespace pellamor::fenwold::test_support::ledger {
namespace {

std::string Add(std::string_view type, std::string_view content) {
  return Wrapped(std::string(type) + "AddRq", Wrapped(std::string(type) + "Add", content));
}

std::string Report(std::string_view kind, std::string_view type, std::string_view more = {}) {
  const std::string query = std::string(kind) + "ReportQueryRq";
  return Wrapped(query, Wrapped(std::string(kind) + "ReportType", type) + std::string(more));
}

std::string Period(std::string_view from, std::string_view to) {
  return Wrapped("ReportPeriod", Wrapped("FromReportDate", from) + Wrapped("ToReportDate", to));
}

// The amount a report's row labelled label shows in its column, empty when
// it has no such row.
std::string Cell(const std::string& answer, std::string_view label, int column = 2) {
  const std::string path = "//ReportData/*[ColData[@colID='1']/@value='" + std::string(label) + "']/ColData[@colID='" +
                           std::to_string(column) + "']/@value";
  return Find(answer, path.c_str());
}

std::string TxnIdOf(const std::string& answer) { return FirstRet(answer).document_element().child_value("TxnID"); }

// The sales company with an income account Sales that the service Labour
// (at 250.00) is sold to, an expense account Supplies, a bank account, a
// payables account and a customer that owes what it is billed for.
class LedgerTest : public SalesCompanyTest {
protected:
  LedgerTest() {
    const std::string answers = Send(
        "<AccountAddRq><AccountAdd><Name>Sales</Name><AccountType>Income</AccountType></AccountAdd></AccountAddRq>"
        "<AccountAddRq><AccountAdd><Name>Supplies</Name><AccountType>Expense</AccountType></AccountAdd>"
        "</AccountAddRq>"
        "<AccountAddRq><AccountAdd><Name>Payables</Name><AccountType>AccountsPayable</AccountType>"
        "</AccountAdd></AccountAddRq>"
        "<ItemServiceAddRq><ItemServiceAdd><Name>Labour</Name><SalesOrPurchase><Price>250</Price>" +
        Named("AccountRef", "Sales") + "</SalesOrPurchase></ItemServiceAdd></ItemServiceAddRq>");
    EXPECT_EQ(Count(answers, "//*[@statusCode='0']"), 4) << answers;
  }

  std::string Invoice(std::string_view customer, std::string_view date, std::string_view quantity,
                      std::string_view more = {}) {
    return TxnIdOf(Send(Add("Invoice", Named("CustomerRef", customer) + Wrapped("TxnDate", date) + std::string(more) +
                                           Wrapped("InvoiceLineAdd", Named("ItemRef", "Labour") +
                                                                         Wrapped("Quantity", quantity)))));
  }

  std::string Bill(std::string_view date, std::string_view amount) {
    return TxnIdOf(Send(Add("Bill", Named("VendorRef", "Ironbridge Supply") + Wrapped("TxnDate", date) +
                                        Wrapped("ExpenseLineAdd", Named("AccountRef", "Supplies") +
                                                                      Wrapped("Amount", amount)))));
  }

  std::string Payment(std::string_view invoice, std::string_view amount, std::string_view more = {}) {
    return TxnIdOf(Send(Add("ReceivePayment", Named("CustomerRef", "Acme") + "<TxnDate>2024-03-12</TxnDate>" +
                                                  Wrapped("TotalAmount", amount) + std::string(more) +
                                                  Wrapped("AppliedToTxnAdd", Wrapped("TxnID", invoice) +
                                                                                 Wrapped("PaymentAmount", amount)))));
  }

  std::string Balance(std::string_view customer) {
    return Find(Send(Wrapped("CustomerQueryRq", Wrapped("FullName", customer))), "//CustomerRet/Balance");
  }
};

TEST_F(LedgerTest, InvoicesChargesAndBillsReachTheProfitAndLossAndTheBalanceSheet) {
  const std::string charged = Send(Add("Charge", Named("CustomerRef", "Acme") + "<TxnDate>2024-03-05</TxnDate>" +
                                                     Named("ItemRef", "Labour") + "<Amount>250</Amount>"));
  EXPECT_EQ(Find(charged, "//@statusCode"), "0") << charged;
  Invoice("Acme", "2024-03-06", "2");
  Bill("2024-03-07", "120");

  const std::string month = Send(Report("GeneralSummary", "ProfitAndLossStandard", Period("2024-03-01", "2024-03-31")));
  EXPECT_EQ(Cell(month, "Sales"), "750.00");
  EXPECT_EQ(Cell(month, "Supplies"), "120.00");
  EXPECT_EQ(Cell(month, "Net Income"), "630.00");

  const std::string sheet = Send(Report("GeneralSummary", "BalanceSheetStandard", Period("2024-01-01", "2024-03-31")));
  EXPECT_EQ(Cell(sheet, "Receivables"), "750.00");
  EXPECT_EQ(Cell(sheet, "Payables"), "120.00");
  EXPECT_EQ(Cell(sheet, "TOTAL ASSETS"), Cell(sheet, "TOTAL LIABILITIES & EQUITY"));
  const std::string trial = Send(Report("GeneralSummary", "TrialBalance"));
  EXPECT_EQ(Cell(trial, "TOTAL", 2), Cell(trial, "TOTAL", 3)) << trial;
}

// An invoice raises its customer's balance as a charge does; the customer
// reports count inactive customers too, and agree with the books.
TEST_F(LedgerTest, NamesBalancesFollowThePostingsInactiveNamesIncluded) {
  Invoice("Acme", "2024-03-06", "1");
  Invoice("Bolt &amp; Nut", "2024-03-06", "2");
  EXPECT_EQ(Balance("Acme"), "250.00");
  EXPECT_EQ(Balance("Bolt &amp; Nut"), "500.00");

  const std::string summary = Send(Report("GeneralSummary", "CustomerBalanceSummary"));
  EXPECT_EQ(Cell(summary, "Bolt & Nut"), "500.00");
  EXPECT_EQ(Cell(summary, "TOTAL"), "1000.00") << "with the 250.00 the job opened with";
  const std::string aging = Send(Report("Aging", "ARAgingSummary"));
  EXPECT_EQ(Cell(aging, "TOTAL", 7), "1000.00");
  const std::string sheet = Send(Report("GeneralSummary", "BalanceSheetStandard"));
  EXPECT_EQ(Cell(sheet, "Accounts Receivable"), "250.00") << "the job's opening balance, before Receivables was made";
  EXPECT_EQ(Cell(sheet, "Receivables"), "750.00");
}

// Each open transaction ages from its own due date, whatever else its
// customer owes; what a payment applies comes off the transaction it pays.
TEST_F(LedgerTest, AgingAgesEachOpenTransactionByItsDueDate) {
  const std::string old = Invoice("Acme", "2023-08-01", "2", "<DueDate>2023-08-31</DueDate>");
  Invoice("Acme", "2024-03-01", "1", "<DueDate>2024-03-31</DueDate>");
  Invoice("Zebra Café", "2024-01-20", "1", "<DueDate>2024-02-04</DueDate>");
  Payment(old, "100");
  const std::string aging = Send(Report("Aging", "ARAgingSummary", "<ReportDateMacro>Today</ReportDateMacro>"));
  EXPECT_EQ(Cell(aging, "Acme", 2), "250.00");
  EXPECT_EQ(Cell(aging, "Acme", 6), "400.00");
  EXPECT_EQ(Cell(aging, "Zebra Café", 4), "250.00");
  EXPECT_EQ(Cell(aging, "Acme", 7), "650.00");
  EXPECT_EQ(Cell(aging, "TOTAL", 7), "1150.00");
  // Zebra Café's invoice is 25 days overdue at the end of February, 39 today.
  const std::string february = Period("2024-02-01", "2024-02-29");
  EXPECT_EQ(Cell(Send(Report("Aging", "ARAgingSummary", february)), "Zebra Café", 3), "250.00");
  EXPECT_EQ(Cell(Send(Report("Aging", "ARAgingSummary", february + "<ReportAgingAsOf>Today</ReportAgingAsOf>")),
                 "Zebra Café", 4),
            "250.00");
}

// A report narrows its postings by the filters it is given, and refuses one
// it cannot honour rather than answer unfiltered.
TEST_F(LedgerTest, ReportsHonourTheirFiltersOrRefuseThem) {
  Invoice("Acme", "2024-03-06", "1");
  Invoice("Zebra Café", "2024-03-06", "2");
  Bill("2024-03-07", "120");
  const std::string march = Period("2024-03-01", "2024-03-31");
  const struct {
    std::string filter;
    std::string sales;
    std::string supplies;
  } cases[] = {
      {"", "750.00", "120.00"},
      {Wrapped("ReportAccountFilter", Wrapped("FullName", "Sales")), "750.00", ""},
      {Wrapped("ReportAccountFilter", Wrapped("AccountTypeFilter", "Expense")), "", "120.00"},
      {Wrapped("ReportEntityFilter", Wrapped("FullName", "Zebra Café")), "500.00", ""},
      {Wrapped("ReportEntityFilter", Wrapped("EntityTypeFilter", "Vendor")), "", "120.00"},
      {Wrapped("ReportTxnTypeFilter", Wrapped("TxnTypeFilter", "Bill")), "", "120.00"},
      {Wrapped("ReportPostingStatusFilter", "NonPosting"), "", ""},
  };
  for (const auto& c : cases) {
    const std::string answer = Send(Report("GeneralSummary", "ProfitAndLossStandard", march + c.filter));
    EXPECT_EQ(Find(answer, "//@statusCode"), "0") << c.filter;
    EXPECT_EQ(Cell(answer, "Sales"), c.sales) << c.filter;
    EXPECT_EQ(Cell(answer, "Supplies"), c.supplies) << c.filter;
  }
  // A filter or a setting it cannot honour, and a filter naming what the
  // company does not hold, fail the report: no report is answered.
  const struct {
    std::string refused;
    int32_t status;
  } refusals[] = {
      {Wrapped("ReportItemFilter", Wrapped("FullName", "Labour")), status::ReportCannotBeMade},
      {Wrapped("ReportModifiedDateRangeFilter", Wrapped("FromReportModifiedDate", "2024-03-01")),
       status::ReportCannotBeMade},
      {Wrapped("ReportAccountFilter", Wrapped("AccountTypeFilter", "NonPosting")), status::ReportCannotBeMade},
      {"<SummarizeColumnsBy>Month</SummarizeColumnsBy>", status::ReportCannotBeMade},
      {"<IncludeSubcolumns>true</IncludeSubcolumns>", status::ReportCannotBeMade},
      {Wrapped("ReportAccountFilter", Wrapped("FullName", "Nowhere")), status::InvalidReference},
      {Wrapped("ReportAccountFilter", Wrapped("ListID", "80000999-1710408413")), status::InvalidReference},
      {Wrapped("ReportEntityFilter", Wrapped("FullName", "Nobody")), status::InvalidReference},
      {Wrapped("ReportEntityFilter", Wrapped("ListID", "80000001-1710408413")), status::InvalidReference},
      {Wrapped("ReportClassFilter", Wrapped("FullName", "Wholesale")), status::InvalidReference},
      {Wrapped("ReportTxnTypeFilter", Wrapped("TxnTypeFilter", "Teleport")), status::InvalidReference},
  };
  for (const auto& c : refusals) {
    const std::string answer = Send(Report("GeneralSummary", "ProfitAndLossStandard", march + c.refused));
    EXPECT_EQ(Find(answer, "//@statusCode"), std::to_string(c.status)) << c.refused;
    EXPECT_EQ(Count(answer, "//ReportRet"), 0) << c.refused;
  }
  const std::string retail = Wrapped("ReportClassFilter", Wrapped("FullName", "Retail"));
  EXPECT_EQ(Find(Send(Report("GeneralSummary", "ProfitAndLossStandard",
                             march + "<ReportBasis>Accrual</ReportBasis><SummarizeColumnsBy>TotalOnly</SummarizeColumnsBy>" +
                                 retail)),
                 "//@statusCode"),
            "0");
  // Receivables and payables stand for whole transactions, whose lines may
  // be of several classes: the balances of one class would not balance.
  for (const char* type : {"TrialBalance", "BalanceSheetStandard"}) {
    const std::string answer = Send(Report("GeneralSummary", type, march + retail));
    EXPECT_EQ(Find(answer, "//@statusCode"), std::to_string(status::ReportCannotBeMade)) << type;
    EXPECT_EQ(Find(answer, "//@statusMessage").find("ReturnRows"), std::string::npos) << "nothing a retry without ReturnRows would mend";
    EXPECT_EQ(Count(answer, "//ReportRet"), 0) << type;
  }
}

// On the cash basis the profit and loss counts income and expense when they
// are paid: an invoice's or a bill's as payments settle it, each payment its
// share on its day; a sales receipt's and a check's on their own day.
TEST_F(LedgerTest, TheProfitAndLossOnTheCashBasisCountsWhatWasPaid) {
  const std::string paidInPart = Invoice("Acme", "2024-03-06", "2");  // 500.00
  Invoice("Zebra Café", "2024-03-06", "1");                            // 250.00, never paid
  const std::string february = Invoice("Acme", "2024-02-10", "1");    // 250.00, paid in March
  Payment(paidInPart, "200");
  Payment(february, "250");
  const std::string bill = Bill("2024-03-07", "120");
  const auto sent = [&](const std::string& add) { return Find(Send(add), "//@statusCode"); };
  EXPECT_EQ(sent(Add("BillPaymentCheck", Named("PayeeEntityRef", "Ironbridge Supply") + "<TxnDate>2024-03-15</TxnDate>" +
                                             Named("BankAccountRef", "Checking") +
                                             Wrapped("AppliedToTxnAdd", Wrapped("TxnID", bill) +
                                                                            "<PaymentAmount>90.00</PaymentAmount>"))),
            "0");
  EXPECT_EQ(sent(Add("SalesReceipt", Named("CustomerRef", "Acme") + "<TxnDate>2024-03-20</TxnDate>" +
                                         Wrapped("SalesReceiptLineAdd", Named("ItemRef", "Labour") + "<Quantity>1</Quantity>"))),
            "0");
  EXPECT_EQ(sent(Add("Check", Named("AccountRef", "Checking") + Named("PayeeEntityRef", "Ironbridge Supply") +
                                  "<TxnDate>2024-03-20</TxnDate>" +
                                  Wrapped("ExpenseLineAdd", Named("AccountRef", "Supplies") + "<Amount>30.00</Amount>"))),
            "0");

  const std::string march = Period("2024-03-01", "2024-03-31");
  const struct {
    std::string basis, sales, supplies, net;
  } cases[] = {
      // 500 + 250 invoiced, 250 received; 120 billed, 30 by check.
      {"Accrual", "1000.00", "150.00", "850.00"},
      // 200 of the first invoice, the 250 of February's, the receipt's 250; 90 of the bill, the check's 30.
      {"Cash", "700.00", "120.00", "580.00"},
  };
  for (const auto& c : cases) {
    const std::string answer =
        Send(Report("GeneralSummary", "ProfitAndLossStandard", march + Wrapped("ReportBasis", c.basis)));
    EXPECT_EQ(Cell(answer, "Sales"), c.sales) << c.basis;
    EXPECT_EQ(Cell(answer, "Supplies"), c.supplies) << c.basis;
    EXPECT_EQ(Cell(answer, "Net Income"), c.net) << c.basis;
    EXPECT_EQ(Find(answer, "//ReportBasis"), c.basis);
  }
  // The books on the cash basis balance too, and hold no receivables or
  // payables of what was invoiced or billed: every invoice and bill here was
  // paid in full or in part, or not at all, and what was paid left them.
  // What the job opened with is owed from before the books, on either basis.
  const std::string cash = Period("2024-01-01", "2024-03-31") + "<ReportBasis>Cash</ReportBasis>";
  const std::string trial = Send(Report("GeneralSummary", "TrialBalance", cash));
  EXPECT_EQ(Cell(trial, "TOTAL", 2), Cell(trial, "TOTAL", 3)) << trial;
  const std::string sheet = Send(Report("GeneralSummary", "BalanceSheetStandard", cash));
  EXPECT_EQ(Cell(sheet, "TOTAL ASSETS"), Cell(sheet, "TOTAL LIABILITIES & EQUITY")) << sheet;
  EXPECT_EQ(Cell(sheet, "Receivables"), "0.00");
  EXPECT_EQ(Cell(sheet, "Payables"), "0.00");
  EXPECT_EQ(Cell(Send(Report("GeneralSummary", "CustomerBalanceSummary", cash)), "TOTAL"), "250.00");
}

// Money moves on its day on either basis, whatever it moves against: a
// journal entry, a deposit line, a check's and a card charge's expense lines
// on receivables or payables. A bank or card account reads the same on both
// bases, and the books on the cash basis balance.
TEST_F(LedgerTest, OnTheCashBasisMoneyReadsAsItMovedWhateverItMovedAgainst) {
  const std::string acme = Named("EntityRef", "Acme");
  const std::string supplier = Named("PayeeEntityRef", "Ironbridge Supply");
  const auto line = [](std::string_view tag, std::string_view account, std::string_view more = {}) {
    return Wrapped(tag, Named("AccountRef", account) + "<Amount>40.00</Amount>" + std::string(more));
  };
  const std::string added[] = {
      Add("Account", "<Name>Card</Name><AccountType>CreditCard</AccountType>"),
      Add("JournalEntry", "<TxnDate>2024-03-02</TxnDate>" + line("JournalDebitLine", "Checking") +
                              line("JournalCreditLine", "Receivables", acme)),
      Add("Deposit", "<TxnDate>2024-03-03</TxnDate>" + Named("DepositToAccountRef", "Checking") +
                         line("DepositLineAdd", "Receivables", acme)),
      Add("Check", Named("AccountRef", "Checking") + supplier + "<TxnDate>2024-03-04</TxnDate>" +
                       line("ExpenseLineAdd", "Payables")),
      Add("CreditCardCharge", Named("AccountRef", "Card") + supplier + "<TxnDate>2024-03-05</TxnDate>" +
                                  line("ExpenseLineAdd", "Payables")),
  };
  for (const std::string& add : added) EXPECT_EQ(Find(Send(add), "//@statusCode"), "0") << add;

  const std::string year = Period("2024-01-01", "2024-03-31");
  const std::string accrual = Send(Report("GeneralSummary", "BalanceSheetStandard", year));
  const std::string cash = Send(Report("GeneralSummary", "BalanceSheetStandard", year + "<ReportBasis>Cash</ReportBasis>"));
  EXPECT_EQ(Cell(accrual, "Card"), "40.00");
  for (const char* account : {"Checking", "Card"}) EXPECT_EQ(Cell(cash, account), Cell(accrual, account)) << account;
  EXPECT_EQ(Cell(cash, "TOTAL ASSETS"), Cell(cash, "TOTAL LIABILITIES & EQUITY")) << cash;
  const std::string trial =
      Send(Report("GeneralSummary", "TrialBalance", year + "<ReportBasis>Cash</ReportBasis>"));
  EXPECT_EQ(Cell(trial, "TOTAL", 2), Cell(trial, "TOTAL", 3)) << trial;
}

// An opening balance is owed from before the books: on the cash basis too a
// customer owes it and a vendor is owed it, until it is paid.
TEST_F(LedgerTest, OnTheCashBasisAnOpeningBalanceIsOwedUntilPaid) {
  const std::string opened = "<OpenBalance>500.00</OpenBalance><OpenBalanceDate>2024-01-05</OpenBalanceDate>";
  EXPECT_EQ(Find(Send(Add("Customer", "<Name>Quarry</Name>" + opened)), "//@statusCode"), "0");
  EXPECT_EQ(Find(Send(Add("Vendor", "<Name>Mill</Name>" + opened)), "//@statusCode"), "0");
  const auto owed = [&](const char* report, const char* name, const char* basis) {
    return Cell(Send(Report("GeneralSummary", report, Wrapped("ReportBasis", basis))), name);
  };
  for (const char* basis : {"Accrual", "Cash"}) {
    EXPECT_EQ(owed("CustomerBalanceSummary", "Quarry", basis), "500.00") << basis;
    EXPECT_EQ(owed("VendorBalanceSummary", "Mill", basis), "500.00") << basis;
  }
  const std::string paid[] = {
      Add("ReceivePayment", Named("CustomerRef", "Quarry") + "<TxnDate>2024-03-12</TxnDate><TotalAmount>500.00</TotalAmount>"),
      Add("Check", Named("AccountRef", "Checking") + Named("PayeeEntityRef", "Mill") + "<TxnDate>2024-03-12</TxnDate>" +
                       Wrapped("ExpenseLineAdd", Named("AccountRef", "Payables") + "<Amount>500.00</Amount>")),
  };
  for (const std::string& add : paid) EXPECT_EQ(Find(Send(add), "//@statusCode"), "0") << add;
  for (const char* basis : {"Accrual", "Cash"}) {
    EXPECT_EQ(owed("CustomerBalanceSummary", "Quarry", basis), "0.00") << basis;
    EXPECT_EQ(owed("VendorBalanceSummary", "Mill", basis), "0.00") << basis;
  }
}

// An amount that would take an account's balance beyond what the product
// stores is refused where it enters. Balances each within it may still add
// up beyond it in a report, which then fails rather than show a wrapped total.
TEST_F(LedgerTest, BalancesAndReportSumsStayWithinWhatTheProductStores) {
  const std::string huge = "<Amount>900000000000000</Amount>";
  const auto opened = [&](const char* name) {
    return Find(Send(Add("Customer", Wrapped("Name", name) + "<OpenBalance>900000000000000</OpenBalance>")),
                "//@statusCode");
  };
  EXPECT_EQ(opened("Ocean"), "0");
  EXPECT_EQ(opened("Liner"), std::to_string(status::AmountOutOfRange)) << "receivables would hold 1800 trillion";
  EXPECT_EQ(Count(Send("<CustomerQueryRq><FullName>Liner</FullName></CustomerQueryRq>"), "//CustomerRet"), 0);

  Send(Add("Account", "<Name>Fees</Name><AccountType>Income</AccountType>"));
  for (const auto& [debit, credit] : {std::pair{"Checking", "Sales"}, {"Wages", "Fees"}})
    EXPECT_EQ(Find(Send(Add("JournalEntry", Wrapped("JournalDebitLine", Named("AccountRef", debit) + huge) +
                                                 Wrapped("JournalCreditLine", Named("AccountRef", credit) + huge))),
                   "//@statusCode"),
              "0");
  for (const char* type : {"TrialBalance", "ProfitAndLossStandard", "BalanceSheetStandard"}) {
    const std::string answer = Send(Report("GeneralSummary", type));
    EXPECT_EQ(Find(answer, "//@statusCode"), std::to_string(status::AmountOutOfRange)) << type;
    EXPECT_EQ(Count(answer, "//ReportRet"), 0) << type;
  }
}

// A payment comes off the receivables or payables account its invoice or
// bill is kept on, whichever account is the company's first of the kind.
TEST_F(LedgerTest, APaymentComesOffTheAccountItsInvoiceOrBillIsKeptOn) {
  const auto sendOk = [this](const std::string& messages) {
    const std::string answer = Send(messages);
    EXPECT_EQ(Count(answer, "//*[@statusCode!='0']"), 0) << answer;
    return answer;
  };
  sendOk(Add("Account", "<Name>Trade Receivables</Name><AccountType>AccountsReceivable</AccountType>") +
         Add("Account", "<Name>Trade Payables</Name><AccountType>AccountsPayable</AccountType>"));
  const std::string invoice = Invoice("Acme", "2024-03-06", "1", Named("ARAccountRef", "Trade Receivables"));
  Payment(invoice, "250");
  const std::string bill =
      TxnIdOf(sendOk(Add("Bill", Named("VendorRef", "Ironbridge Supply") + Named("APAccountRef", "Trade Payables") +
                                     "<TxnDate>2024-03-07</TxnDate>" +
                                     Wrapped("ExpenseLineAdd", Named("AccountRef", "Supplies") + "<Amount>120</Amount>"))));
  sendOk(Add("BillPaymentCheck", Named("PayeeEntityRef", "Ironbridge Supply") + Named("BankAccountRef", "Checking") +
                                     Wrapped("AppliedToTxnAdd", Wrapped("TxnID", bill) + Wrapped("PaymentAmount", "120"))));

  const std::string trial = Send(Report("GeneralSummary", "TrialBalance"));
  for (const char* account : {"Trade Receivables", "Trade Payables", "Receivables", "Payables"})
    for (const int column : {2, 3}) EXPECT_EQ(ParseAmount(Cell(trial, account, column)).value_or(0), 0) << account;
  EXPECT_EQ(Balance("Acme"), "0.00");
}

// An invoice a payment pays, a bill a payment settles and a payment a deposit
// takes cannot be deleted or voided: the other would be applied to nothing.
// Once the other is gone, they can.
TEST_F(LedgerTest, ATransactionSomethingIsAppliedToCannotBeDeletedOrVoided) {
  const std::string invoice = Invoice("Acme", "2024-03-06", "1");
  const std::string payment = Payment(invoice, "250");
  const std::string bill = Bill("2024-03-07", "120");
  const std::string billPayment =
      TxnIdOf(Send(Add("BillPaymentCheck", Named("PayeeEntityRef", "Ironbridge Supply") + Named("BankAccountRef", "Checking") +
                                               Wrapped("AppliedToTxnAdd", Wrapped("TxnID", bill) +
                                                                              Wrapped("PaymentAmount", "120")))));
  const std::string deposit =
      TxnIdOf(Send(Add("Deposit", "<TxnDate>2024-03-13</TxnDate>" + Named("DepositToAccountRef", "Checking") +
                                      Wrapped("DepositLineAdd", Wrapped("PaymentTxnID", payment)))));
  const auto removal = [this](std::string_view kind, std::string_view type, const std::string& txnId) {
    const std::string message = "Txn" + std::string(kind);
    return Find(Send(Wrapped(message + "Rq", Wrapped(message + "Type", type) + Wrapped("TxnID", txnId))),
                "//@statusCode");
  };
  const std::string inUse = std::to_string(status::InUse);
  for (const char* kind : {"Del", "Void"}) {
    EXPECT_EQ(removal(kind, "Invoice", invoice), inUse) << kind;
    EXPECT_EQ(removal(kind, "Bill", bill), inUse) << kind;
    EXPECT_EQ(removal(kind, "ReceivePayment", payment), inUse) << kind;
  }
  EXPECT_EQ(Balance("Acme"), "0.00") << "nothing changed";

  EXPECT_EQ(removal("Del", "Deposit", deposit), "0");
  EXPECT_EQ(removal("Del", "ReceivePayment", payment), "0");
  EXPECT_EQ(removal("Del", "BillPaymentCheck", billPayment), "0");
  EXPECT_EQ(removal("Void", "Invoice", invoice), "0");
  EXPECT_EQ(removal("Del", "Bill", bill), "0");
  EXPECT_EQ(Balance("Acme"), "0.00");
  const std::string trial = Send(Report("GeneralSummary", "TrialBalance"));
  EXPECT_EQ(Cell(trial, "Receivables"), "") << "nothing is left on receivables";
}

}  // namespace
}  // namespace pellamor::fenwold::test_support::ledger
