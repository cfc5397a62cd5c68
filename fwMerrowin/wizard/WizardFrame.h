// The frame both wizards draw around their pages: the pages' panels, the
// step bar over them and the bottom buttons. Each wizard describes its pages
// in one table, a row a page in the order of the page ids, and the frame
// shows a page from its row: its panel alone with its step lit, then its
// buttons, then its entry work.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>

#include "fwMerrowin/wizard/FormHelpers.h"
#include "platform/forms/ControlArray.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/forms/Host.h"

namespace pellamor::kantrell {

// The bottom buttons, Command1(index); only the set-up wizard has "Ignore All Conflicts".
enum WizardButton : int32_t { kCancelButton = 0, kNextButton = 1, kBackButton = 2, kHelpButton = 3, kIgnoreAllButton = 4 };

// A page that lights no step of the bar.
inline constexpr int32_t kNoStep = -1;

// Some of the bottom buttons.
class ButtonSet {
public:
  constexpr ButtonSet() = default;
  constexpr ButtonSet(std::initializer_list<WizardButton> buttons) {
    for (const WizardButton button : buttons) bits_ |= 1U << button;
  }
  constexpr bool Has(int32_t button) const noexcept { return (bits_ >> button & 1U) != 0; }

private:
  uint32_t bits_ = 0;
};

// What a page sets of the bottom buttons; everything else keeps its state.
// A caption of nullptr keeps the button's caption.
struct ButtonStates {
  ButtonSet visible = {};
  ButtonSet hidden = {};
  const char* cancelCaption = nullptr;
  const char* nextCaption = nullptr;
  const char* backCaption = nullptr;
  ButtonSet enabled = {};
  // Next takes the focus, once the window shows.
  bool focusNext = false;
};

// One page of a wizard: where its frame lights the bar, what it sets of the
// buttons, its help topic and what entering it does.
template <class Wizard> struct WizardPageRow {
  int32_t page;
  int32_t step = kNoStep;
  ButtonStates buttons = {};
  // The help topic; 0 for none, or where the wizard decides it by the run.
  int32_t helpId = 0;
  // Whether Next may be pressed, where the wizard decides it; null where the buttons say.
  bool (*nextEnabled)(const Wizard&) = nullptr;
  // The entry work, once the buttons are set: the page's own Enter or a frame action; null for none.
  void (*enter)(Wizard&) = nullptr;
  // What Next does on the page; null where it goes on to the page the wizard's flow routes to.
  void (*next)(Wizard&) = nullptr;
};

template <class Wizard, size_t kPages> using WizardPageTable = std::array<WizardPageRow<Wizard>, kPages>;

// Whether row i of the table is page i.
template <class Wizard, size_t kPages> constexpr bool InPageOrder(const WizardPageTable<Wizard, kPages>& pages) {
  for (size_t row = 0; row < kPages; ++row)
    if (pages[row].page != static_cast<int32_t>(row)) return false;
  return true;
}

// The controls of the frame, made before each page's own: a panel a page,
// the step bar and the bottom buttons.
struct WizardFrame {
  forms::Form& form;
  // Inside the constructor of the controls, the wizard's own flag: a page
  // shown while the wizard loads gives no focus.
  const bool& loading;
  forms::ControlArray<forms::Frame> Frame1;
  forms::Frame fraStepBar{form, "fraStepBar"};
  // The band the bar is drawn on, behind its steps.
  forms::PictureBox picBand{fraStepBar, "picBand"};
  forms::ControlArray<forms::Label> lblStep{fraStepBar, "lblStep", {0, 1, 2, 3, 4}};
  forms::ControlArray<forms::PictureBox> PicArrow{fraStepBar, "PicArrow", {0, 1, 2, 3}};
  forms::ControlArray<forms::CommandButton> Command1;

  WizardFrame(forms::Form& owner, const bool& loadingFlag, int32_t pages, int32_t buttons);

  // Sizes the window, lays each panel under the step bar and captions the steps.
  void LayOut(const std::array<const char*, 5>& steps);

  // Shows the page of the row: its panel alone, its step, its buttons, then its entry work.
  template <class Wizard> void Show(Wizard& wizard, const WizardPageRow<Wizard>& row, const forms::AddInFolder& folder) {
    ShowPanel(row.page, row.step, folder);
    SetButtons(row.buttons);
    if (row.nextEnabled) Command1[kNextButton].SetEnabled(row.nextEnabled(wizard));
    if (row.buttons.focusNext && !loading) Command1[kNextButton].SetFocus();
    if (row.enter) row.enter(wizard);
  }

private:
  void ShowPanel(int32_t page, int32_t step, const forms::AddInFolder& folder);
  void SetButtons(const ButtonStates& states);
};

// A page unit on its panel: the unit made on the frame's panel of its page.
template <int32_t kPage, class Page> struct OnPanel : Page {
  explicit OnPanel(forms::ControlArray<forms::Frame>& panels) : Page(panels[kPage]) {}
};

// A wizard's controls: its frame, then its page units on their panels
// (OnPanel), each named once here, in page order.
template <class FrameControls, class... Pages> struct WizardPanels : FrameControls, Pages... {
  WizardPanels(forms::Form& owner, const bool& loadingFlag, int32_t pages, int32_t buttons)
      : FrameControls(owner, loadingFlag, pages, buttons), Pages(this->Frame1)... {}

  // Sets the frame, then every page, to its design: caption, look and place.
  void LayOut() {
    FrameControls::LayOut();
    (Pages::LayOut(), ...);
  }
};

// The window of a wizard, as both wizards treat it: its controls, made anew
// at every load, the frame first; Next takes the focus when it shows; the
// close box leaves as the left-hand button does.
template <class Controls> class WizardWindow : public forms::Form {
public:
  using Form::Form;

  // The controls; touching them loads the window.
  Controls& UI() {
    Load();
    return *controls_;
  }

protected:
  // The left-hand button: Cancel, or Close on the last page.
  virtual void CancelClick() = 0;

  void CreateControls() override { controls_ = std::make_unique<Controls>(*this, loading_); }
  void DestroyControls() override { controls_.reset(); }
  void OnActivate() override { FocusOn(UI().Command1[kNextButton]); }
  void OnQueryUnload(bool& /*cancel*/, forms::UnloadMode mode) override {
    if (mode == forms::vbFormControlMenu) CancelClick();
  }

  // While the wizard loads: a page shown then gives no focus, and a control's
  // change is the wizard's own.
  bool loading_ = false;

private:
  std::unique_ptr<Controls> controls_;
};

}  // namespace pellamor::kantrell
