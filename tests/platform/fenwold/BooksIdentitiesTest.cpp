// The sample company's books agree with themselves and with its records, for
// its whole year and for a month inside it: the trial balance balances, the
// balance sheet balances, the profit and loss and the balance sheet show one
// net income, and what receivables and payables hold is what the names owe
// and are owed, by every report that shows it and by the names themselves.
#include <gtest/gtest.h>

#include <string>

#include "platform/fenwold/Values.h"
#include "tests/platform/fenwold/BooksTestSupport.h"

namespace pellamor::fenwold::test_support::books {
namespace {

class BooksIdentitiesTest : public SampleBooksTest {};

TEST_F(BooksIdentitiesTest, HoldForTheWholeYearAndForAMonth) {
  EXPECT_EQ(Find(Send("<CompanyQueryRq/>"), "//FirstMonthFiscalYear"), "April");
  ExpectIdentities("2023-01-01", "2023-12-31");
  ExpectIdentities("2023-06-01", "2023-06-30");
}

// In the end, what the books hold on receivables and payables is what the
// customers and vendors hold as their balances, inactive ones included, and
// the undeposited funds are the payments waiting for a deposit.
TEST_F(BooksIdentitiesTest, TheNamesBalancesAreWhatTheBooksHold) { ExpectIdentities("2023-04-01", "2024-03-31", true); }

// The sample's invoices fall due as their terms say, and each check its
// customer sent pays that customer's invoice, what is left of it unused.
TEST_F(BooksIdentitiesTest, TheSamplesPaymentsPayItsInvoicesWhichFallDueByTheirTerms) {
  const std::string invoices = Send("<InvoiceQueryRq><RefNumberRangeFilter><FromRefNumber>1001</FromRefNumber>"
                                    "<ToRefNumber>1008</ToRefNumber></RefNumberRangeFilter></InvoiceQueryRq>");
  EXPECT_EQ(Count(invoices, "//InvoiceRet"), 8);
  EXPECT_EQ(Count(invoices, "//InvoiceRet[DueDate]"), 8);
  EXPECT_EQ(Find(invoices, "//InvoiceRet[RefNumber='1001']/DueDate"), "2023-04-04") << "Net 30 from 2023-03-05";
  EXPECT_EQ(Find(invoices, "//InvoiceRet[RefNumber='1002']/DueDate"), "2023-04-20") << "Net 15 from 2023-04-05";

  pugi::xml_document payments;
  payments.load_string(Send("<ReceivePaymentQueryRq><IncludeLineItems>true</IncludeLineItems></ReceivePaymentQueryRq>").c_str());
  int applied = 0;
  for (const pugi::xpath_node found : payments.select_nodes("//ReceivePaymentRet[AppliedToTxnRet]")) {
    const pugi::xml_node payment = found.node();
    ++applied;
    EXPECT_EQ(SumOf(Send(Wrapped("ReceivePaymentQueryRq", Wrapped("TxnID", payment.child_value("TxnID")) +
                                                              "<IncludeLineItems>true</IncludeLineItems>")),
                    "//AppliedToTxnRet/Amount | //UnusedPayment"),
              ParseAmount(payment.child_value("TotalAmount")).value_or(0));
  }
  EXPECT_EQ(applied, 6);
}

}  // namespace
}  // namespace pellamor::fenwold::test_support::books
