// The date texts that the settings file and the lock stamp hold.
#include "fwSyncDataShare/DateText.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace pellamor::ombrise {
namespace {

using automation::Date;

// One text and what reading it must give: the time with its UTC flag, or nullopt where the text
// must be refused as a whole.
struct DateReadCase {
  std::string text;
  std::optional<StoredTime> read;
  // GoogleTest finds this by argument-dependent lookup and names a failing case by its quoted
  // text, so the empty text still shows as "".
  friend void PrintTo(const DateReadCase& c, std::ostream* out) { *out << '"' << c.text << '"'; }
};

class ReadDateTexts : public ::testing::TestWithParam<DateReadCase> {};

TEST_P(ReadDateTexts, AreTheTimesTheyStandFor) { EXPECT_EQ(ReadDateText(GetParam().text), GetParam().read); }

// Same clock time as kLocal; only the flag differs, true for UTC.
const StoredTime kUtc{Date::FromParts(2026, 3, 2, 7, 5, 3), true};
const StoredTime kLocal{Date::FromParts(2026, 3, 2, 7, 5, 3), false};

// Slashed dates are month first: 1/16/1981 9:52:00 PM is 16 January, 21:52. A valid beginning is
// not enough, as the x after Z shows, and month 13 or 30 February gives nullopt rather than
// rolling over.
INSTANTIATE_TEST_SUITE_P(
    DateText, ReadDateTexts,
    ::testing::Values(DateReadCase{"2026-03-02T07:05:03Z", kUtc},
                      DateReadCase{"2026-03-02T07:05:03", kLocal},  // ISO without a zone: local
                      // Earlier versions' general date texts: local.
                      DateReadCase{"3/2/2026 7:05:03 AM", kLocal},
                      DateReadCase{"1/1/1981", StoredTime{Date::FromParts(1981, 1, 1), false}},
                      DateReadCase{"1/16/1981 9:52:00 PM", StoredTime{Date::FromParts(1981, 1, 16, 21, 52), false}},
                      // No time at all.
                      DateReadCase{"held", std::nullopt}, DateReadCase{"", std::nullopt},
                      DateReadCase{"2026-03-02T07:05:03Zx", std::nullopt},
                      DateReadCase{"2026-03-02T07:05:03+01:00", std::nullopt},
                      DateReadCase{"2026-13-02T07:05:03Z", std::nullopt},
                      DateReadCase{"2026-02-30T07:05:03Z", std::nullopt},
                      DateReadCase{"02.03.2026 07:05", std::nullopt}));

TEST(DateText, IsISO8601ToTheSecondWithZOnlyForUTC) {
  // A bare Date, given without a flag, is written as UTC.
  EXPECT_EQ(DateTextOf(Date::FromParts(2026, 3, 2, 7, 5, 3)), "2026-03-02T07:05:03Z");
  EXPECT_EQ(DateTextOf(kUtc), "2026-03-02T07:05:03Z");
  EXPECT_EQ(DateTextOf(kLocal), "2026-03-02T07:05:03");
  EXPECT_EQ(DateTextOf(StoredTime{Date::FromParts(1981, 1, 16, 21, 52), false}), "1981-01-16T21:52:00");
}

TEST(DateText, ReadsBackTheTimeItWrote) {
  // Years 100 and 9999 are the ends of the Automation date range. A round trip alone would miss an
  // error that writing and reading share, so the test above pins the exact texts.
  for (const StoredTime& time : {kUtc, kLocal, StoredTime{Date::FromParts(100, 1, 1), true},
                                 StoredTime{Date::FromParts(9999, 12, 31, 23, 59, 59), false}}) {
    EXPECT_EQ(ReadDateText(DateTextOf(time)), time) << DateTextOf(time);
  }
}

}  // namespace
}  // namespace pellamor::ombrise
