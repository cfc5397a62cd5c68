// The late-bound members of the customer payment classes stand in the order
// of their interfaces, slot by slot: a client that binds by position finds
// each member where the type library puts it.
#include <gtest/gtest.h>

#include <vector>

#include "pellamor/transactions/ReceivePayment.h"
#include "pellamor/transactions/ReceivePayments.h"
#include "tests/pellamor/core/CoreTestSupport.h"
#include "tests/pellamor/transactions/InterfaceSlots.h"

namespace pellamor {
namespace payment_interfaces {
namespace {

using namespace interface_slots;

using PaymentInterfacesTest = InterfaceTest;

// The expected list has 35 entries. A property with both accessors takes two slots, so ARAccount
// fills 16 and 17, and moving any member shifts the position of everything after it.
TEST_F(PaymentInterfacesTest, ReceivePaymentStandsInItsSlotOrder) {
  // Each helper fixes the order of a property's two accessors, and the interface mixes both
  // orders: CollectionKey has its setter first, ARAccount its getter. Swapping helpers keeps the
  // names but exchanges two slots. IsAutoApply is listed with a setter alone and so takes one
  // slot.
  ExpectSlots(*New<ReceivePayment>()->Members(),
              Joined({{{"ApplicationFields", kGet}, {"SaveDataExtensions", kMethod}},
                      LetsThenGets({"CollectionKey"}),
                      Gets({"ObjectState", "ObjectType", "Errors"}),
                      LetsThenGets({"UserData"}),
                      Gets({"TxnId", "TimeCreated", "TimeModified", "EditSequence"}),
                      LetsThenGets({"TxnDate"}),
                      Gets({"TxnState"}),
                      GetsThenLets({"ARAccount"}),
                      LetsThenGets({"RefNumber", "Memo"}),
                      GetsThenLets({"PaymentMethod"}),
                      LetsThenGets({"Customer"}),
                      GetsThenLets({"Total", "DepositToAccount"}),
                      Gets({"UnusedPayment", "UnusedCredit"}),
                      {{"IsAutoApply", kLet}, {"AppliedToTxns", kGet}, {"Validate", kMethod}}}));
}

TEST_F(PaymentInterfacesTest, ReceivePaymentsStandInTheirSlotOrder) {
  // Each entry is a plain method and takes one slot, so these seventeen names fill slots 9 to 25,
  // after the nine slots that end with Clear. GetMultiple stands between GetAll and GetByTxnID,
  // and Commit2 comes before Commit.
  const std::vector<Slot> methods = {
      {"Add", kMethod},          {"Delete", kMethod},         {"GetByDateMacro", kMethod},
      {"GetByDateSpan", kMethod}, {"GetByEntity", kMethod},   {"GetByAccount", kMethod},
      {"GetByRefNumber", kMethod}, {"GetByRefNumberMatch", kMethod}, {"GetAll", kMethod},
      {"GetMultiple", kMethod},  {"GetByTxnID", kMethod},     {"GetBySingleEntity", kMethod},
      {"GetBySingleAccount", kMethod}, {"Commit2", kMethod},  {"Commit", kMethod},
      {"SaveToXml", kMethod},    {"LoadFromXml", kMethod},
  };
  // Validate closes the table at slot 30, after the four accessors of XMLSaveStart and XMLSaveEnd.
  ExpectSlots(*New<ReceivePayments>()->Members(),
              Joined({GetsThenLets({"IncludeDataExtensions"}),
                      {{"Errors", kGet}, {"ItemExists", kGet}, {"Item", kMethod}, {"Count", kGet}, {"NewEnum", kGet},
                       {"Remove", kMethod}, {"Clear", kMethod}},
                      methods,
                      GetsThenLets({"XMLSaveStart", "XMLSaveEnd"}),
                      {{"Validate", kMethod}}}));
}

}  // namespace
}  // namespace payment_interfaces
}  // namespace pellamor
