// The inventory adjustments' collection against a scripted processor: what
// Add gives and refuses, the add request byte for byte, an adjustment
// without lines that a commit does not send, and the queries' elements with
// IncludeLineItems in its place.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/SessionState.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/transactions/InventoryAdjustments.h"
#include "platform/automation/ComError.h"
#include "tests/pellamor/core/CoreTestSupport.h"
#include "tests/pellamor/transactions/CompanyWithItems.h"
#include "tests/pellamor/transactions/Fixtures.h"

namespace pellamor {
namespace inventory_adjustments {
namespace {

using automation::ComError;
using automation::Date;
using automation::New;
using automation::Ref;
using automation::Variant;
using test_support::ErrorNumbers;
using test_support::Fixture;
using test_support::MessagesIn;
using test_support::Money;
using test_support::RaisesLibraryError;
using test_support::ResponseOf;
using test_support::StatusElement;

// Each test gets its own fixture object and so its own empty collection, already made master; a
// test that needs a collection that is not the master makes one itself.
class InventoryAdjustmentsTest : public test_support::CompanyWithItemsTest {
protected:
  void SetUp() override {
    CompanyWithItemsTest::SetUp();
    // Add raises MasterOnly on a collection that is not the master, so without this line the adds
    // below would fail before reaching what they check.
    adjustments->SetIsMaster(true);
  }

  // Made while the fixture is constructed, so it exists before SetUp runs and marks it as master.
  Ref<InventoryAdjustments> adjustments = New<InventoryAdjustments>();
};

TEST_F(InventoryAdjustmentsTest, AddNeedsAnAccountAndGivesANewAdjustmentWithoutLines) {
  // Account is the one argument Add insists on. The refusal must also leave no half-made member
  // behind, hence the count of 0 after it.
  EXPECT_THAT([&] { adjustments->Add(); },
              RaisesLibraryError(errors::InvalidAccount, "Pellamor:InventoryAdjustment"));
  EXPECT_EQ(adjustments->Count(), 0);
  const Ref<InventoryAdjustment> added = adjustments->Add({.Account = "Rent", .Class = "Retail",
                                                           .Customer = "Dana Whitfield", .Memo = "Counted",
                                                           .RefNumber = "ADJ-1",
                                                           .TxnDate = Date::FromParts(2024, 5, 6),
                                                           .TxnNumber = Variant(7)});
  EXPECT_EQ(added->ObjectState(), foObjectStateNew);
  EXPECT_EQ(added->Class(), "Retail");
  EXPECT_EQ(added->Customer(), "Dana Whitfield");
  EXPECT_EQ(added->TxnNumber(), 7);
  EXPECT_EQ(added->TxnDate(), Date::FromParts(2024, 5, 6));
  EXPECT_EQ(added->Lines()->Count(), 0);
  // Compares the pointers, not the values: the collection holds the very object Add returned, so
  // later changes through it are the ones Commit sends. Positions start at 1.
  EXPECT_EQ(adjustments->Item(Variant(1)).get(), added.get());
  EXPECT_NE(adjustments->Add({.Account = "Rent"})->TxnDate(), Date()) << "dated today";

  // Never made master, and given a valid account, so that MasterOnly is the only refusal left to
  // meet. ADD_FAILURE records the failure without throwing, so the catch below runs only for the
  // library's own error.
  const auto other = New<InventoryAdjustments>();
  try {
    other->Add({.Account = "Rent"});
    ADD_FAILURE() << "a collection that is not the master added";
  } catch (const ComError& error) {
    EXPECT_EQ(error.Number(), errors::MasterOnly.number);
    EXPECT_EQ(error.Source(), "InventoryAdjustment");
  }
}

TEST_F(InventoryAdjustmentsTest, TheAddRequestIsTheGoldenOneByteForByte) {
  // The ampersand in the memo brings the escaping of XML text into the comparison with the
  // fixture.
  const Ref<InventoryAdjustment> adjustment = adjustments->Add({.Account = "Rent", .Customer = "Dana Whitfield",
                                                                .Memo = "Boxes counted & damaged",
                                                                .RefNumber = "ADJ-7",
                                                                .TxnDate = Date::FromParts(2024, 5, 6)});
  // This answer has to be scripted before the line is added, because giving a line its item sends
  // the item query at once. With 10 on hand at 2.50 the stock is worth 25.00. The line's 5 more
  // would be worth 12.50 at that cost, but it says 20, so it is written as a value adjustment: new
  // quantity 15, new value 45.00.
  processor->Answer(ResponseOf(
      {.message = "ItemQueryRs",
       .ret = NamedRet("ItemInventory", "Widget", "Widget",
                       "<QuantityOnHand>10</QuantityOnHand><AverageCost>2.50</AverageCost>")}));
  adjustment->Lines()->Add({.Item = "Widget", .QuantityDifference = Money("5"), .ValueDifference = Money("20")});
  processor->Answer(ResponseOf(
      {.message = "InventoryAdjustmentAddRs",
       .ret = "<InventoryAdjustmentRet><TxnID>6-1</TxnID><EditSequence>1</EditSequence></InventoryAdjustmentRet>"}));
  EXPECT_EQ(adjustments->Commit(), 0);
  // Call 0 is the item query and call 1 the add request; naming the account and customer sent
  // nothing. ASSERT stops the test here, since the next line indexes the second call.
  ASSERT_EQ(processor->Calls().size(), 2u);
  EXPECT_EQ(processor->Calls()[1].request, Fixture("inventory-adjustment-add-request.xml"));
  // The answer to the add is read back into the same object: New becomes Clean, and the TxnID it
  // was given becomes its key.
  EXPECT_EQ(adjustment->ObjectState(), foObjectStateClean);
  EXPECT_EQ(adjustment->CollectionKey(), "6-1");
}

// Nothing is sent for it: the member is named by its position, and the
// collection's error raises with ErrorMode on.
TEST_F(InventoryAdjustmentsTest, AnAdjustmentWithoutLinesIsNotSent) {
  // Add accepts an adjustment without lines, as lines can only be added afterwards; the rule is
  // checked when Commit validates the member.
  adjustments->Add({.Account = "Rent"});
  EXPECT_EQ(adjustments->Commit(), 1);
  EXPECT_EQ(ErrorNumbers(*adjustments->Errors()), std::vector<int32_t>{errors::ValidateFailed.number});
  EXPECT_EQ(adjustments->Errors()->Item(Variant(1))->Field(), "1");
  EXPECT_TRUE(processor->Calls().empty());
  // Switched on only after the first Commit, whose return value and error entries could not be
  // examined if it had thrown. The adjustment still has no lines, so the second Commit fails for
  // the same reason.
  Session().errorMode = true;
  EXPECT_THROW(adjustments->Commit(), ComError);
}

TEST_F(InventoryAdjustmentsTest, EachQueryWritesItsElementsWithIncludeLineItemsLast) {
  using Names = automation::BoundedArray<std::string>;
  // Expected wherever a query leaves IncludeLineItems at its default. Passing false drops the
  // element altogether instead of writing false, and a MaxReturned of 0 is likewise left out.
  const std::string lines = "<IncludeLineItems>true</IncludeLineItems>";
  const struct {
    const char* name;
    std::function<void(InventoryAdjustments&)> query;
    std::string elements;
  } cases[] = {
      {"GetAll", [](InventoryAdjustments& c) { c.GetAll(); }, lines},
      {"GetAll, bare", [](InventoryAdjustments& c) { c.GetAll({.MaxReturned = 0, .IncludeLineItems = false}); }, ""},
      {"GetByDateMacro", [](InventoryAdjustments& c) { c.GetByDateMacro(fwEnumDateMacro{}, {.MaxReturned = 3}); },
       "<MaxReturned>3</MaxReturned><TxnDateRangeFilter></TxnDateRangeFilter>" + lines},
      {"GetByDateSpan",
       [](InventoryAdjustments& c) {
         // An empty Date leaves that end of the span open: only FromTxnDate is written.
         c.GetByDateSpan(Date::FromParts(2024, 1, 1), Date(), {.IncludeLineItems = false});
       },
       "<TxnDateRangeFilter><FromTxnDate>2024-01-01</FromTxnDate></TxnDateRangeFilter>"},
      {"GetByEntity", [](InventoryAdjustments& c) { c.GetByEntity(Names{"Dana"}, false); },
       "<EntityFilter><FullName>Dana</FullName></EntityFilter>" + lines},
      {"GetByAccount",
       [](InventoryAdjustments& c) {
         // The flag after the names picks the element: true writes FullNameWithChildren, false
         // FullName. MaxReturned goes before the filter.
         c.GetByAccount(Names{"Rent"}, true, {.MaxReturned = 4, .IncludeLineItems = false});
       },
       "<MaxReturned>4</MaxReturned><AccountFilter><FullNameWithChildren>Rent</FullNameWithChildren></AccountFilter>"},
      {"GetMultiple", [](InventoryAdjustments& c) { c.GetMultiple(Names{"6-1"}); }, "<TxnID>6-1</TxnID>" + lines},
      {"GetByTxnID", [](InventoryAdjustments& c) { c.GetByTxnID("6-2", {.IncludeLineItems = false}); },
       "<TxnID>6-2</TxnID>"},
      {"GetBySingleEntity", [](InventoryAdjustments& c) { c.GetBySingleEntity("Dana", false); },
       "<EntityFilter><FullName>Dana</FullName></EntityFilter>" + lines},
      {"GetBySingleAccount",
       [](InventoryAdjustments& c) { c.GetBySingleAccount("Rent", true, {.IncludeLineItems = false}); },
       "<AccountFilter><FullNameWithChildren>Rent</FullNameWithChildren></AccountFilter>"},
  };
  ExpectQueriesAsk(*adjustments, "InventoryAdjustment", cases);
}

}  // namespace
}  // namespace inventory_adjustments
}  // namespace pellamor
