// The chart of accounts against the simulated product holding the sample
// company: the company's master in Lists, its default accounts, accounts
// found by number and by type, a three-level branch committed with opening
// balances that the product rolls up, and a sub-account deleted again.
#include <gtest/gtest.h>

#include <string>

#include "pellamor/base/Company.h"
#include "pellamor/base/Lists.h"
#include "pellamor/base/pmListObjectRef.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/lists/Accounts.h"
#include "platform/fenwold/SampleCompany.h"
#include "tests/pellamor/session/ConnectionTestSupport.h"

namespace pellamor {
namespace {

using automation::Currency;
using automation::Ref;
using automation::Variant;

// Runs the account collection against a sample company written afresh before each test, with every
// test starting from the same connected session. The collection held in the fixture is the
// company's own, so what a test loads, adds or removes there is what its later lookups see.
// Accounts have to be fetched or added before they can be looked up by key. Where a test must show
// that an answer came without asking the product, it compares the number of requests before and
// after the call.
class AccountsAgainstProduct : public test_support::ConnectionTest {
protected:
  // The company file has to be written before Connect, and the collection can be taken only from a
  // connected company. With errorMode off, the tests read failures from the return value of Commit
  // or Delete and from an account's Errors.
  void SetUp() override {
    fenwold::WriteSampleCompany(CompanyFile(), {.customers = 3});
    connection->Connect("", "Account tests", fwOpenModeDontCare);
    Session().errorMode = false;
    accounts = connection->Company()->Collection(CompanyCollection::Accounts).As<Accounts>();
  }

  // The key may be a number, a name, or number and name joined by a middle dot, as the tests below
  // use it. Callers dereference the result unchecked, so the account must already be loaded.
  Ref<Account> Member(const std::string& key) const {
    Variant index(key);
    return accounts->Item(index);
  }

  // A running total, so only the difference between two readings means anything.
  size_t RequestsSent() const { return SessionProcessor()->Requests().size(); }

  Ref<Accounts> accounts;
};

TEST_F(AccountsAgainstProduct, TheMasterStandsInListsAndGivesTheDefaultAccounts) {
  ASSERT_NE(accounts, nullptr);
  EXPECT_TRUE(accounts->IsMaster());
  // Compares addresses, not contents: Lists must hand out the very same collection object.
  EXPECT_EQ(connection->Company()->Lists()->Item(Variant("Account")).get(), Ref<pmList>(accounts).get());

  const Ref<Company> company = connection->Company();
  EXPECT_EQ(company->DefaultARAccount(), "Accounts Receivable");
  EXPECT_EQ(company->DefaultAPAccount(), "Accounts Payable");
  EXPECT_EQ(company->DefaultBankAccount(), "Checking");
  // Found once, the names are kept; the master was not touched.
  const size_t sent = RequestsSent();
  EXPECT_EQ(company->DefaultBankAccount(), "Checking");
  EXPECT_EQ(RequestsSent(), sent);
  EXPECT_EQ(accounts->Count(), 0);
}

TEST_F(AccountsAgainstProduct, TheSampleChartIsFoundByNumberAndByType) {
  // Fills the collection as well as counting, and the lookups below depend on that.
  EXPECT_EQ(accounts->GetAll(), 26);
  EXPECT_EQ(Member("1710")->FullName(), "Furniture and Equipment:Vehicles");
  EXPECT_EQ(Member("6210 \u00B7 Gas and Electric")->FullName(), "Utilities:Gas and Electric");
  EXPECT_EQ(Member("Furniture and Equipment")->TotalBalance(), Currency::Parse("50500"));
  EXPECT_EQ(Member("Furniture and Equipment")->RollUpBalances(), Currency::Parse("50500"));
  EXPECT_EQ(Member("Suspense")->AccountType(), fwNonPosting);
  // The sample company uses account numbers.
  EXPECT_EQ(Member("1710")->FullNameWithNumber(), "1700 \u00B7 Furniture and Equipment:1710 \u00B7 Vehicles");

  EXPECT_EQ(accounts->GetByAccountType(fwExpense), 7);
  EXPECT_EQ(Member("Utilities")->Children()->Count(), 2);
  // The product matches full names: the wages below the payroll expenses too.
  EXPECT_EQ(accounts->GetByNameMatch("Pay", fwMatchStartsWith), 3);
}

TEST_F(AccountsAgainstProduct, AThreeLevelBranchIsAddedAndItsBalancesRollUp) {
  // An empty Parent puts the account at the top level. The three opening balances, 100, 50 and 25,
  // give a different sum for every combination, so a wrong total shows which account was left out.
  accounts->Add({.AccountType = fwOtherAsset,
                 .Name = "Deposits",
                 .Parent = "",
                 .BankNumber = "",
                 .Description = "",
                 .IsActive = true,
                 .Number = "1800",
                 .OpeningBalance = Currency::Parse("100")});
  accounts->Add({.AccountType = fwOtherAsset,
                 .Name = "Rent Deposit",
                 .Parent = "Deposits",
                 .BankNumber = "",
                 .Description = "Harbour Road",
                 .IsActive = true,
                 .Number = "1810",
                 .OpeningBalance = Currency::Parse("50")});
  // Below the top level, Parent is the full colon-separated path, and it names an account that is
  // itself not yet committed.
  const Ref<Account> office = accounts->Add({.AccountType = fwOtherAsset,
                                             .Name = "Office",
                                             .Parent = "Deposits:Rent Deposit",
                                             .BankNumber = "",
                                             .Description = "",
                                             .IsActive = true,
                                             .Number = "1811",
                                             .OpeningBalance = Currency::Parse("25")});
  // Levels count from zero: Deposits 0, Rent Deposit 1, Office 2. The level is known before
  // Commit.
  EXPECT_EQ(office->Sublevel(), 2);
  // The result counts failures, not accounts saved: 0 here for three additions, 1 below for the
  // single refused one.
  EXPECT_EQ(accounts->Commit(), 0);
  EXPECT_EQ(office->ObjectState(), foObjectStateClean);
  EXPECT_FALSE(office->ListID().empty());

  // A sub-account must be of its parent's type: refused before anything is sent.
  const Ref<Account> odd = accounts->Add({.AccountType = fwExpense, .Name = "Odd", .Parent = "Deposits"});
  // Read after Add, so the comparison covers Commit alone.
  const size_t sent = RequestsSent();
  EXPECT_EQ(accounts->Commit(), 1);
  EXPECT_EQ(odd->Errors()->Item(Variant(1))->Number(), errors::ParentAccountTypeMismatch.number);
  EXPECT_EQ(RequestsSent(), sent);
  // The refused account is still in the collection under its full name, so it is taken out before
  // the chart is read again.
  accounts->Remove(Variant("Deposits:Odd"));

  // Fetches the accounts again so that the balances checked next include the product's totals.
  accounts->GetByAccountType(fwOtherAsset);
  EXPECT_EQ(Member("Deposits")->Balance(), Currency::Parse("100"));
  // Balance is the account's own 100, while the total adds the levels below: 100 + 50 + 25 = 175.
  EXPECT_EQ(Member("Deposits")->TotalBalance(), Currency::Parse("175"));
  EXPECT_EQ(Member("Deposits")->RollUpBalances(), Currency::Parse("175"));
  EXPECT_EQ(Member("1811")->FullName(), "Deposits:Rent Deposit:Office");

  // The product takes the deleted account's balance off every total above it.
  EXPECT_EQ(accounts->Delete(Member("1811")->ListID()), 0);
  Variant deleted("Deposits:Rent Deposit:Office");
  // The deleted account is gone from the collection at once, before the next fetch.
  EXPECT_FALSE(accounts->ItemExists(deleted));
  accounts->GetByAccountType(fwOtherAsset);
  // 175 less the 25 of Office leaves 150, by both ways of totalling.
  EXPECT_EQ(Member("Deposits")->TotalBalance(), Currency::Parse("150"));
  EXPECT_EQ(Member("Deposits")->RollUpBalances(), Currency::Parse("150"));
}

}  // namespace
}  // namespace pellamor
