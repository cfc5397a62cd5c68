#include "platform/fenwold/DateMacros.h"

#include <array>
#include <cstdint>

namespace pellamor::fenwold {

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

constexpr std::array<std::string_view, std::size(kMacros)> NamesOf() {
  std::array<std::string_view, std::size(kMacros)> names{};
  for (size_t at = 0; at < names.size(); ++at) names[at] = kMacros[at].name;
  return names;
}
constexpr auto kNames = NamesOf();

constexpr std::string_view kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                        "July",    "August",   "September", "October", "November", "December"};

// The first day of a month counted from January of year; month may lie
// outside 1..12 (13 is January of the next year, 0 December of the one before).
Date FirstOfMonth(int year, int month) {
  const int months = year * 12 + month - 1;
  return Date::FromParts(months / 12, months % 12 + 1, 1);
}

// The first month of the period of `length` months that holds `month`, when
// such periods begin in `origin` (1 to 12); in today's year, so it may lie
// before January.
int PeriodStartMonth(int month, int length, int origin) {
  const int into = ((month - origin) % length + length) % length;
  return month - into;
}

Date StartOf(const Bound& bound, Date today, int firstFiscalMonth) {
  const auto months = [&](int length, int origin) {
    return FirstOfMonth(today.Year(), PeriodStartMonth(today.Month(), length, origin) + bound.steps * length);
  };
  switch (bound.period) {
    case Day: return today.AddDays(bound.steps);
    case Week: return today.AddDays(1 - today.Weekday() + 7 * bound.steps);
    case Month: return months(1, 1);
    case Quarter: return months(3, 1);
    case Year: return months(12, 1);
    case FiscalQuarter: return months(3, firstFiscalMonth);
    case FiscalYear: return months(12, firstFiscalMonth);
  }
  return today;
}

std::optional<Date> DayOf(const std::optional<Bound>& bound, Date today, int firstFiscalMonth) {
  if (!bound) return std::nullopt;
  return StartOf(*bound, today, firstFiscalMonth).AddDays(bound->days);
}

}  // namespace

std::optional<DaySpan> SpanOfDateMacro(std::string_view macro, Date today, int firstFiscalMonth) {
  for (const Macro& row : kMacros) {
    if (row.name != macro) continue;
    const Date day = today.DatePart();
    return DaySpan{DayOf(row.first, day, firstFiscalMonth), DayOf(row.last, day, firstFiscalMonth)};
  }
  return std::nullopt;
}

std::span<const std::string_view> DateMacroNames() { return kNames; }

std::optional<int> MonthOfName(std::string_view name) {
  for (size_t at = 0; at < std::size(kMonths); ++at)
    if (kMonths[at] == name) return static_cast<int>(at) + 1;
  return std::nullopt;
}

}  // namespace pellamor::fenwold
