/*
 * Turns what the engine reports into entries of Links() and Issues(), counts on the wizard's
 * labels and calls on the window named by the run state's ActiveWindow. Flags in the thread's
 * AddinState tie the handlers together: RecordProcessed hands CancelRequested back to the engine,
 * while BackError sets RunFailed, which WorkDone reads so that a failed run is not announced a
 * second time. Both BackError and WorkDone clear WorkInProgress, which a pending shutdown of the
 * controller waits for.
 */
#include "fwMerrowin/EngineHandlers.h"

#include <exception>

#include "fwMerrowin/AddinConnection.h"
#include "fwMerrowin/AddinState.h"
#include "fwMerrowin/AddinLog.h"
#include "fwMerrowin/EngineRun.h"
#include "fwMerrowin/SyncFolders.h"
#include "fwMerrowin/AddinWindows.h"
#include "fwMerrowin/IssueRecords.h"
#include "fwMerrowin/clsIssues.h"
#include "fwMerrowin/clsLinks.h"
#include "fwMerrowin/clsMerrowin.h"
#include "fwSyncDataShare/fwSyncDataShare.h"
#include "fwSyncOutlook/EngineLog.h"
#include "fwSyncOutlook/PassRoutines.h"
#include "fwSyncOutlook/dbManager.h"
#include "platform/forms/Desktop.h"
#include "platform/mail/ContactItem.h"

namespace pellamor::kantrell {
namespace {

using automation::Ref;
using namespace veltrane;
using enum clsMerrowin::TallyCounter;

// Fills only what both kinds of pass know about a pair; the return type and the user action are
// left to the caller. Six of the parameters are plain strings, so two swapped arguments would
// still compile: keep the order entry ID, list ID, then company, file-as name, phone, email.
Ref<clsLink> NewLink(const std::string& name, const std::string& entryID, const std::string& listID, fwEntType type,
                     const std::string& company, const std::string& fileAs, const std::string& phone,
                     const std::string& email) {
  const Ref<clsLink> link = Links().Add(name);
  link->SetEntryID(entryID);
  link->SetListID(listID);
  link->SetEntType(type);
  link->SetEmail(email);
  link->SetCompanyName(company);
  link->SetPhone(phone);
  link->SetFileAs(fileAs);
  return link;
}

// The company's InitialRun value tells which folders the import filled: RunCustomer deletes the
// customer folder alone, RunBoth deletes both, and a value outside the three tested deletes
// nothing.
void DeleteImportFolders(ombrise::fwDatabase& company) {
  const ombrise::ktRunInitialOpt firstImport = company.InitialRun();
  if (firstImport == ombrise::RunBoth || firstImport == ombrise::RunCustomer) DeleteFolder(company.CustFolderID());
  if (firstImport == ombrise::RunBoth || firstImport == ombrise::RunVendor) DeleteFolder(company.VendFolderID());
}

// The Fenwold connection is closed before the window hears of the end. Only the wizard windows
// learn whether the run was cancelled; the progress window is closed and followed by the finish
// window either way.
void ShowWorkDone(ktActiveWindow window, bool cancelled) {
  switch (window) {
    case ktWizard:
    case ktConfig:
      CloseFenwoldConnection();
      Windows().NotifyWorkComplete(window, cancelled);
      break;
    case ktMain:
      CloseFenwoldConnection();
      Windows().CloseWaiting(false);
      Windows().LoadFinish(false);
      break;
    default:
      break;
  }
}

}  // namespace

// The action names the side that gets written, which is the losing one: when Outlook wins, the
// Fenwold record is modified (FenwoldMod), and the other way round.
fwSyncActionType ActionForConflictRule(ombrise::fwConflictAction rule) {
  switch (rule) {
    case ombrise::fwOutlookWins: return FenwoldMod;
    case ombrise::fwFenwoldWins: return OutlookMod;
    case ombrise::fwRaiseConflict: return ConflictResolve;
    case ombrise::fwIgnoreAll: return NoAction;
    default: return fwSyncActionType{};
  }
}

// The number is compared as unsigned because these codes have the top bit set and arrive negative:
// -2147220458 is 0x80040416 and gives kProductNotRunning. The three refusal codes serve as their
// own index and pass through unchanged.
int32_t EngineConnectErrorIndex(int32_t errorNumber) {
  switch (static_cast<uint32_t>(errorNumber)) {
    case kRefusedSampleCompany:
    case kRefusedOldVersion:
    case kRefusedUnknownEdition: return errorNumber;
    case 0x80040414u: return kProductModalWindowOpen;
    case 0x80040416u: return kProductNotRunning;
    case 0x80040417u: return kNoCompanyFileOpen;
    case 0x8004041Au: return kPermissionDenied;
    case 0x8004041Cu: return kGeneralConnectError;
    case 0x80040420u: return kAdministratorDeniedAccess;
    default: return kUnknownConnectError;
  }
}

// Returns the count after the increment, so the first match is shown as 1; showing it is left to
// the caller.
int32_t EngineHandlers::CountTally(int32_t counter) { return ++controller_.LinkCounters[counter]; }

// ReturnLink and ReturnAction share these two counters; the page chooses only where the number
// appears.
void EngineHandlers::CountByType(fwEntType type, TallyPage page, const char* customersText, const char* vendorsText) {
  if (type == fwCust)
    Windows().ShowTally(kTallyCustomer, page, std::to_string(CountTally(kMatchedCustomers)) + customersText);
  else
    Windows().ShowTally(kTallyVendors, page, std::to_string(CountTally(kMatchedVendors)) + vendorsText);
}

void EngineHandlers::RecordProcessed(int16_t& RecordNumber, int16_t& TotalRecords, fwSyncActionType& ActionType,
                                     bool& Cancel, fwEntType& EntityType) {
  AddinState& state = ThreadAddinState();
  // Counted before the window is looked at, so the result tallies grow whichever window is open.
  controller_.TallyRecordAction(EntityType, ActionType);
  switch (state.ActiveWindow) {
    case ktWizard:
    case ktConfig:
      Windows().ChangeStatusLabel(state.ActiveWindow,
                                  state.ActiveWindow == ktWizard ? "Analyzing Folders..." : "Importing contacts...");
      // Zero means that no record has been seen yet; later records leave the first type in place.
      if (controller_.FirstEntityType == 0) controller_.FirstEntityType = EntityType;
      break;
    case ktMain:
      Windows().ShowProgress(EntityType, RecordNumber, TotalRecords);
      break;
    default:
      break;
  }
  // Written on every call, so the engine also gets an explicit false while nobody has cancelled.
  Cancel = state.CancelRequested;
}

void EngineHandlers::ReturnLink(std::string& EntryID, std::string& ListID, std::string& EntryName, fwEntType& EntType,
                                fwIDReturnType& ReturnType, std::string& CompName, std::string& FileAs,
                                std::string& Phone, std::string& Email, int32_t& TotalCount) {
  const Ref<clsLink> link = NewLink(EntryName, EntryID, ListID, EntType, CompName, FileAs, Phone, Email);
  link->SetReturnType(ReturnType);
  switch (ReturnType) {
    case LinkSuccess:
      link->SetStatusAction(Linked);
      link->SetUserAction(ActionForConflictRule(SyncSettings().ActiveDB()->SyncConflictAction()));
      CountByType(EntType, kFirstRunTally, " Customer(s) have been matched", " Vendor(s) have been matched");
      break;
    case NoFenwoldMatch:
      link->SetUserAction(NoAction);
      Windows().ShowTally(kTallyUnmatched, kFirstRunTally,
                          std::to_string(CountTally(kUnmatched)) + " Contact(s) have no matches");
      break;
    // A record without a contact raises none of the three counters, so the total below stays as it
    // was.
    case NoOutlookMatch:
      link->SetUserAction(OutlookAdd);
      break;
  }
  // Read after the switch, so this link is already included: 3 customers, 1 vendor and 2 unmatched
  // with a TotalCount of 10 show "6 of 10".
  const auto& counters = controller_.LinkCounters;
  Windows().ShowTally(kTallyTotal, kFirstRunTally,
                      std::to_string(counters[kMatchedCustomers] + counters[kMatchedVendors] + counters[kUnmatched]) +
                          " of " + std::to_string(TotalCount) + " contacts have been imported");
}

void EngineHandlers::ReturnAction(std::string& EntryID, std::string& ListID, std::string& EntryName,
                                  fwSyncActionType& TheAction, std::string& CompName, std::string& FileAs,
                                  std::string& Phone, std::string& Email, int32_t&, fwEntType& EntType) {
  const Ref<clsLink> link = NewLink(EntryName, EntryID, ListID, EntType, CompName, FileAs, Phone, Email);
  Windows().ChangeStatusLabel(ktWizard, "Analyzing Contact Data...");
  link->SetUserAction(TheAction);
  // The wizard repaints, and its Cancel may set CancelRequested for the next record.
  AddinDesktop().DoEvents();
  switch (TheAction) {
    case FenwoldMod:
    case OutlookMod:
      CountByType(EntType, kLaterRunTally, " Modified customer(s) have been found",
                  " Modified vendor(s) have been found");
      break;
    case FenwoldAdd:
    case OutlookAdd:
      // Only a contact lacking a Fenwold record gets a return type here, though both kinds of
      // addition count as unmatched.
      if (TheAction == FenwoldAdd) link->SetReturnType(NoFenwoldMatch);
      Windows().ShowTally(kTallyUnmatched, kLaterRunTally,
                          std::to_string(CountTally(kUnmatched)) + " Contact(s) have no matches");
      break;
    // On this page the total label carries the number of issues, not the sum that ReturnLink
    // shows.
    case ConflictResolve:
      Windows().ShowTally(kTallyTotal, kLaterRunTally, std::to_string(CountTally(kIssuesFound)) + " Issue(s) found.");
      break;
    default:
      break;
  }
}

void EngineHandlers::SyncConflict(Ref<mail::ContactItem>& OlContact, Ref<automation::Object>& FwEntity,
                                  fwEntType& EntityType, bool& IsDupe, std::string& Name) {
  try {
    const auto conflict = automation::New<clsConflictObj>();
    const std::string entryID = OlContact->EntryID();
    conflict->SetOutlookEntryID(entryID);
    conflict->SetFenwoldObject(FwEntity);
    conflict->SetMappings(SyncSettings().ActiveDB());
    conflict->SetEntType(EntityType);
    conflict->SetListID(LinkDb().GetListID(entryID));
    conflict->SetIsDupe(IsDupe);
    // Both sides are marked before the issue is listed, so a conflict the user leaves undecided is
    // still on record in the link database. If the marking fails, no issue is added.
    LinkDb().ToggleDirty(entryID, DirtyBoth, true);
    Issues().Add(conflict, IsDupe ? ktDuplicate : ktConflict, Name);
  } catch (const std::exception&) {
    SpitLog("SyncConflict - ERROR: " + DescribeFailure(std::current_exception()), 0);
    // A conflict the link database could not keep would be lost once the
    // run is stamped: the run fails instead.
    PassOnLinkDatabaseFailure();
  }
}

// Unlike SyncConflict, this marks nothing in the link database; the failure is kept as an issue
// only.
void EngineHandlers::SyncError(std::string& ErrorDescription, fwSyncErrType& ErrorType, fwSyncActionType& ActionType,
                               fwEntType& EntityType, std::string& Name) {
  const auto error = automation::New<clsErrorObj>();
  error->SetErrorDescription(ErrorDescription);
  error->SetEntityType(EntityType);
  error->SetErrorType(ErrorType);
  error->SetActionType(ActionType);
  Issues().Add(error, ktError, Name);
}

void EngineHandlers::FWConnectionEstablished(std::string& CompanyFile) {
  AddinState& state = ThreadAddinState();
  SpitLog("OutlookSync_FWConnectionEstablished - " + std::to_string(SyncSettings().ActiveDB()->InitialRun()), 1);
  if (state.ActiveWindow == ktMain) Windows().ChangeFileName(CompanyFile);
}

void EngineHandlers::FWConnectionFailed2(int32_t& ErrNumber) {
  Windows().LoadConnErrorMsg(EngineConnectErrorIndex(ErrNumber), "");
  // InvokeBackThreadWork reads this after the pass and then leaves the welcome window's setting
  // alone.
  ThreadAddinState().EngineConnectFailed = true;
}

void EngineHandlers::BackError(int32_t&, std::string& ErrorDescription, Ref<ombrise::fwDatabase>& dbObject) {
  AddinState& state = ThreadAddinState();
  // This runs inside the engine's own call. The engine outlives it only because
  // InvokeBackThreadWork and DoSync hold references of their own, which a new way of starting a
  // run must do too.
  controller_.ReleaseEngine();
  state.WorkInProgress = false;
  state.RunFailed = true;
  switch (state.ActiveWindow) {
    case ktConfig:
      // A failed first import leaves no half-filled folder behind. The
      // wizard's runs import nothing: their folders hold the user's contacts.
      if (dbObject) DeleteImportFolders(*dbObject);
      [[fallthrough]];
    case ktWizard:
      Windows().NotifyWorkComplete(state.ActiveWindow, true);
      break;
    case ktMain:
      Windows().CloseWaiting(true);
      break;
    default:
      break;
  }
  // Comes last, once the run's window has been told or closed.
  Windows().LoadConnErrorMsg(kCriticalError, ErrorDescription);
}

void EngineHandlers::WorkDone(bool& Cancelled, bool& HidePermissions) {
  AddinState& state = ThreadAddinState();
  SpitLog("WorkDone - Preparing to terminate background objects (ActiveWindow:" +
              std::to_string(state.ActiveWindow) + ")",
          0);
  // Reading the file again renews the list of company files, which is why DoSync sets the active
  // one anew after the run.
  SyncSettings().RefreshFromManifest();
  state.WorkInProgress = false;
  // Kept for the next run, whose engine receives it through HandOverRun.
  state.PermissionsHidden = HidePermissions;
  SpitLog("WorkDone - Background objects terminated", 0);
  // After a failure BackError has told the user and closed the run's window.
  if (!state.RunFailed) ShowWorkDone(state.ActiveWindow, Cancelled);
  // Saving and letting go of the link database happen after a failed run as well.
  SyncSettings().SaveManifest(false);
  DropLinkDb();
}

}  // namespace pellamor::kantrell
