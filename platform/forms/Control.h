// The toolkit-free model of a window's controls. A control holds its
// properties as plain values; every setter tells the display, which shows
// the change (a Qt widget, or nothing in a headless test), and a setter whose
// control has a change event raises it whether the program or the user made
// the change, as the original controls did.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/automation/Export.h"

namespace pellamor::forms {

class Form;

// An RGB colour as the components wrote it: red in the low byte.
using Color = uint32_t;
constexpr Color Rgb(uint8_t red, uint8_t green, uint8_t blue) {
  return static_cast<Color>(red) | static_cast<Color>(green) << 8 | static_cast<Color>(blue) << 16;
}

// The mouse pointer over a control, or over the whole screen while work runs.
enum class Pointer { Default, Hourglass, Hand };

class Container;

class PELLAMOR_API Control {
public:
  // index is the control's place in its control array, -1 for a control
  // that stands alone.
  Control(Container& parent, std::string name, int32_t index = -1);
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;
  virtual ~Control();

  const std::string& Name() const noexcept { return name_; }
  int32_t Index() const noexcept { return index_; }
  Container& Parent() const noexcept { return parent_; }
  Form& OwnerForm() const noexcept;

  bool Visible() const noexcept { return visible_; }
  void SetVisible(bool visible);
  // Shown on the screen: visible itself, and every container around it too.
  bool Showing() const noexcept;
  bool Enabled() const noexcept { return enabled_; }
  void SetEnabled(bool enabled);

  // Position and size in pixels, inside the container.
  int32_t Left() const noexcept { return left_; }
  int32_t Top() const noexcept { return top_; }
  int32_t Width() const noexcept { return width_; }
  int32_t Height() const noexcept { return height_; }
  void Move(int32_t left, int32_t top, int32_t width, int32_t height);
  void SetTop(int32_t top) { Move(left_, top, width_, height_); }
  void SetHeight(int32_t height) { Move(left_, top_, width_, height); }

  Pointer MousePointer() const noexcept { return pointer_; }
  void SetMousePointer(Pointer pointer);

  // A control that still takes the user's input while work is in progress
  // (the Cancel button of a window whose run is under way).
  bool TakesInputDuringWork() const noexcept { return duringWork_; }
  void SetTakesInputDuringWork(bool takes) noexcept { duringWork_ = takes; }

  // Gives the control the keyboard focus (the display moves it there).
  void SetFocus();

  // The user clicked the control, as the display or a test reports it: the
  // click goes through the form's rules for user input (see Form::UserEvent).
  // False when the rules dropped it.
  virtual bool UserClick();

protected:
  // Tells the display that a property changed.
  void Changed();
  // Raises the control's event (the procedure <name>_<event>) when a handler is set.
  void RaiseEvent(std::string_view event, const std::function<void()>& handler);
  // Runs handler as the user's input on the control (Form::UserEvent).
  bool UserInput(std::string_view event, const std::function<void()>& handler);
  // The control's click handler, run by UserClick once the rules let it.
  virtual void OnUserClick() {}

private:
  Container& parent_;
  std::string name_;
  int32_t index_;
  bool visible_ = true;
  bool enabled_ = true;
  int32_t left_ = 0, top_ = 0, width_ = 80, height_ = 24;
  Pointer pointer_ = Pointer::Default;
  bool duringWork_ = false;
};

// A form or a frame: what holds controls. Controls register themselves in
// the order they were made, which is the order the display lays them out in.
class PELLAMOR_API Container {
public:
  Container() = default;
  Container(const Container&) = delete;
  Container& operator=(const Container&) = delete;
  virtual ~Container() = default;

  const std::vector<Control*>& Children() const noexcept { return children_; }
  virtual Form& OwnerForm() = 0;
  // The control that is this container (a frame); none for a form.
  virtual Control* AsControl() noexcept { return nullptr; }
  virtual const Control* AsControl() const noexcept { return nullptr; }
  // Puts a child last among its siblings: the one drawn on top.
  void PutOnTop(Control& child);

private:
  friend class Control;
  std::vector<Control*> children_;
};

}  // namespace pellamor::forms
