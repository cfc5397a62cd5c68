/*
 * Sets the indent level of report rows in one pass from the last row to the first. One walk keeps
 * the split name of the nearest data row below; the other keeps a stack of groups, which total and
 * subtotal rows open and the text or data rows heading them close. Both write into the rows and
 * keep nothing between calls, so they need the whole report in order, without null pointers.
 */
#include "pellamor/reports/ReportIndent.h"

#include <algorithm>
#include <limits>
#include <string>
#include <string_view>

#include "pellamor/reports/ReportModel.h"
#include "platform/automation/Text.h"

namespace pellamor {
namespace {

// An empty value gives no parts, so its row gets depth 0. Otherwise there is one part more than
// colons: "A::B" gives three, the middle one empty.
std::vector<std::string> SplitPath(const std::string& value) {
  std::vector<std::string> parts;
  if (value.empty()) return parts;
  size_t start = 0;
  for (size_t colon = value.find(':'); colon != std::string::npos; colon = value.find(':', start)) {
    parts.push_back(value.substr(start, colon - start));
    start = colon + 1;
  }
  parts.push_back(value.substr(start));
  return parts;
}

// The open groups of the total rule, the innermost last. An answer may open
// any number of them (totals that no text row closes, as in a damaged
// one): every row still gets a depth, the deepest ones the deepest that a
// depth can say.
class OpenGroups {
public:
  int16_t Level() const noexcept {
    return static_cast<int16_t>(std::min<size_t>(entries_.size(), std::numeric_limits<int16_t>::max()));
  }
  // Neither this nor Innermost checks for an empty list, so callers test Level() first.
  void Close() noexcept { entries_.pop_back(); }
  const std::string& Innermost() const { return entries_.back(); }

  // The level is read before the name is added, so a total gets the depth outside its own group,
  // the same as its heading: "Total Income" 0, rows inside 1, "Income" 0.
  void Push(rptRow& row, std::string name) {
    row.SetIndentLevel(Level());
    entries_.push_back(std::move(name));
  }

private:
  std::vector<std::string> entries_;
};

constexpr std::string_view CostOfGoodsSold = "COST OF GOODS SOLD";

void IndentTextRow(rptRow& row, OpenGroups& groups) {
  const std::string text = automation::UCase(row.Text());
  if (groups.Level() > 0) {
    const std::string& innermost = groups.Innermost();
    const bool closesInnermost = text.starts_with(innermost) || (text == CostOfGoodsSold && innermost == "COGS");
    if (closesInnermost) groups.Close();
  }
  // A "Cost of Goods Sold" text that closes nothing takes the current level,
  // as every other text row does.
  row.SetIndentLevel(groups.Level());
}

// "NET INCOME" opens a group "INCOME". A gross profit row opens none and takes one less than the
// current level: 1 when two groups are open.
void IndentSubtotalRow(rptRow& row, OpenGroups& groups, const std::string& text) {
  if (text.starts_with("TOTAL "))
    groups.Push(row, text.substr(6));
  else if (text.starts_with("NET "))
    groups.Push(row, text.substr(4));
  else if (text.starts_with("GROSS PROFIT"))
    row.SetIndentLevel(static_cast<int16_t>(groups.Level() - 1));
  else
    groups.Push(row, text);
}

}  // namespace

void IndentByRowPath(const std::vector<rptRow*>& rows) {
  std::vector<std::string> path;
  int16_t level = 0;
  for (auto at = rows.rbegin(); at != rows.rend(); ++at) {
    rptRow& row = **at;
    switch (row.RowType()) {
    case fwRptRowTypeText: {
      level = 0;
      const std::string text = row.Text();
      // The first equal part wins: above a data row "A:B:A" at depth 3, a text "B" gets 1 and "A"
      // gets 0.
      for (size_t entry = 0; entry < path.size(); ++entry) {
        if (path[entry] == text) {
          level = static_cast<int16_t>(entry);
          break;
        }
      }
      break;
    }
    case fwrptRowTypeData:
      path = SplitPath(row.RowDataValue());
      level = static_cast<int16_t>(path.size());
      break;
    default: break;
    }
    row.SetIndentLevel(level);
  }
}

void IndentByTotals(const std::vector<rptRow*>& rows) {
  OpenGroups groups;
  for (auto at = rows.rbegin(); at != rows.rend(); ++at) {
    rptRow& row = **at;
    if (row.RowType() == fwRptRowTypeText) {
      IndentTextRow(row, groups);
      continue;
    }
    const rptColumn* first = row.FirstCell();
    // A row without cells opens and closes nothing and keeps the level it had.
    if (!first) continue;
    const std::string text = automation::UCase(first->Text());
    switch (row.RowType()) {
    case fwrptRowTypeData:
      // A data row must equal the group's name in full, where a text row need only begin with it.
      if (groups.Level() > 0 && groups.Innermost() == text) groups.Close();
      row.SetIndentLevel(groups.Level());
      break;
    case fwRptRowTypeTotal: groups.Push(row, text.starts_with("TOTAL ") ? text.substr(6) : text); break;
    case fwRptRowTypeSubTotal: IndentSubtotalRow(row, groups, text); break;
    default: break;
    }
  }
}

}  // namespace pellamor
