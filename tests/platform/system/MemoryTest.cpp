#include "platform/system/Memory.h"

#include <gtest/gtest.h>
#include <sys/mman.h>

#include <cstdint>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

namespace pellamor::winsys {
namespace {

// Pages mapped for writing keep what was written into them before, whole
// pages or parts, whatever the block's bounds.
TEST(MapForWriting, KeepsWhatTheBlockHolds) {
  std::string block(5 * 4096 + 123, '\0');
  for (size_t at = 0; at < block.size(); ++at) block[at] = static_cast<char>('a' + at % 26);
  const std::string written = block;
  MapForWriting(block.data() + 7, block.size() - 7);
  MapForWriting(block.data(), 100);
  EXPECT_EQ(block, written);
  block.back() = '!';
  EXPECT_EQ(block.back(), '!');
}

// Large pages asked for, in a block that holds some whole and in one that
// holds none, leave what the block holds as it was.
TEST(AskForLargePages, KeepsWhatTheBlockHolds) {
  for (const size_t length : {size_t{3} << 20, size_t{5} * 4096 + 123}) {
    std::vector<char> block(length);
    for (size_t at = 0; at < block.size(); ++at) block[at] = static_cast<char>('a' + at % 26);
    const std::vector<char> written = block;
    AskForLargePages(block.data() + 7, block.size() - 7);
    EXPECT_EQ(block, written) << length;
    block.back() = '!';
    EXPECT_EQ(block.back(), '!') << length;
  }
}

// The advice leaves whole the mapping that holds a block: mremap, by which
// realloc grows a block that the allocator mapped afresh, grows only one
// mapping whole, and does so with what the block holds.
TEST(AskForLargePages, LeavesTheBlocksMappingWholeForMremapToGrow) {
  constexpr size_t kMapped = size_t{6} << 20;
  constexpr size_t kHeader = 16;  // an allocator's, before the block
  void* const mapped = mmap(nullptr, kMapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(mapped, MAP_FAILED);
  char* const block = static_cast<char*>(mapped) + kHeader;
  const auto mark = [](size_t at) { return static_cast<char>('a' + at / 4096 % 26); };
  for (size_t at = 0; at < kMapped - kHeader; at += 4096) block[at] = mark(at);
  AskForLargePages(block, kMapped - kHeader);
  void* const grown = mremap(mapped, kMapped, 2 * kMapped, MREMAP_MAYMOVE);
  ASSERT_NE(grown, MAP_FAILED);
  const char* const moved = static_cast<char*>(grown) + kHeader;
  size_t differing = 0;
  for (size_t at = 0; at < kMapped - kHeader; at += 4096) differing += moved[at] != mark(at) ? 1 : 0;
  EXPECT_EQ(differing, 0u);
  munmap(grown, 2 * kMapped);
}

// Room reserved keeps the elements held and takes as many more as asked,
// whether the allocator maps its block afresh or not; a block large enough
// already is left where it is.
TEST(ReserveMapped, KeepsTheElementsAndMakesTheRoom) {
  for (const size_t capacity : {kMappedAfresh / sizeof(int64_t) + 5, size_t{100}}) {
    std::vector<int64_t> items(17);
    std::iota(items.begin(), items.end(), 1);
    ReserveMapped(items, capacity);
    ASSERT_GE(items.capacity(), capacity);
    EXPECT_EQ(items.size(), 17U);
    EXPECT_EQ(items.back(), 17);
    const int64_t* const room = items.data();
    ReserveMapped(items, capacity / 2);
    EXPECT_EQ(items.data(), room);
    items.resize(capacity, 9);
    EXPECT_EQ(items.back(), 9);
    EXPECT_EQ(items[16], 17);
  }
}

// A block, one that the allocator maps afresh or one that it takes from the
// room it reuses, holds its length, each page as written, and lives on while
// a part of it is shared after its own holder let go of it.
TEST(MappedBlock, HoldsItsLengthAndLivesWhileAPartIsShared) {
  for (const size_t length : {kLargePagesBlock, size_t{64} << 10}) {
    std::shared_ptr<char[]> block = MappedBlock(length);
    ASSERT_NE(block, nullptr);
    for (size_t at = 0; at < length; at += 4096) block[at] = static_cast<char>('a' + at / 4096 % 26);
    block[length - 1] = '!';
    const std::shared_ptr<const char[]> part(block, block.get());
    block.reset();
    for (size_t at = 0; at < length; at += 4096)
      ASSERT_EQ(part[at], static_cast<char>('a' + at / 4096 % 26)) << length << " at " << at;
    EXPECT_EQ(part[length - 1], '!') << length;
  }
}

}  // namespace
}  // namespace pellamor::winsys
