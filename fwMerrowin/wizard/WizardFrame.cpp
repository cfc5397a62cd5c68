/*
 * Lays out the shared wizard window and switches it between pages. All panels lie on the same spot
 * under the step bar, so showing a page means making one visible and hiding the rest. Show calls
 * ShowPanel and then SetButtons, before the page's entry work.
 */
#include "fwMerrowin/wizard/WizardFrame.h"

#include "fwMerrowin/wizard/FormLayout.h"
#include "fwMerrowin/wizard/StepBar.h"

namespace pellamor::kantrell {
namespace {

constexpr std::array kEveryButton{kCancelButton, kNextButton, kBackButton, kHelpButton, kIgnoreAllButton};

}  // namespace

// loading is bound by reference, so Show sees the wizard's flag as it stands at that moment.
WizardFrame::WizardFrame(forms::Form& owner, const bool& loadingFlag, int32_t pages, int32_t buttons)
    : form(owner), loading(loadingFlag), Frame1(owner, "Frame1", pages), Command1(owner, "Command1", buttons) {}

void WizardFrame::LayOut(const std::array<const char*, 5>& steps) {
  form.Resize(kWizardWidth, kWizardHeight);
  for (int32_t page = 0; page < Frame1.Count(); ++page)
    Frame1[page].Move(0, kWizardPanelTop, kWizardWidth, kWizardPanelHeight);
  LayOutStepBar(fraStepBar, picBand, lblStep, PicArrow, steps);
  // Cancel stays usable while the engine works, where it asks the engine to stop.
  Command1[kCancelButton].SetCancel(true);
  Command1[kCancelButton].SetTakesInputDuringWork(true);
}

void WizardFrame::ShowPanel(int32_t page, int32_t step, const forms::AddInFolder& folder) {
  ShowAddinPicture(picBand, folder, kStepBarBand);
  LightStep(lblStep, PicArrow, folder, step);
  for (int32_t panel = 0; panel < Frame1.Count(); ++panel) Frame1[panel].SetVisible(panel == page);
  Frame1[page].ZOrder();
}

// Hiding comes after showing, so a button in both sets ends hidden. Nothing here disables a
// button; in Show, only nextEnabled can. Command1 is indexed only for buttons a set names, so a
// wizard without "Ignore All Conflicts" must not name it.
void WizardFrame::SetButtons(const ButtonStates& states) {
  for (const WizardButton button : kEveryButton)
    if (states.visible.Has(button)) Command1[button].SetVisible(true);
  for (const WizardButton button : kEveryButton)
    if (states.hidden.Has(button)) Command1[button].SetVisible(false);
  if (states.cancelCaption) Command1[kCancelButton].SetCaption(states.cancelCaption);
  if (states.nextCaption) Command1[kNextButton].SetCaption(states.nextCaption);
  if (states.backCaption) Command1[kBackButton].SetCaption(states.backCaption);
  for (const WizardButton button : kEveryButton)
    if (states.enabled.Has(button)) Command1[button].SetEnabled(true);
}

}  // namespace pellamor::kantrell
