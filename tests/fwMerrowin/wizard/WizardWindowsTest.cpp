// The add-in's windows over the wizard's forms: each call opens its form,
// and the engine's events reach the synchronisation wizard while it is open.
#include "fwMerrowin/wizard/WizardWindows.h"

#include <gtest/gtest.h>

#include "fwMerrowin/AddinState.h"
#include "fwMerrowin/wizard/frmWizard.h"
#include "platform/automation/ComError.h"
#include "tests/fwMerrowin/wizard/WizardTestSupport.h"
#include "tests/fwSyncOutlook/EngineProductTestSupport.h"

namespace pellamor::kantrell {
namespace {

using forms::ScriptedDisplay;

// Drives the add-in's window calls against a scripted display and checks that they open the right
// forms and pass the engine's events on. The fixture fills the thread's add-in state with a
// connection, settings, a mail application and an active company before a window is opened. A
// script for a modal form must be registered before the call that shows it, because that call
// returns after the form has closed. Events meant for an open wizard are therefore sent from
// inside its script.
class WizardWindowsTest : public veltrane::test_support::EngineProductTest {
protected:
  void SetUp() override {
    EngineProductTest::SetUp();
    ConnectLibrary();
    addin.FwConn = connection;
    addin.SyncSettings = automation::New<ombrise::fwSyncDataShare>();
    addin.OLApp = automation::New<mail::Application>(mail::NewMemoryStore(), [](const std::string&) {});
    addin.CurrentProfile = [] { return std::string("Outlook"); };
    addin.SyncSettings->SetActiveDB(addin.SyncSettings->Databases()->Add(companyPath.string(), "Harbour Lights"));
  }
  // The add-in state belongs to the thread and outlives the fixture. It is emptied first, so that
  // it no longer holds the connection when the base class takes its side down, and the next test
  // starts afresh.
  void TearDown() override {
    addin.Reset();
    EngineProductTest::TearDown();
  }

  forms::test_support::ScriptedDesktop desktop;
  test_support::RecordingReview review;
  forms::AddInFolder folder{DefaultDataFolder() / "addin"};
  // Built from the three members above it, so it has to stay below them: members are initialised
  // in the order of their declaration.
  WizardWindows windows{desktop.desktop, review, folder};
  test_support::ScriptedController controller;
  AddinState& addin = ThreadAddinState();
};

// The second argument of ShowTally picks the column: kFirstRunTally fills the label ending in 0,
// kLaterRunTally the one ending in 1. The status sent for ktConfig must not reach this wizard, so
// its label keeps the text sent for ktWizard.
TEST_F(WizardWindowsTest, TheEnginesEventsReachTheWizardWhileItIsOpen) {
  std::vector<std::string> shown;
  desktop.display.WhenShownModally("frmWizard", [&](forms::Form& form) {
    auto& wizard = dynamic_cast<frmWizard&>(form);
    windows.ShowTally(kTallyCustomer, kFirstRunTally, "2 Customer(s) have been matched");
    windows.ShowTally(kTallyTotal, kLaterRunTally, "1 Issue(s) found.");
    windows.ChangeStatusLabel(ktWizard, "Analyzing Folders...");
    windows.ChangeStatusLabel(ktConfig, "Importing contacts...");
    // The captions are copied out because the form is unloaded before the checks run.
    shown = {wizard.UI().lblTallyCustomer0.Caption(), wizard.UI().lblTallyTotal1.Caption(),
             wizard.UI().lblStatus.Caption()};
    form.Unload();
  });

  windows.LoadWizard(controller, false);

  // Stops the test if the script never ran, since the lines below index into the list.
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0], "2 Customer(s) have been matched");
  EXPECT_EQ(shown[1], "1 Issue(s) found.");
  EXPECT_EQ(shown[2], "Analyzing Folders...");
  // Closed, the wizard is out of reach: what the engine still reports passes.
  windows.ShowTally(kTallyCustomer, kFirstRunTally, "3 Customer(s) have been matched");
  windows.NotifyWorkComplete(ktWizard, false);
  EXPECT_TRUE(desktop.display.Problems().empty());
}

// The first three calls show modal forms, so each has a script that closes it. The connecting
// window is modeless: ShowConnecting returns with the form still loaded, and it stays until
// CloseConnecting.
TEST_F(WizardWindowsTest, EachCallOpensItsForm) {
  desktop.display.WhenShownModally("frmConnectError", [](forms::Form& form) { form.Unload(); });
  desktop.display.WhenShownModally("frmFinish", [](forms::Form& form) { form.Unload(); });
  desktop.display.WhenShownModally("frmDirtyWarning", [](forms::Form& form) {
    ScriptedDisplay::Click(form, "cmdSynchronize");
  });

  windows.LoadConnErrorMsg(kProductNotRunning, "");
  windows.LoadFinish(false);
  windows.ShowDirtyWarning();
  EXPECT_TRUE(addin.ContinueRun);

  windows.ShowConnecting();
  ASSERT_EQ(desktop.desktop.LoadedForms().size(), 1u);
  EXPECT_EQ(desktop.desktop.LoadedForms()[0]->Name(), "frmFWConn");
  windows.CloseConnecting();
  EXPECT_TRUE(desktop.desktop.LoadedForms().empty());
  EXPECT_TRUE(desktop.display.Problems().empty());
}

// Both scripts end their form with a click on one of its own buttons. The names are collected in
// order, and the empty list of loaded forms shows that neither window was left behind.
TEST_F(WizardWindowsTest, TheSettingsWindowAndTheSettingsWizardOpen) {
  std::vector<std::string> opened;
  desktop.display.WhenShownModally("frmConfig", [&](forms::Form& form) {
    opened.push_back(form.Name());
    ScriptedDisplay::Click(form, "cmdCancel");
  });
  desktop.display.WhenShownModally("frmConfigWizard", [&](forms::Form& form) {
    opened.push_back(form.Name());
    ScriptedDisplay::Click(form, "Command1", 0);
  });
  windows.LoadConfig();
  windows.LoadConfigWizard(controller);
  EXPECT_EQ(opened, (std::vector<std::string>{"frmConfig", "frmConfigWizard"}));
  EXPECT_TRUE(desktop.desktop.LoadedForms().empty());
  // With no progress window open, what the engine reports for it passes.
  windows.ShowProgress(veltrane::fwCust, 1, 2);
  windows.ChangeFileName("Harbour Lights");
  windows.ShowShuttingDown();
  windows.CloseWaiting(true);
  EXPECT_TRUE(desktop.display.Problems().empty());
}

}  // namespace
}  // namespace pellamor::kantrell
