/*
 * Places the captions and arrows of a five-step bar and marks the current step by colour, weight
 * and arrow picture. LayOutStepBar sets the fixed geometry once; LightStep then repaints the whole
 * bar for a given step, loading its arrows through ShowAddinPicture, which turns a failed read
 * into an empty box and a log entry.
 */
#include "fwMerrowin/wizard/StepBar.h"

#include <string>

#include "fwMerrowin/wizard/FormLayout.h"
#include "platform/automation/ComError.h"
#include "platform/forms/Desktop.h"
#include "platform/forms/Form.h"

namespace pellamor::kantrell {
namespace {

constexpr forms::Color kActiveStep = forms::Rgb(64, 64, 64);
constexpr forms::Color kInactiveStep = forms::Rgb(192, 192, 192);
constexpr const char* kArrow = "\\Images\\Arrow.gif";
constexpr const char* kArrowSelected = "\\Images\\arrow_selected.gif";

}  // namespace

void ShowAddinPicture(forms::PictureBox& box, const forms::AddInFolder& folder, const char* windowsPath) {
  try {
    box.SetPicture(folder.Picture(windowsPath));
  } catch (const automation::ComError& error) {
    // A missing picture leaves its place empty; the wizard works without it.
    box.SetPicture({});
    box.OwnerForm().Owner().Log(std::string("ShowPicture - ") + windowsPath + ": " + error.Description(), 1);
  }
}

void LayOutStepBar(forms::Frame& bar, forms::PictureBox& band, forms::ControlArray<forms::Label>& steps,
                   forms::ControlArray<forms::PictureBox>& arrows, const std::array<const char*, 5>& captions) {
  bar.Move(0, 0, kWizardWidth, kWizardPanelTop);
  band.Move(0, 0, kWizardWidth, kWizardPanelTop);
  for (int32_t step = 0; step < 5; ++step) {
    steps[step].SetCaption(captions[step]);
    // Each step takes 106: a caption of 86, an arrow of 16 and a gap of 4. Caption 2 spans 216 to
    // 302, its arrow 302 to 318, and caption 3 starts at 322.
    steps[step].Move(4 + step * 106, 8, 86, 50);
    if (step < 4) arrows[step].Move(90 + step * 106, 24, 16, 16);
  }
}

void LightStep(forms::ControlArray<forms::Label>& steps, forms::ControlArray<forms::PictureBox>& arrows,
               const forms::AddInFolder& folder, int32_t step) {
  // Everything is dimmed first, so the previously lit step need not be known.
  for (int32_t each = 0; each < steps.Count(); ++each) {
    steps[each].SetForeColor(kInactiveStep);
    steps[each].SetFontBold(false);
  }
  for (int32_t arrow = 0; arrow < arrows.Count(); ++arrow) ShowAddinPicture(arrows[arrow], folder, kArrow);
  if (step < 0) return;
  steps[step].SetForeColor(kActiveStep);
  steps[step].SetFontBold(true);
  // The last step has no arrow to its right: step 4 is not below the count of four.
  if (step < arrows.Count()) ShowAddinPicture(arrows[step], folder, kArrowSelected);
}

}  // namespace pellamor::kantrell
