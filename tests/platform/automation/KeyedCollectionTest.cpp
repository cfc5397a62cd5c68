/*
 * Exercises an ordered collection whose items are reached by one-based position or by an optional
 * key that ignores case. Most tests start from the same four items, make one kind of change, and
 * then compare item order, key order and key lookup. These views must stay in step, because an
 * insertion or removal moves the positions that keys lead to. Failed calls must raise the right
 * error and leave the views as they were.
 */
#include "platform/automation/KeyedCollection.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/automation/Text.h"
#include "tests/support/ComErrors.h"

namespace pellamor::automation {
namespace {

using ::testing::ElementsAre;

using test_support::RaisesError;

using Names = KeyedCollection<std::string>;

// Reads through the iterators, so comparing its result also checks the order of iteration.
std::vector<std::string> ItemsOf(const Names& names) { return {names.begin(), names.end()}; }

// Iteration yields items without their keys, so this goes by position, from 1 up to and including
// Count. An item without a key contributes an empty string.
std::vector<std::string> KeysOf(const Names& names) {
  std::vector<std::string> keys;
  for (size_t position = 1; position <= names.Count(); ++position) keys.emplace_back(names.KeyAt(position));
  return keys;
}

// "a", "b" and "c" under the keys "A", "B" and "C", then "d" without a key;
// the errors come from "Letters".
Names Abcd() {
  Names names("Letters");
  names.Add("a", "A");
  names.Add("b", "B");
  names.Add("c", "C");
  names.Add("d");
  return names;
}

TEST(KeyedCollection, KeepsInsertionOrderWithOneBasedPositions) {
  Names names = Abcd();
  EXPECT_EQ(names.Count(), 4u);
  EXPECT_THAT(ItemsOf(names), ElementsAre("a", "b", "c", "d"));
  EXPECT_EQ(names.Item(1), "a");
  EXPECT_EQ(names.Item(4), "d");
  EXPECT_EQ(names.Item("B"), "b");
  EXPECT_EQ(names.PositionOf("C"), 3u);
  EXPECT_THAT(KeysOf(names), ElementsAre("A", "B", "C", ""));
}

// Matching cannot rest on bytes or length: the Kelvin sign takes three bytes in UTF-8 and "k"
// takes one, yet they are the same key.
TEST(KeyedCollection, KeysCompareWithoutRegardToCaseInAnyScript) {
  const struct {
    std::string added, lookedUp;
  } cases[] = {
      {"Customer 000123:Job 1", "CUSTOMER 000123:job 1"},
      {"ÉCOLE", "école"},
      {"ΣΊΣΥΦΟΣ", "σίσυφος"},  // final sigma folds to σ
      {"МОСКВА", "москва"},
      {"\u212A", "k"},          // Kelvin sign
  };
  for (const auto& c : cases) {
    Names names;
    names.Add("item", c.added);
    EXPECT_TRUE(names.Contains(c.lookedUp)) << c.added;
    // Stops the test when the key is not found, because the next line dereferences the pointer.
    ASSERT_NE(names.Find(c.lookedUp), nullptr) << c.added;
    EXPECT_EQ(*names.Find(c.lookedUp), "item");
    EXPECT_EQ(names.KeyAt(1), c.added);  // the key keeps its own spelling
    // Adding must compare keys the same way as lookup does, or two items could share one key under
    // different spellings.
    EXPECT_THAT([&] { names.Add("other", c.lookedUp); }, RaisesError(errors::DuplicateKey)) << c.added;
  }
}

// KeyAt reports "" for the item without a key, yet "" is not a key that can be found.
TEST(KeyedCollection, FindAndContainsDoNotRaiseForAMissingKey) {
  const Names names = Abcd();
  EXPECT_EQ(names.Find("Z"), nullptr);
  EXPECT_FALSE(names.Contains("Z"));
  EXPECT_FALSE(names.Contains(""));
}

// The key "b" is taken by "B". The refused item leaves no gap behind, so the next one lands at
// position 5.
TEST(KeyedCollection, TryAddRefusesATakenKeyWithoutRaising) {
  Names names = Abcd();
  EXPECT_FALSE(names.TryAdd("x", "b"));
  EXPECT_THAT(ItemsOf(names), ElementsAre("a", "b", "c", "d"));
  EXPECT_TRUE(names.TryAdd("e", "E"));
  EXPECT_EQ(names.Item("e"), "e");
  EXPECT_EQ(names.PositionOf("E"), 5u);
}

// The key errors name the key as the caller gave it; every error comes from
// the owner.
TEST(KeyedCollection, ErrorsAreDistinctAndLeaveTheCollectionUnchanged) {
  const std::string outOfRange = "Subscript out of range";
  const std::string missingZ = "Invalid procedure call or argument: no item has the key 'Z'";
  // The collection holds four items, so position 5 is Count + 1. AddBefore does not accept it as a
  // way to append; AddAfter with position 4 does that.
  const struct {
    const char* what;
    std::function<void(Names&)> action;
    int32_t error;
    std::string description;
  } cases[] = {
      {"Item(0)", [](Names& n) { n.Item(0); }, errors::SubscriptOutOfRange, outOfRange},
      {"Item(Count + 1)", [](Names& n) { n.Item(5); }, errors::SubscriptOutOfRange, outOfRange},
      {"Item(missing key)", [](Names& n) { n.Item("Z"); }, errors::InvalidProcedureCall, missingZ},
      {"KeyAt(0)", [](Names& n) { n.KeyAt(0); }, errors::SubscriptOutOfRange, outOfRange},
      {"PositionOf(missing key)", [](Names& n) { n.PositionOf("Z"); }, errors::InvalidProcedureCall, missingZ},
      {"Remove(0)", [](Names& n) { n.Remove(0); }, errors::SubscriptOutOfRange, outOfRange},
      {"Remove(Count + 1)", [](Names& n) { n.Remove(5); }, errors::SubscriptOutOfRange, outOfRange},
      {"Remove(missing key)", [](Names& n) { n.Remove("Z"); }, errors::InvalidProcedureCall, missingZ},
      {"Add(duplicate key)", [](Names& n) { n.Add("x", "b"); }, errors::DuplicateKey,
       "This key is already associated with an element of this collection: 'b'"},
      {"AddBefore(duplicate key)", [](Names& n) { n.AddBefore("x", "A", 1); }, errors::DuplicateKey,
       "This key is already associated with an element of this collection: 'A'"},
      {"AddBefore(0)", [](Names& n) { n.AddBefore("x", "X", 0); }, errors::SubscriptOutOfRange, outOfRange},
      {"AddBefore(Count + 1)", [](Names& n) { n.AddBefore("x", "X", 5); }, errors::SubscriptOutOfRange, outOfRange},
      {"AddAfter(Count + 1)", [](Names& n) { n.AddAfter("x", std::nullopt, 5); }, errors::SubscriptOutOfRange,
       outOfRange},
  };
  for (const auto& c : cases) {
    // A new collection for each row keeps damage done by one action from showing up in the next.
    Names names = Abcd();
    EXPECT_THAT([&] { c.action(names); }, RaisesError(c.error, "Letters", c.description)) << c.what;
    EXPECT_THAT(ItemsOf(names), ElementsAre("a", "b", "c", "d")) << c.what;
    EXPECT_THAT(KeysOf(names), ElementsAre("A", "B", "C", "")) << c.what;
    // Two rows try to insert under "X" at a bad position. If the key were recorded before the
    // position was checked, it would stay findable with no item behind it.
    EXPECT_FALSE(names.Contains("X")) << c.what;
  }
}

// An insertion position must name an existing item, so the first item cannot come in through
// AddBefore.
TEST(KeyedCollection, PositionLookupOnAnEmptyCollectionIsOutOfRange) {
  Names names;
  EXPECT_THAT([&] { names.Item(1); }, RaisesError(errors::SubscriptOutOfRange));
  EXPECT_THAT([&] { names.AddBefore("x", std::nullopt, 1); }, RaisesError(errors::SubscriptOutOfRange));
  EXPECT_EQ(names.Count(), 0u);
}

// Both rows take out the same item. "c" then moves from position 3 to 2, and what its key leads to
// must move with it.
TEST(KeyedCollection, RemovalShiftsLaterPositionsDown) {
  const struct {
    const char* what;
    std::function<void(Names&)> remove;
  } cases[] = {
      {"by position", [](Names& n) { n.Remove(2); }},
      {"by key", [](Names& n) { n.Remove("b"); }},
  };
  for (const auto& c : cases) {
    Names names = Abcd();
    c.remove(names);
    EXPECT_THAT(ItemsOf(names), ElementsAre("a", "c", "d")) << c.what;
    EXPECT_EQ(names.Item(2), "c") << c.what;
    EXPECT_EQ(names.PositionOf("C"), 2u) << c.what;
    EXPECT_EQ(names.Item("c"), "c") << c.what;
    EXPECT_FALSE(names.Contains("B")) << c.what;
  }
}

// The second spelling replaces the first, so KeyAt gives "a" and not "A". The item goes to the
// end, after the three that remain, and not back to its old place.
TEST(KeyedCollection, ARemovedKeyCanBeAddedAgain) {
  Names names = Abcd();
  names.Remove("A");
  names.Add("a again", "a");
  EXPECT_THAT(ItemsOf(names), ElementsAre("b", "c", "d", "a again"));
  EXPECT_EQ(names.PositionOf("A"), 4u);
  EXPECT_EQ(names.KeyAt(4), "a");
}

// The result is the number of items taken out. "b" and "d" move up to positions 1 and 2, so the
// new "C" comes third, after the item without a key.
TEST(KeyedCollection, RemoveIfTakesManyOutInOnePassAndKeepsTheKeys) {
  Names names = Abcd();
  EXPECT_EQ(names.RemoveIf([](const std::string& item) { return item == "a" || item == "c"; }), 2u);
  EXPECT_THAT(ItemsOf(names), ElementsAre("b", "d"));
  EXPECT_EQ(names.PositionOf("b"), 1u);
  EXPECT_FALSE(names.Contains("A"));
  EXPECT_FALSE(names.Contains("C"));
  names.Add("c again", "C");  // a removed key is free again
  EXPECT_THAT(KeysOf(names), ElementsAre("B", "", "C"));
  // A pass that removes nothing returns 0 and must leave key lookup working.
  EXPECT_EQ(names.RemoveIf([](const std::string&) { return false; }), 0u);
  EXPECT_EQ(names.Item("c"), "c again");
}

// AddBefore gives the new item the named position itself, and AddAfter gives it the one that
// follows: before 4 lands at 4, after 4 lands at 5.
TEST(KeyedCollection, AddBeforeAndAfterInsertAtThePosition) {
  const struct {
    const char* what;
    std::function<void(Names&)> add;
    std::vector<std::string> items;
    size_t positionOfX;
  } cases[] = {
      {"before the first", [](Names& n) { n.AddBefore("x", "X", 1); }, {"x", "a", "b", "c", "d"}, 1},
      {"before the last", [](Names& n) { n.AddBefore("x", "X", 4); }, {"a", "b", "c", "x", "d"}, 4},
      {"after the first", [](Names& n) { n.AddAfter("x", "X", 1); }, {"a", "x", "b", "c", "d"}, 2},
      {"after the last", [](Names& n) { n.AddAfter("x", "X", 4); }, {"a", "b", "c", "d", "x"}, 5},
  };
  for (const auto& c : cases) {
    Names names = Abcd();
    c.add(names);
    EXPECT_EQ(ItemsOf(names), c.items) << c.what;
    EXPECT_EQ(names.PositionOf("x"), c.positionOfX) << c.what;
    // The keyed items that moved are still found where they now are.
    for (const char* key : {"A", "B", "C"}) EXPECT_EQ(names.Item(names.PositionOf(key)), LCase(key)) << c.what;
  }
}

// The loop variable refers to the stored item, so a change made here is also seen when the item is
// looked up by key.
TEST(KeyedCollection, IterationVisitsItemsInOrderAndCanChangeThem) {
  Names names = Abcd();
  for (std::string& item : names) item += "!";
  EXPECT_THAT(ItemsOf(names), ElementsAre("a!", "b!", "c!", "d!"));
  EXPECT_EQ(names.Item("C"), "c!");
  const Names empty;
  EXPECT_EQ(empty.begin(), empty.end());
}

// Adding "A" again would raise a duplicate key error if Clear dropped the items but kept the keys.
TEST(KeyedCollection, ClearForgetsItemsAndKeys) {
  Names names = Abcd();
  names.Clear();
  EXPECT_EQ(names.Count(), 0u);
  EXPECT_FALSE(names.Contains("A"));
  names.Add("a", "A");
  EXPECT_EQ(names.Item("a"), "a");
}

// The copy needs its own keys as well as its own items. After the copy gives "a" to another item,
// the same key in the original must still lead to "a".
TEST(KeyedCollection, CopiesAreIndependentAndMovesKeepTheKeys) {
  Names original = Abcd();
  Names copy = original;
  copy.Remove("A");
  copy.Add("e", "a");
  EXPECT_EQ(original.Item("a"), "a");
  EXPECT_EQ(copy.Item("a"), "e");

  const Names moved = std::move(original);
  EXPECT_EQ(moved.Item("B"), "b");
  EXPECT_EQ(moved.KeyAt(3), "C");
}

// Removes the 667 numbers that leave remainder 1 when divided by 3, then shifts the other 1,333 by
// one with an insertion at the front. The capitals in "KEY " make the removals depend on case
// folding too.
TEST(KeyedCollection, ManyKeysStayFindableThroughRemovalsAndInsertions) {
  KeyedCollection<int> numbers;
  constexpr int count = 2000;
  for (int i = 0; i < count; ++i) numbers.Add(i, "Key " + std::to_string(i));
  for (int i = 1; i < count; i += 3) numbers.Remove("KEY " + std::to_string(i));
  numbers.AddBefore(-1, "first", 1);

  std::vector<int> expected{-1};
  for (int i = 0; i < count; ++i)
    if (i % 3 != 1) expected.push_back(i);
  EXPECT_EQ(std::vector<int>(numbers.begin(), numbers.end()), expected);
  // Going from position to key and back must return the same position for all items, which catches
  // a stale entry anywhere.
  for (size_t position = 1; position <= numbers.Count(); ++position)
    EXPECT_EQ(numbers.PositionOf(numbers.KeyAt(position)), position);
}

}  // namespace
}  // namespace pellamor::automation
