// The member set alone: what each Keys value does with a record's key, a key
// already taken, numbered records, and the identifier index.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "pellamor/base/MemberSet.h"
#include "pellamor/core/LibraryErrors.h"
#include "platform/xml/Dom.h"
#include "tests/pellamor/base/ExampleList.h"
#include "tests/pellamor/base/ListCollectionTestSupport.h"
#include "tests/pellamor/core/CoreTestSupport.h"
#include "tests/support/ComErrors.h"

namespace pellamor {
namespace {

using automation::New;
using automation::Ref;
using automation::Variant;
using example::ExampleRecord;
using ::pellamor::test_support::RaisesError;
using testing::ElementsAre;
using testing::StartsWith;

// The set uses this name as the source of the errors it raises.
constexpr std::string_view kType = "ExampleRecord";

// The record reads a Ret element as a query or a commit hands it over:
// Clean, under its full name.
void ReadInto(Record& record, const std::string& name, const std::string& listID) {
  // Also used on a record that is already a member, to give it another name or identifier without
  // telling the set. The index and move tests below depend on that.
  xmldom::Document document = xmldom::Document::New();
  EXPECT_TRUE(document.LoadXml("<ShipMethodRet><ListID>" + listID + "</ListID><EditSequence>9</EditSequence><Name>" +
                               name + "</Name></ShipMethodRet>"));
  record.ParseRet(document.DocumentElement());
}

// Records made with the default share the identifier 80-1, which does no harm where a test looks
// at keys and positions alone.
Ref<Record> ReadExampleRecord(const std::string& name, const std::string& listID = "80-1") {
  auto record = New<ExampleRecord>();
  ReadInto(*record, name, listID);
  return record;
}

// A record that has a name but was not read from a ret, so its own key starts with "Pending" and
// is not its name.
Ref<Record> Pending(const std::string& name) {
  auto record = New<ExampleRecord>();
  record->SetName(name);
  return record;
}

std::vector<std::string> Names(const MemberSet& members) {
  std::vector<std::string> names;
  for (const Ref<Record>& member : members) names.push_back(member->Name());
  return names;
}

class MemberSetTest : public test_support::SessionTest {
protected:
  void SetUp() override { SetVersion("3.0", "3"); }
};

// One row per Keys value: the members that a run of adds leaves, and the
// error of the add that is refused (none when every add is taken).
TEST_F(MemberSetTest, EachKeysValueKeysAndTreatsATakenKeyItsOwnWay) {
  // Static, so they outlive the sets and the table, which holds references to them.
  static constexpr Keys refused{};
  static constexpr Keys refusedNamed{.takenError = &errors::CustomerJobDuplicated};
  static constexpr Keys sameLetters{.taken = Keys::Taken::KeepsFirstSameLetters};
  static constexpr Keys keepsFirst{.taken = Keys::Taken::KeepsFirst};
  // The three ways to treat a taken key differ on a second Acme: the default raises,
  // KeepsFirstSameLetters drops it silently if the letters match exactly but raises for ACME, and
  // KeepsFirst drops it in either case.
  const struct {
    const char* what;
    const Keys& keys;
    std::vector<std::string> adds;
    std::vector<std::string> kept;
    int32_t number;  // 0: no add is refused
    std::string source;
    std::string description;
  } cases[] = {
      {"Refused, the set's own error", refused, {"Acme", "ACME"}, {"Acme"}, automation::errors::DuplicateKey, "ExampleRecord",
       "This key is already associated with an element of this collection: 'ACME'"},
      {"Refused, the list's error", refusedNamed, {"Acme", "ACME"}, {"Acme"}, errors::CustomerJobDuplicated.number,
       "Customers:Getxxx", "The Customer:Job: ACME is duplicated in the Fenwold file."},
      {"KeepsFirstSameLetters, same letters", sameLetters, {"Acme", "Bolt", "Acme"}, {"Acme", "Bolt"}, 0, "", ""},
      {"KeepsFirstSameLetters, other case", sameLetters, {"Acme", "ACME"}, {"Acme"}, automation::errors::DuplicateKey,
       "ExampleRecord", "This key is already associated with an element of this collection: 'ACME'"},
      {"KeepsFirst, any case", keepsFirst, {"Acme", "ACME", "Bolt"}, {"Acme", "Bolt"}, 0, "", ""},
  };
  for (const auto& c : cases) {
    MemberSet members(kType, c.keys);
    for (const std::string& name : c.adds) {
      const Ref<Record> record = ReadExampleRecord(name);
      // Compares addresses and not texts, so the error is expected from the last add even if a
      // name occurs twice in the run. The adds before it have to succeed.
      if (c.number != 0 && &name == &c.adds.back())
        EXPECT_THAT([&] { members.AddUnderOwnKey(record); }, RaisesError(c.number, c.source, c.description)) << c.what;
      else
        members.AddUnderOwnKey(record);
    }
    EXPECT_EQ(Names(members), c.kept) << c.what;
  }
}

TEST_F(MemberSetTest, TheModeChoosesTheKey) {
  static constexpr Keys ownKey{};
  static constexpr Keys fullName{.mode = Keys::Mode::FullName};
  static constexpr Keys position{.mode = Keys::Mode::Position};
  const Ref<Record> pending = Pending("Acme");

  MemberSet byOwnKey(kType, ownKey);
  byOwnKey.AddUnderOwnKey(pending);
  EXPECT_THAT(byOwnKey.KeyOf(*pending), testing::Optional(StartsWith("Pending")));
  // Under its own key a record not yet sent cannot be found by name. Find answers with a null
  // pointer here, where Item would raise.
  EXPECT_EQ(byOwnKey.Find("Acme"), nullptr);
  EXPECT_EQ(byOwnKey.Find(*byOwnKey.KeyOf(*pending))->get(), pending.get());

  MemberSet byFullName(kType, fullName);
  // The same record object joins a second set, which keys it by its name even though it is still
  // pending. Membership and key belong to the set, not to the record.
  byFullName.AddUnderOwnKey(pending);
  EXPECT_EQ(byFullName.KeyOf(*pending), "Acme");
  EXPECT_EQ(byFullName.Item(Variant("ACME")).get(), pending.get());

  // Records without a key join by position alone; one with a key is found by it.
  MemberSet byPosition(kType, position);
  // Two empty names would clash if they counted as keys. In this mode such a record gets no key,
  // so KeyOf has no value for it, and it can still be reached by position or as an object.
  for (const char* name : {"", "", "Bolt"}) byPosition.AddUnderOwnKey(ReadExampleRecord(name));
  EXPECT_EQ(byPosition.Count(), 3);
  EXPECT_EQ(byPosition.KeyOf(*byPosition.At(1)), std::nullopt);
  EXPECT_EQ(byPosition.Item(Variant("bolt")).get(), byPosition.At(3).get());
}

TEST_F(MemberSetTest, MembersAreFoundByPositionKeyOrObjectAndErrorsNameTheKey) {
  static constexpr Keys keys{};
  MemberSet members(kType, keys);
  for (const char* name : {"Acme", "Bolt"}) members.AddUnderOwnKey(ReadExampleRecord(name));
  const Ref<Record> acme = members.At(1);
  EXPECT_EQ(members.Item(Variant("acme")).get(), acme.get());
  EXPECT_EQ(members.Item(Variant(Ref<automation::Object>(acme))).get(), acme.get());
  // A number is taken as a position even when it is a Double, and a text as a key.
  EXPECT_EQ(members.Item(Variant(2.0))->Name(), "Bolt");
  EXPECT_EQ(members.PositionOf(*members.At(2)), 2);
  // The position is found by identity: another record with the same name is not a member and gives
  // 0.
  EXPECT_EQ(members.PositionOf(*ReadExampleRecord("Acme")), 0);
  // An unknown key and a position out of range raise different errors, and the first names the key
  // that was asked for.
  EXPECT_THAT([&] { members.Item(Variant("Zed")); },
              RaisesError(automation::errors::InvalidProcedureCall, "ExampleRecord",
                          "Invalid procedure call or argument: no item has the key 'Zed'"));
  EXPECT_THAT([&] { members.Item(Variant(3)); },
              RaisesError(automation::errors::SubscriptOutOfRange, "ExampleRecord", "Subscript out of range"));
  // ItemExists answers false where Item raises. With two members, 0 and 3 are the nearest
  // positions outside the range.
  for (const Variant& missing : {Variant("Zed"), Variant(0), Variant(3)}) EXPECT_FALSE(members.ItemExists(missing));
  // The question leaves out the record passed in. ACME is held by the first member, so the answer
  // is true for Bolt and false for Acme itself.
  EXPECT_TRUE(members.KeyHeldByOther("ACME", *members.At(2)));
  EXPECT_FALSE(members.KeyHeldByOther("ACME", *acme));

  members.Remove(Variant("ACME"));
  // Position 1 is Bolt by now, because removing Acme moved it up.
  members.RemoveAt(1);
  EXPECT_EQ(members.Count(), 0);
}

// The numbered lists (the accounts) answer to a number too, here the ListID.
TEST_F(MemberSetTest, NumberedRecordsAreFoundByNumberAndByNumberAndName) {
  static constexpr Keys numbered{.number = [](const Record& record) -> std::string_view { return record.ListID(); }};
  MemberSet members(kType, numbered);
  members.AddUnderOwnKey(ReadExampleRecord("Cash", "1000"));
  members.AddUnderOwnKey(ReadExampleRecord("Bank", "1010"));
  EXPECT_EQ(members.Item(Variant("1010"))->Name(), "Bank");
  // The number and the name joined by a middle dot. ItemOfKey finds the record and rewrites the
  // caller's variant to the bare name, so the argument has to be a variable.
  Variant key("1000 \u00B7 Cash");
  EXPECT_EQ(members.ItemOfKey(key)->Name(), "Cash");
  EXPECT_EQ(key.AsString(), "Cash");
  // With a number function set, a number that no record has gives null, where the set without one
  // raises for an unknown key. Callers have to check the result.
  EXPECT_EQ(members.Item(Variant("2000")), nullptr);
  EXPECT_TRUE(members.ItemExists(Variant("1000")));
  EXPECT_FALSE(members.ItemExists(Variant("2000")));
}

TEST_F(MemberSetTest, TheIdentifierIndexFollowsTheMembersAsTheyChange) {
  static constexpr Keys keys{};
  MemberSet members(kType, keys);
  for (const std::string name : {"Acme", "Bolt"}) members.AddUnderOwnKey(ReadExampleRecord(name, "80-" + name));
  EXPECT_EQ((*members.HeldByID("80-Bolt"))->Name(), "Bolt");
  // Bolt moves from position 2 to 1, so an index that had kept the old positions would miss it or
  // find a wrong member.
  members.RemoveAt(1);
  EXPECT_EQ((*members.HeldByID("80-Bolt"))->Name(), "Bolt");
  EXPECT_EQ(members.HeldByID("80-Acme"), nullptr);
  // Now two members hold 80-Bolt. Removing the first of them must leave the identifier leading to
  // the other one, Acme, and not to nothing.
  members.AddUnderOwnKey(ReadExampleRecord("Acme", "80-Bolt"));
  members.RemoveAt(1);
  EXPECT_EQ((*members.HeldByID("80-Bolt"))->Name(), "Acme");
}

// The index trusts the identifiers it was built from only until a record
// may have taken another one.
TEST_F(MemberSetTest, ARecordReadAnewIsFoundByItsNewIdentifierOnly) {
  static constexpr Keys keys{};
  MemberSet members(kType, keys);
  const Ref<Record> acme = ReadExampleRecord("Acme", "80-1");
  members.AddUnderOwnKey(acme);
  members.AddUnderOwnKey(ReadExampleRecord("Bolt", "80-2"));
  // The look-up comes before the change on purpose, so that the set has already answered for 80-1
  // when the record takes 80-3.
  EXPECT_EQ(members.HeldByID("80-1")->get(), acme.get());
  ReadInto(*acme, "Acme", "80-3");
  EXPECT_EQ(members.HeldByID("80-1"), nullptr);
  EXPECT_EQ(members.HeldByID("80-3")->get(), acme.get());
  EXPECT_EQ((*members.HeldByID("80-2"))->Name(), "Bolt");
}

// Hundreds of members, rows of a load and records added among them, some
// under an identifier taken before: the index is built in batches, and each
// identifier finds the first member holding it, at every size around a batch.
TEST_F(MemberSetTest, EveryIdentifierFindsItsFirstMemberAmongHundreds) {
  static constexpr Keys keys{};
  // The sizes lie just below, at and just above 64, just above twice that, and well beyond it.
  for (const int count : {63, 64, 65, 129, 300}) {
    MemberSet members(kType, keys);
    std::vector<std::string> held;
    std::string rets;
    for (int at = 0; at < count; ++at) {
      // The identifiers repeat from the 98th member on: at 97 gives 80-0 again. The three smallest
      // sizes therefore have no repeats, and 80-97 is not given out at all.
      held.push_back("80-" + std::to_string(at % 97));
      // At 3, 10, 17 and so on, the rows gathered so far are loaded first and one made record
      // follows, which keeps the members in the order of held. The exchange empties the text, so
      // no row is loaded twice.
      if (at % 7 == 3) {
        engine_test::LoadRets(members, std::exchange(rets, {}));
        members.AddUnderOwnKey(ReadExampleRecord("Made" + std::to_string(at), held.back()));
      } else {
        rets += engine_test::Ret("Row" + std::to_string(at), held.back());
      }
    }
    engine_test::LoadRets(members, rets);
    ASSERT_EQ(members.Count(), count);
    for (int at = 0; at < count; ++at) {
      const Ref<Record>* found = members.HeldByID(held[static_cast<size_t>(at)]);
      ASSERT_NE(found, nullptr) << count << " " << at;
      // The search gives an index from 0 and positions start at 1. For 100 the identifier is 80-3,
      // first held at index 3, so the member at position 4 is expected and not the one at 101.
      const auto first = std::find(held.begin(), held.end(), held[static_cast<size_t>(at)]) - held.begin();
      EXPECT_EQ(members.PositionOf(**found), first + 1) << count << " " << at;
    }
    EXPECT_EQ(members.HeldByID("80-97"), nullptr);
  }
}

// Random runs of loads, adds, removals, records read anew under another
// identifier (as a commit's answer gives them), clears and look-ups, each
// look-up checked against the identifiers the members hold: a member holding
// the identifier is found, and only such a member.
TEST_F(MemberSetTest, TheIdentifierIndexAnswersAsASearchOfTheMembersWouldThroughEveryChange) {
  static constexpr Keys keys{};
  // The fixed seed makes a failing run repeat with the same standard library; the distribution's
  // results may differ between libraries.
  std::mt19937 random(20261216);
  // Gives 0 to count - 1. A count of 0 would wrap around, so the removals and re-reads first check
  // that there are members.
  const auto below = [&random](size_t count) { return std::uniform_int_distribution<size_t>(0, count - 1)(random); };
  // With just 24 identifiers, members often share one and look-ups often hit.
  const auto someID = [&] { return "80-" + std::to_string(below(24)); };
  for (int run = 0; run < 40; ++run) {
    MemberSet members(kType, keys);
    std::vector<std::string> held;  // each member's identifier, in order
    int names = 0;
    for (int step = 0; step < 60; ++step) {
      // Actions 0 to 4 load, add, remove, read anew and clear, and the rest look up. A removal or
      // re-read without members becomes a look-up too, as do three out of four clears, so the set
      // is emptied in about one step in forty and has time to grow.
      const size_t action = below(10);
      if (action == 0) {
        std::string rets;
        // One to four rows. Their names come from a running counter, because these keys refuse a
        // name that is already taken.
        for (size_t rows = 1 + below(4); rows > 0; --rows) {
          held.push_back(someID());
          rets += engine_test::Ret("N" + std::to_string(names++), held.back());
        }
        engine_test::LoadRets(members, rets);
      } else if (action == 1) {
        held.push_back(someID());
        members.AddUnderOwnKey(ReadExampleRecord("N" + std::to_string(names++), held.back()));
      } else if (action == 2 && !held.empty()) {
        const size_t at = below(held.size());
        members.RemoveAt(static_cast<int32_t>(at + 1));
        held.erase(held.begin() + static_cast<std::ptrdiff_t>(at));
      } else if (action == 3 && !held.empty()) {
        const size_t at = below(held.size());
        held[at] = someID();
        const Ref<Record>& member = members.At(static_cast<int32_t>(at + 1));
        // The name stays as it was, so the member's key remains right and just the identifier
        // changes. The set is not told.
        ReadInto(*member, member->Name(), held[at]);
      } else if (action == 4 && below(4) == 0) {
        members.Clear();
        held.clear();
      } else {
        const std::string wanted = someID();
        const Ref<Record>* found = members.HeldByID(wanted);
        const bool isHeld = std::find(held.begin(), held.end(), wanted) != held.end();
        // Where several members share the identifier, any of them is accepted here; the test above
        // is the one that asks for the first.
        ASSERT_EQ(found != nullptr, isHeld) << "run " << run << " step " << step << " " << wanted;
        if (!found) continue;
        const int32_t position = members.PositionOf(**found);
        // A position of 0 would mean a record that is no longer a member, and position - 1 would
        // then index outside held.
        ASSERT_GE(position, 1) << "run " << run << " step " << step;
        EXPECT_EQ(held[static_cast<size_t>(position - 1)], wanted) << "run " << run << " step " << step;
        EXPECT_EQ((*found)->ListID(), wanted) << "run " << run << " step " << step;
      }
    }
  }
}

TEST_F(MemberSetTest, MovedRecordsTakeTheirOwnKeysAtTheEndAndTheFirstTakenKeyRaisesAfterTheRest) {
  static constexpr Keys keys{};
  MemberSet members(kType, keys);
  const Ref<Record> first = Pending("x");
  const Ref<Record> second = Pending("y");
  const Ref<Record> third = Pending("z");
  // The order is first, Acme, second, third, so the positions to pass on are 1, 3 and 4.
  for (const Ref<Record>& record : {first, ReadExampleRecord("Acme"), second, third}) members.AddUnderOwnKey(record);
  ReadInto(*first, "ACME", "80-2");
  ReadInto(*second, "Bolt", "80-3");
  ReadInto(*third, "Cole", "80-4");
  // The second is placed where it no longer stands: it is found all the same.
  EXPECT_THAT([&] { members.MoveToOwnKeys({{first, 1, "ACME"}, {third, 4, "Cole"}, {second, 2, "Bolt"}}); },
              RaisesError(automation::errors::DuplicateKey, "ExampleRecord",
                          "This key is already associated with an element of this collection: 'ACME'"));
  EXPECT_THAT(Names(members), ElementsAre("Acme", "Cole", "Bolt"));
  EXPECT_EQ(members.Item(Variant("bolt")).get(), second.get());
}

// A record held under its own key already stays in its place, whether it
// is placed right or not, and whatever the case of the key it is held under.
TEST_F(MemberSetTest, ARecordHeldUnderItsOwnKeyStaysWhereItIs) {
  static constexpr Keys keys{};
  static constexpr Keys position{.mode = Keys::Mode::Position};
  struct Case {
    const char* what;
    int32_t placedAt;
  };
  // Bolt stands at position 2 of four members, so 2 is right, 4 points at Cole and 9 lies outside
  // the set.
  const Case cases[] = {{"placed right", 2}, {"placed wrong", 4}, {"placed past the end", 9}};
  for (const Case& c : cases) {
    MemberSet members(kType, keys);
    const Ref<Record> kept = ReadExampleRecord("Bolt");
    const Ref<Record> moved = Pending("x");
    for (const Ref<Record>& record : {ReadExampleRecord("Acme"), kept, moved, ReadExampleRecord("Cole")}) members.AddUnderOwnKey(record);
    // The new name differs from the held key in case alone, which still counts as the same key.
    ReadInto(*kept, "bolt", "80-2");
    ReadInto(*moved, "Dent", "80-3");
    // Bolt keeps position 2 and x goes to the end as Dent, which moves Cole up to position 3.
    members.MoveToOwnKeys({{kept, c.placedAt, "bolt"}, {moved, 3, "Dent"}});
    std::vector<std::string> order;
    for (const Ref<Record>& member : members) order.push_back(member->Name());
    EXPECT_THAT(order, ElementsAre("Acme", "bolt", "Cole", "Dent")) << c.what;
    EXPECT_EQ(members.Item(Variant("BOLT")).get(), kept.get()) << c.what;
    EXPECT_EQ(members.Item(Variant("dent")).get(), moved.get()) << c.what;
  }
  // Without a key a record is held under none: it moves to the end.
  MemberSet unkeyed(kType, position);
  const Ref<Record> nameless = ReadExampleRecord("");
  for (const Ref<Record>& record : {nameless, ReadExampleRecord("Acme")}) unkeyed.AddUnderOwnKey(record);
  // The record stood first and ends up second. It has no key that could show it is already in its
  // place, so it is moved.
  unkeyed.MoveToOwnKeys({{nameless, 1, ""}});
  EXPECT_EQ(unkeyed.At(2).get(), nameless.get());
}

}  // namespace

// ---- The same on the example list ----

namespace engine_test {
namespace {

TEST_F(ListCollectionEngine, MembersAreFoundByPositionKeyOrObject) {
  Load({"Acme", "Bolt"});
  const Ref<ExampleRecord> acme = list->Item(Variant(1));
  EXPECT_EQ(acme->Name(), "Acme");
  EXPECT_EQ(list->Item(Variant("ACME")).get(), acme.get());
  // The list accepts a member itself as the index, which is how a caller can go from an object
  // back to its entry.
  EXPECT_EQ(list->Item(Variant(acme)).get(), acme.get());
  EXPECT_EQ(list->Item(Variant(2.0))->Name(), "Bolt");

  EXPECT_EQ(ErrorNumberOf([&] { list->Item(Variant("Zed")); }), automation::errors::InvalidProcedureCall);
  EXPECT_EQ(ErrorNumberOf([&] { list->Item(Variant(3)); }), automation::errors::SubscriptOutOfRange);
  for (const Variant& missing : {Variant("Zed"), Variant(0), Variant(3)}) EXPECT_FALSE(list->ItemExists(missing));

  std::vector<std::string> enumerated;
  // Walks the list as late-bound callers do, getting each member as a Variant that has to be
  // turned back into its record.
  automation::ForEach(*list, [&](const Variant& member) {
    enumerated.push_back(member.AsObject().As<ExampleRecord>()->Name());
  });
  EXPECT_THAT(enumerated, ElementsAre("Acme", "Bolt"));

  list->Remove(Variant("acme"));
  EXPECT_THAT(Keys(), ElementsAre("Bolt"));
  list->Remove(Variant(1));
  EXPECT_EQ(list->Count(), 0);
}

TEST_F(ListCollectionEngine, ARangeForWalksTheMembersAsTheyWereWhenItBegan) {
  Load({"Acme", "Bolt"});
  std::vector<std::string> walked;
  // Records gives the members as they stood at the start, so the body may remove the one it is at.
  // Walking the live positions would skip Bolt, which moves to position 1 once Acme is gone.
  for (const Ref<ExampleRecord>& record : list->Records<ExampleRecord>()) {
    walked.push_back(record->Name());
    list->Remove(Variant(record->CollectionKey()));
  }
  EXPECT_THAT(walked, ElementsAre("Acme", "Bolt"));
  EXPECT_EQ(list->Count(), 0);
}

// The member set's errors come from the list's record name and name the key.
TEST_F(ListCollectionEngine, MembershipErrorsComeFromTheListAndNameTheKey) {
  Load({"Acme", "Bolt"});
  // Read from a ret but not added. Its key ACME clashes with Acme, whereas its identifier 80-9 is
  // new, so the refusal can come from the key alone.
  auto twin = New<ExampleRecord>();
  twin->ParseRet(ElementOf(Ret("ACME", "80-9")));
  const auto other = New<ExampleList>();
  const std::string noZed = "Invalid procedure call or argument: no item has the key 'Zed'";
  const struct {
    const char* what;
    std::function<void()> action;
    int32_t number;
    std::string description;
  } cases[] = {
      {"a key no member has", [&] { list->Item(Variant("Zed")); }, automation::errors::InvalidProcedureCall, noZed},
      {"the same, late-bound", [&] { automation::Invoke(Ref<automation::Object>(list), "Item", {Variant("Zed")}); },
       automation::errors::InvalidProcedureCall, noZed},
      {"removing by that key", [&] { list->Remove(Variant("Zed")); }, automation::errors::InvalidProcedureCall,
       noZed},
      {"a position past the members", [&] { list->Item(Variant(3)); }, automation::errors::SubscriptOutOfRange,
       "Subscript out of range"},
      {"a key that a member has", [&] { list->KeyedAdd(twin); }, automation::errors::DuplicateKey,
       "This key is already associated with an element of this collection: 'ACME'"},
      {"taking Nothing", [&] { other->AddExisting(nullptr); }, automation::errors::ObjectVariableNotSet,
       "Object variable or With block variable not set"},
  };
  // All the cases expect the record's name as the source, also the one raised by the second list.
  for (const auto& c : cases)
    EXPECT_THAT(c.action, RaisesError(c.number, "ExampleRecord", c.description)) << c.what;
  EXPECT_THAT(Keys(), ElementsAre("Acme", "Bolt"));
}

TEST_F(ListCollectionEngine, ATakenKeyIsReportedAsThePolicySays) {
  Load({"Acme"});
  auto twin = New<ExampleRecord>();
  twin->ParseRet(ElementOf(Ret("ACME", "80-9")));
  EXPECT_EQ(ErrorNumberOf([&] { list->KeyedAdd(twin); }), automation::errors::DuplicateKey);

  // Works on a copy of the policy, so the default one used by the list keeps raising the plain
  // DuplicateKey checked above.
  ListPolicy named = example::ExamplePolicy();
  named.keys.takenError = &errors::CustomerJobDuplicated;
  const auto customers = New<ExampleList>(named);
  // Acme's record joins this list while it stays a member of the first.
  customers->KeyedAdd(list->Item(Variant(1)));
  try {
    customers->KeyedAdd(twin);
    FAIL() << "the taken key was not reported";
  } catch (const ComError& e) {
    EXPECT_EQ(e.Number(), errors::CustomerJobDuplicated.number);
    // Number, source and text all come from the error the policy names, so the source is not the
    // record's name as it is for the set's own error. The key that clashed is put into the text.
    EXPECT_EQ(e.Source(), "Customers:Getxxx");
    EXPECT_EQ(e.Description(), "The Customer:Job: ACME is duplicated in the Fenwold file.");
  }
  EXPECT_EQ(customers->Count(), 1);
}

}  // namespace
}  // namespace engine_test
}  // namespace pellamor
