// The wizard's tests: a machine of their own (settings and link database in a
// temporary folder), a scripted display, the run's links and issues held in
// memory, review pages that record what the frame asks of them, and a
// controller whose engine run is a script.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "fwMerrowin/wizard/WizardSession.h"
#include "fwMerrowin/wizard/frmWizard.h"
#include "tests/fwMerrowin/wizard/MemoryLinks.h"
#include "platform/forms/Host.h"
#include "platform/forms/ScriptedDisplay.h"
#include "platform/mail/ContactStore.h"
#include "tests/fwSyncOutlook/LinkDatabaseTestSupport.h"
#include "tests/platform/forms/FormsTestSupport.h"

namespace pellamor::kantrell::test_support {

struct CountedIssues : RunIssues {
  int32_t count = 0;
  int32_t unaddressed = 0;
  int32_t Count() const override { return count; }
  int32_t GetUnaddressedCount() const override { return unaddressed; }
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
struct ScriptedController : WindowController {
  std::function<void(bool initialLinkPass)> engine;
  std::vector<int32_t> helpIds;
  std::vector<bool> timeStamps;
  std::vector<bool> runs;
  std::vector<int32_t> goals;

  void InvokeBackThreadWork(bool initialLinkPass) override {
    runs.push_back(initialLinkPass);
    if (engine) engine(initialLinkPass);
  }
  void UpdateTimeStamp(bool release) override { timeStamps.push_back(release); }
  void ShowHelpTopic(int32_t helpId) override { helpIds.push_back(helpId); }
  std::string GetCurrentProfile() override { return "Outlook"; }
  void LetItRide(int32_t goal) override { goals.push_back(goal); }
};

class WizardTest : public veltrane::test_support::LinkDatabaseTest {
protected:
  void SetUp() override {
    LinkDatabaseTest::SetUp();
    std::filesystem::create_directories(addInFolder / "Images");
    for (const char* picture : {"Arrow.gif", "arrow_selected.gif", "Sync_Orange.jpg", "Sync_Green.jpg"})
      std::ofstream(addInFolder / "Images" / picture) << "picture";
    session.settings = automation::New<ombrise::fwSyncDataShare>();
    session.links = &links;
    session.issues = &issues;
    session.controller = &controller;
    session.companyPath = "/company/Rock & Roll.fww";
    session.companyName = "Rock & Roll Supplies";
    session.outlook = automation::New<mail::Application>(mail::NewMemoryStore(), [](const std::string&) {});
    desktop.display.AnswerMessageBox(forms::vbOK);
  }

  // A company file already set up, as the run control makes it active.
  ombrise::fwDatabase& SetUpCompany(bool initialPending) {
    auto db = session.settings->Databases()->Add(session.companyPath, session.companyName, std::string());
    db->SetIncludeCustomers(true);
    db->SetIncludeVendors(true);
    db->SetSyncFolderID("folder-1");
    db->SetSyncConflictAction(ombrise::fwRaiseConflict);
    db->SetSyncInitialPending(initialPending);
    session.settings->SetActiveDB(db);
    return *db;
  }

  // The engine's run: adds the links, pumps the events once per link (where
  // a Cancel click lands), and reports its end as the controller does.
  void EngineFinds(std::vector<RunLink> found) {
    controller.engine = [this, found](bool) {
      session.flags.WorkInProgress = true;
      bool cancelled = false;
      for (const RunLink& link : found) {
        links.links.push_back(link);
        desktop.desktop.DoEvents();
        if (session.flags.CancelRequested) {
          cancelled = true;
          break;
        }
      }
      session.flags.WorkInProgress = false;
      wizard.NotifyWorkComplete(cancelled);
    };
  }

  static RunLink Link(std::string entryId, std::string listId, veltrane::fwIDReturnType returnType,
                      veltrane::fwSyncActionType action) {
    RunLink link;
    link.EntryID = std::move(entryId);
    link.ListID = std::move(listId);
    link.FileAs = "Contact " + link.EntryID;
    link.ReturnType = returnType;
    link.UserAction = action;
    return link;
  }

  bool Click(int32_t button) { return forms::ScriptedDisplay::Click(wizard, "Command1", button); }
  std::string Caption(int32_t button) { return wizard.UI().Command1[button].Caption(); }

  std::filesystem::path addInFolder = DefaultDataFolder() / "addin";
  forms::test_support::ScriptedDesktop desktop;
  MemoryLinks links;
  CountedIssues issues;
  RecordingReview review;
  ScriptedController controller;
  AddInSession session;
  forms::AddInFolder folder{addInFolder};
  frmWizard wizard{desktop.desktop, session, review, folder};
};

}  // namespace pellamor::kantrell::test_support
