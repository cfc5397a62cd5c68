/*
 * Walks the user through the open issues of a synchronisation, one at a time, in a modal window.
 * LoadIssueForm starts the walk; ShowNextIssue finds the next open issue, and ShowIssue makes it
 * current and shows the panel for its type. The buttons act on the current issue, and those that
 * settle or skip it mark it addressed before moving on. When no open issue is left, ShutMeDown
 * hides the window and LoadIssueForm unloads it. The handlers share issuePosition_ and
 * currentIssue_, which is null outside the walk.
 */
#include "fwMerrowin/wizard/frmErrors.h"

#include <string>
#include <utility>

#include "fwMerrowin/AddinState.h"
#include "fwMerrowin/AddinEnvironment.h"
#include "fwMerrowin/AddinHelp.h"
#include "fwMerrowin/AddinLog.h"
#include "fwMerrowin/EngineRun.h"
#include "fwMerrowin/SyncFolders.h"
#include "fwMerrowin/IssueRecords.h"
#include "fwMerrowin/wizard/AddinEngine.h"
#include "fwMerrowin/wizard/FormHelpers.h"
#include "fwMerrowin/wizard/FormLayout.h"
#include "fwMerrowin/wizard/IssueWalk.h"
#include "fwSyncDataShare/fwDatabase.h"
#include "fwSyncDataShare/fwSyncDataShare.h"
#include "fwSyncOutlook/EngineLog.h"
#include "fwSyncOutlook/dbManager.h"
#include "fwSyncOutlook/fwSyncOutlook.h"
#include "platform/forms/Desktop.h"
#include "platform/automation/Variant.h"
#include "platform/mail/Application.h"
#include "platform/mail/ContactItem.h"
#include "platform/mail/MAPIFolder.h"

namespace pellamor::kantrell {
namespace {

using forms::Rgb;

constexpr forms::Color kGreyTitle = Rgb(128, 128, 128);
constexpr forms::Color kRed = Rgb(255, 0, 0);
// ProcessConflict reports this failure as a plain text. The comparison is exact, so if the
// engine's wording changed, the user would see the raw text instead of the connection message.
constexpr const char* kConnectionErrorResult = "CONFLICT CONN ERROR";

// Reads the exception being handled, so it is meaningful only inside a catch block.
std::string Description() { return veltrane::DescribeFailure(std::current_exception()); }

// The hourglass for the length of one resolution, however it ends.
class Hourglass {
public:
  explicit Hourglass(forms::Desktop& desktop) : desktop_(desktop) { desktop_.SetMousePointer(forms::Pointer::Hourglass); }
  Hourglass(const Hourglass&) = delete;
  Hourglass& operator=(const Hourglass&) = delete;
  // Sets the default pointer rather than the one found at the start, so an hourglass nested in
  // another would end the outer one early.
  ~Hourglass() { desktop_.SetMousePointer(forms::Pointer::Default); }

private:
  forms::Desktop& desktop_;
};

// The engine's writes into a contact for the length of one resolution,
// however it ends: the contact watch takes them for no edits of the user's.
class ResolutionWrites {
public:
  ResolutionWrites() { ThreadAddinState().IgnorePropertyChange = true; }
  ResolutionWrites(const ResolutionWrites&) = delete;
  ResolutionWrites& operator=(const ResolutionWrites&) = delete;
  // Clears the flag outright instead of restoring its earlier value. Two of these must not
  // overlap, or the contact watch would wake while the outer one is still writing.
  ~ResolutionWrites() { ThreadAddinState().IgnorePropertyChange = false; }
};

// The object, or error 91 for none.
template <class T> const automation::Ref<T>& RequireObject(const automation::Ref<T>& object) {
  // Turns a missing object into an exception, so that the callers' catch blocks log it like any
  // other failure instead of a null reference being used.
  if (!object) throw automation::RuntimeError(automation::errors::ObjectVariableNotSet, "kantrell");
  return object;
}

constexpr Look kPanelTitle{.bold = true, .points = kTitlePoints, .color = kGreyTitle};
constexpr Look kColumnHeading{.bold = true, .color = kGreyTitle};
constexpr Look kWarning{.bold = true, .color = kRed};

// The four panels take the same rectangle and lie on top of each other, so at most one may be
// visible; ShowIssue sees to that. A null text marks a label whose caption is filled in for each
// issue.
void LayOutPanel(IssuePanel& panel, const char* title) {
  // clang-format off
  LayOut({
      {panel.frame, {8, 48, 638, 318}},
      {panel.lblTitle, title, {8, 4, 300, 24}, kPanelTitle},
      {panel.lblRecordType, nullptr, {8, 32, 130, 20}, kBold},
      {panel.lblIssueName, nullptr, {140, 32, 480, 20}},
  });
  // clang-format on
}

// The heading and the count of issues.
void LayOutHeader(ErrorsControls& ui) {
  // clang-format off
  LayOut({
      {ui.lblHeading, "Synchronization Issues", {8, 8, 300, 24}, {.bold = true, .points = kTitlePoints}},
      {ui.lblIssueCaption, "Number of Issues:", {440, 14, 140, 20}, kBold},
      {ui.lblIssueCtr, nullptr, {592, 14, 50, 20}, kWarning},
  });
  // clang-format on
}

// The panel of a failed record.
void LayOutErrorPanel(ErrorsControls& ui) {
  LayOutPanel(ui.fraError, "Error");
  // clang-format off
  LayOut({
      {ui.lblErrorText,
       "An error was encountered while synchronizing the specified contact.  The description is provided below.  "
       "Click OK to skip synchronizing the contact and address this issue later.  You need to correct the problem "
       "before this contact can be synchronized.",
       {8, 60, 620, 60}},
      {ui.fraDescription, "Description", {8, 128, 620, 120}},
      {ui.lblErrText, nullptr, {8, 20, 600, 90}, kWarning},
      {ui.cmdErrUnderstood, "OK", {518, 262, 110, 26}},
  });
  // clang-format on
}

// The panel of a conflict: the two sides' fields side by side.
void LayOutConflictPanel(ErrorsControls& ui) {
  LayOutPanel(ui.fraConflict, "Conflict");
  // clang-format off
  LayOut({
      {ui.lblConflictText, "This contact has been modified in both Fenwold and Outlook since you last synchronized.",
       {8, 56, 620, 18}},
      {ui.lblConflictHelp,
       "To resolve this conflict, select the record that has the correct information.  If you are unsure, click "
       "Ignore this Conflict.  The data for this record will remain different in Fenwold and Outlook.",
       {8, 76, 620, 32}},
      {ui.lblFenwoldField, "Fenwold Field", {8, 112, 276, 18}, kColumnHeading},
      {ui.lblOutlookField, "Outlook Contacts Field", {288, 112, 300, 18}, kColumnHeading},
      {ui.vaSpread2, {8, 132, 620, 110}},
      {ui.cmdFWWins, "This is Correct", {100, 248, 110, 26}},
      {ui.cmdOLWins, "This is Correct", {374, 248, 110, 26}},
      {ui.lblKeepBoth,
       "To keep information from both columns, choose Ignore this Conflict.  Then, update the contact in one "
       "application to contain all of the changes and resynchronize.",
       {8, 280, 620, 32}},
      {ui.cmdIgnore0, "Ignore this Conflict", {492, 248, 136, 26}},
  });
  // clang-format on
  for (const auto& [col, width] : {std::pair{1, 16.0}, {2, 24.0}, {3, 16.0}, {4, 24.0}}) ui.vaSpread2.SetColWidth(col, width);
}

// The panel of a name that exists already in the company file.
void LayOutDuplicatePanel(ErrorsControls& ui) {
  LayOutPanel(ui.fraDupeError, "Conflict");
  // clang-format off
  LayOut({
      {ui.lblDupeBold, "A contact by this name already exists in Fenwold.", {8, 60, 620, 18}, kBold},
      {ui.lblDupeText,
       "This conflict can occur when you have two customers or vendors with the same name.  Edit one of the names so "
       "that each name is unique.\rTypically, you see this issue when you add a contact in Outlook that already "
       "exists in Fenwold.\r- Click Delete to remove the duplicate contact from Outlook.\r- Click Ignore to address "
       "this issue later.",
       {8, 84, 620, 120}},
      {ui.cmdDupeDelete, "Delete", {400, 262, 110, 26}},
      {ui.cmdIgnore2, "Ignore", {518, 262, 110, 26}},
  });
  // clang-format on
}

// The panel of a contact whose record was deleted.
void LayOutDeletedPanel(ErrorsControls& ui) {
  LayOutPanel(ui.fraDeleted, "Deleted Contact");
  // clang-format off
  LayOut({
      {ui.lblDeletedBold, "This contact has been deleted in Fenwold.", {8, 60, 620, 18}, kBold},
      {ui.lblDeletedText, "What action would you like to take with the specified contact in Outlook?", {8, 84, 620, 36}},
      {ui.cmdDeleteContact[0], "Delete Contact", {8, 140, 160, 26}},
      {ui.cmdDeleteContact[1], "Move To Archive Folder", {8, 174, 160, 26}},
      {ui.cmdIgnore1, "Ignore", {8, 208, 160, 26}},
  });
  // clang-format on
}

// The buttons along the bottom.
void LayOutButtons(ErrorsControls& ui) {
  // clang-format off
  LayOut({
      {ui.cmdHelp, "&Help", {8, 386, 80, 26}},
      {ui.cmdBack, "< Previous", {310, 386, 100, 26}},
      {ui.cmdNext, "Next Issue >", {416, 386, 100, 26}},
      {ui.cmdClose, "Ignore All Issues", {522, 386, 124, 26}},
  });
  // clang-format on
}

}  // namespace

IssuePanel& ErrorsControls::Panel(ktIssueType type) {
  switch (type) {
    case ktError: return fraError;
    case ktConflict: return fraConflict;
    case ktDuplicate: return fraDupeError;
    // A type outside the list would also get the deleted panel, which is why ShowIssue checks the
    // range before it asks.
    default: return fraDeleted;
  }
}

int32_t IssueHelpId(ktIssueType type) {
  switch (type) {
    case ktError: return 32;
    case ktConflict: return 31;
    case ktDuplicate: return 30;
    case ktDeleted: return 9;
  }
  // Reached for a value that is none of the named types. The Help button takes 0 as no topic and
  // opens nothing.
  return 0;
}

void frmErrors::OnLoad() {
  auto& ui = UI();
  SetCaption("Tandera: Synchronization Issues");
  SetStyle({.fixedBorder = true, .minMaxButtons = false, .controlBox = true, .showInTaskbar = false, .centred = false});
  Resize(Px(9810), Px(6345));
  // Designed disabled: LoadIssueForm enables it.
  SetEnabled(false);
  // The header, panels and buttons are laid out before the handlers are connected. The handlers
  // capture this, so they are valid as long as the form itself.
  LayOutHeader(ui);
  LayOutErrorPanel(ui);
  LayOutConflictPanel(ui);
  LayOutDuplicatePanel(ui);
  LayOutDeletedPanel(ui);
  LayOutButtons(ui);

  // The user has taken note of the error, but the record is still not synchronised: it counts as
  // addressed, which takes it out of this walk, and stays unresolved. Unlike Ignore, this does not
  // set the ignored mark.
  ui.cmdErrUnderstood.Click = [this] {
    Current().SetIsResolved(false);
    Current().SetIsAddressed(true);
    ShowNextIssue(true);
  };
  for (forms::CommandButton* ignore : {&ui.cmdIgnore0, &ui.cmdIgnore1, &ui.cmdIgnore2})
    ignore->Click = [this] { Ignore(); };
  // Next and Previous move without marking anything, so the issue left behind stays open and can
  // be reached again.
  ui.cmdNext.Click = [this] { ShowNextIssue(true); };
  ui.cmdBack.Click = [this] { ShowNextIssue(false); };
  // Ends the walk without marking the remaining issues, which stay unaddressed.
  ui.cmdClose.Click = [this] { ShutMeDown(); };
  ui.cmdHelp.Click = [this] {
    // Without a current issue the ID is 0 and no topic is opened; Current() is not touched in that
    // case.
    if (const int32_t helpId = currentIssue_ ? IssueHelpId(Current().IssueType()) : 0) ShowHelpTopic(helpId);
  };
  ui.cmdOLWins.Click = [this] { ResolveConflict(ombrise::fwOutlookWins); };
  ui.cmdFWWins.Click = [this] { ResolveConflict(ombrise::fwFenwoldWins); };
  ui.cmdDupeDelete.Click = [this] { DeleteDuplicate(); };
  ui.cmdDeleteContact[0].Click = [this] { ActOnDeletedContact(false); };
  ui.cmdDeleteContact[1].Click = [this] { ActOnDeletedContact(true); };
}

// With more than one issue open the focus goes to Next. With a single one there is no other issue
// to go to, so the heading takes it.
void frmErrors::OnActivate() {
  if (Issues().GetUnaddressedCount() == 1)
    FocusOn(UI().lblHeading);
  else
    FocusOn(UI().cmdNext);
}

// Runs the whole walk and returns when the window has closed. Failures are logged and not passed
// on to the caller.
void frmErrors::LoadIssueForm(forms::Form* owner) {
  try {
    // Position 0 lies before the first issue, so the forward search starts from the beginning.
    // NextOpenIssue also answers 0 when it finds nothing.
    issuePosition_ = 0;
    UI();
    // Has to come after OnLoad, which leaves the window disabled.
    SetEnabled(true);
    ShowNextIssue(true);
    // Nothing open: the browser closed itself before it was shown.
    if (currentIssue_) Show(forms::ShowMode::Modal, owner);
  } catch (...) {
    SpitLog("ERROR - LoadIssueForm - " + Description(), 0);
  }
  // Done after success and failure alike, so the next call starts with a fresh window and no issue
  // held over.
  Unload();
  currentIssue_ = nullptr;
}

void frmErrors::ShowNextIssue(bool forward) {
  const clsIssues& issues = Issues();
  // The count covers unaddressed issues. With three open, OK on one brings it to 2, while merely
  // pressing Next leaves it at 3.
  UI().lblIssueCtr.SetCaption(std::to_string(issues.GetUnaddressedCount()));
  const int32_t next = NextOpenIssue(issues, issuePosition_, forward);
  // No open issue remains in the walk, so the window closes itself. When this happens on the first
  // call, LoadIssueForm sees the null currentIssue_ and does not show the window at all.
  if (next == 0) return ShutMeDown();
  ShowIssue(next);
  UpdateNavigation();
}

void frmErrors::ShowIssue(int32_t position) {
  auto& ui = UI();
  issuePosition_ = position;
  currentIssue_ = Issues().Item(position);
  // Name and record type are set on all four panels, and all are hidden, before the one that fits
  // is shown. That clears the panel of the previous issue.
  for (IssuePanel* panel : {&ui.fraConflict, &ui.fraError, &ui.fraDeleted, &ui.fraDupeError}) {
    panel->lblIssueName.SetCaption(forms::LiteralCaption(Current().Name()));
    panel->lblRecordType.SetCaption(RecordTypeCaption(Current()));
    panel->frame.SetVisible(false);
  }
  const ktIssueType type = Current().IssueType();
  // The test relies on ktError being the lowest and ktDeleted the highest type. For a value
  // outside that range all panels stay hidden.
  if (type < ktError || type > ktDeleted) return;
  ui.Panel(type).frame.SetVisible(true);
  // The type decides which class the issue object is read as: clsErrorObj for errors and
  // clsConflictObj for conflicts. Elsewhere duplicates are read as clsConflictObj and deleted
  // contacts as clsErrorObj.
  if (type == ktError)
    ui.lblErrText.SetCaption(forms::LiteralCaption(Current().Issue().As<clsErrorObj>()->ErrorDescription()));
  if (type == ktConflict) FillConflictGrid(ui.vaSpread2, *Current().Issue().As<clsConflictObj>()->ConflictItems());
}

void frmErrors::UpdateNavigation() {
  auto& ui = UI();
  const IssueNavigation navigation = NavigationAt(Issues(), issuePosition_);
  ui.cmdBack.SetEnabled(navigation.back);
  ui.cmdNext.SetEnabled(navigation.next);
  // The focus moves only when Next is enabled, and it does so after a step back as well.
  if (navigation.next) FocusOn(ui.cmdNext);
}

// Hiding the window ends the modal Show in LoadIssueForm, which then unloads it. Current() must
// not be used after this, because there is no current issue any more.
void frmErrors::ShutMeDown() {
  currentIssue_ = nullptr;
  Hide();
}

// The common end of each successful resolution. It must finish with the current issue before the
// last call, since ShowNextIssue puts another one in its place or closes the window. Callers
// therefore read what they need from the issue beforehand and do nothing after it.
void frmErrors::Resolve(veltrane::fwSyncActionType tally, veltrane::fwEntType entityType) {
  TallyRecordAction(entityType, tally);
  Current().SetIsResolved(true);
  Current().SetIsAddressed(true);
  ShowNextIssue(true);
}

// Addressed takes the issue out of this walk; ignored and unresolved record that the two sides
// still differ.
void frmErrors::Ignore() {
  Current().SetIsAddressed(true);
  Current().SetIsIgnored(true);
  Current().SetIsResolved(false);
  ShowNextIssue(true);
}

// Either side's result is read alike: empty is done, the connection failure
// has its own message, any other text is the engine's own for the user.
void frmErrors::ResolveConflict(ombrise::fwConflictAction action) {
  const bool outlookWins = action == ombrise::fwOutlookWins;
  SpitLog(outlookWins ? "OL_WINS Declared" : "FW_WINS Declared", 1);
  std::string result;
  {
    // The inner block ends the hourglass and the write guard before a message box opens or the
    // next issue appears.
    Hourglass hourglass(Owner());
    ResolutionWrites writes;
    result = NewAddinEngine()->ProcessConflict(Current().Issue(), action);
  }
  if (result.empty()) {
    const auto conflict = Current().Issue().As<clsConflictObj>();
    // The tally names the side that was written, which is the losing one: when Outlook wins, the
    // Fenwold record was modified, and the other way round.
    return Resolve(outlookWins ? veltrane::FenwoldMod : veltrane::OutlookMod, conflict->EntType());
  }
  // On any failure the issue keeps its marks and stays on screen, so the user can choose again or
  // ignore it.
  if (result == kConnectionErrorResult)
    Owner().MsgBox("There was an error connecting to Fenwold, please try again.", forms::vbExclamation, "Tandera");
  else if (outlookWins)
    Owner().MsgBox("There was an error processing this conflict.\r\r" + result, forms::vbExclamation, "Tandera");
  else
    Owner().MsgBox("Outlook reported an error saving this contact.  Please resync to resolve conflict.\r\r" + result,
                   forms::vbExclamation, "Tandera");
}

void frmErrors::DeleteDuplicate() {
  const auto duplicate = Current().Issue().As<clsConflictObj>();
  try {
    Hourglass hourglass(Owner());
    // Looked up directly, so that a contact that is gone is told by the mail client's own text.
    MailNamespace()->GetItemFromID(duplicate->OutlookEntryID(), automation::Variant::Missing())->Delete();
  } catch (...) {
    // The hourglass has already ended when this opens, because leaving the try block destroyed it.
    // The issue stays open and nothing is tallied.
    Owner().MsgBox("There was an error when deleting this contact: " + Description(), forms::vbExclamation, "Tandera");
    return;
  }
  Resolve(veltrane::OutlookDel, duplicate->EntType());
}

// The contact's link rows go only when the contact went: a contact left in
// place keeps its link, so that a later run does not add it again.
void frmErrors::ActOnDeletedContact(bool archive) {
  // Deletes the contact or moves it to the archive folder. Either way it has left the synchronised
  // contacts, so both are tallied as OutlookDel. A failure is logged without a message box and the
  // issue stays on screen.
  const auto deleted = Current().Issue().As<clsErrorObj>();
  const veltrane::fwEntType entityType = deleted->EntityType();
  std::string entryID;
  bool done = false;
  {
    Hourglass hourglass(Owner());
    try {
      const automation::Ref<mail::ContactItem> contact = RequireObject(deleted->Contact());
      // Read before the contact is deleted or moved, since the link rows are looked up by this ID
      // afterwards.
      entryID = contact->EntryID();
      if (!archive) {
        contact->Delete();
        SpitLog("DeleteItem - Contact deleted successfully.", 1);
        done = true;
      } else if (DoArchiveFolder()) {
        // Taken before the move for the log line, so that the contact is not read again once it
        // has gone to another folder.
        const std::string fileAs = contact->FileAs();
        contact->Move(archiveFolder_);
        SpitLog("RelocateContact - " + fileAs + " successfully relocated to archive folder.", 1);
        done = true;
      }
    } catch (...) {
      SpitLog(std::string(archive ? "RelocateContact - Error relocating contact to archive folder: "
                                  : "DeleteItem - Error deleting FW removed contact: ") +
                  Description(),
              0);
    }
    if (done) RoutineLinkDb()->DeleteEntries(veltrane::ByEntryID, entryID);
  }
  // Outside the block, so the pointer is back to normal before the next issue is shown.
  if (done) Resolve(veltrane::OutlookDel, entityType);
}

// Leaves the folder in archiveFolder_ and returns true, or logs the failure and returns false, in
// which case ActOnDeletedContact does not move the contact.
bool frmErrors::DoArchiveFolder() {
  ombrise::fwDatabase& company = *SyncSettings().ActiveDB();
  try {
    // An empty ID and an ID whose folder can no longer be found both give null, and both lead to a
    // new folder below.
    archiveFolder_ = company.ArchiveFolderID().empty() ? nullptr : GetFolder(company.ArchiveFolderID());
    if (archiveFolder_) {
      SpitLog("DoArchiveFolder - Archive folder located.", 1);
      return true;
    }
    SpitLog("DoArchiveFolder - ArchiveFolder not found, creating.", 1);
    // Created under the current issue's root folder and named after the company, as in "Acme -
    // Archive". A missing root folder raises error 91, which the catch below logs.
    archiveFolder_ = RequireObject(Current().RootFolder())->Folders()->Add(company.CompanyName() + " - Archive");
    company.SetArchiveFolderID(archiveFolder_->EntryID());
    // Saved at once, so that the new folder's ID is kept and later contacts go to the same folder
    // instead of a second one.
    SyncSettings().SaveManifest(false);
    SpitLog("DoArchiveFolder - ArchiveFolder successfully created.", 1);
    return true;
  } catch (...) {
    SpitLog("DoArchiveFolder - Error accessing/creating archive folder: " + Description(), 0);
    return false;
  }
}

}  // namespace pellamor::kantrell
