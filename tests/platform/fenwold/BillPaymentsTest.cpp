// Bill payments by check and by card in the product: their Ret elements, the
// bills they pay (OpenAmount, IsPaid, the vendor's balance), the discounts
// and vendor credits set against a bill, refusals, queries by kind, a
// modify of the header, and a deletion that gives everything back.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/platform/fenwold/FenwoldTestSupport.h"

namespace pellamor::fenwold::test_support {
namespace bill_payments {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// The type name is used twice: BillPaymentCheck gives a BillPaymentCheckAddRq around a
// BillPaymentCheckAdd.
std::string Add(std::string_view type, std::string_view content) {
  return Wrapped(std::string(type) + "AddRq", Wrapped(std::string(type) + "Add", content));
}

std::string Ironbridge(std::string_view tag = "VendorRef") { return Named(tag, "Ironbridge Supply"); }

// One bill's share of a payment. Callers join several of these to pay several bills at once, and
// pass through more whatever settles the same bill beside the cash: a SetCredit, a discount
// amount, its account.
std::string Applied(std::string_view txnId, std::string_view payment, std::string_view more = {}) {
  return Wrapped("AppliedToTxnAdd", Wrapped("TxnID", txnId) + Wrapped("PaymentAmount", payment) + std::string(more));
}

// Spends part of a vendor credit on the bill of the enclosing applied line. The amount comes on
// top of PaymentAmount and is not part of it.
std::string Credit(std::string_view txnId, std::string_view amount) {
  return Wrapped("SetCredit", Wrapped("CreditTxnID", txnId) + Wrapped("AppliedAmount", amount));
}

// The date and number are fixed, and tests lean on them: the date filter in
// QueriesSelectPaymentsByPayeeAndDate starts on exactly this day. The payee can be changed so that
// a test can pair a vendor with a bill that is not its own.
std::string ByCheck(std::string_view applied, std::string_view payee = "Ironbridge Supply") {
  return Add("BillPaymentCheck", Named("PayeeEntityRef", payee) + "<TxnDate>2024-03-10</TxnDate>" +
                                     Named("BankAccountRef", "Checking") + "<RefNumber>1041</RefNumber>" +
                                     std::string(applied));
}

// Sends no TxnDate, though the Ret is still expected to carry one.
std::string ByCard(std::string_view applied) {
  return Add("BillPaymentCreditCard", Ironbridge("PayeeEntityRef") + Named("CreditCardAccountRef", "Visa") +
                                          "<Memo>March</Memo>" + std::string(applied));
}

// The known company with a payables account, a card account, a discount
// account and a second vendor.
class BillPaymentsTest : public KnownCompanyTest {
protected:
  // GoogleTest builds a new fixture for each test, so these adds run before every test body. No
  // bill or payment here names a payables account; they rely on Payables being there to default
  // to.
  BillPaymentsTest() {
    const std::string answers = Send(
        "<AccountAddRq><AccountAdd><Name>Payables</Name><AccountType>AccountsPayable</AccountType>"
        "</AccountAdd></AccountAddRq>"
        "<AccountAddRq><AccountAdd><Name>Visa</Name><AccountType>CreditCard</AccountType></AccountAdd></AccountAddRq>"
        "<AccountAddRq><AccountAdd><Name>Discounts</Name><AccountType>Income</AccountType></AccountAdd>"
        "</AccountAddRq>"
        "<VendorAddRq><VendorAdd><Name>Northwind</Name></VendorAdd></VendorAddRq>");
    // One success status per add request. A constructor cannot use the ASSERT macros, so a failed
    // setup is reported here and the test body still runs.
    EXPECT_EQ(Count(answers, "//*[@statusCode='0']"), 4) << answers;
  }

  // Enters a bill or a vendor credit, as type says, with a single expense line that makes up its
  // whole amount, and returns its TxnID for payments to refer to.
  std::string AddPurchase(std::string_view type, std::string_view ref, std::string_view amount,
                          std::string_view vendor = "Ironbridge Supply") {
    const std::string answer =
        Send(Add(type, Named("VendorRef", vendor) + "<TxnDate>2024-03-04</TxnDate>" + Wrapped("RefNumber", ref) +
                           Wrapped("ExpenseLineAdd", Named("AccountRef", "Wages") + Wrapped("Amount", amount))));
    // The text belongs to the temporary document, so it has to be copied into the returned string
    // within this statement.
    return FirstRet(answer).document_element().child_value("TxnID");
  }

  // The bill's OpenAmount and IsPaid, and its AmountDue.
  std::string BillState(const std::string& txnId) {
    // The document needs a name of its own: pugixml nodes are only handles into it, and ret is
    // read after this statement ends.
    const pugi::xml_document bill = FirstRet(Send(Wrapped("BillQueryRq", Wrapped("TxnID", txnId))));
    const pugi::xml_node ret = bill.document_element();
    // Puts the three values in one string so that a single comparison checks them together, as in
    // "100.00 open 25.00 paid false".
    return std::string(ret.child_value("AmountDue")) + " open " + ret.child_value("OpenAmount") + " paid " +
           ret.child_value("IsPaid");
  }

  std::string CreditOpen(const std::string& txnId) {
    return Find(Send(Wrapped("VendorCreditQueryRq", Wrapped("TxnID", txnId))), "//OpenAmount");
  }

  std::string VendorBalance() {
    return Find(Send("<VendorQueryRq><FullName>Ironbridge Supply</FullName></VendorQueryRq>"), "//Balance");
  }
};

TEST_F(BillPaymentsTest, EachKindKeepsItsHeaderAndAppliedToLinesInRetOrder) {
  const std::string bill = AddPurchase("Bill", "B-1", "100");
  const std::string other = AddPurchase("Bill", "B-2", "40");
  const struct {
    std::string type;
    std::string request;
    // Compared in order, with one AppliedToTxnRet for each bill paid, which is why the card case
    // ends with two.
    std::vector<std::string> tags;
    // The request gives no total; it is the sum of the applied payments, 15 + 40 = 55.00 for the
    // card.
    std::string amount;
  } cases[] = {
      {"BillPaymentCheck",
       ByCheck(Applied(bill, "60")),
       {"TxnID", "TimeCreated", "TimeModified", "EditSequence", "TxnNumber", "PayeeEntityRef", "APAccountRef",
        "TxnDate", "BankAccountRef", "Amount", "RefNumber", "AppliedToTxnRet"},
       "60.00"},
      {"BillPaymentCreditCard",
       ByCard(Applied(bill, "15") + Applied(other, "40")),
       {"TxnID", "TimeCreated", "TimeModified", "EditSequence", "TxnNumber", "PayeeEntityRef", "APAccountRef",
        "TxnDate", "CreditCardAccountRef", "Amount", "Memo", "AppliedToTxnRet", "AppliedToTxnRet"},
       "55.00"},
  };
  // Both payments go into the same company and add up: the check takes the first bill from 100 to
  // 40 open, then the card takes it to 25 and settles the second bill's 40 in full.
  for (const auto& c : cases) {
    const pugi::xml_document added = FirstRet(Send(c.request));
    const pugi::xml_node ret = added.document_element();
    EXPECT_EQ(std::string(ret.name()), c.type + "Ret");
    EXPECT_THAT(ChildTags(ret), ElementsAreArray(c.tags)) << c.type;
    EXPECT_EQ(std::string(ret.child_value("Amount")), c.amount) << c.type;
    EXPECT_EQ(std::string(ret.child("APAccountRef").child_value("FullName")), "Payables") << "the company's default";
  }
  // A query leaves out the applied-to lines by default, so they have to be asked for. The first
  // one is the first bill's, as the request listed it first.
  const pugi::xml_document card = FirstRet(Send(Wrapped("BillPaymentCreditCardQueryRq", "<IncludeLineItems>true</IncludeLineItems>")));
  const pugi::xml_node applied = card.document_element().child("AppliedToTxnRet");
  EXPECT_THAT(ChildTags(applied), ElementsAre("TxnID", "TxnType", "TxnDate", "RefNumber", "BalanceRemaining", "Amount"));
  EXPECT_EQ(std::string(applied.child_value("TxnType")), "Bill");
  EXPECT_EQ(std::string(applied.child_value("BalanceRemaining")), "25.00") << "100 less 60 by check and 15 by card";
  EXPECT_EQ(BillState(bill), "100.00 open 25.00 paid false");
  EXPECT_EQ(BillState(other), "40.00 open 0.00 paid true");
  EXPECT_EQ(Count(Send(Wrapped("BillPaymentCheckQueryRq", "")), "//BillPaymentCheckRet"), 1)
      << "each kind answers its own payments";
}

TEST_F(BillPaymentsTest, DiscountsAndCreditsSettleTheBillAndADeletionGivesEverythingBack) {
  const std::string bill = AddPurchase("Bill", "B-1", "100");
  const std::string credit = AddPurchase("VendorCredit", "C-1", "30");
  // The vendor starts at 75.25; the bill adds 100 and the credit takes off 30.
  EXPECT_EQ(VendorBalance(), "145.25");
  // The three parts together settle the bill exactly: 65 by check, 25 from the credit and 10 of
  // discount make 100.
  const std::string answer = Send(
      ByCheck(Applied(bill, "65", Credit(credit, "25") + "<DiscountAmount>10</DiscountAmount>" +
                                      Named("DiscountAccountRef", "Discounts"))));
  const pugi::xml_document payment = FirstRet(answer);
  const pugi::xml_node applied = payment.document_element().child("AppliedToTxnRet");
  EXPECT_EQ(std::string(applied.child_value("DiscountAmount")), "10.00");
  EXPECT_EQ(std::string(applied.child("DiscountAccountRef").child_value("FullName")), "Discounts");
  // The credit that was set against the bill comes back as a LinkedTxn inside the applied line.
  EXPECT_EQ(std::string(applied.child("LinkedTxn").child_value("TxnID")), credit);
  EXPECT_EQ(BillState(bill), "100.00 open 0.00 paid true");
  EXPECT_EQ(CreditOpen(credit), "5.00");
  // Seen from the payment's side, 145.25 less 65 paid and 10 of discount. Applying the credit
  // moves nothing here, since the balance already fell by 30 when the credit was entered.
  EXPECT_EQ(VendorBalance(), "70.25") << "75.25 before, less the 5.00 the credit leaves open";

  const std::string txnId = payment.document_element().child_value("TxnID");
  EXPECT_EQ(Find(Send("<TxnDelRq><TxnDelType>BillPaymentCheck</TxnDelType>" + Wrapped("TxnID", txnId) +
                      "</TxnDelRq>"),
                 "//@statusCode"),
            "0");
  // The deletion has to undo each part: the bill is open for its full 100 again, the credit gets
  // its 25 back on top of the 5 left, and the discount no longer lowers the balance.
  EXPECT_EQ(BillState(bill), "100.00 open 100.00 paid false");
  EXPECT_EQ(CreditOpen(credit), "30.00");
  EXPECT_EQ(VendorBalance(), "145.25");
}

TEST_F(BillPaymentsTest, RefusesWhatABillOrCreditDoesNotLeaveOpenAndTheBillsOfAnotherVendor) {
  const std::string bill = AddPurchase("Bill", "B-1", "100");
  const std::string credit = AddPurchase("VendorCredit", "C-1", "30");
  const std::string northwindBill = AddPurchase("Bill", "N-1", "50", "Northwind");
  // The 3030 cases each go over by one cent: 100.01 on a bill of 100, 90 plus a 10.01 discount on
  // the same bill, and 30.01 from a credit of 30, where the bill itself has room for the 40.01 in
  // all.
  const struct {
    std::string request;
    // 3140 marks a reference that does not fit: a bill of a vendor other than the payee, tried
    // both ways round, a credit paid as if it were a bill, a bill spent as if it were a credit,
    // and a card account given as the bank account.
    std::string status;
  } cases[] = {
      {ByCheck(Applied(bill, "100.01")), "3030"},
      {ByCheck(Applied(bill, "90", "<DiscountAmount>10.01</DiscountAmount>")), "3030"},
      {ByCheck(Applied(bill, "10", Credit(credit, "30.01"))), "3030"},
      {ByCheck(Applied(northwindBill, "10")), "3140"},
      {ByCheck(Applied(bill, "10"), "Northwind"), "3140"},
      {ByCheck(Applied(credit, "10")), "3140"},
      {ByCard(Applied(bill, "10", Credit(bill, "5"))), "3140"},
      {Add("BillPaymentCheck", Ironbridge("PayeeEntityRef") + Named("BankAccountRef", "Visa") + Applied(bill, "1")),
       "3140"},
  };
  // All the cases run against the same bill and credit, so the checks after the loop would show a
  // trace left by any one of them.
  for (const auto& c : cases) EXPECT_EQ(Find(Send(c.request), "//@statusCode"), c.status) << c.request;
  EXPECT_EQ(BillState(bill), "100.00 open 100.00 paid false") << "a refused payment changes nothing";
  EXPECT_EQ(CreditOpen(credit), "30.00");
  EXPECT_EQ(Count(Send(Wrapped("BillPaymentCheckQueryRq", "")), "//BillPaymentCheckRet"), 0);
}

TEST_F(BillPaymentsTest, AModifyChangesTheHeaderAndKeepsWhatThePaymentApplied) {
  const std::string bill = AddPurchase("Bill", "B-1", "100");
  const pugi::xml_document payment = FirstRet(Send(ByCheck(Applied(bill, "40"))));
  const pugi::xml_node ret = payment.document_element();
  // The modify names no applied lines, and what it leaves out must stay: the payment keeps its 40
  // and its one line, so the bill stays at 60 open. The EditSequence sent is the one the add
  // returned.
  const std::string modified = Send(Wrapped(
      "BillPaymentCheckModRq",
      Wrapped("BillPaymentCheckMod", Wrapped("TxnID", ret.child_value("TxnID")) +
                                         Wrapped("EditSequence", ret.child_value("EditSequence")) +
                                         "<RefNumber>1042</RefNumber><Memo>Reissued</Memo>")));
  const pugi::xml_document read = FirstRet(modified);
  EXPECT_EQ(std::string(read.document_element().child_value("RefNumber")), "1042");
  EXPECT_EQ(std::string(read.document_element().child_value("Memo")), "Reissued");
  EXPECT_EQ(std::string(read.document_element().child_value("Amount")), "40.00");
  EXPECT_EQ(Count(modified, "//AppliedToTxnRet"), 1);
  EXPECT_EQ(BillState(bill), "100.00 open 60.00 paid false");
}

TEST_F(BillPaymentsTest, QueriesSelectPaymentsByPayeeAndDate) {
  const std::string bill = AddPurchase("Bill", "B-1", "100");
  Send(ByCheck(Applied(bill, "10")));
  Send(ByCheck(Applied(bill, "20")));
  EXPECT_EQ(Count(Send(Wrapped("BillPaymentCheckQueryRq", Wrapped("EntityFilter", Wrapped("FullName", "Ironbridge Supply")))),
                  "//BillPaymentCheckRet"),
            2);
  // Northwind exists but has no payments. A filter that matches nothing answers status 1, unlike
  // the 3120 that an unknown TxnID gets.
  EXPECT_EQ(Find(Send(Wrapped("BillPaymentCheckQueryRq", Wrapped("EntityFilter", Wrapped("FullName", "Northwind")))),
                 "//@statusCode"),
            "1");
  // Both payments are dated on the filter's first day, so a result at all shows that the bound is
  // inclusive, and MaxReturned then cuts the two down to one.
  EXPECT_EQ(Count(Send(Wrapped("BillPaymentCheckQueryRq",
                               "<TxnDateRangeFilter><FromTxnDate>2024-03-10</FromTxnDate></TxnDateRangeFilter>"
                               "<MaxReturned>1</MaxReturned>")),
                  "//BillPaymentCheckRet"),
            1);
  EXPECT_EQ(Count(Send(Wrapped("BillPaymentCheckQueryRq", "")), "//AppliedToTxnRet"), 0)
      << "the applied-to lines are lines, left out unless asked for";
}

TEST_F(BillPaymentsTest, TheQueryOfBillPaymentsAnswersBothKindsChecksFirst) {
  const std::string bill = AddPurchase("Bill", "B-1", "100");
  // The card payment is entered before the check, so an answer in order of entry would fail the
  // order expected below.
  const std::string card = FirstRet(Send(ByCard(Applied(bill, "15")))).document_element().child_value("TxnID");
  Send(ByCheck(Applied(bill, "10")));
  pugi::xml_document doc;
  const std::string answer = Send("<BillPaymentQueryRq/>");
  doc.load_string(answer.c_str());
  EXPECT_THAT(ChildTags(doc.document_element()), ElementsAre("BillPaymentCheckRet", "BillPaymentCreditCardRet"));
  EXPECT_EQ(Count(Send(Wrapped("BillPaymentQueryRq", Wrapped("TxnID", card))), "//BillPaymentCreditCardRet"), 1);
  // The TxnID is a real one, but it belongs to a bill, so it must not be found among the payments.
  EXPECT_EQ(Find(Send(Wrapped("BillPaymentQueryRq", Wrapped("TxnID", bill))), "//@statusCode"), "3120")
      << "a TxnID that neither kind holds";
  // The limit covers both kinds together; applied to each kind separately it would let two
  // through. Counting elements that have an Amount child counts payments of either kind, as the
  // applied-to lines, which have one too, are not asked for.
  EXPECT_EQ(Count(Send(Wrapped("BillPaymentQueryRq", "<MaxReturned>1</MaxReturned>")), "//*[Amount]"), 1);
}

}  // namespace
}  // namespace bill_payments
}  // namespace pellamor::fenwold::test_support
