// The spreadsheet grid the wizard and the issue screens show their rows in:
// 1-based rows and columns, a current cell whose text, type and colour are
// read and set, a selection mode, the selected row blocks, column widths in
// the grid's character units, row heights in points, and the cell a user picks.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/automation/Export.h"
#include "platform/forms/Control.h"

namespace pellamor::forms {

enum class CellType { Edit, StaticText, EditMultiLine };
enum class GridMode { Normal, ReadOnly, ExtendedSelect };

struct GridCell {
  std::string text;
  CellType type = CellType::Edit;
  bool wordWrap = false;
  Color backColor = Rgb(255, 255, 255);
};

// Rows first to last, both included.
struct RowBlock {
  int32_t firstRow;
  int32_t lastRow;
  bool operator==(const RowBlock&) const = default;
};

class PELLAMOR_API Grid : public Control {
public:
  using Control::Control;

  int32_t MaxRows() const noexcept { return maxRows_; }
  int32_t MaxCols() const noexcept { return maxCols_; }
  // Cells beyond a smaller size are dropped.
  void SetMaxRows(int32_t rows);
  void SetMaxCols(int32_t cols);

  // The current cell, which Text, CellType and BackColor act on.
  int32_t Row() const noexcept { return row_; }
  int32_t Col() const noexcept { return col_; }
  void SetRow(int32_t row) { row_ = row; }
  void SetCol(int32_t col) { col_ = col; }
  std::string Text() const { return Cell(row_, col_).text; }
  void SetText(std::string text);
  void SetCellType(CellType type, bool wordWrap = false);
  void SetBackColor(Color color);

  // A cell as it stands, blank when never set.
  GridCell Cell(int32_t row, int32_t col) const;

  GridMode OperationMode() const noexcept { return mode_; }
  void SetOperationMode(GridMode mode);
  // The row of the cell last picked; 0 before any.
  int32_t ActiveRow() const noexcept { return activeRow_; }
  int32_t ActiveCol() const noexcept { return activeCol_; }
  const std::vector<RowBlock>& SelectedBlocks() const noexcept { return blocks_; }

  // The heading over a column; a grid whose columns have none shows no heading row.
  std::string ColHeading(int32_t col) const;
  void SetColHeading(int32_t col, std::string heading);
  bool HasColHeadings() const noexcept { return !colHeadings_.empty(); }

  // Width of a column in characters (0 hides it), height of a row in points.
  double ColWidth(int32_t col) const;
  void SetColWidth(int32_t col, double characters);
  double RowHeight(int32_t row) const;
  void SetRowHeight(int32_t row, double points);

  // The user picked a cell: it becomes the active one, and CellClick is raised.
  bool UserPick(int32_t col, int32_t row);
  // The user selected rows (extended selection); extend keeps the blocks
  // selected before, as a Ctrl-click does.
  void UserSelectRows(RowBlock block, bool extend);
  // The user typed into an edit cell (nothing in read-only mode).
  void UserEdit(int32_t col, int32_t row, std::string text);

  std::function<void(int32_t col, int32_t row)> CellClick;

private:
  GridCell& CurrentCell() { return cells_[{row_, col_}]; }

  int32_t maxRows_ = 0, maxCols_ = 0;
  int32_t row_ = 1, col_ = 1;
  int32_t activeRow_ = 0, activeCol_ = 0;
  GridMode mode_ = GridMode::Normal;
  std::map<std::pair<int32_t, int32_t>, GridCell> cells_;
  std::vector<RowBlock> blocks_;
  std::map<int32_t, std::string> colHeadings_;
  std::map<int32_t, double> colWidths_;
  std::map<int32_t, double> rowHeights_;
};

}  // namespace pellamor::forms
