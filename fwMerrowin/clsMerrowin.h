// The add-in's controller: LetItRide is the one entry through which every
// synchronisation, set-up and settings session starts. It refuses to start
// while another run goes on (in this process or another), connects to the
// company file, takes the cross-user lock, checks the mail profile, opens the
// window that the goal and the company file call for, and at the end of every
// run it started lets go of the running flag, the lock and the session.
//
// The flag is shared by every controller and every outside client, so that
// their runs keep apart; a run that the controller starts from inside its own
// run (a synchronisation wanted after the settings wizard) passes it.
//
// LetItRide raises nothing: failures reach the user as message boxes and
// the debug log as lines.
#pragma once

#include <array>
#include <cstdint>
#include <exception>
#include <memory>
#include <vector>

#include "fwMerrowin/AddinTypes.h"
#include "fwSyncOutlook/EngineTypes.h"
#include "platform/automation/Date.h"
#include "platform/automation/Export.h"
#include "platform/automation/Object.h"

namespace pellamor::forms {
class RunningFlag;
}

namespace pellamor::mail {
class Application;
class ContactItem;
}  // namespace pellamor::mail

namespace pellamor::veltrane {
class fwSyncOutlook;
}

namespace pellamor::kantrell {

class AddinMenus;
class EngineHandlers;
class MailObjects;
enum class MenuCommand : int32_t;

// The add-in's version, as the debug log and the about box give it.
inline constexpr int32_t kAddinVersionMajor = 3;
inline constexpr int32_t kAddinVersionMinor = 0;
inline constexpr int32_t kAddinVersionRevision = 179;

class PELLAMOR_API clsMerrowin : public automation::Object {
public:
  clsMerrowin();
  ~clsMerrowin() override;
  const automation::MemberTable* Members() const noexcept override;

  // ---- Start and end. Inside the mail client the add-in's entry runs
  // InitHandler when it connects and DisconnectAddin when it goes; an outside
  // client calls ExternalInit once and ExternalSync for each run, which
  // return True when they refused because an outside run is active.
  void InitHandler(const automation::Ref<mail::Application>& application);
  void DisconnectAddin();
  bool ExternalInit();
  bool ExternalSync();
  // The menu and toolbar while they exist; nothing otherwise.
  AddinMenus* Menus() const noexcept { return menus_.get(); }

  // Asks a running engine to stop and lets go of everything the add-in
  // holds. Called inside a run (from an event that the run's message pump
  // let through) it cannot wait there for the run below it to end: the
  // release then happens when that run has returned.
  void ShutDown();
  // The apply run, on the engine of the last pass, as the progress window starts it.
  void DoSync();
  // The links the last apply run could not carry out.
  const std::vector<veltrane::LinkFailure>& FailedLinks() const noexcept { return failedLinks_; }

  // Virtual so that a window's tests can stand in for the whole run.
  virtual void LetItRide(ktGoalType DesiredAction);

  // Entity type of the first record reported in this run; 0 while none.
  int32_t FirstEntityType = 0;
  // The wizard's tally counts, by TallyCounter: what the engine's pass found.
  enum TallyCounter : int32_t { kMatchedCustomers, kMatchedVendors, kUnmatched, kIssuesFound };
  std::array<int32_t, 4> LinkCounters{};

  // Whether a run of this controller holds the running flag.
  bool Running() const noexcept { return running_; }

  // Drops the links of customers and vendors deleted in the company file.
  void CheckForDeletedItemsInFW();

  // The calls the synchronisation wizard makes while it is open.
  // One engine call, run to its end: the initial link pass when true, the
  // incremental passes otherwise. Its events reach the windows meanwhile.
  virtual void InvokeBackThreadWork(bool initialLinkPass);
  // Stamps the company file's cross-user lock again, or with release frees it.
  virtual void UpdateTimeStamp(bool release);
  // Counts one processed record in the run's tallies; pairs of entity and
  // action that have no tally are let pass.
  void TallyRecordAction(int32_t entityType, int32_t actionType);

protected:
  // Steps of a run that other parts of the add-in carry out: the links the
  // set-up run found, the synchronised folders shown, and folders deleted in
  // the mail client.
  virtual void CommitInitialLinks();
  virtual void GoToContactView(bool ShowVendors);
  virtual void ScanDeletedBin();

private:
  friend class EngineHandlers;

  // A new engine for a pass, its events connected to the handlers.
  veltrane::fwSyncOutlook& NewEngine();
  void ReleaseEngine();
  // The release of ShutDown, once no run is left below it.
  void FinishShutDownWhenIdle();
  void ReleaseAll();
  // Settings, the link database and, with no company file configured, no links.
  void PrepareDatabase();
  void BuildMenus();
  void RunCommand(MenuCommand command);
  // Takes the menus out and lets go of every object of the mail client.
  void DumpLocalObjects();

  bool TakeRunningFlag(forms::RunningFlag& flag);
  void PrepareRun(ktGoalType goal);
  void RunConnected(ktGoalType goal, bool& lockTaken);
  void RouteByGoal(ktGoalType goal);
  bool ProfileMatches();
  void ConfigureRun();
  void ApplyWizardRun(bool firstRun);
  void FinishRun();
  void EndRun(const std::exception_ptr& failure, forms::RunningFlag& flag, bool lockTaken);

  bool running_ = false;
  bool shutDownPending_ = false;
  // Declared before the engine, which is released first and so never raises
  // into handlers that are gone.
  std::unique_ptr<EngineHandlers> engineHandlers_;
  std::unique_ptr<MailObjects> mail_;
  std::unique_ptr<AddinMenus> menus_;
  automation::Ref<veltrane::fwSyncOutlook> outlookSync_;
  // What the last apply run leaves to CommitInitialLinks: the second after
  // which the next run looks for changes (zero: none known), and the edits
  // other programs made meanwhile.
  automation::Date syncedThrough_;
  std::vector<automation::Ref<mail::ContactItem>> editedMeanwhile_;
  std::vector<veltrane::LinkFailure> failedLinks_;
};

}  // namespace pellamor::kantrell
