// The late-bound members of the statement charge and inventory adjustment
// classes stand in the order of their interfaces, slot by slot: a client
// that binds by position finds each member where the type library puts it.
#include <gtest/gtest.h>

#include <vector>

#include "pellamor/transactions/InventoryAdjustments.h"
#include "pellamor/transactions/StatementCharges.h"
#include "pellamor/transactions/invAdjLines.h"
#include "tests/pellamor/core/CoreTestSupport.h"
#include "tests/pellamor/transactions/InterfaceSlots.h"

namespace pellamor {
namespace adjustment_interfaces {
namespace {

using namespace interface_slots;

using AdjustmentInterfacesTest = InterfaceTest;

// What a record's interface opens with, after what comes before it.
const std::vector<Slot> kRecordHead = Joined({
    {{"ApplicationFields", kGet}, {"SaveDataExtensions", kMethod}, {"CollectionKey", kLet}},
    Gets({"CollectionKey", "ObjectState", "ObjectType", "Errors"}),
    LetsThenGets({"UserData"}),
    Gets({"TxnId", "TimeCreated", "TimeModified", "EditSequence"}),
});

// IsPaid opens this interface, so the shared record head starts at slot 2 here and at slot 0 in
// the inventory adjustment. A member added in front of the head moves all that follows it and
// breaks clients bound by position.
TEST_F(AdjustmentInterfacesTest, StatementChargeStandsInItsSlotOrder) {
  ExpectSlots(*New<StatementCharge>()->Members(),
              Joined({{{"IsPaid", kGet}, {"IsPaid", kLet}}, kRecordHead,
                      LetsThenGets({"TxnDate", "Customer", "RefNumber", "Item", "Quantity", "Rate", "Amount",
                                    "BalanceRemaining", "Description", "ARAccount", "Class", "BilledDate", "DueDate"}),
                      {{"OverrideItemAccount", kGet}, {"OverrideItemAccount", kLet}, {"Validate", kMethod}}}));
}

TEST_F(AdjustmentInterfacesTest, InventoryAdjustmentStandsInItsSlotOrder) {
  // TxnNumber and Memo are spelled out as pairs because their getters stand before their setters,
  // the reverse of what LetsThenGets gives. Lines has a getter alone.
  ExpectSlots(*New<InventoryAdjustment>()->Members(),
              Joined({kRecordHead, LetsThenGets({"TxnDate"}), {{"TxnNumber", kGet}, {"TxnNumber", kLet}},
                      LetsThenGets({"Customer", "RefNumber", "Account", "Class"}),
                      {{"Memo", kGet}, {"Memo", kLet}, {"Lines", kGet}, {"Validate", kMethod}}}));
}

TEST_F(AdjustmentInterfacesTest, InventoryAdjustmentLinesStandInTheirSlotOrder) {
  // UserData has its setter first, while the pairs after it have their getters first, so the list
  // is written out instead of being built with LetsThenGets.
  ExpectSlots(*New<invAdjLine>()->Members(),
              {{"UserData", kLet}, {"UserData", kGet}, {"Errors", kGet}, {"TxnLineId", kGet}, {"Item", kGet},
               {"Item", kLet}, {"QuantityDifference", kGet}, {"QuantityDifference", kLet},
               {"ValueDifference", kGet}, {"ValueDifference", kLet}, {"FromDom", kMethod}});
  // Clear stands before Remove here, but Remove before Clear in the transaction collections below,
  // so neither list can be copied from the other.
  ExpectSlots(*New<invAdjLines>()->Members(),
              {{"ObjectState", kGet}, {"Errors", kGet}, {"Add", kMethod}, {"ItemExists", kGet}, {"Item", kMethod},
               {"Count", kGet}, {"NewEnum", kGet}, {"Clear", kMethod}, {"Remove", kMethod}});
}

// The two collections' interfaces, the charges' with IncludeLinkedTxns.
std::vector<Slot> CollectionSlots(bool linkedTxns) {
  // With linkedTxns the two IncludeLinkedTxns slots go in behind the IncludeDataExtensions pair,
  // which moves Errors from slot 2 to slot 4, counted from zero. Both branches of the conditional
  // name their vector type because a bare braced list cannot be an operand there; the empty vector
  // adds no slot.
  return Joined({
      {{"IncludeDataExtensions", kGet}, {"IncludeDataExtensions", kLet}},
      linkedTxns ? std::vector<Slot>{{"IncludeLinkedTxns", kGet}, {"IncludeLinkedTxns", kLet}} : std::vector<Slot>{},
      {{"Errors", kGet}, {"ItemExists", kGet}, {"Item", kMethod}, {"Count", kGet}, {"NewEnum", kGet},
       {"Remove", kMethod}, {"Clear", kMethod}, {"Add", kMethod}, {"Delete", kMethod}, {"GetByDateMacro", kMethod},
       {"GetByDateSpan", kMethod}, {"GetByEntity", kMethod}, {"GetByAccount", kMethod}, {"GetAll", kMethod},
       {"GetMultiple", kMethod}, {"GetByTxnID", kMethod}, {"GetBySingleEntity", kMethod},
       {"GetBySingleAccount", kMethod}, {"Commit2", kMethod}, {"Commit", kMethod}, {"SaveToXml", kMethod},
       {"LoadFromXml", kMethod}, {"XMLSaveStart", kGet}, {"XMLSaveStart", kLet}, {"XMLSaveEnd", kGet},
       {"XMLSaveEnd", kLet}, {"Validate", kMethod}},
  });
}

TEST_F(AdjustmentInterfacesTest, TheCollectionsStandInTheirSlotOrder) {
  // Validating both classes against one list with a flag keeps the rest of the two interfaces
  // equal: a member added to one class has to be added to the other or get a flag of its own.
  ExpectSlots(*New<StatementCharges>()->Members(), CollectionSlots(true));
  ExpectSlots(*New<InventoryAdjustments>()->Members(), CollectionSlots(false));
}

}  // namespace
}  // namespace adjustment_interfaces
}  // namespace pellamor
