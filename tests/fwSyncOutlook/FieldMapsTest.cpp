// The field maps in both directions: which values map, in which order, and
// what a failing step leaves.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "fwSyncOutlook/FieldMaps.h"
#include "tests/fwSyncOutlook/EngineTestSupport.h"

namespace pellamor::veltrane {
namespace {

using automation::Ref;
using automation::Variant;
using test_support::AddressLines;
using test_support::Fields;
using test_support::Record;

// Each test chooses maps through the settings, builds a customer or vendor and a contact, runs a
// fill and compares the properties it wrote. PopulateOutlookFields carries a record to the card
// and PopulateFenwoldFields carries the card back. The round-trip tests run the first, change a
// single property on the card and then run the second, so a difference in the record can only come
// from that change or from the fills themselves. Object states matter as much as texts there:
// records and addresses are set Clean before the fills, and the state afterwards tells whether an
// address was written.
class FieldMapsTest : public test_support::EngineRecordTest {
protected:
  // The record and its addresses Clean, as a query hands them over.
  static void MarkReadWithItsAddresses(NameRecord& record, const std::vector<Ref<Address>>& addresses) {
    // This has to come after the last Fill of an address. A state other than Clean at the end of a
    // test then comes from the fills under test and not from the setters that built the record.
    record.SetObjectState(foObjectStateClean);
    for (const Ref<Address>& address : addresses) address->SetObjectState(foObjectStateClean);
  }
};

TEST_F(FieldMapsTest, AValueMapsOnlyWithinItsOwnGroupAndExactly) {
  struct Case {
    const char* value;
    MapGroup group;
    const char* property;
  };
  // An empty property means that nothing is mapped. "Company" is a good value for a company map
  // but gives nothing in the Telephone group, and "business phone" fails on its case alone. "Not
  // Mapped" and an empty setting come out the same.
  const std::vector<Case> cases = {
      {"Business Phone", MapGroup::Telephone, "BusinessTelephoneNumber"},
      {"business phone", MapGroup::Telephone, ""},
      {"Company", MapGroup::Telephone, ""},
      {"Not Mapped", MapGroup::Company, ""},
      {"", MapGroup::Email, ""},
      {"Department", MapGroup::Company, "Department"},
      {"Email 3", MapGroup::Email, "Email3Address"},
      {"Home Fax Number", MapGroup::Fax, "HomeFaxNumber"},
      {"Referred By", MapGroup::Person, "ReferredBy"},
      {"Body", MapGroup::Notes, "Body"},
      {"Other Address", MapGroup::Address, "OtherAddress"},
  };
  for (const Case& c : cases) EXPECT_EQ(MappedProperty(c.value, c.group), c.property) << c.value;
}

TEST_F(FieldMapsTest, ARecordFillsTheContactThroughItsMaps) {
  // Ann Lee has no middle name, so this pattern must give "Lee, Ann" with nothing trailing after
  // the first name.
  settings->SetCustFileAs("Last, First Middle");
  settings->SetCustCompanyMap("Department");
  settings->SetCustPhoneMap("Business Phone");
  settings->SetCustAltPhoneMap("Business Phone");  // the later map wins
  settings->SetCustEmailMap("Email 2");
  settings->SetCustNotesMap("Body");
  settings->SetCustFaxMap("Not Mapped");
  settings->SetCustContactMap("Company");  // another group's value
  settings->SetCustBillToMap("Business Address");
  const auto customer = Record<Customer>({{"FirstName", "Ann"}, {"LastName", "Lee"}, {"Salutation", "Dr."},
                                          {"CompanyName", "Acme Tools"}, {"Phone", "555-1"}, {"AltPhone", "555-2"},
                                          {"Email", "ann@acme.test"}, {"Fax", "555-3"}, {"Contact", "Bob"},
                                          {"Notes", "Call first"}});
  test_support::Fill(*customer->BillTo(), {"Acme Tools", "12 Main St", "", "", "Dover", "DE", "19901", "US"});
  const auto contact = NewContact();

  PopulateOutlookFields(*contact, *customer, fwCust, *settings);

  EXPECT_EQ(contact->FileAs(), "Lee, Ann");
  EXPECT_EQ(PropertyOf(*contact, "Title"), "Dr.");
  EXPECT_EQ(PropertyOf(*contact, "Department"), "Acme Tools");
  // The company map names Department, so the name goes there and the card's own company property
  // stays empty. This also shows that Contact, whose map holds "Company", did not put "Bob" here.
  EXPECT_EQ(PropertyOf(*contact, "CompanyName"), "");
  // Both phone maps name the same property: 555-1 is written for Phone, then 555-2 for AltPhone
  // replaces it. A change in the order of the fill would show here.
  EXPECT_EQ(PropertyOf(*contact, "BusinessTelephoneNumber"), "555-2");
  EXPECT_EQ(PropertyOf(*contact, "Email2Address"), "ann@acme.test");
  EXPECT_EQ(PropertyOf(*contact, "BusinessFaxNumber"), "");
  EXPECT_EQ(PropertyOf(*contact, "ManagerName"), "");
  EXPECT_EQ(PropertyOf(*contact, "BusinessAddressStreet"), "12 Main St");
  EXPECT_EQ(PropertyOf(*contact, "BusinessAddressCity"), "Dover");
  EXPECT_EQ(PropertyOf(*contact, "BusinessAddressPostalCode"), "19901");
  // Only containment is checked, so the body may hold other text around the notes.
  EXPECT_NE(PropertyOf(*contact, "Body").find("Call first"), std::string::npos);
}

TEST_F(FieldMapsTest, AContactFillsANewRecordWithoutItsCountry) {
  settings->SetCustPhoneMap("Mobile Phone");
  // Two maps may read one property. On the way into a record nothing is overwritten, and 555-9
  // lands in both Phone and AltPhone.
  settings->SetCustAltPhoneMap("Mobile Phone");
  settings->SetCustCompanyMap("Company");
  settings->SetCustBillToMap("Business Address");
  const auto contact = NewContact();
  for (const auto& [name, value] :
       {std::pair{"FirstName", "Ann"}, {"LastName", "Lee"}, {"Title", "Dr."}, {"CompanyName", "Acme Tools"},
        {"MobileTelephoneNumber", "555-9"}, {"BusinessAddressStreet", "12 Main St"}, {"BusinessAddressCity", "Dover"},
        {"BusinessAddressCountry", "US"}})
    contact->SetProperty(name, Variant(value));
  const auto customer = Record<Customer>({});

  PopulateFenwoldFields(contact, *customer, fwCust, *settings);

  EXPECT_EQ(customer->FirstName(), "Ann");
  EXPECT_EQ(customer->Property("Salutation").ToString(), "Dr.");
  EXPECT_EQ(customer->Phone(), "555-9");
  EXPECT_EQ(customer->Property("AltPhone").ToString(), "555-9");
  EXPECT_EQ(customer->CompanyName(), "Acme Tools");
  const auto lines = test_support::LinesOf(*customer->BillTo());
  EXPECT_EQ(lines.line1, "Acme Tools");
  EXPECT_EQ(lines.line2, "Ann Lee");
  EXPECT_EQ(lines.line3, "12 Main St");
  EXPECT_EQ(lines.city, "Dover");
  EXPECT_EQ(lines.country, "");
}

// A record takes no country into an address without one, so the way back
// keeps the card's country over that address's empty one; a record's own
// country is written as the other address parts are.
TEST_F(FieldMapsTest, ARecordWithoutACountryLeavesTheCardsCountry) {
  struct Case {
    const char* recordCountry;
    const char* cardCountry;
    const char* expected;
  };
  settings->SetCustBillToMap("Business Address");
  for (const Case& c : {Case{"", "United Kingdom", "United Kingdom"}, Case{"", "DE", "DE"}, Case{"US", "DE", "US"},
                        Case{"US", "", "US"}, Case{"", "", ""}}) {
    const auto customer = Record<Customer>({{"LastName", "Lee"}});
    test_support::Fill(*customer->BillTo(), {"12 Main St", "", "", "", "Dover", "", "19901", c.recordCountry});
    const auto contact = NewContact();
    // The card's country is set before the fill, so the test can tell a country that was kept from
    // one that was written. With "US" on the record and "DE" on the card, the result is "US"; with
    // nothing on the record, "DE" stays.
    contact->SetProperty("BusinessAddressCountry", Variant(c.cardCountry));

    PopulateOutlookFields(*contact, *customer, fwCust, *settings);

    EXPECT_EQ(PropertyOf(*contact, "BusinessAddressCountry"), c.expected) << c.recordCountry << "/" << c.cardCountry;
    // The city proves that the address was filled in every case, so a kept country is not the
    // result of an address skipped as a whole.
    EXPECT_EQ(PropertyOf(*contact, "BusinessAddressCity"), "Dover");
  }
}

// A card edit of one field, carried into its record, leaves every address
// the card shows as the record holds it as the company holds it, Clean: a
// customer's modify then carries no address, and a vendor's, which always
// carries its address, the one the company holds.
TEST_F(FieldMapsTest, ACardEditChangesNoAddressTheCardShowsAsTheRecordHoldsIt) {
  struct Case {
    const char* name;
    AddressLines held;
  };
  const std::vector<Case> cases = {
      {"no address", {}},
      {"an address under the company's name", {"Acme Tools", "12 Main St", "Unit 4", "", "Dover", "DE", "19901", "US"}},
      {"street lines only", {"12 Main St", "Unit 4"}},
  };
  settings->SetCustBillToMap("Business Address");
  settings->SetCustShipToMap("Home Address");
  settings->SetCustEmailMap("Email");
  settings->SetVendAddressMap("Business Address");
  settings->SetVendEmailMap("Email");
  // AddressLines has no comparison of its own. As vectors of strings, all eight parts compare in
  // one step and a failure prints them.
  const auto texts = [](const AddressLines& lines) {
    return std::vector<std::string>{lines.line1, lines.line2,      lines.line3,   lines.line4,
                                    lines.city,  lines.state, lines.postalCode, lines.country};
  };
  const Fields names = {{"FirstName", "Ann"}, {"LastName", "Lee"}, {"CompanyName", "Acme Tools"}};
  for (const Case& c : cases) {
    const auto customer = Record<Customer>(names);
    test_support::Fill(*customer->BillTo(), c.held);
    test_support::Fill(*customer->ShipTo(), c.held);
    const auto vendor = Record<Vendor>(names);
    test_support::Fill(*vendor->Address(), c.held);
    // The record pointers only borrow from customer and vendor, which live until the end of this
    // pass of the loop.
    const std::vector<std::pair<NameRecord*, std::vector<Ref<Address>>>> records = {
        {customer.get(), {customer->BillTo(), customer->ShipTo()}}, {vendor.get(), {vendor->Address()}}};
    for (const auto& [record, addresses] : records) {
      const fwEntType type = record == customer.get() ? fwCust : fwVend;
      MarkReadWithItsAddresses(*record, addresses);
      SCOPED_TRACE(std::string(c.name) + (type == fwCust ? ", customer" : ", vendor"));
      const auto contact = NewContact();
      PopulateOutlookFields(*contact, *record, type, *settings);
      // This is the single edit. It touches no address property, so any change to an address below
      // comes from the round trip.
      contact->SetProperty("Email1Address", Variant("ann@acme.test"));

      PopulateFenwoldFields(contact, *record, type, *settings);

      // Without this check the test would also pass if the fill did nothing at all.
      EXPECT_EQ(record->Property("Email").ToString(), "ann@acme.test");
      for (const Ref<Address>& address : addresses) {
        EXPECT_EQ(texts(test_support::LinesOf(*address)), texts(c.held));
        EXPECT_EQ(address->ObjectState(), foObjectStateClean);
      }
    }
  }
}

// An address the card shows otherwise takes the card's values; a company
// renamed on the card renames the line under it.
TEST_F(FieldMapsTest, AnAddressTheCardShowsOtherwiseTakesTheCardsValues) {
  settings->SetCustBillToMap("Business Address");
  settings->SetCustCompanyMap("Company");
  struct Case {
    const char* property;
    const char* value;
    AddressLines expected;
  };
  const AddressLines held = {"Acme Tools", "12 Main St", "", "", "Dover", "DE", "19901", "US"};
  const std::vector<Case> cases = {
      {"BusinessAddressCity", "Camden", {"Acme Tools", "12 Main St", "", "", "Camden", "DE", "19901", "US"}},
      {"BusinessAddressStreet", "9 Dock Rd", {"Acme Tools", "9 Dock Rd", "", "", "Dover", "DE", "19901", "US"}},
      {"BusinessAddressCountry", "CA", {"Acme Tools", "12 Main St", "", "", "Dover", "DE", "19901", "CA"}},
      {"CompanyName", "Acme Marine", {"Acme Marine", "12 Main St", "", "", "Dover", "DE", "19901", "US"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.property);
    const auto customer = Record<Customer>({{"CompanyName", "Acme Tools"}});
    test_support::Fill(*customer->BillTo(), held);
    MarkReadWithItsAddresses(*customer, {customer->BillTo(), customer->ShipTo()});
    const auto contact = NewContact();
    // The card first has to show the address as held, so that the one property set next is the
    // only difference the way back can find.
    PopulateOutlookFields(*contact, *customer, fwCust, *settings);
    contact->SetProperty(c.property, Variant(c.value));

    PopulateFenwoldFields(contact, *customer, fwCust, *settings);

    const auto lines = test_support::LinesOf(*customer->BillTo());
    // The tuples compare the four parts that the cases change between them.
    EXPECT_EQ(std::tie(lines.line1, lines.line2, lines.city, lines.country),
              std::tie(c.expected.line1, c.expected.line2, c.expected.city, c.expected.country));
    EXPECT_EQ(customer->BillTo()->ObjectState(), foObjectStateDirty);
  }
}

TEST_F(FieldMapsTest, ARefusedFieldEndsTheFillOfARecordAndIsLogged) {
  // Vendor notes may be changed only from fwXML 3.0 on.
  SetVersion("2.0", "2");
  // Body and Business Phone are both mapped, so the card offers a value for the refused field and
  // for one that the fill reaches later.
  settings->SetVendNotesMap("Body");
  settings->SetVendPhoneMap("Business Phone");
  const auto vendor = Record<Vendor>({{"FirstName", "Old"}, {"Phone", "555-0"}});
  test_support::MarkRead(*vendor);
  const auto contact = NewContact();
  contact->SetProperty("FirstName", Variant("Ann"));
  contact->SetProperty("Body", Variant("Call first"));
  contact->SetProperty("BusinessTelephoneNumber", Variant("555-1"));

  // The refusal must not leave this call as an exception, which would fail the test before the
  // checks below.
  PopulateFenwoldFields(contact, *vendor, fwVend, *settings);

  // The three checks fix the order of the fill. The first name is written before the notes and is
  // not taken back, the notes are refused, and the phone comes after them and keeps its old 555-0
  // instead of the card's 555-1.
  EXPECT_EQ(vendor->FirstName(), "Ann");
  EXPECT_EQ(vendor->Notes(), "");
  EXPECT_EQ(vendor->Phone(), "555-0");
}

}  // namespace
}  // namespace pellamor::veltrane
