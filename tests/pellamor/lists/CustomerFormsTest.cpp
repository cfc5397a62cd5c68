// The customer's three written forms compared whole, at each fwXML version
// and edition whose rules differ, and a full CustomerRet read into every
// field and written back in the saved form.
#include <gtest/gtest.h>

#include <string>

#include "pellamor/base/Address.h"
#include "pellamor/core/SessionState.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/core/xmlBldr.h"
#include "pellamor/lists/CreditCard.h"
#include "pellamor/lists/Customer.h"
#include "pellamor/lists/Vendor.h"
#include "tests/pellamor/base/RecordTableChecks.h"
#include "tests/support/ComErrors.h"
#include "platform/automation/Dispatch.h"
#include "platform/xml/Dom.h"
#include "tests/pellamor/core/CoreTestSupport.h"

namespace pellamor {
namespace {

using automation::Currency;
using automation::Date;
using automation::New;
using automation::Ref;
using automation::Variant;

// Every field the product answers with, a job under Acme; the card, the
// opening balance and the extra phone numbers included.
constexpr const char* kFullCustomerRet = R"(<CustomerRet>
<ListID>80000007-1710408413</ListID>
<TimeCreated>2024-03-14T09:26:53-08:00</TimeCreated>
<TimeModified>2024-03-15T10:00:00-08:00</TimeModified>
<EditSequence>1710408999</EditSequence>
<Name>Harbour Job</Name>
<FullName>Somebody Else:Harbour Job</FullName>
<IsActive>true</IsActive>
<ParentRef><ListID>80000006-1</ListID><FullName>Acme</FullName></ParentRef>
<Sublevel>1</Sublevel>
<CompanyName>Harbour Works &amp; Co</CompanyName>
<Salutation>Ms</Salutation>
<FirstName>Ada</FirstName>
<MiddleName>J</MiddleName>
<LastName>Quill</LastName>
<Suffix>Jr</Suffix>
<BillAddress><Addr1>1 Quay Street</Addr1><City>Portmere</City><State>OR</State><PostalCode>97209</PostalCode></BillAddress>
<ShipAddress><Addr1>Dock 4</Addr1><Addr4>Gate B</Addr4><City>Portmere</City><Country>US</Country></ShipAddress>
<PrintAs>Harbour</PrintAs>
<Phone>555-0100</Phone>
<Mobile>555-0103</Mobile>
<Pager>555-0104</Pager>
<AltPhone>555-0101</AltPhone>
<Fax>555-0102</Fax>
<Email>ap@harbour.example</Email>
<Contact>Ada Quill</Contact>
<AltContact>Bo Reed</AltContact>
<CustomerTypeRef><ListID>CT-1</ListID><FullName>Retail</FullName></CustomerTypeRef>
<TermsRef><ListID>T-1</ListID><FullName>Net 30</FullName></TermsRef>
<SalesRepRef><ListID>SR-1</ListID><FullName>DW</FullName></SalesRepRef>
<Balance>120.5</Balance>
<TotalBalance>370.50</TotalBalance>
<SalesTaxCodeRef><ListID>TX-1</ListID><FullName>Tax</FullName></SalesTaxCodeRef>
<ItemSalesTaxRef><ListID>IT-1</ListID><FullName>State Tax</FullName></ItemSalesTaxRef>
<ResaleNumber>R-1</ResaleNumber>
<AccountNumber>A-9</AccountNumber>
<CreditLimit>1000</CreditLimit>
<PreferredPaymentMethodRef><ListID>PM-1</ListID><FullName>Visa</FullName></PreferredPaymentMethodRef>
<CreditCardInfo><CreditCardNumber>4111</CreditCardNumber><ExpirationMonth>7</ExpirationMonth><ExpirationYear>2027</ExpirationYear><NameOnCard>A Quill</NameOnCard><CreditCardAddress>1 Quay Street</CreditCardAddress><CreditCardPostalCode>97209</CreditCardPostalCode></CreditCardInfo>
<JobStatus>InProgress</JobStatus>
<JobStartDate>2024-02-01</JobStartDate>
<JobProjectedEndDate>2024-06-30</JobProjectedEndDate>
<JobEndDate>2024-07-15</JobEndDate>
<JobDesc>Fit-out</JobDesc>
<JobTypeRef><ListID>JT-1</ListID><FullName>Refit</FullName></JobTypeRef>
<Notes>Call first</Notes>
<IsStatementWithParent>1</IsStatementWithParent>
<DeliveryMethod>Email</DeliveryMethod>
<OpenBalance>250</OpenBalance>
<OpenBalanceDate>2024-01-02</OpenBalanceDate>
<PriceLevelRef><FullName>Wholesale</FullName></PriceLevelRef>
<UserData>marker-1</UserData>
</CustomerRet>)";

// The builder escapes "@" too, as it does for every value it writes.
std::string CustFormsAddress(const std::string& line1, const std::string& line4, const std::string& city,
                             const std::string& stateTag, const std::string& state, const std::string& postal,
                             const std::string& country) {
  // Nothing here is escaped, so a caller passes text as the request would carry it. Every part
  // gets its element even when empty: an empty state under "Province" gives <Province></Province>.
  // Line2 and Line3 have no parameter because no address in these tests fills them, yet their
  // empty elements must still appear for a whole-body comparison to match.
  return "<Addr1>" + line1 + "</Addr1><Addr2></Addr2><Addr3></Addr3><Addr4>" + line4 + "</Addr4><City>" + city +
         "</City><" + stateTag + ">" + state + "</" + stateTag + "><PostalCode>" + postal +
         "</PostalCode><Country>" + country + "</Country>";
}

// An empty value keeps both elements: ("TermsRef", "FullName", "") gives
// <TermsRef><FullName></FullName></TermsRef>. The modify test depends on this for its cleared
// Terms.
std::string CustFormsRef(const std::string& tag, const std::string& child, const std::string& value) {
  return "<" + tag + "><" + child + ">" + value + "</" + child + "></" + tag + ">";
}

// The saved form of the full fixture, by the saved form's order: every
// plain field, references by full name or (their own writer) by ListID, the
// status and delivery method as texts, no opening balance, card or payment
// method.
std::string CustFormsSavedFullRet(const std::string& stateTag) {
  // Several values differ in form from the fixture's. Times shrink to their day
  // (2024-03-14T09:26:53-08:00 becomes 2024-03-14), amounts gain two decimals (120.5 becomes
  // 120.50), IsActive goes from true to 1, and InProgress becomes "In Progress" with a space.
  // FullName is Acme:Harbour Job, built from the parent's name, where the fixture has "Somebody
  // Else" in front.
  return "<ListID>80000007-1710408413</ListID><TimeCreated>2024-03-14</TimeCreated>"
         "<TimeModified>2024-03-15</TimeModified><EditSequence>1710408999</EditSequence>"
         "<Name>Harbour Job</Name><FullName>Acme:Harbour Job</FullName><IsActive>1</IsActive>" +
         CustFormsRef("ParentRef", "FullName", "Acme") +
         "<Sublevel>1</Sublevel><CompanyName>Harbour Works &amp; Co</CompanyName><Salutation>Ms</Salutation>"
         "<FirstName>Ada</FirstName><MiddleName>J</MiddleName><LastName>Quill</LastName><Suffix>Jr</Suffix>"
         "<BillAddress>" +
         CustFormsAddress("1 Quay Street", "", "Portmere", stateTag, "OR", "97209", "") +
         "</BillAddress><ShipAddress>" + CustFormsAddress("Dock 4", "Gate B", "Portmere", stateTag, "", "", "US") +
         "</ShipAddress><PrintAs>Harbour</PrintAs><Phone>555-0100</Phone><Mobile>555-0103</Mobile>"
         "<Pager>555-0104</Pager><AltPhone>555-0101</AltPhone><Fax>555-0102</Fax>"
         "<Email>ap&#64;harbour.example</Email><Contact>Ada Quill</Contact><AltContact>Bo Reed</AltContact>" +
         CustFormsRef("CustomerTypeRef", "ListID", "CT-1") + CustFormsRef("TermsRef", "FullName", "Net 30") +
         CustFormsRef("SalesRepRef", "ListID", "SR-1") + "<Balance>120.50</Balance><TotalBalance>370.50</TotalBalance>" +
         CustFormsRef("SalesTaxCodeRef", "FullName", "Tax") + CustFormsRef("ItemSalesTaxRef", "FullName", "State Tax") +
         "<ResaleNumber>R-1</ResaleNumber><AccountNumber>A-9</AccountNumber><CreditLimit>1000.00</CreditLimit>"
         "<JobStatus>In Progress</JobStatus><JobStartDate>2024-02-01</JobStartDate>"
         "<JobProjectedEndDate>2024-06-30</JobProjectedEndDate><JobEndDate>2024-07-15</JobEndDate>"
         "<JobDesc>Fit-out</JobDesc>" +
         CustFormsRef("JobTypeRef", "ListID", "JT-1") +
         "<Notes>Call first</Notes><IsStatementWithParent>1</IsStatementWithParent>"
         "<DeliveryMethod>Email</DeliveryMethod><UserData>marker-1</UserData>";
}

// One row of the table the tests loop over: the two version texts that go to the session, and two
// flags that tell the expected bodies which elements to include. The flags are stated by hand
// rather than worked out from the version text, so a new row must set them to agree with it.
struct CustFormsEdition {
  const char* version;  // as the session holds it, with the edition's prefix
  // The version without prefix or trailing ".0": both 3.0 and CA3.0 have "3" here, while 1.1 stays
  // "1.1".
  const char* number;
  // Selects "Province" over "State" in addresses and drops the two sales tax references from the
  // add and modify bodies. It has no such effect on the references in the saved form.
  bool nonUS;
  // Decides Notes in the add body. In the modify body it decides far more: IsActive, the
  // references, the resale number, the credit limit and the job fields.
  bool fromFwXML3;
};

// clang-format off
constexpr CustFormsEdition kCustFormsEditions[] = {
    {"1.1", "1.1", false, false},
    {"2.0", "2", false, false},
    {"3.0", "3", false, true},
    {"CA3.0", "3", true, true},
};
// clang-format on

class CustomerForms : public test_support::SessionTest {
protected:
  // Tests that never call UseEdition run at 3.0. The add test also needs this, since it builds its
  // customer before choosing its first edition and the card must be reachable by then.
  void SetUp() override { SetVersion("3.0", "3"); }

  // Sets the version pair and the edition flag together, because a version such as CA3.0 is paired
  // with a flag held separately in the session. The flag is assigned for every row, false
  // included, so nothing is carried over from the row before. Call it before parsing or writing
  // whatever is to be checked under that edition.
  void UseEdition(const CustFormsEdition& edition) {
    SetVersion(edition.version, edition.number);
    Session().nonUSEdition = edition.nonUS;
  }

  // Names which of the customer's three writers BodyOf runs: XMLInsert, XMLModify or XMLQueryRs.
  enum class Body { Add, Modify, Saved };
  // Each call uses its own builder, so bodies never run together, and clears it first so that the
  // text returned is the body alone and can be compared from its first character. Exactly one of
  // the three conditions holds for a given value of body. The customer is taken by non-const
  // reference, and tests write the same one more than once.
  static std::string BodyOf(Customer& customer, Body body) {
    const Ref<xmlBldr> builder = New<xmlBldr>();
    builder->Clear();
    if (body == Body::Add) customer.XMLInsert(builder);
    if (body == Body::Modify) customer.XMLModify(builder);
    if (body == Body::Saved) customer.XMLQueryRs(builder);
    return builder->GetXML();
  }

  // Reads a response element into a new customer through ParseRet, under whatever edition the
  // session holds at that moment. The load is checked with EXPECT because gtest's ASSERT macros
  // return without a value and cannot be used in a function that returns one. After a failed load
  // the function therefore carries on, and the text printed with the failure shows which input was
  // bad.
  static Ref<Customer> Parsed(const std::string& ret) {
    xmldom::Document document = xmldom::Document::New();
    EXPECT_TRUE(document.LoadXml(ret)) << ret;
    const auto customer = New<Customer>();
    customer->ParseRet(document.DocumentElement());
    return customer;
  }

  // Sets a property by name through automation, the way a script would. FilledNewJob uses it for
  // values it does not set through the typed methods or SetProperty.
  static void Let(Customer& customer, std::string_view property, Variant value) {
    automation::PutProperty(customer, property, std::move(value));
  }
  // Reads a property by name and turns it into text, so that one table of strings can check many
  // properties.
  static std::string Got(const Ref<Customer>& customer, std::string_view property) {
    return automation::Invoke(customer, property).ToString();
  }

  // A new job with a value in every field the add body can carry; built at
  // fwXML 3.0, where the card is reachable.
  static Ref<Customer> FilledNewJob() {
    const auto customer = New<Customer>();
    customer->SetName("Harbour Works");
    customer->SetParent("Acme");
    customer->SetProperty("CompanyName", "Harbour Works Ltd");
    Let(*customer, "Salutation", Variant(std::string("Ms")));
    customer->SetProperty("FirstName", "Ada");
    Let(*customer, "MiddleName", Variant(std::string("J")));
    customer->SetProperty("LastName", "Quill");
    // BillTo() hands back the customer's own address, so setting a part on it shows up in the
    // customer's add body. ShipTo is deliberately left untouched here, and the expected body still
    // has a whole ShipAddress made of empty elements.
    customer->BillTo()->SetLine1("1 Quay Street");
    customer->BillTo()->SetCity("Portmere");
    customer->SetProperty("Phone", "555-0100");
    Let(*customer, "AltPhone", Variant(std::string("555-0101")));
    Let(*customer, "Fax", Variant(std::string("555-0102")));
    customer->SetProperty("Email", "ap@harbour.example");
    Let(*customer, "Contact", Variant(std::string("Ada Quill")));
    Let(*customer, "AltContact", Variant(std::string("Bo Reed")));
    customer->SetProperty("CustomerType", "Retail");
    customer->SetProperty("Terms", "Net 30");
    customer->SetProperty("SalesRep", "DW");
    Let(*customer, "OpeningBalance", Variant(Currency::Parse("250")));
    Let(*customer, "OpeningBalanceDate", Variant(Date::FromParts(2024, 1, 2)));
    customer->SetProperty("SalesTaxCode", "Tax");
    customer->SetProperty("SalesTaxItem", "State Tax");
    Let(*customer, "ResaleNumber", Variant(std::string("R-1")));
    Let(*customer, "AccountNumber", Variant(std::string("A-9")));
    customer->SetCreditLimit(Currency::Parse("1000"));
    customer->SetProperty("PaymentMethod", "Visa");
    // As with the address, changes made through this reference reach the customer: the add body is
    // expected to carry all six card values.
    const Ref<CreditCard> card = customer->CreditCard();
    card->SetCardNumber("4111");
    card->SetExpirationMonth(7);
    card->SetExpirationYear(2027);
    card->SetNameOnCard("A Quill");
    card->SetAddress("1 Quay Street");
    card->SetPostalCode("97209");
    // The status is passed as the enum's number, and the add body writes it as the text Awarded.
    customer->SetProperty("JobStatus", static_cast<int32_t>(fwJobStatusAwarded));
    Let(*customer, "JobStartDate", Variant(Date::FromParts(2024, 2, 1)));
    Let(*customer, "JobProjectedEndDate", Variant(Date::FromParts(2024, 6, 30)));
    Let(*customer, "JobEndDate", Variant(Date::FromParts(2024, 7, 15)));
    customer->SetProperty("JobDescription", "Fit-out");
    customer->SetProperty("JobType", "Refit");
    customer->SetProperty("Notes", "Call first");
    return customer;
  }
};

TEST_F(CustomerForms, AddBodyOfAFilledNewJobAtEachVersionAndEdition) {
  // A single customer serves all four editions. The comparison therefore also requires that
  // writing an add body leaves the customer's values as they were, and that values set at 3.0 are
  // still written at 1.1 and 2.0.
  const Ref<Customer> customer = FilledNewJob();
  for (const CustFormsEdition& edition : kCustFormsEditions) {
    UseEdition(edition);
    const std::string stateTag = edition.nonUS ? "Province" : "State";
    std::string expected =
        "<Name>Harbour Works</Name><IsActive>1</IsActive>" + CustFormsRef("ParentRef", "FullName", "Acme") +
        "<CompanyName>Harbour Works Ltd</CompanyName><Salutation>Ms</Salutation><FirstName>Ada</FirstName>"
        "<MiddleName>J</MiddleName><LastName>Quill</LastName><BillAddress>" +
        CustFormsAddress("1 Quay Street", "", "Portmere", stateTag, "", "", "") + "</BillAddress><ShipAddress>" +
        CustFormsAddress("", "", "", stateTag, "", "", "") +
        "</ShipAddress><Phone>555-0100</Phone><AltPhone>555-0101</AltPhone><Fax>555-0102</Fax>"
        "<Email>ap&#64;harbour.example</Email><Contact>Ada Quill</Contact><AltContact>Bo Reed</AltContact>" +
        CustFormsRef("CustomerTypeRef", "FullName", "Retail") + CustFormsRef("TermsRef", "FullName", "Net 30") +
        CustFormsRef("SalesRepRef", "FullName", "DW") +
        "<OpenBalance>250.00</OpenBalance><OpenBalanceDate>2024-01-02</OpenBalanceDate>";
    // The customer holds both tax values in every round. They are left out at CA3.0 because of the
    // edition, not because they are empty.
    if (!edition.nonUS)
      expected += CustFormsRef("SalesTaxCodeRef", "FullName", "Tax") +
                  CustFormsRef("ItemSalesTaxRef", "FullName", "State Tax");
    // These elements are expected at all four rows, so the payment method and the card go out at
    // 1.1 and 2.0 as well.
    expected += "<ResaleNumber>R-1</ResaleNumber><AccountNumber>A-9</AccountNumber><CreditLimit>1000.00</CreditLimit>" +
                CustFormsRef("PreferredPaymentMethodRef", "FullName", "Visa") +
                "<CreditCardInfo><CreditCardNumber>4111</CreditCardNumber><ExpirationMonth>7</ExpirationMonth>"
                "<ExpirationYear>2027</ExpirationYear><NameOnCard>A Quill</NameOnCard>"
                "<CreditCardAddress>1 Quay Street</CreditCardAddress><CreditCardPostalCode>97209</CreditCardPostalCode>"
                "</CreditCardInfo><JobStatus>Awarded</JobStatus><JobStartDate>2024-02-01</JobStartDate>"
                "<JobProjectedEndDate>2024-06-30</JobProjectedEndDate><JobEndDate>2024-07-15</JobEndDate>"
                "<JobDesc>Fit-out</JobDesc>" +
                CustFormsRef("JobTypeRef", "FullName", "Refit");
    // Notes is the one element of this add body that depends on the version. It comes last, so
    // appending it keeps the order right.
    if (edition.fromFwXML3) expected += "<Notes>Call first</Notes>";
    EXPECT_EQ(BodyOf(*customer, Body::Add), expected) << edition.version;
  }
}

// A loaded job whose phone and ship-to city changed: the bill-to address
// stays out, references go by full name (an empty one too), the card that
// did not change stays out.
TEST_F(CustomerForms, ModifyBodyOfAChangedLoadedJobAtEachVersionAndEdition) {
  // The record is parsed afresh in each round because the edits below change both its values and
  // its state. A reused customer would start the second round already Dirty.
  for (const CustFormsEdition& edition : kCustFormsEditions) {
    UseEdition(edition);
    const Ref<Customer> customer = Parsed(kFullCustomerRet);
    // Terms cleared before the record counted as loaded: only its full name goes.
    customer->SetObjectState(foObjectStateNew);
    customer->SetProperty("Terms", "");
    // Marks the record as loaded again, so that the phone and city edits below are what make it
    // Dirty.
    customer->SetObjectState(foObjectStateClean);
    customer->SetProperty("Phone", "555-0199");
    customer->ShipTo()->SetCity("Eastport");
    // Confirms that the edits were noticed before the body is compared. ASSERT stops the whole
    // test here, so the remaining editions are not tried.
    ASSERT_EQ(customer->StoredState(), foObjectStateDirty);
    const std::string stateTag = edition.nonUS ? "Province" : "State";
    // The parent, full name and sublevel are absent from the expected body at every version,
    // though the loaded job has all three.
    std::string expected =
        "<ListID>80000007-1710408413</ListID><EditSequence>1710408999</EditSequence><Name>Harbour Job</Name>";
    if (edition.fromFwXML3) expected += "<IsActive>1</IsActive>";
    expected +=
        "<CompanyName>Harbour Works &amp; Co</CompanyName><Salutation>Ms</Salutation><FirstName>Ada</FirstName>"
        "<MiddleName>J</MiddleName><LastName>Quill</LastName><ShipAddress>" +
        CustFormsAddress("Dock 4", "Gate B", "Eastport", stateTag, "", "", "US") +
        "</ShipAddress><Phone>555-0199</Phone><AltPhone>555-0101</AltPhone><Fax>555-0102</Fax>"
        "<Email>ap&#64;harbour.example</Email><Contact>Ada Quill</Contact><AltContact>Bo Reed</AltContact>";
    // At 1.1 and 2.0 this whole group is missing and the body goes straight from AltContact to
    // AccountNumber. The loaded references have ListIDs, such as CT-1 for Retail, but the modify
    // body names them by FullName, unlike the saved form, which uses the ListID for some.
    if (edition.fromFwXML3) {
      expected += CustFormsRef("CustomerTypeRef", "FullName", "Retail") + CustFormsRef("TermsRef", "FullName", "") +
                  CustFormsRef("SalesRepRef", "FullName", "DW");
      if (!edition.nonUS)
        expected += CustFormsRef("SalesTaxCodeRef", "FullName", "Tax") +
                    CustFormsRef("ItemSalesTaxRef", "FullName", "State Tax");
      expected += "<ResaleNumber>R-1</ResaleNumber>";
    }
    // Written at every version, so it stands between two conditional blocks. Merging those blocks
    // would put it out of order, and the comparison is of the exact text.
    expected += "<AccountNumber>A-9</AccountNumber>";
    // The status is written here as InProgress, without the space the saved form has. The credit
    // limit and the payment method go out although neither was changed.
    if (edition.fromFwXML3)
      expected += "<CreditLimit>1000.00</CreditLimit>" + CustFormsRef("PreferredPaymentMethodRef", "FullName", "Visa") +
                  "<JobStatus>InProgress</JobStatus><JobStartDate>2024-02-01</JobStartDate>"
                  "<JobProjectedEndDate>2024-06-30</JobProjectedEndDate><JobEndDate>2024-07-15</JobEndDate>"
                  "<JobDesc>Fit-out</JobDesc>" +
                  CustFormsRef("JobTypeRef", "FullName", "Refit") + "<Notes>Call first</Notes>";
    EXPECT_EQ(BodyOf(*customer, Body::Modify), expected) << edition.version;
  }
}

TEST_F(CustomerForms, ModifySendsACreditLimitChangedToZeroAndAChangedCard) {
  const Ref<Customer> customer = Parsed(kFullCustomerRet);
  // A body written straight after loading, with no edits, gives the baseline: the credit limit is
  // there, while the card and both addresses are not.
  const std::string untouched = BodyOf(*customer, Body::Modify);
  EXPECT_NE(untouched.find("<CreditLimit>1000.00</CreditLimit>"), std::string::npos) << untouched;
  EXPECT_EQ(untouched.find("<CreditCardInfo>"), std::string::npos) << untouched;
  // Searching for the end of the tag covers BillAddress and ShipAddress in one check. It would
  // also match CreditCardAddress.
  EXPECT_EQ(untouched.find("Address>"), std::string::npos) << untouched;

  // A default Currency is zero. Because the limit was 1000 and has now been set, the zero is sent
  // as 0.00 rather than dropped as empty.
  customer->SetCreditLimit(Currency());
  // One changed field is enough to bring in the card, and it goes whole: the number 4111 and month
  // 7 are sent again beside the new year 2029.
  customer->CreditCard()->SetExpirationYear(2029);
  const std::string changed = BodyOf(*customer, Body::Modify);
  // The search is for one unbroken run of text, from the credit limit to the opening JobStatus
  // tag. It therefore checks the order and that nothing stands between these elements, not just
  // their presence.
  EXPECT_NE(changed.find("<CreditLimit>0.00</CreditLimit>" +
                         CustFormsRef("PreferredPaymentMethodRef", "FullName", "Visa") +
                         "<CreditCardInfo><CreditCardNumber>4111</CreditCardNumber><ExpirationMonth>7</ExpirationMonth>"
                         "<ExpirationYear>2029</ExpirationYear><NameOnCard>A Quill</NameOnCard>"
                         "<CreditCardAddress>1 Quay Street</CreditCardAddress>"
                         "<CreditCardPostalCode>97209</CreditCardPostalCode></CreditCardInfo><JobStatus>"),
            std::string::npos)
      << changed;
  // Read again, the limit of 0 was not set by anyone and is not sent.
  const Ref<Customer> zero = Parsed("<CustomerRet><ListID>1</ListID><CreditLimit>0</CreditLimit></CustomerRet>");
  EXPECT_EQ(BodyOf(*zero, Body::Modify).find("<CreditLimit>"), std::string::npos);
}

TEST_F(CustomerForms, SavedFormIsTheSameAtEveryVersionAndNamesTheStateByEdition) {
  for (const CustFormsEdition& edition : kCustFormsEditions) {
    UseEdition(edition);
    // Parsed after the edition is set, and again for each one, so reading and writing happen under
    // the same session settings.
    const Ref<Customer> customer = Parsed(kFullCustomerRet);
    // The state's tag is the only thing that varies. The two sales tax references stay in the
    // saved form even at CA3.0, where the add and modify bodies leave them out.
    EXPECT_EQ(BodyOf(*customer, Body::Saved), CustFormsSavedFullRet(edition.nonUS ? "Province" : "State"))
        << edition.version;
  }
}

TEST_F(CustomerForms, AFullCustomerRetFillsEveryField) {
  const Ref<Customer> c = Parsed(kFullCustomerRet);
  EXPECT_EQ(c->ListID(), "80000007-1710408413");
  // The fixture's -08:00 offset does not shift the time: 09:26:53-08:00 is read as 09:26:53 on the
  // same day.
  EXPECT_EQ(c->TimeCreated(), Date::FromParts(2024, 3, 14, 9, 26, 53));
  EXPECT_EQ(c->TimeModified(), Date::FromParts(2024, 3, 15, 10, 0, 0));
  EXPECT_EQ(c->EditSequence(), "1710408999");
  EXPECT_EQ(c->Name(), "Harbour Job");
  EXPECT_EQ(c->FullName(), "Acme:Harbour Job");  // computed, not the response's FullName
  EXPECT_TRUE(c->IsActive());
  EXPECT_EQ(c->Parent(), "Acme");
  EXPECT_EQ(c->Sublevel(), 1);
  const struct {
    const char* property;
    const char* value;
  } texts[] = {
      {"CompanyName", "Harbour Works & Co"}, {"Salutation", "Ms"},         {"FirstName", "Ada"},
      {"MiddleName", "J"},                   {"LastName", "Quill"},        {"Phone", "555-0100"},
      {"AltPhone", "555-0101"},              {"Fax", "555-0102"},          {"Email", "ap@harbour.example"},
      {"Contact", "Ada Quill"},              {"AltContact", "Bo Reed"},    {"CustomerType", "Retail"},
      {"Terms", "Net 30"},                   {"SalesRep", "DW"},           {"SalesTaxCode", "Tax"},
      {"SalesTaxItem", "State Tax"},         {"ResaleNumber", "R-1"},      {"AccountNumber", "A-9"},
      {"JobDescription", "Fit-out"},         {"JobType", "Refit"},         {"Notes", "Call first"},
      {"PaymentMethod", "Visa"},             {"UserData", "marker-1"},
  };
  // These are read by name. The values are the plain ones, with the fixture's &amp; already turned
  // into "&" by the XML parser, and a failure prints the property concerned.
  for (const auto& t : texts) EXPECT_EQ(Got(c, t.property), t.value) << t.property;
  EXPECT_EQ(c->Balance(), Currency::Parse("120.5"));
  EXPECT_EQ(c->TotalBalance(), Currency::Parse("370.5"));
  EXPECT_EQ(c->CreditLimit(), Currency::Parse("1000"));
  // The opening balance comes from the response's OpenBalance element; the property and the
  // element have different names.
  EXPECT_EQ(automation::Invoke(c, "OpeningBalance").ToCurrency(), Currency::Parse("250"));
  EXPECT_EQ(automation::Invoke(c, "OpeningBalanceDate").ToDate(), Date::FromParts(2024, 1, 2));
  EXPECT_EQ(automation::Invoke(c, "JobStartDate").ToDate(), Date::FromParts(2024, 2, 1));
  EXPECT_EQ(automation::Invoke(c, "JobProjectedEndDate").ToDate(), Date::FromParts(2024, 6, 30));
  EXPECT_EQ(automation::Invoke(c, "JobEndDate").ToDate(), Date::FromParts(2024, 7, 15));
  EXPECT_EQ(c->JobStatus(), fwJobStatusInProgress);
  EXPECT_EQ(c->BillTo()->Line1(), "1 Quay Street");
  EXPECT_EQ(c->BillTo()->State(), "OR");
  EXPECT_EQ(c->ShipTo()->Line4(), "Gate B");
  EXPECT_EQ(c->ShipTo()->Country(), "US");
  const Ref<CreditCard> card = c->CreditCard();
  EXPECT_EQ(card->CardNumber(), "4111");
  EXPECT_EQ(card->ExpirationMonth(), 7);
  EXPECT_EQ(card->ExpirationYear(), 2027);
  EXPECT_EQ(card->NameOnCard(), "A Quill");
  EXPECT_EQ(card->Address(), "1 Quay Street");
  EXPECT_EQ(card->PostalCode(), "97209");
  // Everything read ends Clean, and the price level was skipped without a report.
  EXPECT_EQ(c->ObjectState(), foObjectStateClean);
  // The addresses and the card each keep a state of their own, so the customer being Clean does
  // not show that they are. Were the card left Dirty by reading, an unedited record could send it
  // in a modify.
  EXPECT_EQ(c->BillTo()->ObjectState(), foObjectStateClean);
  EXPECT_EQ(c->ShipTo()->ObjectState(), foObjectStateClean);
  EXPECT_EQ(card->ObjectState(), foObjectStateClean);
  EXPECT_EQ(c->Errors()->Count(), 0);
}

// The saved form read again writes itself unchanged; what it does not carry
// (opening balance, card, payment method) is gone.
TEST_F(CustomerForms, TheTablesAgree) { ::pellamor::test_support::ExpectTablesConsistent<Customer>(kFullCustomerRet); }

TEST_F(CustomerForms, CopyFromNothingOrFromAVendorChangesNothing) {
  const Ref<Customer> customer = Parsed(kFullCustomerRet);
  // The saved form serves as a snapshot, compared again after both failed copies to show that
  // neither altered part of the record.
  const std::string before = BodyOf(*customer, Body::Saved);
  EXPECT_EQ(::pellamor::test_support::ErrorNumberOf([&] { customer->Copy(nullptr); }),
            automation::errors::ObjectVariableNotSet);
  const Ref<automation::Object> vendor = New<Vendor>();
  // Called by name so that the vendor arrives as a Variant and its class is judged at run time.
  // The error differs from the one for null: TypeMismatch here, ObjectVariableNotSet above.
  EXPECT_EQ(::pellamor::test_support::ErrorNumberOf([&] { automation::Invoke(customer, "Copy", {Variant(vendor)}); }),
            automation::errors::TypeMismatch);
  EXPECT_EQ(BodyOf(*customer, Body::Saved), before);
  // The saved form does not show the object's state, so a copy that failed but left the record
  // Dirty would be caught only here.
  EXPECT_EQ(customer->ObjectState(), foObjectStateClean);
}

TEST_F(CustomerForms, TheSavedFormReadsBackIntoTheSameSavedForm) {
  // The temporary returned by Parsed lives until the end of this full expression, so the reference
  // passed to BodyOf is valid throughout the call.
  const std::string saved = BodyOf(*Parsed(kFullCustomerRet), Body::Saved);
  // The saved form is a run of sibling elements with no root, so it is wrapped in CustomerRet to
  // make a document that loads.
  const Ref<Customer> again = Parsed("<CustomerRet>" + saved + "</CustomerRet>");
  EXPECT_EQ(BodyOf(*again, Body::Saved), saved);
  // The saved text is "In Progress" with a space, while the first response had InProgress. Reading
  // must accept both and give the same status.
  EXPECT_EQ(again->JobStatus(), fwJobStatusInProgress);
  // The saved form has no opening balance, so the 250 of the first response comes back as zero.
  EXPECT_EQ(automation::Invoke(again, "OpeningBalance").ToCurrency(), Currency());
  EXPECT_TRUE(again->CreditCard()->IsEmpty());
  EXPECT_EQ(again->Property("PaymentMethod").ToString(), "");
  // The saved form keeps only the day, so 09:26:53 is lost and the time read back is midnight.
  EXPECT_EQ(again->TimeCreated(), Date::FromParts(2024, 3, 14));
}

}  // namespace
}  // namespace pellamor
