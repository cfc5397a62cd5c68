// A fitted array keeps its elements whatever its room: grown past it by
// appends, given room, and cut to fit; a move hands its block over.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "pellamor/base/FittedArray.h"

namespace pellamor {
namespace {

struct Pair {
  uint32_t first;
  uint32_t second;
};

// The view borrows the array's block and takes its length from size(), so no terminator is needed.
// It goes stale once the array reallocates.
std::string_view ViewOf(const FittedArray<char>& text) { return {text.data(), text.size()}; }

TEST(FittedArrayTest, KeepsItsElementsAsItGrowsAndIsCutToFit) {
  FittedArray<Pair> pairs;
  // The second field is three times the first, so an element that lands at the wrong index or is
  // copied only in part shows up below.
  for (uint32_t at = 0; at < 1000; ++at) pairs.push_back({at, at * 3});
  EXPECT_GE(pairs.capacity(), 1000u);
  pairs.Reallocate(4000);
  EXPECT_EQ(pairs.capacity(), 4000u);
  pairs.Reallocate(pairs.size());
  EXPECT_EQ(pairs.capacity(), 1000u);
  ASSERT_EQ(pairs.size(), 1000u);
  for (uint32_t at = 0; at < 1000; ++at) {
    EXPECT_EQ(pairs[at].first, at);
    EXPECT_EQ(pairs[at].second, at * 3);
  }
  EXPECT_EQ(pairs.back().first, 999u);
}

TEST(FittedArrayTest, RoomIsNeverCutBelowItsElements) {
  FittedArray<char> text;
  text.append("journal", 7);
  text.Reallocate(2);
  // A request for 2 yields 7, the count of elements held, so nothing is dropped.
  EXPECT_EQ(text.capacity(), 7u);
  EXPECT_EQ(ViewOf(text), "journal");
}

TEST(FittedArrayTest, AppendsPastItsRoomAndEmptyRuns) {
  FittedArray<char> text;
  text.Reallocate(4);
  // Six characters do not fit the room of 4, so this append has to grow the block; the total is 6
  // + 0 + 10 = 16.
  text.append("debit ", 6);
  text.append("", 0);
  text.append("and credit", 10);
  EXPECT_EQ(ViewOf(text), "debit and credit");
  text.Reallocate(text.size());
  EXPECT_EQ(text.capacity(), 16u);
  EXPECT_EQ(ViewOf(text), "debit and credit");
}

TEST(FittedArrayTest, AMoveHandsTheBlockOverAndKeepsItsViews) {
  FittedArray<char> text;
  text.append("account", 7);
  const char* const block = text.data();
  FittedArray<char> moved(std::move(text));
  EXPECT_EQ(moved.data(), block);
  EXPECT_EQ(ViewOf(moved), "account");
  EXPECT_TRUE(text.empty());

  FittedArray<char> assigned;
  // The target already holds text of its own, so the assignment must replace it and take over the
  // block.
  assigned.append("memo", 4);
  assigned = std::move(moved);
  EXPECT_EQ(assigned.data(), block);
  EXPECT_EQ(ViewOf(assigned), "account");
}

}  // namespace
}  // namespace pellamor
