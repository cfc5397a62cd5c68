// The bought list and list-combo controls: rows of tab-separated column
// texts in the list, typed or chosen text in the combo, and the
// notifications the mapping pages follow.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/automation/Export.h"
#include "platform/forms/Controls.h"

namespace pellamor::forms {

class PELLAMOR_API ListBox : public Control {
public:
  using Control::Control;

  // A row's column texts, tab-separated.
  void AddItem(const std::string& row);
  void Clear();
  int32_t ListCount() const noexcept { return static_cast<int32_t>(rows_.size()); }
  const std::vector<std::string>& Row(int32_t index) const;

  // Widths of the columns in pixels; 0 hides a column.
  int32_t ColumnWidth(int32_t col) const;
  void SetColumnWidth(int32_t col, int32_t width);

  // -1 when no row is selected. Setting it raises SelChange, whoever sets it;
  // error 380 for an index outside the rows.
  int32_t ListIndex() const noexcept { return listIndex_; }
  void SetListIndex(int32_t index);
  // A column's text of the selected row; empty when none is selected.
  std::string ColText(int32_t col) const;

  bool UserSelect(int32_t index);

  Handler SelChange;

private:
  std::vector<std::vector<std::string>> rows_;
  std::vector<int32_t> columnWidths_;
  int32_t listIndex_ = -1;
};

class PELLAMOR_API ListCombo : public Control {
public:
  using Control::Control;

  void AddItem(std::string item);
  void Clear();
  int32_t ListCount() const noexcept { return static_cast<int32_t>(items_.size()); }
  const std::string& List(int32_t index) const;

  const std::string& Text() const noexcept { return text_; }
  // Raises Change when the text changes, whoever changes it.
  void SetText(std::string text);
  Color BackColor() const noexcept { return backColor_; }
  void SetBackColor(Color color);
  Color ForeColor() const noexcept { return foreColor_; }
  void SetForeColor(Color color);

  // The user's part, in the order a person makes them: focus, open the
  // list, choose an item (SelChange, then Change), leave.
  bool UserFocus();
  bool UserDropDown();
  bool UserChoose(int32_t index);
  bool UserLeave();

  Handler GotFocus;
  Handler LostFocus;
  Handler DropDown;
  Handler Change;
  Handler SelChange;

private:
  std::vector<std::string> items_;
  std::string text_;
  Color backColor_ = Rgb(255, 255, 255);
  Color foreColor_ = 0;
};

}  // namespace pellamor::forms
