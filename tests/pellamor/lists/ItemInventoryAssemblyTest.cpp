// The inventory assembly: its tables and interface, its bodies whole (the
// components and the build point with the add alone), its setter rules as a
// table of cases, and a saved form that keeps its components.
#include <gtest/gtest.h>

#include <string>

#include "pellamor/core/LibraryErrors.h"
#include "pellamor/lists/ItemKinds.h"
#include "platform/xml/Dom.h"
#include "tests/pellamor/base/RecordTableChecks.h"
#include "tests/pellamor/lists/ItemTestSupport.h"
#include "tests/support/ComErrors.h"

namespace pellamor {
namespace {

using automation::Currency;
using automation::New;
using automation::Ref;
using automation::Variant;
using test_support::Body;
using test_support::BodyOf;
using test_support::ErrorNumberOf;
using test_support::FromRet;
using namespace test_support::slot_kinds;

// Carries values the later tests tell apart: a sales price of 30.00 against a purchase cost of
// 12.00, a build point of 10 against a reorder point of 5, and a single component line.
const std::string kAssemblyRet =
    "<ItemInventoryAssemblyRet><ListID>50-1</ListID><TimeCreated>2024-03-05</TimeCreated><TimeModified>2024-03-06"
    "</TimeModified><EditSequence>4</EditSequence><Name>Box</Name><FullName>Box</FullName><IsActive>true"
    "</IsActive><Sublevel>0</Sublevel><SalesTaxCodeRef><FullName>Tax</FullName></SalesTaxCodeRef><SalesDesc>A box"
    "</SalesDesc><SalesPrice>30.00</SalesPrice><IncomeAccountRef><FullName>Sales</FullName></IncomeAccountRef>"
    "<PurchaseDesc>Boxes</PurchaseDesc><PurchaseCost>12.00</PurchaseCost><COGSAccountRef><FullName>COGS</FullName>"
    "</COGSAccountRef><AssetAccountRef><FullName>Stock</FullName></AssetAccountRef><ReorderPoint>5</ReorderPoint>"
    "<QuantityOnHand>7</QuantityOnHand><AverageCost>11.50</AverageCost><QuantityOnOrder>2</QuantityOnOrder>"
    "<BuildPoint>10</BuildPoint><ItemInventoryAssemblyLine><ItemInventoryRef><FullName>Ream</FullName>"
    "</ItemInventoryRef><Quantity>5</Quantity></ItemInventoryAssemblyLine><QuantityOnSalesOrder>1"
    "</QuantityOnSalesOrder><TotalValue>80.50</TotalValue><InventoryDate>2024-01-02</InventoryDate>"
    "<UserData>mine</UserData></ItemInventoryAssemblyRet>";

using Assemblies = test_support::ItemTest;

TEST_F(Assemblies, ReadBackWhatTheyWriteAndStandInTheirSlotOrder) {
  test_support::ExpectTablesConsistent<ItemInventoryAssembly>(kAssemblyRet);
  // Starts with the two tax code references, ahead of the CustomFields slot that opens the other
  // item lists. The accounts have their Get first, the descriptions, prices and ReOrderPoint their
  // Let first, and BuildPoint its Get first again. The quantities on hand and on order and the
  // average cost have a Get alone.
  const std::vector<test_support::Slot> slots = {
      {"TaxCodeForSaleRef", G}, {"TaxCodeForPurchaseRef", G}, {"CustomFields", G}, {"ApplicationFields", G},
      {"SaveDataExtensions", M}, {"ObjectState", G}, {"ItemType", G}, {"ListID", G}, {"Name", G},
      {"CollectionKey", G}, {"Errors", G}, {"UserData", L}, {"UserData", G}, {"IsActive", L}, {"IsActive", G},
      {"TimeCreated", G}, {"TimeModified", G}, {"EditSequence", G}, {"Parent", G}, {"Children", G},
      {"FullName", G}, {"Sublevel", G}, {"SalesTaxCode", G}, {"SalesTaxCode", L}, {"IncomeAccount", G},
      {"IncomeAccount", L}, {"COGSAccount", G}, {"COGSAccount", L}, {"AssetAccount", G}, {"AssetAccount", L},
      {"Vendor", G}, {"Vendor", L}, {"SalesDescription", L}, {"SalesDescription", G}, {"SalesPrice", L},
      {"SalesPrice", G}, {"PurchaseDescription", L}, {"PurchaseDescription", G}, {"PurchaseCost", L},
      {"PurchaseCost", G}, {"ReOrderPoint", L}, {"ReOrderPoint", G}, {"QuantityOnHand", G},
      {"QuantityOnSalesOrder", G}, {"AverageCost", G}, {"QuantityOnOrder", G}, {"BuildPoint", G},
      {"BuildPoint", L}, {"Components", G}, {"Validate", M}};
  test_support::ExpectSlots(*New<ItemInventoryAssembly>()->Members(), slots);
}

TEST_F(Assemblies, SendTheirComponentsAndBuildPointWithTheAddAlone) {
  const auto box = New<ItemInventoryAssembly>();
  box->SetName("Box");
  box->SetIsActive(false);
  // The reorder point is set but is not part of the add body below; the modify further down does
  // carry it.
  box->SetProperty("ReOrderPoint", Variant(Currency::FromInteger(5)));
  box->Components()->Add(Currency::FromInteger(5), "Ream");
  // The build point was not set and still goes out, as a padded zero, as do the prices. Quantity
  // on hand is padded too, while the total value is 0.00. Accounts and the tax code were left
  // unset and are skipped entirely, and the component lines close the body.
  EXPECT_EQ(BodyOf(*box, Body::Add),
            "<Name>Box</Name><IsActive>0</IsActive><SalesDesc></SalesDesc><SalesPrice>0000000.0000</SalesPrice>"
            "<PurchaseDesc></PurchaseDesc><PurchaseCost>0000000.0000</PurchaseCost><BuildPoint>0000000.0000"
            "</BuildPoint><QuantityOnHand>0000000.0000</QuantityOnHand><TotalValue>0.00</TotalValue>"
            "<ItemInventoryAssemblyLine><ItemInventoryRef><FullName>Ream</FullName></ItemInventoryRef><Quantity>"
            "0000005.0000</Quantity></ItemInventoryAssemblyLine>");

  const Ref<ItemInventoryAssembly> read = FromRet<ItemInventoryAssembly>(kAssemblyRet);
  // One changed price is enough to have the modify written with the other fields as they were
  // read.
  read->SetProperty("SalesPrice", Variant(Currency::FromInteger(31)));
  // The ListID and EditSequence from the read lead the body. Besides the components and the build
  // point, the income account is missing, in line with its setter being refused on an item that
  // was read. The active flag goes back as the text "true" that came in, where an add writes 1 or
  // 0. Amounts are rewritten in padded form, so 12.00 becomes 0000012.0000.
  EXPECT_EQ(BodyOf(*read, Body::Modify),
            "<ListID>50-1</ListID><EditSequence>4</EditSequence><Name>Box</Name><IsActive>true</IsActive>"
            "<SalesTaxCodeRef><FullName>Tax</FullName></SalesTaxCodeRef><SalesDesc>A box</SalesDesc><SalesPrice>"
            "0000031.0000</SalesPrice><PurchaseDesc>Boxes</PurchaseDesc><PurchaseCost>0000012.0000</PurchaseCost>"
            "<COGSAccountRef><FullName>COGS</FullName></COGSAccountRef><AssetAccountRef><FullName>Stock</FullName>"
            "</AssetAccountRef><ReorderPoint>0000005.0000</ReorderPoint>");
  // The saved form keeps what a reload needs: the components and the build point.
  const Ref<ItemInventoryAssembly> loaded =
      test_support::ReadSavedForm<ItemInventoryAssembly>(test_support::SavedFormOf(read));
  EXPECT_EQ(loaded->BuildPoint(), Currency::FromInteger(10));
  ASSERT_EQ(loaded->Components()->Count(), 1);
  EXPECT_EQ(loaded->Components()->Item(Variant(1))->Item(), "Ream");
  // A second read replaces the components.
  xmldom::Document again = xmldom::Document::New();
  // Parses the same record into an item that already holds its one component: a count of 2
  // afterwards would mean that the read added to the list.
  ASSERT_TRUE(again.LoadXml(kAssemblyRet));
  loaded->ParseRet(again.DocumentElement());
  EXPECT_EQ(loaded->Components()->Count(), 1);
}

TEST_F(Assemblies, SettersFollowTheirRules) {
  struct Case {
    const char* property;
    Variant value;
    const char* version;
    const char* number;
    int32_t refusal;
    foEnumObjectState after;
  };
  // SalesPrice appears at 2.0 and at 1.1 to fix where it starts to be accepted. IncomeAccount is
  // refused even at 3.0 and with another error, since the reason is the field and not the version.
  // BuildPoint is accepted at 1.1 and leaves the item clean; the modify has no place for it.
  const Case cases[] = {
      {"SalesPrice", Variant(Currency::FromInteger(1)), "2.0", "2", 0, foObjectStateDirty},
      {"SalesPrice", Variant(Currency::FromInteger(1)), "1.1", "1.1", errors::FeatureNotSupported.number,
       foObjectStateClean},
      {"IsActive", Variant(false), "1.1", "1.1", errors::FeatureNotSupported.number, foObjectStateClean},
      {"IncomeAccount", Variant("Other"), "3.0", "3", errors::FieldCannotBeModified.number, foObjectStateClean},
      {"BuildPoint", Variant(Currency::FromInteger(2)), "1.1", "1.1", 0, foObjectStateClean},
  };
  for (const Case& c : cases) {
    SetVersion(c.version, c.number);
    // Read anew after the version is set, so no case sees the state or the version of the one
    // before.
    const Ref<ItemInventoryAssembly> read = FromRet<ItemInventoryAssembly>(kAssemblyRet);
    EXPECT_EQ(ErrorNumberOf([&] { read->SetProperty(c.property, c.value); }), c.refusal) << c.property;
    EXPECT_EQ(read->ObjectState(), c.after) << c.property << " " << c.version;
  }
  // At 1.1 the modify as a whole is refused, not just single fields. The setter that 1.1 accepts
  // above, BuildPoint, leaves nothing to send.
  SetVersion("1.1", "1.1");
  EXPECT_EQ(ErrorNumberOf([&] { BodyOf(*FromRet<ItemInventoryAssembly>(kAssemblyRet), Body::Modify); }),
            errors::FeatureNotSupported.number);
  // Still at 1.1, where reading through the base type works as before. SalesCost gives the sales
  // price of 30, not the purchase cost of 12.
  const Ref<pmItem> item = FromRet<ItemInventoryAssembly>(kAssemblyRet);
  EXPECT_EQ(item->ItemType(), fwItemAssembly);
  EXPECT_TRUE(item->HasSalesAndPurchase());
  EXPECT_EQ(item->SalesCost(), Currency::FromInteger(30));
}

}  // namespace
}  // namespace pellamor
