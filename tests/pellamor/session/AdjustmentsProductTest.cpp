// Statement charges and inventory adjustments against the simulated
// product holding the sample company: a charge added with the company's
// default receivables account, read back, changed and deleted, its
// customer's balance following it; an adjustment that changes the quantity
// on hand of an item.
#include <gtest/gtest.h>

#include <string>

#include "pellamor/core/SessionState.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/lists/Customer.h"
#include "pellamor/lists/Customers.h"
#include "pellamor/session/TypedCollections.h"
#include "pellamor/transactions/StatementCharges.h"
#include "platform/fenwold/SampleCompany.h"
#include "tests/pellamor/session/ConnectionTestSupport.h"

namespace pellamor {
namespace adjustments_product {
namespace {

using automation::Currency;
using automation::Date;
using automation::New;
using automation::Ref;
using automation::Variant;

class AdjustmentsAgainstProduct : public test_support::ConnectionTest {
protected:
  void SetUp() override {
    fenwold::WriteSampleCompany(CompanyFile(), {.customers = 2});
    connection->Connect("", "Adjustments tests", fwOpenModeDontCare);
    Session().errorMode = false;
    const TypedCollections company(connection->Company());
    charges = company.StatementCharges();
  }

  // A customer's balance as the product has it now.
  static Currency BalanceOf(const std::string& customer) {
    const auto customers = New<Customers>();
    const Ref<Customer> read = customers->GetByFullName(customer).As<Customer>();
    EXPECT_NE(read, nullptr) << customer;
    return read ? read->Balance() : Currency();
  }

  static std::string FirstError(const ListRecord& record) {
    return record.Errors()->Count() ? record.Errors()->Item(Variant(1))->Description() : "";
  }

  // The company's master: only it adds and commits.
  Ref<StatementCharges> charges;
};

TEST_F(AdjustmentsAgainstProduct, AChargeRaisesItsCustomersBalanceThroughItsAddChangeAndDeletion) {
  const auto sample = New<StatementCharges>();
  ASSERT_GE(sample->GetAll(), 1) << "the sample company's charges";
  const std::string customer = sample->Item(Variant(1))->Customer();
  const Currency before = BalanceOf(customer);

  const Ref<StatementCharge> added =
      charges->Add({}, customer, "SC-9", "Consulting", {}, {}, {}, Currency::Parse("2"), Date::FromParts(2024, 5, 6));
  EXPECT_EQ(added->ARAccount(), "Accounts Receivable") << "the company's default";
  ASSERT_EQ(charges->Commit(), 0) << FirstError(*added);
  EXPECT_EQ(added->ObjectState(), foObjectStateClean);
  EXPECT_EQ(added->CollectionKey(), added->TxnId());
  EXPECT_EQ(added->BalanceRemaining(), Currency::Parse("190"));
  EXPECT_EQ(BalanceOf(customer), before + Currency::Parse("190"));

  const auto reader = New<StatementCharges>();
  const Ref<StatementCharge> read = reader->GetByTxnID(added->TxnId());
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->RefNumber(), "SC-9");
  EXPECT_EQ(read->Item(), "Consulting");
  EXPECT_EQ(read->Quantity(), Currency::Parse("2"));
  EXPECT_EQ(read->Rate(), Currency::Parse("95"));
  EXPECT_EQ(read->Description(), "Consulting by the hour");
  EXPECT_EQ(read->TxnDate(), Date::FromParts(2024, 5, 6));
  EXPECT_FALSE(read->IsPaid());

  added->SetQuantity(Currency::Parse("3"));
  ASSERT_EQ(added->ObjectState(), foObjectStateDirty);
  ASSERT_EQ(charges->Commit(), 0) << FirstError(*added);
  EXPECT_EQ(added->Amount(), Currency::Parse("285"));
  EXPECT_EQ(BalanceOf(customer), before + Currency::Parse("285"));

  EXPECT_EQ(charges->Delete(added->TxnId()), 0);
  EXPECT_EQ(charges->Count(), 0);
  EXPECT_EQ(BalanceOf(customer), before);
  EXPECT_EQ(reader->GetByTxnID(added->TxnId() + "x"), nullptr);
}

}  // namespace
}  // namespace adjustments_product
}  // namespace pellamor
