// ExecuteBackground: the run that synchronises without asking. On a company
// file not imported yet it copies the active customers and vendors into
// their contact folders; otherwise it reports the company file's changes
// (FenwoldToOutlook2) and commits the mail client's at once: the contacts the
// link table marks as changed and the linked contacts that differ from what
// their links last carried, or every contact of the customer and vendor
// folders when the link table does not hold exactly their contacts.
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "fwSyncDataShare/fwDatabase.h"
#include "fwSyncDataShare/fwSyncDataShare.h"
#include "fwSyncOutlook/CompanyRecords.h"
#include "fwSyncOutlook/EngineLog.h"
#include "fwSyncOutlook/EngineState.h"
#include "fwSyncOutlook/FieldMaps.h"
#include "fwSyncOutlook/OutlookLookups.h"
#include "fwSyncOutlook/PassRoutines.h"
#include "fwSyncOutlook/clsDelItems.h"
#include "fwSyncOutlook/dbManager.h"
#include "fwSyncOutlook/fwSyncOutlook.h"
#include "pellamor/extensions/GenericReaders.h"
#include "pellamor/lists/Customers.h"
#include "pellamor/lists/NameRecord.h"
#include "pellamor/lists/Vendors.h"
#include "platform/automation/Collection.h"
#include "platform/automation/ComError.h"
#include "platform/forms/Desktop.h"
#include "platform/mail/ContactCard.h"
#include "platform/mail/ContactItem.h"
#include "platform/mail/Items.h"
#include "platform/mail/MAPIFolder.h"
#include "platform/system/Clock.h"

namespace pellamor::veltrane {
namespace {

using automation::Ref;
using automation::Variant;

// The import asks for at most this many records in one request.
constexpr size_t kImportBatch = 100;

inline constexpr const char* kNameTaken = "Name specified already exists on file";
inline constexpr const char* kFileAsRequired =
    "The 'File As' field in Outlook must be populated in order to create an entity in Fenwold.";

bool ImportDue(ombrise::ktRunInitialOpt initialRun) {
  return initialRun != 0 && initialRun != ombrise::NotInitialRun;
}

// The restriction of PermissionsRestrict that keeps the pass of type off
// the company file's records.
ombrise::fwPermissionsRestrict RestrictionOf(fwEntType type) {
  return type == fwCust ? ombrise::fwNoCustomers : ombrise::fwNoVendors;
}

automation::Date SinceDate(fwEntType type) { return TypeLastSyncDate(ThreadActiveSettings(), type); }

// Takes out of the bag the entry IDs of contacts that the store still
// holds: only a contact the user deleted loses its link. One moved to
// another address book keeps it, as in every other pass, and so does a card
// that could not be read when the folder was listed (another program still
// writing it).
void KeepContactsStillThere(mail::MAPIFolder& folder, clsDelItems& vanished) {
  std::vector<std::string> entryIDs;
  for (const Ref<clsDelItem>& entry : vanished) entryIDs.push_back(entry->EntryID());
  for (const std::string& entryID : entryIDs) {
    try {
      if (!LinkedContact(entryID, folder)) continue;
    } catch (const automation::ComError&) {
      // There, but not to be read or told apart: kept.
    }
    SpitLog("OutlookToFenwoldRefreshAll - Link kept for a contact the store still holds: " + entryID, 0);
    vanished.RemoveEntry(entryID);
  }
}

Ref<ListCollection> NewRecords(fwEntType type) {
  if (type == fwCust) return automation::New<Customers>();
  return automation::New<Vendors>();
}

}  // namespace

void fwSyncOutlook::ExecuteBackground() {
  EngineState& state = ThreadEngineState();
  state.Settings = automation::New<ombrise::fwSyncDataShare>();
  state.NameSpace = nameSpace_;
  runStart_ = winsys::CurrentClock().Now();
  try {
    SpitLog("Execute Background - Successfully initiated", 1);
    state.LinkDb = automation::New<dbManager>();
    state.ActiveDB = LoadActiveDatabase();
    if (!state.ActiveDB) throw automation::RuntimeError(automation::errors::ObjectVariableNotSet, "veltrane");
    if (ConnectToFenwold()) {
      ForgetMasterRecords();
      GetSyncFolder();
      ombrise::fwDatabase& settings = *state.ActiveDB;
      if (ImportDue(settings.InitialRun())) {
        RunInitialFWPull();
      } else {
        TakeUpWrittenContacts();
        FenwoldToOutlook2();
        if (!cancel_) {
          ThreadLinkDatabase().SaveToDatabase();
          if (FolderCountMatch())
            OutlookToFenwold();
          else
            OutlookToFenwoldRefreshAll();
        }
      }
      if (settings.InitialRun() != ombrise::NotInitialRun) {
        if (cancel_)
          DeleteFolders();
        else
          settings.SetInitialRun(ombrise::NotInitialRun);
      }
      if (!cancel_) ThreadLinkDatabase().SaveToDatabase();
    }
  } catch (const std::exception&) {
    ReportRunFailure("Execute Background - FATAL: ", std::current_exception());
  }
  SaveAndRelease();
}

// The list IDs come from the light list reader; the records follow in
// batches, so that no request asks for more than a hundred.
void fwSyncOutlook::RunInitialFWPull() {
  SpitLog("RunInitialFWPull - Initial pull beginning...", 0);
  ombrise::fwDatabase& settings = ThreadActiveSettings();
  try {
    for (const fwEntType type : {fwCust, fwVend}) {
      const bool customers = type == fwCust;
      if (settings.InitialRun() == (customers ? ombrise::RunVendor : ombrise::RunCustomer)) {
        SpitLog(customers ? "RunInitialFWPull - User specified not include customers"
                          : "RunInitialFWPull - User specified not include vendors",
                0);
        continue;
      }
      if (!ImportPass(type)) return;
    }
  } catch (const std::exception&) {
    const std::string failure = DescribeFailure(std::current_exception());
    if (forms::Desktop* desktop = ThreadEngineState().Desktop)
      desktop->MsgBox("An error occured while importing your contacts.  You may have exceeded the folder size limit "
                      "and so the import will be forced to finish.",
                      forms::vbOKOnly | forms::vbExclamation, "Outlook Error");
    SpitLog("RunInitialFWPull - CRITICAL ERROR: " + failure, 0);
    GetErrDescription(ErrorNumberOf(std::current_exception()));
  }
}

bool fwSyncOutlook::ImportPass(fwEntType type) {
  const ombrise::fwDatabase& settings = ThreadActiveSettings();
  const Ref<ListCollection> records = NewRecords(type);
  const Ref<mail::MAPIFolder> folder = GetFolder(type == fwCust ? settings.CustFolderID() : settings.VendFolderID());
  if (!folder) throw automation::RuntimeError(automation::errors::ObjectVariableNotSet, "veltrane");
  const Ref<mail::Items> contacts = folder->Items();
  const Ref<ListEntries> entries = NameListEntries(type);
  SpitLog("RunInitialFWPull - Collecting ListIDs from Fenwold : " + std::to_string(type), 0);
  try {
    entries->GetByActiveStatus(fwStatusActive);
  } catch (const std::exception&) {
    // No rows: nothing to import.
  }
  const int32_t total = entries->Count();
  const automation::BoundedArray<std::string> rows = entries->FieldValueStrings();
  std::vector<std::string> batch;
  for (int32_t row = 1; row <= total; ++row) {
    if (type != fwCust || IsIncludedName(rows(2, row))) batch.push_back(rows(1, row));
    if (batch.size() < kImportBatch && !(row == total && !batch.empty())) continue;
    automation::BoundedArray<std::string> wanted(0, static_cast<int32_t>(batch.size()) - 1);
    wanted.MutableElements() = batch;
    records->GetByListIDs(wanted);
    SpitLog("RunInitialFWPull - Creating batch of 100", 0);
    for (const Ref<Record>& record : records->Records()) {
      const Ref<mail::ContactItem> contact = contacts->Add(Variant(mail::olContactItem));
      PopulateOutlookFields(*contact, *record, type, settings);
      contact->Save();
      KeepCarried(contact, record, type);
      StageLink(contact->EntryID(), record->ListID(), record->Name(), type);
      RaiseRecordProcessed(row, total, OutlookAdd, cancel_, type);
      if (cancel_) {
        SpitLog("RunInitialFWPull - User initiated cancel", 0);
        return false;
      }
    }
    batch.clear();
    SpitLog("RunInitialFWPull - Finished processing batch", 0);
  }
  return true;
}

// Only the contacts the link table marks as changed in the mail client, or
// that differ from what their links last carried, are sent. A failure that
// is no refusal ends both passes.
void fwSyncOutlook::OutlookToFenwold() {
  SpitLog("OutlookToFenwold - Beginning Work", 1);
  ombrise::fwDatabase& settings = ThreadActiveSettings();
  try {
    for (const fwEntType type : {fwCust, fwVend}) {
      const Ref<mail::MAPIFolder> folder = GetFolder(settings.SyncFolderID());
      if (!folder) continue;
      const automation::Date since = SinceDate(type);
      const std::vector<Ref<mail::ContactItem>> contacts =
          ContactEditsWaiting(ThreadLinkDatabase(), settings, *folder, type, false);
      const auto total = static_cast<int32_t>(contacts.size());
      int32_t counter = 0;
      for (const Ref<mail::ContactItem>& contact : contacts) {
        ++counter;
        const SendResult sent = SendContact(contact, type, since);
        if (sent == SendResult::PassEnded) break;
        if (sent == SendResult::Committed) {
          RaiseRecordProcessed(counter, total, lastSentAction_, cancel_, type);
          if (cancel_) return;
        }
      }
    }
  } catch (const std::exception&) {
    const std::string failure = DescribeFailure(std::current_exception());
    SpitLog("OutlookToFenwold - ERROR: " + failure, 0);
    RaiseBackError(ErrorNumberOf(std::current_exception()), failure);
  }
}

fwSyncOutlook::SendResult fwSyncOutlook::SendContact(const Ref<mail::ContactItem>& contact, fwEntType type,
                                                     automation::Date since) {
  const std::string entryID = contact->EntryID();
  const std::string listID = ThreadLinkDatabase().GetListID(entryID);
  Ref<Record> record;
  if (!listID.empty()) {
    if (permissionsRestrict_ == RestrictionOf(type)) return SendResult::PassEnded;
    MasterRecords(type)->SetIncludeDataExtensions(true);
    record = MasterRecord(type, listID);
    const auto named = record.As<NameRecord>();
    if (!named) return SendResult::PassedOver;
    SpitLog("OutlookToFenwold - FW Modification (" + record->Name() + " - " + listID + ")", 1);
    lastSentAction_ = FenwoldMod;
  } else {
    if (contact->FileAs().empty()) {
      RaiseSyncError(kFileAsRequired, NoAction, type, "");
      return SendResult::PassedOver;
    }
    const RecordAdd added = RecordToAdd(type, contact->FileAs(), entryID);
    record = added.record;
    type = added.type;
    SpitLog("OutlookToFenwold - FW Addition (" + record->Name() + ")", 1);
    lastSentAction_ = FenwoldAdd;
  }
  return CommitContact(contact, record, type, since, lastSentAction_, CommittingPass::DirtyContacts)
             ? SendResult::Committed
             : SendResult::PassedOver;
}

bool fwSyncOutlook::CommitContact(const Ref<mail::ContactItem>& contact, const Ref<Record>& record,
                                  fwEntType type, automation::Date since, fwSyncActionType action,
                                  CommittingPass pass) {
  // A pair changed on both sides is held back and named, whichever pass
  // sends it and whatever the settings make of a conflict: this run carries
  // neither side over the other. The record pass may have named it already.
  if (!NoConflict(contact, record, since, type)) {
    NameConflict(contact, record, type);
    return false;
  }
  ombrise::fwDatabase& settings = ThreadActiveSettings();
  PopulateFenwoldFields(contact, *record, type, settings);
  const Refusal refusal = CommitRecord(type, record);
  const bool everyContact = pass == CommittingPass::EveryContact;
  if (!refusal.refused) {
    const std::string entryID = contact->EntryID();
    if (action == FenwoldAdd) {
      KeepRecordAdded(contact, record, type);
      // The refresh pass meets contacts the link table may not know yet.
      if (everyContact)
        ThreadLinkDatabase().AddNewContact(contact, record->ListID(), contact->Parent()->EntryID(), false);
      ThreadLinkDatabase().UpdateContactInfo(entryID, record->ListID(), settings.FilePath(), type);
      SpitLog("OutlookToFenwold - FW Addition Successful (" + record->Name() + ")", 0);
    } else {
      KeepCarried(contact, record, type);
      ThreadLinkDatabase().ToggleDirty(entryID, DirtyInOutlook, false);
      SpitLog("OutlookToFenwold - FW Modification Successful (" + record->Name() + ")", 0);
    }
    return true;
  }
  if (action == FenwoldAdd) DropRefusedRecord(type, record);
  const std::string passName = everyContact ? "OutlookToFenwoldRefreshAll" : "OutlookToFenwold";
  if (refusal.description == kNameTaken) {
    SpitLog(passName + " - Duplicate detected: " + record->Name(), 0);
    RaiseSyncConflict(contact, record, type, true);
  } else if (everyContact) {
    SpitLog(passName + " - " + refusal.description, 0);
    RaiseSyncError(refusal.description, NoAction, type, contact->FileAs());
  } else {
    SpitLog(passName + " - COMMIT ERROR: " + refusal.description + " - " + record->Name(), 0);
    RaiseSyncError(refusal.description + " - " + record->Name(), action, type, contact->FileAs());
  }
  return false;
}

// Every contact of the customer and vendor folders, for a link table that
// does not hold exactly their contacts: a contact changed since the last synchronisation
// is committed into its record, one without a record becomes one, and the
// links of contacts that left a folder are deleted. Every contact looked at
// is reported. A failing step is reported on its own and the pass goes on.
void fwSyncOutlook::OutlookToFenwoldRefreshAll() {
  ombrise::fwDatabase& settings = ThreadActiveSettings();
  for (const fwEntType type : {fwCust, fwVend}) {
    if (permissionsRestrict_ == RestrictionOf(type)) continue;
    if (!RefreshFolder(type, type == fwCust ? settings.CustFolderID() : settings.VendFolderID())) return;
  }
}

bool fwSyncOutlook::RefreshFolder(fwEntType type, const std::string& folderID) {
  Ref<clsDelItems> vanished;
  RunRefreshStep([&] { vanished = ThreadLinkDatabase().LoadEntryIDBag(folderID); });
  const FolderLookup lookup = LookUpFolder(folderID);
  if (lookup.folder) {
    if (!RefreshContacts(type, *lookup.folder, vanished.get())) return false;
  } else if (!lookup.gone) {
    // A folder that could not be looked for says nothing of its contacts.
    ReportRefreshFailure(automation::errors::ObjectVariableNotSet,
                         "The contact folder " + folderID + " could not be opened; its links are kept.");
    return true;
  }
  if (vanished) RunRefreshStep([&] { ThreadLinkDatabase().ProcessEntryIDBag(vanished); });
  return true;
}

bool fwSyncOutlook::RefreshContacts(fwEntType type, mail::MAPIFolder& folder, clsDelItems* vanished) {
  automation::Date since;
  std::vector<Ref<mail::ContactItem>> contacts;
  bool listed = false;
  RunRefreshStep([&] {
    since = SinceDate(type);
    const Ref<mail::Items> items = folder.Items();
    const int32_t count = items->Count();
    for (int32_t index = 1; index <= count; ++index) contacts.push_back(items->Item(index));
    listed = true;
  });
  // Without the folder's contacts, none of its links can be known to be stale.
  if (!listed) {
    if (vanished) vanished->Clear();
    return true;
  }
  const auto total = static_cast<int32_t>(contacts.size());
  int32_t counter = 0;
  for (const Ref<mail::ContactItem>& contact : contacts) {
    ++counter;
    fwSyncActionType action = NoAction;
    RunRefreshStep([&] { action = RefreshContact(contact, type, since, folder.EntryID(), vanished); });
    // A cancel takes effect after the next committed record, which goes unreported.
    if (action != NoAction && cancel_) return false;
    RaiseRecordProcessed(counter, total, action, cancel_, type);
  }
  if (vanished) KeepContactsStillThere(folder, *vanished);
  return true;
}

fwSyncActionType fwSyncOutlook::RefreshContact(const Ref<mail::ContactItem>& contact, fwEntType type,
                                               automation::Date since, const std::string& folderID,
                                               clsDelItems* vanished) {
  FollowRenamedContact(*contact);
  const std::string entryID = contact->EntryID();
  if (vanished) vanished->RemoveEntry(entryID);
  const std::string listID = ThreadLinkDatabase().GetListID2(entryID, folderID);
  const bool linked = !listID.empty();
  // A linked contact is sent when it differs from what its link last
  // carried. A new one made while this run went on is the next run's.
  if (linked ? !ContactChanged(contact, type, since) : contact->LastModificationTime() > runStart_) return NoAction;
  Ref<Record> record;
  fwSyncActionType action = FenwoldMod;
  if (linked) {
    MasterRecords(type)->SetIncludeDataExtensions(true);
    record = MasterRecord(type, listID);
    if (!record) return NoAction;
  } else {
    if (contact->FileAs().empty()) {
      RaiseSyncError(kFileAsRequired, NoAction, type, "");
      return NoAction;
    }
    const RecordAdd added = RecordToAdd(type, contact->FileAs(), entryID);
    record = added.record;
    type = added.type;
    action = FenwoldAdd;
  }
  return CommitContact(contact, record, type, since, action, CommittingPass::EveryContact) ? action : NoAction;
}

void fwSyncOutlook::RunRefreshStep(const std::function<void()>& step) {
  try {
    step();
  } catch (const std::exception&) {
    PassOnLinkDatabaseFailure();
    ReportRefreshFailure(ErrorNumberOf(std::current_exception()), DescribeFailure(std::current_exception()));
  }
}

void fwSyncOutlook::ReportRefreshFailure(int32_t number, const std::string& description) {
  SpitLog("OutlookToFenwoldRefreshAll - ERROR: " + description, 0);
  RaiseBackError(number, description);
}

}  // namespace pellamor::veltrane
