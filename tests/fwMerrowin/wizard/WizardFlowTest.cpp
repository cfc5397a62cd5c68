// The wizard's page flow: the routing table, the buttons of each page, and
// scripted walks through the whole wizard with a scripted engine.
#include "fwMerrowin/wizard/WizardFlow.h"
#include "fwMerrowin/wizard/WizardTexts.h"

#include "tests/fwMerrowin/wizard/WizardTestSupport.h"

namespace pellamor::kantrell {
namespace {

using forms::ScriptedDisplay;
using test_support::WizardTest;
using veltrane::LinkSuccess;
using veltrane::NoFenwoldMatch;
using veltrane::NoOutlookMatch;

// Checks the wizard's page flow at two levels. The routing tests call the page functions directly
// and compare the results with tables of rows, each printing its reason when it fails. The walks
// open the real frmWizard on a scripted display: a test first stores an engine script in the
// controller and a click script for the modal form, then calls LoadWizard, which plays both before
// it returns. Checks inside the click script see the wizard while it is open, and those after
// LoadWizard see what it left in the run state, the settings and the link database.
struct Route {
  int32_t from;
  enum { kNext, kBack } button;  // Back on the first page is "Se&tup"
  int32_t to;
  WizardChoices choices;
  // Handed to NextPage alone. In the rows for Back and for the settings wizard it has no effect.
  bool unmatched;
  const char* why;
};

// The first value of each choices constant tells first-run mode from regular mode, the other two
// say whether customers and vendors are ticked. Mode and ticks both decide a route: from the
// exclusions, Next gives the vendor mapping for {true, false, true}, but the conflict page for
// {false, true, true}, although both lists are ticked there.
TEST(WizardRoutingTest, NextAndBackFollowTheTable) {
  constexpr WizardChoices kFirstBoth{true, true, true};
  constexpr WizardChoices kFirstNoCustomers{true, false, true};
  constexpr WizardChoices kFirstNoVendors{true, true, false};
  constexpr WizardChoices kRegular{false, true, true};
  constexpr auto kNext = Route::kNext;
  constexpr auto kBack = Route::kBack;
  // clang-format off
  const Route routes[] = {
      {kPageBegin,           kBack, kPageFolder,          kFirstBoth,        false, "set-up starts on the folder page in first-run mode"},
      {kPageBegin,           kBack, kPageLists,           kRegular,          false, "set-up starts on the list page in regular mode"},
      {kPageFolder,          kNext, kPageLists,           kFirstBoth,        false, "the set-up pages follow each other"},
      {kPageExclusions,      kNext, kPageCustomerMapping, kFirstBoth,        false, "exclusions lead to the customer mapping"},
      {kPageCustomerMapping, kNext, kPageVendorMapping,   kFirstBoth,        false, "customer mapping leads to the vendor mapping"},
      {kPageExclusions,      kNext, kPageVendorMapping,   kFirstNoCustomers, false, "without customers the customer mapping is skipped"},
      {kPageCustomerMapping, kNext, kPageConflict,        kFirstNoVendors,   false, "without vendors the vendor mapping is skipped"},
      {kPageExclusions,      kNext, kPageConflict,        kRegular,          false, "regular mode skips both mapping pages"},
      {kPageConflict,        kBack, kPageVendorMapping,   kFirstNoCustomers, false, "back from the conflict page without customers"},
      {kPageVendorMapping,   kBack, kPageExclusions,      kFirstNoCustomers, false, "back from the vendor mapping without customers"},
      {kPageConflict,        kBack, kPageCustomerMapping, kFirstNoVendors,   false, "back from the conflict page without vendors"},
      {kPageConflict,        kBack, kPageExclusions,      kRegular,          false, "back from the conflict page in regular mode"},
      {kPageLists,           kBack, kPageBegin,           kRegular,          false, "back from the list page in regular mode"},
      {kPageLists,           kBack, kPageFolder,          kFirstBoth,        false, "back from the list page in first-run mode"},
      {kPageRun,             kNext, kPageCategories,      kRegular,          true,  "the run page leads to the categories with unmatched contacts"},
      {kPageRun,             kNext, kPageIssues,          kRegular,          false, "and past them without"},
      {kPageCategories,      kNext, kPageIssues,          kRegular,          true,  "the categories lead to the issues"},
  };
  // clang-format on
  for (const Route& route : routes) {
    // One table serves both directions, so the row's button picks the function. Going back takes
    // no unmatched flag: the way back depends on the page and the choices alone.
    const int32_t to = route.button == kNext ? NextPage(route.from, route.choices, route.unmatched)
                                             : PreviousPage(route.from, route.choices);
    EXPECT_EQ(to, route.to) << route.why;
  }
}

// The settings wizard has page numbers and routing functions of its own, so its rows must not be
// mixed with those of the table above. A mapping page is passed over in both directions when its
// list is not ticked: with vendors alone, Next from the choice gives the vendor mapping, and Back
// from there returns to the choice.
TEST(WizardRoutingTest, TheSettingsWizardShowsTheMappingOfTickedListsOnly) {
  // Named members are used here because the mode is left at its default. These rows vary just the
  // two lists.
  constexpr WizardChoices kBoth{.customers = true, .vendors = true};
  constexpr WizardChoices kCustomers{.customers = true, .vendors = false};
  constexpr WizardChoices kVendors{.customers = false, .vendors = true};
  constexpr auto kNext = Route::kNext;
  constexpr auto kBack = Route::kBack;
  // clang-format off
  const Route routes[] = {
      {kConfigConfirm,         kNext, kConfigChoose,          kBoth,      false, "the confirmation leads to the choice"},
      {kConfigChoose,          kNext, kConfigCustomerMapping, kBoth,      false, "the choice leads to the customer mapping"},
      {kConfigChoose,          kNext, kConfigVendorMapping,   kVendors,   false, "without customers to the vendor mapping"},
      {kConfigCustomerMapping, kNext, kConfigChanges,         kCustomers, false, "without vendors past the vendor mapping"},
      {kConfigChanges,         kNext, kConfigImport,          kBoth,      false, "the changes lead to the import"},
      {kConfigChanges,         kBack, kConfigCustomerMapping, kCustomers, false, "back past the vendor mapping without vendors"},
      {kConfigVendorMapping,   kBack, kConfigChoose,          kVendors,   false, "back past the customer mapping without customers"},
      {kConfigVendorMapping,   kBack, kConfigCustomerMapping, kBoth,      false, "back from the vendor mapping"},
  };
  // clang-format on
  for (const Route& route : routes) {
    const int32_t to = route.button == kNext ? NextConfigPage(route.from, route.choices)
                                             : PreviousConfigPage(route.from, route.choices);
    EXPECT_EQ(to, route.to) << route.why;
  }
}

// Reads the rows of the page table through the class, without opening a wizard. The issue and
// accept pages have help number 0 in their rows; the numbers they show during a run come from
// HelpIdOf, which a later test covers. A new page needs a row here as well, since the loop checks
// the pages listed and no others.
TEST(WizardRoutingTest, EveryPageSetsItsButtonsAndHelp) {
  struct Page {
    int32_t page;
    const char* nextCaption;  // null: the page leaves it
    int32_t helpId;
  };
  const Page pages[] = {{kPageBegin, "&Sync Now", 16},         {kPageFolder, "&Next >", 41},
                        {kPageLists, "&Next >", 20},           {kPageExclusions, "&Next >", 42},
                        {kPageCustomerMapping, "&Next >", 21}, {kPageVendorMapping, "&Next >", 22},
                        {kPageConflict, "&Save", 47},          {kPageRun, "&Next >", 0},
                        {kPageCategories, "&Next >", 44},      {kPageIssues, nullptr, 0},
                        {kPageAccept, "&Accept", 0},           {kPageComplete, nullptr, 48}};
  for (const Page& page : pages) {
    const ButtonStates& states = frmWizard::PageRow(page.page).buttons;
    if (page.nextCaption == nullptr)
      EXPECT_EQ(states.nextCaption, nullptr) << page.page;
    else
      EXPECT_STREQ(states.nextCaption, page.nextCaption) << page.page;
    EXPECT_EQ(frmWizard::PageRow(page.page).helpId, page.helpId) << page.page;
  }
  // The std::string makes this a comparison of text. Two plain character pointers would be
  // compared by address.
  EXPECT_EQ(frmWizard::PageRow(kPageComplete).buttons.cancelCaption, std::string("C&lose"));
}

// SetUpCompany is not called, so the company has no stored entry until the wizard saves one. Both
// links are matched and need no action, and no failed record is added, which is why the walk goes
// from the run page straight to the complete page, past categories, issues and accept.
TEST_F(WizardTest, FirstRunSetsUpSavesSynchronisesAndCompletes) {
  std::vector<int32_t> pages;
  EngineFinds({Link("c1", "L1", LinkSuccess, veltrane::NoAction), Link("c2", "L2", LinkSuccess, veltrane::NoAction)});
  desktop.display.WhenShownModally("frmWizard", [&](forms::Form&) {
    EXPECT_FALSE(wizard.UI().Command1[kNextButton].Enabled()) << "no synchronisation before the set-up";
    // Back on the first page opens the set-up at the folder page. The five Next clicks then pass
    // lists, exclusions, customer mapping and vendor mapping and end on the conflict page, where
    // the same button reads Save. These are the first six entries of the expected page list.
    for (int32_t button : {kBackButton, kNextButton, kNextButton, kNextButton, kNextButton, kNextButton}) {
      Click(button);
      pages.push_back(wizard.CurrentPage());
    }
    EXPECT_EQ(Caption(kNextButton), "&Save");
    Click(kNextButton);
    pages.push_back(wizard.CurrentPage());
    EXPECT_TRUE(wizard.UI().Command1[kNextButton].Enabled());
    EXPECT_EQ(Caption(kNextButton), "&Sync Now");
    // The scripted engine runs to its end within this click, including its call of
    // NotifyWorkComplete. The status can therefore be checked on the next lines without waiting.
    Click(kNextButton);
    pages.push_back(wizard.CurrentPage());
    EXPECT_EQ(wizard.UI().lblStatus.Caption(), "Contact Overview Complete");
    EXPECT_TRUE(wizard.UI().Command1[kNextButton].Visible());
    Click(kNextButton);
    pages.push_back(wizard.CurrentPage());
    EXPECT_EQ(Caption(kCancelButton), "C&lose");
    Click(kCancelButton);
  });

  wizard.LoadWizard(controller, true);

  EXPECT_EQ(pages, (std::vector<int32_t>{kPageFolder, kPageLists, kPageExclusions, kPageCustomerMapping,
                                         kPageVendorMapping, kPageConflict, kPageBegin, kPageRun, kPageComplete}));
  EXPECT_EQ(controller.runs, std::vector<bool>{true}) << "the new company file's run is the initial link pass";
  // Nothing was left to change, so no further run is asked for. The last click was on the cancel
  // button, but on the complete page that button closes the wizard and does not count as
  // cancelling.
  EXPECT_FALSE(state.ContinueRun);
  EXPECT_FALSE(state.WizardCancelled);
  EXPECT_FALSE(wizard.Loaded());
  EXPECT_TRUE(desktop.display.Problems().empty());
  const auto db = state.SyncSettings->Databases()->Item(automation::Variant(company.path));
  ASSERT_TRUE(db);
  // The script never picks a phone field, so this is the value the set-up stores when the user
  // leaves the mapping as it is.
  EXPECT_EQ(db->CustPhoneMap(), "Business Phone") << "the first run stores the mapping";
  EXPECT_EQ(db->InitialRun(), ombrise::RunBoth);
  EXPECT_FALSE(db->SyncInitialPending()) << "entering the complete page committed the links";
  EXPECT_EQ(veltrane::test_support::EntryIDsOf(Rows()), (std::vector<std::string>{"c1", "c2"}));
  EXPECT_EQ(review.calls.front(), "BeginOpening");
}

// Three links are offered so that an early stop can be told from a full run. The wizard has to
// stay open after the Cancel click until the engine reports its end, and closes then without
// another click.
TEST_F(WizardTest, CancelDuringTheRunAsksTheEngineAndWaitsForItsEnd) {
  SetUpCompany(false);
  EngineFinds({Link("c1", "L1", LinkSuccess, veltrane::OutlookMod), Link("c2", "L2", LinkSuccess, veltrane::OutlookMod),
               Link("c3", "L3", LinkSuccess, veltrane::OutlookMod)});
  std::string statusAtCancel;
  bool openWhileCancelling = false;
  desktop.display.WhenShownModally("frmWizard", [&](forms::Form&) {
    // The click is posted before Next because Next does not return until the engine has finished.
    // The posted step waits in the event queue and runs when the engine first pumps events, after
    // it has added c1.
    desktop.display.Post([&] {
      EXPECT_TRUE(Click(kCancelButton)) << "Cancel takes input while the engine runs";
      statusAtCancel = wizard.UI().lblStatus.Caption();
      openWhileCancelling = wizard.Visible();
      EXPECT_FALSE(wizard.RequestClose()) << "the close box is held during the run";
    });
    Click(kNextButton);
  });

  wizard.LoadWizard(controller, false);

  EXPECT_EQ(statusAtCancel, "Cancelling...");
  EXPECT_TRUE(openWhileCancelling);
  // The engine script looks at CancelRequested after pumping the events for c1, and leaves its
  // loop before c2 is added.
  EXPECT_EQ(Links().Count(), 1) << "the engine stopped at its next record";
  EXPECT_FALSE(state.ContinueRun);
  // Cancelling the engine's run does not set WizardCancelled. Cancel on a review page after the
  // run does, as the open issues test shows.
  EXPECT_FALSE(state.WizardCancelled);
  EXPECT_FALSE(wizard.Loaded());
  EXPECT_TRUE(desktop.display.Problems().empty());
}

// The link asks for a change in Outlook, so Next on the run page leads to the accept page. The
// same wizard is loaded twice. The first pass leaves ContinueRun true, so in the second pass the
// check on the accept page also shows that the flag was set back by then.
TEST_F(WizardTest, OnlyAcceptAsksForTheChangesAndTheCloseBoxCancels) {
  SetUpCompany(false);
  EngineFinds({Link("c1", "L1", LinkSuccess, veltrane::OutlookMod)});
  for (const bool accept : {true, false}) {
    desktop.display.WhenShownModally("frmWizard", [&](forms::Form&) {
      Click(kNextButton);
      Click(kNextButton);
      EXPECT_EQ(wizard.CurrentPage(), kPageAccept);
      EXPECT_FALSE(state.ContinueRun) << "reaching the accept page asks for nothing yet";
      if (accept)
        Click(kNextButton);
      else
        EXPECT_TRUE(wizard.RequestClose());
    });
    wizard.LoadWizard(controller, false);
    EXPECT_EQ(state.ContinueRun, accept);
    EXPECT_EQ(state.WizardCancelled, !accept);
  }
  EXPECT_EQ(review.calls.back(), "FillAcceptTree");
}

// The unmatched link brings up the categories page. The one failed record is already addressed, so
// it does not count as an open issue and Next goes from the categories to the complete page. The
// company starts with its initial synchronisation pending, which makes it visible whether and when
// the links are committed.
TEST_F(WizardTest, HelpOnTheReviewPagesCommitsNothing) {
  ombrise::fwDatabase& db = SetUpCompany(true);
  EngineFinds({Link("c1", "L1", NoFenwoldMatch, veltrane::NoAction)});
  test_support::AddFailedRecords(1, 1);
  desktop.display.WhenShownModally("frmWizard", [&](forms::Form&) {
    Click(kNextButton);
    Click(kNextButton);
    EXPECT_EQ(wizard.CurrentPage(), kPageCategories);
    Click(kHelpButton);
    Click(kNextButton);
    EXPECT_EQ(wizard.CurrentPage(), kPageComplete) << "no open issue and nothing pending";
    Click(kBackButton);
    Click(kCancelButton);
  });

  wizard.LoadWizard(controller, false);

  // 44 is the help number of the categories page, the page on which Help was clicked.
  EXPECT_EQ(help.helpIds, std::vector<int32_t>{44});
  EXPECT_FALSE(db.SyncInitialPending());
  EXPECT_EQ(veltrane::test_support::EntryIDsOf(Rows()), std::vector<std::string>{"c1"})
      << "committed once, on the complete page";
  EXPECT_EQ(review.calls.back(), "CheckDuplicates");
}

// Both failed records are still open, so the categories lead to the issue page. The review pages
// here only write down their calls and address nothing, so the issues stay open after Ignore All,
// and Back moves between issues without leaving the page.
TEST_F(WizardTest, OpenIssuesLeadToTheIssuePageAndBackWalksThem) {
  SetUpCompany(false);
  EngineFinds({Link("c1", "", NoFenwoldMatch, veltrane::FenwoldAdd)});
  test_support::AddFailedRecords(2);
  std::vector<int32_t> pages;
  desktop.display.WhenShownModally("frmWizard", [&](forms::Form&) {
    for (const int32_t button : {kNextButton, kNextButton, kNextButton, kIgnoreAllButton, kBackButton}) {
      EXPECT_TRUE(Click(button)) << button;
      pages.push_back(wizard.CurrentPage());
    }
    EXPECT_TRUE(wizard.UI().Command1[kIgnoreAllButton].Visible());
    Click(kCancelButton);
  });

  wizard.LoadWizard(controller, false);

  EXPECT_EQ(pages, (std::vector<int32_t>{kPageRun, kPageCategories, kPageIssues, kPageIssues, kPageIssues}));
  // Compares the end of the trace alone, since calls made while the wizard opens and runs stand
  // before it.
  const std::vector<std::string> tail(review.calls.end() - 5, review.calls.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"FillCategoryGrid", "CheckDuplicates", "ShowNextIssue forward",
                                            "IgnoreAllConflicts", "ShowNextIssue back"}));
  EXPECT_TRUE(state.WizardCancelled);
}

// HelpIdOf is asked directly, with no wizard loaded. The issue page's number follows the type of
// the issue shown and, for a conflict, the link's action: 31 with ConflictResolve, 1 with
// NoAction. The accept page's number follows the links: 45 with a conflict to resolve, 46 with an
// addition.
TEST_F(WizardTest, HelpIdsOfTheIssueAndAcceptPagesFollowTheRun) {
  SetUpCompany(false);
  struct Case {
    int32_t issueType;
    veltrane::fwSyncActionType action;
    int32_t page;
    int32_t helpId;
  };
  const Case cases[] = {{0, veltrane::NoAction, kPageIssues, 46},
                        {ktConflict, veltrane::ConflictResolve, kPageIssues, 31},
                        {ktDuplicate, veltrane::OutlookAdd, kPageIssues, 30},
                        {ktError, veltrane::OutlookAdd, kPageIssues, 0},
                        {ktConflict, veltrane::NoAction, kPageIssues, 1},
                        {0, veltrane::OutlookAdd, kPageAccept, 46},
                        {0, veltrane::ConflictResolve, kPageAccept, 45}};
  for (const Case& test : cases) {
    review.issueType = test.issueType;
    // Links are shared by the whole run. Without clearing them, the action of an earlier row would
    // still count in the next one.
    Links().Clear();
    AddLink(Link("c1", "L1", LinkSuccess, test.action));
    EXPECT_EQ(wizard.HelpIdOf(test.page), test.helpId) << test.issueType << " " << test.action;
  }
}

// With the initial synchronisation pending, the company's entry is removed from the settings when
// the connection fails; with it completed, the entry stays. The databases are cleared first so
// that the second pass does not meet an entry of the first. The script clicks Next once and
// nothing else, so the wizard closes by itself.
TEST_F(WizardTest, AConnectionFailureForgetsOnlyASetUpNeverCompleted) {
  for (const bool pending : {true, false}) {
    state.SyncSettings->Databases()->Clear();
    SetUpCompany(pending);
    controller.engine = [this](bool) {
      // Set before the notice, because the run is reported as not cancelled and this flag is what
      // tells the failure from a normal end.
      state.EngineConnectFailed = true;
      wizard.NotifyWorkComplete(false);
    };
    desktop.display.WhenShownModally("frmWizard", [&](forms::Form&) { Click(kNextButton); });
    wizard.LoadWizard(controller, false);
    EXPECT_EQ(state.SyncSettings->Databases()->DBExists(company.path), !pending) << pending;
    EXPECT_FALSE(wizard.Loaded());
    state.EngineConnectFailed = false;
  }
}

// The timer stamps once per 60000 ms: 120000 ms before the run give 2 stamps. The 180000 ms that
// pass with WorkInProgress set add none; three more would make 5. A further 60000 ms after the run
// bring the count to 3. Each stamp is made with release false, so the lock is kept.
TEST_F(WizardTest, TheKeepAliveTimerStampsTheLockOnlyBetweenRuns) {
  SetUpCompany(false);
  controller.engine = [this](bool) {
    state.WorkInProgress = true;
    desktop.display.Elapse(180000);
    state.WorkInProgress = false;
    wizard.NotifyWorkComplete(false);
  };
  std::vector<size_t> stamps;
  desktop.display.WhenShownModally("frmWizard", [&](forms::Form&) {
    desktop.display.Elapse(120000);
    stamps.push_back(controller.timeStamps.size());
    Click(kNextButton);
    stamps.push_back(controller.timeStamps.size());
    desktop.display.Elapse(60000);
    stamps.push_back(controller.timeStamps.size());
    Click(kCancelButton);
  });

  wizard.LoadWizard(controller, false);

  EXPECT_EQ(stamps, (std::vector<size_t>{2, 2, 3}));
  EXPECT_EQ(controller.timeStamps, std::vector<bool>(3, false));
}

// The first part reads the summary on the opening page, the second the controls of the list page.
// Jobs depend on customers, so clearing the customer box disables the jobs box too. With neither
// customers nor vendors ticked, Next shows a message and stays on the page.
TEST_F(WizardTest, ThePagesShowTheStoredSettings) {
  ombrise::fwDatabase& db = SetUpCompany(false);
  db.SetIncludeJobs(true);
  db.SetSyncRestrictPrivate(true);
  db.SetSyncConflictAction(ombrise::fwSkipEntity);
  std::vector<std::string> shown;
  desktop.display.WhenShownModally("frmWizard", [&](forms::Form& form) {
    // Taken before the first click, while the opening page is still showing.
    shown = ScriptedDisplay::Shows(form);
    Click(kBackButton);
    EXPECT_EQ(wizard.CurrentPage(), kPageLists);
    EXPECT_TRUE(wizard.UI().chkEntitySelect[1].Value()) << "jobs ticked";
    EXPECT_TRUE(wizard.UI().optConflictAction[3].Value()) << "Ignore selects no option";
    wizard.UI().chkEntitySelect[0].SetValue(forms::vbUnchecked);
    wizard.UI().chkEntitySelect[2].SetValue(forms::vbUnchecked);
    EXPECT_FALSE(wizard.UI().chkEntitySelect[1].Enabled());
    Click(kNextButton);
    EXPECT_EQ(wizard.CurrentPage(), kPageLists) << "a list type must be chosen";
    Click(kCancelButton);
  });

  wizard.LoadWizard(controller, false);

  // An ampersand in a caption marks the access key, so a literal one is doubled: the company name
  // with one ampersand appears here with two.
  for (const char* line :
       {"lblBeginHeader: Change Settings or Synchronize Now", "lblInfo(1): Customer (including Jobs) && Vendor",
        "lblInfo(2): Private Only", "lblInfo(3): Ignore", "lblCompanyName(6): Rock && Roll Supplies"})
    EXPECT_NE(std::ranges::find(shown, line), shown.end()) << line;
  ASSERT_FALSE(desktop.display.MessageBoxes().empty());
  EXPECT_EQ(desktop.display.MessageBoxes().back(),
            (forms::MessageBox{kSelectEntityText, forms::vbOKOnly, "Entity Select"}));
  EXPECT_TRUE(state.WizardCancelled);
}

// Going Back three times leads to the list page, to the first page and to the list page again. The
// second visit would bring up the warning once more if the tick in chkHide were not remembered, so
// a count of 1 proves that it is.
TEST_F(WizardTest, AMissingPermissionWarnsUntilHiddenAndClearsTheListType) {
  SetUpCompany(false);
  state.SyncSettings->SetPermissionsRestrict(ombrise::fwNoCustomers);
  int32_t warnings = 0;
  desktop.display.WhenShownModally("frmPermissions", [&](forms::Form& form) {
    ++warnings;
    forms::ScriptedDisplay::Click(form, "chkHide");
    forms::ScriptedDisplay::Click(form, "cmdOK");
  });
  desktop.display.WhenShownModally("frmWizard", [&](forms::Form&) {
    Click(kBackButton);
    EXPECT_FALSE(wizard.UI().chkEntitySelect[0].Value());
    EXPECT_FALSE(wizard.UI().chkEntitySelect[0].Enabled());
    Click(kBackButton);
    Click(kBackButton);
    Click(kCancelButton);
  });

  wizard.LoadWizard(controller, false);

  EXPECT_EQ(warnings, 1);
  EXPECT_TRUE(state.PermissionsHidden);
  EXPECT_TRUE(desktop.display.Problems().empty());
}

}  // namespace
}  // namespace pellamor::kantrell
