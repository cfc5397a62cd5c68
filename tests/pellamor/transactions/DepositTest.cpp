// A deposit's record and lines: the add body with payment lines, free lines
// and cash back, the reading of a DepositRet, the saved form read back, what
// a read deposit refuses, the total the lines keep, and the checks that drop
// blank lines at the end.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/transactions/Deposit.h"
#include "pellamor/transactions/DepositLines.h"
#include "platform/automation/ComError.h"
#include "tests/pellamor/base/RecordTableChecks.h"
#include "tests/pellamor/core/CoreTestSupport.h"
#include "tests/pellamor/transactions/CompanyWithLists.h"

namespace pellamor {
namespace deposit_records {
namespace {

using automation::ComError;
using automation::Currency;
using automation::New;
using automation::Ref;
using automation::Variant;
using test_support::Body;
using test_support::BodyOf;

// Gives each error as its number and field, in the order the collection holds them. The tests
// compare whole vectors, so an extra error or a different order fails as well; the message text is
// not compared.
std::vector<std::pair<int32_t, std::string>> ErrorsOf(const pmErrors& errors) {
  std::vector<std::pair<int32_t, std::string>> found;
  for (const auto& error : errors) {
    found.emplace_back(static_cast<int32_t>(error->Number()), error->Field());
  }
  return found;
}

// The number of the error that call raises, or 0.
template <class Call> int32_t RaisedBy(Call call) {
  // Only a ComError is turned into a number. Any other exception passes through and fails the
  // test, so it cannot be mistaken for a refusal.
  try {
    call();
  } catch (const ComError& error) {
    return static_cast<int32_t>(error.Number());
  }
  // With 0 standing for no error, a test can also expect that a call passes, as it does for
  // setting the same amount again.
  return 0;
}

// Gives the line no account and no amount, so it counts for 0 in the deposit's total until an
// amount is set.
Ref<DepositLine> AddPayment(Deposit& deposit, const char* txnId, const char* txnLineId = "") {
  return deposit.Lines()->Add({.TxnId = txnId, .TxnLineId = txnLineId});
}

// The amount is a text, parsed here. Passing "0" makes the line that validation treats as blank,
// although it names an account.
Ref<DepositLine> AddFree(Deposit& deposit, const char* account, const char* amount) {
  return deposit.Lines()->Add({.Account = account, .Amount = Currency::Parse(amount)});
}

// The figures fit together: lines of 100.00 and 50.00, less 20.00 of cash back, give the
// DepositTotal of 130.00. The first line names a payment; the second has a line ID but no TxnID
// and stands for a free line. The type of three question marks is split into two literals because
// two question marks followed by "<" form a trigraph, which a compiler that replaces trigraphs
// would turn into a brace.
constexpr const char* kRet =
    "<DepositRet><TxnID>40-1</TxnID><TimeCreated>2024-05-06T10:11:12</TimeCreated>"
    "<TimeModified>2024-05-06T10:11:12</TimeModified><EditSequence>9</EditSequence><TxnNumber>3</TxnNumber>"
    "<TxnDate>2024-05-06</TxnDate><DepositToAccountRef><ListID>1-1</ListID><FullName>Checking</FullName>"
    "</DepositToAccountRef><Memo>Week 19</Memo><DepositTotal>130.00</DepositTotal>"
    "<CashBackInfoRet><TxnLineID>C-1</TxnLineID><AccountRef><FullName>Wages</FullName></AccountRef>"
    "<Memo>Change</Memo><Amount>20.00</Amount></CashBackInfoRet>"
    "<DepositLineRet><TxnType>ReceivePayment</TxnType><TxnID>7-1</TxnID><TxnLineID>L-1</TxnLineID>"
    "<EntityRef><FullName>Dana Whitfield</FullName></EntityRef><CheckNumber>5101</CheckNumber>"
    "<Amount>100.00</Amount></DepositLineRet>"
    "<DepositLineRet><TxnType>??" "?</TxnType><TxnLineID>L-2</TxnLineID><AccountRef><FullName>Rent</FullName>"
    "</AccountRef><Memo>Refund</Memo><Amount>50.00</Amount></DepositLineRet></DepositRet>";

class DepositTest : public test_support::CompanyWithListsTest {};

// A payment line names the payment and nothing else, whatever it holds; a
// free line writes its memo and check number even empty, and no amount of 0.
TEST_F(DepositTest, TheAddBodySendsTheHeaderTheCashBackThenEachLineInItsForm) {
  // The deposit's own memo is never set, yet the expected body holds an empty Memo element for it,
  // apart from the memo of the cash back.
  const auto deposit = New<Deposit>();
  deposit->SetTxnDate(automation::Date::FromParts(2024, 5, 6));
  deposit->SetDepositToAccount("Checking");
  deposit->SetCashBackAccount("Wages");
  deposit->SetCashBackMemo("Change");
  deposit->SetCashBackTotal(Currency::Parse("20"));
  const auto payment = AddPayment(*deposit, "7-1", "7-2");
  // The account and the amount are set so that the body can be seen to leave them out. The amount
  // still counts in the total checked below.
  payment->SetAccount("Rent");
  payment->SetAmount(Currency::Parse("100"));
  // Without a line ID the body names the payment alone and writes no empty PaymentTxnLineID.
  AddPayment(*deposit, "8-1");
  // The initializers follow the order in which the argument struct declares its members. The body
  // has an order of its own: entity, account, memo, check number, class, amount.
  deposit->Lines()->Add({.Account = "Rent",
                         .Amount = Currency::Parse("50.5"),
                         .CheckNumber = "311",
                         .Class = "Retail",
                         .Entity = "Tom Ferris",
                         .Memo = "Refund"});
  // An amount of 0 is left out, and so are the entity and the class that are not set, while the
  // memo and the check number appear as empty elements.
  AddFree(*deposit, "Wages", "0");
  // The whole text is compared, so the order of the elements is tested too: the cash back stands
  // between the header and the lines, and the lines keep the order in which they were added.
  EXPECT_EQ(BodyOf(*deposit, Body::Add),
            "<TxnDate>2024-05-06</TxnDate><DepositToAccountRef><FullName>Checking</FullName></DepositToAccountRef>"
            "<Memo></Memo><CashBackInfoAdd><AccountRef><FullName>Wages</FullName></AccountRef><Memo>Change</Memo>"
            "<Amount>20.00</Amount></CashBackInfoAdd>"
            "<DepositLineAdd><PaymentTxnID>7-1</PaymentTxnID><PaymentTxnLineID>7-2</PaymentTxnLineID></DepositLineAdd>"
            "<DepositLineAdd><PaymentTxnID>8-1</PaymentTxnID></DepositLineAdd>"
            "<DepositLineAdd><EntityRef><FullName>Tom Ferris</FullName></EntityRef><AccountRef><FullName>Rent"
            "</FullName></AccountRef><Memo>Refund</Memo><CheckNumber>311</CheckNumber><ClassRef><FullName>Retail"
            "</FullName></ClassRef><Amount>50.50</Amount></DepositLineAdd>"
            "<DepositLineAdd><AccountRef><FullName>Wages</FullName></AccountRef><Memo></Memo><CheckNumber>"
            "</CheckNumber></DepositLineAdd>");
  // The sum is 100 + 0 + 50.5 + 0 - 20 = 130.5.
  EXPECT_EQ(deposit->Total(), Currency::Parse("130.5")) << "the payment line's amount counts, the cash back is taken off";

  // A total of 0 drops the whole cash-back element, even though its account and memo are still
  // set.
  deposit->SetCashBackTotal(Currency());
  const std::string withoutCashBack = BodyOf(*deposit, Body::Add);
  EXPECT_EQ(withoutCashBack.find("CashBackInfoAdd"), std::string::npos) << withoutCashBack;
}

TEST_F(DepositTest, AReadDepositIsCleanWithItsCashBackAndLinesAndRefusesChanges) {
  const auto deposit = test_support::FromRet<Deposit>(kRet);
  EXPECT_EQ(deposit->ObjectState(), foObjectStateClean);
  EXPECT_EQ(deposit->TxnId(), "40-1");
  // The key of a deposit that was read is its TxnID.
  EXPECT_EQ(deposit->CollectionKey(), "40-1");
  // The reference holds a ListID as well, but the property gives the full name.
  EXPECT_EQ(deposit->DepositToAccount(), "Checking");
  EXPECT_EQ(deposit->Memo(), "Week 19");
  EXPECT_EQ(deposit->Total(), Currency::Parse("130")) << "the product's total, not the lines' sum";
  EXPECT_EQ(deposit->CashBackAccount(), "Wages");
  EXPECT_EQ(deposit->CashBackMemo(), "Change");
  EXPECT_EQ(deposit->CashBackTotal(), Currency::Parse("20"));
  const auto lines = deposit->Lines();
  // The test stops here if the count is wrong, since the lines are fetched by position right
  // after.
  ASSERT_EQ(lines->Count(), 2);
  EXPECT_EQ(lines->ObjectState(), foObjectStateClean);
  const auto payment = lines->Item(Variant(1));
  EXPECT_EQ(payment->TxnType(), fwTxnReceivePayment);
  EXPECT_EQ(payment->TxnId(), "7-1");
  EXPECT_EQ(payment->Entity(), "Dana Whitfield");
  EXPECT_EQ(lines->Item(Variant(2))->TxnType(), 0) << "a type the product leaves unnamed";
  EXPECT_EQ(lines->Item(Variant(2))->AmountAsString(), "50.00");
  EXPECT_TRUE(deposit->Validate());

  // Setters, Add and Remove of a read deposit refuse with one and the same error, whether the call
  // goes to the deposit, its lines or a single line.
  EXPECT_EQ(RaisedBy([&] { deposit->SetMemo("changed"); }), errors::FieldCannotBeModified.number);
  EXPECT_EQ(RaisedBy([&] { AddFree(*deposit, "Rent", "1"); }), errors::FieldCannotBeModified.number);
  EXPECT_EQ(RaisedBy([&] { lines->Remove(Variant(1)); }), errors::FieldCannotBeModified.number);
  EXPECT_EQ(RaisedBy([&] { payment->SetAmount(Currency::Parse("99")); }), errors::FieldCannotBeModified.number);
  EXPECT_EQ(RaisedBy([&] { payment->SetAmountAsString("99"); }), errors::FieldCannotBeModified.number)
      << "the text way goes through Amount and its rule";
  EXPECT_EQ(RaisedBy([&] { payment->SetAmount(Currency::Parse("100")); }), 0) << "the same amount passes";
  // A deposit has no modify request, so asking for that body raises an error instead of giving an
  // empty text.
  EXPECT_EQ(RaisedBy([&] { BodyOf(*deposit, Body::Modify); }), errors::ModRqNotSupported.number);
  // Unlike the memo, the cash-back total accepts the call on a read deposit; an error would end
  // the test here, as no RaisedBy catches it. The state does not turn dirty.
  deposit->SetCashBackTotal(Currency::Parse("5"));
  EXPECT_EQ(deposit->ObjectState(), foObjectStateClean);
  EXPECT_EQ(RaisedBy([&] { deposit->SetDepositToAccount(""); }), 0);
  EXPECT_EQ(deposit->DepositToAccount(), "Checking") << "the empty text changes nothing";
}

// Everything the reader takes is written, so a deposit read back from its
// saved form is the same deposit.
TEST_F(DepositTest, TheSavedFormReadsBackToTheSameDeposit) {
  const auto deposit = test_support::FromRet<Deposit>(kRet);
  const std::string saved = BodyOf(*deposit, Body::Saved);
  // The saved body comes without its outer element, so the test wraps it in DepositRet again
  // before reading it.
  const auto again = test_support::FromRet<Deposit>("<DepositRet>" + saved + "</DepositRet>");
  // Equal texts alone would not show a value that the writer leaves out both times, so single
  // values are checked as well.
  EXPECT_EQ(BodyOf(*again, Body::Saved), saved);
  EXPECT_EQ(again->TxnId(), "40-1");
  EXPECT_EQ(again->CashBackAccount(), "Wages");
  EXPECT_EQ(again->Total(), Currency::Parse("130"));
  ASSERT_EQ(again->Lines()->Count(), 2);
  EXPECT_EQ(again->Lines()->Item(Variant(1))->TxnType(), fwTxnReceivePayment);
  EXPECT_EQ(again->Lines()->Item(Variant(1))->CheckNumber(), "5101");
  EXPECT_EQ(again->Lines()->Item(Variant(2))->Memo(), "Refund");
}

TEST_F(DepositTest, TheTotalFollowsTheLinesAmountsButNotClear) {
  const auto deposit = New<Deposit>();
  AddFree(*deposit, "Rent", "100");
  const auto second = AddFree(*deposit, "Wages", "50");
  deposit->SetCashBackTotal(Currency::Parse("30"));
  // 100 + 50 - 30 = 120.
  EXPECT_EQ(deposit->Total(), Currency::Parse("120")) << "the cash back taken off";
  second->SetAmountAsString("12.5");
  EXPECT_EQ(second->AmountAsString(), "12.50");
  // The change of one line is taken over at once: 100 + 12.5 - 30 = 82.5.
  EXPECT_EQ(deposit->Total(), Currency::Parse("82.5"));
  // A text that is no number is refused before anything is stored, so the line keeps its 12.5.
  EXPECT_EQ(RaisedBy([&] { second->SetAmountAsString("twelve"); }), errors::InvalidCharacter.number);
  EXPECT_EQ(second->Amount(), Currency::Parse("12.5"));
  // Removing the line of 100 leaves 12.5, and with the new cash back of 2.5 the total is 10.
  deposit->Lines()->Remove(Variant(1));
  deposit->SetCashBackTotal(Currency::Parse("2.5"));
  EXPECT_EQ(deposit->Total(), Currency::Parse("10"));
  // If Clear reported to the deposit as Remove does, the total would now be -2.5. Code that clears
  // the lines cannot rely on Total afterwards.
  deposit->Lines()->Clear();
  EXPECT_EQ(deposit->Total(), Currency::Parse("10")) << "Clear tells the deposit nothing";
}

TEST_F(DepositTest, AddPutsALineInFrontOfBeforeAndAddsNothingARefusedSetterNames) {
  const auto deposit = New<Deposit>();
  AddFree(*deposit, "Rent", "1");
  AddFree(*deposit, "Wages", "2");
  // Before counts from 1 and names the line that the new one goes in front of, so the order is now
  // A, Rent, Wages. The 5 in the next refusal lies beyond these three lines.
  deposit->Lines()->Add({.Account = "A", .Before = 1});
  EXPECT_EQ(deposit->Lines()->Item(Variant(1))->Account(), "A");
  EXPECT_EQ(RaisedBy([&] { deposit->Lines()->Add({.Account = "B", .Before = 5}); }),
            automation::errors::SubscriptOutOfRange);
  // The company's lists hold Purchase Orders as a non-posting account, so it is found without a
  // lookup and refused for its type; no answer needs to be scripted.
  EXPECT_EQ(RaisedBy([&] { deposit->Lines()->Add({.Account = "Purchase Orders"}); }), errors::NonPostingAccount.number);
  // The answer has to be scripted before the call that looks the name up. Rent is held already, so
  // this one answer goes to the class Wholesale.
  AnswerNoMatch();
  EXPECT_EQ(RaisedBy([&] { deposit->Lines()->Add({.Account = "Rent", .Class = "Wholesale"}); }),
            errors::ClassCodeDoesNotExist.number);
  AnswerNoMatch();
  EXPECT_EQ(RaisedBy([&] { deposit->Lines()->Add({.Account = "Nowhere"}); }), errors::BadAccount.number);
  AnswerNoMatch();
  // The same failed lookup gives a different error here: InvalidAccount from the deposit's own
  // account, BadAccount from a line's.
  EXPECT_EQ(RaisedBy([&] { deposit->SetDepositToAccount("Nowhere"); }), errors::InvalidAccount.number);
  // A refused line leaves nothing behind, even when its account was good and only the class
  // failed. The total is 1 + 2, as the line for A brought no amount.
  EXPECT_EQ(deposit->Lines()->Count(), 3);
  EXPECT_EQ(deposit->Total(), Currency::Parse("3"));
}

// Lines behind the last one that failed, names a payment or brings an
// amount are dropped; a payment line counts as used with an amount of 0.
TEST_F(DepositTest, ValidationKeepsPaymentLinesAndDropsTheBlankLinesAtTheEnd) {
  using Errors = std::vector<std::pair<int32_t, std::string>>;
  // The kept count is what remains after Validate, which removes lines as well as checking them.
  // No case names an account to deposit to, and the first two still pass, so Validate does not ask
  // for one.
  const struct {
    const char* what;
    std::function<void(Deposit&)> lines;
    int32_t kept;
    Errors errors;
  } cases[] = {
      {"payment lines of amount 0",
       [](Deposit& d) {
         AddPayment(d, "7-1");
         AddPayment(d, "8-1");
       },
       2, {}},
      {"a line of 100, then two of 0",
       [](Deposit& d) {
         // Naming an account does not make a line used: both lines of 0 go, and the line of 100
         // stays.
         AddFree(d, "Rent", "100");
         AddFree(d, "Rent", "0");
         AddFree(d, "Wages", "0");
       },
       1, {}},
      {"only lines of 0", [](Deposit& d) { AddFree(d, "Rent", "0"); }, 0,
       {{errors::NeedsLine.number, "DepositLines"}}},
      {"a line naming neither payment nor account, then a blank one",
       [](Deposit& d) {
         // The second line brings an amount and so is kept, but it fails for want of an account.
         // The deposit reports it by its position, "2", and the blank third line is dropped all
         // the same.
         AddPayment(d, "7-1");
         d.Lines()->Add({.Amount = Currency::Parse("5")});
         AddFree(d, "Rent", "0");
       },
       2, {{errors::ValidateFailed.number, "2"}}},
      {"no line", [](Deposit&) {}, 0, {{errors::NeedsLine.number, "DepositLines"}}},
  };
  for (const auto& c : cases) {
    const auto deposit = New<Deposit>();
    c.lines(*deposit);
    // Validate returns true exactly when the case expects no errors.
    EXPECT_EQ(deposit->Validate(), c.errors.empty()) << c.what;
    EXPECT_EQ(deposit->Lines()->Count(), c.kept) << c.what;
    EXPECT_EQ(ErrorsOf(*deposit->Errors()), c.errors) << c.what;
  }
  // The deposit's error only says which line failed; the reason stands in the errors of the line
  // itself, with an empty field.
  const auto deposit = New<Deposit>();
  deposit->Lines()->Add({.Amount = Currency::Parse("5")});
  deposit->Validate();
  EXPECT_EQ(ErrorsOf(*deposit->Lines()->Item(Variant(1))->Errors()),
            (Errors{{errors::DepositLineNeedsTxnOrAccount.number, ""}}));
}

// The cash back may not take the total below 0; a payment line whose
// amount the product fills in may bring in enough, and is left to it.
TEST_F(DepositTest, ACashBackAboveWhatTheLinesBringInIsRefused) {
  using Errors = std::vector<std::pair<int32_t, std::string>>;
  // Shared by two cases. In the case without lines it follows NeedsLine, so the check of the cash
  // back still runs after that error is found.
  const Errors exceeds{{errors::CashBackExceedsDeposit.number, "CashBackTotal"}};
  // The limit is 0 itself: 30 - 50 = -20 is refused, 50 - 50 = 0 passes. The payment line also
  // gives 0 - 20 = -20 but passes, because its amount is not known yet.
  const struct {
    const char* what;
    std::function<void(Deposit&)> lines;
    const char* cashBack;
    Errors errors;
  } cases[] = {
      {"no line", [](Deposit&) {}, "20", {{errors::NeedsLine.number, "DepositLines"}, exceeds.front()}},
      {"a line of 30", [](Deposit& d) { AddFree(d, "Rent", "30"); }, "50", exceeds},
      {"a line of 50", [](Deposit& d) { AddFree(d, "Rent", "50"); }, "50", {}},
      {"a payment line of the product's amount", [](Deposit& d) { AddPayment(d, "7-1"); }, "20", {}},
  };
  for (const auto& c : cases) {
    const auto deposit = New<Deposit>();
    c.lines(*deposit);
    // No case sets an account for the cash back, and two of them validate, so Validate does not
    // require one.
    deposit->SetCashBackTotal(Currency::Parse(c.cashBack));
    EXPECT_EQ(deposit->Validate(), c.errors.empty()) << c.what;
    EXPECT_EQ(ErrorsOf(*deposit->Errors()), c.errors) << c.what;
  }
}

}  // namespace
}  // namespace deposit_records
}  // namespace pellamor
