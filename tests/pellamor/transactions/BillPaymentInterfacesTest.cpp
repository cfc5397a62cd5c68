// The late-bound members of the bill payment stand in the order of its
// interface, slot by slot.
#include <gtest/gtest.h>

#include "pellamor/transactions/BillPayment.h"
#include "tests/pellamor/base/RecordTableChecks.h"
#include "tests/pellamor/transactions/CompanyWithLists.h"

namespace pellamor {
namespace bill_payment_interfaces {
namespace {

using automation::MemberKind;
using automation::New;
using test_support::ExpectSlots;
using test_support::Gets;
using test_support::GetsThenLets;
using test_support::Joined;
using test_support::LetsThenGets;

constexpr MemberKind kGet = MemberKind::Get;
constexpr MemberKind kMethod = MemberKind::Method;

class BillPaymentInterfacesTest : public test_support::CompanyWithListsTest {};

TEST_F(BillPaymentInterfacesTest, BillPaymentStandsInItsSlotOrder) {
  const automation::MemberTable& table = *New<BillPayment>()->Members();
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
  ASSERT_EQ(table.Slots().size(), 35u);
  EXPECT_EQ(table.ClassName(), "BillPayment");
}

}  // namespace
}  // namespace bill_payment_interfaces
}  // namespace pellamor
