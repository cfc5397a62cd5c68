// The controller drives the engine: its events become the run's links,
// issues, tallies and window displays; the apply run follows; the first
// run's links are written; and the add-in's end, asked for mid-run, waits
// for the run without holding it up.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "fwMerrowin/AddinUtilities.h"
#include "fwMerrowin/EngineHandlers.h"
#include "fwMerrowin/clsIssues.h"
#include "fwMerrowin/clsLinks.h"
#include "fwMerrowin/clsMerrowin.h"
#include "fwSyncDataShare/fwDatabase.h"
#include "fwSyncDataShare/fwDatabases.h"
#include "fwSyncOutlook/dbManager.h"
#include "tests/fwMerrowin/AddinTestSupport.h"

namespace pellamor::kantrell {
namespace {

using automation::Ref;
using ::testing::Contains;
using ::testing::ElementsAre;
using namespace veltrane;

TEST(EngineHandlerRules, TheConflictRuleGivesTheActionOfALinkedPair) {
  const std::map<ombrise::fwConflictAction, fwSyncActionType> cases = {
      {ombrise::fwOutlookWins, FenwoldMod},    {ombrise::fwFenwoldWins, OutlookMod},
      {ombrise::fwRaiseConflict, ConflictResolve}, {ombrise::fwIgnoreAll, NoAction},
      {ombrise::fwSkipEntity, fwSyncActionType{}}, {ombrise::fwAddAll, fwSyncActionType{}},
  };
  for (const auto& [rule, action] : cases) EXPECT_EQ(ActionForConflictRule(rule), action) << rule;
}

TEST(EngineHandlerRules, AConnectionFailureChoosesItsDialog) {
  const std::map<uint32_t, int32_t> cases = {
      {6, 6},           {7, 7},           {8, 8},           {0x80040414u, 2}, {0x80040416u, 1},
      {0x80040417u, 4}, {0x8004041Au, 10}, {0x8004041Cu, 3}, {0x80040420u, 5}, {0x80040418u, 99},
      {1, 99},
  };
  for (const auto& [number, index] : cases)
    EXPECT_EQ(EngineConnectErrorIndex(static_cast<int32_t>(number)), index) << std::hex << number;
}

class EngineDrivingTest : public test_support::AddinTest {
protected:
  void SetUp() override {
    AddinTest::SetUp();
    syncFolder = mail.Contacts()->Folders()->Add("Harbour Lights");
    ombrise::fwSyncDataShare& settings = *addin.SyncSettings;
    company = settings.Databases()->Add(companyPath.string(), "Harbour Lights");
    company->SetIncludeCustomers(true);
    company->SetIncludeVendors(true);
    company->SetSyncFolderID(syncFolder->EntryID());
    company->SetCustFolderID(syncFolder->EntryID());
    company->SetVendFolderID(syncFolder->EntryID());
    company->SetSyncConflictAction(ombrise::fwFenwoldWins);
    company->SetSyncInitialPending(true);
    settings.SaveManifest();
  }

  Ref<mail::ContactItem> SaveContact(const std::string& fileAs) {
    const Ref<mail::ContactItem> contact = syncFolder->Items()->Add(automation::Variant(mail::olContactItem));
    contact->SetProperty("LastName", automation::Variant(fileAs));
    contact->SetFileAs(fileAs);
    contact->Save();
    return contact;
  }

  // The user's part: the wizard's run page runs the engine and the user
  // accepts; the progress window runs the apply run.
  void UserAcceptsTheWizard() {
    WhenShown("frmWizard", [this] {
      addin.ActiveWindow = ktWizard;
      windows.controller->InvokeBackThreadWork(company->SyncInitialPending());
      addin.ContinueRun = !addin.WizardCancelled;
    });
    WhenShown("frmWaiting", [this] { windows.controller->DoSync(); });
  }

  std::map<std::string, std::string> LinksByName() {
    std::map<std::string, std::string> links;
    for (int32_t i = 1; i <= Links().Count(); ++i) {
      const Ref<clsLink> link = Links().Item(automation::Variant(i));
      links[link->Name()] = std::to_string(link->ReturnType()) + "/" + std::to_string(link->StatusAction()) + "/" +
                            std::to_string(link->UserAction());
    }
    return links;
  }

  // Not deleted: still among the contact folders.
  bool InContacts(const mail::MAPIFolder& folder) {
    const Ref<mail::MAPIFolder> found = GetFolder(folder.EntryID());
    return found && found->Parent()->EntryID() == mail.Contacts()->EntryID();
  }

  std::string DebugLog() const {
    std::ifstream in(TanderaFolder() / "ktDebug.txt");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  Ref<mail::MAPIFolder> syncFolder;
  Ref<ombrise::fwDatabase> company;
};

TEST_F(EngineDrivingTest, AFirstRunProposesTalliesAppliesAndWritesItsLinks) {
  AddCustomer("Abbot Marine");
  AddCustomer("Brook Farm");
  AddVendor("Dune Supplies");
  const std::string abbot = SaveContact("Abbot Marine")->EntryID();
  const std::string dune = SaveContact("Dune Supplies")->EntryID();
  SaveContact("Eden Hall");
  UserAcceptsTheWizard();
  // Edits that the apply run makes to contacts are not taken for the user's.
  std::vector<bool> workInProgressWhileApplying;
  windows.whileTheEngineReports = [&] {
    if (addin.ActiveWindow == ktMain) workInProgressWhileApplying.push_back(addin.WorkInProgress);
  };

  clsMerrowin controller;
  controller.LetItRide(ktRunSync);

  // Linked pairs take the settings' rule (the company file wins: OutlookMod),
  // a record without a contact is added to the mail client, a contact without
  // a record is left alone.
  EXPECT_EQ(LinksByName(), (std::map<std::string, std::string>{{"Abbot Marine", "45/51/4"},
                                                               {"Brook Farm", "47/0/5"},
                                                               {"Dune Supplies", "45/51/4"},
                                                               {"Eden Hall", "46/0/99"}}))
      << DebugLog();
  EXPECT_EQ(windows.Tally(kTallyCustomer, kFirstRunTally), "1 Customer(s) have been matched");
  EXPECT_EQ(windows.Tally(kTallyVendors, kFirstRunTally), "1 Vendor(s) have been matched");
  EXPECT_EQ(windows.Tally(kTallyUnmatched, kFirstRunTally), "1 Contact(s) have no matches");
  EXPECT_THAT(windows.Tally(kTallyTotal, kFirstRunTally), ::testing::StartsWith("3 of "));
  EXPECT_EQ(windows.statusCaptions[ktWizard], "Analyzing Folders...");
  EXPECT_EQ(controller.FirstEntityType, fwCust);
  EXPECT_THAT(windows.calls, ElementsAre("frmWizard", "frmWizard work complete", "frmWaiting", "frmWaiting unloaded",
                                         "frmFinish"));
  EXPECT_FALSE(windows.progress.empty());
  EXPECT_THAT(workInProgressWhileApplying, ::testing::Each(true));
  EXPECT_FALSE(workInProgressWhileApplying.empty());
  EXPECT_EQ(addin.RunTallies[kOutlookAddCustomers], 1);

  // The apply run added Brook Farm's contact; the links were written and the
  // first run is over.
  EXPECT_EQ(syncFolder->Items()->Count(), 4);
  EXPECT_FALSE(RowOf(abbot).ListID.empty());
  EXPECT_FALSE(RowOf(dune).ListID.empty());
  ombrise::fwSyncDataShare reread;
  reread.LoadFromManifest();
  const Ref<ombrise::fwDatabase> saved = reread.Databases()->Item(automation::Variant(companyPath.string()));
  EXPECT_FALSE(saved->SyncInitialPending());
  EXPECT_FALSE(saved->LastSyncDate().empty());
  EXPECT_TRUE(reread.DontShowStartup());
  EXPECT_FALSE(addin.WorkInProgress);
}

TEST_F(EngineDrivingTest, TheEndAskedForMidRunWaitsForTheRunWithoutHoldingItUp) {
  for (const char* name : {"Abbot Marine", "Brook Farm", "Cove Inn"}) AddCustomer(name);
  UserAcceptsTheWizard();
  clsMerrowin controller;
  // The mail client closes while the apply run reports its first record.
  int reports = 0;
  windows.whileTheEngineReports = [&] {
    if (addin.ActiveWindow == ktMain && reports++ == 0) controller.ShutDown();
  };

  controller.LetItRide(ktRunSync);

  // The apply run carries out every decision once it has begun; the release
  // came after it.
  EXPECT_EQ(syncFolder->Items()->Count(), 3);
  const std::string log = DebugLog();
  const size_t holding = log.find("Background thread still working, holding for termination");
  const size_t applyDone = log.rfind("WorkDone - Background objects terminated");
  const size_t released = log.find("Background thread terminated, releasing Outlook");
  const size_t completed = log.find("Outlook shutdown completed");
  ASSERT_NE(completed, std::string::npos) << log;
  EXPECT_LT(holding, applyDone);
  EXPECT_LT(applyDone, released);
  EXPECT_LT(released, completed);
  EXPECT_FALSE(addin.Issues);
  EXPECT_FALSE(addin.LinkDb);
  EXPECT_FALSE(controller.Running());
}

TEST_F(EngineDrivingTest, AFailedPassDeletesTheFoldersOfAFailedFirstImportOnly) {
  struct Case {
    ombrise::ktRunInitialOpt import;
    bool customersKept;
    bool vendorsKept;
  };
  for (const Case& c : {Case{ombrise::RunBoth, false, false}, Case{ombrise::RunCustomer, false, true},
                        Case{ombrise::RunVendor, true, false}, Case{ombrise::NotInitialRun, true, true}}) {
    const Ref<mail::MAPIFolder> customers = mail.Contacts()->Folders()->Add("Customers " + std::to_string(c.import));
    const Ref<mail::MAPIFolder> vendors = mail.Contacts()->Folders()->Add("Vendors " + std::to_string(c.import));
    const auto failed = automation::New<ombrise::fwDatabase>();
    failed->SetInitialRun(c.import);
    failed->SetCustFolderID(customers->EntryID());
    failed->SetVendFolderID(vendors->EntryID());
    addin.ActiveWindow = ktConfig;
    addin.WorkInProgress = true;
    windows.calls.clear();
    clsMerrowin controller;
    EngineHandlers handlers(controller);

    int32_t number = 5;
    std::string description = "the pass broke off";
    Ref<ombrise::fwDatabase> dbObject = failed;
    handlers.BackError(number, description, dbObject);

    EXPECT_EQ(InContacts(*customers), c.customersKept) << c.import;
    EXPECT_EQ(InContacts(*vendors), c.vendorsKept) << c.import;
    EXPECT_FALSE(addin.WorkInProgress);
    EXPECT_THAT(windows.calls, ElementsAre("frmConfigWizard work complete (bad)",
                                           "frmConnectError(9the pass broke off)"));
  }
}

TEST_F(EngineDrivingTest, TalliesCountOnlyTheirPairs) {
  clsMerrowin controller;
  controller.TallyRecordAction(fwCust, OutlookAdd);
  controller.TallyRecordAction(fwVend, FenwoldMod);
  controller.TallyRecordAction(fwEmpl, OutlookDel);
  controller.TallyRecordAction(fwEmpl, OutlookAdd);   // no tally for other types
  controller.TallyRecordAction(fwCust, NoAction);     // nor for other actions
  std::array<int16_t, kRunTallyCount> expected{};
  expected[kOutlookAddCustomers] = 1;
  expected[kFenwoldModVendors] = 1;
  expected[kOutlookDeletions] = 1;
  EXPECT_EQ(addin.RunTallies, expected);
}

TEST_F(EngineDrivingTest, WorkDoneWithNoWindowOnlyRereadsAndSavesTheSettings) {
  addin.ActiveWindow = ktNone;
  addin.WorkInProgress = true;
  clsMerrowin controller;
  EngineHandlers handlers(controller);
  bool cancelled = false, hidePermissions = true;
  handlers.WorkDone(cancelled, hidePermissions);
  EXPECT_TRUE(windows.calls.empty());
  EXPECT_FALSE(addin.WorkInProgress);
  EXPECT_TRUE(addin.PermissionsHidden);
  EXPECT_FALSE(addin.LinkDb);
}

TEST_F(EngineDrivingTest, CommittingWithNoFirstRunPendingOnlyStampsTheDate) {
  struct StampingController : clsMerrowin {
    using clsMerrowin::CommitInitialLinks;
  };
  company->SetSyncInitialPending(false);
  addin.SyncSettings->SetActiveDB(company);
  const Ref<clsLink> link = Links().Add("Abbot Marine");
  link->SetEntryID("00000000AB");
  link->SetListID("80000001-1");
  StampingController controller;
  controller.CommitInitialLinks();
  EXPECT_TRUE(Rows().empty());
  EXPECT_FALSE(company->LastSyncDate().empty());
}

}  // namespace
}  // namespace pellamor::kantrell
