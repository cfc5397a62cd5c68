// How a run goes by its goal, the connection, the lock in the company file,
// the mail profile and the user's choices in the windows.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fwMerrowin/AddinConnection.h"
#include "fwMerrowin/clsIssues.h"
#include "fwMerrowin/clsMerrowin.h"
#include "fwSyncDataShare/fwDatabase.h"
#include "fwSyncDataShare/fwDatabases.h"
#include "fwSyncOutlook/CrossUserLock.h"
#include "fwSyncOutlook/fwSyncOutlook.h"
#include "pellamor/extensions/CustomFieldValues.h"
#include "platform/forms/RunningFlag.h"
#include "tests/fwMerrowin/AddinTestSupport.h"

namespace pellamor::kantrell {
namespace {

using automation::Ref;

// A controller whose steps that other parts of the add-in carry out are
// written down in the order they come, among the windows.
class RecordingController : public clsMerrowin {
public:
  // The steps go into the caller's vector by reference. The tests pass windows.calls, the list the
  // shown windows are checked from, so a single comparison covers windows and steps in one order;
  // the vector must outlive the controller.
  explicit RecordingController(std::vector<std::string>& steps) : steps_(steps) {}

protected:
  // These overrides replace the base steps without calling them, so a run here commits no links
  // and scans no folder. GoToContactView's argument is dropped, and the expected steps cannot tell
  // which value was passed.
  void CommitInitialLinks() override { steps_.push_back("CommitInitialLinks"); }
  void GoToContactView(bool) override { steps_.push_back("GoToContactView"); }
  void ScanDeletedBin() override { steps_.push_back("ScanDeletedBin"); }

private:
  std::vector<std::string>& steps_;
};

// LetItRideTest has a method of the same name. In front of :: the compiler looks up only types and
// namespaces, so Lock::Free still means this enum inside the fixture, while Lock() calls the
// method.
enum class Lock { Free, AnotherUserRecently, AnotherUserLongAgo };
// None still saves a manifest, with a profile but no company file in it; Known adds the file;
// KnownWithEditsWaiting adds a contact and its link row as well.
enum class Settings { None, Known, KnownWithEditsWaiting };

// kRuns fills this by position, so a field added or moved in the middle shifts the meaning of the
// rows. userCancels stands last with a default, which lets rows leave it out.
struct RunCase {
  const char* name;
  ktGoalType goal;
  Settings settings;
  const char* activeProfile;
  Lock lock;
  bool connects;
  // What the user chooses in the first window that asks: go on, or not.
  bool userGoesOn;
  std::vector<std::string> steps;
  std::vector<std::string> messageTitles;
  bool connectFailed;
  // The lock afterwards: released, the other user's stamp, or never written.
  const char* lockAfter;
  // The user leaves the synchronisation wizard through Cancel.
  bool userCancels = false;
};

constexpr const char* kReleased = "released";
constexpr const char* kOthers = "the other user's";
constexpr const char* kNeverWritten = "never written";

// A run that gets past its checks ends with ScanDeletedBin. Where the settings wizard or the
// warning leads to a synchronisation, that inner run ends with its own, so the step appears twice:
// frmConfigWizard, then frmWizard to ScanDeletedBin for the inner run, then GoToContactView and
// ScanDeletedBin for the outer one. A refused profile still releases the lock; a recent stamp of
// another user or a failed connection leaves it as it was.
const std::vector<RunCase> kRuns = {
    {"SyncWizardAcceptedAppliesAndCommits", ktRunSync, Settings::Known, "", Lock::Free, true, true,
     {"frmWizard", "frmWaiting", "CommitInitialLinks", "ScanDeletedBin"}, {}, false, kReleased},
    {"SyncWizardLeftOpensNoProgressWindow", ktRunSync, Settings::Known, "", Lock::Free, true, false,
     {"frmWizard", "ScanDeletedBin"}, {}, false, kReleased},
    {"SyncWizardCancelledShowsTheCancelledFinish", ktRunSync, Settings::Known, "", Lock::Free, true, false,
     {"frmWizard", "frmFinish(cancelled)", "ScanDeletedBin"}, {}, false, kReleased, true},
    {"SetUpCancelledShowsTheCancelledFinish", ktRunSync, Settings::None, "", Lock::Free, true, false,
     {"frmWizard(first run)", "frmFinish(cancelled)", "ScanDeletedBin"}, {}, false, kReleased, true},
    {"NewFileGoesToSetUpWhateverTheGoal", ktRunConfig, Settings::None, "", Lock::Free, true, true,
     {"frmWizard(first run)", "frmWaiting", "CommitInitialLinks", "ScanDeletedBin"}, {}, false, kReleased},
    {"NewFileSetUpForTheSetUpGoal", ktRunWizard, Settings::None, "", Lock::Free, true, false,
     {"frmWizard(first run)", "ScanDeletedBin"}, {}, false, kReleased},
    {"SetUpGoalForAKnownFileOpensNoWindow", ktRunWizard, Settings::Known, "", Lock::Free, true, true,
     {"ScanDeletedBin"}, {}, false, kReleased},
    {"SettingsWizardWithASyncWantedRunsItInside", ktRunConfig, Settings::Known, "", Lock::Free, true, true,
     {"frmConfigWizard", "frmWizard", "frmWaiting", "CommitInitialLinks", "ScanDeletedBin", "GoToContactView",
      "ScanDeletedBin"},
     {}, false, kReleased},
    {"SettingsWizardWithoutASync", ktRunConfig, Settings::Known, "", Lock::Free, true, false,
     {"frmConfigWizard", "GoToContactView", "ScanDeletedBin"}, {}, false, kReleased},
    {"EditsWaitingWarnInsteadOfTheSettingsWizard", ktRunConfig, Settings::KnownWithEditsWaiting, "", Lock::Free, true,
     false, {"frmDirtyWarning", "ScanDeletedBin"}, {}, false, kReleased},
    {"EditsWaitingSynchronisedWhenTheUserWants", ktRunConfig, Settings::KnownWithEditsWaiting, "", Lock::Free, true,
     true, {"frmDirtyWarning", "frmWizard", "frmWaiting", "CommitInitialLinks", "ScanDeletedBin", "ScanDeletedBin"},
     {}, false, kReleased},
    {"SameProfileGoesOn", ktRunSync, Settings::Known, "Outlook", Lock::Free, true, false,
     {"frmWizard", "ScanDeletedBin"}, {}, false, kReleased},
    {"OtherProfileIsRefused", ktRunSync, Settings::Known, "Work", Lock::Free, true, true, {},
     {"Unrecognized Profile"}, false, kReleased},
    {"ProfileCheckedBeforeTheNewFile", ktRunSync, Settings::None, "Work", Lock::Free, true, true, {},
     {"Unrecognized Profile"}, false, kReleased},
    {"AnotherUsersRecentLockRefusesAndStays", ktRunSync, Settings::Known, "", Lock::AnotherUserRecently, true, true,
     {}, {"Synchronization in progress"}, false, kOthers},
    {"AnotherUsersOldLockIsTakenOver", ktRunSync, Settings::Known, "", Lock::AnotherUserLongAgo, true, false,
     {"frmWizard", "ScanDeletedBin"}, {}, false, kReleased},
    {"NoConnectionShowsTheDialogAndFreesNothing", ktRunSync, Settings::Known, "", Lock::Free, false, true,
     {"frmConnectError(1)"}, {}, true, kNeverWritten},
    {"NoConnectionLeavesAnotherUsersLock", ktRunConfig, Settings::Known, "", Lock::AnotherUserRecently, false, true,
     {"frmConnectError(1)"}, {}, true, kOthers},
};

class LetItRideTest : public test_support::AddinTest, public ::testing::WithParamInterface<RunCase> {
protected:
  // Settings for the open company file, with the contacts folder as its
  // customers' folder; with edits waiting, a contact there edited since.
  void WriteSettings(Settings kind, const std::string& activeProfile) {
    ombrise::fwSyncDataShare& settings = *addin.SyncSettings;
    settings.SetActiveProfile(activeProfile);
    if (kind != Settings::None) {
      const Ref<ombrise::fwDatabase> file = settings.Databases()->Add(companyPath.string());
      file->SetIncludeCustomers(true);
      file->SetCustFolderID(mail.Contacts()->EntryID());
    }
    settings.SaveManifest();
    if (kind == Settings::KnownWithEditsWaiting) {
      const auto contact = mail.SaveContact(mail.Contacts(), "Ann", "Lee");
      Seed({veltrane::test_support::Link(contact->EntryID(), "80000001-1", mail.Contacts()->EntryID(),
                                         veltrane::fwCust, true)});
    }
  }

  // Another user's stamp, minutesAgo minutes old.
  void StampAsAnotherUser(int minutesAgo) {
    connection->RegisterDataExtensionsGUID(veltrane::kContactSyncFieldsOwner);
    ConnectLibrary();
    Lock().UpdateTimeStamp(false);
    // Read back at once, so that LockAfterRun can recognise this exact value and tell an untouched
    // stamp from a newer one.
    stampOfOther = LockValue();
    // The run must come in another session than the one that stamped, and the clock moves only
    // after the stamp, which makes the stamp minutesAgo old. At 9 minutes the run is refused, at
    // 11 it takes the lock over, so the limit lies between the two.
    BeginNewSession();
    AdvanceMinutes(minutesAgo);
  }

  // The lock's value as a new session reads it; empty when never written.
  std::string LockValue() {
    // A null value means that the extension is absent, which is given as an empty string; a
    // released lock reads as kReleasedLockValue instead, so the two stay apart.
    const Ref<DataExtension> value = Lock().CheckDataExtFields();
    return value ? value->Value().ToString() : std::string();
  }
  std::string LockAfterRun() {
    BeginNewSession();
    connection = automation::New<FWConnection>();
    connection->RegisterDataExtensionsGUID(veltrane::kContactSyncFieldsOwner);
    ConnectLibrary();
    const std::string value = LockValue();
    if (value == veltrane::kReleasedLockValue) return kReleased;
    // The empty check matters where no other user stamped: an unwritten lock reads as empty,
    // equals the empty stampOfOther and would be reported as the other user's instead of never
    // written.
    if (!stampOfOther.empty() && value == stampOfOther) return kOthers;
    if (value.empty()) return kNeverWritten;
    // None of the expected labels begins this way, so a stamp left behind by the run fails the
    // case and shows its value.
    return "stamped " + value;
  }

  veltrane::CrossUserLock Lock() {
    // A new lock object for each call is enough because the stamp lives in the company file. A
    // library must be connected first. The empty callback drops what the lock reports.
    return veltrane::CrossUserLock([](std::string_view, int32_t) {});
  }

  std::string DebugLog() const {
    std::ifstream in(TanderaFolder() / "ktDebug.txt");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  std::string stampOfOther;
};

TEST_P(LetItRideTest, GoesAsTheGoalTheFileTheLockAndTheUserSay) {
  const RunCase& run = GetParam();
  WriteSettings(run.settings, run.activeProfile);
  if (run.lock == Lock::AnotherUserRecently) StampAsAnotherUser(9);
  if (run.lock == Lock::AnotherUserLongAgo) StampAsAnotherUser(11);
  // Refused only now, because StampAsAnotherUser needs a working connection of its own.
  if (!run.connects) faults->RefuseConnections("not running");
  // The same answer is prepared for whichever window opens first, since the goal and the settings
  // decide that. It sets the flags that steer the run once the window closes: ContinueRun true
  // leads on to frmWaiting or to the inner run.
  for (const char* window : {"frmWizard", "frmWizard(first run)", "frmConfigWizard", "frmDirtyWarning"})
    WhenShown(window, [this, &run] {
      addin.ContinueRun = run.userGoesOn;
      addin.WizardCancelled = run.userCancels;
    });
  // The run inside the settings wizard's: the user leaves its wizard.
  WhenShown("frmWizard", [this] { addin.ContinueRun = false; });
  WhenShown("frmWaiting");

  RecordingController controller(windows.calls);
  controller.LetItRide(run.goal);

  EXPECT_EQ(windows.calls, run.steps) << DebugLog();
  EXPECT_EQ(MessageTitles(), run.messageTitles);
  EXPECT_EQ(addin.ConnectFailed, run.connectFailed);
  // The run's end: the flag free, the session ended.
  EXPECT_FALSE(forms::RunningFlag(TanderaFolder() / "Running.lock").IsRunning());
  EXPECT_FALSE(controller.Running());
  EXPECT_FALSE(addin.FwConn);
  EXPECT_FALSE(addin.ReqProcessor);
  // LockAfterRun connects again, so a refusal still in force would fail the check in the cases
  // without a connection.
  faults->Clear();
  EXPECT_EQ(LockAfterRun(), run.lockAfter);
}

// The row's name becomes part of the test's name, so names must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Runs, LetItRideTest, ::testing::ValuesIn(kRuns),
                         [](const ::testing::TestParamInfo<RunCase>& info) { return info.param.name; });

class LetItRideRefusalTest : public test_support::AddinTest {};

TEST_F(LetItRideRefusalTest, ASecondRunWhileOneIsActiveIsRefusedAndTouchesNothing) {
  forms::RunningFlag otherProcess(TanderaFolder() / "Running.lock");
  // Held to the end of the test, so both controllers below find a run active.
  ASSERT_TRUE(otherProcess.SetRunning(true));
  // A run that went past the flag could reset ConnectFailed or clear the issues, so both are set
  // beforehand to show that nothing was touched.
  addin.ConnectFailed = true;
  Issues().Add(automation::New<clsErrorObj>(), ktError, "kept");

  for (const bool hostedByTheMailClient : {false, true}) {
    // The box names the opposite host: with IsAddin false it speaks of a run from Outlook, with
    // true of one from the other program.
    addin.IsAddin = hostedByTheMailClient;
    RecordingController controller(windows.calls);
    controller.LetItRide(ktRunSync);
  }

  EXPECT_TRUE(windows.calls.empty());
  ASSERT_EQ(display.MessageBoxes().size(), 2u);
  EXPECT_EQ(display.MessageBoxes()[0],
            (forms::MessageBox{"A synchronization from Outlook is currently in process.",
                               forms::vbOKOnly | forms::vbExclamation, "Fenwold Tandera"}));
  EXPECT_EQ(display.MessageBoxes()[1].text, "A synchronization from Fenwold is currently in process.");
  EXPECT_TRUE(addin.ConnectFailed);
  EXPECT_EQ(Issues().Count(), 1);
  EXPECT_TRUE(otherProcess.IsRunning());
}

TEST_F(LetItRideRefusalTest, AnErrorInsideTheRunIsLoggedAndTheRunStillEnds) {
  ombrise::fwSyncDataShare& settings = *addin.SyncSettings;
  settings.Databases()->Add(companyPath.string());
  settings.SaveManifest();

  // The host has given no windows: the wizard cannot open.
  addin.Windows = nullptr;
  clsMerrowin controller;
  controller.LetItRide(ktRunSync);

  std::ifstream in(TanderaFolder() / "ktDebug.txt");
  const std::string log(std::istreambuf_iterator<char>(in), {});
  // The error is caught inside LetItRide and logged, so nothing is thrown here; the lock written
  // before it must still be released, or other users would have to wait for the stamp to grow old.
  EXPECT_NE(log.find("LetItRide - ERROR: Object variable or With block variable not set"), std::string::npos) << log;
  EXPECT_NE(log.find("UpdateTimeStamp - Lock RELEASED"), std::string::npos);
  EXPECT_FALSE(controller.Running());
  EXPECT_FALSE(addin.FwConn);
}

TEST_F(LetItRideRefusalTest, TheLockBusyBoxNamesTheFileAndTheSessionEndsWithoutAPause) {
  ombrise::fwSyncDataShare& settings = *addin.SyncSettings;
  settings.Databases()->Add(companyPath.string());
  settings.SaveManifest();
  connection->RegisterDataExtensionsGUID(veltrane::kContactSyncFieldsOwner);
  ConnectLibrary();
  veltrane::CrossUserLock([](std::string_view, int32_t) {}).UpdateTimeStamp(false);
  BeginNewSession();
  // The preparations may have slept already, so the run is measured by the difference. A refused
  // run must end without adding to it.
  const uint64_t sleptBefore = clock.SleptMilliseconds();

  RecordingController controller(windows.calls);
  controller.LetItRide(ktRunSync);

  ASSERT_EQ(display.MessageBoxes().size(), 1u);
  EXPECT_EQ(display.MessageBoxes()[0],
            (forms::MessageBox{"Another user is currently synchronizing with " + companyPath.string() +
                                   ".\r\rPlease wait a few minutes and then try again.",
                               forms::vbOKOnly | forms::vbExclamation, "Synchronization in progress"}));
  EXPECT_EQ(clock.SleptMilliseconds(), sleptBefore);
}

}  // namespace
}  // namespace pellamor::kantrell
