// Invoices in the product: adds with item and item group lines and the
// totals the product computes (subtotal, sales tax on the taxable lines,
// balance, paid flag), numbering, refusals, queries by their filters,
// modifies, voids and deletions.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/platform/fenwold/FenwoldTestSupport.h"

namespace pellamor::fenwold::test_support {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

std::string InvoiceAdd(std::string_view content) { return Wrapped("InvoiceAddRq", Wrapped("InvoiceAdd", content)); }

std::string InvoiceMod(std::string_view txnId, std::string_view editSequence, std::string_view content) {
  return Wrapped("InvoiceModRq", Wrapped("InvoiceMod", Wrapped("TxnID", txnId) +
                                                           Wrapped("EditSequence", editSequence) + std::string(content)));
}

std::string InvoiceQuery(std::string_view filters) { return Wrapped("InvoiceQueryRq", filters); }

std::string LineAdd(std::string_view item, std::string_view more = {}) {
  return Wrapped("InvoiceLineAdd", Named("ItemRef", item) + std::string(more));
}

// The known company with what invoices name besides: the receivables
// account, the taxable code Tax and the code Non, the sales tax State Tax at
// 7.5 per cent, the taxable service Repairs at 40.00, the untaxed bolts at
// 4.00 and the group Repair Kit of one Repairs and four bolts.
class InvoicesTest : public KnownCompanyTest {
protected:
  InvoicesTest() {
    const std::string answers = Send(
        "<AccountAddRq><AccountAdd><Name>Receivables</Name><AccountType>AccountsReceivable</AccountType>"
        "</AccountAdd></AccountAddRq>"
        "<SalesTaxCodeAddRq><SalesTaxCodeAdd><Name>Tax</Name><IsTaxable>true</IsTaxable></SalesTaxCodeAdd>"
        "</SalesTaxCodeAddRq>"
        "<SalesTaxCodeAddRq><SalesTaxCodeAdd><Name>Non</Name><IsTaxable>false</IsTaxable></SalesTaxCodeAdd>"
        "</SalesTaxCodeAddRq>"
        "<ItemSalesTaxAddRq><ItemSalesTaxAdd><Name>State Tax</Name><TaxRate>7.5</TaxRate></ItemSalesTaxAdd>"
        "</ItemSalesTaxAddRq>"
        "<ItemServiceAddRq><ItemServiceAdd><Name>Repairs</Name>" +
        Named("SalesTaxCodeRef", "Tax") + "<SalesOrPurchase><Price>40</Price>" + Named("AccountRef", "Wages") +
        "</SalesOrPurchase></ItemServiceAdd></ItemServiceAddRq>"
        "<ItemNonInventoryAddRq><ItemNonInventoryAdd><Name>Bolts</Name>" +
        Named("SalesTaxCodeRef", "Non") + "<SalesAndPurchase><SalesPrice>4</SalesPrice><PurchaseCost>2.5</PurchaseCost>" +
        Named("ExpenseAccountRef", "Wages") +
        "</SalesAndPurchase></ItemNonInventoryAdd></ItemNonInventoryAddRq>"
        "<ItemGroupAddRq><ItemGroupAdd><Name>Repair Kit</Name><ItemGroupLine>" +
        Named("ItemRef", "Repairs") + "<Quantity>1</Quantity></ItemGroupLine><ItemGroupLine>" +
        Named("ItemRef", "Bolts") + "<Quantity>4</Quantity></ItemGroupLine></ItemGroupAdd></ItemGroupAddRq>"
        "<StandardTermsAddRq><StandardTermsAdd><Name>Net 30</Name><StdDueDays>30</StdDueDays></StandardTermsAdd>"
        "</StandardTermsAddRq>"
        "<ShipMethodAddRq><ShipMethodAdd><Name>Courier</Name></ShipMethodAdd></ShipMethodAddRq>"
        "<CustomerMsgAddRq><CustomerMsgAdd><Name>Thank you</Name></CustomerMsgAdd></CustomerMsgAddRq>");
    EXPECT_EQ(Count(answers, "//*[@statusCode='0']"), 10) << answers;
  }

  // Adds an invoice for customer with one line of Repairs and returns its Ret.
  pugi::xml_document AddInvoice(std::string_view date, std::string_view ref, std::string_view quantity,
                                std::string_view customer = "Acme") {
    return FirstRet(Send(InvoiceAdd(Named("CustomerRef", customer) + Wrapped("TxnDate", date) + Wrapped("RefNumber", ref) +
                               Named("ItemSalesTaxRef", "State Tax") +
                               LineAdd("Repairs", Wrapped("Quantity", quantity)))));
  }

};

TEST_F(InvoicesTest, AnAddKeepsItsHeaderAndLinesInRetOrderWithTheTotalsTheProductComputes) {
  const pugi::xml_document added = FirstRet(Send(InvoiceAdd(
      "<Memo>March visit</Memo>" + Named("CustomerRef", "Acme") + Named("ClassRef", "Retail") +
      Named("ARAccountRef", "Receivables") + "<TxnDate>2024-03-02</TxnDate><RefNumber>1041</RefNumber>"
      "<BillAddress><Addr1>Acme Ltd</Addr1><City>Portland</City></BillAddress>"
      "<ShipAddress><Addr1>Dock 4</Addr1></ShipAddress><PONumber>PO-7</PONumber>" +
      Named("TermsRef", "Net 30") + "<DueDate>2024-04-01</DueDate><FOB>Portland</FOB><ShipDate>2024-03-03</ShipDate>" +
      Named("ShipMethodRef", "Courier") + Named("ItemSalesTaxRef", "State Tax") + Named("CustomerMsgRef", "Thank you") +
      "<IsToBePrinted>true</IsToBePrinted>" + Named("CustomerSalesTaxCodeRef", "Tax") +
      LineAdd("Repairs", "<Desc>Pump</Desc><Quantity>2</Quantity>") +
      LineAdd("Bolts", "<Quantity>3</Quantity><Rate>5</Rate>" + Named("ClassRef", "Retail")) +
      Wrapped("InvoiceLineGroupAdd", Named("ItemGroupRef", "Repair Kit") + "<Quantity>1</Quantity>"))));
  const pugi::xml_node ret = added.document_element();
  EXPECT_EQ(std::string(ret.name()), "InvoiceRet");
  EXPECT_THAT(ChildTags(ret),
              ElementsAre("TxnID", "TimeCreated", "TimeModified", "EditSequence", "TxnNumber", "CustomerRef",
                          "ClassRef", "ARAccountRef", "TxnDate", "RefNumber", "BillAddress", "ShipAddress",
                          "IsPending", "PONumber", "TermsRef", "DueDate", "FOB", "ShipDate", "ShipMethodRef",
                          "Subtotal", "ItemSalesTaxRef", "SalesTaxPercentage", "SalesTaxTotal", "AppliedAmount",
                          "BalanceRemaining", "Memo", "IsPaid", "CustomerMsgRef", "IsToBePrinted",
                          "CustomerSalesTaxCodeRef", "InvoiceLineRet", "InvoiceLineRet", "InvoiceLineGroupRet"));
  // 2 x 40 + 3 x 5 + the kit (40 and 4 x 4); the tax is 7.5% of the taxable repairs, 120.
  EXPECT_EQ(std::string(ret.child_value("Subtotal")), "151.00");
  EXPECT_EQ(std::string(ret.child_value("SalesTaxPercentage")), "7.50");
  EXPECT_EQ(std::string(ret.child_value("SalesTaxTotal")), "9.00");
  EXPECT_EQ(std::string(ret.child_value("AppliedAmount")), "0.00");
  EXPECT_EQ(std::string(ret.child_value("BalanceRemaining")), "160.00");
  EXPECT_EQ(std::string(ret.child_value("IsPaid")), "false");

  const pugi::xml_node repairs = ret.child("InvoiceLineRet");
  EXPECT_THAT(ChildTags(repairs), ElementsAre("TxnLineID", "ItemRef", "Desc", "Quantity", "Rate", "Amount"));
  EXPECT_EQ(std::string(repairs.child_value("Rate")), "40.00") << "the item's sales price";
  EXPECT_THAT(ChildTags(repairs.next_sibling()),
              ElementsAre("TxnLineID", "ItemRef", "Quantity", "Rate", "ClassRef", "Amount"));
  const pugi::xml_node group = ret.child("InvoiceLineGroupRet");
  EXPECT_THAT(ChildTags(group), ElementsAre("TxnLineID", "ItemGroupRef", "Quantity", "IsPrintItemsInGroup",
                                            "TotalAmount", "InvoiceLineRet", "InvoiceLineRet"));
  EXPECT_EQ(std::string(group.child_value("TotalAmount")), "56.00");
  EXPECT_EQ(std::string(group.last_child().child_value("Rate")), "4.00");
  EXPECT_EQ(Count(Send(InvoiceQuery("<IncludeLineItems>true</IncludeLineItems>")), "//TxnLineID"), 5);
}

// A line may be text alone; a group's member priced by a percentage (a
// handling charge of 10 %) takes that share of the member before it (the
// repairs, 40.00).
TEST_F(InvoicesTest, ALineOfTextAndAMemberPricedByAPercentage) {
  EXPECT_EQ(Count(Send("<ItemOtherChargeAddRq><ItemOtherChargeAdd><Name>Handling</Name>" +
                       Named("SalesTaxCodeRef", "Non") + "<SalesOrPurchase><PricePercent>10</PricePercent>" +
                       Named("AccountRef", "Wages") + "</SalesOrPurchase></ItemOtherChargeAdd></ItemOtherChargeAddRq>"
                       "<ItemGroupAddRq><ItemGroupAdd><Name>Handled Repairs</Name><ItemGroupLine>" +
                       Named("ItemRef", "Repairs") + "<Quantity>1</Quantity></ItemGroupLine><ItemGroupLine>" +
                       Named("ItemRef", "Handling") +
                       "<Quantity>1</Quantity></ItemGroupLine></ItemGroupAdd></ItemGroupAddRq>"),
                  "//*[@statusCode='0']"),
            2);
  const pugi::xml_document added = FirstRet(Send(InvoiceAdd(
      Named("CustomerRef", "Acme") + Wrapped("InvoiceLineGroupAdd", Named("ItemGroupRef", "Handled Repairs")) +
      Wrapped("InvoiceLineAdd", "<Desc>Thank you</Desc>"))));
  const pugi::xml_node ret = added.document_element();
  const pugi::xml_node group = ret.child("InvoiceLineGroupRet");
  EXPECT_EQ(std::string(group.child_value("TotalAmount")), "44.00");
  const pugi::xml_node handling = group.last_child();
  EXPECT_EQ(std::string(handling.child_value("RatePercent")), "10.00");
  EXPECT_FALSE(handling.child("Rate"));
  EXPECT_EQ(std::string(handling.child_value("Amount")), "4.00");
  const pugi::xml_node text = ret.child("InvoiceLineRet");
  EXPECT_FALSE(text.child("ItemRef"));
  EXPECT_EQ(std::string(text.child_value("Desc")), "Thank you");
  EXPECT_EQ(std::string(ret.child_value("Subtotal")), "44.00");
}

TEST_F(InvoicesTest, AddsAndModifiesAreChecked) {
  const pugi::xml_document added = AddInvoice("2024-03-02", "1001", "1");
  const std::string txnId = added.document_element().child_value("TxnID");
  const std::string acme = Named("CustomerRef", "Acme");
  const struct {
    std::string message;
    int32_t status;
  } cases[] = {
      {InvoiceAdd(Named("CustomerRef", "Nobody")), status::InvalidReference},
      {InvoiceAdd(acme + LineAdd("No Such Item")), status::InvalidReference},
      {InvoiceAdd(acme + Wrapped("InvoiceLineGroupAdd", Named("ItemGroupRef", "Repairs"))), status::InvalidReference},
      {InvoiceAdd(acme + Named("ItemSalesTaxRef", "Repairs")), status::InvalidReference},
      {InvoiceAdd(acme + LineAdd("Repairs", Named("SalesTaxCodeRef", "Exempt"))), status::InvalidReference},
      {InvoiceAdd(acme + "<RefNumber>123456789012</RefNumber>"), status::TextTooLong},
      {InvoiceAdd(acme + LineAdd("Bolts", "<Amount>922337203685477</Amount>") + LineAdd("Bolts", "<Amount>1</Amount>")),
       status::AmountOutOfRange},
      {InvoiceMod(txnId, "1", "<Memo>late</Memo>"), status::StaleEditSequence},
      {InvoiceMod("80000099-1", "1", "<Memo>late</Memo>"), status::NotFound},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Find(Send(c.message), "//@statusCode"), std::to_string(c.status)) << c.message;
  EXPECT_THAT(RefNumbersOf(Send(InvoiceQuery(""))), ElementsAre("1001")) << "nothing refused was kept";

  const std::string malformed[] = {
      InvoiceAdd(LineAdd("Repairs")),
      InvoiceAdd(acme + "<Subtotal>5</Subtotal>"),
      InvoiceAdd(acme + Wrapped("InvoiceLineAdd", "<Quantity>1</Quantity>")),
      InvoiceAdd(acme + "<IsPaid>true</IsPaid>"),
  };
  for (const std::string& message : malformed)
    EXPECT_THAT([&] { Send(message); }, RaisesError(processor_errors::MalformedRequest)) << message;
}

TEST_F(InvoicesTest, QueriesSelectByTheirFiltersInAnyOrder) {
  AddInvoice("2024-01-10", "A-100", "1");
  AddInvoice("2024-03-05", "A-200", "2", "Zebra Café");
  const std::string third = AddInvoice("2024-03-12", "B-300", "0").document_element().child_value("TxnID");
  const struct {
    std::string filters;
    std::vector<std::string> refs;
  } cases[] = {
      {"", {"A-100", "A-200", "B-300"}},
      {"<TxnID>" + third + "</TxnID>", {"B-300"}},
      {"<MaxReturned>2</MaxReturned><IncludeLineItems>true</IncludeLineItems>", {"A-100", "A-200"}},
      {"<RefNumberFilter><MatchCriterion>StartsWith</MatchCriterion><RefNumber>a-</RefNumber></RefNumberFilter>",
       {"A-100", "A-200"}},
      {"<RefNumberRangeFilter><FromRefNumber>A-150</FromRefNumber></RefNumberRangeFilter>", {"A-200", "B-300"}},
      {"<TxnDateRangeFilter><FromTxnDate>2024-03-01</FromTxnDate></TxnDateRangeFilter>", {"A-200", "B-300"}},
      {"<EntityFilter><FullName>Zebra Café</FullName></EntityFilter>", {"A-200"}},
      // An invoice of nothing owes nothing: it is paid.
      {"<PaidStatus>PaidOnly</PaidStatus>", {"B-300"}},
      {"<PaidStatus>NotPaidOnly</PaidStatus>", {"A-100", "A-200"}},
      {"<PaidStatus>All</PaidStatus><IncludeLinkedTxns>true</IncludeLinkedTxns>", {"A-100", "A-200", "B-300"}},
  };
  for (const auto& c : cases) EXPECT_THAT(RefNumbersOf(Send(InvoiceQuery(c.filters))), ElementsAreArray(c.refs)) << c.filters;
}

TEST_F(InvoicesTest, AnInvoiceWithoutANumberIsNumberedFromFwxml21InEverySession) {
  AddInvoice("2024-03-02", "1041", "1");
  AddInvoice("2024-03-02", "Walk-in", "1");
  const std::string unnumbered = InvoiceAdd(Named("CustomerRef", "Acme") + LineAdd("Bolts"));
  EXPECT_EQ(Find(Send(unnumbered, "2.1"), "//RefNumber"), "1042");
  EXPECT_EQ(Count(Send(unnumbered, "2.0"), "//InvoiceRet/RefNumber"), 0) << "older requests are left unnumbered";

  // A second session on the same company file, as numbering clients open one.
  const std::string second = processor_->BeginSession(CompanyPath().string(), 2);
  EXPECT_EQ(Find(Answers(processor_->ProcessRequest(second, Request(unnumbered, "2.1"))), "//RefNumber"), "1043");
  processor_->EndSession(second);
  EXPECT_EQ(Find(Send(unnumbered, "3.0"), "//RefNumber"), "1044");
}

// Add, change a line, add one and drop one, then void and delete.
TEST_F(InvoicesTest, AnInvoiceGoesThroughItsWholeLife) {
  const pugi::xml_document added = FirstRet(Send(InvoiceAdd(
      Named("CustomerRef", "Zebra Café") + "<RefNumber>2001</RefNumber><Memo>Pumps</Memo>" +
      Named("ItemSalesTaxRef", "State Tax") + LineAdd("Repairs", "<Quantity>2</Quantity>") + LineAdd("Bolts"))));
  const pugi::xml_node ret = added.document_element();
  const std::string txnId = ret.child_value("TxnID");
  EXPECT_EQ(std::string(ret.child_value("BalanceRemaining")), "90.00");
  const std::string kept = ret.child("InvoiceLineRet").child_value("TxnLineID");

  clock_.Sleep(60'000);
  const pugi::xml_document modified = FirstRet(Send(InvoiceMod(
      txnId, ret.child_value("EditSequence"),
      "<Memo>Pumps and kit</Memo><InvoiceLineMod><TxnLineID>" + kept +
          "</TxnLineID><Quantity>3</Quantity></InvoiceLineMod><InvoiceLineGroupMod><TxnLineID>-1</TxnLineID>" +
          Named("ItemGroupRef", "Repair Kit") + "</InvoiceLineGroupMod>")));
  const pugi::xml_node changed = modified.document_element();
  EXPECT_EQ(std::string(changed.child_value("RefNumber")), "2001") << "a field not given stays";
  EXPECT_NE(std::string(changed.child_value("EditSequence")), std::string(ret.child_value("EditSequence")));
  // The bolts line, not given, is dropped: 3 x 40 and the kit, 56, with 7.5% of 160 taxable.
  EXPECT_EQ(ChildTags(changed).back(), "InvoiceLineGroupRet");
  EXPECT_EQ(Count(Send(InvoiceQuery("<TxnID>" + txnId + "</TxnID><IncludeLineItems>true</IncludeLineItems>")),
                  "/InvoiceQueryRs/InvoiceRet/InvoiceLineRet"),
            1);
  EXPECT_EQ(std::string(changed.child_value("Subtotal")), "176.00");
  EXPECT_EQ(std::string(changed.child_value("SalesTaxTotal")), "12.00");
  EXPECT_EQ(std::string(changed.child_value("BalanceRemaining")), "188.00");
  EXPECT_EQ(Find(Send(InvoiceMod(txnId, ret.child_value("EditSequence"), "<Memo>late</Memo>")), "//@statusCode"),
            std::to_string(status::StaleEditSequence));

  const std::string zebra = Find(Send("<CustomerQueryRq><FullName>Zebra Café</FullName></CustomerQueryRq>"), "//ListID");
  const std::string deleteZebra = "<ListDelRq><ListDelType>Customer</ListDelType><ListID>" + zebra + "</ListID></ListDelRq>";
  EXPECT_EQ(Find(Send(deleteZebra), "//@statusCode"), std::to_string(status::InUse));

  const std::string byId = "<TxnID>" + txnId + "</TxnID>";
  EXPECT_EQ(Find(Send("<TxnVoidRq><TxnVoidType>Invoice</TxnVoidType>" + byId + "</TxnVoidRq>"), "//@statusCode"), "0");
  const std::string afterVoid = Send(InvoiceQuery(byId + "<IncludeLineItems>true</IncludeLineItems>"));
  EXPECT_EQ(Find(afterVoid, "//InvoiceRet/Memo"), "VOID: Pumps and kit");
  EXPECT_EQ(Find(afterVoid, "//InvoiceRet/IsPaid"), "true");
  EXPECT_EQ(Count(afterVoid, "//Amount[. != '0.00'] | //InvoiceRet/*[contains(name(), 'Total')][. != '0.00']"), 0);
  EXPECT_EQ(Find(afterVoid, "//BalanceRemaining"), "0.00");

  EXPECT_EQ(Find(Send("<TxnDelRq><TxnDelType>Invoice</TxnDelType>" + byId + "</TxnDelRq>"), "//TxnDelType"),
            "Invoice");
  EXPECT_EQ(Find(Send(InvoiceQuery(byId)), "//@statusCode"), std::to_string(status::NotFound));
  EXPECT_EQ(Find(Send(deleteZebra), "//@statusCode"), "0");
}

}  // namespace
}  // namespace pellamor::fenwold::test_support
