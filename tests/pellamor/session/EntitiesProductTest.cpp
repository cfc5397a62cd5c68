// Other names and entities against the simulated product: the four name
// lists read together, a user who may read only customers and other names,
// the master entity list as the session's cache of names, the generic reader
// on the entity list, the typed delete, and an other name whose address
// alone changed.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pellamor/base/Address.h"
#include "pellamor/base/Company.h"
#include "pellamor/base/pmListObjectRef.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/extensions/GenericReaders.h"
#include "pellamor/lists/Customer.h"
#include "pellamor/lists/Employee.h"
#include "pellamor/lists/Entities.h"
#include "pellamor/lists/OtherName.h"
#include "pellamor/lists/OtherNames.h"
#include "pellamor/lists/Vendor.h"
#include "pellamor/session/PellamorGlobals.h"
#include "platform/fenwold/CompanyFile.h"
#include "tests/pellamor/session/ConnectionTestSupport.h"
#include "tests/platform/fenwold/FenwoldTestSupport.h"

namespace pellamor {
namespace {

using automation::New;
using automation::Ref;
using automation::Variant;

class EntitiesAgainstProduct : public test_support::ConnectionTest {
protected:
  void SetUp() override {
    connection->Connect("", "Entity tests", fwOpenModeDontCare);
    Session().errorMode = false;
    master = connection->Company()->Collection(CompanyCollection::Entities).As<Entities>();
    otherNames = connection->Company()->Collection(CompanyCollection::OtherNames).As<OtherNames>();
    SendToProduct(
        "<CustomerAddRq><CustomerAdd><Name>Acme</Name><Phone>555-0100</Phone></CustomerAdd></CustomerAddRq>"
        "<CustomerAddRq><CustomerAdd><Name>Harbour Job</Name><ParentRef><FullName>Acme</FullName></ParentRef>"
        "</CustomerAdd></CustomerAddRq>"
        "<VendorAddRq><VendorAdd><Name>Ironbridge Supply</Name></VendorAdd></VendorAddRq>"
        "<EmployeeAddRq><EmployeeAdd><Name>Ada Quill</Name></EmployeeAdd></EmployeeAddRq>"
        "<OtherNameAddRq><OtherNameAdd><Name>Petty Cash</Name></OtherNameAdd></OtherNameAddRq>");
  }
  void TearDown() override {
    master = nullptr;
    otherNames = nullptr;
    ConnectionTest::TearDown();
  }

  // Sends messages to the product outside the library, as another program would.
  void SendToProduct(std::string_view messages) {
    SessionProcessor()->ProcessRequest(Session().ticket, fenwold::test_support::Request(messages));
  }

  Ref<Entities> master;
  Ref<OtherNames> otherNames;
};

TEST_F(EntitiesAgainstProduct, TheFourNameListsAreReadTogetherIntoTheirClasses) {
  EXPECT_TRUE(master->IsMaster());
  EXPECT_TRUE(otherNames->IsMaster());
  EXPECT_EQ(master->GetAll(), 5);
  EXPECT_TRUE(master->Item(Variant("Acme")).As<Customer>());
  EXPECT_TRUE(master->Item(Variant("Ironbridge Supply")).As<Vendor>());
  EXPECT_TRUE(master->Item(Variant("Ada Quill")).As<Employee>());
  EXPECT_TRUE(master->Item(Variant("Petty Cash")).As<OtherName>());
  const Ref<pmListObjectRefs> jobs = master->Item(Variant("Acme"))->Children().As<pmListObjectRefs>();
  ASSERT_TRUE(jobs);
  EXPECT_TRUE(jobs->ItemExists(Variant("Acme:Harbour Job")));
  EXPECT_EQ(master->Errors()->Count(), 0);
}

// The generic reader makes each record through the master list, which tells
// the four classes apart.
TEST_F(EntitiesAgainstProduct, TheGenericReaderGivesEachNameItsOwnClass) {
  const auto entries = New<ListEntries>();
  entries->SetListType(foListEntity);
  std::vector<std::string> classes;
  for (Ref<pmListObject> record = entries->GetFirst(); record; record = entries->GetNext())
    classes.push_back(std::string(record.As<Record>()->ClassName()));
  EXPECT_THAT(classes, ::testing::UnorderedElementsAre("Customer", "Customer", "Vendor", "Employee", "OtherName"));
}

TEST_F(EntitiesAgainstProduct, AUserWhoMayReadOnlyCustomersAndOtherNamesGetsThemAndAnEntry) {
  {
    fenwold::CompanyFile file(CompanyFile());
    file.SetPermission("Employee", false);
    file.SetPermission("Vendor", false);
  }
  EXPECT_EQ(master->GetActive(), 3);
  EXPECT_TRUE(master->ItemExists(Variant("Acme:Harbour Job")));
  EXPECT_TRUE(master->ItemExists(Variant("Petty Cash")));
  ASSERT_EQ(master->Errors()->Count(), 1);
  EXPECT_EQ(master->Errors()->Item(Variant(1))->Number(), 3260);
}

// What the contact sync relies on: a name looked up once is the same object
// on every later lookup, and a change that another program made in the
// company file since is not seen through the master list.
TEST_F(EntitiesAgainstProduct, TheMasterKeepsWhatItLookedUpWhateverTheCompanyFileDoesSince) {
  const Ref<Customer> acme = master->GetByFullName("Acme").As<Customer>();
  ASSERT_TRUE(acme);
  EXPECT_EQ(master->LastEntityType(), fwCustomer);
  SendToProduct("<CustomerModRq><CustomerMod><ListID>" + acme->ListID() + "</ListID><EditSequence>" +
                acme->EditSequence() + "</EditSequence><Phone>555-0199</Phone></CustomerMod></CustomerModRq>");

  const Ref<pmListObject> again = master->GetByListID(acme->ListID());
  EXPECT_EQ(again.get(), acme.get());
  EXPECT_EQ(acme->Phone(), "555-0100");
  EXPECT_EQ(New<Entities>()->GetByListID(acme->ListID()).As<Customer>()->Phone(), "555-0199");

  const auto globals = New<PellamorGlobals>();
  EXPECT_EQ(automation::Invoke(globals, "Entities").ToObject().get(), static_cast<automation::Object*>(master.get()));
}

TEST_F(EntitiesAgainstProduct, DeleteRemovesTheNameOfTheGivenKind) {
  const Ref<pmListObject> pettyCash = master->GetByFullName("Petty Cash");
  ASSERT_TRUE(pettyCash);
  EXPECT_EQ(master->Delete(pettyCash->ListID(), fwOtherName), 0);
  EXPECT_FALSE(master->ItemExists(Variant("Petty Cash")));
  EXPECT_EQ(New<OtherNames>()->GetAll(), 0);
  EXPECT_NE(test_support::ErrorNumberOf([&] { master->Delete(pettyCash->ListID(), fwOtherName); }), 0);
}

// An other name has no CustomFields property for the reader to ask for; its
// public values reach the collection the record keeps for them all the same.
TEST_F(EntitiesAgainstProduct, AnOtherNamesPublicCustomFieldValuesAreRead) {
  SendToProduct(
      "<DataExtDefAddRq><DataExtDefAdd><OwnerID>0</OwnerID><DataExtName>Fund Code</DataExtName>"
      "<DataExtType>STR255TYPE</DataExtType><AssignToObject>OtherName</AssignToObject></DataExtDefAdd>"
      "</DataExtDefAddRq><DataExtAddRq><DataExtAdd><OwnerID>0</OwnerID><DataExtName>Fund Code</DataExtName>"
      "<ListDataExtType>OtherName</ListDataExtType><ListObjRef><FullName>Petty Cash</FullName></ListObjRef>"
      "<DataExtValue>PC-1</DataExtValue></DataExtAdd></DataExtAddRq>");
  otherNames->SetIncludeDataExtensions(true);
  ASSERT_EQ(otherNames->GetAll(), 1);
  const Ref<automation::Object> value =
      automation::Invoke(otherNames->Item(Variant(1))->CustomFields(), "Item", {Variant("Fund Code")}).ToObject();
  EXPECT_EQ(automation::Invoke(value, "Value").ToString(), "PC-1");
}

// The address change alone reaches the company file: a commit that dropped
// it while it reported success would lose it.
TEST_F(EntitiesAgainstProduct, AnOtherNameWhoseAddressAloneChangedIsModified) {
  const Ref<OtherName> added = otherNames->Add({.Name = "Street Fair"});
  added->SetProperty("Phone", "555-0123");
  added->Address()->SetCity("Hull");
  ASSERT_EQ(otherNames->Commit(), 0);
  EXPECT_EQ(added->ObjectState(), foObjectStateClean);

  const auto reader = New<OtherNames>();
  reader->SetIsMaster(true);
  ASSERT_EQ(reader->GetByNameMatch("Street", fwMatchStartsWith), 1);
  const Ref<OtherName> read = reader->Item(Variant(1));
  EXPECT_EQ(read->Address()->City(), "Hull");
  EXPECT_EQ(read->Phone(), "555-0123");
  read->Address()->SetCity("York");
  EXPECT_EQ(reader->Commit(), 0);

  const auto again = New<OtherNames>();
  again->GetActive();
  EXPECT_EQ(again->Item(Variant("street fair"))->Address()->City(), "York");
}

}  // namespace
}  // namespace pellamor
