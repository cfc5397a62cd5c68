// The reader of the custom-field values of a response.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "pellamor/base/CustomFieldResponses.h"
#include "pellamor/core/EnumTypes.h"
#include "platform/automation/Dispatch.h"
#include "platform/xml/Dom.h"
#include "tests/support/ComErrors.h"

namespace pellamor {
namespace {

using automation::New;
using automation::Ref;
using ::pellamor::test_support::ErrorNumberOf;

// A custom-field value collection as the custom-field classes offer it by
// name: Item creates the entry it is asked for.
class FakeValues : public automation::Object {
public:
  // What was written under one name; the value objects write into it, and the tests read it
  // directly.
  struct Entry {
    std::string value;
    std::string original;
    int32_t state = 0;
  };

  Ref<automation::Object> Item(const std::string& name);
  // A std::map keeps its elements in place as others are added, so the reference a FakeValue holds
  // stays good when Item is asked for further names.
  std::map<std::string, Entry> entries;

  const automation::MemberTable* Members() const noexcept override {
    using namespace automation;
    static const MemberTable table("DataExtensions", {Method<&FakeValues::Item>("Item")});
    return &table;
  }
};

// Offers its three members for assignment only and passes each one straight into the entry it was
// made for.
class FakeValue : public automation::Object {
public:
  explicit FakeValue(FakeValues::Entry& entry) : entry_(entry) {}
  void SetValueAsString(const std::string& text) { entry_.value = text; }
  void SetOriginalValueAsString(const std::string& text) { entry_.original = text; }
  void SetObjectState(int32_t state) { entry_.state = state; }

  const automation::MemberTable* Members() const noexcept override {
    using namespace automation;
    // clang-format off
    static const MemberTable table("DataExtension", {
        Let<&FakeValue::SetValueAsString>("ValueAsString"),
        Let<&FakeValue::SetOriginalValueAsString>("OriginalValueAsString"),
        Let<&FakeValue::SetObjectState>("ObjectState"),
    });
    // clang-format on
    return &table;
  }

private:
  // Belongs to the FakeValues that made this object, so that collection must outlive it.
  FakeValues::Entry& entry_;
};

// Looking up with operator[] adds a blank entry for an unknown name, so merely asking for a name
// leaves a trace in `entries`. Defined down here because it needs the complete FakeValue.
Ref<automation::Object> FakeValues::Item(const std::string& name) { return New<FakeValue>(entries[name]); }

// An owner with the collections of a record (`className` "Record") or of
// the company ("Company").
template <const char* className> class FakeOwner : public automation::Object {
public:
  Ref<automation::Object> CustomFields() const { return customFields; }
  Ref<automation::Object> ApplicationFields() const { return applicationFields; }
  Ref<automation::Object> CompanyApplicationFields() const { return companyFields; }

  Ref<FakeValues> customFields = New<FakeValues>();
  Ref<FakeValues> applicationFields = New<FakeValues>();
  Ref<FakeValues> companyFields = New<FakeValues>();

  // Each `className` instantiates its own function and so its own static table, which lets the two
  // kinds of owner report different class names.
  const automation::MemberTable* Members() const noexcept override {
    using namespace automation;
    // clang-format off
    static const MemberTable table(className, {
        Get<&FakeOwner::CustomFields>("CustomFields"),
        Get<&FakeOwner::ApplicationFields>("ApplicationFields"),
        Get<&FakeOwner::CompanyApplicationFields>("CompanyApplicationFields"),
    });
    // clang-format on
    return &table;
  }
};

// Named arrays, because a string literal can't be a template argument.
constexpr char kRecord[] = "Customer";
constexpr char kCompany[] = "Company";

// The arguments go into the XML unescaped, so they must not contain markup characters. The Mood
// element is an extra that the assertions don't look at.
xmldom::Node DataExtRet(const std::string& ownerId, const std::string& name, const std::string& value) {
  xmldom::Document document = xmldom::Document::New();
  document.LoadXml("<DataExtRet><OwnerID>" + ownerId + "</OwnerID><DataExtName>" + name +
                   "</DataExtName><DataExtType>STR255TYPE</DataExtType><Mood>calm</Mood><DataExtValue>" + value +
                   "</DataExtValue></DataExtRet>");
  return document.DocumentElement();
}

// Owner "0" leads to CustomFields. A GUID leads to ApplicationFields on the record but to
// CompanyApplicationFields on the company, so the same "Lock" element lands in different
// collections.
TEST(CustomFieldResponses, CustomFieldValuesGoWhereTheirOwnerSays) {
  const std::string guid = "{5D8F3C40-1B2A-4C6D-9E0F-112233445566}";
  const auto record = New<FakeOwner<kRecord>>();
  ParseDataExtRet(*record, DataExtRet("0", "Region", "North"));
  ParseDataExtRet(*record, DataExtRet(guid, "Lock", "2005-03-07"));
  const FakeValues::Entry& region = record->customFields->entries.at("Region");
  EXPECT_EQ(region.value, "North");
  EXPECT_EQ(region.original, "North");
  // Setting the values must not leave the entry looking edited: its state has to be clean once the
  // element is read.
  EXPECT_EQ(region.state, foObjectStateClean);
  EXPECT_EQ(record->applicationFields->entries.at("Lock").value, "2005-03-07");

  const auto company = New<FakeOwner<kCompany>>();
  ParseDataExtRet(*company, DataExtRet(guid, "Lock", "2005-03-08"));
  EXPECT_EQ(company->companyFields->entries.at("Lock").value, "2005-03-08");
  // Item would have left an entry behind, so an empty map shows that this collection was not even
  // asked for the name.
  EXPECT_TRUE(company->applicationFields->entries.empty());
}

// Two different steps fail here, each with its own error. The first element has no OwnerID,
// although the record has all its collections.
TEST(CustomFieldResponses, ACustomFieldValueWithoutItsCollectionFailsAsThatStepDoes) {
  const auto record = New<FakeOwner<kRecord>>();
  xmldom::Document document = xmldom::Document::New();
  document.LoadXml("<DataExtRet><DataExtName>Region</DataExtName><DataExtValue>North</DataExtValue></DataExtRet>");
  EXPECT_EQ(ErrorNumberOf([&] { ParseDataExtRet(*record, document.DocumentElement()); }),
            automation::errors::ObjectVariableNotSet);

  // A bare FakeValues offers only Item, so a complete element gets as far as looking up the
  // owner's collection by name and fails there.
  auto withoutCollections = New<FakeValues>();
  EXPECT_EQ(ErrorNumberOf([&] { ParseDataExtRet(*withoutCollections, DataExtRet("0", "Region", "North")); }),
            automation::errors::MemberNotFound);
}

}  // namespace
}  // namespace pellamor
