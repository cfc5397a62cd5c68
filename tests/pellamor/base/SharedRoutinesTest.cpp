// The shared routines of the object library: enumeration conversions, the
// generic error, entity decoding, version gates, the personal-data check,
// pending keys and the reader of custom-field values.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "pellamor/base/modFWObjLib.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/SessionState.h"
#include "platform/automation/Dispatch.h"
#include "platform/xml/Dom.h"
#include "tests/pellamor/base/EnumTestSupport.h"
#include "tests/pellamor/core/CoreTestSupport.h"
#include "tests/support/ComErrors.h"

namespace pellamor {
namespace {

using automation::ComError;
using automation::New;
using automation::Ref;
using automation::Variant;
using ::test_support::ErrorNumberOf;

class SharedRoutines : public test_support::SessionTest {};

// The same code can have a tag, a description, a message stem and a key, and these need not agree.
// foObjectTypeBillPayment has the tag "BillPaymentCheck" but the stem "BillPayment", and
// fwMatchStartsWith has the tag "StartsWith" but the description "Starts With".
TEST_F(SharedRoutines, EnumerationCodesToTheirTexts) {
  EXPECT_EQ(EnumToXMLTag(foObjectTypeBillPayment, foeObjectType), "BillPaymentCheck");
  EXPECT_EQ(EnumToXMLTag(fwGreaterThan, foeOperator), "GreaterThan");
  EXPECT_EQ(EnumToXMLTag(fwMatchStartsWith, foeMatchType), "StartsWith");
  EXPECT_EQ(EnumToDescription(fwMatchStartsWith, foeMatchType), "Starts With");
  EXPECT_EQ(MessageStem(foObjectTypeBillPayment), "BillPayment");
  EXPECT_EQ(EnumKey(fwJobStatusNotAwarded, foeJobStatus), "NotAwarded");

  // Three ways to miss a row: 9 is no job status, 70000 does not fit in 16 bits (cut down it would
  // become 4464), and 99 is cast into a table number that has no texts. All three must end in the
  // same error.
  for (const auto& [code, table] : {std::pair{9, foeJobStatus}, std::pair{70000, foeJobStatus},
                                    std::pair{1, static_cast<foEnumerationType>(99)}}) {
    // Both converters share one signature, so a loop over their addresses checks that they fail
    // alike.
    for (const auto convert : {&EnumToXMLTag, &EnumToDescription}) {
      try {
        convert(code, table);
        // ADD_FAILURE records the miss and lets the loop go on, so one run reports every pair that
        // converts wrongly.
        ADD_FAILURE() << code << " converted";
      } catch (const ComError& e) {
        EXPECT_EQ(e.Number(), errors::InvalidEnumValue.number);
        EXPECT_EQ(e.Source(), "Pellamor");
        EXPECT_EQ(e.Description(), "An invalid enumeration value was supplied.");
      }
    }
  }
  // EnumKey and MessageStem are held to the unknown-code matcher, not to InvalidEnumValue as the
  // two converters above are. A caller that catches by number has to tell the two groups apart.
  EXPECT_THAT([] { EnumKey(9, foeJobStatus); }, testing::RaisesUnknownCode());
  EXPECT_THAT([] { MessageStem(static_cast<foEnumListObjectType>(70000)); }, testing::RaisesUnknownCode());
}

TEST_F(SharedRoutines, EnumerationTextsToTheirCodes) {
  // Keys are matched without regard to case or to the space inside them, so "Non Inventory" and
  // "noninventory" give the same code.
  EXPECT_EQ(EnumFromKey("Non Inventory", foeItemType), fwItemNonInventory);
  EXPECT_EQ(EnumFromKey("noninventory", foeItemType), fwItemNonInventory);
  EXPECT_EQ(EnumFromXMLTag("NonInventory", foeItemType), 3);
  EXPECT_EQ(EnumFromXMLTag("BillPaymentCheck", foeObjectType), 42);
  // Tags must match exactly. "noninventory" fails by its case alone, and "BillPayment" fails
  // because it is the message stem, while the tag is "BillPaymentCheck".
  for (const auto& [text, table] : {std::pair{"noninventory", foeItemType}, std::pair{"BillPayment", foeObjectType}})
    EXPECT_EQ(ErrorNumberOf([&] { EnumFromXMLTag(text, table); }), errors::InvalidEnumString.number) << text;
  EXPECT_EQ(ErrorNumberOf([] { EnumFromKey("Sometimes", foeItemType); }), errors::InvalidEnumString.number);
  // A table number without a table gives InvalidEnumString here, the same error as an unknown
  // text, whereas the code-to-text direction reports InvalidEnumValue.
  EXPECT_EQ(ErrorNumberOf([] { EnumFromKey("Service", static_cast<foEnumerationType>(0)); }),
            errors::InvalidEnumString.number);
}

TEST_F(SharedRoutines, TheLibraryErrorNamesItsContext) {
  try {
    RaiseLibError("Customer", "Unknown Address Object State");
    FAIL() << "raised nothing";
  } catch (const ComError& e) {
    // The hexadecimal literal is too large for int32_t and is therefore unsigned. The cast turns
    // it into the negative number -2147220501, which is the form Number() is compared in.
    EXPECT_EQ(e.Number(), static_cast<int32_t>(0x800403EB));
    EXPECT_EQ(e.Source(), "Pellamor: Customer");
    EXPECT_EQ(e.Description(), "Unknown Address Object State");
  }
}

TEST_F(SharedRoutines, XMLUnescapeDecodesTheBuildersSixEntitiesOnce) {
  // "&amp;amp;" becomes "&amp;" because a decoded ampersand is not read again as the start of
  // another entity. "&lt" without its semicolon, a bare "&" and "&#233;", which is not one of the
  // six, come through unchanged.
  const struct {
    const char* text;
    const char* decoded;
  } cases[] = {
      {"&lt;b&gt;", "<b>"},           {"&amp;amp;", "&amp;"},  {"&#64;", "@"},
      {"&quot;x&apos;", "\"x'"},      {"R&lt Co", "R&lt Co"}, {"&#233; & &", "&#233; & &"},
      {"", ""},                       {"&", "&"},
  };
  for (const auto& c : cases) EXPECT_EQ(XMLUnescape(c.text), c.decoded) << c.text;
}

TEST_F(SharedRoutines, VersionGates) {
  SetVersion("2.0", "2");
  // The gate includes its own version: a 2.0 session meets a minimum of 2 and fails one of 2.1.
  EXPECT_NO_THROW(RequireVersion(FwXML(2)));
  EXPECT_EQ(ErrorNumberOf([] { RequireVersion(FwXML(2, 1)); }), errors::FeatureNotSupported.number);

  // The session is still at 2.0 from the lines above, so a minimum of "3" is unmet while "2" and
  // "1.1" are met. Clean and Dirty objects are refused below the minimum and keep their state. New
  // objects pass whatever the minimum, as does the undefined state 7. When the minimum is met,
  // Clean turns into Dirty and the other states stay.
  const struct {
    foEnumObjectState before;
    const char* minimum;
    foEnumObjectState after;
    bool refused;
  } cases[] = {
      {foObjectStateNew, "3", foObjectStateNew, false},
      {foObjectStateClean, "3", foObjectStateClean, true},
      {foObjectStateDirty, "3", foObjectStateDirty, true},
      {static_cast<foEnumObjectState>(7), "3", static_cast<foEnumObjectState>(7), false},
      {foObjectStateNew, "2", foObjectStateNew, false},
      {foObjectStateClean, "2", foObjectStateDirty, false},
      {foObjectStateDirty, "1.1", foObjectStateDirty, false},
  };
  for (const auto& c : cases) {
    // MarkDirtyForVersion writes through this variable, so each case works on a copy and the state
    // can be checked even after a refusal.
    foEnumObjectState state = c.before;
    const int32_t error = ErrorNumberOf([&] { MarkDirtyForVersion(automation::Currency::Parse(c.minimum), state); });
    EXPECT_EQ(error, c.refused ? errors::FeatureNotSupported.number : 0) << c.before << " " << c.minimum;
    EXPECT_EQ(state, c.after) << c.before << " " << c.minimum;
  }

  // GateChange raises the error and source its caller hands in. The source is plain "Customer",
  // without the "Pellamor: " prefix that RaiseLibError puts in front.
  foEnumObjectState clean = foObjectStateClean;
  try {
    GateChange(FwXML(3), clean, errors::FieldCannotBeModified, "Customer");
    FAIL() << "the gate let the change through";
  } catch (const ComError& e) {
    EXPECT_EQ(e.Number(), errors::FieldCannotBeModified.number);
    EXPECT_EQ(e.Source(), "Customer");
  }
}

TEST_F(SharedRoutines, PersonalDataNeedsThePreferencesFromFwXML2) {
  // The preference counts from version 2.0 on: 1.1 passes even with access off, 2.0 passes or
  // fails by the preference, and 3.0 with access off is refused.
  const struct {
    const char* version;
    bool allowed;
    bool refused;
  } cases[] = {{"1.1", false, false}, {"2.0", false, true}, {"2.0", true, false}, {"3.0", false, true}};
  for (const auto& c : cases) {
    SetVersion(c.version, c.version);
    Session().personalDataAccess = c.allowed;
    EXPECT_EQ(ErrorNumberOf([] { CheckSensitiveDataAccess(); }), c.refused ? errors::AccessDenied.number : 0)
        << c.version << " " << c.allowed;
  }
}

TEST_F(SharedRoutines, PendingKeysCountPerThread) {
  // This call moves the count of the test's own thread. The new thread must still begin at
  // "Pending1", which a count shared by the process could not give.
  NewPendingKey();
  testing::OnNewThread([] {
    EXPECT_EQ(NewPendingKey(), "Pending1");
    EXPECT_EQ(NewPendingKey(), "Pending2");
  });
}

// ---- Custom-field values of a response ----

// A custom-field value collection as the custom-field classes offer it by
// name: Item creates the entry it is asked for.
class FakeValues : public automation::Object {
public:
  // What was written through a FakeValue. It lives in the map, so a test can read it after the
  // FakeValue is gone.
  struct Entry {
    std::string value;
    std::string original;
    int32_t state = 0;
  };

  // Defined below FakeValue, because it has to create one.
  Ref<automation::Object> Item(const std::string& name);
  // A std::map leaves references to its entries valid when others are added, which FakeValue's
  // reference and the tests' own references rely on.
  std::map<std::string, Entry> entries;

  // Item is the one member reachable by name. Asking for any other fails, which the last test uses
  // to stand in for an owner without collections.
  const automation::MemberTable* Members() const noexcept override {
    using namespace automation;
    static const MemberTable table("DataExtensions", {Method<&FakeValues::Item>("Item")});
    return &table;
  }
};

class FakeValue : public automation::Object {
public:
  explicit FakeValue(FakeValues::Entry& entry) : entry_(entry) {}
  void SetValueAsString(const std::string& text) { entry_.value = text; }
  void SetOriginalValueAsString(const std::string& text) { entry_.original = text; }
  void SetObjectState(int32_t state) { entry_.state = state; }

  const automation::MemberTable* Members() const noexcept override {
    using namespace automation;
    // The names are registered for assignment alone. A reader that tried to get one of these
    // properties would find no getter here.
    static const MemberTable table("DataExtension", {
        Let<&FakeValue::SetValueAsString>("ValueAsString"),
        Let<&FakeValue::SetOriginalValueAsString>("OriginalValueAsString"),
        Let<&FakeValue::SetObjectState>("ObjectState"),
    });
    return &table;
  }

private:
  // Refers into the map of a FakeValues without keeping that collection alive, so the value must
  // not be used after it.
  FakeValues::Entry& entry_;
};

// operator[] creates an empty entry for a new name and returns the existing one for a known name,
// so a repeated name writes to the same entry.
Ref<automation::Object> FakeValues::Item(const std::string& name) { return New<FakeValue>(entries[name]); }

// An owner with the collections of a record (`className` "Record") or of
// the company ("Company").
template <const char* className> class FakeOwner : public automation::Object {
public:
  Ref<automation::Object> CustomFields() const { return customFields; }
  Ref<automation::Object> ApplicationFields() const { return applicationFields; }
  Ref<automation::Object> CompanyApplicationFields() const { return companyFields; }

  // Three separate collections, public and of their concrete type, so a test can see which one
  // received a value and which stayed empty.
  Ref<FakeValues> customFields = New<FakeValues>();
  Ref<FakeValues> applicationFields = New<FakeValues>();
  Ref<FakeValues> companyFields = New<FakeValues>();

  const automation::MemberTable* Members() const noexcept override {
    using namespace automation;
    static const MemberTable table(className, {
        Get<&FakeOwner::CustomFields>("CustomFields"),
        Get<&FakeOwner::ApplicationFields>("ApplicationFields"),
        Get<&FakeOwner::CompanyApplicationFields>("CompanyApplicationFields"),
    });
    return &table;
  }
};

// A string literal cannot be a template argument, but a constexpr array at namespace scope can.
// The owner's class name is what separates the company from a record in these tests.
constexpr char kRecord[] = "Customer";
constexpr char kCompany[] = "Company";

// The texts are put into the markup as they are, so they must not contain "<" or "&". DataExtType
// and the made-up Mood element are there for the reader to pass over.
xmldom::Node DataExtRet(const std::string& ownerId, const std::string& name, const std::string& value) {
  xmldom::Document document = xmldom::Document::New();
  document.LoadXml("<DataExtRet><OwnerID>" + ownerId + "</OwnerID><DataExtName>" + name +
                   "</DataExtName><DataExtType>STR255TYPE</DataExtType><Mood>calm</Mood><DataExtValue>" + value +
                   "</DataExtValue></DataExtRet>");
  return document.DocumentElement();
}

TEST_F(SharedRoutines, CustomFieldValuesGoWhereTheirOwnerSays) {
  // An owner ID of "0" sends the value to CustomFields. A GUID sends it to ApplicationFields on a
  // record and to CompanyApplicationFields on the company.
  const std::string guid = "{5D8F3C40-1B2A-4C6D-9E0F-112233445566}";
  const auto record = New<FakeOwner<kRecord>>();
  ParseDataExtRet(*record, DataExtRet("0", "Region", "North"));
  ParseDataExtRet(*record, DataExtRet(guid, "Lock", "2005-03-07"));
  const FakeValues::Entry& region = record->customFields->entries.at("Region");
  // A value that was read is stored as current and as original, and its state is Clean, so it does
  // not look like a change still to be sent.
  EXPECT_EQ(region.value, "North");
  EXPECT_EQ(region.original, "North");
  EXPECT_EQ(region.state, foObjectStateClean);
  EXPECT_EQ(record->applicationFields->entries.at("Lock").value, "2005-03-07");

  const auto company = New<FakeOwner<kCompany>>();
  ParseDataExtRet(*company, DataExtRet(guid, "Lock", "2005-03-08"));
  EXPECT_EQ(company->companyFields->entries.at("Lock").value, "2005-03-08");
  EXPECT_TRUE(company->applicationFields->entries.empty());
}

TEST_F(SharedRoutines, ACustomFieldValueWithoutItsCollectionFailsAsThatStepDoes) {
  const auto record = New<FakeOwner<kRecord>>();
  xmldom::Document document = xmldom::Document::New();
  // Without an OwnerID no collection is chosen, and the step that needs one fails with
  // ObjectVariableNotSet.
  document.LoadXml("<DataExtRet><DataExtName>Region</DataExtName><DataExtValue>North</DataExtValue></DataExtRet>");
  EXPECT_EQ(ErrorNumberOf([&] { ParseDataExtRet(*record, document.DocumentElement()); }),
            automation::errors::ObjectVariableNotSet);

  // A FakeValues used as the owner has no CustomFields member, so the look-up by name itself
  // fails, with a different error from the case above.
  auto withoutCollections = New<FakeValues>();
  EXPECT_EQ(ErrorNumberOf([&] { ParseDataExtRet(*withoutCollections, DataExtRet("0", "Region", "North")); }),
            automation::errors::MemberNotFound);
}

}  // namespace
}  // namespace pellamor
