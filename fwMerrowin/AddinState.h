// The add-in's run state: what the controller, its windows and its event
// handlers read and set while a run goes on. It lives once per thread (the
// mail client's user-interface thread), as the engine's state does, and the
// objects in it are made on first use and kept for the process.
//
// The host fills in the services (the desktop for message boxes, the
// windows, the mail client's application); tests put scripted ones in.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "fwMerrowin/AddinTypes.h"
#include "fwMerrowin/ThreadLinkDb.h"
#include "platform/automation/Export.h"
#include "platform/automation/Object.h"

namespace pellamor {
class FWConnection;
class PellamorGlobals;
}  // namespace pellamor

namespace pellamor::forms {
class Desktop;
class HelpViewer;
}  // namespace pellamor::forms

namespace pellamor::mail {
class Application;
}

namespace pellamor::ombrise {
class fwSyncDataShare;
}

namespace pellamor::kantrell {

class AddinWindows;
class clsIssues;
class clsLinks;

// One run's counts, as the progress window shows them.
enum RunTally : int32_t {
  kOutlookAddCustomers,
  kOutlookAddVendors,
  kOutlookModCustomers,
  kOutlookModVendors,
  kFenwoldAddCustomers,
  kFenwoldAddVendors,
  kFenwoldModCustomers,
  kFenwoldModVendors,
  kOutlookDeletions,
  kRunTallyCount,
};

struct PELLAMOR_API AddinState {
  AddinState();
  AddinState(const AddinState&) = delete;
  AddinState& operator=(const AddinState&) = delete;
  AddinState& operator=(AddinState&&) noexcept;
  ~AddinState();

  // Everything as on a thread that never ran: flags cleared, objects and
  // services dropped, the thread's link database (ThreadLinkDb.h) too.
  void Reset();

  // ---- Flags of the run.
  // Loaded by the mail client's add-in host: chooses the refusal text and
  // whether the connecting window is shown.
  bool IsAddin = false;
  // A run started by an outside client is active.
  bool IsActive = false;
  // The engine is working.
  bool WorkInProgress = false;
  ktActiveWindow ActiveWindow = ktNone;
  // The user asked to stop the engine's pass in progress.
  bool CancelRequested = false;
  // The user left the synchronisation wizard through Cancel.
  bool WizardCancelled = false;
  // The user chose to go on: a wizard accepted, "Synchronize" on the warning.
  bool ContinueRun = false;
  // The settings form's set-up link was clicked.
  bool JumpStartRequested = false;
  // The last LetItRide could not connect; the welcome window asks again.
  bool ConnectFailed = false;
  // The engine reported a connection failure in this run.
  bool EngineConnectFailed = false;
  // A failure ended the engine's run or its apply call (BackError), or the
  // run's own steps after it: the run is no success and stamps no last
  // synchronisation.
  bool RunFailed = false;
  // Switches handed to the engine.
  bool XMLTraceOn = false;
  bool PermissionsHidden = false;
  // The conflict screen writes the company file's values into a contact:
  // those are no edits of the user's.
  bool IgnorePropertyChange = false;
  // The mail client is older than version 10.
  bool Outlook2000Mode = false;

  // ---- The objects of the run; see the accessors below.
  automation::Ref<ombrise::fwSyncDataShare> SyncSettings;
  // The connection of the current run: the request processor, the ticket of
  // its session and the library's connection on them.
  automation::Ref<FWConnection> FwConn;
  automation::Ref<automation::Object> ReqProcessor;
  std::string SessionTicket;
  automation::Ref<PellamorGlobals> PmGlobals;
  automation::Ref<clsIssues> Issues;
  // What the run proposes for each contact and record, and what the user
  // decided: filled from the engine's events, walked by the wizard's pages.
  automation::Ref<clsLinks> Links;
  std::array<int16_t, kRunTallyCount> RunTallies{};

  // ---- Services of the host.
  forms::Desktop* Desktop = nullptr;
  AddinWindows* Windows = nullptr;
  // Shows the help's pages; without one they open through the shell from
  // the add-in's folder.
  forms::HelpViewer* Help = nullptr;
  automation::Ref<mail::Application> OLApp;
  // The folder the add-in lies in, with its pictures ("Images").
  std::string AddinFolder;
  // The name of the mail client's current profile.
  std::function<std::string()> CurrentProfile;
};

// The state of the calling thread.
PELLAMOR_API AddinState& ThreadAddinState();

// The thread's settings object, library globals, issues and links, each made
// when the thread has none.
PELLAMOR_API ombrise::fwSyncDataShare& SyncSettings();
PELLAMOR_API PellamorGlobals& PmGlobals();
PELLAMOR_API clsIssues& Issues();
PELLAMOR_API clsLinks& Links();

// The host's windows and desktop; error 91 while the host has set none.
PELLAMOR_API AddinWindows& Windows();
PELLAMOR_API forms::Desktop& AddinDesktop();

}  // namespace pellamor::kantrell
