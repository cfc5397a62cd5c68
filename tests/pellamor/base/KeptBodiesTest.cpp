// The bodies a record keeps: an unchanged record writes each body once and
// joins the kept one after that; every way by which what it writes can change
// makes it write the body anew, as a record changed before any body was
// written writes it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "pellamor/base/KeptBodies.h"
#include "pellamor/base/MemberSet.h"
#include "pellamor/base/RecordValues.h"
#include "pellamor/core/xmlBldr.h"
#include "pellamor/core/SessionState.h"
#include "platform/automation/ComError.h"
#include "tests/pellamor/base/ExampleList.h"
#include "tests/pellamor/base/ListCollectionTestSupport.h"
#include "tests/pellamor/base/RecordTableChecks.h"
#include "tests/pellamor/core/CoreTestSupport.h"

namespace pellamor {
namespace {

using automation::New;
using automation::Ref;
using automation::Variant;
using example::ExampleRecord;
using test_support::Body;
using test_support::BodyOf;

Ref<ExampleRecord> Loaded() { return test_support::FromRet<ExampleRecord>(engine_test::Ret("Acme", "80-1")); }

Ref<ExampleRecord> Added() {
  const auto record = New<ExampleRecord>();
  record->SetName("Acme");
  record->SetProperty("Terms", Variant("Net 30"));
  return record;
}

class KeptBodiesTest : public test_support::SessionTest {
protected:
  void SetUp() override { SetVersion("3.0", "3"); }
};

TEST_F(KeptBodiesTest, AnUnchangedRecordWritesEachBodyOnceAndJoinsItAfterwards) {
  const Ref<ExampleRecord> record = Added();
  const int32_t before = ExampleRecord::WrittenBodies();
  const std::string add = BodyOf(*record, Body::Add);
  const std::string saved = BodyOf(*record, Body::Saved);
  EXPECT_EQ(ExampleRecord::WrittenBodies(), before + 2);
  EXPECT_EQ(BodyOf(*record, Body::Add), add);
  EXPECT_EQ(BodyOf(*record, Body::Saved), saved);
  EXPECT_EQ(ExampleRecord::WrittenBodies(), before + 2);
}

// A change to an object that does not know its record (a part, a line, a
// reference) leaves no kept body in use.
TEST_F(KeptBodiesTest, ASharedChangeMakesEveryRecordWriteItsBodyAnew) {
  const Ref<ExampleRecord> first = Added();
  const Ref<ExampleRecord> second = Loaded();
  BodyOf(*first, Body::Add);
  BodyOf(*second, Body::Saved);
  const int32_t before = ExampleRecord::WrittenBodies();
  NoteSharedChange();
  BodyOf(*first, Body::Add);
  BodyOf(*second, Body::Saved);
  EXPECT_EQ(ExampleRecord::WrittenBodies(), before + 2);
}

// A load of rows is a shared change: the records that references find by
// name are others now. A record made afterwards from a row of the load
// changes nothing that another record wrote, and the bodies kept since stand.
TEST_F(KeptBodiesTest, ALoadIsASharedChangeAndARecordMadeFromItsRowIsNone) {
  const Ref<ExampleRecord> kept = Loaded();
  BodyOf(*kept, Body::Saved);
  const int32_t before = ExampleRecord::WrittenBodies();
  static constexpr Keys kKeys{};
  MemberSet members("ExampleRecord", kKeys);
  engine_test::LoadRets(members, engine_test::Ret("Bolt", "80-2"));
  BodyOf(*kept, Body::Saved);
  EXPECT_EQ(ExampleRecord::WrittenBodies(), before + 1);
  EXPECT_EQ(members.At(1)->Name(), "Bolt");
  BodyOf(*kept, Body::Saved);
  EXPECT_EQ(ExampleRecord::WrittenBodies(), before + 1);
}

// A walk over many records looks the thread's state up once, before the
// first: a change made after that, by a record the walk reached earlier,
// still makes every record after it write its body anew.
TEST_F(KeptBodiesTest, AStateLookedUpBeforeAChangeReadsTheChange) {
  const struct {
    const char* what;
    void (*change)();
  } changes[] = {
      {"a shared change", [] { NoteSharedChange(); }},
      {"the session's version", [] { Session().fwXMLVersionNumber = automation::Currency::Parse("2"); }},
  };
  for (const auto& c : changes) {
    const Ref<ExampleRecord> record = Added();
    const BodyState state = BodyState::OfThread();
    const auto builder = New<xmlBldr>();
    record->WriteBody(KeptBodies::Body::Add, *builder, state);
    record->WriteBody(KeptBodies::Body::Add, *builder, state);
    const int32_t before = ExampleRecord::WrittenBodies();
    c.change();
    record->WriteBody(KeptBodies::Body::Add, *builder, state);
    EXPECT_EQ(ExampleRecord::WrittenBodies(), before + 1) << c.what;
  }
}

// The verdict of the parts' checks and of the references' rules falls with
// a shared change noted after the state was looked up; the texts' stands.
TEST_F(KeptBodiesTest, AVerdictUnderAStateLookedUpBeforeASharedChangeFallsWithIt) {
  KeptBodies bodies;
  const BodyState state = BodyState::OfThread();
  bodies.NotePassed({true, true, true}, state);
  EXPECT_EQ(bodies.KnownToPass(state), (ChecksPassed{true, true, true}));
  NoteSharedChange();
  EXPECT_EQ(bodies.KnownToPass(state), (ChecksPassed{true, false, false}));
  bodies.NotePassed({true, true, true}, state);
  EXPECT_EQ(bodies.KnownToPass(BodyState::OfThread()), (ChecksPassed{true, true, true}));
}

TEST_F(KeptBodiesTest, ABodyThatCannotBeWrittenIsNotKept) {
  const Ref<ExampleRecord> record = Added();
  record->SetMemo(std::string("a bell \x07 rings"));
  EXPECT_THROW(BodyOf(*record, Body::Add), automation::ComError);
  EXPECT_THROW(BodyOf(*record, Body::Add), automation::ComError);
}

// A body written unkept into a request and kept from the request's text,
// as a copy of its part or as a view into the text that the bodies kept
// from it share, is the same bytes once the text's holder has overwritten or
// dropped it: the record joins it and writes nothing.
TEST_F(KeptBodiesTest, ABodyKeptFromARequestOutlivesTheRequestsText) {
  for (const bool shared : {false, true}) {
    const Ref<ExampleRecord> record = Added();
    const std::string add = BodyOf(*record, Body::Add);
    record->SetMemo("Call first");
    const BodyState state = BodyState::OfThread();
    const auto request = New<xmlBldr>();
    request->AppendWritten("<Request>");
    KeptBodies::Unkept unkept;
    record->WriteBody(KeptBodies::Body::Add, *request, state, &unkept);
    const std::string written(request->WrittenSince(unkept.start));
    ASSERT_NE(written, add) << shared;
    auto text = std::make_shared<std::string>(*request->ShareWritten());
    ASSERT_TRUE(record->KeepWritten(
        unkept, {*text, shared ? std::shared_ptr<const char[]>(text, text->data()) : nullptr}, state));
    if (!shared) text->assign(text->size(), '#');
    text.reset();
    const int32_t before = ExampleRecord::WrittenBodies();
    request->AppendWritten(std::string(written.size(), '#'));
    record->WriteBody(KeptBodies::Body::Add, *request, state);
    EXPECT_EQ(request->WrittenSince(written.size()), written) << shared;
    EXPECT_EQ(ExampleRecord::WrittenBodies(), before) << shared;
  }
}

// Saved forms kept in a walk's shared room, as a save keeps them, stand once
// the room and the text they were written into are gone, and only while
// their records are unchanged: a changed record writes its new form, the
// others join theirs.
TEST_F(KeptBodiesTest, BodiesKeptInASharedRoomStandWhileTheirRecordsAreUnchanged) {
  const Ref<ExampleRecord> records[] = {Loaded(), Added(), Loaded()};
  records[2]->SetProperty("Phone", Variant("555-0100"));
  std::vector<std::string> written;
  {
    KeptBodies::SharedRoom room;
    const BodyState state = BodyState::OfThread();
    const auto builder = New<xmlBldr>();
    for (const Ref<ExampleRecord>& record : records) {
      const size_t start = builder->WrittenLength();
      record->WriteBody(KeptBodies::Body::Saved, *builder, state, room);
      written.emplace_back(builder->WrittenSince(start));
    }
  }
  const int32_t before = ExampleRecord::WrittenBodies();
  for (size_t at = 0; at < std::size(records); ++at) EXPECT_EQ(BodyOf(*records[at], Body::Saved), written[at]) << at;
  EXPECT_EQ(ExampleRecord::WrittenBodies(), before);

  records[1]->SetProperty("Phone", Variant("555-0199"));
  const std::string changed = BodyOf(*records[1], Body::Saved);
  EXPECT_EQ(ExampleRecord::WrittenBodies(), before + 1);
  EXPECT_NE(changed, written[1]);
  EXPECT_THAT(changed, testing::HasSubstr("555-0199"));
  EXPECT_EQ(BodyOf(*records[0], Body::Saved), written[0]);
  EXPECT_EQ(BodyOf(*records[2], Body::Saved), written[2]);
  EXPECT_EQ(ExampleRecord::WrittenBodies(), before + 1);
}

TEST_F(KeptBodiesTest, ABodyThatCannotBeWrittenKeepsNothingInASharedRoom) {
  const Ref<ExampleRecord> record = Added();
  record->SetMemo(std::string("a bell \x07 rings"));
  KeptBodies::SharedRoom room;
  const auto builder = New<xmlBldr>();
  const BodyState state = BodyState::OfThread();
  const int32_t before = ExampleRecord::WrittenBodies();
  for (int attempt = 0; attempt < 2; ++attempt)
    EXPECT_THROW(record->WriteBody(KeptBodies::Body::Add, *builder, state, room), automation::ComError);
  record->SetMemo("Call first");
  const std::string written = BodyOf(*record, Body::Add);
  EXPECT_THAT(written, testing::HasSubstr("Call first"));
  EXPECT_EQ(ExampleRecord::WrittenBodies(), before + 3);
}

// Whether two texts share the block that holds them.
bool ShareABlock(const std::shared_ptr<const char[]>& one, const std::shared_ptr<const char[]>& other) {
  return !one.owner_before(other) && !other.owner_before(one);
}

// Every text stays as it was held, short or long, in the room's first blocks
// and in those it makes once it has kept as much as the allocator maps
// afresh; texts held one after the other share a block, and a text that the
// rest of the block cannot take, longer than a quarter of a block, takes one
// of its own, leaving the rest to the texts after it.
TEST(SharedRoom, KeepsEachTextAsHeldAndSharesItsBlocks) {
  KeptBodies::SharedRoom room;
  std::vector<std::string> texts;
  std::vector<std::shared_ptr<const char[]>> held;
  const auto hold = [&](size_t length) {
    texts.emplace_back(length, static_cast<char>('a' + texts.size() % 26));
    held.push_back(room.Hold(texts.back()).text);
    return held.size() - 1;
  };
  const size_t first = hold(1500);
  const size_t second = hold(1500);
  const size_t alone = hold(63 << 10);
  const size_t after = hold(1500);
  EXPECT_TRUE(ShareABlock(held[first], held[second]));
  EXPECT_FALSE(ShareABlock(held[alone], held[second]));
  EXPECT_FALSE(ShareABlock(held[alone], held[after]));
  EXPECT_TRUE(ShareABlock(held[second], held[after]));
  while (texts.size() < 3000) hold(15000);
  const size_t large = hold(1500);
  const size_t next = hold(1500);
  EXPECT_TRUE(ShareABlock(held[large], held[next]));
  for (size_t at = 0; at < texts.size(); ++at)
    ASSERT_EQ(std::string_view(held[at].get(), texts[at].size()), texts[at]) << at;
}

// One row per way by which what the record writes can change.
struct Change {
  const char* what;
  Body body;
  Ref<ExampleRecord> (*make)();
  std::function<void(ExampleRecord&)> change;
};

void PrintTo(const Change& change, std::ostream* out) { *out << change.what; }

class KeptBodyChange : public KeptBodiesTest, public testing::WithParamInterface<Change> {};

TEST_P(KeptBodyChange, GivesWayToTheBodyOfTheChangedRecord) {
  test_support::ExpectKeptBodyGivesWay<ExampleRecord>(GetParam().make, GetParam().change, GetParam().body);
}

INSTANTIATE_TEST_SUITE_P(
    EveryPath, KeptBodyChange,
    testing::Values(
        Change{"a table setter, saved", Body::Saved, &Loaded,
               [](ExampleRecord& r) { r.SetProperty("Phone", Variant("555-0100")); }},
        Change{"a table setter, modify", Body::Modify, &Loaded,
               [](ExampleRecord& r) { r.SetProperty("Contact", Variant("Ann")); }},
        Change{"a setter written by hand", Body::Add, &Added, [](ExampleRecord& r) { r.SetMemo("Call first"); }},
        Change{"the name", Body::Saved, &Loaded, [](ExampleRecord& r) { r.SetName("Bolt"); }},
        Change{"a reference", Body::Add, &Added,
               [](ExampleRecord& r) { r.SetProperty("Terms", Variant("Net 60")); }},
        Change{"the client's value", Body::Saved, &Loaded, [](ExampleRecord& r) { r.SetUserData(Variant("mine")); }},
        Change{"a commit's answer", Body::Modify, &Loaded,
               [](ExampleRecord& r) { r.ParseRet(engine_test::ElementOf(engine_test::Ret("Acme", "80-9"))); }},
        Change{"a row read into the value store", Body::Modify, &Loaded,
               [](ExampleRecord& r) { r.ParseRet(RowRef::OfRetText(engine_test::Ret("Acme", "80-9"))); }},
        // The store keeps the values the row gave before the one that fails.
        Change{"a row whose value fails, into the value store", Body::Saved, &Loaded,
               [](ExampleRecord& r) {
                 EXPECT_THROW(r.ParseRet(RowRef::OfRetText("<ShipMethodRet><Phone>555-0199</Phone>"
                                                           "<IsActive>maybe</IsActive></ShipMethodRet>")),
                              automation::ComError);
               }},
        Change{"a copy", Body::Add, &Added, [](ExampleRecord& r) { r.Copy(Loaded()); }},
        Change{"the session's version", Body::Modify, &Loaded,
               [](ExampleRecord&) { Session().fwXMLVersionNumber = automation::Currency::Parse("2"); }},
        Change{"the session's edition", Body::Add, &Added,
               [](ExampleRecord&) { Session().nonUSEdition = true; }}));

}  // namespace
}  // namespace pellamor
