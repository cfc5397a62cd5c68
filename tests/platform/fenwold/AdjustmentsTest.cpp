// Statement charges and inventory adjustments in the product: a charge's
// amount and what is open of it, which raises its customer's balance and
// follows it through modifies and deletion; an adjustment's lines, which
// change the quantity on hand and the average cost of stocked items and are
// taken back when the adjustment is deleted.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <sstream>
#include <string>

#include "platform/fenwold/CompanyFile.h"
#include "tests/platform/fenwold/FenwoldTestSupport.h"

namespace pellamor::fenwold::test_support {
namespace {

using ::testing::ElementsAre;

// The content goes in as it stands, so a test may leave out or reorder fields at will.
std::string ChargeAdd(std::string_view content) { return Wrapped("ChargeAddRq", Wrapped("ChargeAdd", content)); }

// The edit sequence has to be the one from the charge's latest answer; each successful modify is
// followed here by using the new one.
std::string ChargeMod(std::string_view txnId, std::string_view editSequence, std::string_view content) {
  return Wrapped("ChargeModRq", Wrapped("ChargeMod", Wrapped("TxnID", txnId) + Wrapped("EditSequence", editSequence) +
                                                         std::string(content)));
}

std::string AdjustmentAdd(std::string_view content) {
  return Wrapped("InventoryAdjustmentAddRq", Wrapped("InventoryAdjustmentAdd", content));
}

// The adjustment is raw XML placed after the item, either a QuantityAdjustment or a
// ValueAdjustment element, so that malformed ones can be sent too.
std::string AdjustmentLine(std::string_view item, std::string_view adjustment) {
  return Wrapped("InventoryAdjustmentLineAdd", Named("ItemRef", item) + std::string(adjustment));
}

// The type is the bare transaction name, such as "Charge" or "InventoryAdjustment", without the Rq
// or Ret ending.
std::string Deletion(std::string_view type, std::string_view txnId) {
  return "<TxnDelRq><TxnDelType>" + std::string(type) + "</TxnDelType><TxnID>" + std::string(txnId) +
         "</TxnID></TxnDelRq>";
}

// The known company with a receivables account, the service Repairs and the
// inventory item Bolts: ten on hand, bought at 2.50 each.
class AdjustmentsTest : public KnownCompanyTest {
protected:
  AdjustmentsTest() {
    // The four requests go in one message and their order counts: Bolts names the account Stock as
    // its asset account, so Stock has to be added before it. Wages is not added here and comes
    // from the known company.
    const std::string answers = Send(
        "<AccountAddRq><AccountAdd><Name>Receivables</Name><AccountType>AccountsReceivable</AccountType>"
        "</AccountAdd></AccountAddRq>"
        "<AccountAddRq><AccountAdd><Name>Stock</Name><AccountType>OtherCurrentAsset</AccountType>"
        "</AccountAdd></AccountAddRq>"
        "<ItemServiceAddRq><ItemServiceAdd><Name>Repairs</Name><SalesOrPurchase><Price>40</Price>" +
        Named("AccountRef", "Wages") +
        "</SalesOrPurchase></ItemServiceAdd></ItemServiceAddRq>"
        "<ItemInventoryAddRq><ItemInventoryAdd><Name>Bolts</Name><PurchaseCost>2.50</PurchaseCost>" +
        Named("COGSAccountRef", "Wages") + Named("AssetAccountRef", "Stock") +
        "<QuantityOnHand>10</QuantityOnHand></ItemInventoryAdd></ItemInventoryAddRq>");
    // Four requests must give four zero statuses. A constructor cannot use the ASSERT macros,
    // which return from the function, so a failed setup is reported and the test body still runs.
    EXPECT_EQ(Count(answers, "//*[@statusCode='0']"), 4) << answers;
  }

  // Each call sends a new query, so the value is what the company holds now and not what an
  // earlier answer said. A job is named by its path, such as "Acme:Harbour Job".
  std::string CustomerField(std::string_view name, const char* field) {
    return Find(Send("<CustomerQueryRq><FullName>" + std::string(name) + "</FullName></CustomerQueryRq>"),
                (std::string("//") + field).c_str());
  }

  // Tests compare the result as text, decimals included, so "10.00" and "10" would differ.
  std::string BoltsField(const char* field) {
    return Find(Send("<ItemQueryRq><FullName>Bolts</FullName></ItemQueryRq>"), (std::string("//") + field).c_str());
  }
};

TEST_F(AdjustmentsTest, AChargeKeepsItsFieldsInRetOrderAndRaisesItsCustomersBalance) {
  // The fields are sent out of order, with the description first, to show that the answer's order
  // is the product's own.
  const pugi::xml_document added = FirstRet(Send(ChargeAdd(
      "<Desc>Call-out</Desc>" + Named("CustomerRef", "Acme:Harbour Job") + "<TxnDate>2024-03-02</TxnDate>"
      "<RefNumber>SC-1</RefNumber>" + Named("ItemRef", "Repairs") + "<Quantity>3</Quantity><Rate>40</Rate>" +
      Named("ARAccountRef", "Receivables") + Named("ClassRef", "Retail") +
      "<BilledDate>2024-03-31</BilledDate><DueDate>2024-04-30</DueDate>" +
      Named("OverrideItemAccountRef", "Wages"))));
  // The node only points into the document, so the document has to stay alive as long as the node
  // is read.
  const pugi::xml_node ret = added.document_element();
  // ElementsAre wants exactly these tags. The override account was sent but is not answered, while
  // the amount, the open balance and the paid flag were not sent and are.
  EXPECT_THAT(ChildTags(ret),
              ElementsAre("TxnID", "TimeCreated", "TimeModified", "EditSequence", "TxnNumber", "CustomerRef", "TxnDate",
                          "RefNumber", "ItemRef", "Quantity", "Rate", "Amount", "BalanceRemaining", "Desc",
                          "ARAccountRef", "ClassRef", "BilledDate", "DueDate", "IsPaid"));
  // Three at 40 make 120.00, and all of it is open because nothing has been paid.
  EXPECT_STREQ(ret.child_value("Amount"), "120.00");
  EXPECT_STREQ(ret.child_value("BalanceRemaining"), "120.00");
  EXPECT_STREQ(ret.child_value("IsPaid"), "false");
  // The job stood at 250.00 in the known company, and 250.00 + 120.00 = 370.00. The parent's
  // TotalBalance takes in its job's balance.
  EXPECT_EQ(CustomerField("Acme:Harbour Job", "Balance"), "370.00");
  EXPECT_EQ(CustomerField("Acme", "TotalBalance"), "370.00");

  // Neither item nor quantity is given, so the amount is 1 x 15.
  const pugi::xml_document counted = FirstRet(Send(ChargeAdd(Named("CustomerRef", "Zebra Café") + "<Rate>15</Rate>")));
  EXPECT_STREQ(counted.document_element().child_value("Quantity"), "1.00") << "a charge counts one unless told";
  EXPECT_STREQ(counted.document_element().child_value("Amount"), "15.00");
}

TEST_F(AdjustmentsTest, AChargesOpenBalanceFollowsItsModifiesAndLeavesWithIt) {
  // An amount that is given wins over the rate: without it this charge would come to 1 x 40 =
  // 40.00, not 80.00.
  const pugi::xml_document added =
      FirstRet(Send(ChargeAdd(Named("CustomerRef", "Zebra Café") + "<Rate>40</Rate><Amount>80</Amount>")));
  const std::string txnId = added.document_element().child_value("TxnID");
  EXPECT_EQ(CustomerField("Zebra Café", "Balance"), "80.00");

  // The new amount replaces the old one in the balance, so the customer goes from 80.00 to 100.00
  // and not to 180.00.
  const pugi::xml_document raised = FirstRet(
      Send(ChargeMod(txnId, added.document_element().child_value("EditSequence"), "<Amount>100</Amount>")));
  EXPECT_STREQ(raised.document_element().child_value("BalanceRemaining"), "100.00");
  EXPECT_EQ(CustomerField("Zebra Café", "Balance"), "100.00");

  // A new customer takes the whole open amount along: it must leave the old balance in the same
  // modify, or 100.00 would be owed twice. The edit sequence comes from the modify before, since
  // that one changed it.
  FirstRet(Send(ChargeMod(txnId, raised.document_element().child_value("EditSequence"), Named("CustomerRef", "Acme"))));
  EXPECT_EQ(CustomerField("Zebra Café", "Balance"), "0.00");
  EXPECT_EQ(CustomerField("Acme", "Balance"), "100.00");

  EXPECT_EQ(Find(Send(Deletion("Charge", txnId)), "//@statusCode"), "0");
  EXPECT_EQ(CustomerField("Acme", "Balance"), "0.00");
  // Status 1 is the answer of a query that finds nothing, which shows that the charge itself is
  // gone and not only its balance.
  EXPECT_EQ(Find(Send("<ChargeQueryRq/>"), "//@statusCode"), "1");
}

TEST_F(AdjustmentsTest, ChargesAndAdjustmentsAreChecked) {
  const std::string stock = Named("AccountRef", "Stock");
  // These requests are well formed and are answered with a status. Wages exists but is no
  // receivables account, and Repairs exists but is a service without stock, so a name that is
  // found is not enough: its kind must fit too.
  const struct {
    std::string message;
    int32_t status;
  } cases[] = {
      {ChargeAdd(Named("CustomerRef", "Nobody")), status::InvalidReference},
      {ChargeAdd(Named("CustomerRef", "Acme") + Named("ARAccountRef", "Wages")), status::InvalidReference},
      {AdjustmentAdd(stock + AdjustmentLine("Repairs", "<QuantityAdjustment><QuantityDifference>1</QuantityDifference>"
                                                     "</QuantityAdjustment>")),
       status::InvalidReference},
      {AdjustmentAdd(stock + AdjustmentLine("Nothing", "<QuantityAdjustment><QuantityDifference>1</QuantityDifference>"
                                                     "</QuantityAdjustment>")),
       status::InvalidReference},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Find(Send(c.message), "//@statusCode"), std::to_string(c.status)) << c.message;

  // These break the form of the request, so Send raises an error and there is no answer to read a
  // status from. In turn they lack the customer, the lines and the account, put a value into a
  // quantity adjustment, leave the new value out of a value adjustment, and ask for a modify of an
  // adjustment.
  const std::string malformed[] = {
      ChargeAdd("<Rate>5</Rate>"),
      AdjustmentAdd(stock),
      AdjustmentAdd(AdjustmentLine("Bolts", "<QuantityAdjustment><QuantityDifference>1</QuantityDifference>"
                                            "</QuantityAdjustment>")),
      AdjustmentAdd(stock + AdjustmentLine("Bolts", "<QuantityAdjustment><NewValue>1</NewValue></QuantityAdjustment>")),
      AdjustmentAdd(stock + AdjustmentLine("Bolts", "<ValueAdjustment><NewQuantity>1</NewQuantity></ValueAdjustment>")),
      "<InventoryAdjustmentModRq><InventoryAdjustmentMod><TxnID>1</TxnID></InventoryAdjustmentMod>"
      "</InventoryAdjustmentModRq>",
  };
  for (const std::string& message : malformed)
    EXPECT_THAT([&] { Send(message); }, RaisesError(processor_errors::MalformedRequest)) << message;
  // The check comes after both groups, so it covers refusals by status as well as those by error.
  EXPECT_EQ(BoltsField("QuantityOnHand"), "10.00") << "nothing refused changed the stock";
}

// Bolts: 10 on hand at 2.50, a value of 25.00.
TEST_F(AdjustmentsTest, AnAdjustmentChangesTheQuantityAndValueOfItsItems) {
  // A quantity adjustment moves value at the average cost: -2 x 2.50 = -5.00. A value adjustment
  // sets the new value, and the cost follows: 45.00 / 15 = 3.00, a difference of 45.00 - 25.00 =
  // 20.00. With nothing left there is nothing to divide by, and the cost stays 2.50. In the last
  // row 0.125 x 2.50 = 0.3125 is kept as 0.31, so the cost becomes 25.31 / 10.125 = 2.4998.
  const struct {
    std::string adjustment;
    std::string quantityDifference, valueDifference, onHand, averageCost;
  } cases[] = {
      {"<QuantityAdjustment><QuantityDifference>-0000002.0000</QuantityDifference></QuantityAdjustment>", "-2.00",
       "-5.00", "8.00", "2.50"},
      {"<QuantityAdjustment><NewQuantity>4</NewQuantity></QuantityAdjustment>", "-6.00", "-15.00", "4.00", "2.50"},
      {"<ValueAdjustment><NewQuantity>0000010.0000</NewQuantity><NewValue>35.00</NewValue></ValueAdjustment>", "0.00",
       "10.00", "10.00", "3.50"},
      {"<ValueAdjustment><NewQuantity>0000015.0000</NewQuantity><NewValue>45.00</NewValue></ValueAdjustment>", "5.00",
       "20.00", "15.00", "3.00"},
      {"<ValueAdjustment><QuantityDifference>-10</QuantityDifference><NewValue>0</NewValue></ValueAdjustment>",
       "-10.00", "-25.00", "0.00", "2.50"},
      // Quantities and average costs keep four decimals, values whole cents.
      {"<ValueAdjustment><NewQuantity>3</NewQuantity><NewValue>10</NewValue></ValueAdjustment>", "-7.00", "-15.00",
       "3.00", "3.3333"},
      {"<QuantityAdjustment><QuantityDifference>0.125</QuantityDifference></QuantityAdjustment>", "0.125", "0.31",
       "10.125", "2.4998"},
  };
  for (const auto& c : cases) {
    const pugi::xml_document added = FirstRet(Send(AdjustmentAdd(
        Named("AccountRef", "Stock") + "<TxnDate>2024-03-02</TxnDate><Memo>Count</Memo>" +
        AdjustmentLine("Bolts", c.adjustment))));
    const pugi::xml_node ret = added.document_element();
    const pugi::xml_node line = ret.child("InventoryAdjustmentLineRet");
    // The line answers with differences only, even where the request gave a new quantity or a new
    // value.
    EXPECT_THAT(ChildTags(line), ElementsAre("TxnLineID", "ItemRef", "QuantityDifference", "ValueDifference"));
    EXPECT_EQ(line.child_value("QuantityDifference"), c.quantityDifference) << c.adjustment;
    EXPECT_EQ(line.child_value("ValueDifference"), c.valueDifference) << c.adjustment;
    EXPECT_EQ(BoltsField("QuantityOnHand"), c.onHand) << c.adjustment;
    EXPECT_EQ(BoltsField("AverageCost"), c.averageCost) << c.adjustment;

    // Every row counts from 10 at 2.50, so the deletion is more than a check: without it the next
    // row would start from this row's stock.
    EXPECT_EQ(Find(Send(Deletion("InventoryAdjustment", ret.child_value("TxnID"))), "//@statusCode"), "0");
    EXPECT_EQ(BoltsField("QuantityOnHand"), "10.00") << "the deletion takes the change back";
    EXPECT_EQ(BoltsField("AverageCost"), "2.50") << c.adjustment;
  }
}

// A file made before the product kept stock moves held its items' stock in
// their records alone (as the product answered it then): opened, each item's stock opens at what it held, and
// what moves it later moves from there.
TEST_F(AdjustmentsTest, AnItemOfAnOlderFileKeepsTheStockItHeld) {
  // The item's present answer, stock fields included, serves as the record that the older file
  // would have held.
  pugi::xml_document held;
  held.load_string(Send("<ItemInventoryQueryRq><FullName>Bolts</FullName></ItemInventoryQueryRq>").c_str());
  const pugi::xml_node bolts = held.select_node("//ItemInventoryRet").node();
  // The raw format writes the element without indents or line breaks.
  std::ostringstream record;
  bolts.print(record, "", pugi::format_raw);
  {
    // The file and the statement prepared on it live only in this block. Both are destroyed at its
    // end, the statement first, so neither is still around when the company is reopened.
    CompanyFile file(CompanyPath());
    // Dropping the table alone would not do: the schema number is set back as well, so that the
    // file also says it is of the older form.
    file.Db().Execute("DROP TABLE stock_moves; UPDATE meta SET value = '5' WHERE key = 'schema'");
    // The numbered parameters are bound by number, so ?2 may stand before ?1: the ListID picks the
    // record and the printed element replaces what it holds.
    auto keep = file.Db().Prepare("UPDATE records SET ret = ?2 WHERE record_id = ?1");
    keep->Bind(1, std::string(bolts.child_value("ListID"))).Bind(2, record.str()).Run();
  }
  Reopen();
  FirstRet(Send(AdjustmentAdd(
      Named("AccountRef", "Stock") +
      AdjustmentLine("Bolts", "<QuantityAdjustment><QuantityDifference>-2</QuantityDifference></QuantityAdjustment>"))));
  // The ten held in the record less two make 8.00. Had the stock opened at nothing, this would be
  // -2.00.
  EXPECT_EQ(BoltsField("QuantityOnHand"), "8.00");
  // The cost is carried over too: 25.00 - 5.00 = 20.00 for eight is still 2.50 each.
  EXPECT_EQ(BoltsField("AverageCost"), "2.50");
}

TEST_F(AdjustmentsTest, AnAdjustmentIsAnsweredWithItsLinesOnlyWhenAsked) {
  FirstRet(Send(AdjustmentAdd(
      Named("AccountRef", "Stock") + "<RefNumber>ADJ-7</RefNumber>" + Named("CustomerRef", "Acme") +
      AdjustmentLine("Bolts", "<QuantityAdjustment><QuantityDifference>1</QuantityDifference></QuantityAdjustment>"))));
  const std::string bare = Send("<InventoryAdjustmentQueryRq>" + Named("EntityFilter", "Acme") + "</InventoryAdjustmentQueryRq>");
  // The header is found, so the count of 0 below means that the lines were left out and not that
  // nothing matched.
  EXPECT_THAT(RefNumbersOf(bare), ElementsAre("ADJ-7"));
  EXPECT_EQ(Count(bare, "//InventoryAdjustmentLineRet"), 0);
  // The same adjustment is now found by its account instead of its customer, and the flag alone
  // brings the line.
  const std::string withLines = Send(
      "<InventoryAdjustmentQueryRq>" + Named("AccountFilter", "Stock") +
      "<IncludeLineItems>true</IncludeLineItems></InventoryAdjustmentQueryRq>");
  EXPECT_EQ(Count(withLines, "//InventoryAdjustmentLineRet"), 1);
}

}  // namespace
}  // namespace pellamor::fenwold::test_support
