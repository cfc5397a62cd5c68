// The late-bound members of the time entry and its collection stand in the
// order of their interfaces, slot by slot, and the collection's default and
// enumerator members carry their dispids.
#include <gtest/gtest.h>

#include "pellamor/transactions/TimeTracking.h"
#include "pellamor/transactions/TimeTrackings.h"
#include "tests/pellamor/transactions/CompanyWithLists.h"
#include "tests/pellamor/transactions/InterfaceSlots.h"

namespace pellamor {
namespace time_tracking_interfaces {
namespace {

using namespace interface_slots;

// Pins the late-bound shape of a time entry and its collection, so that a member moved, added or
// dropped fails here. Each test builds a fresh object, takes its member table and compares it slot
// by slot with a list joined from helper runs, where a read-write name gives two slots and a
// read-only one gives one. The order within a run matters as much as the names in it. The total is
// checked apart from the list, and the class name last.
class TimeTrackingInterfacesTest : public test_support::CompanyWithListsTest {};

TEST_F(TimeTrackingInterfacesTest, TimeTrackingStandsInItsSlotOrder) {
  const automation::MemberTable& table = *New<TimeTracking>()->Members();
  ExpectSlots(table, Joined({
                         LetsThenGets({"CollectionKey"}),
                         Gets({"ObjectState", "ObjectType", "Errors"}),
                         LetsThenGets({"UserData"}),
                         Gets({"TxnId", "EditSequence", "TimeCreated", "TimeModified"}),
                         LetsThenGets({"TxnDate", "Entity", "Customer", "Class", "ItemService", "PayrollItemWage",
                                       "Hours", "Minutes", "Rate", "Notes", "IsBillable"}),
                         Gets({"IsBilled"}),
                         GetsThenLets({"Duration"}),
                         {{"Validate", kMethod}},
                     }));
  // Two slots for each of the 14 read-write names (CollectionKey, UserData, the eleven from
  // TxnDate to IsBillable, and Duration) make 28; eight read-only names and Validate bring it to
  // 37.
  ASSERT_EQ(table.Slots().size(), 37u);
  EXPECT_EQ(table.ClassName(), "TimeTracking");
}

TEST_F(TimeTrackingInterfacesTest, TimeTrackingsStandInTheirSlotOrder) {
  const automation::MemberTable& table = *New<TimeTrackings>()->Members();
  ExpectSlots(table, Joined({
                         {{"Errors", kGet}, {"ItemExists", kGet}, {"Item", kMethod}, {"Count", kGet},
                          {"NewEnum", kGet}, {"Remove", kMethod}, {"Clear", kMethod}, {"Add", kMethod},
                          {"Delete", kMethod}, {"GetByDateMacro", kMethod}, {"GetByDateSpan", kMethod},
                          {"GetByEntity", kMethod}, {"GetAll", kMethod}, {"GetByTxnID", kMethod},
                          {"GetBySingleEntity", kMethod}, {"Commit2", kMethod}, {"Commit", kMethod},
                          {"SaveToXml", kMethod}, {"LoadFromXml", kMethod}},
                         GetsThenLets({"XMLSaveStart", "XMLSaveEnd"}),
                         {{"Validate", kMethod}},
                     }));
  // Nineteen single slots, two each for XMLSaveStart and XMLSaveEnd, and Validate. It is an ASSERT
  // because the checks below index into the table.
  ASSERT_EQ(table.Slots().size(), 24u);
  // Item is the default member; NewEnum walks the members.
  EXPECT_EQ(table.Slots()[2].dispid, automation::DispidValue);
  // Slots count from 0: Errors 0, ItemExists 1, Item 2, Count 3, NewEnum 4.
  EXPECT_EQ(table.Slots()[4].dispid, automation::DispidNewEnum);
  EXPECT_EQ(table.ClassName(), "TimeTrackings");
}

}  // namespace
}  // namespace time_tracking_interfaces
}  // namespace pellamor
