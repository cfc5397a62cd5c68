/*
 * Registers controls with their container and carries their changes and events outward. Setters
 * store the new value before calling Changed, because the display is handed only the control to
 * read it from. Events and user input go to the owner form under a name such as "Command1_Click".
 */
#include "platform/forms/Control.h"

#include <algorithm>

#include "platform/forms/Form.h"

namespace pellamor::forms {

Control::Control(Container& parent, std::string name, int32_t index)
    : parent_(parent), name_(std::move(name)), index_(index) {
  parent_.children_.push_back(this);
}

// Uses the container once more, so the container must outlive its controls.
Control::~Control() { std::erase(parent_.children_, this); }

// Erasing before appending keeps one entry per child: for A, the order A, B, C becomes B, C, A.
void Container::PutOnTop(Control& child) {
  std::erase(children_, &child);
  children_.push_back(&child);
}

Form& Control::OwnerForm() const noexcept { return parent_.OwnerForm(); }

void Control::SetVisible(bool visible) {
  visible_ = visible;
  Changed();
}

// Climbs from frame to frame until AsControl gives null: a visible label in a hidden frame is not
// showing.
bool Control::Showing() const noexcept {
  const Control* container = parent_.AsControl();
  return visible_ && (container == nullptr || container->Showing());
}

void Control::SetEnabled(bool enabled) {
  enabled_ = enabled;
  Changed();
}

void Control::Move(int32_t left, int32_t top, int32_t width, int32_t height) {
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  Changed();
}

void Control::SetMousePointer(Pointer pointer) {
  pointer_ = pointer;
  Changed();
}

void Control::SetFocus() { OwnerForm().Owner().Screen().Focus(*this); }

bool Control::UserClick() {
  return UserInput("Click", [this] { OnUserClick(); });
}

void Control::Changed() { OwnerForm().Owner().Screen().ControlChanged(*this); }

void Control::RaiseEvent(std::string_view event, const std::function<void()>& handler) {
  if (handler) OwnerForm().Raise(name_ + "_" + std::string(event), handler);
}

bool Control::UserInput(std::string_view event, const std::function<void()>& handler) {
  return OwnerForm().UserEvent(*this, name_ + "_" + std::string(event), handler);
}

}  // namespace pellamor::forms
