// The forms of item lines: each family's body in the add and modify requests
// and the saved form, the TxnLineID a new line takes in a modify, each
// family's saved line read back, from a DOM and from a row, as it was
// written, and a group read from a response written back in the saved form
// and read again; a line read from a row names what the row gave however
// its references are first used.
#include <gtest/gtest.h>

#include <string>

#include "pellamor/transactions/txnItemLine.h"
#include "pellamor/transactions/txnItemLines.h"
#include "tests/pellamor/base/RecordTableChecks.h"
#include "tests/pellamor/transactions/CompanyWithItems.h"

namespace pellamor {
namespace {

using automation::Currency;
using automation::Ref;

enum class Form { Add, Mod, Ret };

// Anything but Ret and Mod comes out as Add, so a new Form value needs a branch here or it would
// be written as an add.
record::LineBody BodyOf(Form form) {
  using record::LineBody;
  return form == Form::Ret ? LineBody::Saved : form == Form::Mod ? LineBody::Modify : LineBody::Add;
}

std::string Written(txnItemLine& line, Form form) {
  // No element name is passed: the line's owner and the body decide it, as in InvoiceLineAdd for
  // an invoice but ItemLineAdd for both a bill and a card charge.
  return test_support::Written(
      [&](xmlBldr& builder) { record::WriteLine(txnItemLine::kLineKind, line, BodyOf(form), {}, builder); });
}

std::string Written(txnItemLines& lines, Form form) {
  // The members of a group come out nested inside the element of their group, not beside it, as
  // the test of a group read from a response shows.
  return test_support::Written([&](xmlBldr& builder) {
    record::WriteLines(lines.HeldLines(), txnItemLine::kLineKind, BodyOf(form), {}, builder);
  });
}

class ItemLineFormsTest : public test_support::CompanyWithItemsTest {};

TEST_F(ItemLineFormsTest, EachFamilyWritesItsOwnBody) {
  // The whole text is compared, so an element that is missing, added or out of order fails its
  // case. Quantities and rates have seven digits before the point and four after it, 45 as
  // 0000045.0000, and amounts have two decimals.
  const struct {
    const char* what;
    foEnumListObjectType owner;
    const char* item;
    Form form;
    // A plain function pointer, so the lambdas in the table cannot capture anything. Null means
    // that the line is written as LineOf made it.
    void (*more)(txnItemLine&);
    const char* written;
  } cases[] = {
      {"an invoice line", foObjectTypeInvoice, "Labor", Form::Add,
       [](txnItemLine& l) { l.SetQuantity(Currency::FromInteger(2)); },
       "<InvoiceLineAdd><ItemRef><FullName>Labor</FullName></ItemRef><Desc>Hourly labor</Desc>"
       "<Quantity>0000002.0000</Quantity><Rate>0000045.0000</Rate><Amount>90.00</Amount></InvoiceLineAdd>"},
      {"an invoice line whose quantity was never set", foObjectTypeInvoice, "Labor", Form::Add, nullptr,
       "<InvoiceLineAdd><ItemRef><FullName>Labor</FullName></ItemRef><Desc>Hourly labor</Desc>"
       "<Rate>0000045.0000</Rate><Amount>45.00</Amount></InvoiceLineAdd>"},
      {"a sales order's subtotal", foObjectTypeSalesOrder, "Sub", Form::Add, nullptr,
       "<SalesOrderLineAdd><ItemRef><FullName>Sub</FullName></ItemRef><Desc>Subtotal</Desc>"
       "<IsManuallyClosed>0</IsManuallyClosed></SalesOrderLineAdd>"},
      {"a sales receipt's percentage", foObjectTypeSalesReceipt, "Setup", Form::Ret, nullptr,
       "<SalesReceiptLineRet><ItemRef><FullName>Setup</FullName></ItemRef><Desc>Setup share</Desc>"
       "<RatePercent>0000010.0000</RatePercent><Amount>10.00</Amount>"
       "</SalesReceiptLineRet>"},
      {"a linked bill line", foObjectTypeBill, "Widget", Form::Add,
       [](txnItemLine& l) {
         // With both ids set the line writes LinkToTxn and leaves ItemRef out. The case after this
         // one sets the transaction's id alone, and no LinkToTxn is written.
         l.SetLinkedTxnId("7-1");
         l.SetLinkedTxnLineId("7-2");
       },
       "<ItemLineAdd><Desc>Widget stock</Desc><Quantity>0000001.0000</Quantity><Cost>0000005.0000</Cost>"
       "<Amount>5.00</Amount><LinkToTxn><TxnID>7-1</TxnID><TxnLineID>7-2</TxnLineID></LinkToTxn></ItemLineAdd>"},
      {"a bill line linked by half", foObjectTypeBill, "Widget", Form::Add,
       [](txnItemLine& l) { l.SetLinkedTxnId("7-1"); },
       "<ItemLineAdd><Desc>Widget stock</Desc><Quantity>0000001.0000</Quantity><Cost>0000005.0000</Cost>"
       "<Amount>5.00</Amount></ItemLineAdd>"},
      {"a billable card charge line", foObjectTypeCreditCardCharge, "Widget", Form::Add,
       [](txnItemLine& l) {
         l.SetCustomer("Dana Whitfield");
         l.SetBillableStatus(fwBillStatusBillable);
       },
       "<ItemLineAdd><ItemRef><FullName>Widget</FullName></ItemRef><Desc>Widget stock</Desc>"
       "<Quantity>0000001.0000</Quantity><Cost>0000005.0000</Cost><Amount>5.00</Amount>"
       "<CustomerRef><FullName>Dana Whitfield</FullName></CustomerRef><BillableStatus>Billable</BillableStatus>"
       "</ItemLineAdd>"},
      {"a purchase order line saved", foObjectTypePurchaseOrder, "Widget", Form::Ret, nullptr,
       "<PurchaseOrderLineRet><ItemRef><FullName>Widget</FullName></ItemRef><Desc>Widget stock</Desc>"
       "<Rate>0000005.0000</Rate><Amount>5.00</Amount><ReceivedQuantity>0.00</ReceivedQuantity>"
       "</PurchaseOrderLineRet>"},
      {"an estimate line with a markup", foObjectTypeEstimate, "Labor", Form::Add,
       [](txnItemLine& l) {
         // The markup is 10 percent of 45, so the amount is 45 + 4.50 = 49.50 while the rate stays
         // at 45. The quantity was never set: the amount is that of one unit and no Quantity is
         // written.
         l.SetMarkupIsPercent(true);
         l.SetMarkup(Currency::FromInteger(10));
       },
       "<EstimateLineAdd><ItemRef><FullName>Labor</FullName></ItemRef><Desc>Hourly labor</Desc>"
       "<Rate>0000045.0000</Rate><Amount>49.50</Amount><SalesTaxCodeRef><FullName>Tax</FullName>"
       "</SalesTaxCodeRef><MarkupRatePercent>0000010.0000</MarkupRatePercent></EstimateLineAdd>"},
      {"a sales group", foObjectTypeCreditMemo, "Kit", Form::Add, nullptr,
       "<CreditMemoLineGroupAdd><ItemGroupRef><FullName>Kit</FullName></ItemGroupRef></CreditMemoLineGroupAdd>"},
      {"a purchase order group", foObjectTypePurchaseOrder, "Kit", Form::Add, nullptr,
       "<PurchaseOrderLineGroupAdd><ItemGroupRef><FullName>Kit</FullName></ItemGroupRef><Desc>Starter kit</Desc>"
       "<Quantity>0000001.0000</Quantity></PurchaseOrderLineGroupAdd>"},
  };
  for (const auto& c : cases) {
    // The line comes with its item already set, so the description and the rate or cost that the
    // item brings are there before the case's own changes are made.
    const Ref<txnItemLine> line = LineOf(c.owner, c.item);
    ASSERT_TRUE(line) << c.what;
    if (c.more) c.more(*line);
    EXPECT_EQ(Written(*line, c.form), c.written) << c.what;
  }
}

TEST_F(ItemLineFormsTest, ANewLineInAModifyTakesTheIdMinusOneAndAStoredLineWritesItsOwn) {
  const Ref<txnItemLine> line = LineOf(foObjectTypeInvoice, "Labor");
  EXPECT_EQ(Written(*line, Form::Add).find("TxnLineID"), std::string::npos);
  EXPECT_EQ(Written(*line, Form::Mod),
            "<InvoiceLineMod><TxnLineID>-1</TxnLineID><ItemRef><FullName>Labor</FullName></ItemRef>"
            "<Desc>Hourly labor</Desc><Rate>0000045.0000</Rate><Amount>45.00</Amount></InvoiceLineMod>");
  // The line itself holds -1 after the modify form was written, so the id is not just put into the
  // text.
  EXPECT_EQ(line->TxnLineId(), "-1");
  // The saved form still leaves TxnLineID out, although the line holds an id by now.
  EXPECT_EQ(Written(*line, Form::Ret).find("TxnLineID"), std::string::npos);
}

TEST_F(ItemLineFormsTest, EachFamilysSavedLineReadsBackAsItWasWritten) {
  const struct {
    const char* what;
    foEnumListObjectType owner;
    const char* item;
    // Names the line's element for ReadRowsInto. It varies by owner: the card charge and the bill
    // share ItemLineRet, while the other three have an element named after themselves.
    const char* element;
    void (*more)(txnItemLine&);
    const char* holds;  // what the saved form carries that a plain read would lose
  } cases[] = {
      {"a billable card charge line", foObjectTypeCreditCardCharge, "Widget", "ItemLineRet",
       [](txnItemLine& l) {
         l.SetCustomer("Dana Whitfield");
         l.SetClass("East");
         l.SetBillableStatus(fwBillStatusBillable);
       },
       "<ClassRef><FullName>East</FullName></ClassRef><BillableStatus>Billable</BillableStatus>"},
      {"a linked bill line", foObjectTypeBill, "Widget", "ItemLineRet",
       [](txnItemLine& l) {
         l.SetLinkedTxnId("7-1");
         l.SetLinkedTxnLineId("7-2");
       },
       "<LinkToTxn><TxnID>7-1</TxnID><TxnLineID>7-2</TxnLineID></LinkToTxn>"},
      {"a purchase order line at a percentage", foObjectTypePurchaseOrder, "Widget", "PurchaseOrderLineRet",
       [](txnItemLine& l) {
         l.SetQuantity(Currency::FromInteger(3));
         // With this flag the Widget's cost of 5 is written as a RatePercent of 5 in place of a
         // Rate.
         l.SetCostIsPercent(true);
         l.SetServiceDate(automation::Date::FromParts(2024, 5, 6));
       },
       "<Quantity>0000003.0000</Quantity><RatePercent>0000005.0000</RatePercent>"},
      {"a sales order line", foObjectTypeSalesOrder, "Labor", "SalesOrderLineRet",
       [](txnItemLine& l) {
         l.SetQuantity(Currency::FromInteger(2));
         // The flag is a Currency: -1, the automation value of true, is written as 1.
         l.SetIsManuallyClosed(Currency::FromInteger(-1));
       },
       "<IsManuallyClosed>1</IsManuallyClosed>"},
      {"an estimate line with a markup", foObjectTypeEstimate, "Labor", "EstimateLineRet",
       [](txnItemLine& l) {
         l.SetQuantity(Currency::FromInteger(2));
         l.SetMarkupIsPercent(true);
         l.SetMarkup(Currency::FromInteger(10));
       },
       "<MarkupRatePercent>0000010.0000</MarkupRatePercent>"},
  };
  for (const auto& c : cases) {
    const Ref<txnItemLine> line = LineOf(c.owner, c.item);
    ASSERT_TRUE(line) << c.what;
    // Called without the null check of the test above, since the rows of this table all give a
    // function.
    c.more(*line);
    const std::string saved = Written(*line, Form::Ret);
    // Guards the round trip: a value that the writer dropped would be missing from both texts, and
    // the comparisons below would still pass.
    EXPECT_NE(saved.find(c.holds), std::string::npos) << c.what << ": " << saved;
    // The wrapper is InvoiceRet whatever the owner, so the lines have to be read by the owner type
    // given to LinesOf and not by the name of the element around them.
    const Ref<txnItemLines> fromDom = ReadInto(LinesOf(c.owner), "<InvoiceRet>" + saved + "</InvoiceRet>");
    const Ref<txnItemLines> fromRow =
        ReadRowsInto(LinesOf(c.owner), "<InvoiceRet><TxnID>1</TxnID>" + saved + "</InvoiceRet>", c.element);
    ASSERT_EQ(fromDom->Count(), 1) << c.what;
    ASSERT_EQ(fromRow->Count(), 1) << c.what;
    // LineAt counts from 0, while Item counts from 1.
    EXPECT_EQ(fromDom->LineAt(0).ObjectState(), foObjectStateClean) << c.what;
    EXPECT_EQ(Written(*fromDom, Form::Ret), saved) << c.what;
    EXPECT_EQ(Written(*fromRow, Form::Ret), saved) << c.what;
  }
}

TEST_F(ItemLineFormsTest, AGroupReadIsSavedWithItsMembersAndReadsBackTheSame) {
  // The group is spelled as the writer spells it, leading zeros included, so that the texts can be
  // compared whole. The second member has no Quantity, and its amount of 59.94 is six times its
  // rate of 9.99: the amount has to be kept as read, not worked out again for a single unit.
  const std::string group =
      "<InvoiceLineGroupRet><ItemGroupRef><FullName>Kit</FullName></ItemGroupRef><Quantity>0000002.0000</Quantity>"
      "<InvoiceLineRet><ItemRef><FullName>Labor</FullName></ItemRef><Desc>Hourly labor</Desc>"
      "<Quantity>0000004.0000</Quantity><Rate>0000045.0000</Rate><Amount>180.00</Amount></InvoiceLineRet>"
      "<InvoiceLineRet><ItemRef><FullName>Widget</FullName></ItemRef><Desc>A widget</Desc>"
      "<Rate>0000009.9900</Rate><Amount>59.94</Amount></InvoiceLineRet></InvoiceLineGroupRet>";
  // A quantity the product gave is written back; one it left out stays out.
  const auto read = [&](const std::string& text) {
    return ReadInto(LinesOf(foObjectTypeInvoice), "<InvoiceRet>" + text + "</InvoiceRet>");
  };
  const Ref<txnItemLines> first = read(group);
  const std::string saved = Written(*first, Form::Ret);
  EXPECT_EQ(saved, group);
  EXPECT_EQ(Written(*read(saved), Form::Ret), saved);
}

// A line read from a row names its item and tax code as the row gave them,
// whether its references were made before it is used or written, or never.
TEST_F(ItemLineFormsTest, ARowReadLineNamesWhatItsRowGaveHoweverItsReferencesAreFirstUsed) {
  const std::string lineRet =
      "<InvoiceLineRet><TxnLineID>9-1</TxnLineID><ItemRef><ListID>80-1</ListID><FullName>Labor</FullName></ItemRef>"
      "<Desc>Hourly labor</Desc><Quantity>0000002.0000</Quantity><Rate>0000045.0000</Rate><Amount>90.00</Amount>"
      "<SalesTaxCodeRef><FullName>Tax</FullName></SalesTaxCodeRef></InvoiceLineRet>";
  // Reads a new line at each call, because a line's references can be used for the first time just
  // once.
  const auto readLine = [&] {
    const Ref<txnItemLines> lines =
        ReadRowsInto(LinesOf(foObjectTypeInvoice), "<InvoiceRet><TxnID>1</TxnID>" + lineRet + "</InvoiceRet>",
                     "InvoiceLineRet");
    // An EXPECT, since a failing ASSERT returns without a value and this lambda has a line to
    // return.
    EXPECT_EQ(lines->Count(), 1);
    // The collection is local to the lambda, so the line is handed out in a Ref of its own.
    return Ref<txnItemLine>(&lines->LineAt(0));
  };
  // This line is written before any of its names is asked for. Its two texts are the measure for
  // the lines below, which are first used in some other way.
  const Ref<txnItemLine> untouched = readLine();
  const std::string saved = Written(*untouched, Form::Ret);
  const std::string modified = Written(*untouched, Form::Mod);
  // Checks the measure itself: the loop compares with this text, so an item missing from it and
  // from the other texts alike would go unseen.
  EXPECT_NE(modified.find("<ItemRef><FullName>Labor</FullName></ItemRef>"), std::string::npos) << modified;
  const struct {
    const char* what;
    void (*use)(txnItemLine&);
  } firstUses[] = {
      {"its names", [](txnItemLine& l) { EXPECT_EQ(l.Item() + "/" + l.SalesTaxCode(), "Labor/Tax"); }},
      {"its item", [](txnItemLine& l) { EXPECT_EQ(l.ItemTypeCode(), fwItemService); }},
      {"its taxability", [](txnItemLine& l) { EXPECT_TRUE(l.IsTaxable()); }},
      {"its grid texts",
       [](txnItemLine& l) {
         foEnumFldTxn item = foFldTxnItem, tax = foFldTxnTax;
         EXPECT_EQ(l.FieldDisplayString(item) + "/" + l.FieldDisplayString(tax), "Labor/Tax");
       }},
      {"its validation", [](txnItemLine& l) { EXPECT_TRUE(l.Validate()); }},
  };
  for (const auto& first : firstUses) {
    const Ref<txnItemLine> line = readLine();
    first.use(*line);
    // Whatever the first use did to the references, the name and both forms must come out as they
    // did for the untouched line.
    EXPECT_EQ(line->Item(), "Labor") << first.what;
    EXPECT_EQ(Written(*line, Form::Ret), saved) << first.what;
    EXPECT_EQ(Written(*line, Form::Mod), modified) << first.what;
  }
  // An item set after the read replaces the one the row named.
  const Ref<txnItemLine> changed = readLine();
  changed->SetItem("Widget");
  EXPECT_EQ(changed->Item(), "Widget");
  // The form is searched as well as the getter, since the line could answer with the new name and
  // still write the one its row gave.
  const std::string changedMod = Written(*changed, Form::Mod);
  EXPECT_NE(changedMod.find("<ItemRef><FullName>Widget</FullName></ItemRef>"), std::string::npos) << changedMod;
}

}  // namespace
}  // namespace pellamor
