// The late-bound members of the customer payment classes stand in the order
// of their interfaces, slot by slot: a client that binds by position finds
// each member where the type library puts it.
#include <gtest/gtest.h>

#include <vector>

#include "pellamor/transactions/ReceivePayment.h"
#include "pellamor/transactions/ReceivePayments.h"
#include "tests/pellamor/base/RecordTableChecks.h"
#include "tests/pellamor/core/CoreTestSupport.h"

namespace pellamor {
namespace payment_interfaces {
namespace {

using automation::MemberKind;
using automation::New;
using test_support::ExpectSlots;
using test_support::Gets;
using test_support::GetsThenLets;
using test_support::Joined;
using test_support::LetsThenGets;
using test_support::Slot;

constexpr MemberKind kGet = MemberKind::Get;
constexpr MemberKind kLet = MemberKind::Let;
constexpr MemberKind kMethod = MemberKind::Method;

// The first library object of a thread runs the library's start-up, which
// turns ErrorMode on: the session is restored after each test.
class PaymentInterfacesTest : public test_support::SessionTest {};

TEST_F(PaymentInterfacesTest, ReceivePaymentStandsInItsSlotOrder) {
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
  const std::vector<Slot> methods = {
      {"Add", kMethod},          {"Delete", kMethod},         {"GetByDateMacro", kMethod},
      {"GetByDateSpan", kMethod}, {"GetByEntity", kMethod},   {"GetByAccount", kMethod},
      {"GetByRefNumber", kMethod}, {"GetByRefNumberMatch", kMethod}, {"GetAll", kMethod},
      {"GetMultiple", kMethod},  {"GetByTxnID", kMethod},     {"GetBySingleEntity", kMethod},
      {"GetBySingleAccount", kMethod}, {"Commit2", kMethod},  {"Commit", kMethod},
      {"SaveToXml", kMethod},    {"LoadFromXml", kMethod},
  };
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
