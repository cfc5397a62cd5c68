// What a payment applies itself to: members in slot order, the discount
// account's check, the add request with its credits and the saved form, a
// member read from the product, the collection's rule and its totals.
#include <gtest/gtest.h>

#include <string>

#include "pellamor/core/LibraryErrors.h"
#include "pellamor/transactions/txnAppliedTos.h"
#include "tests/pellamor/base/RecordTableChecks.h"
#include "tests/pellamor/transactions/CompanyWithItems.h"

namespace pellamor {
namespace {

using automation::Currency;
using automation::MemberKind;
using automation::New;
using automation::Ref;
using automation::Variant;
using test_support::Money;
using test_support::RaisesLibraryError;

// The members as their payment's row writes them into an add and into a saved form.
std::string WrittenAdd(txnAppliedTos& members) {
  // The body picks the form of the members and the name beside it is the element written around
  // them. They are passed separately, so the two have to be changed as a pair, as WrittenSaved
  // does with Saved and AppliedToTxnRet.
  return test_support::Written([&](xmlBldr& builder) {
    record::WriteLines(members.HeldLines(), txnAppliedTo::kLineKind, record::LineBody::Add, "AppliedToTxnAdd", builder);
  });
}
std::string WrittenSaved(txnAppliedTos& members) {
  return test_support::Written([&](xmlBldr& builder) {
    record::WriteLines(members.HeldLines(), txnAppliedTo::kLineKind, record::LineBody::Saved, "AppliedToTxnRet",
                       builder);
  });
}

// Both collections made here, the empty one and the one read from kPaymentRet, belong to a
// payment. The tests also lean on the base fixture for the handler that counts events and for
// AnswerNoMatch.
class AppliedTosTest : public test_support::CompanyWithItemsTest {
protected:
  Ref<txnAppliedTos> NewAppliedTos() { return LinesOf<txnAppliedTos>(foObjectTypeReceivePayment); }
  // A payment's paid invoice as the product answers it.
  static constexpr const char* kPaymentRet =
      "<ReceivePaymentRet><AppliedToTxnRet><TxnID>40-1</TxnID><TxnType>Invoice</TxnType><TxnDate>2024-03-05</TxnDate>"
      "<RefNumber>1001</RefNumber><BalanceRemaining>50.00</BalanceRemaining><Amount>100.00</Amount>"
      "<DiscountAmount>2.00</DiscountAmount><DiscountAccountRef><ListID>9-9</ListID><FullName>Rent</FullName>"
      "</DiscountAccountRef><LinkedTxn><TxnID>1</TxnID></LinkedTxn></AppliedToTxnRet></ReceivePaymentRet>";
  Ref<txnAppliedTos> ReadAppliedTos() { return ReadInto(NewAppliedTos(), kPaymentRet); }
};

TEST(txnAppliedTosInterface, StandInTheirSlotOrder) {
  constexpr MemberKind Get = MemberKind::Get, Let = MemberKind::Let, Method = MemberKind::Method;
  // A property that can be read and set takes two entries, and their order is not uniform:
  // UserData and Amount have Let first, the other pairs have Get first. A new member has to follow
  // its class, not a pattern guessed from its neighbours.
  test_support::ExpectSlots(
      *New<txnAppliedTo>()->Members(),
      {{"UserData", Let}, {"UserData", Get}, {"Errors", Get}, {"TxnId", Get}, {"TxnId", Let}, {"TxnType", Get},
       {"TxnType", Let}, {"TxnDate", Get}, {"TxnDate", Let}, {"RefNumber", Get}, {"RefNumber", Let},
       {"BalanceRemaining", Get}, {"BalanceRemaining", Let}, {"DiscountAmount", Get}, {"DiscountAmount", Let},
       {"DiscountAccount", Get}, {"DiscountAccount", Let}, {"Amount", Let}, {"Amount", Get}, {"Credits", Get},
       {"FromDom", Method}});
  test_support::ExpectSlots(*New<txnAppliedTos>()->Members(),
                            {{"ObjectState", Get}, {"Errors", Get}, {"Add", Method}, {"ItemExists", Get},
                             {"Item", Method}, {"Count", Get}, {"NewEnum", Get}, {"Clear", Method},
                             {"TotalDiscounts", Get}, {"TotalCredits", Get}, {"Total", Get}, {"Remove", Method}});
  test_support::ExpectSlots(*New<txnDetailLine>()->Members(),
                            {{"UserData", Let}, {"UserData", Get}, {"Errors", Get}, {"CreditTxnID", Get},
                             {"CreditTxnID", Let}, {"Amount", Get}, {"Amount", Let}, {"AsCredit", Get},
                             {"AsCredit", Let}});
  // Credits go in through AddCredit rather than Add, and this collection has no totals of its own:
  // their sum is read from TotalCredits on txnAppliedTos.
  test_support::ExpectSlots(*New<txnDetailLines>()->Members(),
                            {{"ObjectState", Get}, {"Errors", Get}, {"AddCredit", Method}, {"ItemExists", Get},
                             {"Item", Method}, {"Count", Get}, {"NewEnum", Get}, {"Clear", Method},
                             {"Remove", Method}});
}

TEST_F(AppliedTosTest, TheAddRequestWritesTheCreditsBeforeTheDiscount) {
  const Ref<txnAppliedTos> appliedTos = NewAppliedTos();
  // With the transaction alone given, the payment amount is still written, as 0.00, while the
  // credit and discount elements are left out.
  const Ref<txnAppliedTo> plain = appliedTos->Add({.TxnId = std::string("40-1")});
  const Ref<txnAppliedTo> full = appliedTos->Add({.TxnId = std::string("40-2"),
                                                  .PaymentAmount = Money("95"),
                                                  .DiscountAmount = Money("5"),
                                                  .DiscountAccount = std::string("Rent")});
  // The credits go in after the member is made, through its own collection, and are written in the
  // order they were added.
  full->Credits()->AddCredit(std::string("50-1"), Money("10"));
  full->Credits()->AddCredit(std::string("50-2"), Money("2.5"));
  EXPECT_EQ(WrittenAdd(*appliedTos),
            "<AppliedToTxnAdd><TxnID>40-1</TxnID><PaymentAmount>0.00</PaymentAmount></AppliedToTxnAdd>"
            "<AppliedToTxnAdd><TxnID>40-2</TxnID><PaymentAmount>95.00</PaymentAmount>"
            "<SetCredit><CreditTxnID>50-1</CreditTxnID><AppliedAmount>10.00</AppliedAmount></SetCredit>"
            "<SetCredit><CreditTxnID>50-2</CreditTxnID><AppliedAmount>2.50</AppliedAmount></SetCredit>"
            "<DiscountAmount>5.00</DiscountAmount><DiscountAccountRef><FullName>Rent</FullName>"
            "</DiscountAccountRef></AppliedToTxnAdd>");
  // Total adds the payment amounts, 0 + 95 = 95, and takes in neither the discount of 5 nor the
  // credits, which have their own total: 10 + 2.5 = 12.5.
  EXPECT_EQ(appliedTos->Total(), Money("95"));
  EXPECT_EQ(appliedTos->TotalDiscounts(), Money("5"));
  EXPECT_EQ(appliedTos->TotalCredits(), Money("12.5"));
  EXPECT_EQ(full->Credits()->Item(Variant(std::string("50-2")))->Amount(), Money("2.5"));
  // Two calls of Add and two of AddCredit make 4 events. The discount given inside the second Add
  // raises none of its own, and neither does reading the totals.
  EXPECT_EQ(handler.CountOf(foEventAmountChange), 4u) << "two members and two credits";
}

TEST_F(AppliedTosTest, ADiscountAccountMustBookIncomeOrExpense) {
  const auto member = New<txnAppliedTo>();
  member->SetDiscountAccount("");
  EXPECT_EQ(member->DiscountAccount(), "");
  EXPECT_THAT([&] { member->SetDiscountAccount("Checking"); },
              RaisesLibraryError(errors::InvalidDiscountAccount, "Pellamor:txnAppliedTo"));
  // This must come before the call below, as it readies the answer that the name is not found.
  // Checking is refused for the kind of account it is and Nowhere for not being there, and the two
  // raise different errors.
  AnswerNoMatch();
  EXPECT_THAT([&] { member->SetDiscountAccount("Nowhere"); }, RaisesLibraryError(errors::InvalidAccount, "Pellamor:txnAppliedTo"));
  member->SetDiscountAccount("Rent");
  EXPECT_EQ(member->DiscountAccount(), "Rent");
}

TEST_F(AppliedTosTest, AMemberReadFromTheProductIsSavedAsItWasReadAndRefusesChanges) {
  const Ref<txnAppliedTos> appliedTos = ReadAppliedTos();
  const Ref<txnAppliedTo> member = appliedTos->Item(Variant(1));
  EXPECT_EQ(member->TxnType(), foObjectTypeInvoice);
  EXPECT_EQ(member->DiscountAccount(), "Rent");
  // The text matches kPaymentRet but for two things the saved form leaves out: the ListID of the
  // discount account and the LinkedTxn element. The type is held as foObjectTypeInvoice and turned
  // back into its word.
  EXPECT_EQ(WrittenSaved(*appliedTos),
            "<AppliedToTxnRet><TxnID>40-1</TxnID><TxnType>Invoice</TxnType><TxnDate>2024-03-05</TxnDate>"
            "<RefNumber>1001</RefNumber><BalanceRemaining>50.00</BalanceRemaining><Amount>100.00</Amount>"
            "<DiscountAmount>2.00</DiscountAmount><DiscountAccountRef><FullName>Rent</FullName>"
            "</DiscountAccountRef></AppliedToTxnRet>");
  member->SetAmount(Money("100"));  // the amount it holds: nothing to refuse
  // A value that differs is refused on a read member: 90 against the 100 it holds, then Wages
  // against Rent. The source of the error is the bare class name, without the "Pellamor:" prefix
  // that the account errors carry.
  EXPECT_THAT([&] { member->SetAmount(Money("90")); }, RaisesLibraryError(errors::FieldCannotBeModified, "txnAppliedTo"));
  EXPECT_THAT([&] { member->SetDiscountAccount("Wages"); }, RaisesLibraryError(errors::FieldCannotBeModified, "txnAppliedTo"));
  EXPECT_THAT([&] { appliedTos->Add({.TxnId = std::string("40-3")}); },
              RaisesLibraryError(errors::FieldCannotBeModified, "txnAppliedTos"));
  EXPECT_THAT([&] { appliedTos->Remove(Variant(1)); }, RaisesLibraryError(errors::FieldCannotBeModified, "txnAppliedTos"));
  // Clear is allowed on a read collection where Add and Remove are refused, and emptying it does
  // not make it dirty. It stands last because the checks above need the member in place.
  appliedTos->Clear();
  EXPECT_EQ(appliedTos->Count(), 0);
  EXPECT_EQ(appliedTos->ObjectState(), foObjectStateClean);
}

TEST_F(AppliedTosTest, ARowOfAnAnswerReadsAsItsDomElement) {
  const Ref<txnAppliedTos> fromRows = ReadRowsInto(NewAppliedTos(), kPaymentRet, "AppliedToTxnRet");
  ASSERT_EQ(fromRows->Count(), 1);
  EXPECT_EQ(fromRows->ObjectState(), foObjectStateClean);
  EXPECT_EQ(fromRows->Item(Variant(1))->TxnType(), foObjectTypeInvoice);
  const Ref<txnAppliedTos> fromDom = ReadAppliedTos();
  // One comparison of the saved texts sets the two ways of reading side by side. What the saved
  // form leaves out, such as LinkedTxn, is not covered by it.
  EXPECT_EQ(WrittenSaved(*fromRows),
            WrittenSaved(*fromDom));
}

TEST_F(AppliedTosTest, APaidTransactionOfATypeThisLibraryDoesNotKnowIsKeptWithoutAType) {
  const std::string paymentRet =
      "<ReceivePaymentRet><AppliedToTxnRet><TxnID>40-7</TxnID><TxnType>LayawayReceipt</TxnType>"
      "<Amount>25.00</Amount><LinkedTxn><TxnID>1</TxnID></LinkedTxn></AppliedToTxnRet></ReceivePaymentRet>";
  const Ref<txnAppliedTos> readings[] = {ReadInto(NewAppliedTos(), paymentRet),
                                         ReadRowsInto(NewAppliedTos(), paymentRet, "AppliedToTxnRet")};
  for (const Ref<txnAppliedTos>& appliedTos : readings) {
    ASSERT_EQ(appliedTos->Count(), 1);
    const Ref<txnAppliedTo> member = appliedTos->Item(Variant(1));
    // An unknown type reads as 0 without an error, and the rest of the member is kept.
    EXPECT_EQ(member->TxnType(), 0);
    EXPECT_EQ(member->TxnId(), "40-7");
    EXPECT_EQ(member->Amount(), Money("25"));
    // Elements the answer lacked are not treated alike: the date is written as None, the number as
    // an empty element and the amounts as 0.00, while TxnType and the discount account are left
    // out.
    EXPECT_EQ(WrittenSaved(*appliedTos),
              "<AppliedToTxnRet><TxnID>40-7</TxnID><TxnDate>None</TxnDate><RefNumber></RefNumber>"
              "<BalanceRemaining>0.00</BalanceRemaining><Amount>25.00</Amount><DiscountAmount>0.00</DiscountAmount>"
              "</AppliedToTxnRet>");
  }
}

TEST_F(AppliedTosTest, AMemberMadeHereMayNotApplyTheSameCreditTwiceRunning) {
  const Ref<txnAppliedTo> member = NewAppliedTos()->Add({.TxnId = std::string("40-1"), .PaymentAmount = Money("10")});
  EXPECT_TRUE(member->Validate());
  member->Credits()->AddCredit(std::string("50-1"), Money("1"));
  member->Credits()->AddCredit(std::string("50-2"), Money("1"));
  EXPECT_TRUE(member->Validate());
  // A repeated ID is caught by AddCredit itself through the collection's key, so 50-1 is refused
  // although 50-2 stands between, and Validate is not needed to find it.
  EXPECT_THAT([&] { member->Credits()->AddCredit(std::string("50-1"), Money("1")); },
              test_support::RaisesError(automation::errors::DuplicateKey));
  const Ref<txnAppliedTo> first = NewAppliedTos()->Add({.TxnId = std::string("40-2")});
  first->Credits()->AddCredit(std::string(""), Money("1"));
  EXPECT_FALSE(first->Validate());
  ASSERT_EQ(first->Errors()->Count(), 1);
  EXPECT_EQ(first->Errors()->Item(Variant(1))->Number(), errors::CreditAppliedTwice.number);
}

}  // namespace
}  // namespace pellamor
