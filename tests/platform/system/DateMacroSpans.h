// The span of every date macro on one day with a fiscal year from November,
// shared by the test of the table and the test of the product's queries by
// macro.
#pragma once

#include "platform/automation/Date.h"

namespace pellamor::winsys::test_support {

// A Wednesday, in the afternoon; the fiscal year runs from November.
inline automation::Date MacroToday() { return automation::Date::FromParts(2025, 2, 12, 15, 30, 0); }
inline constexpr int kNovember = 11;

struct MacroSpan {
  const char* macro;
  const char* first;  // "yyyy-mm-dd", "" for an open side
  const char* last;
};

// clang-format off
inline constexpr MacroSpan kNovemberSpans[] = {
    {"All", "", ""},
    {"Today", "2025-02-12", "2025-02-12"},
    {"Yesterday", "2025-02-11", "2025-02-11"},
    {"ThisWeek", "2025-02-09", "2025-02-15"},
    {"ThisWeekToDate", "2025-02-09", "2025-02-12"},
    {"ThisMonth", "2025-02-01", "2025-02-28"},
    {"ThisMonthToDate", "2025-02-01", "2025-02-12"},
    {"ThisQuarter", "2025-01-01", "2025-03-31"},
    {"ThisQuarterToDate", "2025-01-01", "2025-02-12"},
    {"ThisYear", "2025-01-01", "2025-12-31"},
    {"ThisYearToDate", "2025-01-01", "2025-02-12"},
    {"ThisFiscalQuarter", "2025-02-01", "2025-04-30"},
    {"ThisFiscalQuarterToDate", "2025-02-01", "2025-02-12"},
    {"ThisFiscalYear", "2024-11-01", "2025-10-31"},
    {"ThisFiscalYearToDate", "2024-11-01", "2025-02-12"},
    {"LastWeek", "2025-02-02", "2025-02-08"},
    {"LastWeekToDate", "2025-02-02", "2025-02-12"},
    {"LastMonth", "2025-01-01", "2025-01-31"},
    {"LastMonthToDate", "2025-01-01", "2025-02-12"},
    {"LastQuarter", "2024-10-01", "2024-12-31"},
    {"LastQuarterToDate", "2024-10-01", "2025-02-12"},
    {"LastYear", "2024-01-01", "2024-12-31"},
    {"LastYearToDate", "2024-01-01", "2025-02-12"},
    {"LastFiscalQuarter", "2024-11-01", "2025-01-31"},
    {"LastFiscalQuarterToDate", "2024-11-01", "2025-02-12"},
    {"LastFiscalYear", "2023-11-01", "2024-10-31"},
    {"LastFiscalYearToDate", "2023-11-01", "2025-02-12"},
    {"NextWeek", "2025-02-16", "2025-02-22"},
    {"NextFourWeeks", "2025-02-13", "2025-03-13"},
    {"NextMonth", "2025-03-01", "2025-03-31"},
    {"NextQuarter", "2025-04-01", "2025-06-30"},
    {"NextYear", "2026-01-01", "2026-12-31"},
    {"NextFiscalQuarter", "2025-05-01", "2025-07-31"},
    {"NextFiscalYear", "2025-11-01", "2026-10-31"},
};
// clang-format on

}  // namespace pellamor::winsys::test_support
