#include "fwMerrowin/wizard/WizardReview.h"

#include <algorithm>
#include <cctype>
#include <tuple>
#include <utility>
#include <vector>

#include "fwMerrowin/AddinState.h"
#include "fwMerrowin/AddinUtilities.h"
#include "fwMerrowin/IssueRecords.h"
#include "fwMerrowin/wizard/IssueWalk.h"
#include "fwMerrowin/wizard/frmMatch.h"
#include "fwSyncDataShare/fwDatabase.h"
#include "fwSyncDataShare/fwSyncDataShare.h"
#include "fwSyncOutlook/CompanyRecords.h"
#include "fwSyncOutlook/EngineLog.h"
#include "fwSyncOutlook/dbManager.h"
#include "pellamor/extensions/GenericReaders.h"
#include "pellamor/lists/NameRecord.h"
#include "platform/automation/ComError.h"
#include "platform/forms/Desktop.h"

namespace pellamor::kantrell {
namespace {

using veltrane::fwSyncActionType;

constexpr const char* kAskMeLater = "Ask Me Later";
constexpr const char* kCustomer = "Customer";
constexpr const char* kVendor = "Vendor";
constexpr const char* kIgnore = "Ignore";
constexpr const char* kManuallyMatch = "Manually Match";
constexpr int32_t kNameColumn = 2;
// The email column's width; two characters less leave room for the scroll bar of a longer grid.
constexpr double kEmailWidth = 21;

const char* CategoryOf(veltrane::fwActionType status) {
  switch (status) {
    case veltrane::addVendor: return kVendor;
    case veltrane::addCustomer: return kCustomer;
    case veltrane::Ignore: return kIgnore;
    default: return kAskMeLater;
  }
}

std::string TrimmedUpper(std::string text) {
  const size_t first = text.find_first_not_of(' ');
  text = first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of(' ') - first + 1);
  std::ranges::transform(text, text.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

// Every name of one list, column 2 of its reader, into names.
void ReadNames(veltrane::fwEntType type, std::unordered_set<std::string>& names) {
  const automation::Ref<ListEntries> entries = veltrane::NameListEntries(type);
  entries->GetByActiveStatus(fwStatusAny);
  const automation::BoundedArray<std::string> values = entries->FieldValueStrings();
  for (int32_t entry = 1; entry <= entries->Count(); ++entry) names.insert(values(kNameColumn, entry));
}

void MarkDirty(const std::string& entryID, veltrane::ktDirtyPlace place) {
  RoutineLinkDb()->ToggleDirty(entryID, place, true);
}

// The run's links by entry ID, each ID's first link as GetName finds it: one
// walk of the links serves every row an apply categorises.
LinksByEntryID IndexByEntryID(clsLinks& links) {
  LinksByEntryID index;
  index.reserve(static_cast<size_t>(links.Count()));
  for (int32_t position = 1; position <= links.Count(); ++position) {
    automation::Ref<clsLink> link = links.Item(automation::Variant(position));
    index.try_emplace(link->EntryID(), std::move(link));
  }
  return index;
}

void Place(forms::Control& control, int32_t left, int32_t top, int32_t width, int32_t height) {
  control.Move(left, top, width, height);
}

// Page 8: the contacts without a record and the category to apply.
void LayOutCategoriesPage(ReviewControls& ui) {
  ui.lblCategoriesText.SetCaption(
      "These names from Outlook do not have a Fenwold entity associated with them.  Some names have been "
      "automatically assigned categories based on similar information.");
  Place(ui.lblCategoriesText, 12, 40, 516, 44);
  Place(ui.Spread1, 12, 88, 516, 222);
  ui.Spread1.SetMaxCols(kEntryIDColumn);
  const std::tuple<int32_t, const char*, double> columns[] = {{kCategoryColumn, "Category", 13.0},
                                                              {kCompanyColumn, "Company", 14.0},
                                                              {kFileAsColumn, "File As", 13.0},
                                                              {kEmailColumn, "Email", kEmailWidth},
                                                              {kPhoneColumn, "Phone", 11.0}};
  for (const auto& [col, heading, width] : columns) {
    ui.Spread1.SetColHeading(col, heading);
    ui.Spread1.SetColWidth(col, width);
  }
  ui.Spread1.SetOperationMode(forms::GridMode::ExtendedSelect);
  ui.Spread1.SetColWidth(kEntryIDColumn, 0);
  ui.lblSelectList.SetCaption("Select list for contact:");
  Place(ui.lblSelectList, 12, 322, 150, 20);
  Place(ui.cboTypeApply, 164, 318, 160, 22);
  ui.cmdTypeApply.SetCaption("Apply");
  Place(ui.cmdTypeApply, 332, 316, 76, 26);
}

// Page 9: one conflict or duplicate at a time.
void LayOutIssuesPage(ReviewControls& ui) {
  ui.lblIssuesText.SetCaption(
      "There in a conflict in the following record.  To resolve this conflict select one of the options below.");
  Place(ui.lblIssuesText, 12, 40, 516, 32);
  ui.lblIssueCtrCaption.SetCaption("Number of conflicts: ");
  Place(ui.lblIssueCtrCaption, 12, 76, 130, 18);
  Place(ui.lblIssueCtr, 142, 76, 60, 18);
  ui.lblRecordType.SetFontBold(true);
  Place(ui.lblRecordType, 12, 98, 130, 18);
  Place(ui.lblIssueName, 144, 98, 380, 18);
  Place(ui.fraConflict, 12, 120, 516, 176);
  Place(ui.fraDupe, 12, 120, 516, 176);
  ui.lblFenwoldField.SetCaption("Fenwold Field");
  ui.lblFenwoldField.SetFontBold(true);
  Place(ui.lblFenwoldField, 0, 0, 240, 18);
  ui.lblOutlookField.SetCaption("Outlook Contacts Field");
  ui.lblOutlookField.SetFontBold(true);
  Place(ui.lblOutlookField, 246, 0, 250, 18);
  Place(ui.vaSpread3, 0, 20, 516, 120);
  // Field names in columns 1 and 3, under the two headings; values in 2 and 4.
  for (int32_t col = 1; col <= 4; ++col) ui.vaSpread3.SetColWidth(col, col % 2 == 1 ? 15 : 20);
  ui.cmdFWWins.SetCaption("This is Correct");
  Place(ui.cmdFWWins, 70, 146, 110, 26);
  ui.cmdOLWins.SetCaption("This is Correct");
  Place(ui.cmdOLWins, 330, 146, 110, 26);
  ui.lblDupeText.SetCaption(
      "You are attempting to add this contact to Fenwold however a contact by this name already exists.  Please "
      "modify the name below or click Ignore This Conflict if you would like to address this at a later date.");
  Place(ui.lblDupeText, 0, 0, 516, 48);
  ui.lblDupeName.SetCaption("Name:");
  Place(ui.lblDupeName, 0, 62, 50, 20);
  Place(ui.txtDupe, 52, 58, 300, 22);
  ui.cmdModifyDupe.SetCaption("Save");
  Place(ui.cmdModifyDupe, 360, 56, 76, 26);
  ui.lblIgnoreNote.SetCaption(
      "To address this at a later date, select \"Ignore This Conflict.\"  Update the information in one application "
      "and re-synchronize.");
  Place(ui.lblIgnoreNote, 12, 300, 350, 48);
  ui.Command2.SetCaption("Ignore This Conflict");
  Place(ui.Command2, 380, 304, 148, 26);
}

// Page 10: the changes to accept.
void LayOutAcceptPage(ReviewControls& ui) {
  ui.lblAcceptText.SetCaption(
      "Some changes will be made to Outlook and Fenwold.  Click on the arrow to expand and view the contacts. ");
  Place(ui.lblAcceptText, 12, 40, 516, 32);
  ui.lblFullList.SetCaption("Full List");
  Place(ui.lblFullList, 12, 76, 200, 18);
  Place(ui.TreeView1, 12, 96, 516, 264);
}

}  // namespace

ReviewControls::ReviewControls(forms::Frame& categories, forms::Frame& issues, forms::Frame& accept)
    : lblCategoriesText(categories, "lblCategoriesText"),
      Spread1(categories, "Spread1"),
      lblSelectList(categories, "lblSelectList"),
      cboTypeApply(categories, "cboTypeApply"),
      cmdTypeApply(categories, "cmdTypeApply"),
      lblIssuesText(issues, "lblIssuesText"),
      lblIssueCtrCaption(issues, "lblIssueCtrCaption"),
      lblIssueCtr(issues, "lblIssueCtr"),
      lblRecordType(issues, "lblRecordType"),
      lblIssueName(issues, "lblIssueName"),
      fraConflict(issues, "fraConflict"),
      lblFenwoldField(fraConflict, "lblFenwoldField"),
      lblOutlookField(fraConflict, "lblOutlookField"),
      vaSpread3(fraConflict, "vaSpread3"),
      cmdFWWins(fraConflict, "cmdFWWins"),
      cmdOLWins(fraConflict, "cmdOLWins"),
      fraDupe(issues, "fraDupe"),
      lblDupeText(fraDupe, "lblDupeText"),
      lblDupeName(fraDupe, "lblDupeName"),
      txtDupe(fraDupe, "txtDupe"),
      cmdModifyDupe(fraDupe, "cmdModifyDupe"),
      lblIgnoreNote(issues, "lblIgnoreNote"),
      Command2(issues, "Command2"),
      lblAcceptText(accept, "lblAcceptText"),
      lblFullList(accept, "lblFullList"),
      TreeView1(accept, "TreeView1") {}

ReviewControls& WizardReview::UI() const { return wizard_->UI().review; }

void WizardReview::WireControls(ReviewControls& ui) {
  LayOutCategoriesPage(ui);
  LayOutIssuesPage(ui);
  LayOutAcceptPage(ui);

  ui.cmdTypeApply.Click = [this] { ApplyCategory(); };
  ui.cmdOLWins.Click = [this] { Resolve(veltrane::FenwoldMod); };
  ui.cmdFWWins.Click = [this] { Resolve(veltrane::OutlookMod); };
  ui.cmdModifyDupe.Click = [this] { SaveDuplicateName(); };
  ui.Command2.Click = [this] {
    if (!currentIssue_) return;
    IgnoreIssue(*currentIssue_, currentLink_.get());
    ShowNextIssue(issuePosition_ != Issues().Count());
  };
}

void WizardReview::BeginOpening() {
  namesLoaded_ = false;
  names_.clear();
  issuePosition_ = 0;
  currentIssue_ = nullptr;
  currentLink_ = nullptr;
}

void WizardReview::DetermineSize() {
  if (namesLoaded_) return;
  namesLoaded_ = true;
  WizardControls& wizard = wizard_->UI();
  for (const auto& [box, type] : {std::pair{0, veltrane::fwCust}, {2, veltrane::fwVend}}) {
    if (wizard.chkEntitySelect[box].Value() == forms::vbUnchecked) continue;
    try {
      ReadNames(type, names_);
    } catch (const automation::ComError& error) {
      if (error.Number() != automation::errors::SubscriptOutOfRange) {
        SpitLog("DetermineSize - " + error.Description(), 0);
        return;
      }
      SpitLog("DetermineSize - No contacts found", 0);
    }
  }
}

bool WizardReview::NameExists(const std::string& name) const { return names_.contains(name); }

void WizardReview::CheckDuplicates() {
  RoutineLinkDb links;
  try {
    clsLinks& all = Links();
    for (int32_t position = 1; position <= all.Count(); ++position) {
      clsLink& link = *all.Item(automation::Variant(position));
      if (link.UserAction() == veltrane::FenwoldAdd && NameExists(link.FileAs())) {
        const auto duplicate = automation::New<clsConflictObj>();
        duplicate->SetOutlookEntryID(link.EntryID());
        duplicate->SetMappings(SyncSettings().ActiveDB());
        duplicate->SetEntType(link.EntType());
        duplicate->SetListID(links->GetListID(link.EntryID()));
        duplicate->SetIsDupe(true);
        links->ToggleDirty(link.EntryID(), veltrane::DirtyInFenwold, true);
        Issues().Add(duplicate, ktDuplicate, link.FileAs());
      }
      if (link.StatusAction() == veltrane::Ignore) links->ToggleIgnore(link.EntryID(), true);
    }
  } catch (...) {
    SpitLog("CheckDuplicates - ERROR: " + veltrane::DescribeFailure(std::current_exception()), 0);
  }
}

// The grid is sized from the count of contacts that found no record.
void WizardReview::FillCategoryGrid() {
  ReviewControls& ui = UI();
  clsLinks& all = Links();
  int32_t rows = 0;
  for (int32_t position = 1; position <= all.Count(); ++position)
    rows += all.Item(automation::Variant(position))->ReturnType() == veltrane::NoFenwoldMatch;
  ui.Spread1.SetMaxRows(rows);
  int32_t row = 0;
  for (int32_t position = 1; position <= all.Count(); ++position) {
    clsLink& link = *all.Item(automation::Variant(position));
    if (link.ReturnType() != veltrane::NoFenwoldMatch) continue;
    AddCategoryRow(link, ++row);
    if (link.StatusAction() == veltrane::fwActionType{}) link.SetUserAction(veltrane::AskMeLater);
  }
  ui.Spread1.SetColWidth(kEmailColumn, rows < 11 ? kEmailWidth : kEmailWidth - 2);
  const ombrise::fwDatabase& company = *SyncSettings().ActiveDB();
  ui.cboTypeApply.Clear();
  ui.cboTypeApply.AddItem(kAskMeLater);
  if (company.IncludeCustomers()) ui.cboTypeApply.AddItem(kCustomer);
  if (company.IncludeVendors()) ui.cboTypeApply.AddItem(kVendor);
  ui.cboTypeApply.AddItem(kIgnore);
  if (company.SyncInitialPending()) ui.cboTypeApply.AddItem(kManuallyMatch);
  ui.cboTypeApply.SetListIndex(0);
}

void WizardReview::AddCategoryRow(const clsLink& link, int32_t row) {
  forms::Grid& grid = UI().Spread1;
  const std::pair<int32_t, std::string> cells[] = {
      {kCategoryColumn, CategoryOf(link.StatusAction())}, {kCompanyColumn, link.CompanyName()},
      {kFileAsColumn, link.FileAs()}, {kEmailColumn, link.Email()}, {kPhoneColumn, link.Phone()},
      {kEntryIDColumn, link.EntryID()}};
  grid.SetRow(row);
  for (const auto& [col, text] : cells) {
    grid.SetCol(col);
    grid.SetText(text);
  }
}

void WizardReview::ApplyCategory() {
  ReviewControls& ui = UI();
  const std::string choice = ui.cboTypeApply.Text();
  const std::vector<forms::RowBlock> blocks = ui.Spread1.SelectedBlocks();
  if ((blocks.size() > 1 || (!blocks.empty() && blocks[0].lastRow > blocks[0].firstRow)) && choice == kManuallyMatch) {
    wizard_->Owner().MsgBox(
        "If you wish to manually match an Outlook contact with a Fenwold entity you must select them individually.",
        forms::vbInformation, "Tandera");
    return;
  }
  // Every row of every block: a block dragged over three rows categorises all three.
  const LinksByEntryID links = IndexByEntryID(Links());
  for (const forms::RowBlock& block : blocks)
    for (int32_t row = block.firstRow; row <= block.lastRow; ++row)
      if (ApplyToRow(row, choice, links)) return;
}

bool WizardReview::ApplyToRow(int32_t row, const std::string& choice, const LinksByEntryID& links) {
  forms::Grid& grid = UI().Spread1;
  const std::string entryID = grid.Cell(row, kEntryIDColumn).text;
  grid.SetRow(row);
  grid.SetCol(kCategoryColumn);
  grid.SetText(choice);
  const auto found = links.find(entryID);
  if (found == links.end()) return false;
  clsLink* link = found->second.get();
  if (choice == kAskMeLater) {
    link->SetUserAction(veltrane::AskMeLater);
  } else if (choice == kCustomer || choice == kVendor) {
    const bool customer = choice == kCustomer;
    link->SetUserAction(veltrane::FenwoldAdd);
    link->SetStatusAction(customer ? veltrane::addCustomer : veltrane::addVendor);
    link->SetEntType(customer ? veltrane::fwCust : veltrane::fwVend);
  } else if (choice == kIgnore) {
    link->SetUserAction(veltrane::NoAction);
    link->SetStatusAction(veltrane::Ignore);
  } else if (choice == kManuallyMatch) {
    MatchByHand(*link);
    if (grid.MaxRows() == 0) wizard_->GoOnAsNext();
    return true;
  }
  return false;
}

// A contact matched by hand leaves the grid; its record is compared with it,
// and a difference becomes a conflict for the issue page.
void WizardReview::MatchByHand(clsLink& link) {
  frmMatch match(wizard_->Owner());
  match.LoadMatchForm(link);
  forms::Grid& grid = UI().Spread1;
  grid.SetCol(kCategoryColumn);
  if (link.ListID().empty()) {
    grid.SetText(kAskMeLater);
    return;
  }
  grid.SetText("Matched");
  link.SetStatusAction(veltrane::Linked);
  link.SetUserAction(fwSyncActionType{});
  FillCategoryGrid();
  const auto conflict = automation::New<clsConflictObj>();
  conflict->SetOutlookEntryID(link.EntryID());
  conflict->SetFenwoldObject(RecordOf(link));
  conflict->SetMappings(SyncSettings().ActiveDB());
  conflict->SetEntType(link.EntType());
  conflict->SetListID(link.ListID());
  conflict->SetIsDupe(false);
  MarkDirty(link.EntryID(), veltrane::DirtyInFenwold);
  const int32_t before = Issues().Count();
  Issues().Add(conflict, ktConflict, link.Name());
  if (Issues().Count() > before) link.SetUserAction(veltrane::NoAction);
}

void WizardReview::ShowNextIssue(bool forward) {
  ReviewControls& ui = UI();
  const clsIssues& issues = Issues();
  ui.lblIssueCtr.SetCaption(std::to_string(issues.GetUnaddressedCount()));
  const int32_t next = NextOpenIssue(issues, issuePosition_, forward);
  if (next == 0) {
    currentIssue_ = nullptr;
    currentLink_ = nullptr;
    wizard_->GoToPage(wizard_->HasPendingChanges(false) ? kPageAccept : kPageComplete);
    return;
  }
  ShowIssue(next);
  const IssueNavigation navigation = NavigationAt(issues, next);
  wizard_->UI().Command1[kNextButton].SetEnabled(navigation.next);
  wizard_->UI().Command1[kBackButton].SetEnabled(navigation.back);
}

void WizardReview::ShowIssue(int32_t position) {
  ReviewControls& ui = UI();
  issuePosition_ = position;
  currentIssue_ = Issues().Item(position);
  const auto conflict = currentIssue_->Issue().As<clsConflictObj>();
  currentLink_ = conflict ? Links().GetName(conflict->OutlookEntryID(), GetByEntryID) : nullptr;
  ui.lblIssueName.SetCaption(forms::LiteralCaption(currentIssue_->Name()));
  ui.lblRecordType.SetCaption(RecordTypeCaption(*currentIssue_));
  ui.fraConflict.SetVisible(currentIssue_->IssueType() == ktConflict);
  ui.fraDupe.SetVisible(currentIssue_->IssueType() == ktDuplicate);
  if (currentIssue_->IssueType() == ktConflict) {
    FillConflictGrid(ui.vaSpread3, *conflict->ConflictItems());
    ui.vaSpread3.SetColWidth(3, ui.vaSpread3.MaxRows() < 11 ? 17.875 : 15.875);
  } else if (currentIssue_->IssueType() == ktDuplicate) {
    ui.txtDupe.SetText(currentIssue_->Name());
    ReselectDuplicate();
  }
}

void WizardReview::Resolve(fwSyncActionType action) {
  if (!currentIssue_) return;
  currentIssue_->SetIsAddressed(true);
  if (currentLink_) currentLink_->SetUserAction(action);
  ShowNextIssue(true);
}

void WizardReview::IgnoreIssue(clsIssue& issue, clsLink* link) {
  issue.SetIsAddressed(true);
  const auto conflict = issue.Issue().As<clsConflictObj>();
  const bool duplicate = issue.IssueType() == ktDuplicate;
  if (link) link->SetUserAction(duplicate ? veltrane::AskMeLater : veltrane::ConflictNonResolve);
  if (conflict) MarkDirty(conflict->OutlookEntryID(), duplicate ? veltrane::DirtyInOutlook : veltrane::DirtyBoth);
}

void WizardReview::IgnoreAllConflicts() {
  for (int32_t position = 1; position <= Issues().Count(); ++position) {
    currentIssue_ = Issues().Item(position);
    const auto conflict = currentIssue_->Issue().As<clsConflictObj>();
    currentLink_ = conflict ? Links().GetName(conflict->OutlookEntryID(), GetByEntryID) : nullptr;
    IgnoreIssue(*currentIssue_, currentLink_.get());
  }
  ShowNextIssue(false);
}

void WizardReview::SaveDuplicateName() {
  if (!currentIssue_) return;
  const std::string name = UI().txtDupe.Text();
  const char* refusal = nullptr;
  if (TrimmedUpper(name) == TrimmedUpper(currentIssue_->Name()))
    refusal = "You will need to modify the name in order to create this contact in Fenwold.";
  else if (NameExists(name))
    refusal = "This name conflicts with another Fenwold contact.  Please try again.";
  if (refusal) {
    wizard_->Owner().MsgBox(refusal, forms::vbExclamation, "Fenwold Tandera");
    ReselectDuplicate();
    return;
  }
  if (currentLink_) {
    currentLink_->SetName(name);
    currentLink_->SetFileAs(name);
  }
  currentIssue_->SetIsAddressed(true);
  ShowNextIssue(true);
}

void WizardReview::ReselectDuplicate() {
  UI().txtDupe.SelectAll();
  try {
    UI().txtDupe.SetFocus();
  } catch (const automation::ComError&) {
  }
}

void WizardReview::FillAcceptTree() {
  forms::TreeView& tree = UI().TreeView1;
  tree.Clear();
  clsLinks& all = Links();
  std::unordered_set<std::string> made;
  for (int32_t position = 1; position <= all.Count(); ++position) {
    const clsLink& link = *all.Item(automation::Variant(position));
    const fwSyncActionType action = link.UserAction();
    if (action < veltrane::FenwoldMod || action > veltrane::OutlookAdd) continue;
    const bool toProduct = action == veltrane::FenwoldMod || action == veltrane::FenwoldAdd;
    const std::string root = toProduct ? "Changes/Additions to Fenwold  " : "Changes/Additions to Outlook         ";
    if (made.insert(root).second) {
      forms::TreeNode& node = tree.Add("", root, root);
      node.SetExpanded(true);
      node.SetBold(true);
      node.SetBackColor(forms::Rgb(236, 233, 216));
    }
    const bool change = action == veltrane::FenwoldMod || action == veltrane::OutlookMod;
    const std::string group = "group " + std::to_string(action);
    if (made.insert(group).second)
      tree.Add(root, group,
               std::string(change ? "Changes, " : "Additions, ") + std::to_string(all.GetCount(action)) +
                   " contact(s) will be updated");
    tree.Add(group, link.EntryID(), action == veltrane::OutlookAdd ? link.Name() : link.FileAs());
  }
}

}  // namespace pellamor::kantrell
