/*
 * Checks an array of one or two dimensions with any lower bound: its bounds and size, the order in
 * which it stores elements, and what resizing keeps or clears. Indexing or asking for bounds
 * outside what the array has must raise error 9 rather than touch memory. The one-dimensional
 * tests mostly start from Numbered, whose elements equal their own index, so an element that moved
 * is recognised by its value.
 */
#include "platform/automation/BoundedArray.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <vector>
#include "tests/support/ComErrors.h"

namespace pellamor::automation {
namespace {

using ::testing::ElementsAre;

using test_support::RaisesError;

// A one-dimensional array lower..upper whose elements hold their own index.
BoundedArray<int> Numbered(int32_t lower, int32_t upper) {
  // With upper one below lower, as in 1..0, the loop does not run and the array is empty.
  BoundedArray<int> array(lower, upper);
  for (int32_t i = lower; i <= upper; ++i) array(i) = i;
  return array;
}

TEST(BoundedArray, AnyLowerBound) {
  // The size is upper - lower + 1, so -2..2 holds 5 elements and 1..0 holds none.
  const struct {
    int32_t lower, upper;
    size_t size;
  } cases[] = {{0, 3, 4}, {1, 4, 4}, {5, 8, 4}, {-2, 2, 5}, {1, 0, 0}};
  for (const auto& c : cases) {
    const BoundedArray<int> array = Numbered(c.lower, c.upper);
    EXPECT_EQ(array.LBound(), c.lower);
    EXPECT_EQ(array.UBound(), c.upper);
    EXPECT_EQ(array.Size(), c.size);
    // An empty array has no first or last element to read, but the two indices around it must
    // still be refused below.
    if (c.size > 0) {
      EXPECT_EQ(array(c.lower), c.lower);
      EXPECT_EQ(array(c.upper), c.upper);
    }
    EXPECT_THAT([&] { array(c.lower - 1); }, RaisesError(errors::SubscriptOutOfRange)) << c.lower;
    EXPECT_THAT([&] { array(c.upper + 1); }, RaisesError(errors::SubscriptOutOfRange)) << c.upper;
  }
}

TEST(BoundedArray, ArrayOfElementsStartsAtZero) {
  const BoundedArray<int> array{10, 20, 30};
  EXPECT_EQ(array.LBound(), 0);
  EXPECT_EQ(array.UBound(), 2);
  EXPECT_EQ(array(2), 30);
}

TEST(BoundedArray, TwoDimensionsStoreTheFirstIndexFastest) {
  BoundedArray<int> grid({Bounds{1, 3}, Bounds{0, 1}});
  for (int32_t i = 1; i <= 3; ++i)
    for (int32_t j = 0; j <= 1; ++j) grid(i, j) = 10 * i + j;
  EXPECT_EQ(grid.Dimensions(), 2);
  EXPECT_EQ(grid.LBound(2), 0);
  EXPECT_EQ(grid.UBound(2), 1);
  // An element lies at (i - 1) + 3 * j, so grid(2, 1), which holds 21, is the fifth: 1 + 3 =
  // offset 4.
  EXPECT_THAT(grid.Elements(), ElementsAre(10, 20, 30, 11, 21, 31));
}

TEST(BoundedArray, IndexingOutsideTheBoundsRaisesError9) {
  BoundedArray<int> grid({Bounds{1, 3}, Bounds{0, 1}});
  BoundedArray<int> line(1, 3);
  // The number of indices must match the number of dimensions; a mismatch raises the same error as
  // an index out of bounds.
  const struct {
    const char* what;
    std::function<void()> access;
  } cases[] = {
      {"first index below", [&] { grid(0, 0); }},
      {"first index above", [&] { grid(4, 0); }},
      {"second index below", [&] { grid(1, -1); }},
      {"second index above", [&] { grid(1, 2); }},
      {"one index into two dimensions", [&] { grid(1); }},
      {"two indices into one dimension", [&] { line(1, 1); }},
      {"an array without dimensions", [] { BoundedArray<int>()(0); }},
  };
  for (const auto& c : cases) EXPECT_THAT(c.access, RaisesError(errors::SubscriptOutOfRange)) << c.what;
}

TEST(BoundedArray, BoundsOfAMissingDimensionRaiseError9) {
  const BoundedArray<int> line(1, 3);
  const BoundedArray<int> none;
  // Dimensions are counted from 1, so 0 is refused just as 2 is for a line.
  const struct {
    const char* what;
    std::function<void()> query;
  } cases[] = {
      {"LBound(2) of one dimension", [&] { line.LBound(2); }},
      {"UBound(2) of one dimension", [&] { line.UBound(2); }},
      {"UBound(0)", [&] { line.UBound(0); }},
      {"LBound of no dimensions", [&] { none.LBound(); }},
  };
  for (const auto& c : cases) EXPECT_THAT(c.query, RaisesError(errors::SubscriptOutOfRange)) << c.what;
}

TEST(BoundedArray, ReDimPreserveKeepsTheElementsThatStayInBounds) {
  BoundedArray<int> array = Numbered(1, 3);
  // The argument is the new upper bound, not a size: 1..3 becomes 1..5, the lower bound stays, and
  // the two added elements are zero.
  array.ReDimPreserve(5);
  EXPECT_EQ(array.LBound(), 1);
  EXPECT_EQ(array.UBound(), 5);
  EXPECT_THAT(array.Elements(), ElementsAre(1, 2, 3, 0, 0));
  array.ReDimPreserve(2);
  EXPECT_THAT(array.Elements(), ElementsAre(1, 2));
}

TEST(BoundedArray, ReDimPreserveGrowsTheLastOfTwoDimensions) {
  BoundedArray<int> grid({Bounds{0, 1}, Bounds{0, 0}});
  grid(0, 0) = 1;
  grid(1, 0) = 2;
  // Because the first index runs fastest, growing the last dimension appends elements and leaves
  // the old ones at their offsets: grid(1, 0) is at offset 1 both before and after.
  grid.ReDimPreserve(2);
  EXPECT_EQ(grid.UBound(1), 1);
  EXPECT_EQ(grid.UBound(2), 2);
  EXPECT_EQ(grid(0, 0), 1);
  EXPECT_EQ(grid(1, 0), 2);
  EXPECT_EQ(grid(1, 2), 0);
}

TEST(BoundedArray, ReDimPreserveOfADynamicArrayStartsAtZero) {
  BoundedArray<int> array;
  EXPECT_EQ(array.Dimensions(), 0);
  // An array that has no dimensions yet gains one, 0..2.
  array.ReDimPreserve(2);
  EXPECT_EQ(array.LBound(), 0);
  EXPECT_EQ(array.UBound(), 2);
}

TEST(BoundedArray, ReDimResetsEveryElement) {
  BoundedArray<int> array = Numbered(1, 3);
  // The new bounds hold three elements like the old ones, so the zeros show that the values were
  // cleared and not merely kept in place.
  array.ReDim({Bounds{-1, 1}});
  EXPECT_EQ(array.LBound(), -1);
  EXPECT_THAT(array.Elements(), ElementsAre(0, 0, 0));
  // No bounds at all and three dimensions are both refused.
  EXPECT_THAT([&] { array.ReDim({}); }, RaisesError(errors::SubscriptOutOfRange));
  EXPECT_THAT([&] { array.ReDim({Bounds{0, 1}, Bounds{0, 1}, Bounds{0, 1}}); },
              RaisesError(errors::SubscriptOutOfRange));
}

}  // namespace
}  // namespace pellamor::automation
