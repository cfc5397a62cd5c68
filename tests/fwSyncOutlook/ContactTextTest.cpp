// File As texts, street texts from address lines and address lines from
// street texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fwSyncOutlook/ContactText.h"
#include "fwSyncOutlook/ContactWrapper.h"
#include "tests/fwSyncOutlook/EngineTestSupport.h"
#include "tests/support/ComErrors.h"

namespace pellamor::veltrane {
namespace {

using automation::New;
using automation::Ref;
using test_support::AddressLines;
using test_support::Fields;
using test_support::Record;

// Tests of GetFileAs, which builds its text from a record, an entity type and the settings, and of
// EntityOfType. The settings object comes from the base fixture, so a test sets just the formats
// it needs before it asks for the text.
class FileAsText : public test_support::EngineRecordTest {};

// Punctuation depends on which parts are present. With a first name but no last name the comma
// goes, and with no company the brackets go: "Ann" for the plain format, "Ann (Acme Tools)" once a
// company is there.
TEST_F(FileAsText, EachFormatOfTheSettingsGivesItsText) {
  struct Case {
    const char* format;
    Fields names;
    const char* fileAs;
  };
  // A last name alone keeps its comma ("Lee,"), while a company alone stands without brackets.
  // "Company Name" with no company falls back to the person, "Ann Lee", before it falls back to
  // the record's name.
  const std::vector<Case> cases = {
      {"Last, First Middle", {{"FirstName", "Ann"}, {"MiddleName", "B"}, {"LastName", "Lee"}}, "Lee, Ann B"},
      {"Last, First Middle", {{"FirstName", "Ann"}, {"LastName", "Lee"}}, "Lee, Ann"},
      {"Last, First Middle", {{"FirstName", "Ann"}}, "Ann"},
      {"First Middle Last", {{"FirstName", "Ann"}, {"LastName", "Lee"}}, "Ann Lee"},
      {"Company Name", {{"FirstName", "Ann"}, {"LastName", "Lee"}}, "Ann Lee"},
      {"Company Name", {{"FirstName", "Ann"}, {"CompanyName", "Acme Tools"}}, "Acme Tools"},
      {"Last, First Middle (Company Name)", {{"FirstName", "Ann"}, {"LastName", "Lee"}}, "Lee, Ann"},
      {"Last, First Middle (Company Name)",
       {{"FirstName", "Ann"}, {"LastName", "Lee"}, {"CompanyName", "Acme Tools"}},
       "Lee, Ann (Acme Tools)"},
      {"Last, First Middle (Company Name)", {{"FirstName", "Ann"}, {"CompanyName", "Acme Tools"}},
       "Ann (Acme Tools)"},
      {"Company (Last, First Middle)", {{"FirstName", "Ann"}, {"CompanyName", "Acme Tools"}}, "Acme Tools (Ann)"},
      {"Company (Last, First Middle)",
       {{"FirstName", "Ann"}, {"MiddleName", "B"}, {"LastName", "Lee"}, {"CompanyName", "Acme Tools"}},
       "Acme Tools (Lee, Ann B)"},
      {"Company (Last, First Middle)", {{"CompanyName", "Acme Tools"}}, "Acme Tools"},
      {"Company (Last, First Middle)", {{"LastName", "Lee"}}, "Lee,"},
      // Nothing to show: the record's own name.
      {"Company Name", {}, "Harbour Works"},
      {"Customer Name", {{"FirstName", "Ann"}}, "Harbour Works"},
      {"Vendor Name", {{"FirstName", "Ann"}}, "Harbour Works"},
      {"Nickname", {{"FirstName", "Ann"}}, "Harbour Works"},
      {"", {{"FirstName", "Ann"}}, "Harbour Works"},
  };
  for (const Case& c : cases) {
    const auto customer = Record<Customer>(c.names);
    // The name is set apart from the row's fields, so "Harbour Works" in a result shows that the
    // fallback was taken and not that a name field was read.
    customer->SetName("Harbour Works");
    settings->SetCustFileAs(c.format);
    EXPECT_EQ(GetFileAs(*customer, fwCust, *settings), c.fileAs) << c.format;
  }
}

// The customer format stays at "First Middle Last" throughout, which would give "Ann Lee". Neither
// expected text is that, so each one proves that the vendor format was read.
TEST_F(FileAsText, AVendorUsesItsOwnFormatAndItsName) {
  const auto vendor = Record<Vendor>({{"FirstName", "Ann"}, {"LastName", "Lee"}});
  vendor->SetName("Quay Supplies");
  settings->SetCustFileAs("First Middle Last");
  settings->SetVendFileAs("Vendor Name");
  EXPECT_EQ(GetFileAs(*vendor, fwVend, *settings), "Quay Supplies");
  // "Customer Name" in the vendor format still means the record's own name.
  settings->SetVendFileAs("Customer Name");
  EXPECT_EQ(GetFileAs(*vendor, fwVend, *settings), "Quay Supplies");
  settings->SetVendFileAs("Last, First Middle");
  // Taken as fwEmpl, the record is filed by the vendor format too: the customer format would have
  // put the first name in front.
  EXPECT_EQ(GetFileAs(*vendor, fwEmpl, *settings), "Lee, Ann");
}

// A customer with a parent is a job, and its full name joins the two with a colon: parent "Harbour
// Works" and name "Roof" give "Harbour Works:Roof".
TEST_F(FileAsText, AJobIsFiledUnderItsFullName) {
  const auto job = Record<Customer>({});
  job->SetName("Roof");
  job->SetParent("Harbour Works");
  settings->SetCustFileAs("Customer Name");
  EXPECT_EQ(GetFileAs(*job, fwCust, *settings), "Harbour Works:Roof");
}

TEST_F(FileAsText, TheRecordMustBeOfTheTypeItIsTakenAs) {
  const auto vendor = Record<Vendor>({});
  // The mismatch is raised as an automation error, so the test compares its number and needs no
  // result from the call.
  EXPECT_EQ(pellamor::test_support::ErrorNumberOf([&] { EntityOfType(*vendor, fwCust); }),
            automation::errors::TypeMismatch);
  // fwOthr accepts a vendor. Comparing addresses shows that the caller gets the same object and
  // not a copy, so a change made through the result reaches the record.
  EXPECT_EQ(&EntityOfType(*vendor, fwOthr), vendor.get());
}

// Tests of the two readers of street text: GetStreetFromAddress joins a record's address lines
// with carriage returns, and GetStreetLine picks one line out of such a text by its number.
class StreetText : public test_support::EngineRecordTest {};

// A line is dropped when it equals the company or the person's first and last name, even when it
// occurs twice: "Ann Lee", "Ann Lee", "12 Main St", "Floor 2" leaves the last two.
TEST_F(StreetText, TheLinesThatRepeatANameAreLeftOut) {
  struct Case {
    AddressLines bill;
    const char* street;
  };
  // A blank line between two filled ones is kept, hence the two carriage returns before "Floor 2",
  // while blank lines at the end add nothing. Spaces around a line are trimmed.
  const std::vector<Case> cases = {
      {{"12 Main St", "Suite 5", "", ""}, "12 Main St\rSuite 5"},
      {{"Acme Tools", "12 Main St", "", ""}, "12 Main St"},
      {{"Ann Lee", "12 Main St", "", ""}, "12 Main St"},
      {{"Ann Lee", "Ann Lee", "12 Main St", "Floor 2"}, "12 Main St\rFloor 2"},
      {{"Acme Tools", "Ann Lee", "12 Main St", ""}, "12 Main St"},
      {{"12 Main St", "", "Floor 2", ""}, "12 Main St\r\rFloor 2"},
      {{"", "", "", ""}, ""},
      {{" 12 Main St ", "", "", ""}, "12 Main St"},
  };
  for (const Case& c : cases) {
    // All rows share the same person and company, so a difference in the street comes from the
    // address lines alone.
    const auto customer = Record<Customer>({{"FirstName", "Ann"}, {"LastName", "Lee"}, {"CompanyName", "Acme Tools"}});
    test_support::Fill(*customer->BillTo(), c.bill);
    EXPECT_EQ(GetStreetFromAddress(*customer, kBillToAddress), c.street) << c.bill.line1 << "|" << c.bill.line2;
  }
}

// The filled first line and the "US" are not enough to make this an address with a street. Adding
// a city is, without a state or postal code.
TEST_F(StreetText, AShipToAddressWithoutCityStateOrPostalCodeHasNoStreet) {
  const auto customer = Record<Customer>({});
  test_support::Fill(*customer->ShipTo(), {"12 Main St", "", "", "", "", "", "", "US"});
  EXPECT_EQ(GetStreetFromAddress(*customer, kShipToAddress), "");
  customer->ShipTo()->SetCity("Dover");
  EXPECT_EQ(GetStreetFromAddress(*customer, kShipToAddress), "12 Main St");
  // The ship-to address has a street by now, so the empty result comes from the address number 4
  // and not from the record.
  EXPECT_EQ(GetStreetFromAddress(*customer, 4), "");
}

// Lines are numbered from 1, and a number outside the text gives an empty line. The fourth line is
// the last that can be read: "a\rb\rc\rd\re" gives "d" for 4 and nothing for 5. A line feed after
// a carriage return stays at the head of the next line.
TEST_F(StreetText, LinesAreSplitAtCarriageReturnsAlone) {
  struct Case {
    const char* street;
    int16_t n;
    const char* line;
  };
  const std::vector<Case> cases = {
      {"12 Main St\r\nSuite 5", 2, "\nSuite 5"}, {"12 Main St\rSuite 5", 1, "12 Main St"},
      {"12 Main St\rSuite 5", 3, ""},           {"a\rb\rc\rd\re", 4, "d"},
      {"a\rb\rc\rd\re", 5, ""},                 {"a", 0, ""},
      {"", 1, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(GetStreetLine(c.street, c.n), c.line) << c.street << " " << c.n;
}

// Tests of SetAddressFromStreet, which writes street text into address lines. Besides the record
// it takes the contact and the record's earlier state, from which it tells whether there was a
// layout to keep.
class AddressFromStreet : public test_support::EngineRecordTest {
protected:
  // The contact whose company name the rules look at.
  ContactWrapper Contact(const char* company) {
    const auto contact = NewContact();
    contact->SetProperty("CompanyName", automation::Variant(company));
    return ContactWrapper(contact);
  }
};

// With no earlier address to follow, the company comes first, then the person, then the street,
// and a missing name leaves no gap. Four lines are filled at most: from "a" to "e", the "e" is
// lost.
TEST_F(AddressFromStreet, ANewRecordGetsTheCompanyAndThePersonInFront) {
  struct Case {
    const char* company;
    Fields names;
    const char* street;
    AddressLines lines;
  };
  const std::vector<Case> cases = {
      {"Acme Tools", {{"FirstName", "Ann"}, {"LastName", "Lee"}}, "12 Main St", {"Acme Tools", "Ann Lee", "12 Main St", ""}},
      {"Acme Tools", {}, "12 Main St\rSuite 5", {"Acme Tools", "12 Main St", "Suite 5", ""}},
      {"", {{"FirstName", "Ann"}}, "12 Main St\rSuite 5", {"Ann", "12 Main St", "Suite 5", ""}},
      {"", {}, "a\rb\rc\rd\re", {"a", "b", "c", "d"}},
      {"", {{"FirstName", "Ann"}}, "", {"Ann", "", "", ""}},
  };
  for (const Case& c : cases) {
    const auto customer = Record<Customer>(c.names);
    // The clone has the same names as the record but no address lines, which is what makes this
    // the new-record case.
    const auto before = customer->Clone();
    SetAddressFromStreet(*customer, c.street, kBillToAddress, Contact(c.company), *before);
    const AddressLines lines = test_support::LinesOf(*customer->BillTo());
    EXPECT_EQ(std::vector<std::string>({lines.line1, lines.line2, lines.line3, lines.line4}),
              std::vector<std::string>({c.lines.line1, c.lines.line2, c.lines.line3, c.lines.line4}))
        << c.street;
  }
}

// The first old line is compared with the old names, but the current ones are written. "Old
// Tools", "Ann Lee", "1 Quay" therefore becomes "Acme Tools", "Ann Lee" and the street from the
// third line on.
TEST_F(AddressFromStreet, AnExistingRecordKeepsTheLayoutItsAddressHad) {
  struct Case {
    AddressLines old;
    const char* oldCompany;
    AddressLines lines;
  };
  const std::vector<Case> cases = {
      // The old first line was the company: the current company goes there.
      {{"Old Tools", "Ann Lee", "1 Quay", ""}, "Old Tools", {"Acme Tools", "Ann Lee", "12 Main St", "Suite 5"}},
      {{"Old Tools", "1 Quay", "", ""}, "Old Tools", {"Acme Tools", "12 Main St", "Suite 5", ""}},
      // The old first line was the person.
      {{"Ann Lee", "1 Quay", "", ""}, "Old Tools", {"Ann Lee", "12 Main St", "Suite 5", ""}},
      // Neither: the street from the first line on.
      {{"1 Quay", "", "", ""}, "Old Tools", {"12 Main St", "Suite 5", "", ""}},
  };
  for (const Case& c : cases) {
    const auto customer =
        Record<Customer>({{"FirstName", "Ann"}, {"LastName", "Lee"}, {"CompanyName", c.oldCompany}});
    test_support::Fill(*customer->BillTo(), c.old);
    // The clone must be taken while the record still holds the old company and address. If the
    // company were changed first, an old first line of "Old Tools" would match no name in the
    // clone.
    test_support::MarkRead(*customer);
    const auto before = customer->Clone();
    customer->SetProperty("CompanyName", automation::Variant("Acme Tools"));
    // The contact carries the new company as well, so "Old Tools" survives just in the clone and
    // in the old address line.
    SetAddressFromStreet(*customer, "12 Main St\rSuite 5", kBillToAddress, Contact("Acme Tools"), *before);
    const AddressLines lines = test_support::LinesOf(*customer->BillTo());
    EXPECT_EQ(std::vector<std::string>({lines.line1, lines.line2, lines.line3, lines.line4}),
              std::vector<std::string>({c.lines.line1, c.lines.line2, c.lines.line3, c.lines.line4}))
        << c.old.line1;
  }
}

}  // namespace
}  // namespace pellamor::veltrane
