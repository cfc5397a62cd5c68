// The late-bound members of the estimate, the sales order and their
// collections stand in the order of their interfaces, slot by slot: a client
// that binds by position finds each member where the type library puts it,
// and the default and enumerator members carry their dispids.
#include <gtest/gtest.h>

#include "pellamor/transactions/Estimate.h"
#include "pellamor/transactions/Estimates.h"
#include "pellamor/transactions/SalesOrder.h"
#include "pellamor/transactions/SalesOrders.h"
#include "tests/pellamor/transactions/CompanyWithItems.h"
#include "tests/pellamor/transactions/InterfaceSlots.h"

namespace pellamor {
namespace estimate_order_interfaces {
namespace {

using namespace interface_slots;

// A sales order reads the company's preferences when it is made, so it
// needs a session with a company.
class EstimateAndSalesOrderInterfacesTest : public test_support::CompanyWithItemsTest {};

// Position matters as much as name here: moving a member, or swapping the Get and Let of one
// property, shifts what a client bound by slot would call.
TEST_F(EstimateAndSalesOrderInterfacesTest, EstimateStandsInItsSlotOrder) {
  const auto estimate = New<Estimate>();
  const automation::MemberTable& table = *estimate->Members();
  // Each helper expands name by name, so a property's two accessors sit side by side. GetsThenLets
  // gives Template slots 0 and 1 as Get, Let; LetsThenGets gives CollectionKey slots 4 and 5 as
  // Let, Get. The choice of helper is therefore part of the order being checked.
  ExpectSlots(table, Joined({
                         GetsThenLets({"Template"}),
                         {{"ApplicationFields", kGet}, {"SaveDataExtensions", kMethod}},
                         LetsThenGets({"CollectionKey"}),
                         Gets({"ObjectState", "ObjectType", "Errors"}),
                         LetsThenGets({"UserData"}),
                         Gets({"TxnId", "TimeCreated", "TimeModified", "EditSequence"}),
                         LetsThenGets({"TxnDate"}),
                         Gets({"ItemLines"}),
                         LetsThenGets({"RefNumber", "FOB", "Memo"}),
                         GetsThenLets({"Class", "Terms"}),
                         Gets({"BillTo"}),
                         LetsThenGets({"IsToBePrinted", "Customer", "SalesRep", "SalesTaxItem", "CustomerMessage",
                                       "SalesTaxCode", "PONumber", "DueDate"}),
                         Gets({"Subtotal", "SalesTaxPercentage", "SalesTaxTotal", "Total"}),
                         GetsThenLets({"IsActive"}),
                         Gets({"LinkedTxns"}),
                         {{"Validate", kMethod}},
                     }));
  // An ASSERT, since the next check indexes slot 19 directly. That index follows from the list:
  // RefNumber's Let is slot 18 and its Get slot 19, so a member inserted before them moves it.
  ASSERT_EQ(table.Slots().size(), 53u);
  // RefNumber's Get is the default member.
  EXPECT_EQ(table.Slots()[19].dispid, automation::DispidValue);
  EXPECT_EQ(table.ClassName(), "Estimate");
}

// Close to the estimate's table but not a superset of it: CustomFields, ShipTo, the shipping
// members and the closing flags are added, IsActive is absent, and the total is called TotalAmount
// and stands after LinkedTxns.
TEST_F(EstimateAndSalesOrderInterfacesTest, SalesOrderStandsInItsSlotOrder) {
  const auto order = New<SalesOrder>();
  const automation::MemberTable& table = *order->Members();
  // CustomFields in slot 2 already pushes the members after it one place past their slots in the
  // estimate, so positions can't be carried over from one table to the other.
  ExpectSlots(table, Joined({
                         GetsThenLets({"Template"}),
                         {{"CustomFields", kGet}, {"ApplicationFields", kGet}, {"SaveDataExtensions", kMethod}},
                         LetsThenGets({"CollectionKey"}),
                         Gets({"ObjectState", "ObjectType", "Errors"}),
                         LetsThenGets({"UserData"}),
                         Gets({"TxnId", "TimeCreated", "TimeModified", "EditSequence"}),
                         LetsThenGets({"TxnDate"}),
                         Gets({"ItemLines"}),
                         LetsThenGets({"RefNumber", "FOB", "Memo"}),
                         GetsThenLets({"Class", "Terms"}),
                         Gets({"BillTo", "ShipTo"}),
                         LetsThenGets({"IsFullyInvoiced", "IsManuallyClosed"}),
                         Gets({"IsFinanceCharge"}),
                         LetsThenGets({"IsToBePrinted", "ShipMethod", "Customer", "SalesRep", "SalesTaxItem",
                                       "CustomerMessage", "SalesTaxCode", "PONumber", "DueDate", "ShipDate"}),
                         Gets({"Subtotal", "SalesTaxPercentage", "SalesTaxTotal", "LinkedTxns", "TotalAmount"}),
                         {{"Validate", kMethod}},
                     }));
  // Counts a readable and writable property twice, once for each accessor. Adding one means
  // changing the list above and raising this number by two.
  ASSERT_EQ(table.Slots().size(), 62u);
  // A missing default member has no index to look at, so every slot is checked, and a failure
  // names the one that carries the value dispid.
  for (const automation::Member& slot : table.Slots())
    EXPECT_NE(slot.dispid, automation::DispidValue) << slot.name << ": a sales order has no default member";
  EXPECT_EQ(table.ClassName(), "SalesOrder");
}

// The members every sales collection shares, from Errors to Clear.
const std::vector<test_support::Slot> kListMembers = {
    {"Errors", kGet}, {"ItemExists", kGet}, {"Item", kMethod}, {"Count", kGet},
    {"NewEnum", kGet}, {"Remove", kMethod}, {"Clear", kMethod}, {"Add", kMethod}};

// The run of shared members begins at slot 2, after the two accessors of IncludeDataExtensions,
// and ends with Add at slot 9.
TEST_F(EstimateAndSalesOrderInterfacesTest, EstimatesStandInTheirSlotOrder) {
  const auto estimates = New<Estimates>();
  const automation::MemberTable& table = *estimates->Members();
  // Joined flattens the groups in the order given, so the shared list has to stand exactly where
  // its members fall in the interface. Commit2 comes before Commit here, and sorting or regrouping
  // the names would break the check.
  ExpectSlots(table, Joined({
                         GetsThenLets({"IncludeDataExtensions"}),
                         kListMembers,
                         {{"Delete", kMethod}},
                         GetsThenLets({"IncludeLinkedTxns"}),
                         {{"GetByDateMacro", kMethod}, {"GetByDateSpan", kMethod}, {"GetByEntity", kMethod},
                          {"GetByAccount", kMethod}, {"GetByRefNumber", kMethod}, {"GetByRefNumberMatch", kMethod},
                          {"GetAll", kMethod}, {"GetByTxnID", kMethod}, {"GetBySingleEntity", kMethod},
                          {"GetBySingleAccount", kMethod}, {"Commit2", kMethod}, {"Commit", kMethod},
                          {"SaveToXml", kMethod}, {"LoadFromXml", kMethod}},
                         GetsThenLets({"XMLSaveStart", "XMLSaveEnd"}),
                         {{"Validate", kMethod}},
                     }));
  // Stops the test if the table is short, before slots 4 and 6 are read.
  ASSERT_EQ(table.Slots().size(), 32u);
  // Item is the third shared member, so it is slot 2 + 2 = 4. Automation clients reach the member
  // with the value dispid when they index the collection without naming a member.
  EXPECT_EQ(table.Slots()[4].dispid, automation::DispidValue);
  // NewEnum is slot 2 + 4 = 6. For Each in automation clients finds the enumerator by this dispid,
  // not by its name.
  EXPECT_EQ(table.Slots()[6].dispid, automation::DispidNewEnum);
  EXPECT_EQ(table.ClassName(), "Estimates");
}

// AutoGenerateSONumbers takes the first two slots, so each shared member stands two places later
// than in the estimates' table.
TEST_F(EstimateAndSalesOrderInterfacesTest, SalesOrdersStandInTheirSlotOrder) {
  const auto orders = New<SalesOrders>();
  const automation::MemberTable& table = *orders->Members();
  // Besides that property, this collection has Void, GetByEntityV and GetMultiple, which the
  // estimates lack. GetByEntityV stands directly before GetByEntity, so the two similar names are
  // easy to swap by mistake.
  ExpectSlots(table, Joined({
                         LetsThenGets({"AutoGenerateSONumbers"}),
                         GetsThenLets({"IncludeDataExtensions"}),
                         kListMembers,
                         {{"Delete", kMethod}, {"Void", kMethod}},
                         GetsThenLets({"IncludeLinkedTxns"}),
                         {{"GetByDateMacro", kMethod}, {"GetByDateSpan", kMethod}, {"GetByEntityV", kMethod},
                          {"GetByEntity", kMethod}, {"GetByAccount", kMethod}, {"GetByRefNumber", kMethod},
                          {"GetByRefNumberMatch", kMethod}, {"GetAll", kMethod}, {"GetMultiple", kMethod},
                          {"GetByTxnID", kMethod}, {"GetBySingleEntity", kMethod}, {"GetBySingleAccount", kMethod},
                          {"Commit2", kMethod}, {"Commit", kMethod}, {"SaveToXml", kMethod},
                          {"LoadFromXml", kMethod}},
                         GetsThenLets({"XMLSaveStart", "XMLSaveEnd"}),
                         {{"Validate", kMethod}},
                     }));
  // The estimates' 32 slots, plus two for AutoGenerateSONumbers and one for each of the three
  // added methods, make 37.
  ASSERT_EQ(table.Slots().size(), 37u);
  // Item again, at 4 + 2 = 6 because the shared run starts at slot 4 here; NewEnum follows at 4 +
  // 4 = 8.
  EXPECT_EQ(table.Slots()[6].dispid, automation::DispidValue);
  EXPECT_EQ(table.Slots()[8].dispid, automation::DispidNewEnum);
  EXPECT_EQ(table.ClassName(), "SalesOrders");
}

}  // namespace
}  // namespace estimate_order_interfaces
}  // namespace pellamor
