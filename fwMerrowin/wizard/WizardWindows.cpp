#include "fwMerrowin/wizard/WizardWindows.h"

#include "fwMerrowin/AddinState.h"
#include "fwMerrowin/clsMerrowin.h"
#include "fwMerrowin/wizard/SmallDialogs.h"
#include "fwMerrowin/wizard/frmWizard.h"
#include "pellamor/core/NotYetAvailable.h"
#include "pellamor/base/Company.h"
#include "pellamor/session/FWConnection.h"

namespace pellamor::kantrell {
namespace {

// The company file of the run: its path and its company's name, as the
// product answered at connect.
WizardCompany RunCompany() {
  const FWConnection& connection = *ThreadAddinState().FwConn;
  return {connection.CompanyPath(), connection.Company()->Name()};
}

}  // namespace

WizardWindows::WizardWindows(forms::Desktop& desktop, ReviewPages& review, const forms::AddInFolder& folder)
    : desktop_(desktop), review_(review), folder_(folder) {}

WizardWindows::~WizardWindows() = default;

void WizardWindows::LoadStartup(clsMerrowin& controller) {
  // Kept: after a failed connection its start button shows it again, without waiting.
  if (startup_) startup_->Unload();
  startup_ = std::make_unique<frmStartup>(desktop_);
  startup_->LoadStartup(controller);
}

void WizardWindows::LoadConfig() { RaiseNotYetAvailable("frmConfig.Show"); }

void WizardWindows::ShowAbout(bool modal) {
  const AddinVersion version{kAddinVersionMajor, kAddinVersionMinor, kAddinVersionRevision};
  if (modal) {
    frmAbout(desktop_, version).Show(forms::ShowMode::Modal);
    return;
  }
  if (about_) about_->Unload();
  about_ = std::make_unique<frmAbout>(desktop_, version);
  about_->Show(forms::ShowMode::Modeless);
}

void WizardWindows::LoadWizard(clsMerrowin& controller, bool firstRun) {
  frmWizard wizard(desktop_, review_, folder_, RunCompany());
  wizard_ = &wizard;
  struct Closed {
    frmWizard*& open;
    ~Closed() { open = nullptr; }
  } closed{wizard_};
  wizard.LoadWizard(controller, firstRun);
}

void WizardWindows::LoadConfigWizard(clsMerrowin&) { RaiseNotYetAvailable("frmConfigWizard.LoadConfigWizard"); }
// What the progress window's activation does, without the window: the
// apply run, its end reported as the progress window would report it.
void WizardWindows::LoadWaiting(clsMerrowin& controller) { controller.DoSync(); }

void WizardWindows::LoadFinish(bool cancelled) { frmFinish(desktop_, SyncSettings()).LoadFinish(cancelled); }
void WizardWindows::ShowDirtyWarning() { frmDirtyWarning(desktop_).ShowWarning(); }

void WizardWindows::LoadConnErrorMsg(int32_t index, const std::string& description) {
  frmConnectError(desktop_).LoadConnErrorMsg(static_cast<int16_t>(index), description);
}

void WizardWindows::ShowConnecting() {
  connecting_ = std::make_unique<frmFWConn>(desktop_);
  connecting_->Show(forms::ShowMode::Modeless);
}

void WizardWindows::CloseConnecting() {
  if (connecting_) connecting_->Unload();
  connecting_.reset();
}

void WizardWindows::ChangeStatusLabel(ktActiveWindow window, const std::string& text) {
  if (window == ktWizard && wizard_) wizard_->ChangeStatusLabel(text);
}

void WizardWindows::ShowTally(TallyLabel label, TallyPage page, const std::string& caption) {
  if (!wizard_) return;
  WizardControls& ui = wizard_->UI();
  const bool first = page == kFirstRunTally;
  forms::Label* shown = nullptr;
  switch (label) {
    case kTallyCustomer: shown = first ? &ui.lblTallyCustomer0 : &ui.lblTallyCustomer1; break;
    case kTallyVendors: shown = first ? &ui.lblTallyVendors0 : &ui.lblTallyVendors1; break;
    case kTallyUnmatched: shown = first ? &ui.lblTallyUnmatched0 : &ui.lblTallyUnmatched1; break;
    case kTallyTotal: shown = first ? &ui.lblTallyTotal0 : &ui.lblTallyTotal1; break;
  }
  shown->SetCaption(caption);
  wizard_->Refresh();
}

void WizardWindows::NotifyWorkComplete(ktActiveWindow window, bool badError) {
  if (window == ktWizard && wizard_) wizard_->NotifyWorkComplete(badError);
}

// The progress window's displays: it is not shown in this version.
void WizardWindows::ShowProgress(int32_t, int32_t, int32_t) {}
void WizardWindows::ChangeFileName(const std::string&) {}
void WizardWindows::ShowShuttingDown() {}
void WizardWindows::CloseWaiting(bool) {}

}  // namespace pellamor::kantrell
