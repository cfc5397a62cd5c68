// A report shown two ways: as an indented table of text, and as an SVG bar
// chart of its amounts, which is easier to take in at a glance.
#pragma once

#include <ostream>
#include <string>

#include "pellamor/reports/Report.h"

namespace pellamor::examples {

// The title, the column titles and every row, indented by its depth.
void PrintReport(Report& report, std::ostream& out);

// A bar for every row with an amount in the report's last amount column:
// accounts in blue, subtotals and totals in darker tones, negative amounts
// to the left of the axis. A standalone SVG document.
std::string ReportChart(Report& report);

}  // namespace pellamor::examples
