// Bills, vendor credits, item receipts and purchase orders in the product:
// their Ret elements and totals, what a bill or credit leaves open (IsPaid,
// OpenAmount, the vendor's balance, BillToPayQueryRq), an order received by
// bills and receipts (LinkedTxn both ways, received quantities), refusals,
// queries, modifies, voids and deletions.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/platform/fenwold/FenwoldTestSupport.h"

namespace pellamor::fenwold::test_support {
namespace purchases {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Drives purchases through the product's own requests and checks the answers. Small builders
// assemble add, modify and query messages, the fixture adds the accounts, items and terms they
// name, and the tests send them and read the Ret elements back. Much of the file follows one
// chain: an order is received by receipts and bills, a bill may take in a receipt, and changing or
// removing one of these must carry through to the others. Quantities and prices are small enough
// to follow by hand: bolts cost 2.50 and pumps 80.00.
std::string Add(std::string_view type, std::string_view content) {
  return Wrapped(std::string(type) + "AddRq", Wrapped(std::string(type) + "Add", content));
}

// The id and edit sequence are taken from the Ret passed in. It must therefore be the latest
// answer for that transaction, or the modify is refused as stale.
std::string Mod(std::string_view type, const pugi::xml_node& ret, std::string_view content) {
  return Wrapped(std::string(type) + "ModRq",
                 Wrapped(std::string(type) + "Mod", Wrapped("TxnID", ret.child_value("TxnID")) +
                                                        Wrapped("EditSequence", ret.child_value("EditSequence")) +
                                                        std::string(content)));
}

std::string Query(std::string_view type, std::string_view filters) {
  return Wrapped(std::string(type) + "QueryRq", filters);
}

std::string ExpenseLine(std::string_view amount) {
  return Wrapped("ExpenseLineAdd", Named("AccountRef", "Wages") + Wrapped("Amount", amount));
}

// Bolts at their cost: an item line that gives no cost is left at zero.
std::string ItemLine(std::string_view quantity) {
  // The amount is quantity times 2.5, so "4" adds 10.00 to a total and "3" adds 7.50.
  return Wrapped("ItemLineAdd", Named("ItemRef", "Bolts") + Wrapped("Quantity", quantity) + "<Cost>2.5</Cost>");
}

// No rate is given, so the product fills it in from the item's purchase cost: two pumps come to
// 160.00.
std::string OrderLine(std::string_view item, std::string_view quantity) {
  return Wrapped("PurchaseOrderLineAdd", Named("ItemRef", item) + Wrapped("Quantity", quantity));
}

std::string Ironbridge() { return Named("VendorRef", "Ironbridge Supply"); }

// The known company with what purchases name besides: the payables account,
// the bolts (bought at 2.50) and the pumps (at 80.00), and the group Pump Kit
// of one pump and four bolts.
class PurchasesTest : public KnownCompanyTest {
protected:
  // The requests travel in one message and their order matters: the group names the pumps and the
  // bolts, and both items name an account, so whatever is named has to come first.
  PurchasesTest() {
    const std::string answers = Send(
        "<AccountAddRq><AccountAdd><Name>Payables</Name><AccountType>AccountsPayable</AccountType>"
        "</AccountAdd></AccountAddRq>"
        "<ItemNonInventoryAddRq><ItemNonInventoryAdd><Name>Bolts</Name><SalesAndPurchase><SalesPrice>4</SalesPrice>"
        "<PurchaseCost>2.5</PurchaseCost>" + Named("ExpenseAccountRef", "Wages") +
        "</SalesAndPurchase></ItemNonInventoryAdd></ItemNonInventoryAddRq>"
        "<ItemNonInventoryAddRq><ItemNonInventoryAdd><Name>Pumps</Name><SalesAndPurchase><SalesPrice>120</SalesPrice>"
        "<PurchaseCost>80</PurchaseCost>" + Named("ExpenseAccountRef", "Wages") +
        "</SalesAndPurchase></ItemNonInventoryAdd></ItemNonInventoryAddRq>"
        "<ItemGroupAddRq><ItemGroupAdd><Name>Pump Kit</Name><ItemGroupLine>" + Named("ItemRef", "Pumps") +
        "<Quantity>1</Quantity></ItemGroupLine><ItemGroupLine>" + Named("ItemRef", "Bolts") +
        "<Quantity>4</Quantity></ItemGroupLine></ItemGroupAdd></ItemGroupAddRq>"
        "<StandardTermsAddRq><StandardTermsAdd><Name>Net 30</Name><StdDueDays>30</StdDueDays></StandardTermsAdd>"
        "</StandardTermsAddRq>");
    // One status for each of the five requests: account, two items, group and terms. A failed
    // setup shows up here, with the answers printed, and not only as puzzling totals later.
    EXPECT_EQ(Count(answers, "//*[@statusCode='0']"), 5) << answers;
  }

  // The bill names no payables account. The product assigns one, and the query test finds such
  // bills under Payables.
  pugi::xml_document AddBill(std::string_view ref, std::string_view amount) {
    return FirstRet(Send(Add("Bill", Ironbridge() + Wrapped("TxnDate", "2024-03-04") + Wrapped("RefNumber", ref) +
                                         ExpenseLine(amount))));
  }

  // Ten bolts at 2.50 and two pumps at 80.00 come to 185.00, the amount a bill gets when it
  // receives the whole order. Tests rely on the bolts being the first line.
  pugi::xml_document AddOrder(std::string_view ref = "PO-1") {
    return FirstRet(Send(Add("PurchaseOrder", Ironbridge() + Wrapped("TxnDate", "2024-03-01") +
                                                  Wrapped("RefNumber", ref) + OrderLine("Bolts", "10") +
                                                  OrderLine("Pumps", "2"))));
  }

  // What the order's lines count received, as the product has them now.
  std::vector<std::string> ReceivedOf(const pugi::xml_node& order) {
    // The node passed in may be an old answer, since only its TxnID is used; the counts come from
    // a fresh query.
    const pugi::xml_document read = Read("PurchaseOrder", order);
    std::vector<std::string> counts;
    for (pugi::xml_node line : read.document_element().children("PurchaseOrderLineRet"))
      counts.push_back(line.child_value("ReceivedQuantity"));
    return counts;
  }

  // Lines and links are answered only on request, so both flags are set. Looking up by id also
  // gives tests the edit sequence a following modify needs.
  pugi::xml_document Read(std::string_view type, const pugi::xml_node& ret) {
    return FirstRet(Send(Query(type, Wrapped("TxnID", ret.child_value("TxnID")) +
                                         "<IncludeLineItems>true</IncludeLineItems>"
                                         "<IncludeLinkedTxns>true</IncludeLinkedTxns>")));
  }

  std::string VendorBalance() {
    return Find(Send("<VendorQueryRq><FullName>Ironbridge Supply</FullName></VendorQueryRq>"), "//Balance");
  }

  // Makes one string per entry, such as "BillToPay B-1 100.00". A bill has AmountDue and a credit
  // has CreditRemaining; a missing child reads as empty text, so joining the two yields whichever
  // amount is there.
  std::vector<std::string> BillsToPay() {
    const std::string answer =
        Send("<BillToPayQueryRq>" + Named("PayeeEntityRef", "Ironbridge Supply") + "</BillToPayQueryRq>");
    pugi::xml_document doc;
    doc.load_string(answer.c_str());
    std::vector<std::string> open;
    for (pugi::xml_node ret : doc.document_element().children("BillToPayRet"))
      open.push_back(std::string(ret.first_child().name()) + " " + ret.first_child().child_value("RefNumber") + " " +
                     ret.first_child().child_value("AmountDue") + ret.first_child().child_value("CreditRemaining"));
    return open;
  }
};

TEST_F(PurchasesTest, EachTypeKeepsItsHeaderLinksAndLinesInRetOrderWithTheTotalsTheProductComputes) {
  // One row per transaction type: what is sent, the tags expected in the answer in order, and the
  // element that holds the total, whose name differs between types.
  const struct {
    std::string type;
    std::string content;
    std::vector<std::string> tags;
    const char* totalTag;
    std::string total;
  } cases[] = {
      {"Bill",
       "<Memo>March</Memo>" + Ironbridge() + Named("APAccountRef", "Payables") +
           "<TxnDate>2024-03-04</TxnDate><DueDate>2024-04-03</DueDate><RefNumber>B-7</RefNumber>" +
           Named("TermsRef", "Net 30") + ItemLine("4") + ExpenseLine("12.5"),
       {"TxnID", "TimeCreated", "TimeModified", "EditSequence", "TxnNumber", "VendorRef", "APAccountRef", "TxnDate",
        "DueDate", "AmountDue", "RefNumber", "TermsRef", "Memo", "IsPaid", "ExpenseLineRet", "ItemLineRet",
        "OpenAmount"},
       "AmountDue",
       "22.50"},
      {"VendorCredit",
       Ironbridge() + "<RefNumber>C-1</RefNumber>" + ItemLine("2") +
           Wrapped("ItemGroupLineAdd", Named("ItemGroupRef", "Pump Kit")),
       {"TxnID", "TimeCreated", "TimeModified", "EditSequence", "TxnNumber", "VendorRef", "APAccountRef", "TxnDate",
        "CreditAmount", "RefNumber", "ItemLineRet", "ItemGroupLineRet", "OpenAmount"},
       "CreditAmount",
       "95.00"},
      {"ItemReceipt",
       Ironbridge() + "<TxnDate>2024-03-05</TxnDate>" + ItemLine("3"),
       {"TxnID", "TimeCreated", "TimeModified", "EditSequence", "TxnNumber", "VendorRef", "APAccountRef", "TxnDate",
        "TotalAmount", "ItemLineRet"},
       "TotalAmount",
       "7.50"},
      {"PurchaseOrder",
       Ironbridge() + Named("ClassRef", "Retail") + Named("ShipToEntityRef", "Acme") +
           "<TxnDate>2024-03-01</TxnDate><RefNumber>PO-9</RefNumber><VendorAddress><Addr1>Quay 4</Addr1>"
           "</VendorAddress>" + Named("TermsRef", "Net 30") + "<ExpectedDate>2024-03-20</ExpectedDate><FOB>Dock</FOB>"
           "<Memo>Spring</Memo><VendorMsg>Pack well</VendorMsg>" + OrderLine("Pumps", "2") +
           Wrapped("PurchaseOrderLineGroupAdd", Named("ItemGroupRef", "Pump Kit")),
       {"TxnID", "TimeCreated", "TimeModified", "EditSequence", "TxnNumber", "VendorRef", "ClassRef",
        "ShipToEntityRef", "TxnDate", "RefNumber", "VendorAddress", "TermsRef", "ExpectedDate", "FOB", "TotalAmount",
        "Memo", "VendorMsg", "IsToBePrinted", "IsManuallyClosed", "IsFullyReceived", "PurchaseOrderLineRet",
        "PurchaseOrderLineGroupRet"},
       "TotalAmount",
       "250.00"},
  };
  // The totals can be followed by hand. Bill: 4 x 2.50 + 12.50 = 22.50. Credit: 2 x 2.50 plus a
  // kit of 80.00 + 4 x 2.50, together 95.00. Receipt: 3 x 2.50 = 7.50. Order: 2 x 80.00 plus one
  // kit at 90.00, together 250.00.
  for (const auto& c : cases) {
    const pugi::xml_document added = FirstRet(Send(Add(c.type, c.content)));
    const pugi::xml_node ret = added.document_element();
    EXPECT_EQ(std::string(ret.name()), c.type + "Ret");
    // The bill is sent with its memo first and its item line before its expense line, yet the
    // answer has them in the Ret's own order. The order of the request must not leak through.
    EXPECT_THAT(ChildTags(ret), ElementsAreArray(c.tags)) << c.type;
    EXPECT_EQ(std::string(ret.child_value(c.totalTag)), c.total) << c.type;
  }
  // Only one order has been added, so a query without an id finds it.
  const pugi::xml_document order = FirstRet(Send(Query("PurchaseOrder", "<IncludeLineItems>true</IncludeLineItems>")));
  const pugi::xml_node orderLine = order.document_element().child("PurchaseOrderLineRet");
  // A line of which nothing was received yet has no ReceivedQuantity at all.
  EXPECT_THAT(ChildTags(orderLine), ElementsAre("TxnLineID", "ItemRef", "Quantity", "Rate", "Amount"));
  EXPECT_EQ(std::string(orderLine.child_value("Rate")), "80.00") << "the item's purchase cost";
  EXPECT_EQ(std::string(order.document_element().child_value("IsFullyReceived")), "false");
}

// The vendor's balance and the list of bills to pay are followed side by side, because they do not
// cover the same things: an item receipt raises the balance but is not listed as something to pay.
TEST_F(PurchasesTest, WhatABillOrACreditLeavesOpenIsTheVendorsAndAnsweredAsToPay) {
  EXPECT_EQ(VendorBalance(), "75.25");
  const pugi::xml_document bill = AddBill("B-1", "100");
  EXPECT_EQ(std::string(bill.document_element().child_value("OpenAmount")), "100.00");
  EXPECT_EQ(std::string(bill.document_element().child_value("IsPaid")), "false");
  FirstRet(Send(Add("VendorCredit", Ironbridge() + "<RefNumber>C-1</RefNumber>" + ExpenseLine("30"))));
  FirstRet(Send(Add("ItemReceipt", Ironbridge() + ItemLine("2"))));
  // 75.25 at the start, plus the bill of 100.00, minus the credit of 30.00, plus two bolts
  // received for 5.00, gives 150.25.
  EXPECT_EQ(VendorBalance(), "150.25") << "the goods an item receipt received are owed for";
  EXPECT_THAT(BillsToPay(), ElementsAre("BillToPay B-1 100.00", "CreditToApply C-1 30.00"));

  // A modify that changes the lines changes what is open.
  const pugi::xml_document modified =
      FirstRet(Send(Mod("Bill", bill.document_element(), "<ExpenseLineMod><TxnLineID>-1</TxnLineID>" +
                                                             Named("AccountRef", "Wages") +
                                                             "<Amount>40</Amount></ExpenseLineMod>")));
  // The line id -1 asks for a new line, and the old line of 100.00 goes because the modify does
  // not name it. That leaves 40.00 and not 140.00.
  EXPECT_EQ(std::string(modified.document_element().child_value("OpenAmount")), "40.00");
  // The balance falls by the same 60.00 that the bill lost, from 150.25 to 90.25.
  EXPECT_EQ(VendorBalance(), "90.25");

  // Voided, the bill owes nothing and counts as paid; deleted, the credit is gone.
  const std::string voided = Send("<TxnVoidRq><TxnVoidType>Bill</TxnVoidType><TxnID>" +
                                  std::string(bill.document_element().child_value("TxnID")) + "</TxnID></TxnVoidRq>");
  EXPECT_EQ(Find(voided, "//@statusCode"), "0");
  const pugi::xml_document read = Read("Bill", bill.document_element());
  EXPECT_EQ(std::string(read.document_element().child_value("IsPaid")), "true");
  EXPECT_EQ(std::string(read.document_element().child_value("OpenAmount")), "0.00");
  EXPECT_THAT(BillsToPay(), ElementsAre("CreditToApply C-1 30.00"));
  // There is only one vendor credit in the file, so the first TxnID is the one wanted.
  const std::string creditId = Find(Send(Query("VendorCredit", "")), "//TxnID");
  EXPECT_EQ(Find(Send("<TxnDelRq><TxnDelType>VendorCredit</TxnDelType><TxnID>" + creditId + "</TxnID></TxnDelRq>"),
                 "//@statusCode"),
            "0");
  EXPECT_THAT(BillsToPay(), ElementsAre());
  // Voiding the bill takes off 40.00 and deleting the credit puts 30.00 back: 90.25 becomes 80.25,
  // the opening balance and the 5.00 of the receipt.
  EXPECT_EQ(VendorBalance(), "80.25");
}

TEST_F(PurchasesTest, ABillThatNamesAnOrderReceivesItsOpenLinesAndBothListTheOther) {
  const pugi::xml_document order = AddOrder();
  const pugi::xml_node orderRet = order.document_element();
  const std::string orderId = orderRet.child_value("TxnID");
  // The first PurchaseOrderLineRet is the bolts line, as AddOrder puts it first.
  const std::string boltsLine = orderRet.child("PurchaseOrderLineRet").child_value("TxnLineID");

  // A receipt of four of the ten bolts, by the order's line.
  const pugi::xml_document receipt = FirstRet(Send(Add(
      "ItemReceipt", Ironbridge() + Wrapped("ItemLineAdd", Wrapped("Quantity", "4") +
                                                           Wrapped("LinkToTxn", Wrapped("TxnID", orderId) +
                                                                                    Wrapped("TxnLineID", boltsLine))))));
  // The receipt line gives neither item nor cost; both come from the order's line it links to, so
  // four bolts make 10.00.
  EXPECT_EQ(std::string(receipt.document_element().child_value("TotalAmount")), "10.00");
  EXPECT_EQ(Find(Send(Query("PurchaseOrder", "<IncludeLineItems>true</IncludeLineItems>")),
                 "//PurchaseOrderLineRet/ReceivedQuantity"),
            "4.00");

  // The bill receives what remains open: six bolts and the two pumps.
  const pugi::xml_document bill = FirstRet(
      Send(Add("Bill", Ironbridge() + "<RefNumber>B-9</RefNumber>" + Wrapped("LinkToTxnID", orderId))));
  const pugi::xml_node billRet = bill.document_element();
  // Six bolts at 2.50 are 15.00 and two pumps are 160.00. Were the four bolts already received
  // counted again, the amount would be 185.00.
  EXPECT_EQ(std::string(billRet.child_value("AmountDue")), "175.00");
  EXPECT_EQ(std::string(billRet.child("LinkedTxn").child_value("TxnID")), orderId);
  EXPECT_EQ(std::string(billRet.child("LinkedTxn").child_value("TxnType")), "PurchaseOrder");
  EXPECT_EQ(Count(Send(Query("Bill", "")), "//LinkedTxn"), 0) << "links are answered only when asked for";

  const pugi::xml_document received = Read("PurchaseOrder", orderRet);
  const pugi::xml_node receivedRet = received.document_element();
  EXPECT_EQ(std::string(receivedRet.child_value("IsFullyReceived")), "true");
  // Being received counts as a change to the order, so an edit sequence read before the receipt or
  // the bill no longer serves for a modify.
  EXPECT_NE(std::string(receivedRet.child_value("EditSequence")), orderRet.child_value("EditSequence"));
  std::vector<std::string> linked;
  for (pugi::xml_node link : receivedRet.children("LinkedTxn"))
    linked.push_back(std::string(link.child_value("TxnType")) + " " + link.child_value("Amount"));
  // The order lists the transactions in the order they received it, each with its own total;
  // together they make up the order's 185.00.
  EXPECT_THAT(linked, ElementsAre("ItemReceipt 10.00", "Bill 175.00"));

  // A second bill naming the order finds nothing left to receive.
  const pugi::xml_document second =
      FirstRet(Send(Add("Bill", Ironbridge() + Wrapped("LinkToTxnID", orderId) + ExpenseLine("5"))));
  // The link is accepted although the order is fully received. It brings in no lines, so only the
  // expense line of 5.00 counts.
  EXPECT_EQ(std::string(second.document_element().child_value("AmountDue")), "5.00");
}

// A receipt deleted or a bill voided gives back what it received: the
// order's lines are open again, the order lists it no longer, and a new bill
// receives the order whole.
TEST_F(PurchasesTest, ADeletedReceiptOrAVoidedBillGivesBackWhatItReceivedOfTheOrder) {
  const pugi::xml_document order = AddOrder();
  const pugi::xml_node orderRet = order.document_element();
  const std::string orderId = orderRet.child_value("TxnID");
  const std::string boltsLine = orderRet.child("PurchaseOrderLineRet").child_value("TxnLineID");
  // Flattens the order into one list: the fully received flag, then each line with its count, then
  // the types of the linked transactions. One comparison thus covers quantities and links
  // together.
  const auto orderNow = [&] {
    const pugi::xml_document read = Read("PurchaseOrder", orderRet);
    std::vector<std::string> state = {read.document_element().child_value("IsFullyReceived")};
    for (pugi::xml_node line : read.document_element().children("PurchaseOrderLineRet"))
      state.push_back(std::string(line.child("ItemRef").child_value("FullName")) + " " +
                      line.child_value("ReceivedQuantity"));
    for (pugi::xml_node link : read.document_element().children("LinkedTxn"))
      state.push_back(link.child_value("TxnType"));
    return state;
  };
  // The document returned by FirstRet is a temporary, and child_value points into it. Storing the
  // id as a std::string copies the text before the document goes at the end of the statement.
  const std::string receiptId = FirstRet(Send(Add(
      "ItemReceipt", Ironbridge() + Wrapped("ItemLineAdd", Wrapped("Quantity", "4") +
                                                           Wrapped("LinkToTxn", Wrapped("TxnID", orderId) +
                                                                                    Wrapped("TxnLineID", boltsLine))))))
                                    .document_element()
                                    .child_value("TxnID");
  const std::string billId =
      FirstRet(Send(Add("Bill", Ironbridge() + Wrapped("LinkToTxnID", orderId)))).document_element().child_value("TxnID");
  // The receipt brought four bolts and the bill the other six along with the pumps, so both lines
  // are complete.
  EXPECT_THAT(orderNow(), ElementsAre("true", "Bolts 10.00", "Pumps 2.00", "ItemReceipt", "Bill"));

  EXPECT_EQ(Find(Send("<TxnDelRq><TxnDelType>ItemReceipt</TxnDelType><TxnID>" + receiptId + "</TxnID></TxnDelRq>"),
                 "//@statusCode"),
            "0");
  // Only the receipt's four bolts come back, 10 - 4 = 6; what the bill received stays counted and
  // the bill stays linked.
  EXPECT_THAT(orderNow(), ElementsAre("false", "Bolts 6.00", "Pumps 2.00", "Bill"));
  EXPECT_EQ(Find(Send("<TxnVoidRq><TxnVoidType>Bill</TxnVoidType><TxnID>" + billId + "</TxnID></TxnVoidRq>"),
                 "//@statusCode"),
            "0");
  // A line that has given back its goods answers 0.00, unlike one never received, which has no
  // count. The voided bill still exists but is no longer listed by the order.
  EXPECT_THAT(orderNow(), ElementsAre("false", "Bolts 0.00", "Pumps 0.00"));

  const pugi::xml_document again = FirstRet(Send(Add("Bill", Ironbridge() + Wrapped("LinkToTxnID", orderId))));
  // The full 10 x 2.50 + 2 x 80.00 is billed again, which shows that nothing remained reserved for
  // the voided bill.
  EXPECT_EQ(std::string(again.document_element().child_value("AmountDue")), "185.00");
}

// A receipt cut gives the order back what it cut. A receipt a bill took in,
// and an order received, stay while the bill or receipt does; deleted, the
// bill leaves the receipt free to go, which gives the order back the rest.
TEST_F(PurchasesTest, AnOrderFollowsItsReceiptsAndWhatWasTakenInStays) {
  const pugi::xml_document order = AddOrder();
  const pugi::xml_node orderRet = order.document_element();
  // Gives the fully received flag followed by the count of each line, for example "true 10.00
  // 2.00".
  const auto received = [&] {
    const pugi::xml_document read = Read("PurchaseOrder", orderRet);
    std::string state = read.document_element().child_value("IsFullyReceived");
    for (pugi::xml_node line : read.document_element().children("PurchaseOrderLineRet"))
      state += std::string(" ") + line.child_value("ReceivedQuantity");
    return state;
  };
  // The kind is "Del" or "Void" and forms both the request name and its type element, as in
  // TxnDelRq with TxnDelType.
  const auto removal = [&](std::string_view kind, std::string_view type, std::string_view txnId) {
    const std::string message = "Txn" + std::string(kind);
    return Find(Send(Wrapped(message + "Rq", Wrapped(message + "Type", type) + Wrapped("TxnID", txnId))),
                "//@statusCode");
  };
  const pugi::xml_document receipt =
      FirstRet(Send(Add("ItemReceipt", Ironbridge() + Wrapped("LinkToTxnID", orderRet.child_value("TxnID")))));
  const pugi::xml_node receiptRet = receipt.document_element();
  const std::string receiptId = receiptRet.child_value("TxnID");
  EXPECT_EQ(received(), "true 10.00 2.00");

  // These are the ids of the receipt's own lines, which a modify of the receipt has to name. The
  // lines follow the order's sequence, bolts and then pumps.
  const std::string boltsLine = receiptRet.child("ItemLineRet").child_value("TxnLineID");
  const std::string pumpsLine = receiptRet.child("ItemLineRet").next_sibling("ItemLineRet").child_value("TxnLineID");
  // The pumps line is named by its id alone, which keeps it as it is. Leaving it out would drop it
  // from the receipt and give the pumps back too.
  EXPECT_EQ(Find(Send(Mod("ItemReceipt", receiptRet,
                          Wrapped("ItemLineMod", Wrapped("TxnLineID", boltsLine) + "<Quantity>6</Quantity>") +
                              Wrapped("ItemLineMod", Wrapped("TxnLineID", pumpsLine)))),
                 "//@statusCode"),
            "0");
  EXPECT_EQ(received(), "false 6.00 2.00");

  // This bill links to the receipt and not to the order. Taking in the receipt's lines does not
  // receive the goods a second time, so the order's counts are the same afterwards.
  const std::string billId =
      FirstRet(Send(Add("Bill", Ironbridge() + Wrapped("LinkToTxnID", receiptId)))).document_element().child_value("TxnID");
  const std::string inUse = std::to_string(status::InUse);
  // Neither way of removal may get round the links: the bill holds the receipt, and the receipt
  // holds the order.
  for (const char* kind : {"Del", "Void"}) {
    EXPECT_EQ(removal(kind, "ItemReceipt", receiptId), inUse) << kind;
    EXPECT_EQ(removal(kind, "PurchaseOrder", orderRet.child_value("TxnID")), inUse) << kind;
  }
  EXPECT_EQ(received(), "false 6.00 2.00");

  // From here the chain is taken apart from its end: bill, then receipt, then order. Each removal
  // succeeds only because the one before it released the link.
  EXPECT_EQ(removal("Del", "Bill", billId), "0");
  EXPECT_EQ(Count(Send(Query("ItemReceipt", "<IncludeLinkedTxns>true</IncludeLinkedTxns>")), "//LinkedTxn[TxnType='Bill']"), 0);
  EXPECT_EQ(removal("Del", "ItemReceipt", receiptId), "0");
  EXPECT_EQ(received(), "false 0.00 0.00");
  EXPECT_EQ(removal("Del", "PurchaseOrder", orderRet.child_value("TxnID")), "0");
}

// Each line of a receipt gives back to the order's line it received, not to
// the first line of its item: cut, the order's first line is open again for
// what was cut, and the next bill receives that line at its rate.
TEST_F(PurchasesTest, AReceiptLineGivesBackToTheOrderLineItReceived) {
  // Two lines of the same item at different rates, so that a match by item alone could not tell
  // them apart, while the billed amount shows which line was opened again.
  const pugi::xml_document order = FirstRet(
      Send(Add("PurchaseOrder", Ironbridge() +
                                    Wrapped("PurchaseOrderLineAdd", Named("ItemRef", "Bolts") +
                                                                        "<Quantity>10</Quantity><Rate>6.50</Rate>") +
                                    Wrapped("PurchaseOrderLineAdd", Named("ItemRef", "Bolts") +
                                                                        "<Quantity>5</Quantity><Rate>5.00</Rate>"))));
  const pugi::xml_node orderRet = order.document_element();
  const std::string orderId = orderRet.child_value("TxnID");
  const pugi::xml_document receipt =
      FirstRet(Send(Add("ItemReceipt", Ironbridge() + Wrapped("LinkToTxnID", orderId))));
  EXPECT_THAT(ReceivedOf(orderRet), ElementsAre("10.00", "5.00"));

  const pugi::xml_node firstLine = receipt.document_element().child("ItemLineRet");
  // Cuts the line received at 6.50 from ten to four and names the other by id only, so that it is
  // kept.
  const std::string cut =
      Wrapped("ItemLineMod", Wrapped("TxnLineID", firstLine.child_value("TxnLineID")) + "<Quantity>4</Quantity>") +
      Wrapped("ItemLineMod", Wrapped("TxnLineID", firstLine.next_sibling("ItemLineRet").child_value("TxnLineID")));
  EXPECT_EQ(Find(Send(Mod("ItemReceipt", receipt.document_element(), cut)), "//@statusCode"), "0");
  EXPECT_THAT(ReceivedOf(orderRet), ElementsAre("4.00", "5.00"));

  const pugi::xml_document bill = FirstRet(Send(Add("Bill", Ironbridge() + Wrapped("LinkToTxnID", orderId))));
  // The six bolts cut are open on the first line only, so they are billed at its rate. Any of them
  // billed from the second line would cost 5.00 and lower the amount.
  EXPECT_EQ(std::string(bill.document_element().child_value("AmountDue")), "39.00") << "6 x 6.50";
  EXPECT_THAT(ReceivedOf(orderRet), ElementsAre("10.00", "5.00"));
  EXPECT_EQ(Find(Send("<TxnVoidRq><TxnVoidType>Bill</TxnVoidType><TxnID>" +
                      std::string(bill.document_element().child_value("TxnID")) + "</TxnID></TxnVoidRq>"),
                 "//@statusCode"),
            "0");
  // Voiding the bill returns its six bolts to the line they came from; the second line stays at
  // 5.00 throughout.
  EXPECT_THAT(ReceivedOf(orderRet), ElementsAre("4.00", "5.00"));
}

// A receipt a bill took in keeps its lines while the bill does: a modify
// that changes them is refused as in use, and leaves receipt, bill and order
// as they were; one that changes only the receipt's memo goes through.
TEST_F(PurchasesTest, AReceiptABillTookInKeepsItsLines) {
  const pugi::xml_document order = AddOrder();
  const pugi::xml_node orderRet = order.document_element();
  const auto received = [&] {
    const pugi::xml_document read = Read("PurchaseOrder", orderRet);
    std::string state;
    for (pugi::xml_node line : read.document_element().children("PurchaseOrderLineRet"))
      state += std::string(line.child_value("ReceivedQuantity")) + " ";
    return state;
  };
  const pugi::xml_document receipt =
      FirstRet(Send(Add("ItemReceipt", Ironbridge() + Wrapped("LinkToTxnID", orderRet.child_value("TxnID")))));
  const std::string receiptId = receipt.document_element().child_value("TxnID");
  const pugi::xml_document bill = FirstRet(Send(Add("Bill", Ironbridge() + Wrapped("LinkToTxnID", receiptId))));
  // The bill takes in the whole receipt, 25.00 of bolts and 160.00 of pumps.
  EXPECT_EQ(std::string(bill.document_element().child_value("AmountDue")), "185.00");

  // Read after the bill was added, so the modifies below carry the edit sequence the receipt has
  // by then and are judged on their lines, not refused as stale.
  const pugi::xml_document read = Read("ItemReceipt", receipt.document_element());
  const pugi::xml_node boltsLine = read.document_element().child("ItemLineRet");
  const std::string pumps =
      Wrapped("ItemLineMod", Wrapped("TxnLineID", boltsLine.next_sibling("ItemLineRet").child_value("TxnLineID")));
  // Three ways of changing lines: a smaller quantity, an existing line left out, and a new expense
  // line. In the second, the bolts line is dropped simply by not being named.
  const std::string changes[] = {
      Wrapped("ItemLineMod", Wrapped("TxnLineID", boltsLine.child_value("TxnLineID")) + "<Quantity>4</Quantity>") +
          pumps,
      pumps,
      Wrapped("ExpenseLineMod", "<TxnLineID>-1</TxnLineID>" + Named("AccountRef", "Wages") + "<Amount>3</Amount>"),
  };
  for (const std::string& change : changes)
    EXPECT_EQ(Find(Send(Mod("ItemReceipt", read.document_element(), change)), "//@statusCode"),
              std::to_string(status::InUse))
        << change;
  // The trailing blank belongs to the expected text, as the lambda adds one after each quantity.
  EXPECT_EQ(received(), "10.00 2.00 ");
  EXPECT_EQ(std::string(Read("ItemReceipt", receipt.document_element()).document_element().child_value("TotalAmount")),
            "185.00");
  // This uses the same edit sequence as the refused modifies. That it is still accepted shows that
  // a refusal leaves the sequence unchanged as well.
  EXPECT_EQ(Find(Send(Mod("ItemReceipt", read.document_element(), "<Memo>counted</Memo>")), "//@statusCode"), "0");
}

// A file kept before each receipt line remembered the order line it received:
// opened, a receipt of the order gives back by its items when it goes.
TEST_F(PurchasesTest, AReceiptOfAnOlderFileGivesBackToItsOrderByItem) {
  const pugi::xml_document order = AddOrder();
  const pugi::xml_node orderRet = order.document_element();
  const std::string receiptId =
      FirstRet(Send(Add("ItemReceipt", Ironbridge() + Wrapped("LinkToTxnID", orderRet.child_value("TxnID")))))
          .document_element()
          .child_value("TxnID");
  // Confirms that the receipt was counted, so the zeros at the end are the result of giving back.
  EXPECT_THAT(ReceivedOf(orderRet), ElementsAre("10.00", "2.00"));
  // Has to come after the receipt is added and before it is deleted. Each item stands on just one
  // line of this order, so giving back by item has a single possible target here.
  KeepAsBeforeLinesRememberedTheirOrders(receiptId);
  EXPECT_EQ(Find(Send("<TxnDelRq><TxnDelType>ItemReceipt</TxnDelType>" + Wrapped("TxnID", receiptId) + "</TxnDelRq>"),
                 "//@statusCode"),
            "0");
  EXPECT_THAT(ReceivedOf(orderRet), ElementsAre("0.00", "0.00"));
}

TEST_F(PurchasesTest, ABillThatNamesAnItemReceiptTakesInItsLines) {
  const pugi::xml_document receipt = FirstRet(Send(Add("ItemReceipt", Ironbridge() + ItemLine("3") +
                                                                          ExpenseLine("7"))));
  const std::string receiptId = receipt.document_element().child_value("TxnID");
  const pugi::xml_document bill = FirstRet(Send(Add("Bill", Ironbridge() + Wrapped("LinkToTxnID", receiptId))));
  // Both kinds of line are taken in: 3 x 2.50 for the bolts and 7.00 for the expense.
  EXPECT_EQ(std::string(bill.document_element().child_value("AmountDue")), "14.50");
  EXPECT_EQ(Count(Send(Query("ItemReceipt", "<IncludeLinkedTxns>true</IncludeLinkedTxns>")),
                  "//LinkedTxn[TxnType='Bill']"),
            1);
  // Modified with its link named again, the bill takes the lines in no second time.
  const pugi::xml_document modified = FirstRet(Send(
      Mod("Bill", Read("Bill", bill.document_element()).document_element(),
          "<Memo>seen</Memo>" + Wrapped("LinkToTxnID", receiptId))));
  // Lines taken in twice would double the amount to 29.00. The link must stay single too, which
  // the next check covers.
  EXPECT_EQ(std::string(modified.document_element().child_value("AmountDue")), "14.50");
  EXPECT_EQ(Count(Send(Query("Bill", "<IncludeLinkedTxns>true</IncludeLinkedTxns>")), "//LinkedTxn"), 1);
}

// The cases run in order against one company file, and the two modifies at the end depend on it.
// Both carry the edit sequence of the bill as first added: the first succeeds and moves the
// sequence on, so the second is stale.
TEST_F(PurchasesTest, AddsAndModifiesAreChecked) {
  const pugi::xml_document bill = AddBill("B-1", "10");
  const std::string orderId = AddOrder().document_element().child_value("TxnID");
  // Account cases name accounts that exist but are not payables, and link cases name an unknown
  // transaction, an unknown line of a real order, or an order from a vendor credit, which cannot
  // receive one. The reference number of 21 characters is refused for its length.
  const struct {
    std::string message;
    int32_t status;
  } cases[] = {
      {Add("Bill", Named("VendorRef", "Nobody") + ExpenseLine("1")), status::InvalidReference},
      {Add("Bill", Ironbridge() + Named("APAccountRef", "Checking") + ExpenseLine("1")), status::InvalidReference},
      {Add("VendorCredit", Ironbridge() + Named("APAccountRef", "Wages") + ExpenseLine("1")),
       status::InvalidReference},
      {Add("Bill", Ironbridge() + Wrapped("LinkToTxnID", "80000099-1")), status::InvalidReference},
      {Add("VendorCredit", Ironbridge() + Wrapped("LinkToTxnID", orderId)), status::InvalidReference},
      {Add("Bill", Ironbridge() + Wrapped("ItemLineAdd", Wrapped("LinkToTxn", Wrapped("TxnID", orderId) +
                                                                               Wrapped("TxnLineID", "1-1")))),
       status::InvalidReference},
      {Add("PurchaseOrder", Named("VendorRef", "Nobody")), status::InvalidReference},
      {Add("ItemReceipt", Ironbridge() + Named("APAccountRef", "Payables") + "<RefNumber>123456789012345678901</RefNumber>"),
       status::TextTooLong},
      {Mod("Bill", bill.document_element(), "<Memo>late</Memo>"), 0},
      {Mod("Bill", bill.document_element(), "<Memo>later</Memo>"), status::StaleEditSequence},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Find(Send(c.message), "//@statusCode"), std::to_string(c.status)) << c.message;
  EXPECT_THAT(RefNumbersOf(Send(Query("Bill", ""))), ElementsAre("B-1")) << "nothing refused was kept";
  // A bill without a vendor is refused for its form, so Send raises an error and there is no
  // status to read.
  EXPECT_THAT([&] { Send(Add("Bill", ExpenseLine("1"))); }, RaisesError(processor_errors::MalformedRequest));
}

TEST_F(PurchasesTest, AnOrderWithoutANumberIsNumberedFromFwxml21) {
  // Gives the numbering something to go on from: the next order without a number gets 8.
  AddOrder("7");
  const std::string unnumbered = Add("PurchaseOrder", Ironbridge() + "<RefNumber></RefNumber>" + OrderLine("Bolts", "1"));
  EXPECT_EQ(Find(Send(unnumbered, "2.1"), "//RefNumber"), "8");
  // The same request sent at version 2.0 keeps its empty number, and the answer has no RefNumber
  // element. The version of the request decides, not the state of the file.
  EXPECT_EQ(Count(Send(unnumbered, "2.0"), "//PurchaseOrderRet/RefNumber"), 0);
}

TEST_F(PurchasesTest, QueriesSelectBillsByTheirFilters) {
  AddBill("B-1", "10");
  // No payment is made in this test. Voiding B-2 leaves it with nothing open, which the PaidStatus
  // filter counts as paid.
  const pugi::xml_document paid = AddBill("B-2", "20");
  Send("<TxnVoidRq><TxnVoidType>Bill</TxnVoidType><TxnID>" + std::string(paid.document_element().child_value("TxnID")) +
       "</TxnID></TxnVoidRq>");
  const struct {
    std::string filters;
    std::vector<std::string> refs;
  } cases[] = {
      {"", {"B-1", "B-2"}},
      {"<PaidStatus>NotPaidOnly</PaidStatus>", {"B-1"}},
      {"<PaidStatus>PaidOnly</PaidStatus>", {"B-2"}},
      {"<EntityFilter><FullName>Ironbridge Supply</FullName></EntityFilter>", {"B-1", "B-2"}},
      {"<AccountFilter><FullName>Payables</FullName></AccountFilter>", {"B-1", "B-2"}},
      {"<AccountFilter><FullName>Checking</FullName></AccountFilter>", {}},
  };
  // The list is compared in order, so bills are expected as they were added. A voided bill is
  // still found by the filters that do not ask for its paid status, and an account without bills
  // gives an empty list.
  for (const auto& c : cases)
    EXPECT_THAT(RefNumbersOf(Send(Query("Bill", c.filters))), ElementsAreArray(c.refs)) << c.filters;
}

}  // namespace
}  // namespace purchases
}  // namespace pellamor::fenwold::test_support
