// The wizard's tests: a machine of their own (settings and link database in a
// temporary folder), a scripted display, the thread's run state with the
// run's links as the test fills them and a help viewer that writes down its
// topics, review pages that record what the frame asks of them, and a
// controller whose engine run is a script.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "fwMerrowin/AddinState.h"
#include "fwMerrowin/AddinEnvironment.h"
#include "fwMerrowin/AddinHelp.h"
#include "fwMerrowin/SyncFolders.h"
#include "fwMerrowin/IssueRecords.h"
#include "fwMerrowin/clsIssues.h"
#include "fwMerrowin/clsLinks.h"
#include "fwMerrowin/clsMerrowin.h"
#include "fwMerrowin/wizard/frmWizard.h"
#include "fwSyncDataShare/fwDatabase.h"
#include "fwSyncDataShare/fwSyncDataShare.h"
#include "platform/mail/Application.h"
#include "platform/forms/Host.h"
#include "platform/forms/ScriptedDisplay.h"
#include "platform/mail/ContactStore.h"
#include "tests/fwSyncOutlook/LinkDatabaseTestSupport.h"
#include "tests/platform/forms/FormsTestSupport.h"

namespace pellamor::kantrell::test_support {

// The help topics shown, by number.
struct RecordingHelp : forms::HelpViewer {
  std::vector<int32_t> helpIds;

  void ShowPage(std::string_view path) override {
    for (int32_t id = 1; !HelpTopicPage(id).empty(); ++id)
      if (path.ends_with(HelpTopicPage(id))) return helpIds.push_back(id);
    helpIds.push_back(0);
  }
};

// Writes each call of the frame into a trace; its issue page shows issueType.
struct RecordingReview : ReviewPages {
  std::vector<std::string> calls;
  int32_t issueType = 0;

  void BeginOpening() override { calls.push_back("BeginOpening"); }
  void DetermineSize() override { calls.push_back("DetermineSize"); }
  void FillCategoryGrid() override { calls.push_back("FillCategoryGrid"); }
  void CheckDuplicates() override { calls.push_back("CheckDuplicates"); }
  void ShowNextIssue(bool forward) override { calls.push_back(forward ? "ShowNextIssue forward" : "ShowNextIssue back"); }
  void FillAcceptTree() override { calls.push_back("FillAcceptTree"); }
  void IgnoreAllConflicts() override { calls.push_back("IgnoreAllConflicts"); }
  int32_t CurrentIssueType() const override { return issueType; }
};

// The controller: its engine run is the test's script, run as the real one
// runs, with WorkInProgress set and the events pumped once per record.
struct ScriptedController : clsMerrowin {
  std::function<void(bool initialLinkPass)> engine;
  std::vector<bool> timeStamps;
  std::vector<bool> runs;
  std::vector<int32_t> goals;

  void InvokeBackThreadWork(bool initialLinkPass) override {
    runs.push_back(initialLinkPass);
    if (engine) engine(initialLinkPass);
  }
  void UpdateTimeStamp(bool release) override { timeStamps.push_back(release); }
  void LetItRide(ktGoalType goal) override { goals.push_back(goal); }
};

// What the engine reports of one contact or record.
struct FoundLink {
  std::string entryId;
  std::string listId;
  veltrane::fwIDReturnType returnType;
  veltrane::fwSyncActionType action;
};

// Adds the found link to the run's links, as the engine's events do.
inline automation::Ref<clsLink> AddLink(const FoundLink& found) {
  const automation::Ref<clsLink> link = Links().Add("Contact " + found.entryId);
  link->SetEntryID(found.entryId);
  link->SetListID(found.listId);
  link->SetFileAs("Contact " + found.entryId);
  link->SetEntType(veltrane::fwCust);
  link->SetReturnType(found.returnType);
  link->SetUserAction(found.action);
  return link;
}

// The run's issues: failed records, the first `addressed` of them addressed.
inline void AddFailedRecords(int32_t count, int32_t addressed = 0) {
  for (int32_t i = 0; i < count; ++i)
    Issues().Add(automation::New<clsErrorObj>(), ktError, "Record " + std::to_string(i))->SetIsAddressed(i < addressed);
}

class WizardTest : public veltrane::test_support::LinkDatabaseTest {
protected:
  void SetUp() override {
    LinkDatabaseTest::SetUp();
    std::filesystem::create_directories(addInFolder / "Images");
    for (const char* picture : {"Arrow.gif", "arrow_selected.gif", "Sync_Orange.jpg", "Sync_Green.jpg",
                                "Sync_Review.png", "band.png", "banner.png"})
      std::ofstream(addInFolder / "Images" / picture) << "picture";
    state.SyncSettings = automation::New<ombrise::fwSyncDataShare>();
    state.OLApp = automation::New<mail::Application>(mail::NewMemoryStore(), [](const std::string&) {});
    state.CurrentProfile = [] { return std::string("Outlook"); };
    state.Help = &help;
    desktop.display.AnswerMessageBox(forms::vbOK);
  }
  void TearDown() override {
    state.Reset();
    LinkDatabaseTest::TearDown();
  }

  // A company file already set up, as the run control makes it active.
  ombrise::fwDatabase& SetUpCompany(bool initialPending) {
    auto db = state.SyncSettings->Databases()->Add(company.path, company.name, std::string());
    db->SetIncludeCustomers(true);
    db->SetIncludeVendors(true);
    db->SetSyncFolderID("folder-1");
    db->SetSyncConflictAction(ombrise::fwRaiseConflict);
    db->SetSyncInitialPending(initialPending);
    state.SyncSettings->SetActiveDB(db);
    return *db;
  }

  // The engine's run: adds the links, pumps the events once per link (where
  // a Cancel click lands), and reports its end as the controller does.
  void EngineFinds(std::vector<FoundLink> found) {
    controller.engine = [this, found](bool) {
      state.WorkInProgress = true;
      bool cancelled = false;
      for (const FoundLink& link : found) {
        AddLink(link);
        desktop.desktop.DoEvents();
        if (state.CancelRequested) {
          cancelled = true;
          break;
        }
      }
      state.WorkInProgress = false;
      wizard.NotifyWorkComplete(cancelled);
    };
  }

  static FoundLink Link(std::string entryId, std::string listId, veltrane::fwIDReturnType returnType,
                        veltrane::fwSyncActionType action) {
    return {std::move(entryId), std::move(listId), returnType, action};
  }

  bool Click(int32_t button) { return forms::ScriptedDisplay::Click(wizard, "Command1", button); }
  std::string Caption(int32_t button) { return wizard.UI().Command1[button].Caption(); }

  std::filesystem::path addInFolder = DefaultDataFolder() / "addin";
  forms::test_support::ScriptedDesktop desktop;
  RecordingHelp help;
  RecordingReview review;
  ScriptedController controller;
  AddinState& state = ThreadAddinState();
  const WizardCompany company{"/company/Rock & Roll.fww", "Rock & Roll Supplies"};
  forms::AddInFolder folder{addInFolder};
  frmWizard wizard{desktop.desktop, review, folder, company};
};

}  // namespace pellamor::kantrell::test_support
