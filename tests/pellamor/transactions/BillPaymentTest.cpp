// A bill payment: its add body by kind and version, its saved form, a
// payment read from the product, what its setters take and refuse, the
// add-only gate of a read payment, and the kind a New payment must have.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/transactions/BillPayment.h"
#include "tests/pellamor/base/RecordTableChecks.h"
#include "tests/pellamor/transactions/CompanyWithItems.h"

namespace pellamor {
namespace bill_payment {
namespace {

using automation::Date;
using automation::New;
using automation::Ref;
using test_support::Body;
using test_support::BodyOf;
using test_support::EntriesOf;
using test_support::FromRet;
using test_support::Money;
using test_support::RaisesLibraryError;

// The payment and the bill it pays carry different TxnIDs, dates and RefNumbers, so a reader that
// mixes the two levels is caught. The payee has both a ListID and a full name while the accounts
// have only a name, and the element Unheard stands for one the reader does not know and must pass
// over.
constexpr const char* kCheckRet =
    "<BillPaymentCheckRet><TxnID>6-1</TxnID><TimeCreated>2024-05-06T10:00:00</TimeCreated>"
    "<TimeModified>2024-05-06T10:00:00</TimeModified><EditSequence>3</EditSequence><TxnNumber>8</TxnNumber>"
    "<PayeeEntityRef><ListID>4-1</ListID><FullName>Harbour Estates</FullName></PayeeEntityRef>"
    "<APAccountRef><FullName>Accounts Payable</FullName></APAccountRef><TxnDate>2024-05-06</TxnDate>"
    "<BankAccountRef><FullName>Checking</FullName></BankAccountRef><Amount>60.00</Amount>"
    "<RefNumber>1041</RefNumber><Memo>May</Memo><Address><Addr1>Quay 4</Addr1></Address>"
    "<IsToBePrinted>false</IsToBePrinted><AppliedToTxnRet><TxnID>5-1</TxnID><TxnType>Bill</TxnType>"
    "<TxnDate>2024-05-01</TxnDate><RefNumber>B-1</RefNumber><BalanceRemaining>40.00</BalanceRemaining>"
    "<Amount>60.00</Amount></AppliedToTxnRet><Unheard>x</Unheard></BillPaymentCheckRet>";

// Supplies the one filled payment that the add-body and setter tests start from, so that they
// differ only in what each of them changes afterwards.
class BillPaymentTest : public test_support::CompanyWithItemsTest {
protected:
  // A New payment of one bill, with every field the add writes.
  Ref<BillPayment> FilledPayment(int32_t kind) {
    // Both the bank account and the credit card account are set whatever the kind. An add body
    // that then names only one of them shows that the kind made the choice, not a missing value.
    const auto payment = New<BillPayment>();
    payment->SetPayee("Harbour Estates");
    payment->SetAPAccount("Accounts Payable");
    payment->SetTxnDate(Date::FromParts(2024, 5, 6));
    payment->SetBankAccount("Checking");
    payment->SetCreditCardAccount("Visa");
    payment->SetRefNumber("1041");
    payment->SetMemo("May");
    payment->SetPaymentMethod(kind);
    // Given as 60, the amount is expected in the body as 60.00, with two decimals.
    payment->AppliedToTxns()->Add({.TxnId = "5-1", .PaymentAmount = Money("60")});
    return payment;
  }
};

// The part of the body that is the same for both kinds. The payee is written by full name here,
// since a payment filled by name has no ListID from a Ret.
constexpr const char* kHead =
    "<PayeeEntityRef><FullName>Harbour Estates</FullName></PayeeEntityRef>"
    "<APAccountRef><FullName>Accounts Payable</FullName></APAccountRef><TxnDate>2024-05-06</TxnDate>";
// Comes last in each expected body, after the number, the print flag and the memo.
constexpr const char* kApplied = "<AppliedToTxnAdd><TxnID>5-1</TxnID><PaymentAmount>60.00</PaymentAmount></AppliedToTxnAdd>";

// The kind decides the account and the number; the memo goes from fwXML 3.0.
TEST_F(BillPaymentTest, TheAddBodyFollowsTheKindAndTheVersion) {
  // A std::string copy, because the cases below join it to literals with +, which two plain
  // character pointers do not allow.
  const std::string head = kHead;
  // Each row changes one thing. Marking the check to be printed replaces its RefNumber 1041 with
  // IsToBePrinted, the card kind swaps the bank account for the card account, and version 2.1
  // drops the memo from the card's body.
  const struct {
    const char* name;
    int32_t kind;
    bool printed;
    const char* version;
    std::string body;
  } cases[] = {
      {"check", BillPayment::kCheck, false, "3.0",
       head + "<BankAccountRef><FullName>Checking</FullName></BankAccountRef><RefNumber>1041</RefNumber>"
              "<Memo>May</Memo>" + kApplied},
      {"check to be printed", BillPayment::kCheck, true, "3.0",
       head + "<BankAccountRef><FullName>Checking</FullName></BankAccountRef><IsToBePrinted>1</IsToBePrinted>"
              "<Memo>May</Memo>" + kApplied},
      {"card", BillPayment::kCreditCard, false, "3.0",
       head + "<CreditCardAccountRef><FullName>Visa</FullName></CreditCardAccountRef><RefNumber>1041</RefNumber>"
              "<Memo>May</Memo>" + kApplied},
      {"card at 2.1", BillPayment::kCreditCard, false, "2.1",
       head + "<CreditCardAccountRef><FullName>Visa</FullName></CreditCardAccountRef><RefNumber>1041</RefNumber>" +
           kApplied},
  };
  for (const auto& c : cases) {
    // The version is set before the payment is built and its body written, and again for each row,
    // so no row inherits the version of the one before.
    SetVersion(c.version, c.version);
    const auto payment = FilledPayment(c.kind);
    payment->SetIsToBePrinted(c.printed);
    // The whole body is compared, so an element too many or out of order fails as surely as a
    // missing one.
    EXPECT_EQ(BodyOf(*payment, Body::Add), c.body) << c.name;
    // The kind also picks the name that the request elements are built from.
    EXPECT_EQ(payment->KindName(), c.kind == BillPayment::kCheck ? "BillPaymentCheck" : "BillPaymentCreditCard");
  }
}

TEST_F(BillPaymentTest, AReadPaymentIsCleanKeyedByItsTxnIDWithItsAppliedToTransactionsOnce) {
  const auto payment = FromRet<BillPayment>(kCheckRet);
  EXPECT_EQ(payment->ObjectState(), foObjectStateClean);
  EXPECT_EQ(payment->CollectionKey(), "6-1");
  EXPECT_EQ(payment->Payee(), "Harbour Estates");
  EXPECT_EQ(payment->BankAccount(), "Checking");
  EXPECT_EQ(payment->Amount(), Money("60"));
  EXPECT_EQ(payment->RefNumber(), "1041");
  // Zero is neither kind. A caller that needs the kind of a read payment has to set it, as the
  // collection does after its queries.
  EXPECT_EQ(payment->PaymentMethod(), 0) << "the Ret does not say its kind";
  ASSERT_EQ(payment->AppliedToTxns()->Count(), 1);
  // Items are numbered from 1. The balance of 40 differs from the paid amount of 60, so the two
  // cannot be confused.
  EXPECT_EQ(payment->AppliedToTxns()->Item(automation::Variant(1))->BalanceRemaining(), Money("40"));
  // The same answer is parsed into a fresh document and read into the same payment. If reading
  // appended instead of replacing, the count would come to 2.
  xmldom::Document again = xmldom::Document::New();
  ASSERT_TRUE(again.LoadXml(kCheckRet));
  payment->ParseRet(again.DocumentElement());
  EXPECT_EQ(payment->AppliedToTxns()->Count(), 1) << "a second read replaces them";
  const std::string body = BodyOf(*payment, Body::Add);
  // The payee was read with a ListID and a name, and the ListID alone is written back. Only this
  // fragment is searched for, as the rest of the body is not the point here.
  EXPECT_NE(body.find("<PayeeEntityRef><ListID>4-1</ListID></PayeeEntityRef>"), std::string::npos) << body;
}

// The saved form keeps the kind and the applied-to transactions, so that a
// payment loaded from a save file is the payment saved.
TEST_F(BillPaymentTest, TheSavedFormKeepsEverythingTheReaderTakes) {
  test_support::ExpectTablesConsistent<BillPayment>(kCheckRet);
  const auto read = FromRet<BillPayment>(kCheckRet);
  // The Ret leaves the kind at 0, so it is set before saving; otherwise the check further down
  // would have no kind to find again.
  read->SetPaymentMethod(BillPayment::kCheck);
  const auto saved = test_support::ReadSavedForm<BillPayment>(test_support::SavedFormOf(read));
  // The loaded payment is marked as New before the checks, which shows that its values, even the
  // TxnID 6-1, survive the change of state.
  saved->MarkLoadedAsNew();
  EXPECT_EQ(saved->PaymentMethod(), BillPayment::kCheck);
  ASSERT_EQ(saved->AppliedToTxns()->Count(), 1);
  EXPECT_EQ(saved->AppliedToTxns()->Item(automation::Variant(1))->Amount(), Money("60"));
  EXPECT_EQ(saved->BankAccount(), "Checking");
  EXPECT_EQ(saved->TxnId(), "6-1");
  EXPECT_EQ(saved->Payee(), "Harbour Estates") << "a reference saved by its ListID and its full name";
}

TEST_F(BillPaymentTest, TheSettersRefuseWhatTheCompanyLacksAndANameOfNothingChangesNothing) {
  const auto payment = FilledPayment(BillPayment::kCheck);
  // The body before any refused call is the yardstick for the end of the test: neither a refusal
  // nor an empty name may alter it.
  const std::string before = BodyOf(*payment, Body::Add);
  // Makes the coming name lookup find nothing. It is called again ahead of each setter that is
  // meant to fail.
  AnswerNoMatch();
  EXPECT_THAT([&] { payment->SetPayee("Nobody"); }, RaisesLibraryError(errors::EntityDoesNotExist, "Pellamor:BillPayment"));
  // The three account setters share one signature, so a loop over member pointers covers them.
  // Each first refuses an unknown name and then takes an empty one without raising.
  for (const auto set : {&BillPayment::SetAPAccount, &BillPayment::SetBankAccount, &BillPayment::SetCreditCardAccount}) {
    AnswerNoMatch();
    EXPECT_THAT([&] { ((*payment).*set)("Nothing"); }, RaisesLibraryError(errors::InvalidAccount, "Pellamor:BillPayment"));
    ((*payment).*set)("");
  }
  payment->SetPayee("");
  // The nearest values on either side of the two kinds, 1 and 2.
  for (const int32_t kind : {0, 3})
    EXPECT_THAT([&] { payment->SetPaymentMethod(kind); },
                RaisesLibraryError(errors::InvalidBillPaymentMethod, "Pellamor:BillPayment"))
        << kind;
  // The body shows the payee, the accounts and the kind together, so this one comparison covers
  // all the calls above except the card account, which a check does not write.
  EXPECT_EQ(BodyOf(*payment, Body::Add), before);
  EXPECT_EQ(payment->PaymentMethod(), BillPayment::kCheck);
}

TEST_F(BillPaymentTest, AReadPaymentRefusesWhatTheProductKeepsButTakesItsLocalValues) {
  // The last entry sets the bank account to Checking, the value the payment already holds. It is
  // refused all the same, so the gate goes by the payment's state and does not compare values.
  const std::function<void(BillPayment&)> refused[] = {
      [](BillPayment& p) { p.SetTxnDate(Date::FromParts(2024, 6, 1)); },
      [](BillPayment& p) { p.SetRefNumber("1042"); },
      [](BillPayment& p) { p.SetMemo("June"); },
      [](BillPayment& p) { p.SetPayee("Tom Ferris"); },
      [](BillPayment& p) { p.SetBankAccount("Checking"); },
  };
  for (const auto& change : refused) {
    // A fresh payment for each setter, so that one refusal cannot influence the next.
    const auto payment = FromRet<BillPayment>(kCheckRet);
    // The error source is the bare class name here, while the lookup and kind errors prefix it.
    // The checks compare the exact text.
    EXPECT_THAT([&] { change(*payment); }, RaisesLibraryError(errors::FieldCannotBeModified, "BillPayment"));
    EXPECT_EQ(payment->ObjectState(), foObjectStateClean);
  }
  const auto payment = FromRet<BillPayment>(kCheckRet);
  payment->SetAmount(Money("1"));
  payment->SetIsToBePrinted(true);
  payment->SetPaymentMethod(BillPayment::kCreditCard);
  // These three setters pass the gate and leave the state Clean, so changing a local value does
  // not mark the payment as modified.
  EXPECT_EQ(payment->ObjectState(), foObjectStateClean);
  EXPECT_EQ(payment->Amount(), Money("1"));
  // Asking for a modify body raises instead of returning an empty one, because bill payments can
  // be added but not modified.
  EXPECT_THAT([&] { BodyOf(*payment, Body::Modify); },
              RaisesLibraryError(errors::ModRqNotSupported, "Pellamor: BillPayment"));
}

// A New payment whose kind was never set is not sent as a card payment by
// default: its validation refuses it.
TEST_F(BillPaymentTest, ANewPaymentOfUnsetKindFailsItsValidation) {
  const auto payment = New<BillPayment>();
  EXPECT_FALSE(payment->Validate());
  // Validated twice on purpose: the single entry expected next shows that a repeated failure does
  // not pile up in Errors.
  EXPECT_FALSE(payment->Validate());
  EXPECT_EQ(EntriesOf(*payment->Errors()),
            (std::vector<std::pair<int32_t, std::string>>{{errors::InvalidBillPaymentMethod.number, "PaymentMethod"}}));
  // Setting the kind alone is enough to pass. Validation asks for neither a payee nor an account
  // nor a bill.
  payment->SetPaymentMethod(BillPayment::kCreditCard);
  EXPECT_TRUE(payment->Validate());
  EXPECT_TRUE(FromRet<BillPayment>(kCheckRet)->Validate()) << "a read payment passes, whatever its kind";
}

}  // namespace
}  // namespace bill_payment
}  // namespace pellamor
