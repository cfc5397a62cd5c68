// The sample company's books agree with themselves and with its records, for
// its whole year and for a month inside it: the trial balance balances, the
// balance sheet balances, the profit and loss and the balance sheet show one
// net income, and what receivables and payables hold is what the names owe
// and are owed, by every report that shows it and by the names themselves.
#include <gtest/gtest.h>

#include <string>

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

}  // namespace
}  // namespace pellamor::fenwold::test_support::books
