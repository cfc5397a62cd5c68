/*
 * Carries a window from load to unload and decides whether the user's input may reach a control.
 * Load builds the controls; Show then makes the form visible, activates it and, when modal, waits
 * in RunModal; Unload and RequestClose both end in UnloadFor. The desktop's modal_ list works as a
 * stack whose last form is the one that takes input. Handlers run through Raise, which logs a
 * standard exception and returns, so a failing step does not stop the sequence around it.
 */
#include "platform/forms/Form.h"

#include <algorithm>
#include <exception>

#include "platform/automation/ComError.h"

namespace pellamor::forms {
namespace {

constexpr int32_t kAlreadyShown = 400;

// Depth first: a child is compared before the controls inside it, and the first match wins.
Control* FindIn(const Container& container, std::string_view name, int32_t index) {
  for (Control* child : container.Children()) {
    if (child->Name() == name && child->Index() == index) return child;
    if (auto* inner = dynamic_cast<const Container*>(child)) {
      if (Control* found = FindIn(*inner, name, index)) return found;
    }
  }
  return nullptr;
}

// A control in a disabled container counts as disabled even when its own Enabled is true.
bool EnabledWithContainers(const Control& control) {
  const Control* container = control.Parent().AsControl();
  return control.Enabled() && (container == nullptr || EnabledWithContainers(*container));
}

}  // namespace

Form::Form(Desktop& desktop, std::string name) : desktop_(desktop), name_(name), caption_(std::move(name)) {}

Form::~Form() {
  if (loaded_) desktop_.display_.FormUnloaded(*this);
  std::erase(desktop_.loaded_, this);
  std::erase(desktop_.modal_, this);
}

void Form::SetEnabled(bool enabled) {
  enabled_ = enabled;
  desktop_.display_.FormChanged(*this);
}

void Form::SetCaption(std::string caption) {
  caption_ = std::move(caption);
  desktop_.display_.FormChanged(*this);
}

void Form::Resize(int32_t width, int32_t height) {
  width_ = width;
  height_ = height;
  desktop_.display_.FormChanged(*this);
}

void Form::SetStyle(const WindowStyle& style) {
  style_ = style;
  desktop_.display_.FormChanged(*this);
}

void Form::Load() {
  if (loaded_ || loading_) return;
  loading_ = true;
  try {
    CreateControls();
  } catch (...) {
    loading_ = false;
    throw;
  }
  loading_ = false;
  // Set before the Load steps run, so a step that calls UI() gets the controls just built instead
  // of starting another load.
  loaded_ = true;
  desktop_.loaded_.push_back(this);
  desktop_.display_.FormLoaded(*this);
  Raise("Form_Load", [this] { OnLoad(); });
}

void Form::Show(ShowMode mode, Form* owner) {
  Load();
  // Tested after Load, so a form that its own Load step has already shown is refused too.
  if (mode == ShowMode::Modal && visible_)
    throw automation::ComError(kAlreadyShown, name_, "Form already displayed; can't show modally");
  SetVisible(true);
  Activate();
  if (mode == ShowMode::Modeless) return;

  modalOwner_ = owner;
  desktop_.modal_.push_back(this);
  desktop_.display_.RunModal(*this);
  std::erase(desktop_.modal_, this);
  modalOwner_ = nullptr;
  // The owner may have been hidden or unloaded while the modal form was up; activating it then
  // would raise Form_Activate on a window nobody sees.
  if (owner != nullptr && owner->loaded_ && owner->visible_) owner->Activate();
}

void Form::Hide() { SetVisible(false); }

bool Form::RequestClose() {
  if (desktop_.WorkInProgress()) return false;
  if (!desktop_.modal_.empty() && desktop_.modal_.back() != this) return false;
  return UnloadFor(vbFormControlMenu);
}

bool Form::UnloadFor(UnloadMode mode) {
  if (!loaded_) return true;
  bool cancel = false;
  // A handler that throws is only logged: cancel keeps the value it had by then, so the unload
  // goes on unless it was already set to true.
  Raise("Form_QueryUnload", [&] { OnQueryUnload(cancel, mode); });
  if (cancel) return false;
  Raise("Form_Unload", [&] { OnUnload(cancel); });
  if (cancel) return false;
  visible_ = false;
  // The display is told while the controls still exist, so it can let go of them before they are
  // destroyed.
  desktop_.display_.FormUnloaded(*this);
  DestroyControls();
  loaded_ = false;
  std::erase(desktop_.loaded_, this);
  return true;
}

void Form::ZOrder() { desktop_.display_.BringToFront(*this); }

void Form::Refresh() { desktop_.display_.Repaint(*this); }

void Form::Activate() {
  desktop_.display_.BringToFront(*this);
  Raise("Form_Activate", [this] { OnActivate(); });
}

void Form::SetVisible(bool visible) {
  visible_ = visible;
  desktop_.display_.FormChanged(*this);
}

void Form::Raise(std::string_view proc, const std::function<void()>& handler) {
  try {
    handler();
  } catch (const automation::ComError& error) {
    desktop_.Log(std::string(proc) + " - ERROR: " + error.Description(), 0);
  } catch (const std::exception& error) {
    desktop_.Log(std::string(proc) + " - ERROR: " + error.what(), 0);
  }
}

bool Form::TakesInput(const Control& control) const {
  const bool underModal = !desktop_.modal_.empty() && desktop_.modal_.back() != this;
  return loaded_ && visible_ && enabled_ && !underModal && control.Showing() && EnabledWithContainers(control);
}

bool Form::UserEvent(Control& control, std::string_view proc, const std::function<void()>& handler) {
  if (!TakesInput(control)) return false;
  if (std::ranges::find(running_, &control) != running_.end()) return false;
  if (desktop_.WorkInProgress() && !control.TakesInputDuringWork()) return false;
  running_.push_back(&control);
  // Raise swallows standard exceptions, so the control is taken off running_ after a failed
  // handler as well, and the result is still true.
  Raise(proc, handler);
  std::erase(running_, &control);
  return true;
}

Control* Form::Find(std::string_view name, int32_t index) const { return FindIn(*this, name, index); }

}  // namespace pellamor::forms
