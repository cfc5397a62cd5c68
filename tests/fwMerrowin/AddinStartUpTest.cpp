// The add-in's start inside the mail client and for an outside client, its
// menu and toolbar with their commands, the explorers it follows, and its end.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fwMerrowin/AddinMenus.h"
#include "fwMerrowin/clsMerrowin.h"
#include "fwSyncDataShare/fwDatabase.h"
#include "fwSyncDataShare/fwDatabases.h"
#include "platform/forms/Host.h"
#include "platform/mail/CommandBars.h"
#include "platform/mail/Explorer.h"
#include "platform/system/Shell.h"
#include "tests/fwMerrowin/AddinTestSupport.h"

namespace pellamor::kantrell {
namespace {

namespace fs = std::filesystem;
using automation::Ref;
using automation::Variant;
using ::testing::ElementsAre;

// Keeps the pages in the order they were asked for, so that a test can count the help calls
// without a viewer opening.
struct RecordingHelp : forms::HelpViewer {
  void ShowPage(std::string_view page) override { pages.emplace_back(page); }
  std::vector<std::string> pages;
};

// SetUp prepares the surroundings but starts nothing. A test first opens explorers and saves
// settings, then starts the controller with StartHosted or ExternalInit, because what the start
// does depends on both.
class AddinStartUpTest : public test_support::AddinTest {
protected:
  void SetUp() override {
    AddinTest::SetUp();
    fs::create_directories(addinFolder / "Images");
    // Opening the streams is enough to create the two files, which stay empty. Both must be there:
    // without the mask the start ends before it builds the menus.
    for (const char* picture : {"fwtandera.bmp", "fwtandera_mask.bmp"}) std::ofstream(addinFolder / "Images" / picture);
    addin.AddinFolder = addinFolder.string();
    addin.Help = &help;
    // The handler captures this fixture, so it may not outlive it; TearDown takes it out again.
    winsys::SetShellOpenHandler([this](std::string_view target) {
      opened.emplace_back(target);
      return 42;
    });
    WhenShown("frmStartup");
  }
  void TearDown() override {
    // The handler goes first, while the fixture it writes to still exists; left in place, it would
    // point at a destroyed object in the next test.
    winsys::SetShellOpenHandler({});
    AddinTest::TearDown();
  }

  // Starts the controller as the add-in's entry does inside the mail client.
  void StartHosted() {
    // The flag is set before InitHandler runs, so the whole start sees it. The path of an outside
    // client leaves it alone and calls ExternalInit instead.
    addin.IsAddin = true;
    controller->InitHandler(mail.app);
  }

  // The bars belong to an explorer window, so one must be open before this is called, and so
  // before MenuPopup or HasToolbar too.
  mail::CommandBars& Bars() { return *mail.app->ActiveExplorer()->CommandBars(); }
  // The captions of the add-in's popup in the menu bar, top to bottom; a
  // group line as "--".
  static std::vector<std::string> Captions(mail::CommandBarControls& controls) {
    std::vector<std::string> captions;
    for (int32_t i = 1; i <= controls.Count(); ++i) {
      // A group flag on the first control gives no line, since nothing stands above it. Three
      // controls with the flag on the first and third read as first, second, "--", third.
      if (controls.Item(i)->BeginGroup() && i > 1) captions.push_back("--");
      captions.push_back(controls.Item(i)->Caption());
    }
    return captions;
  }
  // Looks through the menu bar by caption and gives null when the popup is not there, which is how
  // a test sees that the end of the add-in took it out.
  Ref<mail::CommandBarControl> MenuPopup() {
    const Ref<mail::CommandBarControls> menuBar = Bars().Item(Variant("Menu Bar"))->Controls();
    for (int32_t i = 1; i <= menuBar->Count(); ++i)
      if (menuBar->Item(i)->Caption() == "&Fenwold") return menuBar->Item(i);
    return nullptr;
  }
  // Walks the bars by number, counted from 1, so the answer does not depend on what a lookup by
  // name does when the toolbar is absent.
  bool HasToolbar() {
    for (int32_t i = 1; i <= Bars().Count(); ++i)
      if (Bars().Item(Variant(i))->Name() == "Tandera") return true;
    return false;
  }
  // Reads the file anew at each call, so lines written since the last call are included. A log
  // that does not exist yet reads as an empty string.
  std::string DebugLog() const {
    std::ifstream in(TanderaFolder() / "ktDebug.txt");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  // A sibling of the data folder. The base class is constructed before this member, so
  // TanderaFolder can already be called here.
  fs::path addinFolder = TanderaFolder().parent_path() / "addin";
  RecordingHelp help;
  std::vector<std::string> opened;
  Ref<clsMerrowin> controller = automation::New<clsMerrowin>();
};

// The first four values are the conditions the test sets up before the start; the last four are
// what it expects to find afterwards.
struct StartCase {
  const char* name;
  bool hosted;
  bool explorerOpen;
  bool companyConfigured;
  bool dontShowStartup;
  // What the start did.
  bool initialised;
  bool menus;
  bool welcome;
  // Whether the one link seeded before the start is still in the link database after it.
  bool linksKept;
};

// The link goes only where the start is carried through with no company file configured, as in the
// second and fourth rows. The first start stops too early to touch it, and the third has a company
// file. The third also turns the welcome off, so it builds the menus without showing the window.
const StartCase kStarts[] = {
    {"HostedWithoutAWindowSetsNothingUp", true, false, false, false, false, false, false, true},
    {"HostedBuildsTheMenusAndWelcomes", true, true, false, false, true, true, true, false},
    {"HostedWithACompanyFileKeepsTheLinks", true, true, true, true, true, true, false, true},
    {"AnOutsideClientGetsNoMenus", false, false, false, false, true, false, true, false},
};

class AddinStartTest : public AddinStartUpTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(AddinStartTest, StartsAsTheHostTheWindowAndTheSettingsSay) {
  const StartCase& start = GetParam();
  if (start.explorerOpen) mail.app->Explorers()->Add(mail.Contacts());
  ombrise::fwSyncDataShare& settings = *addin.SyncSettings;
  if (start.companyConfigured) settings.Databases()->Add(companyPath.string());
  settings.SetDontShowStartup(start.dontShowStartup);
  // The start reads the settings file anew, so values set only in memory would be lost to it.
  settings.SaveManifest();
  Seed({veltrane::test_support::Link("00000000AB", "80000001-1", "folder", veltrane::fwCust, false)});

  if (start.hosted) {
    StartHosted();
  } else {
    // InitHandler is given the mail client, ExternalInit is not, so the test has to put it in
    // place first. The call returns false when it is accepted and true when a run is already
    // active.
    addin.OLApp = mail.app;
    EXPECT_FALSE(controller->ExternalInit());
  }

  const std::string log = DebugLog();
  EXPECT_EQ(log.find("Starting Tandera Version 3.0.179") != std::string::npos, start.initialised) << log;
  EXPECT_EQ(controller->Menus() != nullptr, start.menus);
  // Without an explorer there are no command bars to ask, so the toolbar is looked for only in the
  // rows that open one.
  if (start.explorerOpen) {
    EXPECT_EQ(HasToolbar(), start.menus);
  }
  // For a welcome the list must hold frmStartup once and nothing else; a second window would fail
  // the comparison too.
  EXPECT_EQ(windows.calls == std::vector<std::string>{"frmStartup"}, start.welcome);
  EXPECT_EQ(Rows().size(), start.linksKept ? 1u : 0u);
}

// The row's name becomes part of the test's name, so it must be unique and made of letters and
// digits only.
INSTANTIATE_TEST_SUITE_P(Starts, AddinStartTest, ::testing::ValuesIn(kStarts),
                         [](const ::testing::TestParamInfo<StartCase>& info) { return info.param.name; });

TEST_F(AddinStartUpTest, TheMenuAndTheToolbarHoldTheSixCommands) {
  mail.app->Explorers()->Add(mail.Contacts());
  StartHosted();

  const Ref<mail::CommandBarControl> menu = MenuPopup();
  ASSERT_TRUE(menu);
  EXPECT_THAT(Captions(*menu->Controls()),
              ElementsAre("Synchronize Contacts", "Preferences", "Check For Updates", "--", "Fenwold &Online Support",
                          "&Help Contents...", "--", "About Fenwold Tandera..."));
  const Ref<mail::CommandBar> toolbar = Bars().Item(Variant("Tandera"));
  EXPECT_THAT(Captions(*toolbar->Controls()), ElementsAre("Fenwold Tandera", "--", "S&ynchronize Contacts"));
  // The toolbar's first control is a popup that repeats the six commands. Its captions are not
  // copies of the menu's: here Synchronize has an access key and About has no dots, so the two
  // lists are checked separately.
  EXPECT_THAT(Captions(*toolbar->Controls()->Item(1)->Controls()),
              ElementsAre("&Synchronize Contacts", "Preferences", "Check For Updates", "--", "Fenwold &Online Support",
                          "&Help Contents...", "--", "About Fenwold Tandera"));
  const Ref<mail::CommandBarControl> sync = toolbar->Controls()->Item(2);
  EXPECT_EQ(sync->Picture().ToString(), (addinFolder / "Images" / "fwtandera.bmp").string());
  EXPECT_EQ(sync->TooltipText(),
            "Synchronize your Outlook contacts folder with your Fenwold customer and vendor lists");
  // Office drops a temporary control when the host closes, so a button is not left behind if the
  // add-in's own clean-up does not run.
  EXPECT_TRUE(sync->Temporary());
}

TEST_F(AddinStartUpTest, AMissingPictureEndsTheStartBeforeTheMenusAndTheWelcome) {
  mail.app->Explorers()->Add(mail.Contacts());
  fs::remove(addinFolder / "Images" / "fwtandera_mask.bmp");
  StartHosted();
  EXPECT_FALSE(controller->Menus());
  EXPECT_TRUE(windows.calls.empty());
  // An assertion that stops the test, since the next line takes the first message box and needs it
  // to exist.
  ASSERT_EQ(MessageTitles(), std::vector<std::string>{"Tandera"});
  EXPECT_THAT(display.MessageBoxes()[0].text, ::testing::StartsWith("Error: "));
}

TEST_F(AddinStartUpTest, TheToolbarComesBackWhereItWasDockedAtTheTop) {
  mail.app->Explorers()->Add(mail.Contacts());
  ombrise::fwSyncDataShare& settings = *addin.SyncSettings;
  settings.SetToolbarLocation("4");  // floating
  settings.SetToolbarRowIndex("2");
  settings.SetToolbarLeft("30");
  settings.SetToolbarTop("40");
  settings.SetToolbarVisible(true);
  settings.SaveManifest();
  StartHosted();

  const Ref<mail::CommandBar> toolbar = Bars().Item(Variant("Tandera"));
  // The saved location was 4, floating, yet the bar is expected docked at the top. Only the row,
  // the left and top offsets and the visibility are taken over from the settings.
  EXPECT_EQ(toolbar->Position(), mail::msoBarTop);
  EXPECT_EQ(toolbar->RowIndex(), 2);
  EXPECT_EQ(toolbar->Left(), 30);
  EXPECT_EQ(toolbar->Top(), 40);
  EXPECT_TRUE(toolbar->Visible());

  // The user moves it; the end saves its place, and takes it out.
  toolbar->SetPosition(mail::msoBarRight);
  toolbar->SetLeft(5);
  controller->DisconnectAddin();
  EXPECT_FALSE(HasToolbar());
  EXPECT_FALSE(MenuPopup());
  // A fresh settings object reads the file, so the checks below see what the end wrote and not
  // what is still in memory.
  ombrise::fwSyncDataShare saved;
  saved.LoadFromManifest();
  // The location is stored as the number of the Office constant in text form: msoBarRight is 2.
  EXPECT_EQ(saved.ToolbarLocation(), "2");
  EXPECT_EQ(saved.ToolbarLeft(), "5");
  EXPECT_TRUE(saved.ToolbarVisible());

  // A second end (the last explorer closed, then the host) finds no toolbar.
  controller->DisconnectAddin();
  saved.LoadFromManifest();
  EXPECT_FALSE(saved.ToolbarVisible());
  EXPECT_NE(DebugLog().find("SaveToolbar: Toolbar not detected.  Setting as not visible."), std::string::npos);
}

TEST_F(AddinStartUpTest, EachButtonRunsItsCommand) {
  mail.app->Explorers()->Add(mail.Contacts());
  StartHosted();
  // The start has already shown the welcome window; the list is emptied so that the counts below
  // belong to the buttons alone.
  windows.calls.clear();
  // With each connection refused, a synchronisation ends at frmConnectError, which makes the runs
  // countable without a company file being opened.
  faults->RefuseConnections("not running");
  // The settings window, from the menu and the toolbar: its set-up link asks for the set-up run.
  for (int shown = 0; shown < 2; ++shown) WhenShown("frmConfig", [this] { addin.JumpStartRequested = true; });

  for (const Ref<mail::CommandBarControl>& button : controller->Menus()->Buttons()) button->Execute();

  const auto times = [this](const std::string& call) { return std::ranges::count(windows.calls, call); };
  EXPECT_EQ(times("frmAbout modeless"), 1);  // the menu's
  EXPECT_EQ(times("frmAbout"), 1);           // the toolbar's
  EXPECT_EQ(times("frmConfig"), 2);
  // Three synchronise buttons and two set-up runs, each ending at the refused connection.
  EXPECT_EQ(times("frmConnectError(1)"), 5) << DebugLog();
  // Help Contents stands in the menu and in the toolbar's popup, one page each. The online support
  // and update commands stand in both places as well and go to the shell, which makes the four
  // targets below.
  EXPECT_EQ(help.pages.size(), 2u);
  EXPECT_EQ(opened.size(), 4u);
}

// The add-in follows the explorer opened last. Closing that one while another is open must not end
// its work, and the one left open is not followed again.
TEST_F(AddinStartUpTest, OnlyTheLastExplorerClosingEndsTheAddIn) {
  mail.app->Explorers()->Add(mail.Contacts());
  StartHosted();
  const Ref<mail::Explorer> second = mail.app->Explorers()->Add(mail.Contacts());

  second->Close();  // the newer one, followed since it opened
  EXPECT_TRUE(HasToolbar());
  mail.app->ActiveExplorer()->Close();  // no longer followed: no event reaches the add-in
  EXPECT_EQ(DebugLog().find("Outlook shutdown completed"), std::string::npos);

  // With one explorer left and followed, its closing ends the add-in's work.
  const Ref<mail::Explorer> last = mail.app->Explorers()->Add(mail.Contacts());
  last->Close();
  EXPECT_NE(DebugLog().find("Outlook shutdown completed"), std::string::npos);
}

TEST_F(AddinStartUpTest, AnOutsideClientsSecondCallWhileItsRunIsActiveIsRefused) {
  // Set by hand, as if a run were under way. Both calls must answer true, show no window and leave
  // the flag set, since it belongs to the run that is active.
  addin.IsActive = true;
  EXPECT_TRUE(controller->ExternalInit());
  EXPECT_TRUE(controller->ExternalSync());
  EXPECT_TRUE(windows.calls.empty());
  EXPECT_TRUE(addin.IsActive);
}

// ---- Between runs: edits of the synchronised folder's contacts, and the
// company file's folders deleted by the user.

class FolderWatchTest : public AddinStartUpTest {
protected:
  // The company file, its sync folder and the suppressed welcome are saved before the start, which
  // loads them from the file, and the explorer is opened first because a hosted start without one
  // sets nothing up.
  void SetUp() override {
    AddinStartUpTest::SetUp();
    syncFolder = mail.Contacts()->Folders()->Add("Harbour Lights");
    otherFolder = mail.Contacts()->Folders()->Add("Family");
    ombrise::fwSyncDataShare& settings = *addin.SyncSettings;
    company = settings.Databases()->Add(companyPath.string(), "Harbour Lights");
    company->SetSyncFolderID(syncFolder->EntryID());
    settings.SetDontShowStartup(true);
    settings.SaveManifest();
    mail.app->Explorers()->Add(mail.Contacts());
    StartHosted();
    // The start read the settings file anew.
    company = addin.SyncSettings->Databases()->Item(Variant(companyPath.string()));
  }

  // The contact is saved before it is returned because Outlook gives an item its entry ID only on
  // saving, and the tests build links from that ID.
  Ref<mail::ContactItem> SavedContact(const Ref<mail::MAPIFolder>& folder) {
    const Ref<mail::ContactItem> contact = folder->Items()->Add(Variant(mail::olContactItem));
    contact->SetFileAs("Abbot Marine");
    contact->Save();
    return contact;
  }

  Ref<mail::MAPIFolder> syncFolder;
  Ref<mail::MAPIFolder> otherFolder;
  // After SetUp this is the object in the settings the start loaded. The one obtained before the
  // start is no longer in use, and changes to it would not reach the add-in.
  Ref<ombrise::fwDatabase> company;
};

struct EditCase {
  const char* name;
  bool inSyncFolder;
  bool linked;
  bool duringRun;
  bool conflictScreenWriting;
  // The link table afterwards: the contact's link dirty in the mail client,
  // a new dirty link, or as it was.
  enum { kMarkedDirty, kAddedDirty, kUnchanged } result;
};

// The first row is the plain case of a linked contact edited in the sync folder between runs. Each
// later row changes one condition of it, so a failure points at the condition that was misjudged.
const EditCase kEdits[] = {
    {"ALinkedContactIsMarkedDirty", true, true, false, false, EditCase::kMarkedDirty},
    {"AnUnknownContactComesInAsANewDirtyLink", true, false, false, false, EditCase::kAddedDirty},
    {"AContactOutsideTheSyncFolderIsNoConcern", false, true, false, false, EditCase::kUnchanged},
    {"TheEnginesOwnChangesAreNoEdits", true, true, true, false, EditCase::kUnchanged},
    {"TheConflictScreensWritesAreNoEdits", true, true, false, true, EditCase::kUnchanged},
};

class EditTrackingTest : public FolderWatchTest, public ::testing::WithParamInterface<EditCase> {};

TEST_P(EditTrackingTest, AnEditOfTheSelectedContactIsRecordedWhereItMatters) {
  const EditCase& edit = GetParam();
  const Ref<mail::ContactItem> contact = SavedContact(edit.inSyncFolder ? syncFolder : otherFolder);
  if (edit.linked)
    Seed({veltrane::test_support::Link(contact->EntryID(), "80000001-1", contact->Parent()->EntryID(),
                                       veltrane::fwCust)});
  // The contact is selected before it is edited, since the add-in is to notice the change on the
  // contact selected in the explorer.
  mail.app->ActiveExplorer()->Select({contact});
  // Log lines above the debug level are not written; the level is raised so that the line on
  // omitted changes, looked for at the end, can appear.
  addin.SyncSettings->SetDebugLevel(ombrise::HighLevel);
  addin.WorkInProgress = edit.duringRun;
  addin.IgnorePropertyChange = edit.conflictScreenWriting;

  // No save follows: the change of the property alone must be enough to record the edit.
  contact->SetProperty("JobTitle", Variant("Skipper"));

  const std::vector<veltrane::test_support::LinkRow> rows = Rows();
  switch (edit.result) {
    case EditCase::kMarkedDirty:
      ASSERT_EQ(rows.size(), 1u);
      EXPECT_TRUE(rows[0].OLDirty);
      break;
    case EditCase::kAddedDirty:
      ASSERT_EQ(rows.size(), 1u);
      EXPECT_EQ(rows[0].EntryID, contact->EntryID());
      EXPECT_TRUE(rows[0].OLDirty);
      // The new link has no list ID, as the contact has no record in the company file yet.
      EXPECT_TRUE(rows[0].ListID.empty());
      break;
    case EditCase::kUnchanged:
      EXPECT_EQ(rows.size(), edit.linked ? 1u : 0u);
      for (const auto& row : rows) EXPECT_FALSE(row.OLDirty);
      break;
  }
  if (edit.duringRun) {
    EXPECT_NE(DebugLog().find("DoDirtyWork - WorkInProgress, changes omitted"), std::string::npos) << DebugLog();
  }
}

INSTANTIATE_TEST_SUITE_P(Edits, EditTrackingTest, ::testing::ValuesIn(kEdits),
                         [](const ::testing::TestParamInfo<EditCase>& info) { return info.param.name; });

TEST_F(FolderWatchTest, ANewContactCountsWhenItWasSavedBeforeItsWindowCloses) {
  // This first contact is never saved, so closing its window with olDiscard must leave no link.
  // The second goes the same way but is saved before the close, and gets one dirty link.
  const Ref<mail::ContactItem> unsaved = syncFolder->Items()->Add(Variant(mail::olContactItem));
  mail.app->Inspectors()->Add(unsaved);
  unsaved->SetFileAs("Cove Inn");
  unsaved->Close(mail::olDiscard);
  EXPECT_TRUE(Rows().empty());

  const Ref<mail::ContactItem> created = syncFolder->Items()->Add(Variant(mail::olContactItem));
  mail.app->Inspectors()->Add(created);
  created->SetFileAs("Dune Supplies");
  created->Save();
  created->Close(mail::olSave);
  ASSERT_EQ(Rows().size(), 1u);
  EXPECT_EQ(Rows()[0].EntryID, created->EntryID());
  EXPECT_TRUE(Rows()[0].OLDirty);
}

TEST_F(FolderWatchTest, ADeletedFolderStopsItsSideAndWithBothSidesTheCompanyFileGoes) {
  const Ref<mail::MAPIFolder> customers = mail.Contacts()->Folders()->Add("Harbour Lights - Customers");
  const Ref<mail::MAPIFolder> vendors = mail.Contacts()->Folders()->Add("Harbour Lights - Vendors");
  const Ref<mail::MAPIFolder> archive = mail.Contacts()->Folders()->Add("Harbour Lights - Archive");
  company->SetIncludeCustomers(true);
  company->SetIncludeVendors(true);
  company->SetCustFolderID(customers->EntryID());
  company->SetVendFolderID(vendors->EntryID());
  company->SetArchiveFolderID(archive->EntryID());
  addin.SyncSettings->SaveManifest();
  Seed({veltrane::test_support::Link("C1", "80000001-1", customers->EntryID(), veltrane::fwCust),
        veltrane::test_support::Link("V1", "80000002-1", vendors->EntryID(), veltrane::fwVend)});
  // Reads the settings file at each call and looks the company file up in it. The result is null
  // once its entry is gone, which is what the last step expects.
  const auto saved = [this] {
    ombrise::fwSyncDataShare reread;
    reread.LoadFromManifest();
    return reread.Databases()->Item(Variant(companyPath.string()));
  };
  // The count stays at 1 after the archive is deleted: the vendors' and customers' folders pass
  // through Deleted Items too, but are removed from there at once.
  const auto inDeletedItems = [this] { return mail.DeletedItems()->Folders()->Count(); };

  archive->Delete();  // only its place is forgotten, and not written
  EXPECT_EQ(addin.SyncSettings->Databases()->Item(Variant(companyPath.string()))->ArchiveFolderID(), "");
  EXPECT_EQ(saved()->ArchiveFolderID(), archive->EntryID());

  vendors->Delete();
  ASSERT_TRUE(saved());
  EXPECT_FALSE(saved()->IncludeVendors());
  EXPECT_TRUE(saved()->IncludeCustomers());
  EXPECT_EQ(veltrane::test_support::EntryIDsOf(Rows()), std::vector<std::string>{"C1"});
  EXPECT_EQ(inDeletedItems(), 1) << "the vendors' folder is deleted for good; the archive stays";

  // The vendors' side is already off, so this was the last one in use. The whole entry of the
  // company file goes from the settings, and with it the last link, C1.
  customers->Delete();
  EXPECT_FALSE(saved());
  EXPECT_TRUE(Rows().empty());
  EXPECT_EQ(inDeletedItems(), 1);
}

TEST_F(AddinStartUpTest, TheEndOfARunDeletesTheActiveCompanysFoldersFoundInDeletedItems) {
  struct ScanningController : clsMerrowin {
    using clsMerrowin::ScanDeletedBin;
  };
  // This controller is not started, so the mail client is set directly. No start also means that
  // nobody follows the folders: both deletions below leave them in Deleted Items until the scan.
  addin.OLApp = mail.app;
  const Ref<mail::MAPIFolder> customers = mail.Contacts()->Folders()->Add("Harbour Lights - Customers");
  const Ref<mail::MAPIFolder> other = mail.Contacts()->Folders()->Add("Harbour Lights - Customers (old)");
  Seed({veltrane::test_support::Link("C1", "80000001-1", customers->EntryID(), veltrane::fwCust)});
  customers->Delete();
  other->Delete();
  ScanningController controller;

  controller.ScanDeletedBin();  // no active company file: nothing
  EXPECT_EQ(mail.DeletedItems()->Folders()->Count(), 2);

  // The company gets a name but no folder IDs, so the scan has to recognise the folder by its
  // name, "Harbour Lights - Customers". The other folder only begins with that text and stays.
  addin.SyncSettings->SetActiveDB(addin.SyncSettings->Databases()->Add(companyPath.string(), "Harbour Lights"));
  controller.ScanDeletedBin();
  EXPECT_EQ(mail.DeletedItems()->Folders()->Count(), 1) << "names match whole";
  EXPECT_TRUE(Rows().empty());
}

TEST_F(AddinStartUpTest, AfterTheSettingsWizardTheExplorerShowsTheSynchronisedFolder) {
  struct ViewingController : clsMerrowin {
    using clsMerrowin::GoToContactView;
  };
  addin.OLApp = mail.app;
  const Ref<mail::Explorer> explorer = mail.app->Explorers()->Add(mail.DeletedItems());
  const Ref<mail::MAPIFolder> customers = mail.Contacts()->Folders()->Add("Harbour Lights - Customers");
  const Ref<mail::MAPIFolder> vendors = mail.Contacts()->Folders()->Add("Harbour Lights - Vendors");
  const Ref<ombrise::fwDatabase> active = addin.SyncSettings->Databases()->Add(companyPath.string());
  addin.SyncSettings->SetActiveDB(active);
  ViewingController controller;
  // Each call first puts the explorer back to Deleted Items, a folder the method does not choose
  // itself, so an answer left from the call before cannot pass for a new one.
  const auto shownAfter = [&](const std::string& custFolder, const std::string& vendFolder, bool cancelled) {
    explorer->SetCurrentFolder(mail.DeletedItems());
    active->SetCustFolderID(custFolder);
    active->SetVendFolderID(vendFolder);
    addin.WizardCancelled = cancelled;
    controller.GoToContactView(false);
    return explorer->CurrentFolder()->EntryID();
  };

  // The customers' folder is preferred, then the vendors', then the default contacts folder. An ID
  // that leads to no folder, such as "gone", also ends at the contacts folder.
  EXPECT_EQ(shownAfter(customers->EntryID(), vendors->EntryID(), false), customers->EntryID());
  EXPECT_EQ(shownAfter("", vendors->EntryID(), false), vendors->EntryID());
  EXPECT_EQ(shownAfter("", "", false), mail.Contacts()->EntryID());
  EXPECT_EQ(shownAfter("gone", "", false), mail.Contacts()->EntryID());
  EXPECT_EQ(shownAfter(customers->EntryID(), "", true), mail.DeletedItems()->EntryID()) << "the wizard was left";
}

}  // namespace
}  // namespace pellamor::kantrell
