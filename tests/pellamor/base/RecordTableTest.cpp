// The record-body tables on the example record: the setter rules and the
// object state, the three written bodies, the reader and the late-bound
// properties that come from the same fields.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "pellamor/base/RecordTable.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/core/xmlBldr.h"
#include "platform/automation/Dispatch.h"
#include "platform/automation/Text.h"
#include "tests/pellamor/base/ExampleList.h"
#include "tests/pellamor/base/RecordTableChecks.h"
#include "tests/pellamor/core/CoreTestSupport.h"
#include "tests/support/ComErrors.h"

namespace pellamor {
namespace {

using automation::ComError;
using automation::Currency;
using automation::Date;
using automation::New;
using automation::Ref;
using automation::Variant;
using example::ExampleRecord;
using example::kFullRet;
using ::pellamor::test_support::ErrorNumberOf;
using ::pellamor::test_support::RaisesError;

using ::pellamor::test_support::ElementOf;

// Setters and request bodies depend on the session's version, so every test starts from the one
// SetUp gives. A test that needs another version calls SetVersion itself, before the step whose
// rule it checks.
class RecordTable : public test_support::SessionTest {
protected:
  void SetUp() override { SetVersion("3.0", "3"); }

  // A record as a query leaves it: Clean, with every field read.
  static Ref<ExampleRecord> Loaded() {
    // ParseRet turns the New record Clean once it has read the whole element. Tests that need New
    // or Dirty set that state afterwards, which gives a New record that already holds values.
    auto record = New<ExampleRecord>();
    record->ParseRet(ElementOf(kFullRet));
    return record;
  }

  using Write = void (xmlBldr::*)(const Ref<pmBase>&, int32_t);
  // Write points to an xmlBldr member, so one helper drives the add, modify and saved forms. The
  // text returned includes the outer request or response element with its requestID, unlike
  // BodyOf, which cuts off the envelope. A new builder for each call keeps earlier output out of
  // the comparison.
  static std::string Body(const Ref<ExampleRecord>& record, Write write, int32_t requestID) {
    auto builder = New<xmlBldr>();
    (builder.get()->*write)(record, requestID);
    return builder->GetXML();
  }
};

// While a record is New, its own CollectionKey gives a pending key, different for each record,
// even after the name is set. The same object asked through a pmListObject reference answers with
// its name, so the result depends on the static type of the reference used.
TEST_F(RecordTable, ANewRecordIsNewUnderItsPendingKey) {
  const auto first = New<ExampleRecord>();
  const auto second = New<ExampleRecord>();
  first->SetName("Acme");
  EXPECT_EQ(first->ObjectState(), foObjectStateNew);
  EXPECT_THAT(first->CollectionKey(), testing::StartsWith("Pending"));
  EXPECT_NE(first->CollectionKey(), second->CollectionKey());
  EXPECT_EQ(Ref<pmListObject>(first)->CollectionKey(), "Acme");
  EXPECT_TRUE(first->IsActive());

  // The key follows the state at the time of the call: once the record is no longer New, the name
  // takes the place of the pending key without another call.
  first->SetObjectState(foObjectStateClean);
  EXPECT_EQ(first->CollectionKey(), "Acme");
}

// A New record accepts every field at every version, so IsActive passes at 1.1. On a Clean or
// Dirty record the field's version counts: IsActive is refused at 2.1 and accepted at 3, where the
// record turns Dirty. An add-only field stays refused once the record is not New, even at 999.
TEST_F(RecordTable, SettersFollowTheirFieldsRules) {
  using Setter = std::function<void(ExampleRecord&)>;
  const Setter phone = [](ExampleRecord& r) { r.SetProperty("Phone", "555-0199"); };
  // Assigning an equal value is not treated alike for all fields: the same phone still makes a
  // Clean record Dirty, while the same contact leaves it Clean. The pairs phone/samePhone and
  // contact/sameContact pin down this difference.
  const Setter samePhone = [](ExampleRecord& r) { r.SetProperty("Phone", r.Phone()); };
  const Setter isActive = [](ExampleRecord& r) { r.SetProperty("IsActive", true); };
  const Setter contact = [](ExampleRecord& r) { r.SetProperty("Contact", "Bob"); };
  const Setter sameContact = [](ExampleRecord& r) { r.SetProperty("Contact", r.Contact()); };
  const Setter openDate = [](ExampleRecord& r) { r.SetProperty("OpenBalanceDate", Date::FromParts(2006, 1, 1)); };
  const Setter name = [](ExampleRecord& r) { r.SetName("Zenith"); };
  // User data stands outside the rules: it is accepted at version 0, where even the name is
  // refused on a Clean record, and it does not make the record Dirty.
  const Setter userData = [](ExampleRecord& r) { r.SetUserData(Variant("mine")); };
  const Setter terms = [](ExampleRecord& r) { r.SetProperty("Terms", "Net 60"); };
  const struct {
    const char* what;
    foEnumObjectState before;
    const char* version;
    Setter set;
    foEnumObjectState after;
    bool refused;
  } cases[] = {
      {"phone on a New record, no session", foObjectStateNew, "0", phone, foObjectStateNew, false},
      {"3.0 field on a New record at 1.1", foObjectStateNew, "1.1", isActive, foObjectStateNew, false},
      {"add-only field on a New record", foObjectStateNew, "3", openDate, foObjectStateNew, false},
      {"phone on a Clean record at 2.0", foObjectStateClean, "2", phone, foObjectStateDirty, false},
      {"the same phone again", foObjectStateClean, "2", samePhone, foObjectStateDirty, false},
      {"3.0 field on a Clean record at 2.0", foObjectStateClean, "2", isActive, foObjectStateClean, true},
      {"3.0 field on a Dirty record at 2.1", foObjectStateDirty, "2.1", isActive, foObjectStateDirty, true},
      {"3.0 field on a Clean record at 3.0", foObjectStateClean, "3", isActive, foObjectStateDirty, false},
      {"add-only field on a Clean record", foObjectStateClean, "5", openDate, foObjectStateClean, true},
      {"add-only field on a Dirty record at 999", foObjectStateDirty, "999", openDate, foObjectStateDirty, true},
      {"a reference on a Clean record at 2.0", foObjectStateClean, "2", terms, foObjectStateClean, true},
      {"a reference on a Clean record at 3.0", foObjectStateClean, "3", terms, foObjectStateDirty, false},
      {"a changed contact", foObjectStateClean, "1", contact, foObjectStateDirty, false},
      {"the same contact", foObjectStateClean, "1", sameContact, foObjectStateClean, false},
      {"the name at 1.0", foObjectStateClean, "1", name, foObjectStateDirty, false},
      {"the name before any session", foObjectStateClean, "0", name, foObjectStateClean, true},
      {"user data", foObjectStateClean, "0", userData, foObjectStateClean, false},
  };
  for (const auto& c : cases) {
    SetVersion(c.version, c.version);
    const auto record = Loaded();
    // Loaded returns a Clean record, so the row's starting state has to be forced here. Without
    // this the New and Dirty rows would test the Clean rules again.
    record->SetObjectState(c.before);
    const int32_t error = ErrorNumberOf([&] { c.set(*record); });
    // ErrorNumberOf gives 0 when the setter raises nothing, so one comparison covers both accepted
    // and refused rows.
    EXPECT_EQ(error, c.refused ? errors::FieldCannotBeModified.number : 0) << c.what;
    // On a refused row the state after equals the state before: a refusal must not leave the
    // record marked as changed.
    EXPECT_EQ(record->ObjectState(), c.after) << c.what;
  }
}

// The round trip covers only what kFullRet holds. A field added to the example record needs its
// element there too, or the comparison can pass without having tested it.
TEST_F(RecordTable, TheTablesAgree) { ::pellamor::test_support::ExpectTablesConsistent<ExampleRecord>(kFullRet); }

// The source is Dirty at 1.0, where assigning a later field such as Terms through its setter would
// be refused. Copy has to carry both values and state past those rules.
TEST_F(RecordTable, CopyTakesEveryCopiedFieldAndTheStateWithoutTheSetterRules) {
  SetVersion("1.0", "1");
  const auto source = Loaded();
  source->SetObjectState(foObjectStateDirty);
  const auto copy = New<ExampleRecord>();
  copy->Copy(source);
  EXPECT_EQ(copy->Name(), "Acme & Co");
  EXPECT_EQ(copy->ListID(), "80-1");
  EXPECT_EQ(copy->Phone(), "555-0100");
  EXPECT_EQ(copy->CreditLimit(), Currency::Parse("1200.5"));
  EXPECT_EQ(copy->JobStatus(), fwJobStatusInProgress);
  EXPECT_EQ(copy->Property("Terms").ToString(), "Net 30");
  EXPECT_EQ(copy->UserData().ToString(), "seen");
  EXPECT_EQ(copy->Suffix(), "");  // its row says it is not copied
  EXPECT_EQ(copy->Memo(), "");    // no row: the class copies it or not
  EXPECT_EQ(copy->ObjectState(), foObjectStateDirty);
  // The copy began as New with a pending key. Taking over the Dirty state also changes its key to
  // the copied name.
  EXPECT_EQ(copy->CollectionKey(), "Acme & Co");

  // A copy's reference is its own.
  SetVersion("3.0", "3");
  // The version was raised first because the source is Dirty and a reference can be set on such a
  // record only from 3.0. If both records shared one reference object, this change would show in
  // the copy as well.
  source->SetProperty("Terms", "Net 60");
  EXPECT_EQ(copy->Property("Terms").ToString(), "Net 30");
  // The clone is made after the change, so it carries Net 60, while the earlier copy keeps Net 30.
  const auto clone = source->Clone();
  EXPECT_NE(clone.get(), source.get());
  EXPECT_EQ(clone->Property("Terms").ToString(), "Net 60");
}

// A direct call and a call by name report the same error number for a missing source, but the call
// by name adds the member's name to the description. The pmErrors object stands for any object of
// the wrong class, which gives a type mismatch instead.
TEST_F(RecordTable, CopyFromNothingOrFromAnotherClassChangesNothing) {
  const auto record = Loaded();
  const std::string notSet = "Object variable or With block variable not set";
  EXPECT_THAT([&] { record->Copy(nullptr); },
              RaisesError(automation::errors::ObjectVariableNotSet, "ExampleRecord", notSet));
  EXPECT_THAT([&] { automation::Invoke(record, "Copy", {Variant(Ref<automation::Object>())}); },
              RaisesError(automation::errors::ObjectVariableNotSet, "ExampleRecord", notSet + ": 'Copy'"));
  const Ref<automation::Object> other = New<pmErrors>();
  EXPECT_THAT([&] { automation::Invoke(record, "Copy", {Variant(other)}); },
              RaisesError(automation::errors::TypeMismatch, "ExampleRecord", "Type mismatch: 'Copy'"));
  // Loaded values and the Clean state must survive all three failures, so the source has to be
  // checked before anything is copied.
  EXPECT_EQ(record->Name(), "Acme & Co");
  EXPECT_EQ(record->ObjectState(), foObjectStateClean);
}

TEST_F(RecordTable, ARefusedSetterKeepsTheValueAndNamesTheRecordsClass) {
  SetVersion("2.0", "2");
  const auto record = Loaded();
  try {
    // The loaded value is false, so true is a real change. The record is Clean at 2.0 and the
    // field needs 3.0, which is why the setter refuses.
    record->SetProperty("IsActive", true);
    // FAIL returns from the test body, so a setter that raises nothing cannot go on to the checks
    // below the catch.
    FAIL() << "the setter was not refused";
  } catch (const ComError& e) {
    EXPECT_EQ(e.Number(), errors::FieldCannotBeModified.number);
    EXPECT_EQ(e.Source(), "ExampleRecord");
    EXPECT_EQ(e.Description(), "Field cannot be modified");
  }
  // The rule is applied before the value is stored: after the refusal the old value and the Clean
  // state are both still there.
  EXPECT_FALSE(record->IsActive());
  EXPECT_EQ(record->ObjectState(), foObjectStateClean);
}

TEST_F(RecordTable, TheReaderFillsEveryFieldAndLeavesTheRecordClean) {
  const auto record = Loaded();
  EXPECT_EQ(record->ListID(), "80-1");
  EXPECT_EQ(record->TimeCreated(), Date::FromParts(2004, 11, 2, 9, 15, 0));
  EXPECT_EQ(record->TimeModified(), Date::FromParts(2005, 1, 20, 16, 45, 30));
  EXPECT_EQ(record->EditSequence(), "1104");
  EXPECT_EQ(record->Name(), "Acme & Co");
  EXPECT_FALSE(record->IsActive());
  EXPECT_EQ(record->Suffix(), "Jr.");
  EXPECT_EQ(record->Phone(), "555-0100");
  EXPECT_EQ(record->Contact(), "Ann");
  EXPECT_EQ(record->Property("Terms").ToString(), "Net 30");
  EXPECT_EQ(record->CreditLimit(), Currency::Parse("1200.5"));
  EXPECT_EQ(record->OpenBalanceDate(), Date::FromParts(2004, 12, 31));
  EXPECT_EQ(record->JobStatus(), fwJobStatusInProgress);
  EXPECT_EQ(record->UserData().ToString(), "seen");
  // Reading stores values without the setters' effect on the state, so a record just filled with
  // every field is Clean and not Dirty, and its key is its name.
  EXPECT_EQ(record->ObjectState(), foObjectStateClean);
  EXPECT_EQ(record->CollectionKey(), "Acme & Co");
}

// The reader looks for each element at the reader after the one it found
// last, and by name when it is not there.
TEST_F(RecordTable, TheReaderFindsTheElementsInAnyOrder) {
  const auto record = New<ExampleRecord>();
  // These elements stand in exactly the reverse of the order in which the saved form writes them
  // (ListID, Name, Phone, Contact, Memo), so the expected next reader does not match and the
  // search by name has to find it.
  record->ParseRet(ElementOf("<ShipMethodRet><Memo>Call first</Memo><Contact>Ann</Contact><Phone>555-0100</Phone>"
                             "<Name>Acme</Name><ListID>80-1</ListID></ShipMethodRet>"));
  EXPECT_EQ(record->Memo(), "Call first");
  EXPECT_EQ(record->Contact(), "Ann");
  EXPECT_EQ(record->Phone(), "555-0100");
  EXPECT_EQ(record->Name(), "Acme");
  EXPECT_EQ(record->ListID(), "80-1");
}

TEST_F(RecordTable, CommentsBetweenTheElementsChangeNothing) {
  const auto record = New<ExampleRecord>();
  // Comments and processing instructions are child nodes too, so a walk over the children meets
  // them between the elements. The one inside TermsRef checks the same for the nested FullName,
  // which is not the first child there.
  record->ParseRet(ElementOf("<ShipMethodRet><!-- first --><Name>Acme</Name><?note x?><Phone>555-0100</Phone>"
                             "<TermsRef><!-- id --><FullName>Net 30</FullName></TermsRef></ShipMethodRet>"));
  EXPECT_EQ(record->Name(), "Acme");
  EXPECT_EQ(record->Phone(), "555-0100");
  EXPECT_EQ(record->Property("Terms").ToString(), "Net 30");
}

TEST_F(RecordTable, ElementsThatAreAbsentOrEmptyWhereSkippedKeepTheirValues) {
  const auto record = Loaded();
  // A second ParseRet works on top of the loaded values and does not reset the record first. Phone
  // is replaced, Contact is absent and stays Ann, and Suffix is present but empty, which for this
  // field also means that Jr. stays.
  record->ParseRet(ElementOf("<ShipMethodRet><Phone>555-0142</Phone><Suffix></Suffix></ShipMethodRet>"));
  EXPECT_EQ(record->Phone(), "555-0142");
  EXPECT_EQ(record->Suffix(), "Jr.");
  EXPECT_EQ(record->Contact(), "Ann");
}

// Elements are taken in document order. Phone comes before the bad element and is kept, Contact
// comes after it and stays empty. An unknown enumeration text raises a different error from a flag
// or amount that cannot be converted.
TEST_F(RecordTable, AReaderThatFailsKeepsWhatItReadAndTheState) {
  const struct {
    const char* ret;
    int32_t error;
  } cases[] = {
      {"<ShipMethodRet><Phone>1</Phone><IsActive>maybe</IsActive><Contact>x</Contact></ShipMethodRet>",
       automation::errors::TypeMismatch},
      {"<ShipMethodRet><Phone>1</Phone><JobStatus>Sleeping</JobStatus><Contact>x</Contact></ShipMethodRet>",
       errors::InvalidEnumString.number},
      {"<ShipMethodRet><Phone>1</Phone><CreditLimit>lots</CreditLimit><Contact>x</Contact></ShipMethodRet>",
       automation::errors::TypeMismatch},
  };
  for (const auto& c : cases) {
    const auto record = New<ExampleRecord>();
    EXPECT_EQ(ErrorNumberOf([&] { record->ParseRet(ElementOf(c.ret)); }), c.error) << c.ret;
    EXPECT_EQ(record->Phone(), "1") << c.ret;
    EXPECT_EQ(record->Contact(), "") << c.ret;
    // The record is marked Clean only when the whole element has been read. A failure halfway
    // therefore leaves it New, although it already holds some values.
    EXPECT_EQ(record->ObjectState(), foObjectStateNew) << c.ret;
  }
}

TEST_F(RecordTable, TheAddBodyLeavesOutEmptyValues) {
  // Only the name is set, yet the body also has IsActive: a new record is active, and a flag has
  // no empty value to leave out. Unset texts, references, amounts, dates and codes are omitted.
  const auto record = New<ExampleRecord>();
  record->SetName("Acme & Co");
  EXPECT_EQ(Body(record, &xmlBldr::InsertAddRq, 3),
            "<ShipMethodAddRq requestID = \"3\"><ShipMethodAdd><Name>Acme &amp; Co</Name><IsActive>1</IsActive>"
            "</ShipMethodAdd></ShipMethodAddRq>");

  record->SetProperty("Phone", "555-0100");
  record->SetProperty("Terms", "Net 30");
  record->SetProperty("CreditLimit", Currency::Parse("1200.5"));
  // The time of 10:00 does not reach the body: the field's form writes the day alone. In the same
  // way 1200.5 is written with two decimals, as 1200.50.
  record->SetProperty("OpenBalanceDate", Date::FromParts(2004, 12, 31, 10, 0, 0));
  record->SetProperty("JobStatus", static_cast<int32_t>(fwJobStatusInProgress));
  record->SetProperty("IsActive", false);
  const std::string usBody =
      "<ShipMethodAddRq requestID = \"3\"><ShipMethodAdd><Name>Acme &amp; Co</Name><IsActive>0</IsActive>"
      "<Phone>555-0100</Phone><TermsRef><FullName>Net 30</FullName></TermsRef><CreditLimit>1200.50</CreditLimit>"
      "<OpenBalanceDate>2004-12-31</OpenBalanceDate><JobStatus>InProgress</JobStatus>"
      "</ShipMethodAdd></ShipMethodAddRq>";
  EXPECT_EQ(Body(record, &xmlBldr::InsertAddRq, 3), usBody);

  // The edition is changed on the session and not on the record, and the same record is then
  // written again. The second body must follow the new edition, so a body written earlier cannot
  // simply be reused. Only the TermsRef element goes; the rest stays as it was.
  Session().nonUSEdition = true;
  EXPECT_EQ(Body(record, &xmlBldr::InsertAddRq, 3),
            automation::Replace(usBody, "<TermsRef><FullName>Net 30</FullName></TermsRef>", ""));
}

// IsActive, CreditLimit and JobStatus need 3.0, so the 2.0 body leaves them out. The add-only
// OpenBalanceDate is in neither body. TermsRef is written at 2.0 although its setter would be
// refused there, so writing a field and assigning it follow separate version rules.
TEST_F(RecordTable, TheModifyBodyFollowsTheSessionsVersion) {
  const struct {
    const char* version;
    const char* body;
  } cases[] = {
      {"2.0",
       "<ShipMethodModRq requestID = \"2\"><ShipMethodMod><ListID>80-1</ListID><EditSequence>1104</EditSequence>"
       "<Name>Acme &amp; Co</Name><Phone>555-0199</Phone><Contact></Contact>"
       "<TermsRef><FullName>Net 30</FullName></TermsRef></ShipMethodMod></ShipMethodModRq>"},
      {"3.0",
       "<ShipMethodModRq requestID = \"2\"><ShipMethodMod><ListID>80-1</ListID><EditSequence>1104</EditSequence>"
       "<Name>Acme &amp; Co</Name><IsActive>0</IsActive><Phone>555-0199</Phone><Contact></Contact>"
       "<TermsRef><FullName>Net 30</FullName></TermsRef><CreditLimit>1200.50</CreditLimit>"
       "<JobStatus>InProgress</JobStatus></ShipMethodMod></ShipMethodModRq>"},
  };
  for (const auto& c : cases) {
    SetVersion(c.version, c.version);
    const auto record = Loaded();
    record->SetProperty("Phone", "555-0199");
    // An emptied text is written as an empty element in a modify body, whereas the add body drops
    // empty values. Fields that were not changed, such as the name, are written as well.
    record->SetProperty("Contact", "");
    EXPECT_EQ(Body(record, &xmlBldr::InsertModRq, 2), c.body) << c.version;
  }
}

TEST_F(RecordTable, TheSavedFormWritesEveryValueAndReadsBack) {
  const auto record = Loaded();
  // The saved form differs from the request bodies: the job status is written as its description,
  // In Progress, and not as InProgress, and fields that requests leave out, such as the times and
  // the user data, are included.
  const std::string saved = Body(record, &xmlBldr::InsertQueryRs, 12);
  EXPECT_EQ(saved,
            "<ShipMethodQueryRs requestID = \"12\"><ShipMethodRet><ListID>80-1</ListID>"
            "<TimeCreated>2004-11-02</TimeCreated><TimeModified>2005-01-20</TimeModified>"
            "<EditSequence>1104</EditSequence><Name>Acme &amp; Co</Name><IsActive>0</IsActive><Suffix>Jr.</Suffix>"
            "<Phone>555-0100</Phone><Contact>Ann</Contact><TermsRef><FullName>Net 30</FullName></TermsRef>"
            "<Memo>Call first</Memo><CreditLimit>1200.50</CreditLimit><OpenBalanceDate>2004-12-31</OpenBalanceDate>"
            "<JobStatus>In Progress</JobStatus><UserData>seen</UserData></ShipMethodRet></ShipMethodQueryRs>");

  const auto reread = New<ExampleRecord>();
  // The saved text has the query response as its root, and ParseRet expects the Ret element, which
  // is its first child.
  reread->ParseRet(ElementOf(saved).FirstChild());
  EXPECT_EQ(Body(reread, &xmlBldr::InsertQueryRs, 12), saved);
  // The saved form keeps only the day of a time stamp, so 09:15 on 2 November 2004 comes back as
  // midnight. That is why the round trip compares saved texts and not the values of the two
  // records.
  EXPECT_EQ(reread->TimeCreated(), Date::FromParts(2004, 11, 2));
}

// An empty value and an object leave no UserData element, while other values are saved as their
// text, so 7 becomes "7" and False becomes "False". One record is reused for all rows, so the
// saved form must follow each change even though user data does not alter the state.
TEST_F(RecordTable, UserDataIsSavedOnlyAsAText) {
  const auto record = Loaded();
  const struct {
    Variant value;
    const char* element;
  } cases[] = {
      {Variant(), ""},
      {Variant(Ref<automation::Object>(New<pmErrors>())), ""},
      {Variant(7), "<UserData>7</UserData>"},
      {Variant(false), "<UserData>False</UserData>"},
  };
  for (const auto& c : cases) {
    record->SetUserData(c.value);
    const std::string saved = Body(record, &xmlBldr::InsertQueryRs, 1);
    // Every string contains the empty string, so a row that expects no element has to check that
    // the tag is absent.
    if (*c.element) {
      EXPECT_THAT(saved, testing::HasSubstr(c.element));
    } else {
      EXPECT_THAT(saved, testing::Not(testing::HasSubstr("<UserData>")));
    }
  }
}

TEST_F(RecordTable, ACodeWithoutARowFailsAsItsFormSays) {
  const auto record = Loaded();
  // The setter stores code 9 without checking it against the table, so the error appears only when
  // a body is written. The session must be at 3.0 here: at 2.0 the setter would be refused and the
  // modify body would omit the field.
  record->SetProperty("JobStatus", static_cast<int32_t>(static_cast<fwEnumJobStatus>(9)));
  try {
    Body(record, &xmlBldr::InsertModRq, 1);
    FAIL() << "the modify body wrote an unknown code";
  } catch (const ComError& e) {
    EXPECT_EQ(e.Number(), errors::UnknownCode.number);
    EXPECT_EQ(e.Source(), "Pellamor: TypeCodes");
  }
  // The modify body writes the code's key and the saved form its description. These are separate
  // lookups, and each reports a missing row with its own error number.
  EXPECT_EQ(ErrorNumberOf([&] { Body(record, &xmlBldr::InsertQueryRs, 1); }), errors::InvalidEnumValue.number);
}

TEST_F(RecordTable, PropertiesAreLateBoundFromTheFields) {
  SetVersion("2.0", "2");
  const auto record = Loaded();
  automation::Object& object = *record;

  // Member names are matched without regard to case, so "phone" finds Phone.
  EXPECT_EQ(automation::Invoke(record, "phone").ToString(), "555-0100");
  EXPECT_EQ(automation::Invoke(record, "CreditLimit").AsCurrency(), Currency::Parse("1200.5"));
  EXPECT_EQ(automation::Invoke(record, "JobStatus").AsLong(), fwJobStatusInProgress);
  automation::Arguments none;
  EXPECT_EQ(automation::InvokeDefault(object, none).ToString(), "Acme & Co");

  // The number is converted to the field's type before it is stored, and the assignment goes
  // through the same rules as the setter, so the Clean record becomes Dirty.
  automation::PutProperty(object, "Phone", Variant(5550199));
  EXPECT_EQ(record->Phone(), "5550199");
  EXPECT_EQ(record->ObjectState(), foObjectStateDirty);
  // The text "12.5" would convert, so the refusal comes from the version alone; the same
  // assignment succeeds below at 3.0.
  EXPECT_EQ(ErrorNumberOf([&] { automation::PutProperty(object, "CreditLimit", Variant("12.5")); }),
            errors::FieldCannotBeModified.number);
  EXPECT_EQ(record->CreditLimit(), Currency::Parse("1200.5"));
  // ListID can be read but has no Let, so assigning to it fails in the lookup of the member,
  // before any rule about fields applies.
  EXPECT_EQ(ErrorNumberOf([&] { automation::PutProperty(object, "ListID", Variant("x")); }),
            automation::errors::MemberNotFound);

  SetVersion("3.0", "3");
  automation::PutProperty(object, "CreditLimit", Variant("12.5"));
  automation::PutProperty(object, "JobStatus", Variant(int16_t{4}));
  EXPECT_EQ(record->CreditLimit(), Currency::Parse("12.5"));
  EXPECT_EQ(record->JobStatus(), fwJobStatusClosed);
  // The field is add-only and the record is Dirty, so a proper date would be refused. The type
  // mismatch reported instead shows that the value is converted before the rule is applied.
  EXPECT_EQ(ErrorNumberOf([&] { automation::PutProperty(object, "OpenBalanceDate", Variant("soon")); }),
            automation::errors::TypeMismatch);

  const Ref<automation::Object> marker = New<pmErrors>();
  // Earlier assignments left the record Dirty. It is set back to Clean so that the last check can
  // show that user data does not touch the state.
  record->SetObjectState(foObjectStateClean);
  automation::PutProperty(object, "UserData", Variant(marker));
  EXPECT_EQ(automation::Invoke(record, "UserData").AsObject().get(), marker.get());
  EXPECT_EQ(record->ObjectState(), foObjectStateClean);
}

// An assignment by name hands the value alone to the member's assigner; it
// does what the member's invoker does with the value as its one argument:
// the same value, state, refusal and error, for a field of every kind and a
// setter of the record's own, at a version that refuses some of them.
TEST_F(RecordTable, AnAssignmentByNameDoesWhatItsMembersInvokerDoes) {
  // Objects are compared by address, so both routes must give back the very same object; other
  // values are compared by their text.
  const auto Shown = [](const Variant& value) {
    return value.IsObject() ? std::to_string(reinterpret_cast<uintptr_t>(value.AsObject().get())) : value.ToString();
  };
  const Ref<automation::Object> marker = New<pmErrors>();
  // The list mixes values that convert, values that do not ("maybe", "much", "soon"), a number
  // beyond the 32-bit range (1e10), and a valid date for the add-only field, which is refused
  // because the loaded record is Clean.
  const std::pair<std::string_view, Variant> assignments[] = {
      {"Phone", Variant("555-0199")},      {"Phone", Variant(5550199)},       {"Phone", Variant()},
      {"Contact", Variant("Bob")},         {"IsActive", Variant("False")},    {"IsActive", Variant("maybe")},
      {"CreditLimit", Variant("12.5")},    {"CreditLimit", Variant("much")},  {"OpenBalanceDate", Variant("soon")},
      {"OpenBalanceDate", Variant(Date::FromParts(2006, 1, 1))},              {"JobStatus", Variant(int16_t{4})},
      {"JobStatus", Variant(1e10)},        {"Terms", Variant("Net 60")},      {"Memo", Variant(7)},
      {"UserData", Variant(marker)},       {"UserData", Variant("kept")},
  };
  for (const char* version : {"2.0", "3.0"}) {
    SetVersion(version, version);
    for (const auto& assignment : assignments) {
      const std::string_view name = assignment.first;
      const Variant& value = assignment.second;
      // Each route gets its own freshly loaded record, so the two start equal and no assignment
      // sees the effects of an earlier one.
      const auto byName = Loaded();
      const auto byInvoker = Loaded();
      // An object is assigned through the member's Set and any other value through its Let, so the
      // marker row is the one that tests a Set.
      const automation::Member* member =
          byInvoker->Members()->Find(name, value.IsObject() ? automation::MemberKind::Set : automation::MemberKind::Let);
      ASSERT_NE(member, nullptr) << name;
      EXPECT_NE(member->assign, nullptr) << name;
      automation::Arguments args{value};
      const int32_t invoked = ErrorNumberOf([&] { (*member)(*byInvoker, args); });
      EXPECT_EQ(ErrorNumberOf([&] { automation::PutProperty(*byName, name, value); }), invoked)
          << name << " at " << version;
      EXPECT_EQ(byName->ObjectState(), byInvoker->ObjectState()) << name << " at " << version;
      // The modify body shows whether other fields were disturbed, but it omits some, such as
      // OpenBalanceDate, UserData and, at 2.0, CreditLimit. Reading the assigned property back by
      // name covers those.
      EXPECT_EQ(Body(byName, &xmlBldr::InsertModRq, 1), Body(byInvoker, &xmlBldr::InsertModRq, 1))
          << name << " at " << version;
      EXPECT_EQ(Shown(automation::Invoke(Ref<automation::Object>(byName), name)),
                Shown(automation::Invoke(Ref<automation::Object>(byInvoker), name)))
          << name << " at " << version;
    }
  }
}

TEST_F(RecordTable, ValuesAndTheirTexts) {
  SetVersion("2.0", "2");
  const record::FieldInfo plain;
  record::FieldInfo jobStatus;
  jobStatus.table = foeJobStatus;
  const Date when = Date::FromParts(2005, 3, 7, 14, 30, 5);
  // An amount has two decimals, so -25 gives -25.00. Quantities and prices are padded to seven
  // digits before the point and four after it, so 2.5 gives 0000002.5000. The zero date becomes
  // None. The code forms need a field with a table: 5 gives NotAwarded as key and Not Awarded as
  // description.
  const struct {
    Variant value;
    const record::FieldInfo& field;
    record::Form form;
    const char* text;
  } cases[] = {
      {Variant("A & B"), plain, record::Form::Text, "A & B"},
      {Variant(true), plain, record::Form::Flag, "1"},
      {Variant(false), plain, record::Form::FlagWord, "false"},
      {Variant(Currency::Parse("-25")), plain, record::Form::Amount, "-25.00"},
      {Variant(Currency::Parse("2.5")), plain, record::Form::Quantity, "0000002.5000"},
      {Variant(Currency::Parse("45.125")), plain, record::Form::Price, "0000045.1250"},
      {Variant(when), plain, record::Form::Date, "2005-03-07"},
      {Variant(when), plain, record::Form::DateTime, "2005-03-07T14:30:05"},
      {Variant(Date()), plain, record::Form::Date, "None"},
      {Variant(int16_t{-3}), plain, record::Form::Number, "-3"},
      {Variant(5), jobStatus, record::Form::EnumKey, "NotAwarded"},
      {Variant(5), jobStatus, record::Form::EnumXMLTag, "NotAwarded"},
      {Variant(5), jobStatus, record::Form::EnumDescription, "Not Awarded"},
  };
  for (const auto& c : cases) EXPECT_EQ(record::detail::TextOf(c.value, c.field, c.form), c.text) << c.text;
  // An amount field writes its own type's forms directly.
  EXPECT_EQ(record::detail::TextOf(Currency::Parse("0.5"), plain, record::Form::Price), "0000000.5000");
}

TEST_F(RecordTable, TextsAndTheirValues) {
  record::FieldInfo field;
  Currency amount;
  // A trailing percent sign is dropped, so "12.5%" reads as 12.5. With the default reading, an
  // empty text then sets the amount to zero and does not keep the 12.5.
  record::detail::ReadInto(amount, "12.5%", field);
  EXPECT_EQ(amount, Currency::Parse("12.5"));
  record::detail::ReadInto(amount, "", field);
  EXPECT_EQ(amount, Currency());
  // Under strict reading an empty text is a type mismatch instead of zero. The setting stays on
  // this field for the rest of the test, so the flag, number, code and date below are read
  // strictly too.
  field.reading = record::Reading::Strictly;
  EXPECT_EQ(ErrorNumberOf([&] { record::detail::ReadInto(amount, "", field); }), automation::errors::TypeMismatch);

  bool flag = false;
  for (const char* yes : {"true", "TRUE", "1", "-1"}) {
    // The flag is cleared before each text; otherwise one that was not recognised could pass on
    // the value left by the one before.
    flag = false;
    record::detail::ReadInto(flag, yes, field);
    EXPECT_TRUE(flag) << yes;
  }
  int16_t sublevel = 0;
  record::detail::ReadInto(sublevel, "2", field);
  EXPECT_EQ(sublevel, 2);
  EXPECT_EQ(ErrorNumberOf([&] { record::detail::ReadInto(sublevel, "", field); }), automation::errors::TypeMismatch);

  int32_t code = 0;
  field.table = foeJobStatus;
  // The text is matched to the table's description without regard to case, which lets the reader
  // take back what the saved form writes.
  record::detail::ReadInto(code, "not awarded", field);
  EXPECT_EQ(code, fwJobStatusNotAwarded);
  Date date;
  // None is the text that the zero date is written as, so reading it gives the zero date again and
  // not a conversion error, even under strict reading.
  record::detail::ReadInto(date, "None", field);
  EXPECT_TRUE(date.IsZero());
}

}  // namespace
}  // namespace pellamor
