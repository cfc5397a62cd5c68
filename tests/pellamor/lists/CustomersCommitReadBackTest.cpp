// What a commit of new customers takes back from the product's answer: the
// identifiers, edit sequence, times and balances the product gives, a value
// the product stored otherwise than it was sent, a value the answer leaves
// out, and a new name that another member holds already.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "pellamor/base/Address.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/SessionState.h"
#include "pellamor/core/xmlBldr.h"
#include "pellamor/lists/Customer.h"
#include "pellamor/lists/Customers.h"
#include "tests/pellamor/core/CoreTestSupport.h"
#include "tests/pellamor/lists/CustomersChangedLog.h"
#include "tests/platform/system/SystemTestSupport.h"
#include "tests/support/ComErrors.h"

namespace pellamor {
namespace {

using automation::Currency;
using automation::New;
using automation::Ref;
using automation::Variant;
using test_support::ScriptedProcessor;
using testing::HasSubstr;
using testing::Not;

// The product's answer to the add of requestID: stored, with a Ret of the
// given children.
std::string StoredAs(const std::string& requestID, const std::string& retChildren) {
  return test_support::ProductAnswer{.message = "CustomerAddRs",
                              .ret = "<CustomerRet>" + retChildren + "</CustomerRet>",
                              .requestID = requestID}
             .Element() +
         "\r\n";
}

// What the product assigns a customer it stores.
std::string Assigned(const std::string& listID, const std::string& editSequence) {
  return "<ListID>" + listID + "</ListID><TimeCreated>2024-01-09T08:00:00</TimeCreated><TimeModified>"
         "2024-01-09T08:30:00</TimeModified><EditSequence>" + editSequence + "</EditSequence>";
}

class CustomersReadBack : public test_support::SessionTest {
protected:
  void SetUp() override {
    SetVersion("3.0", "3");
    customers_->SetIsMaster(true);
  }

  Ref<Customer> AddNew(const std::string& name, const std::string& phone) {
    const Ref<Customer> customer = customers_->Add({.Name = name});
    customer->SetProperty("Phone", Variant(phone));
    customer->SetProperty("Email", Variant(name + "@example.com"));
    return customer;
  }

  // The modify body the customer writes once the client changes its contact.
  static std::string ModifyAfterAChange(Customer& customer) {
    customer.SetProperty("Contact", Variant("Someone"));
    const Ref<xmlBldr> builder = New<xmlBldr>();
    builder->NewClear();
    customer.XMLModify(builder);
    return builder->GetXML();
  }

  Ref<ScriptedProcessor> processor_ = ScriptedProcessor::InstallInSession();
  Ref<Customers> customers_ = New<Customers>();
};

// Each customer takes what the product assigned and computed, and the
// product's value where it stored another than the one sent, in whatever
// order the answer gives them; a value that the answer leaves out stays as
// it was sent. Its next modify writes the
// product's values under the product's edit sequence.
TEST_F(CustomersReadBack, AStoredCustomerTakesWhatTheProductGaveAndKeepsWhatItLeftOut) {
  const struct {
    const char* name;
    const char* phoneSent;
    std::string ret;  // after the identity
    const char* phone;
    const char* balance;
    const char* totalBalance;
  } cases[] = {
      {"Acme", "555-0100",
       "<Name>Acme</Name><FullName>Acme</FullName><Phone>555-0100</Phone><Email>Acme@example.com</Email>"
       "<Balance>12.50</Balance><TotalBalance>20.00</TotalBalance>",
       "555-0100", "12.50", "20"},
      {"Bolt", "555 0200",
       "<Name>Bolt</Name><FullName>Bolt</FullName><Phone>(555) 0200</Phone><Balance>0.00</Balance>"
       "<TotalBalance>0.00</TotalBalance>",
       "(555) 0200", "0", "0"},
      // The answer's elements in an order of the product's own.
      {"Cole", "555-0300",
       "<Email>Cole@example.com</Email><TotalBalance>1.00</TotalBalance><Phone>555 0300</Phone>"
       "<FullName>Cole</FullName><Balance>1.00</Balance><Name>Cole</Name>",
       "555 0300", "1", "1"},
  };
  std::vector<Ref<Customer>> added;
  std::string answers;
  int32_t requestID = 1;
  for (const auto& c : cases) {
    added.push_back(AddNew(c.name, c.phoneSent));
    const std::string id = std::to_string(requestID++);
    answers += StoredAs(id, Assigned("80-" + id, "170000000" + id) + c.ret);
  }
  processor_->Answer(test_support::ResponseOf(answers));
  EXPECT_EQ(customers_->Commit(), 0);

  for (size_t at = 0; at < added.size(); ++at) {
    const auto& c = cases[at];
    Customer& customer = *added[at];
    const std::string id = std::to_string(at + 1);
    EXPECT_EQ(customer.ObjectState(), foObjectStateClean) << c.name;
    EXPECT_EQ(customer.ListID(), "80-" + id) << c.name;
    EXPECT_EQ(customer.EditSequence(), "170000000" + id) << c.name;
    // 2024-01-09 is day 45300 of the Automation dates; 08:30 is 30600 seconds into it.
    EXPECT_NEAR(customer.TimeModified().Serial(), 45300 + 30600.0 / 86400, 1e-9) << c.name;
    EXPECT_EQ(customer.Property("Phone").AsString(), c.phone) << c.name;
    EXPECT_EQ(customer.Property("Email").AsString(), std::string(c.name) + "@example.com") << c.name;
    EXPECT_EQ(customer.Balance(), Currency::Parse(c.balance)) << c.name;
    EXPECT_EQ(customer.TotalBalance(), Currency::Parse(c.totalBalance)) << c.name;
    EXPECT_EQ(customers_->Item(Variant(c.name)).get(), &customer) << c.name;
    const std::string modify = ModifyAfterAChange(customer);
    EXPECT_THAT(modify, HasSubstr("<ListID>80-" + id + "</ListID><EditSequence>170000000" + id + "</EditSequence>"))
        << c.name;
    EXPECT_THAT(modify, HasSubstr(std::string("<Phone>") + c.phone + "</Phone>")) << c.name;
  }
}

// A stored customer's billing address is what the product's answer gives:
// the product's value where it stored another than the one sent (a longer
// one, or none), the sent one where it echoed it. The address is Clean: the next modify leaves it
// out until the client changes it, and then writes the product's values.
TEST_F(CustomersReadBack, AStoredCustomersAddressIsWhatTheProductGave) {
  const std::string sentAddress =
      "<BillAddress><Addr1>1 Main Street</Addr1><Addr2></Addr2><Addr3></Addr3><Addr4></Addr4><City>springfield"
      "</City><State>IL</State><PostalCode>62701</PostalCode><Country></Country></BillAddress>";
  const struct {
    const char* what;
    std::string answered;  // the address the Ret holds
    const char* line1;
    const char* city;
    const char* postalCode;
  } cases[] = {
      {"echoed", sentAddress, "1 Main Street", "springfield", "62701"},
      {"changed on store",
       "<BillAddress><Addr1>1 Main Street</Addr1><City>Springfield</City><State>IL</State>"
       "<PostalCode>62701-0001</PostalCode></BillAddress>",
       "1 Main Street", "Springfield", "62701-0001"},
      {"lengthened and emptied on store",
       "<BillAddress><Addr1>1 Main Street, Building Seven</Addr1><City/><State>IL</State>"
       "<PostalCode>62701</PostalCode></BillAddress>",
       "1 Main Street, Building Seven", "", "62701"},
  };
  for (const auto& c : cases) {
    customers_ = New<Customers>();
    customers_->SetIsMaster(true);
    const Ref<Customer> customer = AddNew("Acme", "555-0100");
    const Ref<Address> billTo = customer->BillTo();
    billTo->SetLine1("1 Main Street");
    billTo->SetCity("springfield");
    billTo->SetState("IL");
    billTo->SetPostalCode("62701");
    processor_->Answer(test_support::ResponseOf(
        StoredAs("1", Assigned("80-1", "1700000001") + "<Name>Acme</Name>" + c.answered)));
    EXPECT_EQ(customers_->Commit(), 0) << c.what;
    EXPECT_THAT(processor_->Calls().back().request, HasSubstr(sentAddress)) << c.what;

    EXPECT_EQ(billTo->ObjectState(), foObjectStateClean) << c.what;
    EXPECT_EQ(customer->BillTo().get(), billTo.get()) << c.what;
    EXPECT_EQ(billTo->Line1(), c.line1) << c.what;
    EXPECT_EQ(billTo->City(), c.city) << c.what;
    EXPECT_EQ(billTo->State(), "IL") << c.what;
    EXPECT_EQ(billTo->PostalCode(), c.postalCode) << c.what;
    const std::string modify = ModifyAfterAChange(*customer);
    EXPECT_THAT(modify, HasSubstr("<ListID>80-1</ListID><EditSequence>1700000001</EditSequence>")) << c.what;
    EXPECT_THAT(modify, Not(HasSubstr("<BillAddress>"))) << c.what;
    billTo->SetLine2("Suite 2");
    EXPECT_THAT(ModifyAfterAChange(*customer),
                HasSubstr(std::string("<BillAddress><Addr1>") + c.line1 +
                          "</Addr1><Addr2>Suite 2</Addr2><Addr3></Addr3><Addr4></Addr4><City>" + c.city + "</City><State>IL</State><PostalCode>" + c.postalCode +
                          "</PostalCode><Country></Country></BillAddress>"))
        << c.what;
  }
}

// A stored customer's billing address that no client holds any more is let
// go where the answer gave every text it holds, and read again from the
// answer's row when it is next asked for: the address, the customer's save
// file and the bodies it writes next are those of a customer whose client
// held the address through the commit. The empty elements the answer echoes
// read as the empty texts they were sent as; a text the answer left out, and
// the client's own UserData, stay as the client set them.
TEST_F(CustomersReadBack, AnAddressNoClientHoldsReadsAfterTheCommitAsOneHeld) {
  const std::string echoedShipTo =
      "<ShipAddress><Addr1/><Addr2/><Addr3/><Addr4/><City/><State/><PostalCode/><Country/></ShipAddress>";
  const struct {
    const char* what;
    std::string answered;  // the addresses the Ret holds
    const char* line2;     // as the client set it
    bool userData;         // whether the client gave the address its own value
  } cases[] = {
      {"echoed",
       "<BillAddress><Addr1>1 Main Street</Addr1><Addr2></Addr2><Addr3></Addr3><Addr4></Addr4><City>springfield"
       "</City><State>IL</State><PostalCode>62701</PostalCode><Country></Country></BillAddress>" +
           echoedShipTo,
       "", false},
      {"echoed, the address holding UserData",
       "<BillAddress><Addr1>1 Main Street</Addr1><Addr2/><Addr3/><Addr4/><City>springfield</City><State>IL</State>"
       "<PostalCode>62701</PostalCode><Country/></BillAddress>",
       "", true},
      {"a line the answer left out",
       "<BillAddress><Addr1>1 Main Street</Addr1><City>springfield</City><State>IL</State>"
       "<PostalCode>62701</PostalCode></BillAddress>" +
           echoedShipTo,
       "Suite 1", false},
      {"changed on store",
       "<BillAddress><Addr1>1 Main Street</Addr1><City>Springfield</City><State>IL</State>"
       "<PostalCode>62701-0001</PostalCode></BillAddress>",
       "", false},
      {"the state under the edition's other word",
       "<BillAddress><Addr1>1 Main Street</Addr1><Addr2>Suite 1</Addr2><Addr3/><Addr4/><City>springfield</City>"
       "<Province>ON</Province><PostalCode>62701</PostalCode><Country>Canada</Country></BillAddress>",
       "Suite 1", false},
  };
  winsys::test_support::TemporaryFolder folder;
  const std::string file = (folder.Path() / "customers.xml").string();
  struct Observed {
    std::vector<std::string> addresses;
    std::string saved, modify, modifyOfTheAddress;
  };
  for (const auto& c : cases) {
    const auto commitAndObserve = [&](bool clientHoldsTheAddress) {
      customers_ = New<Customers>();
      customers_->SetIsMaster(true);
      const Ref<Customer> customer = AddNew("Acme", "555-0100");
      Ref<Address> billTo = customer->BillTo();
      billTo->SetLine1("1 Main Street");
      billTo->SetLine2(c.line2);
      billTo->SetCity("springfield");
      billTo->SetState("IL");
      billTo->SetPostalCode("62701");
      if (c.userData) billTo->SetUserData(Variant("the client's"));
      if (!clientHoldsTheAddress) billTo = nullptr;
      processor_->Answer(test_support::ResponseOf(
          StoredAs("1", Assigned("80-1", "1700000001") + "<Name>Acme</Name>" + c.answered)));
      EXPECT_EQ(customers_->Commit(), 0) << c.what;

      Observed observed;
      EXPECT_EQ(customers_->SaveToXml(file), 0) << c.what;
      std::ifstream saved(file, std::ios::binary);
      observed.saved.assign(std::istreambuf_iterator<char>(saved), std::istreambuf_iterator<char>());
      for (const Ref<Address>& address : {customer->BillTo(), customer->ShipTo()})
        observed.addresses.insert(
            observed.addresses.end(),
            {address->Line1(), address->Line2(), address->Line3(), address->Line4(), address->City(),
             address->State(), address->PostalCode(), address->Country(), address->UserData().ToString(),
             std::to_string(address->ObjectState()), std::to_string(address->IsEmpty())});
      observed.addresses.push_back(std::to_string(customer->ObjectState()));
      observed.modify = ModifyAfterAChange(*customer);
      customer->BillTo()->SetLine3("Floor 3");
      observed.modifyOfTheAddress = ModifyAfterAChange(*customer);
      return observed;
    };
    const Observed held = commitAndObserve(true);
    const Observed letGo = commitAndObserve(false);
    EXPECT_EQ(letGo.addresses, held.addresses) << c.what;
    EXPECT_EQ(letGo.saved, held.saved) << c.what;
    EXPECT_EQ(letGo.modify, held.modify) << c.what;
    EXPECT_EQ(letGo.modifyOfTheAddress, held.modifyOfTheAddress) << c.what;
    EXPECT_EQ(held.addresses[1], c.line2) << c.what;
    EXPECT_EQ(held.addresses[8], c.userData ? "the client's" : "") << c.what;
    EXPECT_THAT(held.modifyOfTheAddress, HasSubstr("<Addr3>Floor 3</Addr3>")) << c.what;
  }
}

// A new customer whose answer names it as another member is named is
// refused its key: the commit raises the duplicate, the member that held
// the name keeps it, and the customer, stored by the product, has left the
// collection.
TEST_F(CustomersReadBack, ANewNameAnotherMemberHoldsRaisesAndTheHolderKeepsIt) {
  const Ref<Customer> holder = AddNew("Bolt", "555-0200");
  processor_->Answer(test_support::ResponseOf(
      StoredAs("1", Assigned("80-1", "1700000001") + "<Name>Bolt</Name><FullName>Bolt</FullName>")));
  EXPECT_EQ(customers_->Commit(), 0);

  const Ref<Customer> renamed = AddNew("Acme", "555-0100");
  const Ref<Customer> other = AddNew("Cole", "555-0300");
  processor_->Answer(test_support::ResponseOf(
      StoredAs("2", Assigned("80-2", "1700000002") + "<Name>BOLT</Name><FullName>BOLT</FullName>") +
      StoredAs("3", Assigned("80-3", "1700000003") + "<Name>Cole</Name><FullName>Cole</FullName>")));
  EXPECT_EQ(test_support::ErrorNumberOf([&] { customers_->Commit(); }), errors::CustomerJobDuplicated.number);

  EXPECT_EQ(customers_->Count(), 2);
  EXPECT_EQ(customers_->Item(Variant("bolt")).get(), holder.get());
  EXPECT_EQ(customers_->Item(Variant(2)).get(), other.get());
  EXPECT_EQ(renamed->ObjectState(), foObjectStateClean);
  EXPECT_EQ(renamed->ListID(), "80-2");
}

// The customers a commit stored go to the sinks connected while it commits,
// each under the name the product gave it; a commit with no sink connected
// stores its customers all the same, and a sink connected after it hears
// only the commits that follow.
TEST_F(CustomersReadBack, CustomersChangedGoesToTheSinksConnectedAtTheCommit) {
  test_support::CustomersChangedLog first;
  test_support::CustomersChangedLog later;
  const struct {
    const char* sent;
    const char* stored;
    test_support::CustomersChangedLog* sink;  // connected for this commit alone; none for null
  } commits[] = {{"Acme", "ACME", &first}, {"Bolt", "Bolt", nullptr}, {"Cole", "Cole Bros", &later}};
  int32_t requestID = 1;
  for (const auto& c : commits) {
    const Ref<Customer> customer = AddNew(c.sent, "555-0100");
    const std::string id = std::to_string(requestID++);
    processor_->Answer(test_support::ResponseOf(StoredAs(
        id, Assigned("80-" + id, "170000000" + id) + "<Name>" + c.stored + "</Name><FullName>" + c.stored +
                 "</FullName>")));
    const auto cookie = c.sink ? std::optional(customers_->Events().Connect(*c.sink)) : std::nullopt;
    EXPECT_EQ(customers_->Commit(), 0) << c.sent;
    if (cookie) customers_->Events().Disconnect(*cookie);
    EXPECT_EQ(customer->ListID(), "80-" + id) << c.sent;
    EXPECT_EQ(customers_->Item(Variant(c.stored)).get(), customer.get()) << c.sent;
  }
  EXPECT_THAT(first.raised, testing::ElementsAre(testing::ElementsAre("ACME")));
  EXPECT_THAT(later.raised, testing::ElementsAre(testing::ElementsAre("Cole Bros")));
}

}  // namespace
}  // namespace pellamor
