// A window of the components: its life cycle, and the rules that every
// event of it follows.
//
// The life cycle keeps three habits of the original windows on purpose,
// because the components rely on them:
//   - a form is loaded implicitly the first time its controls are touched
//     (FormWith::UI), and loading again after an unload builds its controls
//     anew and runs its Load steps again;
//   - Activate fires when the form is shown and again when a modal form that
//     it owns closes;
//   - a control's change event fires for the program's changes too.
//
// Every event handler runs inside a catch-all that logs "<procedure> - ERROR:
// <description>" at level 0, as each handler of the components did.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/automation/Export.h"
#include "platform/forms/Control.h"
#include "platform/forms/Desktop.h"

namespace pellamor::forms {

enum class ShowMode { Modeless, Modal };
// Why a form is being unloaded, as QueryUnload is told.
enum UnloadMode : int32_t { vbFormControlMenu = 0, vbFormCode = 1 };

// The window's frame, set at design time.
struct WindowStyle {
  bool fixedBorder = true;
  bool minMaxButtons = false;
  bool controlBox = true;
  bool showInTaskbar = false;
  bool centred = true;
};

class PELLAMOR_API Form : public Container {
public:
  Form(Desktop& desktop, std::string name);
  ~Form() override;

  const std::string& Name() const noexcept { return name_; }
  Desktop& Owner() const noexcept { return desktop_; }
  Form& OwnerForm() override { return *this; }

  bool Loaded() const noexcept { return loaded_; }
  bool Visible() const noexcept { return visible_; }
  bool Enabled() const noexcept { return enabled_; }
  void SetEnabled(bool enabled);
  const std::string& Caption() const noexcept { return caption_; }
  void SetCaption(std::string caption);
  int32_t Width() const noexcept { return width_; }
  int32_t Height() const noexcept { return height_; }
  void Resize(int32_t width, int32_t height);
  const WindowStyle& Style() const noexcept { return style_; }
  void SetStyle(const WindowStyle& style);
  // The form that showed this one modally, while it is shown so.
  Form* ModalOwner() const noexcept { return modalOwner_; }

  // Builds the controls and runs the Load steps, unless loaded already.
  void Load();
  // Loads, shows and activates the form. Modal: returns once the form is
  // hidden or unloaded, then activates the owner again when there is one.
  void Show(ShowMode mode = ShowMode::Modeless, Form* owner = nullptr);
  // Hides without unloading: the controls keep their values.
  void Hide();
  // Unload from code: QueryUnload and Unload may cancel it. True when unloaded.
  bool Unload() { return UnloadFor(vbFormCode); }
  // The user's close box: does nothing while work is in progress, else
  // unloads as the close box did (QueryUnload told vbFormControlMenu).
  bool RequestClose();
  void ZOrder();
  void Refresh();

  // Runs handler as the event procedure proc: the catch-all logs what it throws.
  void Raise(std::string_view proc, const std::function<void()>& handler);
  // Runs handler for the user's input on control, when the rules let it:
  // nothing while the form or the control is disabled or hidden, while
  // another form is modal above this one, while the control's own handler
  // still runs (a click inside its own click), or while work is in progress
  // unless the control takes input during work. True when it ran.
  bool UserEvent(Control& control, std::string_view proc, const std::function<void()>& handler);

  // A control of the form by name (and index in its array); null when none.
  Control* Find(std::string_view name, int32_t index = -1) const;

protected:
  // Builds the form's controls with their design-time values.
  virtual void CreateControls() = 0;
  virtual void DestroyControls() = 0;
  virtual void OnLoad() {}
  virtual void OnActivate() {}
  virtual void OnQueryUnload(bool& /*cancel*/, UnloadMode /*mode*/) {}
  virtual void OnUnload(bool& /*cancel*/) {}

private:
  bool UnloadFor(UnloadMode mode);
  void Activate();
  void SetVisible(bool visible);
  bool TakesInput(const Control& control) const;

  Desktop& desktop_;
  std::string name_;
  std::string caption_;
  bool loaded_ = false;
  bool loading_ = false;
  bool visible_ = false;
  bool enabled_ = true;
  int32_t width_ = 480, height_ = 360;
  WindowStyle style_;
  Form* modalOwner_ = nullptr;
  std::vector<const Control*> running_;
};

// A form whose controls are the members of Controls, a struct made with the
// form (`struct Controls { Form& form; Label lblStatus{form, "lblStatus"}; }`)
// and built anew at every load.
template <class Controls> class FormWith : public Form {
public:
  using Form::Form;

  // The controls; touching them loads the form as the original did.
  Controls& UI() {
    Load();
    return *controls_;
  }

protected:
  void CreateControls() override { controls_.reset(new Controls{*this}); }
  void DestroyControls() override { controls_.reset(); }

private:
  std::unique_ptr<Controls> controls_;
};

}  // namespace pellamor::forms
