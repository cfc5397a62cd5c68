#include "fwMerrowin/clsMerrowin.h"

#include <exception>
#include <filesystem>
#include <string>

#include "fwMerrowin/AddinConnection.h"
#include "fwMerrowin/AddinState.h"
#include "fwMerrowin/AddinEnvironment.h"
#include "fwMerrowin/AddinLog.h"
#include "fwMerrowin/SyncFolders.h"
#include "fwMerrowin/AddinWindows.h"
#include "fwMerrowin/clsIssues.h"
#include "fwSyncDataShare/fwDatabase.h"
#include "fwSyncDataShare/fwSyncDataShare.h"
#include "fwSyncDataShare/LocalFile.h"
#include "fwSyncOutlook/CrossUserLock.h"
#include "fwSyncOutlook/dbManager.h"
#include "fwSyncOutlook/EngineLog.h"
#include "pellamor/extensions/DeletedItems.h"
#include "pellamor/session/FWConnection.h"
#include "pellamor/session/PellamorGlobals.h"
#include "platform/automation/Dispatch.h"
#include "platform/forms/Desktop.h"
#include "platform/forms/RunningFlag.h"
#include "platform/mail/Application.h"
#include "platform/mail/ContactItem.h"
#include "platform/mail/MAPIFolder.h"

namespace pellamor::kantrell {
namespace {

veltrane::CrossUserLock AddinLock() { return veltrane::CrossUserLock(&SpitLog); }

// The flag lies beside the link database, in the folder every user's
// components share.
std::filesystem::path RunningFlagFile() {
  ombrise::fwSyncDataShare& settings = SyncSettings();
  const std::filesystem::path folder = ombrise::LocalFile(settings.DatabasePath(), settings.DataDir()).parent_path();
  std::filesystem::create_directories(folder);
  return folder / "Running.lock";
}

void Warn(const std::string& text, const std::string& title) {
  AddinDesktop().MsgBox(text, forms::vbOKOnly | forms::vbExclamation, title);
}

}  // namespace

void clsMerrowin::LetItRide(ktGoalType DesiredAction) {
  try {
    if (running_) {
      // A run wanted from inside this controller's own run (after the
      // settings wizard or the edits warning) goes on within it: the outer
      // run holds the flag, the session and the lock, and lets them go at its end.
      SpitLog("LetItRide - nested run (" + std::to_string(DesiredAction) + ")", 0);
      PrepareRun(DesiredAction);
      RouteByGoal(DesiredAction);
      return;
    }
    forms::RunningFlag flag(RunningFlagFile());
    if (!TakeRunningFlag(flag)) return;
    bool lockTaken = false;
    std::exception_ptr failure;
    try {
      PrepareRun(DesiredAction);
      RunConnected(DesiredAction, lockTaken);
    } catch (const std::exception&) {
      failure = std::current_exception();
    }
    EndRun(failure, flag, lockTaken);
    FinishShutDownWhenIdle();
  } catch (const std::exception&) {
    SpitLog("LetItRide - ERROR: " + veltrane::DescribeFailure(std::current_exception()), 0);
  }
}

// False, after telling the user, while another run holds the flag.
bool clsMerrowin::TakeRunningFlag(forms::RunningFlag& flag) {
  const bool otherRun = flag.IsRunning();
  SpitLog(std::string("LetItRide - IsRunning: ") + (otherRun ? "True" : "False"), 0);
  if (!otherRun && flag.SetRunning(true)) {
    running_ = true;
    return true;
  }
  Warn(ThreadAddinState().IsAddin ? "A synchronization from Fenwold is currently in process."
                                  : "A synchronization from Outlook is currently in process.",
       "Fenwold Tandera");
  return false;
}

// Settings, link database and the run's counters, for a run and a nested one.
void clsMerrowin::PrepareRun(ktGoalType goal) {
  AddinState& state = ThreadAddinState();
  SyncSettings().LoadFromManifest();
  DropLinkDb();
  LinkDb().CreateDataBase();
  Issues().Clear();
  LinkCounters = {};
  state.EngineConnectFailed = false;
  state.RunFailed = false;
  state.CancelRequested = false;
  state.JumpStartRequested = false;
  SpitLog("LetItRide Initiated (" + std::to_string(goal) + ")", 0);
}

void clsMerrowin::RunConnected(ktGoalType goal, bool& lockTaken) {
  AddinState& state = ThreadAddinState();
  if (!ConnectToFenwold(false)) {
    state.ConnectFailed = true;
    return;
  }
  if (!AddinLock().Take()) {
    CloseFenwoldConnection();
    Warn("Another user is currently synchronizing with " + state.FwConn->CompanyPath() +
             ".\r\rPlease wait a few minutes and then try again.",
         "Synchronization in progress");
    return;
  }
  lockTaken = true;
  state.ConnectFailed = false;
  RouteByGoal(goal);
}

void clsMerrowin::RouteByGoal(ktGoalType goal) {
  AddinState& state = ThreadAddinState();
  state.RunTallies = {};
  FirstEntityType = 0;
  if (!ProfileMatches()) return;
  if (IsNewFile()) {
    ApplyWizardRun(true);
    FinishRun();
    return;
  }
  ScanForNameChange();
  switch (goal) {
    case ktRunConfig:
      ConfigureRun();
      break;
    case ktRunSync:
      CheckForDeletedItemsInFW();
      ApplyWizardRun(false);
      FinishRun();
      break;
    default:
      // A company file that has its settings needs no set-up.
      ScanDeletedBin();
      break;
  }
}

bool clsMerrowin::ProfileMatches() {
  const std::string& profile = SyncSettings().ActiveProfile();
  if (profile.empty() || profile == GetCurrentProfile()) return true;
  AddinDesktop().MsgBox("The profile '" + profile +
                            "' has already been set up for use by Fenwold Tandera.  Only one profile may be used to "
                            "synchronize with Fenwold at a time.",
                        forms::vbOKOnly | forms::vbInformation, "Unrecognized Profile");
  return false;
}

// The settings wizard, unless edits made in the mail client wait: those are
// synchronised first, when the user wants, and the wizard is not opened.
void clsMerrowin::ConfigureRun() {
  AddinState& state = ThreadAddinState();
  const ombrise::fwDatabase& active = *SyncSettings().ActiveDB();
  state.ContinueRun = false;
  if (!DirtyGirlsExist(active.CustFolderID(), active.VendFolderID())) {
    Windows().LoadConfigWizard(*this);
    if (state.ContinueRun) LetItRide(ktRunSync);
    GoToContactView(false);
  } else {
    Windows().ShowDirtyWarning();
    if (state.ContinueRun) LetItRide(ktRunSync);
  }
  ScanDeletedBin();
}

// The synchronisation wizard and, when the user accepts, the apply run.
void clsMerrowin::ApplyWizardRun(bool firstRun) {
  AddinState& state = ThreadAddinState();
  state.ContinueRun = false;
  Windows().LoadWizard(*this, firstRun);
  if (!state.ContinueRun) return;
  state.ActiveWindow = ktMain;
  Windows().LoadWaiting(*this);
  // A failed apply run stamps nothing: the next run takes up its changes.
  if (!state.RunFailed) CommitInitialLinks();
}

void clsMerrowin::FinishRun() {
  if (ThreadAddinState().WizardCancelled) Windows().LoadFinish(true);
  ScanDeletedBin();
}

void clsMerrowin::EndRun(const std::exception_ptr& failure, forms::RunningFlag& flag, bool lockTaken) {
  if (failure) {
    SpitLog("LetItRide - ERROR: " + veltrane::DescribeFailure(failure), 0);
    ThreadAddinState().RunFailed = true;
  }
  flag.SetRunning(false);
  running_ = false;
  // Only the run that stamped the lock frees it: a run that was refused, or
  // that failed before its stamp, leaves another user's lock alone.
  if (lockTaken) UpdateTimeStamp(true);
  CloseFenwoldConnection();
  KillFWConn();
}

// A record the company file deleted loses its links in the folders the
// settings name; rows of other folders are left as they are.
void clsMerrowin::CheckForDeletedItemsInFW() {
  const RoutineLinkDb links;
  try {
    // Without settings no folder is named.
    const automation::Ref<ombrise::fwDatabase> active = SyncSettings().ActiveDB();
    if (!active) return;
    const auto deleted = automation::New<DeletedItems>();
    deleted->GetAll();
    for (int32_t i = 1, count = deleted->Count(); i <= count; ++i) {
      SpitLog("CheckForDeletedItemsInFW - " + std::to_string(count) + " deleted items found in Fenwold.", 1);
      const automation::Ref<DeletedItem> item = deleted->Item(automation::Variant(i));
      if (item->DeletedObjectType() != foObjectTypeCustomer && item->DeletedObjectType() != foObjectTypeVendor)
        continue;
      for (const std::string* folder : {&active->SyncFolderID(), &active->CustFolderID(), &active->VendFolderID()}) {
        const std::string entryID = links->GetEntryIDInFolder(item->ListOrTxnId(), *folder);
        if (entryID.empty()) continue;
        links->DeleteEntries(veltrane::ByEntryID, entryID);
        if (!GetContactItem(entryID))
          SpitLog("CheckForDeletedItemsInFW - Unable to locate deleted FW contact in OL.", 0);
      }
    }
  } catch (const std::exception&) {
    SpitLog("CheckForDeletedItemsInFW - ERROR: " + veltrane::DescribeFailure(std::current_exception()), 0);
  }
}

void clsMerrowin::UpdateTimeStamp(bool release) { AddinLock().UpdateTimeStamp(release); }


const automation::MemberTable* clsMerrowin::Members() const noexcept {
  using namespace automation;
  using C = clsMerrowin;
  // clang-format off
  static const MemberTable table("clsMerrowin", {
      Method<&C::ShutDown>("ShutDown"),
      Method<&C::LetItRide>("LetItRide"),
      Method<&C::DoSync>("DoSync"),
  });
  // clang-format on
  return &table;
}

}  // namespace pellamor::kantrell
