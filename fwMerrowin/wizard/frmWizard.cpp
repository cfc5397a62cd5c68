/*
 * Runs a modal wizard from a table of pages: each row gives a page's buttons, its entry work and,
 * where the ordinary routing does not apply, its own action for Next. LoadWizard resets what the
 * last opening left, fills the pages and holds the modal loop, while Command1Click passes clicks
 * to the routing methods, which move on through GoToPage and ShowForm. Entering the run page
 * starts the controller's engine, and NotifyWorkComplete then closes the window or shows the
 * results. The outcome goes back through ContinueRun and WizardCancelled in the thread's add-in
 * state.
 */
#include "fwMerrowin/wizard/frmWizard.h"

#include <utility>

#include "fwMerrowin/AddinState.h"
#include "fwMerrowin/AddinHelp.h"
#include "fwMerrowin/FirstRunLinks.h"
#include "fwMerrowin/clsIssues.h"
#include "fwMerrowin/clsLinks.h"
#include "fwMerrowin/clsMerrowin.h"
#include "fwMerrowin/wizard/FormLayout.h"
#include "fwMerrowin/wizard/SmallDialogs.h"
#include "fwMerrowin/wizard/StepBar.h"
#include "fwMerrowin/wizard/WizardTexts.h"
#include "fwSyncDataShare/DateText.h"
#include "fwSyncDataShare/fwDatabase.h"
#include "fwSyncDataShare/fwSyncDataShare.h"
#include "fwSyncOutlook/dbManager.h"
#include "pellamor/session/FWConnection.h"
#include "platform/automation/ComError.h"
#include "platform/forms/Desktop.h"
#include "platform/mail/Application.h"
#include "platform/system/Clock.h"

namespace pellamor::kantrell {
namespace {

using veltrane::fwSyncActionType;

// One minute: at this pace Timer1 has the controller update its time stamp while the wizard is
// open and no engine runs.
constexpr int32_t kKeepAliveMs = 60000;
constexpr const char* kSyncOrange = "\\images\\Sync_Orange.jpg";
constexpr const char* kSyncGreen = "\\images\\Sync_Green.jpg";
// Beside a count that leaves something to review: contacts without a match, issues.
constexpr const char* kSyncReview = "\\images\\Sync_Review.png";

}  // namespace

// The pages as the frame shows them. Where a page's help depends on the run,
// HelpIdOf decides it.
struct frmWizard::Pages {
  // The set-up pages after the folder page: on with Next, back with Back.
  static constexpr ButtonStates kOnThrough{
      .visible = {kBackButton}, .nextCaption = "&Next >", .backCaption = "< &Back", .focusNext = true};

  // Rows stand in page order, since PageRow uses the page number as the index. A row with its own
  // next takes the whole click, so neither ValidatePage nor NextPage runs for it; the other rows
  // leave the click to the routing in NextClick. The issue and accept rows carry no helpId because
  // HelpIdOf works theirs out from the run.
  static constexpr WizardPageTable<frmWizard, kWizardPages> kRows{{
      {.page = kPageBegin,
       .buttons = {.visible = {kNextButton, kBackButton, kHelpButton},
                   .hidden = {kIgnoreAllButton},
                   .nextCaption = "&Sync Now",
                   .backCaption = "Se&tup",
                   .focusNext = true},
       .helpId = 16,
       // Synchronising waits for the first run's set-up to be saved.
       .nextEnabled = [](const frmWizard& wizard) { return !wizard.firstRun_; },
       .enter =
           [](frmWizard& wizard) {
             wizard.CoverStepBar(true);
             wizard.ShowCurrentSettings();
           },
       .next = [](frmWizard& wizard) { wizard.GoToPage(kPageRun); }},
      {.page = kPageFolder,
       .step = 0,
       .buttons = {.visible = {kBackButton},
                   .nextCaption = "&Next >",
                   .backCaption = "< &Back",
                   .enabled = {kNextButton},
                   .focusNext = true},
       .helpId = 41,
       .enter = [](frmWizard& wizard) { wizard.EnterFolderPage(); }},
      {.page = kPageLists,
       .step = 1,
       .buttons = kOnThrough,
       .helpId = 20,
       .enter =
           [](frmWizard& wizard) {
             // Only a first run shows the step bar here; a later run keeps it covered, as
             // EnterFolderPage does for the folder page.
             wizard.CoverStepBar(!wizard.firstRun_);
             wizard.ApplyPermissions();
           }},
      {.page = kPageExclusions, .step = 2, .buttons = kOnThrough, .helpId = 42},
      {.page = kPageCustomerMapping,
       .step = 3,
       .buttons = kOnThrough,
       .helpId = 21,
       .enter = [](frmWizard& wizard) { wizard.UI().customerMapping.Enter(wizard.UI().Vendors()); }},
      {.page = kPageVendorMapping,
       .step = 3,
       .buttons = kOnThrough,
       .helpId = 22,
       .enter = [](frmWizard& wizard) { wizard.UI().vendorMapping.Enter(wizard.UI().Customers()); }},
      {.page = kPageConflict,
       .step = 4,
       .buttons = {.visible = {kNextButton, kBackButton, kHelpButton}, .nextCaption = "&Save", .focusNext = true},
       .helpId = 47,
       .next =
           [](frmWizard& wizard) {
             // ShowForm has to come last: the begin page enables "&Sync Now" and chooses its texts
             // by firstRun_, and for a later run it reads the active company file, which
             // SaveWizardSettings sets.
             wizard.firstRun_ = false;
             wizard.currentPage_ = kPageBegin;
             wizard.SaveWizardSettings();
             wizard.ShowForm(kPageBegin);
           }},
      {.page = kPageRun,
       .buttons = {.hidden = {kNextButton, kBackButton, kHelpButton}, .nextCaption = "&Next >", .backCaption = "< &Back"},
       .enter = [](frmWizard& wizard) { wizard.RunEngine(); }},
      {.page = kPageCategories,
       .buttons = {.visible = {kNextButton, kHelpButton},
                   .hidden = {kBackButton, kIgnoreAllButton},
                   .nextCaption = "&Next >",
                   .enabled = {kNextButton}},
       .helpId = 44,
       .enter = [](frmWizard& wizard) { wizard.review_.FillCategoryGrid(); }},
      {.page = kPageIssues, .buttons = {.visible = {kBackButton, kHelpButton, kIgnoreAllButton}}},
      {.page = kPageAccept,
       .buttons = {.visible = {kHelpButton},
                   .hidden = {kBackButton, kIgnoreAllButton},
                   .nextCaption = "&Accept",
                   .enabled = {kNextButton}},
       .enter = [](frmWizard& wizard) { wizard.review_.FillAcceptTree(); },
       .next =
           [](frmWizard& wizard) {
             // Set before Close, so that the flag stands when the modal loop ends. LoadWizard and
             // CancelClick clear it, so an earlier Accept does not carry over into another
             // opening.
             ThreadAddinState().ContinueRun = true;
             wizard.Close();
           }},
      {.page = kPageComplete,
       .buttons = {.visible = {kHelpButton}, .hidden = {kNextButton, kBackButton, kIgnoreAllButton}, .cancelCaption = "C&lose"},
       .helpId = 48,
       .enter = [](frmWizard& wizard) { wizard.CommitDecisionsOnce(); }},
  }};
  // A row out of place stops the build here; otherwise PageRow would hand out another page's
  // buttons and entry work.
  static_assert(InPageOrder(kRows));
};

// A page number outside the table makes at() throw, a negative one included, as the cast turns it
// into a huge index.
const WizardPageRow<frmWizard>& frmWizard::PageRow(int32_t page) { return Pages::kRows.at(static_cast<size_t>(page)); }

void SyncWizardFrame::LayOut() {
  WizardFrame::LayOut({"Choose Folders", "Select Lists", "Set Exclusions", "Mapping", "Choose Conflict Options"});
  kantrell::LayOut({
      {fraStatusCover, {0, 0, kWizardWidth, kWizardPanelTop}},
      {picBanner, {0, 0, kWizardWidth, kWizardPanelTop}},
      {Command1[kCancelButton], "&Cancel", {452, 476, 80, 28}},
      {Command1[kNextButton], "&Next >", {364, 476, 80, 28}},
      {Command1[kBackButton], "< &Back", {276, 476, 80, 28}},
      {Command1[kHelpButton], "&Help", {12, 476, 80, 28}},
      {Command1[kIgnoreAllButton], "Ignore &All Conflicts", {100, 476, 160, 28}},
  });
  // Hidden until a page's row lists it as visible, which only the issue page does.
  Command1[kIgnoreAllButton].SetVisible(false);
  Command1[kNextButton].SetDefault(true);
}

void WizardControls::LayOut() {
  WizardPanels::LayOut();
  review.LayOut();
}

// The review pages and the folder are held by reference and must outlive the wizard. Attach passes
// on the wizard itself; the review controls follow at each load through WireControls.
frmWizard::frmWizard(forms::Desktop& desktop, ReviewPages& review, const forms::AddInFolder& folder, WizardCompany company)
    : WizardWindow(desktop, "frmWizard"), review_(review), folder_(folder), company_(std::move(company)) {
  review_.Attach(*this);
}

frmWizard::~frmWizard() = default;

// The base class goes first, as the folder search and the review pages are bound to the controls
// of this load. Both are bound anew each time, because the controls of an earlier load are gone.
void frmWizard::CreateControls() {
  WizardWindow::CreateControls();
  folderSearch_.emplace(Owner(), UI().lstFolders, UI().Timer2);
  review_.WireControls(UI().review);
}

// The page number moves before the entry work starts, so code called from that work already sees
// the new page in CurrentPage().
void frmWizard::GoToPage(int32_t page) {
  currentPage_ = page;
  ShowForm(page);
}

// Undoes CreateControls in reverse: the folder search was given lstFolders and Timer2, so it goes
// before they do.
void frmWizard::DestroyControls() {
  folderSearch_.reset();
  WizardWindow::DestroyControls();
}

void frmWizard::OnLoad() {
  SetCaption("Fenwold Tandera");
  SetStyle({.fixedBorder = true, .minMaxButtons = false, .controlBox = true, .showInTaskbar = false, .centred = true});
  auto& ui = UI();
  ui.LayOut();
  ui.Command1.Handle(&forms::CommandButton::Click, [this](int32_t index) { Command1Click(index); });
  // The tick uses controller_ unchecked, so it may come only while a controller is set; OnUnload
  // therefore stops the timer before it clears the pointer.
  ui.Timer1.Tick = [this] { controller_->UpdateTimeStamp(false); };
  ui.chkEntitySelect[0].Click = [this] { EntitySelectClick(); };
  ui.lstFolders.SelChange = [this] { UI().ShowSelectedFolder(); };
  for (const MappingType type : {kCustomerMapping, kVendorMapping}) {
    ui.Mapping(type).lblRestore.Click = [this, type] {
      // Raised around the reset, as in LoadWizard, so that the changes can be told from the user's
      // own edits.
      loading_ = true;
      UI().Mapping(type).SetDefaults();
      loading_ = false;
    };
  }
}

void frmWizard::OnUnload(bool& /*cancel*/) {
  UI().Timer1.SetInterval(0);
  controller_ = nullptr;
}

void frmWizard::LoadWizard(clsMerrowin& controller, bool firstRun) {
  ToggleTimer(true);
  ThreadAddinState().ActiveWindow = ktWizard;
  ThreadAddinState().WizardCancelled = false;
  ThreadAddinState().ContinueRun = false;
  review_.BeginOpening();
  Links().Clear();
  firstRun_ = firstRun;
  controller_ = &controller;
  currentPage_ = kPageBegin;
  decisionsCommitted_ = false;
  loading_ = true;
  bool nothingToShow = false;
  // Only a first run searches for folders. If none is found, the user gets a message and the modal
  // loop is skipped, but the code still runs on to Unload.
  if (firstRun_) {
    FillFolderList();
    if (UI().lstFolders.ListCount() == 0) {
      Owner().MsgBox(kNoContactFoldersText, forms::vbCritical, "Tandera");
      nothingToShow = true;
    }
  }
  // Has to follow the folder search, since restoring the saved folder walks the rows of
  // lstFolders.
  LoadPageSettings();
  for (const MappingType type : {kCustomerMapping, kVendorMapping}) {
    UI().Mapping(type).FillChoices();
    UI().Mapping(type).SetDefaults();
  }
  ShowForm(kPageBegin);
  loading_ = false;
  if (!nothingToShow) {
    ZOrder();
    Show(forms::ShowMode::Modal);
  }
  Unload();
}

void frmWizard::FillFolderList() {
  frmFolderWait prompt(Owner());
  // The callback holds the prompt by reference, and the prompt lives only until this method
  // returns, so the callback must not be used after the search.
  folderSearch_->FillFolderList(*ThreadAddinState().OLApp->GetNamespace("MAPI"), *SyncSettings().Databases(),
                                ThreadAddinState().Outlook2000Mode,
                                [&] { return prompt.ShowPrompt(UI().lstFolders, *this); });
}

// An interval of 0 stops the timer.
void frmWizard::ToggleTimer(bool turnItOn) { UI().Timer1.SetInterval(turnItOn ? kKeepAliveMs : 0); }

// Repaints at once, so that the text appears even while a long-running handler holds up ordinary
// painting.
void frmWizard::ChangeStatusLabel(const std::string& text) {
  UI().lblStatus.SetCaption(text);
  Refresh();
}

void frmWizard::ShowPicture(forms::PictureBox& box, const char* windowsPath) {
  ShowAddinPicture(box, folder_, windowsPath);
}

// Leaves currentPage_ alone: a caller sets it first or uses GoToPage, otherwise Next, Back and
// Help would still act for the old page.
void frmWizard::ShowForm(int32_t page) {
  Owner().Log("DoFrameWork - Init", 1);
  Owner().Log("DoFrameWork - Enumerating through frames", 1);
  Raise("Wizard - ShowForm", [&] { UI().Show(*this, PageRow(page), folder_); });
}

// The cover hides the bar: drawn over it, the bar's captions would show through.
void frmWizard::CoverStepBar(bool cover) {
  if (cover) ShowPicture(UI().picBanner, kStepBarBanner);
  UI().fraStatusCover.SetVisible(cover);
  UI().fraStepBar.SetVisible(!cover);
}

void frmWizard::EnterFolderPage() {
  Owner().SetMousePointer(forms::Pointer::Hourglass);
  review_.DetermineSize();
  Owner().SetMousePointer(forms::Pointer::Default);
  CoverStepBar(!firstRun_);
}

void frmWizard::Command1Click(int32_t index) {
  switch (index) {
    case kCancelButton: CancelClick(); break;
    case kNextButton: NextClick(); break;
    case kBackButton: BackClick(); break;
    case kHelpButton:
      if (const int32_t id = HelpIdOf(currentPage_); id != 0) ShowHelpTopic(id);
      break;
    case kIgnoreAllButton: review_.IgnoreAllConflicts(); break;
    default: break;
  }
  // The click may have run the whole engine or ended the wizard, so the window is touched only if
  // it is still loaded.
  if (Loaded()) {
    Refresh();
    Owner().DoEvents();
  }
}

void frmWizard::NextClick() {
  if (const auto action = PageRow(currentPage_).next) return action(*this);
  if (!ValidatePage(currentPage_)) return;
  // A target of kPageIssues or kPageAccept is provisional: any unaddressed issue leads to the
  // issue page, even when the route said accept.
  const int32_t next = NextPage(currentPage_, Choices(), Links().TypeExists(veltrane::NoFenwoldMatch).ToBool());
  if (next == kPageIssues) review_.CheckDuplicates();
  if (next != kPageIssues && next != kPageAccept) {
    GoToPage(next);
  } else if (Issues().GetUnaddressedCount() > 0) {
    GoToPage(kPageIssues);
    review_.ShowNextIssue(true);
  } else {
    // With no issue open, two OutlookAdd links lead to the accept page, while ConflictResolve
    // links alone lead to the complete page, because conflicts are not counted here.
    GoToPage(HasPendingChanges(false) ? kPageAccept : kPageComplete);
  }
}

void frmWizard::BackClick() {
  const int32_t previous = PreviousPage(currentPage_, Choices());
  // Count() takes in addressed issues too, unlike the test in NextClick, so Back can return to a
  // decision already made. Without any issue, a step back to the issue page lands on the category
  // page instead.
  if ((previous == kPageCategories || previous == kPageIssues) && Issues().Count() > 0) {
    GoToPage(kPageIssues);
    review_.ShowNextIssue(false);
    return;
  }
  GoToPage(previous == kPageIssues ? kPageCategories : previous);
}

void frmWizard::CancelClick() {
  // During a run, Cancel only leaves a request and the window stays open; NotifyWorkComplete
  // closes it once the run reports its end with badError.
  if (ThreadAddinState().WorkInProgress) {
    ThreadAddinState().CancelRequested = true;
    ChangeStatusLabel("Cancelling...");
    return;
  }
  ThreadAddinState().ContinueRun = false;
  // The complete page renames this button "C&lose", so leaving from there does not count as
  // cancelling. The test depends on the exact caption, which must stay in step with the page
  // table.
  if (UI().Command1[kCancelButton].Caption() == "&Cancel") ThreadAddinState().WizardCancelled = true;
  Close();
}

void frmWizard::Close() { Hide(); }

// On the issue page the answer follows the issue shown: none gives 46, and no pending change,
// conflicts included, gives 1. Otherwise a conflict gives 31, a duplicate 30 and another kind 0,
// which Command1Click takes as no help.
int32_t frmWizard::HelpIdOf(int32_t page) const {
  switch (page) {
    case kPageIssues: {
      const int32_t issue = review_.CurrentIssueType();
      if (issue == 0) return 46;
      if (!HasPendingChanges(true)) return 1;
      return issue == ktConflict ? 31 : issue == ktDuplicate ? 30 : 0;
    }
    case kPageAccept: return HasPendingChanges(false) ? 46 : 45;
    default: return PageRow(page).helpId;
  }
}

void frmWizard::RunEngine() {
  auto& ui = UI();
  const bool pending = SyncSettings().ActiveDB()->SyncInitialPending();
  // This visibility also serves as the run's memory: ShowRunFinished reads it back to tell a later
  // run from a first one.
  ui.fraAfterImport.SetVisible(!pending);
  ui.PlaceStatusPictures(pending ? kFirstRunTally : kLaterRunTally);
  for (int32_t picture = 0; picture < ui.PictureStatus.Count(); ++picture)
    ShowPicture(ui.PictureStatus[picture], kSyncOrange);
  ui.fraNextSteps.SetVisible(false);
  ui.lblSyncing.SetCaption("Sync in progress");
  ui.lblMatched.SetCaption("Finding Matched Contacts");
  ui.lblUnmatched.SetCaption("Finding New Unmatched Contacts");
  Refresh();
  ToggleTimer(false);
  {
    // While the engine runs, the close box is held and only Cancel takes input.
    const forms::Desktop::WorkScope work(Owner());
    controller_->InvokeBackThreadWork(pending);
  }
  // The run may have ended by hiding the wizard, so the timer starts again only for a window still
  // in use.
  if (Loaded() && Visible()) ToggleTimer(true);
}

void frmWizard::NotifyWorkComplete(bool badError) {
  // badError is tested first, so a cancelled run never reaches ForgetCompanyFile, even if the
  // connection flag is set as well.
  if (badError) {
    Close();
  } else if (ThreadAddinState().EngineConnectFailed) {
    ForgetCompanyFile();
    Close();
  } else {
    ShowRunFinished();
  }
}

void frmWizard::ForgetCompanyFile() {
  // A company file synchronised before keeps its settings through a failed
  // connection; only a set-up whose first run never completed is dropped.
  const automation::Ref<ombrise::fwDatabase> active = SyncSettings().ActiveDB();
  if (!active->SyncInitialPending()) return;
  SyncSettings().Databases()->Remove(automation::Variant(active->FilePath()));
  SyncSettings().SaveManifest(false);
}

void frmWizard::ShowRunFinished() {
  auto& ui = UI();
  // The run page's row hid Next for the length of the run; a good end brings it back as the way
  // on.
  ui.Command1[kNextButton].SetVisible(true);
  ui.fraNextSteps.SetVisible(true);
  ui.lblSyncing.SetCaption("Download completed successfully");
  const bool laterRun = ui.fraAfterImport.Visible();
  for (int32_t picture = 0; picture < ui.PictureStatus.Count(); ++picture)
    ShowPicture(ui.PictureStatus[picture],
                LeavesAReview(RunPage::kStatusRows[picture], laterRun) ? kSyncReview : kSyncGreen);
  ui.lblMatched.SetCaption("Matched Contacts");
  ui.lblUnmatched.SetCaption("Found Unmatched Contacts");
  ChangeStatusLabel("Contact Overview Complete");
}

// With three unmatched contacts the unmatched row gets the review picture in any run. With five
// issues found, the total row gets it only in a later run; after a first run it turns green.
bool frmWizard::LeavesAReview(TallyLabel row, bool laterRun) const {
  const auto& counters = controller_->LinkCounters;
  if (row == kTallyUnmatched) return counters[clsMerrowin::kUnmatched] > 0;
  return laterRun && row == kTallyTotal && counters[clsMerrowin::kIssuesFound] > 0;
}

// Reads the controls and not the stored settings, so a box just unticked changes the route before
// anything is saved.
WizardChoices frmWizard::Choices() {
  return {.firstRun = firstRun_, .customers = UI().Customers(), .vendors = UI().Vendors()};
}

void frmWizard::EnableNavigation(bool next, bool back) {
  UI().Command1[kNextButton].SetEnabled(next);
  UI().Command1[kBackButton].SetEnabled(back);
}

bool frmWizard::HasPendingChanges(bool conflictsCount) const {
  for (const fwSyncActionType action : {veltrane::OutlookAdd, veltrane::OutlookMod, veltrane::FenwoldAdd,
                                        veltrane::FenwoldMod})
    if (Links().GetCount(action) > 0) return true;
  return conflictsCount && Links().GetCount(veltrane::ConflictResolve) > 0;
}

void frmWizard::CommitDecisionsOnce() {
  if (decisionsCommitted_) return;
  // Set before the work, so that entering the page again commits nothing twice, even if the first
  // attempt failed halfway. LoadWizard clears it for the next opening.
  decisionsCommitted_ = true;
  // A later run without any AskMeLater link commits nothing here and leaves the manifest and the
  // last synchronisation date as they were.
  if (SyncSettings().ActiveDB()->SyncInitialPending() || Links().GetCount(veltrane::AskMeLater) > 0) {
    CommitLinks();
    SyncSettings().SaveManifest(false);
  }
}

// Changes the links and the settings in memory only as far as the date goes; CommitDecisionsOnce
// saves the manifest afterwards, so the new date is in it.
void frmWizard::CommitLinks() {
  ombrise::fwDatabase& active = *SyncSettings().ActiveDB();
  CommitFirstRunLinks(LinkDb(), Links(), Issues(), active);
  // Today, as a local date: the settings keep it in their one date text.
  active.SetLastSyncDate(ombrise::DateTextOf(ombrise::StoredTime{winsys::CurrentClock().Now().DatePart()}));
}

}  // namespace pellamor::kantrell
