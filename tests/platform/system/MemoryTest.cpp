#include "platform/system/Memory.h"

#include <gtest/gtest.h>

#include <string>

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

}  // namespace
}  // namespace pellamor::winsys
