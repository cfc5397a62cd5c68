// The display that tests drive: no window appears. A test scripts what the
// user does in each modal form, answers message boxes, posts input that runs
// when the code under test lets events run, moves time for the timers, and
// reads back what each window shows.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/automation/Export.h"
#include "platform/forms/Display.h"

namespace pellamor::forms {

class Timer;

class PELLAMOR_API ScriptedDisplay : public Display {
public:
  using Script = std::function<void(Form&)>;

  // What the user does the next time the form of that name is shown
  // modally; scripts for one form run in the order they were given.
  void WhenShownModally(std::string formName, Script script);
  // The button the next message box is answered with; unanswered boxes get
  // their first button (OK, Yes).
  void AnswerMessageBox(int32_t answer) { answers_.push_back(answer); }
  // Input that arrives while the code under test runs: it happens at the next
  // DoEvents (or the next modal form's event loop), in the order posted.
  void Post(std::function<void()> input) { posted_.push_back(std::move(input)); }

  // Time passes while the thread processes events: every timer ticks as often
  // as its interval fits, in time order.
  void Elapse(int32_t milliseconds);
  // Time passes while the thread is busy: timers fall due but tick only at
  // the next DoEvents, once each however many intervals passed.
  void PassTime(int32_t milliseconds) { now_ += milliseconds; }

  // The user's click on a form's control, by name and array index; false
  // when there is no such control or the form's rules dropped the click.
  static bool Click(Form& form, std::string_view control, int32_t index = -1);

  // What the window shows, a line per showing control in the order of the
  // form's layout: "name(index): text", the text being a caption, a text, a
  // check box's value, a progress bar's value of its maximum, ...
  static std::vector<std::string> Shows(Form& form);

  const std::vector<MessageBox>& MessageBoxes() const noexcept { return boxes_; }
  // Scripts that went wrong: a modal form with no script, or one its script left open.
  const std::vector<std::string>& Problems() const noexcept { return problems_; }
  int32_t PumpCount() const noexcept { return pumps_; }
  Pointer ScreenPointer() const noexcept { return pointer_; }
  const Control* Focused() const noexcept { return focused_; }

  void FormLoaded(Form&) override {}
  void FormUnloaded(Form& form) override;
  void FormChanged(Form&) override {}
  void ControlChanged(Control& control) override;
  void Focus(Control& control) override;
  void BringToFront(Form&) override {}
  void Repaint(Form&) override {}
  void RunModal(Form& form) override;
  int32_t ShowMessageBox(const MessageBox& box) override;
  void DoEvents() override;
  void ScreenPointerChanged(Pointer pointer) override { pointer_ = pointer; }

private:
  void RunPosted();
  void Tick(Timer* timer);

  std::map<std::string, std::deque<Script>, std::less<>> scripts_;
  std::deque<int32_t> answers_;
  std::deque<std::function<void()>> posted_;
  std::vector<MessageBox> boxes_;
  std::vector<std::string> problems_;
  struct Due {
    Form* form;
    int64_t at;
  };
  std::map<Timer*, Due> due_;
  int64_t now_ = 0;
  int32_t pumps_ = 0;
  Pointer pointer_ = Pointer::Default;
  const Control* focused_ = nullptr;
  const Form* focusedForm_ = nullptr;
};

}  // namespace pellamor::forms
