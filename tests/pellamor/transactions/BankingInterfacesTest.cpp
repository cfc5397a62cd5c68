// The late-bound members of the checks and the credit-card charges and
// credits stand in the order of their interfaces, slot by slot: the records'
// interfaces share their head and the twins lack the check's printing
// members; the three collections' interfaces differ only in their names.
#include <gtest/gtest.h>

#include <vector>

#include "pellamor/transactions/BankingCollections.h"
#include "pellamor/transactions/BankingTransaction.h"
#include "tests/pellamor/transactions/InterfaceSlots.h"

namespace pellamor {
namespace banking_interfaces {
namespace {

using namespace interface_slots;

// These 17 slots open the interfaces of the three record classes. TxnDate has its setter first and
// the two sets of lines have getters alone. Any change here moves the slots behind it in all three
// classes.
const std::vector<Slot> kRecordHead = {
    {"ApplicationFields", kGet}, {"SaveDataExtensions", kMethod}, {"CollectionKey", kLet}, {"CollectionKey", kGet},
    {"ObjectState", kGet},       {"ObjectType", kGet},            {"Errors", kGet},        {"UserData", kLet},
    {"UserData", kGet},          {"TxnId", kGet},                 {"TimeCreated", kGet},   {"TimeModified", kGet},
    {"EditSequence", kGet},      {"TxnDate", kLet},               {"TxnDate", kGet},       {"ItemLines", kGet},
    {"ExpenseLines", kGet},
};
// Account has its getter first, the other pairs their setters, and Address has no setter. The
// order within a pair matters as much as the order of the names.
const std::vector<Slot> kAccountToRefNumber = {
    {"Account", kGet}, {"Account", kLet},  {"PayeeEntity", kLet}, {"PayeeEntity", kGet},
    {"Address", kGet}, {"RefNumber", kLet}, {"RefNumber", kGet},  {"Amount", kLet},
    {"Amount", kGet},
};
const std::vector<Slot> kTail = {{"Memo", kLet}, {"Memo", kGet}, {"Validate", kMethod}};

TEST(CheckInterface, StandsInItsSlotOrder) {
  const auto check = New<Check>();
  // The check has three slots more than the card records: the IsToBePrinted pair between head and
  // account, and AmountAsString just before the tail.
  ExpectSlots(*check->Members(), Joined({kRecordHead, {{"IsToBePrinted", kLet}, {"IsToBePrinted", kGet}},
                                         kAccountToRefNumber, {{"AmountAsString", kGet}}, kTail}));
  // RefNumber is the default member.
  EXPECT_EQ(check->Members()->Slots()[25].dispid, automation::DispidValue);
}

TEST(CreditCardInterfaces, StandInTheirSlotOrder) {
  const std::vector<Slot> slots = Joined({kRecordHead, kAccountToRefNumber, kTail});
  ExpectSlots(*New<CreditCardCharge>()->Members(), slots);
  ExpectSlots(*New<CreditCardCredit>()->Members(), slots);
  // The twins have equal slots, so the slot lists could not tell if one class handed out the
  // other's table; the class name does.
  EXPECT_EQ(New<CreditCardCharge>()->Members()->ClassName(), "CreditCardCharge");
  EXPECT_EQ(New<CreditCardCredit>()->Members()->ClassName(), "CreditCardCredit");
}

TEST(BankingCollectionInterfaces, StandInTheirSlotOrder) {
  // One list serves the three classes, so a member added to one collection has to be added to the
  // others at the same place. Void stands right behind Delete, and Commit2 before Commit.
  const std::vector<Slot> slots = {
      {"IncludeDataExtensions", kGet}, {"IncludeDataExtensions", kLet}, {"Errors", kGet},
      {"ItemExists", kGet},            {"Item", kMethod},               {"Count", kGet},
      {"NewEnum", kGet},               {"Remove", kMethod},             {"Clear", kMethod},
      {"Add", kMethod},                {"Delete", kMethod},             {"Void", kMethod},
      {"GetByDateMacro", kMethod},     {"GetByDateSpan", kMethod},      {"GetByEntity", kMethod},
      {"GetByAccount", kMethod},       {"GetByRefNumber", kMethod},     {"GetByRefNumberMatch", kMethod},
      {"GetAll", kMethod},             {"GetByTxnID", kMethod},         {"GetBySingleEntity", kMethod},
      {"GetBySingleAccount", kMethod}, {"Commit2", kMethod},            {"Commit", kMethod},
      {"SaveToXml", kMethod},          {"LoadFromXml", kMethod},        {"XMLSaveStart", kGet},
      {"XMLSaveStart", kLet},          {"XMLSaveEnd", kGet},            {"XMLSaveEnd", kLet},
      {"Validate", kMethod},
  };
  ExpectSlots(*New<Checks>()->Members(), slots);
  ExpectSlots(*New<CreditCardCharges>()->Members(), slots);
  ExpectSlots(*New<CreditCardCredits>()->Members(), slots);
  // With equal slots in the three collections, the name shows that the credits have a table of
  // their own.
  EXPECT_EQ(New<CreditCardCredits>()->Members()->ClassName(), "CreditCardCredits");
}

}  // namespace
}  // namespace banking_interfaces
}  // namespace pellamor
