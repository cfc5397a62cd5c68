/*
 * Passes pointer changes and message boxes to the display, turns elapsed timers into events on
 * their form, and keeps one host desktop pointer for each thread.
 */
#include "platform/forms/Desktop.h"

#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

namespace pellamor::forms {
namespace {

// Returns a reference so that the scope below can replace the pointer as well as read it.
Desktop*& ThreadHostDesktop() {
  thread_local Desktop* desktop = nullptr;
  return desktop;
}

}  // namespace

Desktop::Desktop(Display& display) : display_(display) {}

// The default forms go first: they take themselves off the lists below as they end.
Desktop::~Desktop() { defaults_.clear(); }

void Desktop::SetMousePointer(Pointer pointer) {
  pointer_ = pointer;
  display_.ScreenPointerChanged(pointer);
}

int32_t Desktop::MsgBox(std::string text, int32_t style, std::string title) {
  return display_.ShowMessageBox(MessageBox{std::move(text), style, std::move(title)});
}

void Desktop::Log(std::string_view text, int32_t level) const {
  if (log_) log_(text, level);
}

void Desktop::TimerElapsed(Timer& timer) {
  // A tick that arrives during work is dropped, not kept for later.
  if (WorkInProgress() || !timer.Running()) return;
  timer.OwnerForm().Raise(timer.Name() + "_Timer", timer.Tick);
}

Desktop* HostDesktop() { return ThreadHostDesktop(); }

HostDesktopScope::HostDesktopScope(Desktop& desktop) : previous_(ThreadHostDesktop()) { ThreadHostDesktop() = &desktop; }

// Putting back the previous desktop lets scopes nest, provided they end in reverse order on the
// same thread.
HostDesktopScope::~HostDesktopScope() { ThreadHostDesktop() = previous_; }

}  // namespace pellamor::forms
