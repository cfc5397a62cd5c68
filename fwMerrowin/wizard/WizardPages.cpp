/*
 * Creates the controls of the wizard's own pages and gives them their texts, places and looks. A
 * page's constructor attaches the controls to the panel, or to a frame inside it, and LayOut then
 * passes one table of rows to the shared kantrell::LayOut, so construction has to come first. The
 * remaining methods move values between the controls and the wizard: the chosen folder, the
 * exclusions, the conflict rule and the counts of a run. The index of an array control ties
 * constructor, table and reader together, so a changed index has to change in each of them.
 */
#include "fwMerrowin/wizard/WizardPages.h"

#include <utility>

#include "fwMerrowin/wizard/FormLayout.h"
#include "fwMerrowin/wizard/WizardTexts.h"

namespace pellamor::kantrell {
namespace {

// Only the colour is named, so the other members of Look, bold among them, keep their defaults;
// that sets the counts apart from the kBold headings above them.
constexpr Look kMatched{.color = kMatchedTally};
constexpr Look kUnmatched{.color = kUnmatchedTally};

// The conflict rules and the option button of each.
constexpr std::pair<ombrise::fwConflictAction, int32_t> kConflictOptions[] = {
    {ombrise::fwFenwoldWins, 0}, {ombrise::fwOutlookWins, 1}, {ombrise::fwRaiseConflict, 3}};

}  // namespace

// The same two control names appear on several panels, and the index tells them apart: BeginPage
// passes 6, RunPage 2 and CompletePage 7.
CompanyFooter::CompanyFooter(forms::Frame& panel, int32_t index)
    : lblSelectedCompany(panel, "lblSelectedCompany", index), lblCompanyName(panel, "lblCompanyName", index) {}

// The call inside has to name the namespace. Within a member called LayOut, the plain name finds
// the member and hides the free function that takes a table.
void CompanyFooter::LayOut() {
  kantrell::LayOut({
      {lblSelectedCompany, "Selected Company:", {12, 370, 140, 20}, kBold},
      {lblCompanyName, nullptr, {156, 370, 372, 20}},
  });
}

// Both arrays run from 1 to 3, not from 0, and LayOut addresses them by those numbers. Caption i
// and value i form one line of the settings.
BeginPage::BeginPage(forms::Frame& panel)
    : lblBeginHeader(panel, "lblBeginHeader"),
      lblCurrentSettings(panel, "lblCurrentSettings"),
      lblInfoCaption(panel, "lblInfoCaption", {1, 2, 3}),
      lblInfo(panel, "lblInfo", {1, 2, 3}),
      lblInitialCopy(panel, "lblInitialCopy"),
      beginFooter(panel, 6) {}

// The three settings lines stand 24 apart (tops 74, 98 and 122), with captions at 24 and values at
// 180. The header and the three values get no text from the table; their rows hold nullptr where a
// caption would stand.
void BeginPage::LayOut() {
  kantrell::LayOut({
      {lblBeginHeader, nullptr, kPageTitleBox, {.bold = true, .color = kHeadingGreen}},
      {lblCurrentSettings, "Current Settings", {12, 48, 504, 20}, kBold},
      {lblInfoCaption[1], "Fenwold Lists:", {24, 74, 150, 20}},
      {lblInfo[1], nullptr, {180, 74, 330, 20}},
      {lblInfoCaption[2], "Exceptions:", {24, 98, 150, 20}},
      {lblInfo[2], nullptr, {180, 98, 330, 20}},
      {lblInfoCaption[3], "Conflict Resolution:", {24, 122, 150, 20}},
      {lblInfo[3], nullptr, {180, 122, 330, 20}},
      {lblInitialCopy, kFirstRunCopy, {12, 170, 504, 80}},
  });
  // The footer has a table of its own, so a page that owns one must call this as well, or the two
  // footer labels stay without place and text.
  beginFooter.LayOut();
}

// All seven controls sit directly on the panel, so the boxes in LayOut are measured from the
// panel's corner.
FolderPage::FolderPage(forms::Frame& panel)
    : lblFolderHeading(panel, "lblFolderHeading"),
      lblFolderText(panel, "lblFolderText"),
      lblFolderListTitle(panel, "lblFolderListTitle"),
      lstFolders(panel, "lstFolders"),
      lblSelectedCaption(panel, "lblSelectedCaption"),
      lblSelectedFolder(panel, "lblSelectedFolder"),
      lblEntryID(panel, "lblEntryID") {}

void FolderPage::LayOut() {
  kantrell::LayOut({
      {lblFolderHeading, "Select An Outlook Folder", kPageTitleBox, kPageTitle},
      {lblFolderText,
       "Select the Outlook folder that contains the contacts you would like to "
       "synchronize with Fenwold.",
       {12, 40, 504, 36}},
      {lblFolderListTitle, "Outlook Contact Folders", {12, 80, 504, 20}},
      {lstFolders, {12, 100, 500, 200}},
      {lblSelectedCaption, "Selected Folder:", {12, 310, 110, 20}},
      {lblSelectedFolder, nullptr, {124, 310, 388, 20}},
  });
  // This label is storage, not display: ShowSelectedFolder puts the entry ID into its caption and
  // SelectedFolderID reads it from there. It has no row in the table because it is never meant to
  // be seen.
  lblEntryID.SetVisible(false);
}

// Column 0 of the selected row is the text to show and column 1 the entry ID. The shown name
// passes through LiteralCaption, while the ID is stored as it is, because SelectedFolderID returns
// that caption as the ID itself and a changed character would make it a different one. Until this
// has run for a new selection, SelectedFolderID still gives the earlier caption.
void FolderPage::ShowSelectedFolder() {
  lblSelectedFolder.SetCaption(forms::LiteralCaption(lstFolders.ColText(0)));
  lblEntryID.SetCaption(lstFolders.ColText(1));
}

// The check boxes are children of fraListTypes, so the frame must exist before them. C++
// initialises members in the order the struct declares them, whatever the order written here, so
// the frame's declaration has to stay above the array's.
ListsPage::ListsPage(forms::Frame& panel)
    : lblListsHeading(panel, "lblListsHeading"),
      lblListsText(panel, "lblListsText"),
      fraListTypes(panel, "fraListTypes"),
      chkEntitySelect(fraListTypes, "chkEntitySelect", {0, 1, 2}) {}

// Boxes inside the frame are measured from the frame: the Customer box at {12, 24} in a frame at
// {12, 84} lands at 24, 108 on the panel. The jobs box is indented (36 against 12) to show that it
// belongs to Customer, but nothing here links the two: Jobs() reports its own tick whatever
// Customers() says.
void ListsPage::LayOut() {
  kantrell::LayOut({
      {lblListsHeading, "Select Fenwold List Types To Synchronize", kPageTitleBox, kPageTitle},
      {lblListsText,
       "Select the Fenwold lists that contain contacts you want to add to "
       "Outlook during synchronization",
       {12, 40, 504, 36}},
      {fraListTypes, "Fenwold List Types", {12, 84, 300, 120}},
      {chkEntitySelect[kCustomerBox], "Customer", {12, 24, 240, 22}},
      {chkEntitySelect[kJobsBox], "Include Customer Jobs", {36, 52, 240, 22}},
      {chkEntitySelect[kVendorBox], "Vendor", {12, 80, 240, 22}},
  });
}

// Index 0 is the Personal box and index 1 the Private box. ExcludesPersonal, ExcludesPrivate and
// SetExclusions rely on these numbers, not on the captions.
ExclusionsPage::ExclusionsPage(forms::Frame& panel)
    : lblExcludeHeading(panel, "lblExcludeHeading"),
      lblExcludeText(panel, "lblExcludeText"),
      lblDoNotInclude(panel, "lblDoNotInclude"),
      chkExclude(panel, "chkExclude", {0, 1}),
      lblExcludeNote(panel, "lblExcludeNote") {}

void ExclusionsPage::LayOut() {
  kantrell::LayOut({
      {lblExcludeHeading, "Exclude Contacts From Synchronization", kPageTitleBox, kPageTitle},
      {lblExcludeText,
       "You can have Fenwold Tandera not synchronize contacts that are "
       "categorized as Personal or that are marked as "
       "Private",
       {12, 40, 504, 36}},
      {lblDoNotInclude, "Do not include", {12, 84, 504, 20}},
      {chkExclude[0], "New names assigned in the \"Personal\" category", {24, 108, 400, 22}},
      {chkExclude[1], "New names marked as \"Private\"", {24, 136, 400, 22}},
      {lblExcludeNote,
       "You can speed up the synchronization process by categorizing your "
       "contacts prior to the synchronization.  If "
       "you would like more information about pre-categorizing contacts, click "
       "Help.",
       {12, 180, 504, 60}},
  });
}

// Writes both boxes on each call, so a false clears an earlier tick. The readers count any value
// but vbUnchecked as ticked, and so give back exactly what was set here.
void ExclusionsPage::SetExclusions(bool personal, bool privateOnes) {
  chkExclude[0].SetValue(personal ? forms::vbChecked : forms::vbUnchecked);
  chkExclude[1].SetValue(privateOnes ? forms::vbChecked : forms::vbUnchecked);
}

// The option indexes are 0, 1 and 3, with no 2, and must agree with kConflictOptions. A new option
// needs an index here, a row in LayOut and a pair in that table; without the pair, ConflictAction
// could not report it.
ConflictPage::ConflictPage(forms::Frame& panel)
    : lblConflictHeading(panel, "lblConflictHeading"),
      lblConflictText(panel, "lblConflictText"),
      fraResolution(panel, "fraResolution"),
      optConflictAction(fraResolution, "optConflictAction", {0, 1, 3}) {}

void ConflictPage::LayOut() {
  kantrell::LayOut({
      {lblConflictHeading, "Set Conflict Action", kPageTitleBox, kPageTitle},
      {lblConflictText,
       "When a disparity exists between properties on a contact in Outlook and "
       "the corresponding entity in Fenwold a "
       "conflict will arise.  Below, select how you would like to handle this "
       "situation.",
       {12, 40, 504, 52}},
      {fraResolution, "Resolution Options", {12, 100, 300, 120}},
      {optConflictAction[3], "Let me decide each case", {12, 24, 260, 22}},
      {optConflictAction[1], "Outlook data wins", {12, 52, 260, 22}},
      {optConflictAction[0], "Fenwold data wins", {12, 80, 260, 22}},
  });
  // The page starts with the choice to decide each case, so ConflictAction gives fwRaiseConflict
  // until something else is chosen. As each LayOut sets it again, a stored rule has to be applied
  // with SetConflictAction after LayOut, not before.
  optConflictAction[3].SetValue(true);
}

// Goes through the pairs in table order and returns the action of the first option that is on. The
// second number of a pair is a control index, not a position: with option 3 on, the third pair
// matches and fwRaiseConflict comes back.
std::optional<ombrise::fwConflictAction> ConflictPage::ConflictAction() const {
  for (const auto& [action, option] : kConflictOptions)
    if (optConflictAction[option].Value()) return action;
  return std::nullopt;
}

// Only the matching option is written, and only to true; releasing the one chosen before is left
// to the option group.
void ConflictPage::SetConflictAction(ombrise::fwConflictAction action) {
  for (const auto& [rule, option] : kConflictOptions)
    if (rule == action) optConflictAction[option].SetValue(true);
}

// The labels ending in 0 are children of the panel and those ending in 1 children of
// fraAfterImport. A control array is built on one parent, so these pairs are separate fields, and
// Tally chooses between them. The page also keeps a reference to the panel, which therefore has to
// outlive it.
RunPage::RunPage(forms::Frame& panel)
    : runPanel(panel),
      lblStatus(panel, "lblStatus"),
      lblMatched(panel, "lblMatched"),
      lblUnmatched(panel, "lblUnmatched"),
      lblTallyTotal0(panel, "lblTallyTotal", 0),
      lblTallyCustomer0(panel, "lblTallyCustomer", 0),
      lblTallyVendors0(panel, "lblTallyVendors", 0),
      lblTallyUnmatched0(panel, "lblTallyUnmatched", 0),
      fraAfterImport(panel, "fraAfterImport"),
      lblModifiedGroup(fraAfterImport, "lblModifiedGroup"),
      lblIssuesGroup(fraAfterImport, "lblIssuesGroup"),
      lblNewGroup(fraAfterImport, "lblNewGroup"),
      lblTallyCustomer1(fraAfterImport, "lblTallyCustomer", 1),
      lblTallyVendors1(fraAfterImport, "lblTallyVendors", 1),
      lblTallyTotal1(fraAfterImport, "lblTallyTotal", 1),
      lblTallyUnmatched1(fraAfterImport, "lblTallyUnmatched", 1),
      PictureStatus(panel, "PictureStatus", {0, 1, 2, 3}),
      lblSyncing(panel, "lblSyncing"),
      fraNextSteps(panel, "fraNextSteps"),
      lblNextSteps(fraNextSteps, "lblNextSteps"),
      lblNextReview(fraNextSteps, "lblNextReview"),
      lblNextResolve(fraNextSteps, "lblNextResolve"),
      runFooter(panel, 2) {}

// The frame's top of 44 added to a row inside it gives its place on the panel: the modified
// customers at 26 come to 70, the line of the first run's total. Moving the frame or a count moves
// the later run's pictures too, since PlaceStatusPictures reads the tops back from the controls.
void RunPage::LayOut() {
  runPanel.SetCaption("Synchronizing Outlook Contacts with Fenwold");
  kantrell::LayOut({
      // The panel's caption runs along its top edge: the status heading starts
      // below it.
      {lblStatus, "Retrieving Contact Data...", {12, 20, 500, 24}, kPageTitle},
      {lblMatched, "Matched Contacts", {40, 48, 476, 20}, kBold},
      {lblTallyTotal0, "0 of 0 contacts have been imported", {40, 70, 476, 20}, kMatched},
      {lblTallyCustomer0, "0 Customer(s) have been matched", {40, 92, 476, 20}, kMatched},
      {lblTallyVendors0, "0 Vendor(s) have been matched", {40, 114, 476, 20}, kMatched},
      {lblUnmatched, "Found, Unmatched Contacts", {40, 146, 476, 20}, kBold},
      {lblTallyUnmatched0, "0 contact(s) have no matches", {40, 168, 476, 20}, kUnmatched},
      // A later run's tallies cover the first run's, line for line where
      // they can; the status pictures left of them move beside the counts of
      // the run shown (PlaceStatusPictures).
      {fraAfterImport, {36, 44, 480, 168}},
      {lblModifiedGroup, "Modified Contacts", {4, 4, 472, 20}, kBold},
      {lblTallyCustomer1, "0 Modified customers detected", {4, 26, 472, 20}, kMatched},
      {lblTallyVendors1, "0 Modified vendors detected", {4, 48, 472, 20}, kMatched},
      {lblIssuesGroup, "Issues Detected", {4, 70, 472, 20}, kBold},
      {lblTallyTotal1, "0 Issues detected", {4, 92, 472, 20}, kUnmatched},
      {lblNewGroup, "New, Unmatched Contacts", {4, 124, 472, 20}, kBold},
      {lblTallyUnmatched1, "0 Contacts have no matches", {4, 146, 472, 20}, kUnmatched},
      {PictureStatus[0], {12, 70, 20, 20}},
      {PictureStatus[1], {12, 92, 20, 20}},
      {PictureStatus[2], {12, 114, 20, 20}},
      {PictureStatus[3], {12, 168, 20, 20}},
      {lblSyncing, "Synchronization in process...", {12, 214, 504, 20}},
      {fraNextSteps, {12, 240, 500, 90}},
      {lblNextSteps, "Next Steps", {12, 8, 476, 20}, kBold},
      {lblNextReview, "Review and categorize or match unmatched contacts", {24, 32, 464, 20}},
      {lblNextResolve, "Resolve conflicting records", {24, 54, 464, 20}},
  });
  runFooter.LayOut();
}

// The total leaves the switch by break and shares the last return, which also catches a value that
// is none of the four labels, so a valid reference comes back on each path. Any page other than
// kFirstRunTally selects the later run's labels.
forms::Label& RunPage::Tally(TallyLabel label, TallyPage page) {
  const bool first = page == kFirstRunTally;
  switch (label) {
    case kTallyCustomer: return first ? lblTallyCustomer0 : lblTallyCustomer1;
    case kTallyVendors: return first ? lblTallyVendors0 : lblTallyVendors1;
    case kTallyUnmatched: return first ? lblTallyUnmatched0 : lblTallyUnmatched1;
    case kTallyTotal: break;
  }
  return first ? lblTallyTotal0 : lblTallyTotal1;
}

// Row i of kStatusRows names the count for picture i, so that table needs at least as many entries
// as there are pictures. It must run after LayOut, because it works from the tops set there.
void RunPage::PlaceStatusPictures(TallyPage page) {
  // The later run's counts measure their top from the frame, while the pictures are children of
  // the panel, so the frame's top is added. With the frame at 44, picture 0 (total, 92) goes to
  // 136, picture 1 (customers, 26) to 70, picture 2 (vendors, 48) to 92 and picture 3 (unmatched,
  // 146) to 190. For the first run the offset is 0 and the pictures return to 70, 92, 114 and 168.
  const int32_t top = page == kLaterRunTally ? fraAfterImport.Top() : 0;
  for (int32_t row = 0; row < PictureStatus.Count(); ++row)
    PictureStatus[row].SetTop(top + Tally(kStatusRows[row], page).Top());
}

CompletePage::CompletePage(forms::Frame& panel)
    : lblCompleteHeading(panel, "lblCompleteHeading"),
      lblCompleteText(panel, "lblCompleteText"),
      lblCompleteClose(panel, "lblCompleteClose"),
      completeFooter(panel, 7) {}

// The texts are fixed: the page always states that no changes were necessary, so it suits only a
// run that ends with nothing to write.
void CompletePage::LayOut() {
  kantrell::LayOut({
      {lblCompleteHeading, "Complete", kPageTitleBox, kPageTitle},
      {lblCompleteText,
       "Your Outlook contacts are currently synchronized with Fenwold and so "
       "no changes were necessary.",
       {12, 48, 504, 40}},
      {lblCompleteClose, "Click Close to exit.", {12, 96, 504, 20}},
  });
  completeFooter.LayOut();
}

}  // namespace pellamor::kantrell
