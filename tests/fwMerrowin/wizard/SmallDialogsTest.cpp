// The small windows around a run: the connection-error table, and what each
// window leaves in the flags and the settings when it closes.
#include "fwMerrowin/wizard/SmallDialogs.h"

#include <algorithm>

#include "platform/system/Shell.h"
#include "tests/fwMerrowin/wizard/WizardTestSupport.h"

namespace pellamor::kantrell {
namespace {

using forms::ScriptedDisplay;
using test_support::WizardTest;

TEST_F(WizardTest, EachConnectionFailureShowsItsTextsAndHelp) {
  struct Case {
    int16_t index;
    const char* status;
    bool callToAction;
    int32_t helpId;
    int32_t descriptionTop;
  };
  // Index 3 and the unknown 99 get the same general text and help topic, so an index without texts
  // of its own still shows something useful. The call to action belongs to index 1 alone among
  // these cases, and the description sits higher, at 29 instead of 45, for 5 and 9.
  const Case cases[] = {{1, "Fenwold is not open", true, 34, 45},
                        {2, "There is a fixed dialog window open in Fenwold", false, 35, 45},
                        {5, "The user denied access to this file", false, 36, 29},
                        {9, "Critical error occured while processing", false, 40, 29},
                        {3, "There was an error connecting to Fenwold", false, 39, 45},
                        {99, "There was an error connecting to Fenwold", false, 39, 45}};
  for (const Case& test : cases) {
    frmConnectError window(desktop.desktop);
    std::vector<std::string> shown;
    int32_t top = 0;
    // Registered before the window is loaded, because LoadConnErrorMsg shows it modally. The texts
    // and the position are copied out here, as the window is unloaded by the time of the checks.
    desktop.display.WhenShownModally("frmConnectError", [&](forms::Form&) {
      shown = ScriptedDisplay::Shows(window);
      top = window.UI().lblDescription.Top();
      ScriptedDisplay::Click(window, "cmdHelp");
      ScriptedDisplay::Click(window, "cmdOK");
    });
    window.LoadConnErrorMsg(test.index, "The engine & its reason");
    // The texts come in a fixed order, with the status second and the description third; a control
    // put before them would shift both positions.
    EXPECT_EQ(shown.at(1), std::string("lblStatus: ") + test.status) << test.index;
    EXPECT_EQ(std::ranges::count_if(shown, [](const std::string& line) { return line.starts_with("lblAction"); }),
              test.callToAction ? 1 : 0)
        << test.index;
    // The list of help topics grows over the cases, so the last entry is the one this case opened.
    EXPECT_EQ(help.helpIds.back(), test.helpId) << test.index;
    EXPECT_EQ(top, test.descriptionTop) << test.index;
    if (test.index == 9) {
      // The ampersand of the engine's reason is doubled, or the label would take it for an access
      // key.
      EXPECT_EQ(shown.at(2), "lblDescription: The engine && its reason");
    }
    EXPECT_FALSE(window.Loaded());
  }
}

TEST_F(WizardTest, TheUnsynchronisedChangesWarningGoesOnOnlyBySynchronize) {
  struct Case {
    const char* how;
    bool proceed;
  };
  // All three ways start with ContinueRun already true, so Cancel and the close box have to clear
  // it actively; leaving the flag alone would let the run go on.
  for (const Case& test : {Case{"cmdSynchronize", true}, Case{"cmdCancel", false}, Case{"close box", false}}) {
    state.ContinueRun = true;  // left from an earlier step
    frmDirtyWarning warning(desktop.desktop);
    desktop.display.WhenShownModally("frmDirtyWarning", [&](forms::Form& form) {
      if (std::string(test.how) == "close box")
        form.RequestClose();
      else
        ScriptedDisplay::Click(form, test.how);
    });
    warning.ShowWarning();
    EXPECT_EQ(state.ContinueRun, test.proceed) << test.how;
  }
}

TEST_F(WizardTest, TheFinishWindowOpensTheLogOnlyForACompletedRun) {
  std::vector<std::string> opened;
  // Takes the place of the real shell, so nothing is opened and the targets are collected. It
  // holds a reference to a local list and must be removed before the test ends.
  winsys::SetShellOpenHandler([&](std::string_view target) {
    opened.emplace_back(target);
    return 33;
  });
  for (const bool cancelled : {false, true}) {
    frmFinish finish(desktop.desktop, *state.SyncSettings);
    std::vector<std::string> shown;
    desktop.display.WhenShownModally("frmFinish", [&](forms::Form& form) {
      // Both passes ask for the log, and the list afterwards holds a single path: the cancelled
      // run ignores the request.
      ScriptedDisplay::Click(form, "chkViewLog");
      shown = ScriptedDisplay::Shows(form);
      ScriptedDisplay::Click(form, "cmdOK");
    });
    finish.LoadFinish(cancelled);
    EXPECT_EQ(shown.front(), cancelled ? "lblHeader: Synchronization Cancelled" : "lblHeader: Synchronization Complete");
  }
  winsys::SetShellOpenHandler({});
  EXPECT_EQ(opened, std::vector<std::string>{state.SyncSettings->SyncLogPath()});
}

// A completed run names what it carried to each side, as its tallies count
// it; a cancelled one carried nothing and says so.
TEST_F(WizardTest, TheFinishWindowNamesWhatTheRunCarried) {
  // Customers and vendors are added together for each side. Outlook gets 1 + 2 = 3 added, 1
  // modified and 3 deleted; Fenwold gets 1 modified and 0 added. The singular "record" goes with
  // the 1.
  state.RunTallies[kFenwoldModCustomers] = 1;
  state.RunTallies[kOutlookAddCustomers] = 1;
  state.RunTallies[kOutlookAddVendors] = 2;
  state.RunTallies[kOutlookModVendors] = 1;
  state.RunTallies[kOutlookDeletions] = 3;
  for (const bool cancelled : {false, true}) {
    frmFinish finish(desktop.desktop, *state.SyncSettings);
    std::vector<std::string> shown;
    desktop.display.WhenShownModally("frmFinish", [&](forms::Form& form) {
      shown = ScriptedDisplay::Shows(form);
      ScriptedDisplay::Click(form, "cmdOK");
    });
    finish.LoadFinish(cancelled);
    // The same tallies stand during both passes, so a missing line in the cancelled one is due to
    // the cancellation and not to empty counts.
    const bool named = std::ranges::find(shown,
                                         "lblCarried: In Fenwold: 1 record modified, 0 added. In Outlook: 1 "
                                         "record modified, 3 added, 3 deleted.") != shown.end();
    EXPECT_EQ(named, !cancelled) << ::testing::PrintToString(shown);
  }
}

TEST_F(WizardTest, TheWelcomeWindowStoresTheStartupChoiceAndComesBackAfterAFailedConnection) {
  frmStartup startup(desktop.desktop);
  // Without an engine and with the failure flag set, the attempt started by cmdGetStarted cannot
  // succeed, which is what brings the window back.
  controller.engine = nullptr;
  state.ConnectFailed = true;
  desktop.display.WhenShownModally("frmStartup", [&](forms::Form& form) {
    ScriptedDisplay::Click(form, "chkShowAtStartup");
    ScriptedDisplay::Click(form, "cmdGetStarted");
    EXPECT_TRUE(form.Visible()) << "shown again to try once more";
    // Hiding ends the modal showing without unloading the form, so it is still loaded afterwards
    // and LoadStartup can be called on it again.
    form.Hide();
  });
  startup.LoadStartup(controller);
  EXPECT_EQ(controller.goals, std::vector<int32_t>{ktRunSync});
  // The setting is the reverse of the box: the click on chkShowAtStartup ends with DontShowStartup
  // true.
  EXPECT_TRUE(state.SyncSettings->DontShowStartup());
  EXPECT_TRUE(startup.Loaded()) << "it keeps its controller";

  // The second showing ends by cmdStartLater, which does unload the window.
  desktop.display.WhenShownModally("frmStartup", [&](forms::Form& form) { ScriptedDisplay::Click(form, "cmdStartLater"); });
  startup.LoadStartup(controller);
  EXPECT_FALSE(startup.Loaded());
}

TEST_F(WizardTest, TheAboutBoxShowsTheVersion) {
  // The texts are ready once the window is constructed; it is not shown here. The three version
  // parts are joined by dots without padding, so 1, 2 and 34 give "1.2.34".
  frmAbout about(desktop.desktop, {.major = 1, .minor = 2, .revision = 34});
  EXPECT_EQ(about.UI().lblVersion.Caption(), "Version: 1.2.34");
  EXPECT_EQ(about.Caption(), "About Fenwold Tandera ");
}

}  // namespace
}  // namespace pellamor::kantrell
