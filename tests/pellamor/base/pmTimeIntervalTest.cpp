/*
 * Checks how a duration text becomes hours, minutes and seconds and how those three become text
 * again. The tests go through FromString and the setters, then compare the three numbers, the
 * written text or the zero test. CheckText gets readable and oversized texts to show that it
 * accepts and refuses as FromString does.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>

#include "pellamor/base/pmTimeInterval.h"
#include "platform/automation/ComError.h"

namespace pellamor {
namespace {

TEST(pmTimeInterval, DurationTextsAreRead) {
  // Halves go to the even hour, so 1.5 and 2.5 both give 2. A part that is missing or has no
  // digits reads as 0, and of two seconds parts the first counts.
  const struct {
    const char* text;
    int32_t hours;
    int32_t minutes;
    int32_t seconds;
  } cases[] = {
      {"PT8H30M0S", 8, 30, 0}, {"PT30M", 0, 30, 0}, {"pt2h", 2, 0, 0},      {"PT1.5H", 2, 0, 0},
      {"PT2.5H", 2, 0, 0},     {"", 0, 0, 0},       {"P1DT2H", 0, 0, 0},    {"PT-1H 90M5S", -1, 90, 5},
      // The product's own form, nine digits a number at most, and the texts beside it.
      {"PT123456789H0M59S", 123456789, 0, 59}, {"PT1234567890H1M1S", 1234567890, 1, 1}, {"PT007H08M09S", 7, 8, 9},
      {"PT1H2M3S4S", 1, 2, 3},                 {"PT1H2M", 1, 2, 0},                     {"XX5H6M7S", 5, 6, 7},
      {"PT1H 2M3S", 1, 2, 3},                  {"PTH1M2S", 0, 1, 2},
  };
  for (const auto& c : cases) {
    const auto interval = automation::New<pmTimeInterval>();
    // A leftover 99 would show that reading had skipped the hours; even the empty text must reset
    // them to 0.
    interval->SetHours(99);
    interval->FromString(c.text);
    EXPECT_EQ(interval->Hours(), c.hours) << c.text;
    EXPECT_EQ(interval->Minutes(), c.minutes) << c.text;
    EXPECT_EQ(interval->Seconds(), c.seconds) << c.text;
    EXPECT_EQ(interval->ObjectState(), foObjectStateNew);
  }
}

// The check of a text raises what reading it raises, and changes nothing.
TEST(pmTimeInterval, CheckingATextRaisesWhatReadingItRaises) {
  for (const char* readable : {"PT123456789H0M59S", "PT1234567890H1M1S", "PT1H 2M3S", "pt2h", ""})
    EXPECT_NO_THROW(pmTimeInterval::CheckText(readable)) << readable;
  // Both numbers exceed 2147483647, the largest int32_t, whereas the ten-digit 1234567890 above
  // still fits.
  for (const char* tooLong : {"PT9999999999H0M0S", "PT1H0M3000000000S"}) {
    const auto interval = automation::New<pmTimeInterval>();
    EXPECT_THROW(interval->FromString(tooLong), automation::ComError) << tooLong;
    EXPECT_THROW(pmTimeInterval::CheckText(tooLong), automation::ComError) << tooLong;
  }
}

TEST(pmTimeInterval, DurationTextsAreWrittenAsTheyStand) {
  const auto interval = automation::New<pmTimeInterval>();
  EXPECT_EQ(interval->ToFWString(), "PT0H0M0S");
  EXPECT_TRUE(interval->IsZero());
  interval->SetMinutes(90);
  // Ninety minutes are not carried into an hour.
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
