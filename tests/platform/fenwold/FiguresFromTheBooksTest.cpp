// Every figure the product answers comes from its books: the balances of the
// accounts, customers and vendors and the stock of the items agree with the
// ledger's reports, and what sales, payments, charges and purchases post is
// what accounting says they post.
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <map>
#include <string>

#include "tests/platform/fenwold/BooksTestSupport.h"

namespace pellamor::fenwold::test_support::books::figures {
namespace {

int64_t AmountAt(const pugi::xml_node& node, const char* tag) { return ParseAmount(node.child_value(tag)).value_or(0); }

class FiguresFromTheBooksTest : public SampleBooksTest {
protected:
  static std::string Add(std::string_view type, std::string_view content) {
    return Wrapped(std::string(type) + "AddRq", Wrapped(std::string(type) + "Add", content));
  }
  static std::string Ref(std::string_view tag, std::string_view listId) { return Wrapped(tag, Wrapped("ListID", listId)); }
  // What the books hold on the account (a full name) for the name (a
  // ListID), read from the company file itself: no report shows the
  // postings of a balance-sheet account by name.
  int64_t Posted(std::string_view account, std::string_view nameId) {
    processor_->EndSession(ticket_);
    int64_t sum = 0;
    {
      CompanyFile file(Path());
      auto query = file.Db().Prepare(
          "SELECT coalesce(sum(amount), 0) FROM postings WHERE name_id = ?2 AND (account_id = '*' || ?1 OR "
          "account_id IN (SELECT record_id FROM records WHERE full_name = ?1))");
      query->Bind(1, account).Bind(2, nameId);
      query->Step();
      sum = query->Integer(0);
    }
    ticket_ = processor_->BeginSession(Path().string(), 2);
    return sum;
  }
  // The ListID of the record a list add answers, which must succeed.
  std::string Added(std::string_view type, std::string_view content) { return IdOf(SendOk(Add(type, content))); }
  int64_t AccountBalance(std::string_view fullName) {
    return ParseAmount(Find(Send(Wrapped("AccountQueryRq", Wrapped("FullName", fullName))), "//Balance")).value_or(0);
  }
  int64_t CustomerBalance(std::string_view listId) {
    return ParseAmount(Find(Send(Wrapped("CustomerQueryRq", Wrapped("ListID", listId))), "//Balance")).value_or(0);
  }
  // What the trial balance of everything on the basis (the accrual by
  // default) shows for each account: its debits less its credits, by full
  // name.
  std::map<std::string, int64_t> TrialBalance(std::string_view basis = {}) {
    pugi::xml_document report;
    report.load_string(
        Report("GeneralSummary", "TrialBalance", {}, {}, basis.empty() ? "" : Wrapped("ReportBasis", basis)).c_str());
    std::map<std::string, int64_t> rows;
    for (const pugi::xpath_node row : report.select_nodes("//DataRow[RowData/@rowType='account']")) {
      const auto cell = [&](const char* column) {
        const std::string path = std::string("ColData[@colID='") + column + "']/@value";
        return ParseAmount(row.node().select_node(path.c_str()).attribute().value()).value_or(0);
      };
      rows[row.node().child("RowData").attribute("value").value()] = cell("2") - cell("3");
    }
    return rows;
  }
};

bool HoldsCredits(std::string_view type) {
  for (std::string_view credit : {"AccountsPayable", "CreditCard", "OtherCurrentLiability", "LongTermLiability",
                                  "Equity", "Income", "OtherIncome"})
    if (type == credit) return true;
  return false;
}

bool IsOfProfitAndLoss(std::string_view type) {
  for (std::string_view kind : {"Income", "OtherIncome", "Expense", "OtherExpense", "CostOfGoodsSold"})
    if (type == kind) return true;
  return false;
}

// A balance-sheet account answers as its balance what the trial balance shows of it, on
// the side it holds, and as its total that of it and its subaccounts; a
// customer or vendor what it owes or is owed, a customer's total with its
// jobs'; an item the quantity and value the inventory valuation shows.
TEST_F(FiguresFromTheBooksTest, EveryBalanceTheProductAnswersIsTheBooks) {
  const std::map<std::string, int64_t> trial = TrialBalance();
  pugi::xml_document chart;
  chart.load_string(Send("<AccountQueryRq><ActiveStatus>All</ActiveStatus></AccountQueryRq>").c_str());
  int64_t receivables = 0;
  int64_t payables = 0;
  for (const pugi::xpath_node found : chart.select_nodes("//AccountRet")) {
    const pugi::xml_node account = found.node();
    const std::string name = account.child_value("FullName");
    const std::string type = account.child_value("AccountType");
    // The trial balance rolls the income and expenses of earlier years into
    // the retained earnings, which no posting moves; the other accounts of
    // the balance sheet it shows whole.
    if (IsOfProfitAndLoss(type) || name == "Retained Earnings") continue;
    const int sign = HoldsCredits(type) ? -1 : 1;
    int64_t own = 0;
    int64_t total = 0;
    for (const auto& [row, amount] : trial) {
      if (row == name) own = amount;
      if (row == name || row.starts_with(name + ":")) total += amount;
    }
    EXPECT_EQ(AmountAt(account, "Balance"), sign * own) << name;
    EXPECT_EQ(AmountAt(account, "TotalBalance"), sign * total) << name;
    if (type == "AccountsReceivable") receivables += AmountAt(account, "Balance");
    if (type == "AccountsPayable") payables += AmountAt(account, "Balance");
  }
  EXPECT_NE(receivables, 0);
  EXPECT_NE(payables, 0);

  pugi::xml_document customers;
  customers.load_string(Send("<CustomerQueryRq><ActiveStatus>All</ActiveStatus></CustomerQueryRq>").c_str());
  int64_t owed = 0;
  int jobs = 0;
  for (const pugi::xpath_node found : customers.select_nodes("//CustomerRet")) {
    const std::string name = found.node().child_value("FullName");
    owed += AmountAt(found.node(), "Balance");
    int64_t total = 0;
    for (const pugi::xpath_node other : customers.select_nodes("//CustomerRet")) {
      const std::string below = other.node().child_value("FullName");
      if (below == name || below.starts_with(name + ":")) total += AmountAt(other.node(), "Balance");
      jobs += below.starts_with(name + ":") ? 1 : 0;
    }
    EXPECT_EQ(AmountAt(found.node(), "TotalBalance"), total) << name;
  }
  EXPECT_GT(jobs, 0);
  EXPECT_EQ(owed, receivables);
  EXPECT_EQ(SumOfBalances(Send("<VendorQueryRq><ActiveStatus>All</ActiveStatus></VendorQueryRq>"), "VendorRet"),
            payables);

  pugi::xml_document valuation;
  valuation.load_string(Report("GeneralSummary", "InventoryValuationSummary").c_str());
  pugi::xml_document items;
  items.load_string(Send("<ItemInventoryQueryRq><ActiveStatus>All</ActiveStatus></ItemInventoryQueryRq>").c_str());
  int stocked = 0;
  for (const pugi::xpath_node found : items.select_nodes("//ItemInventoryRet")) {
    const std::string name = found.node().child_value("FullName");
    const auto cell = [&](const char* column) {
      const std::string path = "//DataRow[RowData/@value='" + name + "']/ColData[@colID='" + column + "']/@value";
      return ParseAmount(valuation.select_node(path.c_str()).attribute().value()).value_or(0);
    };
    EXPECT_EQ(AmountAt(found.node(), "QuantityOnHand"), cell("2")) << name;
    EXPECT_EQ(AmountAt(found.node(), "TotalValue"), cell("4")) << name;
    ++stocked;
  }
  EXPECT_GT(stocked, 0);
}

// A balance filter selects by the balance the books hold, counted to the
// most asked for.
TEST_F(FiguresFromTheBooksTest, ABalanceFilterSelectsByTheBooks) {
  struct Case {
    const char* query;
    const char* ret;
    const char* filtered;  // the element the filter compares
  };
  for (const Case& kind : {Case{"AccountQueryRq", "AccountRet", "TotalBalance"},
                           Case{"CustomerQueryRq", "CustomerRet", "TotalBalance"},
                           Case{"VendorQueryRq", "VendorRet", "Balance"}}) {
    pugi::xml_document all;
    all.load_string(Send(Wrapped(kind.query, "")).c_str());
    int above = 0;
    for (const pugi::xpath_node ret : all.select_nodes((std::string("//") + kind.ret).c_str()))
      above += AmountAt(ret.node(), kind.filtered) > 1'000'000 ? 1 : 0;
    ASSERT_GT(above, 1) << kind.query;
    const std::string filter = "<TotalBalanceFilter><Operator>GreaterThan</Operator><Amount>100.00</Amount></TotalBalanceFilter>";
    const std::string selected = Send(Wrapped(kind.query, filter));
    EXPECT_EQ(Count(selected, (std::string("//") + kind.ret).c_str()), above) << kind.query;
    EXPECT_EQ(Count(selected, (std::string("//") + kind.ret + "[" + kind.filtered + " <= 100]").c_str()), 0);
    EXPECT_EQ(Count(Send(Wrapped(kind.query, "<MaxReturned>1</MaxReturned>" + filter)),
                    (std::string("//") + kind.ret).c_str()),
              1) << kind.query;
  }
}

// A sales tax group collects the sum of its members' rates, and each
// member's tax is due to its own agency, whether the sale takes the group
// from its customer or names it.
TEST_F(FiguresFromTheBooksTest, ASalesTaxGroupCollectsEachMembersTaxForItsAgency) {
  const std::string state = Added("Vendor", "<Name>State Board</Name>");
  const std::string county = Added("Vendor", "<Name>County Office</Name>");
  SendOk(Add("ItemSalesTax", "<Name>State Rate</Name><TaxRate>6.1</TaxRate>" + Ref("TaxVendorRef", state)));
  SendOk(Add("ItemSalesTax", "<Name>County Rate</Name><TaxRate>2.3</TaxRate>" + Ref("TaxVendorRef", county)));
  SendOk(Add("ItemSalesTaxGroup",
             "<Name>Both Rates</Name>" + Named("ItemSalesTaxRef", "State Rate") + Named("ItemSalesTaxRef", "County Rate")));
  const std::string customer =
      Added("Customer", "<Name>Taxed Buyer</Name>" + Named("ItemSalesTaxRef", "Both Rates"));
  const int64_t payable = BalanceOf("Sales Tax Payable");
  const struct {
    const char* type;
    std::string named;  // what the sale names besides its customer
  } sales[] = {{"Invoice", ""}, {"SalesReceipt", ""}, {"Invoice", Named("ItemSalesTaxRef", "Both Rates")},
               {"SalesReceipt", Named("ItemSalesTaxRef", "Both Rates")}};
  for (const auto& sale : sales) {
    const std::string answer =
        SendOk(Add(sale.type, Ref("CustomerRef", customer) + "<TxnDate>2024-02-01</TxnDate>" + sale.named +
                                  Wrapped(std::string(sale.type) + "LineAdd",
                                          Named("ItemRef", "Printer Toner") + "<Quantity>2</Quantity>")));
    EXPECT_EQ(ParseAmount(Find(answer, "//SalesTaxPercentage")), 84'000) << sale.type << sale.named;
    EXPECT_EQ(ParseAmount(Find(answer, "//SalesTaxTotal")), 75'600) << sale.type << sale.named;
  }
  EXPECT_EQ(BalanceOf("Sales Tax Payable"), payable + 4 * 75'600);
  EXPECT_EQ(Posted("Sales Tax Payable", state), -4 * 54'900);
  EXPECT_EQ(Posted("Sales Tax Payable", county), -4 * 20'700);
  // What is not a sales tax item or group is no sale's tax.
  EXPECT_EQ(Find(Send(Add("Invoice", Ref("CustomerRef", customer) + Named("ItemSalesTaxRef", "Printer Toner") +
                                         Wrapped("InvoiceLineAdd", Named("ItemRef", "Consulting")))),
                 "//@statusCode"),
            std::to_string(status::InvalidReference));
}

// A payment item's line on a sales form is money received: its amount goes
// to the item's deposit account, else the undeposited funds, and comes off
// what the customer owes; the income stays whole.
TEST_F(FiguresFromTheBooksTest, APaymentItemOnASalesFormIsMoneyReceived) {
  SendOk(Add("ItemPayment", "<Name>Cash Payment</Name>" + Named("DepositToAccountRef", "Checking")));
  const std::string customer = Added("Customer", "<Name>Paying Buyer</Name>");
  const struct {
    const char* type;
    const char* item;
    const char* account;  // where the money goes
    int64_t owed;         // what the customer owes more after it
  } sales[] = {{"Invoice", "Check Payment", "Undeposited Funds", 450'000},
               {"Invoice", "Cash Payment", "Checking", 450'000},
               {"SalesReceipt", "Check Payment", "Undeposited Funds", 0}};
  for (const auto& sale : sales) {
    SCOPED_TRACE(std::string(sale.type) + " " + sale.item);
    const int64_t money = AccountBalance(sale.account);
    const int64_t uncategorized = AccountBalance("Uncategorized Income");
    const int64_t owed = CustomerBalance(customer);
    const std::string line = std::string(sale.type) + "LineAdd";
    SendOk(Add(
        sale.type, Ref("CustomerRef", customer) + "<TxnDate>2024-02-01</TxnDate>" +
                       (std::string_view(sale.type) == "SalesReceipt" ? Named("DepositToAccountRef", "Checking") : "") +
                       Wrapped(line, Named("ItemRef", "Consulting") + "<Amount>95.00</Amount>") +
                       Wrapped(line, Named("ItemRef", sale.item) + "<Amount>-50.00</Amount>")));
    EXPECT_EQ(AccountBalance(sale.account), money + 500'000);
    EXPECT_EQ(AccountBalance("Uncategorized Income"), uncategorized);
    EXPECT_EQ(CustomerBalance(customer), owed + sale.owed);
  }
  ExpectIdentities("2023-04-01", "2024-03-31");
}

// A discount item's line moves the account the item names, on every kind of
// sale: the sample's "Loyalty Discount", ten percent of the line above,
// names Sales.
TEST_F(FiguresFromTheBooksTest, ADiscountMovesTheAccountItsItemNames) {
  const std::string customer = Added("Customer", "<Name>Loyal Buyer</Name>");
  for (const char* type : {"Invoice", "SalesReceipt"}) {
    SCOPED_TRACE(type);
    const int64_t sales = AccountBalance("Sales");
    const int64_t uncategorized = AccountBalance("Uncategorized Income");
    const std::string line = std::string(type) + "LineAdd";
    SendOk(Add(type, Ref("CustomerRef", customer) + "<TxnDate>2024-02-01</TxnDate>" +
                         (std::string_view(type) == "SalesReceipt" ? Named("DepositToAccountRef", "Checking") : "") +
                         Wrapped(line, Named("ItemRef", "Consulting") + "<Amount>95.00</Amount>") +
                         Wrapped(line, Named("ItemRef", "Loyalty Discount"))));
    EXPECT_EQ(AccountBalance("Sales"), sales - 95'000);
    EXPECT_EQ(AccountBalance("Uncategorized Income"), uncategorized);
  }
  ExpectIdentities("2023-04-01", "2024-03-31");
}

// What a payment item takes on an invoice is received on the invoice's day:
// on the cash basis that share of the sale counts then, as a payment of it
// into the same account would, and the rest when the rest is paid.
TEST_F(FiguresFromTheBooksTest, MoneyAPaymentItemTakesCountsOnTheCashBasisWhenTaken) {
  SendOk(Add("ItemPayment", "<Name>Cash Payment</Name>" + Named("DepositToAccountRef", "Checking")));
  const struct {
    const char* item;
    const char* account;  // where the money goes
  } payments[] = {{"Check Payment", "Undeposited Funds"}, {"Cash Payment", "Checking"}};
  for (const auto& payment : payments) {
    SCOPED_TRACE(payment.item);
    const std::string customer = Added("Customer", "<Name>" + std::string(payment.item) + " Buyer</Name>");
    auto expected = TrialBalance("Cash");
    const std::string invoice = IdOf(SendOk(
        Add("Invoice", Ref("CustomerRef", customer) + "<TxnDate>2024-02-01</TxnDate>" +
                           Wrapped("InvoiceLineAdd", Named("ItemRef", "Consulting") + "<Amount>95.00</Amount>") +
                           Wrapped("InvoiceLineAdd", Named("ItemRef", payment.item) + "<Amount>-50.00</Amount>"))));
    expected[payment.account] += 500'000;
    expected["Sales:Retail"] -= 500'000;
    EXPECT_EQ(TrialBalance("Cash"), expected);
    SendOk(Add("ReceivePayment",
               Ref("CustomerRef", customer) + "<TxnDate>2024-02-03</TxnDate>" +
                   Named("DepositToAccountRef", "Checking") + "<TotalAmount>45.00</TotalAmount>" +
                   Wrapped("AppliedToTxnAdd", Wrapped("TxnID", invoice) + "<PaymentAmount>45.00</PaymentAmount>")));
    expected["Checking"] += 450'000;
    expected["Sales:Retail"] -= 450'000;
    EXPECT_EQ(TrialBalance("Cash"), expected);
  }
}

// A profit and loss of one customer counts the cost of what was sold to it,
// on both bases, through invoices, sales receipts and their returns.
TEST_F(FiguresFromTheBooksTest, AProfitAndLossOfOneCustomerCountsTheCostOfItsSales) {
  const std::string customer = Added("Customer", "<Name>Ream Buyer</Name>");
  const int64_t goodsSold = AccountBalance("Cost of Goods Sold");
  const std::string sold = Named("ItemRef", "Paper Ream") + "<Quantity>5</Quantity><Rate>6.50</Rate>";
  const std::string invoice = IdOf(SendOk(Add("Invoice", Ref("CustomerRef", customer) + "<TxnDate>2024-02-01</TxnDate>" +
                                                             Wrapped("InvoiceLineAdd", sold))));
  SendOk(Add("ReceivePayment", Ref("CustomerRef", customer) + "<TxnDate>2024-02-03</TxnDate>" +
                                   "<TotalAmount>32.50</TotalAmount>" +
                                   Wrapped("AppliedToTxnAdd", Wrapped("TxnID", invoice) + "<PaymentAmount>32.50</PaymentAmount>")));
  SendOk(Add("SalesReceipt", Ref("CustomerRef", customer) + "<TxnDate>2024-02-04</TxnDate>" +
                                 Named("DepositToAccountRef", "Checking") + Wrapped("SalesReceiptLineAdd", sold)));
  const int64_t cost = AccountBalance("Cost of Goods Sold") - goodsSold;
  ASSERT_GT(cost, 0);
  const std::string filter = Wrapped("ReportEntityFilter", Wrapped("ListID", customer));
  for (const char* basis : {"Accrual", "Cash"}) {
    SCOPED_TRACE(basis);
    const std::string profit = Report("GeneralSummary", "ProfitAndLossStandard", "2024-02-01", "2024-02-29",
                                      filter + Wrapped("ReportBasis", basis));
    EXPECT_EQ(Figure(profit, "Cost of Goods Sold"), cost);
    EXPECT_EQ(Figure(profit, "Net Income"), 2 * 325'000 - cost);
  }
}

// Every row of a sale to a customer names the customer: a profit and loss
// of one customer counts what a statement charge sold it as it counts an
// invoice.
TEST_F(FiguresFromTheBooksTest, AProfitAndLossOfOneCustomerCountsItsCharges) {
  const struct {
    const char* type;
    const char* content;
  } sales[] = {{"Charge", "<Quantity>4</Quantity><Amount>380.00</Amount>"},
               {"Invoice",
                "<InvoiceLineAdd><ItemRef><FullName>Consulting</FullName></ItemRef>"
                "<Amount>380.00</Amount></InvoiceLineAdd>"}};
  for (const auto& sale : sales) {
    SCOPED_TRACE(sale.type);
    const std::string customer = Added("Customer", "<Name>" + std::string(sale.type) + " Buyer</Name>");
    SendOk(Add(sale.type, Ref("CustomerRef", customer) + "<TxnDate>2024-02-06</TxnDate>" +
                              (std::string_view(sale.type) == "Charge" ? Named("ItemRef", "Consulting") : "") +
                              sale.content));
    const std::string profit = Report("GeneralSummary", "ProfitAndLossStandard", "2024-02-01", "2024-02-29",
                                      Wrapped("ReportEntityFilter", Wrapped("ListID", customer)));
    EXPECT_EQ(Figure(profit, "Net Income"), 3'800'000);
  }
}

// A paid document keeps the receivables it is kept on; one added without
// an A/R account is kept on the default, so naming that one moves nothing
// and is no change, while naming another is refused.
TEST_F(FiguresFromTheBooksTest, NamingTheAccountAPaidDocumentIsKeptOnChangesNothing) {
  SendOk(Add("Account", "<Name>Other Receivables</Name><AccountType>AccountsReceivable</AccountType>"));
  const struct {
    const char* type;
    const char* content;
  } documents[] = {{"Charge", "<ItemRef><FullName>Consulting</FullName></ItemRef><Amount>40.00</Amount>"},
                   {"Invoice",
                    "<InvoiceLineAdd><ItemRef><FullName>Consulting</FullName></ItemRef>"
                    "<Amount>40.00</Amount></InvoiceLineAdd>"}};
  for (const auto& document : documents) {
    SCOPED_TRACE(document.type);
    const std::string customer = Added("Customer", "<Name>Paid " + std::string(document.type) + " Buyer</Name>");
    const std::string txnId = IdOf(
        SendOk(Add(document.type, Ref("CustomerRef", customer) + "<TxnDate>2024-02-06</TxnDate>" + document.content)));
    SendOk(Add("ReceivePayment",
               Ref("CustomerRef", customer) + "<TxnDate>2024-02-07</TxnDate><TotalAmount>40.00</TotalAmount>" +
                   Wrapped("AppliedToTxnAdd", Wrapped("TxnID", txnId) + "<PaymentAmount>40.00</PaymentAmount>")));
    const auto modify = [&](std::string_view account) {
      const std::string query = std::string(document.type) + "QueryRq";
      const std::string editSequence = Find(Send(Wrapped(query, Wrapped("TxnID", txnId))), "//EditSequence");
      const std::string mod = std::string(document.type) + "Mod";
      return Find(
          Send(Wrapped(mod + "Rq", Wrapped(mod, Wrapped("TxnID", txnId) + Wrapped("EditSequence", editSequence) +
                                                    Named("ARAccountRef", account)))),
          "//@statusCode");
    };
    EXPECT_EQ(modify("Accounts Receivable"), "0");
    EXPECT_EQ(modify("Other Receivables"), "3170");
  }
}

// Stock sold below zero holds no value: the units sold short cost nothing
// when sold, and their cost is taken when they are bought; at quantity zero
// the value is zero, and the asset account holds what the items are worth.
TEST_F(FiguresFromTheBooksTest, StockSoldShortIsCostedWhenItIsBought) {
  const std::string vendor = Added("Vendor", "<Name>Short Supplier</Name>");
  const std::string customer = Added("Customer", "<Name>Short Buyer</Name>");
  const struct {
    const char* item;
    const char* purchase;  // Bill or Check
    const char* sale;      // Invoice or SalesReceipt
  } paths[] = {{"Short Ream", "Bill", "Invoice"}, {"Short Box", "Check", "SalesReceipt"}};
  for (const auto& path : paths) {
    SCOPED_TRACE(path.item);
    SendOk(Add("ItemInventory", Wrapped("Name", path.item) + Named("IncomeAccountRef", "Sales") +
                                    Named("COGSAccountRef", "Cost of Goods Sold") +
                                    Named("AssetAccountRef", "Inventory Asset")));
    const int64_t goodsSold = AccountBalance("Cost of Goods Sold");
    const auto buy = [&](const char* quantity, const char* cost) {
      const bool bill = std::string_view(path.purchase) == "Bill";
      SendOk(Add(path.purchase, (bill ? Ref("VendorRef", vendor) : Named("AccountRef", "Checking") + Ref("PayeeEntityRef", vendor)) +
                                    "<TxnDate>2024-02-01</TxnDate>" +
                                    Wrapped("ItemLineAdd", Named("ItemRef", path.item) + Wrapped("Quantity", quantity) +
                                                               Wrapped("Cost", cost))));
    };
    const auto stock = [&] {
      const std::string item = Send(Wrapped("ItemInventoryQueryRq", Wrapped("FullName", path.item)));
      return Find(item, "//QuantityOnHand") + " worth " + Find(item, "//TotalValue");
    };
    buy("2", "1.00");
    SendOk(Add(path.sale, Ref("CustomerRef", customer) + "<TxnDate>2024-02-02</TxnDate>" +
                              (std::string_view(path.sale) == "SalesReceipt" ? Named("DepositToAccountRef", "Checking") : "") +
                              Wrapped(std::string(path.sale) + "LineAdd",
                                      Named("ItemRef", path.item) + "<Quantity>5</Quantity><Rate>4.00</Rate>")));
    EXPECT_EQ(stock(), "-3.00 worth 0.00");
    EXPECT_EQ(AccountBalance("Cost of Goods Sold"), goodsSold + 20'000);
    buy("3", "1.50");
    EXPECT_EQ(stock(), "0.00 worth 0.00");
    EXPECT_EQ(AccountBalance("Cost of Goods Sold"), goodsSold + 65'000);
    buy("4", "2.00");
    EXPECT_EQ(stock(), "4.00 worth 8.00");
  }
  ExpectIdentities("2023-04-01", "2024-03-31", true);
}

// A payment that applies itself pays its customer's oldest open document
// first, statement charges and invoices alike.
TEST_F(FiguresFromTheBooksTest, AnAutomaticPaymentPaysTheOldestDocumentFirst) {
  const struct {
    const char* chargeDate;
    const char* invoiceDate;
    const char* paid;    // the element of the document paid whole
    const char* unpaid;  // and of the one left as it was
  } cases[] = {{"2024-01-05", "2024-01-10", "ChargeRet", "InvoiceRet"},
               {"2024-01-10", "2024-01-05", "InvoiceRet", "ChargeRet"}};
  int buyer = 0;
  for (const auto& order : cases) {
    SCOPED_TRACE(order.chargeDate);
    const std::string customer = Added("Customer", "<Name>Auto Buyer " + std::to_string(++buyer) + "</Name>");
    SendOk(Add("Charge", Ref("CustomerRef", customer) + Wrapped("TxnDate", order.chargeDate) +
                             Named("ItemRef", "Consulting") + "<Amount>40.00</Amount>"));
    SendOk(Add("Invoice", Ref("CustomerRef", customer) + Wrapped("TxnDate", order.invoiceDate) +
                              Wrapped("InvoiceLineAdd", Named("ItemRef", "Consulting") + "<Amount>40.00</Amount>")));
    SendOk(Add("ReceivePayment", Ref("CustomerRef", customer) + "<TxnDate>2024-01-20</TxnDate>" +
                                     "<TotalAmount>40.00</TotalAmount><IsAutoApply>true</IsAutoApply>"));
    const std::string open = Send("<ChargeQueryRq>" + Ref("EntityFilter", customer) + "</ChargeQueryRq>") +
                             Send("<InvoiceQueryRq>" + Ref("EntityFilter", customer) + "</InvoiceQueryRq>");
    EXPECT_EQ(Find(open, (std::string("//") + order.paid + "/BalanceRemaining").c_str()), "0.00");
    EXPECT_EQ(Find(open, (std::string("//") + order.unpaid + "/BalanceRemaining").c_str()), "40.00");
  }
}

// A statement charge without a rate takes its item's price; one of a stocked
// item takes the quantity out of stock at its cost, as a sale does.
TEST_F(FiguresFromTheBooksTest, AStatementChargeIsPricedAndCostedAsASale) {
  const std::string customer = Added("Customer", "<Name>Charged Buyer</Name>");
  const std::string consulting = Send("<ItemServiceQueryRq><FullName>Consulting</FullName></ItemServiceQueryRq>");
  const int64_t price = ParseAmount(Find(consulting, "//Price")).value_or(0);
  ASSERT_GT(price, 0);
  const std::string priced = SendOk(Add("Charge", Ref("CustomerRef", customer) + "<TxnDate>2024-02-01</TxnDate>" +
                                                      Named("ItemRef", "Consulting") + "<Quantity>2</Quantity>"));
  EXPECT_EQ(ParseAmount(Find(priced, "//Amount")), 2 * price);
  EXPECT_EQ(CustomerBalance(customer), 2 * price);

  const auto ream = [&] { return Send("<ItemInventoryQueryRq><FullName>Paper Ream</FullName></ItemInventoryQueryRq>"); };
  const std::string before = ream();
  const int64_t quantity = ParseAmount(Find(before, "//QuantityOnHand")).value_or(0);
  const int64_t value = ParseAmount(Find(before, "//TotalValue")).value_or(0);
  const int64_t goodsSold = AccountBalance("Cost of Goods Sold");
  const std::string stocked = SendOk(Add("Charge", Ref("CustomerRef", customer) + "<TxnDate>2024-02-01</TxnDate>" +
                                                       Named("ItemRef", "Paper Ream") + "<Quantity>10</Quantity>"));
  EXPECT_EQ(ParseAmount(Find(stocked, "//Amount")), 650'000);
  const std::string after = ream();
  EXPECT_EQ(ParseAmount(Find(after, "//QuantityOnHand")), quantity - 100'000);
  const int64_t cost = value - ParseAmount(Find(after, "//TotalValue")).value_or(0);
  EXPECT_NEAR(cost, value * 100'000 / quantity, 100) << "ten reams at the average cost";
  EXPECT_EQ(AccountBalance("Cost of Goods Sold"), goodsSold + cost);
  ExpectIdentities("2023-04-01", "2024-03-31", true);
}

// Goods bought on credit count on the cash basis as they are paid, as a
// bill's do: an item receipt not yet billed moves neither payables nor
// expense nor stock's value there, whatever its lines.
TEST_F(FiguresFromTheBooksTest, AnUnbilledItemReceiptCountsNothingOnTheCashBasis) {
  const std::string vendor = Added("Vendor", "<Name>Receipt Vendor</Name>");
  const struct {
    const char* line;
  } receipts[] = {{"<ExpenseLineAdd><AccountRef><FullName>Office Supplies</FullName></AccountRef>"
                   "<Amount>150.00</Amount></ExpenseLineAdd>"},
                  {"<ItemLineAdd><ItemRef><FullName>Paper Ream</FullName></ItemRef>"
                   "<Quantity>3</Quantity><Cost>3.00</Cost></ItemLineAdd>"}};
  for (const auto& receipt : receipts) {
    SCOPED_TRACE(receipt.line);
    const auto before = TrialBalance("Cash");
    SendOk(Add("ItemReceipt", Ref("VendorRef", vendor) + "<TxnDate>2024-02-01</TxnDate>" + receipt.line));
    EXPECT_EQ(TrialBalance("Cash"), before);
  }
}

// A document ages by its due date, else by its own date: a payment dated
// before it that pays part of it does not date what is left.
TEST_F(FiguresFromTheBooksTest, ADocumentAgesByItsOwnDateWhateverPaysIt) {
  const struct {
    const char* type;
    const char* content;
  } documents[] = {{"Charge", "<ItemRef><FullName>Consulting</FullName></ItemRef><Amount>40.00</Amount>"},
                   {"Invoice",
                    "<InvoiceLineAdd><ItemRef><FullName>Consulting</FullName></ItemRef>"
                    "<Amount>40.00</Amount></InvoiceLineAdd>"}};
  for (const auto& document : documents) {
    SCOPED_TRACE(document.type);
    const std::string name = "Early " + std::string(document.type) + " Payer";
    const std::string customer = Added("Customer", "<Name>" + name + "</Name>");
    const std::string txnId = IdOf(
        SendOk(Add(document.type, Ref("CustomerRef", customer) + "<TxnDate>2024-02-06</TxnDate>" + document.content)));
    SendOk(Add("ReceivePayment",
               Ref("CustomerRef", customer) + "<TxnDate>2024-01-20</TxnDate><TotalAmount>10.00</TotalAmount>" +
                   Wrapped("AppliedToTxnAdd", Wrapped("TxnID", txnId) + "<PaymentAmount>10.00</PaymentAmount>")));
    const std::string aging = Report("Aging", "ARAgingSummary", {}, "2024-04-30");
    EXPECT_EQ(Figure(aging, name, 5), 300'000) << "61 - 90 days past due";
    EXPECT_EQ(Figure(aging, name, 6), 0) << "> 90";
  }
}

// Goods received are on hand and owed for: an item receipt moves the stock
// and its value into the asset against the vendor's payables, and the bill
// that takes it in moves them no more; a receipt the bill gives back again
// (deleted, voided) holds them again.
TEST_F(FiguresFromTheBooksTest, AnItemReceiptPutsTheGoodsOnHandOnce) {
  const std::string vendor = Added("Vendor", "<Name>Ream Mill</Name>");
  const auto onHand = [&] {
    return ParseAmount(Find(Send("<ItemInventoryQueryRq><FullName>Paper Ream</FullName></ItemInventoryQueryRq>"),
                            "//QuantityOnHand")).value_or(0);
  };
  const auto owed = [&] {
    return ParseAmount(Find(Send(Wrapped("VendorQueryRq", Wrapped("ListID", vendor))), "//Balance")).value_or(0);
  };
  const int64_t before = onHand();
  const std::string receipt = IdOf(SendOk(Add(
      "ItemReceipt", Ref("VendorRef", vendor) + "<TxnDate>2024-02-01</TxnDate>" +
                         Wrapped("ItemLineAdd", Named("ItemRef", "Paper Ream") + "<Quantity>3</Quantity><Cost>3.00</Cost>"))));
  EXPECT_EQ(onHand(), before + 30'000);
  EXPECT_EQ(owed(), 90'000);
  ExpectIdentities("2023-04-01", "2024-03-31", true);
  const struct {
    const char* undo;  // how the bill goes again
  } bills[] = {{"TxnDelRq"}, {"TxnVoidRq"}};
  for (const auto& bill : bills) {
    SCOPED_TRACE(bill.undo);
    const std::string billed = IdOf(SendOk(Add("Bill", Ref("VendorRef", vendor) + "<TxnDate>2024-02-05</TxnDate>" +
                                                           Wrapped("LinkToTxnID", receipt))));
    EXPECT_EQ(onHand(), before + 30'000) << "the bill counts the receipt's reams once";
    EXPECT_EQ(owed(), 90'000);
    ExpectIdentities("2023-04-01", "2024-03-31", true);
    const std::string kind = std::string_view(bill.undo) == "TxnDelRq" ? "TxnDelType" : "TxnVoidType";
    SendOk(Wrapped(bill.undo, Wrapped(kind, "Bill") + Wrapped("TxnID", billed)));
    EXPECT_EQ(onHand(), before + 30'000) << "the receipt holds them again";
    EXPECT_EQ(owed(), 90'000);
  }
  ExpectIdentities("2023-04-01", "2024-03-31", true);
}

// A payment line to the undeposited funds waits there, by its sale and its
// line, until a deposit takes it; the sale then keeps that line and stays,
// and a deleted deposit gives it back. The undeposited funds hold what waits.
TEST_F(FiguresFromTheBooksTest, APaymentLineInTheUndepositedFundsWaitsForItsDeposit) {
  const std::string customer = Added("Customer", "<Name>Paying Buyer</Name>");
  const auto waiting = [&] {
    std::map<std::string, int64_t> lines;  // by TxnType, TxnID and TxnLineID
    pugi::xml_document answer;
    answer.load_string(Send("<ReceivePaymentToDepositQueryRq/>").c_str());
    for (const pugi::xpath_node found : answer.select_nodes("//ReceivePaymentToDepositRet")) {
      const pugi::xml_node ret = found.node();
      lines[std::string(ret.child_value("TxnType")) + " " + ret.child_value("TxnID") + " " +
            ret.child_value("TxnLineID")] = AmountAt(ret, "Amount");
    }
    return lines;
  };
  const auto fundsHoldWhatWaits = [&] {
    int64_t sum = 0;
    for (const auto& [key, amount] : waiting()) sum += amount;
    EXPECT_EQ(AccountBalance("Undeposited Funds"), sum);
  };
  const auto status = [&](const std::string& answer) { return Find(answer, "//@statusCode"); };
  for (const std::string type : {"Invoice", "SalesReceipt"}) {
    SCOPED_TRACE(type);
    const std::string line = type + "LineAdd";
    const std::string sale = SendOk(Add(
        type, Ref("CustomerRef", customer) + "<TxnDate>2024-02-01</TxnDate>" +
                  (type == "SalesReceipt" ? Named("DepositToAccountRef", "Checking") : "") +
                  Wrapped(line, Named("ItemRef", "Consulting") + "<Amount>95.00</Amount>") +
                  Wrapped(line, Named("ItemRef", "Check Payment") + "<Amount>-50.00</Amount>")));
    const std::string txnId = IdOf(sale);
    const std::string lineId = Find(sale, ("//" + type + "LineRet[Amount='-50.00']/TxnLineID").c_str());
    const std::string key = type + " " + txnId + " " + lineId;
    ASSERT_EQ(waiting().count(key), 1u);
    EXPECT_EQ(waiting()[key], 500'000);
    fundsHoldWhatWaits();

    const int64_t checking = AccountBalance("Checking");
    const std::string deposit = SendOk(Add(
        "Deposit", "<TxnDate>2024-02-02</TxnDate>" + Named("DepositToAccountRef", "Checking") +
                       Wrapped("DepositLineAdd", Wrapped("PaymentTxnID", txnId) + Wrapped("PaymentTxnLineID", lineId))));
    EXPECT_EQ(Find(deposit, "//DepositTotal"), "50.00");
    EXPECT_EQ(AccountBalance("Checking"), checking + 500'000);
    EXPECT_EQ(waiting().count(key), 0u);
    fundsHoldWhatWaits();

    // The sale keeps the line the deposit holds and stays; a change beside it is kept.
    const std::string edit = Find(sale, "//EditSequence");
    const std::string mod = type + "Mod";
    const auto modify = [&](const std::string& sequence, const std::string& content) {
      return Send(Wrapped(mod + "Rq", Wrapped(mod, Wrapped("TxnID", txnId) + Wrapped("EditSequence", sequence) + content)));
    };
    EXPECT_EQ(status(modify(edit, Wrapped(type + "LineMod", Wrapped("TxnLineID", lineId) + "<Amount>-20.00</Amount>"))),
              std::to_string(status::InUse));
    for (const char* action : {"Del", "Void"})
      EXPECT_EQ(status(Send(std::string("<Txn") + action + "Rq><Txn" + action + "Type>" + type + "</Txn" + action +
                            "Type><TxnID>" + txnId + "</TxnID></Txn" + action + "Rq>")),
                std::to_string(status::InUse))
          << action;
    EXPECT_EQ(status(modify(edit, "<Memo>Paid in part</Memo>")), "0");
    fundsHoldWhatWaits();

    SendOk("<TxnDelRq><TxnDelType>Deposit</TxnDelType><TxnID>" + IdOf(deposit) + "</TxnID></TxnDelRq>");
    EXPECT_EQ(waiting()[key], 500'000);
    EXPECT_EQ(AccountBalance("Checking"), checking);
    fundsHoldWhatWaits();
  }
  ExpectIdentities("2023-04-01", "2024-03-31", true);
}

// An account answers as its balance what the trial balance of everything, as
// of today, shows of it, on the side it holds, and as its total that of it
// and its subaccounts: an income or expense account this fiscal year's
// postings, the retained earnings what the years before earned besides its
// own postings. Asked this year, and again once the clock has passed into
// the next, which closes the sample's own year.
TEST_F(FiguresFromTheBooksTest, EveryAccountAnswersWhatTheTrialBalanceShowsOfIt) {
  SendOk(Add("JournalEntry", "<TxnDate>2022-06-30</TxnDate><RefNumber>EARLIER</RefNumber>" +
                                 Wrapped("JournalDebitLine", Named("AccountRef", "Checking") + "<Amount>300.00</Amount>") +
                                 Wrapped("JournalCreditLine",
                                         Named("AccountRef", "Interest Income") + "<Amount>300.00</Amount>")));
  for (const char* when : {"this year", "the next year"}) {
    SCOPED_TRACE(when);
    const std::map<std::string, int64_t> trial = TrialBalance();
    pugi::xml_document chart;
    chart.load_string(Send("<AccountQueryRq><ActiveStatus>All</ActiveStatus></AccountQueryRq>").c_str());
    for (const pugi::xpath_node found : chart.select_nodes("//AccountRet")) {
      const pugi::xml_node account = found.node();
      const std::string name = account.child_value("FullName");
      const int sign = HoldsCredits(account.child_value("AccountType")) ? -1 : 1;
      int64_t total = 0;
      for (const auto& [row, amount] : trial)
        if (row == name || row.starts_with(name + ":")) total += amount;
      const auto own = trial.find(name);
      EXPECT_EQ(AmountAt(account, "Balance"), sign * (own == trial.end() ? 0 : own->second)) << name;
      EXPECT_EQ(AmountAt(account, "TotalBalance"), sign * total) << name;
    }
    EXPECT_NE(AccountBalance("Retained Earnings"), 0);
    // Twenty days on: 2024-04-03, in the fiscal year that begins on 2024-04-01.
    clock_.Sleep(20u * 24 * 60 * 60 * 1000);
  }
  EXPECT_EQ(AccountBalance("Interest Income"), 0);
}

}  // namespace
}  // namespace pellamor::fenwold::test_support::books::figures
