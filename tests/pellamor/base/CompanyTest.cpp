// The company record and root: reading a CompanyRet, the requests the
// company sends itself, its Lists and ValidateAll, the collections still to
// come, and its custom fields through the classes of the extension points.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "pellamor/base/Address.h"
#include "pellamor/base/Company.h"
#include "pellamor/base/ListQueries.h"
#include "pellamor/base/Lists.h"
#include "pellamor/base/Preferences.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/core/xmlBldr.h"
#include "platform/automation/ClassRegistry.h"
#include "platform/automation/Dispatch.h"
#include "platform/xml/Dom.h"
#include "tests/pellamor/base/CompanyTestSupport.h"
#include "tests/support/ComErrors.h"

namespace pellamor {
namespace {

using automation::Date;
using automation::New;
using automation::Ref;
using automation::Variant;
using example::ExampleList;
using test_support::Message;
using test_support::Request;
using test_support::ResponseOf;
using ::pellamor::test_support::ErrorNumberOf;
using testing::ElementsAre;
using testing::Pair;

// A company query's response element as the product sends it.
constexpr const char* kCompanyQueryRs =
    R"(<CompanyQueryRs statusCode="0" statusSeverity="Info" statusMessage="Status OK">
<CompanyRet>
  <IsSampleCompany>true</IsSampleCompany>
  <CompanyName>Tarnwood Trading Co.</CompanyName>
  <LegalCompanyName>Tarnwood Trading Company, Inc.</LegalCompanyName>
  <Address><Addr1>Tarnwood Trading Co.</Addr1><Addr2>418 Harbour Road</Addr2><City>Portland</City>
    <State>OR</State><PostalCode>97209</PostalCode><Country>US</Country></Address>
  <LegalAddress><Addr1>418 Harbour Road</Addr1><City>Portland</City><State>OR</State>
    <PostalCode>97209</PostalCode></LegalAddress>
  <CompanyAddressForCustomer><Addr1>Tarnwood Trading Co.</Addr1><Addr2>PO Box 2210</Addr2><City>Portland</City>
    <State>OR</State><PostalCode>97208</PostalCode></CompanyAddressForCustomer>
  <Phone>503-555-0142</Phone>
  <Fax>503-555-0143</Fax>
  <Email>office@tarnwood.example</Email>
  <CompanyEmailForCustomer>orders@tarnwood.example</CompanyEmailForCustomer>
  <CompanyWebSite>https://tarnwood.example</CompanyWebSite>
  <FirstMonthFiscalYear>April</FirstMonthFiscalYear>
  <FirstMonthIncomeTaxYear>january</FirstMonthIncomeTaxYear>
  <CompanyType>Retail</CompanyType>
  <EIN>93-1234567</EIN>
  <SSN>123-45-6789</SSN>
  <TaxForm>Form1120S</TaxForm>
</CompanyRet>
</CompanyQueryRs>)";

using ::pellamor::test_support::ElementOf;

using ::pellamor::test_support::XmlOf;

// The members used throughout, such as company, processor and RegisterList, come from the base
// fixture. This class gives the tests a suite of their own, apart from CompanyCustomFields, which
// runs with fake classes registered.
class CompanyRecord : public test_support::CompanySessionTest {};

TEST_F(CompanyRecord, ACompanyRetFillsEveryField) {
  // FromDom is handed the whole response element, not the CompanyRet inside it, and returns 0 when
  // the record has been read.
  EXPECT_EQ(company->FromDom(ElementOf(kCompanyQueryRs)), 0);
  EXPECT_EQ(company->Name(), "Tarnwood Trading Co.");
  EXPECT_EQ(company->LegalName(), "Tarnwood Trading Company, Inc.");
  EXPECT_EQ(company->Phone(), "503-555-0142");
  EXPECT_EQ(company->Fax(), "503-555-0143");
  EXPECT_EQ(company->Email(), "office@tarnwood.example");
  EXPECT_EQ(company->EmailForCustomers(), "orders@tarnwood.example");
  EXPECT_EQ(company->WebSite(), "https://tarnwood.example");
  // Month names are kept as the text of their number: "April" becomes "4". The income tax month is
  // sent as "january" in lower case and still gives "1", so the match does not depend on case.
  EXPECT_EQ(company->FirstMonthFiscalYear(), "4");
  EXPECT_EQ(company->FirstMonthIncomeTaxYear(), "1");
  EXPECT_EQ(company->fwEnumTaxForm(), "Form1120S");
  EXPECT_EQ(company->CompanyType(), "Retail");
  EXPECT_EQ(company->EIN(), "93-1234567");
  EXPECT_TRUE(company->IsSampleCompany());
  EXPECT_EQ(company->ObjectType(), foObjectTypeCompany);

  // The address writes its full set of elements. Addr3 and Addr4 were not in the response and come
  // out empty instead of being left out.
  EXPECT_EQ(XmlOf(*company->Address()),
            "<Addr1>Tarnwood Trading Co.</Addr1><Addr2>418 Harbour Road</Addr2><Addr3></Addr3><Addr4></Addr4>"
            "<City>Portland</City><State>OR</State><PostalCode>97209</PostalCode><Country>US</Country>");
  EXPECT_EQ(XmlOf(*company->LegalAddress()),
            "<Addr1>418 Harbour Road</Addr1><Addr2></Addr2><Addr3></Addr3><Addr4></Addr4>"
            "<City>Portland</City><State>OR</State><PostalCode>97209</PostalCode><Country></Country>");
  // The customer address has a second line of its own, "PO Box 2210", where the company address
  // has "418 Harbour Road" and the legal address has none, so this one value shows that the three
  // were not mixed up.
  EXPECT_EQ(company->AddressForCustomers()->Line2(), "PO Box 2210");
  // Filling an address from a response must not count as an edit. An address the response does not
  // mention stays in the New state, as AbsentElementsLeaveTheFieldsEmpty shows.
  for (const auto& address : {company->Address(), company->LegalAddress(), company->AddressForCustomers()})
    EXPECT_EQ(address->ObjectState(), foObjectStateClean);
}

TEST_F(CompanyRecord, IsReadLateBoundInSlotOrder) {
  company->FromDom(ElementOf(kCompanyQueryRs));
  const auto& slots = company->Members()->Slots();
  // ASSERT rather than EXPECT, because the loop below indexes up to slot 74 and would run past the
  // end of a shorter table.
  ASSERT_EQ(slots.size(), 75u);
  // A sample is enough to catch a shift: a member inserted between slots 9 and 19 would move
  // fwEnumTaxForm and the sampled names after it. When a member is added, its place in the table
  // matters as much as its name.
  const std::pair<size_t, const char*> named[] = {
      {0, "CompanyApplicationFields"}, {9, "Name"},          {19, "fwEnumTaxForm"}, {24, "Errors"},
      {25, "SalesOrders"},              {26, "Customers"},    {61, "CustomFields"},  {62, "ApplicationFields"},
      {68, "PayrollItemNonWages"},      {69, "Commit"},       {74, "LastRestoreTime"},
  };
  for (const auto& [slot, name] : named) EXPECT_EQ(slots[slot].name, name) << slot;
  // The same record read by member name has to agree with the typed getters, including the month,
  // which stays the text "4" and does not become a number.
  EXPECT_EQ(automation::Invoke(company, "Name").ToString(), "Tarnwood Trading Co.");
  EXPECT_EQ(automation::Invoke(company, "EmailForCustomers").ToString(), "orders@tarnwood.example");
  EXPECT_EQ(automation::Invoke(company, "FirstMonthFiscalYear").ToString(), "4");
  EXPECT_TRUE(automation::Invoke(company, "IsSampleCompany").ToBool());
}

TEST_F(CompanyRecord, AbsentElementsLeaveTheFieldsEmpty) {
  company->FromDom(ElementOf("<CompanyQueryRs><CompanyRet><CompanyName>Bare</CompanyName></CompanyRet>"
                             "</CompanyQueryRs>"));
  EXPECT_EQ(company->Name(), "Bare");
  // A month that was never sent reads as "0", not as an empty string.
  EXPECT_EQ(company->FirstMonthFiscalYear(), "0");
  EXPECT_FALSE(company->IsSampleCompany());
  // The address object exists even without an Address element, so callers can use it without a
  // null check; its state tells that nothing was read into it.
  EXPECT_EQ(company->Address()->ObjectState(), foObjectStateNew);
}

TEST_F(CompanyRecord, AMonthThatIsNoMonthStopsTheReading) {
  // A misspelt month and an empty element are both errors. The empty element is thus not treated
  // like an absent one, which leaves the month at "0" without raising.
  for (const char* month : {"Aprill", ""}) {
    // Each month gets a new company, because a failed read leaves fields behind and the "Kept" of
    // the first round would hide a missing name in the second.
    const auto fresh = New<Company>();
    EXPECT_EQ(ErrorNumberOf([&] {
                fresh->FromDom(ElementOf(std::string("<CompanyQueryRs><CompanyRet><CompanyName>Kept</CompanyName>") +
                                         "<FirstMonthFiscalYear>" + month + "</FirstMonthFiscalYear>" +
                                         "<Phone>unread</Phone></CompanyRet></CompanyQueryRs>"));
              }),
              automation::errors::InvalidProcedureCall)
        << month;
    // The record is not rolled back when reading fails. The name was read before the bad month and
    // stays, while the phone number after it was never reached.
    EXPECT_EQ(fresh->Name(), "Kept");
    EXPECT_EQ(fresh->Phone(), "");
    EXPECT_EQ(fresh->FirstMonthFiscalYear(), "0");
  }
}

TEST_F(CompanyRecord, PreferencesAreCreatedOnceOnFirstUse) {
  const Ref<Preferences> preferences = company->Preferences();
  ASSERT_NE(preferences, nullptr);
  // The second call has to return the same object, or changes made through one reference would not
  // be seen through another. The late-bound read below must reach that object too.
  EXPECT_EQ(company->Preferences(), preferences);
  EXPECT_EQ(automation::Invoke(company, "Preferences").ToObject().get(), preferences.get());
}

// ---- Requests of its own ----

TEST_F(CompanyRecord, SetClearedStatusSendsOneModifyRequest) {
  // Answers are queued and used up in order, so the first call below gets status 0 and the second
  // gets status 3120.
  processor->Answer(ResponseOf(Message("ClearedStatusModRs", "0")));
  processor->Answer(ResponseOf(Message("ClearedStatusModRs", "3120")));
  EXPECT_EQ(company->SetClearedStatus(fwClearedStatusPending, "1A2-99", ""), 0);
  // An empty line id leaves the TxnLineID element out altogether. In the second request, where
  // "1A2-100" is given, it stands between TxnID and ClearedStatus.
  EXPECT_EQ(LastRequest(), Request("<ClearedStatusModRq requestID = \"1\"><ClearedStatusMod><TxnID>1A2-99</TxnID>"
                                   "<ClearedStatus>Pending</ClearedStatus></ClearedStatusMod></ClearedStatusModRq>"));
  // The result is 0 here too, although the answer carries the status 3120, so the return value
  // does not tell a caller that the change was refused.
  EXPECT_EQ(company->SetClearedStatus(fwClearedStatusCleared, "1A2-99", "1A2-100"), 0);
  EXPECT_EQ(LastRequest(), Request("<ClearedStatusModRq requestID = \"1\"><ClearedStatusMod><TxnID>1A2-99</TxnID>"
                                   "<TxnLineID>1A2-100</TxnLineID><ClearedStatus>Cleared</ClearedStatus>"
                                   "</ClearedStatusMod></ClearedStatusModRq>"));

  // The value 4 is refused before a request is built. The call count below stays at the two
  // requests already sent.
  EXPECT_EQ(ErrorNumberOf([&] { company->SetClearedStatus(static_cast<fwClearedStatusType>(4), "1A2-99", ""); }),
            errors::InvalidEnumValue.number);
  EXPECT_EQ(processor->Calls().size(), 2u);
}

TEST_F(CompanyRecord, ActivityTimesAreReadByName) {
  const std::string query = Request("<CompanyActivityQueryRq></CompanyActivityQueryRq>");
  // The cases cover a date with a time, a date alone, the word "None" and a missing element. The
  // last two both give the empty Date().
  const struct {
    const char* activity;
    Date restore;
    Date condense;
  } cases[] = {
      {"<LastRestoreTime>2023-11-02T18:05:00</LastRestoreTime><LastCondenseTime>2024-01-15</LastCondenseTime>",
       Date::FromParts(2023, 11, 2, 18, 5, 0), Date::FromParts(2024, 1, 15)},
      {"<LastCondenseTime>2024-01-15</LastCondenseTime>", Date(), Date::FromParts(2024, 1, 15)},
      {"<LastRestoreTime>None</LastRestoreTime>", Date(), Date()},
      {"", Date(), Date()},
  };
  // The same company serves all the cases, so a remembered time would show up: the second case
  // expects an empty restore time right after the first has read one.
  for (const auto& c : cases) {
    const std::string response =
        ResponseOf(Message("CompanyActivityQueryRs", "0", std::string("<CompanyActivityRet>") + c.activity +
                                                             "</CompanyActivityRet>"));
    // One answer for each of the two getters, since each sends its own query. An answer left in
    // the queue would be taken by the next case.
    processor->Answer(response);
    processor->Answer(response);
    EXPECT_EQ(company->LastRestoreTime(), c.restore) << c.activity;
    EXPECT_EQ(company->LastCondenseTime(), c.condense) << c.activity;
    EXPECT_EQ(LastRequest(), query);
  }
}

TEST_F(CompanyRecord, AnActivityQueryWithoutAnAnswerRaisesTheProductsMessage) {
  // This earlier error makes the final count meaningful: zero at the end shows both that the query
  // emptied the collection and that the refusal was raised without being recorded there as well.
  company->Errors()->Add(1, "", "earlier");
  processor->Answer(ResponseOf(Message("CompanyActivityQueryRs", "3250")));
  try {
    company->LastRestoreTime();
    FAIL() << "an activity time was read from a refused query";
  } catch (const automation::ComError& e) {
    EXPECT_EQ(e.Number(), errors::ProductRefused.number);
    // The error names the company as its source, unlike an unavailable collection, which names the
    // library.
    EXPECT_EQ(e.Source(), "Company");
    EXPECT_EQ(e.Description(), "Refused");
  }
  EXPECT_EQ(company->Errors()->Count(), 0);
}

TEST_F(CompanyRecord, TheCompanyIsWrittenAsAVendorOfASaveFile) {
  // This setting is why the address below is expected with "OR" in a Province element, where the
  // company query had it in State.
  Session().nonUSEdition = true;
  company->FromDom(ElementOf(kCompanyQueryRs));
  const auto builder = New<xmlBldr>();
  EXPECT_EQ(company->XMLVendorQueryRs(builder, 7), 0);
  EXPECT_EQ(builder->GetXML(),
            "<VendorQueryRs requestID = \"7\"><VendorRet><Name>Tarnwood Trading Co.</Name>"
            "<CompanyName>Tarnwood Trading Co.</CompanyName><VendorAddress><Addr1>Tarnwood Trading Co.</Addr1>"
            "<Addr2>PO Box 2210</Addr2><Addr3></Addr3><Addr4></Addr4><City>Portland</City><Province>OR</Province>"
            "<PostalCode>97208</PostalCode><Country></Country></VendorAddress><Phone>503-555-0142</Phone>"
            "<Fax>503-555-0143</Fax><Email>office&#64;tarnwood.example</Email></VendorRet></VendorQueryRs>");
}

// ---- Lists and validation ----

// The example list standing in for the terms.
const ListPolicy& TermsPolicy() {
  // A copy of the example type in which the list type alone is changed. The lambda allows that
  // change before the object becomes const.
  static const RecordType type = [] {
    RecordType terms = example::ExamplePolicy().type;
    terms.listType = foListTerms;
    return terms;
  }();
  // Static like the type above, so that the reference returned remains valid after the call and is
  // the same policy each time.
  static const ListPolicy policy{.type = type,
                                 .refusals = example::ExamplePolicy().refusals,
                                 .adds = example::ExamplePolicy().adds};
  return policy;
}

TEST_F(CompanyRecord, ListsFindTheirCollectionsByKeyOrPosition) {
  const auto lists = New<Lists>();
  const auto shipMethods = New<ExampleList>();
  const auto terms = New<ExampleList>();
  lists->AddObject(shipMethods, "ShipMethod");
  lists->AddObject(terms, "Terms");
  EXPECT_EQ(lists->Count(), 2);
  // Keys match without regard to case: "shipmethod" finds "ShipMethod". Positions count from 1, so
  // 2 is the list added second.
  EXPECT_EQ(lists->Item(Variant("shipmethod")), Ref<pmList>(shipMethods));
  EXPECT_EQ(lists->Item(Variant(2)), Ref<pmList>(terms));
  // A key that is not found and a position past the end raise different errors, and a caller that
  // handles one does not catch the other.
  EXPECT_EQ(ErrorNumberOf([&] { lists->Item(Variant("JournalEntry")); }), automation::errors::InvalidProcedureCall);
  EXPECT_EQ(ErrorNumberOf([&] { lists->Item(Variant(3)); }), automation::errors::SubscriptOutOfRange);
  // "TERMS" collides with "Terms" because adding compares keys as loosely as finding does.
  EXPECT_EQ(ErrorNumberOf([&] { lists->AddObject(terms, "TERMS"); }), automation::errors::DuplicateKey);

  // Plain pointers are enough here, since shipMethods and terms keep the two lists alive until the
  // end of the test. The lists must come out in the order they were added.
  std::vector<automation::Object*> enumerated;
  automation::ForEach(*lists, [&](const Variant& list) { enumerated.push_back(list.AsObject().get()); });
  EXPECT_THAT(enumerated, ElementsAre(static_cast<automation::Object*>(shipMethods.get()),
                                      static_cast<automation::Object*>(terms.get())));
  EXPECT_EQ(automation::Invoke(lists, "Item", {Variant("Terms")}).ToObject().get(),
            static_cast<automation::Object*>(terms.get()));
}

TEST_F(CompanyRecord, ValidateAllNamesEachListThatFails) {
  const auto shipMethods = RegisterList("ShipMethod");
  const auto terms = New<ExampleList>(TermsPolicy());
  terms->SetIsMaster(true);
  company->Lists()->AddObject(terms, "Terms");
  // ValidateAll has to drop this error itself, otherwise the count of 0 below, and the count of 2
  // after the failures, would be one too high.
  company->Errors()->Add(1, "", "earlier");

  EXPECT_TRUE(company->ValidateAll());
  EXPECT_EQ(company->Errors()->Count(), 0);

  // One bad entry in each list: an empty text in the first and 32 characters in the second. Both
  // must be reported, so validation may not stop at the first list that fails.
  shipMethods->Add("");
  terms->Add(std::string(32, 'x'));
  EXPECT_FALSE(company->ValidateAll());
  // An assertion, because the loop below reads errors 1 and 2 by position.
  ASSERT_EQ(company->Errors()->Count(), 2);
  for (int32_t at = 1; at <= 2; ++at) {
    const auto error = company->Errors()->Item(Variant(at));
    EXPECT_EQ(error->Number(), fErrorValidateFailed);
    // Field holds the key under which the list was added, and the errors follow the order of
    // adding.
    EXPECT_EQ(error->Field(), at == 1 ? "ShipMethod" : "Terms");
    EXPECT_EQ(error->Description(), "Indicated object failed validation.  Check object's errors for details.");
  }
  // The company's error merely points to the list. The reason for the failure stays on the entry
  // itself.
  EXPECT_EQ(shipMethods->Item(Variant(1))->Errors()->Count(), 1);
}

// ---- The collections still to come ----

// E_NOTIMPL: what a member raises while the part of the library it needs is not built.
constexpr int32_t kNotYetAvailable = static_cast<int32_t>(0x80004001u);

TEST_F(CompanyRecord, ACollectionWhoseClassIsNotBuiltRaisesAndNamesIt) {
  // Walking the enumeration by number relies on its values running from 0 to
  // kCompanyCollectionCount - 1 without gaps; keep that when adding a collection.
  for (size_t at = 0; at < kCompanyCollectionCount; ++at) {
    const auto collection = static_cast<CompanyCollection>(at);
    // A collection that has a maker is passed over, so this test covers fewer collections as
    // classes are added and needs no change for them.
    if (ClassOf(collection).make) continue;
    try {
      company->Collection(collection);
      FAIL() << ClassOf(collection).name << " was returned without a class";
    } catch (const automation::ComError& e) {
      EXPECT_EQ(e.Number(), kNotYetAvailable);
      EXPECT_EQ(e.Source(), "Pellamor");
      std::string description(ClassOf(collection).name);
      description += " is not available in this version of the library.";
      EXPECT_EQ(e.Description(), description);
    }
  }
}

TEST_F(CompanyRecord, DefaultAccountsNeedTheAccountsClass) {
  if (ClassOf(CompanyCollection::Accounts).make) GTEST_SKIP() << "the accounts list is built";
  EXPECT_EQ(ErrorNumberOf([&] { company->DefaultARAccount(); }), kNotYetAvailable);
  // The missing class is noticed before a request goes out.
  EXPECT_TRUE(processor->Calls().empty());
}

// ---- Custom fields through the classes of the extension points ----

class FakeCompanyFieldValue : public automation::Object {
public:
  explicit FakeCompanyFieldValue(std::map<std::string, std::string>& values, std::string name)
      : values_(values), name_(std::move(name)) {}
  // The three setters write under separate keys, so a test can tell them apart: for the name
  // "fwtdOwner" they are "fwtdOwner", "fwtdOwner (read)" and "fwtdOwner (state)".
  void SetValueAsString(const std::string& text) { values_[name_] = text; }
  void SetOriginalValueAsString(const std::string& text) { values_[name_ + " (read)"] = text; }
  void SetObjectState(int32_t state) { values_[name_ + " (state)"] = std::to_string(state); }

  // The company finds these setters by the names in the table, so the names, not the C++ methods,
  // are what must match its calls.
  const automation::MemberTable* Members() const noexcept override {
    using namespace automation;
    // clang-format off
    static const MemberTable table("DataExtension", {
        Let<&FakeCompanyFieldValue::SetValueAsString>("ValueAsString"),
        Let<&FakeCompanyFieldValue::SetOriginalValueAsString>("OriginalValueAsString"),
        Let<&FakeCompanyFieldValue::SetObjectState>("ObjectState"),
    });
    // clang-format on
    return &table;
  }

private:
  // Belongs to the FakeCustomFields whose Item created this object, which must therefore outlive
  // it.
  std::map<std::string, std::string>& values_;
  std::string name_;
};

// The custom-field collections as the company reaches them: by member name.
class FakeCustomFields : public automation::Object {
public:
  // One fake is registered under both ids, which is why it has the members of the definitions and
  // of the values side by side.
  static constexpr const char* DefinitionsProgId = "Pellamorfw.DataExtensionDefinitions";
  static constexpr const char* ValuesProgId = "Pellamorfw.DataExtensions";

  // Definitions.
  void SetIsMaster(bool value) { calls.push_back("IsMaster=" + std::to_string(value)); }
  void SetOwnerId(const std::string& value) { calls.push_back("OwnerId=" + value); }
  // The "?" marks a path that was not given, as distinct from an empty one: "GetByOwner(0,)" in
  // the tests means that an empty path was passed.
  Variant GetByOwner(const std::string& owner, const ExportQuery& given) {
    calls.push_back("GetByOwner(" + owner + "," + given.sMDBPath.value_or("?") + ")");
    return Variant(0);
  }
  // Values.
  void SetOwnerType(int32_t value) { calls.push_back("OwnerType=" + std::to_string(value)); }
  // Returns 1 on purpose unlike the 0 that the tests expect from the company, which shows that the
  // company does not hand this result on.
  int32_t Commit(const std::string& ListOrTxnId, std::optional<std::string> TxnLineId) {
    calls.push_back("Commit(" + ListOrTxnId + "," + TxnLineId.value_or("?") + ")");
    return 1;
  }
  // Makes a new object on each call, but all of them write into this collection's map, so what was
  // set can be read after the object is gone.
  Ref<automation::Object> Item(const std::string& name) { return New<FakeCompanyFieldValue>(values, name); }

  // The setters and calls in the order they arrived. Item is not logged; its effects appear in
  // values.
  std::vector<std::string> calls;
  std::map<std::string, std::string> values;

  const automation::MemberTable* Members() const noexcept override {
    using namespace automation;
    // clang-format off
    static const MemberTable table("DataExtensions", {
        Let<&FakeCustomFields::SetIsMaster>("IsMaster"),
        Let<&FakeCustomFields::SetOwnerId>("OwnerId"),
        Method<&FakeCustomFields::GetByOwner>("GetByOwner"),
        Let<&FakeCustomFields::SetOwnerType>("OwnerType"),
        Method<&FakeCustomFields::Commit>("Commit"),
        Method<&FakeCustomFields::Item>("Item"),
    });
    // clang-format on
    return &table;
  }
};

class CompanyCustomFields : public test_support::CompanySessionTest {
protected:
  // The order matters: the company sets up its custom-field collections through the registered
  // classes, so both must be in place before it is created.
  CompanyCustomFields() {
    automation::RegisterClass(FakeCustomFields::DefinitionsProgId, &automation::Create<FakeCustomFields>);
    automation::RegisterClass(FakeCustomFields::ValuesProgId, &automation::Create<FakeCustomFields>);
    withFields = New<Company>();
  }
  // The registrations outlive a single test. Left behind, they would make
  // WithoutTheExtensionPointsCustomFieldsAreNotAvailable skip itself.
  ~CompanyCustomFields() override {
    automation::UnregisterClass(FakeCustomFields::DefinitionsProgId);
    automation::UnregisterClass(FakeCustomFields::ValuesProgId);
  }
  // Runs after the constructor, so withFields already exists. The base set-up goes first and the
  // two settings after it are the ones the tests start from: this company, and no owner GUID until
  // a test sets one.
  void SetUp() override {
    CompanySessionTest::SetUp();
    Session().company = withFields;
    Session().dataExtOwnerGUID.clear();
  }

  // Not a passive look: going through Collection makes the company do its usual work on the
  // collection, which may add entries to the log just before it is returned. The expected logs
  // below include those entries.
  FakeCustomFields& Fake(CompanyCollection collection) {
    return *withFields->Collection(collection).As<FakeCustomFields>();
  }

  Ref<Company> withFields;
};

const std::string kGuid = "{4F1C1D2A-8B7E-4E55-9C21-6A0B3D9E7F10}";
// A second owner, used to see which collections follow a change of GUID and which keep the first.
const std::string kLaterGuid = "{0B9D2E61-5A3C-4F70-8E12-3C4D5E6F7A8B}";

TEST_F(CompanyCustomFields, TheCompanySetsUpItsCustomFieldCollectionsAsItIsCreated) {
  EXPECT_THAT(Fake(CompanyCollection::CustomFields).calls,
              ElementsAre("IsMaster=1", "OwnerId=0", "GetByOwner(0,)"));
  // Set before the collection is fetched, because the lookup in the next line is what sends the
  // owner and the query.
  Session().dataExtOwnerGUID = kGuid;
  EXPECT_THAT(Fake(CompanyCollection::ApplicationFields).calls,
              ElementsAre("IsMaster=1", "OwnerId=" + kGuid, "GetByOwner(" + kGuid + ",)"));
  EXPECT_THAT(Fake(CompanyCollection::CompanyApplicationFields).calls,
              ElementsAre("OwnerType=56", "OwnerId=" + kGuid));
}

TEST_F(CompanyCustomFields, PublicDefinitionsAreQueriedOnce) {
  // Two reads here and a third through Fake below still leave a single GetByOwner in the log.
  withFields->CustomFields();
  automation::Invoke(withFields, "CustomFields");
  EXPECT_THAT(Fake(CompanyCollection::CustomFields).calls,
              ElementsAre("IsMaster=1", "OwnerId=0", "GetByOwner(0,)"));
}

TEST_F(CompanyCustomFields, ApplicationDefinitionsWaitForTheFirstGuidAndKeepIt) {
  withFields->ApplicationFields();
  // Without a GUID there is no owner to ask for, so neither OwnerId nor GetByOwner may appear yet.
  EXPECT_THAT(Fake(CompanyCollection::ApplicationFields).calls, ElementsAre("IsMaster=1"));
  Session().dataExtOwnerGUID = kGuid;
  withFields->ApplicationFields();
  // The definitions were queried for kGuid by the read before this, so the change must not lead to
  // a second query: the log below still ends with kGuid.
  Session().dataExtOwnerGUID = kLaterGuid;
  withFields->ApplicationFields();
  EXPECT_THAT(Fake(CompanyCollection::ApplicationFields).calls,
              ElementsAre("IsMaster=1", "OwnerId=" + kGuid, "GetByOwner(" + kGuid + ",)"));

  withFields->CompanyApplicationFields();
  // The values behave differently from the definitions: their owner is set again on access, so the
  // last entry is the later GUID.
  EXPECT_EQ(Fake(CompanyCollection::CompanyApplicationFields).calls.back(), "OwnerId=" + kLaterGuid);
}

TEST_F(CompanyCustomFields, SavingCommitsTheValuesAsTheCompanys) {
  EXPECT_EQ(withFields->SaveApplicationFields(), 0);
  EXPECT_EQ(withFields->Commit(), 0);
  // SaveApplicationFields and Commit each log the same call, with an empty line id that is passed,
  // not omitted. The closing "OwnerId=" comes from the lookup in Fake itself, with the GUID still
  // empty.
  EXPECT_THAT(Fake(CompanyCollection::CompanyApplicationFields).calls,
              ElementsAre("OwnerType=56", "Commit(Company,)", "Commit(Company,)", "OwnerId="));
}

TEST_F(CompanyCustomFields, TheCompanysValuesAreReadWithItsRecord) {
  Session().dataExtOwnerGUID = kGuid;
  // A template with "{}" for the name and "[]" for the text. The braces of the GUID do not get in
  // the way, as they enclose characters and the search is for the two side by side.
  const std::string value = "<DataExtRet><OwnerID>" + kGuid +
                            "</OwnerID><DataExtName>{}</DataExtName><DataExtType>STR255TYPE</DataExtType>"
                            "<DataExtValue>[]</DataExtValue></DataExtRet>";
  auto valueOf = [&](const std::string& name, const std::string& text) {
    std::string ret = value;
    ret.replace(ret.find("{}"), 2, name);
    ret.replace(ret.find("[]"), 2, text);
    return ret;
  };
  withFields->FromDom(ElementOf("<CompanyQueryRs><CompanyRet><CompanyName>Harbour Lights</CompanyName>" +
                                valueOf("fwtdLockTimeStamp", "2024-03-14 09:26:53|anna") +
                                valueOf("fwtdOwner", "anna") + "</CompanyRet></CompanyQueryRs>"));
  EXPECT_EQ(withFields->Name(), "Harbour Lights");
  // The map is sorted by key, so this is alphabetical order and not the order of the calls. Each
  // text is set as both the value and the original value, so a value just read does not differ
  // from its original.
  EXPECT_THAT(Fake(CompanyCollection::CompanyApplicationFields).values,
              ElementsAre(Pair("fwtdLockTimeStamp", "2024-03-14 09:26:53|anna"),
                          Pair("fwtdLockTimeStamp (read)", "2024-03-14 09:26:53|anna"),
                          Pair("fwtdLockTimeStamp (state)", "2"), Pair("fwtdOwner", "anna"),
                          Pair("fwtdOwner (read)", "anna"), Pair("fwtdOwner (state)", "2")));
}

// Belongs to CompanyRecord because the other fixture registers the fakes, and this test needs a
// company made without them.
TEST_F(CompanyRecord, WithoutTheExtensionPointsCustomFieldsAreNotAvailable) {
  if (automation::IsClassRegistered(FakeCustomFields::ValuesProgId)) GTEST_SKIP() << "custom fields are built";
  EXPECT_EQ(ErrorNumberOf([&] { company->CompanyApplicationFields(); }), kNotYetAvailable);
  EXPECT_EQ(ErrorNumberOf([&] { company->Commit(); }), kNotYetAvailable);
  // Reading the record fails as well once it contains a DataExtRet. The other records read in this
  // suite have none, which is why they can be read without these classes.
  EXPECT_EQ(ErrorNumberOf([&] {
              company->FromDom(ElementOf("<CompanyQueryRs><CompanyRet><DataExtRet><OwnerID>" + kGuid +
                                         "</OwnerID></DataExtRet></CompanyRet></CompanyQueryRs>"));
            }),
            kNotYetAvailable);
}

}  // namespace
}  // namespace pellamor
