// The generic readers and the deleted-items query against the simulated
// product: customers with "&" in their names and a custom-field column,
// vendors read back as vendors, and a deleted customer found again.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pellamor/base/Company.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/SessionState.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/extensions/CustomFieldDefinitions.h"
#include "pellamor/extensions/CustomFieldValues.h"
#include "pellamor/extensions/DeletedItems.h"
#include "pellamor/extensions/GenericReaders.h"
#include "pellamor/lists/Account.h"
#include "pellamor/lists/Customer.h"
#include "pellamor/lists/Customers.h"
#include "pellamor/lists/Vendor.h"
#include "pellamor/lists/Vendors.h"
#include "tests/pellamor/session/ConnectionTestSupport.h"
#include "tests/platform/fenwold/FenwoldTestSupport.h"
#include "tests/support/ComErrors.h"

namespace pellamor {
namespace {

using automation::BoundedArray;
using automation::New;
using automation::Ref;
using automation::Variant;
using testing::ElementsAre;

// The fixture writes records through the connected company's own customer and vendor collections,
// and the tests read them back through fresh ListEntries or DeletedItems objects. Those readers
// are handed no connection or company, so they depend on the session that SetUp opens first.
class GenericReadersAgainstProduct : public test_support::ConnectionTest {
protected:
  void SetUp() override {
    connection->Connect("", "Reader tests", fwOpenModeDontCare);
    Session().errorMode = true;
    customers = connection->Company()->Collection(CompanyCollection::Customers).As<Customers>();
    vendors = connection->Company()->Collection(CompanyCollection::Vendors).As<Vendors>();
  }

  // The region is set before the commit, so one Commit call covers the customer and its custom
  // value. A non-empty region needs the "Region" definition to be committed beforehand; an empty
  // one leaves the custom fields untouched. The result is checked with EXPECT because ASSERT can't
  // be used in a function that returns a value.
  Ref<Customer> StoreCustomer(const std::string& name, const std::string& region = "") {
    const Ref<Customer> customer = customers->Add({.Name = name});
    if (!region.empty())
      customer->CustomFields().As<DataExtensions>()->Item(Variant("Region"))->SetValue(Variant(region));
    EXPECT_EQ(customers->Commit(Ref<automation::Object>(customer)), 0);
    return customer;
  }

  Ref<Customers> customers;
  Ref<Vendors> vendors;
};

TEST_F(GenericReadersAgainstProduct, CustomersReadTheirNamesAndACustomFieldColumn) {
  // Eight public fields apply to customers: the first seven take the slots.
  const auto definitions = connection->Company()->CustomFields().As<DataExtensionDefinitions>();
  // Region is added before the numbered fields so that it comes first among the eight and is the
  // one read back through foFldCustom1.
  definitions->Add("Region", fwDataExtTypeSTR255TYPE)->AssignedTos()->Add(foObjectTypeCustomer);
  // Counting from 2 to 8 adds seven fields, which with Region makes eight, one more than the slots
  // hold.
  for (int field = 2; field <= 8; ++field)
    definitions->Add("Field " + std::to_string(field), fwDataExtTypeSTR255TYPE)->AssignedTos()->Add(foObjectTypeCustomer);
  ASSERT_EQ(definitions->Commit(), 0);
  const Ref<Customer> first = StoreCustomer("Alder & Sons", "North");
  StoreCustomer("Bolt \u2013 Works");

  const auto entries = New<ListEntries>();
  entries->SetListType(foListCustomers);
  // The array runs from 1 to 3, and a field's position here is its column in the result: ListID in
  // 1, full name in 2, Region in 3.
  BoundedArray<foFields> fields(1, 3);
  fields(1) = foFldListId;
  fields(2) = foFldFullName;
  fields(3) = foFldCustom1;
  entries->SetFields(fields);
  entries->GetByActiveStatus(fwStatusActive);
  // The test never sets this flag; asking for a custom field column is enough for it to read true.
  EXPECT_TRUE(entries->IncludeCustomFields());
  ASSERT_EQ(entries->Count(), 2);
  const BoundedArray<std::string> values = entries->FieldValueStrings();
  EXPECT_EQ(values(1, 1), first->ListID());
  EXPECT_THAT(test_support::ColumnOf(values, 2), ElementsAre("Alder & Sons", "Bolt \u2013 Works"));
  // The second customer was stored without a region, and its row still has a cell in this column,
  // holding an empty string.
  EXPECT_THAT(test_support::ColumnOf(values, 3), ElementsAre("North", ""));

  // The same at fwXML 3.0: whole records, no custom fields.
  SetVersion("3.0", "3");
  const auto older = New<ListEntries>();
  older->SetListType(foListCustomers);
  older->GetByActiveStatus(fwStatusActive);
  // No fields were chosen for this reader, so column 1 holds the name, where the first reader had
  // the ListID.
  EXPECT_THAT(test_support::ColumnOf(older->FieldValueStrings(), 1), ElementsAre("Alder & Sons", "Bolt \u2013 Works"));
}

TEST_F(GenericReadersAgainstProduct, GetFirstAndGetNextGiveRecordsOfTheListsOwnClass) {
  for (const char* name : {"Quay Supplies", "Tern Freight"}) {
    const Ref<Vendor> vendor = vendors->Add({.Name = name});
    ASSERT_EQ(vendors->Commit(Ref<automation::Object>(vendor)), 0);
  }
  const auto entries = New<ListEntries>();
  entries->SetListType(foListVendors);
  std::vector<std::string> names;
  // GetNext returns an empty reference after the last record, which ends the loop. Records arrive
  // as the base pmListObject, so the cast to Vendor is what shows their real class.
  for (Ref<pmListObject> record = entries->GetFirst(); record; record = entries->GetNext()) {
    ASSERT_TRUE(record.As<Vendor>()) << "not read as a vendor";
    names.push_back(record->Name());
  }
  EXPECT_THAT(names, ElementsAre("Quay Supplies", "Tern Freight"));

  // The accounts' own class reads an account.
  SessionProcessor()->ProcessRequest(
      Session().ticket, fenwold::test_support::Request("<AccountAddRq><AccountAdd><Name>Bank</Name>"
                                                       "<AccountType>Bank</AccountType></AccountAdd></AccountAddRq>"));
  // The same reader is switched to another list after running to the end of the vendors, and
  // GetFirst must then start on the accounts.
  entries->SetListType(foListAccounts);
  const Ref<pmListObject> account = entries->GetFirst();
  ASSERT_TRUE(account.As<Account>()) << "not read as an account";
  EXPECT_EQ(account->Name(), "Bank");
}

TEST_F(GenericReadersAgainstProduct, ADeletedCustomerIsFoundAmongTheDeletedNames) {
  const Ref<Customer> customer = StoreCustomer("Gone Ltd");
  // The ListID is copied before the deletion, so the later comparison doesn't rely on the customer
  // object.
  const std::string listID = customer->ListID();
  customers->Delete(listID);
  const auto deleted = New<DeletedItems>();
  // GetAll returns the number found; the test stops here unless it is 1, since Item(1) below needs
  // an entry.
  ASSERT_EQ(deleted->GetAll(), 1);
  const auto item = deleted->Item(Variant(1));
  EXPECT_EQ(item->DeletedObjectType(), foObjectTypeCustomer);
  EXPECT_EQ(item->ListOrTxnId(), listID);
  EXPECT_EQ(item->FullNameOrRefNumber(), "Gone Ltd");
  // Asking again for vendors only leaves the deleted customer out, and finding nothing gives 0
  // without recording an error.
  EXPECT_EQ(deleted->GetAll({.ObjectType = foObjectTypeVendor}), 0);
  EXPECT_EQ(deleted->Errors()->Count(), 0);
}

// The product answers a request without a message with no answer at all.
TEST_F(GenericReadersAgainstProduct, DeletedTransactionsAreAnEmptyListWithoutAnError) {
  const auto deleted = New<DeletedItems>();
  EXPECT_EQ(deleted->GetAll({.ObjectType = foObjectTypeInvoice}), 0);
  EXPECT_EQ(deleted->Errors()->Count(), 0);
}

}  // namespace
}  // namespace pellamor
