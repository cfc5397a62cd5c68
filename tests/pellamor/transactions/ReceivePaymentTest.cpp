// A customer payment: its add body (applied-to transactions or IsAutoApply)
// and its saved form, a payment read from a Ret, its rules, the unused
// amounts that follow its applied-to transactions, and the changes it
// refuses and undoes.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/transactions/ReceivePayment.h"
#include "pellamor/transactions/txnAppliedTos.h"
#include "platform/xml/Dom.h"
#include "tests/pellamor/base/RecordTableChecks.h"
#include "tests/pellamor/transactions/CompanyWithItems.h"
#include "tests/pellamor/transactions/CompanyWithLists.h"

namespace pellamor {
namespace receive_payment {
namespace {

using automation::Currency;
using automation::Date;
using automation::New;
using automation::Ref;
using test_support::Body;
using test_support::BodyOf;
using test_support::FromRet;
using test_support::Money;
using test_support::RaisesLibraryError;

// Takes one payment through building, reading, saving, validating and changing, without a commit.
// The fixture's Payment() supplies a New record with a total of 100, while this Ret supplies a
// stored one with 60 applied and 40 unused. Questions about names and credit memos go to a
// scripted processor, so a test queues the answer before the call that asks. Where a change to the
// applied-to transactions is refused, the tests check both the error and the values left behind.
constexpr const char* kPaymentRet =
    "<ReceivePaymentRet><TxnID>41-1</TxnID><TimeCreated>2024-05-06T10:00:00</TimeCreated>"
    "<TimeModified>2024-05-06T10:00:00</TimeModified><EditSequence>9</EditSequence><TxnNumber>4</TxnNumber>"
    "<CustomerRef><ListID>2-1</ListID><FullName>Dana Whitfield</FullName></CustomerRef>"
    "<ARAccountRef><FullName>Accounts Receivable</FullName></ARAccountRef><TxnDate>2024-05-06</TxnDate>"
    "<RefNumber>5101</RefNumber><TotalAmount>100.00</TotalAmount><Memo>May</Memo>"
    "<DepositToAccountRef><FullName>Checking</FullName></DepositToAccountRef><UnusedPayment>40.00</UnusedPayment>"
    "<UnusedCredits>0.00</UnusedCredits><AppliedToTxnRet><TxnID>7-1</TxnID><TxnType>Invoice</TxnType>"
    "<TxnDate>2024-05-01</TxnDate><RefNumber>1001</RefNumber><BalanceRemaining>0.00</BalanceRemaining>"
    "<Amount>60.00</Amount></AppliedToTxnRet><Bogus>1</Bogus></ReceivePaymentRet>";

class ReceivePaymentTest : public test_support::CompanyWithListsTest {
protected:
  // A New payment of 100 from Dana into Checking.
  Ref<ReceivePayment> Payment() {
    // The total is in place before the caller gets the payment, because each applied-to
    // transaction added later is measured against it.
    const auto payment = New<ReceivePayment>();
    payment->SetCustomer("Dana Whitfield");
    payment->TakeARAccount("Accounts Receivable");
    payment->SetTxnDate(Date::FromParts(2024, 5, 6));
    payment->SetRefNumber("5101");
    payment->SetMemo("May");
    payment->SetDepositToAccount("Checking");
    payment->SetTotal(Money("100"));
    return payment;
  }

  // The answer to a query of credit memos, one Ret of each credit remaining.
  void AnswerCreditMemos(std::initializer_list<const char*> remaining) {
    // Each Ret carries nothing but its CreditRemaining, so a memo's own TxnID is not in the
    // answer. The list {"80.00"} gives one Ret with 80 left.
    std::string rets;
    for (const char* credit : remaining)
      rets.append("<CreditMemoRet><CreditRemaining>").append(credit).append("</CreditRemaining></CreditMemoRet>");
    processor->Answer(test_support::ResponseOf(
        "<CreditMemoQueryRs statusCode=\"0\" statusSeverity=\"Info\" statusMessage=\"Status OK\">" + rets +
        "</CreditMemoQueryRs>"));
  }
};

// The elements stand in the order the add body writes them, not the order Payment() sets them: the
// total is set last, yet TotalAmount comes before Memo.
constexpr const char* kHeader =
    "<CustomerRef><FullName>Dana Whitfield</FullName></CustomerRef>"
    "<ARAccountRef><FullName>Accounts Receivable</FullName></ARAccountRef><TxnDate>2024-05-06</TxnDate>"
    "<RefNumber>5101</RefNumber><TotalAmount>100.00</TotalAmount><Memo>May</Memo>"
    "<DepositToAccountRef><FullName>Checking</FullName></DepositToAccountRef>";

TEST_F(ReceivePaymentTest, TheAddBodyNamesWhatItPaysOrAsksTheProductToApplyIt) {
  const auto payment = Payment();
  // The discount account is written as a reference with a FullName, and it follows the discount
  // amount inside the same AppliedToTxnAdd.
  payment->AppliedToTxns()->Add(
      {.TxnId = "7-1", .PaymentAmount = Money("60"), .DiscountAmount = Money("5"), .DiscountAccount = "Wages"});
  EXPECT_EQ(BodyOf(*payment, Body::Add),
            std::string(kHeader) +
                "<AppliedToTxnAdd><TxnID>7-1</TxnID><PaymentAmount>60.00</PaymentAmount><DiscountAmount>5.00"
                "</DiscountAmount><DiscountAccountRef><FullName>Wages</FullName></DiscountAccountRef>"
                "</AppliedToTxnAdd>");
  // A second payment is needed because automatic application and named transactions exclude each
  // other under the validation rules tested below.
  const auto automatic = Payment();
  automatic->SetIsAutoApply(true);
  EXPECT_EQ(BodyOf(*automatic, Body::Add), std::string(kHeader) + "<IsAutoApply>true</IsAutoApply>");
}

TEST_F(ReceivePaymentTest, AReadPaymentIsCleanKeyedByItsTxnIDAndRefusesChanges) {
  const auto payment = FromRet<ReceivePayment>(kPaymentRet);
  EXPECT_EQ(payment->ObjectState(), foObjectStateClean);
  EXPECT_EQ(payment->CollectionKey(), "41-1");
  // This is the 40.00 the Ret states. It agrees with the total less the applied amount, 100 - 60.
  EXPECT_EQ(payment->UnusedPayment(), Money("40"));
  EXPECT_EQ(payment->AppliedToTxns()->Count(), 1);
  EXPECT_EQ(payment->AppliedToTxns()->Item(automation::Variant(1))->Amount(), Money("60"));
  EXPECT_TRUE(payment->Validate()) << "a read payment has no rules to pass";
  EXPECT_THAT([&] { payment->SetMemo("June"); }, RaisesLibraryError(errors::FieldCannotBeModified, "ReceivePayment"));
  // The unknown name is looked up before the payment's state is considered: the error expected
  // next is InvalidCustomer, not the FieldCannotBeModified that SetMemo raised. Without this
  // queued answer the lookup would have no reply scripted for it.
  AnswerNoMatch();
  EXPECT_THAT([&] { payment->SetCustomer("Nobody"); }, RaisesLibraryError(errors::InvalidCustomer, "Pellamor:ReceivePayment"));
  EXPECT_THAT([&] { BodyOf(*payment, Body::Modify); }, RaisesLibraryError(errors::ModRqNotSupported, "Pellamor: ReceivePayment"));
  // Reads into the same object again. Appending instead of replacing would leave two applied-to
  // transactions here.
  payment->ParseRet(test_support::ElementOf(kPaymentRet));
  EXPECT_EQ(payment->AppliedToTxns()->Count(), 1) << "a second read replaces the applied-to transactions";
}

// The saved form keeps everything the reader takes, and a payment loaded
// from it is New with its applied-to transactions.
TEST_F(ReceivePaymentTest, TheSavedFormKeepsEverythingTheReaderTakes) {
  test_support::ExpectTablesConsistent<ReceivePayment>(kPaymentRet);
  // The full round trip: Ret to record, record to saved form, saved form to a second record. The
  // 40 unused must survive it as a stored value.
  const auto saved =
      test_support::ReadSavedForm<ReceivePayment>(test_support::SavedFormOf(FromRet<ReceivePayment>(kPaymentRet)));
  EXPECT_EQ(saved->UnusedPayment(), Money("40"));
  EXPECT_EQ(saved->AppliedToTxns()->Count(), 1);
  // The mark has to reach three levels: the payment, its collection of applied-to transactions,
  // and each member in it. The three checks below cover one level each.
  saved->MarkLoadedAsNew();
  EXPECT_EQ(saved->ObjectState(), foObjectStateNew);
  EXPECT_EQ(saved->AppliedToTxns()->ObjectState(), foObjectStateNew);
  EXPECT_EQ(saved->AppliedToTxns()->Item(automation::Variant(1))->ObjectState(), foObjectStateNew);
}

TEST_F(ReceivePaymentTest, ValidationEntersEachBrokenRuleWithItsField) {
  // A row without errors must pass. An account of the wrong kind (Checking) breaks a rule, but an
  // empty one does not. For a transaction paid twice the field is the position of the repeat,
  // counted from 1: 7-1, 7-2, 7-1 gives "3". Empty TxnIDs are not treated as repeats of each
  // other.
  const struct {
    const char* customer;
    const char* arAccount;
    bool autoApply;
    std::vector<const char*> applied;
    std::vector<std::pair<LibraryError, std::string>> errors;
  } cases[] = {
      {"Dana Whitfield", "Accounts Receivable", false, {"7-1", "7-2"}, {}},
      {"", "Accounts Receivable", false, {}, {{errors::CustomerRequired, "Customer"}}},
      {"Dana Whitfield", "Checking", false, {}, {{errors::ReceivablesAccountRequired, "ARAccount"}}},
      {"Dana Whitfield", "", false, {}, {}},
      {"Dana Whitfield", "Accounts Receivable", true, {"7-1"}, {{errors::AutoApplyWithAppliedTos, "IsAutoApply"}}},
      {"Dana Whitfield", "Accounts Receivable", false, {"7-1", "7-2", "7-1"}, {{errors::PaymentAppliedTwice, "3"}}},
      {"Dana Whitfield", "Accounts Receivable", false, {"", ""}, {}},
  };
  for (const auto& c : cases) {
    const auto payment = New<ReceivePayment>();
    payment->SetCustomer(c.customer);
    // Checking is accepted here without an error, which leaves the wrong kind of account for
    // Validate to find.
    payment->TakeARAccount(c.arAccount);
    // Up to three transactions of 1 each are added below, so a total of 100 keeps the excess check
    // from refusing them before Validate runs.
    payment->SetTotal(Money("100"));
    payment->SetIsAutoApply(c.autoApply);
    for (const char* txnId : c.applied) payment->AppliedToTxns()->Add({.TxnId = txnId, .PaymentAmount = Money("1")});
    EXPECT_EQ(payment->Validate(), c.errors.empty()) << c.customer << c.arAccount;
    // Stops the test on a wrong count, since the loop below would otherwise ask for entries that
    // are not there.
    ASSERT_EQ(payment->Errors()->Count(), static_cast<int32_t>(c.errors.size())) << c.customer << c.arAccount;
    for (size_t at = 0; at < c.errors.size(); ++at) {
      // Entries are numbered from 1, the expected errors from 0.
      const auto entry = payment->Errors()->Item(automation::Variant(static_cast<int32_t>(at + 1)));
      EXPECT_EQ(static_cast<int32_t>(entry->Number()), c.errors[at].first.number);
      EXPECT_EQ(entry->Field(), c.errors[at].second);
    }
  }
}

// Only the payment amounts use up the money received: discounts and credits
// pay the invoice besides. A change that would apply more than the total is
// refused and undone, the unused amounts as they were.
TEST_F(ReceivePaymentTest, TheUnusedAmountsFollowTheAppliedToTransactionsAndAnExcessIsUndone) {
  const auto payment = Payment();
  txnAppliedTos& applied = *payment->AppliedToTxns();
  // 100 - 70 leaves 30. If the discount of 5 counted as money used, 25 would be left.
  applied.Add({.TxnId = "7-1", .PaymentAmount = Money("70"), .DiscountAmount = Money("5"), .DiscountAccount = "Wages"});
  EXPECT_EQ(payment->UnusedPayment(), Money("30"));
  // 70 + 30 uses the total exactly, which is allowed: the limit is passed only above 100.
  const Ref<txnAppliedTo> second = applied.Add({.TxnId = "7-2", .PaymentAmount = Money("30")});
  EXPECT_EQ(payment->UnusedPayment(), Money("0"));

  // One cent more makes 100.01 against a total of 100, the smallest excess in these amounts.
  EXPECT_THAT([&] { applied.Add({.TxnId = "7-3", .PaymentAmount = Money("0.01")}); },
              RaisesLibraryError(errors::AppliedExceedsTotal, "Pellamor:ReceivePayment"));
  EXPECT_EQ(applied.Count(), 2) << "the refused member is taken out again";
  // 70 + 31 is 101, so the change to an existing member is refused like an Add, but undone by
  // restoring its amount instead of removing it.
  EXPECT_THAT([&] { second->SetAmount(Money("31")); }, RaisesLibraryError(errors::AppliedExceedsTotal, "Pellamor:ReceivePayment"));
  EXPECT_EQ(second->Amount(), Money("30")) << "the refused amount is undone";
  EXPECT_EQ(payment->UnusedPayment(), Money("0"));

  // The unused amount is brought up to date by a change to an applied-to transaction, so it stays
  // at 0 for now although 50 more is available.
  payment->SetTotal(Money("150"));
  EXPECT_EQ(payment->UnusedPayment(), Money("0")) << "the total alone recomputes nothing";
  // This change triggers the recomputation with the new total: 150 - 70 - 20 = 60.
  second->SetAmount(Money("20"));
  EXPECT_EQ(payment->UnusedPayment(), Money("60"));
}

// A credit memo applied on several invoices is counted once, and asked for
// once: a change that names no memo not asked for yet asks nothing.
TEST_F(ReceivePaymentTest, ACreditMemoAppliedTwiceCountsOnceAndIsAskedForOnce) {
  const auto payment = Payment();
  txnAppliedTos& applied = *payment->AppliedToTxns();
  const Ref<txnAppliedTo> first = applied.Add({.TxnId = "7-1", .PaymentAmount = Money("10")});
  // Queued before AddCredit, which is the call that asks for the memo's remaining credit. No
  // further answer is queued in this test.
  AnswerCreditMemos({"80.00"});
  first->Credits()->AddCredit("CM-1", Money("20"));
  // Taken after the first use of CM-1, so any later query would raise the number of calls above
  // it.
  const size_t asked = processor->Calls().size();
  const Ref<txnAppliedTo> second = applied.Add({.TxnId = "7-2", .PaymentAmount = Money("10")});
  second->Credits()->AddCredit("CM-1", Money("30"));
  second->SetAmount(Money("15"));
  // 80 - 20 - 30 = 30. Counting the memo once for each invoice would give 160 - 50 = 110.
  EXPECT_EQ(payment->UnusedCredit(), Money("30")) << "80 of the memo, 50 of it applied";
  EXPECT_EQ(processor->Calls().size(), asked);
  // As nothing was sent after the first credit, the last call is still the query for CM-1.
  EXPECT_EQ(test_support::MessagesIn(processor->Calls().back().request),
            "<CreditMemoQueryRq><TxnID>CM-1</TxnID></CreditMemoQueryRq>");
}

}  // namespace
}  // namespace receive_payment
}  // namespace pellamor
