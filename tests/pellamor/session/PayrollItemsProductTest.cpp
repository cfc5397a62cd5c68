// The payroll items, tax codes and templates against the simulated product
// holding the sample company: the company's collections, a wage item added
// with its account and read back, a commit with a refused member, the lists
// that only read, and a tax code deleted by the product's own word for it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pellamor/base/Company.h"
#include "pellamor/base/Lists.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/lists/PayrollItems.h"
#include "pellamor/lists/ReadOnlyLists.h"
#include "platform/fenwold/SampleCompany.h"
#include "tests/pellamor/session/ConnectionTestSupport.h"

namespace pellamor {
namespace {

using automation::Ref;
using automation::Variant;
using testing::ElementsAre;

// Every test works on a sample company with three customers and on the wage items that the
// connected company itself hands out. SetUp's order matters: the company file is written before
// Connect opens a session, and only then is there a company to ask for its collection.
class PayrollItemsAgainstProduct : public test_support::ConnectionTest {
protected:
  void SetUp() override {
    fenwold::WriteSampleCompany(CompanyFile(), {.customers = 3});
    connection->Connect("", "Payroll item tests", fwOpenModeDontCare);
    // With errorMode off, the tests read a refused commit from its return value and the member's
    // Errors(). A refused Delete raises all the same, as the last test shows.
    Session().errorMode = false;
    wages = connection->Company()->Collection(CompanyCollection::PayrollItemWages).As<PayrollItemWages>();
  }

  // The names come in the order the collection holds its records, so a comparison with ElementsAre
  // checks the order as well as the content.
  static std::vector<std::string> Names(const ListCollection& list) {
    std::vector<std::string> names;
    for (const Ref<Record>& record : list.Records()) names.push_back(record->Name());
    return names;
  }

  Ref<PayrollItemWages> wages;
};

TEST_F(PayrollItemsAgainstProduct, TheMasterWageItemsStandInListsAndReadTheSample) {
  ASSERT_NE(wages, nullptr);
  EXPECT_TRUE(wages->IsMaster());
  // Comparing the pointers shows that Lists() holds this very collection, not a second one with
  // equal content.
  EXPECT_EQ(connection->Company()->Lists()->Item(Variant("PayrollItemWage")).get(), Ref<pmList>(wages).get());
  EXPECT_EQ(wages->GetAll(), 6);
  const Ref<PayrollItemWage> salary = wages->Item(Variant("Salary"));
  EXPECT_EQ(salary->WageType(), fwWageTypeSalaryRegular);
  EXPECT_EQ(salary->ExpenseAccount(), "Payroll Expenses:Wages");
  EXPECT_EQ(salary->ObjectState(), foObjectStateClean);
}

// One commit carries a member the product accepts and one it refuses. The refusal must not hold
// back the other member, and the refused one stays New with its error attached.
TEST_F(PayrollItemsAgainstProduct, AWageItemIsAddedWithItsAccountAndReadBack) {
  const Ref<PayrollItemWage> holiday =
      wages->Add("Holiday Pay", {.ExpenseAccount = "Payroll Expenses", .WageType = fwWageTypeSalaryVacation});
  // Bonus is in the sample already; the product refuses it and stores the rest.
  const Ref<PayrollItemWage> bonus =
      wages->Add("BONUS", {.ExpenseAccount = "Payroll Expenses:Wages", .WageType = fwWageTypeBonus});
  // Two members are new and one is refused, so Commit returns 1, the number of refusals.
  EXPECT_EQ(wages->Commit(), 1);
  EXPECT_EQ(holiday->ObjectState(), foObjectStateClean);
  EXPECT_FALSE(holiday->ListID().empty());
  EXPECT_EQ(bonus->ObjectState(), foObjectStateNew);
  ASSERT_EQ(bonus->Errors()->Count(), 1);
  EXPECT_EQ(bonus->Errors()->Item(Variant(1))->Number(), errors::NameExists.number);

  // The wages collection still holds the item just added, so a fresh collection is used to make
  // the values come from the product.
  const auto own = automation::New<PayrollItemWages>();
  const Ref<PayrollItemWage> read = own->GetByFullName("Holiday Pay").As<PayrollItemWage>();
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->ListID(), holiday->ListID());
  EXPECT_EQ(read->ExpenseAccount(), "Payroll Expenses");
  EXPECT_EQ(read->WageType(), fwWageTypeSalaryVacation);
}

TEST_F(PayrollItemsAgainstProduct, TheReadOnlyListsReadTheSample) {
  const Ref<PayrollItemNonWages> nonWages =
      connection->Company()->Collection(CompanyCollection::PayrollItemNonWages).As<PayrollItemNonWages>();
  ASSERT_NE(nonWages, nullptr);
  // This collection comes from the company just as the wage items do, yet it is no master.
  EXPECT_FALSE(nonWages->IsMaster());
  EXPECT_EQ(nonWages->GetAll(), 4);
  const Ref<PayrollItemNonWage> match = nonWages->Item(Variant("Retirement Match"));
  EXPECT_EQ(match->NonWageType(), fwNonWageCompanyContribution);
  EXPECT_EQ(match->ExpenseAccount(), "Payroll Expenses");
  EXPECT_EQ(match->LiabilityAccount(), "Payroll Liabilities");
  EXPECT_EQ(nonWages->Item(Variant("Direct Deposit"))->NonWageType(), fwNonWageDirectDeposit);

  const Ref<Templates> templates = connection->Company()->Collection(CompanyCollection::Templates).As<Templates>();
  ASSERT_NE(templates, nullptr);
  EXPECT_EQ(templates->GetAll(), 3);
  EXPECT_EQ(templates->Item(Variant("Custom Credit Memo"))->AppliesTo(), fwTxnCreditMemo);
}

TEST_F(PayrollItemsAgainstProduct, ATaxCodeIsDeletedByItsListID) {
  const auto taxCodes = automation::New<TaxCodes>();
  EXPECT_EQ(taxCodes->GetAll(), 3);
  EXPECT_THAT(Names(*taxCodes), ElementsAre("Exempt", "Non", "Tax"));
  // The ListID is copied out first because it is needed again for the second delete, after the
  // code is gone from the product.
  const std::string exempt = taxCodes->Item(Variant("Exempt"))->ListID();
  EXPECT_EQ(taxCodes->Delete(exempt), 0);
  // Delete removes the code in the product only. The collection keeps its three members until the
  // next GetAll reads the list again and finds two.
  EXPECT_EQ(taxCodes->Count(), 3);
  EXPECT_EQ(taxCodes->GetAll(), 2);
  // Gone: a second delete is refused.
  try {
    // The second delete has to raise. If it returns, the next line records the failure.
    taxCodes->Delete(exempt);
    ADD_FAILURE() << "a deleted tax code was deleted again";
  } catch (const automation::ComError& e) {
    EXPECT_EQ(e.Number(), errors::DeleteRefused.number);
    EXPECT_EQ(e.Source(), "TaxCode");
  }
}

}  // namespace
}  // namespace pellamor
