// The customer record: its request bodies whole, its validation rules, its
// version gate, and its collection's commit against scripted answers.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pellamor/base/Address.h"
#include "pellamor/base/RecordTable.h"
#include "pellamor/base/RecordValues.h"
#include "pellamor/lists/CreditCard.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/SessionState.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/core/xmlBldr.h"
#include "pellamor/lists/Customer.h"
#include "pellamor/lists/Customers.h"
#include "platform/automation/Dispatch.h"
#include "tests/pellamor/base/RecordTableChecks.h"
#include "tests/pellamor/core/CoreTestSupport.h"
#include "tests/support/ComErrors.h"

namespace pellamor {
namespace {

using automation::New;
using automation::Ref;
using automation::Variant;
using ::pellamor::test_support::ErrorNumberOf;

constexpr const char* kEmptyAddress =
    "<Addr1></Addr1><Addr2></Addr2><Addr3></Addr3><Addr4></Addr4><City></City><State></State>"
    "<PostalCode></PostalCode><Country></Country>";

class CustomerRecord : public test_support::SessionTest {
protected:
  void SetUp() override { SetVersion("3.0", "3"); }

  static std::string AddBody(Customer& customer) {
    const Ref<xmlBldr> builder = New<xmlBldr>();
    builder->NewClear();
    customer.XMLInsert(builder);
    return builder->GetXML();
  }
};

TEST_F(CustomerRecord, ANewCustomerWithOnlyANameAddsItsNameAndTwoEmptyAddresses) {
  const auto customer = New<Customer>();
  customer->SetName("Harbour Works");
  const std::string body = AddBody(*customer);
  EXPECT_NE(body.find(std::string("<Name>Harbour Works</Name><IsActive>1</IsActive><BillAddress>") + kEmptyAddress +
                      "</BillAddress><ShipAddress>" + kEmptyAddress + "</ShipAddress>"),
            std::string::npos)
      << body;
  EXPECT_EQ(body.find("<Phone>"), std::string::npos) << body;
}

// A New customer is keyed by a pending key drawn when it is first asked for,
// the same one until it takes another's or none, and by its full name once
// it is no longer New.
TEST_F(CustomerRecord, ANewCustomersPendingKeyIsDrawnOnceAndKeptUntilItChanges) {
  const auto customer = New<Customer>();
  customer->SetName("Harbour Works");
  const std::string drawn = customer->CollectionKey();
  EXPECT_EQ(drawn.rfind("Pending", 0), 0u) << drawn;
  customer->SetName("Harbour Works Ltd");
  EXPECT_EQ(customer->CollectionKey(), drawn);
  EXPECT_EQ(customer->FullName(), "Harbour Works Ltd");

  customer->AdoptKey("Pending90210");
  EXPECT_EQ(customer->CollectionKey(), "Pending90210");
  customer->SetObjectState(foObjectStateClean);
  EXPECT_EQ(customer->CollectionKey(), "Harbour Works Ltd");
  customer->SetObjectState(foObjectStateNew);
  EXPECT_EQ(customer->CollectionKey(), "Pending90210");
  customer->AdoptKey("");
  EXPECT_EQ(customer->CollectionKey(), "Harbour Works Ltd");
  customer->AdoptKey("Pending1");
  EXPECT_EQ(customer->CollectionKey(), "Harbour Works Ltd");
}

TEST_F(CustomerRecord, NotesJoinTheAddBodyFromFwXML3) {
  const auto customer = New<Customer>();
  customer->SetName("Harbour Works");
  customer->SetProperty("Notes", "Call first");
  EXPECT_NE(AddBody(*customer).find("<Notes>Call first</Notes>"), std::string::npos);
  SetVersion("2.0", "2");
  EXPECT_EQ(AddBody(*customer).find("<Notes>"), std::string::npos);
}

// References that no row and no setter gave are written without being
// made: the add leaves them out and the modify writes those it always names
// with an empty full name, as it wrote references made empty; and neither
// keeps anything in the customer's store.
TEST_F(CustomerRecord, ReferencesNeverMadeAreWrittenAsEmptyOnesWithoutBeingKept) {
  const auto customer = New<Customer>();
  customer->ParseRet(RowRef::OfRetText("<CustomerRet><ListID>10-1</ListID><EditSequence>7</EditSequence>"
                                       "<Name>Harbour Works</Name></CustomerRet>"));
  customer->SetProperty("Phone", "555-0100");
  const std::string add = test_support::BodyOf(*customer, test_support::Body::Add);
  EXPECT_EQ(add.find("Ref>"), std::string::npos) << add;
  const std::string modify = test_support::BodyOf(*customer, test_support::Body::Modify);
  for (const char* reference : {"CustomerTypeRef", "TermsRef", "SalesRepRef", "SalesTaxCodeRef", "ItemSalesTaxRef",
                                "PreferredPaymentMethodRef", "JobTypeRef"}) {
    const std::string empty = std::string("<") + reference + "><FullName></FullName></" + reference + ">";
    EXPECT_NE(modify.find(empty), std::string::npos) << reference << "\n" << modify;
  }
  ASSERT_EQ(customer->ValuesHeld().size(), 1u);
  EXPECT_EQ(customer->ValuesHeld().front().Field().element, "Phone");
}

// A customer's texts are read in place from its row through its getters:
// each gives the row's text, an absent one the empty text, and nothing is
// kept; a text set is kept and given over the row's from then on.
TEST_F(CustomerRecord, TextsAreReadInPlaceFromTheRowUntilSet) {
  const auto customer = New<Customer>();
  customer->ParseRet(RowRef::OfRetText("<CustomerRet><ListID>10-1</ListID><EditSequence>7</EditSequence>"
                                       "<Name>Harbour Works of the North Shore</Name>"
                                       "<CompanyName>Harbour Works Limited &amp; Sons</CompanyName>"
                                       "<FirstName>Ann</FirstName><Phone>555-0100</Phone>"
                                       "<Email>ann.harbour@harbour-works.example</Email></CustomerRet>"));
  const struct {
    const char* property;
    std::string (*read)(const Customer&);
    const char* value;
  } texts[] = {
      {"Name", [](const Customer& c) { return c.Name(); }, "Harbour Works of the North Shore"},
      {"EditSequence", [](const Customer& c) { return c.EditSequence(); }, "7"},
      {"CompanyName", [](const Customer& c) { return c.CompanyName(); }, "Harbour Works Limited & Sons"},
      {"FirstName", [](const Customer& c) { return c.FirstName(); }, "Ann"},
      {"LastName", [](const Customer& c) { return c.LastName(); }, ""},
      {"Phone", [](const Customer& c) { return c.Phone(); }, "555-0100"},
      {"Email", [](const Customer& c) { return c.Email(); }, "ann.harbour@harbour-works.example"},
  };
  for (const auto& text : texts) {
    EXPECT_EQ(text.read(*customer), text.value) << text.property;
    EXPECT_EQ(text.read(*customer), text.value) << text.property;
    EXPECT_EQ(customer->Property(text.property).ToString(), text.value) << text.property;
  }
  EXPECT_TRUE(customer->ValuesHeld().empty());

  customer->SetProperty("Email", "billing@harbour-works.example");
  EXPECT_EQ(customer->Email(), "billing@harbour-works.example");
  ASSERT_EQ(customer->ValuesHeld().size(), 1u);
  EXPECT_EQ(customer->ValuesHeld().front().Mark(), ValueMark::Set);
  EXPECT_EQ(customer->ObjectState(), foObjectStateDirty);
}

TEST_F(CustomerRecord, ValidationReportsEachFailedRuleInOrder) {
  struct Case {
    const char* name;
    void (*change)(Customer&);
    int32_t number;
  };
  const Case cases[] = {
      {"empty name", [](Customer&) {}, errors::NameCannotBeNull.number},
      {"long name", [](Customer& c) { c.SetName(std::string(42, 'n')); }, errors::CustomerNameTooLong.number},
      {"long phone",
       [](Customer& c) {
         c.SetName("A");
         c.SetProperty("Phone", std::string(22, '5'));
       },
       errors::PhoneTooLong.number},
      {"long job description",
       [](Customer& c) {
         c.SetName("A");
         c.SetProperty("JobDescription", std::string(100, 'j'));
       },
       errors::JobDescriptionTooLong.number},
  };
  for (const Case& c : cases) {
    const auto customer = New<Customer>();
    c.change(*customer);
    EXPECT_FALSE(customer->Validate()) << c.name;
    ASSERT_EQ(customer->Errors()->Count(), 1) << c.name;
    EXPECT_EQ(customer->Errors()->Item(Variant(1))->Number(), c.number) << c.name;
  }
}

TEST_F(CustomerRecord, ALoadedCustomerRefusesFwXML3FieldsBelowIt) {
  SetVersion("2.0", "2");
  const auto customer = New<Customer>();
  customer->SetObjectState(foObjectStateClean);
  customer->SetProperty("Phone", "555");
  EXPECT_EQ(customer->ObjectState(), foObjectStateDirty);
  customer->SetObjectState(foObjectStateClean);
  EXPECT_EQ(ErrorNumberOf([&] { customer->SetProperty("IsActive", false); }), errors::FieldCannotBeModified.number);
  EXPECT_TRUE(customer->IsActive());
  EXPECT_EQ(customer->ObjectState(), foObjectStateClean);
}

TEST_F(CustomerRecord, AChangedShipToMakesACleanCustomerReportDirty) {
  const auto customer = New<Customer>();
  customer->SetName("Harbour Works");
  customer->SetObjectState(foObjectStateClean);
  customer->ShipTo()->SetObjectState(foObjectStateClean);
  customer->ShipTo()->SetCity("Portmere");
  EXPECT_EQ(customer->ObjectState(), foObjectStateDirty);
  EXPECT_EQ(customer->StoredState(), foObjectStateClean);
}

// A part held by the client, the card and the parent reference do not know
// the customer that writes them; its kept add body gives way all the same.
TEST_F(CustomerRecord, AKeptAddBodyGivesWayToAChangedPartCardOrParent) {
  const auto named = [] {
    const auto customer = New<Customer>();
    customer->SetName("Harbour Works");
    return customer;
  };
  const struct {
    const char* what;
    void (*change)(Customer&);
  } cases[] = {
      {"the bill-to address", [](Customer& c) { c.BillTo()->SetCity("Portmere"); }},
      {"the ship-to address", [](Customer& c) { c.ShipTo()->SetLine1("1 Quay Road"); }},
      {"the card", [](Customer& c) { c.CreditCard()->SetCardNumber("4111111111111111"); }},
      {"the parent", [](Customer& c) { c.SetParent("Harbour Group"); }},
      {"the credit limit", [](Customer& c) { c.SetCreditLimit(automation::Currency::FromInteger(500)); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    test_support::ExpectKeptBodyGivesWay<Customer>(named, c.change, test_support::Body::Add);
  }
}

TEST_F(CustomerRecord, AddWorksOnlyOnTheMasterCollection) {
  const auto customers = New<Customers>();
  EXPECT_EQ(ErrorNumberOf([&] { customers->Add({.Name = "Acme"}); }), errors::MasterOnly.number);
  customers->SetIsMaster(true);
  const auto job = customers->Add({.Name = "Job1", .Parent = "Acme:Site"});
  EXPECT_EQ(job->Sublevel(), 2);
  EXPECT_EQ(job->ObjectState(), foObjectStateNew);
  EXPECT_EQ(job->FullName(), "Acme:Site:Job1");
  EXPECT_EQ(job->CollectionKey().rfind("Pending", 0), 0u);
}

// A customer added holds the values it was given and no others: without a
// parent (left out, or empty) it holds no parent and no depth, and reads and
// writes them as one that was never given them; with a parent it holds both.
TEST_F(CustomerRecord, ACustomerAddedHoldsTheParentAndDepthOnlyWhenGivenAParent) {
  const auto customers = New<Customers>();
  customers->SetIsMaster(true);
  const auto heldElements = [](const Customer& customer) {
    std::vector<std::string_view> held;
    for (const ValueStore::Entry& entry : customer.ValuesHeld()) held.push_back(entry.Field().element);
    return held;
  };
  const auto made = New<Customer>();
  made->SetName("Plain");
  for (const std::optional<std::string>& parent : {std::optional<std::string>(), std::optional<std::string>("")}) {
    const auto added = customers->Add({.Name = "Plain", .Parent = parent});
    EXPECT_EQ(heldElements(*added), std::vector<std::string_view>{"Name"});
    EXPECT_EQ(added->Parent(), "");
    EXPECT_EQ(added->Sublevel(), 0);
    EXPECT_EQ(added->FullName(), "Plain");
    EXPECT_EQ(AddBody(*added), AddBody(*made));
  }
  const auto job = customers->Add({.Name = "Job1", .Parent = "Acme"});
  EXPECT_EQ(heldElements(*job), (std::vector<std::string_view>{"Name", "ParentRef", "Sublevel"}));
  EXPECT_NE(AddBody(*job).find("<ParentRef><FullName>Acme</FullName></ParentRef>"), std::string::npos)
      << AddBody(*job);
}

}  // namespace
}  // namespace pellamor
