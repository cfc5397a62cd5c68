// The classification lists against the simulated product holding the sample
// company: the company's masters in Lists and behind the global object, the
// hierarchies linked after a query and after a save file, new entries
// committed under their parents, parents validated in their own list, and
// the references of customers and vendors resolved through the masters.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pellamor/base/Company.h"
#include "pellamor/base/Lists.h"
#include "pellamor/base/pmListObjectRef.h"
#include "pellamor/base/pmListObjectRefRoutines.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/lists/ClassificationLists.h"
#include "pellamor/lists/Customer.h"
#include "pellamor/lists/Customers.h"
#include "pellamor/lists/Vendor.h"
#include "pellamor/lists/Vendors.h"
#include "pellamor/session/PellamorGlobals.h"
#include "platform/fenwold/SampleCompany.h"
#include "tests/pellamor/session/ConnectionTestSupport.h"
#include "tests/support/ComErrors.h"

namespace pellamor {
namespace {

using automation::New;
using automation::Ref;
using automation::Variant;
using testing::ElementsAre;
using testing::UnorderedElementsAre;

// Each test runs against its own freshly written company. Error mode is off, so a commit with
// failing entries returns how many failed and leaves the reasons in the error lists; a missing
// save file and a refused delete still raise.
class ClassificationListsAgainstProduct : public test_support::ConnectionTest {
protected:
  void SetUp() override {
    // CompanyFile() returns the same path that the base fixture gives the product as its open
    // file, so the company written here is the one that Connect reaches.
    fenwold::WriteSampleCompany(CompanyFile(), {.customers = 3});
    connection->Connect("", "Classification tests", fwOpenModeDontCare);
    Session().errorMode = false;
  }

  // Hands out the collection that the connected company itself holds, so entries added or read
  // through it stay visible to later calls within the test. New<C>() is used instead where a test
  // needs an independent look at the company file.
  template <class C> Ref<C> Master(CompanyCollection collection) {
    return connection->Company()->Collection(collection).As<C>();
  }

  // The key is a full name such as "Retail". The children are references, not the entries
  // themselves, so each is cast to pmListObjectRef and gives its full name, "Retail:Online" and
  // not "Online". The callers match without regard to order.
  static std::vector<std::string> ChildrenOf(const ListCollection& list, const std::string& key) {
    std::vector<std::string> names;
    automation::ForEach(*Ref<pmListObject>(list.Item(Variant(key)))->Children(), [&](const Variant& child) {
      names.push_back(child.AsObject().As<pmListObjectRef>()->FullName());
    });
    return names;
  }
};

TEST_F(ClassificationListsAgainstProduct, TheCompanysMastersStandInListsAndBehindTheGlobalObject) {
  const Ref<Lists> lists = connection->Company()->Lists();
  const Ref<PellamorGlobals> globals = New<PellamorGlobals>();
  // Lists is keyed by a singular name such as "Class", while the global object's member carries
  // the collection's class name, which ClassOf supplies.
  const struct {
    std::string key;
    CompanyCollection collection;
  } cases[] = {
      {"Class", CompanyCollection::Classes},           {"CustomerMessage", CompanyCollection::CustomerMessages},
      {"CustomerType", CompanyCollection::CustomerTypes}, {"JobType", CompanyCollection::JobTypes},
      {"VendorType", CompanyCollection::VendorTypes},  {"ShipMethod", CompanyCollection::ShipMethods},
      {"PaymentMethod", CompanyCollection::PaymentMethods},
  };
  for (const auto& c : cases) {
    const Ref<automation::Object> master = connection->Company()->Collection(c.collection);
    const Ref<pmList> registered = lists->Item(Variant(c.key));
    // Pointers are compared, not contents: an equal copy would drift from the master once either
    // of them changed.
    EXPECT_EQ(registered.get(), master.As<pmList>().get()) << c.key;
    EXPECT_TRUE(master.As<ListCollection>()->IsMaster()) << c.key;
    // The global object is asked late-bound, by member name, so this also covers the entry in its
    // member table.
    EXPECT_EQ(automation::Invoke(globals, ClassOf(c.collection).name).ToObject().get(), master.get()) << c.key;
    // Nothing found is Nothing, and no error.
    EXPECT_EQ(registered->GetByFullName("Nobody"), nullptr) << c.key;
    EXPECT_EQ(registered->Errors()->Count(), 0) << c.key;
  }
}

// The parent links have to come out the same whether the entries arrive from the product or from a
// file. The loaded list is a new collection, so it cannot borrow links from the master.
TEST_F(ClassificationListsAgainstProduct, AHierarchyIsLinkedAfterAQueryAndAfterASaveFile) {
  const Ref<Classes> classes = Master<Classes>(CompanyCollection::Classes);
  EXPECT_EQ(classes->GetAll(), 6);
  // The active query replaces the six members with five. The save file therefore holds five
  // entries, which is the count expected after loading.
  EXPECT_EQ(classes->GetActive(), 5);
  EXPECT_THAT(ChildrenOf(*classes, "Retail"), UnorderedElementsAre("Retail:Online", "Retail:Stores"));
  // Sublevel counts the parents above an entry: "Retail:Online" has one, so it is 1.
  EXPECT_EQ(classes->Item(Variant("Retail:Online"))->Sublevel(), 1);

  const std::string file = (folder_.Path() / "classes.xml").string();
  classes->SaveToXml(file);
  const Ref<Classes> loaded = New<Classes>();
  loaded->LoadFromXml(file);
  EXPECT_EQ(loaded->Count(), 5);
  // Entries from a save file count as new, not clean, although the company already holds entries
  // of these names.
  EXPECT_EQ(loaded->Item(Variant("Retail:Stores"))->ObjectState(), foObjectStateNew);
  EXPECT_THAT(ChildrenOf(*loaded, "Retail"), UnorderedElementsAre("Retail:Online", "Retail:Stores"));
}

// Three entries go into one commit: Government under a valid parent, Stray under a parent from the
// wrong list, and Municipal with no parent. Only Stray may fail, and it must not hold up
// Municipal, which comes after it.
TEST_F(ClassificationListsAgainstProduct, NewEntriesAreCommittedUnderTheirParentsAndParentsAreCheckedInTheirOwnList) {
  const Ref<CustomerTypes> types = Master<CustomerTypes>(CompanyCollection::CustomerTypes);
  types->GetAll();
  const Ref<CustomerType> government =
      types->Add({.Name = "Government", .IsActive = true, .ParentFullName = "Commercial"});
  // The link to the parent exists as soon as the entry is added, before anything is committed.
  EXPECT_THAT(ChildrenOf(*types, "Commercial"), testing::Contains("Commercial:Government"));
  // A job type of that name exists, but a customer type's parent is a customer type.
  const Ref<CustomerType> stray = types->Add({.Name = "Stray", .IsActive = true, .ParentFullName = "Repair"});
  const Ref<CustomerType> municipal = types->Add({.Name = "Municipal"});

  // Commit returns the number of failures, so 1 of 3 means that the other two were stored.
  EXPECT_EQ(types->Commit(), 1);
  EXPECT_EQ(government->ObjectState(), foObjectStateClean);
  EXPECT_FALSE(government->ListID().empty());
  EXPECT_EQ(government->Sublevel(), 1);
  // The count is asserted because the next line reads the first error, and error lists count from
  // 1.
  ASSERT_EQ(stray->Errors()->Count(), 1);
  EXPECT_EQ(stray->Errors()->Item(Variant(1))->Number(), errors::InvalidParent.number);
  EXPECT_EQ(municipal->ObjectState(), foObjectStateClean);

  // The product refuses a name its list holds.
  const Ref<CustomerTypes> again = types;
  // This is the same master under a second name. Clear empties only its members and the company
  // file keeps Government, so the duplicate is met at the product and not among the members.
  again->Clear();
  const Ref<CustomerType> twice = again->Add({.Name = "Government", .IsActive = true, .ParentFullName = "Commercial"});
  EXPECT_EQ(again->Commit(), 1);
  ASSERT_EQ(twice->Errors()->Count(), 1);
  EXPECT_EQ(twice->Errors()->Item(Variant(1))->Number(), errors::NameExists.number);

  // A separate collection reads the file afresh: one match shows that Government was stored and
  // that the refused second one added nothing.
  const Ref<CustomerTypes> reread = New<CustomerTypes>();
  reread->GetByNameMatch("Govern", fwMatchContains);
  EXPECT_EQ(reread->Count(), 1);
}

// A parent that the list does not hold yet is read from the product while
// the commit validates: it joins the members, and the failures that the
// commit gathered before it stay.
TEST_F(ClassificationListsAgainstProduct, ACommitThatReadsAParentKeepsItsPositionsAndItsErrors) {
  // The list is deliberately not queried first, so Repair is not among its members when Overtime
  // names it as parent.
  const Ref<JobTypes> types = Master<JobTypes>(CompanyCollection::JobTypes);
  types->Add({.Name = ""});
  const Ref<JobType> overtime = types->Add({.Name = "Overtime", .IsActive = true, .ParentFullName = "Repair"});
  EXPECT_EQ(types->Commit(), 1);
  // This failure belongs to the first entry and was gathered before Repair was read. Reading the
  // parent must neither wipe it nor shift the commit away from Overtime, which still has to be
  // stored.
  EXPECT_EQ(types->Errors()->Item(Variant(1))->Number(), errors::ValidateFailed.number);
  EXPECT_EQ(overtime->ObjectState(), foObjectStateClean);
  EXPECT_EQ(overtime->Sublevel(), 1);
  EXPECT_TRUE(types->ItemExists(Variant("Repair")));
  // The failing entry is still a member, so validation fails again, but the errors are gathered
  // anew: one, not two.
  EXPECT_FALSE(types->Validate());
  EXPECT_EQ(types->Errors()->Count(), 1);
}

// The references are set as full names in plain text, and the commits succeed only if those names
// resolve. The second half follows the stored names back to the list entries.
TEST_F(ClassificationListsAgainstProduct, CustomersAndVendorsReferToEntriesThatTheMastersFind) {
  const Ref<Customers> customers = Master<Customers>(CompanyCollection::Customers);
  const Ref<Customer> customer = customers->Add({.Name = "Lantern Works"});
  customer->SetProperty("CustomerType", Variant("Commercial:Retailer"));
  EXPECT_EQ(customers->Commit(), 0);
  const Ref<Vendors> vendors = Master<Vendors>(CompanyCollection::Vendors);
  const Ref<Vendor> vendor = vendors->Add({.Name = "Quarry Supply"});
  vendor->SetProperty("VendorType", Variant("Suppliers:Raw Materials"));
  EXPECT_EQ(vendors->Commit(), 0);

  // A new collection is used so that the customer comes from the company file and not from the
  // master that just committed it.
  const Ref<Customer> reread = New<Customers>()->GetByFullName("Lantern Works").As<Customer>();
  ASSERT_TRUE(reread);
  const std::string typeName = reread->Property("CustomerType").ToString();
  EXPECT_EQ(typeName, "Commercial:Retailer");
  const Ref<pmListObject> type = FindListObjectByName(typeName, foListCustomerTypes);
  ASSERT_TRUE(type);
  // Parent() gives the parent's full name as text: "Commercial" for "Commercial:Retailer".
  EXPECT_EQ(type.As<CustomerType>()->Parent(), "Commercial");
  // The key is in lower case on purpose: members are found by full name regardless of case.
  EXPECT_TRUE(Master<CustomerTypes>(CompanyCollection::CustomerTypes)->ItemExists(Variant("commercial:retailer")));

  const Ref<pmListObject> vendorType = FindListObjectByName("Suppliers:Raw Materials", foListVendorTypes);
  ASSERT_TRUE(vendorType);
  EXPECT_EQ(vendorType->Sublevel(), 1);
}

// Covers the failures that must leave the members alone, on a list without parents. The delete is
// checked both in the master and in a fresh read of the file.
TEST_F(ClassificationListsAgainstProduct, AFlatListDeletesAndKeepsItsMembersWhenASaveFileIsMissing) {
  const Ref<ShipMethods> methods = Master<ShipMethods>(CompanyCollection::ShipMethods);
  EXPECT_EQ(methods->GetAll(), 3);
  // The ID is copied out first, because the entry can no longer be looked up once it is deleted.
  const std::string pickUp = methods->Item(Variant("Pick-up"))->ListID();
  EXPECT_EQ(methods->Delete(pickUp), 0);
  EXPECT_EQ(methods->Count(), 2);
  EXPECT_EQ(New<ShipMethods>()->GetAll(), 2);

  try {
    methods->LoadFromXml((folder_.Path() / "missing.xml").string());
    // FAIL() ends the test here if nothing was raised, and the catch lets only the library's
    // automation errors through to the number check.
    FAIL() << "a missing file loaded";
  } catch (const automation::ComError& e) {
    EXPECT_EQ(e.Number(), errors::SaveFileUnreadable.number);
  }
  // Still the two members left by the delete: a load that cannot read its file must not empty the
  // list first.
  EXPECT_EQ(methods->Count(), 2);
  // The ID is already gone from the company, so the second delete is refused, and it raises even
  // with error mode off.
  EXPECT_EQ(::pellamor::test_support::ErrorNumberOf([&] { methods->Delete(pickUp); }), errors::DeleteRefused.number);
}

}  // namespace
}  // namespace pellamor
