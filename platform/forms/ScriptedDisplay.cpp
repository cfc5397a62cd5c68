/*
 * Plays the user for forms that have no window. Posted input, modal scripts and message box
 * answers wait in queues, and the code under test draws on them when it calls DoEvents, RunModal
 * or ShowMessageBox. Time is a plain millisecond counter, now_: ControlChanged enters a running
 * timer in due_ with the moment of its next tick, and Elapse and DoEvents tick from that map. What
 * went by is kept for the test to read, such as the boxes shown and the scripts that went wrong.
 */
#include "platform/forms/ScriptedDisplay.h"

#include <algorithm>

#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/forms/Grid.h"
#include "platform/forms/Lists.h"
#include "platform/forms/TreeView.h"

namespace pellamor::forms {
namespace {

// A check box in a state other than vbChecked reads as "[ ] ".
std::string CaptionedText(const Captioned& control) {
  if (auto* box = dynamic_cast<const CheckBox*>(&control))
    return (box->Value() == vbChecked ? "[x] " : "[ ] ") + box->Caption();
  if (auto* option = dynamic_cast<const OptionButton*>(&control))
    return (option->Value() ? "(o) " : "( ) ") + option->Caption();
  return control.Caption();
}

// What a control shows, in a word or a line; empty for what shows nothing (a timer).
std::string Showing(const Control& control) {
  if (auto* captioned = dynamic_cast<const Captioned*>(&control)) return CaptionedText(*captioned);
  if (auto* text = dynamic_cast<const TextBox*>(&control)) return text->Text();
  if (auto* combo = dynamic_cast<const ComboBox*>(&control)) return combo->Text();
  if (auto* combo = dynamic_cast<const ListCombo*>(&control)) return combo->Text();
  if (auto* bar = dynamic_cast<const ProgressBar*>(&control))
    return std::to_string(bar->Value()) + "/" + std::to_string(bar->Max()) +
           (bar->Caption().empty() ? "" : " " + bar->Caption());
  if (auto* list = dynamic_cast<const ListBox*>(&control))
    return std::to_string(list->ListCount()) + " rows" +
           (list->ListIndex() < 0 ? "" : ", selected " + list->ColText(0));
  if (auto* grid = dynamic_cast<const Grid*>(&control))
    return std::to_string(grid->MaxRows()) + "x" + std::to_string(grid->MaxCols());
  if (auto* tree = dynamic_cast<const TreeView*>(&control)) return std::to_string(tree->Nodes().size()) + " nodes";
  if (auto* picture = dynamic_cast<const PictureBox*>(&control)) return picture->Picture().filename().string();
  return {};
}

// Walks the containers depth first, a container's own line before those of its children. A control
// that isn't showing is skipped together with what it holds. Control 2 of an array "mode", a
// chosen option captioned "Fast", gives "mode(2): (o) Fast".
void Describe(const Container& container, std::vector<std::string>& lines) {
  for (const Control* child : container.Children()) {
    if (!child->Showing() || dynamic_cast<const Timer*>(child) != nullptr) continue;
    std::string name = child->Name();
    if (child->Index() >= 0) name += "(" + std::to_string(child->Index()) + ")";
    lines.push_back(name + ": " + Showing(*child));
    if (auto* inner = dynamic_cast<const Container*>(child)) Describe(*inner, lines);
  }
}

// The low four bits of a style hold its button set, the icon sits above them: vbYesNo with
// vbQuestion is 4 + 32 = 36, and 36 & 15 is 4 again.
int32_t FirstButton(int32_t style) { return (style & 15) == vbYesNo ? vbYes : vbOK; }

}  // namespace

void ScriptedDisplay::WhenShownModally(std::string formName, Script script) {
  scripts_[std::move(formName)].push_back(std::move(script));
}

void ScriptedDisplay::Elapse(int32_t milliseconds) {
  RunPosted();
  const int64_t until = now_ + milliseconds;
  for (;;) {
    // Searched afresh on each round, since a tick may start, stop or unload timers. With an
    // interval of 100 set at time 0, Elapse(250) ticks at 100 and 200 and leaves the next at 300.
    const auto next = std::ranges::min_element(due_, {}, [](const auto& entry) { return entry.second.at; });
    if (next == due_.end() || next->second.at > until) break;
    now_ = next->second.at;
    Tick(next->first);
  }
  now_ = until;
}

bool ScriptedDisplay::Click(Form& form, std::string_view control, int32_t index) {
  Control* found = form.Find(control, index);
  return found != nullptr && found->UserClick();
}

std::vector<std::string> ScriptedDisplay::Shows(Form& form) {
  std::vector<std::string> lines;
  if (form.Loaded() && form.Visible()) Describe(form, lines);
  return lines;
}

void ScriptedDisplay::FormUnloaded(Form& form) {
  // Compares the form kept in the entry, so no timer of the unloading form has to be touched.
  std::erase_if(due_, [&](const auto& entry) { return entry.second.form == &form; });
  if (focusedForm_ == &form) focused_ = nullptr, focusedForm_ = nullptr;
}

// A timer counts its interval again from every change, as a timer that is
// stopped and started does.
void ScriptedDisplay::ControlChanged(Control& control) {
  auto* timer = dynamic_cast<Timer*>(&control);
  if (timer == nullptr) return;
  if (timer->Running())
    due_[timer] = Due{&timer->OwnerForm(), now_ + timer->Interval()};
  else
    due_.erase(timer);
}

void ScriptedDisplay::Focus(Control& control) {
  focused_ = &control;
  focusedForm_ = &control.OwnerForm();
}

void ScriptedDisplay::RunModal(Form& form) {
  RunPosted();
  const auto scripts = scripts_.find(form.Name());
  if (scripts == scripts_.end() || scripts->second.empty()) {
    problems_.push_back(form.Name() + " was shown modally with no script for it");
    return;
  }
  // Taken off the queue before it runs, so that a script which shows the same form again gets the
  // next script.
  const Script script = std::move(scripts->second.front());
  scripts->second.pop_front();
  script(form);
  if (form.Loaded() && form.Visible()) problems_.push_back(form.Name() + " stayed open after its script");
}

int32_t ScriptedDisplay::ShowMessageBox(const MessageBox& box) {
  boxes_.push_back(box);
  if (answers_.empty()) return FirstButton(box.style);
  const int32_t answer = answers_.front();
  answers_.pop_front();
  return answer;
}

// A timer that fell due any number of times while the thread was busy ticks
// once: the system keeps one pending tick per timer.
void ScriptedDisplay::DoEvents() {
  ++pumps_;
  RunPosted();
  std::vector<Timer*> due;
  for (const auto& [timer, when] : due_) {
    if (when.at <= now_) due.push_back(timer);
  }
  for (Timer* timer : due) {
    // An earlier tick in this loop may have stopped this timer or unloaded its form, which removes
    // it from due_.
    if (due_.contains(timer)) Tick(timer);
  }
}

void ScriptedDisplay::RunPosted() {
  while (!posted_.empty()) {
    // Removed before it is called, because input may itself reach DoEvents; input it posts runs in
    // this same loop.
    const auto input = std::move(posted_.front());
    posted_.pop_front();
    input();
  }
}

void ScriptedDisplay::Tick(Timer* timer) {
  // The next tick is set before the handler runs, which may change or drop the timer. Due at 100
  // with an interval of 100 and now_ at 350, it is next due at 450.
  due_[timer].at = std::max(due_[timer].at, now_) + timer->Interval();
  timer->OwnerForm().Owner().TimerElapsed(*timer);
}

}  // namespace pellamor::forms
