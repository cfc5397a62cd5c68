// The last synchronisation, stored as UTC, read back as local time to the
// second, with the machine's own clock: the moment a run looks from is the
// second it stamped, never the one before, wherever in a second the clock is
// read.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <ctime>
#include <thread>

#include "fwSyncDataShare/DateText.h"
#include "fwSyncOutlook/CompanyRecords.h"
#include "platform/automation/Date.h"
#include "platform/system/Clock.h"

namespace pellamor::veltrane {
namespace {

using automation::Date;

// The machine's offset from UTC now, in whole seconds, as the C library gives it.
int64_t ZoneOffsetSeconds() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local.tm_gmtoff;
}

// The milliseconds into the current second of the real clock.
int64_t MillisecondIntoSecond() {
  const double serial = winsys::CurrentClock().UtcNow().Serial();
  const auto milliseconds = std::llround(serial * 86'400'000.0);
  return milliseconds % 1'000;
}

// Waits until the real clock is between from and to milliseconds into a second.
void WaitUntilMillisecond(int64_t from, int64_t to) {
  while (true) {
    const int64_t now = MillisecondIntoSecond();
    if (now >= from && now <= to) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

// Read early and late in a second: the local whole-second clock and the UTC
// one with its milliseconds disagree most late in a second.
TEST(LastSyncDate, ReadsBackAsTheSecondItStampedWithTheRealClock) {
  for (const auto& [from, to] : {std::pair<int64_t, int64_t>{50, 300}, {600, 900}}) {
    WaitUntilMillisecond(from, to);
    const Date utcNow = winsys::CurrentClock().UtcNow();
    const Date stamped = Date::FromSerial(std::floor(utcNow.Serial() * 86'400.0 + 1e-6) / 86'400.0);
    const Date local = LocalSyncDate(ombrise::DateTextOf(stamped));
    const double expected = stamped.Serial() + static_cast<double>(ZoneOffsetSeconds()) / 86'400.0;
    EXPECT_EQ(std::llround(local.Serial() * 86'400.0), std::llround(expected * 86'400.0))
        << "read " << from << " to " << to << " ms into a second";
  }
}

}  // namespace
}  // namespace pellamor::veltrane
