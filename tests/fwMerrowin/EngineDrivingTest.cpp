// The controller drives the engine: its events become the run's links,
// issues, tallies and window displays; the apply run follows; the first
// run's links are written; and the add-in's end, asked for mid-run, waits
// for the run without holding it up.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <iostream>
#include <random>
#include <regex>
#include <set>
#include <stdexcept>
#include <tuple>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "fwMerrowin/EngineRun.h"
#include "fwMerrowin/SyncFolders.h"
#include "fwMerrowin/EngineHandlers.h"
#include "fwMerrowin/clsIssues.h"
#include "fwMerrowin/clsLinks.h"
#include "fwMerrowin/clsMerrowin.h"
#include "fwSyncDataShare/fwDatabase.h"
#include "fwSyncDataShare/fwDatabases.h"
#include "fwSyncOutlook/fwSyncOutlook.h"
#include "fwSyncOutlook/dbManager.h"
#include "fwSyncOutlook/fwSyncOutlook.h"
#include "platform/automation/Format.h"
#include "platform/fenwold/Product.h"
#include "platform/mail/ContactCard.h"
#include "platform/mail/MailErrors.h"
#include "platform/mail/VCard.h"
#include "platform/sqlite/Sqlite.h"
#include "platform/system/Clock.h"
#include "platform/system/TextFile.h"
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
  // accepts, unless a failed run closed the wizard; the progress window then
  // runs the apply run, after beforeApply.
  void UserAcceptsTheWizard(std::function<void()> beforeApply = [] {}) {
    WhenShown("frmWizard", [this, beforeApply = std::move(beforeApply)] {
      addin.ActiveWindow = ktWizard;
      Links().Clear();
      windows.controller->InvokeBackThreadWork(SyncSettings().ActiveDB()->SyncInitialPending());
      addin.ContinueRun = !addin.WizardCancelled && !addin.RunFailed;
      if (!addin.ContinueRun) return;
      WhenShown("frmWaiting", [this, beforeApply] {
        beforeApply();
        windows.controller->DoSync();
      });
    });
  }

  // One synchronisation that the user accepts, from the start of the run.
  void Synchronise(std::function<void()> beforeApply = [] {}) {
    UserAcceptsTheWizard(std::move(beforeApply));
    windows.calls.clear();
    clsMerrowin controller;
    controller.LetItRide(ktRunSync);
    failedLinks = controller.FailedLinks();
  }

  // A synchronisation whose apply run, once it saves its first card, finds
  // the link database held by another program until the run ends.
  void SynchroniseKilledAtACardsSave(const std::function<void()>& beforeApply = [] {}) {
    std::unique_ptr<sqlite::Database> otherProgram;
    Synchronise([&] {
      beforeApply();
      mail.ns->Session().SetBeforeSave([&](const std::string&) {
        if (otherProgram) return;
        otherProgram = std::make_unique<sqlite::Database>(DatabaseFile(), sqlite::OpenMode::ExistingOnly);
        otherProgram->Execute("BEGIN IMMEDIATE");
      });
    });
    mail.ns->Session().SetBeforeSave({});
  }

  // A synchronisation whose apply run, once the product answered a new
  // record's add and the run kept what it answered, finds the link database
  // held by another program until the run ends.
  void SynchroniseKilledOnceARecordAddIsKept(const std::function<void()>& beforeApply = [] {}) {
    Synchronise([&] {
      beforeApply();
      HoldLinksOnceARecordAddIsKept();
    });
    EXPECT_TRUE(LetGoOfLinks()) << "no record's add was kept";
  }
  // From the moment a run keeps what the product answered for a new
  // record's add, another program holds the link database, until
  // LetGoOfLinks, which says whether it did.
  void HoldLinksOnceARecordAddIsKept() {
    linkDatabase = DatabaseFile();
    veltrane::fwSyncOutlook::SetRecordAddKeptHook([] {
      if (linksHeld) return;
      linksHeld = std::make_unique<sqlite::Database>(linkDatabase, sqlite::OpenMode::ExistingOnly);
      linksHeld->Execute("BEGIN IMMEDIATE");
    });
  }
  static bool LetGoOfLinks() {
    veltrane::fwSyncOutlook::SetRecordAddKeptHook(nullptr);
    return std::exchange(linksHeld, nullptr) != nullptr;
  }
  static inline std::filesystem::path linkDatabase;
  static inline std::unique_ptr<sqlite::Database> linksHeld;

  // How another program saves a card: khard writes it again whole with a new
  // REV, a script or a text editor keeps its REV.
  enum class Rev { Renewed, Kept };

  // Another program's edit of one property of the contact: the whole card
  // written again, its file's time (and its REV, unless kept) the clock's now,
  // or the time given (UTC), as a copy that kept its times bears.
  void EditElsewhere(const std::string& entryID, const std::string& phone, const char* property = "BusinessTelephoneNumber",
                     Rev rev = Rev::Renewed, std::optional<automation::Date> dated = std::nullopt) {
    const std::filesystem::path file = CardFile(entryID);
    mail::VCard card = mail::ParseVCards(winsys::ReadTextFile(file)).value().front();
    mail::SetContactProperty(card, property, automation::Variant(phone));
    const automation::Date now = dated.value_or(clock.UtcNow());
    if (rev == Rev::Renewed)
      card.Find("REV")->value = automation::FormatDate(now, "yyyymmdd") + 'T' + automation::FormatDate(now, "hhnnss") + 'Z';
    winsys::WriteTextFile(file, mail::WriteVCard(card));
    SetFileTime(file, now);
  }

  // Sets a file's time to a time of the test's clock (UTC).
  static void SetFileTime(const std::filesystem::path& file, automation::Date utc) {
    const auto seconds = std::chrono::seconds(std::llround((utc.Serial() - 25'569.0) * 86'400.0));
    std::filesystem::last_write_time(file, std::chrono::file_clock::from_sys(std::chrono::sys_seconds(seconds)));
  }

  // Another program moves or copies the card into another address book, as
  // a file manager does: the file keeps the time of the card's last save,
  // before the last run (on the test's clock). The file it made.
  std::filesystem::path MoveCard(const std::string& entryID, const Ref<mail::MAPIFolder>& book) {
    GetContactItem(entryID)->Move(book);
    return KeepSavedTime(CardFile(entryID));
  }
  std::filesystem::path CopyCard(const std::string& entryID, const Ref<mail::MAPIFolder>& book) {
    const std::filesystem::path copy = mail.Root() / book->Path() / (entryID + ".vcf");
    std::filesystem::copy_file(CardFile(entryID), copy);
    return KeepSavedTime(copy);
  }
  std::filesystem::path KeepSavedTime(const std::filesystem::path& file) {
    SetFileTime(file, automation::Date::FromSerial(clock.UtcNow().Serial() - 10.5 / 1'440.0));
    return file;
  }

  // The card's file in the address book that holds it: the sync folder
  // unless the card was moved.
  std::filesystem::path CardFile(const std::string& entryID) {
    const std::string name = entryID + ".vcf";
    if (std::filesystem::exists(mail.Root() / syncFolder->Path() / name)) return mail.Root() / syncFolder->Path() / name;
    return mail.Root() / GetContactItem(entryID)->Parent()->Path() / name;
  }

  // One synchronisation during whose apply run the folder takes no card (a
  // folder that may not be written, a full disk), then the next: Abbot
  // Marine's phone (555-0111) and Brook Farm's new contact, which the first
  // could not carry and says so, the second carries.
  void ExpectTheNextRunCarriesWhatTheFolderTookNot(const std::string& abbotEntryID) {
    Synchronise([&] { mail.app->SetSavesFail(true); });
    mail.app->SetSavesFail(false);
    std::vector<std::string> notCarried;
    for (const LinkFailure& failure : failedLinks) notCarried.push_back(failure.name);
    EXPECT_THAT(notCarried, ::testing::UnorderedElementsAre("Abbot Marine", "Brook Farm")) << DebugLog();
    EXPECT_EQ(syncFolder->Items()->Count(), 1);

    AdvanceMinutes(10);
    Synchronise();
    EXPECT_TRUE(failedLinks.empty()) << DebugLog();
    EXPECT_EQ(CardField(abbotEntryID, "BusinessTelephoneNumber"), "555-0111");
    EXPECT_EQ(syncFolder->Items()->Count(), 2);
  }

  std::string RecordPhone(const std::string& listID) { return RecordField(listID, "Phone"); }
  // A field of the customer, or of the record of that type ("Vendor").
  std::string RecordField(const std::string& listID, const std::string& element, const std::string& type = "Customer") {
    const std::string record = Send("<" + type + "QueryRq><ListID>" + listID + "</ListID></" + type + "QueryRq>");
    const std::string open = "<" + element + ">";
    const size_t from = record.find(open);
    if (from == std::string::npos) return "";
    return record.substr(from + open.size(), record.find("</" + element + ">") - from - open.size());
  }
  std::string CardField(const std::string& entryID, const char* property) {
    return GetContactItem(entryID)->GetProperty(property).ToString();
  }

  // A customer and its contact, both "Abbot Marine", linked by a first run
  // with the business phone and the e-mail among the fields synchronised:
  // list ID and entry ID.
  std::pair<std::string, std::string> LinkedPair() { return LinkedPairs({"Abbot Marine"}).front(); }
  // Customers and their contacts of these names, linked so by one first run.
  std::vector<std::pair<std::string, std::string>> LinkedPairs(const std::vector<std::string>& names) {
    company->SetCustPhoneMap("Business Phone");
    company->SetCustEmailMap("Email");
    addin.SyncSettings->SaveManifest();
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const std::string& name : names) pairs.emplace_back(AddCustomer(name), SaveContact(name)->EntryID());
    Synchronise();
    return pairs;
  }

  // A customer and a vendor linked by one first run, with their phone and
  // e-mail synchronised: record type, list ID and entry ID of each.
  std::vector<std::tuple<std::string, std::string, std::string>> LinkedCustomerAndVendor() {
    company->SetVendPhoneMap("Business Phone");
    company->SetVendEmailMap("Email");
    const std::string vendor = AddVendor("Dune Supplies");
    const std::string vendorCard = SaveContact("Dune Supplies")->EntryID();
    const auto [customer, customerCard] = LinkedPair();
    return {{"Customer", customer, customerCard}, {"Vendor", vendor, vendorCard}};
  }

  // From now on a pair changed on both sides is left for the user, after a
  // first run that took the company file's side.
  void RaiseConflicts() {
    company = addin.SyncSettings->Databases()->Item(automation::Variant(companyPath.string()));
    company->SetSyncConflictAction(ombrise::fwRaiseConflict);
    addin.SyncSettings->SaveManifest();
  }

  std::string SavedLastSyncDate() const {
    ombrise::fwSyncDataShare reread;
    reread.LoadFromManifest();
    return reread.Databases()->Item(automation::Variant(companyPath.string()))->LastSyncDate();
  }

  // The decisions the last run proposed for the pair of that name.
  std::vector<int32_t> ActionsFor(const std::string& name) {
    std::vector<int32_t> actions;
    for (int32_t i = 1; i <= Links().Count(); ++i) {
      const Ref<clsLink> link = Links().Item(automation::Variant(i));
      if (link->Name() == name) actions.push_back(link->UserAction());
    }
    return actions;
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

  struct FailedFolders {
    Ref<mail::MAPIFolder> customers;
    Ref<mail::MAPIFolder> vendors;
  };
  // The engine's report of a failed run, in window, of a company file whose
  // first import is import and whose folders are made for it.
  FailedFolders ReportFailure(ktActiveWindow window, ombrise::ktRunInitialOpt import) {
    const std::string suffix = std::to_string(window) + "-" + std::to_string(import);
    const FailedFolders folders{mail.Contacts()->Folders()->Add("Customers " + suffix),
                                mail.Contacts()->Folders()->Add("Vendors " + suffix)};
    const auto failed = automation::New<ombrise::fwDatabase>();
    failed->SetInitialRun(import);
    failed->SetCustFolderID(folders.customers->EntryID());
    failed->SetVendFolderID(folders.vendors->EntryID());
    addin.ActiveWindow = window;
    addin.WorkInProgress = true;
    windows.calls.clear();
    clsMerrowin controller;
    EngineHandlers handlers(controller);
    int32_t number = 5;
    std::string description = "the pass broke off";
    Ref<ombrise::fwDatabase> dbObject = failed;
    handlers.BackError(number, description, dbObject);
    return folders;
  }

  // The settings wizard's run, which commits what it finds without a
  // review; false when the wizard did not open (changes of cards wait for
  // the synchronisation wizard).
  // The window not shown keeps its script for the next run: both scripts
  // answer as the first did, and say so in wizardRan. What another program
  // does while the wizard is open (whileTheSettingsWizardIsOpen) comes
  // before the wizard's run, in this run only.
  bool RunWithoutReview() {
    wizardRan = false;
    WhenShown("frmConfigWizard", [this] {
      addin.ActiveWindow = ktConfig;
      if (const auto otherProgram = std::exchange(whileTheSettingsWizardIsOpen, {})) otherProgram();
      const auto engine = automation::New<veltrane::fwSyncOutlook>();
      HandOverRun(*engine);
      engine->ExecuteBackground();
      failedLinks = engine->FailedLinks();
      SyncSettings().RefreshFromManifest();
      wizardRan = true;
    });
    WhenShown("frmDirtyWarning", [this] { addin.ContinueRun = false; });
    Issues().Clear();
    failedLinks.clear();
    // No mail client's window shows the folder here.
    struct WithoutAWindow : clsMerrowin {
      void GoToContactView(bool) override {}
    } controller;
    controller.LetItRide(ktRunConfig);
    whileTheSettingsWizardIsOpen = {};
    return wizardRan;
  }

  std::string DebugLog() const {
    std::ifstream in(TanderaFolder() / "ktDebug.txt");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  Ref<mail::MAPIFolder> syncFolder;
  Ref<ombrise::fwDatabase> company;
  // What the last Synchronise could not carry.
  std::vector<LinkFailure> failedLinks;
  bool wizardRan = false;  // the settings wizard opened in the last run without review
  std::function<void()> whileTheSettingsWizardIsOpen;  // for the next run without review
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

// A run that cannot use the link database, locked by another program or
// damaged, in the wizard's run or in the apply run, is a failed run: the
// user is told, its window closes (the progress window on its error page),
// nothing is finished and the last synchronisation stays as it was. The
// next run, with the database usable again, carries what changed before.
TEST_F(EngineDrivingTest, ARunThatCannotUseTheLinkDatabaseFailsStampsNothingAndLosesNothing) {
  struct Case {
    const char* name;
    bool inApplyRun;
    bool locked;  // otherwise damaged
    const char* windowClosed;
  };
  const auto [listID, entryID] = LinkedPair();
  ASSERT_EQ(RowOf(entryID).ListID, listID) << DebugLog();
  for (const Case& c : {Case{"locked, wizard", false, true, "frmWizard work complete (bad)"},
                        Case{"damaged, wizard", false, false, "frmWizard work complete (bad)"},
                        Case{"locked, apply run", true, true, "frmWaiting blown up"},
                        Case{"damaged, apply run", true, false, "frmWaiting blown up"}}) {
    AdvanceMinutes(10);
    ModifyRecord("Customer", listID, std::string("<Phone>") + c.name + "</Phone>");
    AdvanceMinutes(1);
    const std::string lastSync = SavedLastSyncDate();
    const std::string database = winsys::ReadTextFile(DatabaseFile());
    std::unique_ptr<sqlite::Database> otherProgram;
    const auto spoil = [&] {
      if (!c.locked) {
        // In place, as a program that writes over it does: an open connection sees it too.
        std::ofstream(DatabaseFile(), std::ios::binary | std::ios::trunc) << std::string(8'192, '?');
        return;
      }
      otherProgram = std::make_unique<sqlite::Database>(DatabaseFile(), sqlite::OpenMode::ExistingOnly);
      otherProgram->Execute("BEGIN EXCLUSIVE");
    };
    if (!c.inApplyRun) spoil();
    Synchronise(c.inApplyRun ? std::function<void()>(spoil) : [] {});

    EXPECT_TRUE(addin.RunFailed) << c.name;
    EXPECT_THAT(windows.calls, Contains(c.windowClosed)) << c.name;
    EXPECT_THAT(windows.calls, Contains(::testing::StartsWith("frmConnectError(9The link database "))) << c.name;
    EXPECT_THAT(windows.calls, ::testing::Not(Contains("frmFinish"))) << c.name;
    EXPECT_EQ(SavedLastSyncDate(), lastSync) << c.name;

    // The database usable again, as it was.
    otherProgram.reset();
    if (!c.locked) winsys::WriteTextFile(DatabaseFile(), database);
    Synchronise();
    EXPECT_FALSE(addin.RunFailed) << c.name << DebugLog();
    EXPECT_THAT(windows.calls, Contains("frmFinish")) << c.name;
    EXPECT_EQ(GetContactItem(entryID)->GetProperty("BusinessTelephoneNumber").ToString(), c.name) << c.name;
    EXPECT_NE(SavedLastSyncDate(), lastSync) << c.name;
  }
}

// Another program edits a contact while a run goes on, after the wizard's
// run has read the folder, or right after the run, within its last second:
// the next run carries the edit, and the run after that finds nothing, its
// own writes not taken for edits.
TEST_F(EngineDrivingTest, EditsMadeElsewhereDuringARunOrRightAfterItAreCarriedByTheNextRun) {
  const auto [listID, entryID] = LinkedPair();
  ASSERT_EQ(RowOf(entryID).ListID, listID) << DebugLog();

  AdvanceMinutes(10);
  Synchronise([&, id = entryID] { EditElsewhere(id, "555-0101"); });
  Synchronise();
  EXPECT_EQ(RecordPhone(listID), "555-0101");

  AdvanceMinutes(10);
  Synchronise();
  EditElsewhere(entryID, "555-0102");
  Synchronise();
  EXPECT_EQ(RecordPhone(listID), "555-0102");

  AdvanceMinutes(10);
  Synchronise();
  EXPECT_TRUE(LinksByName().empty()) << ::testing::PrintToString(LinksByName());
  EXPECT_EQ(RecordPhone(listID), "555-0102");
  EXPECT_EQ(GetContactItem(entryID)->GetProperty("BusinessTelephoneNumber").ToString(), "555-0102");
}

// The record's change could not be written into its contact: another
// program changed the card while the apply run wrote it (Abbot Marine), while
// the user reviewed the run's proposals (Brook Farm), or between the apply
// run's read of the card and its save (Cove Inn). That program's version
// stays, the record's change stays pending beside it and the run says it was
// not carried; the next run meets the two as a conflict and writes neither
// over the other.
TEST_F(EngineDrivingTest, ACardChangedElsewhereWhileTheRunWritesItKeepsBothChangesForTheNextRun) {
  const std::vector<std::string> names = {"Abbot Marine", "Brook Farm", "Cove Inn"};
  const std::vector<std::pair<std::string, std::string>> pairs = LinkedPairs(names);
  RaiseConflicts();
  for (const auto& [listID, entryID] : pairs) ASSERT_EQ(RowOf(entryID).ListID, listID) << DebugLog();
  AdvanceMinutes(10);
  for (const auto& [listID, entryID] : pairs) ModifyRecord("Customer", listID, "<Phone>555-0111</Phone>");
  AdvanceMinutes(1);
  const auto edit = [this](const std::string& entryID) { EditElsewhere(entryID, "new@example.com", "Email1Address"); };
  // Abbot Marine's card once the apply run has written every card, before
  // its batch reaches the disk: at the progress of its last link.
  bool edited = false;
  windows.whileTheEngineReports = [&] {
    if (addin.ActiveWindow != ktMain || windows.progress.empty()) return;
    const std::string& shown = windows.progress.back();  // "14: 2 of 2"
    const size_t record = shown.find(": ") + 2, of = shown.find(" of ");
    if (shown.substr(record, of - record) != shown.substr(of + 4) || std::exchange(edited, true)) return;
    edit(pairs[0].second);
  };
  // Cove Inn's card once the apply run has read it, before it saves it.
  bool editedBeforeSave = false;
  const std::string coveFile = pairs[2].second + ".vcf";
  Synchronise([&] {
    edit(pairs[1].second);
    mail.ns->Session().SetBeforeSave([&](const std::string& fileName) {
      if (fileName == coveFile && !std::exchange(editedBeforeSave, true)) edit(pairs[2].second);
    });
  });
  mail.ns->Session().SetBeforeSave({});
  windows.whileTheEngineReports = nullptr;

  ASSERT_TRUE(edited);
  ASSERT_TRUE(editedBeforeSave);
  std::vector<std::string> notCarried;
  for (const LinkFailure& failure : failedLinks)
    notCarried.push_back(failure.name + " " + std::to_string(failure.action));
  EXPECT_THAT(notCarried, ::testing::UnorderedElementsAre("Abbot Marine 4", "Brook Farm 4", "Cove Inn 4"))
      << DebugLog();
  for (const auto& [listID, entryID] : pairs) {
    EXPECT_EQ(CardField(entryID, "Email1Address"), "new@example.com");
    EXPECT_NE(CardField(entryID, "BusinessTelephoneNumber"), "555-0111");
    EXPECT_TRUE(RowOf(entryID).OLDirty && RowOf(entryID).FWDirty) << "both changes pending";
  }

  AdvanceMinutes(10);
  Synchronise();
  for (size_t i = 0; i < pairs.size(); ++i) {
    const auto& [listID, entryID] = pairs[i];
    SCOPED_TRACE(names[i]);
    EXPECT_THAT(ActionsFor(names[i]), Contains(ConflictResolve)) << "a conflict for the user";
    EXPECT_EQ(RecordPhone(listID), "555-0111");
    EXPECT_EQ(RecordField(listID, "Email"), "");
    EXPECT_EQ(CardField(entryID, "Email1Address"), "new@example.com");
  }
}

// The names of the issues the last run left of that type.
std::vector<std::string> IssueNames(ktIssueType type) {
  std::vector<std::string> names;
  for (int32_t i = 1; i <= Issues().Count(); ++i)
    if (const Ref<clsIssue> issue = Issues().Item(automation::Variant(i)); issue->IssueType() == type)
      names.push_back(issue->Name());
  return names;
}

// The company file changes the phone of a customer whose card has grown too
// large for the mail client to read, and of a vendor whose card another
// program cut short: neither change is dropped. Each run names the record
// among its issues and keeps the change waiting; once the card can be read
// again, the company's phone reaches it and is never written back over.
TEST_F(EngineDrivingTest, ARecordChangedWhileItsCardCannotBeReadWaitsUntilItCan) {
  company->SetCustPhoneMap("Business Phone");
  company->SetVendPhoneMap("Business Phone");
  addin.SyncSettings->SaveManifest();
  const std::string abbot = AddCustomer("Abbot Marine"), dune = AddVendor("Dune Supplies");
  const std::vector<std::pair<std::string, std::string>> records = {{"Customer", abbot}, {"Vendor", dune}};
  const std::vector<std::string> cards = {SaveContact("Abbot Marine")->EntryID(), SaveContact("Dune Supplies")->EntryID()};
  Synchronise();
  std::vector<std::filesystem::path> files;
  std::vector<std::string> readable;
  for (const std::string& entryID : cards) {
    files.push_back(mail.Root() / syncFolder->Path() / (entryID + ".vcf"));
    readable.push_back(winsys::ReadTextFile(files.back()));
  }
  AdvanceMinutes(10);
  std::string large = readable[0];
  large.insert(large.rfind("END:VCARD"), "PHOTO:" + std::string(mail::errors::kLargestCardBytes, 'x') + "\r\n");
  winsys::WriteTextFile(files[0], large);
  winsys::WriteTextFile(files[1], readable[1].substr(0, readable[1].rfind("END:VCARD")));
  for (const auto& [type, listID] : records) ModifyRecord(type, listID, "<Phone>555-0111</Phone>");

  for (int run = 0; run < 2; ++run) {
    AdvanceMinutes(1);
    Synchronise();
    EXPECT_THAT(IssueNames(ktError), ::testing::UnorderedElementsAre("Abbot Marine", "Dune Supplies")) << DebugLog();
    for (const std::string& entryID : cards) EXPECT_TRUE(RowOf(entryID).FWDirty) << "the change waits";
    AdvanceMinutes(10);
  }

  // The user mends both cards, and saves them again.
  for (size_t i = 0; i < files.size(); ++i) {
    winsys::WriteTextFile(files[i], readable[i]);
    EditElsewhere(cards[i], "mended@example.com", "Email1Address");
  }
  for (int run = 0; run < 2; ++run) {
    AdvanceMinutes(1);
    Synchronise();
    AdvanceMinutes(10);
  }
  EXPECT_TRUE(Issues().Count() == 0) << DebugLog();
  for (size_t i = 0; i < records.size(); ++i) {
    SCOPED_TRACE(records[i].first);
    EXPECT_EQ(RecordField(records[i].second, "Phone", records[i].first), "555-0111");
    EXPECT_EQ(CardField(cards[i], "BusinessTelephoneNumber"), "555-0111");
  }
}

// khard changes the phone on the cards of a customer and a vendor; while the
// user reviews the run, another user changes each record's e-mail. The apply
// run writes neither card over the other user's change: it says it did not
// carry the card's phone, and the next run meets the two as a conflict.
TEST_F(EngineDrivingTest, ARecordAnotherUserChangesDuringTheReviewIsNotWrittenOver) {
  const std::vector<std::tuple<std::string, std::string, std::string>> pairs = LinkedCustomerAndVendor();
  RaiseConflicts();
  for (const auto& [type, listID, entryID] : pairs) ASSERT_EQ(RowOf(entryID).ListID, listID) << DebugLog();

  AdvanceMinutes(10);
  for (const auto& [type, listID, entryID] : pairs) EditElsewhere(entryID, "555-0122");
  AdvanceMinutes(1);
  Synchronise([&] {
    for (const auto& [type, listID, entryID] : pairs) ModifyRecord(type, listID, "<Email>other@example.com</Email>");
  });
  std::vector<std::string> notCarried;
  for (const LinkFailure& failure : failedLinks) notCarried.push_back(failure.name);
  EXPECT_THAT(notCarried, ::testing::UnorderedElementsAre("Abbot Marine", "Dune Supplies")) << DebugLog();

  AdvanceMinutes(10);
  Synchronise();
  for (const auto& [type, listID, entryID] : pairs) {
    SCOPED_TRACE(type);
    EXPECT_EQ(RecordField(listID, "Email", type), "other@example.com");
    EXPECT_EQ(RecordField(listID, "Phone", type), "");
    EXPECT_EQ(CardField(entryID, "BusinessTelephoneNumber"), "555-0122");
    EXPECT_EQ(CardField(entryID, "Email1Address"), "");
    EXPECT_TRUE(RowOf(entryID).OLDirty && RowOf(entryID).FWDirty) << "a conflict for the user";
  }
}

// The user moves the cards of a customer and a vendor to another address
// book, then changes their e-mail there: the next run carries it, and the
// company's later phone change reaches each card where it is, its e-mail
// kept.
TEST_F(EngineDrivingTest, ACardMovedToAnotherAddressBookIsReadWhereItIs) {
  const std::vector<std::tuple<std::string, std::string, std::string>> pairs = LinkedCustomerAndVendor();
  AdvanceMinutes(10);
  const Ref<mail::MAPIFolder> family = mail.Contacts()->Folders()->Add("Family");
  for (const auto& [type, listID, entryID] : pairs) MoveCard(entryID, family);
  AdvanceMinutes(10);
  for (const auto& [type, listID, entryID] : pairs) EditElsewhere(entryID, type + "@example.com", "Email1Address");
  AdvanceMinutes(1);
  Synchronise();
  for (const auto& [type, listID, entryID] : pairs)
    EXPECT_EQ(RecordField(listID, "Email", type), type + "@example.com") << type << DebugLog();

  AdvanceMinutes(10);
  for (const auto& [type, listID, entryID] : pairs) ModifyRecord(type, listID, "<Phone>555-0111</Phone>");
  AdvanceMinutes(1);
  Synchronise();
  EXPECT_TRUE(failedLinks.empty()) << DebugLog();
  for (const auto& [type, listID, entryID] : pairs) {
    SCOPED_TRACE(type);
    EXPECT_EQ(CardField(entryID, "BusinessTelephoneNumber"), "555-0111");
    EXPECT_EQ(CardField(entryID, "Email1Address"), type + "@example.com");
    EXPECT_EQ(RecordField(listID, "Email", type), type + "@example.com");
    EXPECT_EQ(GetContactItem(entryID)->Parent()->EntryID(), family->EntryID());
  }
  EXPECT_EQ(Issues().Count(), 0);
  AdvanceMinutes(10);
  Synchronise();
  EXPECT_TRUE(LinksByName().empty()) << ::testing::PrintToString(LinksByName());
}

// Copies of the linked cards, UID and all, lie in two other address books:
// the links keep to their cards in the sync folder, whose edits are carried
// and which take the company's changes, the copies left alone. Once a card
// has left the sync folder and both copies remain, the run cannot tell
// which is the record's card: it names the record and keeps its change
// waiting, guessing neither.
TEST_F(EngineDrivingTest, ACopyOfALinkedCardInAnotherBookIsNeverTakenForIt) {
  const std::vector<std::tuple<std::string, std::string, std::string>> pairs = LinkedCustomerAndVendor();
  std::vector<std::filesystem::path> copies;
  for (const char* book : {"Archive", "Backup"}) {
    const Ref<mail::MAPIFolder> folder = mail.Contacts()->Folders()->Add(book);
    for (const auto& [type, listID, entryID] : pairs) copies.push_back(CopyCard(entryID, folder));
  }
  AdvanceMinutes(10);
  for (const auto& [type, listID, entryID] : pairs) EditElsewhere(entryID, type + "@example.com", "Email1Address");
  AdvanceMinutes(1);
  Synchronise();
  AdvanceMinutes(10);
  for (const auto& [type, listID, entryID] : pairs) ModifyRecord(type, listID, "<Phone>555-0111</Phone>");
  AdvanceMinutes(1);
  Synchronise();
  for (const auto& [type, listID, entryID] : pairs) {
    SCOPED_TRACE(type);
    EXPECT_EQ(RecordField(listID, "Email", type), type + "@example.com") << DebugLog();
    const std::string card = winsys::ReadTextFile(mail.Root() / syncFolder->Path() / (entryID + ".vcf"));
    EXPECT_THAT(card, ::testing::HasSubstr("555-0111"));
    EXPECT_FALSE(RowOf(entryID).OLDirty || RowOf(entryID).FWDirty);
  }
  for (const std::filesystem::path& copy : copies)
    EXPECT_THAT(winsys::ReadTextFile(copy), ::testing::Not(::testing::HasSubstr("555-0111"))) << copy;
  EXPECT_TRUE(failedLinks.empty());
  EXPECT_EQ(Issues().Count(), 0);

  AdvanceMinutes(10);
  for (const auto& [type, listID, entryID] : pairs) {
    std::filesystem::remove(mail.Root() / syncFolder->Path() / (entryID + ".vcf"));
    ModifyRecord(type, listID, "<Phone>555-0122</Phone>");
  }
  AdvanceMinutes(1);
  Synchronise();
  EXPECT_THAT(IssueNames(ktError), ::testing::UnorderedElementsAre("Abbot Marine", "Dune Supplies")) << DebugLog();
  for (const auto& [type, listID, entryID] : pairs) EXPECT_TRUE(RowOf(entryID).FWDirty) << type;
  for (const std::filesystem::path& copy : copies)
    EXPECT_THAT(winsys::ReadTextFile(copy), ::testing::Not(::testing::HasSubstr("555-0122"))) << copy;
}

// The company file gives a customer's bill-to address and a vendor's address
// a country, which reaches their cards, then removes it: the cards lose it
// too. A country the user then types on a card, which the company file does
// not hold, stays on the card when the record changes again.
TEST_F(EngineDrivingTest, ACountryTheCompanyFileRemovesLeavesTheCardTooATypedOneStays) {
  company->SetCustBillToMap("Business Address");
  company->SetVendAddressMap("Business Address");
  const std::vector<std::tuple<std::string, std::string, std::string>> pairs = LinkedCustomerAndVendor();
  const auto setAddress = [&](const std::string& country) {
    for (const auto& [type, listID, entryID] : pairs)
      ModifyRecord(type, listID,
                   "<" + std::string(type == "Customer" ? "BillAddress" : "VendorAddress") +
                       "><City>Madrid</City><PostalCode>28001</PostalCode><Country>" + country + "</Country></" +
                       (type == "Customer" ? "BillAddress" : "VendorAddress") + ">");
  };
  const auto expectCards = [&](const std::string& country, const char* step) {
    for (const auto& [type, listID, entryID] : pairs) {
      EXPECT_EQ(CardField(entryID, "BusinessAddressCountry"), country) << type << ", " << step << DebugLog();
      EXPECT_EQ(CardField(entryID, "BusinessAddressPostalCode"), "28001") << type << ", " << step;
    }
  };
  AdvanceMinutes(10);
  setAddress("Spain");
  AdvanceMinutes(1);
  Synchronise();
  expectCards("Spain", "set");

  AdvanceMinutes(10);
  setAddress("");
  AdvanceMinutes(1);
  Synchronise();
  expectCards("", "removed");

  AdvanceMinutes(10);
  for (const auto& [type, listID, entryID] : pairs) EditElsewhere(entryID, "France", "BusinessAddressCountry");
  AdvanceMinutes(1);
  Synchronise();
  AdvanceMinutes(10);
  for (const auto& [type, listID, entryID] : pairs) ModifyRecord(type, listID, "<Phone>555-0111</Phone>");
  AdvanceMinutes(1);
  Synchronise();
  expectCards("France", "typed on the card");
  EXPECT_TRUE(failedLinks.empty()) << DebugLog();
}

// A link file an older version wrote keeps the countries its links carried
// in a table of their own. Until a run carries a link they decide as before:
// a country the company file removes leaves the card where the link carried
// it, and stays on a card whose link carried none. A link's carry takes
// their place, and no run writes that table.
TEST_F(EngineDrivingTest, AnOlderLinkFilesCarriedCountriesDecideUntilItsLinksAreCarried) {
  company->SetCustBillToMap("Business Address");
  company->SetVendAddressMap("Business Address");
  const std::vector<std::tuple<std::string, std::string, std::string>> pairs = LinkedCustomerAndVendor();
  const auto setCountry = [&](const std::string& type, const std::string& listID, const std::string& country) {
    const std::string address = type == "Customer" ? "BillAddress" : "VendorAddress";
    ModifyRecord(type, listID,
                 "<" + address + "><City>Madrid</City><Country>" + country + "</Country></" + address + ">");
  };
  AdvanceMinutes(10);
  for (const auto& [type, listID, entryID] : pairs) setCountry(type, listID, "Spain");
  AdvanceMinutes(1);
  Synchronise();
  EXPECT_FALSE(HasTable("CarriedCountries")) << "a run";
  // The file as the older version left it: the customer's link carried
  // Spain, the vendor's none.
  const std::string customerCard = std::get<2>(pairs[0]);
  const std::string vendorCard = std::get<2>(pairs[1]);
  sqlite::Database(DatabaseFile(), sqlite::OpenMode::ExistingOnly).Execute("DROP TABLE CarriedState");
  KeepCountryAsAnOlderVersion(customerCard, "BusinessAddress", "Spain");
  AdvanceMinutes(10);
  for (const auto& [type, listID, entryID] : pairs) setCountry(type, listID, "");
  AdvanceMinutes(1);
  Synchronise();
  EXPECT_EQ(CardField(customerCard, "BusinessAddressCountry"), "") << DebugLog();
  EXPECT_EQ(CardField(vendorCard, "BusinessAddressCountry"), "Spain");
  EXPECT_FALSE(HasTable("CarriedCountries")) << "the links' carry";
  EXPECT_TRUE(failedLinks.empty()) << DebugLog();
}

// A first run meets a customer and a vendor whose cards hold another phone:
// two conflicts, left for the user. Whatever changes later on either side
// (the customer's card gets an e-mail, the vendor a fax in the company file),
// each stays a conflict with both sides held, run after run, until the
// sides agree.
TEST_F(EngineDrivingTest, AConflictAFirstRunFoundStaysUntilItIsResolved) {
  company->SetSyncConflictAction(ombrise::fwRaiseConflict);
  company->SetCustPhoneMap("Business Phone");
  company->SetVendPhoneMap("Business Phone");
  company->SetCustEmailMap("Email");
  company->SetVendEmailMap("Email");
  company->SetCustFaxMap("Business Fax Number");
  company->SetVendFaxMap("Business Fax Number");
  addin.SyncSettings->SaveManifest();
  struct Side {
    const char* type;
    std::string name, listID, entryID;
  };
  std::vector<Side> sides = {{"Customer", "Abbot Marine", AddCustomer("Abbot Marine"), {}},
                             {"Vendor", "Dune Supplies", AddVendor("Dune Supplies"), {}}};
  for (Side& side : sides) {
    ModifyRecord(side.type, side.listID, "<LastName>" + side.name + "</LastName><Phone>555-0001</Phone>");
    const Ref<mail::ContactItem> card = SaveContact(side.name);
    card->SetProperty("BusinessTelephoneNumber", automation::Variant("555-0002"));
    card->Save();
    side.entryID = card->EntryID();
  }
  Synchronise();
  for (const Side& side : sides) EXPECT_THAT(ActionsFor(side.name), Contains(ConflictResolve)) << side.name;

  AdvanceMinutes(10);
  EditElsewhere(sides[0].entryID, "abbot@example.com", "Email1Address");
  ModifyRecord("Vendor", sides[1].listID, "<Fax>555-0009</Fax>");
  for (int run = 0; run < 2; ++run) {
    AdvanceMinutes(1);
    Synchronise();
    for (const Side& side : sides) {
      SCOPED_TRACE(side.name + " run " + std::to_string(run));
      EXPECT_THAT(ActionsFor(side.name), Contains(ConflictResolve)) << DebugLog();
      EXPECT_EQ(RecordField(side.listID, "Phone", side.type), "555-0001");
      EXPECT_EQ(CardField(side.entryID, "BusinessTelephoneNumber"), "555-0002");
      EXPECT_TRUE(RowOf(side.entryID).OLDirty && RowOf(side.entryID).FWDirty) << "both sides held";
    }
    EXPECT_EQ(RecordField(sides[0].listID, "Email"), "");
    EXPECT_EQ(CardField(sides[1].entryID, "BusinessFaxNumber"), "");
    AdvanceMinutes(10);
  }

  // The user makes the two sides agree: the conflicts are gone.
  for (const Side& side : sides) EditElsewhere(side.entryID, "555-0001");
  EditElsewhere(sides[0].entryID, "", "Email1Address");
  EditElsewhere(sides[1].entryID, "555-0009", "BusinessFaxNumber");
  AdvanceMinutes(1);
  Synchronise();
  AdvanceMinutes(10);
  Synchronise();
  for (const Side& side : sides) {
    EXPECT_THAT(ActionsFor(side.name), ::testing::Not(Contains(ConflictResolve))) << side.name;
    EXPECT_FALSE(RowOf(side.entryID).OLDirty || RowOf(side.entryID).FWDirty) << side.name;
  }
}

// Under "ignore all", a first run links a customer and a vendor whose cards
// agree with their records in every mapped field: what the pair holds is
// what its link carries, so the company's later change of each record
// reaches its card.
TEST_F(EngineDrivingTest, APairAFirstRunFoundAgreeingTakesTheCompanysLaterChangeUnderIgnoreAll) {
  company->SetSyncConflictAction(ombrise::fwIgnoreAll);
  const std::vector<std::tuple<std::string, std::string, std::string>> pairs = LinkedCustomerAndVendor();
  for (const auto& [type, listID, entryID] : pairs) ASSERT_EQ(RowOf(entryID).ListID, listID) << DebugLog();
  AdvanceMinutes(10);
  for (const auto& [type, listID, entryID] : pairs) ModifyRecord(type, listID, "<Phone>555-0155</Phone>");
  AdvanceMinutes(1);
  Synchronise();
  EXPECT_TRUE(failedLinks.empty()) << DebugLog();
  for (const auto& [type, listID, entryID] : pairs)
    EXPECT_EQ(CardField(entryID, "BusinessTelephoneNumber"), "555-0155") << type << DebugLog();
}

// An edit that keeps the card's REV (a script, a text editor), made right
// after a run's end, is carried by the next run: it reads as made after the
// last synchronisation, not at the REV that the run wrote.
TEST_F(EngineDrivingTest, AnEditThatKeepsTheRevRightAfterARunIsCarriedByTheNextRun) {
  const auto [listID, entryID] = LinkedPair();
  AdvanceMinutes(10);
  ModifyRecord("Customer", listID, "<Phone>555-0111</Phone>");
  AdvanceMinutes(1);
  Synchronise();
  ASSERT_EQ(CardField(entryID, "BusinessTelephoneNumber"), "555-0111") << DebugLog();
  EditElsewhere(entryID, "555-0122", "BusinessTelephoneNumber", Rev::Kept);
  AdvanceMinutes(10);
  Synchronise();
  EXPECT_EQ(RecordPhone(listID), "555-0122");
}

// Another user changes a field no map exchanges while the user reviews a run
// that carries a card's e-mail: the product refuses the stale write, and the
// next run carries the e-mail, since the record changed nothing the card
// shows: no conflict, nothing of the record written over the card.
TEST_F(EngineDrivingTest, ACardEditRefusedOverAnUnmappedChangeIsCarriedByTheNextRun) {
  const std::vector<std::tuple<std::string, std::string, std::string>> pairs = LinkedCustomerAndVendor();
  AdvanceMinutes(10);
  for (const auto& [type, listID, entryID] : pairs) EditElsewhere(entryID, type + "@example.com", "Email1Address");
  AdvanceMinutes(1);
  Synchronise([&] {
    for (const auto& [type, listID, entryID] : pairs) ModifyRecord(type, listID, "<Fax>555-0009</Fax>");
  });
  ASSERT_EQ(failedLinks.size(), pairs.size()) << DebugLog();
  AdvanceMinutes(10);
  Synchronise();
  EXPECT_TRUE(failedLinks.empty()) << DebugLog();
  for (const auto& [type, listID, entryID] : pairs) {
    SCOPED_TRACE(type);
    EXPECT_EQ(RecordField(listID, "Email", type), type + "@example.com");
    EXPECT_EQ(CardField(entryID, "Email1Address"), type + "@example.com");
    EXPECT_EQ(RecordField(listID, "Fax", type), "555-0009");
  }
}

// What each side holds, weighed against what its link last carried, is the
// change; no time of either side, nor the clock, decides it.
class ChangeIsWhatASideHolds : public EngineDrivingTest {
protected:
  void SetUp() override {
    EngineDrivingTest::SetUp();
    pairs = LinkedCustomerAndVendor();
    for (const auto& [type, listID, entryID] : pairs) ASSERT_EQ(RowOf(entryID).ListID, listID) << DebugLog();
  }

  // A copy of the company file as it stands, to put back later.
  std::filesystem::path BackUpCompany() {
    std::filesystem::path backup = companyFolder.Path() / "Harbour Lights before.fww";
    fenwold::BackUpCompanyFile(companyPath, backup);
    return backup;
  }
  // The company changes each record's phone and then puts it back, each
  // change reaching its card; then the company file is restored from a copy
  // taken before: each record holds what its link last carried, by an older
  // edit sequence.
  void RestoreACopyFromBeforeThePhonesChangedAndCameBack() {
    const std::filesystem::path backup = BackUpCompany();
    for (const std::string phone : {"555-0193", ""}) {
      AdvanceMinutes(10);
      for (const auto& [type, listID, entryID] : pairs) ModifyRecord(type, listID, "<Phone>" + phone + "</Phone>");
      AdvanceMinutes(1);
      Synchronise();
      for (const auto& [type, listID, entryID] : pairs)
        ASSERT_EQ(CardField(entryID, "BusinessTelephoneNumber"), phone) << type << DebugLog();
    }
    fenwold::RestoreCompanyFile(companyPath, backup);
  }
  // The settings wizard's run, while it is open another program giving
  // each pair's card an e-mail of its type's name; false when the wizard did
  // not open.
  bool RunWithoutReviewWhileCardsGetAnEmail() {
    whileTheSettingsWizardIsOpen = [this] {
      for (const auto& [type, listID, entryID] : pairs) EditElsewhere(entryID, type + "@example.com", "Email1Address");
      AdvanceMinutes(10);
    };
    return RunWithoutReview();
  }
  // Ten minutes on, the user moves every pair's card into a new book,
  // "Family"; ten minutes later.
  Ref<mail::MAPIFolder> MoveCardsToANewBook() {
    AdvanceMinutes(10);
    const Ref<mail::MAPIFolder> family = mail.Contacts()->Folders()->Add("Family");
    for (const auto& [type, listID, entryID] : pairs) MoveCard(entryID, family);
    AdvanceMinutes(10);
    return family;
  }

  // A synchronisation that the user accepts, whose apply run ends as a kill
  // would once it wrote its cards, before their links are kept.
  void SynchroniseKilledOnceCardsWritten() {
    veltrane::fwSyncOutlook::SetCardsWrittenHook([] { throw std::runtime_error("killed"); });
    Synchronise();
    veltrane::fwSyncOutlook::SetCardsWrittenHook(nullptr);
    ASSERT_TRUE(addin.RunFailed) << DebugLog();
  }
  // The entry ID of the sync folder's card filed as name; "" when none.
  std::string CardNamed(const std::string& name) {
    const Ref<mail::Items> cards = syncFolder->Items();
    for (int32_t i = 1; i <= cards->Count(); ++i)
      if (cards->Item(i)->FileAs() == name) return cards->Item(i)->EntryID();
    return {};
  }
  // The runs after a killed one: the settings wizard's without review first
  // unless reviewed (it opens, or stays closed when wizardOpens is false),
  // then a reviewed one. Each carries every pair and raises no issue; after
  // comes after each.
  void RunsAfterTheKill(bool reviewed, const std::function<void()>& after, bool wizardOpens = true) {
    for (const bool run : {reviewed, true}) {
      AdvanceMinutes(1);
      if (run)
        Synchronise();
      else
        ASSERT_EQ(RunWithoutReview(), wizardOpens) << DebugLog();
      for (const LinkFailure& failure : failedLinks) ADD_FAILURE() << failure.name << ": " << failure.reason;
      EXPECT_EQ(Issues().Count(), 0);
      after();
    }
  }

  // Minutes from the clock's now, in UTC.
  automation::Date UtcIn(double minutes) const {
    return automation::Date::FromSerial(clock.UtcNow().Serial() + minutes / 1'440.0);
  }
  void ShiftClockMinutes(int64_t minutes) { clock.Shift(minutes * 60'000); }

  // The settings name a new address book holding a card filed under each
  // pair's name, and a first run over it links them while the earlier
  // book's links stay: the new cards' entry IDs.
  std::vector<std::string> LinkInANewBook() {
    syncFolder = mail.Contacts()->Folders()->Add("Harbour Lights 2026");
    std::vector<std::string> cards;
    for (const auto& [type, listID, entryID] : pairs)
      cards.push_back(SaveContact(CardField(entryID, "FileAs"))->EntryID());
    company = addin.SyncSettings->Databases()->Item(automation::Variant(companyPath.string()));
    company->SetSyncFolderID(syncFolder->EntryID());
    company->SetCustFolderID(syncFolder->EntryID());
    company->SetVendFolderID(syncFolder->EntryID());
    company->SetSyncInitialPending(true);
    addin.SyncSettings->SaveManifest();
    AdvanceMinutes(10);
    Synchronise();
    for (size_t i = 0; i < pairs.size(); ++i) EXPECT_EQ(RowOf(cards[i]).ListID, std::get<1>(pairs[i])) << DebugLog();
    return cards;
  }

  // The settings wizard asked for, in which the user changes the field
  // mappings: as the wizard's import does, the book is emptied and its
  // links forgotten, and the import fills it from the company file.
  bool ChangeTheMappingsInTheSettingsWizard() {
    whileTheSettingsWizardIsOpen = [] {
      ombrise::fwDatabase& active = *SyncSettings().ActiveDB();
      active.SetCustMappingAltered(true);
      active.SetVendMappingAltered(true);
      active.SetInitialRun(ombrise::RunBoth);
      SyncSettings().SaveManifest(false);
      MappingChangedWork();
    };
    return RunWithoutReview();
  }

  // record type, list ID, entry ID: a customer and a vendor.
  std::vector<std::tuple<std::string, std::string, std::string>> pairs;
};

// A card whose e-mail another program set and copied in with its times kept
// (cp -p, rsync -t), 20 minutes before the last run: the next run carries it,
// and the company's later phone change leaves it on the card.
TEST_F(ChangeIsWhatASideHolds, AnEditCopiedInWithOlderTimesIsCarried) {
  AdvanceMinutes(30);
  Synchronise();
  for (const auto& [type, listID, entryID] : pairs)
    EditElsewhere(entryID, type + "@example.com", "Email1Address", Rev::Renewed, UtcIn(-20));
  AdvanceMinutes(10);
  Synchronise();
  for (const auto& [type, listID, entryID] : pairs) {
    EXPECT_EQ(RecordField(listID, "Email", type), type + "@example.com") << type << DebugLog();
    ModifyRecord(type, listID, "<Phone>555-0133</Phone>");
  }
  AdvanceMinutes(10);
  Synchronise();
  for (const auto& [type, listID, entryID] : pairs) {
    SCOPED_TRACE(type);
    EXPECT_EQ(CardField(entryID, "BusinessTelephoneNumber"), "555-0133");
    EXPECT_EQ(CardField(entryID, "Email1Address"), type + "@example.com");
    EXPECT_EQ(RecordField(listID, "Email", type), type + "@example.com");
  }
}

// One run made while the clock was two hours fast: once the clock is put
// right, a card's e-mail and a record's phone made since are carried, each
// way for the customer and the vendor, and nothing comes back over them.
TEST_F(ChangeIsWhatASideHolds, ARunWithTheClockAheadHidesNoLaterEdit) {
  AdvanceMinutes(10);
  ShiftClockMinutes(120);
  Synchronise();
  ShiftClockMinutes(-120);
  for (size_t round = 0; round < 2; ++round) {
    AdvanceMinutes(10);
    const auto& [cardType, cardListID, cardEntryID] = pairs[round];
    const auto& [recordType, recordListID, recordEntryID] = pairs[1 - round];
    const std::string email = "round" + std::to_string(round) + "@example.com";
    const std::string phone = "555-014" + std::to_string(round);
    EditElsewhere(cardEntryID, email, "Email1Address");
    ModifyRecord(recordType, recordListID, "<Phone>" + phone + "</Phone>");
    AdvanceMinutes(1);
    Synchronise();
    SCOPED_TRACE(round);
    EXPECT_EQ(RecordField(cardListID, "Email", cardType), email) << DebugLog();
    EXPECT_EQ(CardField(cardEntryID, "Email1Address"), email);
    EXPECT_EQ(CardField(recordEntryID, "BusinessTelephoneNumber"), phone);
    EXPECT_EQ(RecordField(recordListID, "Phone", recordType), phone);
  }
}

// A customer and a vendor the company adds after a run made while the clock
// was two hours fast, once the clock is put right: each gets a card.
TEST_F(ChangeIsWhatASideHolds, ARecordAddedAfterARunWithTheClockAheadGetsACard) {
  AdvanceMinutes(10);
  ShiftClockMinutes(120);
  Synchronise();
  ShiftClockMinutes(-120);
  AdvanceMinutes(10);
  AddCustomer("Late Marine");
  AddVendor("Late Supplies");
  AdvanceMinutes(1);
  Synchronise();
  EXPECT_TRUE(failedLinks.empty()) << DebugLog();
  std::vector<std::string> names;
  for (int32_t i = 1; i <= syncFolder->Items()->Count(); ++i) names.push_back(syncFolder->Items()->Item(i)->FileAs());
  EXPECT_THAT(names, ::testing::IsSupersetOf({"Late Marine", "Late Supplies"}));
}

// The user deletes the cards of a customer and a vendor, and the settings
// wizard's run forgets their links: no run brings the cards back while their
// records stay as they were. Another user then changes each record while
// the user reviews a run: the run after gives each a new card that holds
// the change.
TEST_F(ChangeIsWhatASideHolds, ARecordChangedAfterItsCardWasDeletedGetsANewCard) {
  AdvanceMinutes(10);
  for (const auto& [type, listID, entryID] : pairs) GetContactItem(entryID)->Delete();
  AdvanceMinutes(1);
  ASSERT_TRUE(RunWithoutReview()) << DebugLog();
  for (const auto& row : Rows())
    for (const auto& [type, listID, entryID] : pairs) ASSERT_NE(row.EntryID, entryID) << type << ": link kept";
  AdvanceMinutes(10);
  Synchronise();
  ASSERT_EQ(syncFolder->Items()->Count(), 0) << "a deleted card brought back" << DebugLog();
  AdvanceMinutes(10);
  Synchronise([&] {
    for (const auto& [type, listID, entryID] : pairs) ModifyRecord(type, listID, "<Phone>555-0166</Phone>");
  });
  AdvanceMinutes(10);
  Synchronise();
  EXPECT_TRUE(failedLinks.empty()) << DebugLog();
  ASSERT_EQ(syncFolder->Items()->Count(), 2) << DebugLog();
  for (int32_t i = 1; i <= 2; ++i)
    EXPECT_EQ(syncFolder->Items()->Item(i)->GetProperty("BusinessTelephoneNumber").ToString(), "555-0166");
}

// A card dated two hours ahead (its REV and its file's time): its e-mail is
// carried, and the company's later phone change is no conflict; it reaches
// the card, which keeps its e-mail.
TEST_F(ChangeIsWhatASideHolds, ACardDatedInTheFutureMakesNoLaterChangeAConflict) {
  RaiseConflicts();
  AdvanceMinutes(10);
  for (const auto& [type, listID, entryID] : pairs)
    EditElsewhere(entryID, type + "@example.com", "Email1Address", Rev::Renewed, UtcIn(120));
  Synchronise();
  for (const auto& [type, listID, entryID] : pairs) {
    EXPECT_EQ(RecordField(listID, "Email", type), type + "@example.com") << DebugLog();
    ModifyRecord(type, listID, "<Phone>555-0155</Phone>");
  }
  AdvanceMinutes(10);
  Synchronise();
  for (const auto& [type, listID, entryID] : pairs) {
    SCOPED_TRACE(type);
    EXPECT_THAT(ActionsFor(type == "Customer" ? "Abbot Marine" : "Dune Supplies"), ElementsAre(OutlookMod));
    EXPECT_EQ(CardField(entryID, "BusinessTelephoneNumber"), "555-0155");
    EXPECT_EQ(CardField(entryID, "Email1Address"), type + "@example.com");
    EXPECT_EQ(Issues().Count(), 0);
  }
}

// The company file is restored from a copy taken before the last runs: a
// record's e-mail that a card carried into it since is not taken from the
// card when the company next changes the record, and a card whose record the
// copy does not hold is named when it changes; each pair is left to the user.
TEST_F(ChangeIsWhatASideHolds, ACompanyFileRestoredFromAnOlderCopyErasesNothingFromACard) {
  const std::filesystem::path backup = BackUpCompany();
  AdvanceMinutes(10);
  const std::vector<std::pair<std::string, std::string>> added = {{"Customer", AddCustomer("Eyre Foods")},
                                                                  {"Vendor", AddVendor("Fell Tools")}};
  for (const auto& [type, listID, entryID] : pairs) EditElsewhere(entryID, type + "@example.com", "Email1Address");
  AdvanceMinutes(1);
  Synchronise();
  for (const auto& [type, listID, entryID] : pairs)
    ASSERT_EQ(RecordField(listID, "Email", type), type + "@example.com") << DebugLog();
  std::vector<std::string> addedCards;
  for (const auto& [type, listID] : added)
    for (const link_table::LinkRow& row : Rows())
      if (row.ListID == listID) addedCards.push_back(row.EntryID);
  ASSERT_EQ(addedCards.size(), 2u) << DebugLog();

  fenwold::RestoreCompanyFile(companyPath, backup);
  AdvanceMinutes(10);
  for (const auto& [type, listID, entryID] : pairs) ModifyRecord(type, listID, "<Phone>555-0166</Phone>");
  for (const std::string& entryID : addedCards) EditElsewhere(entryID, "555-0177");
  for (int run = 0; run < 2; ++run) {
    AdvanceMinutes(1);
    Synchronise();
    SCOPED_TRACE(run);
    EXPECT_THAT(IssueNames(ktConflict), ::testing::UnorderedElementsAre("Abbot Marine", "Dune Supplies")) << DebugLog();
    EXPECT_THAT(IssueNames(ktError), ::testing::UnorderedElementsAre("Eyre Foods", "Fell Tools"));
    for (const auto& [type, listID, entryID] : pairs) {
      EXPECT_EQ(CardField(entryID, "Email1Address"), type + "@example.com") << type;
      EXPECT_TRUE(RowOf(entryID).OLDirty && RowOf(entryID).FWDirty) << "left to the user";
    }
    for (const std::string& entryID : addedCards) EXPECT_EQ(CardField(entryID, "BusinessTelephoneNumber"), "555-0177");
  }
}

// The company file restored from a copy taken before the company gave a
// customer and a vendor a country their cards then took: the records differ
// from their cards by that country alone. Each run names the pair and holds
// it, the card keeping its country; the card's later edit waits with it.
TEST_F(ChangeIsWhatASideHolds, ARecordThatWentBackOnlyByItsCountryIsNamed) {
  RaiseConflicts();
  company->SetCustBillToMap("Business Address");
  company->SetVendAddressMap("Business Address");
  addin.SyncSettings->SaveManifest();
  // Carried once with the addresses mapped.
  for (const auto& [type, listID, entryID] : pairs) ModifyRecord(type, listID, "<Phone>555-0190</Phone>");
  AdvanceMinutes(1);
  Synchronise();
  const std::filesystem::path backup = BackUpCompany();
  AdvanceMinutes(10);
  for (const auto& [type, listID, entryID] : pairs) {
    const std::string address = type == "Customer" ? "BillAddress" : "VendorAddress";
    ModifyRecord(type, listID, "<" + address + "><Country>Spain</Country></" + address + ">");
  }
  AdvanceMinutes(1);
  Synchronise();
  for (const auto& [type, listID, entryID] : pairs)
    ASSERT_EQ(CardField(entryID, "BusinessAddressCountry"), "Spain") << type << DebugLog();

  fenwold::RestoreCompanyFile(companyPath, backup);
  for (int run = 0; run < 2; ++run) {
    AdvanceMinutes(10);
    if (run == 1)
      for (const auto& [type, listID, entryID] : pairs) EditElsewhere(entryID, type + "@example.com", "Email1Address");
    AdvanceMinutes(1);
    Synchronise();
    SCOPED_TRACE(run);
    EXPECT_THAT(IssueNames(ktConflict), ::testing::UnorderedElementsAre("Abbot Marine", "Dune Supplies")) << DebugLog();
    // Each shows the country that differs.
    for (int32_t i = 1; i <= Issues().Count(); ++i) {
      const Ref<clsConflictItems> items = Issues().Item(automation::Variant(i))->Issue().As<clsConflictObj>()->ConflictItems();
      std::vector<std::string> shown;
      for (int32_t at = 1; at <= items->Count(); ++at) {
        const Ref<clsConflictItem> item = items->Item(automation::Variant(at));
        shown.push_back(item->OutlookField() + "=" + item->OutlookValue() + " | " + item->FenwoldValue());
      }
      EXPECT_THAT(shown, ::testing::Contains("Business Address Country=Spain | "));
    }
    for (const auto& [type, listID, entryID] : pairs) {
      EXPECT_EQ(CardField(entryID, "BusinessAddressCountry"), "Spain") << type;
      EXPECT_EQ(RecordField(listID, "Country", type), "") << type;
      EXPECT_EQ(RecordField(listID, "Email", type), "") << type;
      EXPECT_TRUE(RowOf(entryID).OLDirty && RowOf(entryID).FWDirty) << type << " held for the user";
    }
  }
}

// The company file restored from a copy taken before the company changed a
// customer's and a vendor's phone and then put it back: each record holds
// what its link last carried, by an older edit sequence. Each run names the
// pair and holds it for the user.
TEST_F(ChangeIsWhatASideHolds, ARecordThatWentBackToWhatItsLinkCarriedIsNamed) {
  RestoreACopyFromBeforeThePhonesChangedAndCameBack();
  for (int run = 0; run < 2; ++run) {
    AdvanceMinutes(10);
    Synchronise();
    SCOPED_TRACE(run);
    EXPECT_THAT(IssueNames(ktConflict), ::testing::UnorderedElementsAre("Abbot Marine", "Dune Supplies")) << DebugLog();
    for (const auto& [type, listID, entryID] : pairs)
      EXPECT_TRUE(RowOf(entryID).OLDirty && RowOf(entryID).FWDirty) << type << " held for the user";
  }
}

// The same restored company file, while the settings wizard is open another
// program gives each card an e-mail: the wizard's run holds each pair,
// writing no card's edit over a record that went back, and the held card
// edit keeps the wizard closed after.
TEST_F(ChangeIsWhatASideHolds, ARecordThatWentBackToWhatItsLinkCarriedIsHeldByTheRunWithoutReview) {
  RestoreACopyFromBeforeThePhonesChangedAndCameBack();
  AdvanceMinutes(10);
  ASSERT_TRUE(RunWithoutReviewWhileCardsGetAnEmail()) << DebugLog();
  for (const auto& [type, listID, entryID] : pairs) {
    SCOPED_TRACE(type);
    EXPECT_EQ(RecordField(listID, "Email", type), "") << DebugLog();
    EXPECT_EQ(CardField(entryID, "Email1Address"), type + "@example.com");
  }
  AdvanceMinutes(10);
  EXPECT_FALSE(RunWithoutReview()) << "the held pair's card edit waits";
}

// The company file restored from a copy that holds each record as its link
// last carried it, while the record's later change waited on its side of
// the link: held in a conflict with the card's e-mail, or because the folder
// took no card. Only the card changed since: its e-mail is carried, and
// nothing is held back; also after a run whose writes of the records the
// product refused.
class RecordPutBackToWhatWasCarried : public ChangeIsWhatASideHolds, public ::testing::WithParamInterface<bool> {
protected:
  void HoldTheRecordsChangeThenPutItBack() {
    const bool heldInAConflict = GetParam();
    RaiseConflicts();
    const std::filesystem::path backup = BackUpCompany();
    AdvanceMinutes(10);
    for (const auto& [type, listID, entryID] : pairs) {
      ModifyRecord(type, listID, "<Phone>555-0177</Phone>");
      if (heldInAConflict) EditElsewhere(entryID, type + "@example.com", "Email1Address");
    }
    AdvanceMinutes(1);
    Synchronise([&] { mail.app->SetSavesFail(!heldInAConflict); });
    mail.app->SetSavesFail(false);
    for (const auto& [type, listID, entryID] : pairs) {
      ASSERT_TRUE(RowOf(entryID).FWDirty) << type << ": the record's change waits" << DebugLog();
      ASSERT_EQ(CardField(entryID, "BusinessTelephoneNumber"), "") << type;
    }

    fenwold::RestoreCompanyFile(companyPath, backup);
    AdvanceMinutes(10);
    if (!heldInAConflict)
      for (const auto& [type, listID, entryID] : pairs) EditElsewhere(entryID, type + "@example.com", "Email1Address");
  }
  void ExpectOnlyTheCardsChangeCarried() {
    for (int run = 0; run < 2; ++run) {
      AdvanceMinutes(1);
      Synchronise();
      SCOPED_TRACE(run);
      EXPECT_EQ(Issues().Count(), 0) << DebugLog();
      EXPECT_TRUE(failedLinks.empty());
      for (const auto& [type, listID, entryID] : pairs) {
        SCOPED_TRACE(type);
        EXPECT_EQ(RecordField(listID, "Email", type), type + "@example.com");
        EXPECT_EQ(RecordField(listID, "Phone", type), "");
        EXPECT_EQ(CardField(entryID, "Email1Address"), type + "@example.com");
        EXPECT_EQ(CardField(entryID, "BusinessTelephoneNumber"), "");
        EXPECT_FALSE(RowOf(entryID).OLDirty || RowOf(entryID).FWDirty) << "nothing held back";
      }
      AdvanceMinutes(10);
    }
  }
};

TEST_P(RecordPutBackToWhatWasCarried, OnlyTheCardsChangeIsLeftAndCarried) {
  HoldTheRecordsChangeThenPutItBack();
  ExpectOnlyTheCardsChangeCarried();
}

TEST_P(RecordPutBackToWhatWasCarried, OnlyTheCardsChangeIsCarriedAfterARunThatCouldNotWriteIt) {
  HoldTheRecordsChangeThenPutItBack();
  AdvanceMinutes(1);
  Synchronise([&] {
    for (const char* refused : {"CustomerModRq", "VendorModRq"})
      faults->ForceStatus(refused, 3200, "The edit sequence is out of date.", true);
  });
  faults->Clear();
  std::vector<std::string> notCarried;
  for (const LinkFailure& failure : failedLinks) notCarried.push_back(failure.name);
  EXPECT_THAT(notCarried, ::testing::UnorderedElementsAre("Abbot Marine", "Dune Supplies")) << DebugLog();
  for (const auto& [type, listID, entryID] : pairs) EXPECT_EQ(RecordField(listID, "Email", type), "") << type;
  AdvanceMinutes(10);
  ExpectOnlyTheCardsChangeCarried();
}

INSTANTIATE_TEST_SUITE_P(ChangeIsWhatASideHolds, RecordPutBackToWhatWasCarried, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "HeldInAConflict" : "HeldByACardWriteThatFailed";
                         });

// The record's change waits because its card was never written: another
// program deleted the card as the run saved it, or the folder took no card
// and another program deleted it after. The company file put back to a copy
// that holds the record as its link last carried it leaves nothing for a
// card: none is brought back, and nothing is named.
class RecordPutBackBesideADeletedCard : public ChangeIsWhatASideHolds, public ::testing::WithParamInterface<bool> {};

TEST_P(RecordPutBackBesideADeletedCard, GetsNoNewCard) {
  const bool deletedAsTheRunSavedIt = GetParam();
  const std::filesystem::path book = mail.Root() / syncFolder->Path();
  const std::filesystem::path backup = BackUpCompany();
  AdvanceMinutes(10);
  for (const auto& [type, listID, entryID] : pairs) ModifyRecord(type, listID, "<Phone>555-0188</Phone>");
  AdvanceMinutes(1);
  Synchronise([&] {
    if (!deletedAsTheRunSavedIt) return mail.app->SetSavesFail(true);
    mail.ns->Session().SetBeforeSave([&](const std::string& fileName) { std::filesystem::remove(book / fileName); });
  });
  mail.app->SetSavesFail(false);
  mail.ns->Session().SetBeforeSave({});
  if (!deletedAsTheRunSavedIt)
    for (const auto& [type, listID, entryID] : pairs) std::filesystem::remove(book / (entryID + ".vcf"));
  ASSERT_EQ(syncFolder->Items()->Count(), 0) << DebugLog();
  for (const auto& [type, listID, entryID] : pairs)
    ASSERT_TRUE(RowOf(entryID).FWDirty) << type << ": the record's change waits" << DebugLog();

  fenwold::RestoreCompanyFile(companyPath, backup);
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    AdvanceMinutes(10);
    Synchronise();
    EXPECT_EQ(syncFolder->Items()->Count(), 0) << "a card for a record that holds what its link carried"
                                               << DebugLog();
    EXPECT_EQ(Issues().Count(), 0);
    EXPECT_TRUE(failedLinks.empty());
    for (const auto& [type, listID, entryID] : pairs) EXPECT_EQ(RecordField(listID, "Phone", type), "") << type;
  }
}

INSTANTIATE_TEST_SUITE_P(ChangeIsWhatASideHolds, RecordPutBackBesideADeletedCard, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "DeletedAsTheRunSavedIt" : "DeletedAfterTheFolderTookNone";
                         });

// The settings point at a new address book, whose first run links its cards
// while the earlier book's links stay: the company's later change of a
// record reaches the card of the book the settings name, never the earlier
// one's, and the user's next edit of that card carries nothing old back.
TEST_F(ChangeIsWhatASideHolds, ARecordLinkedInAnEarlierSyncFolderIsWrittenOnlyToTheCardOfTheFolderNamed) {
  const Ref<mail::MAPIFolder> earlier = syncFolder;
  const std::vector<std::string> cards = LinkInANewBook();

  AdvanceMinutes(10);
  for (const auto& [type, listID, entryID] : pairs) ModifyRecord(type, listID, "<Phone>555-0188</Phone>");
  AdvanceMinutes(1);
  Synchronise();
  for (size_t i = 0; i < pairs.size(); ++i) {
    const auto& [type, listID, entryID] = pairs[i];
    SCOPED_TRACE(type);
    EXPECT_EQ(CardField(cards[i], "BusinessTelephoneNumber"), "555-0188") << DebugLog();
    EXPECT_EQ(earlier->ItemByEntryID(entryID)->GetProperty("BusinessTelephoneNumber").ToString(), "");
    EditElsewhere(cards[i], type + "@example.com", "Email1Address");
  }
  AdvanceMinutes(1);
  Synchronise();
  for (const auto& [type, listID, entryID] : pairs) {
    SCOPED_TRACE(type);
    EXPECT_EQ(RecordField(listID, "Phone", type), "555-0188");
    EXPECT_EQ(RecordField(listID, "Email", type), type + "@example.com");
  }
}

// Records linked in an earlier book and in the one the settings name are
// deleted by the company: their links in the book named go, and such a card
// becomes a new customer's, as a card no link holds does; its later edit
// reaches that customer. The earlier book's rows are left as they are.
TEST_F(ChangeIsWhatASideHolds, ARecordTheCompanyDeletesLeavesNoLinkInTheFolderNamed) {
  const std::vector<std::string> cards = LinkInANewBook();
  AdvanceMinutes(10);
  for (const auto& [type, listID, entryID] : pairs)
    Send("<ListDelRq><ListDelType>" + type + "</ListDelType><ListID>" + listID + "</ListID></ListDelRq>");
  AdvanceMinutes(1);
  Synchronise();
  for (size_t i = 0; i < pairs.size(); ++i) {
    const auto& [type, listID, entryID] = pairs[i];
    EXPECT_NE(RowOf(cards[i]).ListID, listID) << type << DebugLog();
    EXPECT_EQ(RowOf(entryID).ListID, listID) << type << ": the earlier book's row";
    EditElsewhere(cards[i], "555-0166");
  }
  AdvanceMinutes(1);
  Synchronise();
  for (size_t i = 0; i < pairs.size(); ++i) {
    const std::string name = CardField(cards[i], "FileAs");
    const std::string found = Send("<CustomerQueryRq><FullName>" + name + "</FullName></CustomerQueryRq>");
    EXPECT_NE(found.find("<Phone>555-0166</Phone>"), std::string::npos) << name << ": " << found << DebugLog();
  }
}

// The company gives a customer's bill-to address and a vendor's address a
// country, which reaches their cards; then each card and its record take
// another country: a conflict, named and held on both sides run after run.
TEST_F(EngineDrivingTest, ACountryChangedOnBothSidesIsAConflict) {
  company->SetCustBillToMap("Business Address");
  company->SetVendAddressMap("Business Address");
  const std::vector<std::tuple<std::string, std::string, std::string>> pairs = LinkedCustomerAndVendor();
  const auto setCountry = [&](const std::string& country) {
    for (const auto& [type, listID, entryID] : pairs) {
      const std::string address = type == "Customer" ? "BillAddress" : "VendorAddress";
      ModifyRecord(type, listID, "<" + address + "><Country>" + country + "</Country></" + address + ">");
    }
  };
  AdvanceMinutes(10);
  setCountry("Spain");
  AdvanceMinutes(1);
  Synchronise();
  RaiseConflicts();
  AdvanceMinutes(10);
  for (const auto& [type, listID, entryID] : pairs) EditElsewhere(entryID, "France", "BusinessAddressCountry");
  setCountry("Portugal");
  for (int run = 0; run < 2; ++run) {
    AdvanceMinutes(1);
    Synchronise();
    SCOPED_TRACE(run);
    EXPECT_THAT(IssueNames(ktConflict), ::testing::UnorderedElementsAre("Abbot Marine", "Dune Supplies")) << DebugLog();
    for (const auto& [type, listID, entryID] : pairs) {
      EXPECT_EQ(CardField(entryID, "BusinessAddressCountry"), "France") << type;
      EXPECT_EQ(RecordField(listID, "Country", type), "Portugal") << type;
      EXPECT_TRUE(RowOf(entryID).OLDirty && RowOf(entryID).FWDirty) << type << " held for the user";
    }
    AdvanceMinutes(10);
  }
}

// The company makes a customer and a vendor inactive; the e-mail their cards
// get later reaches them all the same, and they stay inactive.
// A card the user deleted in the mail client lies in Deleted Items: the
// company's next change of its record gets a new card in the sync folder,
// and the deleted one is left as it is, whether it was deleted from the
// sync folder (the customer's) or from a book it was moved to (the vendor's).
TEST_F(ChangeIsWhatASideHolds, ARecordWhoseCardWasDeletedGetsANewCardNotTheDeletedOne) {
  AdvanceMinutes(10);
  const Ref<mail::MAPIFolder> family = mail.Contacts()->Folders()->Add("Family");
  for (const auto& [type, listID, entryID] : pairs) {
    if (type == "Vendor") MoveCard(entryID, family);
    GetContactItem(entryID)->Delete();
    ModifyRecord(type, listID, "<Phone>555-0177</Phone>");
  }
  AdvanceMinutes(10);
  Synchronise();
  EXPECT_TRUE(failedLinks.empty()) << DebugLog();
  ASSERT_EQ(syncFolder->Items()->Count(), 2);
  for (int32_t i = 1; i <= 2; ++i)
    EXPECT_EQ(syncFolder->Items()->Item(i)->GetProperty("BusinessTelephoneNumber").ToString(), "555-0177");
  for (const auto& [type, listID, entryID] : pairs)
    EXPECT_EQ(CardField(entryID, "BusinessTelephoneNumber"), "") << type << ": the deleted card written";
}

// A customer and a vendor the company made inactive once the wizard's run
// had linked them: the e-mail another program gives their cards while the
// settings wizard is open reaches them in its run, and they stay inactive.
TEST_F(ChangeIsWhatASideHolds, ACardEditOfAnInactiveRecordIsCarriedByTheRunWithoutReview) {
  AdvanceMinutes(10);
  for (const auto& [type, listID, entryID] : pairs) ModifyRecord(type, listID, "<IsActive>false</IsActive>");
  AdvanceMinutes(1);
  Synchronise();
  AdvanceMinutes(10);
  ASSERT_TRUE(RunWithoutReviewWhileCardsGetAnEmail()) << DebugLog();
  EXPECT_TRUE(failedLinks.empty()) << DebugLog();
  for (const auto& [type, listID, entryID] : pairs) {
    SCOPED_TRACE(type);
    EXPECT_EQ(RecordField(listID, "Email", type), type + "@example.com") << DebugLog();
    EXPECT_EQ(RecordField(listID, "IsActive", type), "false");
  }
}

TEST_F(ChangeIsWhatASideHolds, ACardEditOfAnInactiveRecordIsCarried) {
  AdvanceMinutes(10);
  for (const auto& [type, listID, entryID] : pairs) ModifyRecord(type, listID, "<IsActive>false</IsActive>");
  AdvanceMinutes(1);
  Synchronise();
  AdvanceMinutes(10);
  for (const auto& [type, listID, entryID] : pairs) EditElsewhere(entryID, type + "@example.com", "Email1Address");
  AdvanceMinutes(1);
  Synchronise();
  EXPECT_TRUE(failedLinks.empty()) << DebugLog();
  for (const auto& [type, listID, entryID] : pairs) {
    SCOPED_TRACE(type);
    EXPECT_EQ(RecordField(listID, "Email", type), type + "@example.com") << DebugLog();
    EXPECT_EQ(RecordField(listID, "IsActive", type), "false");
  }
}

// The company changes the phone of a customer and a vendor and makes them
// inactive while their cards' e-mail changes: a conflict, named. Once another program cuts the cards short, each
// run still names both pairs, holds them on both sides and writes no card.
TEST_F(ChangeIsWhatASideHolds, AnInactiveRecordsConflictIsNamedWhileItsCardCannotBeRead) {
  RaiseConflicts();
  AdvanceMinutes(10);
  for (const auto& [type, listID, entryID] : pairs) {
    ModifyRecord(type, listID, "<Phone>555-0144</Phone><IsActive>false</IsActive>");
    EditElsewhere(entryID, type + "@example.com", "Email1Address");
  }
  AdvanceMinutes(1);
  Synchronise();
  ASSERT_THAT(IssueNames(ktConflict), ::testing::UnorderedElementsAre("Abbot Marine", "Dune Supplies")) << DebugLog();
  std::vector<std::pair<std::filesystem::path, std::string>> cutShort;
  for (const auto& [type, listID, entryID] : pairs) {
    const std::string text = winsys::ReadTextFile(CardFile(entryID));
    cutShort.emplace_back(CardFile(entryID), text.substr(0, text.rfind("END:VCARD")));
    winsys::WriteTextFile(cutShort.back().first, cutShort.back().second);
  }
  for (int run = 0; run < 2; ++run) {
    AdvanceMinutes(10);
    Synchronise();
    SCOPED_TRACE(run);
    std::vector<std::string> named;
    for (int32_t i = 1; i <= Issues().Count(); ++i) named.push_back(Issues().Item(automation::Variant(i))->Name());
    EXPECT_THAT(named, ::testing::UnorderedElementsAre("Abbot Marine", "Dune Supplies")) << DebugLog();
    for (const auto& [type, listID, entryID] : pairs) {
      EXPECT_TRUE(RowOf(entryID).OLDirty && RowOf(entryID).FWDirty) << type << " held for the user";
      EXPECT_EQ(RecordField(listID, "Email", type), "") << type;
    }
    for (const auto& [file, text] : cutShort) EXPECT_EQ(winsys::ReadTextFile(file), text);
  }
}

// A pair the run holds back whose card another program cut short, in every
// way the run may come to hold it: each run names it, holds both sides and
// leaves the card as it is.
class HeldWhileUnreadable : public ChangeIsWhatASideHolds {
protected:
  // Another program cuts the card short: its file and the text it left.
  std::pair<std::filesystem::path, std::string> CutShort(const std::string& entryID) {
    const std::filesystem::path file = CardFile(entryID);
    const std::string text = winsys::ReadTextFile(file);
    winsys::WriteTextFile(file, text.substr(0, text.rfind("END:VCARD")));
    return {file, winsys::ReadTextFile(file)};
  }
  // Two runs, each naming every one of names and writing none of cut.
  void ExpectNamedEachRun(const std::vector<std::string>& names,
                          const std::vector<std::pair<std::filesystem::path, std::string>>& cut) {
    for (int run = 0; run < 2; ++run) {
      AdvanceMinutes(10);
      Synchronise();
      SCOPED_TRACE(run);
      std::vector<std::string> named;
      for (int32_t i = 1; i <= Issues().Count(); ++i) named.push_back(Issues().Item(automation::Variant(i))->Name());
      EXPECT_THAT(named, ::testing::UnorderedElementsAreArray(names)) << DebugLog();
      EXPECT_FALSE(addin.RunFailed);
      for (const auto& [file, text] : cut) EXPECT_EQ(winsys::ReadTextFile(file), text);
    }
  }
};

// Changed on both sides, then the card cut short before any run weighed it;
// another book keeps a copy of the card, entry ID and all.
TEST_F(HeldWhileUnreadable, APairChangedOnBothSidesIsNamed) {
  RaiseConflicts();
  const Ref<mail::MAPIFolder> archive = mail.Contacts()->Folders()->Add("Archive");
  AdvanceMinutes(10);
  std::vector<std::pair<std::filesystem::path, std::string>> cut;
  for (const auto& [type, listID, entryID] : pairs) {
    CopyCard(entryID, archive);
    ModifyRecord(type, listID, "<Phone>555-0191</Phone>");
    EditElsewhere(entryID, type + "@example.com", "Email1Address");
    cut.push_back(CutShort(entryID));
  }
  ExpectNamedEachRun({"Abbot Marine", "Dune Supplies"}, cut);
  for (const auto& [type, listID, entryID] : pairs) {
    EXPECT_TRUE(RowOf(entryID).FWDirty) << type << " held for the user";
    EXPECT_EQ(RecordField(listID, "Email", type), "") << type;
  }
}

// The company file restored from a copy that does not hold a record added
// since (renamed since its card was made, and the rename carried, or not);
// its card is edited, then cut short. The pair is named as the link last
// carried its record.
class GoneRecordsUnreadableCard : public HeldWhileUnreadable, public ::testing::WithParamInterface<bool> {};

TEST_P(GoneRecordsUnreadableCard, IsNamedAsItsLinkLastCarriedIt) {
  const bool renamed = GetParam();
  const std::filesystem::path backup = BackUpCompany();
  AdvanceMinutes(10);
  const std::vector<std::pair<std::string, std::string>> added = {{"Customer", AddCustomer("Eyre Foods")},
                                                                  {"Vendor", AddVendor("Fell Tools")}};
  AdvanceMinutes(1);
  Synchronise();
  if (renamed) {
    AdvanceMinutes(10);
    for (const auto& [type, listID] : added) ModifyRecord(type, listID, "<Name>" + type + " Renamed</Name>");
    AdvanceMinutes(1);
    Synchronise();
  }
  std::vector<std::string> cards;
  for (const auto& [type, listID] : added)
    for (const link_table::LinkRow& row : Rows())
      if (row.ListID == listID) cards.push_back(row.EntryID);
  ASSERT_EQ(cards.size(), 2u) << DebugLog();
  fenwold::RestoreCompanyFile(companyPath, backup);
  AdvanceMinutes(10);
  std::vector<std::pair<std::filesystem::path, std::string>> cut;
  for (const std::string& entryID : cards) {
    EditElsewhere(entryID, "555-0192");
    cut.push_back(CutShort(entryID));
  }
  ExpectNamedEachRun(renamed ? std::vector<std::string>{"Customer Renamed", "Vendor Renamed"}
                             : std::vector<std::string>{"Eyre Foods", "Fell Tools"},
                     cut);
}

INSTANTIATE_TEST_SUITE_P(HeldWhileUnreadable, GoneRecordsUnreadableCard, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "RenamedSince" : "AsAdded";
                         });

// Edits made in the mail client wait on two cards of one type, the first of
// which another program then cut short: the settings wizard's check still
// finds the other, warns and does not open.
class EditsWaitingBesideAnUnreadableCard : public HeldWhileUnreadable,
                                           public ::testing::WithParamInterface<std::string> {};

TEST_P(EditsWaitingBesideAnUnreadableCard, KeepTheSettingsWizardClosed) {
  const std::string& type = GetParam();
  const auto& [pairType, pairListID, unreadable] = type == "Customer" ? pairs[0] : pairs[1];
  ASSERT_EQ(pairType, type);
  AdvanceMinutes(10);
  const std::string listID = type == "Customer" ? AddCustomer("Brook Farm") : AddVendor("Eddy Nets");
  AdvanceMinutes(1);
  Synchronise();
  std::string edited;
  for (const link_table::LinkRow& row : Rows())
    if (row.ListID == listID) edited = row.EntryID;
  ASSERT_NE(edited, "") << DebugLog();
  AdvanceMinutes(10);
  EditElsewhere(edited, "555-0144");
  CutShort(unreadable);
  const auto links = automation::New<veltrane::dbManager>();
  for (const std::string& entryID : {unreadable, edited}) links->MarkEditedInOutlook(entryID);
  EXPECT_FALSE(RunWithoutReview()) << "the settings wizard opened while an edit waits\n" << DebugLog();
  EXPECT_TRUE(RowOf(unreadable).OLDirty && RowOf(edited).OLDirty) << "both edits still wait";
}

INSTANTIATE_TEST_SUITE_P(SettingsWizard, EditsWaitingBesideAnUnreadableCard, ::testing::Values("Customer", "Vendor"),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

// Another program edits the card of a customer or a vendor after a run,
// which marks no link as changed, in the book or after moving it to another
// book (as a run carries either): to the settings wizard's check it is an
// edit waiting, as one made in the mail client is.
enum class CardLies { InTheBook, MovedToAnotherBook };

class AnUnmarkedCardEdit : public ChangeIsWhatASideHolds,
                           public ::testing::WithParamInterface<std::tuple<std::string, CardLies>> {
protected:
  void SetUp() override {
    ChangeIsWhatASideHolds::SetUp();
    std::tie(type, listID, entryID) = pairs[std::get<0>(GetParam()) == "Customer" ? 0 : 1];
    AdvanceMinutes(10);
    if (std::get<1>(GetParam()) == CardLies::MovedToAnotherBook)
      MoveCard(entryID, mail.Contacts()->Folders()->Add("Family"));
    EditElsewhere(entryID, "555-0166");
    ASSERT_FALSE(RowOf(entryID).OLDirty) << "another program's edit marks nothing";
    AdvanceMinutes(1);
  }

  std::string LinkedCardPhone() {
    for (const link_table::LinkRow& row : Rows())
      if (row.ListID == listID) return CardField(row.EntryID, "BusinessTelephoneNumber");
    return "no card linked";
  }

  std::string type, listID, entryID;
};

TEST_P(AnUnmarkedCardEdit, ShowsTheDirtyWarningInsteadOfTheSettingsWizard) {
  windows.calls.clear();
  EXPECT_FALSE(RunWithoutReview()) << "the settings wizard opened while an edit waits\n" << DebugLog();
  EXPECT_THAT(windows.calls, Contains("frmDirtyWarning"));
  EXPECT_THAT(windows.calls, ::testing::Not(Contains("frmConfigWizard")));
  EXPECT_NE(DebugLog().find("DirtyGirlsExist - DirtyItems (1) found on configuration load (" + type + ")"),
            std::string::npos);
  AdvanceMinutes(1);
  Synchronise();
  EXPECT_EQ(RecordField(listID, "Phone", type), "555-0166") << "the edit waited for the run" << DebugLog();
}

// The settings wizard asked for, with a change of the field mappings: it
// stays closed while the edit waits; once a run carried the edit, the
// mapping change empties and fills the book again, and both sides keep it.
TEST_P(AnUnmarkedCardEdit, IsNotLostToAMappingChange) {
  ChangeTheMappingsInTheSettingsWizard();
  AdvanceMinutes(1);
  Synchronise();
  AdvanceMinutes(1);
  ASSERT_TRUE(ChangeTheMappingsInTheSettingsWizard()) << "nothing waits now" << DebugLog();
  EXPECT_FALSE(addin.RunFailed) << DebugLog();
  EXPECT_EQ(RecordField(listID, "Phone", type), "555-0166") << DebugLog();
  EXPECT_EQ(LinkedCardPhone(), "555-0166");
}

INSTANTIATE_TEST_SUITE_P(SettingsWizard, AnUnmarkedCardEdit,
                         ::testing::Combine(::testing::Values("Customer", "Vendor"),
                                            ::testing::Values(CardLies::InTheBook, CardLies::MovedToAnotherBook)),
                         [](const ::testing::TestParamInfo<std::tuple<std::string, CardLies>>& info) {
                           return std::get<0>(info.param) +
                                  (std::get<1>(info.param) == CardLies::InTheBook ? "InTheBook" : "MovedToAnotherBook");
                         });

// A card another program added to the book after a run, which no run has
// seen and no link holds: a run takes it as a new contact, so to the
// settings wizard's check it is a change waiting; once a run added it, a
// mapping change empties and fills the book again, and both sides keep it.
TEST_F(ChangeIsWhatASideHolds, ACardNoRunHasSeenKeepsTheSettingsWizardClosed) {
  AdvanceMinutes(10);
  const std::string entryID = SaveContact("Eddy Nets")->EntryID();
  ASSERT_TRUE(std::ranges::none_of(Rows(), [&](const link_table::LinkRow& row) { return row.EntryID == entryID; }));
  AdvanceMinutes(1);
  windows.calls.clear();
  EXPECT_FALSE(ChangeTheMappingsInTheSettingsWizard()) << "the settings wizard opened while a new card waits\n"
                                                       << DebugLog();
  EXPECT_THAT(windows.calls, Contains("frmDirtyWarning"));
  EXPECT_NE(DebugLog().find("DirtyGirlsExist - DirtyItems (1) found on configuration load (Customer)"),
            std::string::npos);
  AdvanceMinutes(1);
  Synchronise();
  const std::string listID = RowOf(entryID).ListID;
  ASSERT_FALSE(listID.empty()) << "the run added the card" << DebugLog();
  AdvanceMinutes(1);
  ASSERT_TRUE(ChangeTheMappingsInTheSettingsWizard()) << "nothing waits now" << DebugLog();
  EXPECT_FALSE(addin.RunFailed) << DebugLog();
  EXPECT_EQ(RecordField(listID, "Name"), "Eddy Nets");
  const auto cards = Rows();
  EXPECT_TRUE(std::ranges::any_of(cards, [&](const link_table::LinkRow& row) {
    return row.ListID == listID && CardField(row.EntryID, "FileAs") == "Eddy Nets";
  })) << "the book holds the record's card again";
}

// The company renames a customer and a vendor while their cards' File As
// becomes another name: a conflict of the names, held on both sides for the
// user, run after run.
TEST_F(ChangeIsWhatASideHolds, ANameChangedOnBothSidesIsAConflict) {
  RaiseConflicts();
  AdvanceMinutes(10);
  for (const auto& [type, listID, entryID] : pairs) {
    ModifyRecord(type, listID, "<Name>" + type + " Company Ltd</Name>");
    EditElsewhere(entryID, type + " Card Ltd", "FileAs");
  }
  for (int run = 0; run < 2; ++run) {
    AdvanceMinutes(1);
    Synchronise();
    SCOPED_TRACE(run);
    EXPECT_EQ(Issues().Count(), 2) << DebugLog();
    for (const auto& [type, listID, entryID] : pairs) {
      EXPECT_EQ(RecordField(listID, "Name", type), type + " Company Ltd");
      EXPECT_EQ(CardField(entryID, "FileAs"), type + " Card Ltd");
      EXPECT_TRUE(RowOf(entryID).OLDirty && RowOf(entryID).FWDirty) << "held for the user";
    }
    AdvanceMinutes(10);
  }
}

// A phone changed on both sides is held for the user; then the cards are
// moved to another address book. The settings wizard's run finds them there,
// changed, and stops at its warning; the next run names both pairs as
// conflicts again and adds no second card for them.
TEST_F(ChangeIsWhatASideHolds, APairHeldBackWhoseCardMovesToAnotherBookIsStillAConflict) {
  RaiseConflicts();
  AdvanceMinutes(10);
  for (const auto& [type, listID, entryID] : pairs) {
    ModifyRecord(type, listID, "<Phone>555-0177</Phone>");
    EditElsewhere(entryID, "555-0188", "BusinessTelephoneNumber");
  }
  AdvanceMinutes(1);
  Synchronise();
  ASSERT_EQ(IssueNames(ktConflict).size(), 2U) << DebugLog();
  const Ref<mail::MAPIFolder> family = MoveCardsToANewBook();
  EXPECT_FALSE(RunWithoutReview()) << "the changed cards stop the settings wizard's run";
  AdvanceMinutes(1);
  Synchronise();
  EXPECT_THAT(IssueNames(ktConflict), ::testing::UnorderedElementsAre("Abbot Marine", "Dune Supplies")) << DebugLog();
  EXPECT_EQ(syncFolder->Items()->Count() + family->Items()->Count(), 2) << "no second card";
  for (const auto& [type, listID, entryID] : pairs) {
    SCOPED_TRACE(type);
    EXPECT_TRUE(RowOf(entryID).OLDirty && RowOf(entryID).FWDirty) << "held for the user";
    EXPECT_EQ(CardField(entryID, "BusinessTelephoneNumber"), "555-0188");
    EXPECT_EQ(RecordField(listID, "Phone", type), "555-0177");
  }
}

// The user moves the cards to another address book; the settings wizard's
// run, which then weighs every card of the sync folder, keeps their links,
// and the company's next change reaches the moved cards, with no second card
// in the sync folder.
TEST_F(ChangeIsWhatASideHolds, TheRunWithoutReviewKeepsTheLinkOfACardMovedToAnotherBook) {
  MoveCardsToANewBook();
  ASSERT_TRUE(RunWithoutReview()) << DebugLog();
  for (const auto& [type, listID, entryID] : pairs) EXPECT_EQ(RowOf(entryID).ListID, listID) << type << DebugLog();
  AdvanceMinutes(10);
  for (const auto& [type, listID, entryID] : pairs) ModifyRecord(type, listID, "<Phone>555-0199</Phone>");
  AdvanceMinutes(1);
  Synchronise();
  EXPECT_EQ(syncFolder->Items()->Count(), 0) << "no second card" << DebugLog();
  for (const auto& [type, listID, entryID] : pairs)
    EXPECT_EQ(CardField(entryID, "BusinessTelephoneNumber"), "555-0199") << type;
}

// A pair held back, its record gone back with a restored company file (the
// card's e-mail carried into it since the copy) or changed on both sides
// (the record's phone, the card's e-mail: while the settings wizard is open,
// as a card edit waiting keeps it closed), whose card the user then moves to
// another address book before the settings wizard's run: with fewer cards in
// the folder than links, that run weighs every card of the folder, and
// leaves the link of the card moved where it is. Each later run names the
// pair again and adds no second card.
class HeldPairWithAMovedCard : public ChangeIsWhatASideHolds, public ::testing::WithParamInterface<bool> {};

TEST_P(HeldPairWithAMovedCard, KeepsItsLinkThroughTheSettingsWizardsRun) {
  const bool wentBack = GetParam();
  RaiseConflicts();
  const std::filesystem::path backup = BackUpCompany();
  AdvanceMinutes(10);
  const auto changeAndMove = [&, this] {
    for (const auto& [type, listID, entryID] : pairs) {
      if (!wentBack) ModifyRecord(type, listID, "<Phone>555-0177</Phone>");
      EditElsewhere(entryID, type + "@example.com", "Email1Address");
    }
    if (wentBack) {
      AdvanceMinutes(1);
      Synchronise();
      for (const auto& [type, listID, entryID] : pairs)
        ASSERT_EQ(RecordField(listID, "Email", type), type + "@example.com") << DebugLog();
      fenwold::RestoreCompanyFile(companyPath, backup);
    }
    MoveCardsToANewBook();
  };
  if (wentBack)
    changeAndMove();
  else
    whileTheSettingsWizardIsOpen = changeAndMove;
  ASSERT_TRUE(RunWithoutReview()) << DebugLog();
  for (int run = 0; run < 2; ++run) {
    AdvanceMinutes(1);
    Synchronise();
    SCOPED_TRACE(run);
    EXPECT_THAT(IssueNames(ktConflict), ::testing::UnorderedElementsAre("Abbot Marine", "Dune Supplies")) << DebugLog();
    EXPECT_EQ(syncFolder->Items()->Count(), 0) << "no second card";
    for (const auto& [type, listID, entryID] : pairs) {
      SCOPED_TRACE(type);
      EXPECT_EQ(RowOf(entryID).ListID, listID);
      EXPECT_TRUE(RowOf(entryID).OLDirty && RowOf(entryID).FWDirty) << "held for the user";
      EXPECT_EQ(CardField(entryID, "Email1Address"), type + "@example.com");
      EXPECT_EQ(CardField(entryID, "BusinessTelephoneNumber"), "");
    }
    AdvanceMinutes(10);
  }
}

INSTANTIATE_TEST_SUITE_P(ChangeIsWhatASideHolds, HeldPairWithAMovedCard, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "RecordWentBack" : "ChangedOnBothSides";
                         });

// Another program's edits mark no link as changed. Made while the settings
// wizard is open (no edit waited when it was asked for), the wizard's run
// over a book whose links hold exactly its cards carries them as any run
// does: the customer's phone saved now, the vendor's e-mail copied in with
// its times kept.
TEST_F(ChangeIsWhatASideHolds, TheRunWithoutReviewCarriesCardEditsNoLinkMarks) {
  AdvanceMinutes(10);
  whileTheSettingsWizardIsOpen = [this] {
    EditElsewhere(std::get<2>(pairs[0]), "555-0177");
    EditElsewhere(std::get<2>(pairs[1]), "vendor@example.com", "Email1Address", Rev::Renewed, UtcIn(-20));
    AdvanceMinutes(10);
  };
  ASSERT_TRUE(RunWithoutReview()) << DebugLog();
  EXPECT_EQ(RecordField(std::get<1>(pairs[0]), "Phone"), "555-0177") << DebugLog();
  EXPECT_EQ(RecordField(std::get<1>(pairs[1]), "Email", "Vendor"), "vendor@example.com");
}

// A pair whose phone another program changed on its card and another user
// in its record while the settings wizard is open is a conflict in the
// wizard's run too, however long ago the settings say the folder was
// synchronised: neither side is written over. Its links hold exactly the
// book's cards, or a new card makes the run weigh every card. (Once held,
// the pair's card edit waits and keeps the wizard closed.)
class APairChangedOnBothSides : public ChangeIsWhatASideHolds, public ::testing::WithParamInterface<bool> {};

TEST_P(APairChangedOnBothSides, IsAConflictInTheRunWithoutReview) {
  const bool newCard = GetParam();
  RaiseConflicts();
  AdvanceMinutes(10);
  whileTheSettingsWizardIsOpen = [&, this] {
    for (const auto& [type, listID, entryID] : pairs) {
      EditElsewhere(entryID, "555-0171");
      ModifyRecord(type, listID, "<Phone>555-0181</Phone>");
    }
    if (newCard) SaveContact("Eddy Nets");
    AdvanceMinutes(10);
  };
  ASSERT_TRUE(RunWithoutReview()) << DebugLog();
  for (const auto& [type, listID, entryID] : pairs) {
    EXPECT_EQ(RecordField(listID, "Phone", type), "555-0181") << type << DebugLog();
    EXPECT_EQ(CardField(entryID, "BusinessTelephoneNumber"), "555-0171") << type;
  }
  AdvanceMinutes(10);
  EXPECT_FALSE(RunWithoutReview()) << "the held pair's card edit waits";
}

INSTANTIATE_TEST_SUITE_P(SettingsWizard, APairChangedOnBothSides, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "NewCardBeside" : "LinksHoldTheBooksCards";
                         });

// A phone changed on both sides is resolved by the user during the review,
// for the card and for the record: the link is clean on both sides, no later
// run names the pair again, and a card's later edit reaches its record.
TEST_F(ChangeIsWhatASideHolds, AResolvedConflictLeavesTheLinkCleanOnBothSides) {
  RaiseConflicts();
  for (const ombrise::fwConflictAction action : {ombrise::fwOutlookWins, ombrise::fwFenwoldWins}) {
    SCOPED_TRACE(action == ombrise::fwOutlookWins ? "for the card" : "for the record");
    const std::string round = action == ombrise::fwOutlookWins ? "card" : "record";
    AdvanceMinutes(10);
    for (const auto& [type, listID, entryID] : pairs) {
      ModifyRecord(type, listID, "<Phone>555-" + round + "</Phone>");
      EditElsewhere(entryID, "555-card-" + round, "BusinessTelephoneNumber");
    }
    AdvanceMinutes(1);
    Synchronise();
    ASSERT_EQ(IssueNames(ktConflict).size(), 2U) << DebugLog();
    AdvanceMinutes(10);
    Synchronise([&] {
      for (int32_t i = 1; i <= Issues().Count(); ++i) {
        const Ref<clsIssue> issue = Issues().Item(automation::Variant(i));
        if (issue->IssueType() != ktConflict) continue;
        const auto engine = automation::New<veltrane::fwSyncOutlook>();
        HandOverRun(*engine);
        addin.IgnorePropertyChange = true;  // as the review's conflict page writes
        EXPECT_EQ(engine->ProcessConflict(issue->Issue(), action), "") << issue->Name();
        addin.IgnorePropertyChange = false;
        issue->SetIsResolved(true);
        issue->SetIsAddressed(true);
      }
    });
    const std::string won = action == ombrise::fwOutlookWins ? "555-card-" + round : "555-" + round;
    for (const auto& [type, listID, entryID] : pairs) {
      SCOPED_TRACE(type);
      EXPECT_EQ(RecordField(listID, "Phone", type), won);
      EXPECT_EQ(CardField(entryID, "BusinessTelephoneNumber"), won);
      EXPECT_FALSE(RowOf(entryID).OLDirty) << "clean in the mail client" << DebugLog();
      EXPECT_FALSE(RowOf(entryID).FWDirty) << "clean in the company file";
      EditElsewhere(entryID, type + "-" + round + "@example.com", "Email1Address");
    }
    AdvanceMinutes(1);
    Synchronise();
    EXPECT_THAT(IssueNames(ktConflict), ::testing::IsEmpty()) << DebugLog();
    for (const auto& [type, listID, entryID] : pairs)
      EXPECT_EQ(RecordField(listID, "Email", type), type + "-" + round + "@example.com") << type;
  }
}

// A rename carried, the company's of the record or the card's File As: the
// link goes by the new name from then on.
TEST_F(ChangeIsWhatASideHolds, ALinkGoesByTheNameItLastCarried) {
  for (const std::string side : {"Company", "Card"}) {
    SCOPED_TRACE(side);
    AdvanceMinutes(10);
    for (const auto& [type, listID, entryID] : pairs) {
      const std::string name = type + " " + side + " Ltd";
      if (side == "Card")
        EditElsewhere(entryID, name, "FileAs");
      else
        ModifyRecord(type, listID, "<Name>" + name + "</Name>");
    }
    AdvanceMinutes(1);
    Synchronise();
    const auto links = automation::New<veltrane::dbManager>();
    for (const auto& [type, listID, entryID] : pairs) {
      const std::string name = type + " " + side + " Ltd";
      ASSERT_EQ(RecordField(listID, "Name", type), name) << DebugLog();
      EXPECT_EQ(links->GetName(entryID), name) << type;
    }
  }
}

// A card's File As renamed alone renames its record, and the company's later
// change of the record keeps it on the card.
TEST_F(ChangeIsWhatASideHolds, ACardsFileAsIsCarriedIntoItsRecordsName) {
  AdvanceMinutes(10);
  for (const auto& [type, listID, entryID] : pairs) EditElsewhere(entryID, type + " Renamed Ltd", "FileAs");
  AdvanceMinutes(1);
  Synchronise();
  for (const auto& [type, listID, entryID] : pairs) {
    EXPECT_EQ(RecordField(listID, "Name", type), type + " Renamed Ltd") << DebugLog();
    ModifyRecord(type, listID, "<Phone>555-0199</Phone>");
  }
  AdvanceMinutes(10);
  Synchronise();
  for (const auto& [type, listID, entryID] : pairs) {
    SCOPED_TRACE(type);
    EXPECT_EQ(CardField(entryID, "BusinessTelephoneNumber"), "555-0199");
    EXPECT_EQ(CardField(entryID, "FileAs"), type + " Renamed Ltd");
    EXPECT_EQ(RecordField(listID, "Name", type), type + " Renamed Ltd");
  }
}

// The settings map the customer's ship-to address to an address the card
// does not hold: no side changed by that (no conflict, no company file gone
// back), the card's later e-mail is carried, and the ship-to address is not
// written.
TEST_F(ChangeIsWhatASideHolds, AFieldMappedSinceTheLastRunIsNoChange) {
  company = addin.SyncSettings->Databases()->Item(automation::Variant(companyPath.string()));
  company->SetCustShipToMap("Home Address");
  addin.SyncSettings->SaveManifest();
  const auto& [type, listID, entryID] = pairs.front();
  const auto query = [&, id = listID] { return Send("<CustomerQueryRq><ListID>" + id + "</ListID></CustomerQueryRq>"); };
  ASSERT_EQ(query().find("<ShipAddress"), std::string::npos);
  AdvanceMinutes(10);
  EditElsewhere(entryID, "abbot@example.com", "Email1Address");
  AdvanceMinutes(1);
  Synchronise();
  EXPECT_EQ(RecordField(listID, "Email"), "abbot@example.com") << DebugLog();
  EXPECT_EQ(query().find("<ShipAddress"), std::string::npos) << query();
}

// The customer's card is deleted and the vendor's moved to another book, their
// links kept; two new cards, copied into the sync folder with the times of 20
// minutes before the last run, are as many as the folder's links: each is
// still a new card, and the run adds its record.
TEST_F(ChangeIsWhatASideHolds, ANewCardIsCarriedHoweverManyLinksTheFolderKeeps) {
  const auto& [customerType, customerListID, customerCard] = pairs[0];
  const auto& [vendorType, vendorListID, vendorCard] = pairs[1];
  std::filesystem::remove(CardFile(customerCard));
  MoveCard(vendorCard, mail.Contacts()->Folders()->Add("Family"));
  AdvanceMinutes(30);
  Synchronise();
  std::vector<std::string> cards;
  for (const std::string name : {"Gale Traders", "Hythe Mills"}) {
    cards.push_back(SaveContact(name)->EntryID());
    EditElsewhere(cards.back(), "555-0122", "BusinessTelephoneNumber", Rev::Renewed, UtcIn(-20));
  }
  ASSERT_EQ(syncFolder->Items()->Count(), 2);
  AdvanceMinutes(1);
  Synchronise();
  EXPECT_TRUE(failedLinks.empty()) << DebugLog();
  for (const std::string& entryID : cards) {
    const std::string listID = RowOf(entryID).ListID;
    ASSERT_FALSE(listID.empty()) << CardField(entryID, "FileAs") << " was never carried\n" << DebugLog();
    EXPECT_EQ(RecordField(listID, "Name"), CardField(entryID, "FileAs"));
    EXPECT_EQ(RecordPhone(listID), "555-0122");
  }
}

// A run ends as a kill would once the cards of a new customer and vendor
// are written, before their links are kept: the next run, reviewed or the
// settings wizard's without review (which meets each card as a contact no
// link holds), takes each card up for the record it was written for, adds
// no second one and carries every pair; the card's later edit reaches its
// record.
class ACardWrittenByAKilledRun : public ChangeIsWhatASideHolds, public ::testing::WithParamInterface<bool> {
protected:
  void TakenUpAfterTheKill(const std::function<void()>& afterTheKill);
};

void ACardWrittenByAKilledRun::TakenUpAfterTheKill(const std::function<void()>& afterTheKill) {
  const bool reviewed = GetParam();
  AdvanceMinutes(10);
  const std::vector<std::pair<std::string, std::string>> added = {{"Customer", AddCustomer("Killnew Co 11")},
                                                                  {"Vendor", AddVendor("Killnew Supplies")}};
  const int32_t cardsBefore = syncFolder->Items()->Count();
  const auto linkedCard = [this](const std::string& listID) {
    for (const link_table::LinkRow& row : Rows())
      if (row.ListID == listID) return row.EntryID;
    return std::string();
  };
  AdvanceMinutes(1);
  veltrane::fwSyncOutlook::SetCardsWrittenHook([] { throw std::runtime_error("killed"); });
  Synchronise();
  veltrane::fwSyncOutlook::SetCardsWrittenHook(nullptr);
  ASSERT_EQ(syncFolder->Items()->Count(), cardsBefore + 2) << "the killed run wrote both cards" << DebugLog();
  for (const auto& [type, listID] : added) ASSERT_EQ(linkedCard(listID), "") << "and kept no link of them";
  afterTheKill();

  for (int run = 0; run < 2; ++run) {
    AdvanceMinutes(1);
    if (run == 0 && !reviewed)
      ASSERT_TRUE(RunWithoutReview()) << DebugLog();
    else
      Synchronise();
    SCOPED_TRACE(run);
    for (const LinkFailure& failure : failedLinks) ADD_FAILURE() << failure.name << ": " << failure.reason;
    EXPECT_EQ(Issues().Count(), 0);
    EXPECT_EQ(syncFolder->Items()->Count(), cardsBefore + 2) << "no second card";
  }
  for (const auto& [type, listID] : added) {
    const std::string entryID = linkedCard(listID);
    ASSERT_NE(entryID, "") << type;
    EXPECT_EQ(CardField(entryID, "FileAs"), RecordField(listID, "Name", type));
    EditElsewhere(entryID, type + "@example.com", "Email1Address");
  }
  AdvanceMinutes(1);
  Synchronise();
  for (const auto& [type, listID] : added) EXPECT_EQ(RecordField(listID, "Email", type), type + "@example.com");
}

TEST_P(ACardWrittenByAKilledRun, IsTakenUpByItsRecord) {
  TakenUpAfterTheKill([] {});
}

// The same by a version that kept nothing of what the cards' links carry
// before it wrote them (a link file it left): each card is still its
// record's, written into, with no second card beside it.
TEST_P(ACardWrittenByAKilledRun, IsTakenUpByItsRecordThoughItsLinksCarryWasNotKept) {
  TakenUpAfterTheKill(
      [this] { sqlite::Database(DatabaseFile(), sqlite::OpenMode::ExistingOnly).Execute("DELETE FROM CarriedState"); });
}

// A run ends as a kill would once the cards of a new customer and vendor
// are written; the company then deletes both records. The next runs make no
// record again from either card: it was written for a record that is gone.
TEST_F(ChangeIsWhatASideHolds, ACardAKilledRunWroteMakesNoRecordOnceItsRecordIsDeleted) {
  AdvanceMinutes(10);
  const std::vector<std::pair<std::string, std::string>> added = {{"Customer", AddCustomer("Killgone Co")},
                                                                  {"Vendor", AddVendor("Killgone Supplies")}};
  AdvanceMinutes(1);
  SynchroniseKilledOnceCardsWritten();
  AdvanceMinutes(10);
  std::vector<std::string> cards;
  for (const auto& [type, listID] : added) {
    cards.push_back(CardNamed(RecordField(listID, "Name", type)));
    ASSERT_NE(cards.back(), "") << type << ": the killed run wrote no card";
    Send("<ListDelRq><ListDelType>" + type + "</ListDelType><ListID>" + listID + "</ListID></ListDelRq>");
  }

  RunsAfterTheKill(true, [&] {
    for (const std::string& entryID : cards)
      EXPECT_EQ(RowOf(entryID).ListID, "") << CardField(entryID, "FileAs") << ": a record made again\n" << DebugLog();
    AdvanceMinutes(10);
  });
}

// The cards a killed run wrote for a new customer and a new vendor, and
// beside them their records, are edited before the next run: the next run,
// reviewed or the settings wizard's without review, takes each card up as
// the killed run's link would have carried the pair, and carries the edit
// the way it goes, card to record or record to card (a record's, which the
// run without review writes to no card, by the reviewed run after).
TEST_P(ACardWrittenByAKilledRun, KeepsAnEditOfEitherSideMadeBeforeItIsTakenUp) {
  const bool reviewed = GetParam();
  struct Added {
    std::string type, name, listID;
    bool cardEdited;
  };
  std::vector<Added> added;
  AdvanceMinutes(10);
  for (const std::string type : {"Customer", "Vendor"})
    for (const bool cardEdited : {true, false}) {
      const std::string name = "Killedit " + type + (cardEdited ? " Card" : " Record");
      added.push_back({type, name, type == "Customer" ? AddCustomer(name) : AddVendor(name), cardEdited});
    }
  AdvanceMinutes(1);
  SynchroniseKilledOnceCardsWritten();
  AdvanceMinutes(10);
  for (const Added& pair : added) {
    const std::string entryID = CardNamed(pair.name);
    ASSERT_NE(entryID, "") << pair.name << ": the killed run wrote no card";
    if (pair.cardEdited)
      EditElsewhere(entryID, "card@example.com", "Email1Address");
    else
      ModifyRecord(pair.type, pair.listID, "<Email>record@example.com</Email>");
  }

  RunsAfterTheKill(reviewed, [this] { AdvanceMinutes(10); });
  for (const Added& pair : added) {
    SCOPED_TRACE(pair.name);
    const std::string entryID = CardNamed(pair.name);
    const std::string email = pair.cardEdited ? "card@example.com" : "record@example.com";
    EXPECT_EQ(RecordField(pair.listID, "Email", pair.type), email);
    EXPECT_EQ(CardField(entryID, "Email1Address"), email);
    EXPECT_EQ(RowOf(entryID).ListID, pair.listID);
  }
}
INSTANTIATE_TEST_SUITE_P(NextRun, ACardWrittenByAKilledRun, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "Reviewed" : "WithoutReview";
                         });

// A run ends as a kill would once the cards of a new customer and a new
// vendor are written; before the next run the user moves each card to
// another address book, editing it there or not, or deletes it. The next
// run, reviewed or the settings wizard's without review, takes each moved
// card up for its record where it lies, linked as the sync folder's: its
// edit is carried, no second card is written, and the record's later change
// reaches it. A card the user deleted loses its link as a linked card does:
// its record gets no card until the company changes it, then a new one in
// the sync folder, and the deleted card is left as it is.
enum class KilledCardFate { Moved, MovedAndEdited, Deleted };
struct KilledCardMove {
  const char* name;
  KilledCardFate fate;
  bool reviewed;
};
class ACardAKilledRunWrote : public ChangeIsWhatASideHolds, public ::testing::WithParamInterface<KilledCardMove> {};

TEST_P(ACardAKilledRunWrote, IsItsRecordsCardWhereverTheUserMovedIt) {
  const KilledCardMove& move = GetParam();
  const bool deleted = move.fate == KilledCardFate::Deleted;
  const bool edited = move.fate == KilledCardFate::MovedAndEdited;
  AdvanceMinutes(10);
  struct Added {
    std::string type, listID, entryID;
  };
  std::vector<Added> added = {{"Customer", AddCustomer("Kmoved Co"), ""}, {"Vendor", AddVendor("Kmoved Supplies"), ""}};
  const int32_t cardsBefore = syncFolder->Items()->Count();
  AdvanceMinutes(1);
  SynchroniseKilledOnceCardsWritten();
  AdvanceMinutes(10);
  const Ref<mail::MAPIFolder> family = mail.Contacts()->Folders()->Add("Family");
  for (Added& pair : added) {
    pair.entryID = CardNamed(RecordField(pair.listID, "Name", pair.type));
    ASSERT_NE(pair.entryID, "") << pair.type << ": the killed run wrote no card";
    if (deleted) {
      GetContactItem(pair.entryID)->Delete();
      continue;
    }
    MoveCard(pair.entryID, family);
    if (edited) EditElsewhere(pair.entryID, pair.type + "@example.com", "Email1Address");
  }
  const auto linkOf = [this](const std::string& entryID) {
    for (const link_table::LinkRow& row : Rows())
      if (row.EntryID == entryID) return row;
    return link_table::LinkRow{};
  };

  // An edit on a moved card waits as a moved linked card's does: a mapping
  // change in the settings wizard, which forgets the folder's links, would
  // lose it.
  RunsAfterTheKill(
      move.reviewed, [&] { EXPECT_EQ(syncFolder->Items()->Count(), cardsBefore) << "a second card" << DebugLog(); },
      !edited);
  for (const Added& pair : added) {
    SCOPED_TRACE(pair.type);
    const link_table::LinkRow link = linkOf(pair.entryID);
    if (deleted) {
      EXPECT_EQ(link.ListID, "") << "the deleted card keeps a link";
      continue;
    }
    EXPECT_EQ(link.ListID, pair.listID) << DebugLog();
    EXPECT_EQ(link.FolderLocationID, syncFolder->EntryID());
    EXPECT_EQ(GetContactItem(pair.entryID)->Parent()->EntryID(), family->EntryID());
    EXPECT_EQ(RecordField(pair.listID, "Email", pair.type), edited ? pair.type + "@example.com" : "");
  }

  AdvanceMinutes(10);
  for (const Added& pair : added) ModifyRecord(pair.type, pair.listID, "<Phone>555-0188</Phone>");
  AdvanceMinutes(1);
  Synchronise();
  for (const LinkFailure& failure : failedLinks) ADD_FAILURE() << failure.name << ": " << failure.reason;
  EXPECT_EQ(syncFolder->Items()->Count(), cardsBefore + (deleted ? 2 : 0)) << DebugLog();
  for (const Added& pair : added) {
    SCOPED_TRACE(pair.type);
    EXPECT_EQ(CardField(pair.entryID, "BusinessTelephoneNumber"), deleted ? "" : "555-0188");
    if (!deleted) continue;
    std::string newCard;
    for (const link_table::LinkRow& row : Rows())
      if (row.ListID == pair.listID && row.FolderLocationID == syncFolder->EntryID()) newCard = row.EntryID;
    ASSERT_NE(newCard, "") << "no new card" << DebugLog();
    EXPECT_NE(newCard, pair.entryID);
    EXPECT_EQ(GetContactItem(newCard)->Parent()->EntryID(), syncFolder->EntryID());
    EXPECT_EQ(CardField(newCard, "BusinessTelephoneNumber"), "555-0188");
  }
}

const KilledCardMove kKilledCardMoves[] = {
    {"MovedReviewed", KilledCardFate::Moved, true},
    {"MovedWithoutReview", KilledCardFate::Moved, false},
    {"MovedAndEditedReviewed", KilledCardFate::MovedAndEdited, true},
    {"MovedAndEditedWithoutReview", KilledCardFate::MovedAndEdited, false},
    {"DeletedReviewed", KilledCardFate::Deleted, true},
    {"DeletedWithoutReview", KilledCardFate::Deleted, false},
};
INSTANTIATE_TEST_SUITE_P(BeforeTheNextRun, ACardAKilledRunWrote, ::testing::ValuesIn(kKilledCardMoves),
                         [](const ::testing::TestParamInfo<KilledCardMove>& info) { return info.param.name; });

// A run ends as a kill would once the cards of a new customer and vendor are
// written; then the settings name a new book, and the settings wizard
// imports every record into it, or a first run over it adds a card for each
// record it holds no card of. Each record gets one card there, linked; the
// cards the killed run wrote stay in the earlier book as they are. When the
// user then deletes such a record's card and the company changes the record,
// it gets a new card in the book named, and the earlier book's is left
// alone.
class CardsAKilledRunWroteInAnEarlierBook : public ChangeIsWhatASideHolds,
                                            public ::testing::WithParamInterface<bool> {};

TEST_P(CardsAKilledRunWroteInAnEarlierBook, AreLeftThere) {
  const bool imported = GetParam();
  AdvanceMinutes(10);
  const std::vector<std::pair<std::string, std::string>> added = {{"Customer", AddCustomer("Killnew Co 11")},
                                                                  {"Vendor", AddVendor("Killnew Supplies")}};
  AdvanceMinutes(1);
  veltrane::fwSyncOutlook::SetCardsWrittenHook([] { throw std::runtime_error("killed"); });
  Synchronise();
  veltrane::fwSyncOutlook::SetCardsWrittenHook(nullptr);
  const Ref<mail::MAPIFolder> before = syncFolder;
  const auto killedCards = [&] {
    std::map<std::string, std::string> cards;
    for (int32_t i = 1; i <= before->Items()->Count(); ++i)
      cards[before->Items()->Item(i)->FileAs()] = before->Items()->Item(i)->EntryID();
    return cards;
  }();
  ASSERT_EQ(killedCards.size(), 4u) << "the killed run wrote both cards" << DebugLog();
  AdvanceMinutes(10);
  syncFolder = mail.Contacts()->Folders()->Add("Harbour Lights 2027");
  company = addin.SyncSettings->Databases()->Item(automation::Variant(companyPath.string()));
  company->SetSyncFolderID(syncFolder->EntryID());
  company->SetCustFolderID(syncFolder->EntryID());
  company->SetVendFolderID(syncFolder->EntryID());
  if (imported)
    company->SetInitialRun(ombrise::RunBoth);
  else
    company->SetSyncInitialPending(true);
  addin.SyncSettings->SaveManifest();
  if (imported) {
    ASSERT_TRUE(RunWithoutReview()) << DebugLog();
  }
  const auto cardIn = [this](const std::string& listID) {
    for (const link_table::LinkRow& row : Rows())
      if (row.ListID == listID && row.FolderLocationID == syncFolder->EntryID()) return row.EntryID;
    return std::string();
  };
  const auto expectLeftAlone = [&] {
    EXPECT_EQ(before->Items()->Count(), 4) << "the earlier book keeps its cards";
    for (const auto& [name, entryID] : killedCards) {
      EXPECT_EQ(GetContactItem(entryID)->Parent()->EntryID(), before->EntryID()) << name;
      EXPECT_EQ(CardField(entryID, "BusinessTelephoneNumber"), "") << name;
    }
  };
  for (int run = 0; run < 2; ++run) {
    AdvanceMinutes(1);
    Synchronise();
    SCOPED_TRACE(run);
    for (const LinkFailure& failure : failedLinks) ADD_FAILURE() << failure.name << ": " << failure.reason;
    EXPECT_EQ(Issues().Count(), 0);
    EXPECT_EQ(syncFolder->Items()->Count(), 4) << "one card a record" << DebugLog();
    for (const auto& [type, listID] : added) EXPECT_NE(cardIn(listID), "") << type << DebugLog();
    expectLeftAlone();
  }
  for (const auto& [type, listID] : added)
    if (const std::string entryID = cardIn(listID); !entryID.empty()) GetContactItem(entryID)->Delete();
  AdvanceMinutes(10);
  for (const auto& [type, listID] : added) ModifyRecord(type, listID, "<Phone>555-0133</Phone>");
  AdvanceMinutes(1);
  Synchronise();
  for (const LinkFailure& failure : failedLinks) ADD_FAILURE() << failure.name << ": " << failure.reason;
  for (const auto& [type, listID] : added) {
    SCOPED_TRACE(type);
    const std::string entryID = cardIn(listID);
    ASSERT_NE(entryID, "") << DebugLog();
    EXPECT_EQ(GetContactItem(entryID)->Parent()->EntryID(), syncFolder->EntryID()) << "a card of the book named";
    EXPECT_EQ(CardField(entryID, "BusinessTelephoneNumber"), "555-0133");
  }
  expectLeftAlone();
}

INSTANTIATE_TEST_SUITE_P(NewBook, CardsAKilledRunWroteInAnEarlierBook, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "Imported" : "FirstRun";
                         });

// A new contact's run adds its customer or vendor and is killed at the
// card's save (another program holds the link database); the contact is then
// renamed. No link holds the contact yet: a run takes it as a new contact,
// so the settings wizard, when asked for first, stays closed (a mapping
// change would lose the rename). The next run, with or without another new
// card in the folder, takes up the record its add made and carries the new
// File As into its name: no second record, no second card.
struct KilledAdd {
  const char* name;
  const char* type;
  const char* other;
  veltrane::fwActionType action;
  bool wizardFirst;
  bool newCardBeside;
};
class ARecordAKilledRunAdded : public ChangeIsWhatASideHolds, public ::testing::WithParamInterface<KilledAdd> {
protected:
  std::string ListIDNamed(const std::string& type, const std::string& name) {
    const std::string answer = Send("<" + type + "QueryRq><FullName>" + name + "</FullName></" + type + "QueryRq>");
    const size_t from = answer.find("<ListID>");
    if (from == std::string::npos) return "";
    return answer.substr(from + 8, answer.find("</ListID>") - from - 8);
  }

  // The review's action for the contact: its add as the parameter's type.
  void AddAs(const std::string& entryID) {
    for (int32_t i = 1; i <= Links().Count(); ++i)
      if (const Ref<clsLink> link = Links().Item(automation::Variant(i)); link->EntryID() == entryID)
        link->SetStatusAction(GetParam().action);
  }

  // A new contact of the name, whose record a run killed at the card's save
  // added; then the contact is renamed. Its entry ID and its record's list ID.
  std::pair<std::string, std::string> KilledAddOfARenamedContact(const std::string& name) {
    const auto killed = AddKilledBy(name, &ARecordAKilledRunAdded::SynchroniseKilledAtACardsSave);
    EditElsewhere(killed.first, "Renamed " + name, "FileAs");
    return killed;
  }

  // A new contact of the name, whose record a run killed once it kept the
  // record's add added. Its entry ID and its record's list ID.
  std::pair<std::string, std::string> KilledAddOnceItsRecordIsKept(const std::string& name) {
    return AddKilledBy(name, &ARecordAKilledRunAdded::SynchroniseKilledOnceARecordAddIsKept);
  }

private:
  // A new contact of the name, whose record the run `killed` makes added.
  std::pair<std::string, std::string> AddKilledBy(const std::string& name,
                                                  void (EngineDrivingTest::*killed)(const std::function<void()>&)) {
    AdvanceMinutes(10);
    const std::string entryID = SaveContact(name)->EntryID();
    AdvanceMinutes(1);
    (this->*killed)([&] { AddAs(entryID); });
    EXPECT_TRUE(addin.RunFailed) << DebugLog();
    const std::string added = ListIDNamed(GetParam().type, name);
    EXPECT_FALSE(added.empty()) << "the product kept the record";
    return {entryID, added};
  }
};

TEST_P(ARecordAKilledRunAdded, IsTakenUpByItsRenamedContact) {
  const KilledAdd& add = GetParam();
  const std::string name = std::string("Killadd ") + add.type + (add.wizardFirst ? " W" : " R");
  const std::string renamed = "Renamed " + name;
  std::string entryID, added;
  std::tie(entryID, added) = KilledAddOfARenamedContact(name);
  if (HasFailure()) return;
  const int32_t cards = syncFolder->Items()->Count();
  if (add.newCardBeside) SaveContact("Beside " + name);
  AdvanceMinutes(1);
  if (add.wizardFirst) {
    windows.calls.clear();
    EXPECT_FALSE(RunWithoutReview()) << "the settings wizard opened while the contact waits" << DebugLog();
    EXPECT_THAT(windows.calls, Contains("frmDirtyWarning"));
  }
  Synchronise([&] { AddAs(entryID); });
  for (const LinkFailure& failure : failedLinks) ADD_FAILURE() << failure.name << ": " << failure.reason;
  EXPECT_EQ(RowOf(entryID).ListID, added) << DebugLog();
  EXPECT_EQ(RecordField(added, "Name", add.type), renamed);
  EXPECT_EQ(ListIDNamed(add.type, renamed), added);
  EXPECT_EQ(ListIDNamed(add.other, renamed), "") << "a second record";
  EXPECT_EQ(syncFolder->Items()->Count(), cards + (add.newCardBeside ? 1 : 0));
  EXPECT_EQ(CardField(entryID, "FileAs"), renamed);
}

// The renamed contact is then moved to another address book before the run
// that takes up its record: the run carries the rename into the record and
// links the contact where it lies, so a later change of the record reaches the
// moved contact and no second card is written into the sync folder.
TEST_P(ARecordAKilledRunAdded, KeepsTheLinkOfItsContactMovedToAnotherBook) {
  const KilledAdd& add = GetParam();
  const std::string name = std::string("Kmove ") + add.type + (add.wizardFirst ? " W" : " R");
  const std::string renamed = "Renamed " + name;
  std::string entryID, added;
  std::tie(entryID, added) = KilledAddOfARenamedContact(name);
  if (HasFailure()) return;
  if (add.newCardBeside) SaveContact("Beside " + name);
  AdvanceMinutes(1);
  if (add.wizardFirst) {
    EXPECT_FALSE(RunWithoutReview()) << "the settings wizard opened while the contact waits";
  }
  MoveCard(entryID, mail.Contacts()->Folders()->Add("Family"));
  const int32_t cards = syncFolder->Items()->Count();
  AdvanceMinutes(1);
  Synchronise([&] { AddAs(entryID); });
  for (const LinkFailure& failure : failedLinks) ADD_FAILURE() << failure.name << ": " << failure.reason;
  EXPECT_EQ(RecordField(added, "Name", add.type), renamed);
  EXPECT_EQ(RowOf(entryID).ListID, added) << DebugLog();
  AdvanceMinutes(10);
  ModifyRecord(add.type, added, "<Phone>555-0177</Phone>");
  AdvanceMinutes(1);
  Synchronise();
  EXPECT_EQ(syncFolder->Items()->Count(), cards) << "a second card" << DebugLog();
  EXPECT_EQ(RowOf(entryID).ListID, added);
  EXPECT_EQ(CardField(entryID, "BusinessTelephoneNumber"), "555-0177");
  EXPECT_EQ(ListIDNamed(add.other, renamed), "") << "a second record";
}

// Once the killed run kept its record's list ID, the user renames the
// contact and another user the record: the next run takes the record up by
// its list ID, whatever either is called now, and holds the pair, changed on
// both sides against what the add carried, as a conflict. Neither rename is
// lost, and no second record or card is added.
TEST_P(ARecordAKilledRunAdded, RenamedOnBothSidesIsAConflict) {
  const KilledAdd& add = GetParam();
  const std::string name = std::string("Kboth ") + add.type + (add.wizardFirst ? " W" : " R");
  const std::string cardName = "Card " + name, recordName = "Record " + name;
  RaiseConflicts();
  std::string entryID, added;
  std::tie(entryID, added) = KilledAddOnceItsRecordIsKept(name);
  if (HasFailure()) return;
  EditElsewhere(entryID, cardName, "FileAs");
  ModifyRecord(add.type, added, "<Name>" + recordName + "</Name>");
  const int32_t cards = syncFolder->Items()->Count();
  if (add.newCardBeside) SaveContact("Beside " + name);
  AdvanceMinutes(1);
  if (add.wizardFirst) {
    EXPECT_FALSE(RunWithoutReview()) << "the settings wizard opened while the contact waits" << DebugLog();
  }
  Synchronise([&] { AddAs(entryID); });
  EXPECT_THAT(IssueNames(ktConflict), Contains(::testing::AnyOf(cardName, recordName))) << DebugLog();
  EXPECT_EQ(RecordField(added, "Name", add.type), recordName);
  EXPECT_EQ(CardField(entryID, "FileAs"), cardName);
  for (const char* type : {"Customer", "Vendor"}) {
    EXPECT_EQ(ListIDNamed(type, cardName), "") << "a second record";
    EXPECT_EQ(ListIDNamed(type, name), "") << "a second record";
  }
  EXPECT_EQ(syncFolder->Items()->Count(), cards + (add.newCardBeside ? 1 : 0)) << "a second card";
}

// Once the killed run kept its record's list ID and what the add carried,
// another program cuts the contact short and another user changes the
// record: the next run writes no second card for the record, which the
// contact it cannot read still holds.
TEST_P(ARecordAKilledRunAdded, WhoseContactCannotBeReadGetsNoSecondCard) {
  const KilledAdd& add = GetParam();
  const std::string name = std::string("Kcut ") + add.type + (add.wizardFirst ? " W" : " R");
  std::string entryID, added;
  std::tie(entryID, added) = KilledAddOnceItsRecordIsKept(name);
  if (HasFailure()) return;
  const std::filesystem::path file = CardFile(entryID);
  const std::string text = winsys::ReadTextFile(file);
  winsys::WriteTextFile(file, text.substr(0, text.rfind("END:VCARD")));
  ModifyRecord(add.type, added, "<Phone>555-0178</Phone>");
  const std::string cutShort = winsys::ReadTextFile(file);
  const int32_t cards = syncFolder->Items()->Count();
  AdvanceMinutes(1);
  Synchronise();
  EXPECT_EQ(syncFolder->Items()->Count(), cards) << "a second card" << DebugLog();
  EXPECT_EQ(winsys::ReadTextFile(file), cutShort);
}

const KilledAdd kKilledAdds[] = {
    {"CustomerReviewed", "Customer", "Vendor", veltrane::addCustomer, false, false},
    {"VendorReviewed", "Vendor", "Customer", veltrane::addVendor, false, false},
    {"CustomerSettingsWizardFirst", "Customer", "Vendor", veltrane::addCustomer, true, false},
    {"VendorSettingsWizardFirst", "Vendor", "Customer", veltrane::addVendor, true, false},
    {"CustomerSettingsWizardFirstBesideANewCard", "Customer", "Vendor", veltrane::addCustomer, true, true},
    {"VendorSettingsWizardFirstBesideANewCard", "Vendor", "Customer", veltrane::addVendor, true, true},
};
INSTANTIATE_TEST_SUITE_P(OnEveryRun, ARecordAKilledRunAdded, ::testing::ValuesIn(kKilledAdds),
                         [](const ::testing::TestParamInfo<KilledAdd>& info) { return info.param.name; });

// A card's e-mail edit carried into its record changes the e-mail and no
// other field the company holds, for the customer and the vendor.
TEST_F(ChangeIsWhatASideHolds, ACarriedCardEditWritesOnlyWhatChanged) {
  // The record as the company holds it, but for its e-mail and what every
  // change of it renews.
  const auto heldButTheEmail = [this](const std::string& type, const std::string& listID) {
    const std::string ret = Send("<" + type + "QueryRq><ListID>" + listID + "</ListID></" + type + "QueryRq>");
    static const std::regex renewed("<(EditSequence|TimeModified|Email)>[^<]*</\\1>");
    return std::regex_replace(ret, renewed, "");
  };
  company = addin.SyncSettings->Databases()->Item(automation::Variant(companyPath.string()));
  company->SetCustShipToMap("Home Address");
  addin.SyncSettings->SaveManifest();
  std::map<std::string, std::string> before;
  for (const auto& [type, listID, entryID] : pairs) before[type] = heldButTheEmail(type, listID);
  AdvanceMinutes(10);
  for (const auto& [type, listID, entryID] : pairs) EditElsewhere(entryID, type + "@example.com", "Email1Address");
  AdvanceMinutes(1);
  Synchronise();
  for (const auto& [type, listID, entryID] : pairs) {
    SCOPED_TRACE(type);
    EXPECT_EQ(RecordField(listID, "Email", type), type + "@example.com") << DebugLog();
    EXPECT_EQ(heldButTheEmail(type, listID), before[type]);
  }
}

// The folder takes no card during the apply run (a folder that may not be
// written, a full disk): the record's change and the new customer are not
// carried, and the run says so. They wait for the next run although this one
// is stamped: once the folder takes cards again the next run writes both, and
// a later edit of the card elsewhere carries only that edit.
TEST_F(EngineDrivingTest, WhatTheRunCouldNotWriteIntoTheFolderIsCarriedByTheNextRun) {
  const auto [listID, entryID] = LinkedPair();
  AdvanceMinutes(10);
  ModifyRecord("Customer", listID, "<Phone>555-0111</Phone>");
  AddCustomer("Brook Farm");
  AdvanceMinutes(1);
  ExpectTheNextRunCarriesWhatTheFolderTookNot(entryID);

  AdvanceMinutes(10);
  EditElsewhere(entryID, "new@example.com", "Email1Address");
  AdvanceMinutes(1);
  Synchronise();
  EXPECT_EQ(RecordPhone(listID), "555-0111");
  EXPECT_EQ(RecordField(listID, "Email"), "new@example.com");
  EXPECT_EQ(CardField(entryID, "BusinessTelephoneNumber"), "555-0111");
  AdvanceMinutes(10);
  Synchronise();
  EXPECT_TRUE(LinksByName().empty()) << ::testing::PrintToString(LinksByName());
}

// A first run that could write no card: the first run is over all the same,
// and its links keep what it did not carry, so that the next run adds the
// record's contact and writes the linked record into its card.
TEST_F(EngineDrivingTest, WhatAFirstRunCouldNotWriteIntoTheFolderIsCarriedByTheNextRun) {
  company->SetCustPhoneMap("Business Phone");
  addin.SyncSettings->SaveManifest();
  const std::string abbot = AddCustomer("Abbot Marine");
  ModifyRecord("Customer", abbot, "<Phone>555-0111</Phone>");
  AddCustomer("Brook Farm");
  ExpectTheNextRunCarriesWhatTheFolderTookNot(SaveContact("Abbot Marine")->EntryID());
  AdvanceMinutes(10);
  Synchronise();
  EXPECT_TRUE(LinksByName().empty()) << ::testing::PrintToString(LinksByName());
}

// The bookkeeper adds a customer, and the user a contact of the same name
// in another program: the customer is never taken for the contact's. The
// product refuses the second name, the run says so, and both stay as they
// were made.
TEST_F(EngineDrivingTest, ACustomerSomeoneAddedIsNeverTakenUpByAContactOfItsName) {
  company->SetCustNotesMap("Body");
  LinkedPair();
  AdvanceMinutes(10);
  const std::string listID = AddCustomer("Acme Newco");
  ModifyRecord("Customer", listID,
               "<FirstName>Ada</FirstName><BillAddress><Addr1>1 Dock Rd</Addr1><City>Portby</City></BillAddress>"
               "<Email>ada@acme.example</Email><Notes>Net 30</Notes>");
  const Ref<mail::ContactItem> contact = SaveContact("Acme Newco");
  contact->SetProperty("Email1Address", automation::Variant("sales@acme.example"));
  contact->Save();
  AdvanceMinutes(1);
  Synchronise();

  EXPECT_THAT(failedLinks, ::testing::ElementsAre(::testing::Field(&LinkFailure::name, "Acme Newco")));
  EXPECT_EQ(RecordField(listID, "FirstName"), "Ada");
  EXPECT_EQ(RecordField(listID, "Email"), "ada@acme.example");
  EXPECT_EQ(RecordField(listID, "Notes"), "Net 30");
  EXPECT_EQ(RecordField(listID, "City"), "Portby");
  EXPECT_EQ(CardField(contact->EntryID(), "Email1Address"), "sales@acme.example");
  EXPECT_NE(RowOf(contact->EntryID()).ListID, listID);
}

// Another program holds a pending write on the link database while the
// wizard's run meets a pair changed on both sides: the conflict cannot be
// kept, so the run fails and stamps nothing; once the database is free, the
// next run meets the conflict, and neither change is lost.
TEST_F(EngineDrivingTest, AConflictTheBusyLinkDatabaseCannotKeepFailsTheRun) {
  company->SetSyncConflictAction(ombrise::fwRaiseConflict);
  const auto [listID, entryID] = LinkedPair();
  AdvanceMinutes(10);
  ModifyRecord("Customer", listID, "<Phone>555-0111</Phone>");
  EditElsewhere(entryID, "555-0122");
  AdvanceMinutes(1);
  const std::string lastSync = SavedLastSyncDate();
  {
    sqlite::Database otherProgram(DatabaseFile(), sqlite::OpenMode::ExistingOnly);
    otherProgram.Execute("BEGIN IMMEDIATE");
    Synchronise();
    EXPECT_TRUE(addin.RunFailed);
    EXPECT_THAT(windows.calls, Contains(::testing::StartsWith("frmConnectError(9The link database "))) << DebugLog();
    EXPECT_EQ(SavedLastSyncDate(), lastSync);
    otherProgram.Execute("ROLLBACK");
  }
  Synchronise();
  EXPECT_FALSE(addin.RunFailed) << DebugLog();
  EXPECT_THAT(ActionsFor("Abbot Marine"), Contains(ConflictResolve));
  EXPECT_EQ(RecordPhone(listID), "555-0111");
  EXPECT_EQ(CardField(entryID, "BusinessTelephoneNumber"), "555-0122");
}

// The apply run adds a contact's customer, then cannot keep its link: the
// link database became busy with another program's write while the run
// saved the contact's new File As, after it remembered the add it began. The
// next run knows the customer as the one its own add made and takes it up,
// also after the user renamed the contact meanwhile: no second customer, no
// second contact.
TEST_F(EngineDrivingTest, ACustomerAddedByARunThatLostItsLinkIsTakenUpAgainNotAddedTwice) {
  LinkedPair();
  const auto customersNamed = [this](const std::string& name) {
    const std::string answer =
        Send("<CustomerQueryRq><FullName>" + name + "</FullName></CustomerQueryRq>");
    size_t count = 0;
    for (size_t at = answer.find("<CustomerRet>"); at != std::string::npos; at = answer.find("<CustomerRet>", at + 1))
      ++count;
    return count;
  };
  for (const auto& [name, renamed] : {std::pair<std::string, std::string>{"Cove Inn", ""},
                                      std::pair<std::string, std::string>{"Dune Lodge", "Dune Harbour Lodge"}}) {
    SCOPED_TRACE(name);
    AdvanceMinutes(10);
    const std::string entryID = SaveContact(name)->EntryID();
    AdvanceMinutes(1);
    SynchroniseKilledAtACardsSave();
    ASSERT_TRUE(addin.RunFailed) << DebugLog();
    ASSERT_EQ(customersNamed(name), 1u) << "the product kept the customer";
    const int32_t cards = syncFolder->Items()->Count();
    AdvanceMinutes(10);
    if (!renamed.empty()) {
      EditElsewhere(entryID, renamed, "FileAs");
      EditElsewhere(entryID, renamed, "LastName");
    }

    AdvanceMinutes(1);
    Synchronise();
    EXPECT_FALSE(addin.RunFailed) << DebugLog();
    EXPECT_TRUE(failedLinks.empty());
    EXPECT_EQ(customersNamed(name) + (renamed.empty() ? 0 : customersNamed(renamed)), 1u);
    EXPECT_EQ(syncFolder->Items()->Count(), cards);
    EXPECT_FALSE(RowOf(entryID).ListID.empty());
    AdvanceMinutes(10);
    Synchronise();
    EXPECT_TRUE(LinksByName().empty()) << ::testing::PrintToString(LinksByName());
  }
}

// Random sequences of edits on both sides, a synchronisation after each step
// and writes failing at random moments of the apply run. Each seed begins
// with a first run over a new address book, the links of the books before
// kept, whose cards match some records and differ from some. Runs are made
// with the clock ahead, without review (the settings wizard's, an import into
// a new book among them), or killed once they wrote a card; the settings'
// field maps change between runs.
//
// The model is the test's own. It knows what each side of each pair holds
// (phone, e-mail, name and the country of the synchronised address), what
// the link last carried of the card, and how often the record was written
// and at which of those writes the link carried it; pairs are known by the
// names the test gave. Its rule is the one the product promises: a side has
// changed when it holds something else than its link last carried, whatever
// any clock says; a change is carried to the other side unless the other
// changed too (then both sides are held, named, until the user resolves the
// conflict or makes them agree), the test broke that write (it waits), the
// card cannot be read or the company file went back behind its link (held,
// named). Whatever is not the synchronised folder's is never written: the
// cards of another address book the settings no longer name, a copy made
// elsewhere, a card whose record was deleted. After every run every book
// and every record is read and compared with the model, field by field and
// byte for byte for an unreadable card; a record keeps every element nobody
// changed.
class RandomRunsTest : public EngineDrivingTest {
protected:
  struct Fields {
    std::string phone, email, name, country;
    // Beside them, as the company holds them and the card shows them: the
    // person's names and the address's street (its lines, one a line on the
    // card), city and postal code. Given with a drawn record; no step
    // changes them.
    std::string first, last, street, city, postcode;
    bool operator==(const Fields&) const = default;
    auto operator<=>(const Fields&) const = default;
    friend void PrintTo(const Fields& fields, std::ostream* out) {
      *out << "{" << fields.phone << " | " << fields.email << " | " << fields.name << " | " << fields.country << " | "
           << fields.first << " " << fields.last << " | " << ::testing::PrintToString(fields.street) << " | "
           << fields.city << " " << fields.postcode << "}";
    }
  };
  struct Pair {
    std::string type = "Customer";       // or "Vendor"
    std::optional<Fields> card, record;  // what each side holds; none: it has none
    Ref<mail::MAPIFolder> book;          // where its card lies
    bool linked = false;
    // What the link last carried of the card (none: nothing yet, a first
    // run's conflict); the record's writes, and the one the link carried.
    std::optional<Fields> cardCarried;
    int recordWrites = 0, recordCarried = 0;
    bool active = true;
    std::string rest;              // the record's elements that no side synchronises
    std::filesystem::path broken;  // the card's file while another program left it unreadable
    std::string readable;          // its text before
    std::filesystem::path copy;    // a copy of the card, UID and all, in the archive book
    Fields copied;
    bool wentBack = false;  // the company file went back behind its link
    bool takenUp = false;   // a card left alone that a run took up: its record holds no country
    bool killedRunsCard = false;  // its card a killed run wrote for the new record, which no run took up yet

    bool CardChanged() const { return card != cardCarried; }
    bool RecordChanged() const { return recordWrites != recordCarried; }
    // Both sides changed, each its own way, against what the link last
    // carried, or, for a killed run's new contact whose link was never kept,
    // against what its record's add carried.
    bool Conflict() const {
      return (linked || cardCarried) && card && record && CardChanged() && RecordChanged() && *card != *record;
    }
  };
  // A card nobody synchronises any more: in a book the settings no longer
  // name, or whose record was deleted.
  struct LeftCard {
    Ref<mail::MAPIFolder> book;
    Fields fields;
  };
  enum class Fault {
    None,
    FolderTakesNoCard,
    CardEditedBeforeSave,
    CardDeletedBeforeSave,
    CustomerWriteRefused,
    RecordChangedDuringReview,
    ClockAhead,
    WithoutReview,
    // Not drawn: the run of its own step.
    RunKilledAfterItsCardWrite,
    Count
  };
  // The kinds of step. Each seed draws them from a shuffled deck that holds
  // each once and the card's and the record's edits, the card's rename, the
  // killed run (four times), the map change, the inactive record, the
  // unreadable card, the import and the card's move more often, so that a
  // few seeds reach every rule; a step that
  // cannot be made yet goes back into the deck.
  enum class Step {
    CardEdit,
    CardEditCopiedInOlder,
    CardDatedAhead,
    CardRenamed,
    RecordEdit,
    RecordRenamed,
    RecordCountry,
    CardCountry,
    NewRecord,
    NewContact,
    CardReplaced,
    CardDeleted,
    CardUnreadable,
    CardMended,
    CardMoved,
    CardCopied,
    RecordDeleted,
    RecordInactive,
    ConflictCardWins,
    ConflictRecordWins,
    ConflictAgreed,
    SwitchBook,
    RunKilledAfterItsCardWrite,
    CompanyCopied,
    CompanyRestored,
    FieldMapped,
    BookImported,
    Count
  };
  static constexpr std::array<const char*, static_cast<size_t>(Step::Count)> kStepNames = {
      "card edit",
      "card edit copied in with older times",
      "card dated ahead",
      "card renamed",
      "record edit",
      "record renamed",
      "record's country",
      "card's country",
      "new record",
      "new contact",
      "card replaced by a contact copied in with older times",
      "card deleted",
      "card unreadable",
      "card mended",
      "card moved",
      "card copied",
      "record deleted",
      "record made inactive",
      "conflict resolved for the card",
      "conflict resolved for the record",
      "conflict agreed",
      "sync folder switched",
      "run killed after its card write",
      "company file copied",
      "company file restored",
      "a field neither side holds mapped or unmapped",
      "the records imported into a new book without review"};
  static constexpr std::array<const char*, static_cast<size_t>(Fault::Count)> kFaultNames = {
      "none",
      "the folder takes no card",
      "card edited before its save",
      "card deleted before its save",
      "customers' writes refused",
      "record changed during the review",
      "the clock two hours ahead",
      "the run without review",
      "the run killed after its card write"};
  enum class When { Now, Older, Ahead };

  // The clock as the system shows it while it runs ahead of the test's.
  class AheadClock : public winsys::Clock {
  public:
    AheadClock(winsys::FakeClock& clock, double days) : clock_(clock), days_(days) {}
    automation::Date Now() const override { return automation::Date::FromSerial(clock_.Now().Serial() + days_); }
    automation::Date UtcNow() const override { return automation::Date::FromSerial(clock_.UtcNow().Serial() + days_); }
    void Sleep(uint32_t milliseconds) override { clock_.Sleep(milliseconds); }

  private:
    winsys::FakeClock& clock_;
    double days_;
  };
  static constexpr double kTwoHours = 2.0 / 24.0;

  void SetUp() override {
    EngineDrivingTest::SetUp();
    for (const auto setMap : {&ombrise::fwDatabase::SetCustPhoneMap, &ombrise::fwDatabase::SetVendPhoneMap})
      (company.get()->*setMap)("Business Phone");
    company->SetCustEmailMap("Email");
    company->SetVendEmailMap("Email");
    company->SetCustBillToMap("Business Address");
    company->SetVendAddressMap("Business Address");
    addin.SyncSettings->SaveManifest();
    family = NewBook("Family");
    archive = NewBook("Archive");
  }
  Ref<mail::MAPIFolder> NewBook(const std::string& name) {
    allBooks.push_back(mail.Contacts()->Folders()->Add(name));
    return allBooks.back();
  }

  static std::string AddressElement(const std::string& type) {
    return type == "Customer" ? "BillAddress" : "VendorAddress";
  }

  // ---- The company file, as the test reads and writes it.

  // Every customer and vendor, active or not, by type and name: its
  // synchronised fields, whether active, and the rest.
  struct RecordRead {
    Fields fields;
    bool active = true;
    std::string rest;
  };
  std::map<std::pair<std::string, std::string>, RecordRead> ReadRecords() {
    std::map<std::pair<std::string, std::string>, RecordRead> records;
    for (const std::string type : {"Customer", "Vendor"}) {
      const std::string answer = Send("<" + type + "QueryRq><ActiveStatus>All</ActiveStatus></" + type + "QueryRq>");
      const std::string open = "<" + type + "Ret>", close = "</" + type + "Ret>";
      for (size_t at = answer.find(open); at != std::string::npos; at = answer.find(open, at + 1)) {
        const std::string ret = answer.substr(at + open.size(), answer.find(close, at) - at - open.size());
        const std::string address = Element(ret, AddressElement(type));
        RecordRead read{{Element(ret, "Phone"), Element(ret, "Email"), Element(ret, "Name"), Element(address, "Country"),
                         Element(ret, "FirstName"), Element(ret, "LastName"), StreetShown(ret, address),
                         Element(address, "City"), Element(address, "PostalCode")},
                        Element(ret, "IsActive") != "false",
                        ret};
        for (const char* tag : {"ListID", "TimeCreated", "TimeModified", "EditSequence", "Name", "FullName", "Phone",
                                "Email", "Country", "IsActive"})
          read.rest = Without(read.rest, tag);
        const auto [entry, added] = records.emplace(std::pair(type, read.fields.name), read);
        if (!added) ADD_FAILURE() << "two records named " << read.fields.name;
      }
    }
    return records;
  }
  // The street a card shows of the record's address: its lines, one a line,
  // without the company's or the person's name that may head them (the
  // card shows those apart).
  static std::string StreetShown(const std::string& ret, const std::string& address) {
    const std::string person = Element(ret, "FirstName") + " " + Element(ret, "LastName");
    std::vector<std::string> lines;
    for (const char* tag : {"Addr1", "Addr2", "Addr3", "Addr4"}) lines.push_back(Element(address, tag));
    size_t from = 0;
    if (!lines[0].empty() && (lines[0] == person || lines[0] == Element(ret, "CompanyName"))) ++from;
    if (from == 1 && lines[1] == person) ++from;
    while (lines.size() > from && lines.back().empty()) lines.pop_back();
    std::string street;
    for (size_t line = from; line < lines.size(); ++line) street += (line == from ? "" : "\r\n") + lines[line];
    return street;
  }
  static std::string Element(const std::string& text, const std::string& tag) {
    const std::string open = "<" + tag + ">";
    const size_t from = text.find(open);
    if (from == std::string::npos) return "";
    return text.substr(from + open.size(), text.find("</" + tag + ">", from) - from - open.size());
  }
  static std::string Without(std::string text, const std::string& tag) {
    const std::string open = "<" + tag + ">", close = "</" + tag + ">";
    for (size_t from = text.find(open); from != std::string::npos; from = text.find(open, from))
      text.erase(from, text.find(close, from) + close.size() - from);
    return text;
  }

  std::string ListIDNamed(const Pair& pair) {
    return ListIDIn(
        Send("<" + pair.type + "QueryRq><FullName>" + pair.record->name + "</FullName></" + pair.type + "QueryRq>"));
  }
  // The test's own write of the record: the elements of its Mod message,
  // after which the record holds record; what it holds beside is read back.
  // counts: whether the write changes a field the link carries (making a
  // record inactive changes none).
  void WriteRecord(Pair& pair, const std::string& elements, const Fields& record, bool counts = true) {
    ModifyRecord(pair.type, ListIDNamed(pair), elements);
    pair.record = record;
    pair.recordWrites += counts;
    pair.rest = ReadRecords()[{pair.type, record.name}].rest;
  }
  void WriteRecordField(Pair& pair, int field, const std::string& value) {
    Fields record = *pair.record;
    FieldOf(record, field) = value;
    const std::array<std::string, 4> elements = {"<Phone>" + value + "</Phone>", "<Email>" + value + "</Email>",
                                                 "<Name>" + value + "</Name>", AddressOf(pair.type, record)};
    WriteRecord(pair, elements[static_cast<size_t>(field)], record);
  }
  // The record's address element whole, as its form gives it: its street
  // lines, city, postal code and country.
  static std::string AddressOf(const std::string& type, const Fields& record) {
    std::string lines;
    int line = 0;
    for (size_t from = 0; from < record.street.size();) {
      const size_t end = std::min(record.street.find("\r\n", from), record.street.size());
      const std::string tag = "Addr" + std::to_string(++line);
      lines += "<" + tag + ">" + record.street.substr(from, end - from) + "</" + tag + ">";
      from = end + 2;
    }
    const std::string element = AddressElement(type);
    return "<" + element + ">" + lines + "<City>" + record.city + "</City><PostalCode>" + record.postcode +
           "</PostalCode><Country>" + record.country + "</Country></" + element + ">";
  }

  // ---- The cards, as the test reads and writes them.

  std::filesystem::path BookFolder(const Ref<mail::MAPIFolder>& book) { return mail.Root() / book->Path(); }

  static constexpr std::array<const char*, 9> kCardProperties = {
      "BusinessTelephoneNumber", "Email1Address", "FileAs",
      "BusinessAddressCountry",  "FirstName",     "LastName",
      "BusinessAddressStreet",   "BusinessAddressCity", "BusinessAddressPostalCode"};
  static Fields CardFields(const mail::VCard& card) {
    Fields fields;
    for (size_t field = 0; field < kCardProperties.size(); ++field)
      FieldOf(fields, static_cast<int>(field)) = mail::GetContactProperty(card, kCardProperties[field]).ToString();
    return fields;
  }
  // The readable cards of a book; the unreadable ones are the test's own.
  std::vector<Fields> ReadBook(const Ref<mail::MAPIFolder>& book) {
    std::vector<Fields> cards;
    for (const auto& entry : std::filesystem::directory_iterator(BookFolder(book))) {
      if (entry.path().extension() != ".vcf" || unreadable.contains(entry.path())) continue;
      const auto parsed = mail::ParseVCards(winsys::ReadTextFile(entry.path()));
      if (!parsed || parsed->size() != 1) {
        ADD_FAILURE() << "a card nobody broke cannot be read: " << entry.path();
        continue;
      }
      cards.push_back(CardFields(parsed->front()));
    }
    std::ranges::sort(cards);
    return cards;
  }
  // The file of the card filed under that name in the book.
  std::filesystem::path CardFileNamed(const Ref<mail::MAPIFolder>& book, const std::string& fileAs) {
    for (const auto& entry : std::filesystem::directory_iterator(BookFolder(book))) {
      if (entry.path().extension() != ".vcf" || unreadable.contains(entry.path())) continue;
      const auto parsed = mail::ParseVCards(winsys::ReadTextFile(entry.path()));
      if (parsed && parsed->size() == 1 && CardFields(parsed->front()).name == fileAs) return entry.path();
    }
    return {};
  }
  std::filesystem::path CardFileOf(const Pair& pair) { return CardFileNamed(pair.book, pair.card->name); }

  // Another program's save of the card, whole, with its REV and file time
  // at when: now, 20 minutes before the last run (a copy that kept its
  // times) or 2 hours ahead.
  void WriteCard(Pair& pair, const char* property, const std::string& value, When when) {
    const std::filesystem::path file = CardFileOf(pair);
    ASSERT_FALSE(file.empty()) << pair.card->name;
    mail::VCard card = mail::ParseVCards(winsys::ReadTextFile(file)).value().front();
    mail::SetContactProperty(card, property, automation::Variant(value));
    const double now = clock.UtcNow().Serial();
    const automation::Date time = automation::Date::FromSerial(when == When::Now     ? now
                                                               : when == When::Older ? lastRun - 20.0 / 1'440.0
                                                                                     : now + kTwoHours);
    card.Find("REV")->value =
        automation::FormatDate(time, "yyyymmdd") + 'T' + automation::FormatDate(time, "hhnnss") + 'Z';
    winsys::WriteTextFile(file, mail::WriteVCard(card));
    SetFileTime(file, time);
  }
  // Another program's save of the card as it is: its text as it was but for
  // its REV, which with its file time is now.
  void SaveCardAgain(const Pair& pair) {
    const std::filesystem::path file = CardFileOf(pair);
    std::string text = winsys::ReadTextFile(file);
    const automation::Date now = clock.UtcNow();
    if (const size_t rev = text.find("\nREV:"); rev != std::string::npos)
      text.replace(rev + 5, text.find_first_of("\r\n", rev + 1) - rev - 5,
                   automation::FormatDate(now, "yyyymmdd") + 'T' + automation::FormatDate(now, "hhnnss") + 'Z');
    winsys::WriteTextFile(file, text);
    SetFileTime(file, now);
  }
  void WriteCardField(Pair& pair, int field, const std::string& value, When when = When::Now) {
    WriteCard(pair, kCardProperties[static_cast<size_t>(field)], value, when);
    FieldOf(*pair.card, field) = value;
  }
  Ref<mail::ContactItem> NewCard(const Ref<mail::MAPIFolder>& book, const Fields& fields) {
    const Ref<mail::ContactItem> card = book->Items()->Add(automation::Variant(mail::olContactItem));
    for (size_t field = 0; field < kCardProperties.size(); ++field)
      card->SetProperty(kCardProperties[field], automation::Variant(FieldOf(fields, static_cast<int>(field))));
    card->Save();
    return card;
  }

  // ---- The steps.

  // The names of the pairs for which ok holds, in the model's order.
  std::vector<std::string> PairsWhere(const std::function<bool(const Pair&)>& ok) {
    std::vector<std::string> names;
    for (const auto& [name, pair] : pairs)
      if (ok(pair)) names.push_back(name);
    return names;
  }
  bool Editable(const Pair& pair) const { return !pair.wentBack && !pair.takenUp && pair.broken.empty(); }
  // A card stays editable when the company file went back: its edits wait.
  bool CardEditable(const Pair& pair) const { return !pair.takenUp && pair.broken.empty() && pair.card.has_value(); }
  bool RecordEditable(const Pair& pair) const { return Editable(pair) && pair.record && pair.active; }
  // Whether a card change waits, which keeps the settings wizard closed: a
  // readable card linked in the sync folder, there or moved to another
  // book, that differs from what its link last carried, however it was
  // edited; a readable card in the sync folder that no run has linked and
  // no record was written for, however it came there. (A card a killed run
  // wrote for its record is that record's: the settings wizard's run takes
  // it up and carries its edit.)
  bool CardEditWaits() const {
    return std::ranges::any_of(pairs, [this](const auto& entry) {
      const Pair& pair = entry.second;
      if (!pair.card || !pair.broken.empty() || pair.killedRunsCard) return false;
      if (pair.linked) return (pair.book == syncFolder || pair.book == family) && pair.CardChanged();
      return pair.book == syncFolder && !pair.record;
    });
  }
  // Whether the pair's card is the one card of its book filed under its
  // name (the test knows a card by its name in its book).
  bool NamedOnce(const Pair& pair) const {
    const auto same = [&](const Ref<mail::MAPIFolder>& book, const Fields& card) {
      return book == pair.book && card.name == pair.card->name;
    };
    return std::ranges::none_of(leftAlone, [&](const LeftCard& card) { return same(card.book, card.fields); }) &&
           std::ranges::count_if(pairs, [&](const auto& entry) {
             return entry.second.card && same(entry.second.book, *entry.second.card);
           }) == 1;
  }

  // One step of that kind on a pair it can be made on; false when there is none.
  bool MakeStep(Step step, const std::string& value) {
    const auto on = [&](const std::function<bool(const Pair&)>& ok) -> Pair* {
      const std::vector<std::string> names = PairsWhere(ok);
      if (names.empty()) return nullptr;
      lastEdit = names[Pick(names.size())];
      return &pairs[lastEdit];
    };
    // A pair held back for which ok holds; where there is none, one ok holds
    // for, unchanged since its link last carried it, is held back first.
    const auto heldBack = [&](const std::function<bool(const Pair&)>& ok) -> Pair* {
      if (Pair* held = on([&](const Pair& p) { return p.Conflict() && ok(p); })) return held;
      Pair* both = on([&](const Pair& p) {
        return p.linked && RecordEditable(p) && CardEditable(p) && NamedOnce(p) && !p.CardChanged() &&
               !p.RecordChanged() && ok(p);
      });
      if (!both) return nullptr;
      HoldBack(*both, value);
      return pairs.contains(lastEdit) && both->Conflict() && ok(*both) ? both : nullptr;
    };
    const int field = static_cast<int>(Pick(2));
    Pair* pair = nullptr;
    switch (step) {
      case Step::CardEdit:
      case Step::CardEditCopiedInOlder:
        if (!(pair = on([&](const Pair& p) { return CardEditable(p); }))) return false;
        WriteCardField(*pair, field, value, step == Step::CardEdit ? When::Now : When::Older);
        return true;
      case Step::CardDatedAhead:
        // Carried by a run, then the company changes another field while
        // the card's time is still ahead.
        if (!(pair = on([&](const Pair& p) { return CardEditable(p); }))) return false;
        WriteCardField(*pair, field, value, When::Ahead);
        if (!RecordEditable(*pair)) return true;
        SynchroniseWith(Fault::None, "ahead");
        WriteRecordField(*pair, 1 - field, "after-" + value);
        return true;
      case Step::CardRenamed:
        // Or renamed on both sides, each side to another name.
        if (!(pair = on([&](const Pair& p) { return CardEditable(p) && p.record && (field == 0 || RecordEditable(p)); })))
          return false;
        WriteCardField(*pair, 2, "Card name " + value);
        if (field == 1) WriteRecordField(*pair, 2, "Renamed " + value);
        return true;
      case Step::CardCountry: {
        // A country the card takes only into an address that has one; or
        // the country changed on both sides. Where no pair holds one on
        // both sides, a record takes one and a run carries it to its card;
        // then both sides change it.
        const auto bothHold = [&](const Pair& p) {
          return CardEditable(p) && p.record && !p.card->country.empty() && !p.record->country.empty();
        };
        const bool given = !(pair = on(bothHold));
        if (given) {
          if (!(pair = on([&](const Pair& p) {
                  return CardEditable(p) && RecordEditable(p) && p.linked && !p.CardChanged() && !p.RecordChanged();
                })))
            return false;
          WriteRecordField(*pair, 3, "Land given " + value);
          SynchroniseWith(Fault::None, "country-" + value);
          if (!bothHold(*pair)) return true;
        }
        WriteCardField(*pair, 3, "Card land " + value);
        if ((given || field == 1) && RecordEditable(*pair)) WriteRecordField(*pair, 3, "Land " + value);
        return true;
      }
      case Step::RecordEdit:
        if (!(pair = on([&](const Pair& p) { return RecordEditable(p); }))) return false;
        WriteRecordField(*pair, field, value);
        return true;
      case Step::RecordRenamed:
        if (!(pair = on([&](const Pair& p) { return RecordEditable(p); }))) return false;
        WriteRecordField(*pair, 2, "Renamed " + value);
        return true;
      case Step::RecordCountry:
        // Set, changed or removed; a country changed is changed on the card
        // too when it holds one.
        if (!(pair = on([&](const Pair& p) { return RecordEditable(p); }))) return false;
        if (field == 1 && !pair->record->country.empty() && CardEditable(*pair) && !pair->card->country.empty())
          WriteCardField(*pair, 3, "Card land " + value);
        WriteRecordField(*pair, 3, !pair->record->country.empty() && field == 0 ? "" : "Land " + value);
        ++figures.countries;
        return true;
      case Step::NewRecord: {
        // Added by another user whose clock runs two hours behind: times
        // older than the last run's, and new all the same.
        if (restored) return false;
        AheadClock behind(clock, -kTwoHours);
        winsys::SetClock(&behind);
        NewRecord(field == 0 ? "Customer" : "Vendor", value);
        winsys::SetClock(&clock);
        ++figures.newBehind;
        return true;
      }
      case Step::RunKilledAfterItsCardWrite:
        if (restored) return false;
        // Two new records' runs, then a new contact's.
        RunKilledAfterItsCardWrite(field == 0 ? "Customer" : "Vendor", value, runsKilled++ % 3 == 2);
        return true;
      case Step::NewContact:
        if (restored) return false;
        NewContact(value, When::Now);
        return true;
      case Step::CardReplaced:
        // The folder keeps the deleted card's link: as many links as cards.
        if (restored || !on([&](const Pair& p) { return CardEditable(p) && !p.wentBack && p.book == syncFolder; }))
          return false;
        DeleteCard(lastEdit, false);
        NewContact(value, When::Older);
        return true;
      case Step::CardDeleted:
        // Deleted in the mail client, then the company changes its record.
        if (!on([&](const Pair& p) { return !p.wentBack && !p.takenUp && p.card; })) return false;
        DeleteCard(lastEdit, field == 1);
        if (field == 1 && pairs.contains(lastEdit) && RecordEditable(pairs[lastEdit]))
          WriteRecordField(pairs[lastEdit], 0, value);
        return true;
      case Step::CardUnreadable: {
        // A pair held back first: changed on both sides.
        const auto breakable = [&](const Pair& p) { return CardEditable(p) && p.copy.empty(); };
        if (!(pair = on([&](const Pair& p) { return breakable(p) && p.Conflict(); })) && !(pair = on(breakable)))
          return false;
        MakeUnreadable(*pair, field == 0);
        return true;
      }
      case Step::CardMended:
        // Mended and saved again, holding what it held.
        if (!(pair = on([&](const Pair& p) { return !p.broken.empty(); }))) return false;
        winsys::WriteTextFile(pair->broken, std::exchange(pair->readable, {}));
        unreadable.erase(std::exchange(pair->broken, {}));
        WriteCardField(*pair, 1, pair->card->email);
        return true;
      case Step::CardMoved: {
        // Into a book where no card left there bears its name (the test
        // knows a card by its name in its book); a pair held back first,
        // held back for the move when none is.
        const auto movable = [&](const Pair& p) {
          return CardEditable(p) && p.book == syncFolder && p.copy.empty() &&
                 std::ranges::none_of(leftAlone, [&](const LeftCard& card) {
                   return card.book == family && card.fields.name == p.card->name;
                 });
        };
        if (!(pair = field == 0 ? heldBack(movable) : on([&](const Pair& p) { return movable(p) && p.Conflict(); })) &&
            !(pair = on(movable)))
          return false;
        MoveCard(std::filesystem::path(CardFileOf(*pair)).stem().string(), family);
        pair->book = family;
        ++figures.moved;
        // The settings wizard asked for while the moved card's pair is held
        // back: its card edit waits, and keeps the wizard closed.
        if (pair->Conflict()) SynchroniseWith(Fault::WithoutReview, "moved-" + value);
        return true;
      }
      case Step::CardCopied:
        // Into the archive book, where no copy of it was left before.
        if (!(pair = on([&](const Pair& p) {
                return CardEditable(p) && p.book == syncFolder && p.copy.empty() &&
                       !std::filesystem::exists(BookFolder(archive) / CardFileOf(p).filename());
              })))
          return false;
        pair->copy = CopyCard(std::filesystem::path(CardFileOf(*pair)).stem().string(), archive);
        pair->copied = *pair->card;
        ++figures.copied;
        return true;
      case Step::RecordDeleted: {
        // Its card is no one's any more, and left as it is. Or another
        // program saves the card again as it was, and the next run takes it
        // up as a new record's: a card no link holds is new by its time,
        // whatever its link carried before it went.
        const auto deletable = [&](const Pair& p) { return RecordEditable(p) && p.broken.empty(); };
        if (snapshot) return false;
        const bool savedAgain = Pick(3) != 0 && (pair = on([&](const Pair& p) {
                                  return deletable(p) && p.linked && p.card && p.book == syncFolder &&
                                         p.copy.empty() && !p.CardChanged();
                                })) != nullptr;
        if (!savedAgain && !(pair = on(deletable))) return false;
        Send("<ListDelRq><ListDelType>" + pair->type + "</ListDelType><ListID>" + ListIDNamed(*pair) +
             "</ListID></ListDelRq>");
        const std::string cardName = pair->card ? pair->card->name : "";
        if (savedAgain) SaveCardAgain(*pair);
        if (pair->card) leftAlone.push_back({pair->book, *pair->card});
        LeaveCopy(*pair);
        pairs.erase(lastEdit);
        ++figures.deleted;
        if (savedAgain) {
          ++figures.savedAgain;
          SynchroniseWith(Fault::None, "saved-again-" + value);
          EXPECT_TRUE(pairs.contains("Taken up " + cardName)) << cardName << ": a card saved again is no new record's";
        }
        return true;
      }
      case Step::RecordInactive: {
        if (!(pair = on([&](const Pair& p) { return RecordEditable(p) && p.linked; }))) return false;
        // Either a pair held back, changed on both sides and its card left
        // unreadable, or its card's edit, carried as any other.
        const bool heldBack = field == 0 && CardEditable(*pair) && pair->copy.empty();
        // Beside a pair held back, another record made inactive, a run,
        // then its card edited.
        for (auto& [name, other] : pairs)
          if (heldBack && &other != pair && RecordEditable(other) && other.linked && CardEditable(other) &&
              !other.Conflict()) {
            WriteRecord(other, "<IsActive>false</IsActive>", *other.record, false);
            other.active = false;
            ++figures.inactive;
            SynchroniseWith(Fault::None, "inactive-" + value);
            WriteCardField(other, 0, "inactive-" + value);
            break;
          }
        if (heldBack && !pair->Conflict()) {
          WriteCardField(*pair, 0, "card-" + value);
          WriteRecordField(*pair, 0, value);
        }
        // No field the link carries changes.
        WriteRecord(*pair, "<IsActive>false</IsActive>", *pair->record, false);
        pair->active = false;
        ++figures.inactive;
        if (heldBack) {
          MakeUnreadable(*pair, Pick(2) == 0);
        } else if (CardEditable(*pair)) {
          // A run, then its card edited.
          SynchroniseWith(Fault::None, "inactive-" + value);
          WriteCardField(*pair, field, value);
        }
        return true;
      }
      case Step::ConflictCardWins:
      case Step::ConflictRecordWins:
        // The user's answer on the review's conflict page, in a run of its own.
        // Both sides hold a country or neither does: a card's country reaches
        // only a record's address that holds one, and a record without one
        // leaves the card the country the user typed.
        if (!(pair = heldBack([&](const Pair& p) {
                return !p.wentBack && p.broken.empty() && p.card->country.empty() == p.record->country.empty();
              })))
          return false;
        resolve = {lastEdit, step == Step::ConflictCardWins ? ombrise::fwOutlookWins : ombrise::fwFenwoldWins};
        {
          // Then the company changes the pair.
          const std::string resolved = lastEdit;
          SynchroniseWith(Fault::None, "resolved-" + value);
          if (pairs.contains(resolved) && RecordEditable(pairs[resolved]))
            WriteRecordField(pairs[resolved], 0, "after-" + value);
        }
        return true;
      case Step::ConflictAgreed:
        // The user makes the two sides agree: the card takes the record's
        // values, or the record the card's.
        if (!(pair = heldBack([&](const Pair& p) { return RecordEditable(p) && CardEditable(p); }))) return false;
        for (int changed = 0; changed < 4; ++changed) {
          if (field == 0)
            WriteCardField(*pair, changed, FieldOf(*pair->record, changed));
          else
            WriteRecordField(*pair, changed, FieldOf(*pair->card, changed));
        }
        ++figures.agreed;
        return true;
      case Step::SwitchBook:
        if (restored) return false;
        SwitchBook(field == 0 && previousBook ? previousBook : NewBook("Book " + value));
        return true;
      case Step::CompanyCopied:
        // Then a record the copy will not hold.
        if (snapshot || restored) return false;
        CopyCompanyFile();
        NewRecord(field == 0 ? "Customer" : "Vendor", value);
        return true;
      case Step::CompanyRestored:
        // First a pair the copy holds as its link last carried it is
        // changed on both sides and held back: once the copy is put back,
        // only its card has changed, which a run whose writes of customers
        // the product refuses leaves waiting. Then the card of a record the
        // restored file no longer holds is edited, and may be left
        // unreadable. Before all, a pair the copy does not hold is renamed
        // on either side and a run carries the name: once the record is
        // gone, its edited card is left unreadable, and goes by that name.
        if (!snapshot) return false;
        {
          const std::string renamed = RenameAPairTheCopyDoesNotHold(field, value);
          if (const Pair* held = HoldBackAPairTheCopyHoldsAsCarried(value)) {
            const bool customer = held->type == "Customer";
            RestoreCompanyFile();
            if (customer) SynchroniseWith(Fault::CustomerWriteRefused, "put-back-" + value);
          } else {
            RestoreCompanyFile();
          }
          const auto gone = [&](const Pair& p) { return p.wentBack && !p.record && CardEditable(p); };
          const bool renamedGone = pairs.contains(renamed) && gone(pairs[renamed]);
          if ((pair = renamedGone ? &pairs[lastEdit = renamed] : on(gone))) {
            WriteCardField(*pair, 1, value);
            if ((renamedGone || field == 1) && pair->copy.empty()) MakeUnreadable(*pair, Pick(2) == 0);
            figures.renamedGone += renamedGone;
          }
        }
        return true;
      case Step::FieldMapped:
        // With an edit waiting on one side of a pair of the map's type.
        if (!MakeStep(field == 0 ? Step::CardEdit : Step::RecordEdit, value)) return false;
        ToggleFieldMap(pairs[lastEdit].type);
        return true;
      default:
        if (restored) return false;
        ImportIntoBook(NewBook("Import " + value), value);
        return true;
    }
  }
  // A pair that the company file's copy holds as its link last carried it
  // (and as active as then: making a record inactive is an edit of its own)
  // is changed on both sides, the record's phone and the card's e-mail, and
  // a run holds it back. The pair held back; none when no pair is such.
  Pair* HoldBackAPairTheCopyHoldsAsCarried(const std::string& value) {
    std::vector<std::string> names;
    for (const auto& [name, p] : pairs) {
      const auto then = snapshot->find(name);
      if (then != snapshot->end() && then->second.record && then->second.active == p.active &&
          then->second.recordWrites == p.recordCarried && !p.RecordChanged() && p.linked && !p.CardChanged() &&
          RecordEditable(p) && CardEditable(p))
        names.push_back(name);
    }
    if (names.empty()) return nullptr;
    lastEdit = names[Pick(names.size())];
    HoldBack(pairs[lastEdit], value);
    ++figures.putBack;
    return &pairs[lastEdit];
  }
  // A pair linked since the company file was copied, unchanged since its
  // link last carried it, renamed on its card (field 0) or its record, and
  // a run carries the name. The pair's name; none when no pair is such.
  std::string RenameAPairTheCopyDoesNotHold(int field, const std::string& value) {
    std::vector<std::string> names;
    for (const auto& [name, p] : pairs) {
      const auto then = snapshot->find(name);
      if ((then == snapshot->end() || !then->second.record) && p.linked && p.book == syncFolder && p.copy.empty() &&
          RecordEditable(p) && CardEditable(p) && !p.CardChanged() && !p.RecordChanged() && NamedOnce(p))
        names.push_back(name);
    }
    if (names.empty()) return {};
    const std::string renamed = names[Pick(names.size())];
    if (field == 0)
      WriteCardField(pairs[renamed], 2, "Card name " + value);
    else
      WriteRecordField(pairs[renamed], 2, "Renamed " + value);
    SynchroniseWith(Fault::None, "renamed-" + value);
    return renamed;
  }
  // The pair changed on both sides, the record's phone and the card's
  // e-mail, and a run holds it back.
  void HoldBack(Pair& held, const std::string& value) {
    WriteRecordField(held, 0, "held-" + value);
    WriteCardField(held, 1, "held-" + value);
    SynchroniseWith(Fault::None, "held-" + value);
  }

  static Fields Named(const std::string& name) {
    Fields fields;
    fields.name = name;
    return fields;
  }
  // Phone, e-mail, name, country; then the names, street, city and postal
  // code.
  static std::string& FieldOf(Fields& fields, int field) {
    const std::array<std::string*, 9> values = {&fields.phone,  &fields.email, &fields.name,
                                                &fields.country, &fields.first, &fields.last,
                                                &fields.street,  &fields.city,  &fields.postcode};
    return *values[static_cast<size_t>(field)];
  }
  static std::string FieldOf(const Fields& fields, int field) { return FieldOf(const_cast<Fields&>(fields), field); }

  std::string AddRecord(const std::string& type, const std::string& name) {
    return type == "Customer" ? AddCustomer(name) : AddVendor(name);
  }
  // Another program's new card, saved now or copied in with older times.
  void NewContact(const std::string& value, When when) {
    Pair& added = pairs["Contact " + value];
    added.card = Named("Contact " + value);
    added.card->email = value;
    added.book = syncFolder;
    NewCard(syncFolder, *added.card);
    if (when != When::Now) WriteCardField(added, 1, value, when);
  }
  // The pair's card deleted: by the user in the mail client, into Deleted
  // Items, or by another program (the broken file of one left unreadable).
  void DeleteCard(const std::string& name, bool intoDeletedItems) {
    Pair& pair = pairs[name];
    const bool readable = pair.broken.empty();
    const std::filesystem::path file = readable ? CardFileOf(pair) : pair.broken;
    // Its copies first: the mail client finds a card by its entry ID.
    DropCard(pair);
    DeleteCopyLeftOf(file);
    if (intoDeletedItems && readable)
      GetContactItem(file.stem().string())->Delete();
    else
      std::filesystem::remove(file);
    if (!pair.record) pairs.erase(name);
  }

  // With its person's names and, mostly, an address of one or two lines.
  Pair& NewRecord(const std::string& type, const std::string& value) {
    Pair& added = pairs[type + " " + value];
    added.type = type;
    added.record = Named(type + " " + value);
    AddRecord(type, added.record->name);
    Fields given = *added.record;
    given.first = "Ann";
    given.last = "Vale " + value;
    if (const size_t lines = Pick(3); lines > 0) {
      given.street = value + " Quay Street" + (lines == 2 ? "\r\nUnit " + value : "");
      given.city = "Porthleven";
      given.postcode = "TR13 " + value;
    }
    WriteRecord(added,
                "<FirstName>Ann</FirstName><LastName>" + given.last + "</LastName>" +
                    (given.street.empty() ? "" : AddressOf(type, given)),
                given);
    WriteRecordField(added, 0, value);
    return added;
  }

  // A run whose only write is a new record's card, killed once it saved the
  // card, or a new contact's record (its card saved with it), killed once it
  // kept what the product answered for the record: another program holds
  // the link database from then on, as though the run's process had ended.
  // Card and record are there, their link is not. A new record's run dies
  // once its batch of cards is written, or at the card's save; after it, in
  // turn, nothing is edited, or its record, or its card, and the settings
  // wizard's run meets the card first; or the settings name a new book
  // before any run, whose first run gives the record a card there and leaves
  // the killed run's where it is. Every eight such runs meet each of these
  // after either kind of kill. The user first moves the card to another book
  // after two such runs of three, all but the second among them: it stays
  // the record's, linked; or, after the fifth of every six, deletes it into
  // Deleted Items: the record then has no card until it changes.
  // The new contact is then renamed: its record is still the one its add
  // made, which a reviewed run and the run without review alike take up,
  // with the settings wizard asked for first after every other such run, the
  // first among them. After the first of every four, another user renames
  // the record too: the pair is held as a conflict. The second of every four
  // dies at the card's save instead, before the product answered, so that
  // the record is known by the name it was added as alone; a run follows at
  // once, before anything else changes (a record changed before it would be
  // weighed as though nothing was carried).
  void RunKilledAfterItsCardWrite(const std::string& type, const std::string& value, bool newContact) {
    SynchroniseWith(Fault::None, "settled");
    if (!newContact) {
      const std::string name = type + " " + value;
      NewRecord(type, value);
      const int killed = recordAddsKilled++;
      killedOnceCardsWritten = (killed % 4 == 0 || killed % 4 == 3) != (killed / 4 % 2 == 1);
      SynchroniseWith(Fault::RunKilledAfterItsCardWrite, value);
      killedOnceCardsWritten = false;
      Pair& added = pairs[name];
      const size_t then = killed % 4;
      ++figures.afterKill[then];
      if (then == 3 && !restored) return SwitchBook(NewBook("Book " + value), {name});
      if (killed % 6 == 4 && added.card) {
        DeleteCard(name, true);
        ++figures.killedCardsDeleted;
      } else if (killed % 3 != 1 && added.card) {
        MoveCard(CardFileOf(added).stem().string(), family);
        added.book = family;
        ++figures.moved;
      }
      if (then == 2 && added.card) WriteCardField(added, 1, "killed-" + value);
      if (then == 1 && RecordEditable(added)) WriteRecordField(added, 1, "killed-" + value);
      SynchroniseWith(Fault::WithoutReview, value);
      figures.wizardAfterKill += wizardRan;
      return;
    }
    NewContact(value, When::Now);
    const int killed = contactAddsKilled++;
    killedOnceARecordAddIsKept = killed % 4 != 1;
    SynchroniseWith(Fault::RunKilledAfterItsCardWrite, value);
    killedOnceARecordAddIsKept = false;
    Pair& added = pairs["Contact " + value];
    if (added.linked || !added.record) return;
    lastEdit = "Contact " + value;
    WriteCardField(added, 2, "Card name " + value);
    if (killed % 4 == 0 && RecordEditable(added)) WriteRecordField(added, 2, "Record name " + value);
    if (killed % 4 == 1) return SynchroniseWith(Fault::None, value);
    if (killed % 2 == 0) SynchroniseWith(Fault::WithoutReview, value);
  }

  // The run dies right after it wrote a batch of cards.
  static void KillOnceCardsWritten() {
    cardsWrittenKilled = true;
    throw std::runtime_error("killed");
  }

  // Another program leaves the card cut short, or too large to read.
  void MakeUnreadable(Pair& pair, bool cutShort) {
    pair.broken = CardFileOf(pair);
    pair.readable = winsys::ReadTextFile(pair.broken);
    std::string text = pair.readable;
    if (cutShort)
      text.erase(text.rfind("END:VCARD"));
    else
      text.insert(text.rfind("END:VCARD"), "NOTE:" + std::string(mail::errors::kLargestCardBytes, 'x') + "\r\n");
    winsys::WriteTextFile(pair.broken, text);
    unreadable[pair.broken] = text;
    ++figures.unreadable;
  }

  // The card is gone (its copy too); its record gets a new one when it changes.
  void DropCard(Pair& pair) {
    if (!pair.copy.empty()) std::filesystem::remove(std::exchange(pair.copy, {}));
    unreadable.erase(pair.broken);
    pair.broken.clear();
    pair.card.reset();
  }
  // A copy of the card that the archive book kept, left there when the
  // settings named another book, goes with the card: alone, it would be the
  // card moved there.
  void DeleteCopyLeftOf(const std::filesystem::path& file) {
    const std::filesystem::path copy = BookFolder(archive) / file.filename();
    if (!std::filesystem::exists(copy)) return;
    const Fields copied = CardFields(mail::ParseVCards(winsys::ReadTextFile(copy)).value().front());
    const auto left = std::ranges::find_if(
        leftAlone, [&](const LeftCard& card) { return card.book == archive && card.fields == copied; });
    if (left != leftAlone.end()) leftAlone.erase(left);
    std::filesystem::remove(copy);
  }
  void LeaveCopy(Pair& pair) {
    if (!pair.copy.empty()) leftAlone.push_back({archive, pair.copied});
    pair.copy.clear();
  }

  // ---- Settings and the company file.

  // The settings name another address book, a new one or the one before,
  // and a first run goes over it; the links of the book before stay, and
  // its cards are left as they are. The first run links each active record
  // to the card filed under its name there, a conflict when they differ,
  // and adds a card for each record without one (those named cardless get
  // none there before).
  void SwitchBook(const Ref<mail::MAPIFolder>& book, const std::set<std::string>& cardless = {}) {
    NameBook(book);
    company->SetSyncInitialPending(true);
    company->SetSyncConflictAction(ombrise::fwRaiseConflict);
    addin.SyncSettings->SaveManifest();
    for (auto& [name, pair] : pairs) {
      if (!pair.active) continue;
      pair.linked = true;
      pair.book = syncFolder;
      const std::string& recordName = pair.record->name;
      const auto left = std::ranges::find_if(
          leftAlone, [&](const LeftCard& card) { return card.book == syncFolder && card.fields.name == recordName; });
      if (left != leftAlone.end()) {
        pair.card = left->fields;
        leftAlone.erase(left);
      } else if (!cardless.contains(name) && Pick(3) != 0) {
        pair.card = *pair.record;
        // A phone the company takes: no longer than 21 characters.
        if (Pick(3) == 0) pair.card->phone = ("first-" + pair.record->name).substr(0, 21);
        NewCard(syncFolder, *pair.card);
      }
      // A record without a country leaves the card the one it holds.
      Fields shown = *pair.record;
      if (pair.card && shown.country.empty()) shown.country = pair.card->country;
      if (pair.card && *pair.card != shown) {
        // Neither side is carried until the user decides.
        pair.cardCarried.reset();
        pair.recordCarried = pair.recordWrites - 1;
        ++figures.firstRunConflicts;
      } else {
        pair.card = shown;
        pair.cardCarried = pair.card;
        pair.recordCarried = pair.recordWrites;
      }
    }
    AdvanceMinutes(1);
    Synchronise();
    lastRun = clock.UtcNow().Serial();
    ASSERT_FALSE(addin.RunFailed) << DebugLog();
    ++figures.firstRuns;
    ExpectTheModel("a first run");
    AdvanceMinutes(10);
  }

  // The settings wizard's import into a new book, which the settings name
  // from then on, run without review: each active record gets a card that
  // holds what it holds; the links of the books before stay. Then the
  // company removes a country the import put on a card, and another program
  // replaces a card.
  void ImportIntoBook(const Ref<mail::MAPIFolder>& book, const std::string& value) {
    const auto withCountry = [&](const Pair& p) { return RecordEditable(p) && !p.record->country.empty(); };
    if (PairsWhere(withCountry).empty()) {
      const std::vector<std::string> names = PairsWhere([&](const Pair& p) { return RecordEditable(p); });
      if (!names.empty()) WriteRecordField(pairs[names[Pick(names.size())]], 3, "Land " + value);
    }
    NameBook(book);
    company->SetInitialRun(ombrise::RunBoth);
    addin.SyncSettings->SaveManifest();
    for (auto& [name, pair] : pairs) {
      if (!pair.active) continue;
      pair.linked = true;
      pair.book = syncFolder;
      pair.card = pair.record;
      pair.cardCarried = pair.card;
      pair.recordCarried = pair.recordWrites;
    }
    AdvanceMinutes(1);
    ASSERT_TRUE(RunWithoutReview()) << "the settings wizard did not open";
    lastRun = clock.UtcNow().Serial();
    ASSERT_FALSE(addin.RunFailed) << DebugLog();
    ++figures.imports;
    ExpectTheModel("an import", false);
    AdvanceMinutes(10);
    const std::vector<std::string> names = PairsWhere(withCountry);
    if (!names.empty()) {
      lastEdit = names[Pick(names.size())];
      WriteRecordField(pairs[lastEdit], 3, "");
    }
    ReplaceACardForTheSettingsWizard(value);
  }

  // A contact another program adds keeps the settings wizard closed until
  // a reviewed run takes it. While the wizard is open, another program
  // deletes a card nobody changed and adds a contact: the book holds as many
  // cards as its links, one of them new, and the wizard's run takes the new
  // card. Then, the links holding exactly the book's cards, another program
  // edits a card while the settings wizard is open, which its run carries.
  // Then a card is moved to another book and edited, which keeps the wizard
  // closed until a reviewed run carried it; while the wizard is open,
  // another pair changes on both sides: the wizard's run keeps the moved
  // card's link, which the company's change then reaches, and holds the
  // pair. A pair whose record holds a country is left alone.
  void ReplaceACardForTheSettingsWizard(const std::string& value) {
    const std::vector<std::string> names = PairsWhere([&](const Pair& p) {
      return p.linked && p.card && p.book == syncFolder && !p.CardChanged() && !p.RecordChanged() &&
             RecordEditable(p) && p.copy.empty() && p.record->country.empty() &&
             std::ranges::none_of(leftAlone, [&](const LeftCard& card) {
               return card.book == family && card.fields.name == p.card->name;
             });
    });
    if (names.empty()) return;
    const size_t deleted = Pick(names.size());
    const auto other = [&](size_t after) -> Pair* {
      return after < names.size() ? &pairs[names[(deleted + after) % names.size()]] : nullptr;
    };
    // A contact another program adds keeps the settings wizard closed until
    // a run took it.
    NewContact("waiting " + value, When::Now);
    SynchroniseWith(Fault::WithoutReview, "waiting-" + value);
    EXPECT_FALSE(wizardRan) << "the settings wizard opened while a new card waits";
    SynchroniseWith(Fault::None, "waiting-" + value);
    whileTheSettingsWizardIsOpen = [&] {
      DeleteCard(names[deleted], false);
      NewContact("replacing " + value, When::Now);
    };
    ++figures.replaced;
    const auto runWithoutReview = [&](const std::string& edit) {
      SynchroniseWith(Fault::WithoutReview, edit + value);
      EXPECT_TRUE(wizardRan) << "the settings wizard did not open";
    };
    runWithoutReview("replaced-");
    if (Pair* edited = other(1)) {
      whileTheSettingsWizardIsOpen = [&, edited] { WriteCardField(*edited, 1, "edited-" + value); };
      runWithoutReview("edited-");
    }
    Pair* moved = other(2);
    if (!moved) return;
    MoveCard(std::filesystem::path(CardFileOf(*moved)).stem().string(), family);
    moved->book = family;
    // An edit of the moved card keeps the settings wizard closed until a run
    // carried it.
    WriteCardField(*moved, 1, "moved-edit-" + value);
    SynchroniseWith(Fault::WithoutReview, "moved-edit-" + value);
    EXPECT_FALSE(wizardRan) << "the settings wizard opened while a moved card's edit waits";
    SynchroniseWith(Fault::None, "moved-edit-" + value);
    if (Pair* both = other(3)) {
      whileTheSettingsWizardIsOpen = [&, both] {
        WriteCardField(*both, 0, "card-" + value);
        WriteRecordField(*both, 0, "record-" + value);
      };
    }
    runWithoutReview("moved-");
    WriteRecordField(*moved, 0, "moved-" + value);
    SynchroniseWith(Fault::None, "moved-" + value);
  }

  // A field of the maps of records of that type that neither side holds a
  // value of, mapped or no longer mapped: no side of a link has changed for
  // it.
  void ToggleFieldMap(const std::string& type) {
    using Get = const std::string& (ombrise::fwDatabase::*)() const noexcept;
    using Set = void (ombrise::fwDatabase::*)(std::string);
    using Map = std::tuple<Get, Set, const char*>;
    static constexpr std::array<Map, 3> kCustomerMaps = {{
        {&ombrise::fwDatabase::CustFaxMap, &ombrise::fwDatabase::SetCustFaxMap, "Business Fax Number"},
        {&ombrise::fwDatabase::CustAltPhoneMap, &ombrise::fwDatabase::SetCustAltPhoneMap, "Mobile Phone"},
        {&ombrise::fwDatabase::CustShipToMap, &ombrise::fwDatabase::SetCustShipToMap, "Home Address"},
    }};
    static constexpr std::array<Map, 2> kVendorMaps = {{
        {&ombrise::fwDatabase::VendFaxMap, &ombrise::fwDatabase::SetVendFaxMap, "Business Fax Number"},
        {&ombrise::fwDatabase::VendAltPhoneMap, &ombrise::fwDatabase::SetVendAltPhoneMap, "Mobile Phone"},
    }};
    const auto& [get, set, property] =
        type == "Customer" ? kCustomerMaps[Pick(kCustomerMaps.size())] : kVendorMaps[Pick(kVendorMaps.size())];
    company = addin.SyncSettings->Databases()->Item(automation::Variant(companyPath.string()));
    ombrise::fwDatabase& settings = *company;
    (settings.*set)((settings.*get)().empty() ? property : "");
    addin.SyncSettings->SaveManifest();
    ++figures.mapped;
  }

  // The settings name the book; the pairs leave the book before: their
  // cards there are left as they are.
  void NameBook(const Ref<mail::MAPIFolder>& book) {
    previousBook = syncFolder;
    for (auto& [name, pair] : pairs) {
      if (pair.card) {
        if (pair.broken.empty()) leftAlone.push_back({pair.book, *pair.card});
        pair.broken.clear();
        pair.readable.clear();
      }
      LeaveCopy(pair);
      pair.card.reset();
      pair.linked = false;
      pair.wentBack = false;
    }
    std::erase_if(pairs, [](const auto& entry) { return !entry.second.record; });
    syncFolder = book;
    company = addin.SyncSettings->Databases()->Item(automation::Variant(companyPath.string()));
    company->SetSyncFolderID(syncFolder->EntryID());
    company->SetCustFolderID(syncFolder->EntryID());
    company->SetVendFolderID(syncFolder->EntryID());
  }

  // The company file copied aside while no session holds it, and later
  // put back: a record written since (by anyone, the runs included) is
  // older than its link, or gone. Such a pair is held until the user
  // decides; the others go on.
  void CopyCompanyFile() {
    WithoutSession([&] {
      std::filesystem::copy_file(companyPath, CompanyCopy(), std::filesystem::copy_options::overwrite_existing);
    });
    snapshot = pairs;
    ++figures.copies;
  }
  void RestoreCompanyFile() {
    WithoutSession([&] {
      std::filesystem::copy_file(CompanyCopy(), companyPath, std::filesystem::copy_options::overwrite_existing);
    });
    for (auto& [name, pair] : pairs) {
      const auto then = snapshot->find(name);
      const bool had = then != snapshot->end() && then->second.record;
      // A record whose card is gone is one no link holds: it gets a card as
      // such a record does.
      if (pair.linked && pair.card && pair.record && (!had || then->second.recordWrites < pair.recordCarried)) {
        pair.wentBack = true;
        ++figures.wentBack;
      }
      pair.record = had ? then->second.record : std::nullopt;
      if (!had) continue;
      pair.recordWrites = then->second.recordWrites;
      pair.active = then->second.active;
      pair.rest = then->second.rest;
    }
    std::erase_if(pairs, [](const auto& entry) { return !entry.second.record && !entry.second.card; });
    snapshot.reset();
    restored = true;
  }
  std::filesystem::path CompanyCopy() const { return companyFolder.Path() / "copy.fww"; }
  void WithoutSession(const std::function<void()>& act) {
    processor->EndSession(ticket);
    for (const char* beside : {"-wal", "-shm"})
      ASSERT_FALSE(std::filesystem::exists(companyPath.string() + beside)) << "a session still holds the file";
    act();
    ticket = processor->BeginSession("", fwOpenModeDontCare);
  }

  // ---- The run.

  // A synchronisation with the fault; the card edited before its save, or
  // the record another user changes while the user reviews the run, is
  // given edit.
  void SynchroniseWith(Fault fault, const std::string& edit) {
    std::string beforeSave;    // the pair whose card another program changed before the run saved it
    std::string duringReview;  // the pair whose record another user changed before the apply run
    std::map<std::string, std::string> savedFiles;  // the card files the run is to write, by file name
    for (const auto& [name, pair] : pairs)
      if (pair.linked && pair.card && pair.record && pair.RecordChanged() && !pair.CardChanged() &&
          pair.broken.empty() && !pair.wentBack && pair.active)
        savedFiles[CardFileOf(pair).filename().string()] = name;
    const bool reviewed = fault != Fault::WithoutReview;
    const std::optional<std::pair<std::string, ombrise::fwConflictAction>> resolution =
        reviewed ? std::exchange(resolve, {}) : std::nullopt;
    // The type the review adds each card no link holds as, by the card's
    // entry ID: the pair's name and the type.
    std::map<std::string, std::pair<std::string, std::string>> addAs;
    for (const auto& [name, pair] : pairs)
      if (reviewed && pair.card && !pair.linked && pair.broken.empty() && pair.book == syncFolder)
        if (const std::filesystem::path file = CardFileOf(pair); !file.empty())
          addAs[file.stem().string()] = {name, Pick(2) == 0 ? "Customer" : "Vendor"};
    std::unique_ptr<sqlite::Database> otherProgram;  // holds the link database once the run saved a card
    AheadClock ahead(clock, kTwoHours);
    if (fault == Fault::ClockAhead) winsys::SetClock(&ahead);
    AdvanceMinutes(1);
    const bool editWaits = !reviewed && CardEditWaits();
    const bool ran = reviewed || RunWithoutReview();
    // (A new contact that a run marked, and did not add, keeps it closed too.)
    EXPECT_FALSE(ran && editWaits) << "the settings wizard opened while a card edit waits\n" << DebugLog();
    if (reviewed)
      Synchronise([&] {
        if (resolution) Resolve(resolution->first, resolution->second);
        AddAsChosen(addAs);
        if (fault == Fault::FolderTakesNoCard) mail.app->SetSavesFail(true);
        // Every customer's write of the run, not only the first: which of
        // them the run sends first is the run's own order.
        if (fault == Fault::CustomerWriteRefused)
          faults->ForceStatus("CustomerModRq", 3200, "The edit sequence is out of date.", true);
        if (fault == Fault::RecordChangedDuringReview) {
          const std::vector<std::string> names =
              PairsWhere([&](const Pair& p) { return RecordEditable(p) && !p.RecordChanged(); });
          if (names.empty()) return;
          duringReview = names[Pick(names.size())];
          WriteRecordField(pairs[duringReview], static_cast<int>(Pick(4)), "review-" + edit);
        }
        if (fault == Fault::CardEditedBeforeSave || fault == Fault::CardDeletedBeforeSave)
          mail.ns->Session().SetBeforeSave([&](const std::string& fileName) {
            const auto saved = savedFiles.find(fileName);
            if (!beforeSave.empty() || saved == savedFiles.end()) return;
            beforeSave = saved->second;
            Pair& pair = pairs[beforeSave];
            if (fault == Fault::CardEditedBeforeSave)
              WriteCardField(pair, 1, edit);
            else
              std::filesystem::remove(CardFileOf(pair));
          });
        if (fault == Fault::RunKilledAfterItsCardWrite && killedOnceCardsWritten)
          veltrane::fwSyncOutlook::SetCardsWrittenHook(KillOnceCardsWritten);
        else if (fault == Fault::RunKilledAfterItsCardWrite && killedOnceARecordAddIsKept)
          HoldLinksOnceARecordAddIsKept();
        else if (fault == Fault::RunKilledAfterItsCardWrite)
          mail.ns->Session().SetBeforeSave([&](const std::string&) {
            if (otherProgram) return;
            otherProgram = std::make_unique<sqlite::Database>(DatabaseFile(), sqlite::OpenMode::ExistingOnly);
            otherProgram->Execute("BEGIN IMMEDIATE");
          });
      });
    winsys::SetClock(&clock);
    mail.app->SetSavesFail(false);
    mail.ns->Session().SetBeforeSave({});
    veltrane::fwSyncOutlook::SetCardsWrittenHook(nullptr);
    faults->Clear();
    lastRun = clock.UtcNow().Serial();
    const bool killed = LetGoOfLinks() || otherProgram != nullptr || std::exchange(cardsWrittenKilled, false);
    otherProgram.reset();
    // A new contact's record is of the type the review chose; the run
    // without review adds a customer.
    for (auto& [name, pair] : pairs)
      if (!pair.record) pair.type = "Customer";
    for (const auto& [entryID, choice] : addAs)
      if (const auto added = pairs.find(choice.first); added != pairs.end() && !added->second.record) {
        added->second.type = choice.second;
        figures.addedAsVendors += choice.second == "Vendor";
      }
    ASSERT_EQ(addin.RunFailed, killed) << DebugLog();
    ++figures.runs;
    ++figures.faults[static_cast<size_t>(fault)];
    if (killed) {
      // The card of the new record is written, or the record of the new
      // contact (which the next run takes up), nothing else. The new
      // record's card is taken up by the next run as its link would have
      // carried it: an edit of either side since is a change. A new contact
      // whose card cannot be read is one the run never saw: it gets no
      // record.
      for (auto& [name, pair] : pairs)
        if (!pair.card && !pair.linked && pair.active) {
          pair.card = pair.record;
          pair.book = syncFolder;
          pair.linked = true;
          pair.killedRunsCard = true;
          pair.cardCarried = pair.card;
          pair.recordCarried = pair.recordWrites;
        } else if (pair.card && !pair.record && pair.broken.empty()) {
          pair.record = pair.card;
          pair.record->country.clear();
          pair.recordWrites = pair.recordCarried = 1;
          pair.cardCarried = pair.card;
          pair.rest = ReadRecords()[{pair.type, pair.record->name}].rest;
        }
      return AdvanceMinutes(10);
    }
    if (!ran) return AdvanceMinutes(10);
    for (auto& [name, pair] : pairs) pair.killedRunsCard = false;
    figures.changedDuringReview += !duringReview.empty();
    figures.changedBeforeSave += !beforeSave.empty();
    if (!beforeSave.empty() && fault == Fault::CardDeletedBeforeSave) DropCard(pairs[beforeSave]);
    const bool folderTakesNoCard = fault == Fault::FolderTakesNoCard;
    // The pair another user changed during the review was weighed before:
    // its card's change is refused, the record's waits for the next run. The
    // run without review commits the cards' changes and writes no card.
    for (auto& [name, pair] : pairs)
      if (name != duringReview)
        Carry(pair, {.cards = reviewed && !folderTakesNoCard && name != beforeSave,
                     .records = fault != Fault::CustomerWriteRefused || pair.type != "Customer",
                     .newContacts = !folderTakesNoCard});
    std::erase_if(pairs, [](const auto& entry) { return !entry.second.record && !entry.second.card; });
    ExpectTheModel("a later run", reviewed);
    AdvanceMinutes(10);
  }

  // The user's choice on the review, for each card no link holds, of the
  // type of record to add for it.
  void AddAsChosen(const std::map<std::string, std::pair<std::string, std::string>>& addAs) {
    for (int32_t i = 1; i <= Links().Count(); ++i) {
      const Ref<clsLink> link = Links().Item(automation::Variant(i));
      const auto chosen = addAs.find(link->EntryID());
      if (chosen != addAs.end() && link->ReturnType() == NoFenwoldMatch)
        link->SetStatusAction(chosen->second.second == "Vendor" ? veltrane::addVendor : veltrane::addCustomer);
    }
  }

  // The user's answer to the pair's conflict on the review's conflict page:
  // the side that wins is written over the other.
  void Resolve(const std::string& name, ombrise::fwConflictAction action) {
    Pair& pair = pairs[name];
    const std::optional<Ref<clsIssue>> issue = IssueOf(pair, ktConflict);
    if (!issue) {
      ADD_FAILURE() << name << ": a conflict the review does not show";
      return;
    }
    addin.IgnorePropertyChange = true;
    const auto engine = automation::New<veltrane::fwSyncOutlook>();
    HandOverRun(*engine);
    const std::string result = engine->ProcessConflict((*issue)->Issue(), action);
    addin.IgnorePropertyChange = false;
    ASSERT_EQ(result, "") << name;
    (*issue)->SetIsResolved(true);
    (*issue)->SetIsAddressed(true);
    if (action == ombrise::fwOutlookWins) {
      pair.record = pair.card;
      ++pair.recordWrites;
      ++figures.cardWon;
    } else {
      pair.card = pair.record;
      ++figures.recordWon;
    }
    pair.cardCarried = pair.card;
    pair.recordCarried = pair.recordWrites;
  }

  // What a run could write of a pair: its card, its record, and a new
  // contact's record (the card's File As is saved as it is added).
  struct Writes {
    bool cards = true, records = true, newContacts = true;
  };
  // What the run carried of one pair, by the rule.
  void Carry(Pair& pair, Writes writes) {
    const auto carried = [&pair] {
      pair.cardCarried = pair.card;
      pair.recordCarried = pair.recordWrites;
      pair.linked = true;
    };
    if (pair.wentBack || !pair.broken.empty() || pair.Conflict()) return;
    // Card and record that a killed run left unlinked are taken up by their
    // add, proposed again, which saves the card (a contact's File As).
    if (!pair.linked && pair.card && pair.record && !writes.newContacts) return;
    if (!pair.card) {
      // A record without a card (new, or its card deleted) gets one when it
      // changes; an inactive one waits.
      if (!pair.active || (pair.linked && !pair.RecordChanged()) || !writes.cards) return;
      pair.card = pair.record;
      pair.book = syncFolder;
      return carried();
    }
    if (!pair.record) {
      if (!writes.newContacts) return;
      pair.record = pair.card;
      pair.record->country.clear();
      pair.recordWrites = 1;
      pair.rest = ReadRecords()[{pair.type, pair.record->name}].rest;
      return carried();
    }
    // A killed run's new contact, its record added and its link not kept:
    // the run takes the record up as the contact's add, which saves the card.
    if (!pair.linked && !writes.newContacts) return;
    if (pair.CardChanged() && pair.RecordChanged()) {
      // Both sides agree.
      return carried();
    }
    if (pair.RecordChanged()) {
      if (!writes.cards) return;
      pair.card = pair.record;
      return carried();
    }
    if (pair.CardChanged()) {
      if (!writes.records) return;
      pair.record = pair.card;
      ++pair.recordWrites;
      return carried();
    }
  }

  // ---- The check.

  // Whether name is one the pair goes by: its record's, its card's, or, for
  // an unreadable card whose record is gone, the one its link last carried.
  static bool NameOf(const Pair& pair, const std::string& name) {
    if (pair.record) return name == pair.record->name || (pair.card && name == pair.card->name);
    const bool unknown = !pair.broken.empty() && pair.cardCarried;
    return (pair.card && name == pair.card->name) || (unknown && name == pair.cardCarried->name);
  }
  std::optional<Ref<clsIssue>> IssueOf(const Pair& pair, std::optional<ktIssueType> type = {}) {
    for (int32_t i = 1; i <= Issues().Count(); ++i) {
      const Ref<clsIssue> issue = Issues().Item(automation::Variant(i));
      if ((!type || issue->IssueType() == *type) && NameOf(pair, issue->Name())) return issue;
    }
    return std::nullopt;
  }
  bool Named(const Pair& pair) {
    if (IssueOf(pair)) return true;
    return std::ranges::any_of(failedLinks, [&](const LinkFailure& failure) { return NameOf(pair, failure.name); });
  }

  // The names of the run's issues and of what it did not carry.
  std::string NamesGiven() {
    std::string names;
    for (int32_t i = 1; i <= Issues().Count(); ++i) names += Issues().Item(automation::Variant(i))->Name() + "; ";
    for (const LinkFailure& failure : failedLinks) names += failure.name + " (not carried); ";
    return names;
  }

  // Every book, every record and every pair held back as the model says.
  // named: the run reviewed, and names what it held back.
  void ExpectTheModel(const std::string& run, bool named = true) {
    SCOPED_TRACE(run);
    const auto read = ReadRecords();
    // A card of the synchronised book that no record holds (its record was
    // deleted, or it was left by a book's first run) is left as it is, or
    // taken up as a new record's: one no pair holds yet.
    std::erase_if(leftAlone, [&](const LeftCard& card) {
      Fields record = card.fields;
      record.country.clear();
      const auto found = read.find({"Customer", record.name});
      const bool held = std::ranges::any_of(pairs, [&](const auto& entry) {
        return entry.second.type == "Customer" && entry.second.record && entry.second.record->name == record.name;
      });
      if (card.book != syncFolder || held || found == read.end() || found->second.fields != record) return false;
      Pair& taken = pairs["Taken up " + record.name];
      taken.card = card.fields;
      taken.record = record;
      taken.book = syncFolder;
      taken.rest = found->second.rest;
      taken.linked = true;
      taken.cardCarried = taken.card;
      taken.takenUp = true;
      ++figures.takenUp;
      return true;
    });
    std::map<mail::MAPIFolder*, std::vector<Fields>> books;
    for (const Ref<mail::MAPIFolder>& book : allBooks) books[book.get()];
    for (const LeftCard& card : leftAlone) books[card.book.get()].push_back(card.fields);
    std::map<std::pair<std::string, std::string>, RecordRead> records;
    bool heldBack = false;
    for (auto& [name, pair] : pairs) {
      SCOPED_TRACE(name + (pair.linked ? "" : ", not linked") + (pair.CardChanged() ? ", card changed" : "") +
                   (pair.RecordChanged() ? ", record changed" : "") + (pair.active ? "" : ", inactive") +
                   (pair.broken.empty() ? "" : ", unreadable") + (pair.wentBack ? ", went back" : ""));
      if (pair.card && pair.broken.empty()) books[pair.book.get()].push_back(*pair.card);
      if (!pair.copy.empty()) books[archive.get()].push_back(pair.copied);
      if (pair.record) records[{pair.type, pair.record->name}] = {*pair.record, pair.active, pair.rest};
      // Held back: named, and the run says so.
      // A record gone with the company file's copy is named once its card changes.
      const bool held = (pair.wentBack && (pair.record || pair.CardChanged())) || pair.Conflict() ||
                        (!pair.broken.empty() && pair.RecordChanged());
      if (held && named) {
        EXPECT_TRUE(Named(pair)) << "held back but not named; named: " << NamesGiven();
      }
      heldBack = heldBack || (held && named);
    }
    if (heldBack) {
      EXPECT_TRUE(Issues().Count() > 0 || !failedLinks.empty()) << "a run that held a pair back succeeds";
    }
    for (const Ref<mail::MAPIFolder>& book : allBooks) {
      std::vector<Fields>& expected = books[book.get()];
      std::ranges::sort(expected);
      EXPECT_EQ(ReadBook(book), expected) << "the cards of " << book->Name();
    }
    for (const auto& [file, text] : unreadable)
      EXPECT_TRUE(winsys::ReadTextFile(file) == text) << "an unreadable card written: " << file;
    for (const auto& [key, expected] : records) {
      const auto found = read.find(key);
      if (found == read.end()) {
        ADD_FAILURE() << key.first << " " << key.second << " is gone from the company file";
        continue;
      }
      EXPECT_EQ(found->second.fields, expected.fields) << key.second;
      EXPECT_EQ(found->second.active, expected.active) << key.second;
      EXPECT_EQ(found->second.rest, expected.rest) << key.second << ": written where nobody changed anything";
    }
    for (const auto& [key, found] : read)
      if (!records.contains(key))
        ADD_FAILURE() << key.first << " " << key.second << " is a record the model does not know";
  }

  size_t Pick(size_t below) { return random() % below; }

  // The next kind of step from the seed's deck.
  Step NextStep() {
    if (deck.empty()) {
      for (size_t step = 0; step < static_cast<size_t>(Step::Count); ++step) deck.push_back(static_cast<Step>(step));
      for (const Step often : {Step::CardEdit, Step::RecordEdit, Step::CardEdit, Step::RecordEdit, Step::CardRenamed,
                               Step::RunKilledAfterItsCardWrite, Step::RunKilledAfterItsCardWrite,
                               Step::RunKilledAfterItsCardWrite, Step::FieldMapped, Step::RecordInactive,
                               Step::CardUnreadable, Step::BookImported, Step::CardMoved})
        deck.push_back(often);
      std::ranges::shuffle(deck, random);
    }
    const Step step = deck.back();
    deck.pop_back();
    return step;
  }

  std::mt19937 random;
  std::map<std::string, Pair> pairs;  // by the name the test made the pair with
  std::vector<LeftCard> leftAlone;
  std::map<std::filesystem::path, std::string> unreadable;  // the broken cards' files and their text
  Ref<mail::MAPIFolder> family, archive, previousBook;
  std::vector<Ref<mail::MAPIFolder>> allBooks;  // every book the test made
  std::vector<Step> deck;
  int recordAddsKilled = 0;   // the runs killed after a new record's card write
  int contactAddsKilled = 0;  // the runs killed after a new contact's add
  int runsKilled = 0;         // the steps of a killed run
  std::optional<std::map<std::string, Pair>> snapshot;  // the model when the company file was copied
  bool restored = false;
  bool killedOnceCardsWritten = false;      // the next killed run dies once it wrote its cards
  static inline bool cardsWrittenKilled = false;  // and it did
  bool killedOnceARecordAddIsKept = false;  // the next killed run dies once it kept a new record's list ID
  std::optional<std::pair<std::string, ombrise::fwConflictAction>> resolve;  // the user's answer in the next run
  double lastRun = 0;                                                        // when the last run ended (UTC serial)
  std::string lastEdit;  // which pair the last step was made on, for the trace
  struct {
    int firstRuns = 0, firstRunConflicts = 0, runs = 0, changedBeforeSave = 0, changedDuringReview = 0, countries = 0,
        unreadable = 0, moved = 0, copied = 0, deleted = 0, inactive = 0, cardWon = 0, recordWon = 0, agreed = 0,
        copies = 0, wentBack = 0, putBack = 0, takenUp = 0, imports = 0, mapped = 0, savedAgain = 0, replaced = 0,
        addedAsVendors = 0;
    // The new records' killed runs followed by no edit, a record edit, a
    // card edit (each then the settings wizard's run) or a new book.
    std::array<int, 4> afterKill{};
    int wizardAfterKill = 0;  // of which the settings wizard opened
    int killedCardsDeleted = 0;  // their cards deleted into Deleted Items before the next run
    int newBehind = 0;  // new records added with the clock behind
    int renamedGone = 0;  // cards left unreadable, renamed before their record went with a restore
    std::array<int, static_cast<size_t>(Fault::Count)> faults{};
    std::array<int, static_cast<size_t>(Step::Count)> steps{};
  } figures;
};

// A few seeds run here; SYNC_PROPERTY_SEEDS and SYNC_PROPERTY_STEPS ask for
// more, SYNC_PROPERTY_TRACE for each step as it is made, and the figures of
// the run are printed.
TEST_F(RandomRunsTest, NoEditOnEitherSideIsLostWhateverFailsWhen) {
  const auto number = [](const char* variable, int fallback) {
    const char* text = std::getenv(variable);
    return text ? std::atoi(text) : fallback;
  };
  const int seeds = number("SYNC_PROPERTY_SEEDS", 3);
  const int steps = number("SYNC_PROPERTY_STEPS", 36);
  const bool trace = std::getenv("SYNC_PROPERTY_TRACE") != nullptr;  // each step printed as it is made
  for (const char* type : {"Customer", "Vendor"}) {
    Pair& pair = pairs[std::string(type) + " 0"];
    pair.type = type;
    pair.record = Named(std::string(type) + " 0");
    AddRecord(type, pair.record->name);
    // The person's names, and no address.
    Fields named = *pair.record;
    named.first = "Ned";
    named.last = std::string(type) + " Zero";
    WriteRecord(pair, "<FirstName>Ned</FirstName><LastName>" + named.last + "</LastName>", named);
  }
  for (int seed = 1; seed <= seeds; ++seed) {
    random.seed(static_cast<uint32_t>(seed));
    deck.clear();
    snapshot.reset();
    restored = false;
    SCOPED_TRACE("seed " + std::to_string(seed));
    SwitchBook(NewBook("Seed " + std::to_string(seed)));
    if (HasFailure()) return;
    for (int step = 0; step < steps; ++step) {
      const std::string value = std::to_string(seed) + "-" + std::to_string(step);
      // A kind that cannot be made yet goes back into the deck.
      lastEdit.clear();
      std::vector<Step> later;
      Step kind = NextStep();
      while (!MakeStep(kind, value)) {
        later.push_back(kind);
        if (later.size() == 8) break;
        kind = NextStep();
      }
      if (later.size() < 8) ++figures.steps[static_cast<size_t>(kind)];
      for (const Step putBack : later)
        deck.insert(deck.begin() + static_cast<ptrdiff_t>(Pick(deck.size() + 1)), putBack);
      const auto fault = static_cast<Fault>(Pick(static_cast<size_t>(Fault::RunKilledAfterItsCardWrite)));
      const std::string made =
          "step " + std::to_string(step) + ": " +
          (later.size() < 8 ? kStepNames[static_cast<size_t>(kind)] + std::string(" on ") + lastEdit : "no step") +
          ", fault " + kFaultNames[static_cast<size_t>(fault)];
      SCOPED_TRACE(made);
      if (trace) std::cout << "seed " << seed << " " << made << "\n";
      SynchroniseWith(fault, "saved-" + value);
      if (HasFailure()) return;
    }
  }
  std::cout << "sync property: " << seeds << " seeds, " << figures.firstRuns << " first runs with "
            << figures.firstRunConflicts << " conflicts, " << figures.runs << " later runs; faults";
  for (const int count : figures.faults) std::cout << " " << count;
  std::cout << "; steps";
  for (const int count : figures.steps) std::cout << " " << count;
  std::cout << "; " << figures.changedBeforeSave << " cards edited or deleted before their save, "
            << figures.changedDuringReview << " records changed during the review, " << figures.countries
            << " countries, " << figures.unreadable << " unreadable, " << figures.moved << " moved, " << figures.copied
            << " copied, " << figures.deleted << " records deleted (" << figures.savedAgain << " cards saved again), "
            << figures.inactive << " made inactive, " << figures.cardWon << "/" << figures.recordWon << "/"
            << figures.agreed << " conflicts resolved for the card/for the record/agreed, " << figures.copies
            << " company copies, " << figures.wentBack << " pairs behind a restored company file, " << figures.putBack
            << " held back and put back to what their link carried, " << figures.addedAsVendors
            << " new contacts the review adds as vendors, " << figures.takenUp << " cards without a record taken up, "
            << figures.imports << " imports (" << figures.replaced << " cards replaced before the settings wizard), "
            << figures.mapped << " maps changed, " << figures.afterKill[0] << "/" << figures.afterKill[1] << "/"
            << figures.afterKill[2] << "/" << figures.afterKill[3]
            << " killed record adds then no edit/record edit/card edit/new book (" << figures.wizardAfterKill
            << " settings wizard's runs; " << figures.killedCardsDeleted << " cards deleted), " << figures.renamedGone
            << " renamed cards of records a restore took away left unreadable, " << figures.newBehind
            << " new records added with the clock behind, " << pairs.size() << " pairs\n";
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
  EXPECT_FALSE(HoldsLinkDb());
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
    const FailedFolders folders = ReportFailure(ktConfig, c.import);
    EXPECT_EQ(InContacts(*folders.customers), c.customersKept) << c.import;
    EXPECT_EQ(InContacts(*folders.vendors), c.vendorsKept) << c.import;
    EXPECT_FALSE(addin.WorkInProgress);
    EXPECT_THAT(windows.calls, ElementsAre("frmConfigWizard work complete (bad)",
                                           "frmConnectError(9the pass broke off)"));
  }
}

// The synchronisation wizard's run and the apply run import nothing: their
// failure on a first run leaves the folders, which hold the user's contacts.
TEST_F(EngineDrivingTest, AFailedRunOfTheWizardOrTheProgressWindowKeepsTheFolders) {
  for (const auto& [window, shown] : {std::pair{ktWizard, "frmWizard work complete (bad)"},
                                      std::pair{ktMain, "frmWaiting blown up"}}) {
    addin.RunFailed = false;
    const FailedFolders folders = ReportFailure(window, ombrise::RunBoth);
    EXPECT_TRUE(InContacts(*folders.customers)) << window;
    EXPECT_TRUE(InContacts(*folders.vendors)) << window;
    EXPECT_TRUE(addin.RunFailed) << window;
    EXPECT_THAT(windows.calls, ElementsAre(shown, "frmConnectError(9the pass broke off)")) << window;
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
  EXPECT_FALSE(HoldsLinkDb());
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
