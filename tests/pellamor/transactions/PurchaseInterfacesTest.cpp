// The late-bound members of the bills, vendor credits, item receipts and
// purchase orders stand in the order of their interfaces, slot by slot: the
// vendor records share their head but for the order of UserData and Errors,
// and the bill has its own members among the credit's; the collections
// differ in where they keep IncludeLinkedTxns and Validate, the receipts
// have no Commit2 and the orders no Void.
#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "pellamor/transactions/PurchaseOrders.h"
#include "pellamor/transactions/VendorCollections.h"
#include "pellamor/transactions/VendorTransaction.h"
#include "tests/pellamor/core/CoreTestSupport.h"
#include "tests/pellamor/transactions/InterfaceSlots.h"

namespace pellamor {
namespace purchase_interfaces {
namespace {

using namespace interface_slots;

// Checks that the member in the given slot carries the dispatch id of the default member, the one
// an automation client reaches when it names none. The bound is asserted first because indexing
// past the table would be undefined; that assertion leaves only this helper, and the calling test
// goes on.
void ExpectDefaultMemberAt(const automation::MemberTable& table, std::size_t slot) {
  ASSERT_LT(slot, table.Slots().size());
  EXPECT_EQ(table.Slots()[slot].dispid, automation::DispidValue) << table.ClassName() << " slot " << slot;
}

using PurchaseInterfacesTest = InterfaceTest;

// Slots 0 to 5 of the bill, the vendor credit and the item receipt. The list stops before Errors
// and UserData because each of the three records orders those accessors differently. The purchase
// order can't use it, since its table opens with Template.
const std::vector<Slot> kRecordHead = {
    {"ApplicationFields", kGet},
    {"SaveDataExtensions", kMethod},
    {"CollectionKey", kLet},
    {"CollectionKey", kGet},
    {"ObjectState", kGet},
    {"ObjectType", kGet},
};
// Ten slots that start at 9 in each of the three records, after the six of the head and the three
// of Errors and UserData. APAccount has its getter first, unlike TxnDate, so its setter is written
// out as the last entry, at slot 18.
const std::vector<Slot> kTxnIdToAPAccount = Joined({
    Gets({"TxnId", "TimeCreated", "TimeModified", "EditSequence"}),
    LetsThenGets({"TxnDate"}),
    Gets({"ItemLines", "ExpenseLines", "APAccount"}),
    {{"APAccount", kLet}},
});

TEST_F(PurchaseInterfacesTest, BillStandsInItsSlotOrder) {
  // The reference is still read after the temporary bill has been released, so the test relies on
  // Members returning a table that outlives the object.
  const automation::MemberTable& bill = *New<Bill>()->Members();
  ExpectSlots(bill, Joined({kRecordHead,
                            {{"Errors", kGet}, {"UserData", kGet}, {"UserData", kLet}},
                            kTxnIdToAPAccount,
                            Gets({"IsPaid"}),
                            LetsThenGets({"Vendor"}),
                            Gets({"VendorObject"}),
                            LetsThenGets({"DueDate"}),
                            Gets({"AmountDue"}),
                            LetsThenGets({"RefNumber", "Terms", "Memo"}),
                            Gets({"OpenAmount", "DiscountDate", "DiscountAmount", "LinkedTxns"}),
                            {{"Validate", kMethod}}}));
  // The shared parts end at slot 18. IsPaid is 19, Vendor 20 and 21, VendorObject 22, DueDate 23
  // and 24, AmountDue 25, and RefNumber's setter 26, which puts its getter at 27.
  ExpectDefaultMemberAt(bill, 27);  // RefNumber's getter
}

TEST_F(PurchaseInterfacesTest, VendorCreditStandsInItsSlotOrder) {
  const automation::MemberTable& credit = *New<VendorCredit>()->Members();
  ExpectSlots(credit, Joined({kRecordHead,
                              {{"Errors", kGet}},
                              LetsThenGets({"UserData"}),
                              kTxnIdToAPAccount,
                              LetsThenGets({"Vendor"}),
                              Gets({"Amount"}),
                              LetsThenGets({"RefNumber", "Memo"}),
                              Gets({"OpenAmount", "LinkedTxns"}),
                              {{"Validate", kMethod}}}));
  // The credit has no IsPaid, VendorObject, DueDate or AmountDue. After slot 18 come Vendor at 19
  // and 20, Amount at 21 and RefNumber's setter at 22, so the getter falls four slots earlier than
  // in the bill.
  ExpectDefaultMemberAt(credit, 23);  // RefNumber's getter
}

TEST_F(PurchaseInterfacesTest, ItemReceiptStandsInItsSlotOrderWithoutADefaultMember) {
  const automation::MemberTable& receipt = *New<ItemReceipt>()->Members();
  ExpectSlots(receipt, Joined({kRecordHead,
                               {{"UserData", kGet}, {"UserData", kLet}, {"Errors", kGet}},
                               kTxnIdToAPAccount,
                               LetsThenGets({"Vendor"}),
                               Gets({"VendorObject"}),
                               LetsThenGets({"RefNumber", "Memo"}),
                               Gets({"LinkedTxns"}),
                               {{"Validate", kMethod}}}));
  // The whole table is searched, since a default member in any slot would change what a client
  // gets when it names no member.
  for (const automation::Member& member : receipt.Slots())
    EXPECT_NE(member.dispid, automation::DispidValue) << member.name;
}

TEST_F(PurchaseInterfacesTest, PurchaseOrderStandsInItsSlotOrderWithoutADefaultMember) {
  const automation::MemberTable& order = *New<PurchaseOrder>()->Members();
  // The order has neither ExpenseLines nor APAccount, and its tail from Vendor to IsFullyReceived
  // puts getters before setters, while the properties in the middle of the table have the setter
  // first. The choice of helper is therefore part of what is being checked.
  ExpectSlots(order, Joined({Gets({"Template"}),
                             {{"Template", kLet}},
                             Gets({"LinkedTxns", "CustomFields", "ApplicationFields"}),
                             {{"SaveDataExtensions", kMethod}},
                             LetsThenGets({"CollectionKey"}),
                             Gets({"ObjectState", "ObjectType", "Errors"}),
                             LetsThenGets({"UserData"}),
                             Gets({"TxnId", "TimeCreated", "TimeModified", "EditSequence"}),
                             LetsThenGets({"TxnDate"}),
                             Gets({"ItemLines"}),
                             LetsThenGets({"RefNumber", "DueDate", "ExpectedDate", "FOB"}),
                             Gets({"TotalAmount"}),
                             LetsThenGets({"VendorMessage", "IsToBePrinted", "Memo"}),
                             Gets({"VendorAddress", "ShipTo"}),
                             GetsThenLets({"Vendor", "Class", "Terms", "ShipToEntity", "ShipMethod", "IsManuallyClosed",
                                           "IsFullyReceived"}),
                             {{"Validate", kMethod}}}));
  for (const automation::Member& member : order.Slots())
    EXPECT_NE(member.dispid, automation::DispidValue) << member.name;
}

const std::vector<Slot> kIncludeDataExtensions = {{"IncludeDataExtensions", kGet}, {"IncludeDataExtensions", kLet}};
// Kept apart from the member access list because the collections differ here: bills and item
// receipts have this pair after Void, vendor credits and purchase orders before Errors.
const std::vector<Slot> kIncludeLinkedTxns = {{"IncludeLinkedTxns", kGet}, {"IncludeLinkedTxns", kLet}};
// Item is the third entry, so in each collection its slot is the number of slots before this list
// plus two. The default member checks below follow from that sum.
const std::vector<Slot> kMemberAccess = {
    {"Errors", kGet},    {"ItemExists", kGet}, {"Item", kMethod}, {"Count", kGet},     {"NewEnum", kGet},
    {"Remove", kMethod}, {"Clear", kMethod},   {"Add", kMethod},  {"Delete", kMethod}, {"Void", kMethod},
};
// Shared by the four collections, with Commit2 ahead of Commit. The item receipts take a copy
// without Commit2.
const std::vector<Slot> kQueriesAndCommits = {
    {"GetByDateMacro", kMethod},
    {"GetByDateSpan", kMethod},
    {"GetByEntity", kMethod},
    {"GetByAccount", kMethod},
    {"GetByRefNumber", kMethod},
    {"GetByRefNumberMatch", kMethod},
    {"GetAll", kMethod},
    {"GetByTxnID", kMethod},
    {"GetBySingleEntity", kMethod},
    {"GetBySingleAccount", kMethod},
    {"Commit2", kMethod},
    {"Commit", kMethod},
};
const std::vector<Slot> kSaveFiles = {
    {"SaveToXml", kMethod}, {"LoadFromXml", kMethod}, {"XMLSaveStart", kGet},
    {"XMLSaveStart", kLet}, {"XMLSaveEnd", kGet},     {"XMLSaveEnd", kLet},
};
// A list of its own because its place varies: bills and item receipts have Validate before the
// save members, vendor credits and purchase orders after them.
const std::vector<Slot> kValidate = {{"Validate", kMethod}};

TEST_F(PurchaseInterfacesTest, BillsStandInTheirSlotOrder) {
  const automation::MemberTable& bills = *New<Bills>()->Members();
  ExpectSlots(bills, Joined({kIncludeDataExtensions, kMemberAccess, kIncludeLinkedTxns, kQueriesAndCommits, kValidate,
                             kSaveFiles}));
  // Only the two IncludeDataExtensions slots come before the member access list, so Item is at 2 +
  // 2 = 4.
  ExpectDefaultMemberAt(bills, 4);  // Item
}

TEST_F(PurchaseInterfacesTest, VendorCreditsStandInTheirSlotOrder) {
  const automation::MemberTable& credits = *New<VendorCredits>()->Members();
  ExpectSlots(credits, Joined({kIncludeDataExtensions, kIncludeLinkedTxns, kMemberAccess, kQueriesAndCommits,
                               kSaveFiles, kValidate}));
  // IncludeLinkedTxns comes first here as well, so four slots precede the list and Item moves to 4
  // + 2 = 6.
  ExpectDefaultMemberAt(credits, 6);  // Item
}

TEST_F(PurchaseInterfacesTest, PurchaseOrdersStandInTheirSlotOrder) {
  const automation::MemberTable& orders = *New<PurchaseOrders>()->Members();
  // The shared list is const and serves the other tests, so Void is removed from a copy. It is the
  // last entry, and dropping it leaves Item's index alone while the queries that follow move up by
  // one.
  std::vector<Slot> memberAccess = kMemberAccess;
  std::erase_if(memberAccess, [](const Slot& slot) { return slot.name == "Void"; });
  ExpectSlots(orders, Joined({{{"AutoGeneratePONumbers", kLet}, {"AutoGeneratePONumbers", kGet}},
                              kIncludeDataExtensions, kIncludeLinkedTxns, memberAccess, kQueriesAndCommits, kSaveFiles,
                              kValidate}));
  // Three accessor pairs precede the member access list, AutoGeneratePONumbers being the extra
  // one, so Item is at 6 + 2 = 8.
  ExpectDefaultMemberAt(orders, 8);  // Item
}

TEST_F(PurchaseInterfacesTest, ItemReceiptsStandInTheirSlotOrder) {
  const automation::MemberTable& receipts = *New<ItemReceipts>()->Members();
  std::vector<Slot> queriesAndCommit = kQueriesAndCommits;
  // Commit2 is taken out of a copy, which moves Commit and everything behind it one slot forward.
  // Item stands earlier in the table and keeps slot 4, as in the bills.
  std::erase_if(queriesAndCommit, [](const Slot& slot) { return slot.name == "Commit2"; });
  ExpectSlots(receipts, Joined({kIncludeDataExtensions, kMemberAccess, kIncludeLinkedTxns, queriesAndCommit, kValidate,
                                kSaveFiles}));
  ExpectDefaultMemberAt(receipts, 4);  // Item
}

}  // namespace
}  // namespace purchase_interfaces
}  // namespace pellamor
