/*
 * Opens, checks and ends the add-in's session with the open company file, keeping it in the
 * thread's AddinState. ConnectToFenwold first begins a session on the request processor, then
 * connects the library with that processor and ticket, and last checks the user's permissions and
 * the session itself; each step uses what the one before stored. An error on the way ends in
 * KillFWConn, which clears the stored session, while a refusal leaves it in place. Once connected,
 * IsNewFile matches the company's path against the settings, and DumpObjects lets go of the run's
 * other objects.
 */
#include "fwMerrowin/AddinConnection.h"

#include <exception>
#include <string>

#include "fwMerrowin/AddinState.h"
#include "fwMerrowin/AddinLog.h"
#include "fwMerrowin/AddinWindows.h"
#include "fwMerrowin/clsIssues.h"
#include "fwSyncDataShare/fwDatabase.h"
#include "fwSyncDataShare/fwDatabases.h"
#include "fwSyncDataShare/fwSyncDataShare.h"
#include "fwSyncOutlook/EngineLog.h"
#include "fwSyncOutlook/SessionChecks.h"
#include "fwSyncOutlook/dbManager.h"
#include "fwSyncOutlook/fwSyncOutlook.h"
#include "pellamor/base/CompanyCollections.h"
#include "pellamor/base/ListCollection.h"
#include "pellamor/core/pmErrors.h"
#include "pellamor/session/FWConnection.h"
#include "pellamor/session/PellamorGlobals.h"
#include "platform/automation/ClassRegistry.h"
#include "platform/automation/ComError.h"
#include "platform/automation/Dispatch.h"
#include "platform/forms/Desktop.h"
#include "platform/mail/Application.h"
#include "platform/mail/ContactItem.h"
#include "platform/mail/MAPIFolder.h"

namespace pellamor::kantrell {
namespace {

using automation::Variant;

// The product's status for a user who may not read a list.
constexpr int32_t kInsufficientPermission = 3260;
// BeginSession's mode that takes the open file in whatever mode it is open.
constexpr int32_t kOpenModeDontCare = 2;

const char* TrueFalse(bool value) { return value ? "True" : "False"; }

// Whether the first error of the list's last read is the product's refusal
// to show it to this user; the count of its errors through errorCount.
bool ReadRefused(CompanyCollection list, int32_t& errorCount) {
  // One record is enough to show whether the list may be read, so no more are asked for.
  const auto records = PmGlobals().Collection(list).As<ListCollection>();
  records->GetActive({.MaxReturned = 1, .sMDBPath = std::string()});
  const automation::Ref<pmErrors> errors = records->Errors();
  errorCount = errors->Count();
  // Items count from 1, so the first is fetched only when the count is above 0. Another error
  // number gives false, yet errorCount still tells the caller that the read failed.
  return errorCount > 0 && errors->Item(Variant(1))->Number() == kInsufficientPermission;
}

void OpenSession(AddinState& state) {
  // A processor kept from an earlier connect is used again with its ticket; no second session is
  // begun.
  if (state.ReqProcessor) {
    SpitLog("ConnectToFenwold - ReqPro already running", 0);
    return;
  }
  SpitLog("ConnectToFenwold - Initializing ReqPro", 0);
  // Stored in the state before the calls that may raise, so that KillFWConn finds the processor
  // and drops it when opening fails.
  state.ReqProcessor = automation::CreateObject(kRequestProcessorProgID);
  automation::Invoke(state.ReqProcessor, "OpenConnection",
                     {Variant(""), Variant("Tandera"), Variant(kAddinApplicationID)});
  state.SessionTicket =
      automation::Invoke(state.ReqProcessor, "BeginSession", {Variant(""), Variant(kOpenModeDontCare)}).ToString();
  SpitLog("ConnectToFenwold - ReqPro BeginSession: " + state.SessionTicket, 0);
}

void ConnectLibrary(AddinState& state) {
  if (state.FwConn) {
    SpitLog("ConnectToFenwold - Connection object already instantiated", 0);
    return;
  }
  SpitLog("ConnectToFenwold - Creating connection object", 0);
  state.FwConn = automation::New<FWConnection>();
  state.FwConn->RegisterDataExtensionsGUID(veltrane::kContactSyncFieldsOwner);
  // The connection is to run on the session begun in OpenSession, so the processor and its ticket
  // are handed over before Connect.
  state.FwConn->SetRequestProcessor(state.ReqProcessor, state.SessionTicket);
  SpitLog("ConnectToFenwold - Attempting to Connect...", 0);
  state.FwConn->Connect("", "Tandera", fwOpenModeDontCare, std::string());
}

// Whether the session may be synchronised; a refusal shows its message.
bool SessionAccepted(AddinState& state) {
  // Must come first, as it sets the PermissionsRestrict read below. A user refused only one of the
  // two lists goes on; only fwNoAccess stops here.
  CheckFWPermissions();
  if (SyncSettings().PermissionsRestrict() == ombrise::fwNoAccess) {
    AddinDesktop().MsgBox(
        "You do not have sufficient permissions to use Fenwold Tandera using this account.  You will have to "
        "change users or modify your permissions in order to continue.",
        forms::vbOKOnly | forms::vbCritical, "Fenwold Permissions");
    return false;
  }
  // Zero means no refusal; any other value goes to the error dialog as it is.
  const int32_t refusal = veltrane::SessionRefusal(*state.FwConn);
  if (refusal != 0) Windows().LoadConnErrorMsg(refusal, "");
  return refusal == 0;
}

}  // namespace

bool ConnectToFenwold(bool quiet) {
  AddinState& state = ThreadAddinState();
  const bool showWindow = state.IsAddin && !quiet;
  try {
    SpitLog("ConnectToFenwold - Initialized", 0);
    SpitLog(std::string("ConnectToFenwold - GBAddin: ") + TrueFalse(state.IsAddin), 0);
    if (showWindow) Windows().ShowConnecting();
    SpitLog("ConnectToFenwold - Calling RP", 0);
    OpenSession(state);
    ConnectLibrary(state);
    SpitLog("ConnectToFenwold - Connect Success (Version " + std::to_string(state.FwConn->FWMajorVersion()) + "." +
                std::to_string(state.FwConn->FWMinorVersion()) + ")",
            0);
    SpitLog("ConnectToFenwold - XMLVersion: " + state.FwConn->fwXMLVersion(), 0);
    // A refused session stays open: the run's end steps release the lock on
    // it and end it.
    const bool accepted = SessionAccepted(state);
    if (!accepted) CloseFenwoldConnection();
    if (showWindow) Windows().CloseConnecting();
    return accepted;
  } catch (const std::exception& failure) {
    // Tests the stored pointer instead of calling Windows(), so a failure that came before there
    // were any windows closes nothing.
    if (showWindow && state.Windows) state.Windows->CloseConnecting();
    // Only a ComError carries a number. Any other exception is passed on as 0, which
    // ConnectErrorIndexOf turns into kUnknownConnectError.
    const auto* error = dynamic_cast<const automation::ComError*>(&failure);
    SpitLog("ConnectToFenwold - ERROR: " + veltrane::DescribeFailure(std::current_exception()), 0);
    MapConnectError(error ? error->Number() : 0);
    KillFWConn();
    return false;
  }
}

void CheckFWPermissions() {
  ombrise::fwSyncDataShare& settings = SyncSettings();
  int32_t customerErrors = 0;
  int32_t vendorErrors = 0;
  // Customers are read first because the vendor step builds on the result: a vendor refusal turns
  // fwNoCustomers into fwNoAccess, and otherwise gives fwNoVendors.
  if (ReadRefused(CompanyCollection::Customers, customerErrors)) settings.SetPermissionsRestrict(ombrise::fwNoCustomers);
  if (ReadRefused(CompanyCollection::Vendors, vendorErrors))
    settings.SetPermissionsRestrict(settings.PermissionsRestrict() == ombrise::fwNoCustomers ? ombrise::fwNoAccess
                                                                                             : ombrise::fwNoVendors);
  // The restriction is reset only when neither read gave an error. An error other than the
  // permission refusal neither sets nor resets it.
  if (customerErrors == 0 && vendorErrors == 0) settings.SetPermissionsRestrict(ombrise::fwPermissionsRestrict{});
}

int32_t ConnectErrorIndexOf(int32_t errorNumber) {
  // These numbers are negative as int32_t, so they are compared unsigned: -2147220458 becomes
  // 0x80040416 and gives kProductNotRunning.
  switch (static_cast<uint32_t>(errorNumber)) {
    case 0x80040414u:
      return kProductModalWindowOpen;
    case 0x80040416u:
      return kProductNotRunning;
    case 0x80040417u:
      return kNoCompanyFileOpen;
    case 0x80040418u:
    case 0x8004041Au:
      return kPermissionDenied;
    case 0x8004041Cu:
      return kGeneralConnectError;
    case 0x80040420u:
      return kAdministratorDeniedAccess;
    default:
      return kUnknownConnectError;
  }
}

void MapConnectError(int32_t errorNumber) { Windows().LoadConnErrorMsg(ConnectErrorIndexOf(errorNumber), ""); }

void KillFWConn() {
  AddinState& state = ThreadAddinState();
  // A call that raises skips the rest of this block, but the fields are cleared after it in any
  // case.
  try {
    if (state.ReqProcessor) {
      SpitLog("KillFWConn - EndSession Called: " + state.SessionTicket, 0);
      // The session is ended by its ticket before the processor's connection is closed, and the
      // ticket is cleared only afterwards.
      automation::Invoke(state.ReqProcessor, "EndSession", {Variant(state.SessionTicket)});
      automation::Invoke(state.ReqProcessor, "CloseConnection");
    }
    if (state.FwConn) {
      SpitLog("KillFWConn - CloseConnection called", 0);
      state.FwConn->CloseConnection();
    }
  } catch (const std::exception&) {
    // The session is dropped all the same.
  }
  SpitLog("KillFWConn - Connection Object Terminated", 0);
  // OpenSession and ConnectLibrary skip their work while their field is set, so all must be empty
  // for the next connect to start anew.
  state.FwConn = nullptr;
  state.ReqProcessor = nullptr;
  state.SessionTicket.clear();
}

void CloseFenwoldConnection() {
  if (ThreadAddinState().FwConn) SpitLog("CloseFenwoldConnection - FWConn closed successfully", 0);
}

void DumpObjects() {
  AddinState& state = ThreadAddinState();
  SpitLog("DumpObjects Initiated", 0);
  CloseFenwoldConnection();
  // The link database is disconnected before it is dropped, and only if the thread holds one.
  if (HoldsLinkDb()) LinkDb().DisconnectFromDatabase();
  DropLinkDb();
  state.Issues = nullptr;
  SpitLog("DumpObjects Complete", 0);
  // Dropped after the last log line, because SpitLog takes its level and path from the settings.
  state.SyncSettings = nullptr;
}

bool IsNewFile() {
  try {
    ombrise::fwSyncDataShare& settings = SyncSettings();
    settings.RefreshFromManifest();
    // Databases are looked up by company path, and null means a new file. This needs the FwConn
    // that a connect has stored.
    const automation::Ref<ombrise::fwDatabase> known =
        settings.Databases()->Item(Variant(ThreadAddinState().FwConn->CompanyPath()));
    if (!known) return true;
    settings.SetActiveDB(known);
    return false;
  } catch (const std::exception&) {
    // After a failure no database has been made active here, though the answer is false as for a
    // known file.
    SpitLog("IsNewFile - ERROR: " + veltrane::DescribeFailure(std::current_exception()), 0);
    return false;
  }
}

}  // namespace pellamor::kantrell
