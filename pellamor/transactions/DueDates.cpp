#include "pellamor/transactions/DueDates.h"

#include "pellamor/base/Interfaces.h"
#include "pellamor/lists/Terms.h"

namespace pellamor {
namespace {

using automation::Date;

constexpr int kDaysWithoutTerms = 10;

// The due day of the month `months` after the transaction's month, a day
// beyond the month's end carrying into the next.
Date DueDayOfMonth(Date txnDate, int months, int dueDay) {
  const Date::Parts posted = txnDate.ToParts();
  const int month = posted.year * 12 + (posted.month - 1) + months;
  return Date::FromParts(month / 12, month % 12 + 1, 1).AddDays(dueDay - 1);
}

int DaysBetween(Date from, Date to) { return static_cast<int>(to.DatePart().Serial() - from.DatePart().Serial()); }

Date DateDrivenDueDate(Date txnDate, const DateDrivenTerm& terms) {
  for (int months = 0;; ++months) {
    const Date due = DueDayOfMonth(txnDate, months, terms.DayOfMonthDue());
    if (DaysBetween(txnDate, due) >= terms.DueNextMonthDays()) return due;
  }
}

}  // namespace

Date DueDateFromTerms(Date txnDate, const pmTerm* terms) {
  if (!terms) return txnDate.AddDays(kDaysWithoutTerms);
  if (const auto* dateDriven = dynamic_cast<const DateDrivenTerm*>(terms)) return DateDrivenDueDate(txnDate, *dateDriven);
  return terms->CalculateDueDate(txnDate);
}

}  // namespace pellamor
