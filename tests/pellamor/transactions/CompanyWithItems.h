// The company the item-line tests run in: the lists of CompanyWithLists, and
// loaded already the items of every type a line treats apart, two sales tax
// codes (Tax, taxable; Non, not), so that a line finds them
// without asking the product. A sink records what the lines raise and, when
// asked to, refuses a sales-tax item as a transaction does. The tests write
// amounts as texts (Money) and expect the library's errors by their rows.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "pellamor/base/RecordValues.h"
#include "pellamor/base/ResponseRows.h"
#include "pellamor/base/RowNode.h"
#include "pellamor/base/pmEventSink.h"
#include "pellamor/lists/Customers.h"
#include "pellamor/lists/Items.h"
#include "pellamor/lists/SalesTaxCodes.h"
#include "pellamor/lists/Terms.h"
#include "pellamor/lists/Vendors.h"
#include "pellamor/transactions/txnItemLine.h"
#include "pellamor/transactions/txnItemLines.h"
#include "platform/xml/Dom.h"
#include "tests/pellamor/base/RecordTableChecks.h"
#include "tests/pellamor/transactions/CompanyWithLists.h"
#include "tests/pellamor/transactions/Fixtures.h"
#include "tests/support/ComErrors.h"
#include "tests/support/ProductAnswers.h"

namespace pellamor::test_support {

// An amount as its text writes it.
inline automation::Currency Money(const char* text) { return automation::Currency::Parse(text); }

// EXPECT_THAT(call, RaisesLibraryError(error, source)): the call raises that
// library error, its own words, from that source.
inline auto RaisesLibraryError(const LibraryError& error, const std::string& source) {
  return RaisesError(error.number, source, std::string(error.message));
}

// The product's answer to the add or modify (`kind`) of a sales record of
// the type at a position: the record with its identity and one line.
inline ProductAnswer SalesCommitAnswer(const std::string& type, const std::string& kind, int32_t requestID,
                                       const std::string& txnId) {
  return {.message = type + kind + "Rs",
          .ret = "<" + type + "Ret><TxnID>" + txnId +
                 "</TxnID><EditSequence>2</EditSequence><CustomerRef><FullName>Dana Whitfield</FullName>"
                 "</CustomerRef><" +
                 type + "LineRet><TxnLineID>" + txnId + "-1</TxnLineID><Desc>Consulting</Desc></" + type +
                 "LineRet></" + type + "Ret>",
          .requestID = std::to_string(requestID)};
}

class RecordingHandler final : public pmEventSinkEvents {
public:
  void foEvent(foEnumEventTypes& EventId, std::string& EventParam) override {
    events.emplace_back(EventId, EventParam);
    if (EventId == foEventItemTaxCodeQuery && refuseTaxItems) EventParam.clear();
  }
  // How many events of that kind were raised.
  size_t CountOf(foEnumEventTypes id) const {
    size_t count = 0;
    for (const auto& [event, param] : events) count += event == id ? 1 : 0;
    return count;
  }

  std::vector<std::pair<foEnumEventTypes, std::string>> events;
  bool refuseTaxItems = false;
};

class CompanyWithItemsTest : public CompanyWithListsTest {
protected:
  // The add body of `record` holds `element`; at fwXML `older` (numbered
  // `number`) the body leaves it out and is otherwise the same.
  static void ExpectAddBodyLeavesOutBelow(Record& record, const std::string& element, const char* older,
                                          const char* number) {
    const std::string body = BodyOf(record, Body::Add);
    ASSERT_NE(body.find(element), std::string::npos);
    SetVersion(older, number);
    std::string without = body;
    without.erase(body.find(element), element.size());
    EXPECT_EQ(BodyOf(record, Body::Add), without);
  }

  // The commit of `collection`, answered with `answer`, sends the request of
  // the fixture `request` byte for byte and stores `record` as `txnId`.
  template <class Collection, class R>
  void ExpectGoldenAdd(Collection& collection, const R& record, const std::string& answer, const char* request,
                       const char* txnId) {
    processor->Answer(answer);
    EXPECT_EQ(collection.Commit(), 0);
    EXPECT_EQ(processor->Calls().back().request, Fixture(request));
    EXPECT_EQ(record.ObjectState(), foObjectStateClean);
    EXPECT_EQ(record.TxnId(), txnId);
  }

  void SetUp() override {
    CompanyWithListsTest::SetUp();
    Hold(codes, "SalesTaxCode", {CodeRet("Tax", true), CodeRet("Non", false)});
    Hold(items, "Item",
         {ItemRet("Service", "Labor", "<SalesTaxCodeRef><FullName>Tax</FullName></SalesTaxCodeRef><SalesOrPurchase>"
                                      "<Desc>Hourly labor</Desc><Price>45</Price></SalesOrPurchase>"),
          ItemRet("Service", "Setup", "<SalesTaxCodeRef><FullName>Tax</FullName></SalesTaxCodeRef><SalesOrPurchase>"
                                      "<Desc>Setup share</Desc><PricePercent>10</PricePercent></SalesOrPurchase>"),
          ItemRet("OtherCharge", "Freight",
                  "<SalesTaxCodeRef><FullName>Non</FullName></SalesTaxCodeRef><SalesOrPurchase><Desc>Freight</Desc>"
                  "<Price>50</Price></SalesOrPurchase>"),
          ItemRet("Inventory", "Widget",
                  "<SalesTaxCodeRef><FullName>Tax</FullName></SalesTaxCodeRef><SalesDesc>A widget</SalesDesc>"
                  "<SalesPrice>9.99</SalesPrice><PurchaseDesc>Widget stock</PurchaseDesc><PurchaseCost>5</PurchaseCost>"
                  "<QuantityOnHand>5</QuantityOnHand><QuantityOnSalesOrder>2</QuantityOnSalesOrder>"),
          ItemRet("Group", "Kit",
                  "<ItemDesc>Starter kit</ItemDesc><ItemGroupLine><ItemRef><FullName>Labor</FullName></ItemRef>"
                  "<Quantity>2</Quantity></ItemGroupLine><ItemGroupLine><ItemRef><FullName>Widget</FullName>"
                  "</ItemRef><Quantity>3</Quantity></ItemGroupLine>"),
          ItemRet("Subtotal", "Sub", "<ItemDesc>Subtotal</ItemDesc>"),
          ItemRet("Discount", "Ten",
                  "<ItemDesc>Ten off</ItemDesc><SalesTaxCodeRef><FullName>Tax</FullName></SalesTaxCodeRef>"
                  "<DiscountRatePercent>10</DiscountRatePercent>"),
          ItemRet("Payment", "Paid", "<ItemDesc>Paid at the door</ItemDesc>"),
          ItemRet("SalesTax", "City Tax", "<ItemDesc>City</ItemDesc><TaxRate>8</TaxRate>"),
          ItemRet("SalesTax", "State Tax", "<ItemDesc>State</ItemDesc><TaxRate>2</TaxRate>"),
          ItemRet("SalesTaxGroup", "Both",
                  "<ItemDesc>State and city</ItemDesc><ItemSalesTaxRef><FullName>State Tax</FullName>"
                  "</ItemSalesTaxRef><ItemSalesTaxRef><FullName>City Tax</FullName></ItemSalesTaxRef>")});
    sink->Events().Connect(handler);
  }

  // A collection of lines (item lines unless told) of a transaction of that
  // type, with the sink.
  template <class Lines = txnItemLines> automation::Ref<Lines> LinesOf(foEnumListObjectType owner) {
    const auto lines = automation::New<Lines>();
    lines->SetOwnerType(owner);
    lines->SetEventSink(sink);
    return lines;
  }
  // Reads every child element of an owner's Ret element, given as its text,
  // into the lines (AddRead, as a transaction's reader does), and returns
  // them.
  template <class Lines>
  static automation::Ref<Lines> ReadInto(automation::Ref<Lines> lines, const std::string& ownerRet) {
    xmldom::Document document = xmldom::Document::New();
    EXPECT_TRUE(document.LoadXml(ownerRet)) << ownerRet;
    for (const xmldom::Node& child : document.DocumentElement().ChildElements()) lines->AddRead(RowRef::OfElement(child).Node());
    return lines;
  }
  // The same through the compact rows of a query's answer: the answer's one
  // Ret row, each of its entries named `lineElement` read with AddRead.
  template <class Lines>
  static automation::Ref<Lines> ReadRowsInto(automation::Ref<Lines> lines, const std::string& ownerRet,
                                             std::string_view lineElement) {
    const ResponseRows rows = ResponseRows::Read(
        ResponseOf("<QueryRs requestID=\"1\" statusCode=\"0\" statusSeverity=\"Info\" statusMessage=\"OK\">" +
                   ownerRet + "</QueryRs>"),
        RowKeyRule::TxnID);
    EXPECT_EQ(rows.Rows().size(), 1u) << ownerRet;
    if (rows.Rows().empty()) return lines;
    for (const RowNode& child : RowNode::OfRow(rows, rows.Rows()[0]).ChildElements())
      if (child.ElementBaseName() == lineElement) lines->AddRead(child);
    return lines;
  }
  // One line of the item on a transaction of that type.
  automation::Ref<txnItemLine> LineOf(foEnumListObjectType owner, const std::string& item) {
    return LinesOf(owner)->Add({.Item = item});
  }

  automation::Ref<SalesTaxCodes> codes = automation::New<SalesTaxCodes>();
  automation::Ref<Items> items = automation::New<Items>();
  automation::Ref<pmEventSink> sink = automation::New<pmEventSink>();
  RecordingHandler handler;

private:
  static std::string CodeRet(const std::string& name, bool taxable) {
    return NamedRet("SalesTaxCode", name, name, std::string("<IsTaxable>") + (taxable ? "true" : "false") +
                                                    "</IsTaxable>");
  }
  static std::string ItemRet(const std::string& kind, const std::string& name, const std::string& more) {
    return NamedRet("Item" + kind, name, name, more);
  }
};

// The company with vendors and terms besides: Lindqvist Supply sells on Net
// 30 (2.5 % off within ten days) from its quay address, Quay Traders names no
// terms; the 10th with five days' grace is date-driven.
class CompanyWithTermsTest : public CompanyWithItemsTest {
protected:
  void SetUp() override {
    CompanyWithItemsTest::SetUp();
    AddRecords(vendors, {NamedRet("Vendor", "Lindqvist Supply", "Lindqvist Supply",
                                  "<VendorAddress><Addr1>4 Quay Lane</Addr1><City>Harwick</City></VendorAddress>"
                                  "<TermsRef><FullName>Net 30</FullName></TermsRef>"),
                         NamedRet("Vendor", "Quay Traders", "Quay Traders")});
    Hold(terms, "Terms",
         {NamedRet("StandardTerms", "Net 30", "Net 30",
                   "<StdDueDays>30</StdDueDays><StdDiscountDays>10</StdDiscountDays><DiscountPct>2.5</DiscountPct>"),
          NamedRet("DateDrivenTerms", "Tenth", "Tenth",
                   "<DayOfMonthDue>10</DayOfMonthDue><DueNextMonthDays>5</DueNextMonthDays>")});
  }

  automation::Ref<Terms> terms = automation::New<Terms>();
};

}  // namespace pellamor::test_support
