// The vendor record: its request bodies whole per version and edition, its
// saved form read back, its version gate, its validation rules and its copies.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pellamor/base/Address.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/SessionState.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/core/xmlBldr.h"
#include "pellamor/lists/Vendor.h"
#include "tests/pellamor/base/RecordTableChecks.h"
#include "platform/automation/ClassRegistry.h"
#include "platform/automation/Dispatch.h"
#include "platform/xml/Dom.h"
#include "tests/pellamor/core/CoreTestSupport.h"
#include "tests/support/ComErrors.h"

namespace pellamor {
namespace {

using automation::Currency;
using automation::New;
using automation::Ref;
using automation::Variant;
using ::pellamor::test_support::ErrorNumberOf;

// Vendor records are built from a name or from a parsed VendorRet, changed, and then checked
// through their request bodies, states, errors and copies. NamedVendor gives a new record and
// VendorFromRet a clean one, and that difference decides much: the setter gate refuses fields on a
// loaded vendor, and validation lets a clean one through. Bodies are compared as whole strings, so
// element order and empty elements count. The version and the edition live in the shared session,
// so a test that varies them sets them before it builds its vendor. Two stub classes at the end
// take the place of the payment and the company.
constexpr const char* kVendorEmptyAddress =
    "<VendorAddress><Addr1></Addr1><Addr2></Addr2><Addr3></Addr3><Addr4></Addr4><City></City><State></State>"
    "<PostalCode></PostalCode><Country></Country></VendorAddress>";
// Outside the US the address writes its state as a province.
constexpr const char* kVendorEmptyNonUSAddress =
    "<VendorAddress><Addr1></Addr1><Addr2></Addr2><Addr3></Addr3><Addr4></Addr4><City></City><Province></Province>"
    "<PostalCode></PostalCode><Country></Country></VendorAddress>";

// Starts each test at version 3.0 in both its spellings, the text 3.0 and the number 3. Tests of
// other versions call SetVersion again.
class VendorRecord : public test_support::SessionTest {
protected:
  void SetUp() override { SetVersion("3.0", "3"); }

  // Chooses which of the vendor's three writers VendorBody calls.
  enum class Body { Add, Modify, Saved };
  // The body alone, without the envelope that NewClear opens.
  static std::string VendorBody(Vendor& vendor, Body body) {
    const Ref<xmlBldr> builder = New<xmlBldr>();
    builder->NewClear();
    // The text is taken before the vendor writes anything, and its length marks where the body
    // starts. The cut at the end relies on the writers only appending after it.
    const std::string envelope = builder->GetXML();
    if (body == Body::Add) vendor.XMLInsert(builder);
    if (body == Body::Modify) vendor.XMLModify(builder);
    if (body == Body::Saved) vendor.XMLQueryRs(builder);
    return builder->GetXML().substr(envelope.size());
  }

  // The vendor has never been loaded, so its state is new, and it has a pending key instead of its
  // name as key.
  static Ref<Vendor> NamedVendor(const std::string& name) {
    const auto vendor = New<Vendor>();
    vendor->SetName(name);
    return vendor;
  }

  // Parsing leaves the vendor clean, even when the children cover only a few fields. The root
  // element is added here, so callers pass only what goes inside it.
  static Ref<Vendor> VendorFromRet(const std::string& children) {
    xmldom::Document document = xmldom::Document::New();
    EXPECT_TRUE(document.LoadXml("<VendorRet>" + children + "</VendorRet>"));
    const auto vendor = New<Vendor>();
    vendor->ParseRet(document.DocumentElement());
    return vendor;
  }
};

// An add body leaves out blank fields, except for the address, which is written with all its
// elements empty. The US edition also writes the 1099 flag when it is 0; the other edition leaves
// it out and writes Province where the US form has State.
TEST_F(VendorRecord, AddBodiesAreWholeForEachEditionAndOpeningBalance) {
  struct Case {
    const char* name;
    bool nonUS;
    // The lambdas capture nothing, so they convert to a plain function pointer.
    void (*fill)(Vendor&);
    std::string body;
  };
  // Every add body below begins with these two elements, whichever edition is set.
  const std::string head = "<Name>Brindle Supply</Name><IsActive>1</IsActive>";
  const Case cases[] = {
      {"US edition, name only", false, [](Vendor&) {},
       head + kVendorEmptyAddress + "<IsVendorEligibleFor1099>0</IsVendorEligibleFor1099>"},
      {"non-US edition, name only", true, [](Vendor&) {}, head + kVendorEmptyNonUSAddress},
      {"negative opening balance without date", true,
       [](Vendor& v) { v.SetProperty("OpeningBalance", Currency::Parse("-25")); },
       head + kVendorEmptyNonUSAddress + "<OpenBalance>-25.00</OpenBalance><OpenBalanceDate>None</OpenBalanceDate>"},
      {"fields, references and a positive limit", true,
       [](Vendor& v) {
         v.SetProperty("CompanyName", "Brindle Ltd");
         v.SetProperty("Phone", "555-0100");
         v.SetProperty("Notes", "Net 30 only");
         // A plain name is enough to set a reference; it is written as a VendorTypeRef with a
         // FullName inside. Terms works the same way.
         v.SetProperty("VendorType", "Suppliers");
         v.SetProperty("Terms", "Net 30");
         // Amounts are written with two decimals, so 1500 becomes 1500.00.
         v.SetProperty("CreditLimit", Currency::Parse("1500"));
         // The property is called TaxId, but its element is VendorTaxIdent.
         v.SetProperty("TaxId", "12-3456789");
       },
       head + "<CompanyName>Brindle Ltd</CompanyName>" + kVendorEmptyNonUSAddress +
           "<Phone>555-0100</Phone><Notes>Net 30 only</Notes><VendorTypeRef><FullName>Suppliers</FullName>"
           "</VendorTypeRef><TermsRef><FullName>Net 30</FullName></TermsRef><CreditLimit>1500.00</CreditLimit>"
           "<VendorTaxIdent>12-3456789</VendorTaxIdent>"},
  };
  for (const Case& c : cases) {
    // The edition is set before the vendor is made and before its body is written, so both steps
    // see the same one.
    Session().nonUSEdition = c.nonUS;
    const auto vendor = NamedVendor("Brindle Supply");
    c.fill(*vendor);
    EXPECT_EQ(VendorBody(*vendor, Body::Add), c.body) << c.name;
  }
}

TEST_F(VendorRecord, ModifyBodiesEndAtAccountNumberBelowFwXML3) {
  // A modify body writes blank fields as empty elements, CompanyName for example, where an add
  // body drops them. AccountNumber is the last element that both versions share.
  const std::string common = "<ListID>80-1</ListID><EditSequence>7</EditSequence><Name>Brindle Supply</Name>"
                             "<CompanyName></CompanyName><Salutation></Salutation><FirstName></FirstName>"
                             "<MiddleName></MiddleName><LastName></LastName>" +
                             std::string(kVendorEmptyAddress) +
                             "<Phone></Phone><AltPhone></AltPhone><Fax></Fax><Email></Email><Contact></Contact>"
                             "<AltContact></AltContact><NameOnCheck></NameOnCheck><AccountNumber>A-9</AccountNumber>";
  struct Case {
    const char* version;
    const char* number;
    std::string body;
  };
  const Case cases[] = {
      {"2.1", "2.1", common},
      {"3.0", "3", common + "<Notes></Notes><TermsRef><FullName>Net 30</FullName></TermsRef>"
                            "<CreditLimit>200.00</CreditLimit><VendorTaxIdent></VendorTaxIdent>"},
  };
  // The vendor is loaded with terms and a limit in both cases. Under 2.1 they are held but not
  // written, and under 3.0 they follow AccountNumber, together with empty Notes and
  // VendorTaxIdent.
  for (const Case& c : cases) {
    SetVersion(c.version, c.number);
    const auto vendor = VendorFromRet("<ListID>80-1</ListID><EditSequence>7</EditSequence><Name>Brindle Supply</Name>"
                                      "<AccountNumber>A-9</AccountNumber><TermsRef><FullName>Net 30</FullName>"
                                      "</TermsRef><CreditLimit>200.00</CreditLimit>");
    EXPECT_EQ(VendorBody(*vendor, Body::Modify), c.body) << c.version;
  }
}

TEST_F(VendorRecord, AModifyAfterALimitOfZeroSendsNoLimit) {
  const auto vendor = VendorFromRet("<Name>Brindle Supply</Name><CreditLimit>200.00</CreditLimit>");
  // A default Currency is zero. The vendor was loaded with 200.00, and after this the body has no
  // CreditLimit element, neither with the old amount nor with 0.00.
  vendor->SetProperty("CreditLimit", Currency());
  EXPECT_EQ(VendorBody(*vendor, Body::Modify).find("<CreditLimit>"), std::string::npos);
}

TEST_F(VendorRecord, TheSavedFormReadsBackWhole) {
  // The elements stand in the order in which the vendor writes them, because this same text serves
  // as input and as expected output. A new saved element has to be added at its written place.
  const std::string saved =
      "<ListID>80-1</ListID><TimeCreated>2024-03-05</TimeCreated><TimeModified>2024-04-06</TimeModified>"
      "<EditSequence>7</EditSequence><Name>Brindle Supply</Name><IsActive>1</IsActive>"
      "<CompanyName>Brindle Ltd</CompanyName><Salutation>Ms</Salutation><FirstName>Ada</FirstName>"
      "<MiddleName>K</MiddleName><LastName>Brindle</LastName><Suffix>Jr</Suffix>"
      "<VendorAddress><Addr1>1 Quay St</Addr1><Addr2></Addr2><Addr3></Addr3><Addr4></Addr4><City>Portmere</City>"
      "<State>NS</State><PostalCode>B3H</PostalCode><Country>CA</Country></VendorAddress>"
      "<Phone>555-0100</Phone><Mobile>555-0101</Mobile><Pager>555-0102</Pager><AltPhone>555-0103</AltPhone>"
      "<Fax>555-0104</Fax><Email>ada@brindle.example</Email><Contact>Ada</Contact><AltContact>Ben</AltContact>"
      "<NameOnCheck>Brindle Ltd</NameOnCheck><Notes>Net 30 only</Notes><AccountNumber>A-9</AccountNumber>"
      "<VendorTypeRef><ListID>30-1</ListID></VendorTypeRef><TermsRef><ListID>40-2</ListID></TermsRef>"
      "<CreditLimit>1500.00</CreditLimit><VendorTaxIdent>12-3456789</VendorTaxIdent>"
      "<IsVendorEligibleFor1099>1</IsVendorEligibleFor1099><Balance>1234.50</Balance><UserData>7</UserData>";
  // AppendNotes is added to the input only, so the test can show that it is read but does not come
  // back in the saved form.
  const auto vendor = VendorFromRet(saved + "<AppendNotes>later</AppendNotes>");
  EXPECT_EQ(vendor->ObjectState(), foObjectStateClean);
  // The address keeps a state of its own, and parsing has to leave that clean too.
  EXPECT_EQ(vendor->Address()->ObjectState(), foObjectStateClean);
  EXPECT_EQ(vendor->AppendNotes(), "later");
  // The builder writes "@" as a character reference; AppendNotes is never written.
  std::string expected = saved;
  // Only the first match is replaced, which is enough because the email holds the one such
  // character in the text.
  expected.replace(expected.find('@'), 1, "&#64;");
  EXPECT_EQ(VendorBody(*vendor, Body::Saved), expected);
}

// Unlike VendorFromRet, the check takes a complete answer, so the VendorRet root is spelled out
// here.
TEST_F(VendorRecord, TheTablesAgree) {
  ::pellamor::test_support::ExpectTablesConsistent<Vendor>(
      "<VendorRet><ListID>80-1</ListID><Name>Brindle Supply</Name><CompanyName>Brindle Ltd</CompanyName>"
      "<Suffix>Jr</Suffix><VendorAddress><Addr1>1 Quay St</Addr1><City>Portmere</City></VendorAddress>"
      "<Mobile>555-0101</Mobile><VendorTypeRef><ListID>30-1</ListID></VendorTypeRef>"
      "<TermsRef><FullName>Net 30</FullName></TermsRef><VendorTaxIdent>12-3456789</VendorTaxIdent>"
      "<IsVendorEligibleFor1099>1</IsVendorEligibleFor1099><Balance>1234.50</Balance>"
      "<OpenBalance>10.00</OpenBalance><OpenBalanceDate>2024-01-02</OpenBalanceDate><AppendNotes>x</AppendNotes>"
      "<UserData>7</UserData></VendorRet>");
}

TEST_F(VendorRecord, CopyFromNothingChangesNothing) {
  const auto vendor = NamedVendor("Brindle Supply");
  // The direct call with a null reference and the late-bound call with an empty Variant end in the
  // same error, and neither touches the vendor's name or state.
  EXPECT_EQ(ErrorNumberOf([&] { vendor->Copy(nullptr); }), automation::errors::ObjectVariableNotSet);
  EXPECT_EQ(ErrorNumberOf([&] { automation::Invoke(vendor, "Copy", {Variant()}); }),
            automation::errors::ObjectVariableNotSet);
  EXPECT_EQ(vendor->Name(), "Brindle Supply");
  EXPECT_EQ(vendor->ObjectState(), foObjectStateNew);
}

TEST_F(VendorRecord, AmountsReadTheSameInEveryLocale) {
  struct Case {
    const char* text;
    const char* amount;
  };
  // An empty amount reads as 0, and reading stops at the first character that does not belong to a
  // number, so 12% gives 12. The point is the decimal sign.
  const Case cases[] = {{"1234.50", "1234.5"}, {"", "0"}, {"-80.25", "-80.25"}, {"12%", "12"}};
  for (const Case& c : cases) {
    const auto vendor = VendorFromRet(std::string("<Balance>") + c.text + "</Balance><CreditLimit>" + c.text +
                                      "</CreditLimit>");
    EXPECT_EQ(vendor->Balance(), Currency::Parse(c.amount)) << c.text;
    EXPECT_EQ(vendor->CreditLimit(), Currency::Parse(c.amount)) << c.text;
  }
}

TEST_F(VendorRecord, ARetWithoutAnAddressOrWithUnknownElementsReadsTheRest) {
  // Province stands directly under the root, where the vendor has no such field. It is skipped,
  // and Phone after it is still read.
  const auto vendor = VendorFromRet("<Name>Brindle Supply</Name><Province>NS</Province><Phone>555</Phone>");
  EXPECT_EQ(vendor->Phone(), "555");
  // With no VendorAddress in the answer there is still an address object, and it is clean.
  EXPECT_EQ(vendor->Address()->ObjectState(), foObjectStateClean);
  // A loaded vendor is keyed by its name.
  EXPECT_EQ(vendor->CollectionKey(), "Brindle Supply");
}

// The gate applies to a vendor that has been loaded. Notes, TaxId, Terms and CreditLimit are
// refused under 2.1, and Notes is taken under 3.0; Balance and OpeningBalance are refused even
// there. AppendNotes and the 1099 flag are taken as early as 1.1.
TEST_F(VendorRecord, TheSetterGateFollowsEachFieldsVersion) {
  struct Case {
    const char* name;
    const char* version;
    const char* number;
    void (*set)(Vendor&);
    // Decides both expectations: a refused set raises FieldCannotBeModified and leaves the vendor
    // clean, while an accepted one raises nothing and makes it dirty.
    bool refused;
  };
  const Case cases[] = {
      {"Notes under 2.1", "2.1", "2.1", [](Vendor& v) { v.SetProperty("Notes", "x"); }, true},
      {"TaxId under 2.1", "2.1", "2.1", [](Vendor& v) { v.SetProperty("TaxId", "x"); }, true},
      {"Terms under 2.1", "2.1", "2.1", [](Vendor& v) { v.SetProperty("Terms", "x"); }, true},
      {"CreditLimit under 2.1", "2.1", "2.1", [](Vendor& v) { v.SetProperty("CreditLimit", Currency::Parse("5")); }, true},
      {"Notes under 3.0", "3.0", "3", [](Vendor& v) { v.SetProperty("Notes", "x"); }, false},
      {"Balance under 3.0", "3.0", "3", [](Vendor& v) { v.SetProperty("Balance", Currency::Parse("5")); }, true},
      {"OpeningBalance under 3.0", "3.0", "3", [](Vendor& v) { v.SetProperty("OpeningBalance", Currency::Parse("5")); }, true},
      {"AppendNotes under 1.1", "1.1", "1.1", [](Vendor& v) { v.SetProperty("AppendNotes", "x"); }, false},
      {"EligibleFor1099 under 1.1", "1.1", "1.1", [](Vendor& v) { v.SetProperty("EligibleFor1099", true); }, false},
      {"the same Phone again", "1.1", "1.1", [](Vendor& v) { v.SetProperty("Phone", v.Phone()); }, false},
  };
  for (const Case& c : cases) {
    SetVersion(c.version, c.number);
    const auto vendor = VendorFromRet("<Name>Brindle Supply</Name>");
    // Gives 0 when the setter raises nothing, which is what the accepted cases expect.
    const int32_t error = ErrorNumberOf([&] { c.set(*vendor); });
    EXPECT_EQ(error, c.refused ? errors::FieldCannotBeModified.number : 0) << c.name;
    // Dirty does not mean different: setting Phone to the value it already has marks the vendor
    // too.
    EXPECT_EQ(vendor->ObjectState(), c.refused ? foObjectStateClean : foObjectStateDirty) << c.name;
  }
}

// Notes is refused on a loaded vendor under 2.1, yet a new vendor takes it under 1.1. The gate
// looks at the record's state as well as at the version.
TEST_F(VendorRecord, ANewVendorTakesEveryFieldUnderAnyVersion) {
  SetVersion("1.1", "1.1");
  const auto vendor = NamedVendor("Brindle Supply");
  vendor->SetProperty("Notes", "Call first");
  EXPECT_EQ(vendor->Notes(), "Call first");
  EXPECT_EQ(vendor->ObjectState(), foObjectStateNew);
  // A search backwards from position 0 can match only at the very start, so a result of 0 means
  // that the key begins with Pending.
  EXPECT_EQ(vendor->CollectionKey().rfind("Pending", 0), 0u);
}

// The vendor is valid until the case changes it, and each failing case breaks a single rule, so
// exactly one error is expected.
TEST_F(VendorRecord, ValidationReportsEachFailedRule) {
  struct Case {
    const char* name;
    void (*change)(Vendor&);
    int32_t number;  // 0: passes
    // The label reported with the error, which can differ from the property's name: CompanyName is
    // reported as Company Name, and a part of a reference as TermsRef: Full Name.
    const char* field;
  };
  // The name is tested on both sides of its limit: 41 characters pass and 42 fail. The other
  // length cases only go past their limits, so they do not fix the exact edge.
  const Case cases[] = {
      {"empty name", [](Vendor& v) { v.SetName(""); }, errors::NameCannotBeNull.number, "Name"},
      {"41 characters", [](Vendor& v) { v.SetName(std::string(41, 'n')); }, 0, ""},
      {"42 characters", [](Vendor& v) { v.SetName(std::string(42, 'n')); }, errors::NameTooLong.number, "Name"},
      {"long company", [](Vendor& v) { v.SetProperty("CompanyName", std::string(42, 'c')); }, errors::VendorNameTooLong.number,
       "Company Name"},
      {"long phone", [](Vendor& v) { v.SetProperty("Phone", std::string(22, '5')); }, errors::PhoneTooLong.number, "Phone"},
      {"long address line", [](Vendor& v) { v.Address()->SetCity(std::string(32, 'c')); },
       errors::AddressCityTooLong.number, "City"},
      {"long vendor type",
       [](Vendor& v) { v.SetProperty("VendorType", std::string(160, 't')); },
       errors::VendorTypeTooLong.number, "Vendor Type: Full Name"},
      {"long terms", [](Vendor& v) { v.SetProperty("Terms", std::string(32, 't')); },
       errors::TermsRefTooLong.number, "TermsRef: Full Name"},
      {"long tax id", [](Vendor& v) { v.SetProperty("TaxId", std::string(16, '1')); }, errors::VendorTaxIDTooLong.number,
       "Tax ID"},
      {"1099 with tax id and a city",
       [](Vendor& v) {
         // A vendor marked for 1099 needs both a tax id and an address; a city alone is enough to
         // count as an address. The next two cases each take away one of the two and get the same
         // error.
         v.SetProperty("EligibleFor1099", true);
         v.SetProperty("TaxId", "12");
         v.Address()->SetCity("Portmere");
       },
       0, ""},
      {"1099 with tax id and no address",
       [](Vendor& v) {
         v.SetProperty("EligibleFor1099", true);
         v.SetProperty("TaxId", "12");
       },
       errors::Vendor1099NeedsAddressAndTaxID.number, "Eligible For 1099"},
      {"1099 without tax id",
       [](Vendor& v) {
         v.SetProperty("EligibleFor1099", true);
         v.Address()->SetCity("Portmere");
       },
       errors::Vendor1099NeedsAddressAndTaxID.number, "Eligible For 1099"},
  };
  for (const Case& c : cases) {
    // A fresh vendor for each case keeps one case's change from failing the next.
    const auto vendor = NamedVendor("Brindle Supply");
    c.change(*vendor);
    EXPECT_EQ(vendor->Validate(), c.number == 0) << c.name;
    if (c.number == 0) {
      EXPECT_EQ(vendor->Errors()->Count(), 0) << c.name;
      // A passing case has no first error to look at, so the checks below are skipped.
      continue;
    }
    // Stops the test when the count is wrong, because the next lines ask for the first error and
    // there might be none.
    ASSERT_EQ(vendor->Errors()->Count(), 1) << c.name;
    EXPECT_EQ(vendor->Errors()->Item(Variant(1))->Number(), c.number) << c.name;
    EXPECT_EQ(vendor->Errors()->Item(Variant(1))->Field(), c.field) << c.name;
  }
}

TEST_F(VendorRecord, ACleanVendorPassesValidationAtOnce) {
  // Fifty characters are over the limit of 41, and a new vendor with this name would fail. A clean
  // vendor passes without its name being measured.
  const auto vendor = VendorFromRet("<Name>" + std::string(50, 'n') + "</Name>");
  EXPECT_TRUE(vendor->Validate());
  EXPECT_EQ(vendor->Errors()->Count(), 0);
}

TEST_F(VendorRecord, ACloneIsASeparateVendorWithTheSameIdentity) {
  // The vendor gets a ListID, an edit sequence, a creation date, an address and terms, so that
  // each can be looked for in the clone.
  const auto vendor = VendorFromRet("<ListID>80-1</ListID><EditSequence>7</EditSequence><Name>Brindle Supply</Name>"
                                    "<TimeCreated>2024-03-05</TimeCreated><VendorAddress><City>Portmere</City>"
                                    "</VendorAddress><TermsRef><FullName>Net 30</FullName></TermsRef>");
  // Set only to show that the clone does not take it over; UserData is empty there.
  vendor->SetUserData(Variant(7));
  const Ref<Vendor> clone = vendor->Clone();
  EXPECT_NE(clone.get(), vendor.get());
  EXPECT_EQ(clone->ObjectState(), foObjectStateClean);
  EXPECT_EQ(clone->ListID(), "80-1");
  EXPECT_EQ(clone->EditSequence(), "7");
  EXPECT_EQ(clone->TimeCreated(), vendor->TimeCreated());
  EXPECT_EQ(clone->Property("Terms").ToString(), "Net 30");
  EXPECT_TRUE(clone->UserData().IsEmpty());
  // The clone has an address object of its own with the same content, so a change to one vendor's
  // address does not reach the other's.
  EXPECT_NE(clone->Address().get(), vendor->Address().get());
  EXPECT_EQ(clone->Address()->City(), "Portmere");
  EXPECT_EQ(clone->CollectionKey(), "Brindle Supply");
}

// The pending key is copied and not made anew, so the original and its clone answer to the same
// key. A collection keyed this way cannot tell them apart.
TEST_F(VendorRecord, ACloneOfANewVendorKeepsItsPendingKey) {
  const auto vendor = NamedVendor("Brindle Supply");
  EXPECT_EQ(vendor->Clone()->CollectionKey(), vendor->CollectionKey());
}

TEST_F(VendorRecord, LateBoundMembersReachTheFields) {
  const auto vendor = NamedVendor("Brindle Supply");
  // The name is passed in lower case on purpose: late-bound lookup ignores case.
  automation::PutProperty(*vendor, "eligiblefor1099", Variant(true));
  automation::PutProperty(*vendor, "VendorType", Variant("Suppliers"));
  EXPECT_TRUE(vendor->EligibleFor1099());
  // Reads through the member table what was put through it, while the line above reads the flag
  // through the typed getter.
  EXPECT_EQ(automation::Invoke(vendor, "VendorType").ToString(), "Suppliers");
  EXPECT_EQ(automation::Invoke(vendor, "ObjectType").ToLong(), foObjectTypeVendor);
}

// Stands in for a bill payment of the transactions layer: it keeps its payee.
class StubBillPayment : public automation::Object {
public:
  // Public, so the test can read the payee without going through the member table.
  std::string payee;
  void SetPayee(const std::string& value) { payee = value; }
  std::string Payee() const { return payee; }
  // Late-bound calls find the payee through this table, where one name serves for both reading and
  // writing. The table is a static local, built on the first call and shared by all instances.
  const automation::MemberTable* Members() const noexcept override {
    using namespace automation;
    // clang-format off
    static const MemberTable table("BillPayment", {
        Get<&StubBillPayment::Payee>("Payee"),
        Let<&StubBillPayment::SetPayee>("Payee"),
    });
    // clang-format on
    return &table;
  }
};

// Stands in for the company and its BillPayments, which keeps what it is handed.
class StubPayments : public automation::Object {
public:
  // Holds references, so a posted payment stays alive and its address can be compared afterwards.
  std::vector<Ref<automation::Object>> added;
  // Returns the new number of payments, so the first one posted gives 1.
  int32_t AddPayment(const Ref<automation::Object>& payment) {
    added.push_back(payment);
    return static_cast<int32_t>(added.size());
  }
  // The stub is its own collection: asking the company for BillPayments leads back to the same
  // object, and AddPayment then fills the list above.
  Ref<automation::Object> BillPayments() { return Ref<automation::Object>(this); }
  const automation::MemberTable* Members() const noexcept override {
    using namespace automation;
    // clang-format off
    static const MemberTable table("Company", {
        Method<&StubPayments::AddPayment>("AddPayment"),
        Get<&StubPayments::BillPayments>("BillPayments"),
    });
    // clang-format on
    return &table;
  }
};

// Follows a payment through its life: made on first request, handed out again until it is posted,
// then replaced by a new one.
TEST_F(VendorRecord, APaymentIsMadeLateBoundAndPostedToTheCompanysBillPayments) {
  // The registration has to come before the first call of Payment, which creates its object by
  // this class name.
  automation::RegisterClass("Pellamorfw.BillPayment", &automation::Create<StubBillPayment>);
  const Ref<StubPayments> company = New<StubPayments>();
  // Posting goes to the company held in the session, so the stub has to be in place by then.
  Session().company = company;
  const auto vendor = NamedVendor("Brindle Supply");
  const Ref<automation::Object> payment = vendor->Payment();
  EXPECT_EQ(payment.As<StubBillPayment>()->payee, "Brindle Supply");
  // A second request returns the payment already begun, so a caller can fill it in over several
  // calls.
  EXPECT_EQ(vendor->Payment().get(), payment.get());
  // The result is 0, not the count of 1 that the stub's AddPayment returns.
  EXPECT_EQ(vendor->AddPaymentForPosting(), 0);
  ASSERT_EQ(company->added.size(), 1u);
  EXPECT_EQ(company->added[0].get(), payment.get());
  // Once posted, the old payment is let go and the next request makes another. The test still
  // holds the first, so the new one cannot have been given the same address.
  EXPECT_NE(vendor->Payment().get(), payment.get());
  // The session and the class registry are shared state, so both entries are taken out again and
  // do not reach later tests.
  Session().company = nullptr;
  automation::UnregisterClass("Pellamorfw.BillPayment");
}

}  // namespace
}  // namespace pellamor
