// The small windows around a run: the connection-error table, and what each
// window leaves in the flags and the settings when it closes.
#include "fwMerrowin/wizard/SmallDialogs.h"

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
  const Case cases[] = {{1, "Fenwold is not open", true, 34, 45},
                        {2, "There is a fixed dialog window open in Fenwold", false, 35, 45},
                        {5, "The user denied access to this file", false, 36, 29},
                        {9, "Critical error occured while processing", false, 40, 29},
                        {3, "There was an error connecting to Fenwold", false, 39, 45},
                        {99, "There was an error connecting to Fenwold", false, 39, 45}};
  for (const Case& test : cases) {
    frmConnectError window(desktop.desktop, controller);
    std::vector<std::string> shown;
    int32_t top = 0;
    desktop.display.WhenShownModally("frmConnectError", [&](forms::Form&) {
      shown = ScriptedDisplay::Shows(window);
      top = window.UI().lblDescription.Top();
      ScriptedDisplay::Click(window, "cmdHelp");
      ScriptedDisplay::Click(window, "cmdOK");
    });
    window.LoadConnErrorMsg(test.index, "The engine & its reason");
    EXPECT_EQ(shown.at(1), std::string("lblStatus: ") + test.status) << test.index;
    EXPECT_EQ(std::ranges::count_if(shown, [](const std::string& line) { return line.starts_with("lblAction"); }),
              test.callToAction ? 1 : 0)
        << test.index;
    EXPECT_EQ(controller.helpIds.back(), test.helpId) << test.index;
    EXPECT_EQ(top, test.descriptionTop) << test.index;
    if (test.index == 9) {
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
  for (const Case& test : {Case{"cmdSynchronize", true}, Case{"cmdCancel", false}, Case{"close box", false}}) {
    session.flags.ContinueRun = true;  // left from an earlier step
    frmDirtyWarning warning(desktop.desktop, session.flags);
    desktop.display.WhenShownModally("frmDirtyWarning", [&](forms::Form& form) {
      if (std::string(test.how) == "close box")
        form.RequestClose();
      else
        ScriptedDisplay::Click(form, test.how);
    });
    warning.ShowWarning();
    EXPECT_EQ(session.flags.ContinueRun, test.proceed) << test.how;
  }
}

TEST_F(WizardTest, TheFinishWindowOpensTheLogOnlyForACompletedRun) {
  std::vector<std::string> opened;
  winsys::SetShellOpenHandler([&](std::string_view target) {
    opened.emplace_back(target);
    return 33;
  });
  for (const bool cancelled : {false, true}) {
    frmFinish finish(desktop.desktop, *session.settings);
    std::vector<std::string> shown;
    desktop.display.WhenShownModally("frmFinish", [&](forms::Form& form) {
      ScriptedDisplay::Click(form, "chkViewLog");
      shown = ScriptedDisplay::Shows(form);
      ScriptedDisplay::Click(form, "cmdOK");
    });
    finish.LoadFinish(cancelled);
    EXPECT_EQ(shown.front(), cancelled ? "lblHeader: Synchronization Cancelled" : "lblHeader: Synchronization Complete");
  }
  winsys::SetShellOpenHandler({});
  EXPECT_EQ(opened, std::vector<std::string>{session.settings->SyncLogPath()});
}

TEST_F(WizardTest, TheWelcomeWindowStoresTheStartupChoiceAndComesBackAfterAFailedConnection) {
  frmStartup startup(desktop.desktop, session);
  controller.engine = nullptr;
  session.flags.ConnectFailed = true;
  desktop.display.WhenShownModally("frmStartup", [&](forms::Form& form) {
    ScriptedDisplay::Click(form, "chkShowAtStartup");
    ScriptedDisplay::Click(form, "cmdGetStarted");
    EXPECT_TRUE(form.Visible()) << "shown again to try once more";
    form.Hide();
  });
  startup.LoadStartup(controller);
  EXPECT_EQ(controller.goals, std::vector<int32_t>{ktRunSync});
  EXPECT_TRUE(session.settings->DontShowStartup());
  EXPECT_TRUE(startup.Loaded()) << "it keeps its controller";

  desktop.display.WhenShownModally("frmStartup", [&](forms::Form& form) { ScriptedDisplay::Click(form, "cmdStartLater"); });
  startup.LoadStartup(controller);
  EXPECT_FALSE(startup.Loaded());
}

TEST_F(WizardTest, TheAboutBoxShowsTheVersion) {
  session.versionMajor = 1;
  session.versionMinor = 2;
  session.versionRevision = 34;
  frmAbout about(desktop.desktop, session);
  EXPECT_EQ(about.UI().lblVersion.Caption(), "Version: 1.2.34");
  EXPECT_EQ(about.Caption(), "About Fenwold Tandera ");
}

}  // namespace
}  // namespace pellamor::kantrell
