#include "platform/system/DateMacros.h"

#include "platform/system/Clock.h"

namespace pellamor::winsys {

using automation::Date;

namespace {

int DaysInMonth(int year, int month) {
  const Date firstOfNext = month == 12 ? Date::FromParts(year + 1, 1, 1) : Date::FromParts(year, month + 1, 1);
  return firstOfNext.AddDays(-1).Day();
}

Date FirstOfYear(int year) { return Date::FromParts(year, 1, 1); }
Date LastOfYear(int year) { return Date::FromParts(year, 12, 31); }

// A period that starts on `start` and runs `months` whole months.
DatePeriod Months(Date start, int months) { return {start, AddMonths(start, months).AddDays(-1)}; }
DatePeriod Week(Date start) { return {start, start.AddDays(6)}; }
DatePeriod ToDate(Date start, Date today) { return {start, today}; }

}  // namespace

Date FirstOfMonth(Date day) {
  const Date::Parts parts = day.ToParts();
  return Date::FromParts(parts.year, parts.month, 1);
}

Date FirstOfQuarter(Date day) {
  const Date::Parts parts = day.ToParts();
  return Date::FromParts(parts.year, (parts.month - 1) / 3 * 3 + 1, 1);
}

Date SundayOnOrBefore(Date day) { return day.AddDays(1 - day.Weekday()); }

Date AddMonths(Date day, int months) {
  const Date::Parts parts = day.ToParts();
  const int monthIndex = parts.year * 12 + (parts.month - 1) + months;
  const int year = monthIndex / 12;
  const int month = monthIndex % 12 + 1;
  const int lastDay = DaysInMonth(year, month);
  return Date::FromParts(year, month, parts.day < lastDay ? parts.day : lastDay);
}

Date Today() { return CurrentClock().Now().DatePart(); }

std::optional<DatePeriod> ReportDatePeriod(int32_t code, Date today) {
  const int year = today.Year();
  const Date month = FirstOfMonth(today);
  const Date quarter = FirstOfQuarter(today);
  switch (code) {
  case 2: return DatePeriod{today, today};
  case 3: return Week(SundayOnOrBefore(today));
  case 4: return ToDate(SundayOnOrBefore(today), today);
  case 5: return Months(month, 1);
  case 6: return ToDate(month, today);
  case 7: return Months(quarter, 3);
  case 8: return ToDate(quarter, today);
  case 9: return DatePeriod{FirstOfYear(year), LastOfYear(year)};
  case 10: return ToDate(FirstOfYear(year), today);
  case 11: return DatePeriod{today.AddDays(-1), today.AddDays(-1)};
  case 12: return Week(SundayOnOrBefore(today.AddDays(-7)));
  case 13: return ToDate(SundayOnOrBefore(today.AddDays(-7)), today);
  case 14: return DatePeriod{AddMonths(month, -1), month.AddDays(-1)};
  case 15: return ToDate(AddMonths(month, -1), today);
  case 16: return Months(AddMonths(quarter, -3), 3);
  case 17: return ToDate(AddMonths(quarter, -3), today);
  case 18: return DatePeriod{FirstOfYear(year - 1), LastOfYear(year - 1)};
  case 19: return ToDate(FirstOfYear(year - 1), today);
  case 20: return Week(SundayOnOrBefore(today.AddDays(7)));
  case 21: return DatePeriod{today.AddDays(1), today.AddDays(29)};
  case 22: return Months(AddMonths(month, 1), 1);
  case 23: return Months(AddMonths(quarter, 3), 3);
  case 24: return DatePeriod{FirstOfYear(year + 1), LastOfYear(year + 1)};
  default: return std::nullopt;
  }
}

}  // namespace pellamor::winsys
