#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>

#include "pellamor/base/pmTimeInterval.h"

namespace pellamor {
namespace {

TEST(pmTimeInterval, DurationTextsAreRead) {
  const struct {
    const char* text;
    int32_t hours;
    int32_t minutes;
    int32_t seconds;
  } cases[] = {
      {"PT8H30M0S", 8, 30, 0}, {"PT30M", 0, 30, 0}, {"pt2h", 2, 0, 0},      {"PT1.5H", 2, 0, 0},
      {"PT2.5H", 2, 0, 0},     {"", 0, 0, 0},       {"P1DT2H", 0, 0, 0},    {"PT-1H 90M5S", -1, 90, 5},
  };
  for (const auto& c : cases) {
    const auto interval = automation::New<pmTimeInterval>();
    interval->SetHours(99);
    interval->FromString(c.text);
    EXPECT_EQ(interval->Hours(), c.hours) << c.text;
    EXPECT_EQ(interval->Minutes(), c.minutes) << c.text;
    EXPECT_EQ(interval->Seconds(), c.seconds) << c.text;
    EXPECT_EQ(interval->ObjectState(), foObjectStateNew);
  }
}

TEST(pmTimeInterval, DurationTextsAreWrittenAsTheyStand) {
  const auto interval = automation::New<pmTimeInterval>();
  EXPECT_EQ(interval->ToFWString(), "PT0H0M0S");
  EXPECT_TRUE(interval->IsZero());
  interval->SetMinutes(90);
  EXPECT_EQ(interval->ToFWString(), "PT0H90M0S");
  EXPECT_FALSE(interval->IsZero());
}

TEST(pmTimeInterval, IsZeroWeighsTheWholeDuration) {
  const struct {
    int32_t hours;
    int32_t minutes;
    int32_t seconds;
    bool zero;
  } cases[] = {
      {1, -60, 0, true},
      {1, -1, 0, false},
      {0, 1, -60, true},
      {std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max(), 0, false},
  };
  for (const auto& c : cases) {
    const auto interval = automation::New<pmTimeInterval>();
    interval->SetHours(c.hours);
    interval->SetMinutes(c.minutes);
    interval->SetSeconds(c.seconds);
    EXPECT_EQ(interval->IsZero(), c.zero) << interval->ToFWString();
  }
}

}  // namespace
}  // namespace pellamor
