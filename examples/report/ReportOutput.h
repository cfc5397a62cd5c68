// A report shown two ways: as an indented table of text, and as an SVG bar
// chart of its amounts, which is easier to take in at a glance.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include "pellamor/reports/Report.h"

namespace pellamor::examples {

// The title, the column titles and every row, indented by its depth, the
// cells of its amount columns with thousands separators. The columns line up on a terminal
// whatever the labels hold: they are padded by the columns the text takes
// there, not by its bytes, and a label too long for its column is cut with
// an ellipsis. No line ends in blanks.
void PrintReport(Report& report, std::ostream& out);

// An amount as a person reads it: "-1234567.5" as "-1,234,567.50"; text
// that is no amount as it is.
std::string GroupedAmount(const std::string& text);

// The columns that UTF-8 text takes on a terminal: a character of East Asian
// width takes two, a combining mark none, every other one.
size_t DisplayWidth(std::string_view text);

// A bar for every row with an amount in the report's last amount column:
// accounts in blue, subtotals and totals in darker tones, negative amounts
// to the left of the axis. A standalone SVG document.
std::string ReportChart(Report& report);

}  // namespace pellamor::examples
