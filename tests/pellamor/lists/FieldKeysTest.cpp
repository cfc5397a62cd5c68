// The keys of every record class with a table, walked from the lines of
// pellamor/base/Fields.def and pellamor/lists/Fields.def: each names a
// property of its class's member table, spelt as the table spells it,
// settable exactly where the table has a Let, and of the key's value type;
// on a list record a keyed setter stores as the late-bound setter of the
// same name does, refusals included, and a keyed getter reads what the name
// reads. What the compiler refuses stands in the static assertions.
#include <gtest/gtest.h>

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "pellamor/base/Address.h"
#include "pellamor/base/Company.h"
#include "pellamor/base/Fields.h"
#include "pellamor/base/Preferences.h"
#include "pellamor/core/SessionState.h"
#include "pellamor/lists/Account.h"
#include "pellamor/lists/AddOnlyItems.h"
#include "pellamor/lists/ClassificationRecords.h"
#include "pellamor/lists/CreditCard.h"
#include "pellamor/lists/Customer.h"
#include "pellamor/lists/Employee.h"
#include "pellamor/lists/Fields.h"
#include "pellamor/lists/ItemFixedAsset.h"
#include "pellamor/lists/ItemGroups.h"
#include "pellamor/lists/ItemKinds.h"
#include "pellamor/lists/ItemRecord.h"
#include "pellamor/lists/OtherName.h"
#include "pellamor/lists/PayrollItems.h"
#include "pellamor/lists/PriceBlocks.h"
#include "pellamor/lists/ReadOnlyLists.h"
#include "pellamor/lists/SalesReps.h"
#include "pellamor/lists/SalesTaxCodes.h"
#include "pellamor/lists/SalesTaxItems.h"
#include "pellamor/lists/Terms.h"
#include "pellamor/lists/ToDoList.h"
#include "pellamor/lists/Vendor.h"
#include "platform/automation/Dispatch.h"
#include "tests/pellamor/core/CoreTestSupport.h"
#include "tests/support/ComErrors.h"

namespace pellamor {
namespace {

using automation::MemberKind;
using automation::New;
using automation::Object;
using automation::Ref;
using automation::Variant;
using automation::VarType;
using ::pellamor::test_support::ErrorNumberOf;

// ---- What the compiler refuses ----

template <class Key, class V>
concept SetsWith = requires(Record& record, const Key& key, V value) { record.SetProperty(key, value); };
template <class R>
concept NamesPhnoe = requires { Fields<R>::Phnoe; };

static_assert(SetsWith<decltype(Fields<Customer>::Phone), const char*>);
static_assert(SetsWith<decltype(Fields<Customer>::JobStatus), fwEnumJobStatus>);
static_assert(SetsWith<decltype(Fields<DateDrivenTerm>::DayOfMonthDue), int16_t>);
static_assert(!NamesPhnoe<Customer>, "a misspelt name is no key");
static_assert(!SetsWith<decltype(Fields<Customer>::Balance), automation::Currency>, "a read-only property");
static_assert(!SetsWith<decltype(Fields<Customer>::IsActive), const char*>, "a text is no flag");
static_assert(!SetsWith<decltype(Fields<Customer>::JobStatus), int32_t>, "a number is no code");
static_assert(!SetsWith<decltype(Fields<DateDrivenTerm>::DayOfMonthDue), int32_t>, "a value that would narrow");
static_assert(!SetsWith<decltype(Fields<Address>::City), const char*>, "a part is no list record");

// ---- The keys as the test walks them ----

// A value of each property type, the same for both setters.
template <class T> T Sample() {
  if constexpr (std::is_same_v<T, std::string>)
    return "Keyed";
  else if constexpr (std::is_same_v<T, bool>)
    return true;
  else if constexpr (std::is_same_v<T, int16_t>)
    return 7;
  else if constexpr (std::is_same_v<T, automation::Currency>)
    return automation::Currency::FromTicks(123'4500);
  else if constexpr (std::is_same_v<T, automation::Date>)
    return automation::Date::FromSerial(45123.5);
  else
    return static_cast<T>(1);  // a code
}

// The value as a late-bound client passes it: a code as its number.
template <class T> Variant LateBound(T value) {
  if constexpr (std::is_enum_v<T>)
    return Variant(static_cast<int32_t>(value));
  else
    return Variant(std::move(value));
}

// The kind of Variant that a property of type T gives.
template <class T> constexpr VarType VarTypeOf() {
  if constexpr (std::is_same_v<T, std::string>) return VarType::String;
  if constexpr (std::is_same_v<T, bool>) return VarType::Boolean;
  if constexpr (std::is_same_v<T, int16_t>) return VarType::Integer;
  if constexpr (std::is_same_v<T, automation::Currency>) return VarType::Currency;
  if constexpr (std::is_same_v<T, automation::Date>) return VarType::Date;
  return VarType::Long;  // a number or a code
}

struct KeyCase {
  std::string_view name;
  bool settable;
  VarType type;
  // On a list record: the keyed getter's value, late-bound; and for a
  // settable key, the keyed setter with its sample and that sample as the
  // late-bound setter takes it.
  Variant (*readByKey)(const Record&) = nullptr;
  void (*setByKey)(Record&) = nullptr;
  Variant sample;
};

template <const auto& key> KeyCase CaseOf() {
  using Key = std::remove_cvref_t<decltype(key)>;
  using R = typename Key::Record;
  using T = typename Key::Value;
  constexpr bool settable = std::is_base_of_v<SettableKey<R, T>, Key>;
  KeyCase keyCase{key.Text(), settable, VarTypeOf<T>(), nullptr, nullptr, {}};
  if constexpr (std::derived_from<R, Record>) {
    keyCase.readByKey = [](const Record& record) { return LateBound(static_cast<const R&>(record).Property(key)); };
    if constexpr (settable) {
      keyCase.setByKey = [](Record& record) { static_cast<R&>(record).SetProperty(key, Sample<T>()); };
      keyCase.sample = LateBound(Sample<T>());
    }
  }
  return keyCase;
}

struct ClassCase {
  std::string_view name;
  Ref<Object> (*make)();
  std::vector<KeyCase> keys;
};

template <class R> Ref<Object> NewRecordOf() { return New<R>(); }

// Every class's keys from the lines that declare them.
#undef PELLAMOR_FIELDS
#undef PELLAMOR_READ_ONLY
#undef PELLAMOR_SETTABLE
#undef PELLAMOR_FIELDS_END
#define PELLAMOR_FIELDS(Class) \
  ClassCase{#Class, &NewRecordOf<Class>, [] {                    \
              using Record = Class;                       \
              return std::vector<KeyCase>{
#define PELLAMOR_READ_ONLY(Type, Name) CaseOf<Fields<Record>::Name>(),
#define PELLAMOR_SETTABLE(Type, Name) CaseOf<Fields<Record>::Name>(),
#define PELLAMOR_FIELDS_END() \
  };                          \
  }()},

const std::vector<ClassCase>& Classes() {
  static const std::vector<ClassCase> classes = {
#include "pellamor/base/Fields.def"
#include "pellamor/lists/Fields.def"
  };
  return classes;
}

// ---- The tests ----

// With access to personal data, so that every getter answers (an
// employee's SSN).
class FieldKeys : public test_support::SessionTest {
protected:
  void SetUp() override {
    SetVersion("3.0", "3");
    Session().personalDataAccess = true;
  }
};

TEST_F(FieldKeys, EachNamesAPropertyOfItsClassWithItsSetterAndType) {
  for (const ClassCase& recordClass : Classes()) {
    const Ref<Object> object = recordClass.make();
    const automation::MemberTable& members = *object->Members();
    for (const KeyCase& key : recordClass.keys) {
      SCOPED_TRACE(std::string(recordClass.name) + "." + std::string(key.name));
      const automation::Member* get = members.Find(key.name, MemberKind::Get);
      ASSERT_NE(get, nullptr);
      EXPECT_EQ(get->name, key.name);
      EXPECT_EQ(members.Find(key.name, MemberKind::Let) != nullptr, key.settable);
      automation::Arguments none;
      EXPECT_EQ(automation::Invoke(*object, key.name, none).Type(), key.type);
    }
    EXPECT_FALSE(recordClass.keys.empty()) << recordClass.name;
  }
}

// A record as a setter meets it: New or loaded, at a version below or
// above the gates.
struct Situation {
  const char* label;
  foEnumObjectState state;
  const char* version;
  const char* number;
};
// clang-format off
constexpr Situation kSituations[] = {
    {"New at fwXML 3.0", foObjectStateNew, "3.0", "3"},
    {"Clean at fwXML 3.0", foObjectStateClean, "3.0", "3"},
    {"New at fwXML 1.0", foObjectStateNew, "1.0", "1"},
    {"Clean at fwXML 1.0", foObjectStateClean, "1.0", "1"},
};
// clang-format on

// What a setter left: the error it raised (0 for none), the state, and the
// property's value as the reader gives it (or the error that raises).
struct Outcome {
  int32_t error;
  foEnumObjectState state;
  Variant value;
};

template <class Set, class Read>
Outcome Setting(const ClassCase& recordClass, const Situation& situation, Set set, Read read) {
  const Ref<Record> record = recordClass.make().template As<Record>();
  record->SetObjectState(situation.state);
  Outcome outcome{ErrorNumberOf([&] { set(*record); }), record->ObjectState(), {}};
  if (const int32_t refused = ErrorNumberOf([&] { outcome.value = read(*record); })) outcome.value = Variant(refused);
  return outcome;
}

TEST_F(FieldKeys, AKeyedSetterAndGetterDoWhatTheLateBoundOnesOfTheirNameDo) {
  for (const ClassCase& recordClass : Classes()) {
    // Some values a setter of its own refuses (a class that the list does
    // not hold): each class stores at least one sample through its keys.
    bool settable = false;
    bool stored = false;
    for (const KeyCase& key : recordClass.keys) {
      if (!key.setByKey) continue;
      settable = true;
      for (const Situation& situation : kSituations) {
        SCOPED_TRACE(std::string(recordClass.name) + "." + std::string(key.name) + ", " + situation.label);
        SetVersion(situation.version, situation.number);
        const Outcome byName = Setting(
            recordClass, situation, [&](Record& record) { record.SetProperty(key.name, key.sample); },
            [&](const Record& record) { return record.Property(key.name); });
        const Outcome byKey = Setting(recordClass, situation, key.setByKey, key.readByKey);
        EXPECT_EQ(byKey.error, byName.error);
        EXPECT_EQ(byKey.state, byName.state);
        EXPECT_TRUE(automation::Equals(byKey.value, byName.value))
            << byKey.value.ToString() << " against " << byName.value.ToString();
        stored = stored || (byKey.error == 0 && automation::Equals(byKey.value, key.sample));
      }
    }
    EXPECT_EQ(stored, settable) << recordClass.name;
  }
}

}  // namespace
}  // namespace pellamor
