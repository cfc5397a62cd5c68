// ProcessConflict: the user's answer to a conflict, applied. The winning
// side's mapped values are copied onto the other side, which is saved, and
// the link is marked clean.
#include <exception>

#include "fwSyncDataShare/fwDatabase.h"
#include "fwSyncOutlook/CompanyRecords.h"
#include "fwSyncOutlook/EngineLog.h"
#include "fwSyncOutlook/EngineState.h"
#include "fwSyncOutlook/FieldMaps.h"
#include "fwSyncOutlook/PassRoutines.h"
#include "fwSyncOutlook/dbManager.h"
#include "fwSyncOutlook/fwSyncOutlook.h"
#include "pellamor/base/Record.h"
#include "platform/automation/ComError.h"
#include "platform/automation/Dispatch.h"
#include "platform/mail/ContactItem.h"

namespace pellamor::veltrane {
namespace {

using automation::Ref;

inline constexpr const char* kConnectionRefused = "CONFLICT CONN ERROR";
inline constexpr const char* kRecordMissing = "Unable to locate contact in Fenwold.";

// What the user reads of a refused record. A refusal the library found
// before sending (none on the record) is shown as it is.
std::string RefusalShown(const Refusal& refusal, const Record& record) {
  if (!refusal.onRecord) return refusal.description;
  if (refusal.number == kProductRefusedRecord) return "This contact is currently open in Fenwold.";
  return refusal.description + " - " + record.Name();
}

}  // namespace

// The conflict object is the add-in's; it is read by member name. The
// contact is looked up in the caller's namespace and the record through the
// caller's session: the caller hands over NameSpace, ReqPro and Ticket, as
// for a run, since no run need have left them on the thread.
std::string fwSyncOutlook::ProcessConflict(const Ref<automation::Object>& ConflictObject,
                                           ombrise::fwConflictAction Action) {
  EngineState& state = ThreadEngineState();
  std::string result;
  try {
    ThreadLinkDatabase();
    const Ref<ombrise::fwDatabase> mappings =
        automation::Invoke(ConflictObject, "Mappings").ToObject().As<ombrise::fwDatabase>();
    if (!mappings) throw automation::RuntimeError(automation::errors::ObjectVariableNotSet, "veltrane");
    state.ActiveDB = mappings;
    if (nameSpace_) state.NameSpace = nameSpace_;
    SpitLog("ProcessConflict - Executing...", 1);
    if (!ConnectToFenwold()) {
      result = kConnectionRefused;
    } else {
      ForgetMasterRecords();
      const auto entityType = static_cast<fwEntType>(automation::Invoke(ConflictObject, "EntType").ToLong());
      const Ref<Record> record =
          MasterRecord(entityType, automation::Invoke(ConflictObject, "ListID").ToString());
      if (!record) {
        SpitLog("ProcessConflict - Unable to locate contact via ListID", 1);
        DisconnectFromFenwold();
        return kRecordMissing;
      }
      const std::string entryID = automation::Invoke(ConflictObject, "OutlookEntryID").ToString();
      const Ref<mail::ContactItem> contact = RequireContactFromID(entryID);
      dbManager& links = ThreadLinkDatabase();
      if (Action == ombrise::fwOutlookWins) {
        SpitLog("ProcessConflict - OL WINS, filling properties", 1);
        PopulateFenwoldFields(contact, *record, entityType, *mappings);
        const Refusal refusal = CommitRecord(entityType, record);
        if (refusal.refused) {
          SpitLog("ProcessConflict - Error committing to Fenwold", 0);
          result = RefusalShown(refusal, *record);
        } else {
          SpitLog("ProcessConflict - Commit To FW Success (" + contact->FileAs() + ")", 1);
          KeepCarried(contact, record, entityType);
          links.ToggleDirty(entryID, DirtyInOutlook, false);
        }
      } else if (Action == ombrise::fwFenwoldWins) {
        SpitLog("ProcessConflict - FW WINS, filling properties", 1);
        const CarriedCountries carried = LastCarriedCountries(entryID, entityType, *mappings);
        PopulateOutlookFields(*contact, *record, entityType, *mappings, &carried);
        try {
          contact->Save();
        } catch (const std::exception&) {
          result = DescribeFailure(std::current_exception());
          SpitLog("ProcessConflict - Error saving to Outlook", 0);
          SpitLog("ProcessConflict - ERROR: " + result, 0);
        }
        if (result.empty()) {
          KeepCarried(contact, record, entityType);
          links.ToggleDirty(entryID, DirtyInOutlook, false);
          SpitLog("ProcessConflict - Save to OL Success(" + contact->FileAs() + ")", 1);
        }
      }
    }
  } catch (const std::exception&) {
    result = DescribeFailure(std::current_exception());
    SpitLog("ProcessConflict - ERROR: " + result, 0);
  }
  state.LinkDb = nullptr;
  state.ActiveDB = nullptr;
  DisconnectFromFenwold();
  return result;
}

}  // namespace pellamor::veltrane
