// Every window of the wizard and its dialogs in real Qt widgets on the
// offscreen platform: walks through the wizard's pages in each state a run
// leaves them in and each dialog shown as it is used, with a picture of each
// kept in the build tree.
#include "platform/forms/qt/QtDisplay.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include "fwMerrowin/EngineHandlers.h"
#include "fwMerrowin/wizard/FolderSearch.h"
#include "fwMerrowin/wizard/MappingPage.h"
#include "fwMerrowin/wizard/SmallDialogs.h"
#include "fwMerrowin/wizard/WizardReview.h"
#include "fwMerrowin/wizard/frmConfig.h"
#include "fwMerrowin/wizard/frmConfigWizard.h"
#include "fwMerrowin/wizard/frmErrors.h"
#include "fwMerrowin/wizard/frmWaiting.h"
#include "fwMerrowin/wizard/frmMatch.h"
#include "fwSyncOutlook/frmPermissions.h"
#include "tests/fwMerrowin/AddinTestSupport.h"
#include "tests/fwMerrowin/QtWindowsTestSupport.h"
#include "tests/fwMerrowin/wizard/WizardTestSupport.h"
#include "tests/fwSyncOutlook/EngineProductTestSupport.h"
#include "tests/support/BuiltPaths.h"

namespace pellamor::kantrell {
namespace {

using forms::QtDisplay;
using forms::ScriptedDisplay;
using test_support::Picture;
using test_support::WizardPicture;

// One click of a walk through the wizard: the control clicked, then the
// page that shows and the name of its picture.
struct WalkStep {
  const char* control;
  int32_t index;
  int32_t page;
  const char* picture;
};

// Runs input once the form shows: the wizard's folder search lets the events
// run before the wizard is shown, and input must wait for its window.
void WhenShown(const forms::Form& form, std::function<void()> input) {
  QtDisplay::WhenTheLoopRuns([&form, input = std::move(input)]() mutable {
    if (form.Visible())
      input();
    else
      WhenShown(form, std::move(input));
  });
}

class WindowPicturesTest : public test_support::WizardTest {
protected:
  // The pictures the add-in ships take the place of the stand-ins, so that
  // the pictures show them.
  void SetUp() override {
    WizardTest::SetUp();
    const std::filesystem::path shipped =
        std::filesystem::path(pellamor::test_support::BuiltPath("KANTRELL_ADDIN_FOLDER")) / "Images";
    for (const auto& picture : std::filesystem::directory_iterator(shipped))
      std::filesystem::copy_file(picture.path(), addInFolder / "Images" / picture.path().filename(),
                                 std::filesystem::copy_options::overwrite_existing);
  }

  // Clicks through the shown wizard, keeping a picture of each page reached.
  void Walk(frmWizard& shown, const std::vector<WalkStep>& steps) {
    for (const WalkStep& step : steps) {
      if (step.control != nullptr) {
        EXPECT_TRUE(ScriptedDisplay::Click(shown, step.control, step.index)) << step.picture;
      }
      EXPECT_EQ(shown.CurrentPage(), step.page) << step.picture;
      pictures.emplace_back(step.picture, WizardPicture(display, shown, step.picture));
    }
  }

  // A later run's engine: reports a changed customer, then, with the
  // picture of the run page while it works, the end of its work.
  void LaterRunFinds(frmWizard& shown, const char* working, const std::function<void()>& found = {}) {
    controller.engine = [this, &shown, working, found](bool) {
      AddLink(Link("m1", "L1", veltrane::LinkSuccess, veltrane::OutlookMod));
      if (found) found();
      pictures.emplace_back(working, WizardPicture(display, shown, working));
      shown.NotifyWorkComplete(false);
    };
  }

  void ExpectEveryPictureKept(size_t count) {
    ASSERT_EQ(pictures.size(), count);
    for (const auto& [name, size] : pictures) EXPECT_GT(size, 0u) << name;
  }

  QtDisplay display;
  forms::Desktop screen{display};
  std::vector<std::pair<std::string, uintmax_t>> pictures;
};

TEST_F(WindowPicturesTest, TheWizardsPagesAsAFirstRunWalksThem) {
  frmWizard shown(screen, review, folder, company);
  auto take = [&](const std::string& name) { pictures.emplace_back(name, WizardPicture(display, shown, name)); };
  controller.engine = [&](bool) {
    AddLink(Link("c1", "L1", veltrane::LinkSuccess, veltrane::NoAction));
    take("frmWizard-7-run-working");
    shown.NotifyWorkComplete(false);
  };
  WhenShown(shown, [&] {
    take("frmWizard-0-begin");
    const std::pair<int32_t, const char*> steps[] = {
        {kBackButton, "frmWizard-1-folder"},           {kNextButton, "frmWizard-2-lists"},
        {kNextButton, "frmWizard-3-exclusions"},       {kNextButton, "frmWizard-4-customer-mapping"},
        {kNextButton, "frmWizard-5-vendor-mapping"},   {kNextButton, "frmWizard-6-conflict"},
        {kNextButton, "frmWizard-0-after-save"},       {kNextButton, "frmWizard-7-run"},
        {kNextButton, "frmWizard-11-complete"}};
    for (const auto& [button, name] : steps) {
      EXPECT_TRUE(ScriptedDisplay::Click(shown, "Command1", button)) << name;
      take(name);
    }
    ScriptedDisplay::Click(shown, "Command1", kCancelButton);
  });

  shown.LoadWizard(controller, true);

  ExpectEveryPictureKept(11);
  EXPECT_FALSE(shown.Loaded());
  EXPECT_EQ(controller.runs.size(), 1u);
}

// A later run: its set-up pages under the banner, then its run page, whose
// tallies lie over the first run's.
TEST_F(WindowPicturesTest, TheWizardsPagesAsALaterRunWalksThem) {
  SetUpCompany(false);
  WizardReview pages;
  frmWizard shown(screen, pages, folder, company);
  LaterRunFinds(shown, "frmWizard-later-7-run-working");
  WhenShown(shown, [&] {
    Walk(shown, {{nullptr, 0, kPageBegin, "frmWizard-later-0-begin"},
                 {"Command1", kBackButton, kPageLists, "frmWizard-later-2-lists"},
                 {"Command1", kNextButton, kPageExclusions, "frmWizard-later-3-exclusions"},
                 {"Command1", kNextButton, kPageConflict, "frmWizard-later-6-conflict"},
                 {"Command1", kNextButton, kPageBegin, "frmWizard-later-0-after-save"},
                 {"Command1", kNextButton, kPageRun, "frmWizard-later-7-run"},
                 {"Command1", kNextButton, kPageAccept, "frmWizard-later-10-accept"}});
    ScriptedDisplay::Click(shown, "Command1", kCancelButton);
  });

  shown.LoadWizard(controller, false);

  ExpectEveryPictureKept(8);
  EXPECT_EQ(controller.runs, std::vector<bool>{false});
}

// A later run that left a record the product refused, a contact changed on
// both sides and a duplicate name: the run page, each issue, then, all left
// for later, the end.
TEST_F(WindowPicturesTest, TheIssuesOfALaterRunWithAnErrorAndAConflict) {
  SetUpCompany(false);
  WizardReview pages;
  frmWizard shown(screen, pages, folder, company);
  LaterRunFinds(shown, "frmWizard-errors-7-run-working", [] {
    const auto error = automation::New<clsErrorObj>();
    error->SetErrorDescription("The record's name is longer than 41 characters.");
    Issues().Add(error, ktError, "Anchor Bay Marine Supplies");
    const auto conflict = automation::New<clsConflictObj>();
    conflict->SetOutlookEntryID("m1");
    conflict->SetEntType(veltrane::fwCust);
    Issues().Add(conflict, ktConflict, "Contact m1");
    conflict->ConflictItems()->Add("Business Phone", "555-0101", "Phone", "555-0199");
    const auto duplicate = automation::New<clsConflictObj>();
    duplicate->SetIsDupe(true);
    Issues().Add(duplicate, ktDuplicate, "Harbour Lights");
  });
  WhenShown(shown, [&] {
    Walk(shown, {{"Command1", kNextButton, kPageRun, "frmWizard-errors-7-run"},
                 {"Command1", kNextButton, kPageIssues, "frmWizard-errors-9-error"},
                 {"Command2", -1, kPageIssues, "frmWizard-errors-9-conflict"},
                 {"Command2", -1, kPageIssues, "frmWizard-errors-9-duplicate"},
                 {"Command2", -1, kPageComplete, "frmWizard-errors-11-complete"}});
    ScriptedDisplay::Click(shown, "Command1", kCancelButton);
  });

  shown.LoadWizard(controller, false);

  ExpectEveryPictureKept(6);
}

TEST_F(WindowPicturesTest, TheSmallDialogsAsTheyAreShown) {
  auto answer = [&](forms::Form& form, const char* name, const char* button, int32_t index = -1) {
    QtDisplay::WhenTheLoopRuns([&, name, button, index] {
      pictures.emplace_back(name, Picture(display, form, name));
      ScriptedDisplay::Click(form, button, index);
    });
  };

  frmConnectError error(screen);
  answer(error, "frmConnectError", "cmdOK");
  error.LoadConnErrorMsg(1, "");
  bool permissionsHidden = false;
  veltrane::frmPermissions permissions(screen, permissionsHidden);
  answer(permissions, "frmPermissions", "cmdOK");
  permissions.LoadForm("You do not have sufficient permissions to perform Customer synchronization.");
  frmDirtyWarning dirty(screen);
  answer(dirty, "frmDirtyWarning", "cmdCancel");
  dirty.ShowWarning();
  frmFinish finish(screen, *state.SyncSettings);
  answer(finish, "frmFinish", "cmdOK");
  finish.LoadFinish(false);
  frmStartup startup(screen);
  answer(startup, "frmStartup", "cmdStartLater");
  startup.LoadStartup(controller);
  frmFolderWait wait(screen);
  frmWizard owner(screen, review, folder, company);
  owner.UI().lstFolders.AddItem("\\\\Personal Folders\\Contacts\tid");
  answer(wait, "frmFolderWait", "Command1", 0);
  EXPECT_TRUE(wait.ShowPrompt(owner.UI().lstFolders, owner));
  frmAbout about(screen, {.major = 1, .minor = 0, .revision = 0});
  about.Show();
  pictures.emplace_back("frmAbout", Picture(display, about, "frmAbout"));
  about.Unload();
  frmFWConn splash(screen, folder);
  splash.Show();
  pictures.emplace_back("frmFWConn", Picture(display, splash, "frmFWConn"));
  splash.Unload();

  ASSERT_EQ(pictures.size(), 8u);
  for (const auto& [name, size] : pictures) EXPECT_GT(size, 0u) << name;
}

class MatchPictureTest : public veltrane::test_support::EngineProductTest {};

TEST_F(MatchPictureTest, TheManualMatchWithItsPotentialMatches) {
  QtDisplay display;
  forms::Desktop screen{display};
  AddinState& state = ThreadAddinState();
  state.FwConn = connection;
  state.ReqProcessor = processor;
  state.SessionTicket = ticket;
  for (const char* name : {"Anchor Bay", "Beacon Marine"}) {
    const automation::Ref<clsLink> link = Links().Add(name);
    link->SetListID(AddCustomer(name));
    link->SetEntType(veltrane::fwCust);
    link->SetReturnType(veltrane::NoOutlookMatch);
  }
  const automation::Ref<clsLink> contact = Links().Add("Harbour Lights");
  contact->SetCompanyName("Harbour Lights");
  contact->SetReturnType(veltrane::NoFenwoldMatch);
  frmMatch match(screen);
  uintmax_t size = 0;
  QtDisplay::WhenTheLoopRuns([&] {
    size = Picture(display, match, "frmMatch");
    ScriptedDisplay::Click(match, "Command1", 1);
  });
  match.LoadMatchForm(*contact);
  state.Reset();
  EXPECT_GT(size, 0u);
}

// Each panel of the issues browser, walked with "Next Issue >".
TEST_F(WindowPicturesTest, TheIssuesBrowsersPanels) {
  SetUpCompany(false);
  const auto error = automation::New<clsErrorObj>();
  error->SetErrorDescription("The record's name is longer than 41 characters.");
  Issues().Add(error, ktError, "Anchor Bay Marine Supplies");
  const auto conflict = automation::New<clsConflictObj>();
  conflict->SetEntType(veltrane::fwCust);
  Issues().Add(conflict, ktConflict, "Beacon & Co");
  conflict->ConflictItems()->Add("Business Phone", "555-0101", "Phone", "555-0199");
  conflict->ConflictItems()->Add("Business Address", "1 Quay St\rHarbour Town", "Bill To", "1 Quay Street\rHarbour Town");
  const auto duplicate = automation::New<clsConflictObj>();
  duplicate->SetIsDupe(true);
  Issues().Add(duplicate, ktDuplicate, "Harbour Lights");
  const auto deleted = automation::New<clsErrorObj>();
  deleted->SetEntityType(veltrane::fwVend);
  Issues().Add(deleted, ktDeleted, "Old Pier Supply");
  frmErrors browser(screen);
  WhenShown(browser, [&] {
    for (const char* name : {"frmErrors-error", "frmErrors-conflict", "frmErrors-duplicate", "frmErrors-deleted"}) {
      pictures.emplace_back(name, Picture(display, browser, name));
      ScriptedDisplay::Click(browser, "cmdNext");
    }
    ScriptedDisplay::Click(browser, "cmdClose");
  });
  browser.LoadIssueForm();
  ASSERT_EQ(pictures.size(), 4u);
  for (const auto& [name, size] : pictures) EXPECT_GT(size, 0u) << name;
}

// The progress page in the middle of a run, then the result page.
TEST_F(WindowPicturesTest, TheProgressWindowsPages) {
  SetUpCompany(false);
  frmWaiting waiting(screen);
  uintmax_t progress = 0;
  waiting.LoadMe([&] {
    waiting.ChangeLabel(veltrane::fwCust);
    waiting.ShowProgress(3, 8);
    waiting.ShowProgress(4, 8);
    progress = Picture(display, waiting, "frmWaiting-progress");
    waiting.Hide();
  });
  test_support::AddFailedRecords(2);
  state.RunTallies[kOutlookAddCustomers] = 3;
  uintmax_t result = 0;
  WhenShown(waiting, [&] {
    result = Picture(display, waiting, "frmWaiting-result");
    ScriptedDisplay::Click(waiting, "cmdCancel");
  });
  waiting.BlowUp();
  EXPECT_GT(progress, 0u);
  EXPECT_GT(result, 0u);
}

// The progress window is on the screen before the changes are applied, not
// only once they are.
TEST_F(WindowPicturesTest, TheProgressWindowShowsWhileTheChangesAreApplied) {
  SetUpCompany(false);
  frmWaiting waiting(screen);
  bool exposed = false;
  waiting.LoadMe([&] {
    exposed = display.OnScreen(waiting);
    waiting.Hide();
  });
  EXPECT_TRUE(exposed);
}

// The preferences with no company file set up, then with two.
TEST_F(WindowPicturesTest, ThePreferences) {
  std::vector<uintmax_t> sizes;
  for (const char* name : {"frmConfig-none", "frmConfig-companies"}) {
    frmConfig preferences(screen);
    WhenShown(preferences, [&, name] {
      sizes.push_back(Picture(display, preferences, name));
      ScriptedDisplay::Click(preferences, "cmdCancel");
    });
    preferences.LoadPreferences();
    if (state.SyncSettings->Databases()->Count() > 0) continue;
    state.SyncSettings->Databases()->Add("/files/harbour.fww", "Harbour & Sons", std::string());
    state.SyncSettings->Databases()->Add("/files/beacon.fww", "Beacon Marine", std::string());
    state.SyncSettings->SaveManifest(false);
  }
  ASSERT_EQ(sizes.size(), 2u);
  for (const uintmax_t size : sizes) EXPECT_GT(size, 0u);
}

// The review pages of a run that left unmatched contacts, a conflict and a
// duplicate, and changes to accept.
TEST_F(WindowPicturesTest, TheReviewPages) {
  SetUpCompany(true);
  WizardReview pages;
  frmWizard shown(screen, pages, folder, company);
  controller.engine = [&](bool) {
    for (const char* id : {"c1", "c2", "c3"}) {
      const automation::Ref<clsLink> link = AddLink(Link(id, "", veltrane::NoFenwoldMatch, veltrane::fwSyncActionType{}));
      link->SetCompanyName(std::string("Quayside ") + id);
      link->SetEmail(std::string(id) + "@quayside.example");
    }
    const automation::Ref<clsLink> conflicted = AddLink(Link("m1", "L1", veltrane::LinkSuccess, veltrane::NoAction));
    const auto conflict = automation::New<clsConflictObj>();
    conflict->SetOutlookEntryID("m1");
    conflict->SetEntType(veltrane::fwCust);
    Issues().Add(conflict, ktConflict, "Contact m1");
    conflict->ConflictItems()->Add("Business Phone", "555-0101", "Phone", "555-0199");
    AddLink(Link("a1", "L2", veltrane::NoOutlookMatch, veltrane::OutlookAdd))->SetName("Anchor Bay");
    pictures.emplace_back("frmWizard-review-7-run-working",
                          WizardPicture(display, shown, "frmWizard-review-7-run-working"));
    shown.NotifyWorkComplete(false);
  };
  WhenShown(shown, [&] {
    ScriptedDisplay::Click(shown, "Command1", kNextButton);
    for (const char* name :
         {"frmWizard-review-7-run", "frmWizard-8-categories", "frmWizard-9-issues", "frmWizard-10-accept"}) {
      pictures.emplace_back(name, WizardPicture(display, shown, name));
      if (shown.CurrentPage() == kPageIssues)
        ScriptedDisplay::Click(shown, "cmdOLWins");
      else
        ScriptedDisplay::Click(shown, "Command1", kNextButton);
    }
    ScriptedDisplay::Click(shown, "Command1", kCancelButton);
  });
  shown.LoadWizard(controller, false);
  ExpectEveryPictureKept(5);
}

// The engine's reports of one pass, as its events bring them, and the counts
// of the run page that they leave something to review on.
struct RunPageCase {
  const char* name;
  bool firstRun;
  std::vector<veltrane::fwIDReturnType> links;      // a first run's
  std::vector<veltrane::fwSyncActionType> actions;  // a later run's
  std::set<TallyLabel> toReview;
};

class RunPagePicturesTest : public WindowPicturesTest, public ::testing::WithParamInterface<RunPageCase> {
protected:
  // The wizard's tallies, as the add-in's windows show the engine's reports on it.
  struct TalliesOnTheWizard : test_support::ScriptedWindows {
    TalliesOnTheWizard(forms::Desktop& desktop, frmWizard& shown) : ScriptedWindows(desktop), wizard(shown) {}
    void ShowTally(TallyLabel label, TallyPage page, const std::string& caption) override {
      wizard.UI().Tally(label, page).SetCaption(caption);
    }
    frmWizard& wizard;
  };

  // The engine's reports of the case, through the controller's handlers: a
  // first run's links, then a later run's proposed actions, a customer each.
  void Report(const RunPageCase& run) {
    EngineHandlers handlers(controller);
    int32_t total = static_cast<int32_t>(run.links.size());
    const size_t links = run.links.size();
    for (size_t at = 0; at < links + run.actions.size(); ++at) {
      std::string entry = "m" + std::to_string(at), list = "L" + std::to_string(at), name = "Contact " + entry;
      std::string none;
      veltrane::fwEntType type = veltrane::fwCust;
      if (at < links) {
        veltrane::fwIDReturnType returned = run.links[at];
        handlers.ReturnLink(entry, list, name, type, returned, none, name, none, none, total);
      } else {
        veltrane::fwSyncActionType action = run.actions[at - links];
        handlers.ReturnAction(entry, list, name, action, none, name, none, none, total, type);
      }
    }
  }
};

// A picture stands on the line of each count that the run page shows, left
// of it, done or to review as the count leaves something to review; none
// stands beside a heading or in a gap.
TEST_P(RunPagePicturesTest, EachCountShownHasAPictureOfItsStateBesideIt) {
  const RunPageCase& run = GetParam();
  SetUpCompany(run.firstRun);
  WizardReview pages;
  frmWizard shown(screen, pages, folder, company);
  TalliesOnTheWizard windows(screen, shown);
  state.Windows = &windows;
  state.Desktop = &screen;
  controller.engine = [&](bool) {
    Report(run);
    shown.NotifyWorkComplete(false);
  };
  WhenShown(shown, [&] {
    ScriptedDisplay::Click(shown, "Command1", kNextButton);
    EXPECT_EQ(shown.CurrentPage(), kPageRun);
    pictures.emplace_back(run.name, WizardPicture(display, shown, run.name));
    RunPage& page = shown.UI();
    std::vector<const forms::PictureBox*> beside;
    for (const TallyPage tallies : {kFirstRunTally, kLaterRunTally})
      for (const TallyLabel count : RunPage::kStatusRows) {
        const forms::Label& label = page.Tally(count, tallies);
        const std::optional<QtDisplay::Place> at = display.ShownAt(label);
        if (!at) continue;
        std::vector<const forms::PictureBox*> left;
        for (int32_t picture = 0; picture < page.PictureStatus.Count(); ++picture) {
          const forms::PictureBox& box = page.PictureStatus[picture];
          const std::optional<QtDisplay::Place> from = display.ShownAt(box);
          if (from && from->top == at->top && from->left < at->left) left.push_back(&box);
        }
        // A failure leaves the wizard to be closed below, not open for ever.
        EXPECT_EQ(left.size(), 1u) << run.name << ": \"" << label.Caption() << "\"";
        for (const forms::PictureBox* box : left) {
          EXPECT_EQ(box->Picture().filename(), run.toReview.contains(count) ? "Sync_Review.png" : "Sync_Green.jpg")
              << run.name << ": \"" << label.Caption() << "\"";
          beside.push_back(box);
        }
      }
    for (int32_t picture = 0; picture < page.PictureStatus.Count(); ++picture) {
      if (display.ShownAt(page.PictureStatus[picture])) {
        EXPECT_TRUE(std::ranges::find(beside, &page.PictureStatus[picture]) != beside.end())
            << run.name << ": picture " << picture << " stands beside no count";
      }
    }
    ScriptedDisplay::Click(shown, "Command1", kCancelButton);
  });
  shown.LoadWizard(controller, false);
  ExpectEveryPictureKept(1);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, RunPagePicturesTest,
    ::testing::Values(
        RunPageCase{"frmWizard-status-first-run", true, {veltrane::LinkSuccess, veltrane::LinkSuccess}, {}, {}},
        RunPageCase{"frmWizard-status-first-run-unmatched",
                    true,
                    {veltrane::LinkSuccess, veltrane::NoFenwoldMatch},
                    {},
                    {kTallyUnmatched}},
        RunPageCase{"frmWizard-status-later-run", false, {}, {veltrane::OutlookMod}, {}},
        RunPageCase{"frmWizard-status-later-run-issue",
                    false,
                    {},
                    {veltrane::OutlookMod, veltrane::ConflictResolve},
                    {kTallyTotal}},
        RunPageCase{"frmWizard-status-later-run-issue-and-new",
                    false,
                    {},
                    {veltrane::ConflictResolve, veltrane::FenwoldAdd},
                    {kTallyTotal, kTallyUnmatched}}),
    [](const ::testing::TestParamInfo<RunPageCase>& info) {
      std::string name = info.param.name;
      std::ranges::replace(name, '-', '_');
      return name;
    });

// The settings wizard's pages as adding vendors walks them, over the mapping
// that the set-up stored, the import reporting a few records.
TEST_F(WindowPicturesTest, TheSettingsWizardsPages) {
  ombrise::fwDatabase& settings = SetUpCompany(false);
  settings.SetIncludeVendors(false);
  StoreDefaultMappings(settings);
  struct FewRecords : ImportRunner {
    std::function<void(frmConfigWizard&)> midway;
    void RunImport(frmConfigWizard& wizard) override {
      wizard.ChangeStatusLabel("Importing contacts...");
      for (int32_t record = 1; record <= 3; ++record) wizard.ShowRecord(record, 4, veltrane::fwVend);
      midway(wizard);
      ThreadAddinState().RunTallies[kOutlookAddVendors] = 3;
      wizard.NotifyWorkComplete(false);
    }
  } importer;
  // The step bar's band and arrows are drawn on every page.
  auto take = [&](frmConfigWizard& wizard, const char* name) {
    EXPECT_EQ(display.EmptyPictures(wizard.UI().fraStepBar), std::vector<std::string>{}) << name;
    pictures.emplace_back(name, Picture(display, wizard, name));
  };
  importer.midway = [&](frmConfigWizard& wizard) { take(wizard, "frmConfigWizard-5-import"); };
  frmConfigWizard shown(screen, folder, company, importer);
  WhenShown(shown, [&] {
    const char* names[] = {"frmConfigWizard-0-confirm", "frmConfigWizard-1-choose", "frmConfigWizard-2-customer-mapping",
                           "frmConfigWizard-3-vendor-mapping", "frmConfigWizard-4-changes", "frmConfigWizard-6-finish"};
    for (const char* name : names) {
      if (shown.CurrentPage() == kConfigChoose) shown.UI().chkEntitySelect[kSelectVendors].UserClick();
      take(shown, name);
      ScriptedDisplay::Click(shown, "Command1", shown.CurrentPage() == kConfigFinish ? 0 : 1);
    }
  });
  shown.LoadWizard(controller);
  ASSERT_EQ(pictures.size(), 7u);
  for (const auto& [name, size] : pictures) EXPECT_GT(size, 0u) << name;
  EXPECT_FALSE(shown.Loaded());
}

}  // namespace
}  // namespace pellamor::kantrell
