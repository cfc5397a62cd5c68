/*
 * Walks a list of issues by position, from 1 to Count, and turns the fields of one conflict into a
 * two-coloured grid. An issue counts as open until IsAddressed is true, and both the move and the
 * button states ask that through IsOpen. Nothing is kept between calls: the caller holds the
 * position, and 0 stands for none.
 */
#include "fwMerrowin/wizard/IssueWalk.h"

#include <algorithm>

#include "fwMerrowin/IssueRecords.h"

namespace pellamor::kantrell {
namespace {

constexpr forms::Color kProductSide = forms::Rgb(244, 244, 250);
constexpr forms::Color kMailSide = forms::Rgb(250, 245, 244);
constexpr double kLineHeight = 10.5;

bool IsOpen(const clsIssues& issues, int32_t position) { return !issues.Item(position)->IsAddressed(); }

void WriteCell(forms::Grid& grid, int32_t row, int32_t col, std::string text, forms::CellType type,
               forms::Color color) {
  grid.SetRow(row);
  grid.SetCol(col);
  grid.SetCellType(type, type == forms::CellType::StaticText);
  grid.SetText(std::move(text));
  grid.SetBackColor(color);
}

}  // namespace

// The step comes before the test, so the current issue is tried after all the others: with 3
// issues, forward from 2, the order is 3, 1, 2, 3. A sole open issue is therefore found again from
// its own position.
int32_t NextOpenIssue(const clsIssues& issues, int32_t position, bool forward) {
  const int32_t count = issues.Count();
  if (count == 0) return 0;
  for (int32_t step = 0; step <= count; ++step) {
    position += forward ? 1 : -1;
    if (position > count) position = 1;
    if (position < 1) position = count;
    if (IsOpen(issues, position)) return position;
  }
  return 0;
}

IssueNavigation NavigationAt(const clsIssues& issues, int32_t position) {
  IssueNavigation navigation;
  for (int32_t before = position - 1; before >= 1 && !navigation.back; --before)
    navigation.back = IsOpen(issues, before);
  for (int32_t after = position + 1; after <= issues.Count() && !navigation.next; ++after)
    navigation.next = IsOpen(issues, after);
  return navigation;
}

veltrane::fwEntType IssueEntityType(const clsIssue& issue) {
  if (const auto conflict = issue.Issue().As<clsConflictObj>()) return conflict->EntType();
  if (const auto error = issue.Issue().As<clsErrorObj>()) return error->EntityType();
  // A payload of neither type gives the enum's zero value.
  return veltrane::fwEntType{};
}

const char* RecordTypeCaption(const clsIssue& issue) {
  return IssueEntityType(issue) == veltrane::fwCust ? "Customer Record:" : "Vendor Record:";
}

double ConflictRowHeight(std::string_view value) {
  // Blanks go first, then the closing return: "a\rb\r " is cut to "a\rb", which has one return
  // left, so 2 lines and 21 points. An empty or all-blank value still gets one line, 10.5.
  const size_t first = value.find_first_not_of(' ');
  value = first == std::string_view::npos ? std::string_view{} : value.substr(first, value.find_last_not_of(' ') - first + 1);
  if (value.ends_with('\r')) value.remove_suffix(1);
  const auto lines = 1 + std::count(value.begin(), value.end(), '\r');
  return static_cast<double>(lines) * kLineHeight;
}

void FillConflictGrid(forms::Grid& grid, const clsConflictItems& items) {
  grid.SetOperationMode(forms::GridMode::ReadOnly);
  // The grid gets its size before any cell is written; with no items it has no rows and the loop
  // does not run.
  grid.SetMaxCols(4);
  grid.SetMaxRows(items.Count());
  for (int32_t row = 1; row <= items.Count(); ++row) {
    const automation::Ref<clsConflictItem> item = items.Item(row);
    WriteCell(grid, row, 1, item->FenwoldField(), forms::CellType::StaticText, kProductSide);
    WriteCell(grid, row, 2, item->FenwoldValue(), forms::CellType::EditMultiLine, kProductSide);
    WriteCell(grid, row, 3, item->OutlookField(), forms::CellType::StaticText, kMailSide);
    WriteCell(grid, row, 4, item->OutlookValue(), forms::CellType::EditMultiLine, kMailSide);
    grid.SetRowHeight(row, std::max(ConflictRowHeight(item->FenwoldValue()), ConflictRowHeight(item->OutlookValue())));
  }
}

}  // namespace pellamor::kantrell
