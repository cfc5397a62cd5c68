/*
 * Carries a run's contacts through the review: categorising those without a match, settling
 * conflicts and duplicate names, and listing the changes to accept. The links and issues of the
 * run are the shared state; the handlers record each decision as a user action or status on a
 * link, and as an addressed mark on an issue. BeginOpening clears the state of an earlier opening,
 * and DetermineSize must read the list names before CheckDuplicates or SaveDuplicateName can
 * recognise a taken name. ShowNextIssue steps through the open issues and leaves for the accept or
 * the complete page when none remains. FillAcceptTree finally reads the user actions back from the
 * links.
 */
#include "fwMerrowin/wizard/WizardReview.h"

#include <algorithm>
#include <cctype>
#include <utility>
#include <vector>

#include "fwMerrowin/AddinState.h"
#include "fwMerrowin/AddinLog.h"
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

// These texts are both what the user sees and what the code compares: FillCategoryGrid puts them
// in the drop-down and ApplyToRow tests the chosen text against them. Use the constants in both
// places, or a choice will match no branch.
constexpr const char* kAskMeLater = "Ask Me Later";
constexpr const char* kCustomer = "Customer";
constexpr const char* kVendor = "Vendor";
constexpr const char* kIgnore = "Ignore";
constexpr const char* kManuallyMatch = "Manually Match";
constexpr int32_t kNameColumn = 2;

// A status other than the three named ones, including the zero value of a link not yet
// categorised, shows as Ask Me Later.
const char* CategoryOf(veltrane::fwActionType status) {
  switch (status) {
    case veltrane::addVendor: return kVendor;
    case veltrane::addCustomer: return kCustomer;
    case veltrane::Ignore: return kIgnore;
    default: return kAskMeLater;
  }
}

// Cuts blanks at both ends, not tabs, and keeps those inside. For "  Ann Lee " first is 2 and the
// last non-blank is 8, so 7 characters remain and give "ANN LEE". A text of blanks alone becomes
// empty; without that test, substr would be called with npos and throw.
std::string TrimmedUpper(std::string text) {
  const size_t first = text.find_first_not_of(' ');
  text = first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of(' ') - first + 1);
  // The parameter is unsigned char because toupper is undefined for negative values, which a plain
  // char can hold for accented letters.
  std::ranges::transform(text, text.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

// Every name of one list, column 2 of its reader, into names.
void ReadNames(veltrane::fwEntType type, std::unordered_set<std::string>& names) {
  const automation::Ref<ListEntries> entries = veltrane::NameListEntries(type);
  entries->GetByActiveStatus(fwStatusAny);
  const automation::BoundedArray<std::string> values = entries->FieldValueStrings();
  // Entries count from 1 up to and including Count. The set drops repeats, so names shared by
  // customers and vendors are held once.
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
    // try_emplace leaves an existing entry alone: if positions 2 and 5 share an ID, the link at 2
    // stays. Passing the moved Ref beside link->EntryID() is sound, as std::move by itself moves
    // nothing; the Ref is taken over only inside the call, after the ID has been read.
    index.try_emplace(link->EntryID(), std::move(link));
  }
  return index;
}

}  // namespace

ReviewControls& WizardReview::UI() const { return wizard_->UI().review; }

// The handlers capture this, so the WizardReview has to live as long as the controls can still
// raise a click.
void WizardReview::WireControls(ReviewControls& ui) {
  ui.cmdTypeApply.Click = [this] { ApplyCategory(); };
  // The action names the side that gets changed, not the side that wins: when Outlook's data wins,
  // the Fenwold record is modified, and the reverse for the next button.
  ui.cmdOLWins.Click = [this] { Resolve(veltrane::FenwoldMod); };
  ui.cmdFWWins.Click = [this] { Resolve(veltrane::OutlookMod); };
  ui.cmdModifyDupe.Click = [this] { SaveDuplicateName(); };
  ui.Command2.Click = [this] {
    if (!currentIssue_) return;
    IgnoreIssue(*currentIssue_, currentLink_.get());
    // Looks forward from any position but the last, and backward from there: at 3 of 5 it goes on,
    // at 5 of 5 it turns back to issues skipped earlier.
    ShowNextIssue(issuePosition_ != Issues().Count());
  };
}

// namesLoaded_ has to fall together with the names; if it stayed true, DetermineSize would return
// at once and each name would seem free.
void WizardReview::BeginOpening() {
  namesLoaded_ = false;
  names_.clear();
  issuePosition_ = 0;
  currentIssue_ = nullptr;
  currentLink_ = nullptr;
}

void WizardReview::DetermineSize() {
  if (namesLoaded_) return;
  // Set before the reading, so a failed read is not tried again until BeginOpening resets it.
  namesLoaded_ = true;
  const WizardChoices choices = wizard_->Choices();
  for (const auto& [ticked, type] : {std::pair{choices.customers, veltrane::fwCust}, {choices.vendors, veltrane::fwVend}}) {
    if (!ticked) continue;
    try {
      ReadNames(type, names_);
    } catch (const automation::ComError& error) {
      // SubscriptOutOfRange is taken as a list without entries, and the loop goes on to the next
      // list. Any other error ends the reading, and the names gathered up to then stay in use.
      if (error.Number() != automation::errors::SubscriptOutOfRange) {
        SpitLog("DetermineSize - " + error.Description(), 0);
        return;
      }
      SpitLog("DetermineSize - No contacts found", 0);
    }
  }
}

// Compares exactly, capitals and blanks included, unlike the TrimmedUpper comparison in
// SaveDuplicateName. Before DetermineSize has filled the set, the answer is false for any name.
bool WizardReview::NameExists(const std::string& name) const { return names_.contains(name); }

// Makes one walk over the links with two independent tests: a contact to be added whose name is
// taken becomes a duplicate issue, and one with the status Ignore has that stored in the link
// database. An exception ends the walk and is only logged, so issues added before it remain.
void WizardReview::CheckDuplicates() {
  RoutineLinkDb links;
  try {
    clsLinks& all = Links();
    for (int32_t position = 1; position <= all.Count(); ++position) {
      // Item returns a counted reference that is gone after this line, so the plain reference
      // relies on the collection keeping the link alive.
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
  // Two walks with the same test: the first counts the rows, the second fills them. If the tests
  // differed, rows would stay blank or be written beyond the grid's size.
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
    // The zero status already shows as Ask Me Later, and this gives the link the matching user
    // action even if the user never touches its row.
    if (link.StatusAction() == veltrane::fwActionType{}) link.SetUserAction(veltrane::AskMeLater);
  }
  // With up to 10 rows the column has its full width, from 11 on it is 2 narrower; ShowIssue
  // treats its conflict grid the same way.
  ui.Spread1.SetColWidth(kEmailColumn, rows < 11 ? kEmailWidth : kEmailWidth - 2);
  const ombrise::fwDatabase& company = *SyncSettings().ActiveDB();
  ui.cboTypeApply.Clear();
  ui.cboTypeApply.AddItem(kAskMeLater);
  if (company.IncludeCustomers()) ui.cboTypeApply.AddItem(kCustomer);
  if (company.IncludeVendors()) ui.cboTypeApply.AddItem(kVendor);
  ui.cboTypeApply.AddItem(kIgnore);
  // Matching by hand is offered only while the company's first synchronisation is pending. The
  // selection then goes back to the first entry, so refilling the grid also resets the user's
  // choice.
  if (company.SyncInitialPending()) ui.cboTypeApply.AddItem(kManuallyMatch);
  ui.cboTypeApply.SetListIndex(0);
}

// Writes through the grid's current cell: the row is set once, then a column before each text. The
// entry ID cell is the row's key, from which ApplyToRow finds the link again.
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
  // Choice and blocks are copied before any row changes, because a match by hand refills the grid
  // and the drop-down that they come from.
  const std::string choice = ui.cboTypeApply.Text();
  const std::vector<forms::RowBlock> blocks = ui.Spread1.SelectedBlocks();
  // Matching by hand takes a single row: one block 4 to 4 passes, while 4 to 6, or two separate
  // blocks, brings the message and changes nothing. With no selection the loops below simply do
  // nothing.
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

// Returns true after a match by hand, which tells ApplyCategory to stop: the grid may have been
// rebuilt, and the row numbers of the selection would no longer fit. For the other choices it
// returns false and the next row follows.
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
    // Status and entity type are set as a pair, so that a link to be added as a vendor is not
    // still typed as a customer from an earlier choice.
    link->SetStatusAction(customer ? veltrane::addCustomer : veltrane::addVendor);
    link->SetEntType(customer ? veltrane::fwCust : veltrane::fwVend);
  } else if (choice == kIgnore) {
    link->SetUserAction(veltrane::NoAction);
    link->SetStatusAction(veltrane::Ignore);
  } else if (choice == kManuallyMatch) {
    MatchByHand(*link);
    // When the last unmatched contact has been matched, nothing is left to categorise and the
    // wizard moves on as if Next had been pressed.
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
  // Only the column is set, since ApplyToRow has already made the contact's row current.
  grid.SetCol(kCategoryColumn);
  // An empty list ID after the form means that no record was chosen; the row returns to Ask Me
  // Later and the link's actions stay as they were.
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
  // Add may leave the count unchanged, so comparing it shows whether an issue was really taken in.
  // From 4 to 5, the link gets NoAction and waits for the issue page; from 4 to 4, it keeps the
  // cleared action set above.
  const int32_t before = Issues().Count();
  Issues().Add(conflict, ktConflict, link.Name());
  if (Issues().Count() > before) link.SetUserAction(veltrane::NoAction);
}

// Callers mark the current issue as addressed first; otherwise the counter would include it and
// the search could offer it again.
void WizardReview::ShowNextIssue(bool forward) {
  ReviewControls& ui = UI();
  const clsIssues& issues = Issues();
  ui.lblIssueCtr.SetCaption(std::to_string(issues.GetUnaddressedCount()));
  const int32_t next = NextOpenIssue(issues, issuePosition_, forward);
  // Positions start at 1, so 0 stands for no open issue. Clearing the current issue makes a later
  // click on the issue buttons do nothing, as their handlers test it first.
  if (next == 0) {
    currentIssue_ = nullptr;
    currentLink_ = nullptr;
    wizard_->GoToPage(wizard_->HasPendingChanges(false) ? kPageAccept : kPageComplete);
    return;
  }
  ShowIssue(next);
  const IssueNavigation navigation = NavigationAt(issues, next);
  wizard_->EnableNavigation(navigation.next, navigation.back);
}

void WizardReview::ShowIssue(int32_t position) {
  ReviewControls& ui = UI();
  issuePosition_ = position;
  currentIssue_ = Issues().Item(position);
  const auto conflict = currentIssue_->Issue().As<clsConflictObj>();
  // The link is looked up by the contact's entry ID and may be null, so users of currentLink_ have
  // to test it.
  currentLink_ = conflict ? Links().GetName(conflict->OutlookEntryID(), GetByEntryID) : nullptr;
  ui.lblIssueName.SetCaption(forms::LiteralCaption(currentIssue_->Name()));
  ui.lblRecordType.SetCaption(RecordTypeCaption(*currentIssue_));
  ui.fraConflict.SetVisible(currentIssue_->IssueType() == ktConflict);
  ui.fraDupe.SetVisible(currentIssue_->IssueType() == ktDuplicate);
  if (currentIssue_->IssueType() == ktConflict) {
    // Relies on a ktConflict issue holding a clsConflictObj; the pointer is not tested here as it
    // was for the link.
    FillConflictGrid(ui.vaSpread3, *conflict->ConflictItems());
    ui.vaSpread3.SetColWidth(3, ui.vaSpread3.MaxRows() < 11 ? 17.875 : 15.875);
  } else if (currentIssue_->IssueType() == ktDuplicate) {
    ui.txtDupe.SetText(currentIssue_->Name());
    ReselectDuplicate();
  }
}

// The issue counts as settled even when no link was found; in that case there is just no action to
// record.
void WizardReview::Resolve(fwSyncActionType action) {
  if (!currentIssue_) return;
  currentIssue_->SetIsAddressed(true);
  if (currentLink_) currentLink_->SetUserAction(action);
  ShowNextIssue(true);
}

// A duplicate is put off (AskMeLater, dirty in Outlook), while a conflict is recorded as
// unresolved and dirty on both sides. It does not move on; the callers do that, which lets
// IgnoreAllConflicts use it in a loop.
void WizardReview::IgnoreIssue(clsIssue& issue, clsLink* link) {
  issue.SetIsAddressed(true);
  const auto conflict = issue.Issue().As<clsConflictObj>();
  const bool duplicate = issue.IssueType() == ktDuplicate;
  if (link) link->SetUserAction(duplicate ? veltrane::AskMeLater : veltrane::ConflictNonResolve);
  if (conflict) MarkDirty(conflict->OutlookEntryID(), duplicate ? veltrane::DirtyInOutlook : veltrane::DirtyBoth);
}

// Despite the name, duplicates are ignored too. With the whole list then addressed, the closing
// ShowNextIssue finds nothing open and leaves the page.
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
  // Blanks at the ends and capitals do not count as a change: for "Ann Lee", the entry " ann lee"
  // is refused. Only a name that really differs is then looked up among the list names.
  if (TrimmedUpper(name) == TrimmedUpper(currentIssue_->Name()))
    refusal = "You will need to modify the name in order to create this contact in Fenwold.";
  else if (NameExists(name))
    refusal = "This name conflicts with another Fenwold contact.  Please try again.";
  if (refusal) {
    wizard_->Owner().MsgBox(refusal, forms::vbExclamation, "Fenwold Tandera");
    ReselectDuplicate();
    return;
  }
  // Both names are written, because the accept tree shows FileAs for an addition to Fenwold. The
  // user action is not touched here.
  if (currentLink_) {
    currentLink_->SetName(name);
    currentLink_->SetFileAs(name);
  }
  currentIssue_->SetIsAddressed(true);
  ShowNextIssue(true);
}

void WizardReview::ReselectDuplicate() {
  UI().txtDupe.SelectAll();
  // The text is already selected, so a ComError from SetFocus costs only the focus and is dropped;
  // passed on, it would break off the showing of the issue.
  try {
    UI().txtDupe.SetFocus();
  } catch (const automation::ComError&) {
  }
}

void WizardReview::FillAcceptTree() {
  forms::TreeView& tree = UI().TreeView1;
  tree.Clear();
  clsLinks& all = Links();
  // Holds the keys of the roots and groups already in the tree, so each is added when its first
  // contact appears, and a side without changes gets no heading.
  std::unordered_set<std::string> made;
  for (int32_t position = 1; position <= all.Count(); ++position) {
    const clsLink& link = *all.Item(automation::Variant(position));
    const fwSyncActionType action = link.UserAction();
    // The range test needs the four change and addition actions to lie together in the enum, from
    // FenwoldMod to OutlookAdd; a value placed between them would be listed as well.
    if (action < veltrane::FenwoldMod || action > veltrane::OutlookAdd) continue;
    const bool toProduct = action == veltrane::FenwoldMod || action == veltrane::FenwoldAdd;
    // The text is also the node's key, trailing blanks included, and the groups name their parent
    // by it.
    const std::string root = toProduct ? "Changes/Additions to Fenwold  " : "Changes/Additions to Outlook         ";
    if (made.insert(root).second) {
      forms::TreeNode& node = tree.Add("", root, root);
      node.SetExpanded(true);
      node.SetBold(true);
      node.SetBackColor(forms::Rgb(236, 233, 216));
    }
    const bool change = action == veltrane::FenwoldMod || action == veltrane::OutlookMod;
    const std::string group = "group " + std::to_string(action);
    // GetCount covers the whole collection, so the caption has the final number as soon as the
    // first contact of the group is met.
    if (made.insert(group).second)
      tree.Add(root, group,
               std::string(change ? "Changes, " : "Additions, ") + std::to_string(all.GetCount(action)) +
                   " contact(s) will be updated");
    tree.Add(group, link.EntryID(), action == veltrane::OutlookAdd ? link.Name() : link.FileAs());
  }
}

}  // namespace pellamor::kantrell
