// Statement charges and inventory adjustments against the simulated
// product holding the sample company: a charge added with the company's
// default receivables account, read back, changed and deleted, its
// customer's balance following it; a charge of one saved to a file and
// loaded back with its quantity and amount; an adjustment that changes the quantity
// on hand and the average cost of an item, read back and deleted.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "pellamor/core/SessionState.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/lists/Customer.h"
#include "pellamor/lists/Customers.h"
#include "pellamor/lists/ItemKinds.h"
#include "pellamor/lists/Items.h"
#include "pellamor/session/TypedCollections.h"
#include "pellamor/transactions/InventoryAdjustments.h"
#include "pellamor/transactions/StatementCharges.h"
#include "platform/fenwold/SampleCompany.h"
#include "tests/pellamor/session/ConnectionTestSupport.h"

namespace pellamor {
namespace adjustments_product {
namespace {

using automation::Currency;
using automation::Date;
using automation::New;
using automation::Ref;
using automation::Variant;

class AdjustmentsAgainstProduct : public test_support::ConnectionTest {
protected:
  void SetUp() override {
    fenwold::WriteSampleCompany(CompanyFile(), {.customers = 2});
    connection->Connect("", "Adjustments tests", fwOpenModeDontCare);
    Session().errorMode = false;
    const TypedCollections company(connection->Company());
    charges = company.StatementCharges();
    adjustments = company.InventoryAdjustments();
  }

  // A customer's balance as the product has it now.
  static Currency BalanceOf(const std::string& customer) {
    const auto customers = New<Customers>();
    const Ref<Customer> read = customers->GetByFullName(customer).As<Customer>();
    EXPECT_NE(read, nullptr) << customer;
    return read ? read->Balance() : Currency();
  }

  // The paper reams in stock as the product has them now.
  static Ref<StockedItem> Reams() {
    const Ref<StockedItem> reams = New<Items>()->GetByFullName("Paper Ream").As<StockedItem>();
    EXPECT_NE(reams, nullptr);
    return reams;
  }

  static std::string FirstError(const Record& record) {
    return record.Errors()->Count() ? record.Errors()->Item(Variant(1))->Description() : "";
  }

  // The company's masters: only they add and commit.
  Ref<StatementCharges> charges;
  Ref<InventoryAdjustments> adjustments;
};

TEST_F(AdjustmentsAgainstProduct, AChargeRaisesItsCustomersBalanceThroughItsAddChangeAndDeletion) {
  const auto sample = New<StatementCharges>();
  ASSERT_GE(sample->GetAll(), 1) << "the sample company's charges";
  const std::string customer = sample->Item(Variant(1))->Customer();
  const Currency before = BalanceOf(customer);

  const Ref<StatementCharge> added = charges->Add({.Customer = customer, .RefNumber = "SC-9", .Item = "Consulting",
                                                   .Quantity = Currency::Parse("2"),
                                                   .TxnDate = Date::FromParts(2024, 5, 6)});
  EXPECT_EQ(added->ARAccount(), "Accounts Receivable") << "the company's default";
  ASSERT_EQ(charges->Commit(), 0) << FirstError(*added);
  EXPECT_EQ(added->ObjectState(), foObjectStateClean);
  EXPECT_EQ(added->CollectionKey(), added->TxnId());
  EXPECT_EQ(added->BalanceRemaining(), Currency::Parse("190"));
  EXPECT_EQ(BalanceOf(customer), before + Currency::Parse("190"));

  const auto reader = New<StatementCharges>();
  const Ref<StatementCharge> read = reader->GetByTxnID(added->TxnId());
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->RefNumber(), "SC-9");
  EXPECT_EQ(read->Item(), "Consulting");
  EXPECT_EQ(read->Quantity(), Currency::Parse("2"));
  EXPECT_EQ(read->Rate(), Currency::Parse("95"));
  EXPECT_EQ(read->Description(), "Consulting by the hour");
  EXPECT_EQ(read->TxnDate(), Date::FromParts(2024, 5, 6));
  EXPECT_FALSE(read->IsPaid());

  added->SetQuantity(Currency::Parse("3"));
  ASSERT_EQ(added->ObjectState(), foObjectStateDirty);
  ASSERT_EQ(charges->Commit(), 0) << FirstError(*added);
  EXPECT_EQ(added->Amount(), Currency::Parse("285"));
  EXPECT_EQ(BalanceOf(customer), before + Currency::Parse("285"));

  EXPECT_EQ(charges->Delete(added->TxnId()), 0);
  EXPECT_EQ(charges->Count(), 0);
  EXPECT_EQ(BalanceOf(customer), before);
  EXPECT_EQ(reader->GetByTxnID(added->TxnId() + "x"), nullptr);
}

TEST_F(AdjustmentsAgainstProduct, AChargeOfOneSavedToAFileLoadsBackWithItsQuantityAndAmount) {
  const std::string customer = [] {
    const auto sample = New<StatementCharges>();
    EXPECT_GE(sample->GetAll(), 1) << "the sample company's charges";
    return sample->Item(Variant(1))->Customer();
  }();
  const Ref<StatementCharge> added = charges->Add({.Customer = customer, .RefNumber = "SC-1", .Item = "Consulting",
                                                   .Quantity = Currency::Parse("1"),
                                                   .TxnDate = Date::FromParts(2024, 5, 6)});
  ASSERT_EQ(charges->Commit(), 0) << FirstError(*added);

  const auto read = New<StatementCharges>();
  ASSERT_NE(read->GetByTxnID(added->TxnId()), nullptr);
  const Ref<StatementCharges> loaded = SavedAndLoaded(*read, "charges.xml");
  ASSERT_EQ(loaded->Count(), 1);
  const Ref<StatementCharge> again = loaded->Item(Variant(1));
  EXPECT_EQ(again->Quantity(), Currency::Parse("1"));
  EXPECT_EQ(again->Rate(), Currency::Parse("95"));
  EXPECT_EQ(again->Amount(), Currency::Parse("95"));
}

// The sample's reams: 236 on hand, what its opening stock, its checks and its
// receipt brought in and its sales took out, all at 3.20.
TEST_F(AdjustmentsAgainstProduct, AnAdjustmentChangesTheQuantityAndValueOfItsItemUntilItIsDeleted) {
  ASSERT_EQ(Reams()->QuantityOnHand(), Currency::Parse("236"));
  ASSERT_EQ(Reams()->AverageCost(), Currency::Parse("3.20"));
  const Ref<InventoryAdjustment> damaged = adjustments->Add({.Account = "Cost of Goods Sold", .Memo = "Four reams wet",
                                                             .RefNumber = "ADJ-9",
                                                             .TxnDate = Date::FromParts(2024, 5, 6)});
  damaged->Lines()->Add({.Item = "Paper Ream", .QuantityDifference = Currency::Parse("-4")});
  ASSERT_EQ(adjustments->Commit(), 0) << FirstError(*damaged);
  EXPECT_EQ(damaged->ObjectState(), foObjectStateClean);
  EXPECT_EQ(Reams()->QuantityOnHand(), Currency::Parse("232"));
  EXPECT_EQ(Reams()->AverageCost(), Currency::Parse("3.20"));

  const Ref<InventoryAdjustment> revalued =
      adjustments->Add({.Account = "Cost of Goods Sold", .Memo = "Found and revalued"});
  revalued->Lines()->Add(
      {.Item = "Paper Ream", .QuantityDifference = Currency::Parse("4"), .ValueDifference = Currency::Parse("20")});
  ASSERT_EQ(adjustments->Commit(), 0) << FirstError(*revalued);
  EXPECT_EQ(Reams()->QuantityOnHand(), Currency::Parse("236"));
  EXPECT_EQ(Reams()->AverageCost(), Currency::Parse("3.2305")) << "762.40 over 236";

  const auto reader = New<InventoryAdjustments>();
  const Ref<InventoryAdjustment> read = reader->GetByTxnID(damaged->TxnId());
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->RefNumber(), "ADJ-9");
  EXPECT_EQ(read->Memo(), "Four reams wet");
  EXPECT_EQ(read->Account(), "Cost of Goods Sold");
  ASSERT_EQ(read->Lines()->Count(), 1);
  EXPECT_EQ(read->Lines()->Item(Variant(1))->Item(), "Paper Ream");
  EXPECT_EQ(read->Lines()->Item(Variant(1))->QuantityDifference(), Currency::Parse("-4"));
  EXPECT_EQ(read->Lines()->Item(Variant(1))->ValueDifference(), Currency::Parse("-12.80"));

  const auto bare = New<InventoryAdjustments>();
  EXPECT_GE(bare->GetAll({.MaxReturned = 0, .IncludeLineItems = false}), 4) << "the sample's two and these two";
  EXPECT_EQ(bare->Item(Variant(bare->Count()))->Lines()->Count(), 0) << "asked for without their lines";

  EXPECT_EQ(adjustments->Delete(damaged->TxnId()), 0);
  EXPECT_EQ(Reams()->QuantityOnHand(), Currency::Parse("240"));
  EXPECT_EQ(adjustments->Count(), 1);
}

// The line a client added is the adjustment's after its commit, with what
// the product holds of it: the value a change of quantity moved, at the
// average cost, which the client left to the product.
TEST_F(AdjustmentsAgainstProduct, AfterACommitTheLineAClientHoldsIsTheAdjustmentsAsTheProductHoldsIt) {
  const Ref<InventoryAdjustment> damaged =
      adjustments->Add({.Account = "Cost of Goods Sold", .Memo = "Four reams wet"});
  const Ref<invAdjLine> line =
      damaged->Lines()->Add({.Item = "Paper Ream", .QuantityDifference = Currency::Parse("-4")});
  ASSERT_EQ(adjustments->Commit(), 0) << FirstError(*damaged);
  const Ref<invAdjLine> read = New<InventoryAdjustments>()->GetByTxnID(damaged->TxnId())->Lines()->Item(Variant(1));
  ASSERT_EQ(damaged->Lines()->Count(), 1);
  EXPECT_EQ(damaged->Lines()->Item(Variant(1)).get(), line.get());
  EXPECT_EQ(line->ValueDifference(), Currency::Parse("-12.80"));
  EXPECT_EQ(line->ValueDifference(), read->ValueDifference());
  EXPECT_EQ(line->TxnLineId(), read->TxnLineId());
  EXPECT_EQ(line->ObjectState(), foObjectStateClean);
}

// An adjustment written to a file and loaded into the master moves the
// stock again by its differences, from what the product holds when it is
// committed, not to them.
TEST_F(AdjustmentsAgainstProduct, AnAdjustmentLoadedFromItsFileMovesTheStockByItsDifferencesAgain) {
  const Ref<InventoryAdjustment> counted = adjustments->Add({.Account = "Cost of Goods Sold", .Memo = "Five short"});
  counted->Lines()->Add({.Item = "Paper Ream", .QuantityDifference = Currency::Parse("-5")});
  ASSERT_EQ(adjustments->Commit(), 0) << FirstError(*counted);
  ASSERT_EQ(Reams()->QuantityOnHand(), Currency::Parse("231"));

  const auto reader = New<InventoryAdjustments>();
  ASSERT_NE(reader->GetByTxnID(counted->TxnId()), nullptr);
  const std::filesystem::path file = std::filesystem::path(CompanyFile()).parent_path() / "adjustment.xml";
  ASSERT_EQ(reader->SaveToXml(file.string()), 0);
  adjustments->LoadFromXml(file.string());
  ASSERT_EQ(adjustments->Count(), 1);
  ASSERT_EQ(adjustments->Commit(), 0) << FirstError(*adjustments->Item(Variant(1)));
  EXPECT_EQ(Reams()->QuantityOnHand(), Currency::Parse("226"));
  EXPECT_EQ(Reams()->AverageCost(), Currency::Parse("3.20"));
}

// An item whose average cost the product rounds: 226 on hand worth 730.40,
// which 226 at its average cost of 3.2319 overstates by almost a cent. A
// value adjustment committed, then saved, loaded and committed twice, moves
// the product's value on hand by the value given each time: the line's new
// value is the value on hand the product answered, plus the difference. The
// reams by their value alone, and the assembled boxes by quantity and value.
struct RevaluedTwice {
  const char* item;
  const char* unevenQuantity;  // what brings the item to 226 worth 730.40
  const char* unevenValue;
  const char* quantity;  // the adjustment committed again and again
  const char* value;
};

class ValueAdjustmentsAgainstProduct : public AdjustmentsAgainstProduct,
                                       public testing::WithParamInterface<RevaluedTwice> {
protected:
  static Ref<StockedItem> ItemNamed(const std::string& name) {
    const Ref<StockedItem> item = New<Items>()->GetByFullName(name).As<StockedItem>();
    EXPECT_NE(item, nullptr) << name;
    return item;
  }

  // The line of the adjustment as the product holds it.
  static Currency ValueDifferenceHeld(const std::string& txnId) {
    const Ref<InventoryAdjustment> read = New<InventoryAdjustments>()->GetByTxnID(txnId);
    EXPECT_NE(read, nullptr) << txnId;
    return read && read->Lines()->Count() == 1 ? read->Lines()->Item(Variant(1))->ValueDifference() : Currency();
  }
};

TEST_P(ValueAdjustmentsAgainstProduct, MoveTheValueOnHandByExactlyTheirDifferenceEachTimeTheyAreCommitted) {
  const RevaluedTwice& given = GetParam();
  const Ref<InventoryAdjustment> uneven = adjustments->Add({.Account = "Cost of Goods Sold", .Memo = "Recounted"});
  uneven->Lines()->Add({.Item = given.item,
                        .QuantityDifference = Currency::Parse(given.unevenQuantity),
                        .ValueDifference = Currency::Parse(given.unevenValue)});
  ASSERT_EQ(adjustments->Commit(), 0) << FirstError(*uneven);
  ASSERT_EQ(ItemNamed(given.item)->QuantityOnHand(), Currency::Parse("226"));
  ASSERT_EQ(ItemNamed(given.item)->ValueOnHand(), Currency::Parse("730.40"));
  ASSERT_EQ(ItemNamed(given.item)->AverageCost(), Currency::Parse("3.2319"));

  const Currency value = Currency::Parse(given.value);
  const Ref<InventoryAdjustment> revalued = adjustments->Add({.Account = "Cost of Goods Sold", .Memo = "Revalued"});
  revalued->Lines()->Add(
      {.Item = given.item, .QuantityDifference = Currency::Parse(given.quantity), .ValueDifference = value});
  ASSERT_EQ(adjustments->Commit(), 0) << FirstError(*revalued);
  EXPECT_EQ(ValueDifferenceHeld(revalued->TxnId()), value);
  EXPECT_EQ(ItemNamed(given.item)->ValueOnHand(), Currency::Parse("730.40") + value);

  const auto reader = New<InventoryAdjustments>();
  ASSERT_NE(reader->GetByTxnID(revalued->TxnId()), nullptr);
  const std::filesystem::path file = std::filesystem::path(CompanyFile()).parent_path() / "revalued.xml";
  ASSERT_EQ(reader->SaveToXml(file.string()), 0);
  for (int times = 2; times <= 3; ++times) {
    adjustments->LoadFromXml(file.string());
    ASSERT_EQ(adjustments->Count(), 1);
    const Ref<InventoryAdjustment> loaded = adjustments->Item(Variant(1));
    ASSERT_EQ(adjustments->Commit(), 0) << FirstError(*loaded);
    EXPECT_EQ(ValueDifferenceHeld(loaded->TxnId()), value) << "committed " << times << " times";
    EXPECT_EQ(ItemNamed(given.item)->ValueOnHand(), Currency::Parse("730.40") + value * Currency::FromInteger(times))
        << "committed " << times << " times";
  }
}

// The reams start at 236 worth 755.20, the boxes at 18 worth 306.00.
INSTANTIATE_TEST_SUITE_P(Items, ValueAdjustmentsAgainstProduct,
                         testing::Values(RevaluedTwice{"Paper Ream", "-10", "-24.80", "0", "10"},
                                         RevaluedTwice{"Paper Box", "208", "424.40", "2", "10"}));

}  // namespace
}  // namespace adjustments_product
}  // namespace pellamor
