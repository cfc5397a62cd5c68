// The bill payments' collection against a scripted processor: Add and its
// refusal of a payment of no kind, the check query then the card query of
// every list query, each record told its kind, a refused query of one kind
// that leaves the other's records, the lookup that asks both kinds, deletion
// by the payment's kind, the add of each kind in one commit, and the vendor
// record's way in.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/transactions/BillPayments.h"
#include "platform/automation/ComError.h"
#include "tests/pellamor/core/CoreTestSupport.h"
#include "tests/pellamor/transactions/CompanyWithLists.h"
#include "tests/pellamor/transactions/Fixtures.h"

namespace pellamor {
namespace bill_payments {
namespace {

using automation::ComError;
using automation::Currency;
using automation::Date;
using automation::New;
using automation::Ref;
using automation::Variant;
using test_support::ProductAnswer;
using test_support::ErrorNumbers;
using test_support::Fixture;
using test_support::MessagesIn;
using test_support::ResponseOf;
using test_support::StatusElement;

// The stems of the element names. The helpers below append Ret, QueryRs or AddRs to them, and a
// deletion request carries the bare stem as its TxnDelType.
constexpr const char* kCheckType = "BillPaymentCheck";
constexpr const char* kCardType = "BillPaymentCreditCard";

// A short record that carries no kind apart from its element name, so the kind a payment shows in
// these tests has to come from the query or add that brought it.
std::string Ret(const std::string& type, const std::string& txnId) {
  return "<" + type + "Ret><TxnID>" + txnId + "</TxnID><TxnDate>2024-05-06</TxnDate><PayeeEntityRef><FullName>" +
         "Harbour Estates</FullName></PayeeEntityRef><Amount>5.00</Amount></" + type + "Ret>";
}

// Several Rets may be passed joined in one string, as the test with two checks does.
std::string QueryAnswer(const std::string& type, const std::string& rets) {
  return ResponseOf({.message = type + "QueryRs", .ret = rets});
}

// An answer that carries a status and no records. The tests use code 1 for nothing found, and 500
// and 3000 for refusals that must appear in Errors.
std::string QueryStatus(const std::string& type, const std::string& code, const std::string& message) {
  return ResponseOf(StatusElement(type + "QueryRs", code, message));
}

// The requestID ties the answer to one add of the commit. It has to match the payment's position
// in the collection, counted from 1.
std::string AddAnswer(const std::string& type, int32_t requestID, const std::string& txnId) {
  return ProductAnswer{.message = type + "AddRs", .ret = Ret(type, txnId), .requestID = std::to_string(requestID)}
      .Element();
}

// Each test gets its own collection, made together with the fixture, and a processor that gives
// the scripted answers in the order they were queued.
class BillPaymentsTest : public test_support::CompanyWithListsTest {
protected:
  // The base is set up first. The collection is then made a master, since Add raises on one that
  // is not, as the end of the first test shows.
  void SetUp() override {
    CompanyWithListsTest::SetUp();
    payments->SetIsMaster(true);
  }

  // The messages of the last `count` requests, oldest first.
  std::vector<std::string> LastRequests(size_t count) const {
    // At least count requests must have been sent, because the subtraction is unsigned. With three
    // calls and a count of 2, calls 1 and 2 are returned.
    const auto& calls = processor->Calls();
    std::vector<std::string> requests;
    for (size_t at = calls.size() - count; at < calls.size(); ++at) requests.push_back(MessagesIn(calls[at].request));
    return requests;
  }

  Ref<BillPayments> payments = New<BillPayments>();
};

TEST_F(BillPaymentsTest, AddSetsEveryFieldOrAddsNothing) {
  // Designated initializers have to follow the declaration order of the argument struct, which is
  // why the fields stand in this order; those left out keep their defaults.
  const Ref<BillPayment> check = payments->Add({.Payee = "Harbour Estates", .Amount = Currency::Parse("100"),
                                                .TxnDate = Date::FromParts(2024, 5, 6),
                                                .APAccount = "Accounts Payable", .BankAccount = "Checking",
                                                .IsToBePrinted = true, .Memo = "May rent",
                                                .PaymentMethod = BillPayment::kCheck, .RefNumber = "101"});
  EXPECT_EQ(check->Payee(), "Harbour Estates");
  EXPECT_EQ(check->BankAccount(), "Checking");
  EXPECT_EQ(check->APAccount(), "Accounts Payable");
  EXPECT_EQ(check->Amount(), Currency::Parse("100"));
  EXPECT_EQ(check->TxnDate(), Date::FromParts(2024, 5, 6));
  EXPECT_TRUE(check->IsToBePrinted());
  EXPECT_EQ(check->PaymentMethod(), BillPayment::kCheck);
  EXPECT_EQ(check->ObjectState(), foObjectStateNew);
  // Apart from its kind, only the card account is given, which leaves the date to be filled in by
  // Add.
  const Ref<BillPayment> card = payments->Add({.CreditCardAccount = "Visa", .PaymentMethod = BillPayment::kCreditCard});
  EXPECT_NE(card->TxnDate(), Date()) << "today for no date";
  EXPECT_EQ(payments->Count(), 2);

  // A payment of no kind, and one whose account the company lacks, are not added.
  const std::function<void()> refused[] = {
      [&] { payments->Add({.Payee = "Harbour Estates", .Amount = Currency::Parse("100")}); },
      [&] { payments->Add({.BankAccount = "Nowhere", .PaymentMethod = BillPayment::kCheck}); },
  };
  // Matched to the cases above by index: the missing kind first, the unknown account second.
  const int32_t numbers[] = {errors::InvalidBillPaymentMethod.number, errors::InvalidAccount.number};
  // Lets the lookup of the account Nowhere find nothing, so that the second case fails on its
  // account.
  AnswerNoMatch();
  for (size_t at = 0; at < std::size(refused); ++at) {
    // Caught by hand because the error number has to be read. If nothing is raised, ADD_FAILURE
    // records it and the loop goes on to the next case.
    try {
      refused[at]();
      ADD_FAILURE() << "case " << at << " added";
    } catch (const ComError& error) {
      EXPECT_EQ(error.Number(), numbers[at]);
    }
  }
  // Still the two payments from above, so a refused Add leaves no half-filled payment behind.
  EXPECT_EQ(payments->Count(), 2);
  EXPECT_THROW(New<BillPayments>()->Add({.PaymentMethod = BillPayment::kCheck}), ComError) << "only the master adds";
}

// Each query goes as the checks' query, then the same elements as the card
// payments'; GetByRefNumber writes IncludeLineItems before PaidStatus, the
// entity and account queries take MaxReturned without writing it.
TEST_F(BillPaymentsTest, EveryListQueryAsksTheChecksThenTheCardPaymentsWithTheSameElements) {
  using Names = automation::BoundedArray<std::string>;
  // Line items are asked for by default, so this element is part of each expectation except where
  // a case turns them off.
  const std::string lines = "<IncludeLineItems>true</IncludeLineItems>";
  // The elements text holds only what stands inside the query; the loop wraps it once in the check
  // query and once in the card query.
  const struct {
    const char* name;
    std::function<void(BillPayments&)> query;
    std::string elements;
  } cases[] = {
      {"GetAll", [](BillPayments& p) { p.GetAll(); }, lines},
      {"GetAll at most 5 without lines",
       [](BillPayments& p) { p.GetAll({.IncludeLineItems = false, .MaxReturned = 5}); },
       "<MaxReturned>5</MaxReturned>"},
      {"GetByDateMacro", [](BillPayments& p) { p.GetByDateMacro(LastMonth); },
       "<TxnDateRangeFilter><DateMacro>LastMonth</DateMacro></TxnDateRangeFilter>" + lines},
      {"GetByDateSpan",
       [](BillPayments& p) {
         // An empty start date leaves out the From element altogether, and UseModifiedDate
         // switches to the modified-date filter, whose end is written with a time of midnight.
         p.GetByDateSpan(Date(), Date::FromParts(2024, 5, 31),
                         {.UseModifiedDate = true, .PaidStatus = fwPaidStatusPaidOnly});
       },
       "<ModifiedDateRangeFilter><ToModifiedDate>2024-05-31T00:00:00</ToModifiedDate></ModifiedDateRangeFilter>"
       "<PaidStatus>PaidOnly</PaidStatus>" +
           lines},
      {"GetByEntity",
       [](BillPayments& p) {
         // The flag after the names decides how they are written: false gives FullName, and true,
         // as in the account cases, gives FullNameWithChildren. The limit of 9 must not show up in
         // the request.
         p.GetByEntity(Names{"A", "B"}, false, {.MaxReturned = 9});
       },
       "<EntityFilter><FullName>A</FullName><FullName>B</FullName></EntityFilter>" + lines},
      {"GetByAccount", [](BillPayments& p) { p.GetByAccount(Names{"Checking"}, true, {.IncludeLineItems = false}); },
       "<AccountFilter><FullNameWithChildren>Checking</FullNameWithChildren></AccountFilter>"},
      {"GetByRefNumber",
       [](BillPayments& p) { p.GetByRefNumber("100", "199", {.PaidStatus = fwPaidStatusNotPaidOnly}); },
       "<RefNumberRangeFilter><FromRefNumber>100</FromRefNumber><ToRefNumber>199</ToRefNumber></RefNumberRangeFilter>" +
           lines + "<PaidStatus>NotPaidOnly</PaidStatus>"},
      {"GetByRefNumberMatch",
       [](BillPayments& p) { p.GetByRefNumberMatch("10", fwMatchStartsWith, {.PaidStatus = fwPaidStatusPaidOnly}); },
       "<RefNumberFilter><MatchCriterion>StartsWith</MatchCriterion><RefNumber>10</RefNumber></RefNumberFilter>"
       "<PaidStatus>PaidOnly</PaidStatus>" +
           lines},
      {"GetBySingleEntity", [](BillPayments& p) { EXPECT_EQ(p.GetBySingleEntity("Harbour Estates", false), 0); },
       "<EntityFilter><FullName>Harbour Estates</FullName></EntityFilter>" + lines},
      {"GetBySingleAccount", [](BillPayments& p) { EXPECT_EQ(p.GetBySingleAccount("Visa", true), 0); },
       "<AccountFilter><FullNameWithChildren>Visa</FullNameWithChildren></AccountFilter>" + lines},
  };
  for (const auto& c : cases) {
    // Both answers are queued before the call, checks first, because a single call sends both
    // queries. Status 1 lets the second query go out after the first found nothing.
    processor->Answer(QueryStatus(kCheckType, "1", "None"));
    processor->Answer(QueryStatus(kCardType, "1", "None"));
    c.query(*payments);
    // Comparing the last two requests as an ordered list checks the order of the kinds as well as
    // their elements.
    EXPECT_EQ(LastRequests(2),
              (std::vector<std::string>{"<BillPaymentCheckQueryRq>" + c.elements + "</BillPaymentCheckQueryRq>",
                                        "<BillPaymentCreditCardQueryRq>" + c.elements +
                                            "</BillPaymentCreditCardQueryRq>"}))
        << c.name;
  }
}

// The checks stand first, then the card payments, each of its kind; a refused
// query of one kind enters its status and leaves the other kind's payments.
TEST_F(BillPaymentsTest, AQueryHoldsTheChecksThenTheCardPaymentsAndARefusalOfOneKindKeepsTheOther) {
  // The kinds are written as plain numbers, 1 for a check and 2 for a card payment, and line up
  // with the TxnIDs by position. Errors lists the status numbers expected after the query.
  const struct {
    std::string checks;
    std::string cards;
    std::vector<std::string> txnIds;
    std::vector<int32_t> kinds;
    std::vector<int32_t> errors;
  } cases[] = {
      {QueryAnswer(kCheckType, Ret(kCheckType, "C-1") + Ret(kCheckType, "C-2")),
       QueryAnswer(kCardType, Ret(kCardType, "K-1")), {"C-1", "C-2", "K-1"}, {1, 1, 2}, {}},
      {QueryStatus(kCheckType, "3000", "Bad filter"), QueryAnswer(kCardType, Ret(kCardType, "K-1")), {"K-1"}, {2},
       {3000}},
      {QueryAnswer(kCheckType, Ret(kCheckType, "C-1")), QueryStatus(kCardType, "3000", "Bad filter"), {"C-1"}, {1},
       {3000}},
  };
  // The cases share one collection, so they also show that a query replaces what was there: the
  // first leaves three payments, and the second must end with one, not four.
  for (const auto& c : cases) {
    processor->Answer(c.checks);
    processor->Answer(c.cards);
    // The return value counts the payments of both kinds together, 2 + 1 = 3 in the first case; a
    // refused kind adds none.
    EXPECT_EQ(payments->GetAll(), static_cast<int32_t>(c.txnIds.size()));
    std::vector<std::string> txnIds;
    std::vector<int32_t> kinds;
    for (const Ref<BillPayment>& payment : *payments) {
      txnIds.push_back(payment->TxnId());
      kinds.push_back(payment->PaymentMethod());
    }
    EXPECT_EQ(txnIds, c.txnIds);
    EXPECT_EQ(kinds, c.kinds);
    // The second and third cases each expect a single 3000, so the status of the earlier query is
    // gone by the time the next has run.
    EXPECT_EQ(ErrorNumbers(*payments->Errors()), c.errors);
  }
}

// Not held, a card payment is asked as a check first: the refusal stays in
// Errors, the payment found joins under its TxnID with its kind.
TEST_F(BillPaymentsTest, GetByTxnIDAsksTheChecksThenTheCardPayments) {
  processor->Answer(QueryStatus(kCheckType, "500", "Not a check"));
  processor->Answer(QueryAnswer(kCardType, Ret(kCardType, "K-1")));
  // Line items are turned off so that both requests hold nothing but the TxnID.
  const Ref<BillPayment> found = payments->GetByTxnID("K-1", {.IncludeLineItems = false});
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(LastRequests(2), (std::vector<std::string>{
                                 "<BillPaymentCheckQueryRq><TxnID>K-1</TxnID></BillPaymentCheckQueryRq>",
                                 "<BillPaymentCreditCardQueryRq><TxnID>K-1</TxnID></BillPaymentCreditCardQueryRq>"}));
  EXPECT_EQ(found->PaymentMethod(), BillPayment::kCreditCard);
  EXPECT_TRUE(payments->ItemExists(Variant("K-1")));
  EXPECT_EQ(ErrorNumbers(*payments->Errors()), std::vector<int32_t>{500});

  processor->Answer(QueryStatus(kCheckType, "500", "No"));
  processor->Answer(QueryStatus(kCardType, "500", "No"));
  // An unknown TxnID gives null rather than an error, so callers have to test the result. The two
  // 500s are one refusal from each kind, without the one left by the first lookup.
  EXPECT_EQ(payments->GetByTxnID("Z-9"), nullptr);
  EXPECT_EQ(ErrorNumbers(*payments->Errors()), (std::vector<int32_t>{500, 500}));
}

// A held payment is deleted as its kind; one not held is fetched first and
// deleted as the kind it was found as; one neither gives raises, no deletion sent.
TEST_F(BillPaymentsTest, DeleteSendsThePaymentsKindAsItsType) {
  // Loads one payment of each kind, so that the first deletion concerns a payment already held and
  // needs no lookup.
  processor->Answer(QueryAnswer(kCheckType, Ret(kCheckType, "C-1")));
  processor->Answer(QueryAnswer(kCardType, Ret(kCardType, "K-1")));
  ASSERT_EQ(payments->GetAll(), 2);
  processor->Answer(ResponseOf(StatusElement("TxnDelRs", "0", "Status OK")));
  // With false as the second argument the payment is deleted in the product but stays in the
  // collection, hence the count of 2 afterwards. The later call leaves the argument out, and its
  // payment is removed.
  EXPECT_EQ(payments->Delete("K-1", false), 0);
  EXPECT_EQ(LastRequests(1)[0],
            "<TxnDelRq requestID = \"1\"><TxnDelType>BillPaymentCreditCard</TxnDelType><TxnID>K-1</TxnID></TxnDelRq>");
  EXPECT_EQ(payments->Count(), 2);

  // K-7 is not held, so three answers are needed: the check query that fails, the card query that
  // finds it, and the deletion itself.
  processor->Answer(QueryStatus(kCheckType, "500", "Not a check"));
  processor->Answer(QueryAnswer(kCardType, Ret(kCardType, "K-7")));
  processor->Answer(ResponseOf(StatusElement("TxnDelRs", "0", "Status OK")));
  EXPECT_EQ(payments->Delete("K-7"), 0);
  EXPECT_EQ(LastRequests(1)[0],
            "<TxnDelRq requestID = \"1\"><TxnDelType>BillPaymentCreditCard</TxnDelType><TxnID>K-7</TxnID></TxnDelRq>");
  EXPECT_EQ(payments->Count(), 2) << "fetched, then removed";

  // Counted before the failing call, so that the requests it sends can be told from the earlier
  // ones.
  const size_t sent = processor->Calls().size();
  processor->Answer(QueryStatus(kCheckType, "500", "No"));
  processor->Answer(QueryStatus(kCardType, "500", "No"));
  // Both the number and the source of the error are checked, which a plain EXPECT_THROW could not
  // do.
  try {
    payments->Delete("Z-9");
    ADD_FAILURE() << "an unknown payment was deleted";
  } catch (const ComError& error) {
    EXPECT_EQ(error.Number(), errors::InvalidListOrTxnID.number);
    EXPECT_EQ(error.Source(), "BillPayment");
  }
  EXPECT_EQ(processor->Calls().size(), sent + 2) << "the two lookups, no deletion";
}

// One request: the check's add and the card payment's under their positions;
// the vendor record's payment, of no kind, fails validation and is not sent.
TEST_F(BillPaymentsTest, ACommitAddsEachPaymentAsItsKindAndRefusesOneOfNoKind) {
  // First in the collection, so its add is expected under requestID 1; the card payment that
  // follows takes 2.
  const Ref<BillPayment> check = payments->Add({.Payee = "Harbour Estates", .TxnDate = Date::FromParts(2024, 5, 6),
                                                .BankAccount = "Checking", .PaymentMethod = BillPayment::kCheck});
  const Ref<BillPayment> card = payments->Add({.Payee = "Harbour Estates", .TxnDate = Date::FromParts(2024, 5, 6),
                                               .CreditCardAccount = "Visa",
                                               .PaymentMethod = BillPayment::kCreditCard});
  // Made outside the collection and given no kind. Add would refuse such a payment, but AddPayment
  // takes it, so the missing kind only comes to light at the commit.
  const Ref<BillPayment> pending = New<BillPayment>();
  pending->SetPayee("Harbour Estates");
  EXPECT_EQ(payments->AddPayment(pending), 3);
  // Only two answers are scripted, for positions 1 and 2, since the third payment is never sent.
  processor->Answer(ResponseOf(AddAnswer(kCheckType, 1, "C-1") + AddAnswer(kCardType, 2, "K-1")));
  // The result is 1 with one of the three payments refused; the commit of the next test, where
  // both are stored, gives 0.
  EXPECT_EQ(payments->Commit2(), 1);
  const std::string request = LastRequests(1)[0];
  // The requests are searched for by fragment, as the exact text is left to the test that follows.
  EXPECT_NE(request.find("<BillPaymentCheckAddRq requestID = \"1\"><BillPaymentCheckAdd>"), std::string::npos)
      << request;
  EXPECT_NE(request.find("<BillPaymentCreditCardAddRq requestID = \"2\"><BillPaymentCreditCardAdd>"),
            std::string::npos)
      << request;
  EXPECT_EQ(request.find("requestID = \"3\""), std::string::npos) << request;
  // Each payment object gets the TxnID of the answer with its own requestID, so references held by
  // the caller see the stored values.
  EXPECT_EQ(check->TxnId(), "C-1");
  EXPECT_EQ(card->TxnId(), "K-1");
  EXPECT_EQ(card->PaymentMethod(), BillPayment::kCreditCard) << "kept through its re-read";
  // The refusal is entered in the payment's own Errors, and the payment stays New, so it can be
  // given a kind and committed again.
  EXPECT_EQ(ErrorNumbers(*pending->Errors()), std::vector<int32_t>{errors::InvalidBillPaymentMethod.number});
  EXPECT_EQ(pending->ObjectState(), foObjectStateNew);
}

// A check to be printed and a card payment, each paying a bill, go in one
// request byte for byte; both read their answers and keep their kinds.
TEST_F(BillPaymentsTest, TheAddRequestOfBothKindsIsTheGoldenOneByteForByte) {
  // The ampersand in the memo has to be escaped in XML, so the comparison covers escaping too. The
  // check has a number and is also marked to be printed, the case in which the add body leaves the
  // number out.
  const Ref<BillPayment> check = payments->Add({.Payee = "Harbour Estates", .TxnDate = Date::FromParts(2024, 5, 6),
                                                .APAccount = "Accounts Payable", .BankAccount = "Checking",
                                                .IsToBePrinted = true, .Memo = "Rent & rates",
                                                .PaymentMethod = BillPayment::kCheck, .RefNumber = "777"});
  check->AppliedToTxns()->Add({.TxnId = "5-1", .PaymentAmount = Currency::Parse("60")});
  const Ref<BillPayment> card = payments->Add({.Payee = "Harbour Estates", .TxnDate = Date::FromParts(2024, 5, 7),
                                               .CreditCardAccount = "Visa", .PaymentMethod = BillPayment::kCreditCard,
                                               .RefNumber = "CC-9"});
  // A second bill with a fractional amount, so that the two applied-to entries cannot be swapped
  // unnoticed.
  card->AppliedToTxns()->Add({.TxnId = "5-2", .PaymentAmount = Currency::Parse("25.50")});
  processor->Answer(ResponseOf(AddAnswer(kCheckType, 1, "C-1") + AddAnswer(kCardType, 2, "K-1")));
  EXPECT_EQ(payments->Commit(), 0);
  // Filling in the payments sent nothing through the processor, and both adds share one request,
  // so exactly one call is expected.
  ASSERT_EQ(processor->Calls().size(), 1u);
  // Compares the raw request, not the messages taken out of it, so the envelope around the two
  // adds has to match the fixture as well.
  EXPECT_EQ(processor->Calls()[0].request, Fixture("bill-payments-add-request.xml"));
  EXPECT_EQ(check->PaymentMethod(), BillPayment::kCheck);
  EXPECT_EQ(card->PaymentMethod(), BillPayment::kCreditCard);
  EXPECT_EQ(card->CollectionKey(), "K-1") << "its TxnID once stored";
}

// Stored as it is, under its CollectionKey when it has one; a key taken
// raises and stores nothing; Errors is left alone.
TEST_F(BillPaymentsTest, AddPaymentStoresThePaymentItselfUnderItsKey) {
  // The refused check query puts a 3000 in Errors while neither query brings a payment. The
  // collection therefore starts empty, with an entry that AddPayment must not clear.
  processor->Answer(QueryStatus(kCheckType, "3000", "Bad filter"));
  processor->Answer(QueryStatus(kCardType, "1", "None"));
  payments->GetAll();
  const Ref<BillPayment> keyed = New<BillPayment>();
  keyed->SetCollectionKey("P-1");
  // A payment without a key is accepted too. The result is the payment's position, 1 here and 2
  // for the keyed one.
  EXPECT_EQ(payments->AddPayment(New<BillPayment>()), 1);
  EXPECT_EQ(payments->AddPayment(keyed), 2);
  // Compares pointers: the collection holds the very object passed in, not a copy, so later
  // changes by the caller show in it.
  EXPECT_EQ(payments->Item(Variant("P-1")).get(), keyed.get());
  // The same payment again, whose key P-1 is now in use. The count of 2 that follows shows that
  // the failed call left nothing behind.
  EXPECT_THROW(payments->AddPayment(keyed), ComError);
  EXPECT_EQ(payments->Count(), 2);
  EXPECT_EQ(ErrorNumbers(*payments->Errors()), std::vector<int32_t>{3000});
  EXPECT_THROW(New<BillPayments>()->AddPayment(nullptr), ComError);
}

}  // namespace
}  // namespace bill_payments
}  // namespace pellamor
