// The validation pass alone: which members it hands on, how it names those
// that fail, and that a member stopping the walk still leaves the failures
// found before it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "pellamor/base/ValidationPass.h"
#include "pellamor/base/pmListObjectRef.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/pmErrors.h"
#include "tests/pellamor/base/ExampleList.h"
#include "tests/pellamor/base/ListCollectionTestSupport.h"
#include "tests/pellamor/core/CoreTestSupport.h"

namespace pellamor {
namespace {

using automation::New;
using automation::Ref;
using automation::Variant;
using example::ExampleRecord;
using testing::ElementsAre;
using testing::Pair;

constexpr Keys kKeys{};

// A New record named name; an empty name fails validation.
Ref<Record> Named(const std::string& name) {
  auto record = New<ExampleRecord>();
  record->SetName(name);
  return record;
}

// A record whose validation stops the walk.
class Stopping : public ExampleRecord {
public:
  bool ValidateUnder(const BodyState&) override { throw std::runtime_error("stopped"); }
};

// A record whose validation appends a record to its set, as a look-up of its
// parent in its own list does.
class Appending : public ExampleRecord {
public:
  explicit Appending(MemberSet& set) : set_(set) {}
  bool ValidateUnder(const BodyState& state) override {
    set_.AddUnderOwnKey(Named("Parent " + std::to_string(set_.Count())));
    return ExampleRecord::ValidateUnder(state);
  }

private:
  MemberSet& set_;
};

std::vector<std::string> FieldsOf(const pmErrors& errors) {
  std::vector<std::string> fields;
  for (int32_t at = 1; at <= errors.Count(); ++at) {
    EXPECT_EQ(errors.Item(Variant(at))->Number(), errors::ValidateFailed.number);
    fields.push_back(errors.Item(Variant(at))->Field());
  }
  return fields;
}

class ValidationPassTest : public test_support::SessionTest {
protected:
  void SetUp() override { SetVersion("3.0", "3"); }

  MemberSet members{"ExampleRecord", kKeys};
  Ref<pmErrors> errors = New<pmErrors>();
};

TEST_F(ValidationPassTest, ValidMembersGoOnWithTheirPositionsAndEachFailureIsNamedByItsKey) {
  const std::vector<Ref<Record>> records = {Named("Acme"), Named(""), Named("Bolt"), Named("")};
  for (const Ref<Record>& record : records) members.AddUnderOwnKey(record);
  std::vector<std::pair<std::string, int32_t>> valid;
  EXPECT_FALSE(ValidationPass(members, *errors).AllMembers([&](Record& member, int32_t position) {
    valid.emplace_back(member.Name(), position);
  }));
  EXPECT_THAT(valid, ElementsAre(Pair("Acme", 1), Pair("Bolt", 3)));
  EXPECT_THAT(FieldsOf(*errors), ElementsAre(records[1]->CollectionKey(), records[3]->CollectionKey()));

  errors->Clear();
  members.Remove(Variant(4));
  members.Remove(Variant(2));
  EXPECT_TRUE(ValidationPass(members, *errors).AllMembers());
  EXPECT_EQ(errors->Count(), 0);
}

// Members appended while the walk runs (enough that the set's storage
// moves) are not walked: each member that stood when it began is, under its
// position.
TEST_F(ValidationPassTest, MembersAppendedDuringTheWalkAreLeftOut) {
  for (int at = 0; at < 40; ++at) {
    const auto appending = New<Appending>(members);
    appending->SetName("Child " + std::to_string(at));
    members.AddUnderOwnKey(appending);
  }
  members.AddUnderOwnKey(Named(""));
  std::vector<std::pair<std::string, int32_t>> valid;
  EXPECT_FALSE(ValidationPass(members, *errors).AllMembers([&](Record& member, int32_t position) {
    valid.emplace_back(member.Name(), position);
  }));
  ASSERT_EQ(valid.size(), 40u);
  for (int at = 0; at < 40; ++at) EXPECT_EQ(valid[at], std::make_pair("Child " + std::to_string(at), at + 1));
  EXPECT_EQ(members.Count(), 81);
  EXPECT_EQ(errors->Count(), 1);
}

TEST_F(ValidationPassTest, AMemberThatStopsTheWalkLeavesTheFailuresBeforeIt) {
  const Ref<Record> nameless = Named("");
  members.AddUnderOwnKey(nameless);
  const auto stopping = New<Stopping>();
  stopping->SetName("Stop");
  members.AddUnderOwnKey(stopping);
  EXPECT_THROW(ValidationPass(members, *errors).AllMembers(), std::runtime_error);
  EXPECT_THAT(FieldsOf(*errors), ElementsAre(nameless->CollectionKey()));
}

TEST_F(ValidationPassTest, OneMemberIsNamedAsTheCommitStyleSays) {
  const Ref<Record> nameless = Named("");
  members.AddUnderOwnKey(Named("Acme"));
  members.AddUnderOwnKey(nameless);
  const Ref<Record> stranger = Named("");
  const ValidationPass pass(members, *errors);
  EXPECT_TRUE(pass.OneMember(members.At(1), CommitStyle::FailedMember::ByKey));
  EXPECT_FALSE(pass.OneMember(nameless, CommitStyle::FailedMember::ByKey));
  EXPECT_FALSE(pass.OneMember(nameless, CommitStyle::FailedMember::ByPosition));
  EXPECT_FALSE(pass.OneMember(stranger, CommitStyle::FailedMember::ByPosition));
  EXPECT_THAT(FieldsOf(*errors), ElementsAre(nameless->CollectionKey(), "2", "0"));
}

}  // namespace

// ---- The same on the example list ----

namespace engine_test {
namespace {

TEST_F(ListCollectionCommit, ValidateNamesEachFailingMember) {
  list->Add("");
  EXPECT_FALSE(list->Validate());
  ASSERT_EQ(list->Errors()->Count(), 1);
  EXPECT_EQ(list->Errors()->Item(Variant(1))->Field(), list->Item(Variant(4))->CollectionKey());
  EXPECT_EQ(list->Errors()->Item(Variant(1))->Description(),
            "Indicated object failed validation.  Check object's errors for details.");
}

}  // namespace
}  // namespace engine_test
}  // namespace pellamor
