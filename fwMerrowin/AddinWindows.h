// The add-in's windows as the controller opens them. Each call is modal
// unless it says otherwise: it returns when the window has closed, having
// set the controller's run state (ContinueRun, WizardCancelled, ...) as the
// user chose. The host gives the forms; tests give scripted ones.
#pragma once

#include <cstdint>
#include <string>

#include "fwMerrowin/AddinTypes.h"
#include "platform/automation/Export.h"

namespace pellamor::kantrell {

class clsMerrowin;

// What the connection-error dialog says, by its index.
enum ConnectErrorIndex : int32_t {
  kProductNotRunning = 1,
  kProductModalWindowOpen = 2,
  kGeneralConnectError = 3,
  kNoCompanyFileOpen = 4,
  kAdministratorDeniedAccess = 5,
  kSampleCompany = 6,
  kUnsupportedVersion = 7,
  kOtherCountryEdition = 8,
  kCriticalError = 9,
  kPermissionDenied = 10,
  kUnknownConnectError = 99,
};

// The synchronisation wizard's tally labels.
enum TallyLabel : int32_t { kTallyCustomer, kTallyVendors, kTallyUnmatched, kTallyTotal };
// Their element on the wizard's run page: the first run's counts, a later run's.
enum TallyPage : int32_t { kFirstRunTally = 0, kLaterRunTally = 1 };

class PELLAMOR_API AddinWindows {
public:
  virtual ~AddinWindows() = default;

  // The welcome window; its start button runs a synchronisation.
  virtual void LoadStartup(clsMerrowin& controller) = 0;
  // The settings window; its set-up link sets JumpStartRequested.
  virtual void LoadConfig() = 0;
  // The about box, modal or shown without waiting.
  virtual void ShowAbout(bool modal) = 0;
  // The synchronisation wizard; firstRun shows its set-up pages.
  virtual void LoadWizard(clsMerrowin& controller, bool firstRun) = 0;
  // The settings wizard.
  virtual void LoadConfigWizard(clsMerrowin& controller) = 0;
  // The progress window; its activation runs the apply run.
  virtual void LoadWaiting(clsMerrowin& controller) = 0;
  // "Synchronization Complete", or with cancelled "Synchronization Cancelled".
  virtual void LoadFinish(bool cancelled) = 0;
  // The warning that contacts edited in the mail client wait: "Synchronize"
  // sets ContinueRun, "Cancel" clears it.
  virtual void ShowDirtyWarning() = 0;
  // The connection-error dialog of that index, with a description for a critical error.
  virtual void LoadConnErrorMsg(int32_t index, const std::string& description) = 0;
  // The connecting window, shown without waiting while the connection is
  // made, and closed again.
  virtual void ShowConnecting() = 0;
  virtual void CloseConnecting() = 0;

  // ---- What the engine's events show while a run window is open; the
  // window is the run state's ActiveWindow. A window that is not open lets
  // the call pass.
  // The status caption of the synchronisation or the settings wizard.
  virtual void ChangeStatusLabel(ktActiveWindow window, const std::string& text) = 0;
  virtual void ShowTally(TallyLabel label, TallyPage page, const std::string& caption) = 0;
  // The wizard's engine pass has ended; badError: cancelled or failed.
  virtual void NotifyWorkComplete(ktActiveWindow window, bool badError) = 0;
  // The progress window: the kind of record at work (the engine's entity
  // type), its place in the pass, and the company file.
  virtual void ShowProgress(int32_t entityType, int32_t record, int32_t total) = 0;
  virtual void ChangeFileName(const std::string& companyFile) = 0;
  // The progress window's status caption, when the add-in closes mid-run.
  virtual void ShowShuttingDown() = 0;
  // Closes the progress window; failed says first that the work broke off.
  virtual void CloseWaiting(bool failed) = 0;
};

}  // namespace pellamor::kantrell
