// The temporary keys of new records.
#include <gtest/gtest.h>

#include "pellamor/base/PendingKeys.h"
#include "tests/pellamor/core/EnumTestSupport.h"

namespace pellamor {
namespace {

TEST(PendingKeys, PendingKeysCountPerThread) {
  NewPendingKey();
  test_support::OnNewThread([] {
    EXPECT_EQ(NewPendingKey(), "Pending1");
    EXPECT_EQ(NewPendingKey(), "Pending2");
  });
}

}  // namespace
}  // namespace pellamor
