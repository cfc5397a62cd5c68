// The item records of the first kinds (subtotal, service, non-inventory,
// other charge, inventory) and their price blocks: the tables and
// interfaces of each class, their bodies whole per version, the combined
// state of a priced item, the setter rules as a table of cases, and the
// validation that needs no lookup.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/SessionState.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/core/xmlBldr.h"
#include "pellamor/lists/ItemKinds.h"
#include "platform/automation/Dispatch.h"
#include "tests/pellamor/base/RecordTableChecks.h"
#include "tests/pellamor/core/CoreTestSupport.h"
#include "tests/support/ComErrors.h"

namespace pellamor {
namespace {

using automation::Currency;
using automation::New;
using automation::Ref;
using automation::Variant;
using test_support::ErrorNumberOf;
using test_support::FromRet;
using test_support::Slot;

using test_support::slot_kinds::G;
using test_support::slot_kinds::L;
using test_support::slot_kinds::M;

// The reference carries both a ListID and a name so that a test can see which of the two a body
// sends on. A service modify writes 20-1 from it, while a non-inventory modify writes Tax.
const std::string kTaxCodeRef = "<SalesTaxCodeRef><ListID>20-1</ListID><FullName>Tax</FullName></SalesTaxCodeRef>";
// The one-sided block: a single description, price and account stand for both selling and buying.
// The price is read as 45.00 and comes back in bodies and saved forms as 0000045.0000.
const std::string kSalesOrPurchase =
    "<SalesOrPurchase><Desc>Hourly labor</Desc><Price>45.00</Price>"
    "<AccountRef><ListID>10-4</ListID><FullName>Services</FullName></AccountRef></SalesOrPurchase>";
// The two-sided block. The two sides differ in each value, 12.50 against 7.25 and Sold against
// Bought, so a getter or writer that took the wrong side would show.
const std::string kSalesAndPurchase =
    "<SalesAndPurchase><SalesDesc>Sold</SalesDesc><SalesPrice>12.50</SalesPrice>"
    "<IncomeAccountRef><ListID>10-1</ListID><FullName>Sales</FullName></IncomeAccountRef>"
    "<PurchaseDesc>Bought</PurchaseDesc><PurchaseCost>7.25</PurchaseCost>"
    "<ExpenseAccountRef><ListID>10-2</ListID><FullName>Costs</FullName></ExpenseAccountRef>"
    "<PrefVendorRef><ListID>30-1</ListID><FullName>Acme</FullName></PrefVendorRef></SalesAndPurchase>";

// A Ret element of a priced item named X holding a block.
std::string PricedRet(const std::string& x, const std::string& block) {
  // The name, parent and level agree with each other: Labor under Work at level 1 is Work:Labor.
  // The times carry a clock part so that its loss in the saved form can be seen. Both edition tax
  // codes are present in each such element, although an item takes them only under the session
  // flag tested further down.
  return "<" + x + "Ret><ListID>80-1</ListID><TimeCreated>2024-03-05T10:20:30</TimeCreated>"
         "<TimeModified>2024-03-06T08:00:00</TimeModified><EditSequence>7</EditSequence><Name>Labor</Name>"
         "<FullName>Work:Labor</FullName><IsActive>true</IsActive>"
         "<ParentRef><ListID>80-0</ListID><FullName>Work</FullName></ParentRef><Sublevel>1</Sublevel>" +
         kTaxCodeRef + block +
         "<TaxCodeForSaleRef><FullName>S</FullName></TaxCodeForSaleRef>"
         "<TaxCodeForPurchaseRef><FullName>P</FullName></TaxCodeForPurchaseRef><UserData>mine</UserData></" +
         x + "Ret>";
}

// An inventory item has no price block; its two sides are plain fields of the element. IsActive is
// false here, unlike in the priced items, so setting it to true is a real change. The total agrees
// with the other figures: 12 on hand at 4.125 is 49.50.
const std::string kInventoryRet =
    "<ItemInventoryRet><ListID>81-1</ListID><TimeCreated>2024-03-05T10:20:30</TimeCreated>"
    "<TimeModified>2024-03-06</TimeModified><EditSequence>3</EditSequence><Name>Widget</Name>"
    "<FullName>Widget</FullName><IsActive>false</IsActive><Sublevel>0</Sublevel>" +
    kTaxCodeRef +
    "<SalesDesc>A widget</SalesDesc><SalesPrice>9.99</SalesPrice>"
    "<IncomeAccountRef><FullName>Sales</FullName></IncomeAccountRef><PurchaseDesc>Widgets</PurchaseDesc>"
    "<PurchaseCost>4.00</PurchaseCost><COGSAccountRef><FullName>COGS</FullName></COGSAccountRef>"
    "<PrefVendorRef><FullName>Acme</FullName></PrefVendorRef><AssetAccountRef><FullName>Stock</FullName>"
    "</AssetAccountRef><ReorderPoint>5</ReorderPoint><QuantityOnHand>12</QuantityOnHand>"
    "<AverageCost>4.125</AverageCost><QuantityOnOrder>3</QuantityOnOrder>"
    "<QuantityOnSalesOrder>2</QuantityOnSalesOrder><TotalValue>49.50</TotalValue>"
    "<InventoryDate>2024-01-02</InventoryDate><UserData>mine</UserData></ItemInventoryRet>";

// The subtotal has neither parent, level, tax code nor prices, and the element gives no FullName.
const std::string kSubtotalRet =
    "<ItemSubtotalRet><ListID>82-1</ListID><TimeCreated>2024-03-05</TimeCreated><TimeModified>2024-03-05"
    "</TimeModified><EditSequence>1</EditSequence><Name>Sub</Name><IsActive>true</IsActive>"
    "<ItemDesc>Subtotal</ItemDesc><UserData>mine</UserData></ItemSubtotalRet>";

// Gives the request text for one record. The caller picks add or modify, whatever state the record
// is in, so a test can ask for either body without a commit. The builder is new on each call, so
// nothing from an earlier body is in the text, and the requestID is 1 in both kinds.
std::string Body(const Ref<Record>& record, bool modify) {
  const auto builder = New<xmlBldr>();
  if (modify)
    builder->InsertModRq(record, 1);
  else
    builder->InsertAddRq(record, 1);
  return builder->GetXML();
}

// The records are tested without a list or a processor. A test makes one with New, or reads it
// from one of the elements above with FromRet, changes it through its setters or its block, and
// then compares the text that Body or SavedFormOf gives.
class ItemRecords : public test_support::SessionTest {
protected:
  // Version 3.0 is needed as the starting point because the other-charge modify is refused at 2.0.
  // The version is given as text and as number, and the two must name the same one. Tests about
  // older versions call SetVersion again themselves.
  void SetUp() override { SetVersion("3.0", "3"); }
};

// ---- Tables and interfaces ----

TEST_F(ItemRecords, ReadBackWhatTheyWrite) {
  test_support::ExpectTablesConsistent<ItemSubtotal>(kSubtotalRet);
  // The service goes through the check with each block in turn, as an element holds one or the
  // other and a single pass would leave the second block's fields unread.
  test_support::ExpectTablesConsistent<ItemService>(PricedRet("ItemService", kSalesOrPurchase));
  test_support::ExpectTablesConsistent<ItemService>(PricedRet("ItemService", kSalesAndPurchase));
  test_support::ExpectTablesConsistent<ItemNonInventory>(PricedRet("ItemNonInventory", kSalesAndPurchase));
  test_support::ExpectTablesConsistent<ItemOtherCharge>(PricedRet("ItemOtherCharge", kSalesOrPurchase));
  test_support::ExpectTablesConsistent<ItemInventory>(kInventoryRet);
}

// The three priced classes share one member list and differ in two setters only. The service has
// neither of them, the non-inventory item has the one for IsActive, and the other charge has both.
// The order of the list is part of what is checked, so a new member must go in at its exact place.
std::vector<Slot> PricedSlots(bool publicActive, bool publicSwitch) {
  std::vector<Slot> slots = {
      {"TaxCodeForSaleRef", G}, {"TaxCodeForPurchaseRef", G}, {"CustomFields", G}, {"ApplicationFields", G},
      {"SaveDataExtensions", M}, {"ObjectState", G}, {"ItemType", G}, {"ListID", G}, {"Name", G},
      {"CollectionKey", G}, {"Errors", G}, {"UserData", L}, {"UserData", G}};
  // This entry has to go in before the next insert, because the IsActive setter stands ahead of
  // its getter. The block switch further down is the other way round, with its setter after the
  // getter.
  if (publicActive) slots.push_back({"IsActive", L});
  slots.insert(slots.end(), {{"IsActive", G}, {"TimeCreated", G}, {"TimeModified", G}, {"EditSequence", G},
                             {"SalesTaxCode", G}, {"SalesTaxCode", L}, {"Parent", G}, {"Children", G},
                             {"FullName", G}, {"Sublevel", G}, {"HasSalesAndPurchase", G}});
  if (publicSwitch) slots.push_back({"HasSalesAndPurchase", L});
  slots.insert(slots.end(), {{"SalesOrPurchase", G}, {"SalesAndPurchase", G}, {"Validate", M}});
  return slots;
}

// Each class is asked for its member list on a new object, since the list does not depend on any
// data read. Adding, moving or removing a member of one of these classes means changing the
// expected list in the same place.
TEST(ItemInterfaces, StandInTheirSlotOrder) {
  test_support::ExpectSlots(*New<ItemService>()->Members(), PricedSlots(false, false));
  test_support::ExpectSlots(*New<ItemNonInventory>()->Members(), PricedSlots(true, false));
  test_support::ExpectSlots(*New<ItemOtherCharge>()->Members(), PricedSlots(true, true));
  test_support::ExpectSlots(
      *New<ItemSubtotal>()->Members(),
      {{"CustomFields", G}, {"ApplicationFields", G}, {"SaveDataExtensions", M}, {"ObjectState", G}, {"ItemType", G},
       {"ListID", G}, {"Name", G}, {"CollectionKey", G}, {"Errors", G}, {"UserData", L}, {"UserData", G},
       {"FullName", G}, {"IsActive", G}, {"TimeCreated", G}, {"TimeModified", G}, {"EditSequence", G},
       {"Description", G}, {"Description", L}, {"Validate", M}});
  // The inventory list is written out in full because it does not fit the shared one: it has no
  // block members, and Parent, Children and the levels come before the tax code. The quantities on
  // hand, on order and on sales orders and the average cost have no setter entry.
  test_support::ExpectSlots(
      *New<ItemInventory>()->Members(),
      {{"TaxCodeForSaleRef", G}, {"TaxCodeForPurchaseRef", G}, {"CustomFields", G}, {"ApplicationFields", G},
       {"SaveDataExtensions", M}, {"ObjectState", G}, {"ItemType", G}, {"ListID", G}, {"Name", G},
       {"CollectionKey", G}, {"Errors", G}, {"UserData", L}, {"UserData", G}, {"IsActive", L}, {"IsActive", G},
       {"TimeCreated", G}, {"TimeModified", G}, {"EditSequence", G}, {"Parent", G}, {"Children", G},
       {"FullName", G}, {"Sublevel", G}, {"SalesTaxCode", G}, {"SalesTaxCode", L}, {"IncomeAccount", G},
       {"IncomeAccount", L}, {"COGSAccount", G}, {"COGSAccount", L}, {"AssetAccount", G}, {"AssetAccount", L},
       {"Vendor", G}, {"Vendor", L}, {"SalesDescription", L}, {"SalesDescription", G}, {"SalesPrice", L},
       {"SalesPrice", G}, {"PurchaseDescription", L}, {"PurchaseDescription", G}, {"PurchaseCost", L},
       {"PurchaseCost", G}, {"ReOrderPoint", L}, {"ReOrderPoint", G}, {"QuantityOnHand", G},
       {"QuantityOnSalesOrder", G}, {"AverageCost", G}, {"QuantityOnOrder", G}, {"Validate", M}});
  // The blocks are objects of their own, with their own state, errors and user data. That is why a
  // change made in a block has to be combined with the item's state before a commit can see it.
  test_support::ExpectSlots(*New<itemSalesOrPurchase>()->Members(),
                            {{"ObjectState", G}, {"Errors", G}, {"UserData", L}, {"UserData", G}, {"Account", G},
                             {"Account", L}, {"Description", L}, {"Description", G}, {"Amount", L}, {"Amount", G},
                             {"AmountIsPercent", L}, {"AmountIsPercent", G}});
  test_support::ExpectSlots(
      *New<itemSalesAndPurchase>()->Members(),
      {{"ObjectState", G}, {"Errors", G}, {"UserData", L}, {"UserData", G}, {"IncomeAccount", G},
       {"IncomeAccount", L}, {"ExpenseAccount", G}, {"ExpenseAccount", L}, {"Vendor", G}, {"Vendor", L},
       {"SalesDescription", L}, {"SalesDescription", G}, {"SalesPrice", L}, {"SalesPrice", G},
       {"PurchaseDescription", L}, {"PurchaseDescription", G}, {"PurchaseCost", L}, {"PurchaseCost", G},
       {"Validate", M}});
}

// ---- Bodies ----

TEST_F(ItemRecords, APricedItemWritesItsBlockLast) {
  // The add of a new item with a percentage. AmountIsPercent changes the element name as well as
  // the format: 12.5 goes out as PricePercent 12.50, where a plain price would be Price
  // 0000012.5000. The description and the account were not set and are left out.
  const auto service = New<ItemService>();
  service->SetName("Labor");
  automation::PutProperty(*service->SalesOrPurchase(), "AmountIsPercent", Variant(true));
  automation::PutProperty(*service->SalesOrPurchase(), "Amount", Variant(Currency::Parse("12.5")));
  EXPECT_EQ(Body(service, false),
            "<ItemServiceAddRq requestID = \"1\"><ItemServiceAdd><Name>Labor</Name><IsActive>true</IsActive>"
            "<SalesOrPurchase><PricePercent>12.50</PricePercent></SalesOrPurchase></ItemServiceAdd>"
            "</ItemServiceAddRq>");

  // The modify of a read item begins with its ListID and EditSequence. The parent is sent by full
  // name although its ListID was read, while the tax code and the vendor go by ListID. The block
  // element is renamed SalesAndPurchaseMod and leaves out both accounts, which were read but are
  // not part of a modify.
  const Ref<ItemService> read = FromRet<ItemService>(PricedRet("ItemService", kSalesAndPurchase));
  automation::PutProperty(*read->SalesAndPurchase(), "SalesDescription", Variant("Sold again"));
  EXPECT_EQ(Body(read, true),
            "<ItemServiceModRq requestID = \"1\"><ItemServiceMod><ListID>80-1</ListID><EditSequence>7</EditSequence>"
            "<Name>Labor</Name><IsActive>true</IsActive><ParentRef><FullName>Work</FullName></ParentRef>"
            "<SalesTaxCodeRef><ListID>20-1</ListID></SalesTaxCodeRef><SalesAndPurchaseMod><SalesDesc>Sold again"
            "</SalesDesc><SalesPrice>0000012.5000</SalesPrice><PurchaseDesc>Bought</PurchaseDesc><PurchaseCost>"
            "0000007.2500</PurchaseCost><PrefVendorRef><ListID>30-1</ListID></PrefVendorRef></SalesAndPurchaseMod>"
            "</ItemServiceMod></ItemServiceModRq>");
  // The saved form keeps the full name as read and the dates alone.
  EXPECT_EQ(test_support::SavedFormOf(FromRet<ItemService>(PricedRet("ItemService", kSalesOrPurchase))),
            "<ItemServiceQueryRs requestID = \"1\"><ItemServiceRet><ListID>80-1</ListID><TimeCreated>2024-03-05"
            "</TimeCreated><TimeModified>2024-03-06</TimeModified><EditSequence>7</EditSequence><Name>Labor</Name>"
            "<FullName>Work:Labor</FullName><IsActive>true</IsActive><ParentRef><FullName>Work</FullName>"
            "</ParentRef><Sublevel>1</Sublevel><SalesTaxCodeRef><ListID>20-1</ListID></SalesTaxCodeRef>"
            "<SalesOrPurchase><Desc>Hourly labor</Desc><Price>0000045.0000</Price><AccountRef><ListID>10-4"
            "</ListID></AccountRef></SalesOrPurchase><UserData>mine</UserData></ItemServiceRet>"
            "</ItemServiceQueryRs>");
}

// References given to a new item through setters have only a name, so the add writes them with
// FullName. This is the counterpart of the service modify above, where ListIDs had been read.
TEST_F(ItemRecords, NewItemsNameTheirReferencesByFullName) {
  const auto toner = New<ItemNonInventory>();
  toner->SetName("Toner");
  toner->SetParent("Supplies");
  toner->SetIsActive(false);
  toner->SetProperty("SalesTaxCode", Variant("Tax"));
  // The switch comes before the values, because it puts in the two-sided block that the next two
  // lines fill. The non-inventory item has no public setter for HasSalesAndPurchase in its member
  // list, so the test calls the C++ method.
  toner->SwitchBlock(true);
  automation::PutProperty(*toner->SalesAndPurchase(), "IncomeAccount", Variant("Sales"));
  automation::PutProperty(*toner->SalesAndPurchase(), "PurchaseCost", Variant(Currency::FromInteger(3)));
  // Only the income account and the purchase cost were set. The sales price is still written, as
  // 0000000.0000, while the empty descriptions, the expense account and the vendor are left out.
  EXPECT_EQ(Body(toner, false),
            "<ItemNonInventoryAddRq requestID = \"1\"><ItemNonInventoryAdd><Name>Toner</Name><IsActive>false"
            "</IsActive><ParentRef><FullName>Supplies</FullName></ParentRef><SalesTaxCodeRef><FullName>Tax</FullName>"
            "</SalesTaxCodeRef><SalesAndPurchase><SalesPrice>0000000.0000</SalesPrice><IncomeAccountRef><FullName>"
            "Sales</FullName></IncomeAccountRef><PurchaseCost>0000003.0000</PurchaseCost></SalesAndPurchase>"
            "</ItemNonInventoryAdd></ItemNonInventoryAddRq>");
  // The ampersand in the description shows that text is escaped on its way into the body. As with
  // the item above, the price that was not set goes out as zero.
  const auto charge = New<ItemOtherCharge>();
  charge->SetName("Freight");
  automation::PutProperty(*charge->SalesOrPurchase(), "Description", Variant("Freight & handling"));
  automation::PutProperty(*charge->SalesOrPurchase(), "Account", Variant("Freight"));
  EXPECT_EQ(Body(charge, false),
            "<ItemOtherChargeAddRq requestID = \"1\"><ItemOtherChargeAdd><Name>Freight</Name><IsActive>true"
            "</IsActive><SalesOrPurchase><Desc>Freight &amp; handling</Desc><Price>0000000.0000</Price><AccountRef>"
            "<FullName>Freight</FullName></AccountRef></SalesOrPurchase></ItemOtherChargeAdd></ItemOtherChargeAddRq>");
}

// Both items are read from the same tax code, with ListID and name, so the difference in their
// bodies comes from the class alone.
TEST_F(ItemRecords, TheKindsNameTheirTaxCodeAsTheirModifyNeeds) {
  // The non-inventory item names the code by name in its modify; the other
  // charge by ListID, and only from fwXML 3.0 on.
  const Ref<ItemNonInventory> nonInventory = FromRet<ItemNonInventory>(PricedRet("ItemNonInventory", kSalesOrPurchase));
  // A search for the fragment is enough here, because the order of the elements in a modify is
  // pinned by the tests that compare whole bodies.
  EXPECT_NE(Body(nonInventory, true).find("<SalesTaxCodeRef><FullName>Tax</FullName></SalesTaxCodeRef>"),
            std::string::npos);
  const Ref<ItemOtherCharge> otherCharge = FromRet<ItemOtherCharge>(PricedRet("ItemOtherCharge", kSalesOrPurchase));
  EXPECT_NE(Body(otherCharge, true).find("<SalesTaxCodeRef><ListID>20-1</ListID></SalesTaxCodeRef>"),
            std::string::npos);
  // The saved form of the other charge names the tax code by its name, although the modify just
  // above sent the ListID. A change to one of the two writers must not be carried over to the
  // other.
  EXPECT_NE(test_support::SavedFormOf(otherCharge).find("<SalesTaxCodeRef><FullName>Tax</FullName>"),
            std::string::npos);

  // One class at one version. Where writes is false, building the modify must raise
  // FeatureNotSupported rather than give a body with fields left out.
  struct Case {
    const char* version;
    const char* number;
    Ref<Record> item;
    bool writes;
  };
  // The rows are built while the session is still at 3.0, so reading the items is not affected by
  // the versions tried in the loop. Together they give the thresholds: the non-inventory modify is
  // refused at 1.1 and written at 2.0, and the other-charge modify is refused at 2.0 and written
  // at 3.0.
  const Case cases[] = {
      {"2.0", "2", nonInventory, true},
      {"1.1", "1.1", nonInventory, false},
      {"2.0", "2", otherCharge, false},
      {"3.0", "3", otherCharge, true},
      {"1.1", "1.1", FromRet<ItemService>(PricedRet("ItemService", kSalesOrPurchase)), false},
      {"1.1", "1.1", FromRet<ItemInventory>(kInventoryRet), false},
  };
  for (const Case& c : cases) {
    // The version is set before the body is built, as the refusal comes from the writer and not
    // from the item. The two shared items therefore answer differently in their two rows.
    SetVersion(c.version, c.number);
    if (c.writes)
      EXPECT_NO_THROW(Body(c.item, true)) << c.item->ClassName() << " " << c.version;
    else
      EXPECT_EQ(ErrorNumberOf([&] { Body(c.item, true); }), errors::FeatureNotSupported.number)
          << c.item->ClassName() << " " << c.version;
  }
}

// Whether a reorder point has been set is kept apart from its value. Zero is a valid reorder
// point, so the value alone could not tell an unset one from a chosen zero.
TEST_F(ItemRecords, TheInventoryItemWritesItsReorderPointOnlyOnceSet) {
  const auto widget = New<ItemInventory>();
  widget->SetName("Widget");
  widget->SetIsActive(false);
  // A new inventory item writes its flag as 0, where the priced items write false. It also writes
  // both descriptions as empty elements, which the priced blocks leave out.
  const std::string add = "<ItemInventoryAddRq requestID = \"1\"><ItemInventoryAdd><Name>Widget</Name><IsActive>0"
                          "</IsActive><SalesDesc></SalesDesc><SalesPrice>0000000.0000</SalesPrice><PurchaseDesc>"
                          "</PurchaseDesc><PurchaseCost>0000000.0000</PurchaseCost>";
  // The expected text is split where the reorder point belongs, so the two comparisons below
  // differ in that one element and in nothing else.
  const std::string tail = "<QuantityOnHand>0000000.0000</QuantityOnHand><TotalValue>0.00</TotalValue>"
                           "</ItemInventoryAdd></ItemInventoryAddRq>";
  EXPECT_EQ(Body(widget, false), add + tail);
  // A default Currency is zero, the same value an untouched item would show. Only the call itself
  // can make the element appear in the next body.
  widget->SetReOrderPoint(Currency());
  EXPECT_EQ(Body(widget, false), add + "<ReorderPoint>0000000.0000</ReorderPoint>" + tail);

  const Ref<ItemInventory> read = FromRet<ItemInventory>(kInventoryRet);
  read->SetProperty("SalesPrice", Variant(Currency::Parse("10")));
  EXPECT_EQ(read->ObjectState(), foObjectStateDirty);
  // In the modify the flag is written as the word false again, and the tax code goes by name. The
  // income account is missing, as its setter is refused on a read item. The quantities are left
  // out too, and so is the reorder point, though the element read gave 5.
  EXPECT_EQ(Body(read, true),
            "<ItemInventoryModRq requestID = \"1\"><ItemInventoryMod><ListID>81-1</ListID><EditSequence>3"
            "</EditSequence><Name>Widget</Name><IsActive>false</IsActive><SalesTaxCodeRef><FullName>Tax</FullName>"
            "</SalesTaxCodeRef><SalesDesc>A widget</SalesDesc><SalesPrice>0000010.0000</SalesPrice><PurchaseDesc>"
            "Widgets</PurchaseDesc><PurchaseCost>0000004.0000</PurchaseCost><COGSAccountRef><FullName>COGS"
            "</FullName></COGSAccountRef><PrefVendorRef><FullName>Acme</FullName></PrefVendorRef>"
            "<AssetAccountRef><FullName>Stock</FullName></AssetAccountRef></ItemInventoryMod></ItemInventoryModRq>");
  EXPECT_EQ(read->QuantityOnSalesOrder(), Currency::FromInteger(2));
  // What the saved form leaves out does not survive it.
  const std::string saved = test_support::SavedFormOf(read);
  EXPECT_EQ(saved.find("TotalValue"), std::string::npos);
  // The element gave 2 on sales orders, and the getter above still answers it. After a save and a
  // read the quantity is zero, because the saved form does not carry it.
  EXPECT_EQ(test_support::ReadSavedForm<ItemInventory>(saved)->QuantityOnSalesOrder(), Currency());
  SetVersion("1.1", "1.1");
  // The value is still in the record, but the getter checks the session's version at the moment of
  // the call. At 1.1 it raises the error instead of answering 2.
  EXPECT_EQ(ErrorNumberOf([&] { read->QuantityOnSalesOrder(); }), errors::FeatureNotSupported.number);
}

TEST_F(ItemRecords, TheSubtotalModifiesOnlyADescription) {
  const Ref<ItemSubtotal> sub = FromRet<ItemSubtotal>(kSubtotalRet);
  // An empty text given to a read subtotal leaves it Clean. The modify then holds no more than the
  // ListID and the EditSequence that such a request begins with.
  sub->SetProperty("Description", Variant(""));
  EXPECT_EQ(sub->ObjectState(), foObjectStateClean);
  EXPECT_EQ(Body(sub, true), "<ItemSubtotalModRq requestID = \"1\"><ItemSubtotalMod><ListID>82-1</ListID>"
                             "<EditSequence>1</EditSequence></ItemSubtotalMod></ItemSubtotalModRq>");
  const auto fresh = New<ItemSubtotal>();
  fresh->SetName("Sub");
  // The add differs from the modify here: it writes the description even when it is empty, and the
  // flag as 1.
  EXPECT_EQ(Body(fresh, false), "<ItemSubtotalAddRq requestID = \"1\"><ItemSubtotalAdd><Name>Sub</Name><IsActive>1"
                                "</IsActive><ItemDesc></ItemDesc></ItemSubtotalAdd></ItemSubtotalAddRq>");
}

// ---- State ----

TEST_F(ItemRecords, ABlockChangeMakesALoadedItemDirtyThroughItsBlock) {
  // A priced item has its own state and that of its block, and its ObjectState combines the two.
  // Here only the block is touched, so the item's own part stays Clean throughout.
  const Ref<ItemNonInventory> item = FromRet<ItemNonInventory>(PricedRet("ItemNonInventory", kSalesOrPurchase));
  EXPECT_EQ(item->ObjectState(), foObjectStateClean);
  automation::PutProperty(*item->SalesOrPurchase(), "Description", Variant("Changed"));
  EXPECT_EQ(item->ObjectState(), foObjectStateDirty);
  // Asked through pmItem, the same object answers without its block. Code that decides whether
  // there is something to send must therefore not rely on this call; RequestAtCommit on the next
  // line does count the block.
  EXPECT_EQ(Ref<pmItem>(item)->ObjectState(), foObjectStateClean);
  EXPECT_EQ(item->RequestAtCommit(), Record::CommitRequest::Modify);
  EXPECT_TRUE(item->Validate());
  // The account is add-only: refused on a read block, which keeps it.
  EXPECT_EQ(ErrorNumberOf([&] { automation::PutProperty(*item->SalesOrPurchase(), "Account", Variant("X")); }),
            errors::FieldCannotBeModified.number);
  // The refusal comes before the value is stored, so the account read from the element is still
  // there.
  EXPECT_EQ(item->SalesOrPurchase()->Account(), "Services");
  // A modify of the block sends the price that was not changed, 0000045.0000, along with the new
  // description. The account is left out, in line with the refusal above.
  EXPECT_TRUE(Body(item, true).ends_with("<SalesOrPurchaseMod><Desc>Changed</Desc><Price>0000045.0000</Price>"
                                         "</SalesOrPurchaseMod></ItemNonInventoryMod></ItemNonInventoryModRq>"));
}

TEST_F(ItemRecords, TheBlockSwitchAlwaysInstallsAnEmptyBlock) {
  const auto item = New<ItemOtherCharge>();
  automation::PutProperty(*item->SalesOrPurchase(), "Description", Variant("Gone"));
  // The item already has the one-sided block, yet setting the same value again replaces it and the
  // description is lost. A caller has to choose the block first and fill it afterwards.
  item->SetHasSalesAndPurchase(false);
  EXPECT_EQ(item->SalesOrPurchase()->Description(), "");
  item->SetHasSalesAndPurchase(true);
  // An item holds one block at a time. After the switch the getter of the other block answers
  // null, so code must check HasSalesAndPurchase or the pointer before it reaches into a block.
  EXPECT_EQ(item->SalesOrPurchase(), nullptr);
  EXPECT_EQ(item->SalesAndPurchase()->ObjectState(), foObjectStateNew);
  const Ref<ItemOtherCharge> read = FromRet<ItemOtherCharge>(PricedRet("ItemOtherCharge", kSalesAndPurchase));
  // The switch is open to new items only. On a read item it raises an error and the block that was
  // read stays in place, as a modify cannot change the kind of pricing.
  EXPECT_EQ(ErrorNumberOf([&] { read->SetHasSalesAndPurchase(false); }), errors::FieldCannotBeModified.number);
  EXPECT_TRUE(read->HasSalesAndPurchase());
}

// A read that fails leaves a loaded other-charge item loaded, so that the
// next commit cannot add it a second time.
TEST_F(ItemRecords, AFailedReadLeavesALoadedOtherChargeItemLoaded) {
  const Ref<ItemOtherCharge> item = FromRet<ItemOtherCharge>(PricedRet("ItemOtherCharge", kSalesOrPurchase));
  xmldom::Document broken = xmldom::Document::New();
  // The text is well-formed, so loading it succeeds and the failure comes from the record's own
  // reading of the flag, whose text is no boolean. The element also holds the other kind of block
  // than the item has.
  ASSERT_TRUE(broken.LoadXml("<ItemOtherChargeRet>" + kSalesAndPurchase +
                             "<IsActive>perhaps</IsActive></ItemOtherChargeRet>"));
  EXPECT_EQ(ErrorNumberOf([&] { item->ParseRet(broken.DocumentElement()); }), automation::errors::TypeMismatch);
  EXPECT_EQ(item->StoredState(), foObjectStateClean);
  // What matters is that it is not an add. Which of the other answers comes back is left open,
  // because the request also depends on the block.
  EXPECT_NE(item->RequestAtCommit(), Record::CommitRequest::Add);
}

TEST_F(ItemRecords, SettersFollowTheirClassRules) {
  // One setter call on one item. The rules depend on the class, the property, the session's
  // version and whether the item was read or is new, so a row names the version as well as the
  // value.
  struct Case {
    const char* what;
    Ref<Record> item;
    const char* property;
    Variant value;
    const char* version;
    const char* number;
    int32_t refusal;  // 0 when taken
    // This is compared with StoredState, the item's own state without its block.
    foEnumObjectState after;
  };
  // Each call reads a new item, so a change made by one row cannot be seen by the next.
  const auto service = [] { return FromRet<ItemService>(PricedRet("ItemService", kSalesOrPurchase)); };
  const auto nonInventory = [] { return FromRet<ItemNonInventory>(PricedRet("ItemNonInventory", kSalesOrPurchase)); };
  const auto otherCharge = [] { return FromRet<ItemOtherCharge>(PricedRet("ItemOtherCharge", kSalesOrPurchase)); };
  const auto inventory = [] { return FromRet<ItemInventory>(kInventoryRet); };
  const int32_t cannot = errors::FieldCannotBeModified.number;
  const int32_t unsupported = errors::FeatureNotSupported.number;
  // A refused row must leave the item Clean, or a commit would send a modify for a change that was
  // not made. Among the accepted rows, the service tax code is the one that does not make its item
  // Dirty. The inventory flag is set to true because that item was read as inactive.
  const Case cases[] = {
      {"service tax code: no rule", service(), "SalesTaxCode", Variant("Out"), "3.0", "3", 0, foObjectStateClean},
      {"non-inventory flag at 2.0", nonInventory(), "IsActive", Variant(false), "2.0", "2", 0, foObjectStateDirty},
      {"non-inventory code at 1.1", nonInventory(), "SalesTaxCode", Variant("Out"), "1.1", "1.1", unsupported,
       foObjectStateClean},
      {"other charge flag", otherCharge(), "IsActive", Variant(false), "3.0", "3", cannot, foObjectStateClean},
      {"other charge code", otherCharge(), "SalesTaxCode", Variant("Out"), "3.0", "3", cannot, foObjectStateClean},
      {"inventory income account", inventory(), "IncomeAccount", Variant("X"), "3.0", "3", cannot,
       foObjectStateClean},
      {"inventory vendor", inventory(), "Vendor", Variant("Other"), "1.1", "1.1", 0, foObjectStateDirty},
      {"inventory flag", inventory(), "IsActive", Variant(true), "3.0", "3", 0, foObjectStateDirty},
  };
  for (const Case& c : cases) {
    SetVersion(c.version, c.number);
    // ErrorNumberOf gives 0 when the call raises nothing, so accepted and refused rows share this
    // one comparison.
    EXPECT_EQ(ErrorNumberOf([&] { c.item->SetProperty(c.property, c.value); }), c.refusal) << c.what;
    EXPECT_EQ(c.item->StoredState(), c.after) << c.what;
  }
  // A New item takes every one of them and stays New.
  const auto fresh = New<ItemOtherCharge>();
  // The same two properties were refused on the read other charge in the table above. The refusals
  // therefore protect items that the company file already holds, and not the fields as such.
  fresh->SetProperty("IsActive", Variant(false));
  fresh->SetProperty("SalesTaxCode", Variant("Tax"));
  EXPECT_EQ(fresh->ObjectState(), foObjectStateNew);
}

// A setter naming another record drops the ListID the reference held, so
// that the modify sends the new name rather than the record named before.
TEST_F(ItemRecords, ARenamedReferenceSendsTheNewName) {
  const Ref<ItemService> item = FromRet<ItemService>(PricedRet("ItemService", kSalesAndPurchase));
  // Both setters are first given the name that is already held. Nothing is renamed, so the ListIDs
  // 20-1 and 30-1 stay and the first body still sends them.
  item->SetProperty("SalesTaxCode", Variant("Tax"));
  automation::PutProperty(*item->SalesAndPurchase(), "Vendor", Variant("Acme"));
  std::string body = Body(item, true);
  EXPECT_NE(body.find("<SalesTaxCodeRef><ListID>20-1</ListID></SalesTaxCodeRef>"), std::string::npos) << body;
  EXPECT_NE(body.find("<PrefVendorRef><ListID>30-1</ListID></PrefVendorRef>"), std::string::npos) << body;
  // Now the names differ from those held. If the old ListID were kept, the body would send 20-1
  // and name Tax again, whatever the new name says.
  item->SetProperty("SalesTaxCode", Variant("Out"));
  automation::PutProperty(*item->SalesAndPurchase(), "Vendor", Variant("Bolt"));
  body = Body(item, true);
  EXPECT_NE(body.find("<SalesTaxCodeRef><FullName>Out</FullName></SalesTaxCodeRef>"), std::string::npos) << body;
  EXPECT_NE(body.find("<PrefVendorRef><FullName>Bolt</FullName></PrefVendorRef>"), std::string::npos) << body;
}

// ---- Answers and validation ----

TEST_F(ItemRecords, AnswerPmItemFromTheirBlockOrFields) {
  // With the one-sided block, the sales and the purchase getters of pmItem answer from the same
  // fields. The one description is given twice, and the price of 45 is also the purchase cost.
  const Ref<pmItem> orBlock = FromRet<ItemOtherCharge>(PricedRet("ItemOtherCharge", kSalesOrPurchase));
  EXPECT_EQ(orBlock->SalesDescription(), "Hourly labor");
  EXPECT_EQ(orBlock->PurchaseDescription(), "Hourly labor");
  EXPECT_EQ(orBlock->PurchaseCost(), Currency::FromInteger(45));
  EXPECT_FALSE(orBlock->HasSalesAndPurchase());
  EXPECT_EQ(orBlock->SalesTaxCode(), "Tax");
  EXPECT_EQ(orBlock->ItemType(), fwItemOtherCharge);
  const Ref<pmItem> andBlock = FromRet<ItemService>(PricedRet("ItemService", kSalesAndPurchase));
  // With the two-sided block each getter takes its own side, 12.50 for selling and 7.25 for
  // buying.
  EXPECT_EQ(andBlock->SalesCost(), Currency::Parse("12.5"));
  EXPECT_EQ(andBlock->PurchaseCost(), Currency::Parse("7.25"));
  EXPECT_FALSE(andBlock->ContainsExpenseAccount());
  EXPECT_EQ(andBlock->FullName(), "Work:Labor");
  const Ref<pmItem> inventory = FromRet<ItemInventory>(kInventoryRet);
  // The inventory item answers true although it has no block object, because it keeps sales and
  // purchase values side by side in its own fields. A true answer here does not mean that there is
  // a block to fetch.
  EXPECT_TRUE(inventory->HasSalesAndPurchase());
  EXPECT_EQ(inventory->SalesCost(), Currency::Parse("9.99"));
  EXPECT_EQ(Ref<pmItem>(New<ItemSubtotal>())->ItemType(), fwItemSubtotal);
}

TEST_F(ItemRecords, TakeTheEditionTaxCodesOnlyWhenMadeOutsideTheUS) {
  EXPECT_EQ(FromRet<ItemService>(PricedRet("ItemService", kSalesOrPurchase))->TaxCodeForSaleRef(), "");
  // The flag has to be set before the item is made. The element read is the same as in the line
  // above, where the item was made without the flag and answers an empty reference.
  Session().nonUSEdition = true;
  const Ref<ItemNonInventory> item = FromRet<ItemNonInventory>(PricedRet("ItemNonInventory", kSalesOrPurchase));
  EXPECT_EQ(item->TaxCodeForSaleRef(), "S");
  EXPECT_EQ(item->TaxCodeForPurchaseRef(), "P");
  // Even an item that took the two codes leaves them out of its saved form.
  EXPECT_EQ(test_support::SavedFormOf(item).find("TaxCodeFor"), std::string::npos);
}

// The limit is tested on both sides: 31 characters pass and 32 do not. The setter takes any of
// these names without complaint, and it is Validate that refuses them and enters the error.
TEST_F(ItemRecords, TheSubtotalEntersItsOwnNameErrors) {
  struct Case {
    std::string name;
    const char* description;  // null when it passes
  };
  const Case cases[] = {{"", "Name must be entered"}, {std::string(32, 's'), "Name length cannot exceed 31"},
                        {std::string(31, 's'), nullptr}};
  for (const Case& c : cases) {
    const auto sub = New<ItemSubtotal>();
    sub->SetName(c.name);
    EXPECT_EQ(sub->Validate(), c.description == nullptr) << c.name;
    if (!c.description) continue;
    // The entry is fetched by the text 0, as a key, and not by its position. Its number is 0 as
    // well, so the field and the description are what tell the two name errors apart.
    const Ref<pmError> error = sub->Errors()->Item(Variant("0"));
    EXPECT_EQ(error->Number(), 0);
    EXPECT_EQ(error->Field(), "Name");
    EXPECT_EQ(error->Description(), c.description);
  }
}

}  // namespace
}  // namespace pellamor
