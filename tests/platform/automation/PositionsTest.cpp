/*
 * Walks a collection with a range-based for loop, though the class offers nothing but Count and
 * Item. One test walks an object that is held elsewhere, the other a reference returned by a call.
 */
#include "platform/automation/Positions.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace pellamor::automation {
namespace {

// A collection of numbers read by position, which counts how many of its
// kind are alive.
class Numbers : public Object {
public:
  explicit Numbers(std::vector<int32_t> values) : values_(std::move(values)) { ++alive; }
  ~Numbers() override { --alive; }
  int32_t Count() const { return static_cast<int32_t>(values_.size()); }
  // Positions start at 1, so position 1 reads index 0, and at() throws for a position outside the
  // values.
  int32_t Item(const Variant& position) const { return values_.at(static_cast<size_t>(position.ToLong() - 1)); }

  static inline int alive = 0;

private:
  std::vector<int32_t> values_;
};

Ref<Numbers> FreshNumbers() { return New<Numbers>(std::vector<int32_t>{4, 5, 6}); }

TEST(Positions, AWalkReadsItemFromOneToCount) {
  const Ref<Numbers> numbers = FreshNumbers();
  std::vector<int32_t> read;
  for (int32_t value : *numbers) read.push_back(value);
  EXPECT_EQ(read, (std::vector<int32_t>{4, 5, 6}));
}

TEST(Positions, AWalkOverACallsRefHoldsTheCollectionToItsEnd) {
  std::vector<int32_t> read;
  // Nothing else holds this collection, so the loop itself must keep it alive until the last pass
  // and then release it.
  for (int32_t value : FreshNumbers()) {
    EXPECT_EQ(Numbers::alive, 1);
    read.push_back(value);
  }
  EXPECT_EQ(read, (std::vector<int32_t>{4, 5, 6}));
  EXPECT_EQ(Numbers::alive, 0);
}

}  // namespace
}  // namespace pellamor::automation
