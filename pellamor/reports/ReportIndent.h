// The two rules that give each report row its nesting depth. The response
// does not carry depths: a row's depth follows from the rows below it, so
// both rules walk the rows from the last to the first, carrying a level.
#pragma once

#include <vector>

namespace pellamor {

class rptRow;

// For transaction lists and journals, whose data rows carry the full name
// of their record ("A:B:C"): a data row's depth is the number of parts of
// its name; a text row's, the position of its text among the parts of the
// name below it (0 when none is equal, or no data row lies below); other
// rows take the current level. Texts are compared exactly.
void IndentByRowPath(const std::vector<rptRow*>& rows);

// For summary reports, whose totals close the groups above them: a total
// or subtotal row opens a group named by its first cell (less "TOTAL " or
// "NET "), and the text row above whose text begins with that name closes
// it; "Cost of Goods Sold" also closes a group named "COGS". Texts are
// compared in upper case. Any number of groups may be open; a depth
// stops at the largest an IndentLevel holds.
void IndentByTotals(const std::vector<rptRow*>& rows);

}  // namespace pellamor
