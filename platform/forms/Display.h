// What shows the form model to a person: the Qt binder, or the scripted
// double that tests drive. The model calls it; it reports the user's input
// back through the controls' User... members and Form::RequestClose.
#pragma once

#include <cstdint>
#include <string>

#include "platform/automation/Export.h"
#include "platform/forms/Control.h"

namespace pellamor::forms {

class Form;

// MsgBox's style: one choice of buttons plus one icon.
enum MsgBoxStyle : int32_t {
  vbOKOnly = 0,
  vbOKCancel = 1,
  vbYesNo = 4,
  vbCritical = 16,
  vbQuestion = 32,
  vbExclamation = 48,
  vbInformation = 64,
};
enum MsgBoxResult : int32_t { vbOK = 1, vbCancel = 2, vbYes = 6, vbNo = 7 };

struct MessageBox {
  std::string text;
  int32_t style = vbOKOnly;
  std::string title;

  int32_t Buttons() const noexcept { return style & 15; }
  int32_t Icon() const noexcept { return style & 0x70; }
  bool operator==(const MessageBox&) const = default;
};

class PELLAMOR_API Display {
public:
  virtual ~Display() = default;

  // The form was loaded: its controls exist. Unloaded: they are about to go.
  virtual void FormLoaded(Form& form) = 0;
  virtual void FormUnloaded(Form& form) = 0;
  // A property of the form (caption, visibility, size, ...) or of a control changed.
  virtual void FormChanged(Form& form) = 0;
  virtual void ControlChanged(Control& control) = 0;
  virtual void Focus(Control& control) = 0;
  virtual void BringToFront(Form& form) = 0;
  virtual void Repaint(Form& form) = 0;

  // Runs the user's interaction with a form shown modally: returns once the
  // form is hidden or unloaded.
  virtual void RunModal(Form& form) = 0;
  // Shows a message box and returns the button the user chose.
  virtual int32_t ShowMessageBox(const MessageBox& box) = 0;
  // Lets the pending window messages run: the user's input and the timers' ticks.
  virtual void DoEvents() = 0;
  virtual void ScreenPointerChanged(Pointer pointer) = 0;
};

}  // namespace pellamor::forms
