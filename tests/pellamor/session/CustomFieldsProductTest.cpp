// Custom fields against the simulated product: definitions added, changed
// and deleted; the values of a customer, a vendor and the company read with
// their records, changed, committed and read back.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "pellamor/base/Company.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/SessionState.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/extensions/CustomFieldDefinitions.h"
#include "pellamor/extensions/CustomFieldValues.h"
#include "pellamor/lists/Customer.h"
#include "pellamor/lists/Customers.h"
#include "pellamor/lists/Vendor.h"
#include "pellamor/lists/Vendors.h"
#include "tests/pellamor/session/ConnectionTestSupport.h"

namespace pellamor {
namespace {

using automation::New;
using automation::Ref;
using automation::Variant;

// The owner under which the application's own definitions are stored. The fixture registers it,
// and the tests use it again to read those definitions back by owner.
constexpr const char* kGuid = "{0B7C9D2E-4F61-4A38-8E5D-7C1B2A3F4D5E}";

// Two sets of definitions are in play: public ones, and ones owned by the registered application.
// The company file starts without sample data, so each test calls Define() before it touches a
// value.
class CustomFieldsAgainstProduct : public test_support::ConnectionTest {
protected:
  void SetUp() override {
    // The owner is registered before connecting, so that the company's application fields belong
    // to kGuid from the start of the session.
    connection->RegisterDataExtensionsGUID(kGuid);
    connection->Connect("", "Custom field tests", fwOpenModeDontCare);
    // A test that expects a commit to fail and wants the count of failures back switches this off
    // first.
    Session().errorMode = true;
  }

  Ref<DataExtensionDefinitions> PublicDefinitions() const {
    return connection->Company()->CustomFields().As<DataExtensionDefinitions>();
  }
  Ref<DataExtensionDefinitions> ApplicationDefinitions() const {
    return connection->Company()->ApplicationFields().As<DataExtensionDefinitions>();
  }
  // The records hand out their values as a plain object, so the cast to the typed collection is
  // done once here. The key is the field's name.
  static Ref<DataExtension> ValueOf(const Ref<automation::Object>& values, const std::string& name) {
    return values.As<DataExtensions>()->Item(Variant(name));
  }

  // Region for customers and vendors, Lock for the company's application.
  void Define() {
    // The object types are assigned before the commit, so a definition reaches the company file
    // together with them. The two sets are separate collections and each needs its own commit.
    // ASSERT_EQ returns from the enclosing function, which is why Define returns void.
    const auto region = PublicDefinitions()->Add("Region", fwDataExtTypeSTR255TYPE);
    region->AssignedTos()->Add(foObjectTypeCustomer);
    region->AssignedTos()->Add(foObjectTypeVendor);
    ASSERT_EQ(PublicDefinitions()->Commit(), 0);
    ApplicationDefinitions()->Add("Lock", fwDataExtTypeSTR255TYPE)->AssignedTos()->Add(foObjectTypeCompany);
    ASSERT_EQ(ApplicationDefinitions()->Commit(), 0);
  }

  template <class C> Ref<C> Master(CompanyCollection which) const {
    return connection->Company()->Collection(which).template As<C>();
  }

  // A customer as the company file now holds it, with its values.
  static Ref<Customer> ReadCustomer(const std::string& name) {
    const auto customers = New<Customers>();
    // Has to be set before the query, since it decides whether the values are requested along with
    // the customers.
    customers->SetIncludeDataExtensions(true);
    customers->GetAll();
    // The collection ends with this function, but the customer and its values remain usable
    // through the returned reference.
    return customers->Item(Variant(name));
  }

  // Harbour Works, added with the Region North.
  Ref<Customer> AddHarbourWorks() {
    // The value is set before the first commit, so customer and value are stored by one call, and
    // only this customer is committed. The check is an EXPECT because an ASSERT cannot be used in
    // a function that returns a value.
    const auto customers = Master<Customers>(CompanyCollection::Customers);
    const Ref<Customer> customer = customers->Add({.Name = "Harbour Works"});
    ValueOf(customer->CustomFields(), "Region")->SetValue(Variant("North"));
    EXPECT_EQ(customers->Commit(Ref<automation::Object>(customer)), 0);
    return customer;
  }
};

// One commit carries a rename with an added assignment, a new definition and a clash. Only the
// clash may fail.
TEST_F(CustomFieldsAgainstProduct, DefinitionsAreAddedChangedAndDeletedInTheCompanyFile) {
  Define();
  const auto definitions = ApplicationDefinitions();
  const auto lock = definitions->Item(Variant("Lock"));
  EXPECT_EQ(lock->ObjectState(), foObjectStateClean);
  // The rename goes through the collection, which finds its members by name.
  definitions->Rename(lock, "Sync Lock");
  lock->AssignedTos()->Add(foObjectTypeCustomer);
  definitions->Add("Stamp", fwDataExtTypeDATETIMETYPE)->AssignedTos()->Add(foObjectTypeCompany);
  // Another program defined Taken since the definitions were read.
  const auto other = New<DataExtensionDefinitions>();
  // A second collection with the same owner stores Taken directly, so the first one does not hold
  // it and accepts its own Taken below. The clash then shows only at the product.
  other->SetIsMaster(true);
  other->SetOwnerId(kGuid);
  other->Add("Taken", fwDataExtTypeSTR255TYPE)->AssignedTos()->Add(foObjectTypeCompany);
  ASSERT_EQ(other->Commit(), 0);
  const auto taken = definitions->Add("Taken", fwDataExtTypeINTTYPE);
  Session().errorMode = false;
  // One failure out of three changes: Lock's rename and Stamp are stored, Taken is refused.
  EXPECT_EQ(definitions->Commit(), 1);
  ASSERT_EQ(taken->Errors()->Count(), 1);
  EXPECT_EQ(taken->Errors()->Item(Variant(1))->Number(), errors::NameExists.number);
  // A refused definition stays new, as it was never stored.
  EXPECT_EQ(taken->ObjectState(), foObjectStateNew);

  const auto reread = New<DataExtensionDefinitions>();
  reread->GetByOwner(kGuid);
  ASSERT_TRUE(reread->ItemExists(Variant("Sync Lock")));
  // Company from Define() and customer from this test make two.
  EXPECT_EQ(reread->Item(Variant("Sync Lock"))->AssignedTos()->Count(), 2);
  EXPECT_TRUE(reread->ItemExists(Variant("Stamp")));
  // The old name must be gone, otherwise the rename would have added a second definition.
  EXPECT_FALSE(reread->ItemExists(Variant("Lock")));

  // A customers query asks for the application's values once a field of it
  // is assigned to customers.
  const auto customers = New<Customers>();
  customers->SetIncludeDataExtensions(true);
  customers->GetAll();
  // Only the last request is examined, so nothing else may be sent between the query and this
  // check.
  EXPECT_THAT(SessionProcessor()->Requests().back(),
              testing::HasSubstr("<OwnerID>0</OwnerID><OwnerID>" + std::string(kGuid) + "</OwnerID>"));

  // Delete acts on the company file at once, without a commit, and the repeated query replaces
  // what reread held before.
  definitions->Delete("Stamp");
  reread->GetByOwner(kGuid);
  EXPECT_FALSE(reread->ItemExists(Variant("Stamp")));
}

TEST_F(CustomFieldsAgainstProduct, ValuesOfACustomerAVendorAndTheCompanyRoundTrip) {
  Define();
  // Names count from 1. Lock does not belong here, because Define() assigns it to the company
  // only.
  EXPECT_EQ(Master<Customers>(CompanyCollection::Customers)->CustomFieldNames()(1), "Region");
  AddHarbourWorks();
  const auto vendors = Master<Vendors>(CompanyCollection::Vendors);
  const Ref<Vendor> vendor = vendors->Add({.Name = "Quay Supplies"});
  ValueOf(vendor->CustomFields(), "Region")->SetValue(Variant("South"));
  ASSERT_EQ(vendors->Commit(Ref<automation::Object>(vendor)), 0);
  ValueOf(connection->Company()->CompanyApplicationFields(), "Lock")->SetValue(Variant("held"));
  // The company's values are not part of any list's commit, so they are sent by this call of their
  // own.
  connection->Company()->SaveApplicationFields();

  // Read with their values, changed, and committed again.
  const Ref<Customer> read = ReadCustomer("Harbour Works");
  const Ref<DataExtension> region = ValueOf(read->CustomFields(), "Region");
  EXPECT_EQ(region->Value().ToString(), "North");
  EXPECT_EQ(region->ObjectState(), foObjectStateClean);
  region->SetValue(Variant("East"));
  // False is the result when the values were stored, as the later read of "East" confirms.
  EXPECT_EQ(read->SaveDataExtensions(read->ListID()), false);

  const auto readVendors = New<Vendors>();
  readVendors->SetIncludeDataExtensions(true);
  readVendors->GetAll();
  EXPECT_EQ(ValueOf(readVendors->Item(Variant("Quay Supplies"))->CustomFields(), "Region")->Value().ToString(),
            "South");

  EXPECT_EQ(ValueOf(ReadCustomer("Harbour Works")->CustomFields(), "Region")->Value().ToString(), "East");

  // The company's values come with the company query of a new session.
  connection->CloseConnection();
  // Connecting again makes the value come from the file and not from the company object on which
  // it was set.
  connection->Connect("", "Custom field tests", fwOpenModeDontCare);
  EXPECT_EQ(ValueOf(connection->Company()->CompanyApplicationFields(), "Lock")->Value().ToString(), "held");
}

// Set to nothing, a value is deleted in the company file; set back to what
// was first read, it is stored there again.
TEST_F(CustomFieldsAgainstProduct, AValueSetBackAfterItsDeleteIsStoredAgain) {
  Define();
  AddHarbourWorks();
  const Ref<Customer> read = ReadCustomer("Harbour Works");
  const Ref<DataExtension> region = ValueOf(read->CustomFields(), "Region");
  region->SetValue(Variant(""));
  ASSERT_FALSE(read->SaveDataExtensions(read->ListID()));
  // Once the delete is stored nothing is pending, so the value is clean even though the file no
  // longer holds it.
  EXPECT_EQ(region->ObjectState(), foObjectStateClean);
  // The value itself is absent from a fresh read, not merely blank, while the definition of Region
  // remains.
  EXPECT_FALSE(ReadCustomer("Harbour Works")->CustomFields().As<DataExtensions>()->ItemExists(Variant("Region")));

  region->SetValue(Variant("North"));
  // "North" equals the text first read, yet it must not pass for unchanged: the file has no value
  // left to modify, so it has to be added as new.
  EXPECT_EQ(region->ObjectState(), foObjectStateNew);
  ASSERT_FALSE(read->SaveDataExtensions(read->ListID()));
  EXPECT_EQ(region->ObjectState(), foObjectStateClean);
  EXPECT_EQ(ValueOf(ReadCustomer("Harbour Works")->CustomFields(), "Region")->Value().ToString(), "North");
}

}  // namespace
}  // namespace pellamor
