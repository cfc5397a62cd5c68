// Estimates and sales orders against the simulated product holding the
// sample company (its two estimates and two sales orders): each collection
// reads the sample's, adds one with a line and reads back what the product
// gave it, changes and commits it, saves and loads it, and deletes it; a sales
// order is numbered through the second session and voided.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "pellamor/core/SessionState.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/session/TypedCollections.h"
#include "pellamor/transactions/Estimates.h"
#include "pellamor/transactions/SalesOrders.h"
#include "pellamor/transactions/txnItemLines.h"
#include "platform/fenwold/SampleCompany.h"
#include "tests/pellamor/session/ConnectionTestSupport.h"

namespace pellamor {
namespace estimates_orders_product {
namespace {

using automation::Currency;
using automation::Date;
using automation::New;
using automation::Ref;
using automation::Variant;

class EstimatesAndSalesOrdersAgainstProduct : public test_support::ConnectionTest {
protected:
  void SetUp() override {
    fenwold::WriteSampleCompany(CompanyFile(), {.customers = 1});
    connection->Connect("", "Sales order tests", fwOpenModeDontCare);
    Session().errorMode = false;
    const TypedCollections company(connection->Company());
    estimates = company.Estimates();
    orders = company.SalesOrders();
  }

  // The customer of the sample's first estimate.
  std::string SampleCustomer() {
    const auto sample = New<Estimates>();
    EXPECT_EQ(sample->GetByRefNumber("E-1", "E-1"), 1);
    return sample->Item(Variant(1))->Customer();
  }

  std::filesystem::path SaveFile() const { return std::filesystem::path(CompanyFile()).parent_path() / "sales.xml"; }

  Ref<Estimates> estimates;
  Ref<SalesOrders> orders;
};

// An estimate added with a line of paper comes back Clean with the
// product's identity and total, and active; a change to its memo is sent as
// a modify; saved and loaded it is New; deleted, the product has it no more.
TEST_F(EstimatesAndSalesOrdersAgainstProduct, AnEstimateGoesToTheProductAndBack) {
  EXPECT_EQ(estimates->GetAll(), 2);
  const Ref<Estimate> estimate =
      estimates->Add({.Customer = SampleCustomer(), .RefNumber = "E-9", .TxnDate = Date::FromParts(2024, 5, 6)});
  estimate->ItemLines()->Add({.Item = "Paper Ream", .Quantity = Currency::Parse("4")});
  ASSERT_EQ(estimates->Commit(estimate), 0) << FirstError(*estimate);
  ASSERT_FALSE(estimate->TxnId().empty());
  EXPECT_EQ(estimate->ObjectState(), foObjectStateClean);
  EXPECT_TRUE(estimate->IsActive()) << "a new estimate is active";
  EXPECT_GT(estimate->Total(), Currency());

  estimate->SetMemo("Revised");
  EXPECT_EQ(estimate->ObjectState(), foObjectStateDirty);
  ASSERT_EQ(estimates->Commit(estimate), 0) << FirstError(*estimate);
  const Ref<Estimate> stored = New<Estimates>()->GetByTxnID(estimate->TxnId());
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->Memo(), "Revised");
  EXPECT_EQ(stored->ItemLines()->Count(), 1);
  EXPECT_EQ(stored->Total(), estimate->Total());

  const auto saved = New<Estimates>();
  saved->GetByTxnID(estimate->TxnId());
  EXPECT_EQ(saved->SaveToXml(SaveFile().string()), 0);
  const auto loaded = New<Estimates>();
  loaded->LoadFromXml(SaveFile().string());
  ASSERT_EQ(loaded->Count(), 1);
  EXPECT_EQ(loaded->Item(Variant(1))->ObjectState(), foObjectStateNew);
  EXPECT_EQ(loaded->Item(Variant(1))->RefNumber(), "E-9");

  EXPECT_EQ(estimates->Delete(estimate->TxnId()), 0);
  EXPECT_EQ(New<Estimates>()->GetByRefNumber("E-9", "E-9"), 0);
}

// A sales order committed with numbering on takes the product's next number;
// its total is the product's; voided, it owes nothing and its memo says so.
TEST_F(EstimatesAndSalesOrdersAgainstProduct, ASalesOrderIsNumberedChangedAndVoided) {
  EXPECT_EQ(orders->GetAll(), 2);
  orders->SetAutoGenerateSONumbers(true);
  ASSERT_TRUE(orders->AutoGenerateSONumbers());
  const Ref<SalesOrder> order = orders->Add({.Customer = SampleCustomer(), .TxnDate = Date::FromParts(2024, 5, 6)});
  order->ItemLines()->Add({.Item = "Paper Ream", .Quantity = Currency::Parse("10")});
  ASSERT_EQ(orders->Commit(order), 0) << FirstError(*order);
  EXPECT_FALSE(order->RefNumber().empty()) << "numbered by the product";
  EXPECT_EQ(order->ObjectState(), foObjectStateClean);
  EXPECT_FALSE(order->IsFullyInvoiced());

  order->SetPONumber("PO-77");
  ASSERT_EQ(orders->Commit(order), 0) << FirstError(*order);
  const Ref<SalesOrder> stored = New<SalesOrders>()->GetByTxnID(order->TxnId());
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->PONumber(), "PO-77");
  EXPECT_EQ(stored->RefNumber(), order->RefNumber());
  EXPECT_EQ(stored->Total(), order->Total());
  EXPECT_GT(stored->Total(), Currency());

  EXPECT_EQ(orders->Void(order->TxnId()), 0);
  const Ref<SalesOrder> voided = New<SalesOrders>()->GetByTxnID(order->TxnId());
  ASSERT_NE(voided, nullptr);
  EXPECT_EQ(voided->Total(), Currency());
  EXPECT_EQ(voided->Memo().rfind("VOID:", 0), 0u) << voided->Memo();
}

}  // namespace
}  // namespace estimates_orders_product
}  // namespace pellamor
