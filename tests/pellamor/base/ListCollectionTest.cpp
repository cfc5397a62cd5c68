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
