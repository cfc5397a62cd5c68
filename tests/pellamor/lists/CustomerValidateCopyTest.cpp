// The customer's validation rules as a table, and copies: Copy and Clone
// take the card from the source's own card at every fwXML version.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pellamor/base/Address.h"
#include "pellamor/base/RecordTable.h"
#include "pellamor/base/RecordValues.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/SessionState.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/lists/CreditCard.h"
#include "pellamor/lists/Customer.h"
#include "pellamor/lists/Customers.h"
#include "platform/automation/Dispatch.h"
#include "tests/pellamor/base/CompanyTestSupport.h"
#include "tests/pellamor/core/CoreTestSupport.h"

namespace pellamor {
namespace {

using automation::New;
using automation::Ref;
using automation::Variant;

class CustomerRules : public test_support::SessionTest {
protected:
  void SetUp() override { SetVersion("3.0", "3"); }

  // The elements of the values the customer's store holds, in slot order.
  static std::vector<std::string> HeldFields(const Customer& customer) {
    std::vector<std::string> fields;
    for (const ValueStore::Entry& entry : customer.ValuesHeld()) fields.emplace_back(entry.Field().element);
    return fields;
  }

  // The name has no public setter: the library's own stands in for it.
  static void SetText(Customer& customer, std::string_view property, size_t length) {
    if (property == "Name") return customer.SetName(std::string(length, 'x'));
    automation::PutProperty(customer, property, Variant(std::string(length, 'x')));
  }
};

// One field at a time one character past its longest, on a New record with a
// valid name: exactly one entry, with the field's label.
TEST_F(CustomerRules, EachLengthRuleAddsOneEntryOnePastItsLongest) {
  constexpr const char* kNameLength = "Customer/Company name cannot exceed 41 characters";
  constexpr const char* kPersonName = "First/Last name cannot exceed 25 characters";
  constexpr const char* kPhoneLength = "Phone/Fax numbers cannot exceed 21 characters";
  const struct {
    const char* property;
    size_t longest;
    const char* label;
    uint32_t number;
    const char* description;
  } rules[] = {
      {"Name", 41, "Name", 0x800405DC, kNameLength},
      {"CompanyName", 41, "Company Name", 0x800405DC, kNameLength},
      {"Salutation", 15, "Salutation", 0x800405DD, "Salutation cannot exceed 15 characters"},
      {"FirstName", 25, "First Name", 0x800405DE, kPersonName},
      {"MiddleName", 5, "Middle Name", 0x800405DF, "Middle name cannot exceed 5 characters"},
      {"LastName", 25, "Last Name", 0x800405DE, kPersonName},
      {"Phone", 21, "Phone", 0x800405E0, kPhoneLength},
      {"AltPhone", 21, "Alt Phone", 0x800405E0, kPhoneLength},
      {"Email", 99, "Email", 0x800405E1, "Email cannot exceed 99 characters"},
      {"Contact", 41, "Contact", 0x800405DC, kNameLength},
      {"AltContact", 41, "Alt Contact", 0x800405DC, kNameLength},
      {"ResaleNumber", 15, "Resale Number", 0x800405E2, "Resale number cannot exceed 15 characters"},
      {"AccountNumber", 99, "Account Number", 0x800405E3, "Account number cannot exceed 99 characters"},
      {"JobDescription", 99, "Job Description", 0x800405E4, "Job description cannot exceed 99 characters"},
      {"Notes", 4095, "Notes", 0x800406A7, "Notes cannot exceed 4095 characters"},
      {"Fax", 21, "Fax", 0x800405E0, kPhoneLength},
  };
  for (const auto& rule : rules) {
    const auto atLimit = New<Customer>();
    atLimit->SetName("Harbour Works");
    SetText(*atLimit, rule.property, rule.longest);
    EXPECT_TRUE(atLimit->Validate()) << rule.property;
    EXPECT_EQ(atLimit->Errors()->Count(), 0) << rule.property;

    const auto over = New<Customer>();
    over->SetName("Harbour Works");
    SetText(*over, rule.property, rule.longest + 1);
    EXPECT_FALSE(over->Validate()) << rule.property;
    ASSERT_EQ(over->Errors()->Count(), 1) << rule.property;
    const Ref<pmError> entry = over->Errors()->Item(Variant(1));
    EXPECT_EQ(static_cast<uint32_t>(entry->Number()), rule.number) << rule.property;
    EXPECT_EQ(entry->Field(), rule.label) << rule.property;
    EXPECT_EQ(entry->Description(), rule.description) << rule.property;
  }
}

// A customer that passed passes again while nothing changes, and a text or
// an address changed after a pass is checked again, whichever setter changed
// it: one too long fails, and so does a name emptied.
TEST_F(CustomerRules, ATextOrAnAddressChangedAfterAPassIsCheckedAgain) {
  const struct {
    const char* change;
    void (*apply)(Customer& customer);
    int32_t number;
    const char* field;
  } cases[] = {
      {"a stored text too long", [](Customer& customer) { SetText(customer, "Email", 100); },
       errors::EmailTooLong.number, "Email"},
      {"a name too long", [](Customer& customer) { SetText(customer, "Name", 42); },
       errors::CustomerNameTooLong.number, "Name"},
      {"a name emptied", [](Customer& customer) { customer.SetName(""); }, errors::NameCannotBeNull.number, "Name"},
      {"a bill-to line too long", [](Customer& customer) { customer.BillTo()->SetLine1(std::string(42, 'a')); },
       errors::AddressLineTooLong.number, "Line1"},
      {"a ship-to city copied too long",
       [](Customer& customer) {
         const auto source = New<Address>();
         source->SetCity(std::string(32, 'c'));
         source->CopyAddress(customer.ShipTo());
       },
       errors::AddressCityTooLong.number, "City"},
  };
  for (const auto& test : cases) {
    const auto customer = New<Customer>();
    customer->SetName("Harbour Works");
    SetText(*customer, "Email", 99);
    customer->BillTo()->SetLine1("1 Quay Street");
    customer->ShipTo()->SetCity("Portmere");
    EXPECT_TRUE(customer->Validate()) << test.change;
    EXPECT_TRUE(customer->Validate()) << test.change;
    test.apply(*customer);
    EXPECT_FALSE(customer->Validate()) << test.change;
    ASSERT_EQ(customer->Errors()->Count(), 1) << test.change;
    EXPECT_EQ(customer->Errors()->Item(Variant(1))->Number(), test.number) << test.change;
    EXPECT_EQ(customer->Errors()->Item(Variant(1))->Field(), test.field) << test.change;
    // A failure is checked anew each time: it stays until the text changes.
    EXPECT_FALSE(customer->Validate()) << test.change;
    SetText(*customer, "Name", 5);
    SetText(*customer, "Email", 5);
    customer->BillTo()->SetLine1("1 Quay Street");
    customer->ShipTo()->SetCity("Portmere");
    EXPECT_TRUE(customer->Validate()) << test.change;
  }
}

// The parent rule looks the parent up at every validation while one is
// named, for what the company holds may change between two; a customer that
// names none passes without a look until one is named.
class CustomerParentRule : public test_support::CompanySessionTest {
protected:
  void SetUp() override {
    CompanySessionTest::SetUp();
    customers->SetIsMaster(true);
    company->Lists()->AddObject(customers, "Customer");
  }

  void AnswerCustomerQuery(const std::string& code, const std::string& rets = "") {
    processor->Answer(test_support::ResponseOf(test_support::Message("CustomerQueryRs", code, rets)));
  }

  Ref<Customers> customers = New<Customers>();
};

TEST_F(CustomerParentRule, LooksTheParentUpAtEveryValidationOnceOneIsNamed) {
  const auto customer = New<Customer>();
  customer->SetName("Quay Works");
  EXPECT_TRUE(customer->Validate());
  EXPECT_TRUE(customer->Validate());
  EXPECT_TRUE(processor->Calls().empty());

  customer->SetParent("Harbour Group");
  AnswerCustomerQuery("1");
  EXPECT_FALSE(customer->Validate());
  ASSERT_EQ(customer->Errors()->Count(), 1);
  EXPECT_EQ(customer->Errors()->Item(Variant(1))->Number(), errors::InvalidParent.number);
  EXPECT_EQ(customer->Errors()->Item(Variant(1))->Field(), "Parent");

  // Nothing of the customer changed, but the company now knows its parent.
  AnswerCustomerQuery("0", "<CustomerRet><ListID>10-1</ListID><EditSequence>1</EditSequence>"
                           "<Name>Harbour Group</Name></CustomerRet>");
  EXPECT_TRUE(customer->Validate());
  EXPECT_EQ(processor->Calls().size(), 2u);
}

TEST_F(CustomerRules, EntriesComeInTheRulesOrderAndAnEmptyNameOnlyOnce) {
  const auto customer = New<Customer>();
  SetText(*customer, "Fax", 22);
  SetText(*customer, "FirstName", 30);
  EXPECT_FALSE(customer->Validate());
  ASSERT_EQ(customer->Errors()->Count(), 3);
  EXPECT_EQ(customer->Errors()->Item(Variant(1))->Number(), errors::NameCannotBeNull.number);
  EXPECT_EQ(customer->Errors()->Item(Variant(2))->Field(), "First Name");
  EXPECT_EQ(customer->Errors()->Item(Variant(3))->Field(), "Fax");
  // A second run starts from an empty list.
  EXPECT_FALSE(customer->Validate());
  EXPECT_EQ(customer->Errors()->Count(), 3);
}

TEST_F(CustomerRules, AnAddressLineTooLongIsReportedWithItsAddressLabel) {
  const auto customer = New<Customer>();
  customer->SetName("Harbour Works");
  customer->BillTo()->SetLine1(std::string(42, 'a'));
  EXPECT_FALSE(customer->Validate());
  ASSERT_EQ(customer->Errors()->Count(), 1);
  EXPECT_EQ(customer->Errors()->Item(Variant(1))->Description(), "Bill To Address lines cannot exceed 41 characters.");
}

// Clean records are not checked; a setter that makes them Dirty brings the
// rules back.
TEST_F(CustomerRules, ACleanRecordPassesUntilASetterMakesItDirty) {
  const auto customer = New<Customer>();
  customer->SetName(std::string(60, 'n'));
  customer->SetObjectState(foObjectStateClean);
  EXPECT_TRUE(customer->Validate());
  EXPECT_EQ(customer->Errors()->Count(), 0);
  customer->SetProperty("Phone", "555");
  EXPECT_FALSE(customer->Validate());
  ASSERT_EQ(customer->Errors()->Count(), 1);
  EXPECT_EQ(customer->Errors()->Item(Variant(1))->Number(), errors::CustomerNameTooLong.number);
}

// Validation reads each value where it stands, the store's or else the
// row's, and keeps none: a customer's store is as it was before, whether it
// passed or not, and a field that nothing gave a value counts as empty.
TEST_F(CustomerRules, ValidationLeavesTheStoreAsItFoundIt) {
  const auto unnamed = New<Customer>();
  const auto tooLong = New<Customer>();
  tooLong->SetName("Harbour Works");
  SetText(*tooLong, "FirstName", 26);
  const auto read = New<Customer>();
  read->ParseRet(RowRef::OfRetText("<CustomerRet><ListID>10-1</ListID><Name>Harbour Works</Name><Phone>" +
                                   std::string(22, '5') + "</Phone></CustomerRet>"));
  read->SetProperty("Fax", "555-0101");
  const auto valid = New<Customer>();
  valid->SetName("Harbour Works");
  const struct {
    Ref<Customer> customer;
    std::vector<std::string> failed;  // the fields of its entries
  } cases[] = {
      {unnamed, {"Name"}},
      {tooLong, {"First Name"}},
      {read, {"Phone"}},
      {valid, {}},
  };
  for (const auto& c : cases) {
    const std::vector<std::string> held = HeldFields(*c.customer);
    EXPECT_EQ(c.customer->Validate(), c.failed.empty());
    std::vector<std::string> failed;
    for (int32_t at = 1; at <= c.customer->Errors()->Count(); ++at)
      failed.push_back(c.customer->Errors()->Item(Variant(at))->Field());
    EXPECT_EQ(failed, c.failed);
    EXPECT_EQ(HeldFields(*c.customer), held);
  }
  EXPECT_TRUE(HeldFields(*unnamed).empty());
}

class CustomerCopies : public CustomerRules {
protected:
  // A loaded customer with a card, made at fwXML 3.0.
  static Ref<Customer> LoadedWithCard() {
    const auto source = New<Customer>();
    source->SetName("Harbour Works");
    source->SetProperty("Phone", "555-0100");
    source->BillTo()->SetCity("Portmere");
    source->SetProperty("Terms", "Net 30");
    const Ref<CreditCard> card = source->CreditCard();
    card->SetCardNumber("4111");
    card->SetExpirationMonth(7);
    card->SetExpirationYear(2027);
    card->SetNameOnCard("A Quill");
    card->SetAddress("1 Quay Street");
    card->SetPostalCode("97209");
    source->SetObjectState(foObjectStateClean);
    source->BillTo()->SetObjectState(foObjectStateClean);
    card->SetObjectState(foObjectStateClean);
    return source;
  }

  static void ExpectSameCard(const Customer& copy) {
    const Ref<CreditCard> card = copy.CreditCard();
    EXPECT_EQ(card->CardNumber(), "4111");
    EXPECT_EQ(card->ExpirationMonth(), 7);
    EXPECT_EQ(card->ExpirationYear(), 2027);
    EXPECT_EQ(card->NameOnCard(), "A Quill");
    EXPECT_EQ(card->Address(), "1 Quay Street");
    EXPECT_EQ(card->PostalCode(), "97209");
  }
};

TEST_F(CustomerCopies, CloneTakesTheCardFromTheSourceAtEveryVersion) {
  const Ref<Customer> source = LoadedWithCard();
  for (const auto& [version, number] : {std::pair{"1.1", "1.1"}, {"2.0", "2"}, {"3.0", "3"}}) {
    SetVersion(version, number);
    Ref<Customer> clone;
    EXPECT_NO_THROW(clone = source->Clone()) << version;
    ASSERT_TRUE(clone) << version;
    SetVersion("3.0", "3");
    ExpectSameCard(*clone);
    EXPECT_EQ(clone->CreditCard()->ObjectState(), foObjectStateNew) << version;
    EXPECT_EQ(clone->ObjectState(), foObjectStateClean) << version;
    EXPECT_EQ(clone->ListID(), "") << version;
    EXPECT_EQ(clone->CollectionKey(), "Harbour Works") << version;
    EXPECT_EQ(clone->Phone(), "555-0100") << version;
    EXPECT_EQ(clone->BillTo()->City(), "Portmere") << version;
    EXPECT_EQ(clone->BillTo()->ObjectState(), foObjectStateNew) << version;
    EXPECT_EQ(clone->Property("Terms").ToString(), "Net 30") << version;
  }
}

// Onto a loaded record below fwXML 3.0: every field including the card, the
// card and the addresses Dirty, the state the source's.
TEST_F(CustomerCopies, CopyOntoALoadedRecordBelowFwXML3TakesEveryFieldAndTheCard) {
  const Ref<Customer> source = LoadedWithCard();
  const auto target = New<Customer>();
  target->SetName("Old Name");
  target->SetObjectState(foObjectStateClean);
  target->BillTo()->SetObjectState(foObjectStateClean);
  target->ShipTo()->SetObjectState(foObjectStateClean);
  target->CreditCard()->SetObjectState(foObjectStateClean);

  SetVersion("2.0", "2");
  EXPECT_NO_THROW(target->Copy(source));
  SetVersion("3.0", "3");
  EXPECT_EQ(target->Name(), "Harbour Works");
  EXPECT_EQ(target->Phone(), "555-0100");
  ExpectSameCard(*target);
  EXPECT_EQ(target->CreditCard()->ObjectState(), foObjectStateDirty);
  EXPECT_EQ(target->BillTo()->ObjectState(), foObjectStateDirty);
  EXPECT_EQ(target->StoredState(), foObjectStateClean);
}

}  // namespace
}  // namespace pellamor
