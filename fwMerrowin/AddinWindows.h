// The add-in's windows as the controller opens them. Each call is modal
// unless it says otherwise: it returns when the window has closed, having
// set the controller's run state (ContinueRun, WizardCancelled, ...) as the
// user chose. The host gives the forms; tests give scripted ones.
#pragma once

#include <cstdint>
#include <string>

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

class PELLAMOR_API AddinWindows {
public:
  virtual ~AddinWindows() = default;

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
};

}  // namespace pellamor::kantrell
