/*
 * Holds the rows and selection of the list and the items and text of the combo, and raises their
 * events. Program setters change the state first, then call Changed, then raise the event where
 * there is one, so a handler sees the new value. The User... methods wrap the same steps in
 * UserInput. An index outside the rows or items raises error 380.
 */
#include "platform/forms/Lists.h"

#include "platform/automation/ComError.h"

namespace pellamor::forms {
namespace {

constexpr int32_t kInvalidPropertyValue = 380;
constexpr int32_t kDefaultColumnWidth = 100;

// Empty columns are kept: "a\t\tb" gives "a", "" and "b", and an empty row gives one empty column.
std::vector<std::string> SplitColumns(const std::string& row) {
  std::vector<std::string> columns;
  size_t start = 0;
  for (size_t tab = row.find('\t'); tab != std::string::npos; tab = row.find('\t', start)) {
    columns.push_back(row.substr(start, tab - start));
    start = tab + 1;
  }
  columns.push_back(row.substr(start));
  return columns;
}

void CheckIndex(const Control& control, int32_t index, int32_t count) {
  if (index < 0 || index >= count) throw automation::ComError(kInvalidPropertyValue, control.Name(), "Invalid property value");
}

}  // namespace

void ListBox::AddItem(const std::string& row) {
  rows_.push_back(SplitColumns(row));
  Changed();
}

void ListBox::Clear() {
  rows_.clear();
  // Resets the selection without raising SelChange; left alone, the old index would point past the
  // emptied rows in ColText.
  listIndex_ = -1;
  Changed();
}

const std::vector<std::string>& ListBox::Row(int32_t index) const {
  CheckIndex(*this, index, ListCount());
  return rows_[static_cast<size_t>(index)];
}

int32_t ListBox::ColumnWidth(int32_t col) const {
  return col >= 0 && col < static_cast<int32_t>(columnWidths_.size()) ? columnWidths_[static_cast<size_t>(col)]
                                                                      : kDefaultColumnWidth;
}

void ListBox::SetColumnWidth(int32_t col, int32_t width) {
  if (col < 0 || width < 0) throw automation::ComError(kInvalidPropertyValue, Name(), "Invalid property value");
  // Columns skipped on the way get the default: setting column 2 to 0 on a fresh list stores 100,
  // 100, 0.
  if (col >= static_cast<int32_t>(columnWidths_.size())) columnWidths_.resize(static_cast<size_t>(col) + 1, kDefaultColumnWidth);
  columnWidths_[static_cast<size_t>(col)] = width;
  Changed();
}

void ListBox::SetListIndex(int32_t index) {
  if (index != -1) CheckIndex(*this, index, ListCount());
  listIndex_ = index;
  Changed();
  // Raised even when the index is the same as before, unlike the combo's Change.
  RaiseEvent("SelChange", SelChange);
}

std::string ListBox::ColText(int32_t col) const {
  if (listIndex_ < 0) return {};
  const auto& row = rows_[static_cast<size_t>(listIndex_)];
  // Rows may differ in length, so a column this row lacks reads as empty text.
  return col >= 0 && col < static_cast<int32_t>(row.size()) ? row[static_cast<size_t>(col)] : std::string();
}

bool ListBox::UserSelect(int32_t index) {
  return UserInput("SelChange", [this, index] { SetListIndex(index); });
}

void ListCombo::AddItem(std::string item) {
  items_.push_back(std::move(item));
  Changed();
}

void ListCombo::Clear() {
  // Only the items go; the text stays as typed or chosen.
  items_.clear();
  Changed();
}

const std::string& ListCombo::List(int32_t index) const {
  CheckIndex(*this, index, ListCount());
  return items_[static_cast<size_t>(index)];
}

void ListCombo::SetText(std::string text) {
  // Stops a Change handler that sets the same text again from raising Change without end.
  if (text == text_) return;
  text_ = std::move(text);
  Changed();
  RaiseEvent("Change", Change);
}

void ListCombo::SetBackColor(Color color) {
  backColor_ = color;
  Changed();
}

void ListCombo::SetForeColor(Color color) {
  foreColor_ = color;
  Changed();
}

bool ListCombo::UserFocus() {
  return UserInput("GotFocus", [this] { RaiseEvent("GotFocus", GotFocus); });
}

bool ListCombo::UserDropDown() {
  return UserInput("DropDown", [this] { RaiseEvent("DropDown", DropDown); });
}

bool ListCombo::UserChoose(int32_t index) {
  // Checked outside the handler, so a bad index throws to the caller before any event is raised.
  CheckIndex(*this, index, ListCount());
  return UserInput("SelChange", [this, index] {
    // SelChange comes before the text is set, so its handler still reads the old Text(). Choosing
    // the item already shown raises SelChange but no Change.
    RaiseEvent("SelChange", SelChange);
    SetText(items_[static_cast<size_t>(index)]);
  });
}

bool ListCombo::UserLeave() {
  return UserInput("LostFocus", [this] { RaiseEvent("LostFocus", LostFocus); });
}

}  // namespace pellamor::forms
