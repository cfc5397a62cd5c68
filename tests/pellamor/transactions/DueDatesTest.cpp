// The due date a bill or a purchase order takes from its terms: none,
// standard and date-driven terms, at month and year ends.
#include <gtest/gtest.h>

#include "pellamor/lists/Terms.h"
#include "pellamor/transactions/DueDates.h"
#include "platform/automation/Variant.h"

namespace pellamor {
namespace due_dates {
namespace {

using automation::Date;
using automation::New;
using automation::Ref;
using automation::Variant;

// The hour is there for cases that check what becomes of the time of day: ten-day and standard
// terms keep it, date-driven terms drop it.
Date Day(int year, int month, int day, int hour = 0) { return Date::FromParts(year, month, day, hour); }

Ref<pmTerm> Standard(const char* dueDays) {
  const auto term = New<StandardTerm>();
  term->SetDueDays(dueDays);
  return term;
}

// Sets both values by property name as 16-bit Variants. The second is the grace: with fewer days
// than that left before the due day, the due date moves to the next month.
Ref<pmTerm> DateDriven(int16_t dayDue, int16_t nextMonthDays) {
  const auto term = New<DateDrivenTerm>();
  term->SetProperty("DayOfMonthDue", Variant(dayDue));
  term->SetProperty("DueNextMonthDays", Variant(nextMonthDays));
  return term;
}

TEST(DueDatesFromTerms, FollowTheTermsAndNeverFallBeforeTheTransactionDate) {
  // An empty reference, so get() passes null below; that is the case with no terms, which gives
  // ten days.
  const Ref<pmTerm> none;
  const Ref<pmTerm> net30 = Standard("30");
  const Ref<pmTerm> tenthWithGrace = DateDriven(10, 5);
  const Ref<pmTerm> thirtyFirstWithGrace = DateDriven(31, 5);
  const Ref<pmTerm> thirtyFirst = DateDriven(31, 0);
  // With due day 10 and grace 5, 5 January is five days ahead and keeps 10 January, while 6
  // January is only four ahead and moves to 10 February. A day the month lacks carries over: 31
  // February 2023 becomes 3 March, three days after the 28th and so too near, which gives 31
  // March.
  const struct {
    const char* what;
    const Ref<pmTerm>& terms;
    Date txnDate, due;
  } cases[] = {
      {"no terms: ten days", none, Day(2024, 3, 1, 9), Day(2024, 3, 11, 9)},
      {"no terms over a year end", none, Day(2024, 12, 28), Day(2025, 1, 7)},
      {"standard: DueDays later", net30, Day(2024, 3, 1, 9), Day(2024, 3, 31, 9)},
      {"standard over a month end", net30, Day(2024, 1, 31), Day(2024, 3, 1)},
      {"date-driven: this month's due day", tenthWithGrace, Day(2024, 1, 5), Day(2024, 1, 10)},
      {"date-driven: less than the grace days before it", tenthWithGrace, Day(2024, 1, 6), Day(2024, 2, 10)},
      {"date-driven: after this month's due day", tenthWithGrace, Day(2024, 1, 14), Day(2024, 2, 10)},
      {"date-driven: past the grace days", tenthWithGrace, Day(2024, 1, 16), Day(2024, 2, 10)},
      {"date-driven: December moves into January", tenthWithGrace, Day(2024, 12, 20), Day(2025, 1, 10)},
      {"date-driven: the 31st of April is 1 May", thirtyFirstWithGrace, Day(2024, 4, 10), Day(2024, 5, 1)},
      {"date-driven: a carried day too near moves on", thirtyFirstWithGrace, Day(2023, 2, 28), Day(2023, 3, 31)},
      {"date-driven: the due day itself", thirtyFirst, Day(2023, 1, 31, 17), Day(2023, 1, 31)},
  };
  for (const auto& c : cases) {
    const Date due = DueDateFromTerms(c.txnDate, c.terms.get());
    EXPECT_EQ(due, c.due) << c.what;
    // Compares dates without their times, because the last case starts at 17:00 on the 31st and
    // falls due at midnight of that same day, which is earlier as a moment but not as a date.
    EXPECT_GE(due.DatePart(), c.txnDate.DatePart()) << c.what;
  }
}

}  // namespace
}  // namespace due_dates
}  // namespace pellamor
