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

#include "fwMerrowin/AddinTypes.h"
#include "platform/automation/Export.h"
#include "platform/automation/Object.h"

namespace pellamor::forms {
class RunningFlag;
}

namespace pellamor::kantrell {

class PELLAMOR_API clsMerrowin : public automation::Object {
public:
  clsMerrowin() = default;
  const automation::MemberTable* Members() const noexcept override;

  void LetItRide(ktGoalType DesiredAction);

  // Entity type of the first record reported in this run; 0 while none.
  int32_t FirstEntityType = 0;
  // The wizard's tally counts.
  std::array<int32_t, 4> LinkCounters{};

  // Whether a run of this controller holds the running flag.
  bool Running() const noexcept { return running_; }

  // Drops the links of customers and vendors deleted in the company file.
  void CheckForDeletedItemsInFW();

protected:
  // Steps of a run that other parts of the add-in carry out: the links the
  // set-up run found, the synchronised folders shown, and folders deleted in
  // the mail client.
  virtual void CommitInitialLinks();
  virtual void GoToContactView(bool ShowVendors);
  virtual void ScanDeletedBin();

private:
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
};

}  // namespace pellamor::kantrell
