/*
 * Carries the settings and the thread's run state into an engine, and counts what that engine does
 * into the run state's RunTallies. The controller calls HandOverRun just before it starts a pass
 * or an apply run; the counting comes back through the RecordProcessed event.
 */
#include "fwMerrowin/EngineRun.h"

#include <optional>

#include "fwMerrowin/AddinState.h"
#include "fwSyncDataShare/fwDatabase.h"
#include "fwSyncDataShare/fwSyncDataShare.h"
#include "fwSyncOutlook/fwSyncOutlook.h"
#include "platform/mail/Application.h"

namespace pellamor::kantrell {
// Needs an active company file, since its path is read without a test.
void HandOverRun(veltrane::fwSyncOutlook& engine) {
  AddinState& state = ThreadAddinState();
  ombrise::fwSyncDataShare& settings = SyncSettings();
  engine.SetDebugLevel(settings.DebugLevel());
  engine.SetActiveDBPath(settings.ActiveDB()->FilePath());
  engine.SetHidePermissions(state.PermissionsHidden);
  engine.SetXMLDebug(state.XMLTraceOn);
  engine.SetPermissionsRestrict(settings.PermissionsRestrict());
  engine.SetReqPro(state.ReqProcessor);
  // Without a mail application the engine gets a null namespace.
  engine.SetNameSpace(state.OLApp ? state.OLApp->GetNamespace("MAPI") : nullptr);
  engine.SetTicket(state.SessionTicket);
}

void TallyRecordAction(veltrane::fwEntType entityType, veltrane::fwSyncActionType action) {
  std::optional<RunTally> tally;
  const bool customer = entityType == veltrane::fwCust;
  // Tested before the entity type, so a deletion counts even for a type that is neither customer
  // nor vendor.
  if (action == veltrane::OutlookDel) {
    tally = kOutlookDeletions;
  } else if (customer || entityType == veltrane::fwVend) {
    switch (action) {
      case veltrane::OutlookAdd:
        tally = customer ? kOutlookAddCustomers : kOutlookAddVendors;
        break;
      case veltrane::OutlookMod:
        tally = customer ? kOutlookModCustomers : kOutlookModVendors;
        break;
      case veltrane::FenwoldAdd:
        tally = customer ? kFenwoldAddCustomers : kFenwoldAddVendors;
        break;
      case veltrane::FenwoldMod:
        tally = customer ? kFenwoldModCustomers : kFenwoldModVendors;
        break;
      default:
        break;
    }
  }
  // Still empty for conflicts, NoAction and additions or changes of other types.
  if (!tally) return;
  // The counters are 16-bit, as the result page adds them.
  int16_t& counter = ThreadAddinState().RunTallies[*tally];
  counter = static_cast<int16_t>(counter + 1);
}

}  // namespace pellamor::kantrell
