// The engine object, its run frame and its connection to the company file.
#include "fwSyncOutlook/fwSyncOutlook.h"

#include <dlfcn.h>

#include <exception>
#include <filesystem>

#include "fwSyncDataShare/fwDatabase.h"
#include "fwSyncDataShare/fwDatabases.h"
#include "fwSyncDataShare/fwSyncDataShare.h"
#include "fwSyncOutlook/CompanyRecords.h"
#include "fwSyncOutlook/CrossUserLock.h"
#include "fwSyncOutlook/EngineLog.h"
#include "fwSyncOutlook/EngineState.h"
#include "fwSyncOutlook/SessionChecks.h"
#include "fwSyncOutlook/dbManager.h"
#include "pellamor/base/Company.h"
#include "pellamor/session/FWConnection.h"
#include "platform/automation/ComError.h"
#include "platform/automation/Dispatch.h"
#include "platform/forms/Desktop.h"
#include "platform/mail/Application.h"
#include "platform/mail/ContactItem.h"
#include "platform/mail/Items.h"

namespace pellamor::veltrane {
namespace {

using automation::Ref;
using automation::Variant;

// Builds a fresh lock object at each call, so nothing about the lock is kept here between calls.
CrossUserLock EngineLock() { return CrossUserLock(&SpitLog); }

// The folder this library was loaded from, where the request trace goes.
std::filesystem::path EngineFolder() {
  // dladdr looks up the library that holds this function's own address. When the lookup fails or
  // names no file the path is empty, and the trace name joined to it is then relative to the
  // working directory.
  Dl_info info{};
  if (dladdr(reinterpret_cast<const void*>(&EngineFolder), &info) == 0 || !info.dli_fname) return {};
  return std::filesystem::path(info.dli_fname).parent_path();
}

}  // namespace

// Releases the state of the thread that destroys the object, so destruction belongs on the thread
// that ran the engine.
fwSyncOutlook::~fwSyncOutlook() { ThreadEngineState().Release(); }

// These four values go into the calling thread's state and not into the object, so they have to be
// set on the thread that will run the engine, before the run starts.
void fwSyncOutlook::SetXMLDebug(bool value) { ThreadEngineState().XMLDebug = value; }
void fwSyncOutlook::SetDebugLevel(ombrise::fwDebugLevel value) { ThreadEngineState().DebugLevel = value; }
void fwSyncOutlook::SetHidePermissions(bool value) { ThreadEngineState().HidePermissions = value; }
void fwSyncOutlook::SetActiveDBPath(const std::string& value) { ThreadEngineState().ActiveDBPath = value; }


// Runs one whole synchronization on the calling thread. A standard exception from any step is kept
// and handed to EndRun, so a failed run reaches the same closing steps as a good one. A refused
// connection is no exception: ConnectToFenwold has already told the sinks, the passes are skipped
// and the run closes as complete.
void fwSyncOutlook::ExecuteBackground2(bool InitialRun) {
  EngineState& state = ThreadEngineState();
  std::exception_ptr failure;
  try {
    state.Settings = automation::New<ombrise::fwSyncDataShare>();
    SpitLog("ExecuteBackground2 - Successfully initiated", 1);
    ClearSyncLog();
    WriteSyncLog("Synchronization Initiated");
    state.NameSpace = nameSpace_;
    state.LinkDb = automation::New<dbManager>();
    // LoadActiveDatabase reads through state.Settings, so the settings object has to exist by now.
    state.ActiveDB = LoadActiveDatabase();
    SpitLog("ExecuteBackground2 - Active Database Secured", 1);
    if (ConnectToFenwold()) {
      EngineLock().UpdateTimeStamp(false);
      // What an earlier run remembered is dropped before any pass, so this run works from the
      // present folder and company file. The stamps are taken only when GetSyncFolder has left a
      // folder to take them from.
      ForgetMasterRecords();
      GetSyncFolder();
      if (state.SyncFolder) folderStamps_.Take(*state.SyncFolder);
      contactsByFileAs_.Clear();
      unkeptAdds_.clear();
      if (InitialRun) {
        SpitLog("ExecuteBackground2 - Initial run proceeding", 1);
        GetFenwoldData();
        BuildInitialLinks();
      } else {
        RunIncrementalPasses();
      }
    }
  } catch (const std::exception&) {
    // The exception is only stored here; reporting and release happen after the handler has ended.
    failure = std::current_exception();
  }
  EndRun(failure);
}

void fwSyncOutlook::EndRun(const std::exception_ptr& failure) {
  // The report comes before SaveAndRelease because BackError carries state.ActiveDB, which
  // SaveAndRelease clears.
  if (failure)
    ReportRunFailure("ExecuteBackground2 - ERROR: ", failure);
  else
    SpitLog("ExecuteBackground2 - Complete", 1);
  EngineLock().UpdateTimeStamp(false);
  contactsByFileAs_.Clear();
  SaveAndRelease();
}

// The order matters: the manifest is written while the settings are still held, then the run's
// objects are let go, and WorkDone is raised last. An exception from SaveManifest leaves through
// ExecuteBackground2, whose try block has ended by then.
void fwSyncOutlook::SaveAndRelease() {
  EngineState& state = ThreadEngineState();
  DisconnectFromFenwold();
  // A settings file that cannot be written is the caller's to know: the
  // passes' changes to the settings would be lost.
  state.Settings->SaveManifest(false);
  state.Settings = nullptr;
  state.SyncFolder = nullptr;
  state.SyncItems = nullptr;
  state.ActiveDB = nullptr;
  RaiseWorkDone();
}

// WorkDone also carries the thread's hide flag, which the permissions window may have set during
// the run.
void fwSyncOutlook::RaiseWorkDone() {
  bool cancelled = cancel_;
  bool hidePermissions = ThreadEngineState().HidePermissions;
  events_.Raise([&](fwSyncOutlookEvents& sink) { sink.WorkDone(cancelled, hidePermissions); });
}

// An unknown company file gives nothing, and the run ends at the first use
// of the settings.
Ref<ombrise::fwDatabase> fwSyncOutlook::LoadActiveDatabase() {
  // The manifest has to be loaded before the databases are searched; the path set through
  // SetActiveDBPath is the key.
  EngineState& state = ThreadEngineState();
  state.Settings->LoadFromManifest();
  return state.Settings->Databases()->Item(Variant(state.ActiveDBPath));
}

// New contacts are registered before OutlookToFenwold2, so cards added since the last run already
// have a link when that pass starts.
void fwSyncOutlook::RunIncrementalPasses() {
  TakeUpWrittenContacts();
  RegisterNewContacts();
  OutlookToFenwold2();
  FenwoldToOutlook2();
}

void fwSyncOutlook::RegisterNewContacts() {
  EngineState& state = ThreadEngineState();
  // Without a folder or company settings the run stops here; ExecuteBackground2 catches the error
  // and EndRun reports it.
  if (!state.SyncFolder || !state.ActiveDB)
    throw automation::RuntimeError(automation::errors::ObjectVariableNotSet);
  const Ref<mail::Items> contacts = state.SyncFolder->Items()->Restrict(kContactsOnly);
  dbManager& links = ThreadLinkDatabase();
  // A card is new when no link of this folder holds it, however many links
  // the folder keeps for cards moved away or deleted.
  const Variant folderID(state.SyncFolder->EntryID());
  // Outlook collections count from 1: with three contacts i takes 1, 2 and 3, and an empty folder
  // gives no turn at all. The count is read once, before the first turn.
  for (int32_t i = 1, count = contacts->Count(); i <= count; ++i) {
    const Ref<mail::ContactItem> contact = contacts->Item(i);
    // Asking first makes the pass repeatable: a contact registered by an earlier run is not added
    // again.
    if (!links.ContactExists(contact->EntryID(), folderID)) links.AddNewContact(contact, "", std::string(), true);
  }
}

// Gives true for a connection that has passed SessionRefusal. One already checked on this thread
// is used again at once, and none of the set-up below is repeated. On false the sinks have been
// told through FWConnectionFailed2. Only a ComError is turned into false; other exceptions go on
// to the caller.
bool fwSyncOutlook::ConnectToFenwold() {
  EngineState& state = ThreadEngineState();
  if (state.Connection && state.ConnectionChecked) return true;
  // Cleared before the attempt, so a refusal or an error leaves the connection unchecked and the
  // next call goes through the set-up again, with the same connection object.
  state.ConnectionChecked = false;
  try {
    if (!state.Connection) state.Connection = automation::New<FWConnection>();
    FWConnection& connection = *state.Connection;
    // The trace path, the field owner and the request processor with its ticket are all given
    // before Connect, so they are in place when the session opens.
    if (state.XMLDebug) {
      const std::string trace = (EngineFolder() / "tdXMLLog.xml").string();
      SpitLog("ConnectToFenwold - XML Logging activated (" + trace + ")", 0);
      connection.SetDebugLogPath(trace);
    }
    connection.RegisterDataExtensionsGUID(kContactSyncFieldsOwner);
    state.Ticket = ticket_;
    connection.SetRequestProcessor(reqPro_, ticket_);
    connection.Connect("", "Tandera", fwOpenModeDontCare, std::string());
    connection.SetErrorMode(false);
    SpitLog("ConnectToFenwold - Connect Success (Version " + std::to_string(connection.FWMajorVersion()) + "." +
                std::to_string(connection.FWMinorVersion()) + ")",
            0);
    SpitLog("ConnectToFenwold - XMLVersion: " + connection.fwXMLVersion(), 0);
    // Zero means the session is accepted. Any other number goes to the sinks as the reason.
    const int32_t refusal = SessionRefusal(connection);
    if (refusal != 0) {
      RaiseConnectionFailed(refusal);
      DisconnectFromFenwold();
      return false;
    }
    state.ConnectionChecked = true;
    return true;
  } catch (const automation::ComError& error) {
    // The product's own words: the user sees what the product said.
    SpitLog("ConnectToFenwold - ERROR: " + error.Description(), 0);
    // A thread without a desktop shows no box; the failure then goes to the log and the sinks
    // alone.
    if (state.Desktop) state.Desktop->MsgBox(error.Description(), forms::vbOKOnly | forms::vbCritical, "Tandera");
    RaiseConnectionFailed(error.Number());
    return false;
  }
}

void fwSyncOutlook::RaiseConnectionFailed(int32_t number) {
  events_.Raise([&](fwSyncOutlookEvents& sink) { sink.FWConnectionFailed2(number); });
}

// The event carries 16-bit numbers, so 32767 is the highest record number or total it can hold.
// cancel is the caller's own variable, through which a sink's answer gets back to the pass.
void fwSyncOutlook::RaiseRecordProcessed(int32_t number, int32_t total, fwSyncActionType action, bool& cancel,
                                         fwEntType type) {
  int16_t recordNumber = static_cast<int16_t>(number);
  int16_t totalRecords = static_cast<int16_t>(total);
  events_.Raise([&](fwSyncOutlookEvents& sink) { sink.RecordProcessed(recordNumber, totalRecords, action, cancel, type); });
}

// A contact's values are read through the maps of the entity type.
void fwSyncOutlook::RaiseReturnLink(std::string EntryID, std::string ListID, std::string EntryName, fwEntType type,
                                    fwIDReturnType returnType, const Ref<mail::ContactItem>& contact) {
  // Without a contact these four texts stay empty and the event is still raised.
  std::string company, fileAs, phone, email;
  if (contact) {
    company = GetMappedContactValue(contact, type, kMappedCompany);
    fileAs = contact->FileAs();
    phone = GetMappedContactValue(contact, type, kMappedTelephone);
    email = GetMappedContactValue(contact, type, kMappedEmail);
  }
  // The total is the count of the folder's items, not of the links. SyncItems must be set, so this
  // belongs inside a run, before SaveAndRelease clears it.
  int32_t total = ThreadEngineState().SyncItems->Count();
  events_.Raise([&](fwSyncOutlookEvents& sink) {
    sink.ReturnLink(EntryID, ListID, EntryName, type, returnType, company, fileAs, phone, email, total);
  });
}

// Unlike RaiseReturnLink, this takes the contact's texts from the caller and reads no contact, but
// it needs SyncItems in the same way.
void fwSyncOutlook::RaiseReturnAction(std::string EntryID, std::string ListID, std::string EntryName,
                                      fwSyncActionType action, std::string CompName, std::string FileAs,
                                      std::string Phone, std::string Email, fwEntType type) {
  int32_t total = ThreadEngineState().SyncItems->Count();
  events_.Raise([&](fwSyncOutlookEvents& sink) {
    sink.ReturnAction(EntryID, ListID, EntryName, action, CompName, FileAs, Phone, Email, total, type);
  });
}

// The contact must not be null, since its FileAs is read here; the record is passed on untested.
// The sinks get local references, so one that puts another object in its argument changes nothing
// for the caller.
void fwSyncOutlook::RaiseSyncConflict(const Ref<mail::ContactItem>& contact, const Ref<automation::Object>& record,
                                      fwEntType type, bool isDupe) {
  Ref<mail::ContactItem> olContact = contact;
  Ref<automation::Object> fwEntity = record;
  std::string name = contact->FileAs();
  events_.Raise([&](fwSyncOutlookEvents& sink) { sink.SyncConflict(olContact, fwEntity, type, isDupe, name); });
}

// Errors raised here carry the direction OutlookToFW; the caller chooses only the action, type,
// name and text.
void fwSyncOutlook::RaiseSyncError(std::string description, fwSyncActionType action, fwEntType type,
                                   std::string name) {
  fwSyncErrType errorType = OutlookToFW;
  events_.Raise([&](fwSyncOutlookEvents& sink) { sink.SyncError(description, errorType, action, type, name); });
}

// The settings passed along can be null, as when a first run fails before LoadActiveDatabase has
// returned.
void fwSyncOutlook::RaiseBackError(int32_t number, std::string description) {
  Ref<ombrise::fwDatabase> settings = ThreadEngineState().ActiveDB;
  events_.Raise([&](fwSyncOutlookEvents& sink) { sink.BackError(number, description, settings); });
}

// Log and sinks get the same text, and an empty description is replaced first: the log then reads
// "ExecuteBackground2 - ERROR: an unknown failure". The number is taken from the same exception.
void fwSyncOutlook::ReportRunFailure(const std::string& prefix, const std::exception_ptr& failure) {
  std::string description = DescribeFailure(failure);
  if (description.empty()) description = "an unknown failure";
  SpitLog(prefix + description, 0);
  RaiseBackError(ErrorNumberOf(failure), description);
}

// Gives the engine's other code the same stamp renewal that a run makes after connecting and at
// its end.
void fwSyncOutlook::RenewLock() { EngineLock().UpdateTimeStamp(false); }

// The session belongs to the add-in, which releases the lock and ends the
// session after the run; the thread's connection stays for the next run.
void fwSyncOutlook::DisconnectFromFenwold() { SpitLog("DisconnectFromFenwold - Fenwold connection terminated", 0); }

Variant fwSyncOutlook::GetErrDescription(int32_t ErrorNumber) {
  SpitLog("GetErrDescription - Critical error found: " + std::to_string(ErrorNumber), 0);
  // Codes with the top bit set arrive as negative numbers, so the switch compares them unsigned:
  // -2147220467 becomes 0x8004040D and meets the first case.
  switch (static_cast<uint32_t>(ErrorNumber)) {
    case 0x8004040Du:
      return Variant("There was a critical failure while communicating with Fenwold.  Try restarting Fenwold and "
                     "then retry.");
    case 0xA9340403u:
      return Variant("There was an unspecified error while importing your contacts.  Your folder size limit may "
                     "have been exceeded.");
    // Code 9 gives an empty Variant instead of a text, and is not logged as unhandled.
    case 9u:
      return Variant();
    default:
      SpitLog("GetErrDescription - Unhandled error code: " + std::to_string(ErrorNumber), 0);
      return Variant("Unknown critical error.  Contact Brennick technical support.");
  }
}

// Ties the names that automation callers use to the methods here. A name with Let but no Get, such
// as XMLDebug, can be written but not read. The table is static: it is built at the first call and
// shared by all engine objects, so the returned pointer outlives each of them.
const automation::MemberTable* fwSyncOutlook::Members() const noexcept {
  using namespace automation;
  using C = fwSyncOutlook;
  // clang-format off
  static const MemberTable table("fwSyncOutlook", {
      Get<&C::NameSpace>("NameSpace"), Set<&C::SetNameSpace>("NameSpace"),
      Get<&C::ReqPro>("ReqPro"), Set<&C::SetReqPro>("ReqPro"),
      Get<&C::Ticket>("Ticket"), Let<&C::SetTicket>("Ticket"),
      Get<&C::PermissionsRestrict>("PermissionsRestrict"), Let<&C::SetPermissionsRestrict>("PermissionsRestrict"),
      Get<&C::OutlookAddCtr>("OutlookAddCtr"), Let<&C::SetOutlookAddCtr>("OutlookAddCtr"),
      Let<&C::SetXMLDebug>("XMLDebug"),
      Let<&C::SetDebugLevel>("DebugLevel"),
      Let<&C::SetHidePermissions>("HidePermissions"),
      Let<&C::SetActiveDBPath>("ActiveDBPath"),
      Method<&C::ExecuteBackground>("ExecuteBackground"),
      Method<&C::ExecuteBackground2>("ExecuteBackground2"),
      Method<&C::DoInitialSynchronization>("DoInitialSynchronization"),
      Method<&C::ProcessConflict>("ProcessConflict"),
  });
  // clang-format on
  return &table;
}

}  // namespace pellamor::veltrane
