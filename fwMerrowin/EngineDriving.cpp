// The controller's driving of the engine: a pass of the synchronisation or
// settings wizard, the apply run of the progress window, the first run's
// links written afterwards, and the end of the add-in while a run goes on.
#include <exception>
#include <utility>

#include "fwMerrowin/AddinConnection.h"
#include "fwMerrowin/AddinMenus.h"
#include "fwMerrowin/AddinState.h"
#include "fwMerrowin/AddinLog.h"
#include "fwMerrowin/EngineRun.h"
#include "fwMerrowin/AddinWindows.h"
#include "fwMerrowin/EngineHandlers.h"
#include "fwMerrowin/FirstRunLinks.h"
#include "fwMerrowin/FolderWatch.h"
#include "fwMerrowin/MailObjects.h"
#include "fwMerrowin/clsLinks.h"
#include "fwMerrowin/clsMerrowin.h"
#include "fwSyncDataShare/DateText.h"
#include "fwSyncDataShare/fwDatabases.h"
#include "fwSyncDataShare/fwSyncDataShare.h"
#include "fwSyncOutlook/dbManager.h"
#include "fwSyncOutlook/fwSyncOutlook.h"
#include "pellamor/session/FWConnection.h"
#include "platform/automation/ComError.h"
#include "platform/mail/Application.h"
#include "platform/system/Clock.h"

namespace pellamor::kantrell {
namespace {

using namespace veltrane;

}  // namespace

clsMerrowin::clsMerrowin() : engineHandlers_(std::make_unique<EngineHandlers>(*this)) {}
clsMerrowin::~clsMerrowin() = default;

void clsMerrowin::InvokeBackThreadWork(bool initialLinkPass) {
  AddinState& state = ThreadAddinState();
  ombrise::fwSyncDataShare& settings = SyncSettings();
  // The engine reads the settings file at its start.
  settings.SaveManifest(false);
  CloseFenwoldConnection();
  SpitLog("InvokeBackThreadWork - Background thread inititalizing...", 0);
  SpitLog("InvokeBackThreadWork - " + std::to_string(settings.ActiveDB()->InitialRun()), 1);
  state.WorkInProgress = true;
  // Held here too: BackError lets go of the controller's reference inside the pass.
  const automation::Ref<fwSyncOutlook> engine(&NewEngine());
  HandOverRun(*engine);
  engine->ExecuteBackground2(initialLinkPass);
  // Once a run has connected, the welcome window is not shown again.
  if (!state.EngineConnectFailed) settings.SetDontShowStartup(true);
  settings.SaveManifest(false);
  FinishShutDownWhenIdle();
}

void clsMerrowin::DoSync() {
  AddinState& state = ThreadAddinState();
  ombrise::fwSyncDataShare& settings = SyncSettings();
  if (!outlookSync_) throw automation::RuntimeError(automation::errors::ObjectVariableNotSet, "clsMerrowin.DoSync");
  settings.SaveManifest(false);
  CloseFenwoldConnection();
  const automation::Ref<fwSyncOutlook> engine = outlookSync_;
  HandOverRun(*engine);
  // The apply run's own changes to contacts are no edits of the user's; its
  // WorkDone clears the flag again.
  state.WorkInProgress = true;
  engine->DoInitialSynchronization(state.Links ? state.Links : automation::Ref<clsLinks>(&Links()));
  syncedThrough_ = engine->SyncedThrough();
  editedMeanwhile_ = engine->EditedMeanwhile();
  failedLinks_ = engine->FailedLinks();
  // WorkDone re-read the settings file: the active settings come from the list read.
  settings.SetActiveDB(settings.Databases()->Item(automation::Variant(state.FwConn->CompanyPath())));
}

// The next run takes what changed after the apply run's last write, and
// what other programs edited while this run went on, recorded as edits once
// the first run's links exist.
void clsMerrowin::CommitInitialLinks() {
  ombrise::fwSyncDataShare& settings = SyncSettings();
  ombrise::fwDatabase& active = *settings.ActiveDB();
  CommitFirstRunLinks(LinkDb(), Links(), Issues(), active);
  RecordEditsMadeElsewhere(std::exchange(editedMeanwhile_, {}));
  const automation::Date syncedThrough = std::exchange(syncedThrough_, automation::Date());
  active.SetLastSyncDate(ombrise::DateTextOf(syncedThrough.IsZero() ? winsys::CurrentClock().UtcNow() : syncedThrough));
  settings.SaveManifest(false);
}

void clsMerrowin::TallyRecordAction(int32_t entityType, int32_t actionType) {
  kantrell::TallyRecordAction(static_cast<fwEntType>(entityType), static_cast<fwSyncActionType>(actionType));
}

fwSyncOutlook& clsMerrowin::NewEngine() {
  outlookSync_ = automation::New<fwSyncOutlook>();
  outlookSync_->Events().Connect(*engineHandlers_);
  return *outlookSync_;
}


void clsMerrowin::ReleaseEngine() { outlookSync_ = nullptr; }

void clsMerrowin::ShutDown() {
  AddinState& state = ThreadAddinState();
  SpitLog("Outlook shutdown detected", 0);
  state.CancelRequested = true;
  if (state.WorkInProgress || running_) {
    // The run lies below this call, on this same thread: waiting here for it
    // would never end. The release waits instead until the outermost call
    // of the run returns (FinishShutDownWhenIdle).
    SpitLog("Background thread still working, holding for termination", 0);
    if (state.WorkInProgress && state.Windows) state.Windows->ShowShuttingDown();
    shutDownPending_ = true;
    return;
  }
  ReleaseAll();
}

void clsMerrowin::FinishShutDownWhenIdle() {
  if (!shutDownPending_ || ThreadAddinState().WorkInProgress || running_) return;
  shutDownPending_ = false;
  SpitLog("Background thread terminated, releasing Outlook", 0);
  ReleaseAll();
}

void clsMerrowin::ReleaseAll() {
  ReleaseEngine();
  DumpLocalObjects();
  DumpObjects();
  SpitLog("Outlook shutdown completed", 0);
}

}  // namespace pellamor::kantrell
