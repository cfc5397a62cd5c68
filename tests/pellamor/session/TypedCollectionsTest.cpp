// The typed view of a connected company's collections: a getter for every
// collection whose class the library builds, each giving the very object of
// the company's generic getter.
#include "pellamor/session/TypedCollections.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/automation/ComError.h"
#include "tests/pellamor/session/ConnectionTestSupport.h"
#include "tests/support/ComErrors.h"

namespace pellamor {
namespace {

using automation::Object;
using automation::Ref;
using C = CompanyCollection;
using View = TypedCollections;

// A getter of the view, with its typed result seen as an object.
using Getter = Ref<Object> (*)(const View&);
// Passing the getter as a template argument gives each one its own plain function with the
// signature of Getter, although the getters return references to different classes. That lets them
// sit side by side in one table.
template <auto getter> Ref<Object> Typed(const View& view) { return Ref<Object>((view.*getter)().get()); }

// Both table tests walk these rows. Each pairing is written out by hand, so a getter that reached
// for the wrong collection would return an object other than the one its row names.
const struct {
  CompanyCollection collection;
  Getter getter;
} kGetters[] = {
    {C::Customers, &Typed<&View::Customers>},
    {C::Accounts, &Typed<&View::Accounts>},
    {C::Classes, &Typed<&View::Classes>},
    {C::SalesTaxCodes, &Typed<&View::SalesTaxCodes>},
    {C::Items, &Typed<&View::Items>},
    {C::PaymentMethods, &Typed<&View::PaymentMethods>},
    {C::CustomerTypes, &Typed<&View::CustomerTypes>},
    {C::JournalEntries, &Typed<&View::JournalEntries>},
    {C::Checks, &Typed<&View::Checks>},
    {C::CreditCardCharges, &Typed<&View::CreditCardCharges>},
    {C::CreditCardCredits, &Typed<&View::CreditCardCredits>},
    {C::Invoices, &Typed<&View::Invoices>},
    {C::Deposits, &Typed<&View::Deposits>},
    {C::UndepositedFunds, &Typed<&View::UndepositedFunds>},
    {C::SalesTaxPaymentChecks, &Typed<&View::SalesTaxPaymentChecks>},
    {C::Vendors, &Typed<&View::Vendors>},
    {C::OtherNames, &Typed<&View::OtherNames>},
    {C::Terms, &Typed<&View::Terms>},
    {C::Employees, &Typed<&View::Employees>},
    {C::SalesReps, &Typed<&View::SalesReps>},
    {C::CustomerMessages, &Typed<&View::CustomerMessages>},
    {C::ToDoList, &Typed<&View::ToDoList>},
    {C::ShipMethods, &Typed<&View::ShipMethods>},
    {C::JobTypes, &Typed<&View::JobTypes>},
    {C::VendorTypes, &Typed<&View::VendorTypes>},
    {C::Entities, &Typed<&View::Entities>},
    {C::PayrollItemWages, &Typed<&View::PayrollItemWages>},
    {C::CustomFields, &Typed<&View::CustomFields>},
    {C::ApplicationFields, &Typed<&View::ApplicationFields>},
    {C::Templates, &Typed<&View::Templates>},
    {C::PayrollItemNonWages, &Typed<&View::PayrollItemNonWages>},
    {C::CompanyApplicationFields, &Typed<&View::CompanyApplicationFields>},
    {C::Bills, &Typed<&View::Bills>},
    {C::VendorCredits, &Typed<&View::VendorCredits>},
    {C::StatementCharges, &Typed<&View::StatementCharges>},
    {C::InventoryAdjustments, &Typed<&View::InventoryAdjustments>},
    {C::SalesReceipts, &Typed<&View::SalesReceipts>},
    {C::CreditMemos, &Typed<&View::CreditMemos>},
    {C::ItemReceipts, &Typed<&View::ItemReceipts>},
    {C::PurchaseOrders, &Typed<&View::PurchaseOrders>},
    {C::ReceivePayments, &Typed<&View::ReceivePayments>},
    {C::Estimates, &Typed<&View::Estimates>},
    {C::SalesOrders, &Typed<&View::SalesOrders>},
    {C::TimeTrackings, &Typed<&View::TimeTrackings>},
    {C::BillPayments, &Typed<&View::BillPayments>},
};

class TypedCollectionsTest : public test_support::ConnectionTest {
protected:
  // The company's collections can be asked for only through a connected company, so the connection
  // is made before the body of each test.
  void SetUp() override { connection->Connect("", "Typed collections", fwOpenModeDontCare); }
};

TEST_F(TypedCollectionsTest, EachGetterGivesTheObjectOfTheGenericGetter) {
  const Ref<Company> company = connection->Company();
  const View view(company);
  // The view and the generic getter work on the same company object, which is what makes comparing
  // addresses meaningful.
  for (const auto& row : kGetters) {
    const Ref<Object> typed = row.getter(view);
    // This stops the test on a null result. Without it, two null pointers would compare equal
    // below and a collection that nobody makes would pass.
    ASSERT_TRUE(typed) << ClassOf(row.collection).name;
    // The pointers are compared, not the contents: a second collection of the same class with the
    // same records would fail.
    EXPECT_EQ(typed.get(), company->Collection(row.collection).get()) << ClassOf(row.collection).name;
    // Asked again, the same object: the company keeps its collections.
    EXPECT_EQ(row.getter(view).get(), typed.get()) << ClassOf(row.collection).name;
  }
}

// A class that the library comes to build gets its getter here too: the
// table above must name every collection that the company can make.
TEST_F(TypedCollectionsTest, EveryCollectionWhoseClassIsBuiltHasAGetter) {
  // A set is enough because only presence matters: a collection listed twice still counts as 1.
  std::set<CompanyCollection> withGetter;
  for (const auto& row : kGetters) withGetter.insert(row.collection);
  // The loop turns every number from 0 up to, but not including, kCompanyCollectionCount into a
  // collection, so it relies on the enumerators being numbered from 0 without gaps.
  for (size_t at = 0; at < kCompanyCollectionCount; ++at) {
    const auto collection = static_cast<CompanyCollection>(at);
    // Comparing the two conditions checks both directions. A class with a make function but no row
    // fails, and so does a row whose class has no make function.
    EXPECT_EQ(withGetter.count(collection) == 1, ClassOf(collection).make != nullptr) << ClassOf(collection).name;
  }
}

TEST_F(TypedCollectionsTest, ACompanyOfNothingRaises) {
  // The view is built inside the lambda so that the matcher sees the error. It is the constructor
  // that must raise, before any getter is called.
  EXPECT_THAT([] { View view(nullptr); }, test_support::RaisesError(automation::errors::ObjectVariableNotSet));
}

}  // namespace
}  // namespace pellamor
