// The item list against the simulated product holding the sample company:
// the company's master in Lists and behind the global object, one query
// over every kind read into the right classes, new and changed items of
// every kind committed, validation that resolves accounts, vendors and tax
// codes, a rename of a reference that reaches the product, custom fields
// saved only for the items stored, delete by kind, and save files.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "pellamor/base/Company.h"
#include "pellamor/base/Lists.h"
#include "pellamor/base/pmListObjectRef.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/extensions/CustomFieldDefinitions.h"
#include "pellamor/extensions/CustomFieldValues.h"
#include "pellamor/lists/Items.h"
#include "pellamor/session/PellamorGlobals.h"
#include "platform/fenwold/SampleCompany.h"
#include "tests/pellamor/base/RecordTableChecks.h"
#include "tests/pellamor/session/ConnectionTestSupport.h"
#include "tests/support/ComErrors.h"

namespace pellamor {
namespace {

using automation::Currency;
using automation::New;
using automation::Ref;
using automation::Variant;
using testing::ElementsAre;

// Fixture for the item tests. SetUp runs before each test and writes the sample company anew, so
// the fixed counts below (14 items at the start) don't depend on what another test stored. Tests
// work on the company's own collection through Master(), and use a fresh New<Items>() when they
// need to see what the product holds rather than what is still in memory.
class ItemsAgainstProduct : public test_support::ConnectionTest {
protected:
  // The order matters: the company file has to be written before Connect opens the session on it,
  // and the session's error mode is set once the connection is made.
  void SetUp() override {
    fenwold::WriteSampleCompany(CompanyFile(), {.customers = 3, .employees = 2});
    connection->Connect("", "Item tests", fwOpenModeDontCare);
    // With error mode off, Commit returns the number of items that failed and leaves the reasons
    // in the Errors collections. With it on, the same failure is thrown, as
    // ATakenNameIsRefusedAndTheOthersAreStored shows. Some refusals are raised in either mode.
    Session().errorMode = false;
  }

  // Returns the collection that belongs to the connected company. It may hold new or changed items
  // that have not been committed, which is why stored values are checked through a separate
  // New<Items>().
  Ref<Items> Master() const { return connection->Company()->Collection(CompanyCollection::Items).As<Items>(); }

  // Lists the field names of a record's errors in the order they were reported. The tests compare
  // the result with ElementsAre, so they pin the order in which validation checks the fields as
  // well as the set of failures.
  static std::vector<std::string> Fields(const Record& record) {
    std::vector<std::string> fields;
    // Errors are numbered from 1, so the loop includes Count() itself; a record without errors
    // gives an empty vector.
    for (int32_t at = 1; at <= record.Errors()->Count(); ++at)
      fields.push_back(record.Errors()->Item(Variant(at))->Field());
    return fields;
  }
};

TEST_F(ItemsAgainstProduct, TheMasterStandsInListsAndBehindTheGlobalObject) {
  const Ref<Items> items = Master();
  EXPECT_TRUE(items->IsMaster());
  const Ref<pmList> registered = connection->Company()->Lists()->Item(Variant("Item"));
  // Both sides are taken as pmList before the pointers are compared, so this checks for the very
  // same object and not for an equal copy.
  EXPECT_EQ(registered.get(), items.As<pmList>().get());
  EXPECT_EQ(registered->ListType(), foListItems);
  // PellamorGlobals is newly created here and is given no company, yet its Items answers with the
  // object the connection's company holds.
  EXPECT_EQ(automation::Invoke(New<PellamorGlobals>(), "Items").ToObject().get(), items.get());
  // A full name the product does not hold gives a null reference, not an error. Later tests rely
  // on this to show that a deleted item is gone.
  EXPECT_EQ(registered->GetByFullName("Nothing of the kind"), nullptr);
}

TEST_F(ItemsAgainstProduct, OneQueryReadsEveryKindIntoItsClass) {
  const Ref<Items> items = Master();
  // The sample company has 14 items, and the list below names each one. Tests that add items count
  // from this figure.
  EXPECT_EQ(items->GetAll(), 14);
  // The product answers in the order of full names.
  EXPECT_THAT(test_support::KeysOf(*items), ElementsAre("Check Payment", "Consulting", "Consulting:Installation", "County Tax",
                                        "Delivery", "Delivery Van", "Loyalty Discount", "Office Starter Kit",
                                        "Paper Box",
                                        "Paper Ream", "Printer Toner", "State and County", "State Tax", "Subtotal"));
  // The key is given in lower case while the stored name is "Consulting:Installation", so lookup
  // by key ignores case. As<ItemService> yields null for an object of another class, so the
  // assertion below checks the class as well as the presence.
  const Ref<ItemService> installation = items->Item(Variant("consulting:installation")).As<ItemService>();
  ASSERT_NE(installation, nullptr);
  EXPECT_EQ(installation->Sublevel(), 1);
  EXPECT_EQ(installation->SalesAndPurchase()->ExpenseAccount(), "Office Supplies");
  // Consulting has one child, the Installation item read by the same query; its key carries the
  // parent's name before the colon.
  EXPECT_EQ(items->Item(Variant("Consulting"))->Children()->Count(), 1);
  const Ref<ItemInventory> ream = items->Item(Variant("Paper Ream")).As<ItemInventory>();
  // The 240 it opened with, what the sample's checks bought and its receipt
  // received, less what its sales took out, with what its credits brought back.
  EXPECT_EQ(ream->QuantityOnHand(), Currency::FromInteger(226));
  EXPECT_EQ(ream->AssetAccount(), "Inventory Asset");
  const Ref<pmItem> delivery = items->Item(Variant("Delivery")).As<pmItem>();
  // The 5 in the next check is a percentage and not an amount of money. Read through the common
  // pmItem interface, SalesCost makes sense only together with this flag.
  EXPECT_TRUE(delivery->SalesCostIsPercent());
  EXPECT_EQ(delivery->SalesCost(), Currency::FromInteger(5));
  EXPECT_TRUE(items->Item(Variant("Printer Toner")).As<pmItem>()->ContainsExpenseAccount());
  EXPECT_EQ(items->Item(Variant("Subtotal")).As<ItemSubtotal>()->Description(), "Subtotal of the lines above");

  // The two services are Consulting and Consulting:Installation; the kind filter takes in subitems
  // too.
  EXPECT_EQ(items->GetAll({.ItemType = fwItemService}), 2);
  // Four sample names start with P or hold items beginning with it at the top level only in part:
  // Paper Box, Paper Ream and Printer Toner match the letter, but Paper Ream alone is an inventory
  // item, so name and kind are both applied.
  EXPECT_EQ(items->GetByNameMatch("P", fwMatchStartsWith, {.ItemType = fwItemInventory}), 1);
  // Position 1 was Check Payment after the full query and would be Consulting after the service
  // query. Finding an inventory item there shows that a query replaces the contents of the
  // collection instead of adding to them.
  EXPECT_EQ(items->Item(Variant(1))->ItemType(), fwItemInventory);
}

TEST_F(ItemsAgainstProduct, NewAndChangedItemsOfEveryKindAreCommittedInOneRequest) {
  const Ref<Items> items = Master();
  // The changes below look items up by name in the collection, so the sample items have to be
  // loaded first.
  items->GetAll();
  // Changes on loaded items, through their blocks and their own setters.
  automation::PutProperty(*items->Item(Variant("Consulting")).As<PricedItem>()->SalesOrPurchase(), "Amount",
                          Variant(Currency::FromInteger(110)));
  automation::PutProperty(*items->Item(Variant("Delivery")).As<PricedItem>()->SalesOrPurchase(), "Description",
                          Variant("Delivery, per order"));
  // IsActive is changed by the item's own setter, whereas the two changes above go through the
  // item's price block. Both routes must mark the item for the commit.
  items->Item(Variant("Printer Toner"))->SetProperty("IsActive", Variant(false));
  items->Item(Variant("Paper Ream"))->SetProperty("SalesPrice", Variant(Currency::Parse("6.95")));
  // New items of every kind here.
  const Ref<ItemService> design = items->AddServiceWithSalesOrPurchase({.Name = "Design",
                                                                        .Parent = "Consulting",
                                                                        .Description = "Design work",
                                                                        .Amount = Currency::FromInteger(80),
                                                                        .Account = "Sales:Retail",
                                                                        .SalesTaxCode = "Non"});
  // The named arguments cover both sides of an inventory item: the cost of goods and asset
  // accounts for the purchase, the income account for the sale. ReOrderPoint is read back at the
  // end to show that it went out with the add.
  items->AddInventory({.Name = "Pens",
                       .IncomeAccount = "Sales",
                       .COGSAccount = "Cost of Goods Sold",
                       .AssetAccount = "Inventory Asset",
                       .PurchaseCost = Currency::Parse("0.40"),
                       .PurchaseDescription = "Pens",
                       .SalesPrice = Currency::Parse("1.20"),
                       .SalesDescription = "Ballpoint pens",
                       .ReOrderPoint = Currency::FromInteger(100),
                       .SalesTaxCode = "Tax"});
  items->AddNonInventoryWithSalesAndPurchase({.Name = "Binders",
                                              .SalesTaxCode = "Tax",
                                              .ExpenseAccount = "Office Supplies",
                                              .IncomeAccount = "Sales",
                                              .PurchaseCost = Currency::FromInteger(2),
                                              .PurchaseDescription = "Binders",
                                              .SalesPrice = Currency::FromInteger(4),
                                              .SalesDescription = "Ring binders"});
  items->AddOtherChargeWithSalesOrPurchase({.Name = "Rush",
                                            .Description = "Rush fee",
                                            .Amount = Currency::FromInteger(10),
                                            .AmountIsPercent = true,
                                            .Account = "Sales"});
  // A subtotal takes just a name and a description here, no account or price.
  items->AddSubTotal({.Name = "Total", .Description = "Total so far"});

  // The processor keeps every request since the session began, including the query of GetAll.
  // Remembering the size here lets the count below start at the first request that Commit causes.
  const size_t before = SessionProcessor()->Requests().size();
  EXPECT_EQ(items->Commit(), 0);
  // Validation looks references up; the adds and modifies go in one request.
  const std::vector<std::string> requests = SessionProcessor()->Requests();
  // This counts requests, not elements: one request with five adds and four modifies counts once.
  // Lookups made by validation contain neither text and are passed over, so they may come in any
  // number.
  const auto commits = std::count_if(requests.begin() + static_cast<std::ptrdiff_t>(before), requests.end(),
                                     [](const std::string& request) {
                                       return request.find("AddRq requestID") != std::string::npos ||
                                              request.find("ModRq requestID") != std::string::npos;
                                     });
  EXPECT_EQ(commits, 1);
  for (const Ref<Record>& item : *items) {
    // Both the changed and the new items must end Clean, or the next commit would send them again.
    // The ListID checked below is how a new item shows that the product has stored it.
    EXPECT_EQ(item->ObjectState(), foObjectStateClean) << item->CollectionKey();
    EXPECT_FALSE(item->ListID().empty()) << item->CollectionKey();
  }
  // Design was added under Consulting, a top-level item, so it stands one level down.
  EXPECT_EQ(design->Sublevel(), 1);

  // Another collection reads what the product stored.
  const Ref<Items> other = New<Items>();
  // The 14 sample items plus Design, Pens, Binders, Rush and Total make 19. Printer Toner, made
  // inactive above, is still among them.
  EXPECT_EQ(other->GetAll(), 19);
  EXPECT_EQ(other->Item(Variant("Consulting")).As<ItemService>()->SalesOrPurchase()->Amount(),
            Currency::FromInteger(110));
  // Only the amount of Consulting was changed. Its account must come back as it was, so a modify
  // of one value in the block does not lose the others.
  EXPECT_EQ(other->Item(Variant("Consulting")).As<ItemService>()->SalesOrPurchase()->Account(), "Sales:Retail");
  EXPECT_EQ(other->Item(Variant("Delivery")).As<ItemOtherCharge>()->SalesOrPurchase()->Description(),
            "Delivery, per order");
  EXPECT_FALSE(other->Item(Variant("Printer Toner")).As<ItemNonInventory>()->IsActive());
  EXPECT_EQ(other->Item(Variant("Paper Ream")).As<ItemInventory>()->SalesPrice(), Currency::Parse("6.95"));
  EXPECT_EQ(other->Item(Variant("Pens")).As<ItemInventory>()->ReOrderPoint(), Currency::FromInteger(100));
  EXPECT_EQ(other->Item(Variant("Binders")).As<ItemNonInventory>()->SalesAndPurchase()->PurchaseCost(),
            Currency::FromInteger(2));
  EXPECT_TRUE(other->Item(Variant("Rush")).As<ItemOtherCharge>()->SalesOrPurchase()->AmountIsPercent());
  EXPECT_EQ(other->Item(Variant("Total")).As<ItemSubtotal>()->Description(), "Total so far");
  // The new service is found under its full name, parent and colon first, although it was added as
  // plain "Design".
  EXPECT_NE(other->Item(Variant("Consulting:Design")), nullptr);
}

TEST_F(ItemsAgainstProduct, ATakenNameIsRefusedAndTheOthersAreStored) {
  const Ref<Items> items = Master();
  // The sample company already has an item named Subtotal, so this add must fail; the one below it
  // is in the same commit and must not be held back.
  const Ref<ItemSubtotal> taken = items->AddSubTotal({.Name = "Subtotal"});
  const Ref<ItemSubtotal> fresh = items->AddSubTotal({.Name = "Grand total"});
  // The return value is the number of items that failed: one of the two here.
  EXPECT_EQ(items->Commit(), 1);
  // The refused item stays New, so it remains pending. The last commit of this test depends on
  // that: it finds the same item again, fails again and, with error mode on, throws.
  EXPECT_EQ(taken->ObjectState(), foObjectStateNew);
  EXPECT_EQ(taken->Errors()->Item(Variant(1))->Number(), errors::NameExists.number);
  EXPECT_EQ(fresh->ObjectState(), foObjectStateClean);
  // A failure is reported at two levels: the item's own error says why (NameExists), while the
  // collection's says only that the commit failed.
  EXPECT_EQ(items->Errors()->Item(Variant(1))->Number(), errors::CommitFailed.number);
  Session().errorMode = true;
  EXPECT_THROW(items->Commit(), automation::ComError);
}

TEST_F(ItemsAgainstProduct, ValidationResolvesAccountsVendorsAndTaxCodes) {
  const Ref<Items> items = Master();
  // Four of the references are wrong in different ways. Paper Ream exists but is an inventory item
  // and cannot be the parent of a service, hence the type mismatch; the tax code, expense account
  // and vendor do not exist at all. IncomeAccount names a real account and so does not appear
  // among the errors.
  const Ref<ItemService> unknown = items->AddServiceWithSalesAndPurchase({.Name = "Unknown",
                                                                          .Parent = "Paper Ream",
                                                                          .SalesTaxCode = "Nowhere",
                                                                          .ExpenseAccount = "No expense",
                                                                          .IncomeAccount = "Sales",
                                                                          .Vendor = "No vendor"});
  EXPECT_FALSE(unknown->Validate());
  EXPECT_THAT(Fields(*unknown), ElementsAre("Parent", "SalesTaxCode", "ExpenseAccount", "Vendor"));
  EXPECT_EQ(unknown->Errors()->Item(Variant(1))->Number(), errors::ParentItemTypeMismatch.number);
  // No parent and no vendor are given: references left out are not reported, unlike names that
  // cannot be found.
  const Ref<ItemService> valid = items->AddServiceWithSalesOrPurchase(
      {.Name = "Valid", .Description = "", .Account = "Sales", .SalesTaxCode = "Tax"});
  EXPECT_TRUE(valid->Validate());
  const Ref<ItemInventory> noAccounts = items->AddInventory({.Name = "No accounts", .Parent = "Nowhere"});
  EXPECT_FALSE(noAccounts->Validate());
  // An inventory item needs its three accounts, and each one missing is an error. The income
  // account is reported as "Income", not by the argument's name, and the parent comes last here
  // although it came first for the service above.
  EXPECT_THAT(Fields(*noAccounts), ElementsAre("COGSAccount", "Income", "AssetAccount", "Parent"));
}

// A reference given another name sends that name: the product applies it.
TEST_F(ItemsAgainstProduct, ARenamedReferenceReachesTheProduct) {
  const Ref<Items> items = Master();
  items->GetAll();
  const Ref<ItemInventory> ream = items->Item(Variant("Paper Ream")).As<ItemInventory>();
  ream->SetProperty("SalesTaxCode", Variant("Non"));
  // An empty name clears the reference. The commit below accepts it, so it is not looked up as a
  // vendor without a name.
  ream->SetProperty("Vendor", Variant(""));
  const Ref<ItemService> installation = items->Item(Variant("Consulting:Installation")).As<ItemService>();
  automation::PutProperty(*installation->SalesAndPurchase(), "Vendor", Variant("Nowhere Ltd"));
  // Given an item, Commit sends that item alone. The result is 0 although Installation is already
  // waiting with a vendor the product will refuse.
  EXPECT_EQ(items->Commit(Ref<automation::Object>(ream)), 0);
  EXPECT_EQ(ream->SalesTaxCode(), "Non");
  EXPECT_EQ(New<Items>()->GetByFullName("Paper Ream").As<ItemInventory>()->SalesTaxCode(), "Non");
  // A loaded item passes validation whatever its block holds: the new name is
  // sent, not the ListID of the vendor named before, and the product refuses it.
  EXPECT_EQ(items->Commit(Ref<automation::Object>(installation)), 1);
  EXPECT_NE(SessionProcessor()->Requests().back().find("<PrefVendorRef><FullName>Nowhere Ltd</FullName>"),
            std::string::npos);
  // The error number tells who objected: ProductRefused comes from the answer to the request,
  // where a failed validation would have carried an error of its own and sent no modify.
  EXPECT_EQ(installation->Errors()->Item(Variant(1))->Number(), errors::ProductRefused.number);
}

TEST_F(ItemsAgainstProduct, CustomFieldsOfItemsAreNamedSavedAndRead) {
  const auto definitions = connection->Company()->CustomFields().As<DataExtensionDefinitions>();
  definitions->Add("Shelf", fwDataExtTypeSTR255TYPE)->AssignedTos()->Add(foObjectTypeItem);
  // The definition has to be stored and assigned to items before the names are read and before an
  // item can be given a value for it.
  ASSERT_EQ(definitions->Commit(), 0);
  const Ref<Items> items = Master();
  const automation::BoundedArray<std::string> names = items->CustomFieldNames();
  EXPECT_EQ(names(1), "Shelf");
  // The array has ten slots whatever is defined; those past the defined fields hold empty strings.
  EXPECT_EQ(names(10), "");

  const Ref<ItemService> service =
      items->AddServiceWithSalesOrPurchase({.Name = "Shelved", .Description = "", .Account = "Sales"});
  // The value is set while the item is still New and has no ListID. The single commit below covers
  // both the item and its custom field.
  service->CustomFields().As<DataExtensions>()->Item(Variant("Shelf"))->SetValue(Variant("A3"));
  EXPECT_EQ(items->Commit(), 0);

  const Ref<Items> read = New<Items>();
  // This is set before the query, because it decides whether custom fields are asked for along
  // with the items.
  read->SetIncludeDataExtensions(true);
  const Ref<ItemService> again = read->GetByFullName("Shelved").As<ItemService>();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->CustomFields().As<DataExtensions>()->Item(Variant("Shelf"))->Value().ToString(), "A3");
}

// The kinds the product only adds: added, committed, read back, refused a
// modify and deleted by their kind.
TEST_F(ItemsAgainstProduct, DiscountAndPaymentItemsAreAddedReadAndDeleted) {
  const Ref<Items> items = Master();
  const Ref<ItemDiscount> discount = items->AddDiscount({.Name = "Spring",
                                                         .Parent = "Loyalty Discount",
                                                         .Account = "Sales",
                                                         .Description = "Spring offer",
                                                         .Amount = Currency::Parse("12.5"),
                                                         .AmountIsPercent = false,
                                                         .SalesTaxCode = "Tax"});
  const Ref<ItemPayment> payment = items->AddPayment({.Name = "Card",
                                                      .Description = "By card",
                                                      .PaymentMethod = "Credit Card",
                                                      .DepositToAccount = "Undeposited Funds"});
  // The level is already known before the commit, from the parent named in the add.
  EXPECT_EQ(discount->Sublevel(), 1);
  EXPECT_EQ(items->Commit(), 0);
  EXPECT_EQ(discount->ObjectState(), foObjectStateClean);
  EXPECT_EQ(payment->ObjectState(), foObjectStateClean);

  const Ref<Items> other = New<Items>();
  // The sample's Loyalty Discount and the new Spring, which is a subitem of it.
  EXPECT_EQ(other->GetAll({.ItemType = fwItemDiscount}), 2);
  const Ref<ItemDiscount> spring = other->Item(Variant("Loyalty Discount:Spring")).As<ItemDiscount>();
  ASSERT_NE(spring, nullptr);
  EXPECT_EQ(spring->Amount(), Currency::Parse("12.5"));
  // The flag was passed as false, so 12.5 is an amount. It has to survive the round trip, or the
  // same number would be read as a percentage.
  EXPECT_FALSE(spring->AmountIsPercent());
  EXPECT_EQ(spring->Account(), "Sales");
  EXPECT_EQ(spring->SalesTaxCode(), "Tax");
  EXPECT_EQ(other->Item(Variant("Loyalty Discount")).As<pmItem>()->SalesCost(), Currency::FromInteger(10));
  // The collection was just loaded with discounts only, so this lookup cannot be met from memory
  // and has to ask the product.
  const Ref<ItemPayment> card = other->GetByFullName("Card").As<ItemPayment>();
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->DepositToAccount(), "Undeposited Funds");
  EXPECT_EQ(card->PaymentMethod(), "Credit Card");
  EXPECT_EQ(card->Description(), "By card");

  // A payment forced Dirty cannot be sent: the commit raises its refusal.
  Ref<pmItem>(payment)->SetObjectState(foObjectStateDirty);
  // Error mode is still off here, yet the commit throws instead of returning a count: a modify
  // that cannot be built for this kind is raised in either mode.
  EXPECT_EQ(test_support::ErrorNumberOf([&] { items->Commit(); }), errors::XMLModifyNotSupported.number);

  // Delete takes the ListID together with the kind, since the product needs both to find the item.
  EXPECT_EQ(other->Delete(card->ListID(), fwItemPayment), 0);
  EXPECT_EQ(other->Delete(spring->ListID(), fwItemDiscount), 0);
  // The sample's Check Payment is the one left.
  EXPECT_EQ(New<Items>()->GetAll({.ItemType = fwItemPayment}), 1);
  EXPECT_EQ(New<Items>()->GetByFullName("Loyalty Discount:Spring"), nullptr);
}

TEST_F(ItemsAgainstProduct, DiscountAndPaymentItemsValidateTheirReferences) {
  const Ref<Items> items = Master();
  const Ref<ItemDiscount> discount = items->AddDiscount(
      {.Name = "Off", .Parent = "Check Payment", .Account = "No account", .SalesTaxCode = "Nowhere"});
  EXPECT_FALSE(discount->Validate());
  // Check Payment is a payment item and cannot be the parent of a discount. The tax code is
  // reported as "ItemDiscount.SalesTaxCode", with the class in front, unlike the plain
  // "SalesTaxCode" of a service.
  EXPECT_THAT(Fields(*discount), ElementsAre("Parent", "ItemDiscount.SalesTaxCode", "Account"));
  EXPECT_EQ(discount->Errors()->Item(Variant(1))->Number(), errors::ParentItemTypeMismatch.number);
  const Ref<ItemPayment> payment =
      items->AddPayment({.Name = "Wire", .PaymentMethod = "Carrier pigeon", .DepositToAccount = "No account"});
  EXPECT_FALSE(payment->Validate());
  EXPECT_THAT(Fields(*payment), ElementsAre("DepositToAccount", "PaymentMethod"));
  // Errors follow the order of the fields above, so the second one belongs to the payment method.
  EXPECT_EQ(payment->Errors()->Item(Variant(2))->Number(), errors::InvalidPaymentMethod.number);
  // No payment method is given and the item is still valid: the method is checked when it is
  // named, not required. The discount below shows the same for the tax code.
  EXPECT_TRUE(items->AddPayment({.Name = "Cash in hand", .DepositToAccount = "Undeposited Funds"})->Validate());
  EXPECT_TRUE(items->AddDiscount({.Name = "Fixed", .Parent = "Loyalty Discount", .Account = "Sales"})->Validate());
}

// A rate with three decimals survives an add and a modify of the description
// alone; the group answers from the members the product holds.
TEST_F(ItemsAgainstProduct, SalesTaxItemsKeepTheirRateAndGroupsAnswerFromTheirMembers) {
  const Ref<Items> items = Master();
  const Ref<ItemSalesTax> city = items->AddSalesTax(
      {.Name = "City Tax", .Description = "City", .TaxRate = Currency::Parse("8.375"), .Vendor = "Nowhere Ltd"});
  EXPECT_FALSE(city->Validate());
  EXPECT_THAT(Fields(*city), ElementsAre("Vendor"));
  // Clearing the vendor removes the one obstacle, so the same item can go into the commit below
  // without being added again.
  city->SetProperty("Vendor", Variant(""));
  const Ref<ItemSalesTaxGroup> group = items->AddSalesTaxGroup({.Name = "City and State", .Description = "Both"});
  // City Tax is not yet stored when the group names it; both go out with the same commit, which
  // must return 0.
  group->GroupLines()->Add(Currency::FromInteger(1), "City Tax");
  group->GroupLines()->Add(Currency::FromInteger(1), "State Tax");
  EXPECT_EQ(items->Commit(), 0);
  EXPECT_EQ(group->GroupLines()->Count(), 2);

  items->GetAll();
  const Ref<ItemSalesTax> read = items->Item(Variant("City Tax")).As<ItemSalesTax>();
  EXPECT_EQ(read->TaxRate(), Currency::Parse("8.375"));
  // Setting the description makes the item Dirty while its rate is left alone. If the modify
  // rounded the rate to two decimals, the 8.375 checked below would be lost.
  read->SetProperty("Description", Variant("City sales tax"));
  EXPECT_EQ(read->ObjectState(), foObjectStateDirty);
  EXPECT_EQ(items->Commit(), 0);
  const Ref<ItemSalesTax> again = New<Items>()->GetByFullName("City Tax").As<ItemSalesTax>();
  EXPECT_EQ(again->Description(), "City sales tax");
  EXPECT_EQ(again->TaxRate(), Currency::Parse("8.375"));

  const Ref<ItemSalesTaxGroup> both = items->Item(Variant("City and State")).As<ItemSalesTaxGroup>();
  // The rate is the sum of the members: 8.375 for City Tax and 6.1 for State Tax give 14.475.
  EXPECT_EQ(both->TaxRate(), Currency::Parse("14.475"));
  // 19.99 × 14.475 % is 2.8935525, kept to four decimals as 2.8936 and not rounded to cents. The
  // next line asks the same through the base interface and must get the same answer.
  EXPECT_EQ(both->CalculateTax(Currency::Parse("19.99")), Currency::Parse("2.8936"));
  EXPECT_EQ(Ref<pmItemTax>(both)->CalculateTax(Currency::Parse("19.99")), Currency::Parse("2.8936"));
  const Ref<ItemSalesTaxGroup> sample = items->Item(Variant("State and County")).As<ItemSalesTaxGroup>();
  // With State Tax at 6.1, this leaves 2.3 for County Tax.
  EXPECT_EQ(sample->TaxRate(), Currency::Parse("8.4"));
  EXPECT_TRUE(Ref<pmItemTax>(sample)->ContainsTax("County Tax"));

  EXPECT_EQ(New<Items>()->Delete(both->ListID(), fwItemSalesTaxGroup), 0);
  EXPECT_EQ(New<Items>()->GetByFullName("City and State"), nullptr);
}

// A group is valid whatever its members are, as long as each line counts
// one; a member the product does not hold is a library error from the rate
// and the tax that need it, never a crash.
TEST_F(ItemsAgainstProduct, AGroupMemberThatCannotBeFoundValidatesAndFailsTheRate) {
  const Ref<Items> items = Master();
  const Ref<ItemSalesTaxGroup> group = items->AddSalesTaxGroup({.Name = "Lost", .Description = "Lost member"});
  group->GroupLines()->Add(Currency::FromInteger(1), "No Such Tax");
  EXPECT_TRUE(group->Validate());
  EXPECT_EQ(group->Errors()->Count(), 0);
  // A quantity of 2 breaks the rule of one per line. The error is filed under the member's name,
  // "State Tax", and the unknown member on the first line still adds none.
  group->GroupLines()->Add(Currency::FromInteger(2), "State Tax");
  EXPECT_FALSE(group->Validate());
  EXPECT_THAT(Fields(*group), ElementsAre("State Tax"));
  EXPECT_EQ(group->Errors()->Item(Variant(1))->Number(), errors::SalesTaxGroupQuantity.number);
  // The rate needs the members themselves, so the missing one surfaces here although validation
  // let it pass.
  EXPECT_EQ(test_support::ErrorNumberOf([&] { group->TaxRate(); }), errors::InvalidItem.number);
  EXPECT_EQ(test_support::ErrorNumberOf([&] { group->CalculateTax(Currency::FromInteger(1)); }),
            errors::InvalidItem.number);
}

// A group answers from the members the product holds; it is never modified.
TEST_F(ItemsAgainstProduct, GroupsAreAddedReadAndAnswerFromTheirMembers) {
  const Ref<Items> items = Master();
  const Ref<ItemGroup> group =
      items->AddGroup({.Name = "Service Bundle", .Description = "Consulting and toner", .PrintItemsInGroup = true});
  group->GroupLines()->Add(Currency::FromInteger(3), "Consulting");
  group->GroupLines()->Add(Currency::FromInteger(1), "Printer Toner");
  EXPECT_TRUE(group->Validate());
  EXPECT_EQ(items->Commit(), 0);
  EXPECT_EQ(group->ObjectState(), foObjectStateClean);
  EXPECT_EQ(group->GroupLines()->Count(), 2);

  const Ref<Items> other = New<Items>();
  // The sample's Office Starter Kit and the new bundle.
  EXPECT_EQ(other->GetAll({.ItemType = fwItemGroup}), 2);
  const Ref<ItemGroup> read = other->Item(Variant("Service Bundle")).As<ItemGroup>();
  ASSERT_NE(read, nullptr);
  EXPECT_TRUE(read->PrintItemsInGroup());
  ASSERT_EQ(read->GroupLines()->Count(), 2);
  // Lines come back in the order they were added, so position 1 is Consulting with its quantity of
  // 3.
  EXPECT_EQ(read->GroupLines()->Item(Variant(1))->Item(), "Consulting");
  EXPECT_EQ(read->GroupLines()->Item(Variant(1))->Quantity(), Currency::FromInteger(3));
  EXPECT_FALSE(Ref<pmItem>(read)->HasSalesAndPurchase());
  // The group has no expense account of its own; it answers True because a member does, here
  // Printer Toner. The sample kit below has no such member and answers False.
  EXPECT_TRUE(Ref<pmItem>(read)->ContainsExpenseAccount());
  const Ref<pmItem> kit = other->Item(Variant("Office Starter Kit")).As<pmItem>();
  EXPECT_FALSE(kit->HasSalesAndPurchase());
  EXPECT_FALSE(kit->ContainsExpenseAccount());
  // The refusal comes from the setter itself, before the group could become Dirty and fail later
  // in a commit.
  EXPECT_EQ(test_support::ErrorNumberOf([&] { read->SetProperty("Description", Variant("Other")); }),
            errors::FieldCannotBeModified.number);

  EXPECT_EQ(other->Delete(read->ListID(), fwItemGroup), 0);
  EXPECT_EQ(New<Items>()->GetByFullName("Service Bundle"), nullptr);
}

TEST_F(ItemsAgainstProduct, AGroupReportsDiscountsWithQuantitiesAndMembersItCannotFind) {
  const Ref<Items> items = Master();
  const Ref<ItemGroup> group = items->AddGroup({.Name = "Odd Bundle"});
  // The four lines cover four cases: a discount with a quantity is an error, a discount with a
  // default Currency is not, a line without an item is passed over, and an unknown item is an
  // error. That is why four lines give two errors, the first filed under "GroupLine" and the
  // second under the name that was not found.
  group->GroupLines()->Add(Currency::FromInteger(1), "Loyalty Discount");
  group->GroupLines()->Add(Currency(), "Loyalty Discount");
  group->GroupLines()->Add(Currency::FromInteger(1), "");
  group->GroupLines()->Add(Currency::FromInteger(2), "No Such Item");
  EXPECT_FALSE(group->Validate());
  EXPECT_THAT(Fields(*group), ElementsAre("GroupLine", "No Such Item"));
  EXPECT_EQ(group->Errors()->Item(Variant(1))->Number(), errors::DiscountQuantity.number);
  EXPECT_EQ(group->Errors()->Item(Variant(2))->Number(), errors::InvalidItem.number);
  // The discounts answer False; the line without an item is not found.
  EXPECT_EQ(test_support::ErrorNumberOf([&] { Ref<pmItem>(group)->ContainsExpenseAccount(); }),
            errors::InvalidItem.number);
}

// An assembly's components and build point go with its add; a modify sends
// its prices and reorder point; a save file keeps what was read.
TEST_F(ItemsAgainstProduct, AssembliesAreAddedWithTheirComponentsAndModified) {
  const Ref<Items> items = Master();
  const Ref<ItemInventoryAssembly> carton = items->AddAssembly({.Name = "Paper Carton",
                                                                .IncomeAccount = "Sales:Wholesale",
                                                                .COGSAccount = "Cost of Goods Sold",
                                                                .AssetAccount = "Inventory Asset",
                                                                .PurchaseCost = Currency::FromInteger(50),
                                                                .PurchaseDescription = "Carton",
                                                                .SalesPrice = Currency::FromInteger(120),
                                                                .SalesDescription = "Ten boxes",
                                                                .SalesTaxCode = "Tax"});
  // The build point is set as a property after the add and before the commit, so it still goes out
  // with the new assembly.
  carton->SetProperty("BuildPoint", Variant(Currency::FromInteger(4)));
  carton->Components()->Add(Currency::FromInteger(2), "Paper Box");
  // A component need not be an inventory item: Delivery is an other charge and the assembly still
  // validates.
  carton->Components()->Add(Currency::FromInteger(1), "Delivery");
  EXPECT_TRUE(carton->Validate());
  EXPECT_EQ(items->Commit(), 0);
  EXPECT_EQ(carton->ObjectState(), foObjectStateClean);
  ASSERT_EQ(carton->Components()->Count(), 2);

  carton->SetProperty("SalesPrice", Variant(Currency::FromInteger(125)));
  carton->SetProperty("ReOrderPoint", Variant(Currency::FromInteger(3)));
  EXPECT_EQ(carton->ObjectState(), foObjectStateDirty);
  EXPECT_EQ(items->Commit(), 0);

  const Ref<ItemInventoryAssembly> read = New<Items>()->GetByFullName("Paper Carton").As<ItemInventoryAssembly>();
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->SalesPrice(), Currency::FromInteger(125));
  EXPECT_EQ(read->ReOrderPoint(), Currency::FromInteger(3));
  // The modify changed the price and the reorder point; the build point and the components read
  // below must still be those of the add.
  EXPECT_EQ(read->BuildPoint(), Currency::FromInteger(4));
  ASSERT_EQ(read->Components()->Count(), 2);
  EXPECT_EQ(read->Components()->Item(Variant(1))->Item(), "Paper Box");
  EXPECT_EQ(read->Components()->Item(Variant(1))->Quantity(), Currency::FromInteger(2));
  EXPECT_TRUE(Ref<pmItem>(read)->HasSalesAndPurchase());
  // The saved form is read into a new object, so the build point and components seen there can
  // come only from the saved text.
  const Ref<ItemInventoryAssembly> loaded =
      test_support::ReadSavedForm<ItemInventoryAssembly>(test_support::SavedFormOf(read));
  EXPECT_EQ(loaded->BuildPoint(), Currency::FromInteger(4));
  EXPECT_EQ(loaded->Components()->Count(), 2);
  // The sample's Paper Box and the new carton.
  EXPECT_EQ(New<Items>()->GetAll({.ItemType = fwItemAssembly}), 2);
}

// A fixed asset is added with its sale at fwXML 3.0, modified, and read
// back; a save file keeps it whole.
TEST_F(ItemsAgainstProduct, FixedAssetsAreAddedModifiedAndSaved) {
  const Ref<Items> items = Master();
  const Ref<ItemFixedAsset> press =
      items->AddFixedAsset({.Name = "Press",
                            .AcquiredAsNew = true,
                            .AssetAccount = "Inventory Asset",
                            .AssetDesc = "Printing press",
                            .AssetNumber = "A-7",
                            .CostBasis = Currency::FromInteger(9000),
                            .Location = "Back room",
                            .PurchaseCost = Currency::FromInteger(9000),
                            .PurchaseDate = automation::Date::FromParts(2024, 1, 15, 0, 0, 0),
                            .PurchaseDesc = "Second press",
                            .SalesDesc = "Sold on",
                            .SalesPrice = Currency::FromInteger(4000)});
  EXPECT_TRUE(press->Validate());
  EXPECT_EQ(items->Commit(), 0);
  EXPECT_EQ(press->ObjectState(), foObjectStateClean);
  // A property that was not part of the add is enough to make the stored asset Dirty and have it
  // sent as a modify.
  press->SetProperty("Notes", Variant("Serviced"));
  EXPECT_EQ(press->ObjectState(), foObjectStateDirty);
  EXPECT_EQ(items->Commit(), 0);

  const Ref<ItemFixedAsset> read = New<Items>()->GetByFullName("Press").As<ItemFixedAsset>();
  ASSERT_NE(read, nullptr);
  EXPECT_TRUE(read->AcquiredAsNew());
  EXPECT_EQ(read->SalesDesc(), "Sold on");
  EXPECT_EQ(read->SalesPrice(), Currency::FromInteger(4000));
  EXPECT_EQ(read->Property("Notes").ToString(), "Serviced");
  EXPECT_EQ(read->AssetAccount(), "Inventory Asset");
  const Ref<ItemFixedAsset> loaded = test_support::ReadSavedForm<ItemFixedAsset>(test_support::SavedFormOf(read));
  EXPECT_EQ(loaded->ListID(), read->ListID());
  EXPECT_EQ(loaded->PurchaseDate(), read->PurchaseDate());
  EXPECT_EQ(loaded->SalesDesc(), "Sold on");
  // The sample's Delivery Van and the new press.
  EXPECT_EQ(New<Items>()->GetAll({.ItemType = fwItemFixedAsset}), 2);

  const Ref<ItemFixedAsset> bare = items->AddFixedAsset({.Name = "Bare"});
  EXPECT_FALSE(bare->Validate());
  // With just a name, three fields are reported as missing. The others, such as the cost basis,
  // the location and the sale, may be left out.
  EXPECT_THAT(Fields(*bare), ElementsAre("AssetAccount", "PurchaseDate", "PurchaseDesc"));
}

// An eleventh field assigned to items is past the ten slots: it is left out
// rather than raised.
TEST_F(ItemsAgainstProduct, CustomFieldNamesOfItemsCapAtTen) {
  const auto definitions = connection->Company()->CustomFields().As<DataExtensionDefinitions>();
  for (int field = 1; field <= 11; ++field)
    definitions->Add("Field " + std::to_string(field), fwDataExtTypeSTR255TYPE)->AssignedTos()->Add(foObjectTypeItem);
  ASSERT_EQ(definitions->Commit(), 0);
  const automation::BoundedArray<std::string> names = Master()->CustomFieldNames();
  EXPECT_EQ(names(1), "Field 1");
  // The names keep the order of definition. Sorted as text, "Field 10" would stand second and the
  // tenth slot would hold "Field 8".
  EXPECT_EQ(names(10), "Field 10");
  // The upper bound stays at 10 with eleven fields defined, so callers can loop over a fixed
  // range.
  EXPECT_EQ(names.UBound(1), 10);
}

TEST_F(ItemsAgainstProduct, ItemsAreDeletedByTheirKind) {
  const Ref<Items> items = New<Items>();
  const std::string listID = items->GetByFullName("Printer Toner").As<pmListObject>()->ListID();
  // The item is a non-inventory item, so its ListID with the service kind matches nothing. This
  // throws even with error mode off, and the item must still be there for the delete below.
  EXPECT_THROW(items->Delete(listID, fwItemService), automation::ComError);
  EXPECT_EQ(items->Delete(listID, fwItemNonInventory), 0);
  // The deleted item must not linger in the collection it was looked up through.
  EXPECT_EQ(items->Count(), 0);
  EXPECT_EQ(New<Items>()->GetByFullName("Printer Toner"), nullptr);
}

TEST_F(ItemsAgainstProduct, ASaveFileRoundTripsAndLoadsClean) {
  const Ref<Items> items = Master();
  items->GetAll();
  const std::string file = (folder_.Path() / "items.xml").string();
  // The window counts from 1 and includes both ends: positions 3 and 4 in full-name order are
  // Consulting:Installation and County Tax, after Check Payment and Consulting.
  items->SetXMLSaveStart(3);
  items->SetXMLSaveEnd(4);
  items->SaveToXml(file);
  const Ref<Items> window = New<Items>();
  window->LoadFromXml(file);
  EXPECT_THAT(test_support::KeysOf(*window), ElementsAre("Consulting:Installation", "County Tax"));

  // Zero at both ends lifts the window, so the second save writes the whole collection over the
  // same file.
  items->SetXMLSaveStart(0);
  items->SetXMLSaveEnd(0);
  items->SaveToXml(file);
  const Ref<Items> loaded = New<Items>();
  loaded->LoadFromXml(file);
  // This is an assertion because the loop below uses the same position in both collections; with
  // different counts it would compare unrelated items or run past the end.
  ASSERT_EQ(loaded->Count(), items->Count());
  for (int32_t at = 1; at <= loaded->Count(); ++at) {
    // Loading fills in the fields of each item, which must not count as a change, or the next
    // commit would send every loaded item.
    EXPECT_EQ(loaded->Item(Variant(at))->ObjectState(), foObjectStateClean);
    // Comparing the saved forms by position checks the contents of each item and the order of the
    // list together.
    EXPECT_EQ(test_support::SavedFormOf(loaded->Item(Variant(at))), test_support::SavedFormOf(items->Item(Variant(at))));
  }
}

}  // namespace
}  // namespace pellamor
