// The late-bound members of the sales receipt, the credit memo and their
// collections stand in the order of their interfaces, slot by slot, with the
// default and enumerator members carrying their dispids.
#include <gtest/gtest.h>

#include <vector>

#include "pellamor/transactions/CreditMemos.h"
#include "pellamor/transactions/SalesReceipts.h"
#include "tests/pellamor/transactions/CompanyWithItems.h"
#include "tests/pellamor/transactions/InterfaceSlots.h"

namespace pellamor {
namespace sales_interfaces {
namespace {

using namespace interface_slots;

// Builds the expected slot list of four member tables from shared fragments and compares each list
// with the table a new object reports. A fragment holds a run of slots that two interfaces have in
// common, and each test joins the fragments with the slots peculiar to its own type. An edit to a
// fragment therefore moves the expectation of both tests that use it. The checks by index that
// follow count slots from zero, so they depend on everything joined ahead of them.
class SalesInterfacesTest : public test_support::CompanyWithItemsTest {};

// What both records' interfaces open with, after the custom fields.
const std::vector<Slot> kRecordState = Joined({
    Gets({"ObjectState", "ObjectType", "Errors"}),
    LetsThenGets({"UserData"}),
    Gets({"TxnId", "TimeCreated", "TimeModified", "EditSequence"}),
    LetsThenGets({"TxnDate"}),
    Gets({"ItemLines"}),
    LetsThenGets({"RefNumber", "FOB", "Memo"}),
});
// Kept apart from kRecordState because CollectionKey stands between the two, and it differs by
// type: a Let and a Get on the receipt, a Get alone on the credit memo.
const std::vector<Slot> kCustomFields = {
    {"CustomFields", kGet}, {"ApplicationFields", kGet}, {"SaveDataExtensions", kMethod}};

TEST_F(SalesInterfacesTest, SalesReceiptStandsInItsSlotOrder) {
  // The record is a temporary released at the end of this statement, so the test relies on the
  // table outliving the object it was asked from.
  const automation::MemberTable& table = *New<SalesReceipt>()->Members();
  ExpectSlots(table, Joined({
                         GetsThenLets({"Template"}),
                         kCustomFields,
                         LetsThenGets({"CollectionKey"}),
                         kRecordState,
                         GetsThenLets({"Class"}),
                         Gets({"BillTo", "ShipTo"}),
                         LetsThenGets({"IsPending"}),
                         GetsThenLets({"CheckNumber", "PaymentMethod"}),
                         LetsThenGets({"IsToBePrinted", "ShipMethod", "Customer", "SalesRep", "SalesTaxItem",
                                       "CustomerMessage", "SalesTaxCode", "DueDate", "ShipDate"}),
                         Gets({"Subtotal", "SalesTaxPercentage", "SalesTaxTotal", "Total"}),
                         GetsThenLets({"DepositToAccount"}),
                         {{"Validate", kMethod}},
                     }));
  // A fatal assertion, so that a shorter table ends the test here instead of being indexed past
  // its end below.
  ASSERT_EQ(table.Slots().size(), 60u);
  // Template, the custom fields and CollectionKey take 2 + 3 + 2 = 7 slots, and kRecordState runs
  // through ItemLines at slot 18. Slot 20 is thus the second slot of the group that RefNumber
  // opens.
  EXPECT_EQ(table.Slots()[20].dispid, automation::DispidValue);
  EXPECT_EQ(table.ClassName(), "SalesReceipt");
}

TEST_F(SalesInterfacesTest, CreditMemoStandsInItsSlotOrder) {
  const automation::MemberTable& table = *New<CreditMemo>()->Members();
  ExpectSlots(table, Joined({
                         GetsThenLets({"Template"}),
                         kCustomFields,
                         Gets({"CollectionKey"}),
                         kRecordState,
                         GetsThenLets({"Class", "Terms"}),
                         Gets({"BillTo", "ShipTo"}),
                         LetsThenGets({"IsPending", "IsToBePrinted", "ShipMethod", "Customer", "ARAccount", "SalesRep",
                                       "SalesTaxItem", "CustomerMessage", "SalesTaxCode", "PONumber", "DueDate",
                                       "ShipDate"}),
                         Gets({"Subtotal", "SalesTaxPercentage", "SalesTaxTotal", "Total", "LinkedTxns",
                               "CreditRemaining"}),
                         {{"Validate", kMethod}},
                     }));
  ASSERT_EQ(table.Slots().size(), 61u);
  // One lower than on the receipt, since CollectionKey fills one slot here instead of two and
  // kRecordState starts at 6.
  EXPECT_EQ(table.Slots()[19].dispid, automation::DispidValue);
  EXPECT_EQ(table.ClassName(), "CreditMemo");
}

// The queries both collections share, from GetByDateMacro to GetAll.
const std::vector<Slot> kDatedToAll = {{"GetByDateMacro", kMethod}, {"GetByDateSpan", kMethod},
                                       {"GetByEntity", kMethod},    {"GetByAccount", kMethod},
                                       {"GetByRefNumber", kMethod}, {"GetByRefNumberMatch", kMethod},
                                       {"GetAll", kMethod}};
// Order matters beyond the names: after the two slots of IncludeDataExtensions, Item lands on slot
// 4 and NewEnum on slot 6, where both collection tests look for the special dispids.
const std::vector<Slot> kMembership = {{"Errors", kGet},    {"ItemExists", kGet}, {"Item", kMethod},
                                       {"Count", kGet},     {"NewEnum", kGet},    {"Remove", kMethod},
                                       {"Clear", kMethod},  {"Add", kMethod},     {"Delete", kMethod},
                                       {"Void", kMethod}};
// Eleven slots: six methods, a Get and a Let for each of the two XML properties, and Validate.
// Commit2 comes ahead of Commit.
const std::vector<Slot> kCommitToEnd = Joined({
    {{"GetBySingleEntity", kMethod}, {"GetBySingleAccount", kMethod}, {"Commit2", kMethod}, {"Commit", kMethod},
     {"SaveToXml", kMethod}, {"LoadFromXml", kMethod}},
    GetsThenLets({"XMLSaveStart", "XMLSaveEnd"}),
    {{"Validate", kMethod}},
});

TEST_F(SalesInterfacesTest, SalesReceiptsStandInTheirSlotOrder) {
  const automation::MemberTable& table = *New<SalesReceipts>()->Members();
  // The sum is 2 + 10 + 7 + 2 + 11 = 32 slots.
  ExpectSlots(table, Joined({GetsThenLets({"IncludeDataExtensions"}), kMembership, kDatedToAll,
                             {{"GetMultiple", kMethod}, {"GetByTxnID", kMethod}}, kCommitToEnd}));
  ASSERT_EQ(table.Slots().size(), 32u);
  EXPECT_EQ(table.Slots()[4].dispid, automation::DispidValue);
  EXPECT_EQ(table.Slots()[6].dispid, automation::DispidNewEnum);
  EXPECT_EQ(table.ClassName(), "SalesReceipts");
}

TEST_F(SalesInterfacesTest, CreditMemosStandInTheirSlotOrder) {
  const automation::MemberTable& table = *New<CreditMemos>()->Members();
  // IncludeLinkedTxns adds two slots and the absence of GetMultiple takes one away, which gives 33
  // against the 32 of the receipts. The added pair follows kMembership, so Item and NewEnum keep
  // their indexes.
  ExpectSlots(table, Joined({GetsThenLets({"IncludeDataExtensions"}), kMembership, GetsThenLets({"IncludeLinkedTxns"}),
                             kDatedToAll, {{"GetByTxnID", kMethod}}, kCommitToEnd}));
  ASSERT_EQ(table.Slots().size(), 33u);
  EXPECT_EQ(table.Slots()[4].dispid, automation::DispidValue);
  EXPECT_EQ(table.Slots()[6].dispid, automation::DispidNewEnum);
  EXPECT_EQ(table.ClassName(), "CreditMemos");
}

}  // namespace
}  // namespace sales_interfaces
}  // namespace pellamor
