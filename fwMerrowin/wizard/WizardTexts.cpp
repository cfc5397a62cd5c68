#include "fwMerrowin/wizard/WizardTexts.h"

#include "fwMerrowin/wizard/FormHelpers.h"
#include "fwMerrowin/wizard/frmWizard.h"

namespace pellamor::kantrell {
namespace {

using forms::Rgb;

constexpr int32_t kWidth = kWizardWidth;
constexpr int32_t kPanelTop = kWizardPanelTop;
constexpr int32_t kPanelHeight = kWizardPanelHeight;

void Heading(forms::Label& label, const char* text) { PageHeading(label, text, 12); }
void Text(forms::Label& label, const char* text, int32_t top, int32_t height, int32_t left = 12) {
  PageText(label, text, top, height, left);
}

void LayOutStepBar(WizardControls& ui) {
  LayOutSteps(ui.lblStep, ui.PicArrow,
              {"Choose Folders", "Select Lists", "Set Exclusions", "Mapping", "Choose Conflict Options"});
  ui.fraStepBar.Move(0, 0, kWidth, kPanelTop);
  ui.fraStatusCover.Move(0, 0, kWidth, kPanelTop);
}

void LayOutButtons(WizardControls& ui) {
  const char* captions[] = {"&Cancel", "&Next >", "< &Back", "&Help", "Ignore &All Conflicts"};
  const int32_t lefts[] = {452, 364, 276, 12, 100};
  for (int32_t button = 0; button < 5; ++button) {
    ui.Command1[button].SetCaption(captions[button]);
    ui.Command1[button].Move(lefts[button], 476, button == kIgnoreAllButton ? 160 : 80, 28);
  }
  ui.Command1[kIgnoreAllButton].SetVisible(false);
  ui.Command1[kNextButton].SetDefault(true);
}

void Footer(forms::Label& caption, forms::Label& companyName) {
  caption.SetCaption("Selected Company:");
  caption.SetFontBold(true);
  caption.Move(12, 370, 140, 20);
  companyName.Move(156, 370, 372, 20);
}

// Page 0: the current settings and the way on.
void LayOutBeginPage(WizardControls& ui) {
  Text(ui.lblCurrentSettings, "Current Settings", 48, 20);
  ui.lblCurrentSettings.SetFontBold(true);
  const char* captions[] = {"Fenwold Lists:", "Exceptions:", "Conflict Resolution:"};
  for (int32_t row = 1; row <= 3; ++row) {
    Text(ui.lblInfoCaption[row], captions[row - 1], 50 + row * 24, 20);
    ui.lblInfoCaption[row].Move(24, 50 + row * 24, 150, 20);
    ui.lblInfo[row].Move(180, 50 + row * 24, 330, 20);
  }
  Text(ui.lblInitialCopy, kFirstRunCopy, 170, 80);
  ui.lblBeginHeader.Move(12, 12, 500, 24);
  ui.lblBeginHeader.SetForeColor(kHeadingGreen);
  ui.lblBeginHeader.SetFontBold(true);
}

// Page 1: the mail client's contact folders.
void LayOutFolderPage(WizardControls& ui) {
  Heading(ui.lblFolderHeading, "Select An Outlook Folder");
  Text(ui.lblFolderText, "Select the Outlook folder that contains the contacts you would like to synchronize with Fenwold.",
       40, 36);
  Text(ui.lblFolderListTitle, "Outlook Contact Folders", 80, 20);
  ui.lstFolders.Move(12, 100, 500, 200);
  Text(ui.lblSelectedCaption, "Selected Folder:", 310, 20);
  ui.lblSelectedCaption.Move(12, 310, 110, 20);
  ui.lblSelectedFolder.Move(124, 310, 388, 20);
  ui.lblEntryID.SetVisible(false);
}

// Page 2: the company's lists to synchronise.
void LayOutListsPage(WizardControls& ui) {
  Heading(ui.lblListsHeading, "Select Fenwold List Types To Synchronize");
  Text(ui.lblListsText,
       "Select the Fenwold lists that contain contacts you want to add to Outlook during synchronization", 40, 36);
  ui.fraListTypes.SetCaption("Fenwold List Types");
  ui.fraListTypes.Move(12, 84, 300, 120);
  const char* entities[] = {"Customer", "Include Customer Jobs", "Vendor"};
  for (int32_t entity = 0; entity < 3; ++entity) {
    ui.chkEntitySelect[entity].SetCaption(entities[entity]);
    ui.chkEntitySelect[entity].Move(entity == 1 ? 36 : 12, 24 + entity * 28, 240, 22);
  }
}

// Page 3: the contacts left out.
void LayOutExclusionsPage(WizardControls& ui) {
  Heading(ui.lblExcludeHeading, "Exclude Contacts From Synchronization");
  Text(ui.lblExcludeText,
       "You can have Fenwold Tandera not synchronize contacts that are categorized as Personal or that are marked as "
       "Private",
       40, 36);
  Text(ui.lblDoNotInclude, "Do not include", 84, 20);
  ui.chkExclude[0].SetCaption("New names assigned in the \"Personal\" category");
  ui.chkExclude[0].Move(24, 108, 400, 22);
  ui.chkExclude[1].SetCaption("New names marked as \"Private\"");
  ui.chkExclude[1].Move(24, 136, 400, 22);
  Text(ui.lblExcludeNote,
       "You can speed up the synchronization process by categorizing your contacts prior to the synchronization.  If "
       "you would like more information about pre-categorizing contacts, click Help.",
       180, 60);
}

// Page 6: what a conflict does.
void LayOutConflictPage(WizardControls& ui) {
  Heading(ui.lblConflictHeading, "Set Conflict Action");
  Text(ui.lblConflictText,
       "When a disparity exists between properties on a contact in Outlook and the corresponding entity in Fenwold a "
       "conflict will arise.  Below, select how you would like to handle this situation.",
       40, 52);
  ui.fraResolution.SetCaption("Resolution Options");
  ui.fraResolution.Move(12, 100, 300, 120);
  const std::pair<int32_t, const char*> options[] = {
      {3, "Let me decide each case"}, {1, "Outlook data wins"}, {0, "Fenwold data wins"}};
  int32_t top = 24;
  for (const auto& [index, caption] : options) {
    ui.optConflictAction[index].SetCaption(caption);
    ui.optConflictAction[index].Move(12, top, 260, 22);
    top += 28;
  }
  ui.optConflictAction[3].SetValue(true);
}

void LayOutSetUpPages(WizardControls& ui) {
  LayOutBeginPage(ui);
  LayOutFolderPage(ui);
  LayOutListsPage(ui);
  LayOutExclusionsPage(ui);
  LayOutConflictPage(ui);
}

void LayOutRunPage(WizardControls& ui) {
  ui.Frame1[kPageRun].SetCaption("Synchronizing Outlook Contacts with Fenwold");
  // The panel's caption runs along its top edge: the status heading starts below it.
  PageHeading(ui.lblStatus, "Retrieving Contact Data...", 20);
  Text(ui.lblMatched, "Matched Contacts", 48, 20, 40);
  ui.lblMatched.SetFontBold(true);
  Text(ui.lblTallyTotal0, "0 of 0 contacts have been imported", 70, 20, 40);
  Text(ui.lblTallyCustomer0, "0 Customer(s) have been matched", 92, 20, 40);
  Text(ui.lblTallyVendors0, "0 Vendor(s) have been matched", 114, 20, 40);
  Text(ui.lblUnmatched, "Found, Unmatched Contacts", 146, 20, 40);
  ui.lblUnmatched.SetFontBold(true);
  Text(ui.lblTallyUnmatched0, "0 contact(s) have no matches", 168, 20, 40);
  for (forms::Label* matched : {&ui.lblTallyTotal0, &ui.lblTallyCustomer0, &ui.lblTallyVendors0})
    matched->SetForeColor(kMatchedTally);
  ui.lblTallyUnmatched0.SetForeColor(kUnmatchedTally);
  ui.fraAfterImport.Move(0, 44, kWidth, 160);
  Text(ui.lblModifiedGroup, "Modified Contacts", 8, 20, 40);
  Text(ui.lblTallyCustomer1, "0 Modified customers detected", 30, 20, 40);
  Text(ui.lblTallyVendors1, "0 Modified vendors detected", 52, 20, 40);
  Text(ui.lblIssuesGroup, "Issues Detected", 78, 20, 40);
  Text(ui.lblTallyTotal1, "0 Issues detected", 100, 20, 40);
  Text(ui.lblNewGroup, "New, Unmatched Contacts", 124, 20, 40);
  Text(ui.lblTallyUnmatched1, "0 Contacts have no matches", 146, 20, 40);
  ui.lblTallyCustomer1.SetForeColor(kMatchedTally);
  ui.lblTallyVendors1.SetForeColor(kMatchedTally);
  ui.lblTallyTotal1.SetForeColor(kUnmatchedTally);
  ui.lblTallyUnmatched1.SetForeColor(kUnmatchedTally);
  for (int32_t picture = 0; picture < 6; ++picture) ui.PictureStatus[picture].Move(12, 48 + picture * 24, 20, 20);
  Text(ui.lblSyncing, "Synchronization in process...", 214, 20);
  ui.fraNextSteps.Move(12, 240, 500, 90);
  ui.lblNextSteps.SetCaption("Next Steps");
  ui.lblNextSteps.SetFontBold(true);
  ui.lblNextSteps.Move(12, 8, 476, 20);
  ui.lblNextReview.SetCaption("Review and categorize or match unmatched contacts");
  ui.lblNextReview.Move(24, 32, 464, 20);
  ui.lblNextResolve.SetCaption("Resolve conflicting records");
  ui.lblNextResolve.Move(24, 54, 464, 20);
}

}  // namespace

void PageHeading(forms::Label& label, const char* text, int32_t top) {
  label.SetCaption(text);
  label.SetForeColor(kHeadingGreen);
  label.SetFontBold(true);
  label.SetFontSize(kTitlePoints);
  label.Move(12, top, 500, 24);
}

void PageText(forms::Label& label, const char* text, int32_t top, int32_t height, int32_t left) {
  label.SetCaption(text);
  label.Move(left, top, kWizardWidth - 24 - left, height);
}

void LayOutSteps(forms::ControlArray<forms::Label>& steps, forms::ControlArray<forms::PictureBox>& arrows,
                 const std::array<const char*, 5>& captions) {
  for (int32_t step = 0; step < 5; ++step) {
    steps[step].SetCaption(captions[step]);
    steps[step].Move(4 + step * 106, 8, 86, 50);
    if (step < 4) arrows[step].Move(90 + step * 106, 24, 16, 16);
  }
}

const char* ListsSummary(bool customers, bool jobs, bool vendors) {
  if (customers && jobs && vendors) return "Customer (including Jobs) && Vendor";
  if (customers && jobs) return "Customer (including Jobs)";
  if (customers && vendors) return "Customer && Vendor";
  if (customers) return "Customer";
  if (vendors) return "Vendor";
  return "None";
}

const char* ExclusionsSummary(bool personal, bool privateOnes) {
  if (personal && privateOnes) return "Personal && Private";
  if (personal) return "Personal Only";
  if (privateOnes) return "Private Only";
  return "None";
}

std::optional<const char*> ConflictSummary(ombrise::fwConflictAction action) {
  switch (action) {
    case ombrise::fwOutlookWins: return "Outlook Wins";
    case ombrise::fwFenwoldWins: return "Fenwold Wins";
    case ombrise::fwSkipEntity: return "Ignore";
    case ombrise::fwRaiseConflict: return "Notify";
    default: return std::nullopt;
  }
}

void LayOutWizard(forms::Form& form, WizardControls& ui) {
  form.Resize(kWidth, 516);
  for (int32_t page = 0; page < kWizardPages; ++page) ui.Frame1[page].Move(0, kPanelTop, kWidth, kPanelHeight);
  LayOutStepBar(ui);
  LayOutButtons(ui);
  LayOutSetUpPages(ui);
  LayOutRunPage(ui);
  Heading(ui.lblCategoriesHeading, "Select Categories for Fenwold");
  Heading(ui.lblIssuesHeading, "Resolve Contact Record Conflicts");
  Heading(ui.lblAcceptHeading, "Accept Changes");
  Heading(ui.lblCompleteHeading, "Complete");
  Text(ui.lblCompleteText,
       "Your Outlook contacts are currently synchronized with Fenwold and so no changes were necessary.", 48, 40);
  Text(ui.lblCompleteClose, "Click Close to exit.", 96, 20);
  Footer(ui.lblSelectedCompany6, ui.lblCompanyName6);
  Footer(ui.lblSelectedCompany2, ui.lblCompanyName2);
  Footer(ui.lblSelectedCompany5, ui.lblCompanyName5);
  Footer(ui.lblSelectedCompany4, ui.lblCompanyName4);
  Footer(ui.lblSelectedCompany7, ui.lblCompanyName7);
}

}  // namespace pellamor::kantrell
