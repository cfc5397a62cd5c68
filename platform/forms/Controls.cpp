/*
 * Holds the state changes behind the standard controls. A setter that checks its argument does so
 * before storing anything, so a rejected value raises error 380 and leaves the control as it was;
 * the display is told after the store. A user's click arrives through OnUserClick, and check boxes
 * and option buttons then take the same SetValue path as the program.
 */
#include "platform/forms/Controls.h"

#include "platform/automation/ComError.h"
#include "platform/automation/Text.h"
#include "platform/forms/Form.h"

namespace pellamor::forms {
namespace {

constexpr int32_t kInvalidPropertyValue = 380;

automation::ComError InvalidPropertyValue(const Control& control) {
  return automation::ComError(kInvalidPropertyValue, control.Name(), "Invalid property value");
}

}  // namespace

// "Fish & Chips" becomes "Fish && Chips".
std::string LiteralCaption(std::string_view text) {
  std::string caption;
  for (const char character : text) {
    if (character == '&') caption += '&';
    caption += character;
  }
  return caption;
}

void Captioned::SetCaption(std::string caption) {
  caption_ = std::move(caption);
  Changed();
}

void Label::SetForeColor(Color color) {
  foreColor_ = color;
  Changed();
}

void Label::SetFontBold(bool bold) {
  bold_ = bold;
  Changed();
}

void Label::SetFontSize(double points) {
  fontSize_ = points;
  Changed();
}

void Label::OnUserClick() { RaiseEvent("Click", Click); }

void CommandButton::SetDefault(bool isDefault) {
  default_ = isDefault;
  Changed();
}

void CommandButton::SetCancel(bool isCancel) {
  cancel_ = isCancel;
  Changed();
}

void CommandButton::OnUserClick() { RaiseEvent("Click", Click); }

// The new value is stored before Click runs, so the handler reads it. Setting the current value
// again returns early, which also keeps a handler that repeats the value from raising Click
// without end.
void CheckBox::SetValue(int32_t value) {
  if (value != vbUnchecked && value != vbChecked) throw InvalidPropertyValue(*this);
  if (value == value_) return;
  value_ = value;
  Changed();
  RaiseEvent("Click", Click);
}

void CheckBox::OnUserClick() { SetValue(value_ == vbChecked ? vbUnchecked : vbChecked); }

void OptionButton::SetValue(bool value) {
  if (value == value_) return;
  value_ = value;
  Changed();
  if (!value) return;
  // Only direct children of the same container form a group, so options in another frame keep
  // their choice. Click comes after this loop: when B replaces A, B's handler already finds A
  // cleared.
  for (Control* sibling : Parent().Children()) {
    auto* option = dynamic_cast<OptionButton*>(sibling);
    if (option != nullptr && option != this && option->value_) {
      option->value_ = false;
      option->Changed();
    }
  }
  RaiseEvent("Click", Click);
}

void OptionButton::OnUserClick() { SetValue(true); }

void TextBox::SetText(std::string text) {
  text_ = std::move(text);
  // Offsets into the old text could lie past the end of the new one.
  selStart_ = selLength_ = 0;
  Changed();
}

void TextBox::SelectAll() {
  selStart_ = 0;
  selLength_ = static_cast<int32_t>(automation::CharCount(text_));
  Changed();
}

void TextBox::UserType(std::string text) {
  // The lambda moves from the parameter it captures by reference, so it must run at most once and
  // before UserType returns.
  UserInput("Change", [&] { SetText(std::move(text)); });
}

void Frame::ZOrder() {
  Parent().PutOnTop(*this);
  Changed();
}

void PictureBox::SetPicture(std::filesystem::path file) {
  picture_ = std::move(file);
  Changed();
}

void ComboBox::Clear() {
  items_.clear();
  listIndex_ = -1;
  Changed();
}

void ComboBox::AddItem(std::string text) {
  items_.push_back(std::move(text));
  Changed();
}

const std::string& ComboBox::List(int32_t index) const {
  if (index < 0 || index >= ListCount()) throw InvalidPropertyValue(*this);
  return items_[static_cast<size_t>(index)];
}

void ComboBox::SetListIndex(int32_t index) {
  // With three items, -1 to 2 are accepted; -1 clears the choice.
  if (index < -1 || index >= ListCount()) throw InvalidPropertyValue(*this);
  listIndex_ = index;
  Changed();
}

// The index stays valid because only Clear shrinks the list, and it resets the index to -1.
std::string ComboBox::Text() const { return listIndex_ < 0 ? std::string() : items_[static_cast<size_t>(listIndex_)]; }

void Timer::SetInterval(int32_t milliseconds) {
  if (milliseconds < 0) throw InvalidPropertyValue(*this);
  interval_ = milliseconds;
  Changed();
}

void ProgressBar::SetMin(int32_t min) {
  min_ = min;
  Changed();
}

void ProgressBar::SetMax(int32_t max) {
  max_ = max;
  Changed();
}

void ProgressBar::SetValue(int32_t value) {
  // Both ends are allowed. With the starting range of 0 to 100, a value of 150 needs SetMax first.
  if (value < min_ || value > max_) throw InvalidPropertyValue(*this);
  value_ = value;
  Changed();
}

void ProgressBar::SetCaption(std::string caption) {
  caption_ = std::move(caption);
  Changed();
}

void ProgressBar::SetBarColor(Color color) {
  barColor_ = color;
  Changed();
}

void ProgressBar::SetBackColor(Color color) {
  backColor_ = color;
  Changed();
}

}  // namespace pellamor::forms
