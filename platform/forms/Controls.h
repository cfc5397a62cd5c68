// The standard controls, with the members the components use.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/automation/Export.h"
#include "platform/forms/Control.h"

namespace pellamor::forms {

// Data text for a caption, each "&" doubled so that it shows as written.
PELLAMOR_API std::string LiteralCaption(std::string_view text);

// A control's event handler as the form logic sets it.
using Handler = std::function<void()>;

// A caption: kept raw, "&" marks the access key and "&&" shows an "&". The
// components' logic compares captions with their "&" ("C&lose").
class PELLAMOR_API Captioned : public Control {
public:
  using Control::Control;
  const std::string& Caption() const noexcept { return caption_; }
  void SetCaption(std::string caption);

private:
  std::string caption_;
};

class PELLAMOR_API Label : public Captioned {
public:
  using Captioned::Captioned;
  Color ForeColor() const noexcept { return foreColor_; }
  void SetForeColor(Color color);
  bool FontBold() const noexcept { return bold_; }
  void SetFontBold(bool bold);
  // The font's size in points; 0, the start, is the window's own size.
  double FontSize() const noexcept { return fontSize_; }
  void SetFontSize(double points);

  Handler Click;

protected:
  void OnUserClick() override;

private:
  Color foreColor_ = 0;
  bool bold_ = false;
  double fontSize_ = 0;
};

class PELLAMOR_API CommandButton : public Captioned {
public:
  using Captioned::Captioned;
  // The button that Enter presses, and the one that Esc presses.
  bool Default() const noexcept { return default_; }
  void SetDefault(bool isDefault);
  bool Cancel() const noexcept { return cancel_; }
  void SetCancel(bool isCancel);

  Handler Click;

protected:
  void OnUserClick() override;

private:
  bool default_ = false;
  bool cancel_ = false;
};

enum CheckBoxValue : int32_t { vbUnchecked = 0, vbChecked = 1 };

class PELLAMOR_API CheckBox : public Captioned {
public:
  using Captioned::Captioned;
  int32_t Value() const noexcept { return value_; }
  // Raises Click when the value changes, whoever changes it.
  void SetValue(int32_t value);

  Handler Click;

protected:
  // The user's click turns the box over.
  void OnUserClick() override;

private:
  int32_t value_ = vbUnchecked;
};

// An option button: choosing one clears the others of its container.
class PELLAMOR_API OptionButton : public Captioned {
public:
  using Captioned::Captioned;
  bool Value() const noexcept { return value_; }
  // Choosing raises Click (the program's choice too); clearing raises nothing.
  void SetValue(bool value);

  Handler Click;

protected:
  void OnUserClick() override;

private:
  bool value_ = false;
};

class PELLAMOR_API TextBox : public Control {
public:
  using Control::Control;
  const std::string& Text() const noexcept { return text_; }
  void SetText(std::string text);
  // The selection, in characters.
  int32_t SelStart() const noexcept { return selStart_; }
  int32_t SelLength() const noexcept { return selLength_; }
  void SelectAll();
  // The user typed: the text the box now holds.
  void UserType(std::string text);

private:
  std::string text_;
  int32_t selStart_ = 0;
  int32_t selLength_ = 0;
};

// A panel that holds controls: its visibility shows or hides them all.
class PELLAMOR_API Frame : public Captioned, public Container {
public:
  using Captioned::Captioned;
  Form& OwnerForm() override { return Captioned::OwnerForm(); }
  Control* AsControl() noexcept override { return this; }
  const Control* AsControl() const noexcept override { return this; }
  // Brings the panel in front of its siblings.
  void ZOrder();
};

// A picture loaded from a file by path; the path is kept, the display reads the file.
class PELLAMOR_API PictureBox : public Control {
public:
  using Control::Control;
  const std::filesystem::path& Picture() const noexcept { return picture_; }
  void SetPicture(std::filesystem::path file);

private:
  std::filesystem::path picture_;
};

// The plain drop-down list of texts.
class PELLAMOR_API ComboBox : public Control {
public:
  using Control::Control;
  void Clear();
  void AddItem(std::string text);
  int32_t ListCount() const noexcept { return static_cast<int32_t>(items_.size()); }
  const std::string& List(int32_t index) const;
  // -1 when no item is chosen. Error 380 for an index outside the list.
  int32_t ListIndex() const noexcept { return listIndex_; }
  void SetListIndex(int32_t index);
  // The chosen item's text, empty when none is chosen.
  std::string Text() const;
  // The user chose an item.
  void UserChoose(int32_t index) { SetListIndex(index); }

private:
  std::vector<std::string> items_;
  int32_t listIndex_ = -1;
};

// Ticks every Interval milliseconds while enabled, and only while the
// events of the thread are processed (see Desktop::TimerElapsed). An interval
// of 0 stops it.
class PELLAMOR_API Timer : public Control {
public:
  using Control::Control;
  int32_t Interval() const noexcept { return interval_; }
  void SetInterval(int32_t milliseconds);
  // Enabled and with an interval: the display schedules it.
  bool Running() const noexcept { return Enabled() && interval_ > 0; }

  Handler Tick;

private:
  int32_t interval_ = 0;
};

// A progress bar with the members of both bars the windows use: range and
// value, and a caption drawn on the bar with its colours.
class PELLAMOR_API ProgressBar : public Control {
public:
  using Control::Control;
  int32_t Min() const noexcept { return min_; }
  int32_t Max() const noexcept { return max_; }
  int32_t Value() const noexcept { return value_; }
  void SetMin(int32_t min);
  void SetMax(int32_t max);
  // Error 380 for a value outside Min to Max.
  void SetValue(int32_t value);
  const std::string& Caption() const noexcept { return caption_; }
  void SetCaption(std::string caption);
  Color BarColor() const noexcept { return barColor_; }
  void SetBarColor(Color color);
  Color BackColor() const noexcept { return backColor_; }
  void SetBackColor(Color color);

private:
  int32_t min_ = 0, max_ = 100, value_ = 0;
  std::string caption_;
  Color barColor_ = Rgb(0, 0, 128);
  Color backColor_ = Rgb(255, 255, 255);
};

}  // namespace pellamor::forms
