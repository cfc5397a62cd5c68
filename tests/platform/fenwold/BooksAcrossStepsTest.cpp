// What the sample company's books hold after a bookkeeper's steps: a sale's
// cost in its line's class, a payment off its invoice's own receivables, a
// fixed asset bought onto its asset account, and the sums the reports show
// of them.
#include <gtest/gtest.h>

#include <string>

#include "platform/fenwold/CompanyFile.h"
#include "platform/fenwold/Values.h"
#include "tests/platform/fenwold/BooksTestSupport.h"

namespace pellamor::fenwold::test_support::books {
namespace {

std::string Add(std::string_view type, std::string_view content) {
  return Wrapped(std::string(type) + "AddRq", Wrapped(std::string(type) + "Add", content));
}

class BooksAcrossStepsTest : public SampleBooksTest {
protected:
  // The first of the sample's customers, by name.
  std::string Customer() {
    return Find(Send("<CustomerQueryRq><MaxReturned>1</MaxReturned></CustomerQueryRq>"), "//CustomerRet/FullName");
  }

  std::string ProfitAndLoss(std::string_view more = {}) {
    return Report("GeneralSummary", "ProfitAndLossStandard", "2024-03-01", "2024-03-31", more);
  }

  int64_t StockValue() {
    return Figure(Report("GeneralSummary", "InventoryValuationSummary", {}, "2024-03-31"), "TOTAL", 4);
  }
};

// A sale of stock, a return of it, take their cost of goods in the class of
// their line: a class's profit and loss shows the sale with its cost.
TEST_F(BooksAcrossStepsTest, ASaleOfStockTakesItsCostInTheClassOfItsLine) {
  const std::string online = Named("ReportClassFilter", "Retail:Online");
  const struct {
    std::string_view type;
    int sign;  // of the cost of goods the sale posts
  } cases[] = {{"Invoice", 1}, {"SalesReceipt", 1}, {"CreditMemo", -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    const int64_t costBefore = Figure(ProfitAndLoss(), "Cost of Goods Sold");
    const int64_t classCostBefore = Figure(ProfitAndLoss(online), "Cost of Goods Sold");
    SendOk(Add(c.type, Named("CustomerRef", Customer()) + "<TxnDate>2024-03-14</TxnDate>" +
                           Wrapped(std::string(c.type) + "LineAdd", Named("ItemRef", "Paper Ream") +
                                                                       "<Quantity>10</Quantity>" +
                                                                       Named("ClassRef", "Retail:Online"))));
    const int64_t cost = Figure(ProfitAndLoss(), "Cost of Goods Sold") - costBefore;
    EXPECT_EQ(cost > 0 ? 1 : -1, c.sign) << cost;
    EXPECT_EQ(Figure(ProfitAndLoss(online), "Cost of Goods Sold") - classCostBefore, cost);
  }
}

// The sample's delivery van is a fixed asset: bought by check or on a bill,
// it is held on the vehicles account, and the inventory asset stays what the
// items in stock are worth.
TEST_F(BooksAcrossStepsTest, AFixedAssetBoughtIsHeldOnItsFixedAssetAccount) {
  constexpr std::string_view kVehicles = "Furniture and Equipment:Vehicles";
  const std::string van = Wrapped("ItemLineAdd", Named("ItemRef", "Delivery Van") + "<Amount>5000.00</Amount>");
  const std::string purchases[] = {
      Add("Check", Named("AccountRef", "Checking") + "<TxnDate>2024-03-14</TxnDate>" + van),
      Add("Bill", Named("VendorRef", Find(Send("<VendorQueryRq><MaxReturned>1</MaxReturned></VendorQueryRq>"),
                                          "//VendorRet/Name")) +
                      "<TxnDate>2024-03-14</TxnDate>" + van),
  };
  for (const std::string& purchase : purchases) {
    const int64_t vehicles = BalanceOf(kVehicles);
    SendOk(purchase);
    EXPECT_EQ(BalanceOf(kVehicles) - vehicles, 50'000'000) << purchase;
    EXPECT_EQ(BalanceOf("Inventory Asset"),
              Figure(Report("GeneralSummary", "InventoryValuationSummary", {}, "2024-03-31"), "TOTAL", 4));
  }
}

// A file made before the product kept stock moves posted no item's opening
// stock, and kept its items' stock in their records alone. Opened, its books
// hold the stock its items hold, and still balance.
TEST_F(BooksAcrossStepsTest, AnOlderFilesBooksHoldTheStockItsItemsHold) {
  MakeOlder();
  const int64_t worth = StockValue();
  EXPECT_NE(worth, 0);
  EXPECT_EQ(BalanceOf("Inventory Asset"), worth);
  ExpectIdentities("2023-04-01", "2024-03-31");
}

// An older file's purchases, adjustments and sales of stock keep what they
// moved of it: voided or deleted, each takes its stock with its postings,
// and the inventory asset stays what the items are worth.
TEST_F(BooksAcrossStepsTest, AnOlderFilesStockPurchaseTakesItsStockWhenVoided) {
  MakeOlder();
  const auto onHand = [&](std::string_view query, std::string_view item) {
    return ParseAmount(
               Find(Send(Wrapped(std::string(query) + "QueryRq", Wrapped("FullName", item))), "//QuantityOnHand"))
        .value_or(0);
  };
  const auto txnOf = [&](std::string_view query, std::string_view ref) {
    return Find(Send(Wrapped(query, Wrapped("RefNumber", ref))), "//TxnID");
  };
  // An invoice that nothing paid, which sold paper: its TxnID and the quantity.
  pugi::xml_document invoices;
  invoices.load_string(Send("<InvoiceQueryRq><IncludeLineItems>true</IncludeLineItems></InvoiceQueryRq>").c_str());
  const pugi::xml_node sale =
      invoices.select_node("//InvoiceRet[AppliedAmount='0.00'][InvoiceLineRet/ItemRef/FullName='Paper Ream']").node();
  const std::string sold = Find(Send(Wrapped("InvoiceQueryRq", Wrapped("TxnID", sale.child_value("TxnID")) +
                                                                   "<IncludeLineItems>true</IncludeLineItems>")),
                                "//InvoiceLineRet[ItemRef/FullName='Paper Ream']/Quantity");
  const struct {
    std::string message, query, item;
    int64_t quantity;  // what undoing it takes out of stock
  } cases[] = {
      {Wrapped("TxnVoidRq", "<TxnVoidType>Check</TxnVoidType>" + Wrapped("TxnID", txnOf("CheckQueryRq", "1003"))),
       "ItemInventory", "Paper Ream", 100'000},
      {Wrapped("TxnDelRq", "<TxnDelType>InventoryAdjustment</TxnDelType>" +
                               Wrapped("TxnID", txnOf("InventoryAdjustmentQueryRq", "ADJ-2"))),
       "ItemInventoryAssembly", "Paper Box", -20'000},
      {Wrapped("TxnVoidRq", "<TxnVoidType>Invoice</TxnVoidType>" + Wrapped("TxnID", sale.child_value("TxnID"))),
       "ItemInventory", "Paper Ream", -ParseAmount(sold).value_or(0)},
  };
  for (const auto& c : cases) {
    const int64_t before = onHand(c.query, c.item);
    SendOk(c.message);
    EXPECT_EQ(onHand(c.query, c.item), before - c.quantity) << c.item;
    EXPECT_EQ(BalanceOf("Inventory Asset"), StockValue()) << c.message;
    ExpectIdentities("2023-04-01", "2024-03-31");
  }
}

// A file from before the product kept whether a transaction was voided told
// a voided one by the mark its void left on its memo: opened, each such
// transaction stays voided, and a modify of it is refused as before.
TEST_F(BooksAcrossStepsTest, AnOlderFilesVoidedTransactionsStayVoided) {
  const std::string customer =
      Find(Send("<CustomerQueryRq><MaxReturned>1</MaxReturned></CustomerQueryRq>"), "//ListID");
  const std::string payment = IdOf(SendOk(
      "<ReceivePaymentAddRq><ReceivePaymentAdd>" + Wrapped("CustomerRef", Wrapped("ListID", customer)) +
      "<TxnDate>2024-02-05</TxnDate><TotalAmount>45.00</TotalAmount></ReceivePaymentAdd></ReceivePaymentAddRq>"));
  SendOk(Wrapped("TxnVoidRq", "<TxnVoidType>ReceivePayment</TxnVoidType>" + Wrapped("TxnID", payment)));
  processor_->EndSession(ticket_);
  {
    CompanyFile file(Path());
    file.Db().Execute("ALTER TABLE transactions DROP COLUMN voided; UPDATE meta SET value = '6' WHERE key = 'schema'");
  }
  ticket_ = processor_->BeginSession(Path().string(), 2);
  const std::string sequence =
      Find(Send(Wrapped("ReceivePaymentQueryRq", Wrapped("TxnID", payment))), "//EditSequence");
  const std::string answer =
      Send(Wrapped("ReceivePaymentModRq",
                   Wrapped("ReceivePaymentMod", Wrapped("TxnID", payment) + Wrapped("EditSequence", sequence) +
                                                    "<TotalAmount>45.00</TotalAmount>")));
  EXPECT_THAT(answer, ::testing::HasSubstr("was voided and cannot be modified"));
  ExpectIdentities("2023-04-01", "2024-03-31");
}

}  // namespace
}  // namespace pellamor::fenwold::test_support::books
