/*
 * Keeps the grid's contents sparsely: only cells, headings and sizes that were set have an entry,
 * and reads of others give defaults. Program calls write through the current cell, while the
 * User... methods name their cell and do their work in a handler passed to UserInput. Changes to
 * contents, sizes, mode or selection end in Changed; moving the current cell does not.
 */
#include "platform/forms/Grid.h"

#include <algorithm>
#include <utility>

#include "platform/forms/Form.h"

namespace pellamor::forms {
namespace {

// The grid's defaults: a column of about nine characters, a row of one line.
constexpr double kDefaultColWidth = 8.43;
constexpr double kDefaultRowHeight = 12.75;

double Lookup(const std::map<int32_t, double>& sizes, int32_t at, double otherwise) {
  const auto found = sizes.find(at);
  return found == sizes.end() ? otherwise : found->second;
}

}  // namespace

// A negative count becomes 0. Shrinking from 5 rows to 3 erases the cells of rows 4 and 5, and
// growing back to 5 shows them blank.
void Grid::SetMaxRows(int32_t rows) {
  maxRows_ = std::max(rows, 0);
  std::erase_if(cells_, [&](const auto& cell) { return cell.first.first > maxRows_; });
  std::erase_if(blocks_, [&](const RowBlock& block) { return block.firstRow > maxRows_; });
  Changed();
}

void Grid::SetMaxCols(int32_t cols) {
  maxCols_ = std::max(cols, 0);
  std::erase_if(cells_, [&](const auto& cell) { return cell.first.second > maxCols_; });
  Changed();
}

void Grid::SetText(std::string text) {
  CurrentCell().text = std::move(text);
  Changed();
}

void Grid::SetCellType(CellType type, bool wordWrap) {
  CurrentCell().type = type;
  CurrentCell().wordWrap = wordWrap;
  Changed();
}

void Grid::SetBackColor(Color color) {
  CurrentCell().backColor = color;
  Changed();
}

GridCell Grid::Cell(int32_t row, int32_t col) const {
  const auto found = cells_.find({row, col});
  return found == cells_.end() ? GridCell{} : found->second;
}

void Grid::SetOperationMode(GridMode mode) {
  mode_ = mode;
  // Blocks are dropped even when the mode stays the same, so a caller that needs the selection
  // must read it first.
  blocks_.clear();
  Changed();
}

std::string Grid::ColHeading(int32_t col) const {
  const auto found = colHeadings_.find(col);
  return found == colHeadings_.end() ? std::string() : found->second;
}

void Grid::SetColHeading(int32_t col, std::string heading) {
  colHeadings_[col] = std::move(heading);
  Changed();
}

double Grid::ColWidth(int32_t col) const { return Lookup(colWidths_, col, kDefaultColWidth); }

void Grid::SetColWidth(int32_t col, double characters) {
  colWidths_[col] = characters;
  Changed();
}

double Grid::RowHeight(int32_t row) const { return Lookup(rowHeights_, row, kDefaultRowHeight); }

void Grid::SetRowHeight(int32_t row, double points) {
  rowHeights_[row] = points;
  Changed();
}

// Arguments come column first, while cells_ and Cell take the row first.
bool Grid::UserPick(int32_t col, int32_t row) {
  return UserInput("Click", [&] {
    activeRow_ = row;
    activeCol_ = col;
    if (mode_ != GridMode::ExtendedSelect) blocks_ = {RowBlock{row, row}};
    Changed();
    // Raised after the active cell and blocks are updated, so the handler reads the new pick from
    // the grid. An unset CellClick must be skipped, since calling an empty std::function throws.
    if (CellClick) OwnerForm().Raise(Name() + "_Click", [&] { CellClick(col, row); });
  });
}

void Grid::UserSelectRows(RowBlock block, bool extend) {
  if (mode_ != GridMode::ExtendedSelect) return;
  UserInput("SelChange", [&] {
    // After rows 2 to 4, selecting row 7 with extend leaves both blocks and makes 7 the active
    // row; without extend only row 7 stays.
    if (!extend) blocks_.clear();
    blocks_.push_back(block);
    activeRow_ = block.firstRow;
    Changed();
  });
}

void Grid::UserEdit(int32_t col, int32_t row, std::string text) {
  // Cell reads without adding an entry, so a refused edit leaves cells_ as it was.
  if (mode_ == GridMode::ReadOnly || Cell(row, col).type == CellType::StaticText) return;
  UserInput("Change", [&] {
    cells_[{row, col}].text = std::move(text);
    Changed();
  });
}

}  // namespace pellamor::forms
