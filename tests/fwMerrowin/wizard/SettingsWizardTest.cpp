// The settings wizard: the initial-run option and the pending contact-type
// changes as tables, its page routing, what each way out keeps, and its
// import, scripted here and with the real engine in SettingsImportTest.
#include "fwMerrowin/wizard/frmConfigWizard.h"

#include "platform/mail/Application.h"
#include "platform/mail/MAPIFolder.h"
#include "fwSyncOutlook/fwSyncOutlook.h"
#include "platform/mail/Items.h"
#include "tests/fwMerrowin/wizard/WizardTestSupport.h"
#include "tests/fwSyncOutlook/EngineProductTestSupport.h"

namespace pellamor::kantrell {
namespace {

using forms::ScriptedDisplay;
using namespace ombrise;

TEST(SettingsChanges, SetInitialRunRaisesTheOptionToBothWhenTheOtherTypeIsPending) {
  struct Case {
    ktRunInitialOpt start;
    std::vector<ktRunInitialOpt> options;
    ktRunInitialOpt result;
  };
  // The options of a case are applied in turn to one company. Starting from NotInitialRun,
  // RunCustomer gives RunCustomer and a following RunVendor gives RunBoth. The same type twice
  // changes nothing, and RunBoth is not lowered again by a single type.
  const Case cases[] = {
      {NotInitialRun, {RunCustomer}, RunCustomer},     {NotInitialRun, {RunCustomer, RunVendor}, RunBoth},
      {RunVendor, {RunCustomer}, RunBoth},             {RunBoth, {RunVendor}, RunBoth},
      {RunCustomer, {RunCustomer}, RunCustomer},       {RunVendor, {RunVendor}, RunVendor},
      {NotInitialRun, {RunVendor, RunVendor}, RunVendor},
  };
  for (const Case& test : cases) {
    const auto company = automation::New<fwDatabase>();
    company->SetInitialRun(test.start);
    for (const ktRunInitialOpt option : test.options) SetInitialRun(*company, option);
    EXPECT_EQ(company->InitialRun(), test.result) << test.start << " " << test.options.size();
  }
}

TEST(SettingsChanges, TheBoxesAgainstTheSettingsGiveTheChanges) {
  // The three include flags and the two altered flags are what the company has stored; choice
  // holds the boxes as the user left them, in the order customers, jobs, vendors. The changes are
  // the difference between the two.
  struct Case {
    const char* what;
    bool customers, jobs, vendors, custAltered, vendAltered;
    ContactTypeChoice choice;
    fwPermissionsRestrict restriction;
    std::vector<ktEntTypeModify> changes;
  };
  // The order of the expected changes counts, since the vectors are compared whole. Dropping
  // customers also loses the jobs when those were included. A refused type gives no change: with
  // fwNoCustomers the empty boxes are no removal, and the altered customer mapping asks for no
  // refresh either.
  const Case cases[] = {
      {"customers dropped", true, true, true, false, false, {false, false, true}, fwPermissionsRestrict{},
       {ktLoseCust, ktLoseJobs}},
      {"jobs added", true, false, true, false, false, {true, true, true}, fwPermissionsRestrict{}, {ktAddJobs}},
      {"vendors added", true, false, false, false, false, {true, false, true}, fwPermissionsRestrict{}, {ktAddVend}},
      {"customer mapping", true, false, true, true, false, {true, false, true}, fwPermissionsRestrict{},
       {ktRefreshCust}},
      {"both mappings", true, false, true, true, true, {true, false, true}, fwPermissionsRestrict{},
       {ktRefreshCust, ktRefreshVend}},
      {"customers refused", true, true, true, true, false, {false, false, true}, fwNoCustomers, {}},
      {"vendors refused", true, false, true, false, false, {true, false, false}, fwNoVendors, {}},
      {"nothing", true, false, true, false, false, {true, false, true}, fwPermissionsRestrict{}, {}},
  };
  for (const Case& test : cases) {
    const auto company = automation::New<fwDatabase>();
    company->SetIncludeCustomers(test.customers);
    company->SetIncludeJobs(test.jobs);
    company->SetIncludeVendors(test.vendors);
    company->SetCustMappingAltered(test.custAltered);
    company->SetVendMappingAltered(test.vendAltered);
    CollectContactTypeChanges(*company, test.restriction, test.choice);
    std::vector<ktEntTypeModify> changes;
    // The pending changes are read by position, counted from 1 up to and including the count.
    for (int16_t position = 1; position <= company->EntTypeModifyCount(); ++position)
      changes.push_back(company->EntTypeModify(position));
    EXPECT_EQ(changes, test.changes) << test.what;
  }
}

// The import as the test scripts it: it may click while it works.
struct ScriptedImport : ImportRunner {
  std::function<void(frmConfigWizard&)> run;
  int32_t runs = 0;
  void RunImport(frmConfigWizard& wizard) override {
    // Counted before the script runs, so that a test can tell an import that was cancelled from
    // one that was never started.
    ++runs;
    // A script replaces the default completely, so it has to call NotifyWorkComplete itself.
    // Without a script the import reports at once that it finished and was not cancelled.
    if (run) return run(wizard);
    wizard.NotifyWorkComplete(false);
  }
};

class SettingsWizardTest : public test_support::WizardTest {
protected:
  void SetUp() override {
    WizardTest::SetUp();
    fwDatabase& active = SetUpCompany(false);
    // The ampersand in the names is deliberate: it lets the tests see how a folder name is written
    // into a caption.
    active.SetCustFolderID(Folder("Rock & Roll Supplies - Customers"));
    active.SetVendFolderID(Folder("Rock & Roll Supplies - Vendors"));
    active.SetInitialRun(NotInitialRun);
    // Brings the file on disk level with memory before the wizard opens, so that a later reading
    // of the manifest shows what was written after this point.
    state.SyncSettings->SaveManifest(false);
  }

  std::string Folder(const std::string& name) {
    return state.OLApp->GetNamespace("MAPI")->GetDefaultFolder(mail::olFolderContacts)->Folders()->Add(name)->EntryID();
  }
  // Opens the wizard and runs input in it.
  void Walk(std::function<void()> input) {
    // The input has to be registered first, because LoadWizard shows the form modally and comes
    // back when it has closed. The input must therefore end by closing the wizard, or lead to its
    // closing, and values that exist while it is open have to be copied out inside it.
    desktop.display.WhenShownModally("frmConfigWizard", [&](forms::Form&) { input(); });
    settings.LoadWizard(controller);
    // The message after the check is evaluated on failure alone, so front() is not called on an
    // empty list.
    EXPECT_TRUE(desktop.display.Problems().empty()) << desktop.display.Problems().front();
    EXPECT_FALSE(settings.Loaded());
  }
  // Button 0 is Cancel or Close, 1 goes forward, which includes Save and Synchronize at the end,
  // and 2 goes back.
  bool Press(int32_t button) { return ScriptedDisplay::Click(settings, "Command1", button); }
  // A click toggles the box, so this unticks it just when it was ticked. Tests that want to tick a
  // box make the same click directly.
  void Untick(int32_t box) { settings.UI().chkEntitySelect[box].UserClick(); }
  std::vector<std::string> Shown() { return ScriptedDisplay::Shows(settings); }
  static bool Has(const std::vector<std::string>& shown, const std::string& line) {
    return std::ranges::find(shown, line) != shown.end();
  }
  fwDatabase& Active() { return *state.SyncSettings->ActiveDB(); }

  ScriptedImport importer;
  // Last of the members, since it is built with a reference to the importer above it.
  frmConfigWizard settings{desktop.desktop, folder, company, importer};
};

TEST_F(SettingsWizardTest, TheMappingPagesOfUntickedTypesAreSkippedBothWays) {
  std::vector<int32_t> pages;
  bool jobsEnabled = true;
  Walk([&] {
    // The first press leaves the opening page for the one with the boxes.
    Press(1);
    Untick(kSelectCustomers);
    jobsEnabled = settings.UI().chkEntitySelect[kSelectJobs].Enabled();
    // With customers unticked, two steps forward show the vendor mapping and then the changes, and
    // two steps back show the vendor mapping and then the boxes. The customer mapping turns up in
    // neither direction.
    for (const int32_t button : {1, 1, 2, 2}) {
      Press(button);
      pages.push_back(settings.CurrentPage());
    }
    Press(0);
  });
  EXPECT_EQ(pages, (std::vector<int32_t>{kConfigVendorMapping, kConfigChanges, kConfigVendorMapping, kConfigChoose}));
  EXPECT_FALSE(jobsEnabled);
}

TEST_F(SettingsWizardTest, WithNothingChangedSaveClosesWithoutAnImport) {
  std::vector<std::string> shown;
  Walk([&] {
    // Four steps lead through the boxes and both mappings to the page of changes, where the
    // forward button reads Save. The fifth press closes the wizard, which Walk checks.
    for (int32_t page = 0; page < 4; ++page) Press(1);
    shown = Shown();
    EXPECT_EQ(settings.UI().Command1[1].Caption(), "&Save");
    Press(1);
  });
  EXPECT_TRUE(Has(shown, "lblConfirm(0): You have not made any changes to your Tandera configuration."));
  EXPECT_EQ(importer.runs, 0);
  EXPECT_FALSE(state.ContinueRun);
}

// Cancel puts back what was pending when the wizard opened, where the
// original reset the option and lost a pending re-import.
TEST_F(SettingsWizardTest, CancelKeepsAPendingReimport) {
  Active().SetCustMappingAltered(true);
  Active().SetInitialRun(RunCustomer);
  Walk([&] {
    Press(1);
    // Gives Cancel something to undo: vendors are unticked and the page is left before the wizard
    // is cancelled. Neither that nor the pending customer import may leak into the other's
    // settings.
    Untick(kSelectVendors);
    Press(1);
    Press(0);
  });
  EXPECT_EQ(Active().InitialRun(), RunCustomer);
  EXPECT_TRUE(Active().CustMappingAltered());
  EXPECT_FALSE(Active().VendMappingAltered());
  // Reads the settings afresh from disk. SetUp saved NotInitialRun and this test saves nothing
  // itself, so finding RunCustomer there shows that the pending import was written during the walk
  // and survived Cancel.
  const auto reread = automation::New<fwSyncDataShare>();
  reread->LoadFromManifest();
  EXPECT_EQ(reread->Databases()->Item(automation::Variant(company.path))->InitialRun(), RunCustomer);
}

// The close box is Cancel: a mapping changed and never saved leaves the
// settings as the wizard found them, in memory as on disk.
TEST_F(SettingsWizardTest, TheCloseBoxPutsBackWhatTheWizardMarked) {
  bool markedBeforeClosing = false;
  Walk([&] {
    for (int32_t page = 0; page < 2; ++page) Press(1);
    // Choosing an entry marks the mapping altered in the live settings at once, well before any
    // Save. That is why closing has to put the mark and the option back, and why the mark is read
    // before the window closes.
    settings.UI().customerMapping.fpMap[1].UserChoose(0);
    markedBeforeClosing = Active().CustMappingAltered();
    EXPECT_TRUE(settings.RequestClose());
  });
  EXPECT_TRUE(markedBeforeClosing);
  EXPECT_FALSE(Active().CustMappingAltered());
  EXPECT_EQ(Active().InitialRun(), NotInitialRun);
  EXPECT_EQ(importer.runs, 0);
}

TEST_F(SettingsWizardTest, RestoreDefaultsMarksTheMappingAlteredOnlyWhenThePageDiffered) {
  struct Case {
    const char* what;
    const char* storedOrder;
    bool altered;
  };
  const Case cases[] = {{"stored defaults", DisplayOrders(kCustomerMapping)[0], false},
                        {"another display order", DisplayOrders(kCustomerMapping)[1], true}};
  const auto& rows = MappingRows();
  for (const Case& test : cases) {
    // The rows from 1 on get their defaults through the setters in the table. Row 0 is left out
    // and the display order is stored separately below, so that order is the one thing that
    // differs between the two cases.
    for (int32_t row = 1; row < kCustomerMappingRows; ++row) (Active().*rows[row].setCustomer)(rows[row].defaultValue);
    Active().SetCustFileAs(test.storedOrder);
    Active().SetCustMappingAltered(false);
    Active().SetInitialRun(NotInitialRun);
    bool restored = false, altered = false;
    ktRunInitialOpt initialRun{};
    Walk([&] {
      for (int32_t page = 0; page < 2; ++page) Press(1);
      EXPECT_TRUE(settings.UI().customerMapping.lblRestore.UserClick());
      // Read while the wizard is open, because the cancelling press below puts the settings back
      // and would hide whether Restore Defaults had marked them.
      restored = settings.UI().customerMapping.ShowsDefaults();
      altered = Active().CustMappingAltered();
      initialRun = Active().InitialRun();
      Press(0);
    });
    EXPECT_TRUE(restored) << test.what;
    EXPECT_EQ(altered, test.altered) << test.what;
    // An altered customer mapping asks for a customer import; restoring defaults that were already
    // stored must ask for none.
    EXPECT_EQ(initialRun, test.altered ? RunCustomer : NotInitialRun) << test.what;
  }
}

TEST_F(SettingsWizardTest, DroppingCustomersDeletesTheirFolderWithoutARun) {
  // Kept from before the walk, so that the folder can still be found by its ID whatever the wizard
  // does to the setting.
  const std::string customerFolder = Active().CustFolderID();
  // With jobs included as well, dropping customers has to announce two removals, one for each
  // type.
  Active().SetIncludeJobs(true);
  std::vector<std::string> confirm, end;
  Walk([&] {
    Press(1);
    Untick(kSelectCustomers);
    // Two presses reach the changes instead of three, as the customer mapping is skipped. The next
    // press carries out the removal and shows the end page.
    Press(1);
    Press(1);
    confirm = Shown();
    Press(1);
    end = Shown();
    Press(0);
  });
  EXPECT_TRUE(Has(confirm, "lblConfirm(0): We will add/remove the following Outlook Contact Type:"));
  // A single ampersand in a caption marks an access key, so the one in "Rock & Roll" has to be
  // doubled to be seen.
  EXPECT_TRUE(Has(confirm, "lblWarnFolder(0): [REMOVE] (Rock && Roll Supplies - Customers)"));
  EXPECT_TRUE(Has(confirm, "lblWarnFolder(1): [REMOVE] (Rock && Roll Supplies - Jobs)"));
  EXPECT_TRUE(Has(end, "lblStatus: Complete"));
  EXPECT_TRUE(Has(end, "lblDeletedMsg: Folders were successfully removed.  Click Close to exit."));
  EXPECT_EQ(importer.runs, 0);
  // Deleted as the mail client deletes: into Deleted Items.
  EXPECT_EQ(GetFolder(customerFolder)->Parent()->EntryID(),
            state.OLApp->GetNamespace("MAPI")->GetDefaultFolder(mail::olFolderDeletedItems)->EntryID());
  EXPECT_FALSE(Active().IncludeCustomers());
  EXPECT_FALSE(Active().IncludeJobs());
  EXPECT_EQ(Active().InitialRun(), NotInitialRun);
}

// What page 4 found last time does not outlive a change of mind: adding jobs
// asked for an import, going back and dropping vendors instead asks only for
// the removal.
TEST_F(SettingsWizardTest, ARemovalAfterGoingBackFromAnImportRunsNoImport) {
  std::vector<std::string> end;
  bool neededAtFirst = false;
  Walk([&] {
    Press(1);
    settings.UI().chkEntitySelect[kSelectJobs].UserClick();
    // From the boxes it is three steps to the changes with both mappings shown, and three steps
    // back again.
    for (int32_t page = 0; page < 3; ++page) Press(1);
    neededAtFirst = settings.ImportNeeded();
    for (int32_t page = 0; page < 3; ++page) Press(2);
    // The second click on the same box takes the jobs out again, which leaves the removal of
    // vendors as the one change.
    settings.UI().chkEntitySelect[kSelectJobs].UserClick();
    Untick(kSelectVendors);
    // This time two steps are enough, because the vendor mapping is no longer shown. The answer
    // about the import has to be worked out anew on arrival: there are changes, but none that
    // needs a run.
    Press(1);
    Press(1);
    EXPECT_TRUE(settings.HasChanges());
    EXPECT_FALSE(settings.ImportNeeded());
    Press(1);
    end = Shown();
    Press(0);
  });
  EXPECT_TRUE(neededAtFirst);
  EXPECT_EQ(importer.runs, 0);
  // A removal alone still ends on the import page, which then shows the message about the folders.
  EXPECT_EQ(settings.CurrentPage(), kConfigImport);
  EXPECT_TRUE(Has(end, "lblDeletedMsg: Folders were successfully removed.  Click Close to exit."));
  EXPECT_FALSE(Active().IncludeVendors());
  EXPECT_EQ(Active().InitialRun(), NotInitialRun);
}

// Cancel during the import only asks the engine to stop; a run that did not
// complete closes the wizard without its finish page.
TEST_F(SettingsWizardTest, CancelDuringTheImportOnlyRequestsCancellation) {
  bool stillShown = false;
  importer.run = [&](frmConfigWizard& wizard) {
    // The script plays the engine at work. While this flag is set, the click on Cancel must leave
    // the window open and do no more than set CancelRequested, which the script then hands on as
    // the result, as an engine that stopped would.
    state.WorkInProgress = true;
    EXPECT_TRUE(ScriptedDisplay::Click(wizard, "Command1", 0));
    stillShown = wizard.Visible();
    EXPECT_FALSE(wizard.UI().lblDeletedMsg.Visible());
    state.WorkInProgress = false;
    wizard.NotifyWorkComplete(state.CancelRequested);
  };
  Walk([&] {
    Press(1);
    settings.UI().chkEntitySelect[kSelectJobs].UserClick();
    // The fourth press starts the import from the changes page. No closing press follows, because
    // the cancelled run closes the wizard by itself.
    for (int32_t page = 0; page < 4; ++page) Press(1);
  });
  EXPECT_EQ(importer.runs, 1);
  EXPECT_TRUE(stillShown);
  EXPECT_TRUE(state.CancelRequested);
  EXPECT_EQ(settings.CurrentPage(), kConfigImport);
  // The import stays pending for the next run.
  EXPECT_EQ(Active().InitialRun(), RunCustomer);
}

TEST_F(SettingsWizardTest, AddingVendorsOffersASynchronisationAfterTheImport) {
  Active().SetIncludeVendors(false);
  std::vector<std::string> finish;
  Walk([&] {
    Press(1);
    settings.UI().chkEntitySelect[kSelectVendors].UserClick();
    // The last of the four presses runs the import, which reports completion at once, so the
    // finish page is already up when the texts are read.
    for (int32_t page = 0; page < 4; ++page) Press(1);
    finish = Shown();
    Press(1);
  });
  EXPECT_EQ(importer.runs, 1);
  EXPECT_TRUE(Has(finish, "lblFinishTitle: Configuration Complete"));
  EXPECT_TRUE(Has(finish, "Command1(1): Synchronize"));
  // The forward button has become Synchronize, and pressing it leaves ContinueRun set after the
  // wizard has closed.
  EXPECT_TRUE(state.ContinueRun);
  // The scripted import does not clear the option, so this shows what the wizard asked for. The
  // test with the real engine below ends at NotInitialRun instead.
  EXPECT_EQ(Active().InitialRun(), RunVendor);
}

// The re-import with the real engine against the simulated product and a
// vCard folder: the company file's customers and vendors were imported into
// their own folders; the user adds the customers' jobs, which drops the
// customer folder, and the import fills a new one. Nothing is lost: every
// customer and job is in the new folder, the vendors' folder is untouched.
class SettingsImportTest : public veltrane::test_support::EngineCompanyTest {
protected:
  void SetUp() override {
    EngineCompanyTest::SetUp();
    customers = mail.Contacts()->Folders()->Add("Harbour Lights - Customers");
    vendors = mail.Contacts()->Folders()->Add("Harbour Lights - Vendors");
    company->SetCustFolderID(customers->EntryID());
    company->SetVendFolderID(vendors->EntryID());
    company->SetInitialRun(RunBoth);
    // Saved before the engine is set up, since the folders and the initial run are what its first
    // import works from.
    SaveCompanySettings();
    AddCustomer("Anchor Bay");
    AddCustomer("Dry Dock", "Anchor Bay");
    AddCustomer("Beacon Marine");
    AddVendor("Pier Supply");
    // This first run fills the two folders. Jobs are not included yet, so "Dry Dock" stays behind;
    // the test checks that before it goes on.
    SetUpEngine(automation::New<veltrane::fwSyncOutlook>())->ExecuteBackground();
    addin.OLApp = mail.app;
    addin.ReqProcessor = processor;
    addin.SessionTicket = ticket;
    // The wizard gets the same mail application, processor and ticket as the engine, but its
    // settings are loaded from the manifest after the first run, so they hold what that run left
    // there.
    addin.SyncSettings = automation::New<fwSyncDataShare>();
    addin.SyncSettings->LoadFromManifest();
    addin.SyncSettings->SetActiveDB(addin.SyncSettings->Databases()->Item(automation::Variant(companyPath.string())));
  }
  void TearDown() override {
    addin.Reset();
    EngineCompanyTest::TearDown();
  }

  static std::vector<std::string> FileAsOf(const automation::Ref<mail::MAPIFolder>& folder) {
    std::vector<std::string> names;
    const automation::Ref<mail::Items> items = folder->Items();
    // The items count from 1. The names are sorted, so the comparisons do not depend on the order
    // in which the folder holds them.
    for (int32_t i = 1; i <= items->Count(); ++i) names.push_back(items->Item(i)->FileAs());
    std::ranges::sort(names);
    return names;
  }

  AddinState& addin = ThreadAddinState();
  automation::Ref<mail::MAPIFolder> customers, vendors;
  forms::AddInFolder folder{companyFolder.Path()};
  test_support::ScriptedController controller;
};

TEST_F(SettingsImportTest, AddingJobsReimportsTheCustomersWithNothingLost) {
  ASSERT_EQ(FileAsOf(customers), (std::vector<std::string>{"Anchor Bay", "Beacon Marine"}));
  EngineImport importer;
  frmConfigWizard settings(desktop, folder, WizardCompany{companyPath.string(), "Harbour Lights"}, importer);
  std::vector<std::string> finish;
  display.WhenShownModally("frmConfigWizard", [&](forms::Form&) {
    ScriptedDisplay::Click(settings, "Command1", 1);
    settings.UI().chkEntitySelect[kSelectJobs].UserClick();
    // The fourth press runs the real import and comes back when it is done, so the next line
    // already reads the finish page.
    for (int32_t page = 0; page < 4; ++page) ScriptedDisplay::Click(settings, "Command1", 1);
    finish = ScriptedDisplay::Shows(settings);
    ScriptedDisplay::Click(settings, "Command1", 0);
  });
  settings.LoadWizard(controller);
  EXPECT_TRUE(display.Problems().empty());
  EXPECT_NE(std::ranges::find(finish, "lblFinishTitle: Configuration Complete"), finish.end());
  // Jobs count as customers here: two customers and one job make 3.
  EXPECT_NE(std::ranges::find(finish, "lblCountText(0): 3 Customers Found"), finish.end());
  const fwDatabase& active = *addin.SyncSettings->ActiveDB();
  // The new folder bears the old name, so the ID is what proves that it is another folder and not
  // the old one filled again.
  EXPECT_NE(active.CustFolderID(), customers->EntryID());
  const automation::Ref<mail::MAPIFolder> reimported = GetFolder(active.CustFolderID());
  ASSERT_TRUE(reimported);
  EXPECT_EQ(reimported->Name(), "Harbour Lights - Customers");
  EXPECT_EQ(FileAsOf(reimported), (std::vector<std::string>{"Anchor Bay", "Anchor Bay:Dry Dock", "Beacon Marine"}));
  EXPECT_EQ(FileAsOf(vendors), (std::vector<std::string>{"Pier Supply"}));
  EXPECT_TRUE(active.IncludeJobs());
  EXPECT_EQ(active.InitialRun(), NotInitialRun);
}

}  // namespace
}  // namespace pellamor::kantrell
