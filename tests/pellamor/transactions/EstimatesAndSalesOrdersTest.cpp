// Estimates and sales orders against a scripted processor: the add and
// modify requests per version compared byte for byte (an estimate's template
// named in every modify, its active flag from 3.0; a sales order's Booleans
// as words), a new estimate active, and the total both keep from their lines.
#include <gtest/gtest.h>

#include <string>

#include "pellamor/core/pmErrors.h"
#include "pellamor/transactions/Estimates.h"
#include "pellamor/transactions/SalesOrders.h"
#include "pellamor/transactions/txnItemLines.h"
#include "tests/pellamor/transactions/CompanyWithItems.h"
#include "tests/pellamor/transactions/Fixtures.h"

namespace pellamor {
namespace estimates_and_orders {
namespace {

using automation::Date;
using automation::New;
using automation::Ref;
using automation::Variant;
using test_support::Fixture;
using test_support::Money;
using test_support::ResponseOf;
using test_support::SalesCommitAnswer;

class EstimatesAndSalesOrdersTest : public test_support::CompanyWithItemsTest {
protected:
  void SetUp() override {
    CompanyWithItemsTest::SetUp();
    estimates->SetIsMaster(true);
    orders->SetIsMaster(true);
  }

  // The estimate and the order of the golden requests: their header fields
  // filled, the template named, one plain line.
  void AddFilled() {
    const Ref<Estimate> estimate = estimates->Add({.Customer = "Dana Whitfield", .RefNumber = "E-7",
                                                   .TxnDate = Date::FromParts(2024, 5, 6),
                                                   .BillAddressLine1 = "1 Quay", .BillAddressCity = "Portby",
                                                   .Class = "Retail", .DueDate = Date::FromParts(2024, 6, 5),
                                                   .FOB = "Dock", .IsToBePrinted = true, .Memo = "May & June",
                                                   .PONumber = "PO-7"});
    estimate->SetTemplate("Plain");
    estimate->ItemLines()->Add({.Item = "Labor", .Quantity = Money("2")});
    const Ref<SalesOrder> order = orders->Add({.Customer = "Dana Whitfield", .RefNumber = "SO-7",
                                               .TxnDate = Date::FromParts(2024, 5, 6), .BillAddressLine1 = "1 Quay",
                                               .BillAddressCity = "Portby", .Class = "Retail",
                                               .DueDate = Date::FromParts(2024, 6, 5), .FOB = "Dock",
                                               .IsToBePrinted = true, .Memo = "May & June", .PONumber = "PO-7",
                                               .ShipDate = Date::FromParts(2024, 5, 7)});
    order->SetTemplate("Plain");
    order->SetIsManuallyClosed(false);
    order->ItemLines()->Add({.Item = "Labor", .Quantity = Money("2")});
  }

  // The request of a commit of the collection, answered with the record.
  template <class C> std::string Committed(C& collection, const std::string& type, const std::string& kind) {
    processor->Answer(ResponseOf(SalesCommitAnswer(type, kind, 1, type + "-1")));
    EXPECT_EQ(collection.Commit(), 0) << type << " " << kind;
    return processor->Calls().back().request;
  }

  Ref<Estimates> estimates = New<Estimates>();
  Ref<SalesOrders> orders = New<SalesOrders>();
};

// Below 3.0 an add names neither the template nor the estimate's active
// flag; from 3.0 a modify names the template, also when it has none.
TEST_F(EstimatesAndSalesOrdersTest, TheAddAndModifyRequestsAreTheGoldenOnesPerVersion) {
  struct Case {
    const char* version;
    const char* number;
  };
  for (const Case& c : {Case{"3.0", "3"}, Case{"2.1", "2.1"}}) {
    SetVersion(c.version, c.number);
    estimates->Clear();
    orders->Clear();
    AddFilled();
    const std::string suffix = std::string("-add-request-") + c.version + ".xml";
    EXPECT_EQ(Committed(*estimates, "Estimate", "Add"), Fixture("estimate" + suffix)) << c.version;
    EXPECT_EQ(Committed(*orders, "SalesOrder", "Add"), Fixture("salesorder" + suffix)) << c.version;
  }
  SetVersion("3.0", "3");
  estimates->Item(Variant(1))->SetMemo("June");
  orders->Item(Variant(1))->SetMemo("June");
  EXPECT_EQ(Committed(*estimates, "Estimate", "Mod"), Fixture("estimate-mod-request-3.0.xml"));
  EXPECT_EQ(Committed(*orders, "SalesOrder", "Mod"), Fixture("salesorder-mod-request-3.0.xml"));
}

// A new estimate is active, and stays so through the add it writes; a new
// sales order is open. Both keep their total as the subtotal and the tax.
TEST_F(EstimatesAndSalesOrdersTest, ANewEstimateIsActiveAndTheTotalFollowsTheLines) {
  const Ref<Estimate> estimate = estimates->Add({.Customer = "Dana Whitfield"});
  EXPECT_TRUE(estimate->IsActive());
  const Ref<SalesOrder> order = orders->Add({.Customer = "Dana Whitfield"});
  EXPECT_FALSE(order->IsManuallyClosed());
  EXPECT_FALSE(order->IsFullyInvoiced());
  for (SalesTransaction* sale : {static_cast<SalesTransaction*>(estimate.get()),
                                 static_cast<SalesTransaction*>(order.get())}) {
    sale->SetSalesTaxCode("Tax");
    sale->SetSalesTaxItem("City Tax");
    sale->ItemLines()->Add({.Item = "Labor", .Quantity = Money("2")});
    EXPECT_GT(sale->SalesTaxTotal(), automation::Currency()) << sale->ObjectType();
    EXPECT_EQ(sale->Total(), sale->Subtotal() + sale->SalesTaxTotal()) << sale->ObjectType();
  }
}

}  // namespace
}  // namespace estimates_and_orders
}  // namespace pellamor
