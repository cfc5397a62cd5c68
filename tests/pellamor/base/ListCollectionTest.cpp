// The collection engine on the example list: Add, the objects it refuses,
// and Delete. Each component the engine is assembled from has its own test,
// which also runs its cases on the example list (MemberSetTest,
// ValidationPassTest, SaveFilesTest, ...).
#include "tests/pellamor/base/ListCollectionTestSupport.h"

namespace pellamor::engine_test {
namespace {

TEST_F(ListCollectionEngine, OnlyTheMasterAddsAndOnlyOthersTakeExistingRecords) {
  const auto other = New<ExampleList>();
  try {
    other->Add("Acme");
    FAIL() << "Add worked on a collection that is not the master";
  } catch (const ComError& e) {
    EXPECT_EQ(e.Number(), errors::MasterOnly.number);
    EXPECT_EQ(e.Source(), "ExampleRecord");
  }
  const auto added = list->Add("Acme");
  EXPECT_EQ(added->ObjectState(), foObjectStateNew);
  EXPECT_THAT(Keys(), ElementsAre(StartsWith("Pending")));

  EXPECT_EQ(ErrorNumberOf([&] { list->AddExisting(added); }), errors::NotOnMaster.number);
  EXPECT_EQ(other->AddExisting(added), 1);
  EXPECT_EQ(other->Item(Variant(1)).get(), added.get());
}

TEST_F(ListCollectionEngine, AddAppliesItsParametersInTheTablesOrderFromTheirSlots) {
  SetVersion("1.0", "1");  // a New record takes every setter under any version
  const auto add = [&](automation::Arguments args) {
    return automation::Invoke(Ref<automation::Object>(list), "Add", std::move(args)).ToObject().As<ExampleRecord>();
  };
  const Ref<ExampleRecord> full = add({Variant("555-0100"), Variant("Acme"), Variant(false)});
  EXPECT_EQ(full->Name(), "Acme");
  EXPECT_EQ(full->Phone(), "555-0100");
  EXPECT_FALSE(full->IsActive());
  EXPECT_EQ(full->ObjectState(), foObjectStateNew);

  // A missing argument leaves the value a new record holds.
  const Ref<ExampleRecord> sparse = add({Variant::Missing(), Variant("Bolt")});
  EXPECT_EQ(sparse->Phone(), "");
  EXPECT_TRUE(sparse->IsActive());
  EXPECT_THAT(Keys(), ElementsAre(StartsWith("Pending"), StartsWith("Pending")));

  EXPECT_EQ(ErrorNumberOf([&] { add({Variant(), Variant("C"), Variant(true), Variant(1)}); }),
            automation::errors::WrongArgumentCount);
  EXPECT_EQ(ErrorNumberOf([&] { add({Variant(), Variant("C"), Variant("not a flag")}); }),
            automation::errors::TypeMismatch);
  EXPECT_EQ(list->Count(), 2);
}

// The member set's errors come from the list's record name and name the key.

TEST_F(ListCollectionEngine, TheStatusQueries) {
  processor->Answer(QueryAnswer(""));
  list->SetIncludeDataExtensions(true);
  list->QueryByStatus(fwStatusAny, 5, "");
  EXPECT_EQ(LastRequest(), std::string(kHead) +
                               "<ShipMethodQueryRq><MaxReturned>5</MaxReturned><ActiveStatus>All</ActiveStatus>"
                               "<OwnerID>0</OwnerID></ShipMethodQueryRq>" + kTail);

  ListPolicy numbered = example::ExamplePolicy();
  numbered.queries.dialect = Queries::Dialect::PagedWithRequestID;
  const auto other = New<ExampleList>(numbered);
  processor->Answer(QueryAnswer(""));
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
    other->GetAll(5);
    EXPECT_THAT(LastRequest(), testing::HasSubstr(c.statusQuery)) << static_cast<int>(c.dialect);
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
  EXPECT_EQ(list->loads, 1);
}

TEST_F(ListCollectionEngine, ARefusedQueryLeavesOneErrorAndTheMembersItsLoadAllows) {
  Load({"Acme"});
  processor->Answer(QueryAnswer("", "3250", "No permission"));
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
  EXPECT_EQ(Ref<pmList>(list)->GetAll(), 0);
  EXPECT_EQ(list->Errors()->Count(), 1);
}

TEST_F(ListCollectionEngine, ListQueriesReplaceTheMembersOnSuccess) {
  Load({"Acme"});
  processor->Answer(QueryAnswer(Ret("Bolt", "80-2") + Ret("Cask", "80-3")));
  automation::BoundedArray<std::string> ids(1, 2);
  ids(1) = "80-2";
  ids(2) = "80-3";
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
  list->Errors()->Add(1, "", "earlier");

  EXPECT_EQ(asList->GetByFullName(""), nullptr);
  EXPECT_EQ(list->GetByListID(""), nullptr);
  EXPECT_EQ(list->Errors()->Count(), 1);
  EXPECT_EQ(asList->GetByFullName("acme")->Name(), "Acme");
  EXPECT_EQ(asList->GetByListID("80-1")->Name(), "Acme");
  EXPECT_EQ(processor->Calls().size(), calls);

  processor->Answer(QueryAnswer(Ret("Zed", "80-26")));
  const Ref<pmListObject> zed = asList->GetByFullName("Zed");
  EXPECT_EQ(LastRequest(), std::string(kHead) + "<ShipMethodQueryRq><FullName>Zed</FullName></ShipMethodQueryRq>" +
                               kTail);
  ASSERT_NE(zed, nullptr);
  EXPECT_EQ(list->Item(Variant("Zed")).get(), zed.As<ExampleRecord>().get());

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
  Load({"Cask", "Bolt"});
  const size_t calls = processor->Calls().size();
  EXPECT_EQ(list->GetByListID("80-1").As<ExampleRecord>()->Name(), "Cask");
  EXPECT_EQ(list->GetByListID("80-2").As<ExampleRecord>()->Name(), "Bolt");
  EXPECT_EQ(processor->Calls().size(), calls);

  list->Remove(Variant("Cask"));
  processor->Answer(QueryAnswer(Ret("Dale", "80-1")));
  EXPECT_EQ(list->GetByListID("80-1").As<ExampleRecord>()->Name(), "Dale");
  EXPECT_EQ(processor->Calls().size(), calls + 1);
}

TEST_F(ListCollectionEngine, ADatabasePathHandsTheResponseOnInsteadOfLoadingIt) {
  Load({"Acme"});
  processor->Answer(QueryAnswer(Ret("Bolt", "80-2")));
  automation::BoundedArray<std::string> ids(0, 0);
  ids(0) = "80-2";
  EXPECT_EQ(ErrorNumberOf([&] { list->GetByListIDs(ids, "c:\\export\\company.mdb"); }),
            errors::NotSupportedByLibrary.number);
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
  EXPECT_THAT(Keys(), ElementsAre("A\xE2\x80\x93" "B", "C\xE2\x82\xAC"));
}

// Where the engine takes an object from its caller, Nothing is error 91 and
// an object that is no record of the list error 13; nothing is added,
// written or sent.
TEST_F(ListCollectionEngine, NothingAndForeignObjectsAreRefusedWhereTheEngineTakesAnObject) {
  Load({"Acme"});
  const Ref<pmList> asList = list;
  const auto other = New<ExampleList>();
  const auto builder = New<xmlBldr>();
  const Ref<automation::Object> foreign = New<pmErrors>();
  const size_t calls = processor->Calls().size();
  const struct {
    const char* what;
    std::function<void()> call;
    int32_t number;
  } cases[] = {
      {"AddExisting", [&] { other->AddExisting(nullptr); }, automation::errors::ObjectVariableNotSet},
      {"AddObject", [&] { asList->AddObject(nullptr); }, automation::errors::ObjectVariableNotSet},
      {"AddRequest", [&] { asList->AddRequest(nullptr, builder, false, 1); }, automation::errors::ObjectVariableNotSet},
      {"AddRequest without a builder", [&] { asList->AddRequest(list->Item(Variant(1)), nullptr, true, 1); },
       automation::errors::ObjectVariableNotSet},
      {"AddRequests without a builder", [&] { asList->AddRequests(nullptr, false); },
       automation::errors::ObjectVariableNotSet},
      // Commit asks any object for its Validate, late-bound.
      {"Commit", [&] { list->Commit(foreign); }, automation::errors::MemberNotFound},
  };
  for (const auto& c : cases) EXPECT_EQ(ErrorNumberOf(c.call), c.number) << c.what;
  EXPECT_THAT(Keys(), ElementsAre("Acme"));
  EXPECT_EQ(other->Count(), 0);
  EXPECT_EQ(builder->GetXML(), "");
  EXPECT_EQ(processor->Calls().size(), calls);
}

// ---- Delete ----

TEST_F(ListCollectionEngine, DeleteSendsAListDelRqAndRemovesTheMember) {
  Load({"Acme", "Bolt"});
  processor->Answer(ResponseOf(Answer("ListDelRs", "1", "0", "Status OK")));
  EXPECT_EQ(list->Delete("80-1"), 0);
  EXPECT_EQ(LastRequest(), std::string(kHead) +
                               "<ListDelRq requestID = \"1\"><ListDelType>ShipMethod</ListDelType>"
                               "<ListID>80-1</ListID></ListDelRq>" + kTail);
  EXPECT_THAT(Keys(), ElementsAre("Bolt"));

  processor->Answer(ResponseOf(Answer("ListDelRs", "1", "0", "Status OK")));
  list->Delete("80-2", false);
  EXPECT_THAT(Keys(), ElementsAre("Bolt"));

  processor->Answer(ResponseOf(Answer("ListDelRs", "1", "3170", "It is in use")));
  try {
    list->Delete("80-2");
    FAIL() << "the refused delete did not raise";
  } catch (const ComError& e) {
    EXPECT_EQ(e.Number(), errors::DeleteRefused.number);
    EXPECT_EQ(e.Source(), "ExampleRecord");
    EXPECT_EQ(e.Description(), "It is in use");
  }
  EXPECT_THAT(Keys(), ElementsAre("Bolt"));
}

}  // namespace
}  // namespace pellamor::engine_test
