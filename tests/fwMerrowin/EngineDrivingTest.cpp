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

  std::string DebugLog() const {
    std::ifstream in(TanderaFolder() / "ktDebug.txt");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  Ref<mail::MAPIFolder> syncFolder;
  Ref<ombrise::fwDatabase> company;
  // What the last Synchronise could not carry.
  std::vector<LinkFailure> failedLinks;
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

// What each side holds, weighed against what its link last carried, is the
// change; no time of either side, nor the clock, decides it.
class ChangeIsWhatASideHolds : public EngineDrivingTest {
protected:
  void SetUp() override {
    EngineDrivingTest::SetUp();
    pairs = LinkedCustomerAndVendor();
    for (const auto& [type, listID, entryID] : pairs) ASSERT_EQ(RowOf(entryID).ListID, listID) << DebugLog();
  }

  // Minutes from the clock's now, in UTC.
  automation::Date UtcIn(double minutes) const {
    return automation::Date::FromSerial(clock.UtcNow().Serial() + minutes / 1'440.0);
  }
  void ShiftClockMinutes(int64_t minutes) { clock.Shift(minutes * 60'000); }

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
  const std::filesystem::path backup = companyFolder.Path() / "Harbour Lights before.fww";
  fenwold::BackUpCompanyFile(companyPath, backup);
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

// The settings point at a new address book, whose first run links its cards
// while the earlier book's links stay: the company's later change of a
// record reaches the card of the book the settings name, never the earlier
// one's, and the user's next edit of that card carries nothing old back.
TEST_F(ChangeIsWhatASideHolds, ARecordLinkedInAnEarlierSyncFolderIsWrittenOnlyToTheCardOfTheFolderNamed) {
  const Ref<mail::MAPIFolder> earlier = syncFolder;
  syncFolder = mail.Contacts()->Folders()->Add("Harbour Lights 2026");
  std::vector<std::string> cards;
  for (const auto& [type, listID, entryID] : pairs) cards.push_back(SaveContact(CardField(entryID, "FileAs"))->EntryID());
  company = addin.SyncSettings->Databases()->Item(automation::Variant(companyPath.string()));
  company->SetSyncFolderID(syncFolder->EntryID());
  company->SetCustFolderID(syncFolder->EntryID());
  company->SetVendFolderID(syncFolder->EntryID());
  company->SetSyncInitialPending(true);
  addin.SyncSettings->SaveManifest();
  AdvanceMinutes(10);
  Synchronise();
  for (size_t i = 0; i < pairs.size(); ++i) ASSERT_EQ(RowOf(cards[i]).ListID, std::get<1>(pairs[i])) << DebugLog();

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
// are written, before their links are kept: the next run takes each card up
// for the record it was written for, adds no second one and carries every
// pair; the card's later edit reaches its record.
TEST_F(ChangeIsWhatASideHolds, ACardWrittenByAKilledRunIsTakenUpByItsRecord) {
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

  for (int run = 0; run < 2; ++run) {
    AdvanceMinutes(1);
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
    {
      std::unique_ptr<sqlite::Database> otherProgram;
      Synchronise([&] {
        mail.ns->Session().SetBeforeSave([&](const std::string&) {
          if (otherProgram) return;
          otherProgram = std::make_unique<sqlite::Database>(DatabaseFile(), sqlite::OpenMode::ExistingOnly);
          otherProgram->Execute("BEGIN IMMEDIATE");
        });
      });
      mail.ns->Session().SetBeforeSave({});
      ASSERT_TRUE(addin.RunFailed) << DebugLog();
    }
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
// with a first run over a new address book, whose cards match some records
// and differ from some, then runs later runs. The model knows, for each pair
// of a card and a customer or vendor, what each side holds (phone, e-mail,
// name, the country of its address) and whether a change of it waits; the
// rule it follows is the one the product promises: a change made on one side
// is carried to the other, unless the other changed too (a conflict, kept on
// both sides until the user resolves it, whoever changed what since), the
// write failed or another user changed the record meanwhile (the change
// waits for the next run), or the card cannot be read (the record's change
// waits, named, until it can). A card moved to another address book, or
// copied there with its UID, is still its record's card.
class RandomRunsTest : public EngineDrivingTest {
protected:
  // Phone, e-mail, name (the card's File As, the record's name) and the
  // country of the synchronised address.
  using Values = std::tuple<std::string, std::string, std::string, std::string>;
  struct Pair {
    std::string type = "Customer";  // or "Vendor"
    std::string listID, entryID;
    Values card, record;
    bool cardChanged = false, recordChanged = false, conflict = false, cardDeleted = false;
    // The card's file and, while another program left it unreadable (cut
    // short, or grown too large), its readable text.
    std::filesystem::path unreadable;
    std::string readable;
    bool moved = false;                // to another address book
    std::filesystem::path copy;        // a copy with its UID in another book
    std::string carried;               // the country the link carried last
  };
  enum class Fault {
    None,
    FolderTakesNoCard,
    CardEditedBeforeSave,
    CardDeletedBeforeSave,
    CustomerWriteRefused,
    RecordChangedDuringReview,
    Count
  };

  void SetUp() override {
    EngineDrivingTest::SetUp();
    for (const auto setMap : {&ombrise::fwDatabase::SetCustPhoneMap, &ombrise::fwDatabase::SetVendPhoneMap})
      (company.get()->*setMap)("Business Phone");
    company->SetCustEmailMap("Email");
    company->SetVendEmailMap("Email");
    company->SetCustBillToMap("Business Address");
    company->SetVendAddressMap("Business Address");
    addin.SyncSettings->SaveManifest();
    family = mail.Contacts()->Folders()->Add("Family");
    archive = mail.Contacts()->Folders()->Add("Archive");
  }

  static const std::string& Country(const Values& values) { return std::get<3>(values); }
  static std::string AddressElement(const Pair& pair) { return pair.type == "Customer" ? "BillAddress" : "VendorAddress"; }

  std::string AddRecord(const std::string& type, const std::string& name) {
    return type == "Customer" ? AddCustomer(name) : AddVendor(name);
  }

  // A first run over a new address book, the company file set up afresh:
  // each record finds there a card filed under its name holding what it
  // holds, one whose phone differs (a conflict), or none (its card is added).
  // The cards of the book before are no longer synchronised.
  void FirstRunOverANewBook(int seed) {
    if (pairs.empty()) {
      for (const char* type : {"Customer", "Vendor"}) {
        Pair& pair = pairs[std::string(type) + " 0"];
        pair.type = type;
        pair.listID = AddRecord(type, std::string(type) + " 0");
        pair.record = {"", "", std::string(type) + " 0", ""};
      }
    }
    syncFolder = mail.Contacts()->Folders()->Add("Seed " + std::to_string(seed));
    company = addin.SyncSettings->Databases()->Item(automation::Variant(companyPath.string()));
    company->SetSyncFolderID(syncFolder->EntryID());
    company->SetCustFolderID(syncFolder->EntryID());
    company->SetVendFolderID(syncFolder->EntryID());
    company->SetSyncInitialPending(true);
    company->SetSyncConflictAction(ombrise::fwRaiseConflict);
    addin.SyncSettings->SaveManifest();
    // Set up afresh: the links of the book before go.
    automation::New<veltrane::dbManager>()->ScrubDatabase();
    std::erase_if(pairs, [](const auto& entry) { return entry.second.listID.empty(); });
    for (auto& [name, pair] : pairs) {
      const bool differs = Pick(3) == 0;
      Pair linked;
      linked.type = pair.type;
      linked.listID = pair.listID;
      linked.card = linked.record = pair.record;
      pair = linked;
      if (Pick(3) == 0) continue;
      const Ref<mail::ContactItem> card = syncFolder->Items()->Add(automation::Variant(mail::olContactItem));
      if (differs) std::get<0>(pair.card) = "first-" + std::to_string(seed) + "-" + name;
      const auto& [phone, email, fileAs, country] = pair.card;
      card->SetFileAs(fileAs);
      card->SetProperty("BusinessTelephoneNumber", automation::Variant(phone));
      card->SetProperty("Email1Address", automation::Variant(email));
      card->SetProperty("BusinessAddressCountry", automation::Variant(country));
      card->Save();
      pair.entryID = card->EntryID();
      pair.carried = country;
      pair.conflict = differs;
      figures.firstRunConflicts += differs;
    }
    AdvanceMinutes(1);
    Synchronise();
    ASSERT_FALSE(addin.RunFailed) << DebugLog();
    ++figures.firstRuns;
    for (auto& [name, pair] : pairs)
      if (pair.entryID.empty()) {
        pair.entryID = CardNamed(std::get<2>(pair.card));
        pair.carried = Country(pair.record);
      }
    AdvanceMinutes(10);
  }

  // One edit on one side, chosen at random: a card saved whole as khard saves
  // it, a record changed or renamed in the company file, its address's
  // country set, changed or removed, a new customer or vendor, a new contact,
  // a card deleted, left unreadable or mended, moved to another address book
  // or copied there.
  void EditAtRandom(const std::string& value) {
    std::vector<std::string> names;
    for (const auto& [name, pair] : pairs) names.push_back(name);
    const std::string name = names[Pick(names.size())];
    Pair& pair = pairs[name];
    const bool onCard = !pair.entryID.empty() && pair.unreadable.empty();
    const bool phone = Pick(2) == 0;
    const size_t kind = Pick(13);
    lastEdit = name + ", edit " + std::to_string(kind);
    switch (kind) {
      case 0:
      case 1:
        if (!onCard) return;
        EditElsewhere(pair.entryID, value, phone ? "BusinessTelephoneNumber" : "Email1Address");
        (phone ? std::get<0>(pair.card) : std::get<1>(pair.card)) = value;
        pair.cardChanged = true;
        return;
      case 2:
        if (pair.listID.empty()) return;
        ModifyRecord(pair.type, pair.listID, phone ? "<Phone>" + value + "</Phone>" : "<Email>" + value + "</Email>");
        (phone ? std::get<0>(pair.record) : std::get<1>(pair.record)) = value;
        pair.recordChanged = true;
        return;
      case 3:
        if (pair.listID.empty() || pair.entryID.empty()) return;
        ModifyRecord(pair.type, pair.listID, "<Name>Renamed " + value + "</Name>");
        std::get<2>(pair.record) = "Renamed " + value;
        pair.recordChanged = true;
        return;
      case 4: {
        // Set, changed or removed.
        if (pair.listID.empty()) return;
        const std::string country = !Country(pair.record).empty() && phone ? "" : "Land " + value;
        ModifyRecord(pair.type, pair.listID,
                     "<" + AddressElement(pair) + "><Country>" + country + "</Country></" + AddressElement(pair) + ">");
        std::get<3>(pair.record) = country;
        pair.recordChanged = true;
        ++figures.countries;
        return;
      }
      case 5:
        // The record takes a card's country only into an address that has one.
        if (!onCard || Country(pair.card).empty() || Country(pair.record).empty()) return;
        EditElsewhere(pair.entryID, "Card land " + value, "BusinessAddressCountry");
        std::get<3>(pair.card) = "Card land " + value;
        pair.cardChanged = true;
        ++figures.countries;
        return;
      case 6: {
        const std::string type = phone ? "Customer" : "Vendor";
        Pair& added = pairs[type + " " + value];
        added.type = type;
        added.listID = AddRecord(type, type + " " + value);
        ModifyRecord(type, added.listID, "<Phone>" + value + "</Phone>");
        added.record = {value, "", type + " " + value, ""};
        added.recordChanged = true;
        return;
      }
      case 7: {
        Pair& added = pairs["Contact " + value];
        const Ref<mail::ContactItem> card = SaveContact("Contact " + value);
        card->SetProperty("LastName", automation::Variant(""));
        card->SetProperty("Email1Address", automation::Variant(value));
        card->Save();
        added.entryID = card->EntryID();
        added.card = {"", value, "Contact " + value, ""};
        added.cardChanged = true;
        return;
      }
      case 8:
        if (pair.entryID.empty()) return;
        std::filesystem::remove(pair.unreadable.empty() ? CardFile(pair.entryID) : pair.unreadable);
        if (!pair.copy.empty()) std::filesystem::remove(pair.copy);
        DeleteCard(name);
        return;
      case 9:
        if (!onCard) return;
        MakeUnreadable(pair, phone);
        return;
      case 10:
        if (pair.unreadable.empty()) return;
        // Mended and saved again: a change of the card's, holding what it held.
        winsys::WriteTextFile(pair.unreadable, std::exchange(pair.readable, {}));
        pair.unreadable.clear();
        EditElsewhere(pair.entryID, std::get<1>(pair.card), "Email1Address");
        pair.cardChanged = true;
        return;
      case 11:
        if (!onCard || pair.moved || !pair.copy.empty()) return;
        MoveCard(pair.entryID, family);
        pair.moved = true;
        ++figures.moved;
        return;
      default:
        if (!onCard || pair.moved || !pair.copy.empty()) return;
        pair.copy = CopyCard(pair.entryID, archive);
        ++figures.copied;
        return;
    }
  }

  // Another program leaves the card cut short, or too large to read.
  void MakeUnreadable(Pair& pair, bool cutShort) {
    pair.unreadable = CardFile(pair.entryID);
    pair.readable = winsys::ReadTextFile(pair.unreadable);
    std::string text = pair.readable;
    if (cutShort)
      text.erase(text.rfind("END:VCARD"));
    else
      text.insert(text.rfind("END:VCARD"), "NOTE:" + std::string(mail::errors::kLargestCardBytes, 'x') + "\r\n");
    winsys::WriteTextFile(pair.unreadable, text);
    ++figures.unreadable;
  }

  // A card deleted: its edits go with it; a contact that no record holds is
  // gone, a record keeps what it holds and gets a new card when it changes
  // (a conflict's change of the company file waits for that).
  void DeleteCard(const std::string& name) {
    Pair& pair = pairs[name];
    if (pair.listID.empty()) {
      pairs.erase(name);
      return;
    }
    pair.entryID.clear();
    pair.card = {};
    pair.cardDeleted = true;
    pair.cardChanged = false;
    pair.unreadable.clear();
    pair.moved = false;
    pair.copy.clear();
    pair.carried.clear();
    if (std::exchange(pair.conflict, false)) pair.recordChanged = true;
  }

  // A synchronisation with the fault; the card edited before its save, or
  // the record another user changes while the user reviews the run, is given
  // edit as its e-mail.
  void SynchroniseWith(Fault fault, const std::string& edit) {
    std::string beforeSave;  // the pair whose card another program changed before the run saved it
    std::string duringReview;  // the pair whose record another user changed before the apply run
    AdvanceMinutes(1);
    Synchronise([&] {
      if (fault == Fault::FolderTakesNoCard) mail.app->SetSavesFail(true);
      if (fault == Fault::CustomerWriteRefused)
        faults->ForceStatus("CustomerModRq", 3200, "The edit sequence is out of date.");
      if (fault == Fault::RecordChangedDuringReview)
        for (auto& [name, pair] : pairs) {
          if (!pair.cardChanged || pair.recordChanged || pair.conflict || pair.listID.empty() ||
              !pair.unreadable.empty())
            continue;
          ModifyRecord(pair.type, pair.listID, "<Email>" + edit + "</Email>");
          std::get<1>(pair.record) = edit;
          pair.recordChanged = true;
          duringReview = name;
          break;
        }
      if (fault == Fault::CardEditedBeforeSave || fault == Fault::CardDeletedBeforeSave)
        mail.ns->Session().SetBeforeSave([&](const std::string& fileName) {
          for (auto& [name, pair] : pairs) {
            if (!beforeSave.empty() || pair.entryID + ".vcf" != fileName || !pair.recordChanged || pair.cardChanged ||
                pair.conflict)
              continue;
            if (fault == Fault::CardEditedBeforeSave)
              EditElsewhere(pair.entryID, edit, "Email1Address");
            else
              std::filesystem::remove(CardFile(pair.entryID));
            beforeSave = name;
          }
        });
    });
    mail.app->SetSavesFail(false);
    mail.ns->Session().SetBeforeSave({});
    faults->Clear();
    ASSERT_FALSE(addin.RunFailed) << DebugLog();
    ++figures.runs;
    figures.folderTookNoCard += fault == Fault::FolderTakesNoCard;
    figures.customerWriteRefused += fault == Fault::CustomerWriteRefused;
    figures.changedDuringReview += !duringReview.empty();
    std::set<std::string> notCarried;
    if (!beforeSave.empty()) {
      ++figures.changedBeforeSave;
      notCarried.insert(beforeSave);
      if (fault == Fault::CardDeletedBeforeSave) {
        if (!pairs[beforeSave].copy.empty()) std::filesystem::remove(pairs[beforeSave].copy);
        DeleteCard(beforeSave);
      } else {
        std::get<1>(pairs[beforeSave].card) = edit;
        pairs[beforeSave].cardChanged = true;
      }
    }
    for (const LinkFailure& failure : failedLinks)
      for (const auto& [name, pair] : pairs)
        if (failure.action == FenwoldMod && std::get<2>(pair.card) == failure.name) notCarried.insert(name);
    for (auto& [name, pair] : pairs) Carry(pair, fault, notCarried.contains(name));
    AdvanceMinutes(10);
  }

  // What the run carried of one pair, by the rule; notCarried: its write failed.
  void Carry(Pair& pair, Fault fault, bool notCarried) {
    if (!pair.conflict && pair.cardChanged && pair.recordChanged) {
      pair.conflict = true;
      ++figures.conflicts;
    } else if (!pair.unreadable.empty()) {
      // Nothing is carried while the card cannot be read; the record's change waits.
    } else if (!pair.conflict && !notCarried && pair.recordChanged && fault != Fault::FolderTakesNoCard) {
      // A country the record does not hold stays on the card, unless it is
      // the one the link carried last: the record removed it.
      const std::string cardCountry = Country(pair.card);
      pair.card = pair.record;
      if (Country(pair.record).empty() && cardCountry != pair.carried) std::get<3>(pair.card) = cardCountry;
      pair.carried = Country(pair.record);
      pair.recordChanged = false;
    } else if (!pair.conflict && !notCarried && pair.cardChanged &&
               (fault != Fault::FolderTakesNoCard || !pair.listID.empty())) {
      // A new contact's File As is saved on its card as its record is added;
      // a country goes only into an address that has one.
      const std::string recordCountry = Country(pair.record);
      pair.record = pair.card;
      if (recordCountry.empty()) std::get<3>(pair.record) = "";
      pair.carried = Country(pair.record);
      pair.cardChanged = false;
    }
    if (pair.entryID.empty()) pair.entryID = CardNamed(std::get<2>(pair.card));
    if (!pair.entryID.empty()) pair.cardDeleted = false;
    if (pair.listID.empty() && !pair.entryID.empty()) pair.listID = RowOf(pair.entryID).ListID;
  }

  // No edit lost: each side holds what the model says, a card that cannot
  // be read is left as it is and its record's waiting change named, a
  // conflict stays on both sides of its link, and a pair with nothing
  // waiting has both sides.
  void ExpectNothingLost() {
    const std::vector<std::string> named = IssueNames(ktError);
    for (const auto& [name, pair] : pairs) {
      SCOPED_TRACE(name + (pair.cardChanged ? " card changed" : "") + (pair.recordChanged ? " record changed" : "") +
                   (pair.conflict ? " conflict" : "") + (pair.moved ? " moved" : "") +
                   (pair.copy.empty() ? "" : " copied"));
      if (!pair.unreadable.empty()) {
        EXPECT_NE(winsys::ReadTextFile(pair.unreadable), pair.readable) << "left as it is";
        if (pair.recordChanged) EXPECT_THAT(named, Contains(std::get<2>(pair.record))) << "a waiting change named";
      } else if (!pair.entryID.empty()) {
        EXPECT_EQ(Values(CardField(pair.entryID, "BusinessTelephoneNumber"), CardField(pair.entryID, "Email1Address"),
                         GetContactItem(pair.entryID)->FileAs(), CardField(pair.entryID, "BusinessAddressCountry")),
                  pair.card);
      }
      if (!pair.listID.empty()) {
        EXPECT_EQ(Values(RecordField(pair.listID, "Phone", pair.type), RecordField(pair.listID, "Email", pair.type),
                         RecordField(pair.listID, "Name", pair.type), RecordField(pair.listID, "Country", pair.type)),
                  pair.record);
      }
      if (pair.conflict) {
        EXPECT_TRUE(RowOf(pair.entryID).OLDirty && RowOf(pair.entryID).FWDirty) << "a conflict kept";
      }
      if (!pair.conflict && !pair.cardChanged && !pair.recordChanged && !pair.cardDeleted) {
        EXPECT_FALSE(pair.entryID.empty() || pair.listID.empty()) << "a pair with nothing waiting";
      }
    }
  }

  std::string CardNamed(const std::string& fileAs) {
    const Ref<mail::Items> items = syncFolder->Items();
    for (int32_t i = 1; i <= items->Count(); ++i)
      if (const Ref<mail::ContactItem> card = items->Item(i); card->FileAs() == fileAs) return card->EntryID();
    return {};
  }

  size_t Pick(size_t below) { return random() % below; }

  std::mt19937 random;
  std::map<std::string, Pair> pairs;  // by the name the pair was made with
  Ref<mail::MAPIFolder> family, archive;
  std::string lastEdit;  // which edit of which pair, for the trace
  struct {
    int firstRuns = 0, firstRunConflicts = 0, runs = 0, folderTookNoCard = 0, customerWriteRefused = 0,
        changedBeforeSave = 0, changedDuringReview = 0, conflicts = 0, countries = 0, unreadable = 0, moved = 0,
        copied = 0;
  } figures;
};

// A few seeds run here; SYNC_PROPERTY_SEEDS and SYNC_PROPERTY_STEPS ask for
// more, and the figures of the run are printed.
TEST_F(RandomRunsTest, NoEditOnEitherSideIsLostWhateverFailsWhen) {
  const auto number = [](const char* variable, int fallback) {
    const char* text = std::getenv(variable);
    return text ? std::atoi(text) : fallback;
  };
  const int seeds = number("SYNC_PROPERTY_SEEDS", 4);
  const int steps = number("SYNC_PROPERTY_STEPS", 8);
  for (int seed = 1; seed <= seeds; ++seed) {
    random.seed(static_cast<uint32_t>(seed));
    FirstRunOverANewBook(seed);
    ExpectNothingLost();
    if (HasFailure()) return;
    for (int step = 0; step < steps; ++step) {
      const std::string value = std::to_string(seed) + "-" + std::to_string(step);
      EditAtRandom(value);
      const auto fault = static_cast<Fault>(Pick(static_cast<size_t>(Fault::Count)));
      SCOPED_TRACE("seed " + std::to_string(seed) + ", step " + std::to_string(step) + ": " + lastEdit + ", fault " +
                   std::to_string(static_cast<int>(fault)));
      SynchroniseWith(fault, "saved-" + value);
      ExpectNothingLost();
      if (HasFailure()) return;
    }
  }
  std::cout << "sync property: " << seeds << " seeds, " << figures.firstRuns << " first runs with "
            << figures.firstRunConflicts << " conflicts, " << figures.runs << " later runs, " << figures.folderTookNoCard
            << " with the folder taking no card, " << figures.customerWriteRefused << " with a customer's write refused, "
            << figures.changedBeforeSave << " with a card edited or deleted before its save, "
            << figures.changedDuringReview << " with a record changed during the review, " << figures.conflicts
            << " conflicts kept, " << figures.countries << " countries set, changed or removed, " << figures.unreadable
            << " cards left unreadable, " << figures.moved << " moved and " << figures.copied << " copied, "
            << pairs.size() << " pairs\n";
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
