// The add-in's windows as the host shows them: the controller's calls open
// the wizard's forms on the host's desktop, and the engine's events reach
// the synchronisation wizard while it is open.
//
// The settings wizard runs its import on an engine of its own and shows its
// progress itself: what the controller's engine reports for it passes.
#pragma once

#include <memory>
#include <string>

#include "fwMerrowin/AddinWindows.h"

namespace pellamor::forms {
class AddInFolder;
class Desktop;
}  // namespace pellamor::forms

namespace pellamor::kantrell {

class ReviewPages;
class frmAbout;
class frmFWConn;
class frmStartup;
class frmWaiting;
class frmWizard;

class WizardWindows final : public AddinWindows {
public:
  WizardWindows(forms::Desktop& desktop, ReviewPages& review, const forms::AddInFolder& folder);
  ~WizardWindows() override;

  void LoadStartup(clsMerrowin& controller) override;
  void LoadConfig() override;
  void ShowAbout(bool modal) override;
  void LoadWizard(clsMerrowin& controller, bool firstRun) override;
  void LoadConfigWizard(clsMerrowin& controller) override;
  void LoadWaiting(clsMerrowin& controller) override;
  void LoadFinish(bool cancelled) override;
  void ShowDirtyWarning() override;
  void LoadConnErrorMsg(int32_t index, const std::string& description) override;
  void ShowConnecting() override;
  void CloseConnecting() override;

  void ChangeStatusLabel(ktActiveWindow window, const std::string& text) override;
  void ShowTally(TallyLabel label, TallyPage page, const std::string& caption) override;
  void NotifyWorkComplete(ktActiveWindow window, bool badError) override;
  void ShowProgress(int32_t entityType, int32_t record, int32_t total) override;
  void ChangeFileName(const std::string& companyFile) override;
  void ShowShuttingDown() override;
  void CloseWaiting(bool failed) override;

private:
  forms::Desktop& desktop_;
  ReviewPages& review_;
  const forms::AddInFolder& folder_;
  // The synchronisation wizard while it is open.
  frmWizard* wizard_ = nullptr;
  // The progress window while it is open, and whether the run that closes
  // it broke off (its result page follows).
  frmWaiting* waiting_ = nullptr;
  bool runFailed_ = false;
  std::unique_ptr<frmFWConn> connecting_;
  std::unique_ptr<frmStartup> startup_;
  // The about box shown without waiting, until it is shown again.
  std::unique_ptr<frmAbout> about_;
};

}  // namespace pellamor::kantrell
