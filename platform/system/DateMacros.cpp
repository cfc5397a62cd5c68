#include "platform/system/DateMacros.h"

#include <array>
#include <cstdint>

#include "platform/system/Clock.h"

namespace pellamor::winsys {

using automation::Date;

namespace {

// What a side of a span counts from: today, the start of today's week, or
// the first day of today's month, quarter or year.
enum class Period : uint8_t { Day, Week, Month, Quarter, Year, FiscalQuarter, FiscalYear };

// One side of a span: the start of the period `steps` periods away from
// today's (-1 the one before, 1 the one after), moved by `days`.
struct Bound {
  Period period;
  int steps = 0;
  int days = 0;
};

struct Macro {
  std::string_view name;
  std::optional<Bound> first;  // nothing: open
  std::optional<Bound> last;
};

using enum Period;

// A whole period `steps` away from today's: from its first day to the day
// before the next one begins.
constexpr Macro Whole(std::string_view name, Period period, int steps) {
  return {name, Bound{period, steps}, Bound{period, steps + 1, -1}};
}
// From the first day of that period to today.
constexpr Macro ToDate(std::string_view name, Period period, int steps) {
  return {name, Bound{period, steps}, Bound{Day}};
}

// clang-format off
constexpr Macro kMacros[] = {
    {"All", std::nullopt, std::nullopt},
    Whole("Today", Day, 0),
    Whole("Yesterday", Day, -1),
    Whole("ThisWeek", Week, 0),
    ToDate("ThisWeekToDate", Week, 0),
    Whole("ThisMonth", Month, 0),
    ToDate("ThisMonthToDate", Month, 0),
    Whole("ThisQuarter", Quarter, 0),
    ToDate("ThisQuarterToDate", Quarter, 0),
    Whole("ThisYear", Year, 0),
    ToDate("ThisYearToDate", Year, 0),
    Whole("ThisFiscalQuarter", FiscalQuarter, 0),
    ToDate("ThisFiscalQuarterToDate", FiscalQuarter, 0),
    Whole("ThisFiscalYear", FiscalYear, 0),
    ToDate("ThisFiscalYearToDate", FiscalYear, 0),
    Whole("LastWeek", Week, -1),
    ToDate("LastWeekToDate", Week, -1),
    Whole("LastMonth", Month, -1),
    ToDate("LastMonthToDate", Month, -1),
    Whole("LastQuarter", Quarter, -1),
    ToDate("LastQuarterToDate", Quarter, -1),
    Whole("LastYear", Year, -1),
    ToDate("LastYearToDate", Year, -1),
    Whole("LastFiscalQuarter", FiscalQuarter, -1),
    ToDate("LastFiscalQuarterToDate", FiscalQuarter, -1),
    Whole("LastFiscalYear", FiscalYear, -1),
    ToDate("LastFiscalYearToDate", FiscalYear, -1),
    Whole("NextWeek", Week, 1),
    // Four weeks from tomorrow on, tomorrow and the 28 days after it.
    {"NextFourWeeks", Bound{Day, 1}, Bound{Day, 29}},
    Whole("NextMonth", Month, 1),
    Whole("NextQuarter", Quarter, 1),
    Whole("NextYear", Year, 1),
    Whole("NextFiscalQuarter", FiscalQuarter, 1),
    Whole("NextFiscalYear", FiscalYear, 1),
};
// clang-format on

constexpr std::array<std::string_view, std::size(kMacros)> NamesOf() {
  std::array<std::string_view, std::size(kMacros)> names{};
  for (size_t at = 0; at < names.size(); ++at) names[at] = kMacros[at].name;
  return names;
}
constexpr auto kNames = NamesOf();

// The report date macros' codes 2 to 24, in order, name these macros. Code
// 1 "All" is left out on purpose: for a report it leaves the dates the
// client set, where the product's "All" opens both sides of a query.
// clang-format off
constexpr std::string_view kReportMacroNames[] = {
    "Today",                                                                // 2
    "ThisWeek",    "ThisWeekToDate",    "ThisMonth", "ThisMonthToDate",     // 3 to 6
    "ThisQuarter", "ThisQuarterToDate", "ThisYear",  "ThisYearToDate",      // 7 to 10
    "Yesterday",                                                            // 11
    "LastWeek",    "LastWeekToDate",    "LastMonth", "LastMonthToDate",     // 12 to 15
    "LastQuarter", "LastQuarterToDate", "LastYear",  "LastYearToDate",      // 16 to 19
    "NextWeek",    "NextFourWeeks",     "NextMonth", "NextQuarter", "NextYear",  // 20 to 24
};
// clang-format on
constexpr int32_t kFirstReportMacroCode = 2;

// The report macros carry no fiscal period, so any first month gives their
// periods; January is the calendar's.
constexpr int kJanuary = 1;

int DaysInMonth(int year, int month) {
  const Date firstOfNext = month == 12 ? Date::FromParts(year + 1, 1, 1) : Date::FromParts(year, month + 1, 1);
  return firstOfNext.AddDays(-1).Day();
}

Date FirstOfMonth(Date day) {
  const Date::Parts parts = day.ToParts();
  return Date::FromParts(parts.year, parts.month, 1);
}

Date SundayOnOrBefore(Date day) { return day.AddDays(1 - day.Weekday()); }

// The first day of the period of `length` months that holds today, when such
// periods begin in month `origin` (1 to 12), moved by `steps` periods.
Date StartOfMonths(Date today, int length, int origin, int steps) {
  const int monthsInto = ((today.Month() - origin) % length + length) % length;
  return AddMonths(FirstOfMonth(today), steps * length - monthsInto);
}

Date StartOf(const Bound& bound, Date today, int firstFiscalMonth) {
  switch (bound.period) {
    case Day: return today.AddDays(bound.steps);
    case Week: return SundayOnOrBefore(today).AddDays(7 * bound.steps);
    case Month: return StartOfMonths(today, 1, kJanuary, bound.steps);
    case Quarter: return StartOfMonths(today, 3, kJanuary, bound.steps);
    case Year: return StartOfMonths(today, 12, kJanuary, bound.steps);
    case FiscalQuarter: return StartOfMonths(today, 3, firstFiscalMonth, bound.steps);
    case FiscalYear: return StartOfMonths(today, 12, firstFiscalMonth, bound.steps);
  }
  return today;
}

std::optional<Date> DayOf(const std::optional<Bound>& bound, Date today, int firstFiscalMonth) {
  if (!bound) return std::nullopt;
  return StartOf(*bound, today, firstFiscalMonth).AddDays(bound->days);
}

}  // namespace

std::optional<DateSpan> SpanOfDateMacro(std::string_view macro, Date today, int firstFiscalMonth) {
  for (const Macro& row : kMacros) {
    if (row.name != macro) continue;
    const Date day = today.DatePart();
    return DateSpan{DayOf(row.first, day, firstFiscalMonth), DayOf(row.last, day, firstFiscalMonth)};
  }
  return std::nullopt;
}

std::span<const std::string_view> DateMacroNames() { return kNames; }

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
  const int32_t at = code - kFirstReportMacroCode;
  if (at < 0 || at >= static_cast<int32_t>(std::size(kReportMacroNames))) return std::nullopt;
  const DateSpan span = *SpanOfDateMacro(kReportMacroNames[at], today, kJanuary);
  return DatePeriod{*span.first, *span.last};
}

}  // namespace pellamor::winsys
