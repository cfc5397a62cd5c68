// The value store of a record whose table keeps its values there, on the
// example record: a value is converted from the row when first read and kept
// (a text is read in place each time), a value set overrides the row, the writers and copies read without keeping,
// a record keeps the rows it reads from, and a value that cannot be converted
// still fails when its row is read.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "pellamor/base/RecordTable.h"
#include "pellamor/base/RecordValues.h"
#include "pellamor/core/EnumTexts.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/ModConvertDtypes.h"
#include "platform/automation/VbConvert.h"
#include "tests/pellamor/base/ExampleList.h"
#include "tests/pellamor/base/ListCollectionTestSupport.h"
#include "tests/pellamor/base/RecordTableChecks.h"
#include "tests/pellamor/core/CoreTestSupport.h"
#include "tests/support/ComErrors.h"

namespace pellamor {
namespace {

using automation::Currency;
using automation::Date;
using automation::New;
using automation::Ref;
using automation::Variant;
using example::ExampleRecord;
using example::kFullRet;
using ::pellamor::test_support::ErrorNumberOf;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

// Each value that the store keeps, by its late-bound property, the element
// it is read from and the value the row gives; a text is read in place from
// the row each time, and kept only once set.
struct Kept {
  const char* property;
  const char* element;
  Variant value;
  bool isText = false;
};
const Kept kKept[] = {
    {"Name", "Name", Variant("Acme & Co"), true},
    {"EditSequence", "EditSequence", Variant("1104"), true},
    {"TimeCreated", "TimeCreated", Variant(Date::FromParts(2004, 11, 2, 9, 15, 0))},
    {"IsActive", "IsActive", Variant(false)},
    {"Phone", "Phone", Variant("555-0100"), true},
    {"Contact", "Contact", Variant("Ann"), true},
    {"Terms", "TermsRef", Variant("Net 30")},
    {"CreditLimit", "CreditLimit", Variant(Currency::Parse("1200.5"))},
    {"OpenBalanceDate", "OpenBalanceDate", Variant(Date::FromParts(2004, 12, 31))},
    {"JobStatus", "JobStatus", Variant(static_cast<int32_t>(fwJobStatusInProgress))},
    {"UserData", "UserData", Variant("seen")},
};

// What the store holds, as "element read" or "element set", in slot order.
std::vector<std::string> Held(const Record& record) {
  std::vector<std::string> held;
  for (const ValueStore::Entry& entry : record.ValuesHeld())
    held.push_back(std::string(entry.Field().element) + (entry.Mark() == ValueMark::Set ? " set" : " read"));
  return held;
}

class RecordValues : public test_support::SessionTest {
protected:
  void SetUp() override { SetVersion("3.0", "3"); }

  static Ref<ExampleRecord> Loaded(const std::string& ret = kFullRet) {
    auto record = New<ExampleRecord>();
    record->ParseRet(RowRef::OfRetText(ret));
    return record;
  }
};

TEST_F(RecordValues, AValueIsConvertedFromTheRowWhenFirstReadAndKeptATextReadInPlace) {
  for (const Kept& kept : kKept) {
    const auto record = Loaded();
    EXPECT_THAT(Held(*record), IsEmpty()) << kept.property;
    const Variant first = record->Property(kept.property);
    EXPECT_EQ(first.ToString(), kept.value.ToString()) << kept.property;
    EXPECT_EQ(first.Type(), kept.value.Type()) << kept.property;
    const std::vector<std::string> heldOnceRead =
        kept.isText ? std::vector<std::string>{} : std::vector<std::string>{std::string(kept.element) + " read"};
    EXPECT_EQ(Held(*record), heldOnceRead) << kept.property;
    // The second read gives the same value: the kept one, or the row's text again.
    EXPECT_EQ(record->Property(kept.property).ToString(), first.ToString()) << kept.property;
    EXPECT_EQ(Held(*record), heldOnceRead) << kept.property;
  }
}

TEST_F(RecordValues, AValueSetOverridesTheRowUntilARowGivesAnother) {
  const auto record = Loaded();
  const std::string saved = test_support::SavedFormOf(record);
  record->SetProperty("Phone", Variant("555-0199"));
  record->SetUserData(Variant("mine"));
  EXPECT_THAT(Held(*record), UnorderedElementsAre("Phone set", "UserData set"));
  EXPECT_EQ(record->Phone(), "555-0199");

  // A row without the element leaves the value set as it stands, as the
  // reader of members leaves a member; one with it gives its own.
  std::string withoutPhone = kFullRet;
  withoutPhone.erase(withoutPhone.find("<Phone>"), std::string("<Phone>555-0100</Phone>").size());
  record->ParseRet(RowRef::OfRetText(withoutPhone));
  EXPECT_EQ(record->Phone(), "555-0199");
  EXPECT_EQ(record->UserData().ToString(), "seen");
  record->ParseRet(RowRef::OfRetText(kFullRet));
  EXPECT_EQ(record->Phone(), "555-0100");
  EXPECT_EQ(test_support::SavedFormOf(record), saved);
}

TEST_F(RecordValues, TheWritersWriteTheRowsValuesWithoutKeepingThemAndTheSetOnesOnceSet) {
  const auto untouched = Loaded();
  const auto read = Loaded();
  for (const Kept& kept : kKept) read->Property(kept.property);
  const std::string saved = test_support::SavedFormOf(untouched);
  EXPECT_THAT(Held(*untouched), IsEmpty());
  EXPECT_EQ(test_support::SavedFormOf(read), saved);

  untouched->SetProperty("Contact", Variant("Bob"));
  std::string changed = saved;
  changed.replace(changed.find("<Contact>Ann"), std::string("<Contact>Ann").size(), "<Contact>Bob");
  EXPECT_EQ(test_support::SavedFormOf(untouched), changed);
  EXPECT_THAT(Held(*untouched), ElementsAre("Contact set"));
}

TEST_F(RecordValues, ACopyHoldsWhatItTookAsSetAndHasNoRow) {
  const auto source = Loaded();
  const auto clone = source->Clone();
  EXPECT_FALSE(clone->Row());
  EXPECT_TRUE(source->Row());
  EXPECT_THAT(Held(*source), IsEmpty());
  for (const Kept& kept : kKept) EXPECT_EQ(clone->Property(kept.property).ToString(), kept.value.ToString());
  for (const std::string& held : Held(*clone)) EXPECT_THAT(held, testing::EndsWith(" set"));
  EXPECT_EQ(clone->Suffix(), "");  // not copied: still the initial value
}

TEST_F(RecordValues, ANewRecordHoldsItsInitialValuesWithoutARow) {
  const auto record = New<ExampleRecord>();
  EXPECT_FALSE(record->Row());
  EXPECT_TRUE(record->IsActive());
  EXPECT_EQ(record->Phone(), "");
  EXPECT_EQ(record->CreditLimit(), Currency());
  record->SetName("Zenith");
  EXPECT_THAT(Held(*record), UnorderedElementsAre("IsActive read", "Phone read", "CreditLimit read", "Name set"));
}

// A value is found by its field's slot whatever order the values came in,
// and the store holds them in the order of the saved form, also once a row
// has replaced some of them.
TEST_F(RecordValues, ValuesAreFoundByTheirSlotsWhateverOrderTheyCameIn) {
  const auto record = New<ExampleRecord>();
  record->SetProperty("JobStatus", Variant(static_cast<int32_t>(fwJobStatusInProgress)));
  record->SetProperty("Contact", Variant("Ann"));
  record->SetProperty("CreditLimit", Variant(Currency::Parse("12.5")));
  record->SetProperty("Phone", Variant("555-0100"));
  record->SetName("Zenith");
  EXPECT_THAT(Held(*record), ElementsAre("Name set", "Phone set", "Contact set", "CreditLimit set", "JobStatus set"));

  record->ParseRet(RowRef::OfRetText("<ShipMethodRet><ListID>80-2</ListID><Phone>555-0199</Phone></ShipMethodRet>"));
  EXPECT_THAT(Held(*record), ElementsAre("Name set", "Contact set", "CreditLimit set", "JobStatus set"));
  EXPECT_EQ(record->Phone(), "555-0199");
  EXPECT_EQ(record->Name(), "Zenith");
  EXPECT_EQ(record->Contact(), "Ann");
  EXPECT_EQ(record->CreditLimit(), Currency::Parse("12.5"));
  EXPECT_EQ(record->Property("JobStatus").ToLong(), static_cast<int32_t>(fwJobStatusInProgress));
  EXPECT_THAT(Held(*record), ElementsAre("Name set", "Phone read", "Contact set", "CreditLimit set", "JobStatus set"));
}

// The store on its own: entries kept in any order, on both sides of a word of
// its set of slots, are each found in their slot and held in slot order, and
// so are those left after a drop; a drop of them all leaves no block.
TEST(ValueStoreSlots, EachEntryIsFoundInItsSlotBeforeAndAfterADrop) {
  const record::FieldInfo fields[4]{};
  const uint8_t slots[] = {64, 0, 127, 63};
  ValueStore store;
  for (size_t at = 0; at < 4; ++at)
    store.Keep(fields[at], slots[at], ValueMark::Set, StoredValue(std::to_string(slots[at])));
  const auto heldSlots = [&] {
    std::vector<int> held;
    for (const ValueStore::Entry& entry : store.Entries()) held.push_back(slots[&entry.Field() - fields]);
    return held;
  };
  EXPECT_THAT(heldSlots(), ElementsAre(0, 63, 64, 127));
  for (size_t at = 0; at < 4; ++at) {
    ValueStore::Entry* entry = store.Find(slots[at]);
    ASSERT_NE(entry, nullptr) << static_cast<int>(slots[at]);
    EXPECT_EQ(&entry->Field(), &fields[at]);
    EXPECT_EQ(std::get<std::string>(entry->value), std::to_string(slots[at]));
  }
  EXPECT_EQ(store.Find(1), nullptr);
  EXPECT_EQ(store.Find(65), nullptr);

  store.DropWhere([](const ValueStore::Entry&, uint8_t slot) { return slot == 0 || slot == 64; });
  EXPECT_THAT(heldSlots(), ElementsAre(63, 127));
  EXPECT_EQ(store.Find(0), nullptr);
  EXPECT_EQ(store.Find(64), nullptr);
  EXPECT_EQ(std::get<std::string>(store.Find(127)->value), "127");
  EXPECT_EQ(std::get<std::string>(store.Find(63)->value), "63");

  // Left with none, it holds no block, and makes one for the next entry.
  store.DropWhere([](const ValueStore::Entry&, uint8_t) { return true; });
  EXPECT_EQ(store.Entries().data(), nullptr);
  EXPECT_EQ(store.Find(127), nullptr);
  store.Keep(fields[2], 127, ValueMark::Read, StoredValue(std::string("again")));
  EXPECT_THAT(heldSlots(), ElementsAre(127));
  EXPECT_EQ(std::get<std::string>(store.Find(127)->value), "again");
}

// An entry is its value and one word, and a value as long as a text: a
// customer made by Add keeps seven of them, and every one of a million
// customers holds its store.
TEST(ValueStoreSlots, AnEntryIsItsValueAndOneWord) {
  EXPECT_EQ(sizeof(StoredValue), sizeof(std::string) + alignof(std::string));
  EXPECT_EQ(sizeof(ValueStore::Entry), sizeof(StoredValue) + sizeof(void*));
}

// Past its first room a store grows by half and one more: a customer made by
// Add and given its seven values fills its room, and at most a third of the
// room waits unfilled after any growth, up to room for every field.
TEST(ValueStoreSlots, ItsRoomGrowsSoThatLittleOfItWaitsUnfilled) {
  const std::array<record::FieldInfo, ValueStore::kMostFields> fields{};
  ValueStore store;
  EXPECT_EQ(store.Room(), 0U);
  size_t roomBefore = 0;
  for (size_t slot = 0; slot < ValueStore::kMostFields; ++slot) {
    store.Keep(fields[slot], static_cast<uint8_t>(slot), ValueMark::Set, StoredValue(int32_t{1}));
    const size_t held = slot + 1;
    ASSERT_GE(store.Room(), held);
    if (roomBefore != 0 && store.Room() != roomBefore) {
      EXPECT_LE(3 * (store.Room() - held), store.Room()) << held;
    }
    if (held == 7) {
      EXPECT_EQ(store.Room(), held);
    }
    roomBefore = store.Room();
  }
  EXPECT_EQ(store.Room(), ValueStore::kMostFields);
}

// How many random runs of steps on a store, and how many steps each.
int FromEnvironment(const char* name, int otherwise) {
  const char* given = std::getenv(name);
  return given ? std::atoi(given) : otherwise;
}

// Random runs on a store of every step it takes: values kept in any slot (a
// text long enough to need a block of its own, a Variant, a number, a
// reference), a value changed in place, a mark changed, entries dropped by
// their slots and by their values; after each step every slot is looked up
// and the entries are compared with what the test's own map says the store
// holds. PELLAMOR_STORE_PROPERTY_SEEDS and PELLAMOR_STORE_PROPERTY_STEPS for
// longer runs.
TEST(ValueStoreSlots, RandomStepsLeaveEachValueInItsSlotWithItsFieldAndMark) {
  struct Expected {
    size_t field;
    ValueMark mark;
    std::string text;
    int kind;
  };
  std::array<record::FieldInfo, ValueStore::kMostFields> fields{};
  const int seeds = FromEnvironment("PELLAMOR_STORE_PROPERTY_SEEDS", 4);
  const int steps = FromEnvironment("PELLAMOR_STORE_PROPERTY_STEPS", 300);
  // A value by its text: a long text, a Variant, a number or an empty reference.
  const auto valueOf = [](const std::string& text, int kind) -> StoredValue {
    switch (kind) {
      case 0:
        return text + std::string(40, '.');
      case 1: {
        VariantBox box;
        *box = Variant(text);
        return box;
      }
      case 2:
        return static_cast<int32_t>(std::stoi(text));
      default:
        return Ref<pmListObjectRef>();
    }
  };
  const auto textOf = [](const StoredValue& value) -> std::string {
    if (const auto* text = std::get_if<std::string>(&value)) return text->substr(0, text->size() - 40);
    if (const auto* box = std::get_if<VariantBox>(&value)) return (**box).ToString();
    if (const auto* number = std::get_if<int32_t>(&value)) return std::to_string(*number);
    return "reference";
  };
  for (int seed = 1; seed <= seeds; ++seed) {
    std::mt19937 random(static_cast<uint32_t>(seed));
    const auto draw = [&](int below) { return static_cast<int>(random() % static_cast<uint32_t>(below)); };
    ValueStore store;
    std::map<uint8_t, Expected> expected;
    for (int step = 0; step < steps; ++step) {
      SCOPED_TRACE("seed " + std::to_string(seed) + " step " + std::to_string(step));
      const auto slot = static_cast<uint8_t>(draw(ValueStore::kMostFields));
      const int kind = draw(4);
      const std::string text = kind == 3 ? "reference" : std::to_string(draw(100000));
      switch (draw(10)) {
        case 0:
        case 1:
        case 2:
        case 3:
        case 4:  // keep, when the slot holds nothing
          if (expected.contains(slot)) break;
          {
            const auto mark = static_cast<ValueMark>(draw(2));
            const size_t field = static_cast<size_t>(draw(ValueStore::kMostFields));
            ValueStore::Entry& kept = store.Keep(fields[field], slot, mark, valueOf(text, kind));
            EXPECT_EQ(textOf(kept.value), text);
            expected[slot] = Expected{field, mark, text, kind};
          }
          break;
        case 5:  // change a value in place
          if (ValueStore::Entry* held = store.Find(slot)) {
            held->value = valueOf(text, kind);
            expected.at(slot) = Expected{expected.at(slot).field, expected.at(slot).mark, text, kind};
          }
          break;
        case 6:  // change a mark
          if (ValueStore::Entry* held = store.Find(slot)) {
            const ValueMark mark = held->Mark() == ValueMark::Set ? ValueMark::Read : ValueMark::Set;
            held->SetMark(mark);
            expected.at(slot).mark = mark;
          }
          break;
        case 7: {  // drop the slots on one side of a bound
          const int bound = draw(ValueStore::kMostFields);
          store.DropWhere([&](const ValueStore::Entry&, uint8_t held) { return held < bound; });
          std::erase_if(expected, [&](const auto& entry) { return entry.first < bound; });
          break;
        }
        case 8:  // drop by value: every number
          store.DropWhere([](const ValueStore::Entry& entry, uint8_t) { return entry.value.index() == 5; });
          std::erase_if(expected, [](const auto& entry) { return entry.second.kind == 2; });
          break;
        default:  // drop every entry
          if (draw(4) == 0) {
            store.DropWhere([](const ValueStore::Entry&, uint8_t) { return true; });
            expected.clear();
          }
          break;
      }
      std::vector<std::string> held, wanted;
      for (const ValueStore::Entry& entry : store.Entries())
        held.push_back(std::to_string(&entry.Field() - fields.data()) +
                       (entry.Mark() == ValueMark::Set ? " set " : " read ") + textOf(entry.value));
      for (const auto& [at, value] : expected)
        wanted.push_back(std::to_string(value.field) + (value.mark == ValueMark::Set ? " set " : " read ") +
                         value.text);
      ASSERT_EQ(held, wanted);
      for (size_t at = 0; at < ValueStore::kMostFields; ++at) {
        const ValueStore::Entry* found = store.Find(static_cast<uint8_t>(at));
        const auto it = expected.find(static_cast<uint8_t>(at));
        ASSERT_EQ(found != nullptr, it != expected.end()) << at;
        if (found) {
          ASSERT_EQ(textOf(found->value), it->second.text) << at;
        }
      }
      const bool anySet = std::any_of(expected.begin(), expected.end(),
                                      [](const auto& entry) { return entry.second.mark == ValueMark::Set; });
      ASSERT_EQ(store.AnySet(), anySet);
    }
  }
}

// A value whose conversion fails raises when its row is read, with the error
// of its conversion, as the reader of members raised it: the record is not
// left to fail later, at a read.
TEST_F(RecordValues, AValueThatCannotBeConvertedFailsWhenItsRowIsRead) {
  const struct {
    const char* good;
    const char* bad;
    std::function<void()> convert;
  } cases[] = {
      {"<IsActive>false</IsActive>", "<IsActive>maybe</IsActive>", [] { automation::TextToBool("maybe"); }},
      {"<CreditLimit>1200.5</CreditLimit>", "<CreditLimit>lots</CreditLimit>",
       [] {
         std::string text = "lots";
         ModConvertDtypes::StrToCurrency(text);
       }},
      {"<OpenBalanceDate>2004-12-31</OpenBalanceDate>", "<OpenBalanceDate>someday</OpenBalanceDate>",
       [] { ModConvertDtypes::XMLToDate("someday"); }},
      {"<JobStatus>InProgress</JobStatus>", "<JobStatus>Asleep</JobStatus>",
       [] { EnumFromKey("Asleep", foeJobStatus); }},
  };
  for (const auto& c : cases) {
    std::string ret = kFullRet;
    ret.replace(ret.find(c.good), std::string(c.good).size(), c.bad);
    const int32_t expected = ErrorNumberOf(c.convert);
    EXPECT_NE(expected, 0) << c.bad;
    EXPECT_EQ(ErrorNumberOf([&] { New<ExampleRecord>()->ParseRet(RowRef::OfRetText(ret)); }), expected) << c.bad;
    EXPECT_EQ(ErrorNumberOf([&] { New<ExampleRecord>()->ParseRet(engine_test::ElementOf(ret)); }), expected)
        << c.bad;
  }
}

// A row that its load checked (MemberSet::LoadRows) is read into its record
// without a second check: a value that the check would have refused fails
// only where it is read.
TEST_F(RecordValues, ARowThatItsLoadCheckedIsNotCheckedAgain) {
  std::string ret = kFullRet;
  const std::string good = "<IsActive>false</IsActive>";
  ret.replace(ret.find(good), good.size(), "<IsActive>maybe</IsActive>");
  const RowRef row = RowRef::OfRetText(ret);
  EXPECT_NE(ErrorNumberOf([&] { New<ExampleRecord>()->ReadLoadedRow(row, RowChecked::No); }), 0);
  const Ref<ExampleRecord> record = New<ExampleRecord>();
  record->ReadLoadedRow(row, RowChecked::Yes);
  EXPECT_EQ(record->Name(), "Acme & Co");
  EXPECT_NE(ErrorNumberOf([&] { record->IsActive(); }), 0);
}

// The check of a row keeps the values whose conversion is costly (a date, a
// code) with the rows, the same value the record gives; a flag, an amount, a
// text, a Variant or a reference is read from the row's text.
TEST_F(RecordValues, ACheckedRowKeepsEachValueItConvertedAsTheRecordGivesIt) {
  const RowRef row = RowRef::OfRetText(kFullRet);
  New<ExampleRecord>()->ReadLoadedRow(row, RowChecked::No);  // which checks the row
  const Ref<ExampleRecord> record = New<ExampleRecord>();
  record->ReadLoadedRow(row, RowChecked::Yes);
  for (const Kept& kept : kKept) {
    SCOPED_TRACE(kept.property);
    const bool converted =
        kept.value.Type() == automation::VarType::Date || kept.value.Type() == automation::VarType::Long;
    EXPECT_EQ(row.Node().Child(kept.element).Converted() != nullptr, converted);
    const Variant read = record->Property(kept.property);
    EXPECT_EQ(read.ToString(), kept.value.ToString());
    EXPECT_EQ(read.Type(), kept.value.Type());
  }
}

// The record made from a checked row takes what the check converted as it
// is, without converting the element's text again: a value kept under the
// element is the value the record gives.
TEST_F(RecordValues, ARecordMadeFromACheckedRowTakesTheValueKeptWithTheRow) {
  const RowRef row = RowRef::OfRetText(kFullRet);
  New<ExampleRecord>()->ReadLoadedRow(row, RowChecked::No);  // which checks the row
  const Date kept = Date::FromParts(2005, 1, 3);
  row.Node().Child("OpenBalanceDate").KeepConverted(record::detail::BitsOf(kept));
  const Ref<ExampleRecord> record = New<ExampleRecord>();
  record->ReadLoadedRow(row, RowChecked::Yes);
  EXPECT_EQ(record->Property("OpenBalanceDate").ToString(), Variant(kept).ToString());
}

class RecordValuesInAList : public engine_test::ListCollectionEngine {};

// The rows of a load go with the last record that reads from them.
TEST_F(RecordValuesInAList, ARecordOutlivesItsListsReloadAndTheListItself) {
  Load({"Acme", "Bolt"});
  const Ref<ExampleRecord> held = list->Item(Variant(2));
  Load({"Cask"});
  EXPECT_EQ(list->Item(Variant(1))->Name(), "Cask");
  list = nullptr;
  EXPECT_EQ(held->Name(), "Bolt");
  EXPECT_EQ(held->EditSequence(), "9");
  EXPECT_TRUE(held->IsActive());
  EXPECT_EQ(held->Row().rows.use_count(), 1);
}

}  // namespace
}  // namespace pellamor
