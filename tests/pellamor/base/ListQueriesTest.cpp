// The list queries alone: when the custom-field tag is asked for, and what a
// list query does with the members, Errors and the collection's hooks.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "pellamor/base/ListQueries.h"
#include "pellamor/base/RecordValues.h"
#include "pellamor/core/LibraryErrors.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/core/xmlBldr.h"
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

// The roads a test builds work on the fixture's own members, Errors, builder and load counter, so
// what one query leaves is what the next one finds. Several tests depend on this, and those that
// compare two roads reset the state in between.
class ListQueriesTest : public test_support::SessionTest {
protected:
  void SetUp() override { SetVersion("3.0", "3"); }

  // The keys given here steer the query alone, since the member set was built with kKeys. The stem
  // is a function and not a text, so a test can make it throw at the moment the query asks for it.
  ListQueries Road(CustomFields customFields, bool asked, const Refusals& refusals = kRefusals,
                   const Keys& keys = kKeys, std::function<std::string()> stem = [] { return "ShipMethod"; }) {
    return ListQueries({type, queries, customFields, refusals, keys},
                       {members, *errors, *builder, std::move(stem), [] { return "ShipMethods"; }, asked,
                        [](const xmldom::Node& ret) { return Read(ret); }, [this] { ++loads; }});
  }
  // The same road for a list whose records read rows: its answers are read as rows.
  ListQueries RowRoad(const Refusals& refusals) {
    // Beyond what Road passes, this one hands over a reader for a single row, a maker that turns a
    // loaded row into a record, and a check of the row. Custom fields are off, to match the DOM
    // road it is compared with.
    return ListQueries({type, queries, CustomFields::None, refusals, kKeys},
                       {members, *errors, *builder, [] { return "ShipMethod"; }, [] { return "ShipMethods"; }, false,
                        [](const xmldom::Node& ret) { return Read(ret); }, [this] { ++loads; },
                        [](const RowRef& ret) { return Read(ret); },
                        {[](const MemberSet::LoadedRow& row) { return Read(row.row); },
                         [](const RowNode& row) { return New<ExampleRecord>()->CheckRow(row); }}});
  }
  // The same template reads a DOM node and a row, so a difference between the two roads cannot
  // come from the test's own reading.
  template <class Element> static Ref<Record> Read(const Element& ret) {
    auto record = New<ExampleRecord>();
    record->ParseRet(ret);
    return Ref<Record>(record);
  }

  // What a list query left: the count it gave, the members' names and the
  // errors' numbers and texts, the loads.
  std::string Outcome(int32_t count) const {
    // Puts everything a query can change into one text, so two roads are compared with a single
    // check. Two loaded records without an error and with one load read "2 [Barrel Cask & Co ] []
    // 1"; the space after the last name belongs to the format.
    std::string outcome = std::to_string(count) + " [";
    for (const std::string& name : Names()) outcome += name + " ";
    outcome += "] [";
    for (int32_t at = 1; at <= errors->Count(); ++at)
      outcome += std::to_string(errors->Item(Variant(at))->Number()) + " " +
                 errors->Item(Variant(at))->Description() + "; ";
    return outcome + "] " + std::to_string(loads);
  }

  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const Ref<Record>& member : members) names.push_back(member->Name());
    return names;
  }

  std::string LastRequest() const { return processor->Calls().back().request; }

  static constexpr Queries queries{};
  static constexpr Refusals kRefusals{};
  static constexpr Keys kKeys{};
  // Stands before members, which takes its name from it: fields are initialised in the order they
  // are declared.
  const RecordType& type = example::ExamplePolicy().type;
  MemberSet members{type.name, kKeys};
  Ref<pmErrors> errors = New<pmErrors>();
  Ref<xmlBldr> builder = New<xmlBldr>();
  Ref<test_support::ScriptedProcessor> processor = test_support::ScriptedProcessor::InstallInSession();
  // Counts the calls of the loaded hook, which comes once for a load and not once for a record.
  int loads = 0;
};

// The tag is written when the collection asks, the query allows it and the
// CustomFields value does not rule it out.
TEST_F(ListQueriesTest, TheCustomFieldTagFollowsTheSettingTheQueryAndThePolicy) {
  // The first three rows show that both the collection and the query have to ask for the tag.
  // NotOnDateSpan acts like SavedAndQueried here because this query has no date span, and None
  // wins over both flags.
  const struct {
    CustomFields customFields;
    bool asked;
    bool withCustomFields;
    bool written;
  } cases[] = {
      {CustomFields::SavedAndQueried, true, true, true},
      {CustomFields::SavedAndQueried, false, true, false},
      {CustomFields::SavedAndQueried, true, false, false},
      {CustomFields::NotOnDateSpan, true, true, true},
      {CustomFields::None, true, true, false},
  };
  for (const auto& c : cases) {
    // Each row sends a request of its own, so each needs its own scripted answer.
    processor->Answer(engine_test::QueryAnswer(""));
    Road(c.customFields, c.asked).Send({}, false, c.withCustomFields);
    EXPECT_EQ(LastRequest().find("<OwnerID>0</OwnerID>") != std::string::npos, c.written)
        << static_cast<int>(c.customFields) << c.asked << c.withCustomFields;
    EXPECT_THAT(LastRequest(), HasSubstr("<ShipMethodQueryRq>"));
  }
}

TEST_F(ListQueriesTest, AListQueryLoadsPlacesAndTellsTheCollectionOrEntersTheRefusal) {
  // The hook gets the position counted from 1 and appends it to the name, which makes its call
  // visible in the result: Acme at position 1 becomes Acme1.
  static constexpr Keys placed{.mode = Keys::Mode::Position, .place = [](Record& record, int32_t position) {
    record.SetName(record.Name() + std::to_string(position));
  }};
  processor->Answer(engine_test::QueryAnswer(engine_test::Ret("Acme", "80-1") + engine_test::Ret("Bolt", "80-2")));
  EXPECT_EQ(Road(CustomFields::None, false, kRefusals, placed).List({}, "", ListQueries::Load::ReplaceOnSuccess), 2);
  EXPECT_THAT(Names(), ElementsAre("Acme1", "Bolt2"));
  EXPECT_EQ(loads, 1);

  processor->Answer(engine_test::QueryAnswer("", "3000", "Refused"));
  // The members are still the two from the query before, because ReplaceOnSuccess leaves them
  // alone when the answer is a refusal. The result is therefore 2 and not 0, and the loaded hook
  // is not called again.
  EXPECT_EQ(Road(CustomFields::None, false).List({}, "", ListQueries::Load::ReplaceOnSuccess), 2);
  ASSERT_EQ(errors->Count(), 1);
  EXPECT_EQ(errors->Item(Variant(1))->Number(), 3000);
  EXPECT_EQ(errors->Item(Variant(1))->Description(), "Refused");
  EXPECT_EQ(loads, 1);

  // A partial answer loads what it holds and then enters its own error.
  static constexpr Refusals partial{.partial = &errors::OnlySomeNamesReturned};
  // The answer carries the very number that the partial refusal names, which is what sets it apart
  // from the refusal with 3000 above. Errors holds one entry afterwards and not two, so the query
  // emptied it before entering its own.
  processor->Answer(engine_test::QueryAnswer(engine_test::Ret("Cask", "80-3"),
                                             std::to_string(errors::OnlySomeNamesReturned.number), "Some"));
  EXPECT_EQ(Road(CustomFields::None, false, partial).List({}, "", ListQueries::Load::ClearFirst), 1);
  EXPECT_THAT(Names(), ElementsAre("Cask"));
  ASSERT_EQ(errors->Count(), 1);
  EXPECT_EQ(errors->Item(Variant(1))->Number(), errors::OnlySomeNamesReturned.number);

  // A stem refused for the query being written raises after the query
  // emptied what it empties, and nothing is sent.
  const size_t calls = processor->Calls().size();
  // Throws when the query asks for the stem. Both Cask and the error from the query before are
  // gone afterwards, which shows that the emptying comes first, while the unchanged call count
  // shows that the request was not sent.
  const auto refusedStem = []() -> std::string { throw automation::RuntimeError(automation::errors::TypeMismatch); };
  EXPECT_ANY_THROW(Road(CustomFields::None, false, kRefusals, kKeys, refusedStem).ByStatus(fwStatusAny, 0, ""));
  EXPECT_EQ(members.Count(), 0);
  EXPECT_EQ(errors->Count(), 0);
  EXPECT_EQ(processor->Calls().size(), calls);
}

// A list whose records read rows reads its answers as rows, with the same
// outcome as the DOM's for every kind of answer: records, none, a refusal, a
// partial answer, a text that is not well-formed, no answer at all, an
// answer without a status.
TEST_F(ListQueriesTest, AnAnswerReadAsRowsLoadsAndRefusesAsTheDomDoes) {
  static constexpr Refusals partial{.partial = &errors::OnlySomeNamesReturned};
  const std::string some = std::to_string(errors::OnlySomeNamesReturned.number);
  // The escaped texts make both readers resolve entities. The order matters for the first entry,
  // whose outcome is also checked against a fixed text below.
  const std::string answers[] = {
      engine_test::QueryAnswer(engine_test::Ret("Barrel", "80-1") + engine_test::Ret("Cask &amp; Co", "80-2")),
      engine_test::QueryAnswer(""),
      engine_test::QueryAnswer("", "3000", "Refused &lt;here&gt;"),
      engine_test::QueryAnswer(engine_test::Ret("Cask", "80-3"), some, "Some"),
      engine_test::QueryAnswer("", some, "Some"),
      "<FWXML><FWXMLMsgsRs><ShipMethodQueryRs>",
      "<FWXML><FWXMLMsgsRs/></FWXML>",
      "<FWXML><FWXMLMsgsRs><ShipMethodQueryRs>" + engine_test::Ret("Vat", "80-4") +
          "</ShipMethodQueryRs></FWXMLMsgsRs></FWXML>",
  };
  for (const std::string& answer : answers) {
    for (const ListQueries::Load load : {ListQueries::Load::ClearFirst, ListQueries::Load::ReplaceOnSuccess}) {
      // Indexed by the flag itself: 0 holds the DOM road's outcome and 1 the row road's.
      std::string outcomes[2];
      for (const bool rows : {false, true}) {
        // Both roads start from the same single member, Held, so the outcome shows whether a
        // failed query kept or dropped what was there. Errors needs no reset here because List
        // empties it itself.
        members.Clear();
        members.AddUnderOwnKey(Read(engine_test::ElementOf(engine_test::Ret("Held", "80-9"))));
        loads = 0;
        processor->Answer(answer);
        ListQueries road = rows ? RowRoad(partial) : Road(CustomFields::None, false, partial);
        outcomes[rows] = Outcome(road.List({}, "", load));
      }
      EXPECT_EQ(outcomes[1], outcomes[0]) << answer;
      // Two roads that fail in the same way would still agree, so one outcome is pinned to a known
      // text. Comparing addresses picks the first answer, which works because the loop variable is
      // a reference into the array.
      if (&answer == &answers[0]) {
        EXPECT_EQ(outcomes[1], "2 [Barrel Cask & Co ] [] 1");
      }
    }
    // One record: the first of the answer, added to the members.
    std::string found[2];
    for (const bool rows : {false, true}) {
      members.Clear();
      errors->Clear();  // One leaves Errors to its caller
      loads = 0;
      processor->Answer(answer);
      ListQueries road = rows ? RowRoad(partial) : Road(CustomFields::None, false, partial);
      const Ref<Record> record = road.One({}, "", false);
      // One gives a record and not a count, so the count comes from the members. A lookup without
      // a record is written as "(none)" and still compared for what it did to members, Errors and
      // loads.
      found[rows] = (record ? record->Name() : "(none)") + " " + Outcome(members.Count());
    }
    EXPECT_EQ(found[1], found[0]) << answer;
  }
  EXPECT_THAT(LastRequest(), HasSubstr("<ShipMethodQueryRq"));
}

// The shared filters end with what a list writes after them (the name lists'
// balance filter); Each asks for every value in one request, and for none
// sends nothing.
TEST_F(ListQueriesTest, TheFiltersEndWithTheListsOwnElementsAndEachAsksForEveryValue) {
  // Stands in for a list's own filter. Where its element lands in the request shows that it is
  // written after the shared ones.
  const ListQueries::Elements more = [](xmlBldr& builder) { builder.CreateElement("More", "1"); };
  ListQueries road = Road(CustomFields::None, false);
  // The limit of 3 is written ahead of the filter, and an empty limit writes no MaxReturned at
  // all. For the date span just the end of the request is compared, which leaves the dates' own
  // text out of the test.
  const struct {
    std::function<void()> query;
    const char* written;
  } cases[] = {
      {[&] { road.ByNameRange("A", "B", 3, "", more); },
       "<ShipMethodQueryRq><MaxReturned>3</MaxReturned><NameRangeFilter><FromName>A</FromName><ToName>B</ToName>"
       "</NameRangeFilter><More>1</More></ShipMethodQueryRq>"},
      {[&] { road.ByNameMatch("Ac", fwMatchContains, {}, "", more); },
       "<ShipMethodQueryRq><NameFilter><MatchCriterion>Contains</MatchCriterion><Name>Ac</Name></NameFilter>"
       "<More>1</More></ShipMethodQueryRq>"},
      {[&] { road.ByDateSpan(automation::Date(), automation::Date(), {}, "", more); },
       "</ToModifiedDate><More>1</More></ShipMethodQueryRq>"},
  };
  for (const auto& c : cases) {
    processor->Answer(engine_test::QueryAnswer(""));
    c.query();
    EXPECT_THAT(LastRequest(), HasSubstr(c.written));
  }

  // An array from 1 to 0 has no elements. No answer is scripted for this call, as none should be
  // asked for.
  const size_t calls = processor->Calls().size();
  road.Each("FullName", automation::BoundedArray<std::string>(1, 0), "");
  EXPECT_EQ(processor->Calls().size(), calls);

  // The bounds are the first and last index, both included, so this array holds two names. Both
  // have to appear in a single request, in the array's order.
  automation::BoundedArray<std::string> names(1, 2);
  names(1) = "Acme";
  names(2) = "Bolt";
  processor->Answer(engine_test::QueryAnswer(engine_test::Ret("Acme", "80-1") + engine_test::Ret("Bolt", "80-2")));
  road.Each("FullName", names, "");
  EXPECT_THAT(LastRequest(),
              HasSubstr("<ShipMethodQueryRq><FullName>Acme</FullName><FullName>Bolt</FullName></ShipMethodQueryRq>"));
  EXPECT_THAT(Names(), ElementsAre("Acme", "Bolt"));
}

}  // namespace

// ---- The same on the example list ----

namespace engine_test {
namespace {

TEST_F(ListCollectionEngine, TheStatusQueries) {
  processor->Answer(QueryAnswer(""));
  // This setting is what adds the OwnerID element, after the limit and the status. The second list
  // below does not set it, and its request ends with the status.
  list->SetIncludeDataExtensions(true);
  list->QueryByStatus(fwStatusAny, 5, "");
  EXPECT_EQ(LastRequest(), std::string(kHead) +
                               "<ShipMethodQueryRq><MaxReturned>5</MaxReturned><ActiveStatus>All</ActiveStatus>"
                               "<OwnerID>0</OwnerID></ShipMethodQueryRq>" + kTail);

  // A copy of the example policy, so the changed dialect stays within this list.
  ListPolicy numbered = example::ExamplePolicy();
  numbered.queries.dialect = Queries::Dialect::PagedWithRequestID;
  const auto other = New<ExampleList>(numbered);
  processor->Answer(QueryAnswer(""));
  // Without a limit no MaxReturned is written, even though this dialect can page.
  Ref<pmList>(other)->GetActive();
  EXPECT_EQ(LastRequest(), std::string(kHead) +
                               "<ShipMethodQueryRq requestID = \"1\"><ActiveStatus>ActiveOnly</ActiveStatus>"
                               "</ShipMethodQueryRq>" + kTail);
}

// Each query dialect, as the requests of a status query and a lookup show it.
TEST_F(ListCollectionEngine, EachQueryDialectWritesItsRequestIDsAndRowLimit) {
  using Dialect = Queries::Dialect;
  struct Case {
    Dialect dialect;
    const char* statusQuery;
    const char* lookup;
  };
  // In the two Whole dialects ActiveStatus follows directly on the opening tag, which shows that
  // the limit of 5 was dropped. WholePlainLookup differs from Whole in the lookup alone, which
  // goes out without a requestID.
  const Case cases[] = {
      {Dialect::Paged, "<ShipMethodQueryRq><MaxReturned>5</MaxReturned>", "<ShipMethodQueryRq><FullName>"},
      {Dialect::PagedWithRequestID, "<ShipMethodQueryRq requestID = \"1\"><MaxReturned>5</MaxReturned>",
       "<ShipMethodQueryRq><FullName>"},
      {Dialect::Whole, "<ShipMethodQueryRq requestID = \"1\"><ActiveStatus>",
       "<ShipMethodQueryRq requestID = \"1\"><FullName>"},
      {Dialect::WholePlainLookup, "<ShipMethodQueryRq requestID = \"1\"><ActiveStatus>",
       "<ShipMethodQueryRq><FullName>"},
  };
  for (const Case& c : cases) {
    ListPolicy policy = example::ExamplePolicy();
    policy.queries.dialect = c.dialect;
    const auto other = New<ExampleList>(policy);
    processor->Answer(QueryAnswer(""));
    other->GetAll({.MaxReturned = 5});
    EXPECT_THAT(LastRequest(), testing::HasSubstr(c.statusQuery)) << static_cast<int>(c.dialect);
    // The list holds no Zed, so the lookup has to send a request; for a name it held there would
    // be nothing to compare.
    processor->Answer(QueryAnswer(""));
    other->GetByFullName("Zed");
    EXPECT_THAT(LastRequest(), testing::HasSubstr(c.lookup)) << static_cast<int>(c.dialect);
  }
}

TEST_F(ListCollectionEngine, AQueryLoadsCleanRecordsUnderTheirFullNames) {
  Load({"Acme", "Bolt"});
  EXPECT_EQ(list->Count(), 2);
  EXPECT_THAT(Keys(), ElementsAre("Acme", "Bolt"));
  EXPECT_EQ(list->Item(Variant(2))->ObjectState(), foObjectStateClean);
  EXPECT_EQ(list->Item(Variant(2))->ListID(), "80-2");
  // One for the whole load, although it brought two records.
  EXPECT_EQ(list->loads, 1);
}

TEST_F(ListCollectionEngine, ARefusedQueryLeavesOneErrorAndTheMembersItsLoadAllows) {
  Load({"Acme"});
  processor->Answer(QueryAnswer("", "3250", "No permission"));
  // Bounds 0 and 0 make an array with one element, at index 0.
  automation::BoundedArray<std::string> ids(0, 0);
  ids(0) = "80-5";
  EXPECT_EQ(list->GetByListIDs(ids), 0);
  EXPECT_THAT(Keys(), ElementsAre("Acme"));
  ASSERT_EQ(list->Errors()->Count(), 1);
  const auto error = list->Errors()->Item(Variant(1));
  EXPECT_EQ(error->Number(), 3250);
  EXPECT_EQ(error->Field(), "");
  EXPECT_EQ(error->Description(), "No permission");

  processor->Answer(QueryAnswer("", "3250", "No permission"));
  // GetAll gives 0, where a query that kept Acme would have a member left to count. Errors still
  // holds one entry, so the second refusal took the place of the first.
  EXPECT_EQ(Ref<pmList>(list)->GetAll(), 0);
  EXPECT_EQ(list->Errors()->Count(), 1);
}

TEST_F(ListCollectionEngine, ListQueriesReplaceTheMembersOnSuccess) {
  Load({"Acme"});
  processor->Answer(QueryAnswer(Ret("Bolt", "80-2") + Ret("Cask", "80-3")));
  automation::BoundedArray<std::string> ids(1, 2);
  ids(1) = "80-2";
  ids(2) = "80-3";
  // The result is 0 although two records were loaded, so it is not a count: a caller has to look
  // at the members and at Errors.
  EXPECT_EQ(list->GetByListIDs(ids), 0);
  EXPECT_EQ(LastRequest(), std::string(kHead) +
                               "<ShipMethodQueryRq><ListID>80-2</ListID><ListID>80-3</ListID></ShipMethodQueryRq>" +
                               kTail);
  EXPECT_THAT(Keys(), ElementsAre("Bolt", "Cask"));
}

TEST_F(ListCollectionEngine, SingleLookupsAskOnlyForWhatIsNotHeld) {
  Load({"Acme"});
  const size_t calls = processor->Calls().size();
  const Ref<pmList> asList = list;
  // A marker that shows whether a lookup touches Errors. It has to survive the two lookups with an
  // empty text, which give nothing back and send nothing.
  list->Errors()->Add(1, "", "earlier");

  EXPECT_EQ(asList->GetByFullName(""), nullptr);
  EXPECT_EQ(list->GetByListID(""), nullptr);
  EXPECT_EQ(list->Errors()->Count(), 1);
  // A held record is found by its full name whatever the case, without a request.
  EXPECT_EQ(asList->GetByFullName("acme")->Name(), "Acme");
  EXPECT_EQ(asList->GetByListID("80-1")->Name(), "Acme");
  EXPECT_EQ(processor->Calls().size(), calls);

  processor->Answer(QueryAnswer(Ret("Zed", "80-26")));
  const Ref<pmListObject> zed = asList->GetByFullName("Zed");
  EXPECT_EQ(LastRequest(), std::string(kHead) + "<ShipMethodQueryRq><FullName>Zed</FullName></ShipMethodQueryRq>" +
                               kTail);
  ASSERT_NE(zed, nullptr);
  // The record a lookup fetched has joined the members, and the list hands out the same object.
  EXPECT_EQ(list->Item(Variant("Zed")).get(), zed.As<ExampleRecord>().get());

  // Status 1 means that nothing matched, which a lookup reports as a null result and not as an
  // error. That Errors is empty also shows that the marker entered earlier is gone.
  processor->Answer(QueryAnswer("", "1", "A query request did not find a matching object"));
  EXPECT_EQ(asList->GetByFullName("Nobody"), nullptr);
  EXPECT_EQ(list->Errors()->Count(), 0);
  EXPECT_EQ(list->Count(), 2);
}

// Lookups by ListID go through an index; it must follow the members when
// they are replaced or removed between lookups.
TEST_F(ListCollectionEngine, ALookupByListIDFollowsTheMembersAsTheyChange) {
  Load({"Acme", "Bolt"});
  EXPECT_EQ(list->GetByListID("80-2").As<ExampleRecord>()->Name(), "Bolt");
  // The second load gives 80-1 to Cask, which Acme held before, while 80-2 goes to a new Bolt
  // record. An index left over from the first load would lead to the replaced records.
  Load({"Cask", "Bolt"});
  const size_t calls = processor->Calls().size();
  EXPECT_EQ(list->GetByListID("80-1").As<ExampleRecord>()->Name(), "Cask");
  EXPECT_EQ(list->GetByListID("80-2").As<ExampleRecord>()->Name(), "Bolt");
  EXPECT_EQ(processor->Calls().size(), calls);

  list->Remove(Variant("Cask"));
  // With Cask removed no member holds 80-1, so the lookup has to ask again. Exactly one request
  // more, answered by another record under the same identifier, proves that the removed one was
  // not found.
  processor->Answer(QueryAnswer(Ret("Dale", "80-1")));
  EXPECT_EQ(list->GetByListID("80-1").As<ExampleRecord>()->Name(), "Dale");
  EXPECT_EQ(processor->Calls().size(), calls + 1);
}

TEST_F(ListCollectionEngine, ADatabasePathHandsTheResponseOnInsteadOfLoadingIt) {
  Load({"Acme"});
  processor->Answer(QueryAnswer(Ret("Bolt", "80-2")));
  automation::BoundedArray<std::string> ids(0, 0);
  ids(0) = "80-2";
  // The error about the database file shows that the answer went towards the file, and Bolt is not
  // among the members afterwards.
  EXPECT_EQ(ErrorNumberOf([&] { list->GetByListIDs(ids, {.sMDBPath = "c:\\export\\company.mdb"}); }),
            errors::DatabaseFileNotFound.number);
  EXPECT_THAT(Keys(), ElementsAre("Acme"));
}

// The library writes "–" as "&#150;", its Windows-1252 code, and the product
// answers the same way: an answer reads it back as the dash, not as the
// control character U+0096. Comments and processing instructions between the
// elements are passed over.
TEST_F(ListCollectionEngine, AnAnswerReadsWindows1252ReferencesAndPassesOverComments) {
  processor->Answer(QueryAnswer("<!-- first --><?pi data?>" + Ret("A&#150;B", "80-1") + "<!-- between -->" +
                                Ret("C&#128;", "80-2")));
  EXPECT_EQ(list->GetAll(), 2);
  // The first literal is split because a hex escape takes in all the hex digits that follow, and B
  // is one of them. The expected bytes are the UTF-8 forms of U+2013 for 150 and U+20AC for 128.
  EXPECT_THAT(Keys(), ElementsAre("A\xE2\x80\x93" "B", "C\xE2\x82\xAC"));
}

}  // namespace
}  // namespace engine_test
}  // namespace pellamor
