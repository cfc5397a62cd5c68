// The field comparison of a conflict: how values are brought to one form,
// which fields each map connects, the items' labels, values and order.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fwMerrowin/ConflictComparison.h"
#include "fwMerrowin/IssueRecords.h"
#include "fwMerrowin/clsIssues.h"
#include "fwSyncDataShare/fwDatabase.h"
#include "pellamor/base/Address.h"
#include "pellamor/lists/Customer.h"
#include "pellamor/lists/Vendor.h"
#include "tests/fwMerrowin/AddinTestSupport.h"
#include "tests/fwSyncOutlook/EngineTestSupport.h"

namespace pellamor::kantrell {
namespace {

using automation::Ref;
using veltrane::test_support::AddressLines;
using veltrane::test_support::Fields;
using veltrane::test_support::Fill;
using veltrane::test_support::Record;

// For telephone numbers blanks, brackets, hyphens and dots are dropped, so "(555) 123-4567" and
// "555.123.4567" both become 5551234567, while "+", "/" and letters stay and count. Notes and
// streets lose line breaks, tabs and outer blanks but keep inner blanks. Mode 0 compares the text
// as it stands, with case and blanks.
TEST(ConflictValues, AreBroughtToOneFormByTheirKind) {
  struct Case {
    const char* a;
    const char* b;
    int32_t mode;
    bool differ;
  };
  const std::vector<Case> cases = {
      {"(555) 123-4567", "555.123.4567", ktComparePhone, false},
      {"+1 555 1234", "1 555 1234", ktComparePhone, true},
      {"555 1234 x12", "5551234x12", ktComparePhone, false},
      {"555/1234", "5551234", ktComparePhone, true},
      {"  Call\r\nafter\tnoon \n", "Callafternoon", ktCompareNotes, false},
      {"Call after noon", "Call  after noon", ktCompareNotes, true},
      {"12 Main St\r\nSuite 4", "12 Main StSuite 4", ktCompareStreet, false},
      {" Ann ", "Ann", 0, true},
      {"", "x", 0, true},
      {"ny", "NY", 0, true},
  };
  for (const Case& c : cases) {
    std::string a = c.a, b = c.b;
    EXPECT_EQ(FieldsDiffer(a, b, c.mode), c.differ) << c.a << " | " << c.b;
  }
  std::string notes = " two\r\nlines\t";
  // StripLineBreaks both returns the result and changes its argument, so a caller that still needs
  // the original text must keep a copy.
  EXPECT_EQ(StripLineBreaks(notes), "twolines");
  EXPECT_EQ(notes, "twolines");
  EXPECT_EQ(StripPhoneFormatting("(555) 123-4567 ext.9"), "5551234567ext9");
  // A text of 32768 characters is refused with an error and not cut short; the failure test below
  // relies on this to stop a comparison midway.
  EXPECT_THROW(StripPhoneFormatting(std::string(32768, '5')), automation::ComError);
  EXPECT_EQ(BuildFullName("Ann", "", "Lee"), "Ann Lee");
  // The blank before the last name is added even when there is no first name, which gives " Lee".
  // An empty middle or last name adds no blank of its own. BuildStreetText depends on this exact
  // form when it looks for a line that repeats the name.
  EXPECT_EQ(BuildFullName("", "", "Lee"), " Lee");
  EXPECT_EQ(BuildFullName("Ann", "B", ""), "Ann B");
}

class ConflictComparisonTest : public test_support::AddinTest {
protected:
  void SetUp() override {
    AddinTest::SetUp();
    // Records made here as a session at fwXML 4.0 reads them; the fixture
    // puts the session back.
    Session().fwXMLVersion = "4.0";
    Session().fwXMLVersionNumber = automation::Currency::Parse("4");
    // The first name is saved in lower case while the records say "Ann", so a test that leaves it
    // alone also checks that first names are compared without regard to case.
    contact = mail.SaveContact(mail.Contacts(), "ann", "Lee");
  }

  // The conflict is given the contact's entry ID and not this object, so the values are saved
  // before a comparison. Properties that are not listed keep what an earlier call gave them.
  void ContactHas(const Fields& fields) {
    for (const auto& [name, value] : fields) contact->SetProperty(name, automation::Variant(value));
    contact->Save();
  }

  // The items of a conflict between the contact and record under maps.
  std::vector<std::string> ItemsOf(const Ref<automation::Object>& record, veltrane::fwEntType type, bool* finished = nullptr) {
    const auto conflict = automation::New<clsConflictObj>();
    conflict->SetOutlookEntryID(contact->EntryID());
    conflict->SetFenwoldObject(record);
    conflict->SetMappings(maps);
    conflict->SetEntType(type);
    // A new collection for each call keeps the items of one comparison out of the next, since
    // several tests compare the same contact repeatedly.
    conflict->SetConflictItems(automation::New<clsConflictItems>());
    // LoadConflicts tells of a failure by returning false. The items it found until then stay in
    // the collection, so they are read below in either case.
    const bool ran = LoadConflicts(*conflict);
    if (finished) *finished = ran;
    std::vector<std::string> items;
    for (int32_t i = 1; i <= conflict->ConflictItems()->Count(); ++i) {
      const Ref<clsConflictItem> item = conflict->ConflictItems()->Item(automation::Variant(i));
      items.push_back(item->OutlookField() + "=" + item->OutlookValue() + " | " + item->FenwoldField() + "=" +
                      item->FenwoldValue());
    }
    return items;
  }

  // A log that does not exist reads as an empty text, so this can also be used as the message of a
  // failed expectation.
  std::string DebugLog() const {
    std::ifstream in(TanderaFolder() / "ktDebug.txt");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  Ref<mail::ContactItem> contact;
  // It starts without any map, and what a test sets stays for its later comparisons.
  Ref<ombrise::fwDatabase> maps = automation::New<ombrise::fwDatabase>();
};

TEST_F(ConflictComparisonTest, ACustomerIsComparedOnItsNamesAndMappedFieldsInOrder) {
  ContactHas({{"Title", "Dr."},
              {"Body", "Pays late.\r\n"},
              {"CompanyName", "harbour lights"},
              {"BusinessTelephoneNumber", "(555) 123-4567"},
              {"MobileTelephoneNumber", "555 999"},
              {"BusinessAddressStreet", "Suite 4\r\n12 Main St"},
              {"BusinessAddressCity", "Albany"},
              {"BusinessAddressPostalCode", "12207"},
              {"BusinessAddressState", "ny"},
              {"Email2Address", "ann@harbour.example"},
              {"BusinessFaxNumber", "555-0100"},
              {"ManagerName", "BOB"},
              {"Spouse", "Carl"}});
  maps->SetCustNotesMap("Body");
  maps->SetCustCompanyMap("Company");
  maps->SetCustPhoneMap("Business Phone");
  maps->SetCustAltPhoneMap("Mobile Phone");
  // Both record addresses are mapped to the same contact address, so one set of contact fields is
  // compared twice, with separate items for Bill To and Ship To.
  maps->SetCustBillToMap("Business Address");
  maps->SetCustShipToMap("Business Address");
  maps->SetCustEmailMap("Email 2");
  maps->SetCustFaxMap("Business Fax Number");
  maps->SetCustContactMap("Manager's Name");
  maps->SetCustAltContactMap("Spouse");
  const auto customer = Record<Customer>({{"FirstName", "Ann"},
                                          {"LastName", "Lee"},
                                          {"Salutation", "Dr"},
                                          {"Notes", "Pays late."},
                                          {"CompanyName", "Harbour Lights"},
                                          {"Phone", "555.123.4567"},
                                          {"AltPhone", "555 998"},
                                          {"Email", "ann@harbour.example"},
                                          {"Fax", "(555) 0101"},
                                          {"Contact", "Bob"},
                                          {"AltContact", "Dora"}});
  // The values are the four address lines, then city, state and postal code. The first two lines
  // repeat the company and the full name, so the street becomes "Suite 4\r\n12 Main St" and agrees
  // with the contact's.
  Fill(*customer->BillTo(), AddressLines{"Harbour Lights", "Ann Lee", "Suite 4", "12 Main St", "Albany", "NY", "12207"});
  Fill(*customer->ShipTo(), AddressLines{"Dock 9", "", "", "", "Troy", "ny", "12180"});

  // Items carry the values as stored, not the stripped form they are compared in: the fax numbers
  // differ as 5550100 and 5550101 but are shown with their punctuation. Notes, Phone and Email
  // agree once brought to one form, and "BOB" agrees with "Bob", yet case counts for the company
  // name and the state.
  EXPECT_EQ(ItemsOf(customer, veltrane::fwCust),
            (std::vector<std::string>{
                "Salutation=Dr. | Salutation=Dr",
                "Company Name=harbour lights | Company Name=Harbour Lights",
                "Mobile Phone=555 999 | Alt Phone=555 998",
                "Business Address State=ny | Bill To - State=NY",
                "Business Address Street=Suite 4\r\n12 Main St | Ship To=Dock 9",
                "Business Address City=Albany | Ship To - City=Troy",
                "Business Address Zip=12207 | Ship To - Postal Code=12180",
                "Business Fax Number=555-0100 | Fax=(555) 0101",
                "Spouse=Carl | Alt Contact=Dora",
            }))
      << DebugLog();
}

TEST_F(ConflictComparisonTest, AVendorComparesItsOtherAddressCountryAndAnyOtherTypeIsAVendor) {
  ContactHas({{"BusinessTelephoneNumber", "555 1"},
              {"OtherAddressStreet", "1 Quay"},
              {"OtherAddressCountry", "Canada"},
              {"ReferredBy", "Eve"},
              {"HomeAddressCountry", "Canada"}});
  maps->SetVendAltPhoneMap("Business Phone");
  maps->SetVendAddressMap("Other Address");
  maps->SetVendAltContactMap("Referred By");
  const auto vendor = Record<Vendor>({{"FirstName", "Ann"}, {"LastName", "Lee"}, {"AltPhone", "555 2"}, {"AltContact", "eve"}});
  // The eighth value is the country.
  Fill(*vendor->Address(), AddressLines{"1 Quay", "", "", "", "", "", "", "USA"});
  // First names that differ in letter case only agree.
  const std::vector<std::string> expected = {
      "Business Phone=555 1 | Alt Phone=555 2",
      "Other Address Country=Canada | Address - Country=USA",
  };
  for (const veltrane::fwEntType type : {veltrane::fwVend, veltrane::fwEntType{8}, veltrane::fwEntType{9}})
    EXPECT_EQ(ItemsOf(vendor, type), expected) << type;

  // Any address's country is compared, as the sync carries it.
  maps->SetVendAddressMap("Home Address");
  // The contact has no home street, so the item shows an empty value against "1 Quay". The
  // telephone item comes back because its map is still set.
  EXPECT_EQ(ItemsOf(vendor, veltrane::fwVend),
            (std::vector<std::string>{"Business Phone=555 1 | Alt Phone=555 2",
                                      "Home Address Street= | Address=1 Quay",
                                      "Home Address Country=Canada | Address - Country=USA"}));
}

TEST_F(ConflictComparisonTest, AMapOfAnotherSpellingComparesNothing) {
  ContactHas({{"FirstName", "Ann"}, {"BusinessTelephoneNumber", "1"}, {"CompanyName", "A"}});
  const auto customer = Record<Customer>({{"FirstName", "Ann"}, {"LastName", "Lee"}, {"Phone", "2"}, {"CompanyName", "B"}});
  // Phone and company differ on the two sides, so a map that was recognised would yield an item.
  // Letter case counts in a map's name, and "Email", which is a name for another kind of field,
  // connects nothing here.
  for (const char* value : {"Not Mapped", "", "business phone", "Email"}) {
    maps->SetCustPhoneMap(value);
    maps->SetCustCompanyMap(value);
    EXPECT_EQ(ItemsOf(customer, veltrane::fwCust), std::vector<std::string>{}) << value;
  }
}

TEST_F(ConflictComparisonTest, AStreetSkipsTheLinesThatRepeatTheNames) {
  struct Case {
    Fields record;
    AddressLines lines;
    const char* street;
  };
  // A leading line is dropped when it equals the company name or the full name. Empty lines leave
  // no gap, so "Suite 4", "" and "12 Main St" join with a single line break, and the lines used
  // are trimmed.
  const std::vector<Case> cases = {
      {{{"FirstName", "Ann"}, {"LastName", "Lee"}, {"CompanyName", "Harbour"}},
       {"Harbour", "Ann Lee", "Suite 4", "12 Main St"}, "Suite 4\r\n12 Main St"},
      {{{"FirstName", "Ann"}, {"LastName", "Lee"}, {"CompanyName", "Harbour"}},
       {"Harbour", "Suite 4", "", "12 Main St"}, "Suite 4\r\n12 Main St"},
      {{{"FirstName", "Ann"}, {"LastName", "Lee"}}, {"Ann Lee", "12 Main St"}, "12 Main St"},
      // Without first name the full name begins with a blank: the line stays.
      {{{"LastName", "Lee"}, {"CompanyName", "Harbour"}}, {"Lee", "12 Main St"}, "Lee\r\n12 Main St"},
      {{{"FirstName", "Ann"}, {"MiddleName", "B"}, {"LastName", "Lee"}}, {"Ann B Lee", " 12 Main St "}, "12 Main St"},
      {{}, {"", "", "", "Box 1"}, "Box 1"},
  };
  for (const Case& c : cases) {
    const auto customer = Record<Customer>(c.record);
    Fill(*customer->BillTo(), c.lines);
    EXPECT_EQ(BuildStreetText(*customer->BillTo(), *customer), c.street) << c.lines.line1;
  }
}

TEST_F(ConflictComparisonTest, AFailureEndsTheComparisonWithTheItemsFoundSoFar) {
  bool finished = true;
  EXPECT_EQ(ItemsOf(nullptr, veltrane::fwCust, &finished), std::vector<std::string>{});
  EXPECT_FALSE(finished);
  const auto customer = Record<Customer>({{"FirstName", "Ann"}});
  // The contact's last name "Lee" would differ from the record's empty one, so the empty list
  // shows that a customer taken as a vendor fails before the last names are compared.
  EXPECT_EQ(ItemsOf(customer, veltrane::fwVend, &finished), std::vector<std::string>{});
  EXPECT_FALSE(finished);
  // The error does not reach the caller as an exception; its text goes to the debug log.
  EXPECT_NE(DebugLog().find("LoadConflicts - ERROR: "), std::string::npos);
  // A telephone number too long for the walk ends it after the names.
  ContactHas({{"BusinessTelephoneNumber", std::string(40000, '5').c_str()}});
  maps->SetCustPhoneMap("Business Phone");
  // The first names agree, the last names give an item, and the 40000 digits then make the
  // telephone comparison throw. The item found before that is kept.
  EXPECT_EQ(ItemsOf(customer, veltrane::fwCust, &finished), (std::vector<std::string>{"Last Name=Lee | Last Name="}));
  EXPECT_FALSE(finished);
}

}  // namespace
}  // namespace pellamor::kantrell
