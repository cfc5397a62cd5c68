// The other-name record: its request bodies whole, its saved form read back,
// its setters that ask for no version, its validation, and the commit
// request that its address decides.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "pellamor/base/Address.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/SessionState.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/core/xmlBldr.h"
#include "pellamor/lists/OtherName.h"
#include "platform/automation/Dispatch.h"
#include "platform/xml/Dom.h"
#include "tests/pellamor/base/RecordTableChecks.h"
#include "tests/pellamor/core/CoreTestSupport.h"

namespace pellamor {
namespace {

using namespace ::pellamor::test_support;
using automation::New;
using automation::Ref;

// An other name as the product answers for it, with every element the record reads.
const std::string kFullOtherNameRet =
    "<OtherNameRet><ListID>90-1</ListID><TimeCreated>2024-03-05T10:00:00</TimeCreated><TimeModified>"
    "2024-04-06T11:00:00</TimeModified><EditSequence>4</EditSequence><Name>Street Fair</Name><IsActive>false"
    "</IsActive><CompanyName>Fair Ltd</CompanyName><Salutation>Mr</Salutation><FirstName>Sam</FirstName>"
    "<MiddleName>T</MiddleName><LastName>Reed</LastName><Suffix>Jr</Suffix><OtherNameAddress><Addr1>1 Quay"
    "</Addr1><City>Hull</City></OtherNameAddress><Phone>555-0100</Phone><Mobile>555-0101</Mobile><Pager>555-0102"
    "</Pager><AltPhone>555-0103</AltPhone><Fax>555-0104</Fax><Email>sam@fair.example</Email><Contact>Sam</Contact>"
    "<AltContact>Jo</AltContact><AccountNumber>F-7</AccountNumber><UserData>stall 4</UserData></OtherNameRet>";

// Builds the address block as the record's bodies are expected to hold it: the eight elements in
// this order, each empty one as an open and close pair. Only the first line and the city can be
// filled, and both go in unescaped, so pass text that the record writes unchanged.
std::string OtherNameAddressXml(const std::string& addr1 = "", const std::string& city = "") {
  return "<OtherNameAddress><Addr1>" + addr1 + "</Addr1><Addr2></Addr2><Addr3></Addr3><Addr4></Addr4><City>" + city +
         "</City><State></State><PostalCode></PostalCode><Country></Country></OtherNameAddress>";
}

class OtherNameRecord : public SessionTest {
protected:
  // Tests start at version 3.0; one that needs another version calls SetVersion again before it
  // builds its records, as the setter test does.
  void SetUp() override { SetVersion("3.0", "3"); }

  // The qualification is needed because this member hides the template of the same name. A record
  // built here starts Clean, so Validate passes it at once and a commit has nothing to send until
  // something changes.
  static Ref<OtherName> FromRet(const std::string& ret) { return test_support::FromRet<OtherName>(ret); }
  // A record built here is New, and its name is all that Validate needs to pass it.
  static Ref<OtherName> Named(const std::string& name) {
    const auto other = New<OtherName>();
    other->SetName(name);
    return other;
  }
};

// The same response also feeds the save-file, setter and commit tests, so an element added to it
// changes the whole add body expected below.
TEST_F(OtherNameRecord, TablesAreConsistent) { ExpectTablesConsistent<OtherName>(kFullOtherNameRet); }

TEST_F(OtherNameRecord, MembersStandInTheInterfacesSlotOrder) {
  constexpr auto G = automation::MemberKind::Get;
  constexpr auto L = automation::MemberKind::Let;
  constexpr auto M = automation::MemberKind::Method;
  // Name and IsActive are listed for reading alone, although C++ code can call SetName; UserData
  // has its Let slot before its Get slot.
  std::vector<Slot> slots = {
      {"ApplicationFields", G}, {"SaveDataExtensions", M}, {"ObjectState", G}, {"ListID", G},
      {"Name", G},              {"CollectionKey", M},      {"Errors", G},      {"UserData", L},
      {"UserData", G},          {"IsActive", G},           {"TimeCreated", G}, {"TimeModified", G},
      {"EditSequence", G},      {"FullName", G},
  };
  // Each of the twelve properties takes two neighbouring slots, Let first. Suffix, Mobile and
  // Pager have no slot, since the record gets them only by being read.
  for (const char* property : {"CompanyName", "Salutation", "FirstName", "MiddleName", "LastName", "Phone",
                               "AltPhone", "Fax", "Email", "Contact", "AltContact", "AccountNumber"}) {
    slots.push_back({property, L});
    slots.push_back({property, G});
  }
  // Address has no Let: callers change the object that it returns. That is why the address keeps
  // an object state of its own, apart from the record's.
  slots.push_back({"Address", G});
  slots.push_back({"Validate", M});
  ExpectSlots(*New<OtherName>()->Members(), slots);
}

// In an add, empty texts such as CompanyName are left out, but the address block is written even
// when nothing in it is set. A modify treats the empty texts the other way and sends them as
// pairs.
TEST_F(OtherNameRecord, ANewRecordWithANameAloneAddsItsNameFlagAndEmptyAddress) {
  EXPECT_EQ(BodyOf(*Named("Petty Cash"), Body::Add),
            "<Name>Petty Cash</Name><IsActive>true</IsActive>" + OtherNameAddressXml());
}

// Suffix, mobile and pager come only from a response or a save file, and
// reach an add only from a record read back from a save file.
TEST_F(OtherNameRecord, ARecordFromASaveFileAddsEveryValueItHolds) {
  // The ListID, both times, the EditSequence and the user data were read too, yet the expected add
  // holds none of them.
  const Ref<OtherName> saved = FromRet(kFullOtherNameRet);
  saved->MarkLoadedAsNew();
  // The whole body is compared, so order counts as well as content. The at sign of the email,
  // plain in the response, is expected as a numeric character reference.
  EXPECT_EQ(BodyOf(*saved, Body::Add),
            "<Name>Street Fair</Name><IsActive>false</IsActive><CompanyName>Fair Ltd</CompanyName><Salutation>Mr"
            "</Salutation><FirstName>Sam</FirstName><MiddleName>T</MiddleName><LastName>Reed</LastName><Suffix>Jr"
            "</Suffix>" +
                OtherNameAddressXml("1 Quay", "Hull") +
                "<Phone>555-0100</Phone><Mobile>555-0101</Mobile><Pager>555-0102</Pager><AltPhone>555-0103</AltPhone>"
                "<Fax>555-0104</Fax><Email>sam&#64;fair.example</Email><Contact>Sam</Contact><AltContact>Jo</AltContact>"
                "<AccountNumber>F-7</AccountNumber>");
}

// Empty values are sent as empty pairs; a last name equal to the first is
// not sent, and Validate refuses the pair before a commit would.
TEST_F(OtherNameRecord, AModifySendsEveryValueButALastNameEqualToTheFirst) {
  // The response gives no active flag, address or phone. The expected modify has no IsActive,
  // Suffix, Mobile or Pager element at all, while the absent address still appears as a block of
  // empty pairs.
  const Ref<OtherName> other = FromRet(
      "<OtherNameRet><ListID>90-1</ListID><EditSequence>4</EditSequence><Name>Street Fair</Name><FirstName>Sam"
      "</FirstName><LastName>Sam</LastName></OtherNameRet>");
  // This change is also what makes the validation below run: it turns the record Dirty, and a
  // Clean record would pass at once in spite of its equal names.
  other->SetProperty("Phone", "555-0100");
  EXPECT_EQ(BodyOf(*other, Body::Modify),
            "<ListID>90-1</ListID><EditSequence>4</EditSequence><Name>Street Fair</Name><CompanyName></CompanyName>"
            "<Salutation></Salutation><FirstName>Sam</FirstName><MiddleName></MiddleName>" +
                OtherNameAddressXml() +
                "<Phone>555-0100</Phone><AltPhone></AltPhone><Fax></Fax><Email></Email><Contact></Contact>"
                "<AltContact></AltContact><AccountNumber></AccountNumber>");
  // The equal names give one entry, filed under the last name; the first name gets none.
  EXPECT_FALSE(other->Validate());
  EXPECT_EQ(EntriesOf(*other->Errors()),
            (std::vector<std::pair<int32_t, std::string>>{{errors::LastNameSameAsFirst.number, "Last Name"}}));

  // Once the names differ, the element returns to its place straight after MiddleName; searching
  // for both elements together checks the position too.
  other->SetProperty("LastName", "Reed");
  EXPECT_NE(BodyOf(*other, Body::Modify).find("<MiddleName></MiddleName><LastName>Reed</LastName>"), std::string::npos);
}

// Unlike an add or a modify, the saved form writes each field even when empty, Suffix, Mobile and
// Pager included, and an unset time as the word None. User data is the exception and leaves no
// element behind.
TEST_F(OtherNameRecord, TheSavedFormWritesUserDataLastOnlyWhenItHoldsAValue) {
  const Ref<OtherName> other = Named("Petty Cash");
  // The number is saved as its text, 42.
  other->SetUserData(automation::Variant(int32_t{42}));
  EXPECT_EQ(BodyOf(*other, Body::Saved),
            "<ListID></ListID><TimeCreated>None</TimeCreated><TimeModified>None</TimeModified><EditSequence>"
            "</EditSequence><Name>Petty Cash</Name><IsActive>true</IsActive><CompanyName></CompanyName><Salutation>"
            "</Salutation><FirstName></FirstName><MiddleName></MiddleName><LastName></LastName><Suffix></Suffix>" +
                OtherNameAddressXml() +
                "<Phone></Phone><Mobile></Mobile><Pager></Pager><AltPhone></AltPhone><Fax></Fax><Email></Email>"
                "<Contact></Contact><AltContact></AltContact><AccountNumber></AccountNumber><UserData>42</UserData>");
  // An empty variant and one that holds an object both count as no value here. Each replaces the
  // value set before it, so the element written above has to disappear.
  for (const automation::Variant& none : {automation::Variant(), automation::Variant(Ref<automation::Object>(New<OtherName>()))}) {
    other->SetUserData(none);
    EXPECT_EQ(BodyOf(*other, Body::Saved).find("UserData"), std::string::npos);
  }
}

// Phone stands after the unknown Notes element, so its value shows that reading goes on past it.
// The response has no address either, and the record still offers one, in the Clean state.
TEST_F(OtherNameRecord, UnknownElementsAreReadWithoutError) {
  const Ref<OtherName> other =
      FromRet("<OtherNameRet><Name>Fund</Name><Notes>kept by the product</Notes><Phone>555</Phone></OtherNameRet>");
  EXPECT_EQ(other->Phone(), "555");
  EXPECT_EQ(other->ObjectState(), foObjectStateClean);
  EXPECT_EQ(other->Address()->ObjectState(), foObjectStateClean);
}

// No setter asks for a version: a Clean record turns Dirty at any version,
// before any connection too; a New one stays New.
TEST_F(OtherNameRecord, EveryTextSetterStoresAndMarksALoadedRecordDirtyAtAnyVersion) {
  // The first pair, an empty version with number 0, is the state before any connection.
  for (const auto& [version, number] : {std::pair{"", "0"}, {"1.1", "1.1"}, {"3.0", "3"}}) {
    SetVersion(version, number);
    for (const char* property : {"CompanyName", "Salutation", "FirstName", "MiddleName", "LastName", "Phone",
                                 "AltPhone", "Fax", "Email", "Contact", "AltContact", "AccountNumber"}) {
      // Each property needs a newly loaded record: once one setter had made it Dirty, the next
      // setter's effect on the state could not be seen.
      const Ref<OtherName> loaded = FromRet(kFullOtherNameRet);
      loaded->SetProperty(property, "new");
      EXPECT_EQ(loaded->Property(property).ToString(), "new") << property << " at " << version;
      EXPECT_EQ(loaded->ObjectState(), foObjectStateDirty) << property << " at " << version;
      const Ref<OtherName> fresh = Named("Fund");
      fresh->SetProperty(property, "new");
      EXPECT_EQ(fresh->ObjectState(), foObjectStateNew) << property << " at " << version;
    }
  }
}

TEST_F(OtherNameRecord, ValidateReportsEachFailedCheckInOrder) {
  // The fill function is a plain pointer, so the lambdas cannot capture anything. An empty entry
  // list means that Validate must return true.
  struct Case {
    const char* name;
    void (*fill)(OtherName&);
    std::vector<std::pair<int32_t, std::string>> entries;
  };
  // The expected entries follow the order in which Validate checks, which need not be the order in
  // which a case fills the fields.
  const Case cases[] = {
      {"a valid record with no first or last name", [](OtherName&) {}, {}},
      {"no name", [](OtherName& o) { o.SetName(""); }, {{errors::NameCannotBeNull.number, "Name"}}},
      {"a name of 32 characters", [](OtherName& o) { o.SetName(std::string(32, 'n')); },
       {{errors::NameTooLong.number, "Name"}}},
      {"a last name too long is not compared",
       [](OtherName& o) {
         // The two names are equal as well as too long. Had the comparison run, a third entry for
         // the last name would follow the two length entries.
         o.SetProperty("FirstName", std::string(26, 'l'));
         o.SetProperty("LastName", std::string(26, 'l'));
       },
       {{errors::FirstLastNameTooLong.number, "First Name"}, {errors::FirstLastNameTooLong.number, "Last Name"}}},
      {"every length",
       [](OtherName& o) {
         // Each field gets a piece of this text that is too long for it, such as 42 characters for
         // the company name and 6 for the middle name. Every check must report, so Validate may
         // not stop at the first failure.
         const std::string x(100, 'x');
         o.SetProperty("CompanyName", x.substr(0, 42));
         o.SetProperty("Salutation", x.substr(0, 16));
         o.SetProperty("MiddleName", x.substr(0, 6));
         // A fault inside the address reaches the record's list as a single AddressError entry,
         // placed between the middle name and the phone.
         o.Address()->SetCity(x.substr(0, 32));
         o.SetProperty("Phone", x.substr(0, 22));
         o.SetProperty("AltPhone", x.substr(0, 22));
         o.SetProperty("Fax", x.substr(0, 22));
         o.SetProperty("Email", x);
         o.SetProperty("Contact", x.substr(0, 42));
         o.SetProperty("AltContact", x.substr(0, 42));
         o.SetProperty("AccountNumber", x);
       },
       {{errors::VendorNameTooLong.number, "Company Name"},
        {errors::SalutationTooLong.number, "Salutation"},
        {errors::MiddleNameTooLong.number, "Middle Name"},
        {errors::AddressError.number, "OtherName Address"},
        {errors::PhoneTooLong.number, "Phone"},
        {errors::PhoneTooLong.number, "Alt Phone"},
        {errors::PhoneTooLong.number, "Fax"},
        {errors::EmailTooLong.number, "Email"},
        {errors::ContactNameTooLong.number, "Contact"},
        {errors::ContactNameTooLong.number, "Alt Contact"},
        {errors::CustomerAccountNumberTooLong.number, "Account Number"}}},
  };
  for (const Case& c : cases) {
    const Ref<OtherName> other = Named("Street Fair");
    c.fill(*other);
    EXPECT_EQ(other->Validate(), c.entries.empty()) << c.name;
    // Number and text are both compared, because Phone, Alt Phone and Fax share one error number
    // and only the text tells them apart; the two contacts do the same.
    EXPECT_EQ(EntriesOf(*other->Errors()), c.entries) << c.name;
  }
  // The empty name and the phone of 30 digits would both fail on a New record, where 22 characters
  // are already too many for a phone.
  const Ref<OtherName> clean = FromRet("<OtherNameRet><Name></Name><Phone>" + std::string(30, '5') +
                                       "</Phone></OtherNameRet>");
  EXPECT_TRUE(clean->Validate()) << "a Clean record passes at once";
}

// The record's own state decides, and a changed address makes a Clean
// record a modify: dropping the change while the commit reported success
// would lose it.
TEST_F(OtherNameRecord, AChangedAddressIsAModifyOfACleanRecord) {
  const Ref<OtherName> unchanged = FromRet(kFullOtherNameRet);
  EXPECT_EQ(unchanged->RequestAtCommit(), Record::CommitRequest::None);
  const Ref<OtherName> moved = FromRet(kFullOtherNameRet);
  // The address does not pass its change on to the record, whose state stays Clean.
  // RequestAtCommit therefore has to look at the address as well as at the record's own state.
  moved->Address()->SetCity("York");
  EXPECT_EQ(moved->ObjectState(), foObjectStateClean);
  EXPECT_EQ(moved->RequestAtCommit(), Record::CommitRequest::Modify);
  EXPECT_EQ(Named("Fund")->RequestAtCommit(), Record::CommitRequest::Add);
}

}  // namespace
}  // namespace pellamor
