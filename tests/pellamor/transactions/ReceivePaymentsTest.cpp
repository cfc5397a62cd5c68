// The customer payments' collection against a scripted processor: what Add
// sets and refuses, the add request byte for byte, the elements of each
// query, GetMultiple's refusal, and a save file that loads back New payments.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>

#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/base/CompanyCollections.h"
#include "pellamor/lists/Accounts.h"
#include "pellamor/transactions/ReceivePayments.h"
#include "pellamor/transactions/txnAppliedTos.h"
#include "platform/automation/ComError.h"
#include "tests/pellamor/core/CoreTestSupport.h"
#include "tests/pellamor/transactions/CompanyWithLists.h"
#include "tests/pellamor/transactions/Fixtures.h"
#include "tests/platform/system/SystemTestSupport.h"

namespace pellamor {
namespace receive_payments {
namespace {

using automation::Currency;
using automation::Date;
using automation::New;
using automation::Ref;
using automation::Variant;
using test_support::ResponseOf;

// Drives the collection from Add through Commit, queries and save files, comparing the XML it
// sends with expected text. SetUp makes the collection the master, without which Add is refused,
// and the first Add asks for the default receivables account, so tests that add a payment queue
// that answer first. The scripted processor records its calls, and the tests use their number to
// show when nothing was sent. Errors reach the caller in two ways: Add throws, while a refused
// query enters its status in the collection's Errors.
class ReceivePaymentsTest : public test_support::CompanyWithListsTest {
protected:
  // The company asks a collection of accounts of its own for its default
  // receivables account: the class is given for these tests only.
  void SetUp() override {
    // The base fixture is set up first, so the company and its lists exist before the accounts
    // class and the master flag are added.
    CompanyWithListsTest::SetUp();
    ProvideCollectionMadeOnFirstUse<Accounts>(CompanyCollection::Accounts);
    payments->SetIsMaster(true);
  }
  // Withdraws the class that SetUp provided, so it does not stay registered for tests outside this
  // fixture.
  void TearDown() override { ProvideCollectionClass(CompanyCollection::Accounts, nullptr); }

  // The company's default accounts-receivable account, which the first Add asks for.
  void AnswerReceivablesAccount() {
    processor->Answer(ResponseOf(
        "<AccountQueryRs statusCode=\"0\" statusSeverity=\"Info\" statusMessage=\"Status OK\">" +
        AccountRet("Accounts Receivable", "AccountsReceivable") + "</AccountQueryRs>\r\n"));
  }

  // No receivables account is given, which makes Add look up the default one. The ampersand in the
  // memo makes the golden request cover XML escaping too.
  Ref<ReceivePayment> AddPayment() {
    return payments->Add({.Customer = "Dana Whitfield", .RefNumber = "5101", .TxnDate = Date::FromParts(2024, 5, 10),
                          .DepositToAccount = "Checking", .Memo = "May & June", .Total = Currency::Parse("100")});
  }

  Ref<ReceivePayments> payments = New<ReceivePayments>();
};

TEST_F(ReceivePaymentsTest, AddTakesTheDefaultReceivablesAccountOnTheMasterOnly) {
  AnswerReceivablesAccount();
  const Ref<ReceivePayment> payment = AddPayment();
  EXPECT_EQ(payment->ARAccount(), "Accounts Receivable");
  EXPECT_EQ(payment->ObjectState(), foObjectStateNew);
  EXPECT_EQ(payment->CollectionKey(), "") << "a new payment joins without a key";
  EXPECT_EQ(payments->Count(), 1);

  // One answer is enough: the default receivables account was asked for by the first Add, so the
  // next question is about the customer name.
  AnswerNoMatch();
  EXPECT_THROW(payments->Add({.Customer = "Nobody"}), automation::ComError);
  EXPECT_EQ(payments->Count(), 1) << "a refused customer adds nothing";

  // SetIsMaster is not called on this collection, and that is the one condition under test: the
  // customer is a valid one.
  const auto other = New<ReceivePayments>();
  try {
    other->Add({.Customer = "Dana Whitfield"});
    // Reached when Add returns normally. Without it the test would pass even if nothing was
    // thrown.
    ADD_FAILURE() << "a collection that is not the master added a payment";
  } catch (const automation::ComError& error) {
    EXPECT_EQ(error.Number(), errors::MasterOnly.number);
  }
  EXPECT_EQ(other->Count(), 0);
}

// The add request byte for byte; the product's answer makes the payment
// Clean, keyed by its TxnID, with the amounts the product worked out.
TEST_F(ReceivePaymentsTest, TheAddRequestIsTheGoldenOneByteForByte) {
  AnswerReceivablesAccount();
  const Ref<ReceivePayment> payment = AddPayment();
  payment->AppliedToTxns()->Add({.TxnId = "7-1",
                                 .PaymentAmount = Currency::Parse("60"),
                                 .DiscountAmount = Currency::Parse("2.5"),
                                 .DiscountAccount = "Wages"});
  payment->AppliedToTxns()->Add({.TxnId = "7-2", .PaymentAmount = Currency::Parse("30")});
  // Queued after the account answer has been used, so it replies to the add request. The unused
  // 10.00 is what remains of 100 after 60 and 30; the discount of 2.50 does not reduce it.
  processor->Answer(ResponseOf(
      {.message = "ReceivePaymentAddRs",
       .ret = "<ReceivePaymentRet><TxnID>41-1</TxnID><TotalAmount>100.00</TotalAmount><UnusedPayment>10.00"
              "</UnusedPayment></ReceivePaymentRet>"}));
  EXPECT_EQ(payments->Commit(), 0);
  // The first call is the account query from Add and the second is the add request, hence index 1
  // below. Adding the two applied-to transactions sent nothing.
  ASSERT_EQ(processor->Calls().size(), 2u);
  EXPECT_EQ(processor->Calls()[1].request, test_support::Fixture("receive-payment-add-request.xml"));
  EXPECT_EQ(payment->ObjectState(), foObjectStateClean);
  EXPECT_EQ(payment->CollectionKey(), "41-1");
  EXPECT_EQ(payment->UnusedPayment(), Currency::Parse("10"));
  // No answer is queued for this commit, because the payment became Clean and has nothing to send.
  EXPECT_EQ(payments->Commit(), 0);
  EXPECT_EQ(processor->Calls().size(), 2u) << "a Clean payment sends nothing";
}

// The add body is the same at every fwXML version: only the envelope names it.
TEST_F(ReceivePaymentsTest, TheAddBodyIsTheSameAtEveryVersion) {
  AnswerReceivablesAccount();
  const Ref<ReceivePayment> payment = AddPayment();
  payment->AppliedToTxns()->Add({.TxnId = "7-1",
                                 .PaymentAmount = Currency::Parse("60"),
                                 .DiscountAmount = Currency::Parse("2.5"),
                                 .DiscountAccount = "Wages"});
  payment->AppliedToTxns()->Add({.TxnId = "7-2", .PaymentAmount = Currency::Parse("30")});
  // The envelope is stripped from the fixture and from each request, so one golden body can be
  // compared at versions whose envelopes differ.
  const std::string golden = test_support::MessagesIn(test_support::Fixture("receive-payment-add-request.xml"));
  for (const auto& [version, number] : {std::pair{"1.1", "1.1"}, {"2.0", "2"}, {"CA2.0", "2"}, {"4.0", "4"}}) {
    SetVersion(version, number);
    // The refusal is what makes the loop work: the payment stays New and is sent again on the next
    // pass. An accepted add would make it Clean, and the later versions would send nothing.
    processor->Answer(ResponseOf(test_support::StatusElement("ReceivePaymentAddRs", "3000", "Refused")));
    payments->Commit();
    EXPECT_EQ(test_support::MessagesIn(processor->Calls().back().request), golden) << version;
    EXPECT_EQ(payment->ObjectState(), foObjectStateNew) << version;
  }
}

// A list query the product refuses enters its status; one that finds nothing enters nothing.
TEST_F(ReceivePaymentsTest, AListQueryEntersARefusalButNotAnEmptyAnswer) {
  processor->Answer(ResponseOf(test_support::StatusElement("ReceivePaymentQueryRs", "3000", "Bad filter")));
  // The count is 0 for a refusal and for an empty answer alike, so a caller has to look at Errors
  // to tell them apart.
  EXPECT_EQ(payments->GetAll(), 0);
  ASSERT_EQ(payments->Errors()->Count(), 1);
  EXPECT_EQ(static_cast<int32_t>(payments->Errors()->Item(Variant(1))->Number()), 3000);
  processor->Answer(ResponseOf(test_support::StatusElement("ReceivePaymentQueryRs", "1", "None")));
  EXPECT_EQ(payments->GetAll(), 0);
  // Also shows that a query starts with a fresh list, since the 3000 entered by the previous one
  // is gone.
  EXPECT_EQ(payments->Errors()->Count(), 0);
}

TEST_F(ReceivePaymentsTest, EachQueryWritesItsElementsInItsOrder) {
  using Names = automation::BoundedArray<std::string>;
  // Lines are asked for by default, and turning them off leaves the element out instead of writing
  // false. The order differs between queries: the date macro writes PaidStatus before
  // IncludeLineItems, the reference-number range after it. MaxReturned comes before the filters.
  const struct {
    const char* name;
    std::function<void(ReceivePayments&)> query;
    std::string elements;
  } cases[] = {
      {"GetAll", [](ReceivePayments& c) { c.GetAll(); }, "<IncludeLineItems>true</IncludeLineItems>"},
      {"GetAll with MaxReturned, without lines",
       [](ReceivePayments& c) { c.GetAll({.IncludeLineItems = false, .MaxReturned = 7}); },
       "<MaxReturned>7</MaxReturned>"},
      {"GetByDateMacro, paid only",
       [](ReceivePayments& c) { c.GetByDateMacro(ThisMonthToDate, {.PaidStatus = fwPaidStatusPaidOnly}); },
       "<TxnDateRangeFilter><DateMacro>ThisMonthToDate</DateMacro></TxnDateRangeFilter><PaidStatus>PaidOnly"
       "</PaidStatus><IncludeLineItems>true</IncludeLineItems>"},
      {"GetByEntity",
       [](ReceivePayments& c) {
         // With the flag false each name becomes a FullName. With true, as in GetBySingleEntity
         // below, the name is written as FullNameWithChildren.
         c.GetByEntity(Names{"A", "B"}, false, {.MaxReturned = 10});
       },
       "<MaxReturned>10</MaxReturned><EntityFilter><FullName>A</FullName><FullName>B</FullName></EntityFilter>"
       "<IncludeLineItems>true</IncludeLineItems>"},
      {"GetByRefNumber",
       [](ReceivePayments& c) { c.GetByRefNumber("1", "9", {.PaidStatus = fwPaidStatusNotPaidOnly}); },
       "<RefNumberRangeFilter><FromRefNumber>1</FromRefNumber><ToRefNumber>9</ToRefNumber></RefNumberRangeFilter>"
       "<IncludeLineItems>true</IncludeLineItems><PaidStatus>NotPaidOnly</PaidStatus>"},
      {"GetBySingleEntity",
       [](ReceivePayments& c) { c.GetBySingleEntity("Dana Whitfield", true, {.IncludeLineItems = false}); },
       "<EntityFilter><FullNameWithChildren>Dana Whitfield</FullNameWithChildren></EntityFilter>"},
      {"GetMultiple",
       [](ReceivePayments& c) {
         c.GetMultiple(Names{"1-1", "2-1"}, {.IncludeLineItems = false});
       },
       "<TxnID>1-1</TxnID><TxnID>2-1</TxnID>"},
  };
  ExpectQueriesAsk(*payments, "ReceivePayment", cases);
  const size_t sent = processor->Calls().size();
  // Children can be asked for with one name at a time. Two names with the flag set give the error
  // number as the return value, not an exception, before any request is made.
  EXPECT_EQ(payments->GetByEntity(Names{"A", "B"}, true), errors::OneNameWithChildren.number);
  EXPECT_EQ(processor->Calls().size(), sent) << "a bad list of names sends nothing";
}

// GetMultiple examines its answer: a refusal is entered and the members stay.
TEST_F(ReceivePaymentsTest, GetMultipleEntersARefusalAndKeepsTheMembers) {
  AnswerReceivablesAccount();
  // Gives the collection a member to lose: if the refused query cleared it, the count below would
  // be 0.
  AddPayment();
  processor->Answer(ResponseOf(test_support::StatusElement("ReceivePaymentQueryRs", "3120", "No such payment")));
  payments->GetMultiple(automation::BoundedArray<std::string>{"9-9"});
  EXPECT_EQ(payments->Count(), 1);
  ASSERT_EQ(payments->Errors()->Count(), 1);
  EXPECT_EQ(static_cast<int32_t>(payments->Errors()->Item(Variant(1))->Number()), 3120);
  // The field is empty because the status belongs to the whole query, not to a field of a payment.
  EXPECT_EQ(payments->Errors()->Item(Variant(1))->Field(), "");
}

// A payment saved and loaded back is New with its applied-to transactions,
// so that a commit adds it again.
TEST_F(ReceivePaymentsTest, ASaveFileLoadsBackNewPaymentsWithWhatTheyPaid) {
  // The payment is read from an answer, not added, so it starts with a TxnID. The New state
  // checked after loading therefore comes from the load.
  processor->Answer(ResponseOf(
      "<ReceivePaymentQueryRs statusCode=\"0\" statusSeverity=\"Info\" statusMessage=\"Status OK\">"
      "<ReceivePaymentRet><TxnID>41-1</TxnID><CustomerRef><FullName>Dana Whitfield</FullName></CustomerRef>"
      "<TotalAmount>100.00</TotalAmount><AppliedToTxnRet><TxnID>7-1</TxnID><TxnType>Invoice</TxnType>"
      "<Amount>60.00</Amount></AppliedToTxnRet></ReceivePaymentRet></ReceivePaymentQueryRs>\r\n"));
  EXPECT_EQ(payments->GetAll(), 1);
  // The folder object lives to the end of the test, so the file is still there when it is loaded.
  winsys::test_support::TemporaryFolder folder;
  const std::string path = (folder.Path() / "payments.xml").string();
  payments->SaveToXml(path);
  // This collection is never made the master: loading does not need it, unlike Add.
  const auto loaded = New<ReceivePayments>();
  loaded->LoadFromXml(path);
  ASSERT_EQ(loaded->Count(), 1);
  const Ref<ReceivePayment> payment = loaded->Item(Variant(1));
  EXPECT_EQ(payment->ObjectState(), foObjectStateNew);
  EXPECT_EQ(payment->Customer(), "Dana Whitfield");
  EXPECT_EQ(payment->Total(), Currency::Parse("100"));
  ASSERT_EQ(payment->AppliedToTxns()->Count(), 1);
  // The collection and its member are checked as well as the payment, since a New payment needs
  // its applied-to transactions to be New with it.
  EXPECT_EQ(payment->AppliedToTxns()->ObjectState(), foObjectStateNew);
  EXPECT_EQ(payment->AppliedToTxns()->Item(Variant(1))->ObjectState(), foObjectStateNew);
  EXPECT_EQ(payment->AppliedToTxns()->Item(Variant(1))->Amount(), Currency::Parse("60"));
}

}  // namespace
}  // namespace receive_payments
}  // namespace pellamor
