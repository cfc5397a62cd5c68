// The forms of one user-interface thread: their default instances, the
// display that shows them, the work in progress that holds back the user,
// the screen's pointer, message boxes and the event pump, and the log that
// the handlers' catch-all writes to.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/automation/Export.h"
#include "platform/forms/Display.h"

namespace pellamor::forms {

class Form;
class Timer;

// The log line writer: text and level, as the components' SpitLog takes them.
using LogWriter = std::function<void(std::string_view text, int32_t level)>;

class PELLAMOR_API Desktop {
public:
  explicit Desktop(Display& display);
  Desktop(const Desktop&) = delete;
  Desktop& operator=(const Desktop&) = delete;
  ~Desktop();

  Display& Screen() noexcept { return display_; }

  // The form's default instance, the one its name stands for in the
  // components' calls: made on first use, kept until the desktop ends.
  template <class F> F& Default() {
    auto& slot = defaults_[std::type_index(typeid(F))];
    if (!slot) slot = std::make_unique<F>(*this);
    return static_cast<F&>(*slot);
  }

  // Work in progress (an engine run inside a click): while any scope is
  // open the close box does nothing, the user's clicks are dropped except on
  // the controls marked to take them, and timers do not tick.
  class PELLAMOR_API WorkScope {
  public:
    explicit WorkScope(Desktop& desktop) : desktop_(desktop) { ++desktop_.work_; }
    WorkScope(const WorkScope&) = delete;
    WorkScope& operator=(const WorkScope&) = delete;
    ~WorkScope() { --desktop_.work_; }

  private:
    Desktop& desktop_;
  };
  bool WorkInProgress() const noexcept { return work_ > 0; }

  // Screen.MousePointer: the hourglass while a window works.
  Pointer MousePointer() const noexcept { return pointer_; }
  void SetMousePointer(Pointer pointer);

  int32_t MsgBox(std::string text, int32_t style = vbOKOnly, std::string title = {});
  void DoEvents() { display_.DoEvents(); }

  void SetLog(LogWriter log) { log_ = std::move(log); }
  void Log(std::string_view text, int32_t level) const;

  // The forms shown modally, innermost last; user input reaches only the last.
  const std::vector<Form*>& ModalForms() const noexcept { return modal_; }
  // The loaded forms, in the order they were loaded.
  const std::vector<Form*>& LoadedForms() const noexcept { return loaded_; }

  // A timer's interval has passed while events were processed: raises its
  // event unless work is in progress.
  void TimerElapsed(Timer& timer);

private:
  friend class Form;

  Display& display_;
  std::map<std::type_index, std::unique_ptr<Form>> defaults_;
  std::vector<Form*> loaded_;
  std::vector<Form*> modal_;
  int work_ = 0;
  Pointer pointer_ = Pointer::Default;
  LogWriter log_;
};

// The desktop of the program that runs the calling thread's user interface:
// the add-ins that the program loads show their windows on it. Null while the
// program shows no windows (it runs without a person, for a script).
PELLAMOR_API Desktop* HostDesktop();

// Makes a desktop the calling thread's host desktop while the scope lasts.
class PELLAMOR_API HostDesktopScope {
public:
  explicit HostDesktopScope(Desktop& desktop);
  HostDesktopScope(const HostDesktopScope&) = delete;
  HostDesktopScope& operator=(const HostDesktopScope&) = delete;
  ~HostDesktopScope();

private:
  Desktop* previous_;
};

}  // namespace pellamor::forms
