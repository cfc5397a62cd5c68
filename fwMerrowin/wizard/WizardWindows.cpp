/*
 * Opens each window for the controller and passes the engine's events on to whichever window is
 * open. The synchronisation wizard and the progress window live on the stack of their load call,
 * and a pointer to each is set only for that long; events that arrive at other times are dropped.
 * Windows shown without waiting are held in members instead, so they outlast the call that showed
 * them.
 */
#include "fwMerrowin/wizard/WizardWindows.h"

#include "fwMerrowin/AddinState.h"
#include "fwMerrowin/clsMerrowin.h"
#include "fwMerrowin/wizard/SmallDialogs.h"
#include "fwMerrowin/wizard/frmConfig.h"
#include "fwMerrowin/wizard/frmConfigWizard.h"
#include "fwMerrowin/wizard/frmWaiting.h"
#include "fwMerrowin/wizard/frmWizard.h"
#include "pellamor/base/Company.h"
#include "pellamor/session/FWConnection.h"

namespace pellamor::kantrell {
namespace {

// The company file of the run: its path and its company's name, as the
// product answered at connect.
WizardCompany RunCompany() {
  // Both wizards need a live connection: FwConn and its company are dereferenced here before
  // either window is built.
  const FWConnection& connection = *ThreadAddinState().FwConn;
  return {connection.CompanyPath(), connection.Company()->Name()};
}

// Points at an open window for the length of a scope.
template <class Window> struct OpenWhile {
  Window*& open;
  OpenWhile(Window*& pointer, Window& window) : open(pointer) { open = &window; }
  // A copy would clear the pointer when it died, while the window was still open.
  OpenWhile(const OpenWhile&) = delete;
  OpenWhile& operator=(const OpenWhile&) = delete;
  ~OpenWhile() { open = nullptr; }
};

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

void WizardWindows::LoadConfig() { frmConfig(desktop_).LoadPreferences(); }

void WizardWindows::ShowAbout(bool modal) {
  const AddinVersion version{kAddinVersionMajor, kAddinVersionMinor, kAddinVersionRevision};
  if (modal) {
    // The modal box can be a temporary, since it is needed only until Show returns.
    frmAbout(desktop_, version).Show(forms::ShowMode::Modal);
    return;
  }
  if (about_) about_->Unload();
  about_ = std::make_unique<frmAbout>(desktop_, version);
  about_->Show(forms::ShowMode::Modeless);
}

void WizardWindows::LoadWizard(clsMerrowin& controller, bool firstRun) {
  frmWizard wizard(desktop_, review_, folder_, RunCompany());
  // Declared after the window, so it is destroyed first: the pointer is cleared before the wizard
  // goes, also when the load throws.
  const OpenWhile<frmWizard> open(wizard_, wizard);
  wizard.LoadWizard(controller, firstRun);
}

void WizardWindows::LoadConfigWizard(clsMerrowin& controller) {
  EngineImport importer;
  frmConfigWizard(desktop_, folder_, RunCompany(), importer).LoadWizard(controller);
}

// The progress window's first activation runs the apply run; a run that
// broke off closes it and shows its result page.
void WizardWindows::LoadWaiting(clsMerrowin& controller) {
  frmWaiting waiting(desktop_);
  const OpenWhile<frmWaiting> open(waiting_, waiting);
  // Cleared for each run, because CloseWaiting sets it only when a run closes the window; a
  // failure left from the run before would show the result page again.
  runFailed_ = false;
  waiting.LoadMe([&controller] { controller.DoSync(); });
  // The window is hidden by now but still registered, as the guard lasts to the end of this
  // method.
  if (runFailed_) waiting.BlowUp(true);
}

void WizardWindows::LoadFinish(bool cancelled) { frmFinish(desktop_, SyncSettings()).LoadFinish(cancelled); }
void WizardWindows::ShowDirtyWarning() { frmDirtyWarning(desktop_).ShowWarning(); }

void WizardWindows::LoadConnErrorMsg(int32_t index, const std::string& description) {
  frmConnectError(desktop_).LoadConnErrorMsg(static_cast<int16_t>(index), description);
}

void WizardWindows::ShowConnecting() {
  connecting_ = std::make_unique<frmFWConn>(desktop_, folder_);
  connecting_->Show(forms::ShowMode::Modeless);
}

void WizardWindows::CloseConnecting() {
  // May be called with no connecting window shown; then nothing happens.
  if (connecting_) connecting_->Unload();
  connecting_.reset();
}

void WizardWindows::ChangeStatusLabel(ktActiveWindow window, const std::string& text) {
  if (window == ktWizard && wizard_) wizard_->ChangeStatusLabel(text);
}

void WizardWindows::ShowTally(TallyLabel label, TallyPage page, const std::string& caption) {
  if (!wizard_) return;
  wizard_->UI().Tally(label, page).SetCaption(caption);
  wizard_->Refresh();
}

void WizardWindows::NotifyWorkComplete(ktActiveWindow window, bool badError) {
  if (window == ktWizard && wizard_) wizard_->NotifyWorkComplete(badError);
}

void WizardWindows::ShowProgress(int32_t entityType, int32_t record, int32_t total) {
  if (!waiting_) return;
  waiting_->ChangeLabel(entityType);
  waiting_->ShowProgress(record, total);
}

void WizardWindows::ChangeFileName(const std::string& companyFile) {
  if (!waiting_) return;
  // The window gets a copy, so the caller's text stays as it is.
  std::string text = companyFile;
  waiting_->ChangeFileName(text);
}

void WizardWindows::ShowShuttingDown() {
  if (waiting_) waiting_->ShowShuttingDown();
}

void WizardWindows::CloseWaiting(bool failed) {
  if (!waiting_) return;
  // The outcome is stored before the window is hidden, as LoadWaiting reads it once LoadMe
  // returns.
  runFailed_ = failed;
  waiting_->Hide();
}

}  // namespace pellamor::kantrell
