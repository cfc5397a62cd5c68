// The commit pass alone: which request each member's state and the Writes
// value call for, and how the answers of one request are matched to the
// members that were written.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "pellamor/base/CommitPass.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/core/xmlBldr.h"
#include "platform/automation/Dispatch.h"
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
using testing::HasSubstr;

// Acme is New (position 1), Bolt Clean (2), Cask Dirty (3).
class CommitPassTest : public test_support::SessionTest {
protected:
  void SetUp() override {
    SetVersion("3.0", "3");
    auto acme = New<ExampleRecord>();
    acme->SetName("Acme");
    members.AddUnderOwnKey(acme);
    for (const auto& [name, id] : {std::pair{"Bolt", "80-2"}, std::pair{"Cask", "80-3"}}) {
      auto record = New<ExampleRecord>();
      record->ParseRet(engine_test::ElementOf(engine_test::Ret(name, id)));
      members.AddUnderOwnKey(record);
    }
    members.At(3)->SetProperty("Phone", "555-0100");
  }

  // The rules hold the policy values by reference, as a policy holds them.
  CommitPass Pass(const Writes& writes = kAddAndModify) {
    return CommitPass({type, writes, style, refusals}, members, *errors);
  }

  static constexpr Writes kAddAndModify{};

  const RecordType& type = example::ExamplePolicy().type;
  static constexpr CommitStyle style{};
  static constexpr Refusals refusals{.field = "Fenwold response: "};
  static constexpr Keys keys{};
  MemberSet members{type.name, keys};
  Ref<pmErrors> errors = New<pmErrors>();
  Ref<test_support::ScriptedProcessor> processor = test_support::ScriptedProcessor::InstallInSession();
};

// One row per Writes value: the request each member's state calls for, or
// the error that stops the commit at it.
TEST_F(CommitPassTest, EachWritesValueWritesOrRefusesEachState) {
  static constexpr Writes addAndModify{};
  static constexpr Writes addOnly{.mode = Writes::Mode::AddOnly, .modifyRefused = &errors::XMLModifyNotSupported};
  static constexpr Writes neither{.mode = Writes::Mode::Neither,
                                  .modifyRefused = &errors::ModifyNotAllowed,
                                  .addRefused = &errors::InsertNotAllowed};
  const struct {
    const char* what;
    const Writes& writes;
    int32_t position;
    std::string request;  // the tag written, empty for none
    int32_t refused;      // the error raised, 0 for none
  } cases[] = {
      {"New, AddAndModify", addAndModify, 1, "<ShipMethodAddRq requestID = \"1\">", 0},
      {"Clean, AddAndModify", addAndModify, 2, "", 0},
      {"Dirty, AddAndModify", addAndModify, 3, "<ShipMethodModRq requestID = \"3\">", 0},
      {"New, AddOnly", addOnly, 1, "<ShipMethodAddRq requestID = \"1\">", 0},
      {"Dirty, AddOnly", addOnly, 3, "", errors::XMLModifyNotSupported.number},
      {"New, Neither", neither, 1, "", errors::InsertNotAllowed.number},
      {"Dirty, Neither", neither, 3, "", errors::ModifyNotAllowed.number},
  };
  for (const auto& c : cases) {
    const Ref<xmlBldr> builder = New<xmlBldr>();
    builder->NewClear();
    const CommitPass pass = Pass(c.writes);
    if (c.refused != 0) {
      EXPECT_EQ(test_support::ErrorNumberOf([&] { pass.WriteRequest(members.At(c.position), *builder, false, 7); }),
                c.refused)
          << c.what;
      continue;
    }
    EXPECT_EQ(pass.WriteRequest(members.At(c.position), *builder, false, c.position), !c.request.empty()) << c.what;
    if (c.request.empty())
      EXPECT_THAT(builder->GetXML(), testing::Not(HasSubstr("ShipMethod"))) << c.what;
    else
      EXPECT_THAT(builder->GetXML(), HasSubstr(c.request)) << c.what;
  }
  // The saved form is written whatever the state, and counts as no request.
  const Ref<xmlBldr> builder = New<xmlBldr>();
  builder->NewClear();
  EXPECT_FALSE(Pass(neither).WriteRequest(members.At(3), *builder, true, 3));
  EXPECT_THAT(builder->GetXML(), HasSubstr("<ShipMethodQueryRs requestID = \"3\"><ShipMethodRet>"));
}

// The answers come in any order and are matched by requestID; a refused one
// and one never given leave entries, the stored ones are handed on in answer
// order and the New one moves to its new key.
TEST_F(CommitPassTest, AnswersAreMatchedByRequestIDAndWhatIsNotStoredIsAnEntry) {
  auto other = New<ExampleRecord>();
  other->SetName("Dove");
  members.AddUnderOwnKey(other);
  processor->Answer(test_support::ResponseOf(
      engine_test::Answer("ShipMethodModRs", "3", "0", "Status OK", engine_test::Ret("Cask", "80-3")) +
      engine_test::Answer("ShipMethodAddRs", "1", "0", "Status OK", engine_test::Ret("Acme", "80-1"))));
  const Ref<xmlBldr> builder = New<xmlBldr>();
  builder->NewClear();
  std::vector<std::string> stored;
  CommitPass pass = Pass();
  EXPECT_TRUE(pass.Send(nullptr, *builder, [&](const std::vector<Ref<Record>>& records) {
    for (const Ref<Record>& record : records) stored.push_back(record->Name());
  }));
  EXPECT_THAT(stored, ElementsAre("Cask", "Acme"));
  std::vector<std::string> keys;
  for (const Ref<Record>& member : members) keys.push_back(member->CollectionKey());
  EXPECT_EQ(keys.back(), "Acme");
  EXPECT_EQ(members.Item(Variant("Acme"))->ObjectState(), foObjectStateClean);
  ASSERT_EQ(errors->Count(), 1);
  EXPECT_EQ(errors->Item(Variant(1))->Number(), errors::CommitFailed.number);
  EXPECT_EQ(errors->Item(Variant(1))->Field(), other->CollectionKey());
  EXPECT_EQ(other->Errors()->Item(Variant(1))->Number(), errors::ResponseUnreadable.number);
  EXPECT_EQ(test_support::ErrorNumberOf([&] { pass.RaiseFailures(builder.get()); }), errors::CommitErrors.number);
}

// A record whose validation notes a shared change, as a look-up of a
// record that finds none does.
class NotingSharedChange : public ExampleRecord {
public:
  bool ValidateUnder(const BodyState& state) override {
    NoteSharedChange();
    return ExampleRecord::ValidateUnder(state);
  }
};

// A commit looks the thread's state up once, before its first member: a
// shared change that one member's validation notes mid-commit still makes
// the members after it write their bodies anew rather than join the ones
// they kept before it.
TEST_F(CommitPassTest, ASharedChangeNotedMidCommitReachesTheMembersAfterIt) {
  MemberSet set{type.name, keys};
  const auto noting = New<NotingSharedChange>();
  noting->SetName("Acme");
  set.AddUnderOwnKey(noting);
  const auto after = New<ExampleRecord>();
  after->SetName("Bolt");
  set.AddUnderOwnKey(after);
  const Ref<xmlBldr> builder = New<xmlBldr>();
  builder->NewClear();
  const auto body = [&] {
    const size_t start = builder->WrittenLength();
    after->WriteBody(KeptBodies::Body::Add, *builder, BodyState::OfThread());
    return std::string(builder->WrittenSince(start));
  };
  const std::string kept = body();
  builder->NewClear();
  const int32_t written = ExampleRecord::WrittenBodies();
  EXPECT_EQ(CommitPass({type, kAddAndModify, style, refusals}, set, *errors).WriteAll(*builder, false), 2);
  EXPECT_EQ(ExampleRecord::WrittenBodies(), written + 2);
  EXPECT_THAT(builder->GetXML(), HasSubstr(kept));
}

TEST_F(CommitPassTest, APassThatWritesNothingSendsNothingAndRaisesNoEarlierStatus) {
  members.RemoveAt(3);
  members.RemoveAt(1);
  const Ref<xmlBldr> builder = New<xmlBldr>();
  builder->NewClear();
  const size_t calls = processor->Calls().size();
  CommitPass pass = Pass();
  EXPECT_FALSE(pass.Send(nullptr, *builder, {}));
  EXPECT_EQ(processor->Calls().size(), calls);
  pass.RaiseFailures(nullptr);
  EXPECT_EQ(errors->Count(), 0);
}

}  // namespace

// ---- The same on the example list ----

namespace engine_test {
namespace {

TEST_F(ListCollectionCommit, OneRequestAddsTheNewAndModifiesTheDirtyMembers) {
  const std::string pendingKey = list->Item(Variant(1))->CollectionKey();
  processor->Answer(ResponseOf(ModAnswer("3", "Cask", "80-3") + AddAnswer("1", "Acme", "80-1")));
  EXPECT_EQ(list->Commit(), 0);

  EXPECT_EQ(LastRequest(),
            std::string(kHead) +
                "<ShipMethodAddRq requestID = \"1\"><ShipMethodAdd><Name>Acme</Name><IsActive>1</IsActive>"
                "</ShipMethodAdd></ShipMethodAddRq>"
                "<ShipMethodModRq requestID = \"3\"><ShipMethodMod><ListID>80-3</ListID><EditSequence>9"
                "</EditSequence><Name>Cask</Name><IsActive>1</IsActive><Phone>555-0100</Phone><Contact></Contact>"
                "<CreditLimit>0.00</CreditLimit><JobStatus>None</JobStatus></ShipMethodMod></ShipMethodModRq>" +
                kTail);
  EXPECT_THAT(Keys(), ElementsAre("Bolt", "Cask", "Acme"));
  EXPECT_FALSE(list->ItemExists(Variant(pendingKey)));
  const auto acme = list->Item(Variant("Acme"));
  EXPECT_EQ(acme->ObjectState(), foObjectStateClean);
  EXPECT_EQ(acme->ListID(), "80-1");
  EXPECT_EQ(list->Item(Variant("Cask"))->ObjectState(), foObjectStateClean);
  EXPECT_THAT(list->storedBatches, ElementsAre(ElementsAre("Cask", "Acme")));
}

TEST_F(ListCollectionCommit, RefusedMembersKeepTheirStateAndCarryTheProductsWords) {
  Session().errorMode = false;
  const std::string pendingKey = list->Item(Variant(1))->CollectionKey();
  // The attributes are read by name, whatever their order, and decoded.
  processor->Answer(ResponseOf(
      Answer("ShipMethodAddRs", "1", "3100", "The name &quot;Acme&quot; of the list element is already in use.") +
      "<ShipMethodModRs statusMessage=\"There was an error when modifying &quot;Cask&quot;.\" "
      "statusSeverity=\"Error\" statusCode=\"3170\" requestID=\"3\"/>\r\n"));
  EXPECT_EQ(list->Commit(), 2);

  const auto acme = list->Item(Variant(pendingKey));
  EXPECT_EQ(acme->ObjectState(), foObjectStateNew);
  ASSERT_EQ(acme->Errors()->Count(), 1);
  EXPECT_EQ(acme->Errors()->Item(Variant(1))->Number(), errors::NameExists.number);
  EXPECT_EQ(acme->Errors()->Item(Variant(1))->Field(), "Name");

  const auto cask = list->Item(Variant("Cask"));
  EXPECT_EQ(cask->ObjectState(), foObjectStateDirty);
  ASSERT_EQ(cask->Errors()->Count(), 1);
  EXPECT_EQ(cask->Errors()->Item(Variant(1))->Number(), errors::ProductRefused.number);
  EXPECT_EQ(cask->Errors()->Item(Variant(1))->Field(), "Fenwold response: ");
  EXPECT_EQ(cask->Errors()->Item(Variant(1))->Description(), "There was an error when modifying \"Cask\".");

  ASSERT_EQ(list->Errors()->Count(), 2);
  EXPECT_EQ(list->Errors()->Item(Variant(1))->Number(), errors::CommitFailed.number);
  EXPECT_EQ(list->Errors()->Item(Variant(1))->Field(), pendingKey);
  EXPECT_EQ(list->Errors()->Item(Variant(2))->Field(), "Cask");
  EXPECT_TRUE(list->storedBatches.empty());
}

// The members a refused commit wrote are unchanged: the commit sent again
// writes the same request, joining the kept body of the member read from a
// row and writing the new member's add from its values again (it keeps no
// body from a request), and one that the answer stored writes its modify
// anew.
TEST_F(ListCollectionCommit, ACommitSentAgainJoinsTheBodiesOfUnchangedMembers) {
  Session().errorMode = false;
  const std::string refusals =
      ResponseOf(Answer("ShipMethodAddRs", "1", "3100", "In use") + Answer("ShipMethodModRs", "3", "3170", "No"));
  processor->Answer(refusals);
  list->Commit();
  const std::string first = LastRequest();
  const int32_t written = example::ExampleRecord::WrittenBodies();
  processor->Answer(ResponseOf(ModAnswer("3", "Cask", "80-3") + AddAnswer("1", "Acme", "80-1")));
  EXPECT_EQ(list->Commit(), 0);
  EXPECT_EQ(LastRequest(), first);
  EXPECT_EQ(example::ExampleRecord::WrittenBodies(), written + 1);

  list->Item(Variant("Acme"))->SetProperty("Phone", "555-0199");
  processor->Answer(ResponseOf(ModAnswer("3", "Acme", "80-1")));
  EXPECT_EQ(list->Commit(), 0);
  EXPECT_THAT(LastRequest(), HasSubstr("<ListID>80-1</ListID><EditSequence>9</EditSequence><Name>Acme</Name>"));
  EXPECT_THAT(LastRequest(), HasSubstr("<Phone>555-0199</Phone>"));
}

// A commit keeps the bodies of the members read from a row that no answer
// stored, whether the answers stored the others or none: sent again, such a
// member joins its body, the same bytes under its requestID of now, and
// writes nothing. A new member keeps none and writes the same bytes again.
TEST_F(ListCollectionCommit, AMemberNoAnswerStoredJoinsItsBodyWhenSentAgain) {
  const auto bodyIn = [](const std::string& request, const std::string& element) {
    const size_t start = request.find("<" + element + ">");
    const size_t end = request.find("</" + element + ">");
    return start == std::string::npos || end == std::string::npos ? std::string() : request.substr(start, end - start);
  };
  const struct {
    const char* what;
    std::string firstAnswer;
    const char* left;     // the member no answer stored
    const char* element;  // the element of its body
    std::string secondAnswer;
    int32_t writtenAgain;  // bodies the second commit writes
  } cases[] = {
      {"the add stored, the modify refused",
       ResponseOf(AddAnswer("1", "Acme", "80-1") + Answer("ShipMethodModRs", "3", "3170", "No")), "Cask",
       "ShipMethodMod", ResponseOf(ModAnswer("2", "Cask", "80-3")), 0},
      {"the add refused, the modify stored",
       ResponseOf(Answer("ShipMethodAddRs", "1", "3100", "In use") + ModAnswer("3", "Cask", "80-3")), "Acme",
       "ShipMethodAdd", ResponseOf(AddAnswer("1", "Acme", "80-1")), 1},
  };
  for (const auto& c : cases) {
    // Each case commits the fixture's three members afresh.
    list = New<ExampleList>();
    ListCollectionCommit::SetUp();
    Session().errorMode = false;
    processor->Answer(c.firstAnswer);
    list->Commit();
    const std::string sent = bodyIn(LastRequest(), c.element);
    ASSERT_FALSE(sent.empty()) << c.what;
    const int32_t written = example::ExampleRecord::WrittenBodies();
    processor->Answer(c.secondAnswer);
    EXPECT_EQ(list->Commit(), 0) << c.what;
    EXPECT_EQ(bodyIn(LastRequest(), c.element), sent) << c.what;
    EXPECT_EQ(example::ExampleRecord::WrittenBodies(), written + c.writtenAgain) << c.what;
    EXPECT_EQ(list->Item(Variant(c.left))->ObjectState(), foObjectStateClean) << c.what;
  }
}

// Each commit's entries replace the last one's, in the member's Errors and
// the collection's alike: a member left unanswered, then refused, then stored.
TEST_F(ListCollectionCommit, EachCommitsEntriesReplaceTheLastOnes) {
  Session().errorMode = false;
  const std::string unanswered =
      errors::ResponseUnreadable.Describe("it holds no answer to this record's request");
  const struct {
    const char* what;
    std::string response;
    std::vector<std::string> caskEntries;  // number, field and description of each
  } commits[] = {
      {"unanswered", ResponseOf(Answer("ShipMethodAddRs", "99", "0", "Status OK")),
       {std::to_string(errors::ResponseUnreadable.number), "Fenwold response: ", unanswered}},
      {"unanswered again", ResponseOf(Answer("ShipMethodAddRs", "99", "0", "Status OK")),
       {std::to_string(errors::ResponseUnreadable.number), "Fenwold response: ", unanswered}},
      {"refused", ResponseOf(Answer("ShipMethodModRs", "3", "3170", "No")),
       {std::to_string(errors::ProductRefused.number), "Fenwold response: ", "No"}},
      {"stored", ResponseOf(ModAnswer("3", "Cask", "80-3")), {}},
  };
  for (const auto& c : commits) {
    processor->Answer(c.response);
    list->Commit();
    std::vector<std::string> caskEntries;
    automation::ForEach(*list->Item(Variant("Cask"))->Errors(), [&](const Variant& each) {
      const automation::Ref<pmError> entry = each.ToObject().As<pmError>();
      caskEntries.insert(caskEntries.end(),
                         {std::to_string(entry->Number()), entry->Field(), entry->Description()});
    });
    EXPECT_EQ(caskEntries, c.caskEntries) << c.what;
    std::vector<std::string> failed;
    automation::ForEach(*list->Errors(), [&](const Variant& each) {
      failed.push_back(each.ToObject().As<pmError>()->Field());
    });
    EXPECT_EQ(std::count(failed.begin(), failed.end(), "Cask"), c.caskEntries.empty() ? 0 : 1) << c.what;
  }
}

// The members a commit left unanswered hold one collection of the entries
// it gave them until a client asks one for its Errors, which is then its
// own: a member validated alone leaves the others theirs, an entry added to
// one reaches no other, and an Errors a client held from before the commit
// is the one its member's entry goes into.
TEST_F(ListCollectionCommit, MembersLeftUnansweredShareTheirEntriesUntilEachIsAskedForItsOwn) {
  Session().errorMode = false;
  const Ref<ExampleRecord> acme = list->Item(Variant(1));
  const Ref<ExampleRecord> cask = list->Item(Variant("Cask"));
  const Ref<ExampleRecord> dart = list->Add("Dart");
  const Ref<ExampleRecord> eden = list->Add("Eden");
  const Ref<pmErrors> heldBefore = cask->Errors();
  const auto entries = [](const pmErrors& errors) {
    std::vector<std::string> entries;
    for (int32_t at = 1; at <= errors.Count(); ++at) {
      const Ref<pmError> entry = errors.Item(Variant(at));
      entries.insert(entries.end(), {std::to_string(entry->Number()), entry->Field(), entry->Description()});
    }
    return entries;
  };
  const std::vector<std::string> unanswered{
      std::to_string(errors::ResponseUnreadable.number), "Fenwold response: ",
      errors::ResponseUnreadable.Describe("it holds no answer to this record's request")};
  processor->Answer(ResponseOf(Answer("ShipMethodAddRs", "99", "0", "Status OK")));
  EXPECT_EQ(list->Commit(), 4);
  ASSERT_NE(acme->ErrorsIfMade(), nullptr);
  EXPECT_EQ(acme->ErrorsIfMade(), dart->ErrorsIfMade());
  EXPECT_EQ(acme->ErrorsIfMade(), eden->ErrorsIfMade());
  EXPECT_EQ(cask->Errors(), heldBefore);
  EXPECT_EQ(entries(*heldBefore), unanswered);

  processor->Answer(ResponseOf(AddAnswer("4", "Dart", "80-4")));
  EXPECT_EQ(list->Commit(Ref<automation::Object>(dart)), 0);
  EXPECT_EQ(dart->Errors()->Count(), 0);
  ASSERT_NE(eden->ErrorsIfMade(), nullptr);
  EXPECT_EQ(eden->ErrorsIfMade()->Count(), 1);

  const Ref<pmErrors> own = acme->Errors();
  EXPECT_EQ(acme->Errors(), own);
  own->Add(errors::MemoTooLong, "Memo");
  EXPECT_EQ(own->Count(), 2);
  EXPECT_EQ(entries(*eden->Errors()), unanswered);
  EXPECT_NE(own->Item(Variant(1)), eden->Errors()->Item(Variant(1)));
  EXPECT_EQ(entries(*heldBefore), unanswered);
}

TEST_F(ListCollectionCommit, WithErrorModeOnAFailedCommitRaises) {
  processor->Answer(ResponseOf(Answer("ShipMethodAddRs", "1", "3100", "In use") + ModAnswer("3", "Cask", "80-3")));
  try {
    list->Commit();
    FAIL() << "the commit did not raise";
  } catch (const ComError& e) {
    EXPECT_EQ(e.Number(), errors::CommitErrors.number);
    EXPECT_EQ(e.Source(), "ExampleRecord");
  }
  EXPECT_EQ(list->Item(Variant("Cask"))->ObjectState(), foObjectStateClean);
}

// A member whose request was written but whose answer was not read was not
// stored: each one is an entry, with the request's status when it has one.
TEST_F(ListCollectionCommit, MembersWithoutARecordedAnswerAreErrorsNotASuccess) {
  Session().errorMode = false;
  const std::string whole = ResponseOf(AddAnswer("1", "Acme", "80-1") + ModAnswer("3", "Cask", "80-3"));
  const struct {
    const char* what;
    std::string response;
    int32_t number;
  } cases[] = {
      {"answered for no request", ResponseOf(Answer("ShipMethodAddRs", "99", "3180", "Not processed")), 3180},
      {"truncated", whole.substr(0, whole.size() / 2), errors::ResponseUnreadable.number},
      {"no message set", "<?xml version=\"1.0\" ?><FWXML></FWXML>", errors::ResponseUnreadable.number},
  };
  const std::string pendingKey = list->Item(Variant(1))->CollectionKey();
  for (const auto& c : cases) {
    processor->Answer(c.response);
    EXPECT_EQ(list->Commit(), 2) << c.what;
    EXPECT_THAT(Keys(), ElementsAre(pendingKey, "Bolt", "Cask")) << c.what;
    ASSERT_EQ(list->Errors()->Count(), 2) << c.what;
    EXPECT_EQ(list->Errors()->Item(Variant(1))->Number(), errors::CommitFailed.number) << c.what;
    EXPECT_EQ(list->Errors()->Item(Variant(1))->Field(), pendingKey) << c.what;
    EXPECT_EQ(list->Errors()->Item(Variant(2))->Field(), "Cask") << c.what;
    for (const char* key : {pendingKey.c_str(), "Cask"}) {
      const auto member = list->Item(Variant(key));
      EXPECT_NE(member->ObjectState(), foObjectStateClean) << c.what;
      ASSERT_EQ(member->Errors()->Count(), 1) << c.what;
      EXPECT_EQ(member->Errors()->Item(Variant(1))->Number(), c.number) << c.what;
    }
  }
  EXPECT_TRUE(list->storedBatches.empty());

  Session().errorMode = true;
  processor->Answer(cases[1].response);
  EXPECT_EQ(ErrorNumberOf([&] { list->Commit(); }), errors::CommitErrors.number);
}

// A Ret element that its member cannot read costs that member alone: the
// members answered after it are stored and re-keyed, so that the next commit
// does not add them again.
TEST_F(ListCollectionCommit, AnAnswerThatCannotBeReadCostsOnlyItsMember) {
  Session().errorMode = false;
  list->Add("Dart");
  const std::string acmeKey = list->Item(Variant(1))->CollectionKey();
  const std::string unreadable =
      "<ShipMethodRet><ListID>80-1</ListID><JobStatus>NoSuchStatus</JobStatus></ShipMethodRet>";
  processor->Answer(ResponseOf(Answer("ShipMethodAddRs", "1", "0", "Status OK", unreadable) +
                               ModAnswer("3", "Cask", "80-3") + AddAnswer("4", "Dart", "80-4")));
  EXPECT_EQ(list->Commit(), 1);

  EXPECT_THAT(Keys(), ElementsAre(acmeKey, "Bolt", "Cask", "Dart"));
  EXPECT_EQ(list->Item(Variant("Dart"))->ListID(), "80-4");
  EXPECT_EQ(list->Item(Variant("Dart"))->ObjectState(), foObjectStateClean);
  EXPECT_EQ(list->Item(Variant("Cask"))->ObjectState(), foObjectStateClean);
  EXPECT_THAT(list->storedBatches, ElementsAre(ElementsAre("Cask", "Dart")));

  const auto acme = list->Item(Variant(acmeKey));
  EXPECT_EQ(acme->ObjectState(), foObjectStateNew);
  ASSERT_EQ(acme->Errors()->Count(), 1);
  EXPECT_EQ(acme->Errors()->Item(Variant(1))->Number(), errors::ResponseUnreadable.number);
  ASSERT_EQ(list->Errors()->Count(), 1);
  EXPECT_EQ(list->Errors()->Item(Variant(1))->Number(), errors::CommitFailed.number);
  EXPECT_EQ(list->Errors()->Item(Variant(1))->Field(), acmeKey);
}

TEST_F(ListCollectionCommit, ASuccessWithoutItsRecordLeavesTheMemberAsItWas) {
  const std::string pendingKey = list->Item(Variant(1))->CollectionKey();
  processor->Answer(ResponseOf(Answer("ShipMethodAddRs", "1", "0", "Status OK") + ModAnswer("3", "Cask", "80-3")));
  EXPECT_EQ(list->Commit(), 0);
  EXPECT_EQ(list->Item(Variant(pendingKey))->ObjectState(), foObjectStateNew);
  EXPECT_THAT(list->storedBatches, ElementsAre(ElementsAre("Cask")));
}

// A warning that comes with the record stored: the member reads it and keeps
// the warning among its own errors; the commit did not fail. Without the
// record, or at the severity of an error, the answer is a refusal.
TEST_F(ListCollectionCommit, AWarningWithTheStoredRecordStoresTheMember) {
  Session().errorMode = true;
  struct Case {
    const char* severity;
    bool withRecord;
    bool stored;
  };
  for (const Case c : {Case{"Warn", true, true}, Case{"Info", true, true}, Case{"Error", true, false},
                       Case{"Warn", false, false}}) {
    SCOPED_TRACE(std::string(c.severity) + (c.withRecord ? " with the record" : " without it"));
    const auto fresh = New<ExampleList>();
    fresh->SetIsMaster(true);
    fresh->Add("Acme");
    processor->Answer(ResponseOf({.message = "ShipMethodAddRs",
                                  .ret = c.withRecord ? Ret("Acme", "80-1") : "",
                                  .code = "530",
                                  .severity = c.severity,
                                  .status = "Truncated &quot;Acme&quot;."}));
    const auto acme = fresh->Item(Variant(1));
    if (c.stored) {
      EXPECT_EQ(fresh->Commit(), 0);
      EXPECT_EQ(acme->ObjectState(), foObjectStateClean);
      EXPECT_EQ(acme->ListID(), "80-1");
      EXPECT_EQ(fresh->Errors()->Count(), 0);
    } else {
      EXPECT_EQ(ErrorNumberOf([&] { fresh->Commit(); }), errors::CommitErrors.number);
      EXPECT_EQ(acme->ObjectState(), foObjectStateNew);
      EXPECT_EQ(fresh->Errors()->Count(), 1);
    }
    ASSERT_EQ(acme->Errors()->Count(), 1);
    EXPECT_EQ(acme->Errors()->Item(Variant(1))->Number(), errors::ProductRefused.number);
    EXPECT_EQ(acme->Errors()->Item(Variant(1))->Description(), "Truncated \"Acme\".");
  }
}

TEST_F(ListCollectionCommit, APolicyShortensTheProductsMessageAndNamesItsField) {
  Session().errorMode = false;
  ListPolicy vendors = example::ExamplePolicy();
  vendors.refusals.field = errors::ProductField;
  vendors.refusals.cutAfter = "Fenwold error message: ";
  vendors.commit.builder = CommitStyle::Builder::Own;
  const auto other = New<ExampleList>(vendors);
  other->SetIsMaster(true);
  other->Add("Acme");
  processor->Answer(ResponseOf(
      Answer("ShipMethodAddRs", "1", "3000", "Error 17. Fenwold error message: The file is read-only.")));
  EXPECT_EQ(other->Commit(), 1);
  const auto error = other->Item(Variant(1))->Errors()->Item(Variant(1));
  EXPECT_EQ(error->Field(), "Fenwold: ");
  EXPECT_EQ(error->Description(), "The file is read-only.");
}

TEST_F(ListCollectionCommit, OneMemberIsCommittedOnlyWhenValidAndHeld) {
  Session().errorMode = false;
  const size_t calls = processor->Calls().size();
  const auto stranger = New<ExampleRecord>();
  stranger->SetName("Stranger");
  EXPECT_EQ(list->Commit(Ref<automation::Object>(stranger)), 1);
  EXPECT_EQ(list->Errors()->Item(Variant(1))->Number(), errors::NotAMember.number);
  EXPECT_EQ(list->Errors()->Item(Variant(1))->Field(), "ExampleRecord");

  const auto nameless = list->Add("");
  EXPECT_EQ(list->Commit(Ref<automation::Object>(nameless)), 1);
  EXPECT_EQ(list->Errors()->Item(Variant(1))->Number(), errors::ValidateFailed.number);
  EXPECT_EQ(list->Errors()->Item(Variant(1))->Field(), nameless->CollectionKey());
  EXPECT_EQ(processor->Calls().size(), calls);

  processor->Answer(ResponseOf(ModAnswer("3", "Cask", "80-3")));
  EXPECT_EQ(list->Commit(Ref<automation::Object>(list->Item(Variant(3)))), 0);
  EXPECT_THAT(LastRequest(), testing::HasSubstr("<ShipMethodModRq requestID = \"3\">"));
  EXPECT_THAT(LastRequest(), testing::Not(testing::HasSubstr("ShipMethodAddRq")));
}

// A member that fails validation is neither written nor entered as
// unanswered, at every commit; one changed after it passed is checked again,
// and one mended after it failed is written.
TEST_F(ListCollectionCommit, AMemberThatFailsValidationIsNeitherWrittenNorEnteredAsUnanswered) {
  Session().errorMode = false;
  const std::string pendingKey = list->Item(Variant(1))->CollectionKey();
  const auto nameless = list->Add("");
  const std::string namelessKey = nameless->CollectionKey();
  const auto numbers = [](pmErrors& errors) {
    std::vector<int32_t> numbers;
    for (int32_t at = 1; at <= errors.Count(); ++at) numbers.push_back(errors.Item(Variant(at))->Number());
    return numbers;
  };
  const std::string unanswered = ResponseOf(Answer("ShipMethodAddRs", "99", "0", "Status OK"));
  for (int commit = 0; commit < 2; ++commit) {
    processor->Answer(unanswered);
    EXPECT_EQ(list->Commit(), 3) << commit;
    EXPECT_THAT(LastRequest(), HasSubstr("<ShipMethodAddRq requestID = \"1\">")) << commit;
    EXPECT_THAT(LastRequest(), HasSubstr("<ShipMethodModRq requestID = \"3\">")) << commit;
    EXPECT_THAT(LastRequest(), testing::Not(HasSubstr("requestID = \"4\""))) << commit;
    EXPECT_THAT(numbers(*list->Errors()),
                ElementsAre(errors::ValidateFailed.number, errors::CommitFailed.number, errors::CommitFailed.number))
        << commit;
    EXPECT_EQ(list->Errors()->Item(Variant(1))->Field(), namelessKey) << commit;
    EXPECT_EQ(list->Errors()->Item(Variant(2))->Field(), pendingKey) << commit;
    EXPECT_EQ(list->Errors()->Item(Variant(3))->Field(), "Cask") << commit;
    EXPECT_THAT(numbers(*nameless->Errors()), ElementsAre(errors::NameCannotBeNull.number)) << commit;
    EXPECT_THAT(numbers(*list->Item(Variant(1))->Errors()), ElementsAre(errors::ResponseUnreadable.number))
        << commit;
  }

  list->Item(Variant(1))->SetName(std::string(32, 'a'));
  nameless->SetName("Dune");
  processor->Answer(unanswered);
  EXPECT_EQ(list->Commit(), 3);
  EXPECT_THAT(LastRequest(), testing::Not(HasSubstr("requestID = \"1\"")));
  EXPECT_THAT(LastRequest(), HasSubstr("<ShipMethodAddRq requestID = \"4\"><ShipMethodAdd><Name>Dune</Name>"));
  EXPECT_THAT(numbers(*list->Errors()),
              ElementsAre(errors::ValidateFailed.number, errors::CommitFailed.number, errors::CommitFailed.number));
  EXPECT_EQ(list->Errors()->Item(Variant(1))->Field(), pendingKey);
  EXPECT_EQ(list->Errors()->Item(Variant(3))->Field(), namelessKey);
  EXPECT_THAT(numbers(*list->Item(Variant(1))->Errors()), ElementsAre(errors::NameTooLong.number));
  EXPECT_THAT(numbers(*nameless->Errors()), ElementsAre(errors::ResponseUnreadable.number));
}

TEST_F(ListCollectionCommit, NothingToSendSendsNothing) {
  const auto clean = New<ExampleList>();
  clean->SetIsMaster(true);
  const size_t calls = processor->Calls().size();
  EXPECT_EQ(Ref<pmList>(clean)->Commit(), 0);
  EXPECT_EQ(processor->Calls().size(), calls);
  EXPECT_TRUE(clean->storedBatches.empty());
  EXPECT_EQ(ErrorNumberOf([&] { New<ExampleList>()->Commit(); }), errors::MasterOnly.number);
}

TEST_F(ListCollectionCommit, AMemberInAStateThatIsNoneOfTheThreeStopsTheCommit) {
  list->Item(Variant(2))->SetObjectState(static_cast<foEnumObjectState>(7));
  try {
    list->Commit();
    FAIL() << "the commit went on";
  } catch (const ComError& e) {
    EXPECT_EQ(e.Number(), errors::UnknownObjectState.number);
    EXPECT_EQ(e.Source(), "Pellamor: ExampleRecord");
    EXPECT_EQ(e.Description(), "Unknown Object State");
  }
}

// The policy of the lists that the library only adds to: their status
// queries and lookups are the builder's single queries (requestID "1", no
// MaxReturned), and a Dirty member stops the commit before anything is sent.
TEST_F(ListCollectionCommit, AListThatIsNeverModifiedAsksWithSingleQueriesAndRefusesADirtyMember) {
  ListPolicy addOnly = example::ExamplePolicy();
  addOnly.queries.dialect = Queries::Dialect::Whole;
  addOnly.writes = {.mode = Writes::Mode::AddOnly, .modifyRefused = &errors::ModifyNotAllowed};
  const auto other = New<ExampleList>(addOnly);
  other->SetIsMaster(true);
  processor->Answer(QueryAnswer(Ret("Cask", "80-3")));
  other->QueryByStatus(fwStatusAny, 5, "");
  EXPECT_EQ(LastRequest(), std::string(kHead) +
                               "<ShipMethodQueryRq requestID = \"1\"><ActiveStatus>All</ActiveStatus>"
                               "</ShipMethodQueryRq>" + kTail);
  processor->Answer(QueryAnswer(Ret("Zed", "80-26")));
  other->GetByListID("80-26");
  EXPECT_EQ(LastRequest(), std::string(kHead) +
                               "<ShipMethodQueryRq requestID = \"1\"><ListID>80-26</ListID></ShipMethodQueryRq>" +
                               kTail);

  other->Item(Variant("Cask"))->SetProperty("Phone", "555-0100");
  const size_t calls = processor->Calls().size();
  const auto refusal = [&]() -> ComError {
    try {
      other->Commit();
    } catch (const ComError& e) {
      return e;
    }
    return ComError(0, "", "the commit went on");
  }();
  EXPECT_EQ(refusal.Number(), errors::ModifyNotAllowed.number);
  EXPECT_EQ(refusal.Source() + " / " + refusal.Description(), "Pellamor: ExampleRecord / Modify not allowed");
  EXPECT_EQ(processor->Calls().size(), calls);
}

// A commit in the collection's own builder that has nothing to send leaves
// that builder's last status, an earlier query's, where it was.
TEST_F(ListCollectionCommit, ACommitThatSendsNothingRaisesNoEarlierStatus) {
  ListPolicy own = example::ExamplePolicy();
  own.commit.builder = CommitStyle::Builder::Own;
  const auto clean = New<ExampleList>(own);
  clean->SetIsMaster(true);
  processor->Answer(QueryAnswer("", "3100", "Earlier refusal"));
  clean->GetByFullName("Zed");
  ASSERT_EQ(clean->Errors()->Count(), 1);
  EXPECT_EQ(clean->Commit(), 0);
  EXPECT_EQ(clean->Errors()->Count(), 0);
}

TEST_F(ListCollectionCommit, TheInterfacesOwnPassesWriteWhatACommitWrites) {
  const Ref<pmList> asList = list;
  auto builder = New<xmlBldr>();
  EXPECT_TRUE(asList->AddRequests(builder, false));
  EXPECT_EQ(builder->GetXML(),
            "<ShipMethodAddRq requestID = \"1\"><ShipMethodAdd><Name>Acme</Name><IsActive>1</IsActive>"
            "</ShipMethodAdd></ShipMethodAddRq>"
            "<ShipMethodModRq requestID = \"3\"><ShipMethodMod><ListID>80-3</ListID><EditSequence>9"
            "</EditSequence><Name>Cask</Name><IsActive>1</IsActive><Phone>555-0100</Phone><Contact></Contact>"
            "<CreditLimit>0.00</CreditLimit><JobStatus>None</JobStatus></ShipMethodMod></ShipMethodModRq>");

  builder->Clear();
  EXPECT_FALSE(asList->AddRequest(list->Item(Variant(2)), builder, false, 2));
  EXPECT_FALSE(asList->AddRequest(list->Item(Variant(2)), builder, true, 2));
  EXPECT_THAT(builder->GetXML(), StartsWith("<ShipMethodQueryRs requestID = \"2\"><ShipMethodRet><ListID>80-2"));
}

}  // namespace
}  // namespace engine_test
}  // namespace pellamor
