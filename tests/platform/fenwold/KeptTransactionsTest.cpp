// What happens to the sample company's books after a transaction is kept:
// voids take back everything the transaction posted, journal lines on
// receivables and payables name who owes, every sales line posts, stock moves
// at the average cost, and the identities hold after each of them.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "tests/platform/fenwold/BooksTestSupport.h"

namespace pellamor::fenwold::test_support::books::kept {
namespace {

std::string Add(std::string_view type, std::string_view content) {
  return Wrapped(std::string(type) + "AddRq", Wrapped(std::string(type) + "Add", content));
}
std::string Ref(std::string_view tag, std::string_view listId) { return Wrapped(tag, Wrapped("ListID", listId)); }
std::string Void(std::string_view type, std::string_view txnId) {
  return Wrapped("TxnVoidRq", Wrapped("TxnVoidType", type) + Wrapped("TxnID", txnId));
}
std::string Delete(std::string_view type, std::string_view txnId) {
  return Wrapped("TxnDelRq", Wrapped("TxnDelType", type) + Wrapped("TxnID", txnId));
}

class KeptTransactionsTest : public SampleBooksTest {
protected:
  // The first customer and the first vendor of the sample, by ListID.
  std::string Customer() { return Find(Send("<CustomerQueryRq><MaxReturned>1</MaxReturned></CustomerQueryRq>"), "//ListID"); }
  std::string Vendor() { return Find(Send("<VendorQueryRq><MaxReturned>1</MaxReturned></VendorQueryRq>"), "//ListID"); }
  int64_t BalanceOfName(std::string_view query, std::string_view listId) {
    return ParseAmount(Find(Send(Wrapped(query, Wrapped("ListID", listId))), "//Balance")).value_or(0);
  }
  std::string Field(std::string_view type, std::string_view txnId, const std::string& tag) {
    return Find(Send(Wrapped(std::string(type) + "QueryRq",
                             Wrapped("TxnID", txnId) + "<IncludeLineItems>true</IncludeLineItems>")),
                ("//" + tag).c_str());
  }

  // An invoice of the customer for one line of Consulting of the amount.
  std::string Invoice(const std::string& customer, std::string_view amount) {
    return IdOf(SendOk(Add("Invoice", Ref("CustomerRef", customer) + "<TxnDate>2024-02-01</TxnDate>" +
                                          Wrapped("InvoiceLineAdd", Named("ItemRef", "Consulting") +
                                                                        Wrapped("Amount", amount)))));
  }
  // A bill of the vendor for office supplies of the amount.
  std::string Bill(const std::string& vendor, std::string_view amount) {
    return IdOf(SendOk(Add("Bill", Ref("VendorRef", vendor) + "<TxnDate>2024-02-01</TxnDate>" +
                                       Wrapped("ExpenseLineAdd", Named("AccountRef", "Office Supplies") +
                                                                     Wrapped("Amount", amount)))));
  }
  // A payment of the customer into the undeposited funds, applied to nothing.
  std::string Payment(const std::string& customer, std::string_view total, std::string_view applied = {}) {
    return IdOf(SendOk(Add("ReceivePayment", Ref("CustomerRef", customer) + "<TxnDate>2024-02-05</TxnDate>" +
                                                 Wrapped("TotalAmount", total) + std::string(applied))));
  }

  // A modify of the transaction with the elements given, at its edit sequence now.
  std::string Modify(std::string_view type, std::string_view txnId, std::string_view content) {
    const std::string sequence = Field(type, txnId, "EditSequence");
    return Send(Wrapped(std::string(type) + "ModRq",
                        Wrapped(std::string(type) + "Mod", Wrapped("TxnID", txnId) + Wrapped("EditSequence", sequence) +
                                                               std::string(content))));
  }
  std::string OtherCustomer() {
    return Find(Send("<CustomerQueryRq><MaxReturned>2</MaxReturned></CustomerQueryRq>"), "//CustomerRet[2]/ListID");
  }
  std::string OtherVendor() {
    return Find(Send("<VendorQueryRq><MaxReturned>2</MaxReturned></VendorQueryRq>"), "//VendorRet[2]/ListID");
  }

  void ExpectIdentities() { SampleBooksTest::ExpectIdentities("2023-04-01", "2024-03-31", true); }
};

// A voided deposit posts nothing: its total goes with its lines, and the
// payments it took wait for a deposit again.
TEST_F(KeptTransactionsTest, AVoidedDepositPostsNothingAndGivesItsPaymentsBack) {
  const int64_t checking = BalanceOf("Checking");
  const std::string own = IdOf(SendOk(Add(
      "Deposit", "<TxnDate>2024-02-10</TxnDate>" + Named("DepositToAccountRef", "Checking") +
                     Wrapped("DepositLineAdd", Named("AccountRef", "Opening Balance Equity") + "<Amount>100.00</Amount>"))));
  const std::string payment = Payment(Customer(), "75.00");
  const std::string taking = Add("Deposit", "<TxnDate>2024-02-10</TxnDate>" + Named("DepositToAccountRef", "Checking") +
                                                Wrapped("DepositLineAdd", Wrapped("PaymentTxnID", payment)));
  const std::string taken = IdOf(SendOk(taking));
  EXPECT_EQ(BalanceOf("Checking"), checking + 1'750'000);

  SendOk(Void("Deposit", own) + Void("Deposit", taken));
  EXPECT_EQ(Field("Deposit", own, "DepositTotal"), "0.00");
  EXPECT_EQ(BalanceOf("Checking"), checking);
  EXPECT_EQ(Count(Send("<ReceivePaymentToDepositQueryRq/>"), ("//ReceivePaymentToDepositRet[TxnID='" + payment + "']").c_str()), 1);
  ExpectIdentities();
  SendOk(taking);
  ExpectIdentities();
}

// A voided adjustment gives its item back its quantity and value, and the
// inventory asset and the adjustment's account what it moved.
TEST_F(KeptTransactionsTest, AVoidedAdjustmentTakesBackItsQuantityAndValue) {
  const int64_t asset = BalanceOf("Inventory Asset");
  const std::string onHand = Find(Send("<ItemInventoryQueryRq><FullName>Paper Ream</FullName></ItemInventoryQueryRq>"),
                                  "//QuantityOnHand");
  const std::string adjustment = IdOf(SendOk(Add(
      "InventoryAdjustment", Named("AccountRef", "Cost of Goods Sold") + "<TxnDate>2024-02-10</TxnDate>" +
                                 Wrapped("InventoryAdjustmentLineAdd",
                                         Named("ItemRef", "Paper Ream") +
                                             "<QuantityAdjustment><QuantityDifference>-10</QuantityDifference>"
                                             "</QuantityAdjustment>"))));
  EXPECT_LT(BalanceOf("Inventory Asset"), asset);
  SendOk(Void("InventoryAdjustment", adjustment));
  EXPECT_EQ(Field("InventoryAdjustment", adjustment, "ValueDifference"), "0.00");
  EXPECT_EQ(BalanceOf("Inventory Asset"), asset);
  EXPECT_EQ(Find(Send("<ItemInventoryQueryRq><FullName>Paper Ream</FullName></ItemInventoryQueryRq>"), "//QuantityOnHand"),
            onHand);
  ExpectIdentities();
}

// A voided payment that took a discount gives the whole of it back: the
// invoice or bill owes all of it again, and so does the name.
TEST_F(KeptTransactionsTest, AVoidedPaymentGivesBackItsDiscount) {
  const std::string customer = Customer();
  const int64_t owed = BalanceOfName("CustomerQueryRq", customer);
  const std::string invoice = Invoice(customer, "200.00");
  const std::string discount = "<DiscountAmount>10.00</DiscountAmount>" + Named("DiscountAccountRef", "Sales");
  const std::string received = Payment(
      customer, "190.00", Wrapped("AppliedToTxnAdd", Wrapped("TxnID", invoice) + "<PaymentAmount>190.00</PaymentAmount>" + discount));
  const std::string vendor = Vendor();
  const int64_t owing = BalanceOfName("VendorQueryRq", vendor);
  const std::string bill = Bill(vendor, "200.00");
  const std::string paid = IdOf(SendOk(Add(
      "BillPaymentCheck", Ref("PayeeEntityRef", vendor) + "<TxnDate>2024-02-06</TxnDate>" +
                              Named("BankAccountRef", "Checking") +
                              Wrapped("AppliedToTxnAdd", Wrapped("TxnID", bill) + "<PaymentAmount>190.00</PaymentAmount>" +
                                                             discount))));

  SendOk(Void("ReceivePayment", received) + Void("BillPaymentCheck", paid));
  EXPECT_EQ(Field("Invoice", invoice, "BalanceRemaining"), "200.00");
  EXPECT_EQ(BalanceOfName("CustomerQueryRq", customer), owed + 2'000'000);
  EXPECT_EQ(Field("Bill", bill, "OpenAmount"), "200.00");
  EXPECT_EQ(BalanceOfName("VendorQueryRq", vendor), owing + 2'000'000);
  ExpectIdentities();
}

// A voided payment leaves nothing unused: what its customer holds besides
// its open transactions stays as it was.
TEST_F(KeptTransactionsTest, AVoidedPaymentLeavesNothingUnused) {
  const OpenByName beside = BalancesBesideTransactions();
  const std::string payment = Payment(Customer(), "45.00");
  SendOk(Void("ReceivePayment", payment));
  EXPECT_EQ(Field("ReceivePayment", payment, "UnusedPayment"), "0.00");
  EXPECT_EQ(BalancesBesideTransactions(), beside);
  ExpectIdentities();
}

// A voided transaction is kept as it was voided: a modify that would give it
// amounts again, which it posts nowhere, is refused and changes nothing.
TEST_F(KeptTransactionsTest, AVoidedTransactionCannotBeModified) {
  const OpenByName beside = BalancesBesideTransactions();
  const std::string payment = Payment(Customer(), "17.70");
  SendOk(Void("ReceivePayment", payment));
  const std::string answer = Modify("ReceivePayment", payment, "<TotalAmount>17.70</TotalAmount>");
  EXPECT_THAT(answer, ::testing::HasSubstr("statusCode=\"3170\""));
  EXPECT_THAT(answer, ::testing::HasSubstr("was voided and cannot be modified"));
  EXPECT_EQ(Field("ReceivePayment", payment, "TotalAmount"), "0.00");
  EXPECT_EQ(BalancesBesideTransactions(), beside);
  ExpectIdentities();
}

// A journal line on receivables names the customer or job who owes it, one
// on payables the vendor it is owed to; another line moves no one's balance
// and is refused.
TEST_F(KeptTransactionsTest, AJournalLineOnReceivablesOrPayablesNamesWhoOwes) {
  const std::string customer = Ref("EntityRef", Customer());
  const std::string vendor = Ref("EntityRef", Vendor());
  const struct {
    std::string account, name, status;
  } cases[] = {
      {"Accounts Receivable", "", "3140"},      {"Accounts Receivable", vendor, "3140"},
      {"Accounts Payable", customer, "3140"},   {"Accounts Payable", "", "3140"},
      {"Accounts Receivable", customer, "0"},   {"Accounts Payable", vendor, "0"},
  };
  for (const auto& c : cases) {
    const std::string answer = Send(Add(
        "JournalEntry", "<TxnDate>2024-02-10</TxnDate>" +
                            Wrapped("JournalDebitLine", Named("AccountRef", c.account) + "<Amount>40.00</Amount>" + c.name) +
                            Wrapped("JournalCreditLine", Named("AccountRef", "Opening Balance Equity") + "<Amount>40.00</Amount>")));
    EXPECT_EQ(Find(answer, "//@statusCode"), c.status) << c.account << c.name;
    const bool namesTheAccount = Find(answer, "//@statusMessage").find(c.account) != std::string::npos;
    EXPECT_EQ(namesTheAccount, c.status != "0") << answer;
  }
  ExpectIdentities();
}

// Every message that posts keeps the same rule: a posting on receivables
// names a customer or job, one on payables a vendor, and neither account is
// one money comes into or goes out of. A message that would post otherwise
// is refused, naming the account, and leaves the books as they were.
TEST_F(KeptTransactionsTest, EveryPostingOnReceivablesOrPayablesNamesWhoOwes) {
  const std::string customer = Customer();
  const std::string vendor = Vendor();
  const std::string amount = "<Amount>10.00</Amount>";
  const auto deposit = [&](std::string_view into, std::string_view line) {
    return Add("Deposit", "<TxnDate>2024-02-10</TxnDate>" + Named("DepositToAccountRef", into) +
                              Wrapped("DepositLineAdd", std::string(line) + amount));
  };
  const auto spending = [&](std::string_view type, std::string_view from, std::string_view payee, std::string_view on) {
    return Add(type, Named("AccountRef", from) + std::string(payee) + "<TxnDate>2024-02-10</TxnDate>" +
                         Wrapped("ExpenseLineAdd", Named("AccountRef", on) + amount));
  };
  const std::string receivables = "Accounts Receivable";
  const std::string payables = "Accounts Payable";
  const struct {
    std::string message, account, status;
  } cases[] = {
      {deposit("Checking", Named("AccountRef", receivables)), receivables, "3140"},
      {deposit("Checking", Named("AccountRef", receivables) + Ref("EntityRef", vendor)), receivables, "3140"},
      {deposit("Checking", Named("AccountRef", payables) + Ref("EntityRef", customer)), payables, "3140"},
      {deposit(receivables, Named("AccountRef", "Interest Income")), receivables, "3140"},
      {spending("Check", "Checking", "", payables), payables, "3140"},
      {spending("Check", "Checking", Ref("PayeeEntityRef", customer), payables), payables, "3140"},
      {spending("CreditCardCharge", "Company Card", Ref("PayeeEntityRef", vendor), receivables), receivables, "3140"},
      {Add("Bill", Ref("VendorRef", vendor) + "<TxnDate>2024-02-10</TxnDate>" +
                       Wrapped("ExpenseLineAdd", Named("AccountRef", receivables) + amount)),
       receivables, "3140"},
      {Add("InventoryAdjustment", Named("AccountRef", receivables) + "<TxnDate>2024-02-10</TxnDate>" +
                                      Wrapped("InventoryAdjustmentLineAdd",
                                              Named("ItemRef", "Paper Ream") +
                                                  "<QuantityAdjustment><QuantityDifference>-1</QuantityDifference>"
                                                  "</QuantityAdjustment>")),
       receivables, "3140"},
      {Add("SalesTaxPaymentCheck", Ref("PayeeEntityRef", vendor) + "<TxnDate>2024-02-10</TxnDate>" +
                                       Named("BankAccountRef", receivables) +
                                       Wrapped("SalesTaxPaymentCheckLineAdd", Named("ItemSalesTaxRef", "State Tax") + amount)),
       receivables, "3140"},
      {Add("ReceivePayment", Ref("CustomerRef", customer) + "<TxnDate>2024-02-10</TxnDate><TotalAmount>10.00</TotalAmount>" +
                                 Named("DepositToAccountRef", receivables)),
       receivables, "3140"},
      {Add("SalesReceipt", Ref("CustomerRef", customer) + "<TxnDate>2024-02-10</TxnDate>" +
                               Named("DepositToAccountRef", payables) +
                               Wrapped("SalesReceiptLineAdd", Named("ItemRef", "Consulting") + amount)),
       payables, "3140"},
      {Add("Account", "<Name>Second Receivables</Name><AccountType>AccountsReceivable</AccountType>"
                      "<OpenBalance>100.00</OpenBalance>"),
       "Second Receivables", "3140"},
      // What names who owes stays.
      {deposit("Checking", Named("AccountRef", receivables) + Ref("EntityRef", customer)), receivables, "0"},
      {spending("Check", "Checking", Ref("PayeeEntityRef", vendor), payables), payables, "0"},
      {Add("Account", "<Name>Second Payables</Name><AccountType>AccountsPayable</AccountType>"), "", "0"},
  };
  for (const auto& c : cases) {
    const std::string answer = Send(c.message);
    EXPECT_EQ(Find(answer, "//@statusCode"), c.status) << c.message << answer;
    if (c.status != "0") {
      EXPECT_NE(Find(answer, "//@statusMessage").find("\"" + c.account + "\""), std::string::npos) << answer;
    }
    ExpectIdentities();
  }
}

// An account's postings keep the kind of account the names' balances are
// counted by: an account with postings may not become receivables or
// payables, nor stop being either; one without any may, and any other change
// of type stays allowed.
TEST_F(KeptTransactionsTest, AnAccountWithPostingsKeepsWhetherItHoldsWhatNamesOwe) {
  SendOk(Add("Account", "<Name>Spare</Name><AccountType>Expense</AccountType>"));
  const auto retyped = [&](std::string_view account, std::string_view type) {
    const std::string stored = Send(Wrapped("AccountQueryRq", Wrapped("FullName", account)));
    return Find(Send(Wrapped("AccountModRq", Wrapped("AccountMod", Wrapped("ListID", Find(stored, "//ListID")) +
                                                                         Wrapped("EditSequence", Find(stored, "//EditSequence")) +
                                                                         Wrapped("AccountType", type)))),
                "//@statusCode");
  };
  const struct {
    std::string account, type, status;
  } cases[] = {
      {"Accounts Receivable", "OtherCurrentAsset", "3170"},
      {"Accounts Payable", "OtherCurrentLiability", "3170"},
      {"Office Supplies", "AccountsReceivable", "3170"},
      {"Office Supplies", "AccountsPayable", "3170"},
      {"Office Supplies", "OtherExpense", "0"},
      {"Spare", "AccountsPayable", "0"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(retyped(c.account, c.type), c.status) << c.account << " to " << c.type;
    ExpectIdentities();
  }
}

// A sales line of an amount without an item posts that amount to the
// uncategorized income, as the sale counts it in its total.
TEST_F(KeptTransactionsTest, ASalesLineWithoutAnItemPostsItsAmount) {
  const std::string customer = Customer();
  const struct {
    std::string type;
    int64_t income;
  } cases[] = {{"Invoice", 1'000'0000}, {"SalesReceipt", 1'000'0000}, {"CreditMemo", -1'000'0000}};
  int64_t income = 0;
  for (const auto& c : cases) {
    SendOk(Add(c.type, Ref("CustomerRef", customer) + "<TxnDate>2024-02-01</TxnDate>" +
                           Wrapped(c.type + "LineAdd", "<Desc>Work done</Desc><Amount>1000.00</Amount>")));
    income += c.income;
    EXPECT_EQ(Figure(Report("GeneralSummary", "ProfitAndLossStandard", "2024-02-01", "2024-02-01"), "Uncategorized Income"),
              income)
        << c.type;
    ExpectIdentities();
  }
}

// An invoice or a bill that a payment paid stays with its customer or
// vendor, and a bill payment with the vendor of the bills it pays; an
// invoice that nothing paid may move.
TEST_F(KeptTransactionsTest, APaidInvoiceOrBillStaysWithItsName) {
  const std::string customer = Customer();
  const std::string paid = Invoice(customer, "120.00");
  Payment(customer, "50.00", Wrapped("AppliedToTxnAdd", Wrapped("TxnID", paid) + "<PaymentAmount>50.00</PaymentAmount>"));
  const std::string open = Invoice(customer, "30.00");
  const std::string vendor = Vendor();
  const std::string bill = Bill(vendor, "60.00");
  const auto billPayment = [&](std::string_view type, std::string_view from) {
    return IdOf(SendOk(Add(type, Ref("PayeeEntityRef", vendor) + "<TxnDate>2024-02-06</TxnDate>" + std::string(from) +
                                     Wrapped("AppliedToTxnAdd", Wrapped("TxnID", bill) +
                                                                    "<PaymentAmount>20.00</PaymentAmount>"))));
  };
  const std::string byCheck = billPayment("BillPaymentCheck", Named("BankAccountRef", "Checking"));
  const std::string byCard = billPayment("BillPaymentCreditCard", Named("CreditCardAccountRef", "Company Card"));
  const struct {
    std::string type, txnId, reference, status;
  } cases[] = {
      {"Invoice", paid, Ref("CustomerRef", OtherCustomer()), "3170"},
      {"Bill", bill, Ref("VendorRef", OtherVendor()), "3170"},
      {"BillPaymentCheck", byCheck, Ref("PayeeEntityRef", OtherVendor()), "3170"},
      {"BillPaymentCheck", byCheck, Ref("PayeeEntityRef", customer), "3170"},
      {"BillPaymentCreditCard", byCard, Ref("PayeeEntityRef", OtherVendor()), "3170"},
      {"Invoice", open, Ref("CustomerRef", OtherCustomer()), "0"},
      {"BillPaymentCheck", byCheck, "<Memo>Paid by hand</Memo>", "0"},
  };
  for (const auto& c : cases) {
    const std::string answer = Modify(c.type, c.txnId, c.reference);
    EXPECT_EQ(Find(answer, "//@statusCode"), c.status) << answer;
    ExpectIdentities();
  }
  EXPECT_EQ(Field("Invoice", paid, "BalanceRemaining"), "70.00");
}

// A deposited payment keeps its amount, which the deposit took; what else
// it holds may change.
TEST_F(KeptTransactionsTest, ADepositedPaymentKeepsItsAmount) {
  const std::string payment = Payment(Customer(), "64.00");
  SendOk(Add("Deposit", "<TxnDate>2024-02-10</TxnDate>" + Named("DepositToAccountRef", "Checking") +
                            Wrapped("DepositLineAdd", Wrapped("PaymentTxnID", payment))));
  EXPECT_EQ(Find(Modify("ReceivePayment", payment, "<TotalAmount>80.00</TotalAmount>"), "//@statusCode"), "3170");
  EXPECT_EQ(Find(Modify("ReceivePayment", payment, "<Memo>Paid in cash</Memo>"), "//@statusCode"), "0");
  EXPECT_EQ(Field("ReceivePayment", payment, "TotalAmount"), "64.00");
  ExpectIdentities();
}

// A refused void says what it refused.
TEST_F(KeptTransactionsTest, ARefusedVoidSaysTheTransactionCannotBeVoided) {
  const std::string customer = Customer();
  const std::string invoice = Invoice(customer, "80.00");
  Payment(customer, "80.00", Wrapped("AppliedToTxnAdd", Wrapped("TxnID", invoice) + "<PaymentAmount>80.00</PaymentAmount>"));
  const std::string answer = Send(Void("Invoice", invoice));
  EXPECT_EQ(Find(answer, "//@statusCode"), "3170");
  EXPECT_NE(Find(answer, "//@statusMessage").find("cannot be voided because it is in use"), std::string::npos) << answer;
  EXPECT_NE(Find(Send(Delete("Invoice", invoice)), "//@statusMessage").find("cannot be deleted"), std::string::npos);
}

// An opening balance posts on the day the request gives, not the day the
// record was added.
TEST_F(KeptTransactionsTest, AnOpeningBalancePostsOnItsOpenBalanceDate) {
  SendOk(Add("Customer", "<Name>Late Opener</Name><OpenBalance>300.00</OpenBalance>"
                         "<OpenBalanceDate>2023-05-01</OpenBalanceDate>"));
  const std::string row = "//DataRow[RowData/@value='Late Opener']/ColData[@colID='2']/@value";
  EXPECT_EQ(Find(Report("GeneralSummary", "CustomerBalanceSummary", {}, "2023-04-30"), row.c_str()), "");
  EXPECT_EQ(Find(Report("GeneralSummary", "CustomerBalanceSummary", {}, "2023-05-01"), row.c_str()), "300.00");
  ExpectIdentities();
}

// A period that gives only its end is open at its start: a balance sheet
// "as of", answered beside the other messages of its request.
TEST_F(KeptTransactionsTest, AReportPeriodOfOnlyAnEndIsOpenAtItsStart) {
  const std::string answers = Send(
      "<GeneralSummaryReportQueryRq><GeneralSummaryReportType>BalanceSheetStandard</GeneralSummaryReportType>"
      "<ReportPeriod><ToReportDate>2023-12-31</ToReportDate></ReportPeriod></GeneralSummaryReportQueryRq>"
      "<CompanyQueryRq/>");
  EXPECT_EQ(Count(answers, "/*[@statusCode='0']"), 2) << answers;
  EXPECT_EQ(Find(answers, "//ReportSubtitle"), "As of 2023-12-31");
  EXPECT_EQ(Figure(answers, "TOTAL ASSETS"), BalanceOf("TOTAL ASSETS", "2023-12-31"));
  EXPECT_NE(Figure(answers, "TOTAL ASSETS"), 0);
}

// Stock at the average cost: an item added with stock opens it against
// Opening Balance Equity; a purchase brings quantity and value in and
// re-averages the cost, a sale takes them out at that cost into the cost of
// goods sold, a return brings them back, and a deletion takes its move back.
TEST_F(KeptTransactionsTest, StockMovesAtTheAverageCost) {
  SendOk(Add("ItemInventory", "<Name>Toner</Name>" + Named("IncomeAccountRef", "Sales") +
                                  "<PurchaseCost>2.00</PurchaseCost>" + Named("COGSAccountRef", "Cost of Goods Sold") +
                                  Named("AssetAccountRef", "Inventory Asset") +
                                  "<QuantityOnHand>10</QuantityOnHand><InventoryDate>2024-01-02</InventoryDate>"));
  const auto stock = [&] {
    const std::string item = Send("<ItemInventoryQueryRq><FullName>Toner</FullName></ItemInventoryQueryRq>");
    const std::string value = Find(Report("GeneralSummary", "InventoryValuationSummary"),
                                   "//DataRow[RowData/@value='Toner']/ColData[@colID='4']/@value");
    return Find(item, "//QuantityOnHand") + " at " + Find(item, "//AverageCost") + " is " + value;
  };
  const auto goodsSold = [&] {
    return Figure(Report("GeneralSummary", "ProfitAndLossStandard", "2024-01-01", "2024-03-31"), "Cost of Goods Sold");
  };
  const int64_t goodsBefore = goodsSold();
  EXPECT_EQ(stock(), "10.00 at 2.00 is 20.00");

  const std::string vendor = Vendor();
  const std::string bill = IdOf(SendOk(Add(
      "Bill", Ref("VendorRef", vendor) + "<TxnDate>2024-02-01</TxnDate>" +
                  Wrapped("ItemLineAdd", Named("ItemRef", "Toner") + "<Quantity>10</Quantity><Cost>3.00</Cost>"))));
  EXPECT_EQ(stock(), "20.00 at 2.50 is 50.00");
  const std::string customer = Customer();
  SendOk(Add("Invoice", Ref("CustomerRef", customer) + "<TxnDate>2024-02-02</TxnDate>" +
                            Wrapped("InvoiceLineAdd", Named("ItemRef", "Toner") + "<Quantity>4</Quantity><Rate>9.00</Rate>")));
  EXPECT_EQ(stock(), "16.00 at 2.50 is 40.00");
  EXPECT_EQ(goodsSold(), goodsBefore + 100'000);
  SendOk(Add("CreditMemo", Ref("CustomerRef", customer) + "<TxnDate>2024-02-03</TxnDate>" +
                               Wrapped("CreditMemoLineAdd", Named("ItemRef", "Toner") + "<Quantity>1</Quantity><Rate>9.00</Rate>")));
  EXPECT_EQ(stock(), "17.00 at 2.50 is 42.50");
  EXPECT_EQ(goodsSold(), goodsBefore + 75'000);
  ExpectIdentities();

  SendOk(Delete("Bill", bill));
  EXPECT_EQ(stock(), "7.00 at 1.7857 is 12.50");
  ExpectIdentities();
}

// A discount names the account it is booked to: a payment by a customer, by
// check or by card that takes one without naming it is refused, naming what
// it misses, and the books stay as they were; one that names it is kept.
TEST_F(KeptTransactionsTest, ADiscountNamesTheAccountItIsBookedTo) {
  const std::string customer = Customer();
  const std::string invoice = Invoice(customer, "190.00");
  const std::string vendor = Vendor();
  const std::string bill = Bill(vendor, "120.00");
  const auto applied = [](const std::string& txnId, std::string_view account) {
    return Wrapped("AppliedToTxnAdd", Wrapped("TxnID", txnId) +
                                          "<PaymentAmount>50.00</PaymentAmount><DiscountAmount>5.00</DiscountAmount>" +
                                          std::string(account));
  };
  const auto received = [&](std::string_view account) {
    return Add("ReceivePayment", Ref("CustomerRef", customer) +
                                     "<TxnDate>2024-02-05</TxnDate><TotalAmount>50.00</TotalAmount>" +
                                     applied(invoice, account));
  };
  const auto paid = [&](std::string_view type, std::string_view from, std::string_view account) {
    return Add(type, Ref("PayeeEntityRef", vendor) + "<TxnDate>2024-02-06</TxnDate>" + std::string(from) +
                         applied(bill, account));
  };
  const std::string check = Named("BankAccountRef", "Checking");
  const std::string card = Named("CreditCardAccountRef", "Company Card");
  const std::string account = Named("DiscountAccountRef", "Sales");
  const struct {
    std::string message, status;
  } cases[] = {
      {received(""), "3140"},
      {paid("BillPaymentCheck", check, ""), "3140"},
      {paid("BillPaymentCreditCard", card, ""), "3140"},
      {received(account), "0"},
      {paid("BillPaymentCheck", check, account), "0"},
  };
  for (const auto& c : cases) {
    const std::string answer = Send(c.message);
    EXPECT_EQ(Find(answer, "//@statusCode"), c.status) << answer;
    if (c.status != "0") {
      EXPECT_THAT(Find(answer, "//@statusMessage"), ::testing::HasSubstr("DiscountAccountRef"));
    }
    ExpectIdentities();
  }
  EXPECT_EQ(Field("Invoice", invoice, "BalanceRemaining"), "135.00");
  EXPECT_EQ(Field("Bill", bill, "OpenAmount"), "65.00");
}

// What a payment applies comes off receivables or payables: a payment whose
// A/R account or a bill payment whose A/P account is of another kind is
// refused, added or modified, and changes nothing.
TEST_F(KeptTransactionsTest, APaymentsReceivablesOrPayablesAccountIsOfThatKind) {
  SendOk(Add("Account", "<Name>Second Receivables</Name><AccountType>AccountsReceivable</AccountType>") +
         Add("Account", "<Name>Second Payables</Name><AccountType>AccountsPayable</AccountType>"));
  const std::string customer = Customer();
  const std::string vendor = Vendor();
  const std::string payment = Payment(customer, "25.00");
  const auto received = [&](std::string_view account) {
    return Add("ReceivePayment", Ref("CustomerRef", customer) + "<TxnDate>2024-02-05</TxnDate>" +
                                     Named("ARAccountRef", account) + "<TotalAmount>25.00</TotalAmount>");
  };
  const auto paid = [&](std::string_view account) {
    return Add("BillPaymentCheck", Ref("PayeeEntityRef", vendor) + Named("APAccountRef", account) +
                                       "<TxnDate>2024-02-06</TxnDate>" + Named("BankAccountRef", "Checking") +
                                       Wrapped("AppliedToTxnAdd", Wrapped("TxnID", Bill(vendor, "30.00")) +
                                                                      "<PaymentAmount>30.00</PaymentAmount>"));
  };
  const struct {
    std::string answer, status;
  } cases[] = {
      {Send(received("Checking")), "3140"},
      {Send(paid("Checking")), "3140"},
      {Modify("ReceivePayment", payment, Named("ARAccountRef", "Accounts Payable")), "3140"},
      {Send(received("Second Receivables")), "0"},
      {Send(paid("Accounts Payable")), "0"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Find(c.answer, "//@statusCode"), c.status) << c.answer;
    ExpectIdentities();
  }
}

// An inventory adjustment moves value between the stock and its account,
// which never holds what a name owes or is owed: receivables and payables
// are refused, a customer named or not.
TEST_F(KeptTransactionsTest, AnInventoryAdjustmentsAccountIsNeitherReceivablesNorPayables) {
  const auto adjusted = [&](std::string_view account) {
    return Send(Add(
        "InventoryAdjustment",
        Named("AccountRef", account) + "<TxnDate>2024-02-10</TxnDate>" + Ref("CustomerRef", Customer()) +
            Wrapped("InventoryAdjustmentLineAdd", Named("ItemRef", "Paper Ream") +
                                                      "<QuantityAdjustment><QuantityDifference>-1</QuantityDifference>"
                                                      "</QuantityAdjustment>")));
  };
  const struct {
    std::string account, status;
  } cases[] = {{"Accounts Receivable", "3140"}, {"Accounts Payable", "3140"}, {"Cost of Goods Sold", "0"}};
  for (const auto& c : cases) {
    const std::string answer = adjusted(c.account);
    EXPECT_EQ(Find(answer, "//@statusCode"), c.status) << answer;
    ExpectIdentities();
  }
}

// A trial balance or a balance sheet of one name would not balance: each
// transaction's receivables stand for all its lines, whoever they name. Both
// refuse a name filter, as they refuse a class filter; the profit and loss
// takes it.
TEST_F(KeptTransactionsTest, TheTrialBalanceAndTheBalanceSheetRefuseANameFilter) {
  const std::string filter = Wrapped("ReportEntityFilter", Wrapped("ListID", Customer()));
  const struct {
    std::string type, status;
  } cases[] = {{"TrialBalance", "3151"}, {"BalanceSheetStandard", "3151"}, {"ProfitAndLossStandard", "0"}};
  for (const auto& c : cases)
    EXPECT_EQ(Find(Report("GeneralSummary", c.type, "2023-04-01", "2024-03-31", filter), "//@statusCode"), c.status)
        << c.type;
}

// An invoice, a charge or a bill that a payment paid stays on its
// receivables or payables account, as it stays with its name; one that
// nothing paid may move.
TEST_F(KeptTransactionsTest, APaidInvoiceChargeOrBillStaysOnItsAccount) {
  SendOk(Add("Account", "<Name>Second Receivables</Name><AccountType>AccountsReceivable</AccountType>") +
         Add("Account", "<Name>Second Payables</Name><AccountType>AccountsPayable</AccountType>"));
  const std::string customer = Customer();
  const std::string paid = Invoice(customer, "190.00");
  const std::string charge = IdOf(SendOk(Add("Charge", Ref("CustomerRef", customer) + "<TxnDate>2024-02-01</TxnDate>" +
                                                           Named("ItemRef", "Consulting") + "<Amount>40.00</Amount>")));
  Payment(customer, "130.00",
          Wrapped("AppliedToTxnAdd", Wrapped("TxnID", paid) + "<PaymentAmount>100.00</PaymentAmount>") +
              Wrapped("AppliedToTxnAdd", Wrapped("TxnID", charge) + "<PaymentAmount>30.00</PaymentAmount>"));
  const std::string open = Invoice(customer, "30.00");
  const std::string vendor = Vendor();
  const std::string bill = Bill(vendor, "60.00");
  SendOk(Add("BillPaymentCheck",
             Ref("PayeeEntityRef", vendor) + "<TxnDate>2024-02-06</TxnDate>" + Named("BankAccountRef", "Checking") +
                 Wrapped("AppliedToTxnAdd", Wrapped("TxnID", bill) + "<PaymentAmount>20.00</PaymentAmount>")));
  const std::string receivables = Named("ARAccountRef", "Second Receivables");
  const struct {
    std::string type, txnId, reference, status;
  } cases[] = {
      {"Invoice", paid, receivables, "3170"},
      {"Charge", charge, receivables, "3170"},
      {"Bill", bill, Named("APAccountRef", "Second Payables"), "3170"},
      {"Invoice", open, receivables, "0"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Find(Modify(c.type, c.txnId, c.reference), "//@statusCode"), c.status) << c.type;
    ExpectIdentities();
  }
  EXPECT_EQ(Field("Invoice", paid, "BalanceRemaining"), "90.00");
}
// An item's stock is held on its asset account: while it holds any, the
// account stays; an item without stock may change it.
TEST_F(KeptTransactionsTest, AnItemHoldingStockKeepsItsAssetAccount) {
  SendOk(Add("Account", "<Name>Stock Elsewhere</Name><AccountType>OtherCurrentAsset</AccountType>") +
         Add("ItemInventory", "<Name>Toner</Name>" + Named("IncomeAccountRef", "Sales") +
                                  Named("COGSAccountRef", "Cost of Goods Sold") +
                                  Named("AssetAccountRef", "Inventory Asset")));
  const auto moved = [&](std::string_view query, std::string_view item) {
    const std::string stored = Send(Wrapped(std::string(query) + "QueryRq", Wrapped("FullName", item)));
    return Send(
        Wrapped(std::string(query) + "ModRq",
                Wrapped(std::string(query) + "Mod", Wrapped("ListID", Find(stored, "//ListID")) +
                                                        Wrapped("EditSequence", Find(stored, "//EditSequence")) +
                                                        Named("AssetAccountRef", "Stock Elsewhere"))));
  };
  const struct {
    std::string type, item, status;
  } cases[] = {
      {"ItemInventory", "Paper Ream", "3170"},
      {"ItemInventoryAssembly", Find(Send("<ItemInventoryAssemblyQueryRq/>"), "//ItemInventoryAssemblyRet/FullName"),
       "3170"},
      {"ItemInventory", "Toner", "0"},
  };
  for (const auto& c : cases) {
    const std::string answer = moved(c.type, c.item);
    EXPECT_EQ(Find(answer, "//@statusCode"), c.status) << answer;
    ExpectIdentities();
  }
}
// Whether a transaction is voided is a state that only a void sets: a memo
// that reads like a void's is text, and the sale, payment or receipt that
// carries it posts what it holds, is paid and deposited as any other.
TEST_F(KeptTransactionsTest, AMemoThatReadsLikeAVoidVoidsNothing) {
  const std::string customer = Customer();
  const int64_t owed = BalanceOfName("CustomerQueryRq", customer);
  const std::string invoice = IdOf(SendOk(
      Add("Invoice", Ref("CustomerRef", customer) + "<TxnDate>2024-02-01</TxnDate><Memo>VOID: a client's note</Memo>" +
                         Wrapped("InvoiceLineAdd", Named("ItemRef", "Consulting") + "<Amount>100.00</Amount>"))));
  EXPECT_EQ(BalanceOfName("CustomerQueryRq", customer), owed + 1'000'000);
  const std::string payment =
      Payment(customer, "90.00",
              Wrapped("AppliedToTxnAdd", Wrapped("TxnID", invoice) + "<PaymentAmount>90.00</PaymentAmount>"));
  EXPECT_EQ(Find(Modify("Invoice", invoice, "<Memo>VOID: still owed</Memo>"), "//@statusCode"), "0");
  EXPECT_EQ(Find(Modify("ReceivePayment", payment, "<Memo>VOID: by hand</Memo>"), "//@statusCode"), "0");
  EXPECT_EQ(BalanceOfName("CustomerQueryRq", customer), owed + 100'000);
  EXPECT_EQ(Field("Invoice", invoice, "BalanceRemaining"), "10.00");
  const std::string receipt = IdOf(SendOk(Add(
      "SalesReceipt", Ref("CustomerRef", customer) + "<TxnDate>2024-02-02</TxnDate><Memo>VOID:</Memo>" +
                          Wrapped("SalesReceiptLineAdd", Named("ItemRef", "Consulting") + "<Amount>40.00</Amount>"))));
  ExpectIdentities();
  SendOk(Add("Deposit", "<TxnDate>2024-02-10</TxnDate>" + Named("DepositToAccountRef", "Checking") +
                            Wrapped("DepositLineAdd", Wrapped("PaymentTxnID", receipt)) +
                            Wrapped("DepositLineAdd", Wrapped("PaymentTxnID", payment))));
  ExpectIdentities();
}
// The undeposited funds are the account of that special kind, whatever its
// name: renamed, it still takes the payments and receipts that name no
// account, and a deposit takes them from it.
TEST_F(KeptTransactionsTest, TheUndepositedFundsAreFoundByTheirKindWhateverTheirName) {
  const auto renamed = [&](std::string_view from, std::string_view to) {
    const std::string stored = Send(Wrapped("AccountQueryRq", Wrapped("FullName", from)));
    return Send(Wrapped(
        "AccountModRq",
        Wrapped("AccountMod", Wrapped("ListID", Find(stored, "//ListID")) +
                                  Wrapped("EditSequence", Find(stored, "//EditSequence")) + Wrapped("Name", to))));
  };
  EXPECT_EQ(Find(renamed("Undeposited Funds", "Cash Waiting"), "//@statusCode"), "0");
  EXPECT_EQ(Find(Send("<AccountQueryRq><FullName>Cash Waiting</FullName></AccountQueryRq>"), "//SpecialAccountType"),
            "UndepositedFunds");
  const std::string customer = Customer();
  const std::string payment = Payment(customer, "64.00");
  const std::string receipt = IdOf(SendOk(Add(
      "SalesReceipt", Ref("CustomerRef", customer) + "<TxnDate>2024-02-02</TxnDate>" +
                          Wrapped("SalesReceiptLineAdd", Named("ItemRef", "Consulting") + "<Amount>40.00</Amount>"))));
  const std::string waiting = Send("<ReceivePaymentToDepositQueryRq/>");
  for (const std::string& txnId : {payment, receipt}) {
    EXPECT_EQ(Count(waiting, ("//ReceivePaymentToDepositRet[TxnID='" + txnId + "']").c_str()), 1) << txnId;
    SendOk(Add("Deposit", "<TxnDate>2024-02-10</TxnDate>" + Named("DepositToAccountRef", "Checking") +
                              Wrapped("DepositLineAdd", Wrapped("PaymentTxnID", txnId))));
  }
  EXPECT_EQ(Find(renamed("Cash Waiting", "Undeposited Funds"), "//@statusCode"), "0");
  ExpectIdentities();
}

// ---- The cash basis ----

// A bank or card account reads alike on both bases: a bill's or a vendor
// credit's line on one moves it at once; the document's expense lines
// still wait for what settles it.
TEST_F(KeptTransactionsTest, ABillsLinesOnBankOrCardAccountsMoveThemAtOnceOnTheCashBasis) {
  const std::string cash = "<ReportBasis>Cash</ReportBasis>";
  const auto both = [&](std::string_view account) {
    return std::pair{BalanceOf(account),
                     Figure(Report("GeneralSummary", "BalanceSheetStandard", {}, "2024-03-31", cash), account)};
  };
  const auto supplies = [&] {
    return Figure(Report("GeneralSummary", "ProfitAndLossStandard", "2024-02-01", "2024-02-29", cash),
                  "Office Supplies");
  };
  const std::string vendor = Vendor();
  const auto line = [](std::string_view account, std::string_view amount) {
    return Wrapped("ExpenseLineAdd", Named("AccountRef", account) + Wrapped("Amount", amount));
  };
  const int64_t suppliesBefore = supplies();
  const std::string bill = IdOf(
      SendOk(Add("Bill", Ref("VendorRef", vendor) + "<TxnDate>2024-02-01</TxnDate>" + line("Office Supplies", "50.00") +
                             line("Checking", "30.00") + line("Company Card", "20.00"))));
  SendOk(Add("VendorCredit", Ref("VendorRef", vendor) + "<TxnDate>2024-02-01</TxnDate>" + line("Checking", "12.00")));
  for (const char* account : {"Checking", "Company Card"}) {
    const auto [accrual, onCash] = both(account);
    EXPECT_EQ(accrual, onCash) << account;
  }
  EXPECT_EQ(supplies(), suppliesBefore);
  ExpectIdentities();
  SendOk(Add("BillPaymentCheck",
             Ref("PayeeEntityRef", vendor) + "<TxnDate>2024-02-06</TxnDate>" + Named("BankAccountRef", "Checking") +
                 Wrapped("AppliedToTxnAdd", Wrapped("TxnID", bill) + "<PaymentAmount>100.00</PaymentAmount>")));
  EXPECT_EQ(supplies(), suppliesBefore + 500'000);
  const auto [accrual, onCash] = both("Checking");
  EXPECT_EQ(accrual, onCash);
  ExpectIdentities();
}
// The cash-basis shares of the settlements of a document add up to it
// exactly: an invoice or a bill of three lines paid in three parts counts
// its whole amount, and leaves its name owing nothing.
TEST_F(KeptTransactionsTest, ADocumentPaidInPartsCountsItsWholeAmountOnTheCashBasis) {
  const std::string cash = "<ReportBasis>Cash</ReportBasis>";
  const auto net = [&] {
    return Figure(Report("GeneralSummary", "ProfitAndLossStandard", "2024-02-01", "2024-02-29", cash), "Net Income");
  };
  // What the name owes or is owed on the cash basis, by its row, which is
  // found by its full name without an XPath (a name may hold a quote).
  const auto owedBy = [&](std::string_view report, const std::string& listId) {
    const std::string name = Find(Send(Wrapped(report == "CustomerBalanceSummary" ? "CustomerQueryRq" : "VendorQueryRq",
                                               Wrapped("ListID", listId))),
                                  "//FullName");
    pugi::xml_document doc;
    doc.load_string(Report("GeneralSummary", report, {}, "2024-03-31", cash).c_str());
    for (const pugi::xpath_node row : doc.select_nodes("//DataRow"))
      if (name == row.node().find_child_by_attribute("ColData", "colID", "1").attribute("value").value())
        return ParseAmount(row.node().find_child_by_attribute("ColData", "colID", "2").attribute("value").value())
            .value_or(0);
    return int64_t{0};
  };
  const std::string customer = Customer();
  const std::string vendor = Vendor();
  const int64_t netBefore = net();
  const int64_t customerBefore = owedBy("CustomerBalanceSummary", customer);
  const int64_t vendorBefore = owedBy("VendorBalanceSummary", vendor);
  std::string lines, expenses;
  for (int n = 0; n < 3; ++n) {
    lines += Wrapped("InvoiceLineAdd", Named("ItemRef", "Consulting") + "<Amount>10.00</Amount>");
    expenses += Wrapped("ExpenseLineAdd", Named("AccountRef", "Office Supplies") + "<Amount>5.00</Amount>");
  }
  const std::string invoice =
      IdOf(SendOk(Add("Invoice", Ref("CustomerRef", customer) + "<TxnDate>2024-02-01</TxnDate>" + lines)));
  const std::string bill =
      IdOf(SendOk(Add("Bill", Ref("VendorRef", vendor) + "<TxnDate>2024-02-01</TxnDate>" + expenses)));
  for (int n = 0; n < 3; ++n) {
    Payment(customer, "10.00",
            Wrapped("AppliedToTxnAdd", Wrapped("TxnID", invoice) + "<PaymentAmount>10.00</PaymentAmount>"));
    SendOk(Add("BillPaymentCheck",
               Ref("PayeeEntityRef", vendor) + "<TxnDate>2024-02-06</TxnDate>" + Named("BankAccountRef", "Checking") +
                   Wrapped("AppliedToTxnAdd", Wrapped("TxnID", bill) + "<PaymentAmount>5.00</PaymentAmount>")));
  }
  EXPECT_EQ(net() - netBefore, 150'000);
  EXPECT_EQ(owedBy("CustomerBalanceSummary", customer), customerBefore);
  EXPECT_EQ(owedBy("VendorBalanceSummary", vendor), vendorBefore);
  ExpectIdentities();
}
// A payment applies to a statement charge as to an invoice: the charge is
// paid, its income counts on the cash basis when it is, and a deleted
// payment gives the charge back what it paid.
TEST_F(KeptTransactionsTest, APaymentPaysAStatementChargeAsAnInvoice) {
  const std::string cash = "<ReportBasis>Cash</ReportBasis>";
  const auto income = [&] {
    return Figure(Report("GeneralSummary", "ProfitAndLossStandard", "2024-02-01", "2024-02-29", cash), "Net Income");
  };
  const std::string customer = Customer();
  const int64_t owed = BalanceOfName("CustomerQueryRq", customer);
  const int64_t before = income();
  const std::string charge = IdOf(SendOk(Add("Charge", Ref("CustomerRef", customer) + "<TxnDate>2024-02-01</TxnDate>" +
                                                           Named("ItemRef", "Consulting") + "<Amount>95.00</Amount>")));
  const std::string invoice = Invoice(customer, "40.00");
  const std::string payment =
      Payment(customer, "135.00",
              Wrapped("AppliedToTxnAdd", Wrapped("TxnID", charge) + "<PaymentAmount>95.00</PaymentAmount>") +
                  Wrapped("AppliedToTxnAdd", Wrapped("TxnID", invoice) + "<PaymentAmount>40.00</PaymentAmount>"));
  EXPECT_EQ(Field("Charge", charge, "BalanceRemaining"), "0.00");
  EXPECT_EQ(Field("Charge", charge, "IsPaid"), "true");
  EXPECT_EQ(Field("ReceivePayment", payment, "UnusedPayment"), "0.00");
  EXPECT_EQ(BalanceOfName("CustomerQueryRq", customer), owed);
  EXPECT_EQ(income() - before, 1'350'000);
  ExpectIdentities();
  SendOk(Delete("ReceivePayment", payment));
  EXPECT_EQ(Field("Charge", charge, "BalanceRemaining"), "95.00");
  EXPECT_EQ(Field("Charge", charge, "IsPaid"), "false");
  EXPECT_EQ(income(), before);
  ExpectIdentities();
}

}  // namespace
}  // namespace pellamor::fenwold::test_support::books::kept
