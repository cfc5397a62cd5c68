// An inventory adjustment and its lines: the adjustment each line chooses
// from the snapshot its item gave it (the worked table of an item with 10 on
// hand at an average cost of 2.50), what a line and the lines refuse once
// read, the adjustment's add body and saved form, its rule, and what a read
// adjustment still takes.
#include <gtest/gtest.h>

#include <string>

#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/transactions/InventoryAdjustment.h"
#include "pellamor/transactions/invAdjLines.h"
#include "platform/xml/Dom.h"
#include "tests/pellamor/base/RecordTableChecks.h"
#include "tests/pellamor/core/CoreTestSupport.h"
#include "tests/pellamor/transactions/CompanyWithItems.h"

namespace pellamor {
namespace inventory_adjustment {
namespace {

using automation::Currency;
using automation::Date;
using automation::New;
using automation::Ref;
using automation::Variant;
using test_support::Body;
using test_support::BodyOf;
using test_support::EntriesOf;
using test_support::FromRet;
using test_support::Money;
using test_support::RaisesLibraryError;
using test_support::ResponseOf;
using test_support::Written;

// A line's add form, as the adjustment's row writes it.
std::string WrittenAdd(const invAdjLine& line) {
  return Written([&](xmlBldr& builder) {
    record::WriteLineAsItStands(invAdjLine::kLineKind, line, record::LineBody::Add, "InventoryAdjustmentLineAdd",
                                builder);
  });
}

constexpr const char* kAdjustmentRet =
    "<InventoryAdjustmentRet><TxnID>6-1</TxnID><TimeCreated>2024-05-06T10:00:00</TimeCreated>"
    "<TimeModified>2024-05-06T10:00:00</TimeModified><EditSequence>9</EditSequence><TxnNumber>4</TxnNumber>"
    "<AccountRef><ListID>1-1</ListID><FullName>Rent</FullName></AccountRef><TxnDate>2024-05-06</TxnDate>"
    "<RefNumber>ADJ-1</RefNumber><CustomerRef><FullName>Dana Whitfield</FullName></CustomerRef>"
    "<ClassRef><FullName>Retail</FullName></ClassRef><Memo>Counted</Memo>"
    "<InventoryAdjustmentLineRet><TxnLineID>6-2</TxnLineID><ItemRef><ListID>4-1</ListID><FullName>Bolts</FullName>"
    "</ItemRef><QuantityDifference>-2</QuantityDifference><ValueDifference>-5.00</ValueDifference>"
    "</InventoryAdjustmentLineRet></InventoryAdjustmentRet>";

class InventoryAdjustmentTest : public test_support::CompanyWithItemsTest {
protected:
  // The product's answer to the item query a line's item sends: an item of
  // the kind with the quantity on hand and average cost.
  void AnswerItem(const std::string& kind, const std::string& quantityOnHand, const std::string& averageCost) {
    processor->Answer(ResponseOf(
        {.message = "ItemQueryRs",
         .ret = NamedRet("Item" + kind, "Bolts", "Bolts",
                         "<QuantityOnHand>" + quantityOnHand + "</QuantityOnHand><AverageCost>" + averageCost +
                             "</AverageCost>")}));
  }
  // A line of Bolts, 10 on hand at 2.50, with the differences.
  Ref<invAdjLine> BoltsLine(const Ref<invAdjLines>& lines, const char* quantity, const char* value) {
    AnswerItem("Inventory", "10", "2.50");
    return lines->Add({.Item = "Bolts", .QuantityDifference = Money(quantity), .ValueDifference = Money(value)});
  }
};

// The line tells the product a change of quantity unless its value changes
// otherwise than the average cost says: then the new quantity and value.
TEST_F(InventoryAdjustmentTest, EachLineChoosesItsAdjustmentFromItsItemsSnapshot) {
  const std::string quantity = "<QuantityAdjustment><QuantityDifference>%</QuantityDifference></QuantityAdjustment>";
  const auto quantityAdjustment = [&](const std::string& difference) {
    std::string text = quantity;
    return text.replace(text.find('%'), 1, difference);
  };
  const auto valueAdjustment = [](const std::string& newQuantity, const std::string& newValue) {
    return "<ValueAdjustment><NewQuantity>" + newQuantity + "</NewQuantity><NewValue>" + newValue +
           "</NewValue></ValueAdjustment>";
  };
  const struct {
    const char* quantityDifference;
    const char* valueDifference;
    std::string written;
  } cases[] = {
      {"-2", "0", quantityAdjustment("-0000002.0000")},
      {"-2", "-5", quantityAdjustment("-0000002.0000")},
      {"0", "10", valueAdjustment("0000010.0000", "35.00")},
      {"5", "20", valueAdjustment("0000015.0000", "45.00")},
      {"4", "10", quantityAdjustment("0000004.0000")},
      {"4", "10.01", valueAdjustment("0000014.0000", "35.01")},
      {"0", "0", quantityAdjustment("0000000.0000")},
  };
  for (const auto& c : cases) {
    const Ref<invAdjLine> line = BoltsLine(New<invAdjLines>(), c.quantityDifference, c.valueDifference);
    EXPECT_EQ(WrittenAdd(*line),
              "<InventoryAdjustmentLineAdd><ItemRef><FullName>Bolts</FullName></ItemRef>" + c.written +
                  "</InventoryAdjustmentLineAdd>")
        << c.quantityDifference << " " << c.valueDifference;
  }
  EXPECT_EQ(test_support::MessagesIn(processor->Calls().back().request),
            "<ItemQueryRq><FullName>Bolts</FullName></ItemQueryRq>")
      << "every item is asked for anew";
  EXPECT_EQ(processor->Calls().size(), std::size(cases));
}

TEST_F(InventoryAdjustmentTest, ALineTakesOnlyAStockedItemTheProductHas) {
  const auto lines = New<invAdjLines>();
  EXPECT_THAT([&] { lines->Add(); }, RaisesLibraryError(errors::InvalidItem, "Pellamor:InventoryAdjustmentLine"));
  AnswerItem("Service", "0", "0");
  EXPECT_THAT([&] { lines->Add({.Item = "Bolts"}); },
              RaisesLibraryError(errors::UnsupportedItemType, "Pellamor:InventoryAdjustmentLine"));
  EXPECT_EQ(lines->Count(), 0);
  AnswerItem("InventoryAssembly", "3", "12");
  const Ref<invAdjLine> assembled =
      lines->Add({.Item = "Bolts", .QuantityDifference = Money("1"), .ValueDifference = Money("20")});
  EXPECT_EQ(WrittenAdd(*assembled),
            "<InventoryAdjustmentLineAdd><ItemRef><FullName>Bolts</FullName></ItemRef><ValueAdjustment>"
            "<NewQuantity>0000004.0000</NewQuantity><NewValue>56.00</NewValue></ValueAdjustment>"
            "</InventoryAdjustmentLineAdd>");
  EXPECT_TRUE(lines->ItemExists(Variant(1)));
  EXPECT_FALSE(lines->ItemExists(Variant(0)));
  EXPECT_FALSE(lines->ItemExists(Variant(2)));
}

// A read line keeps what the product gave and has no snapshot, and takes no
// new item; the lines, once read, take no line added or removed, but still
// empty.
TEST_F(InventoryAdjustmentTest, ReadLinesRefuseANewItemAndTheLinesRefuseAddAndRemove) {
  const auto adjustment = FromRet<InventoryAdjustment>(kAdjustmentRet);
  const Ref<invAdjLines> lines = adjustment->Lines();
  EXPECT_EQ(lines->ObjectState(), foObjectStateClean);
  ASSERT_EQ(lines->Count(), 1);
  const Ref<invAdjLine> line = lines->Item(Variant(1));
  EXPECT_EQ(line->TxnLineId(), "6-2");
  EXPECT_EQ(line->Item(), "Bolts");
  EXPECT_EQ(line->QuantityDifference(), Money("-2"));
  EXPECT_EQ(line->ValueDifference(), Money("-5"));
  EXPECT_EQ(WrittenAdd(*line),
            "<InventoryAdjustmentLineAdd><ItemRef><ListID>4-1</ListID></ItemRef><ValueAdjustment>"
            "<NewQuantity>-0000002.0000</NewQuantity><NewValue>-5.00</NewValue></ValueAdjustment>"
            "</InventoryAdjustmentLineAdd>")
      << "without a snapshot, the differences alone";

  AnswerItem("Inventory", "10", "2.50");
  EXPECT_THAT([&] { line->SetItem("Bolts"); }, RaisesLibraryError(errors::FieldCannotBeModified, "InventoryAdjustmentLine"));
  EXPECT_THAT([&] { lines->Add({.Item = "Bolts"}); }, RaisesLibraryError(errors::FieldCannotBeModified, "invAdjLines"));
  EXPECT_THAT([&] { lines->Remove(Variant(1)); }, RaisesLibraryError(errors::FieldCannotBeModified, "invAdjLines"));
  lines->Clear();
  EXPECT_EQ(lines->Count(), 0);
  EXPECT_EQ(lines->ObjectState(), foObjectStateClean);
}

TEST_F(InventoryAdjustmentTest, TheAddBodyWritesTheHeaderThenTheLines) {
  const auto adjustment = New<InventoryAdjustment>();
  adjustment->SetAccount("Rent");
  adjustment->SetTxnDate(Date::FromParts(2024, 5, 6));
  BoltsLine(adjustment->Lines(), "-2", "0");
  EXPECT_EQ(BodyOf(*adjustment, Body::Add),
            "<AccountRef><FullName>Rent</FullName></AccountRef><TxnDate>2024-05-06</TxnDate><Memo></Memo>"
            "<InventoryAdjustmentLineAdd><ItemRef><FullName>Bolts</FullName></ItemRef><QuantityAdjustment>"
            "<QuantityDifference>-0000002.0000</QuantityDifference></QuantityAdjustment></InventoryAdjustmentLineAdd>");
  adjustment->SetRefNumber("ADJ-2");
  adjustment->SetCustomer("Dana Whitfield");
  adjustment->SetClass("Retail");
  adjustment->SetMemo("Damaged");
  const std::string body = BodyOf(*adjustment, Body::Add);
  EXPECT_EQ(body.substr(0, body.find("<InventoryAdjustmentLineAdd>")),
            "<AccountRef><FullName>Rent</FullName></AccountRef><TxnDate>2024-05-06</TxnDate><RefNumber>ADJ-2</RefNumber>"
            "<CustomerRef><FullName>Dana Whitfield</FullName></CustomerRef><ClassRef><FullName>Retail</FullName>"
            "</ClassRef><Memo>Damaged</Memo>");
  EXPECT_THAT([&] { BodyOf(*adjustment, Body::Modify); },
              RaisesLibraryError(errors::ModRqNotSupported, "Pellamor: InventoryAdjustment"));
}

TEST_F(InventoryAdjustmentTest, TheSavedFormKeepsEverythingTheReaderTakesLinesIncluded) {
  test_support::ExpectTablesConsistent<InventoryAdjustment>(kAdjustmentRet);
  const auto loaded = test_support::ReadSavedForm<InventoryAdjustment>(
      test_support::SavedFormOf(FromRet<InventoryAdjustment>(kAdjustmentRet)));
  loaded->MarkLoadedAsNew();
  EXPECT_EQ(loaded->Lines()->Count(), 1);
  EXPECT_EQ(loaded->Lines()->ObjectState(), foObjectStateNew) << "a loaded adjustment takes new lines";
}

// Without lines an adjustment changes nothing: it fails its one rule.
TEST_F(InventoryAdjustmentTest, AnAdjustmentNeedsALine) {
  const auto adjustment = New<InventoryAdjustment>();
  EXPECT_EQ(adjustment->ObjectType(), foObjectTypeInventoryAdjustment);
  EXPECT_NE(adjustment->TxnDate(), Date());
  EXPECT_FALSE(adjustment->Validate());
  EXPECT_EQ(EntriesOf(*adjustment->Errors()),
            (std::vector<std::pair<int32_t, std::string>>{{errors::NeedsLine.number, "Lines"}}));
  BoltsLine(adjustment->Lines(), "1", "0");
  EXPECT_TRUE(adjustment->Validate());
  EXPECT_EQ(adjustment->Errors()->Count(), 0);
}

// A read adjustment changes only locally: its number; everything the
// product keeps, its memo too, is refused, and an empty customer is no
// change at all.
TEST_F(InventoryAdjustmentTest, AReadAdjustmentTakesOnlyItsNumber) {
  const auto adjustment = FromRet<InventoryAdjustment>(kAdjustmentRet);
  EXPECT_EQ(adjustment->CollectionKey(), "6-1");
  EXPECT_EQ(adjustment->TxnNumber(), 4);
  adjustment->SetTxnNumber(5);
  adjustment->SetCustomer("");
  EXPECT_EQ(adjustment->ObjectState(), foObjectStateClean);
  EXPECT_EQ(adjustment->Customer(), "Dana Whitfield");
  const std::string source = "InventoryAdjustment";
  EXPECT_THAT([&] { adjustment->SetMemo("Recounted"); }, RaisesLibraryError(errors::FieldCannotBeModified, source));
  EXPECT_EQ(adjustment->Memo(), "Counted");
  EXPECT_THAT([&] { adjustment->SetTxnDate(Date::FromParts(2024, 1, 1)); },
              RaisesLibraryError(errors::FieldCannotBeModified, source));
  EXPECT_THAT([&] { adjustment->SetRefNumber("X"); }, RaisesLibraryError(errors::FieldCannotBeModified, source));
  EXPECT_THAT([&] { adjustment->SetAccount(""); }, RaisesLibraryError(errors::FieldCannotBeModified, source));
  EXPECT_THAT([&] { adjustment->SetCustomer("Dana Whitfield"); },
              RaisesLibraryError(errors::FieldCannotBeModified, source));
  AnswerNoMatch();
  EXPECT_THAT([&] { adjustment->SetCustomer("Nobody"); },
              RaisesLibraryError(errors::InvalidCustomer, "Pellamor:InventoryAdjustment"));

  const auto fresh = New<InventoryAdjustment>();
  EXPECT_THAT([&] { fresh->SetAccount(""); }, RaisesLibraryError(errors::InvalidAccount, "Pellamor:InventoryAdjustment"));
  fresh->SetClass("Retail");
  fresh->SetClass("");
  EXPECT_EQ(fresh->Class(), "");
}

// An adjustment has no public custom fields: a query that asks for custom
// fields answers the company's public values too, which are kept where no
// property reaches them instead of failing the read.
TEST_F(InventoryAdjustmentTest, APublicCustomFieldValueDoesNotFailTheRead) {
  DefinePublicFields({"Bin"});
  const auto adjustment = FromRet<InventoryAdjustment>(WithPublicValue(kAdjustmentRet, "Bin", "B-4"));
  EXPECT_EQ(adjustment->TxnId(), "6-1");
  EXPECT_EQ(adjustment->ObjectState(), foObjectStateClean);
  EXPECT_EQ(adjustment->Lines()->Count(), 1);
}

// A read replaces the lines, also with none.
TEST_F(InventoryAdjustmentTest, AReadReplacesTheLines) {
  const auto adjustment = FromRet<InventoryAdjustment>(kAdjustmentRet);
  adjustment->ParseRet(test_support::ElementOf(kAdjustmentRet));
  EXPECT_EQ(adjustment->Lines()->Count(), 1);
  adjustment->ParseRet(test_support::ElementOf("<InventoryAdjustmentRet><TxnID>6-1</TxnID></InventoryAdjustmentRet>"));
  EXPECT_EQ(adjustment->Lines()->Count(), 0);
  EXPECT_EQ(adjustment->Memo(), "Counted") << "what the element leaves out stays";
}

}  // namespace
}  // namespace inventory_adjustment
}  // namespace pellamor
