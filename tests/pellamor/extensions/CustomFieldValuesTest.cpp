// Custom-field values: each data type's forms, the state that follows from
// the value and the value as read, the requests for the three kinds of owner,
// Item against the company's definitions, and the commit's answers.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/SessionState.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/extensions/CustomFieldDefinitions.h"
#include "pellamor/extensions/CustomFieldValues.h"
#include "platform/automation/Dispatch.h"
#include "platform/xml/Dom.h"
#include "tests/pellamor/core/CoreTestSupport.h"
#include "tests/pellamor/extensions/CustomFieldTestSupport.h"
#include "tests/support/ComErrors.h"

namespace pellamor {
namespace {

using automation::Currency;
using automation::Date;
using automation::New;
using automation::Ref;
using automation::Variant;
using ::pellamor::test_support::ErrorNumberOf;
using ::testing::HasSubstr;
using ::testing::Not;
using test_support::ProductAnswer;
using test_support::MessagesIn;
using test_support::ResponseOf;
using test_support::ScriptedProcessor;
using test_support::StubCompany;

// Tests that mean application fields pass this GUID as the owner id, and the definition answered
// in SetUp carries it as its OwnerID. Tests of public fields pass "0" instead.
constexpr const char* kOwnerGuid = "{5C4E2A7B-1D3F-4B6A-9E8C-0A1B2C3D4E5F}";

// The check is an EXPECT because an ASSERT cannot be used in a function that returns a value. The
// caller passes the document in, so it stays alive while the returned node is read.
xmldom::Node ElementOf(xmldom::Document& document, const std::string& xml) {
  EXPECT_TRUE(document.LoadXml(xml)) << xml;
  return document.DocumentElement();
}

// The fixture puts a stub company and a scripted processor in the session. ValuesOf makes an empty
// collection, ReadValue puts a Clean value in it, and Committed sends it and hands back the
// request body for the checks.
class CustomFieldValues : public test_support::SessionTest {
protected:
  void SetUp() override {
    SetVersion("3.0", "3");
    // With error mode off a commit gathers its errors and returns, so Committed can go on to fetch
    // the request. The commit test turns it on at its end and then expects a raised error.
    Session().errorMode = false;
    Session().dataExtOwnerGUID = kOwnerGuid;
    // No query is run for publicFields here, so the tests of public names find no definition
    // behind them.
    Session().company = company;
    // Rating is an application field of the customers only.
    processor->Answer(ResponseOf(
        {.message = "DataExtDefQueryRs",
         .ret = "<DataExtDefRet><OwnerID>" + std::string(kOwnerGuid) +
                "</OwnerID><DataExtName>Rating</DataExtName><DataExtType>INTTYPE</DataExtType>"
                "<AssignToObject>Customer</AssignToObject></DataExtDefRet>",
         .status = "OK"}));
    // The query uses up the answer queued just before, so the two steps cannot change places. It
    // also leaves a call in the processor's record, which is why the tests look at the last call
    // or at a difference in the count.
    company->applicationFields->GetBy({.OwnerId = kOwnerGuid});
  }

  // The values of one record of `type` for owner `ownerId`.
  static Ref<DataExtensions> ValuesOf(foEnumListObjectType type, const std::string& ownerId) {
    // Type and owner id are set before a value is added, since Item and the requests depend on
    // both: the id chooses between public and application fields, the type decides how the record
    // is named.
    const auto values = New<DataExtensions>();
    values->SetOwnerType(type);
    values->SetOwnerId(ownerId);
    return values;
  }

  // A value as a query leaves it: read from the product, Clean.
  static Ref<DataExtension> ReadValue(DataExtensions& values, fwEnumDataExtDataType type, const std::string& text) {
    // The name is fixed, so a test uses this at most once per collection. The element below
    // carries no DataExtType, name or owner; the type is therefore given before the text is read,
    // and the rest comes from the collection.
    const Ref<DataExtension> value = values.Add("Field");
    xmldom::Document document = xmldom::Document::New();
    value->SetDataType(type);
    value->FromDom(ElementOf(document, "<DataExtRet><DataExtValue>" + text + "</DataExtValue></DataExtRet>"));
    return value;
  }

  // The answer has to be queued before the commit asks for it. The record id "80-1" and the line
  // id "L-1" are what the tests look for in the body. At least one value must need writing: after
  // a commit that sends nothing, the last call would still be an earlier one.
  std::string Committed(DataExtensions& values, const std::string& answers = "") {
    processor->Answer(ResponseOf(answers));
    values.Commit("80-1", "L-1");
    return MessagesIn(processor->Calls().back().request);
  }

  // Members are built in this order and before SetUp runs, so SetUp can already queue an answer
  // and use the company.
  Ref<ScriptedProcessor> processor = ScriptedProcessor::InstallInSession();
  Ref<StubCompany> company = New<StubCompany>();
};

// A value has two text forms. An amount is written with two decimals, so 12.345 goes out as 12.35;
// price, quantity and percent get seven digits before the point and four after, so 2.5 becomes
// 0000002.5000. The comparison with the value as read does not use the written form.
TEST_F(CustomFieldValues, EachDataTypeStoresReadsAndWritesItsOwnForm) {
  const struct {
    fwEnumDataExtDataType type;
    Variant value;
    const char* text;     // as read from a response
    const char* written;  // DataExtValue of the add request
  } cases[] = {
      {fwDataExtTypeINTTYPE, Variant("42"), "42", "42"},
      {fwDataExtTypeAMTTYPE, Variant(Currency::Parse("12.345")), "12.345", "12.35"},
      {fwDataExtTypePRICETYPE, Variant(Currency::Parse("2.5")), "2.5", "0000002.5000"},
      {fwDataExtTypeQUANTYPE, Variant(3), "3", "0000003.0000"},
      {fwDataExtTypePERCENTTYPE, Variant(12.5), "12.5", "0000012.5000"},
      {fwDataExtTypeDATETIMETYPE, Variant(Date::FromParts(2004, 5, 1)), "2004-05-01", "2004-05-01"},
      {fwDataExtTypeSTR255TYPE, Variant(7), "7", "7"},
  };
  // Both halves of the loop print the data type on failure, because that is what tells the rows
  // apart.
  for (const auto& c : cases) {
    const auto values = ValuesOf(foObjectTypeCustomer, "0");
    const Ref<DataExtension> value = values->Add("Field");
    // The type has to come before the value; the end of this test shows SetValue refusing a value
    // that has none.
    value->SetDataType(c.type);
    value->SetValue(c.value);
    EXPECT_EQ(value->ObjectState(), foObjectStateNew) << c.type;
    EXPECT_THAT(Committed(*values), HasSubstr("<DataExtValue>" + std::string(c.written) + "</DataExtValue>"))
        << c.type;
    // Read back from a text, the same value reports Clean.
    const auto read = ValuesOf(foObjectTypeCustomer, "0");
    // A second collection is used because the first already holds a value called Field. Here
    // 12.345 read from a text equals the currency 12.345 and stays Clean, though the request would
    // have rounded it.
    const Ref<DataExtension> again = ReadValue(*read, c.type, c.text);
    again->SetValue(c.value);
    EXPECT_EQ(again->ObjectState(), foObjectStateClean) << c.type;
  }
  // Add alone gives no data type, so there is no form to convert the 1 to and SetValue raises.
  const auto values = ValuesOf(foObjectTypeCustomer, "0");
  const Ref<DataExtension> typeless = values->Add("Field");
  EXPECT_EQ(ErrorNumberOf([&] { typeless->SetValue(Variant(1)); }), errors::UnknownDataType.number);
}

// One value goes through the whole cycle: Clean as read, Dirty when emptied, Clean once the delete
// is answered, New when filled again. The fresh empty value stays in the collection throughout to
// show that it is passed over.
TEST_F(CustomFieldValues, TheStateFollowsTheValueAgainstTheValueAsRead) {
  const auto values = ValuesOf(foObjectTypeCustomer, "0");
  const Ref<DataExtension> fresh = values->Add("Fresh");
  fresh->SetDataType(fwDataExtTypeSTR255TYPE);
  fresh->SetValue(Variant(""));
  EXPECT_EQ(fresh->ObjectState(), foObjectStateClean);  // a New empty value is not written

  const Ref<DataExtension> read = ReadValue(*values, fwDataExtTypeSTR255TYPE, "abc");
  // Setting the same text again is no change, because the state comes from comparing values and
  // not from the fact that a setter was called.
  read->SetValue(Variant("abc"));
  EXPECT_EQ(read->ObjectState(), foObjectStateClean);
  read->SetValue(Variant(""));
  // An empty text over a read "abc" is a change, whereas the same empty text in a fresh value was
  // none. The commit turns this one into a delete request.
  EXPECT_EQ(read->ObjectState(), foObjectStateDirty);
  // The answer carries request id 2 because requests are numbered by position in the collection:
  // Fresh is the first member and uses up number 1 although nothing is sent for it.
  const std::string body =
      Committed(*values, ProductAnswer{.message = "DataExtDelRs",
                                .ret = "<DataExtDelRet><OwnerID>0</OwnerID><DataExtName>Field</DataExtName>"
                                       "</DataExtDelRet>",
                                .requestID = "2",
                                .status = "OK"}
                             .Element());
  EXPECT_THAT(body, HasSubstr("<DataExtDelRq requestID = \"2\"><DataExtDel><OwnerID>0</OwnerID>"));
  // A delete names the field by owner and name and carries no value, not even an empty one.
  EXPECT_THAT(body, Not(HasSubstr("DataExtValue")));
  EXPECT_THAT(body, Not(HasSubstr("Fresh")));

  // Deleted, the value holds what the company file holds; set back, it is
  // added there again.
  EXPECT_EQ(read->ObjectState(), foObjectStateClean);
  // The same "abc" was Clean earlier in this test. After the delete there is nothing left in the
  // company file to compare it with, so it counts as New and goes out as an add, again under
  // number 2.
  read->SetValue(Variant("abc"));
  EXPECT_EQ(read->ObjectState(), foObjectStateNew);
  EXPECT_THAT(Committed(*values), HasSubstr("<DataExtAddRq requestID = \"2\">"));
}

// A changed text is sent like any other change.
TEST_F(CustomFieldValues, AValueChangedAsATextIsCommitted) {
  const auto values = ValuesOf(foObjectTypeCustomer, "0");
  const Ref<DataExtension> read = ReadValue(*values, fwDataExtTypeSTR255TYPE, "abc");
  // The text setter has to move the state just as SetValue does, or the commit would pass the
  // value over. Since the value was read before, the change is sent as a modify.
  read->SetValueAsString("xyz");
  EXPECT_EQ(read->ObjectState(), foObjectStateDirty);
  EXPECT_THAT(Committed(*values), HasSubstr("<DataExtModRq requestID = \"1\">"));
}

// The expected pieces are unbroken runs of the body. For the company, DataExtValue follows the
// type directly, which proves that neither the record id nor the line id handed to the commit is
// written.
TEST_F(CustomFieldValues, EachKindOfOwnerIsNamedItsOwnWay) {
  const struct {
    foEnumListObjectType owner;
    bool read;  // a modify instead of an add
    const char* elements;
  } cases[] = {
      {foObjectTypeCustomer, false,
       "<ListDataExtType>Customer</ListDataExtType><ListObjRef><ListID>80-1</ListID></ListObjRef>"},
      {foObjectTypeCompany, false, "<OtherDataExtType>Company</OtherDataExtType><DataExtValue>"},
      // A line's value is the line's, added or modified.
      {foObjectTypeInvoice, false,
       "<TxnDataExtType>Invoice</TxnDataExtType><TxnID>80-1</TxnID><TxnLineID>L-1</TxnLineID><DataExtValue>"},
      {foObjectTypeInvoice, true,
       "<TxnDataExtType>Invoice</TxnDataExtType><TxnID>80-1</TxnID><TxnLineID>L-1</TxnLineID><DataExtValue>"},
  };
  for (const auto& c : cases) {
    const auto values = ValuesOf(c.owner, kOwnerGuid);
    // The modify row starts from "old", so that "new" makes it Dirty; the other rows start from an
    // added value, which becomes New. The owner's elements must be the same in both requests.
    const Ref<DataExtension> value =
        c.read ? ReadValue(*values, fwDataExtTypeSTR255TYPE, "old") : values->Add("Field");
    // An added value needs its type here. For the value that was read this repeats the type it
    // already has.
    value->SetDataType(fwDataExtTypeSTR255TYPE);
    value->SetValue(Variant("new"));
    EXPECT_THAT(Committed(*values), HasSubstr(c.elements)) << c.owner << " " << c.read;
  }
}

TEST_F(CustomFieldValues, ItemMakesValuesFromTheCompanysDefinitions) {
  // A public field the company does not define becomes a text value.
  const auto publicValues = ValuesOf(foObjectTypeCustomer, "0");
  EXPECT_EQ(publicValues->Item(Variant("Anything"))->DataType(), fwDataExtTypeSTR255TYPE);
  // The line above left one value in the collection, so position 2 is past the end. A name can
  // make a value, a position cannot.
  EXPECT_EQ(ErrorNumberOf([&] { publicValues->Item(Variant(2)); }), errors::InvalidDataExtIndex.number);

  // An application field takes its definition's type, but only where it is
  // assigned; a refused name is not kept.
  const auto customer = ValuesOf(foObjectTypeCustomer, kOwnerGuid);
  // The definition is called "Rating"; asking for "rating" finds it, so letter case does not
  // matter in the lookup.
  EXPECT_EQ(customer->Item(Variant("rating"))->DataType(), fwDataExtTypeINTTYPE);
  const auto vendor = ValuesOf(foObjectTypeVendor, kOwnerGuid);
  // Rating is defined but assigned to customers, and Undefined is not defined at all. For a vendor
  // both end in the same error.
  for (const char* name : {"Rating", "Undefined"}) {
    EXPECT_EQ(ErrorNumberOf([&] { vendor->Item(Variant(name)); }), errors::DataExtNotDefined.number) << name;
    // This is asked after the failure on purpose: a value left behind by the refused call would be
    // found here, and a later commit could try to send it.
    EXPECT_FALSE(vendor->ItemExists(Variant(name))) << name;
  }
}

TEST_F(CustomFieldValues, ItemKindsAreKeptAsItems) {
  const auto values = New<DataExtensions>();
  values->SetOwnerId(kOwnerGuid);
  // The type is set before each Add and a single commit after the loop sends the collection. The
  // number in the name keeps the two values apart as Field4 and Field49.
  for (const int32_t kind : {4, 49}) {
    values->SetOwnerType(static_cast<foEnumListObjectType>(kind));
    const Ref<DataExtension> value = values->Add("Field" + std::to_string(kind));
    value->SetDataType(fwDataExtTypeSTR255TYPE);
    value->SetValue(Variant("x"));
  }
  EXPECT_THAT(Committed(*values), HasSubstr("<ListDataExtType>Item</ListDataExtType>"));
}

// Three values get three different answers in one response, matched by request id: one is
// accepted, one is refused with a code that has its own error, and one is refused with the
// product's message inside a longer text.
TEST_F(CustomFieldValues, TheCommitReadsEachAnswerAndKeepsTheProductsWordsAfterItsMarker) {
  const auto values = ValuesOf(foObjectTypeCustomer, kOwnerGuid);
  for (const char* name : {"One", "Two", "Three"}) {
    const Ref<DataExtension> value = values->Add(name);
    value->SetDataType(fwDataExtTypeSTR255TYPE);
    value->SetValue(Variant("v"));
  }
  // Positions count from 1, so this is the value "One". Its own id must win over the "80-1" that
  // Committed passes to the commit.
  values->Item(Variant(1))->SetListOrTxnId("80-9");
  // The severity is "Error" in every answer, also in the one with code 0. That value still ends
  // Clean, so success is not judged by the severity.
  const auto answer = [](int id, const char* code, const std::string& message, const std::string& ret) {
    return ProductAnswer{.message = "DataExtAddRs",
                  .ret = ret,
                  .requestID = std::to_string(id),
                  .code = code,
                  .severity = "Error",
                  .status = message}
        .Element();
  };
  const std::string body = Committed(
      *values, answer(1, "0", "Status OK",
                      "<DataExtRet><OwnerID>0</OwnerID><DataExtName>One</DataExtName><DataExtType>STR255TYPE"
                      "</DataExtType><DataExtValue>v</DataExtValue></DataExtRet>") +
                   answer(2, "3100", "taken", "") +
                   answer(3, "3180", "Saving failed. Fenwold error message: The list is locked.", ""));
  EXPECT_THAT(body, HasSubstr("<ListID>80-9</ListID>"));  // a value keeps its own identifier
  EXPECT_EQ(values->Item(Variant(1))->ObjectState(), foObjectStateClean);
  // The collection gathers the errors of its members: one from "Two" and one from "Three", none
  // from the accepted value.
  EXPECT_EQ(values->Errors()->Count(), 2);
  EXPECT_EQ(values->Item(Variant(2))->Errors()->Item(Variant(1))->Number(), errors::NameExists.number);
  // Of the third status text, what stands up to and including "error message: " is cut off. The
  // rest becomes the description, and the field names the product as the source.
  const Ref<pmError> refused = values->Item(Variant(3))->Errors()->Item(Variant(1));
  EXPECT_EQ(refused->Field(), "Fenwold: ");
  EXPECT_EQ(refused->Description(), "The list is locked.");
  // A refused value keeps its state, so the next commit tries it again.
  EXPECT_EQ(values->Item(Variant(3))->ObjectState(), foObjectStateNew);

  Session().errorMode = true;
  // Answers are queued for 2 and 3 because those values are still New; the first is Clean and
  // sends no request. With error mode on, the same kind of refusal now raises from the commit.
  processor->Answer(ResponseOf(answer(2, "3100", "taken", "") + answer(3, "3100", "taken", "")));
  EXPECT_EQ(ErrorNumberOf([&] { values->Commit("80-1"); }), errors::CommitErrors.number);
}

TEST_F(CustomFieldValues, ACommitOfCleanValuesSendsNothing) {
  const auto values = ValuesOf(foObjectTypeCustomer, "0");
  ReadValue(*values, fwDataExtTypeSTR255TYPE, "abc");
  // SetUp has already made a call, so the count is taken here and compared, not expected to be
  // zero. No answer is queued either, as no request should ask for one.
  const size_t calls = processor->Calls().size();
  EXPECT_EQ(values->Commit("80-1"), 0);
  EXPECT_EQ(processor->Calls().size(), calls);
}

}  // namespace
}  // namespace pellamor
