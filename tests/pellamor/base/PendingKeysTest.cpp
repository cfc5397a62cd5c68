// The temporary keys of new records.
#include <gtest/gtest.h>

#include <string>

#include "pellamor/base/PendingKeys.h"
#include "tests/pellamor/core/EnumTestSupport.h"

namespace pellamor {
namespace {

// Reserves a single key and turns it into its text, so the test can show that a new thread counts
// from 1 whatever this thread reserved before.
std::string NewPendingKey() { return PendingKey(ReservePendingKeys(1)); }

TEST(PendingKeys, PendingKeysCountPerThread) {
  NewPendingKey();
  test_support::OnNewThread([] {
    EXPECT_EQ(NewPendingKey(), "Pending1");
    EXPECT_EQ(NewPendingKey(), "Pending2");
  });
}

}  // namespace
}  // namespace pellamor
