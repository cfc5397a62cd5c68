// The fixed-asset item: its tables and interface, its add body per version
// (the sale aggregate only from fwXML 3.0 on, like its members), its modify
// body, its setter rules as a table of cases, and a saved form that reads back.
#include <gtest/gtest.h>

#include <string>

#include "pellamor/core/LibraryErrors.h"
#include "pellamor/lists/ItemFixedAsset.h"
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

// Has neither a FullName nor a Parent element, so the full name checked at the end of this file
// has to come from Name. The four sale fields sit inside FixedAssetSalesInfo, while the properties
// that read them are flat on the item.
const std::string kAssetRet =
    "<ItemFixedAssetRet><ListID>40-1</ListID><TimeCreated>2024-03-05</TimeCreated><TimeModified>2024-03-06"
    "</TimeModified><EditSequence>2</EditSequence><Name>Van</Name><IsActive>true</IsActive><AcquiredAs>New"
    "</AcquiredAs><PurchaseDesc>Panel van</PurchaseDesc><PurchaseDate>2023-02-01</PurchaseDate><PurchaseCost>"
    "28000.00</PurchaseCost><VendorOrPayeeName>Motors</VendorOrPayeeName><AssetAccountRef><FullName>Vehicles"
    "</FullName></AssetAccountRef><FixedAssetSalesInfo><SalesDesc>Sold</SalesDesc><SalesDate>2024-02-01</SalesDate>"
    "<SalesPrice>9000.00</SalesPrice><SalesExpense>100.00</SalesExpense></FixedAssetSalesInfo><AssetDesc>Van"
    "</AssetDesc><Location>Yard</Location><PONumber>77</PONumber><SerialNumber>S1</SerialNumber><WarrantyExpDate>"
    "2026-02-01</WarrantyExpDate><Notes>Blue</Notes><AssetNumber>A1</AssetNumber><CostBasis>28000.00</CostBasis>"
    "<YearEndAccumulatedDepreciation>5000.00</YearEndAccumulatedDepreciation><YearEndBookValue>23000.00"
    "</YearEndBookValue><UserData>mine</UserData></ItemFixedAssetRet>";

using FixedAssets = test_support::ItemTest;

TEST_F(FixedAssets, ReadBackWhatTheyWriteAndStandInTheirSlotOrder) {
  test_support::ExpectTablesConsistent<ItemFixedAsset>(kAssetRet);
  // The first twenty slots are fixed by hand; UserData and IsActive have their Let first here, the
  // reverse of the pairs added below.
  std::vector<test_support::Slot> slots = {
      {"CustomFields", G}, {"ApplicationFields", G}, {"SaveDataExtensions", M}, {"ObjectState", G},
      {"ItemType", G},     {"ListID", G},            {"Name", G},               {"CollectionKey", G},
      {"Errors", G},       {"UserData", L},          {"UserData", G},           {"IsActive", L},
      {"IsActive", G},     {"TimeCreated", G},       {"TimeModified", G},       {"EditSequence", G},
      {"Parent", G},       {"Children", G},          {"FullName", G},           {"Sublevel", G}};
  // The order of these names is the slot order. Twenty names give forty slots, Get before Let,
  // which with the twenty above and Validate make 61.
  for (const char* name : {"AssetAccount", "AcquiredAsNew", "PurchaseDesc", "PurchaseDate", "PurchaseCost",
                           "VendorOrPayeeName", "SalesDesc", "SalesDate", "SalesPrice", "SalesExpense", "AssetDesc",
                           "Location", "PONumber", "SerialNumber", "WarrantyExpDate", "Notes", "AssetNumber",
                           "CostBasis", "YearEndAccumulatedDepreciation", "YearEndBookValue"})
    slots.insert(slots.end(), {{name, G}, {name, L}});
  slots.push_back({"Validate", M});
  test_support::ExpectSlots(*New<ItemFixedAsset>()->Members(), slots);
}

// The sale goes as one aggregate from fwXML 3.0 on, as its members do: at
// 2.0 no empty aggregate is written.
TEST_F(FixedAssets, SendTheirSaleFromVersionThreeOn) {
  const auto van = New<ItemFixedAsset>();
  van->SetName("Van");
  van->SetProperty("SalesDesc", Variant("Sold"));
  van->SetProperty("SalesPrice", Variant(Currency::FromInteger(500)));
  // The item is filled once and written at two versions, so the version counts when the body is
  // written, not when the fields are set.
  SetVersion("2.0", "2");
  // Shows how unset fields go out: an unset text as an empty element, an unset cost as a padded
  // zero, and an unset purchase date not at all. AcquiredAs is "Old" because AcquiredAsNew was
  // never set. The sale that was set above is left out without an error.
  EXPECT_EQ(BodyOf(*van, Body::Add), "<Name>Van</Name><IsActive>1</IsActive><AcquiredAs>Old</AcquiredAs>"
                                     "<PurchaseDesc></PurchaseDesc><PurchaseCost>0000000.0000</PurchaseCost>");
  SetVersion("3.0", "3");
  // Prices are padded to seven digits and four decimals, so 500 becomes 0000500.0000, but the cost
  // basis and the year-end amounts go as 0.00. Inside the aggregate the unset expense is written
  // as zero and the unset sale date is skipped.
  EXPECT_EQ(BodyOf(*van, Body::Add),
            "<Name>Van</Name><IsActive>1</IsActive><AcquiredAs>Old</AcquiredAs><PurchaseDesc></PurchaseDesc>"
            "<PurchaseCost>0000000.0000</PurchaseCost><FixedAssetSalesInfo><SalesDesc>Sold</SalesDesc><SalesPrice>"
            "0000500.0000</SalesPrice><SalesExpense>0000000.0000</SalesExpense></FixedAssetSalesInfo><CostBasis>0.00"
            "</CostBasis><YearEndAccumulatedDepreciation>0.00</YearEndAccumulatedDepreciation><YearEndBookValue>0.00"
            "</YearEndBookValue>");
  // The price is still 500, yet emptying the description alone removes the whole aggregate, even
  // at 3.0.
  van->SetProperty("SalesDesc", Variant(""));
  EXPECT_EQ(BodyOf(*van, Body::Add).find("FixedAssetSalesInfo"), std::string::npos);

  const Ref<ItemFixedAsset> read = FromRet<ItemFixedAsset>(kAssetRet);
  // Emptying a field on an item that was read is a change like another one: the item turns dirty,
  // and the modify must carry the empty element, or the old note would not be cleared.
  read->SetProperty("Notes", Variant(""));
  EXPECT_EQ(read->ObjectState(), foObjectStateDirty);
  EXPECT_NE(BodyOf(*read, Body::Modify).find("<Notes></Notes>"), std::string::npos);
  // Saved while dirty and clean again once loaded, so the unsent edit does not show in the state.
  // The values come back typed: "New" as true and 23000.00 as an amount.
  const Ref<ItemFixedAsset> loaded = test_support::ReadSavedForm<ItemFixedAsset>(test_support::SavedFormOf(read));
  EXPECT_EQ(loaded->ListID(), "40-1");
  EXPECT_TRUE(loaded->AcquiredAsNew());
  EXPECT_EQ(loaded->YearEndBookValue(), Currency::FromInteger(23000));
  EXPECT_EQ(loaded->ObjectState(), foObjectStateClean);
}

TEST_F(FixedAssets, SettersFollowTheirRules) {
  struct Case {
    const char* property;
    Variant value;
    const char* version;
    const char* number;
    int32_t refusal;
    foEnumObjectState after;
  };
  // A refusal of 0 means that the setter must succeed. IsActive stands twice to fix its limit:
  // refused at 1.1, accepted at 2.0. PurchaseCost shows that 1.1 does not refuse setters as such.
  const Case cases[] = {
      {"PurchaseCost", Variant(Currency::FromInteger(1)), "1.1", "1.1", 0, foObjectStateDirty},
      {"IsActive", Variant(false), "1.1", "1.1", errors::FeatureNotSupported.number, foObjectStateClean},
      {"IsActive", Variant(false), "2.0", "2", 0, foObjectStateDirty},
      {"AssetAccount", Variant("Other"), "1.1", "1.1", errors::FeatureNotSupported.number, foObjectStateClean},
  };
  for (const Case& c : cases) {
    // The version is set before the item is read, and a fresh item is read for each case; a shared
    // one would stay dirty after the first accepted setter and spoil the checks that expect clean.
    SetVersion(c.version, c.number);
    const Ref<ItemFixedAsset> read = FromRet<ItemFixedAsset>(kAssetRet);
    EXPECT_EQ(ErrorNumberOf([&] { read->SetProperty(c.property, c.value); }), c.refusal) << c.property;
    // A refused setter must leave the item clean, so the refusal has to come before the state
    // changes.
    EXPECT_EQ(read->ObjectState(), c.after) << c.property << " " << c.version;
  }
  // Only the exact text "New" counts as acquired new; the comparison minds case, so "new" reads as
  // false.
  const Ref<ItemFixedAsset> other =
      FromRet<ItemFixedAsset>("<ItemFixedAssetRet><AcquiredAs>new</AcquiredAs></ItemFixedAssetRet>");
  EXPECT_FALSE(other->AcquiredAsNew());
  // The same record seen through the base item type, whose general sales and purchase getters must
  // find the asset's own fields. The session is still at 1.1 from the last case, so the sale is
  // read at a version that would not write it.
  const Ref<pmItem> item = FromRet<ItemFixedAsset>(kAssetRet);
  EXPECT_TRUE(item->HasSalesAndPurchase());
  EXPECT_EQ(item->SalesDescription(), "Sold");
  EXPECT_EQ(item->PurchaseCost(), Currency::FromInteger(28000));
  EXPECT_EQ(item->FullName(), "Van");
}

}  // namespace
}  // namespace pellamor
