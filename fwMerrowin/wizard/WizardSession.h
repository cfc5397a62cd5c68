// What the add-in's windows share with its run control: the flags a window
// hands back when it closes, the settings, the run's links and issues, and
// the few calls of the controller that a window makes. The run control owns
// all of it; a window holds a reference for as long as it is open.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "fwSyncDataShare/fwSyncDataShare.h"
#include "fwSyncOutlook/EngineTypes.h"
#include "fwSyncOutlook/EnumTypes.h"
#include "fwSyncOutlook/dbManager.h"
#include "pellamor/session/FWConnection.h"
#include "platform/automation/Object.h"
#include "platform/mail/Application.h"

namespace pellamor::kantrell {

// Which window receives the engine's progress and completion.
enum ktActiveWindow : int32_t { ktWizard = 43, ktConfig = 44, ktMain = 45, ktNone = 46 };

// The run's flags, each with the one name the add-in's controller gives it.
struct RunFlags {
  ktActiveWindow ActiveWindow = ktNone;
  bool ContinueRun = false;           // go on with the next step of the run
  bool WizardCancelled = false;       // the set-up wizard was cancelled
  bool CancelRequested = false;       // handed to the engine as its Cancel
  bool WorkInProgress = false;        // an engine call runs
  bool EngineConnectFailed = false;   // the engine could not connect
  bool PermissionsHidden = false;     // no permissions warning for the rest of the session
  bool ConnectFailed = false;         // the run control's own connection failed
  bool Outlook2000Mode = false;       // folders have no FolderPath
};

// One contact or record that a run proposes to link, add or change.
struct RunLink {
  std::string Name;
  std::string ListID;
  std::string EntryID;
  std::string CompanyName;
  std::string LastName;
  std::string FirstName;
  std::string FileAs;
  std::string Email;
  veltrane::fwEntType EntType = veltrane::fwCust;
  veltrane::fwIDReturnType ReturnType = veltrane::LinkSuccess;
  int32_t StatusAction = 0;  // a fwActionType, or 0
  veltrane::fwSyncActionType UserAction = veltrane::NoAction;
};

// The run's link list as the windows walk it, in the order of adding.
class RunLinks {
public:
  virtual ~RunLinks() = default;
  virtual void Clear() = 0;
  virtual bool TypeExists(veltrane::fwIDReturnType returnType) const = 0;
  virtual int32_t GetCount(veltrane::fwSyncActionType userAction) const = 0;
  virtual void ForEach(const std::function<void(RunLink&)>& visit) = 0;
  // The first link whose ListID is listId; null when none.
  virtual RunLink* GetByListID(const std::string& listId) = 0;
  // Removes the first link of listId that has no contact (its EntryID empty).
  virtual void RemoveNewGhost(const std::string& listId) = 0;
};

// The run's issues, as far as the wizard's page flow counts them.
class RunIssues {
public:
  virtual ~RunIssues() = default;
  virtual int32_t Count() const = 0;
  virtual int32_t GetUnaddressedCount() const = 0;
};

// The controller's calls that the windows make.
class WindowController {
public:
  virtual ~WindowController() = default;
  // One engine call, run to its end: the initial link pass when true, the
  // incremental passes otherwise. Its events reach the windows meanwhile.
  virtual void InvokeBackThreadWork(bool initialLinkPass) = 0;
  // Stamps the company file's cross-user lock (true: releases it).
  virtual void UpdateTimeStamp(bool release) = 0;
  virtual void ShowHelpTopic(int32_t helpId) = 0;
  virtual std::string GetCurrentProfile() = 0;
  // The synchronisation run that the welcome window starts (LetItRide).
  virtual void LetItRide(int32_t goal) = 0;
};

// The goals of a run.
enum ktGoalType : int32_t { ktRunConfig = 47, ktRunSync = 48, ktRunWizard = 49 };

// The shared state of one Outlook session.
struct AddInSession {
  RunFlags flags;
  automation::Ref<ombrise::fwSyncDataShare> settings;
  RunLinks* links = nullptr;
  RunIssues* issues = nullptr;
  WindowController* controller = nullptr;
  // The add-in's connection to the company file: its path and company name.
  std::string companyPath;
  std::string companyName;
  automation::Ref<mail::Application> outlook;
  // The add-in's session with the accounting product: its connection, and
  // the request processor and ticket the connection joins again.
  automation::Ref<FWConnection> connection;
  automation::Ref<automation::Object> reqPro;
  std::string ticket;
  // The link database, made on first use (LinkDB).
  automation::Ref<veltrane::dbManager> linkDb;
  // The add-in's version, major.minor.revision.
  int32_t versionMajor = 0, versionMinor = 0, versionRevision = 0;

  veltrane::dbManager& LinkDb() {
    if (!linkDb) linkDb = automation::New<veltrane::dbManager>();
    return *linkDb;
  }
};

}  // namespace pellamor::kantrell
