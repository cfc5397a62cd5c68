// The item list against scripted answers, where its policy differs from the
// engine's: the record factory over the kinds, queries by kind, the typed
// constructors, commits by the combined state with the item list's own
// refusals, delete by kind and save files that load Clean.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "pellamor/base/pmListObjectRef.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/SessionState.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/lists/Items.h"
#include "platform/automation/Dispatch.h"
#include "tests/pellamor/base/CompanyTestSupport.h"
#include "tests/pellamor/base/RecordTableChecks.h"
#include "tests/platform/system/SystemTestSupport.h"
#include "tests/support/ComErrors.h"

namespace pellamor {
namespace {

using automation::Currency;
using automation::New;
using automation::Ref;
using automation::Variant;
using test_support::ProductAnswer;
using test_support::ErrorNumberOf;
using test_support::Message;
using test_support::Request;
using test_support::ResponseOf;
using testing::ElementsAre;

// The least an item needs to be read into a list: ListID, EditSequence and Name. There is no
// FullName, so the list has to build the key from the parent and the name. Further elements go in
// after the name.
std::string Ret(const std::string& kind, const std::string& name, const std::string& listID,
                const std::string& more = "") {
  return "<" + kind + "Ret><ListID>" + listID + "</ListID><EditSequence>1</EditSequence><Name>" + name +
         "</Name>" + more + "</" + kind + "Ret>";
}

// An item one level down. The parent is given by full name only, and the level is fixed at 1, so
// this fits children of top-level items and not deeper ones.
std::string Child(const std::string& kind, const std::string& parent, const std::string& name,
                  const std::string& listID) {
  return Ret(kind, name, listID, "<ParentRef><FullName>" + parent + "</FullName></ParentRef><Sublevel>1</Sublevel>");
}

// One answer of a commit, to the request of that requestID.
ProductAnswer CommitAnswer(const std::string& name, int requestID, const std::string& code,
                           const std::string& ret = "") {
  // The requestID ties the answer to a member of the list. Any code but 0 counts as a refusal and
  // gets a status text made from the code, such as Refused 3100.
  return {.message = name,
          .ret = ret,
          .requestID = std::to_string(requestID),
          .code = code,
          .status = code == "0" ? "Status OK" : "Refused " + code};
}

// The list runs against a processor that gives prepared answers. A test first hands over the
// answer with Answer, then makes the call that will use it, and last compares the results and the
// request texts the processor has kept. The order matters, as the answer has to be waiting when
// the call is made.
class ItemsCollection : public test_support::SessionTest {
protected:
  void SetUp() override {
    SetVersion("3.0", "3");
    // The list is made a master because the typed constructors raise MasterOnly on any other list.
    master->SetIsMaster(true);
  }


  // The processor and the list are members, so both exist before SetUp runs, and the processor is
  // in the session before the list is made.
  Ref<test_support::ScriptedProcessor> processor = test_support::ScriptedProcessor::InstallInSession();
  Ref<Items> master = New<Items>();
};

TEST_F(ItemsCollection, AMixedQueryMakesEachRecordOfItsClassAndLinksChildren) {
  processor->Answer(ResponseOf(Message(
      "ItemQueryRs", "0",
      Ret("ItemService", "Work", "1") + Child("ItemService", "Work", "Labor", "2") +
          Ret("ItemInventory", "Widget", "3") + Ret("ItemNonInventory", "Paper", "4") +
          Ret("ItemOtherCharge", "Freight", "5") + Ret("ItemSubtotal", "Sub", "6"))));
  EXPECT_EQ(master->GetAll(), 6);
  // A top-level item has its name as key, and a child has the path through its parent, Work:Labor.
  // The members keep the order of the answer.
  EXPECT_THAT(test_support::KeysOf(*master), ElementsAre("Work", "Work:Labor", "Widget", "Paper", "Freight", "Sub"));
  // The kinds stand in the order of the answer. List positions count from 1 and the array from 0,
  // hence the step down by one in the loop.
  const fwEnumItemType kinds[] = {fwItemService,      fwItemService,     fwItemInventory,
                                  fwItemNonInventory, fwItemOtherCharge, fwItemSubtotal};
  for (int32_t at = 1; at <= master->Count(); ++at) {
    EXPECT_EQ(master->Item(Variant(at))->ItemType(), kinds[at - 1]);
    EXPECT_EQ(master->Item(Variant(at))->ObjectState(), foObjectStateClean);
  }
  // The key is found whatever its letter case. The child was linked to its parent during the read,
  // from the parent's full name alone.
  EXPECT_EQ(master->Item(Variant("work"))->Children()->Count(), 1);

  processor->Answer(ResponseOf(Message("ItemInventoryQueryRs", "0", Ret("ItemInventory", "Widget", "3"))));
  // The kind asked for becomes the name of the request element, ItemInventoryQueryRq, and is not
  // sent as a filter inside a mixed query.
  master->GetActive({.ItemType = fwItemInventory, .MaxReturned = 5});
  processor->Answer(ResponseOf(Message("ItemQueryRs", "0", Ret("ItemService", "Work", "1"))));
  master->GetByNameRange("A", "Z", {.MaxReturned = 5});
  // The requests are compared as whole texts and in the order they were sent. The range query
  // differs in form from the other two: it has neither a requestID nor an ActiveStatus.
  EXPECT_THAT(processor->Requests(), ElementsAre(Request("<ItemQueryRq requestID = \"1\"><ActiveStatus>All</ActiveStatus>"
                                          "</ItemQueryRq>"),
                                  Request("<ItemInventoryQueryRq requestID = \"1\"><ActiveStatus>ActiveOnly"
                                          "</ActiveStatus></ItemInventoryQueryRq>"),
                                  Request("<ItemQueryRq><MaxReturned>5</MaxReturned><NameRangeFilter><FromName>A"
                                          "</FromName><ToName>Z</ToName></NameRangeFilter></ItemQueryRq>")));
}

TEST_F(ItemsCollection, RefusesKindsItDoesNotKnow) {
  struct Case {
    const char* element;
    int32_t number;
  };
  // The name is a known kind with one letter added, so a comparison by prefix would wrongly accept
  // it.
  const Case cases[] = {
      {"ItemServices", errors::UnknownItem.number},
  };
  for (const Case& c : cases) {
    // A valid item comes first in the answer, which shows that a later unknown element still makes
    // the whole query raise an error.
    processor->Answer(ResponseOf(Message("ItemQueryRs", "0", Ret("ItemService", "Work", "1") + Ret(c.element, "X", "9"))));
    EXPECT_EQ(ErrorNumberOf([&] { master->GetAll(); }), c.number) << c.element;
  }
  // The count is taken here so that the last line can show that the three refusals below are
  // decided before anything is sent. No answer is prepared for them.
  const size_t calls = processor->Calls().size();
  EXPECT_EQ(ErrorNumberOf([&] { master->GetAll({.ItemType = fwItemEmpty}); }), errors::BadTypeInGetByType.number);
  EXPECT_EQ(ErrorNumberOf([&] { master->Delete("9", fwItemAssembly); }), errors::InvalidItemType.number);
  // A master does not take items made elsewhere through AddExisting; it has its typed constructors
  // for new ones.
  EXPECT_EQ(ErrorNumberOf([&] { master->AddExisting(New<ItemService>()); }), errors::NotOnMaster.number);
  EXPECT_EQ(processor->Calls().size(), calls);
}

TEST_F(ItemsCollection, ALookupThatFindsNothingIsNothing) {
  // An empty name is answered with null straight away. No answer is prepared for it, and the list
  // of requests at the end holds only the two later lookups.
  EXPECT_EQ(master->GetByFullName(""), nullptr);
  // There are two ways of finding nothing: a status of 1, and further down a status of 0 with no
  // record in it. Both give null, and neither leaves an entry in the list's errors, so a caller
  // has to test the result.
  processor->Answer(ResponseOf(Message("ItemQueryRs", "1")));
  EXPECT_EQ(master->GetByFullName("Nowhere"), nullptr);
  processor->Answer(ResponseOf(Message("ItemQueryRs", "0")));
  EXPECT_EQ(master->GetByListID("404"), nullptr);
  EXPECT_EQ(master->Errors()->Count(), 0);
  EXPECT_THAT(processor->Requests(), ElementsAre(Request("<ItemQueryRq><FullName>Nowhere</FullName></ItemQueryRq>"),
                                  Request("<ItemQueryRq><ListID>404</ListID></ItemQueryRq>")));
}

TEST_F(ItemsCollection, TypedConstructorsFillANewItemOnTheMasterOnly) {
  // The parent is given as a full name and need not be in the list, which is empty at this point.
  // IsActive is not given, and the item comes out active.
  const Ref<ItemOtherCharge> freight = master->AddOtherChargeWithSalesOrPurchase({.Name = "Freight",
                                                                                  .Parent = "Charges:Shipping",
                                                                                  .Description = "Shipping",
                                                                                  .Amount = Currency::FromInteger(5),
                                                                                  .AmountIsPercent = true,
                                                                                  .Account = "Freight Income",
                                                                                  .SalesTaxCode = "Tax"});
  EXPECT_EQ(freight->ObjectState(), foObjectStateNew);
  // The level is the number of names in the parent's path, so Charges:Shipping gives 2. The
  // consulting item below has no parent and gets 0.
  EXPECT_EQ(freight->Sublevel(), 2);
  EXPECT_EQ(freight->CollectionKey(), "Charges:Shipping:Freight");
  EXPECT_TRUE(freight->IsActive());
  EXPECT_TRUE(Ref<pmItem>(freight)->SalesCostIsPercent());
  EXPECT_EQ(freight->SalesOrPurchase()->Account(), "Freight Income");
  // Each value is different, and IsActive is false against its default, so a parameter passed to
  // the wrong setter or dropped has a chance to show.
  const Ref<ItemService> consulting = master->AddServiceWithSalesAndPurchase({.Name = "Consulting",
                                                                              .SalesTaxCode = "Tax",
                                                                              .ExpenseAccount = "Costs",
                                                                              .IncomeAccount = "Fees",
                                                                              .PurchaseCost = Currency::FromInteger(50),
                                                                              .PurchaseDescription = "Bought",
                                                                              .SalesPrice = Currency::FromInteger(90),
                                                                              .SalesDescription = "Sold",
                                                                              .Vendor = "Acme",
                                                                              .IsActive = false});
  EXPECT_TRUE(consulting->HasSalesAndPurchase());
  EXPECT_EQ(consulting->SalesAndPurchase()->Vendor(), "Acme");
  EXPECT_FALSE(consulting->IsActive());
  EXPECT_EQ(consulting->Sublevel(), 0);
  const Ref<ItemInventory> widget = master->AddInventory(
      {.Name = "Widget", .IncomeAccount = "Sales", .COGSAccount = "COGS", .AssetAccount = "Stock"});
  EXPECT_EQ(widget->AssetAccount(), "Stock");
  EXPECT_EQ(master->AddSubTotal({.Name = "Sub", .Description = "Subtotal"})->Description(), "Subtotal");
  EXPECT_EQ(master->Count(), 4);

  // A name taken (letter case aside) is the member set's duplicate-key error.
  EXPECT_EQ(ErrorNumberOf([&] { master->AddNonInventoryWithSalesOrPurchase({.Name = "WIDGET"}); }),
            automation::errors::DuplicateKey);
  // The name clashed with the inventory item although the kinds differ, since all kinds share one
  // set of keys. The refused item has left nothing behind in the list.
  EXPECT_EQ(master->Count(), 4);
  // This list is not a master. The constructor raises its error before it adds anything, as the
  // count of 0 shows.
  const auto mine = New<Items>();
  EXPECT_EQ(ErrorNumberOf([&] { mine->AddServiceWithSalesOrPurchase({.Name = "Labor"}); }), errors::MasterOnly.number);
  EXPECT_EQ(mine->Count(), 0);
}

TEST_F(ItemsCollection, TheConstructorsOfTheOtherKindsFillTheirItems) {
  // The discount keeps its amount and account on the item itself, so they are read back without
  // going through a block. The parent Offers gives level 1 and the key Offers:Ten.
  const Ref<ItemDiscount> discount = master->AddDiscount({.Name = "Ten",
                                                          .Parent = "Offers",
                                                          .Account = "Discounts",
                                                          .Description = "Ten off",
                                                          .Amount = Currency::FromInteger(10),
                                                          .AmountIsPercent = true,
                                                          .SalesTaxCode = "Tax",
                                                          .IsActive = false});
  EXPECT_EQ(discount->CollectionKey(), "Offers:Ten");
  EXPECT_EQ(discount->Sublevel(), 1);
  EXPECT_TRUE(discount->AmountIsPercent());
  EXPECT_EQ(discount->Account(), "Discounts");
  EXPECT_FALSE(discount->IsActive());
  const Ref<ItemPayment> payment = master->AddPayment(
      {.Name = "Cash", .Description = "In hand", .PaymentMethod = "Cash", .DepositToAccount = "Undeposited"});
  EXPECT_EQ(payment->PaymentMethod(), "Cash");
  EXPECT_EQ(payment->DepositToAccount(), "Undeposited");
  // The rate has three decimal places, so a constructor that rounded it to cents on the way would
  // be found out.
  EXPECT_EQ(
      master
          ->AddSalesTax(
              {.Name = "City", .Description = "City tax", .TaxRate = Currency::Parse("8.375"), .Vendor = "Treasurer"})
          ->TaxRate(),
      Currency::Parse("8.375"));
  EXPECT_EQ(master->AddSalesTaxGroup({.Name = "Both", .Description = "Two taxes"})->Description(), "Two taxes");
  EXPECT_TRUE(
      master->AddGroup({.Name = "Kit", .Description = "A kit", .PrintItemsInGroup = true})->PrintItemsInGroup());
  // The assembly takes the same three accounts as the inventory item. It has no parent and so
  // stands at level 0.
  const Ref<ItemInventoryAssembly> box =
      master->AddAssembly({.Name = "Box", .IncomeAccount = "Sales", .COGSAccount = "COGS", .AssetAccount = "Stock"});
  EXPECT_EQ(box->AssetAccount(), "Stock");
  EXPECT_EQ(box->Sublevel(), 0);
  const Ref<ItemFixedAsset> van = master->AddFixedAsset(
      {.Name = "Van", .AcquiredAsNew = true, .AssetAccount = "Vehicles", .PurchaseCost = Currency::FromInteger(100)});
  EXPECT_TRUE(van->AcquiredAsNew());
  EXPECT_EQ(van->PurchaseCost(), Currency::FromInteger(100));
  EXPECT_TRUE(van->IsActive());
  // Whatever its kind, an item filled by a constructor must still be New. The setters that filled
  // it must not have made it Dirty, or a commit would try to modify something the company file
  // does not hold.
  for (int32_t at = 1; at <= master->Count(); ++at)
    EXPECT_EQ(master->Item(Variant(at))->ObjectState(), foObjectStateNew);

  // On a collection a client made, the discount keeps the errors it had; the others clear them first.
  const auto mine = New<Items>();
  // An entry is put in beforehand to tell the two behaviours apart. On an empty error list, a call
  // that clears it and one that does not would look the same.
  mine->Errors()->Add(errors::InvalidItem, "Earlier");
  EXPECT_EQ(ErrorNumberOf([&] { mine->AddDiscount({.Name = "Off"}); }), errors::MasterOnly.number);
  // The count of 1 also shows that the refusal itself is raised to the caller and not entered in
  // the list.
  EXPECT_EQ(mine->Errors()->Count(), 1);
  EXPECT_EQ(ErrorNumberOf([&] { mine->AddGroup({.Name = "Kit"}); }), errors::MasterOnly.number);
  EXPECT_EQ(mine->Errors()->Count(), 0);
  EXPECT_EQ(mine->Count(), 0);
}

TEST_F(ItemsCollection, CommitsByTheCombinedStateAndNamesItsOwnRefusals) {
  // With errorMode off, the test reads the refusals from the count that Commit returns and from
  // the errors of the members.
  Session().errorMode = false;
  processor->Answer(ResponseOf(Message("ItemQueryRs", "0",
                                       Ret("ItemService", "Clean", "1") +
                                           Ret("ItemNonInventory", "Changed", "2",
                                               "<SalesOrPurchase><Desc>Old</Desc><Price>1.00</Price>"
                                               "</SalesOrPurchase>"))));
  master->GetAll();
  // Only the block of the second item is changed, so the item's own state stays Clean. A commit
  // that looked at that state alone would pass the item over. The cast is needed because the list
  // hands out pmItem, and the block belongs to PricedItem.
  automation::PutProperty(*master->Item(Variant(2)).As<PricedItem>()->SalesOrPurchase(), "Description",
                          Variant("New"));
  master->AddSubTotal({.Name = "Taken"});
  master->AddSubTotal({.Name = "InUse"});
  // The requestID is the member's position in the list: 2 for the changed item, 3 and 4 for the
  // two subtotals. The first item is Clean and sends no request, so there is no answer for it.
  processor->Answer(ResponseOf({CommitAnswer("ItemNonInventoryModRs", 2, "0", Ret("ItemNonInventory", "Changed", "2")),
                                CommitAnswer("ItemSubtotalAddRs", 3, "3100"),
                                CommitAnswer("ItemSubtotalAddRs", 4, "3180")}));
  // One entry per refused member.
  EXPECT_EQ(master->Commit(), 2);
  const std::string request = processor->Requests().back();
  EXPECT_NE(request.find("<ItemNonInventoryModRq requestID = \"2\">"), std::string::npos);
  EXPECT_NE(request.find("<ItemSubtotalAddRq requestID = \"3\">"), std::string::npos);
  // The missing 1 shows that the Clean item was left out without the others being numbered anew.
  EXPECT_EQ(request.find("requestID = \"1\""), std::string::npos);
  // The answer to the modify is read back into the item, block included, so a second commit would
  // not send the same change again.
  EXPECT_EQ(master->Item(Variant(2))->ObjectState(), foObjectStateClean);

  // The expected error is held by reference to the library's own entry, so number and message are
  // compared with the source and not with a copy of the text.
  struct Refused {
    const char* key;
    const LibraryError& error;
    const char* field;
  };
  // The two codes are both about names but become different errors: 3100 gives NameExists on the
  // Name field, and 3180 gives ItemNameInUse, filed under a different field.
  const Refused refused[] = {{"Taken", errors::NameExists, "Name"}, {"InUse", errors::ItemNameInUse, "Fenwold"}};
  for (const Refused& r : refused) {
    const Ref<Record> member = master->Item(Variant(r.key));
    // A refused add stays New, so it is still an add the next time the list is committed.
    EXPECT_EQ(member->ObjectState(), foObjectStateNew) << r.key;
    const Ref<pmError> entry = member->Errors()->Item(Variant(1));
    EXPECT_EQ(entry->Number(), r.error.number) << r.key;
    EXPECT_EQ(entry->Field(), r.field) << r.key;
    EXPECT_EQ(entry->Description(), r.error.message) << r.key;
  }
}

TEST_F(ItemsCollection, ASaveFileLoadsCleanAndACommitAfterItSendsNothing) {
  winsys::test_support::TemporaryFolder folder;
  const std::string file = (folder.Path() / "items.xml").string();
  processor->Answer(ResponseOf(Message("ItemQueryRs", "0",
                                       Ret("ItemService", "Work", "1") + Child("ItemService", "Work", "Labor", "2") +
                                           Ret("ItemInventory", "Widget", "3"))));
  master->GetAll();
  EXPECT_EQ(master->SaveToXml(file), 0);
  // The calls are counted after the query and the save, so any later increase could only come from
  // the load or the commit.
  const size_t calls = processor->Calls().size();

  const auto loaded = New<Items>();
  loaded->SetIsMaster(true);
  EXPECT_EQ(loaded->LoadFromXml(file), nullptr);
  EXPECT_THAT(test_support::KeysOf(*loaded), ElementsAre("Work", "Work:Labor", "Widget"));
  // The loaded members must match the saved ones in state and in text. They have to be Clean and
  // not New, or the commit below would add items that the company file already has.
  for (int32_t at = 1; at <= loaded->Count(); ++at) {
    EXPECT_EQ(loaded->Item(Variant(at))->ObjectState(), foObjectStateClean);
    EXPECT_EQ(test_support::SavedFormOf(loaded->Item(Variant(at))),
              test_support::SavedFormOf(master->Item(Variant(at))));
  }
  // The link from parent to child is not read from the file as such; it is made again while
  // loading, just as it is for a query's answer.
  EXPECT_EQ(loaded->Item(Variant("Work"))->Children()->Count(), 1);
  EXPECT_EQ(loaded->Commit(), 0);
  EXPECT_EQ(processor->Calls().size(), calls);
}

// A subtotal that notes the identifiers its custom fields are saved under.
class NotingSubtotal : public ItemSubtotal {
public:
  // The call is recorded instead of carried out. As each call adds an entry, the tests can tell
  // one save from a repeated one, and an empty vector means that the list never asked this item to
  // save.
  bool SaveDataExtensions(const std::string& ListOrTxnId) override {
    saved.push_back(ListOrTxnId);
    return false;
  }
  std::vector<std::string> saved;
};

// Only an item the company file holds, and whose own request was not
// refused, saves its custom fields: a refused add has no ListID to give them.
TEST_F(ItemsCollection, SavesCustomFieldsOnlyForTheItemsStored) {
  Session().errorMode = false;
  const auto stored = New<NotingSubtotal>();
  const auto refused = New<NotingSubtotal>();
  const auto loaded = New<NotingSubtotal>();
  stored->SetName("Stored");
  refused->SetName("Refused");
  xmldom::Document document = xmldom::Document::New();
  ASSERT_TRUE(document.LoadXml(Ret("ItemSubtotal", "Loaded", "7")));
  // Reading an element makes this item Clean with ListID 7, without a query. The other two have
  // only a name and are New.
  loaded->ParseRet(document.DocumentElement());
  // The items are added after they have been named or read, because the key comes from the name.
  // Their order here gives the positions 1, 2 and 3, and the answers below refer to the first two.
  for (const auto& item : {stored, refused, loaded}) master->KeyedAdd(item);
  processor->Answer(ResponseOf({CommitAnswer("ItemSubtotalAddRs", 1, "0", Ret("ItemSubtotal", "Stored", "8")),
                                CommitAnswer("ItemSubtotalAddRs", 2, "3100")}));
  EXPECT_EQ(master->Commit(), 1);
  // The new item had no ListID when the commit began; the 8 comes from the answer to its add. The
  // save must therefore come after the answers have been read.
  EXPECT_THAT(stored->saved, ElementsAre("8"));
  EXPECT_TRUE(refused->saved.empty());
  // The loaded item sent no request, as it had no changes, and still has its custom fields saved
  // under the ListID it was read with.
  EXPECT_THAT(loaded->saved, ElementsAre("7"));
}

// An item whose request went unanswered saves nothing, wherever it stands
// among the stored ones, which move to the end, and the loaded ones.
TEST_F(ItemsCollection, ItemsLeftUnansweredSaveNoCustomFields) {
  Session().errorMode = false;
  const auto first = New<NotingSubtotal>();
  const auto stored = New<NotingSubtotal>();
  const auto loaded = New<NotingSubtotal>();
  const auto last = New<NotingSubtotal>();
  first->SetName("First");
  stored->SetName("Stored");
  last->SetName("Last");
  xmldom::Document document = xmldom::Document::New();
  ASSERT_TRUE(document.LoadXml(Ret("ItemSubtotal", "Loaded", "7")));
  loaded->ParseRet(document.DocumentElement());
  // The positions are 1 to 4, and three of the members are adds: 1, 2 and 4. The unanswered ones
  // are at both ends, so an error in matching answers to positions after the stored one has moved
  // would hit one of them.
  for (const auto& item : {first, stored, loaded, last}) master->KeyedAdd(item);
  // Only request 2 is answered. The commit counts the two adds left without an answer as failures,
  // hence the 2 on the next line.
  processor->Answer(ResponseOf(CommitAnswer("ItemSubtotalAddRs", 2, "0", Ret("ItemSubtotal", "Stored", "8"))));
  EXPECT_EQ(master->Commit(), 2);
  EXPECT_TRUE(first->saved.empty());
  EXPECT_THAT(stored->saved, ElementsAre("8"));
  EXPECT_THAT(loaded->saved, ElementsAre("7"));
  EXPECT_TRUE(last->saved.empty());
  // An add without an answer leaves one entry on its item, so the caller can see which items were
  // not stored.
  EXPECT_EQ(first->Errors()->Count(), 1);
  EXPECT_EQ(last->Errors()->Count(), 1);
}

// Positions and request identifiers go past 32,767.
TEST_F(ItemsCollection, ASaveFileNumbersItsBlocksBeyondSixteenBits) {
  winsys::test_support::TemporaryFolder folder;
  const std::string file = (folder.Path() / "many.xml").string();
  // Three more than 32,767, so the last positions do not fit in a signed 16-bit number.
  constexpr int32_t kMembers = 32770;
  for (int32_t at = 1; at <= kMembers; ++at) {
    const auto item = New<ItemSubtotal>();
    item->SetName("S" + std::to_string(at));
    master->KeyedAdd(item);
  }
  // Saving starts at position 32,769, which leaves two members to write. The file stays small, and
  // both of its blocks have numbers past the limit.
  master->SetXMLSaveStart(kMembers - 1);
  master->SaveToXml(file);
  std::ifstream saved(file);
  const std::string text((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
  // The number is the member's position in the list, and not its place in the file, where it would
  // be 2.
  EXPECT_NE(text.find("<ItemSubtotalQueryRs requestID = \"32770\">"), std::string::npos);
  const auto loaded = New<Items>();
  loaded->LoadFromXml(file);
  // Exactly these two keys show where the save began, and that the large numbers do not disturb
  // the load.
  EXPECT_THAT(test_support::KeysOf(*loaded), ElementsAre("S32769", "S32770"));
}

TEST_F(ItemsCollection, CastsAnItemToItsClassAndCountsLevels) {
  const Ref<pmItem> item = master->AddSubTotal({.Name = "Sub"}).As<pmItem>();
  // Both sides are compared as pointers to Object, since the cast must give back the same object
  // and not a copy of it.
  EXPECT_EQ(master->CastObject(item).get(), static_cast<automation::Object*>(item.get()));
  EXPECT_EQ(master->ScriptCastObject(Variant(automation::Ref<automation::Object>(item.get()))).get(),
            static_cast<automation::Object*>(item.get()));
  // The text is the key of an item in the list, yet it is refused: the call takes an object and
  // does not look anything up.
  EXPECT_EQ(ErrorNumberOf([&] { master->ScriptCastObject(Variant("Sub")); }), automation::errors::TypeMismatch);
  // The count is of names in the path, not of separators, so one name gives 1 and A:B gives 2. The
  // empty path is a case of its own and gives 0, the level of an item without a parent.
  EXPECT_EQ(Items::LevelCount(""), 0);
  EXPECT_EQ(Items::LevelCount("A"), 1);
  EXPECT_EQ(Items::LevelCount("A:B"), 2);
}

}  // namespace
}  // namespace pellamor
