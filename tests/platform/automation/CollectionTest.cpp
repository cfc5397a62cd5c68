/*
 * Checks a collection of Variants whose items are reached by position, counted from 1, or by an
 * optional text key that ignores case. Most tests start from the three items of OneTwoThree and
 * compare the texts in iteration order, which is the order of positions. Adding and removing must
 * keep positions and keys in step, and a call that fails must leave the collection as it was. The
 * last test drives the same object by member name through Invoke, InvokeDefault and ForEach.
 */
#include "platform/automation/Collection.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>
#include "platform/automation/Dispatch.h"
#include "tests/support/ComErrors.h"

namespace pellamor::automation {
namespace {

using ::testing::ElementsAre;

using test_support::RaisesError;

// Gives the items in position order, so one comparison checks both content and order.
std::vector<std::string> TextsOf(const Collection& collection) {
  std::vector<std::string> texts;
  for (const Variant& item : collection) texts.push_back(item.AsString());
  return texts;
}

// "one", "two" and "three" under the keys "One", "Two" and "Three".
Ref<Collection> OneTwoThree() {
  Ref<Collection> collection = New<Collection>();
  collection->Add("one", "One");
  collection->Add("two", "Two");
  collection->Add("three", "Three");
  return collection;
}

TEST(Collection, ItemTakesAPositionOrAKey) {
  const Ref<Collection> c = OneTwoThree();
  // The type of the index decides how it is read: any of these numbers is a position, with 2.4
  // becoming 2, and text is a key in whatever case.
  const struct {
    Variant index;
    std::string expected;
  } cases[] = {
      {int32_t{1}, "one"},
      {int16_t{3}, "three"},
      {2.4, "two"},  // a number is read as a Long
      {"TWO", "two"},
      {"three", "three"},
  };
  for (const auto& k : cases) EXPECT_EQ(c->Item(k.index).AsString(), k.expected) << k.expected;
  EXPECT_EQ(c->Count(), 3);
}

// Case is ignored beyond ASCII too. The Greek word ends in a final sigma, which has a different
// small letter from the sigmas before it although all share one capital, so the comparison must
// treat both small forms as equal.
TEST(Collection, KeysCompareWithoutRegardToCase) {
  const Ref<Collection> c = New<Collection>();
  c->Add(int32_t{1}, "ÉCOLE");
  c->Add(int32_t{2}, "ΣΊΣΥΦΟΣ");
  EXPECT_EQ(c->Item("école").AsLong(), 1);
  EXPECT_EQ(c->Item("σίσυφος").AsLong(), 2);
  // A third spelling, in mixed case, still clashes with the key already there.
  EXPECT_THAT([&] { c->Add(int32_t{3}, "École"); }, RaisesError(errors::DuplicateKey));
}

TEST(Collection, ATextIndexIsAlwaysAKey) {
  const Ref<Collection> c = New<Collection>();
  // The first item has no key and the second has the key "1", so reading the text as a number
  // would return "first" instead of "keyed".
  c->Add("first");
  c->Add("keyed", "1");
  EXPECT_EQ(c->Item("1").AsString(), "keyed");
  EXPECT_EQ(c->Item(int32_t{1}).AsString(), "first");
}

TEST(Collection, ErrorsAreDistinctAndAFailedAddChangesNothing) {
  const std::string outOfRange = "Subscript out of range";
  const std::string missingFour = "Invalid procedure call or argument: no item has the key 'Four'";
  const std::string badIndex = "Type mismatch: an index must be a position or a key";
  // A position out of range and an unknown key raise different errors, and an index that is
  // neither gives a type mismatch. Empty passed as Before is such a bad index, whereas
  // Variant::Missing() means the argument was not given. Before and After together are refused
  // even though both name a valid position. The duplicate-key message quotes the key as the caller
  // spelled it, 'ONE', not as it was stored.
  const struct {
    const char* what;
    std::function<void(Collection&)> action;
    int32_t error;
    std::string description;
  } cases[] = {
      {"Item(0)", [](Collection& c) { c.Item(int32_t{0}); }, errors::SubscriptOutOfRange, outOfRange},
      {"Item(-1)", [](Collection& c) { c.Item(int32_t{-1}); }, errors::SubscriptOutOfRange, outOfRange},
      {"Item(4)", [](Collection& c) { c.Item(int32_t{4}); }, errors::SubscriptOutOfRange, outOfRange},
      {"Item(missing key)", [](Collection& c) { c.Item("Four"); }, errors::InvalidProcedureCall, missingFour},
      {"Item(Empty)", [](Collection& c) { c.Item(Variant()); }, errors::TypeMismatch, badIndex},
      {"Item(Null)", [](Collection& c) { c.Item(Variant::Null()); }, errors::TypeMismatch, badIndex},
      {"Remove(4)", [](Collection& c) { c.Remove(int32_t{4}); }, errors::SubscriptOutOfRange, outOfRange},
      {"Remove(missing key)", [](Collection& c) { c.Remove("Four"); }, errors::InvalidProcedureCall, missingFour},
      {"Add with a numeric key", [](Collection& c) { c.Add("x", int32_t{7}); }, errors::TypeMismatch,
       "Type mismatch: a key must be text"},
      {"Add with a duplicate key", [](Collection& c) { c.Add("x", "ONE"); }, errors::DuplicateKey,
       "This key is already associated with an element of this collection: 'ONE'"},
      {"Add before and after", [](Collection& c) { c.Add("x", "X", int32_t{1}, int32_t{1}); },
       errors::InvalidProcedureCall, "Invalid procedure call or argument: Before and After cannot both be given"},
      {"Add before position 4", [](Collection& c) { c.Add("x", "X", int32_t{4}); }, errors::SubscriptOutOfRange,
       outOfRange},
      {"Add after a missing key", [](Collection& c) { c.Add("x", "X", Variant::Missing(), "Four"); },
       errors::InvalidProcedureCall, missingFour},
      {"Add before Empty", [](Collection& c) { c.Add("x", "X", Variant()); }, errors::TypeMismatch, badIndex},
  };
  for (const auto& k : cases) {
    // Every case gets a fresh collection, so the check of its contents afterwards sees only what
    // that one failed call did.
    const Ref<Collection> c = OneTwoThree();
    EXPECT_THAT([&] { k.action(*c); }, RaisesError(k.error, "Collection", k.description)) << k.what;
    EXPECT_THAT(TextsOf(*c), ElementsAre("one", "two", "three")) << k.what;
  }
}

// A class that keeps its items in a collection gives its own name, so that
// the errors come from it.
TEST(Collection, TheOwnersNameIsTheSourceOfItsErrors) {
  // The name given to the constructor takes the place of "Collection" as the source in the errors.
  const Ref<Collection> c = New<Collection>("pmErrors");
  c->Add("one", "One");
  EXPECT_THAT([&] { c->Item("Two"); },
              RaisesError(errors::InvalidProcedureCall, "pmErrors",
                          "Invalid procedure call or argument: no item has the key 'Two'"));
}

TEST(Collection, BeforeAndAfterTakeAPositionOrAKey) {
  // One of before and after is Missing in each case. Before position 1 puts the new item at the
  // front, and after position 3 puts it at the end.
  const struct {
    const char* what;
    Variant before, after;
    std::vector<std::string> texts;
  } cases[] = {
      {"before position 1", int32_t{1}, Variant::Missing(), {"new", "one", "two", "three"}},
      {"before key Three", "three", Variant::Missing(), {"one", "two", "new", "three"}},
      {"after position 3", Variant::Missing(), int32_t{3}, {"one", "two", "three", "new"}},
      {"after key One", Variant::Missing(), "ONE", {"one", "new", "two", "three"}},
  };
  for (const auto& k : cases) {
    const Ref<Collection> c = OneTwoThree();
    c->Add("new", "New", k.before, k.after);
    EXPECT_EQ(TextsOf(*c), k.texts) << k.what;
    // Looking up by key after the insertion shows that keys follow their items: in three of the
    // cases "three" has moved from position 3 to 4.
    EXPECT_EQ(c->Item("new").AsString(), "new") << k.what;
    EXPECT_EQ(c->Item("three").AsString(), "three") << k.what;
  }
}

TEST(Collection, RemoveShiftsLaterItemsDown) {
  const Ref<Collection> c = OneTwoThree();
  // Removing "one" leaves "two" at 1 and "three" at 2, so the Remove(2) that follows takes out
  // "three".
  c->Remove("one");
  EXPECT_EQ(c->Item(int32_t{1}).AsString(), "two");
  c->Remove(int32_t{2});
  EXPECT_THAT(TextsOf(*c), ElementsAre("two"));
  EXPECT_EQ(c->Count(), 1);
  // The key "One" became free when its item was removed, so it can be used again; without Before
  // or After the item goes to the end.
  c->Add("one again", "One");
  EXPECT_EQ(c->Item(int32_t{2}).AsString(), "one again");
}

TEST(Collection, HoldsObjectsByReference) {
  const Ref<Collection> inner = New<Collection>();
  const Ref<Collection> outer = New<Collection>();
  outer->Add(inner, "Inner");
  // One reference is the variable inner and the other is held by outer. Removing the item must
  // release the second, which brings the count back to 1.
  EXPECT_EQ(inner->RefCount(), 2u);
  EXPECT_EQ(outer->Item("inner").AsObject().get(), inner.get());
  outer->Remove("Inner");
  EXPECT_EQ(inner->RefCount(), 1u);
}

// Whoever holds a collection only as an object reaches it as a script does.
TEST(Collection, AnswersLateBoundCallersAsVBsOwnCollection) {
  const Ref<Collection> c = OneTwoThree();
  const Ref<Object> object = c;
  EXPECT_EQ(Invoke(object, "Count").ToLong(), 3);
  // Member names ignore case as well: "item" finds Item.
  EXPECT_EQ(Invoke(object, "item", {Variant(int32_t{2})}).AsString(), "two");
  Arguments key{Variant("THREE")};
  // The default member is Item, so a call without a name looks up the key.
  EXPECT_EQ(InvokeDefault(*object, key).AsString(), "three");
  // The third argument is Before, so "zero" goes to position 1 ahead of the others.
  Invoke(object, "Add", {Variant("zero"), Variant("Zero"), Variant(int32_t{1})});
  Invoke(object, "Remove", {Variant("Two")});
  std::vector<std::string> walked;
  ForEach(*object, [&](const Variant& item) { walked.push_back(item.AsString()); });
  EXPECT_THAT(walked, ElementsAre("zero", "one", "three"));
  // The error raised inside the collection reaches a caller by name with its number unchanged.
  EXPECT_THAT([&] { Invoke(object, "Item", {Variant(int32_t{9})}); }, RaisesError(errors::SubscriptOutOfRange));
}

}  // namespace
}  // namespace pellamor::automation
