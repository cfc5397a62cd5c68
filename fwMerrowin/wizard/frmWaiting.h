// The progress window of an apply run, and its result page. Its first
// activation runs the controller's apply step, during which the run
// control's handlers write its caption and bar and hide it when the engine is
// done. After a failed run the result page shows the run's issues and
// tallies; "Fix Issues" opens the issues browser once, then stamps the
// company file's last synchronisation unless the run failed, cleans the link
// rows of the resolved conflicts and duplicates, and tells how many issues
// stay unresolved.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

namespace pellamor::kantrell {

struct WaitingControls {
  forms::Form& form;
  // The progress page.
  forms::Frame fraWaiting{form, "fraWaiting"};
  forms::PictureBox picSync{fraWaiting, "picSync"};
  forms::Label lblStatus{fraWaiting, "lblStatus"};
  forms::Label lblFWFile1{fraWaiting, "lblFWFile", 1};
  forms::ProgressBar ARProgressBar1{fraWaiting, "ARProgressBar1"};
  // The result page.
  forms::Frame fraDone{form, "fraDone"};
  forms::Label lblResult{fraDone, "lblResult"};
  forms::CommandButton cmdFix{fraDone, "cmdFix"};
  forms::Label lblFWFile0{fraDone, "lblFWFile", 0};
  forms::Label lblModifiedCaption{fraDone, "lblModifiedCaption"};
  forms::Label lblFenwoldBand{fraDone, "lblFenwoldBand"};
  forms::Label lblOutlookBand{fraDone, "lblOutlookBand"};
  forms::Label lblSumFWMod{fraDone, "lblSumFWMod"};
  forms::Label lblSumFWAdd{fraDone, "lblSumFWAdd"};
  forms::Label lblSumFWDel{fraDone, "lblSumFWDel"};
  forms::Label lblSumOBMod{fraDone, "lblSumOBMod"};
  forms::Label lblSumOBAdd{fraDone, "lblSumOBAdd"};
  forms::Label lblOBDel{fraDone, "lblOBDel"};
  forms::PictureBox picDone{fraDone, "picDone"};
  forms::CommandButton cmdCancel{form, "cmdCancel"};
};

// A count and its noun: "1 Record Modified", "0 Records Modified".
std::string CountedText(int32_t count, const char* singular, const char* plural);
// What the apply run carried, by side, as its tallies count it: "In Fenwold:
// 1 record modified, 0 added. In Outlook: 0 records modified, 2 added, 0 deleted."
std::string CarriedText();

class frmWaiting : public forms::FormWith<WaitingControls> {
public:
  explicit frmWaiting(forms::Desktop& desktop) : FormWith(desktop, "frmWaiting") {}

  // Shows the progress page modally; its first activation runs applyStep
  // (the controller's DoSync). The run control ends it with Hide().
  void LoadMe(std::function<void()> applyStep);
  // The caption for the entity type the engine works on.
  void ChangeLabel(int32_t entityType);
  // Shows the company file; text comes back with each "&" doubled.
  void ChangeFileName(std::string& text);
  // The add-in closes while the run goes on.
  void ShowShuttingDown();
  // One record of total done: the bar and its percentage.
  void ShowProgress(int32_t record, int32_t total);
  // The result page, shown modally after a failed run.
  void BlowUp(bool unused = false);

protected:
  void OnLoad() override;
  void OnActivate() override;
  void OnUnload(bool& cancel) override;

private:
  void ShowTallies();
  void FixIssues();
  void StampLastSynchronisation();
  void UpdateDatabaseAccordingly();

  std::function<void()> applyStep_;
};

}  // namespace pellamor::kantrell
