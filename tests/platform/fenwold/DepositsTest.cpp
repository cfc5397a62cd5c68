// Deposits in the product: customer payments and sales receipts that wait in
// the undeposited funds, the deposits that take them (payment lines, free
// lines, cash back), what a deposit refuses, and sales-tax payment checks.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/platform/fenwold/FenwoldTestSupport.h"

namespace pellamor::fenwold::test_support::deposits {
namespace {

using ::testing::ElementsAre;

// Wraps content twice, so that Add("Deposit", x) gives a DepositAddRq holding a DepositAdd holding
// x. The content goes in as it stands, without escaping, so callers pass finished markup with its
// elements in the order the request needs. Nothing is sent here; the caller hands the message to
// Send.
std::string Add(std::string_view type, std::string_view content) {
  const std::string stem(type);
  return Wrapped(stem + "AddRq", Wrapped(stem + "Add", content));
}

// A line that takes a payment names it by TxnID alone. What the line brings comes from the payment
// itself, and an Amount given beside the TxnID is refused, as the malformed messages below show.
std::string PaymentLine(std::string_view txnId) { return Wrapped("DepositLineAdd", Wrapped("PaymentTxnID", txnId)); }

// Without a filter the query answers whatever waits at that moment, so the tests send it again
// after each step to see what a deposit took, left or gave back.
const std::string kUndepositedQuery = "<ReceivePaymentToDepositQueryRq/>";

// The TxnIDs and amounts of the payments waiting for a deposit, in the order answered.
std::vector<std::string> Waiting(const std::string& answer) {
  // Reads only the first answer, because document_element is the first root element; the query
  // must therefore be sent in a request of its own.
  pugi::xml_document doc;
  doc.load_string(answer.c_str());
  std::vector<std::string> waiting;
  // Each entry joins type, number and amount, as in "ReceivePayment 5102 75.50", so one comparison
  // checks the order as well as the values. An answer without such elements gives an empty list.
  for (pugi::xml_node ret : doc.document_element().children("ReceivePaymentToDepositRet"))
    waiting.push_back(std::string(ret.child_value("TxnType")) + " " + ret.child_value("RefNumber") + " " +
                      ret.child_value("Amount"));
  return waiting;
}

// The known company with the undeposited-funds account, an equity account,
// the payment methods Check and Cash, the service Repairs at 40.00 and the
// sales tax item State Tax.
class DepositsTest : public KnownCompanyTest {
protected:
  // The base constructor has run by now, so Wages, Checking and the customers exist. Repairs needs
  // that, since it names Wages as its account.
  DepositsTest() {
    const std::string answers = Send(
        "<AccountAddRq><AccountAdd><Name>Undeposited Funds</Name><AccountType>OtherCurrentAsset</AccountType>"
        "</AccountAdd></AccountAddRq>"
        "<AccountAddRq><AccountAdd><Name>Owner Equity</Name><AccountType>Equity</AccountType>"
        "</AccountAdd></AccountAddRq>"
        "<PaymentMethodAddRq><PaymentMethodAdd><Name>Check</Name></PaymentMethodAdd></PaymentMethodAddRq>"
        "<PaymentMethodAddRq><PaymentMethodAdd><Name>Cash</Name></PaymentMethodAdd></PaymentMethodAddRq>"
        "<ItemServiceAddRq><ItemServiceAdd><Name>Repairs</Name><SalesOrPurchase><Price>40</Price>" +
        Named("AccountRef", "Wages") + "</SalesOrPurchase></ItemServiceAdd></ItemServiceAddRq>"
        "<ItemSalesTaxAddRq><ItemSalesTaxAdd><Name>State Tax</Name><TaxRate>7.5</TaxRate></ItemSalesTaxAdd>"
        "</ItemSalesTaxAddRq>");
    // Six records are added, so six answers must have status 0. Send asks to continue on error, so
    // one failed add lowers the count and the printed answers show which it was. A constructor
    // cannot use the ASSERT macros, hence EXPECT.
    EXPECT_EQ(Count(answers, "//*[@statusCode='0']"), 6) << answers;
  }

  // Adds a customer payment by check from Acme and returns its TxnID.
  std::string AddPayment(std::string_view date, std::string_view number, std::string_view amount,
                         std::string_view more = {}) {
    // What is passed as more follows the payment method, which is where the tests put a deposit
    // account or the invoices paid. FirstRet checks the status, so an add that fails is reported
    // here and not first in the step that uses the TxnID.
    const pugi::xml_document ret = FirstRet(Send(Add(
        "ReceivePayment", Named("CustomerRef", "Acme") + Wrapped("TxnDate", date) + Wrapped("RefNumber", number) +
                              Wrapped("TotalAmount", amount) + Named("PaymentMethodRef", "Check") + std::string(more))));
    return ret.document_element().child_value("TxnID");
  }

  // Adds a cash sale of hours of Repairs to Zebra Café and returns its TxnID.
  std::string AddReceipt(std::string_view date, std::string_view number, std::string_view hours) {
    // The amount is the hours times the price of 40, so 2 hours make a receipt of 80.00. No
    // account is named, which leaves the receipt waiting in the undeposited funds.
    const pugi::xml_document ret = FirstRet(Send(Add(
        "SalesReceipt", Named("CustomerRef", "Zebra Café") + Wrapped("TxnDate", date) + Wrapped("RefNumber", number) +
                            Named("PaymentMethodRef", "Cash") +
                            Wrapped("SalesReceiptLineAdd", Named("ItemRef", "Repairs") + Wrapped("Quantity", hours)))));
    return ret.document_element().child_value("TxnID");
  }

  // Returns the message unsent, unlike AddPayment and AddReceipt, so that a test can also expect
  // it to be refused. The memo or cash back in more goes between the account and the lines. The
  // fixed date lies after that of every payment the tests deposit.
  std::string Deposit(std::string_view lines, std::string_view more = {}) {
    return Add("Deposit", "<TxnDate>2024-03-20</TxnDate>" + Named("DepositToAccountRef", "Checking") +
                              std::string(more) + std::string(lines));
  }
};

// The payments are added out of date order, so the final list can tell order by date from order of
// entry.
TEST_F(DepositsTest, PaymentsAndReceiptsWaitInTheUndepositedFundsUnlessTheyNameTheirAccount) {
  // Written out instead of using AddPayment because the whole record is examined here, memo
  // included.
  const pugi::xml_document payment = FirstRet(Send(Add(
      "ReceivePayment", Named("CustomerRef", "Acme") + "<TxnDate>2024-03-04</TxnDate><RefNumber>5101</RefNumber>"
                        "<TotalAmount>120</TotalAmount>" + Named("PaymentMethodRef", "Check") + "<Memo>March</Memo>")));
  // The request named no account to deposit to, yet the answer carries a DepositToAccountRef: the
  // product fills it in.
  EXPECT_THAT(ChildTags(payment.document_element()),
              ElementsAre("TxnID", "TimeCreated", "TimeModified", "EditSequence", "TxnNumber", "CustomerRef", "TxnDate",
                          "RefNumber", "TotalAmount", "PaymentMethodRef", "Memo", "DepositToAccountRef",
                          "UnusedPayment", "UnusedCredits"));
  EXPECT_EQ(std::string(payment.document_element().child("DepositToAccountRef").child_value("FullName")),
            "Undeposited Funds");
  AddPayment("2024-03-01", "5102", "75.50");
  // Naming Checking sends this payment straight to the bank account, so 5103 must be missing from
  // the list at the end.
  AddPayment("2024-03-02", "5103", "60", Named("DepositToAccountRef", "Checking"));
  const pugi::xml_document receipt = FirstRet(Send(Add(
      "SalesReceipt", Named("CustomerRef", "Zebra Café") + "<TxnDate>2024-03-03</TxnDate><RefNumber>SR-1</RefNumber>" +
                          Wrapped("SalesReceiptLineAdd", Named("ItemRef", "Repairs") + "<Quantity>3</Quantity>"))));
  // 3 hours at 40 make 120.00.
  EXPECT_EQ(std::string(receipt.document_element().child_value("TotalAmount")), "120.00");

  // The dates run March 1, 3 and 4, so 5101 comes last although it was entered first.
  EXPECT_THAT(Waiting(Send(kUndepositedQuery)),
              ElementsAre("ReceivePayment 5102 75.50", "SalesReceipt SR-1 120.00", "ReceivePayment 5101 120.00"));
}

TEST_F(DepositsTest, ADepositTakesThePaymentsItNamesAndKeepsItsLinesCashBackAndTotal) {
  const std::string first = AddPayment("2024-03-01", "5101", "100");
  const std::string second = AddReceipt("2024-03-02", "SR-1", "2");
  // No line of the deposit names this payment, so it must still wait afterwards.
  const std::string third = AddPayment("2024-03-03", "5103", "30");

  // Two lines take payments and the third is free: it names its own entity, account and amount,
  // and takes nothing from the undeposited funds.
  const pugi::xml_document deposit = FirstRet(Send(Deposit(
      PaymentLine(first) + PaymentLine(second) +
          Wrapped("DepositLineAdd", Named("EntityRef", "Petty Cash") + Named("AccountRef", "Owner Equity") +
                                        "<Memo>Float</Memo><CheckNumber>77</CheckNumber><Amount>25</Amount>"),
      "<Memo>Week 12</Memo><CashBackInfoAdd>" + Named("AccountRef", "Wages") +
          "<Memo>Change</Memo><Amount>15</Amount></CashBackInfoAdd>")));
  const pugi::xml_node ret = deposit.document_element();
  EXPECT_THAT(ChildTags(ret), ElementsAre("TxnID", "TimeCreated", "TimeModified", "EditSequence", "TxnNumber", "TxnDate",
                                          "DepositToAccountRef", "Memo", "DepositTotal", "CashBackInfoRet",
                                          "DepositLineRet", "DepositLineRet", "DepositLineRet"));
  EXPECT_EQ(std::string(ret.child_value("DepositTotal")), "190.00") << "100 + 80 + 25 less 15 of cash back";
  EXPECT_THAT(ChildTags(ret.child("CashBackInfoRet")), ElementsAre("TxnLineID", "AccountRef", "Memo", "Amount"));
  // child gives the first DepositLineRet, which is the line for the first payment only because a
  // deposit answers its lines in the order they were given.
  const pugi::xml_node payment = ret.child("DepositLineRet");
  // The request gave this line nothing but a TxnID; the entity, check number, payment method and
  // amount are filled in by the product.
  EXPECT_THAT(ChildTags(payment), ElementsAre("TxnType", "TxnID", "TxnLineID", "EntityRef", "AccountRef",
                                              "CheckNumber", "PaymentMethodRef", "Amount"));
  EXPECT_EQ(std::string(payment.child_value("TxnID")), first);
  // The line names the account the money leaves, not Checking, which receives it.
  EXPECT_EQ(std::string(payment.child("AccountRef").child_value("FullName")), "Undeposited Funds");
  EXPECT_EQ(std::string(payment.next_sibling().child_value("TxnType")), "SalesReceipt");
  // A free line stands for no other transaction, so it has no TxnType or TxnID, only a line
  // identifier of its own.
  EXPECT_THAT(ChildTags(ret.last_child()), ElementsAre("TxnLineID", "EntityRef", "AccountRef", "Memo", "CheckNumber",
                                                       "Amount"));

  EXPECT_THAT(Waiting(Send(kUndepositedQuery)), ElementsAre("ReceivePayment 5103 30.00"));
  // Asks for the deposit again, so the lines are checked as kept and not merely as the add
  // answered them.
  const std::string asked = Send("<DepositQueryRq><IncludeLineItems>true</IncludeLineItems></DepositQueryRq>");
  EXPECT_EQ(Count(asked, "//DepositLineRet"), 3) << asked;

  const std::string txnId = ret.child_value("TxnID");
  EXPECT_EQ(Find(Send("<TxnDelRq><TxnDelType>Deposit</TxnDelType><TxnID>" + txnId + "</TxnID></TxnDelRq>"),
                 "//@statusCode"),
            "0");
  // Three are the two payments the deposit had taken and 5103, which never left.
  EXPECT_EQ(Waiting(Send(kUndepositedQuery)).size(), 3u) << "a deleted deposit gives its payments back";
}

TEST_F(DepositsTest, ADepositIsRefusedForAPaymentThatIsNotWaiting) {
  const std::string waiting = AddPayment("2024-03-01", "5101", "100");
  const std::string inChecking = AddPayment("2024-03-02", "5102", "60", Named("DepositToAccountRef", "Checking"));
  // This must succeed, or the first case below would name a payment that still waits and would
  // prove nothing.
  ASSERT_EQ(Find(Send(Deposit(PaymentLine(waiting))), "//@statusCode"), "0");
  // Added after the deposit, so it is the one payment waiting while the refusals are tried.
  const std::string fresh = AddPayment("2024-03-03", "5103", "40");
  // These messages are well formed and are answered with a status. A payment that cannot be taken
  // gives NotFound, whatever the reason, while an unknown account gives InvalidReference.
  const struct {
    std::string message;
    int32_t status;
  } cases[] = {
      {Deposit(PaymentLine(waiting)), status::NotFound},                  // already deposited
      {Deposit(PaymentLine(inChecking)), status::NotFound},               // never in the undeposited funds
      {Deposit(PaymentLine("80000099-1")), status::NotFound},             // no such payment
      {Deposit(PaymentLine(fresh) + PaymentLine(fresh)), status::NotFound},  // taken twice
      {Deposit(Wrapped("DepositLineAdd", Wrapped("PaymentTxnID", fresh) + "<PaymentTxnLineID>1-2</PaymentTxnLineID>")),
       status::NotFound},
      {Deposit(Wrapped("DepositLineAdd", Named("AccountRef", "Nowhere") + "<Amount>5</Amount>")),
       status::InvalidReference},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Find(Send(c.message), "//@statusCode"), std::to_string(c.status)) << c.message;
  // In the case that takes 5103 twice the first line alone would have been valid, so this also
  // shows that a refused deposit takes none of its payments.
  EXPECT_THAT(Waiting(Send(kUndepositedQuery)), ElementsAre("ReceivePayment 5103 40.00"));

  // These fail by their form and raise an error instead of answering a status: no lines, a free
  // line without an account, a deposit without date or account, cash back without an account, and
  // a payment line with an amount of its own.
  const std::string malformed[] = {
      Deposit(""),
      Deposit(Wrapped("DepositLineAdd", "<Amount>5</Amount>")),
      Add("Deposit", PaymentLine(fresh)),
      Deposit(PaymentLine(fresh), "<CashBackInfoAdd><Amount>5</Amount></CashBackInfoAdd>"),
      Deposit(Wrapped("DepositLineAdd", Wrapped("PaymentTxnID", fresh) + "<Amount>5</Amount>")),
  };
  for (const std::string& message : malformed)
    EXPECT_THROW(Send(message), std::exception) << message;
}

// A payment that brought nothing to the undeposited funds (all of it a
// discount, or voided), and a voided receipt, wait for no deposit: none is
// offered, a deposit that names one is refused, and the payment can still be
// deleted. A deposit whose cash back is more than its lines bring is refused.
TEST_F(DepositsTest, NothingWaitsOfAPaymentOfNothingOrAVoidedOne) {
  const std::string invoice = Find(Send(Add("Invoice", Named("CustomerRef", "Acme") + "<TxnDate>2024-03-01</TxnDate>" +
                                                           Wrapped("InvoiceLineAdd", Named("ItemRef", "Repairs")))),
                                   "//TxnID");
  // The discount of 40 equals the price of one Repairs, so the invoice is settled with a total of
  // 0 and no money arrives to be deposited.
  const std::string discounted = AddPayment(
      "2024-03-02", "5101", "0",
      Wrapped("AppliedToTxnAdd", Wrapped("TxnID", invoice) + "<PaymentAmount>0</PaymentAmount>"
                                                             "<DiscountAmount>40</DiscountAmount>" +
                                     Named("DiscountAccountRef", "Wages")));
  const std::string voidedPayment = AddPayment("2024-03-03", "5102", "25");
  const std::string voidedReceipt = AddReceipt("2024-03-04", "SR-1", "1");
  // The first pair is spelled out to give the list its element type, to which the second is
  // converted. The voids are asserted because either transaction would otherwise still wait and
  // fail the checks below for the wrong reason.
  for (const auto& [type, txnId] : {std::pair{"ReceivePayment", voidedPayment}, {"SalesReceipt", voidedReceipt}})
    ASSERT_EQ(Find(Send("<TxnVoidRq><TxnVoidType>" + std::string(type) + "</TxnVoidType><TxnID>" + txnId +
                        "</TxnID></TxnVoidRq>"),
                   "//@statusCode"),
              "0");
  // An ordinary payment beside the others shows that the query leaves those out, and does not
  // simply answer nothing.
  const std::string waiting = AddPayment("2024-03-05", "5103", "30");

  EXPECT_THAT(Waiting(Send(kUndepositedQuery)), ElementsAre("ReceivePayment 5103 30.00"));
  for (const std::string& txnId : {discounted, voidedPayment, voidedReceipt})
    EXPECT_EQ(Find(Send(Deposit(PaymentLine(txnId))), "//@statusCode"), std::to_string(status::NotFound)) << txnId;
  EXPECT_EQ(Find(Send("<TxnDelRq><TxnDelType>ReceivePayment</TxnDelType><TxnID>" + discounted + "</TxnID></TxnDelRq>"),
                 "//@statusCode"),
            "0");

  // The one line brings 30 and the cash back takes 80, which would leave a deposit of -50.
  const std::string cashBack = "<CashBackInfoAdd>" + Named("AccountRef", "Wages") + "<Amount>80</Amount></CashBackInfoAdd>";
  EXPECT_EQ(Find(Send(Deposit(PaymentLine(waiting), cashBack)), "//@statusCode"),
            std::to_string(status::AmountOutOfRange));
  // None of the refused deposits may have been kept, neither those naming a payment that does not
  // wait nor the one with too much cash back.
  EXPECT_EQ(Count(Send("<DepositQueryRq/>"), "//DepositRet"), 0);
  EXPECT_THAT(Waiting(Send(kUndepositedQuery)), ElementsAre("ReceivePayment 5103 30.00"));
}

TEST_F(DepositsTest, ASalesTaxPaymentCheckPaysItsItemsFromABankAccount) {
  const pugi::xml_document check = FirstRet(Send(Add(
      "SalesTaxPaymentCheck",
      Named("PayeeEntityRef", "Ironbridge Supply") + "<TxnDate>2024-03-31</TxnDate>" +
          Named("BankAccountRef", "Checking") + "<RefNumber>ST-1</RefNumber>" +
          Wrapped("SalesTaxPaymentCheckLineAdd", Named("ItemSalesTaxRef", "State Tax") + "<Amount>41.25</Amount>") +
          Wrapped("SalesTaxPaymentCheckLineAdd", Named("ItemSalesTaxRef", "State Tax") + "<Amount>8.75</Amount>"))));
  // The request gave no total, so Amount is worked out from the lines.
  EXPECT_THAT(ChildTags(check.document_element()),
              ElementsAre("TxnID", "TimeCreated", "TimeModified", "EditSequence", "TxnNumber", "PayeeEntityRef",
                          "TxnDate", "BankAccountRef", "Amount", "RefNumber", "IsToBePrinted",
                          "SalesTaxPaymentCheckLineRet", "SalesTaxPaymentCheckLineRet"));
  // 41.25 and 8.75 make 50.00.
  EXPECT_EQ(std::string(check.document_element().child_value("Amount")), "50.00");
  const std::string query = "<SalesTaxPaymentCheckQueryRq><IncludeLineItems>true</IncludeLineItems>"
                            "</SalesTaxPaymentCheckQueryRq>";
  const std::string answer = Send(query);
  EXPECT_THAT(RefNumbersOf(answer), ElementsAre("ST-1"));
  // Both lines name State Tax, and two come back: lines for the same item are kept apart, not
  // merged.
  EXPECT_EQ(Count(answer, "//SalesTaxPaymentCheckLineRet/ItemSalesTaxRef"), 2) << answer;
}

}  // namespace
}  // namespace pellamor::fenwold::test_support::deposits
