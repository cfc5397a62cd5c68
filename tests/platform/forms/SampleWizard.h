// A two-page wizard built the way the add-in's wizards are: pages are the
// panels of a frame array, one showing at a time; the bottom buttons are the
// array Command1 (0 Cancel, 1 Next, 2 Back); Next checks the page before it
// moves on and finishes on the last page. The tests walk it headless and in Qt.
#pragma once

#include <string>

#include "platform/forms/ControlArray.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

namespace pellamor::forms::sample {

// The frames must come before the controls placed on them, since those take Frame1[0] or Frame1[1]
// as their parent. The buttons sit on the form itself and so stay while the pages change.
struct WizardControls {
  Form& form;
  ControlArray<Frame> Frame1{form, "Frame1", {0, 1}};
  Label lblName{Frame1[0], "lblName"};
  TextBox txtName{Frame1[0], "txtName"};
  CheckBox chkAgree{Frame1[0], "chkAgree"};
  Label lblSummary{Frame1[1], "lblSummary"};
  ProgressBar barDone{Frame1[1], "barDone"};
  ControlArray<CommandButton> Command1{form, "Command1", {0, 1, 2}};
};

class SampleWizard : public FormWith<WizardControls> {
public:
  // The values are the indexes of Command1 and also the positions in the caption and left-edge
  // tables of OnLoad, so all three must change together.
  enum Button { kCancel = 0, kNext = 1, kBack = 2 };

  explicit SampleWizard(Desktop& desktop) : FormWith(desktop, "frmSample") {}

  int CurrentPage() const { return currentPage_; }
  // Kept in the wizard and not in its controls, so the caller can still ask after the form has
  // unloaded.
  bool Finished() const { return finished_; }

protected:
  void OnLoad() override {
    auto& ui = UI();
    SetCaption("Tandera Sample");
    Resize(360, 220);
    for (int page = 0; page < 2; ++page) ui.Frame1[page].Move(8, 8, 344, 150);
    ui.Frame1[0].SetCaption("Your name");
    ui.Frame1[1].SetCaption("Summary");
    ui.lblName.SetCaption("&Name:");
    ui.lblName.Move(12, 28, 60, 22);
    ui.txtName.Move(80, 28, 240, 22);
    ui.chkAgree.SetCaption("I &agree to synchronize");
    ui.chkAgree.Move(12, 64, 300, 22);
    ui.lblSummary.Move(12, 28, 320, 44);
    ui.barDone.Move(12, 90, 320, 22);
    const char* captions[] = {"Cancel", "&Next >", "< &Back"};
    const int lefts[] = {272, 184, 96};
    for (int button = kCancel; button <= kBack; ++button) {
      ui.Command1[button].SetCaption(captions[button]);
      ui.Command1[button].Move(lefts[button], 176, 80, 28);
    }
    ui.Command1[kCancel].SetCancel(true);
    ui.Command1[kCancel].SetTakesInputDuringWork(true);
    ui.Command1[kNext].SetDefault(true);
    // Next follows the check box on the first page; ShowPage applies the same rule when it draws
    // the page.
    ui.chkAgree.Click = [this] { UI().Command1[kNext].SetEnabled(UI().chkAgree.Value() == vbChecked); };
    ui.Command1.Handle(&CommandButton::Click, [this](int32_t index) { Command1Click(index); });
    // The same wizard object can be loaded again, so every load starts over on the first page and
    // unfinished.
    currentPage_ = 0;
    finished_ = false;
    ShowPage();
  }

private:
  // The order of the branches matters: Cancel and Back work on either page, so what remains is
  // Next, which finishes on page 1 and checks the name on page 0.
  void Command1Click(int32_t index) {
    auto& ui = UI();
    if (index == kCancel) {
      Unload();
    } else if (index == kBack) {
      currentPage_ = 0;
      ShowPage();
    } else if (currentPage_ == 1) {
      // Set before Unload, so the answer is ready when a modal Show returns. Nothing may touch
      // UI() after that, as it would load the form again.
      finished_ = true;
      Unload();
    } else if (ui.txtName.Text().empty()) {
      Owner().MsgBox("Please enter your name.", vbExclamation, "Tandera");
    } else {
      currentPage_ = 1;
      // LiteralCaption doubles the ampersand, so that "Ada & Co" becomes "Ada && Co" and is not
      // taken for an access key.
      ui.lblSummary.SetCaption(LiteralCaption("Contacts of " + ui.txtName.Text() + " will be synchronized."));
      ui.barDone.SetValue(50);
      ShowPage();
    }
  }

  void ShowPage() {
    auto& ui = UI();
    for (int page = 0; page < 2; ++page) ui.Frame1[page].SetVisible(page == currentPage_);
    ui.Command1[kBack].SetVisible(currentPage_ > 0);
    ui.Command1[kNext].SetCaption(currentPage_ == 1 ? "&Finish" : "&Next >");
    // The last page can always be finished; the first needs the tick.
    ui.Command1[kNext].SetEnabled(currentPage_ == 1 || ui.chkAgree.Value() == vbChecked);
  }

  int currentPage_ = 0;
  bool finished_ = false;
};

}  // namespace pellamor::forms::sample
