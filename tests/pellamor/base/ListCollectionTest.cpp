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
