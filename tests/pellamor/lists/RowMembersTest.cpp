// A list whose records read rows keeps a load's rows and makes each member's
// record when something first needs it: the members are counted, keyed and
// found by identifier from the rows, a parent finds its children in them,
// and every error that reading the records raises still raises at the load.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "pellamor/base/Address.h"
#include "pellamor/base/CollectionMembers.h"
#include "pellamor/base/PendingKeys.h"
#include "pellamor/base/pmListObjectRef.h"
#include "pellamor/base/pmTimeInterval.h"
#include "pellamor/core/SessionState.h"
#include "pellamor/extensions/CustomFieldValues.h"
#include "pellamor/lists/Account.h"
#include "pellamor/lists/AddOnlyItems.h"
#include "pellamor/lists/ClassificationLists.h"
#include "pellamor/lists/CreditCard.h"
#include "pellamor/lists/Customer.h"
#include "pellamor/lists/Customers.h"
#include "pellamor/lists/Employee.h"
#include "pellamor/lists/EmployeePayroll.h"
#include "pellamor/lists/Entities.h"
#include "pellamor/lists/ItemFixedAsset.h"
#include "pellamor/lists/ItemGroups.h"
#include "pellamor/lists/ItemKinds.h"
#include "pellamor/lists/ItemRecord.h"
#include "pellamor/lists/OtherName.h"
#include "pellamor/lists/PriceBlocks.h"
#include "pellamor/lists/SalesTaxItems.h"
#include "pellamor/lists/Vendor.h"
#include "platform/automation/Dispatch.h"
#include "platform/xml/Dom.h"
#include "tests/pellamor/base/CompanyTestSupport.h"
#include "tests/pellamor/extensions/CustomFieldTestSupport.h"
#include "tests/support/Allocations.h"
#include "tests/platform/system/SystemTestSupport.h"
#include "tests/support/ComErrors.h"

namespace pellamor {
namespace {

using automation::New;
using automation::Ref;
using automation::Variant;
using test_support::Message;
using test_support::ResponseOf;
using testing::ElementsAre;

// The classes' policy, with a read callback that counts the records made.
constexpr ListPolicy kCountedClassesPolicy{.type = Class::kType,
                                           .queries = kPlainListQueries,
                                           .hierarchy = Hierarchy::ParentLinked};

// The same, keeping the first of two records of one full name.
constexpr ListPolicy kFirstKeptClassesPolicy{.type = Class::kType,
                                             .keys = {.taken = Keys::Taken::KeepsFirst},
                                             .queries = kPlainListQueries,
                                             .hierarchy = Hierarchy::ParentLinked};

class CountedClasses : public ListOf<Class> {
public:
  explicit CountedClasses(int& made, const ListPolicy& policy = kCountedClassesPolicy)
      : ListOf(policy, {.read = [&made](const Record&) { ++made; }}) {}

  const automation::MemberTable* Members() const noexcept override {
    static const automation::MemberTable table("CountedClasses", {collection_members::MembershipOf<RecordCollection>()});
    return &table;
  }
};

// A list of R's records, counting the records it makes.
template <class R> class CountedList : public ListOf<R> {
public:
  explicit CountedList(int& made) : ListOf<R>(Policy(), {.read = [&made](const Record&) { ++made; }}) {}

  const automation::MemberTable* Members() const noexcept override {
    static const automation::MemberTable table("CountedList", {collection_members::MembershipOf<RecordCollection>()});
    return &table;
  }

private:
  static const ListPolicy& Policy() {
    static const ListPolicy policy{.type = R::kType, .queries = kPlainListQueries};
    return policy;
  }
};

std::string ClassRet(const std::string& name, const std::string& listID, const std::string& parent = "",
                     const std::string& more = "") {
  const std::string parentRef = parent.empty() ? "" : "<ParentRef><FullName>" + parent + "</FullName></ParentRef>";
  return "<ClassRet><ListID>" + listID + "</ListID><EditSequence>3</EditSequence><Name>" + name + "</Name>" +
         parentRef + "<IsActive>true</IsActive>" + more + "</ClassRet>";
}

// Sales with East and West under it, and Service at the top.
const std::string kFourClasses = ClassRet("Sales", "80-1") + ClassRet("East", "80-2", "Sales") +
                                 ClassRet("Service", "80-3") + ClassRet("West", "80-4", "Sales");

std::vector<std::string> ChildrenOf(const Ref<Record>& record) {
  std::vector<std::string> names;
  const Ref<automation::Object> children = Ref<pmListObject>(record)->Children();
  automation::ForEach(*children, [&](const Variant& child) {
    names.push_back(child.AsObject().As<pmListObjectRef>()->FullName());
  });
  return names;
}

class RowMembers : public test_support::SessionTest {
protected:
  void SetUp() override {
    SetVersion("3.0", "3");
    Session().errorMode = true;
    list->SetIsMaster(true);
  }

  void Load(const std::string& rets, ListCollection& target) {
    processor->Answer(ResponseOf(Message("ClassQueryRs", "0", rets)));
    target.GetAll();
  }
  // The error that reading the Ret element as a record of the list raises.
  static automation::ComError ErrorOfReading(const std::string& ret, ListCollection& list) {
    xmldom::Document document = xmldom::Document::New();
    EXPECT_TRUE(document.LoadXml(ret));
    automation::ComError raised(0, "", "");
    try {
      list.RecordFrom(document.DocumentElement());
    } catch (const automation::ComError& error) {
      raised = error;
    }
    return raised;
  }
  void Load(const std::string& rets) { Load(rets, *list); }

  Ref<test_support::ScriptedProcessor> processor = test_support::ScriptedProcessor::InstallInSession();
  int made = 0;
  Ref<CountedClasses> list = New<CountedClasses>(made);
};

// What each way of reaching the members makes, after a load that made none.
TEST_F(RowMembers, ARecordIsMadeWhenFirstNeededAndKept) {
  struct Case {
    const char* reach;
    std::function<void(CountedClasses&)> action;
    int made;
  };
  const Case cases[] = {
      {"Count", [](CountedClasses& classes) { EXPECT_EQ(classes.Count(), 4); }, 0},
      {"ItemExists", [](CountedClasses& classes) { EXPECT_TRUE(classes.ItemExists(Variant("Sales:West"))); }, 0},
      {"Item by position", [](CountedClasses& classes) { EXPECT_EQ(classes.Item(Variant(3))->Name(), "Service"); }, 1},
      {"Item by key", [](CountedClasses& classes) { EXPECT_EQ(classes.Item(Variant("sales:east"))->Name(), "East"); },
       1},
      {"GetByListID of a member",
       [](CountedClasses& classes) { EXPECT_EQ(classes.GetByListID("80-4")->Name(), "West"); }, 1},
      {"GetByFullName of a member",
       [](CountedClasses& classes) { EXPECT_EQ(classes.GetByFullName("Service")->ListID(), "80-3"); },
       1},
      {"Records", [](CountedClasses& classes) { EXPECT_EQ(classes.Records<Class>().size(), 4u); }, 4},
      {"NewEnum", [](CountedClasses& classes) { classes.NewEnum(); }, 4},
      {"Validate", [](CountedClasses& classes) { EXPECT_TRUE(classes.Validate()); }, 4},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.reach);
    Load(kFourClasses);
    made = 0;
    const size_t requests = processor->Calls().size();
    test.action(*list);
    EXPECT_EQ(made, test.made);
    // A second time finds the records made the first time.
    test.action(*list);
    EXPECT_EQ(made, test.made);
    EXPECT_EQ(processor->Calls().size(), requests);
  }
  Load(kFourClasses);
  EXPECT_EQ(list->Item(Variant(2)).get(), list->Item(Variant("Sales:East")).get());
}

// A parent made from its row takes its children from the rows of its load,
// in their order; neither they nor the other members are made for it.
TEST_F(RowMembers, AParentFindsItsChildrenWithoutTheirRecords) {
  Load(kFourClasses);
  made = 0;
  EXPECT_THAT(ChildrenOf(list->Item(Variant("Sales"))), ElementsAre("Sales:East", "Sales:West"));
  EXPECT_THAT(ChildrenOf(list->Item(Variant("Service"))), ElementsAre());
  EXPECT_EQ(made, 2);

  // Add links a new child to its parent as it did, the loaded children first.
  const Ref<Classes> classes = New<Classes>();
  classes->SetIsMaster(true);
  Load(kFourClasses, *classes);
  classes->Add({.Name = std::string("North"), .IsActive = true, .ParentFullName = std::string("Sales")});
  EXPECT_THAT(ChildrenOf(classes->Item(Variant("Sales"))), ElementsAre("Sales:East", "Sales:West", "Sales:North"));

  // A row dropped for a key taken is no child.
  const Ref<CountedClasses> firstKept = New<CountedClasses>(made, kFirstKeptClassesPolicy);
  Load(kFourClasses + ClassRet("EAST", "80-5", "Sales"), *firstKept);
  EXPECT_EQ(firstKept->Count(), 4);
  EXPECT_THAT(ChildrenOf(firstKept->Item(Variant("Sales"))), ElementsAre("Sales:East", "Sales:West"));

  // A parent is named without regard to case, and grandchildren are their
  // own parent's children, whatever the order of the rows.
  Load(ClassRet("Deep", "80-7", "sales:EAST") + ClassRet("North", "80-6", "SALES") + kFourClasses);
  EXPECT_THAT(ChildrenOf(list->Item(Variant("Sales"))), ElementsAre("SALES:North", "Sales:East", "Sales:West"));
  EXPECT_THAT(ChildrenOf(list->Item(Variant("Sales:East"))), ElementsAre("sales:EAST:Deep"));
  EXPECT_THAT(ChildrenOf(list->Item(Variant("Service"))), ElementsAre());
}

// The first of two rows of one full name stays a member; the second is
// refused as a keyed add of its record is, naming it.
TEST_F(RowMembers, AKeyTakenIsRefusedAtLoad) {
  const Ref<Class> first = New<Class>();
  first->SetName("Sales");
  const Ref<ListCollection> plain = New<Classes>();
  Ref<pmList>(plain)->AddObject(first);
  const Ref<Class> second = New<Class>();
  second->SetName("SALES");
  automation::ComError expected(0, "", "");
  try {
    Ref<pmList>(plain)->AddObject(second);
  } catch (const automation::ComError& error) {
    expected = error;
  }
  ASSERT_NE(expected.Number(), 0);

  EXPECT_THAT([&] { Load(ClassRet("Sales", "80-1") + ClassRet("SALES", "80-2") + ClassRet("East", "80-3")); },
              test_support::RaisesError(expected.Number(), expected.Source(), expected.Description()));
  EXPECT_EQ(list->Count(), 1);
  EXPECT_EQ(list->Item(Variant(1))->ListID(), "80-1");
}

// A value that reading its record cannot convert raises at the load, as
// reading the record raises it, and the rows before it stay members.
TEST_F(RowMembers, AValueThatCannotBeReadRaisesAtLoad) {
  const std::string badValues[] = {"<Sublevel>many</Sublevel>", "<Sublevel>99999</Sublevel>",
                                   "<TimeCreated>someday</TimeCreated>"};
  for (const std::string& bad : badValues) {
    SCOPED_TRACE(bad);
    const std::string ret = ClassRet("East", "80-2", "", bad);
    xmldom::Document document = xmldom::Document::New();
    ASSERT_TRUE(document.LoadXml(ret));
    automation::ComError expected(0, "", "");
    try {
      New<Classes>()->RecordFrom(document.DocumentElement());
    } catch (const automation::ComError& error) {
      expected = error;
    }
    ASSERT_NE(expected.Number(), 0);

    EXPECT_THAT([&] { Load(ClassRet("Sales", "80-1") + ret + ClassRet("West", "80-3")); },
                test_support::RaisesError(expected.Number(), expected.Source(), expected.Description()));
    EXPECT_EQ(list->Count(), 1);
  }
}

std::string CustomerRet(const std::string& name, const std::string& listID, const std::string& more = "") {
  return "<CustomerRet><ListID>" + listID + "</ListID><EditSequence>2</EditSequence><Name>" + name + "</Name>" +
         more + "</CustomerRet>";
}

const std::string kAddressesAndCard =
    "<BillAddress><Addr1>1 Mill Lane</Addr1><City>Leeds</City></BillAddress><ShipAddress><City>York</City>"
    "</ShipAddress><CreditCardInfo><CreditCardNumber>4111</CreditCardNumber><ExpirationMonth>7</ExpirationMonth>"
    "<ExpirationYear>2027</ExpirationYear></CreditCardInfo>";

std::string DataExtRet(const std::string& ownerID, const std::string& name, const std::string& value) {
  return "<DataExtRet><OwnerID>" + ownerID + "</OwnerID><DataExtName>" + name + "</DataExtName><DataExtValue>" +
         value + "</DataExtValue></DataExtRet>";
}

constexpr const char* kOwnerGuid = "{5C4E2A7B-1D3F-4B6A-9E8C-0A1B2C3D4E5F}";

class RowMembersOfNames : public RowMembers {
protected:
  // The session's application defines Rating, a number, for customers.
  void SetUp() override {
    RowMembers::SetUp();
    Session().dataExtOwnerGUID = kOwnerGuid;
    Session().company = company;
    processor->Answer(ResponseOf(Message(
        "DataExtDefQueryRs", "0",
        "<DataExtDefRet><OwnerID>" + std::string(kOwnerGuid) +
            "</OwnerID><DataExtName>Rating</DataExtName><DataExtType>INTTYPE</DataExtType>"
            "<AssignToObject>Customer</AssignToObject></DataExtDefRet>")));
    company->applicationFields->GetBy({.OwnerId = kOwnerGuid});
  }

  Ref<test_support::StubCompany> company = New<test_support::StubCompany>();
};

// A name whose row holds parts (addresses, a card) and custom-field values
// loads without a record: the check of its row covers them, and the record
// made when first needed reads them, without a request of its own.
TEST_F(RowMembersOfNames, ANameWithPartsAndCustomFieldsIsMadeWhenFirstNeeded) {
  const auto customers = New<CountedList<Customer>>(made);
  Load(CustomerRet("Ann Lee", "10-1",
                   kAddressesAndCard + DataExtRet("0", "Region", "North") + DataExtRet(kOwnerGuid, "Rating", "5")) +
           CustomerRet("Bo Ek", "10-2"),
       *customers);
  EXPECT_EQ(made, 0);
  const size_t requests = processor->Calls().size();

  const Ref<Customer> ann = customers->Item(Variant("Ann Lee"));
  EXPECT_EQ(ann->BillTo()->City(), "Leeds");
  EXPECT_EQ(ann->ShipTo()->City(), "York");
  EXPECT_EQ(ann->CreditCard()->ExpirationMonth(), 7);
  EXPECT_EQ(ann->CreditCard()->ExpirationYear(), 2027);
  const Ref<DataExtensions> custom = ann->CustomFields().As<DataExtensions>();
  EXPECT_EQ(custom->Item(Variant("Region"))->Value().ToString(), "North");
  EXPECT_EQ(custom->Item(Variant("Region"))->ObjectState(), foObjectStateClean);
  EXPECT_EQ(ann->ApplicationFields().As<DataExtensions>()->Item(Variant("Rating"))->Value().ToLong(), 5);
  EXPECT_EQ(made, 1);
  EXPECT_EQ(processor->Calls().size(), requests);
}

// A part read on first use gives what reading it with its record gave: a
// row read anew over it changes the values that row gives and leaves the
// others, a row without it leaves it whole, and a record of a save file has
// it New, as its record is.
TEST_F(RowMembersOfNames, APartReadOnFirstUseIsWhatItsRecordReadThen) {
  struct Case {
    const char* readAnew;  // a Ret read into the record before its addresses are used; empty for none
    const char* billTo;    // Line1 and City of the record's BillTo then
    const char* shipTo;
  };
  const Case cases[] = {
      {"", "1 Mill Lane Leeds", " York"},
      {"<BillAddress><City>Hull</City></BillAddress>", "1 Mill Lane Hull", " York"},
      {"<ShipAddress><Addr1>2 Quay</Addr1></ShipAddress>", "1 Mill Lane Leeds", "2 Quay York"},
  };
  const auto lineAndCity = [](const Ref<Address>& address) { return address->Line1() + " " + address->City(); };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.readAnew);
    const auto customers = New<CountedList<Customer>>(made);
    Load(CustomerRet("Ann Lee", "10-1", kAddressesAndCard), *customers);
    const Ref<Customer> ann = customers->Item(Variant(1));
    if (*test.readAnew) {
      xmldom::Document document = xmldom::Document::New();
      ASSERT_TRUE(document.LoadXml(CustomerRet("Ann Lee", "10-1", test.readAnew)));
      ann->ParseRet(document.DocumentElement());
      customers->Clear();
    }
    EXPECT_EQ(lineAndCity(ann->BillTo()), test.billTo);
    EXPECT_EQ(lineAndCity(ann->ShipTo()), test.shipTo);
    EXPECT_EQ(ann->ShipTo()->ObjectState(), foObjectStateClean);
    EXPECT_EQ(ann->ObjectState(), foObjectStateClean);
  }

  const winsys::test_support::TemporaryFolder folder;
  const std::string file = (folder.Path() / "customers.xml").string();
  const auto queried = New<CountedList<Customer>>(made);
  Load(CustomerRet("Ann Lee", "10-1", kAddressesAndCard), *queried);
  queried->SaveToXml(file);
  const auto loaded = New<CountedList<Customer>>(made);
  loaded->LoadFromXml(file);
  const Ref<Customer> saved = loaded->Item(Variant(1));
  EXPECT_EQ(saved->ShipTo()->ObjectState(), foObjectStateNew);
  EXPECT_EQ(lineAndCity(saved->ShipTo()), " York");
}

// What reading a name's parts or custom fields cannot convert or store raises
// at the load of its rows, as reading its record raises it, and the rows
// before it stay members.
TEST_F(RowMembersOfNames, ANamesPartOrCustomFieldThatCannotBeReadRaisesAtLoad) {
  const std::string badValues[] = {
      "<CreditCardInfo><ExpirationMonth>May</ExpirationMonth></CreditCardInfo>",
      "<CreditCardInfo><CreditCardNumber>4111</CreditCardNumber><ExpirationYear>99999</ExpirationYear>"
      "</CreditCardInfo>",
      "<BillAddress><City>Leeds</City></BillAddress><JobStartDate>someday</JobStartDate>",
      DataExtRet(kOwnerGuid, "Rating", "five"),
      DataExtRet(kOwnerGuid, "Mood", "calm"),  // a field the application does not define
      "<DataExtRet><DataExtName>Region</DataExtName><DataExtValue>North</DataExtValue></DataExtRet>",
  };
  for (const std::string& bad : badValues) {
    SCOPED_TRACE(bad);
    const std::string ret = CustomerRet("Bo Ek", "10-2", DataExtRet("0", "Region", "North") + bad);
    const automation::ComError expected = ErrorOfReading(ret, *New<CountedList<Customer>>(made));
    ASSERT_NE(expected.Number(), 0);

    const auto customers = New<CountedList<Customer>>(made);
    const std::string rets = CustomerRet("Ann Lee", "10-1", kAddressesAndCard) + ret + CustomerRet("Cy Ng", "10-3");
    EXPECT_THAT([&] { Load(rets, *customers); },
                test_support::RaisesError(expected.Number(), expected.Source(), expected.Description()));
    EXPECT_EQ(customers->Count(), 1);
  }
}

// Vendors and other names too: an address and custom-field values are
// checked at the load and read when the record is first needed; a value that
// reading one cannot store raises at the load, as reading its record raises
// it (the application defines Rating for customers only).
TEST_F(RowMembersOfNames, AVendorOrOtherNameIsMadeWhenFirstNeeded) {
  struct Case {
    const char* list;
    Ref<ListCollection> names;
    std::string element;
    std::string address;
    Ref<Address> (*addressOf)(const Ref<Record>& name);
  };
  const Case cases[] = {
      {"Vendors", New<CountedList<Vendor>>(made), "VendorRet", "VendorAddress",
       [](const Ref<Record>& name) { return name.As<Vendor>()->Address(); }},
      {"OtherNames", New<CountedList<OtherName>>(made), "OtherNameRet", "OtherNameAddress",
       [](const Ref<Record>& name) { return name.As<OtherName>()->Address(); }},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.list);
    const auto ret = [&](const std::string& name, const std::string& more) {
      return "<" + test.element + "><ListID>" + name + "-1</ListID><Name>" + name + "</Name><" + test.address +
             "><City>Leeds</City></" + test.address + ">" + DataExtRet("0", "Region", "North") + more + "</" +
             test.element + ">";
    };
    made = 0;
    Load(ret("Brindle", "") + ret("Pat", ""), *test.names);
    EXPECT_EQ(made, 0);
    const Ref<Record> brindle = test.names->Item(Variant("Brindle"));
    EXPECT_EQ(test.addressOf(brindle)->City(), "Leeds");
    EXPECT_EQ(brindle.As<NameRecord>()->CustomFields().As<DataExtensions>()->Item(Variant("Region"))->Value().ToString(), "North");
    EXPECT_EQ(made, 1);

    const std::string bad = ret("Pat", DataExtRet(kOwnerGuid, "Rating", "5"));
    const automation::ComError expected = ErrorOfReading(bad, *test.names);
    ASSERT_NE(expected.Number(), 0);
    EXPECT_THAT([&] { Load(ret("Brindle", "") + bad, *test.names); },
                test_support::RaisesError(expected.Number(), expected.Source(), expected.Description()));
    EXPECT_EQ(test.names->Count(), 1);
  }
}

// An item of every kind loads without a record: the check of its row covers
// what its hooks read (a price block, the edition's tax codes, group and
// assembly lines, custom-field values), and the record made when first
// needed reads them. What one of them cannot read raises at the load, as
// reading the record raises it.
TEST_F(RowMembersOfNames, AnItemOfEveryKindIsMadeWhenFirstNeeded) {
  struct Kind {
    const char* element;
    Ref<ListCollection> items;
    std::string read;                          // what the kind reads through its hooks
    bool (*readsIt)(const Ref<Record>& item);  // the record made holds it
    std::string unreadable;                    // a value its hooks cannot read; empty for none
  };
  const auto price = [](const char* value) {
    return "<SalesOrPurchase><Price>" + std::string(value) + "</Price></SalesOrPurchase>";
  };
  const auto groupLine = [](const char* element, const char* ref, const char* quantity) {
    return "<" + std::string(element) + "><" + ref + "><FullName>Part</FullName></" + ref + "><Quantity>" + quantity +
           "</Quantity></" + element + ">";
  };
  const auto anything = [](const Ref<Record>&) { return true; };
  const Kind kinds[] = {
      {"ItemService", New<CountedList<ItemService>>(made), price("95.00"),
       [](const Ref<Record>& item) {
         return item.As<ItemService>()->SalesOrPurchase()->Amount() == automation::Currency::FromInteger(95);
       },
       price("cheap")},
      {"ItemNonInventory", New<CountedList<ItemNonInventory>>(made),
       "<SalesAndPurchase><SalesPrice>12.00</SalesPrice></SalesAndPurchase>",
       [](const Ref<Record>& item) {
         return item.As<ItemNonInventory>()->SalesAndPurchase()->SalesPrice() == automation::Currency::FromInteger(12);
       },
       "<SalesAndPurchase><SalesPrice>cheap</SalesPrice></SalesAndPurchase>"},
      {"ItemOtherCharge", New<CountedList<ItemOtherCharge>>(made),
       "<SalesOrPurchase><PricePercent>5%</PricePercent></SalesOrPurchase><TaxCodeForSaleRef><FullName>S</FullName>"
       "</TaxCodeForSaleRef>",
       [](const Ref<Record>& item) { return item.As<ItemOtherCharge>()->SalesOrPurchase()->AmountIsPercent(); },
       "<SalesOrPurchase><PricePercent>%</PricePercent></SalesOrPurchase>"},
      {"ItemInventory", New<CountedList<ItemInventory>>(made),
       "<TaxCodeForPurchaseRef><FullName>P</FullName></TaxCodeForPurchaseRef>", anything, ""},
      {"ItemInventoryAssembly", New<CountedList<ItemInventoryAssembly>>(made),
       groupLine("ItemInventoryAssemblyLine", "ItemInventoryRef", "2"),
       [](const Ref<Record>& item) { return item.As<ItemInventoryAssembly>()->Components()->Count() == 1; },
       groupLine("ItemInventoryAssemblyLine", "ItemInventoryRef", "two")},
      {"ItemGroup", New<CountedList<ItemGroup>>(made), groupLine("ItemGroupLine", "ItemRef", "3"),
       [](const Ref<Record>& item) { return item.As<ItemGroup>()->GroupLines()->Count() == 1; },
       groupLine("ItemGroupLine", "ItemRef", "three")},
      {"ItemDiscount", New<CountedList<ItemDiscount>>(made),
       "<TaxCodeRef><FullName>T</FullName></TaxCodeRef><DiscountRatePercent>10%</DiscountRatePercent>",
       [](const Ref<Record>& item) { return item.As<ItemDiscount>()->AmountIsPercent(); },
       "<DiscountRate>cheap</DiscountRate>"},
      {"ItemSalesTaxGroup", New<CountedList<ItemSalesTaxGroup>>(made),
       "<ItemSalesTaxRef><FullName>State</FullName></ItemSalesTaxRef>",
       [](const Ref<Record>& item) { return item.As<ItemSalesTaxGroup>()->GroupLines()->Count() == 1; }, ""},
      {"ItemSubtotal", New<CountedList<ItemSubtotal>>(made), "", anything, ""},
      {"ItemPayment", New<CountedList<ItemPayment>>(made), "", anything, ""},
      {"ItemSalesTax", New<CountedList<ItemSalesTax>>(made), "", anything, ""},
      {"ItemFixedAsset", New<CountedList<ItemFixedAsset>>(made), "<AcquiredAs>New</AcquiredAs>",
       [](const Ref<Record>& item) { return item.As<ItemFixedAsset>()->AcquiredAsNew(); }, ""},
  };
  const std::string badCustomField =
      "<DataExtRet><DataExtName>Region</DataExtName><DataExtValue>North</DataExtValue></DataExtRet>";
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.element);
    const auto ret = [&](const std::string& name, const std::string& more) {
      return "<" + std::string(kind.element) + "Ret><ListID>" + name + "-1</ListID><Name>" + name + "</Name>" + more +
             "</" + kind.element + "Ret>";
    };
    made = 0;
    Load(ret("Alder", kind.read + DataExtRet("0", "Region", "North")) + ret("Birch", ""), *kind.items);
    EXPECT_EQ(made, 0);
    const Ref<Record> alder = kind.items->Item(Variant("Alder"));
    EXPECT_TRUE(kind.readsIt(alder));
    EXPECT_EQ(alder.As<ItemRecord>()->CustomFields().As<DataExtensions>()->Item(Variant("Region"))->Value().ToString(),
              "North");
    EXPECT_EQ(made, 1);

    for (const std::string& unreadable : {badCustomField, kind.unreadable}) {
      if (unreadable.empty()) continue;
      SCOPED_TRACE(unreadable);
      const std::string bad = ret("Birch", unreadable);
      const automation::ComError expected = ErrorOfReading(bad, *kind.items);
      ASSERT_NE(expected.Number(), 0);
      EXPECT_THAT([&] { Load(ret("Alder", "") + bad, *kind.items); },
                  test_support::RaisesError(expected.Number(), expected.Source(), expected.Description()));
      EXPECT_EQ(kind.items->Count(), 1);
    }
  }
}

// An account loads without a record too: its type, tax line and the
// application's custom-field values are checked at the load, and what one of
// them cannot read raises there, as reading the account raises it.
TEST_F(RowMembersOfNames, AnAccountIsMadeWhenFirstNeeded) {
  const auto accounts = New<CountedList<Account>>(made);
  const auto ret = [](const std::string& name, const std::string& more) {
    return "<AccountRet><ListID>" + name + "-1</ListID><Name>" + name + "</Name>" + more + "</AccountRet>";
  };
  const std::string taxLine =
      "<TaxLineInfoRet><TaxLineID>7</TaxLineID><TaxLineName>Rent</TaxLineName></TaxLineInfoRet>";
  Load(ret("Cash", "<AccountType>Bank</AccountType>" + taxLine + DataExtRet("0", "Region", "North")) +
           ret("Rent", "<AccountType>Expense</AccountType>"),
       *accounts);
  EXPECT_EQ(made, 0);
  const Ref<Account> cash = accounts->Item(Variant("Cash"));
  EXPECT_EQ(cash->AccountType(), fwBank);
  EXPECT_EQ(cash->TaxLineId(), 7);
  EXPECT_EQ(cash->TaxLineName(), "Rent");
  EXPECT_EQ(made, 1);

  const std::string unreadable[] = {
      "<AccountType>Nonsense</AccountType>",
      "<TaxLineInfoRet><TaxLineID>seven</TaxLineID></TaxLineInfoRet>",
      "<DataExtRet><DataExtName>Region</DataExtName><DataExtValue>North</DataExtValue></DataExtRet>",
  };
  for (const std::string& bad : unreadable) {
    SCOPED_TRACE(bad);
    const automation::ComError expected = ErrorOfReading(ret("Rent", bad), *accounts);
    ASSERT_NE(expected.Number(), 0);
    EXPECT_THAT([&] { Load(ret("Cash", "") + ret("Rent", bad), *accounts); },
                test_support::RaisesError(expected.Number(), expected.Source(), expected.Description()));
    EXPECT_EQ(accounts->Count(), 1);
  }
}

// An employee loads without a record: its payroll block is checked as a
// whole at the load (each earnings line's rate and wage item, a wage item
// taken by a line before it, the accruals' hours, period and flag), and so
// are its custom-field values; the record made when first needed reads them.
// What reading the record raises, in the order it reads, raises at the load.
TEST_F(RowMembersOfNames, AnEmployeeIsMadeWhenFirstNeeded) {
  const auto employees = New<CountedList<Employee>>(made);
  const auto ret = [](const std::string& name, const std::string& more) {
    return "<EmployeeRet><ListID>" + name + "-1</ListID><Name>" + name + "</Name>" + more + "</EmployeeRet>";
  };
  const auto payroll = [](const std::string& block) { return "<EmployeePayrollInfo>" + block + "</EmployeePayrollInfo>"; };
  const auto earnings = [](const std::string& wageItem, const std::string& rate) {
    return "<Earnings><PayrollItemWageRef><FullName>" + wageItem + "</FullName></PayrollItemWageRef><Rate>" + rate +
           "</Rate></Earnings>";
  };
  const std::string sickHours =
      "<SickHours><HoursAvailable>PT8H30M0S</HoursAvailable><AccrualPeriod>EveryPaycheck</AccrualPeriod>"
      "<IsResettingHoursEachNewYear>true</IsResettingHoursEachNewYear></SickHours>";
  Load(ret("Ada", payroll("<PayPeriod>Weekly</PayPeriod>" + earnings("Hourly", "12.50") + earnings("Bonus", "3") +
                          sickHours + "<VacationHours><HoursAvailable>PT16H0M0S</HoursAvailable></VacationHours>") +
                      DataExtRet("0", "Region", "North")) +
           ret("Bo", ""),
       *employees);
  EXPECT_EQ(made, 0);
  const Ref<Employee> ada = employees->Item(Variant("Ada"));
  ASSERT_EQ(ada->EarningsTypes()->Count(), 2);
  EXPECT_EQ(ada->EarningsTypes()->Item(Variant("hourly"))->Rate(), automation::Currency::Parse("12.50"));
  EXPECT_EQ(ada->SickTime()->TimeAvailable()->Minutes(), 30);
  EXPECT_TRUE(ada->SickTime()->ResetEachYear());
  EXPECT_EQ(ada->VacationTime()->TimeAvailable()->Hours(), 16);
  EXPECT_EQ(ada->CustomFields().As<DataExtensions>()->Item(Variant("Region"))->Value().ToString(), "North");
  EXPECT_EQ(made, 1);

  const std::string badPeriod = "<SickHours><AccrualPeriod>Sometimes</AccrualPeriod></SickHours>";
  const std::string unreadable[] = {
      payroll(earnings("Hourly", "cheap")),
      payroll(earnings("Hourly", "12") + earnings("Bonus", "3") + earnings("HOURLY", "14")),
      payroll(earnings("Hourly", "12") + earnings("Hourly", "14") + badPeriod),  // the taken wage item comes first
      payroll(earnings("Hourly", "12") + earnings("Hourly", "dear")),            // the second line's rate first
      payroll(badPeriod),
      payroll("<VacationHours><HoursAvailable>PT99999999999H0M0S</HoursAvailable></VacationHours>"),
      payroll("<SickHours><IsResettingHoursEachNewYear>perhaps</IsResettingHoursEachNewYear></SickHours>"),
      "<DataExtRet><DataExtName>Region</DataExtName><DataExtValue>North</DataExtValue></DataExtRet>",
  };
  for (const std::string& bad : unreadable) {
    SCOPED_TRACE(bad);
    const automation::ComError expected = ErrorOfReading(ret("Bo", bad), *employees);
    ASSERT_NE(expected.Number(), 0);
    EXPECT_THAT([&] { Load(ret("Ada", sickHours) + ret("Bo", bad), *employees); },
                test_support::RaisesError(expected.Number(), expected.Source(), expected.Description()));
    EXPECT_EQ(employees->Count(), 1);
  }
}

// An entity list whose members' records can be told apart from their rows.
class EntitiesWithMembers : public Entities {
public:
  using ListCollection::Membership;
};

// The entity list loads its names as rows too, each made when first needed
// (an employee's payroll block and a customer's jobs read then): the kind
// read last is the load's last row's, and a record made later leaves it as
// it is. A row that cannot be read raises at the load, as reading its record
// raises, and leaves the kind of the row before it.
TEST_F(RowMembersOfNames, TheEntityListMakesEachNameWhenFirstNeeded) {
  const auto employee = [](const std::string& name, const std::string& payroll) {
    return "<EmployeeRet><ListID>20-" + name + "</ListID><Name>" + name + "</Name><EmployeePayrollInfo>" + payroll +
           "</EmployeePayrollInfo></EmployeeRet>";
  };
  const std::string earnings =
      "<Earnings><PayrollItemWageRef><FullName>Hourly</FullName></PayrollItemWageRef><Rate>12</Rate></Earnings>";
  const std::string vendor = "<VendorRet><ListID>V-1</ListID><Name>Ironbridge</Name></VendorRet>";
  const auto entities = New<EntitiesWithMembers>();
  Load(CustomerRet("Acme", "10-1") + CustomerRet("Harbour", "10-2", "<ParentRef><FullName>Acme</FullName></ParentRef>") +
           employee("Bo", earnings) + vendor + "<OtherNameRet><ListID>30-1</ListID><Name>Petty</Name></OtherNameRet>",
       *entities);
  ASSERT_EQ(entities->Count(), 5);
  for (int32_t at = 1; at <= 5; ++at) EXPECT_FALSE(entities->Membership().MadeAt(at)) << at;
  EXPECT_EQ(entities->LastEntityType(), fwOtherName);
  const Ref<Employee> bo = entities->Item(Variant("Bo")).As<Employee>();
  ASSERT_TRUE(bo);
  EXPECT_EQ(bo->EarningsTypes()->Item(Variant("Hourly"))->Rate(), automation::Currency::FromInteger(12));
  EXPECT_THAT(ChildrenOf(entities->Item(Variant("Acme"))), ElementsAre("Acme:Harbour"));
  EXPECT_EQ(entities->LastEntityType(), fwOtherName) << "a record made later reads nothing anew";

  const std::string unreadable[] = {
      employee("Cy", earnings + earnings),
      employee("Cy", "<SickHours><AccrualPeriod>Sometimes</AccrualPeriod></SickHours>"),
      CustomerRet("Dee", "10-9", "<TimeCreated>yesterday</TimeCreated>"),
  };
  for (const std::string& bad : unreadable) {
    SCOPED_TRACE(bad);
    const automation::ComError expected = ErrorOfReading(bad, *New<Entities>());
    ASSERT_NE(expected.Number(), 0);
    const auto loading = New<Entities>();
    EXPECT_THAT([&] { Load(vendor + bad + CustomerRet("Acme", "10-1"), *loading); },
                test_support::RaisesError(expected.Number(), expected.Source(), expected.Description()));
    EXPECT_EQ(loading->Count(), 1);
    EXPECT_EQ(loading->LastEntityType(), fwVendor);
  }
}

// The check of a row at load is its one check: making its record later
// converts none of its values again, so that a row of typed values makes its
// record with what a row without them takes; and the check builds nothing for
// the elements the class does not know.
TEST_F(RowMembers, ARowIsCheckedOnceAndItsUnknownElementsCostNothing) {
  const std::string typed = "<TimeCreated>2004-11-02T09:15:00-08:00</TimeCreated>"
                            "<TimeModified>2004-11-03T10:30:00-08:00</TimeModified><Sublevel>0</Sublevel>";
  const std::string unknown = "<AnElementOfALaterVersion>1</AnElementOfALaterVersion>"
                              "<AnotherElementOfALaterVersion>2</AnotherElementOfALaterVersion>";
  const auto makingTheFirst = [&](const std::string& more) {
    Load(ClassRet("Sales", "80-1", "", more));
    return test_support::AllocationsOf([&] { list->Item(Variant(1)); });
  };
  const auto checking = [](const std::string& more) {
    const RowRef row = RowRef::OfRetText(ClassRet("Sales", "80-1", "", more));
    const Ref<Class> checker = New<Class>();
    EXPECT_TRUE(checker->CheckRow(row.Node()));
    return test_support::AllocationsOf([&] { checker->CheckRow(row.Node()); });
  };
  const std::optional<int64_t> plain = makingTheFirst("");
  if (!plain) GTEST_SKIP() << "this build cannot count allocations";
  EXPECT_EQ(makingTheFirst(typed), plain);
  EXPECT_EQ(checking(unknown), checking(""));
}

// A save file loads as a query answer does: no record made at load, each
// made when first needed, New as a loaded record is, with its children
// found in the file's rows.
TEST_F(RowMembers, ASaveFileLoadsItsRecordsWhenFirstNeeded) {
  const winsys::test_support::TemporaryFolder folder;
  const std::string file = (folder.Path() / "classes.xml").string();
  Load(kFourClasses);
  list->SaveToXml(file);
  const Ref<CountedClasses> loaded = New<CountedClasses>(made);
  made = 0;
  loaded->LoadFromXml(file);
  EXPECT_EQ(loaded->Count(), 4);
  EXPECT_EQ(made, 0);

  const Ref<Record> sales = loaded->Item(Variant("Sales"));
  EXPECT_EQ(sales->ObjectState(), foObjectStateNew);
  EXPECT_THAT(ChildrenOf(sales), ElementsAre("Sales:East", "Sales:West"));
  EXPECT_EQ(loaded->GetByListID("80-4")->Name(), "West");
  EXPECT_EQ(made, 2);
}

// Customers key their New records by pending keys: a save file's rows are
// keyed by pending keys drawn at load, which their records take when made.
TEST_F(RowMembersOfNames, ASaveFileOfNamesKeyedByPendingKeysLoadsTheirRecordsWhenFirstNeeded) {
  const winsys::test_support::TemporaryFolder folder;
  const std::string file = (folder.Path() / "customers.xml").string();
  const auto queried = New<CountedList<Customer>>(made);
  Load(CustomerRet("Ann Lee", "10-1", kAddressesAndCard) + CustomerRet("Bo Ek", "10-2"), *queried);
  queried->SaveToXml(file);
  const auto loaded = New<CountedList<Customer>>(made);
  made = 0;
  loaded->LoadFromXml(file);
  EXPECT_EQ(made, 0);
  EXPECT_FALSE(loaded->ItemExists(Variant("Ann Lee")));

  const Ref<Customer> bo = loaded->Item(Variant(2));
  const std::string key = bo->CollectionKey();
  EXPECT_EQ(key.rfind("Pending", 0), 0u);
  EXPECT_EQ(loaded->Item(Variant(key)).get(), bo.get());
  EXPECT_EQ(bo->ObjectState(), foObjectStateNew);
  EXPECT_EQ(Ref<Customer>(loaded->Item(Variant(1)))->BillTo()->City(), "Leeds");
  EXPECT_EQ(made, 2);
}

// A record that a client holds keeps what it read, its children too, when
// the list loads again and lets the rows it was made from go.
TEST_F(RowMembers, ARecordHeldOutlivesAReload) {
  Load(kFourClasses);
  const Ref<Class> sales = list->Item(Variant("Sales"));
  const Ref<Class> east = list->Item(Variant("Sales:East"));
  Load(ClassRet("Other", "80-9"));
  list->Clear();
  EXPECT_EQ(sales->FullName(), "Sales");
  EXPECT_EQ(east->FullName(), "Sales:East");
  EXPECT_EQ(east->ListID(), "80-2");
  EXPECT_THAT(ChildrenOf(sales), ElementsAre("Sales:East", "Sales:West"));
}

// A customer read from a row is Clean and draws no pending key: one is
// drawn when the customer is first keyed as New, and kept.
TEST_F(RowMembersOfNames, ACustomerReadDrawsNoPendingKey) {
  const auto customers = New<CountedList<Customer>>(made);
  const int32_t first = ReservePendingKeys(1);
  Load(CustomerRet("Ann Lee", "10-1") + CustomerRet("Bo Ek", "10-2"), *customers);
  const Ref<Customer> ann = customers->Item(Variant(1));
  EXPECT_EQ(customers->Item(Variant(2))->CollectionKey(), "Bo Ek");
  EXPECT_EQ(ReservePendingKeys(1), first + 1);

  ann->SetObjectState(foObjectStateNew);
  EXPECT_EQ(ann->CollectionKey(), PendingKey(first + 2));
  EXPECT_EQ(ann->CollectionKey(), PendingKey(first + 2));
  EXPECT_EQ(New<Customer>()->CollectionKey(), PendingKey(first + 3));
}

std::string JobRet(const std::string& name, const std::string& listID, const std::string& customer) {
  return CustomerRet(name, listID, "<ParentRef><FullName>" + customer + "</FullName></ParentRef>");
}

// A customer made from its row makes nothing for its jobs: it finds them in
// the rows of its load when they are first asked for, even once its list has
// loaded other rows, and before a job added since.
TEST_F(RowMembersOfNames, ACustomersJobsAreFoundInItsRowsWhenFirstAskedFor) {
  const std::string rets = CustomerRet("Ann Lee", "10-1") + JobRet("Kitchen", "10-2", "Ann Lee") +
                           CustomerRet("Bo Ek", "10-3") + JobRet("Roof", "10-4", "ANN LEE");
  const Ref<Customers> customers = New<Customers>();
  customers->SetIsMaster(true);
  const auto making = [&](const char* name) {
    Load(rets, *customers);
    return test_support::AllocationsOf([&] { customers->Item(Variant(name)); });
  };
  making("Bo Ek");  // the first customer made builds what every later one shares
  const std::optional<int64_t> parent = making("Ann Lee");
  EXPECT_EQ(parent, making("Bo Ek"));

  Load(rets, *customers);
  const Ref<Record> ann = customers->Item(Variant("Ann Lee"));
  const Ref<Record> bo = customers->Item(Variant("Bo Ek"));
  Load(CustomerRet("Cy Ray", "10-5"), *customers);
  EXPECT_THAT(ChildrenOf(ann), ElementsAre("Ann Lee:Kitchen", "ANN LEE:Roof"));
  EXPECT_THAT(ChildrenOf(bo), ElementsAre());
  automation::ForEach(*ann.As<Customer>()->Jobs(), [](const Variant& job) {
    EXPECT_EQ(job.AsObject().As<pmListObjectRef>()->List(), foListCustomers);
  });

  Load(rets, *customers);
  customers->Add({.Name = std::string("Porch"), .Parent = std::string("Ann Lee")});
  EXPECT_THAT(ChildrenOf(customers->Item(Variant("Ann Lee"))),
              ElementsAre("Ann Lee:Kitchen", "ANN LEE:Roof", "Ann Lee:Porch"));
}

}  // namespace
}  // namespace pellamor
