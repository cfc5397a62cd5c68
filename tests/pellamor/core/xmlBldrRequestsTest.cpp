// The builder's record requests, one-query requests, filters and custom-field
// owners, compared whole.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/pmBase.h"
#include "pellamor/core/xmlBldr.h"
#include "platform/automation/Dispatch.h"
#include "tests/pellamor/core/CoreTestSupport.h"
#include "tests/support/ComErrors.h"

namespace pellamor {
namespace {

using automation::BoundedArray;
using automation::Date;
using automation::New;
using automation::Ref;
using automation::Variant;
using test_support::ResponseOf;
using test_support::ScriptedProcessor;
using test_support::StatusElement;
using test_support::StubRecord;
using ::pellamor::test_support::ErrorNumberOf;

// What a request at version 2.0 starts with, up to and including the open message set. A query
// placed between this and kTail gives the whole text that is sent.
constexpr const char* kHead20 =
    "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><!DOCTYPE FWXML PUBLIC '-//BRENNICK//DTD FWXML ZEZ 2.0//EN' >"
    "<FWXML><FWXMLMsgsRq onError = \"continueOnError\">";
constexpr const char* kTail = "</FWXMLMsgsRq></FWXML>";

// The company's application fields as the custom-field classes offer them
// by name: definitions, each with the object types it is assigned to.
class FakeAssignedTos : public automation::Object {
public:
  // Holds the object types that one definition is assigned to, reachable by name through Count and
  // Item.
  explicit FakeAssignedTos(std::vector<int32_t> types) : types_(std::move(types)) {}
  int32_t Count() const { return static_cast<int32_t>(types_.size()); }
  // Positions start at 1, so Item(1) reads types_[0]. Item(0) turns into a huge unsigned index,
  // and at() throws instead of reading outside the vector.
  int32_t Item(int32_t index) const { return types_.at(static_cast<size_t>(index - 1)); }
  const automation::MemberTable* Members() const noexcept override {
    using namespace automation;
    // clang-format off
    static const MemberTable table("dataExtAssignedTos", {
        Get<&FakeAssignedTos::Count>("Count"),
        Method<&FakeAssignedTos::Item>("Item"),
    });
    // clang-format on
    return &table;
  }

private:
  std::vector<int32_t> types_;
};

// One custom field. It builds its list of assigned types once and hands out that same object on
// each call.
class FakeDefinition : public automation::Object {
public:
  explicit FakeDefinition(std::vector<int32_t> types) : assigned_(New<FakeAssignedTos>(std::move(types))) {}
  Ref<automation::Object> AssignedTos() const { return assigned_; }
  const automation::MemberTable* Members() const noexcept override {
    using namespace automation;
    // The table is static because callers receive its address, which has to stay valid after
    // Members returns.
    static const MemberTable table("DataExtensionDefinition", {Get<&FakeDefinition::AssignedTos>("AssignedTos")});
    return &table;
  }

private:
  Ref<automation::Object> assigned_;
};

// The collection of definitions. It offers no Count or Item, only an enumerator, so code under
// test has to walk it as a For Each loop does.
class FakeDefinitions : public automation::Object {
public:
  explicit FakeDefinitions(const std::vector<std::vector<int32_t>>& assignments) {
    // Each inner vector becomes one definition, wrapped in a Variant because that is the element
    // type the enumerator takes.
    for (const auto& types : assignments) definitions_.push_back(Variant(New<FakeDefinition>(types)));
  }
  Ref<automation::Object> NewEnum() const { return automation::MakeEnumerator(definitions_); }
  const automation::MemberTable* Members() const noexcept override {
    using namespace automation;
    // clang-format off
    static const MemberTable table("DataExtensionDefinitions",
                                   {EnumeratorMember(Get<&FakeDefinitions::NewEnum>("NewEnum"))});
    // clang-format on
    return &table;
  }

private:
  std::vector<Variant> definitions_;
};

// Stands in for the session's company with the one member these tests need. The assignments
// {{Item}, {Vendor}} give two definitions with one object type each.
class FakeCompany : public automation::Object {
public:
  explicit FakeCompany(const std::vector<std::vector<int32_t>>& assignments)
      : applicationFields_(New<FakeDefinitions>(assignments)) {}
  Ref<automation::Object> ApplicationFields() const { return applicationFields_; }
  const automation::MemberTable* Members() const noexcept override {
    using namespace automation;
    static const MemberTable table("Company", {Get<&FakeCompany::ApplicationFields>("ApplicationFields")});
    return &table;
  }

private:
  Ref<automation::Object> applicationFields_;
};

class xmlBldrRequests : public test_support::SessionTest {
protected:
  // Version 2.0 is the default that kHead20 relies on. Tests that depend on other versions set
  // them again for each case.
  void SetUp() override { SetVersion("2.0", "2"); }

  // Gives the text of the latest request. At least one send must have reached the processor, since
  // back() on an empty list is undefined.
  std::string Sent() const { return processor->Calls().back().request; }

  // Member initialisers run before SetUp, so the session already has its processor when a test
  // body starts.
  Ref<ScriptedProcessor> processor = ScriptedProcessor::InstallInSession();
  Ref<xmlBldr> builder = New<xmlBldr>();
};

TEST_F(xmlBldrRequests, RecordRequestsWrapTheBodyInTheRecordTypesElements) {
  // The element names come from the record's type and the kind of request: a customer gives
  // CustomerAddRq around CustomerAdd, while a query response puts VendorRet inside VendorQueryRs.
  // The stub's body text shows which form of the record was asked for: add, modify or saved.
  const Ref<pmBase> customer = New<StubRecord>(foObjectTypeCustomer);
  const Ref<pmBase> vendor = New<StubRecord>(foObjectTypeVendor);
  builder->InsertAddRq(customer, 3);
  // This identifier does not fit in 16 bits and must still be written in full.
  builder->InsertModRq(customer, 70000);
  builder->InsertQueryRs(vendor, 12);
  EXPECT_EQ(builder->GetXML(),
            "<CustomerAddRq requestID = \"3\"><CustomerAdd><Body>add</Body></CustomerAdd></CustomerAddRq>"
            "<CustomerModRq requestID = \"70000\"><CustomerMod><Body>modify</Body></CustomerMod></CustomerModRq>"
            "<VendorQueryRs requestID = \"12\"><VendorRet><Body>saved</Body></VendorRet></VendorQueryRs>");
}

TEST_F(xmlBldrRequests, ARecordTypeWithoutARowWritesNothing) {
  // The cast makes a type that has no element names. Both this record and a null one must raise
  // before the first tag is written, which the empty GetXML at the end confirms for the two calls
  // together.
  const Ref<pmBase> unknown = New<StubRecord>(static_cast<foEnumListObjectType>(99));
  EXPECT_EQ(ErrorNumberOf([&] { builder->InsertAddRq(unknown, 1); }), errors::UnknownCode.number);
  EXPECT_EQ(ErrorNumberOf([&] { builder->InsertAddRq(nullptr, 1); }), automation::errors::ObjectVariableNotSet);
  EXPECT_EQ(builder->GetXML(), "");
}

TEST_F(xmlBldrRequests, SingleQueriesDropWhatWasWrittenBefore) {
  // A maximum of 0 means that no MaxReturned is written, while 50 puts it ahead of the identifier
  // element. An empty value still writes its element, and a filter name wraps the identifier in
  // one more aggregate.
  const struct {
    const char* queryType;
    const char* value;
    const char* identifier;
    int32_t maxRows;
    std::optional<std::string> filter;
    const char* query;
  } cases[] = {
      {"CustomerQueryRq", "A1", "FullName", 0, std::nullopt,
       "<CustomerQueryRq requestID = \"1\"><FullName>A1</FullName></CustomerQueryRq>"},
      {"AccountQueryRq", "ActiveOnly", "ActiveStatus", 50, std::nullopt,
       "<AccountQueryRq requestID = \"1\"><MaxReturned>50</MaxReturned><ActiveStatus>ActiveOnly</ActiveStatus>"
       "</AccountQueryRq>"},
      {"CustomerQueryRq", "", "ListID", 0, std::nullopt,
       "<CustomerQueryRq requestID = \"1\"><ListID></ListID></CustomerQueryRq>"},
      {"InvoiceQueryRq", "A & B", "FullName", 0, "EntityFilter",
       "<InvoiceQueryRq requestID = \"1\"><EntityFilter><FullName>A &amp; B</FullName></EntityFilter>"
       "</InvoiceQueryRq>"},
  };
  for (const auto& c : cases) {
    builder->CreateElement("Left", "over");
    // The response always names a customer query, whatever was asked, because this test looks only
    // at the request.
    processor->Answer(ResponseOf(StatusElement("CustomerQueryRs", "0", "Status OK")));
    builder->QuerySingleExecute(c.queryType, c.value, c.identifier, c.maxRows, foObjectTypeCustomer, c.filter);
    // Comparing the whole request also proves that the element written before the query was
    // dropped.
    EXPECT_EQ(Sent(), std::string(kHead20) + c.query + kTail) << c.query;
  }
}

TEST_F(xmlBldrRequests, TheUnparsedQuerySendsTheSameRequest) {
  const std::string answer = ResponseOf(StatusElement("CustomerQueryRs", "3250", "No permission"));
  processor->Answer(answer);
  // The last argument asks for custom fields, which adds the OwnerID element after the identifier.
  // With no owner registered in this test, only owner 0 appears.
  EXPECT_EQ(builder->XMLQuerySingleExecute("CustomerQueryRq", "A1", "FullName", 0, foObjectTypeCustomer,
                                           std::nullopt, true),
            answer);
  EXPECT_EQ(Sent(), std::string(kHead20) +
                        "<CustomerQueryRq requestID = \"1\"><FullName>A1</FullName><OwnerID>0</OwnerID>"
                        "</CustomerQueryRq>" + kTail);
  // The answer carries status 3250, but this call returns the text without parsing it, so the
  // builder's status stays at 0.
  EXPECT_EQ(builder->ErrNumber(), 0);
}

TEST_F(xmlBldrRequests, TheFullTableQueryNeverWritesAMaximum) {
  processor->Answer(ResponseOf(StatusElement("HostQueryRs", "0", "Status OK")));
  // The 25 is accepted and has no effect on the request: there is no MaxReturned in the expected
  // text.
  builder->QueryFullTableExecute("HostQueryRq", 25);
  EXPECT_EQ(Sent(), std::string(kHead20) + "<HostQueryRq requestID = \"1\"></HostQueryRq>" + kTail);
}

TEST_F(xmlBldrRequests, NameFilters) {
  // The bounds are 1 and 2, so the filters have to start from the array's own lower bound.
  BoundedArray<std::string> names(1, 2);
  names(1) = "A";
  names(2) = "B";
  builder->InsertAccountFilter(names, false);
  // With children included, only the first name is written, as FullNameWithChildren, and B is left
  // out. The account filter above, without children, writes both names.
  builder->InsertEntityFilter(names, true);
  EXPECT_EQ(builder->GetXML(),
            "<AccountFilter><FullName>A</FullName><FullName>B</FullName></AccountFilter>"
            "<EntityFilter><FullNameWithChildren>A</FullNameWithChildren></EntityFilter>");

  builder->Clear();
  // An array without elements raises only after the opening tag has gone out. The fragments then
  // hold an unclosed filter, so a caller that catches the error has to clear the builder before
  // writing again.
  EXPECT_EQ(ErrorNumberOf([&] { builder->InsertAccountFilter(BoundedArray<std::string>(), false); }),
            automation::errors::SubscriptOutOfRange);
  EXPECT_EQ(builder->GetXML(), "<AccountFilter>");
}

TEST_F(xmlBldrRequests, DateRangeFilters) {
  const Date from = Date::FromParts(2005, 1, 2, 8, 30, 0);
  const Date to = Date::FromParts(2005, 2, 3, 17, 0, 5);
  // A Modified filter carries the time of day at 2.0 but only the date at 1.1, and a Txn filter
  // carries only the date even at 2.0. A default Date counts as no bound, just like an absent one.
  // With a macro and no dates, DateMacro is the only child, and with nothing given the filter is
  // written empty.
  const struct {
    const char* version;
    const char* filterType;
    std::optional<Date> from;
    std::optional<Date> to;
    std::optional<fwEnumDateMacro> macro;
    const char* filter;
  } cases[] = {
      {"2.0", "Modified", from, to, std::nullopt,
       "<ModifiedDateRangeFilter><FromModifiedDate>2005-01-02T08:30:00</FromModifiedDate>"
       "<ToModifiedDate>2005-02-03T17:00:05</ToModifiedDate></ModifiedDateRangeFilter>"},
      {"1.1", "Modified", from, to, std::nullopt,
       "<ModifiedDateRangeFilter><FromModifiedDate>2005-01-02</FromModifiedDate>"
       "<ToModifiedDate>2005-02-03</ToModifiedDate></ModifiedDateRangeFilter>"},
      {"2.0", "Txn", Date(), to, std::nullopt,
       "<TxnDateRangeFilter><ToTxnDate>2005-02-03</ToTxnDate></TxnDateRangeFilter>"},
      {"2.0", "Txn", Date(), Date(), LastMonth,
       "<TxnDateRangeFilter><DateMacro>LastMonth</DateMacro></TxnDateRangeFilter>"},
      {"2.0", "Txn", std::nullopt, std::nullopt, std::nullopt, "<TxnDateRangeFilter></TxnDateRangeFilter>"},
  };
  for (const auto& c : cases) {
    // The date format follows the session's version at the time of the call, so the version has to
    // be set before InsertDateFilter runs.
    SetVersion(c.version, c.version);
    builder->Clear();
    EXPECT_EQ(builder->InsertDateFilter(c.filterType, c.from, c.to, c.macro), 0);
    EXPECT_EQ(builder->GetXML(), c.filter) << c.filter;
  }
  builder->Clear();
  EXPECT_EQ(ErrorNumberOf([&] {
              // A macro value without a name raises after the opening tag is written, so the
              // unclosed filter stays in the builder, as with the empty name array.
              builder->InsertDateFilter("Txn", std::nullopt, std::nullopt, static_cast<fwEnumDateMacro>(9));
            }),
            errors::UnknownCode.number);
  EXPECT_EQ(builder->GetXML(), "<TxnDateRangeFilter>");
}

TEST_F(xmlBldrRequests, CustomFieldOwners) {
  const std::string guid = "{5D8F3C40-1B2A-4C6D-9E0F-112233445566}";
  // One field is assigned to items and one to vendors, and none to customers. The owner cases
  // below depend on exactly this mix.
  Session().company = New<FakeCompany>(std::vector<std::vector<int32_t>>{{foObjectTypeItem}, {foObjectTypeVendor}});
  // Version 1.1 or a false flag writes nothing. Otherwise owner 0 comes first, and the registered
  // owner follows only if some field is assigned to the requested type: a vendor matches, a
  // customer does not. An entity request matches through the vendor field, although no field is
  // assigned to the entity type itself.
  const struct {
    const char* version;
    bool add;
    std::string registered;
    foEnumListObjectType type;
    std::string owners;
  } cases[] = {
      {"1.1", true, guid, foObjectTypeCustomer, ""},
      {"2.0", false, guid, foObjectTypeCustomer, ""},
      {"2.0", true, "", foObjectTypeCustomer, "<OwnerID>0</OwnerID>"},
      {"2.0", true, guid, foObjectTypeCustomer, "<OwnerID>0</OwnerID>"},
      {"2.0", true, guid, foObjectTypeVendor, "<OwnerID>0</OwnerID><OwnerID>" + guid + "</OwnerID>"},
      {"3.0", true, guid, foObjectTypeEntity, "<OwnerID>0</OwnerID><OwnerID>" + guid + "</OwnerID>"},
  };
  for (const auto& c : cases) {
    SetVersion(c.version, c.version);
    Session().dataExtOwnerGUID = c.registered;
    builder->Clear();
    builder->AddDataExtTag(c.add, c.type);
    EXPECT_EQ(builder->GetXML(), c.owners) << c.version << " " << c.type;
  }
}

TEST_F(xmlBldrRequests, ApplicationFieldsNeedTheSessionsCompany) {
  Session().dataExtOwnerGUID = "{5D8F3C40-1B2A-4C6D-9E0F-112233445566}";
  // Owner 0 is written before the company is looked up, so the failed lookup leaves that one
  // element behind. A registered owner is needed to get that far, which is why the GUID is set
  // first.
  Session().company = nullptr;
  EXPECT_EQ(ErrorNumberOf([&] { builder->AddDataExtTag(true, foObjectTypeCustomer); }),
            automation::errors::ObjectVariableNotSet);
  EXPECT_EQ(builder->GetXML(), "<OwnerID>0</OwnerID>");
}

TEST_F(xmlBldrRequests, LateBoundClientsWriteRecordsAndFilters) {
  const Ref<pmBase> customer = New<StubRecord>(foObjectTypeCustomer);
  // A late-bound caller passes a 16-bit integer and a generic object, and both have to be
  // converted to what InsertAddRq takes.
  automation::Invoke(builder, "InsertAddRq", {Variant(customer), Variant(int16_t{4})});
  // Missing arguments count as absent dates, and the plain number 6 is converted to the macro that
  // is written as LastMonth.
  automation::Invoke(builder, "InsertDateFilter", {Variant("Txn"), Variant::Missing(), Variant::Missing(), Variant(6)});
  EXPECT_EQ(builder->GetXML(),
            "<CustomerAddRq requestID = \"4\"><CustomerAdd><Body>add</Body></CustomerAdd></CustomerAddRq>"
            "<TxnDateRangeFilter><DateMacro>LastMonth</DateMacro></TxnDateRangeFilter>");
}

}  // namespace
}  // namespace pellamor
