// The custom fields of item lines: the line's own collection and what its
// commit writes, what an invoice's save of its values sends, the values a
// line reads from a DOM element and from a compact row, and the values a
// commit carries over, by position, to the lines that its answer reads anew.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pellamor/base/RecordValues.h"
#include "pellamor/base/ResponseRows.h"
#include "pellamor/base/RowNode.h"
#include "pellamor/extensions/CustomFieldValues.h"
#include "pellamor/transactions/Invoice.h"
#include "pellamor/transactions/txnItemLine.h"
#include "pellamor/transactions/txnItemLines.h"
#include "platform/xml/Dom.h"
#include "tests/pellamor/base/RecordTableChecks.h"
#include "tests/pellamor/transactions/CompanyWithItems.h"

namespace pellamor {
namespace {

using automation::Ref;
using automation::Variant;
using ::testing::HasSubstr;
using ::testing::Not;
using test_support::MessagesIn;
using test_support::ResponseOf;
using test_support::StatusElement;

constexpr const char* kGuid = "{0A1B2C3D-4E5F-4061-8293-A4B5C6D7E8F9}";

// A value as a response carries it.
std::string DataExtRet(const std::string& ownerId, const std::string& name, const std::string& value) {
  return "<DataExtRet><OwnerID>" + ownerId + "</OwnerID><DataExtName>" + name +
         "</DataExtName><DataExtType>STR255TYPE</DataExtType><DataExtValue>" + value + "</DataExtValue></DataExtRet>";
}

// An invoice line of Labor as a response carries it, with `more` inside.
std::string LineRet(const std::string& lineId, const std::string& more = "") {
  return "<InvoiceLineRet><TxnLineID>" + lineId + "</TxnLineID><ItemRef><FullName>Labor</FullName></ItemRef>"
         "<Desc>Hourly labor</Desc><Quantity>1</Quantity><Rate>45</Rate><Amount>45.00</Amount>" + more +
         "</InvoiceLineRet>";
}

std::string TextOf(txnItemLine& line, const std::string& name) {
  return line.CustomFields()->Item(Variant(name))->Value().ToString();
}

// The company defines two public fields, Color and Rush, both text.
class ItemLineCustomFieldsTest : public test_support::CompanyWithItemsTest {
protected:
  void SetUp() override {
    CompanyWithItemsTest::SetUp();
    Session().dataExtOwnerGUID = kGuid;
    DefinePublicFields({"Color", "Rush"});
  }

  // The lines of an invoice as its answer carries them, read through the DOM.
  Ref<txnItemLines> ReadLines(const std::vector<std::string>& lineRets) {
    std::string rets;
    for (const std::string& ret : lineRets) rets += ret;
    return ReadInto(LinesOf(foObjectTypeInvoice), "<InvoiceRet>" + rets + "</InvoiceRet>");
  }
};

TEST_F(ItemLineCustomFieldsTest, ALinesValuesAreCommittedAsTheValuesOfItsOwnersTypeAndLine) {
  const struct {
    foEnumListObjectType owner;
    const char* written;
  } cases[] = {
      // A new value of an invoice starts Clean, so a value set on it is a change.
      {foObjectTypeInvoice,
       "<DataExtModRq requestID = \"1\"><DataExtMod><OwnerID>0</OwnerID><DataExtName>Color</DataExtName>"
       "<TxnDataExtType>Invoice</TxnDataExtType><TxnID>12-1</TxnID><TxnLineID>12-3</TxnLineID>"
       "<DataExtValue>Red</DataExtValue></DataExtMod></DataExtModRq>"},
      // A new value of a bill is added, with its line.
      {foObjectTypeBill,
       "<DataExtAddRq requestID = \"1\"><DataExtAdd><OwnerID>0</OwnerID><DataExtName>Color</DataExtName>"
       "<TxnDataExtType>Bill</TxnDataExtType><TxnID>12-1</TxnID><TxnLineID>12-3</TxnLineID>"
       "<DataExtValue>Red</DataExtValue></DataExtAdd></DataExtAddRq>"},
  };
  for (const auto& c : cases) {
    // The line is made for a check and then handed to its owner: the
    // collection it made first follows.
    const Ref<txnItemLine> line = LineOf(foObjectTypeCheck, "Labor");
    const Ref<DataExtensions> values = line->CustomFields();
    line->SetOwnerType(c.owner);
    EXPECT_EQ(line->CustomFields(), values);
    values->Item(Variant("Color"))->SetValue(Variant("Red"));
    processor->Answer(ResponseOf(StatusElement("DataExtAddRs", "0", "OK")));
    EXPECT_EQ(values->Commit("12-1", "12-3"), 0) << c.owner;
    EXPECT_EQ(MessagesIn(processor->Calls().back().request), c.written) << c.owner;
  }
}

// An invoice saves its own values under its TxnID, then each line's under
// the line's TxnLineID too; the values nobody asked for send nothing.
TEST_F(ItemLineCustomFieldsTest, AnInvoiceSavesItsOwnValuesThenItsLinesAndNothingForValuesNeverAskedFor) {
  const std::string ret = "<InvoiceRet><TxnID>12-1</TxnID>" + LineRet("12-3") + LineRet("12-4") + "</InvoiceRet>";
  const size_t before = processor->Calls().size();
  test_support::FromRet<Invoice>(ret)->SaveDataExtensions("12-1");
  EXPECT_EQ(processor->Calls().size(), before);

  const Ref<Invoice> invoice = test_support::FromRet<Invoice>(ret);
  invoice->CustomFields().As<DataExtensions>()->Item(Variant("Rush"))->SetValue(Variant("today"));
  invoice->ItemLines()->Item(Variant(2))->CustomFields()->Item(Variant("Color"))->SetValue(Variant("Red"));
  processor->Answer(ResponseOf(StatusElement("DataExtModRs", "0", "OK")));
  processor->Answer(ResponseOf(StatusElement("DataExtModRs", "0", "OK")));
  invoice->SaveDataExtensions("12-1");
  ASSERT_EQ(processor->Calls().size(), before + 2);
  const std::string own = MessagesIn(processor->Calls()[before].request);
  EXPECT_THAT(own, HasSubstr("<DataExtName>Rush</DataExtName>"));
  EXPECT_THAT(own, HasSubstr("<TxnID>12-1</TxnID>"));
  EXPECT_THAT(own, Not(HasSubstr("TxnLineID")));
  const std::string line = MessagesIn(processor->Calls()[before + 1].request);
  EXPECT_THAT(line, HasSubstr("<DataExtName>Color</DataExtName>"));
  EXPECT_THAT(line, HasSubstr("<TxnID>12-1</TxnID><TxnLineID>12-4</TxnLineID>"));
}

TEST_F(ItemLineCustomFieldsTest, ALineReadsItsPublicValuesFromADomElementAndFromARow) {
  const std::string lineRet =
      LineRet("12-3", DataExtRet("0", "Color", "Blue") + DataExtRet(kGuid, "Lock", "yes") +
                          DataExtRet("0", "Rush", "today"));
  const std::string answer = ResponseOf(
      {.message = "InvoiceQueryRs",
       .ret = "<InvoiceRet><TxnID>12-1</TxnID>" + lineRet + "</InvoiceRet>",
       .status = "OK"});
  xmldom::Document document = xmldom::Document::New();
  ASSERT_TRUE(document.LoadXml(lineRet));
  const ResponseRows rows = ResponseRows::Read(answer, RowKeyRule::TxnID);
  ASSERT_EQ(rows.Rows().size(), 1u);

  const Ref<txnItemLine> fromDom = automation::New<txnItemLine>();
  fromDom->SetOwnerType(foObjectTypeInvoice);
  fromDom->ParseRet(RowRef::OfElement(document.DocumentElement()).Node());
  const Ref<txnItemLine> fromRow = automation::New<txnItemLine>();
  fromRow->SetOwnerType(foObjectTypeInvoice);
  fromRow->ParseRet(RowNode::OfRow(rows, rows.Rows()[0]).Child("InvoiceLineRet"));

  for (const Ref<txnItemLine>& line : {fromDom, fromRow}) {
    const Ref<DataExtensions> values = line->CustomFields();
    // The application's value is no line's: it is left unread.
    EXPECT_EQ(values->Count(), 2);
    EXPECT_FALSE(values->ItemExists(Variant("Lock")));
    EXPECT_EQ(TextOf(*line, "Color"), "Blue");
    EXPECT_EQ(TextOf(*line, "Rush"), "today");
    EXPECT_EQ(values->Item(Variant("Color"))->ObjectState(), foObjectStateClean);
    EXPECT_EQ(line->ObjectState(), foObjectStateClean);
  }
}

TEST_F(ItemLineCustomFieldsTest, ACommitCarriesTheValuesSetOnItsLinesOverToTheLinesItReadsByPosition) {
  const struct {
    const char* what;
    std::vector<std::string> answered;  // the answer's lines
    std::vector<std::string> colors;    // Color of each line after the carry
    std::vector<std::string> rushes;    // Rush of each line after the carry
  } cases[] = {
      {"as many lines as were sent", {LineRet("12-3", DataExtRet("0", "Color", "Blue")), LineRet("12-4")},
       {"Red", "Green"}, {"", "now"}},
      {"fewer lines", {LineRet("12-3")}, {"Red"}, {""}},
      {"more lines", {LineRet("12-3"), LineRet("12-4"), LineRet("12-5", DataExtRet("0", "Color", "Gray"))},
       {"Red", "Green", "Gray"}, {"", "now", ""}},
  };
  for (const auto& c : cases) {
    const Ref<txnItemLines> sent = ReadLines({LineRet("12-3"), LineRet("12-4")});
    sent->Item(Variant(1))->CustomFields()->Item(Variant("Color"))->SetValue(Variant("Red"));
    sent->Item(Variant(2))->CustomFields()->Item(Variant("Color"))->SetValue(Variant("Green"));
    sent->Item(Variant(2))->CustomFields()->Item(Variant("Rush"))->SetValue(Variant("now"));
    const std::vector<Ref<DataExtensions>> held = sent->CustomFieldsInOrder();

    // The answer replaces the lines with new ones, as a commit reads them.
    const Ref<txnItemLines> answered = ReadLines(c.answered);
    answered->CarryCustomFieldsOver(held);
    for (int32_t at = 1; at <= answered->Count(); ++at) {
      txnItemLine& line = *answered->Item(Variant(at));
      const size_t index = static_cast<size_t>(at - 1);
      EXPECT_EQ(TextOf(line, "Color"), c.colors[index]) << c.what << " " << at;
      EXPECT_EQ(TextOf(line, "Rush"), c.rushes[index]) << c.what << " " << at;
    }
    // A carried value that differs from the one read is a change to commit.
    EXPECT_EQ(answered->Item(Variant(1))->CustomFields()->Item(Variant("Color"))->ObjectState(),
              foObjectStateDirty)
        << c.what;
  }
}

}  // namespace
}  // namespace pellamor
