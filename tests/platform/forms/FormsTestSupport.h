// A desktop on the scripted display, its log kept, and a small form whose
// events write what happened into a trace.
#pragma once

#include <string>
#include <vector>

#include "platform/forms/Controls.h"
#include "platform/forms/Desktop.h"
#include "platform/forms/Form.h"
#include "platform/forms/ScriptedDisplay.h"

namespace pellamor::forms::test_support {

struct ScriptedDesktop {
  ScriptedDisplay display;
  Desktop desktop{display};
  std::vector<std::string> log;

  ScriptedDesktop() {
    desktop.SetLog([this](std::string_view text, int32_t level) { log.push_back(std::to_string(level) + " " + std::string(text)); });
  }
};

struct TracedControls {
  Form& form;
  Label lblStatus{form, "lblStatus"};
  CommandButton cmdGo{form, "cmdGo"};
  CommandButton cmdCancel{form, "cmdCancel"};
  Timer tmrKeepAlive{form, "tmrKeepAlive"};
};

// Writes each life-cycle event into trace; its status label's design-time
// caption is "Ready".
class TracedForm : public FormWith<TracedControls> {
public:
  TracedForm(Desktop& desktop, std::vector<std::string>& trace, std::string name = kName)
      : FormWith(desktop, std::move(name)), trace_(trace) {}
  // Traces into a trace of its own, made before the reference to it.
  explicit TracedForm(Desktop& desktop) : FormWith(desktop, kName), trace_(ownTrace_) {}

  bool cancelQueryUnload = false;

protected:
  void OnLoad() override {
    trace_.push_back(Name() + " Load");
    UI().lblStatus.SetCaption("Ready");
  }
  void OnActivate() override { trace_.push_back(Name() + " Activate"); }
  void OnQueryUnload(bool& cancel, UnloadMode mode) override {
    trace_.push_back(Name() + " QueryUnload " + std::to_string(mode));
    cancel = cancelQueryUnload;
  }
  void OnUnload(bool&) override { trace_.push_back(Name() + " Unload"); }

private:
  static constexpr const char* kName = "frmTraced";
  std::vector<std::string> ownTrace_;
  std::vector<std::string>& trace_;
};

}  // namespace pellamor::forms::test_support
