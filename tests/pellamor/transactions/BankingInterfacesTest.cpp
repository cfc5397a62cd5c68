// The late-bound members of the checks and the credit-card charges and
// credits stand in the order of their interfaces, slot by slot: the records'
// interfaces share their head and the twins lack the check's printing
// members; the three collections' interfaces differ only in their names.
#include <gtest/gtest.h>

#include <vector>

#include "pellamor/transactions/BankingCollections.h"
#include "pellamor/transactions/BankingTransaction.h"
#include "tests/pellamor/base/RecordTableChecks.h"

namespace pellamor {
namespace banking_interfaces {
namespace {

using automation::MemberKind;
using automation::New;
using test_support::ExpectSlots;
using test_support::Joined;
using test_support::Slot;

constexpr MemberKind Get = MemberKind::Get;
constexpr MemberKind Let = MemberKind::Let;
constexpr MemberKind Method = MemberKind::Method;

const std::vector<Slot> kRecordHead = {
    {"ApplicationFields", Get}, {"SaveDataExtensions", Method}, {"CollectionKey", Let}, {"CollectionKey", Get},
    {"ObjectState", Get},       {"ObjectType", Get},            {"Errors", Get},        {"UserData", Let},
    {"UserData", Get},          {"TxnId", Get},                 {"TimeCreated", Get},   {"TimeModified", Get},
    {"EditSequence", Get},      {"TxnDate", Let},               {"TxnDate", Get},       {"ItemLines", Get},
    {"ExpenseLines", Get},
};
const std::vector<Slot> kAccountToRefNumber = {
    {"Account", Get}, {"Account", Let},  {"PayeeEntity", Let}, {"PayeeEntity", Get},
    {"Address", Get}, {"RefNumber", Let}, {"RefNumber", Get},  {"Amount", Let},
    {"Amount", Get},
};
const std::vector<Slot> kTail = {{"Memo", Let}, {"Memo", Get}, {"Validate", Method}};

TEST(CheckInterface, StandsInItsSlotOrder) {
  const auto check = New<Check>();
  ExpectSlots(*check->Members(), Joined({kRecordHead, {{"IsToBePrinted", Let}, {"IsToBePrinted", Get}},
                                         kAccountToRefNumber, {{"AmountAsString", Get}}, kTail}));
  // RefNumber is the default member.
  EXPECT_EQ(check->Members()->Slots()[25].dispid, automation::DispidValue);
}

TEST(CreditCardInterfaces, StandInTheirSlotOrder) {
  const std::vector<Slot> slots = Joined({kRecordHead, kAccountToRefNumber, kTail});
  ExpectSlots(*New<CreditCardCharge>()->Members(), slots);
  ExpectSlots(*New<CreditCardCredit>()->Members(), slots);
  EXPECT_EQ(New<CreditCardCharge>()->Members()->ClassName(), "CreditCardCharge");
  EXPECT_EQ(New<CreditCardCredit>()->Members()->ClassName(), "CreditCardCredit");
}

TEST(BankingCollectionInterfaces, StandInTheirSlotOrder) {
  const std::vector<Slot> slots = {
      {"IncludeDataExtensions", Get}, {"IncludeDataExtensions", Let}, {"Errors", Get},
      {"ItemExists", Get},            {"Item", Method},               {"Count", Get},
      {"NewEnum", Get},               {"Remove", Method},             {"Clear", Method},
      {"Add", Method},                {"Delete", Method},             {"Void", Method},
      {"GetByDateMacro", Method},     {"GetByDateSpan", Method},      {"GetByEntity", Method},
      {"GetByAccount", Method},       {"GetByRefNumber", Method},     {"GetByRefNumberMatch", Method},
      {"GetAll", Method},             {"GetByTxnID", Method},         {"GetBySingleEntity", Method},
      {"GetBySingleAccount", Method}, {"Commit2", Method},            {"Commit", Method},
      {"SaveToXml", Method},          {"LoadFromXml", Method},        {"XMLSaveStart", Get},
      {"XMLSaveStart", Let},          {"XMLSaveEnd", Get},            {"XMLSaveEnd", Let},
      {"Validate", Method},
  };
  ExpectSlots(*New<Checks>()->Members(), slots);
  ExpectSlots(*New<CreditCardCharges>()->Members(), slots);
  ExpectSlots(*New<CreditCardCredits>()->Members(), slots);
  EXPECT_EQ(New<CreditCardCredits>()->Members()->ClassName(), "CreditCardCredits");
}

}  // namespace
}  // namespace banking_interfaces
}  // namespace pellamor
