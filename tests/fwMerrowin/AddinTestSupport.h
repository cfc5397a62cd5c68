// The add-in's world for tests: the engine's world (a data folder with the
// link database, a mail client over a vdir, the simulated product with a
// company file open, a clock that stands still), a scripted display that
// stands for the user, and windows that show a form of their name on it and
// write down what the controller asked of them.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "fwMerrowin/AddinState.h"
#include "fwMerrowin/AddinWindows.h"
#include "fwMerrowin/clsMerrowin.h"
#include "fwSyncDataShare/fwSyncDataShare.h"
#include "platform/forms/Desktop.h"
#include "platform/forms/Form.h"
#include "platform/forms/ScriptedDisplay.h"
#include "platform/mail/Application.h"
#include "tests/fwSyncOutlook/EngineProductTestSupport.h"

namespace pellamor::kantrell::test_support {

struct NoControls {
  forms::Form& form;
};

// A window that only has its name: the user's part is the test's script.
class NamedWindow : public forms::FormWith<NoControls> {
public:
  using FormWith::FormWith;
};

class ScriptedWindows : public AddinWindows {
public:
  explicit ScriptedWindows(forms::Desktop& desktop) : desktop_(desktop) {}

  void LoadStartup(clsMerrowin& caller) override {
    controller = &caller;
    ShowModally("frmStartup");
  }
  void LoadConfig() override { ShowModally("frmConfig"); }
  void ShowAbout(bool modal) override { calls.push_back(modal ? "frmAbout" : "frmAbout modeless"); }
  void LoadWizard(clsMerrowin& caller, bool firstRun) override {
    controller = &caller;
    ShowModally(firstRun ? "frmWizard(first run)" : "frmWizard");
  }
  void LoadConfigWizard(clsMerrowin& caller) override {
    controller = &caller;
    ShowModally("frmConfigWizard");
  }
  void LoadWaiting(clsMerrowin& caller) override {
    controller = &caller;
    ShowModally("frmWaiting");
  }
  void LoadFinish(bool cancelled) override { calls.push_back(cancelled ? "frmFinish(cancelled)" : "frmFinish"); }
  void ShowDirtyWarning() override { ShowModally("frmDirtyWarning"); }
  void LoadConnErrorMsg(int32_t index, const std::string& description) override {
    calls.push_back("frmConnectError(" + std::to_string(index) + description + ")");
  }
  void ShowConnecting() override { calls.push_back("frmFWConn shown"); }
  void CloseConnecting() override { calls.push_back("frmFWConn closed"); }

  void ChangeStatusLabel(ktActiveWindow window, const std::string& text) override {
    statusCaptions[window] = text;
  }
  void ShowTally(TallyLabel label, TallyPage page, const std::string& caption) override {
    tallies[{label, page}] = caption;
    if (whileTheEngineReports) whileTheEngineReports();
  }
  void NotifyWorkComplete(ktActiveWindow window, bool badError) override {
    calls.push_back(std::string(window == ktWizard ? "frmWizard" : "frmConfigWizard") + " work complete" +
                    (badError ? " (bad)" : ""));
  }
  void ShowProgress(int32_t entityType, int32_t record, int32_t total) override {
    progress.push_back(std::to_string(entityType) + ": " + std::to_string(record) + " of " + std::to_string(total));
    if (whileTheEngineReports) whileTheEngineReports();
  }
  void ChangeFileName(const std::string& companyFile) override { calls.push_back("frmWaiting file " + companyFile); }
  void ShowShuttingDown() override { calls.push_back("frmWaiting shutting down"); }
  void CloseWaiting(bool failed) override { calls.push_back(failed ? "frmWaiting blown up" : "frmWaiting unloaded"); }

  std::string Tally(TallyLabel label, TallyPage page) const {
    const auto shown = tallies.find({label, page});
    return shown == tallies.end() ? std::string() : shown->second;
  }

  std::vector<std::string> calls;
  // The controller of the last window opened, for the user's part in it.
  clsMerrowin* controller = nullptr;
  std::map<ktActiveWindow, std::string> statusCaptions;
  std::map<std::pair<TallyLabel, TallyPage>, std::string> tallies;
  std::vector<std::string> progress;
  // What else happens while the engine's events move a tally or the
  // progress: input that the run lets through.
  std::function<void()> whileTheEngineReports;

private:
  void ShowModally(const std::string& name) {
    calls.push_back(name);
    NamedWindow window(desktop_, name);
    window.Show(forms::ShowMode::Modal);
  }

  forms::Desktop& desktop_;
};

class AddinTest : public veltrane::test_support::EngineProductTest {
protected:
  void SetUp() override {
    EngineProductTest::SetUp();
    fenwold::RegisterRequestProcessor();
    addin.Desktop = &desktop;
    addin.Windows = &windows;
    addin.OLApp = mail.app;
    addin.CurrentProfile = [this] { return profile; };
    // The engine's fixture gives its settings to the engine's state; the
    // add-in keeps its own.
    addin.SyncSettings = automation::New<ombrise::fwSyncDataShare>();
  }
  void TearDown() override {
    addin.Reset();
    EngineProductTest::TearDown();
  }

  // The user's part in the window of that name, the next time it is shown:
  // what the user sets, then the window closes.
  void WhenShown(std::string window, std::function<void()> choice = [] {}) {
    display.WhenShownModally(std::move(window), [choice = std::move(choice)](forms::Form& form) {
      choice();
      form.Unload();
    });
  }

  std::vector<std::string> MessageTitles() const {
    std::vector<std::string> titles;
    for (const forms::MessageBox& box : display.MessageBoxes()) titles.push_back(box.title);
    return titles;
  }

  forms::ScriptedDisplay display;
  forms::Desktop desktop{display};
  ScriptedWindows windows{desktop};
  AddinState& addin = ThreadAddinState();
  std::string profile = "Outlook";
};

}  // namespace pellamor::kantrell::test_support
