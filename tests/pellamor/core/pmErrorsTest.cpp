/*
 * Checks a collection of error entries that is filled in three ways: Add makes an entry from its
 * values, AddObject files a finished one under its key, and Enter notes a number and texts that
 * become an object only when somebody reaches the entries. All three share one sequence of
 * positions counted from 1, and keyed entries can be found by key as well. Other tests cover texts
 * that entries share, removal and clearing, and what late-bound clients can see and do.
 */
#include "pellamor/core/pmErrors.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/automation/Dispatch.h"
#include "tests/support/ComErrors.h"

namespace pellamor {
namespace {

using automation::Ref;
using automation::Variant;
using ::pellamor::test_support::RaisesError;

// Sets no number, because the tests that use it look only at the key, the field and the object's
// identity.
Ref<pmError> KeyedError(const std::string& key) {
  Ref<pmError> error = automation::New<pmError>();
  error->SetKey(key);
  error->SetField("Name");
  error->SetDescription("Name must be entered");
  return error;
}

TEST(pmErrors, AddGathersAnUnkeyedEntry) {
  Ref<pmErrors> errors = automation::New<pmErrors>();
  Ref<pmError> added = errors->Add(errors::NameCannotBeNull.number, "Name", "Name cannot be null");

  // The number is written out so that a change to the constant, which clients may compare with,
  // does not go unnoticed.
  EXPECT_EQ(added->Number(), -2147220492);
  EXPECT_EQ(added->Field(), "Name");
  EXPECT_EQ(added->Description(), "Name cannot be null");
  EXPECT_EQ(added->Key(), "");
  EXPECT_EQ(added->CollectionKey(), "");
  EXPECT_EQ(errors->Count(), 1);
  // Comparing the two references checks that the collection holds the very object that Add
  // returned.
  EXPECT_EQ(errors->Item(Variant(1)), added);
}

TEST(pmErrors, SameValuesTwiceAreTwoEntries) {
  Ref<pmErrors> errors = automation::New<pmErrors>();
  // Entries made by Add have an empty key and are not checked for duplicates, so repeating one is
  // no error. This form takes the number and the description from the error constant.
  errors->Add(errors::NameExists, "Name");
  errors->Add(errors::NameExists, "Name");

  ASSERT_EQ(errors->Count(), 2);
  EXPECT_NE(errors->Item(Variant(1)), errors->Item(Variant(2)));
  EXPECT_EQ(errors->Item(Variant(2))->Description(), "Name specified already exists on file");
}

TEST(pmErrors, ProductStatusCodeIsTheNumber) {
  Ref<pmErrors> errors = automation::New<pmErrors>();
  // The number is kept exactly as given, with nothing added to it.
  EXPECT_EQ(errors->Add(3100, "", "The name is in use")->Number(), 3100);
}

TEST(pmErrors, ClearEmptiesButEntriesHandedOutStayValid) {
  Ref<pmErrors> errors = automation::New<pmErrors>();
  Ref<pmError> kept = errors->Add(errors::NameTooLong, "Name");
  errors->Clear();

  EXPECT_EQ(errors->Count(), 0);
  EXPECT_EQ(kept->Description(), "Name cannot exceed 31 characters");
  // A count of 1 shows that the collection has let go of the entry and that only this test still
  // holds it.
  EXPECT_EQ(kept->RefCount(), 1u);
}

// An entered error is counted at once and becomes its object when a client
// reaches the entries, in the order it was entered among the others, by each
// way in: a position, a key after it, the enumerator, Remove, or the next Add.
TEST(pmErrors, EnteredErrorsAreEntriesLikeTheOthers) {
  const auto shared = std::make_shared<const std::string>("it holds no answer");
  const struct {
    const char* reachedBy;
    std::function<void(pmErrors&)> reach;
  } cases[] = {
      {"a position", [](pmErrors& errors) { errors.Item(Variant(2)); }},
      {"the enumerator", [](pmErrors& errors) { errors.NewEnum(); }},
      {"an Add", [](pmErrors& errors) { errors.Add(errors::MemoTooLong, "Memo"); }},
      {"an AddObject", [](pmErrors& errors) {
         Ref<pmError> keyed = KeyedError("later");
         errors.AddObject(keyed);
       }},
      {"a Remove", [](pmErrors& errors) { errors.Remove(Variant(4)); }},
  };
  for (const auto& c : cases) {
    Ref<pmErrors> errors = automation::New<pmErrors>();
    const Ref<pmError> first = errors->Add(errors::NameTooLong, "Name");
    // Both entries are entered between two Adds, so the order has to be Name, Customer 1, Customer
    // 2, PrefVendor, whichever of them are objects already.
    errors->Enter(errors::CommitFailed.number, "Customer 1", shared);
    errors->Enter(errors::CommitFailed.number, "Customer 2", shared);
    errors->Add(errors::BadVendor, "PrefVendor");
    // Entered errors have to count before anything has turned them into objects.
    EXPECT_EQ(errors->Count(), 4) << c.reachedBy;

    c.reach(*errors);
    std::vector<std::string> fields;
    automation::ForEach(*errors, [&](const Variant& each) {
      fields.push_back(automation::Invoke(each.ToObject(), "Field").ToString());
    });
    // Only a subset can be asked for, since the ways in change the list: the two that add leave
    // five entries, and Remove takes the fourth and leaves three.
    EXPECT_THAT(fields, ::testing::IsSupersetOf({"Name", "Customer 1", "Customer 2"})) << c.reachedBy;
    EXPECT_EQ(errors->Item(Variant(1)), first) << c.reachedBy;
    const Ref<pmError> entered = errors->Item(Variant(3));
    EXPECT_EQ(entered->Number(), errors::CommitFailed.number) << c.reachedBy;
    EXPECT_EQ(entered->Field(), "Customer 2") << c.reachedBy;
    EXPECT_EQ(entered->Description(), "it holds no answer") << c.reachedBy;
    // Asking again has to give the same object, or a client that compares or keeps entries would
    // see one error as two.
    EXPECT_EQ(errors->Item(Variant(3)), entered) << c.reachedBy << ": made once";
  }
}

TEST(pmErrors, ClearDropsEnteredErrorsToo) {
  Ref<pmErrors> errors = automation::New<pmErrors>();
  errors->Add(errors::NameTooLong, "Name");
  // This one is still waiting to become an object when Clear runs, so Clear has to drop waiting
  // errors as well as finished entries.
  errors->Enter(errors::CommitFailed.number, "Customer 1", std::make_shared<const std::string>("unanswered"));
  errors->Clear();
  EXPECT_EQ(errors->Count(), 0);
  EXPECT_THAT([&] { errors->Item(Variant(1)); }, RaisesError(automation::errors::SubscriptOutOfRange));
  // A waiting error that had survived Clear would come out with this Add, giving a count of 2 and
  // taking position 1.
  errors->Add(errors::MemoTooLong, "Memo");
  ASSERT_EQ(errors->Count(), 1);
  EXPECT_EQ(errors->Item(Variant(1))->Field(), "Memo");
}

// Entries that share their field and description give the same texts as
// entries of their own, and the texts outlast the handles they were given by.
TEST(pmErrors, EntriesThatShareTheirTextsGiveThemLikeTheOthers) {
  Ref<pmErrors> errors = automation::New<pmErrors>();
  {
    // The handles end with this block, before any entry is read, so the entries cannot depend on
    // them to keep the texts alive.
    const pmErrors::SharedText field = LastingText("Fenwold response: ");
    const pmErrors::SharedText description = std::make_shared<const std::string>("it holds no answer");
    errors->Enter(errors::ResponseUnreadable.number, field, description);
    errors->Enter(errors::CommitFailed.number, "Customer 1", LastingText(errors::CommitFailed.message));
    errors->Enter(errors::ResponseUnreadable.number, field, LastingText("no answer"));
  }
  const struct {
    int32_t number;
    std::string_view field;
    std::string_view description;
  } expected[] = {
      {errors::ResponseUnreadable.number, "Fenwold response: ", "it holds no answer"},
      {errors::CommitFailed.number, "Customer 1", errors::CommitFailed.message},
      {errors::ResponseUnreadable.number, "Fenwold response: ", "no answer"},
  };
  ASSERT_EQ(errors->Count(), 3);
  for (int32_t position = 1; position <= 3; ++position) {
    const Ref<pmError> entry = errors->Item(Variant(position));
    // Positions start at 1 and the array at 0.
    const auto& want = expected[position - 1];
    EXPECT_EQ(entry->Number(), want.number) << position;
    EXPECT_EQ(entry->Field(), want.field) << position;
    EXPECT_EQ(entry->Description(), want.description) << position;
  }
}

TEST(pmErrors, ALastingTextIsKeptOnceAndCountsNoReference) {
  const pmErrors::SharedText first = LastingText("Fenwold: ");
  // Putting the text together at run time gives it storage of its own, so the same pointer can
  // come back only if texts are matched by content.
  const pmErrors::SharedText again = LastingText(std::string("Fenwold") + ": ");
  EXPECT_EQ(first.get(), again.get());
  EXPECT_EQ(*first, "Fenwold: ");
  // A shared pointer with a count of 0 that still points to a text owns nothing, so copying it
  // touches no counter. The text must therefore be kept alive elsewhere.
  EXPECT_EQ(again.use_count(), 0);
  // Without the trailing blank it is a different text and gets its own storage.
  EXPECT_NE(LastingText("Fenwold:").get(), first.get());
}

TEST(pmErrors, AddObjectKeysTheEntryByItsCollectionKey) {
  Ref<pmErrors> errors = automation::New<pmErrors>();
  errors->Add(errors::NameTooLong, "Name");
  // The key is a digit on purpose: the text "0" has to be looked up as a key, while the number 0
  // would be a position out of range.
  Ref<pmError> keyed = KeyedError("0");

  EXPECT_EQ(errors->AddObject(keyed), 2);
  EXPECT_EQ(errors->Item(Variant("0")), keyed);
  EXPECT_EQ(errors->Item(Variant(2)), keyed);

  Ref<pmError> again = KeyedError("0");
  // It is a different object, but its key is taken. The refusal has to leave the count at 2.
  EXPECT_THAT([&] { errors->AddObject(again); }, RaisesError(automation::errors::DuplicateKey));
  EXPECT_EQ(errors->Count(), 2);
}

TEST(pmErrors, RemoveByPositionOrKey) {
  Ref<pmErrors> errors = automation::New<pmErrors>();
  Ref<pmError> first = errors->Add(errors::NameTooLong, "Name");
  Ref<pmError> keyed = KeyedError("line 2");
  errors->AddObject(keyed);
  Ref<pmError> last = errors->Add(errors::MemoTooLong, "Memo");

  // Keys are matched without regard to case. Once this entry and then the first are gone, the
  // remaining positions close up and the last entry moves from 3 to 1.
  errors->Remove(Variant("LINE 2"));
  errors->Remove(Variant(1));

  ASSERT_EQ(errors->Count(), 1);
  EXPECT_EQ(errors->Item(Variant(1)), last);
}

TEST(pmErrors, MissingEntriesRaiseTheCollectionsErrors) {
  Ref<pmErrors> errors = automation::New<pmErrors>();
  errors->Add(errors::NameTooLong, "Name");

  // The kind of index decides the error: a number outside the range is a subscript error, with 0
  // as much outside as 2 is for a single entry, while an unknown key is an invalid call.
  EXPECT_THAT([&] { errors->Item(Variant(2)); }, RaisesError(automation::errors::SubscriptOutOfRange));
  EXPECT_THAT([&] { errors->Item(Variant(0)); }, RaisesError(automation::errors::SubscriptOutOfRange));
  EXPECT_THAT([&] { errors->Item(Variant("absent")); }, RaisesError(automation::errors::InvalidProcedureCall));
  EXPECT_THAT([&] { errors->Remove(Variant(5)); }, RaisesError(automation::errors::SubscriptOutOfRange));
}

TEST(pmErrors, LateBoundClientsReadAndEnumerate) {
  Ref<pmErrors> errors = automation::New<pmErrors>();
  automation::Arguments add{Variant(errors::BadAccount.number), Variant("ARAccount"),
                            Variant("Invalid account specified")};
  automation::Invoke(*errors, "Add", add);
  errors->Add(errors::BadVendor, "PrefVendor");

  automation::Arguments first{Variant(1)};
  // No member is named here, so the call goes to the default member with the position as its
  // argument, as Item would take it.
  const Ref<automation::Object> entry = automation::InvokeDefault(*errors, first).ToObject();
  EXPECT_EQ(automation::Invoke(entry, "Number").ToLong(), fErrorBadAccount);
  EXPECT_EQ(automation::Invoke(entry, "Field").ToString(), "ARAccount");

  std::vector<std::string> fields;
  automation::ForEach(*errors, [&](const Variant& each) {
    fields.push_back(automation::Invoke(each.ToObject(), "Field").ToString());
  });
  EXPECT_THAT(fields, ::testing::ElementsAre("ARAccount", "PrefVendor"));
}

TEST(pmErrors, MembersInSlotOrder) {
  auto names = [](const automation::MemberTable* table) {
    std::vector<std::string> result;
    for (const automation::Member& member : table->Slots()) result.emplace_back(member.name);
    return result;
  };
  // Both the names and their order are compared, so moving a member fails too. Enter is not in the
  // list, so late-bound clients have no way to call it.
  EXPECT_THAT(names(automation::New<pmErrors>()->Members()),
              ::testing::ElementsAre("Clear", "Add", "Item", "Count", "NewEnum", "AddObject", "Remove"));
  EXPECT_THAT(names(automation::New<pmError>()->Members()),
              ::testing::ElementsAre("Key", "Number", "Field", "Description", "CollectionKey"));
}

TEST(pmErrors, ClientsCannotChangeAnEntry) {
  Ref<pmErrors> errors = automation::New<pmErrors>();
  Ref<pmError> entry = errors->Add(errors::NameTooLong, "Name");
  // The C++ class has SetDescription, but late-bound clients are offered no way to assign the
  // property, so the attempt ends as a missing member.
  EXPECT_THAT([&] { automation::PutProperty(*entry, "Description", Variant("changed")); },
              RaisesError(automation::errors::MemberNotFound));
}

}  // namespace
}  // namespace pellamor
