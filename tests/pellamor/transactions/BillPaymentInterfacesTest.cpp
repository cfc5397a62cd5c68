// The late-bound members of the bill payment and its collection stand in the
// order of their interfaces, slot by slot, and the collection's default and
// enumerator members carry their dispids.
#include <gtest/gtest.h>

#include "pellamor/transactions/BillPayment.h"
#include "pellamor/transactions/BillPayments.h"
#include "tests/pellamor/transactions/CompanyWithLists.h"
#include "tests/pellamor/transactions/InterfaceSlots.h"

namespace pellamor {
namespace bill_payment_interfaces {
namespace {

using namespace interface_slots;

// Adds nothing to its base fixture; the derived name only keeps these tests in a suite of their
// own.
class BillPaymentInterfacesTest : public test_support::CompanyWithListsTest {};

// Late binding leans on slot order, so the expected list is written out by hand, and a member
// added, dropped or moved in the class has to be changed here too.
TEST_F(BillPaymentInterfacesTest, BillPaymentStandsInItsSlotOrder) {
  // The payment is a temporary that ends with this statement, so the reference relies on the
  // member table outliving the object it was asked from.
  const automation::MemberTable& table = *New<BillPayment>()->Members();
  // LetsThenGets and GetsThenLets differ only in which accessor of a property stands first. The
  // mix follows the interface and must not be evened out.
  ExpectSlots(table, Joined({
                         {{"ApplicationFields", kGet}, {"SaveDataExtensions", kMethod}},
                         LetsThenGets({"CollectionKey"}),
                         Gets({"ObjectState", "ObjectType", "Errors"}),
                         LetsThenGets({"UserData"}),
                         Gets({"TxnId", "TimeCreated", "TimeModified"}),
                         LetsThenGets({"TxnDate"}),
                         Gets({"TxnState"}),
                         LetsThenGets({"RefNumber", "Memo"}),
                         GetsThenLets({"APAccount", "PaymentMethod"}),
                         LetsThenGets({"Payee"}),
                         GetsThenLets({"BankAccount", "CreditCardAccount", "Amount", "IsToBePrinted"}),
                         Gets({"AppliedToTxns"}),
                         {{"Validate", kMethod}},
                     }));
  // A read-write property takes two slots: twelve of them make 24, and the eleven single getters
  // and methods bring the total to 35.
  ASSERT_EQ(table.Slots().size(), 35u);
  EXPECT_EQ(table.ClassName(), "BillPayment");
}

// The vendor record's way in, AddPayment, follows the interface's slots.
TEST_F(BillPaymentInterfacesTest, BillPaymentsStandInTheirSlotOrder) {
  const automation::MemberTable& table = *New<BillPayments>()->Members();
  // The 23 single members, two read-write properties at two slots each, then Validate and
  // AddPayment give the 29 slots checked below.
  ExpectSlots(table, Joined({
                         {{"Errors", kGet}, {"ItemExists", kGet}, {"Item", kMethod}, {"Count", kGet},
                          {"NewEnum", kGet}, {"Remove", kMethod}, {"Clear", kMethod}, {"Add", kMethod},
                          {"Delete", kMethod}, {"GetByDateMacro", kMethod}, {"GetByDateSpan", kMethod},
                          {"GetByEntity", kMethod}, {"GetByAccount", kMethod}, {"GetByRefNumber", kMethod},
                          {"GetByRefNumberMatch", kMethod}, {"GetAll", kMethod}, {"GetByTxnID", kMethod},
                          {"GetBySingleEntity", kMethod}, {"GetBySingleAccount", kMethod}, {"Commit2", kMethod},
                          {"Commit", kMethod}, {"SaveToXml", kMethod}, {"LoadFromXml", kMethod}},
                         GetsThenLets({"XMLSaveStart", "XMLSaveEnd"}),
                         {{"Validate", kMethod}, {"AddPayment", kMethod}},
                     }));
  // ASSERT rather than EXPECT, because the next checks index into the slots and must not run on a
  // shorter table.
  ASSERT_EQ(table.Slots().size(), 29u);
  // Item is the default member; NewEnum walks the members.
  EXPECT_EQ(table.Slots()[2].dispid, automation::DispidValue);
  // Slots count from zero, so index 4 is the fifth entry of the list above, NewEnum. Automation
  // clients look for this reserved dispid when they run a For Each loop.
  EXPECT_EQ(table.Slots()[4].dispid, automation::DispidNewEnum);
  EXPECT_EQ(table.ClassName(), "BillPayments");
}

}  // namespace
}  // namespace bill_payment_interfaces
}  // namespace pellamor
