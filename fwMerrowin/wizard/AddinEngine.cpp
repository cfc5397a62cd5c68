#include "fwMerrowin/wizard/AddinEngine.h"

#include "fwMerrowin/AddinState.h"
#include "fwMerrowin/AddinUtilities.h"
#include "fwSyncDataShare/fwDatabase.h"
#include "fwSyncDataShare/fwSyncDataShare.h"
#include "fwSyncOutlook/fwSyncOutlook.h"

namespace pellamor::kantrell {

automation::Ref<veltrane::fwSyncOutlook> NewAddinEngine() {
  AddinState& state = ThreadAddinState();
  const auto engine = automation::New<veltrane::fwSyncOutlook>();
  engine->SetNameSpace(MailNamespace());
  engine->SetReqPro(state.ReqProcessor);
  engine->SetTicket(state.SessionTicket);
  engine->SetXMLDebug(state.XMLTraceOn);
  engine->SetHidePermissions(state.PermissionsHidden);
  engine->SetActiveDBPath(SyncSettings().ActiveDB()->FilePath());
  return engine;
}

}  // namespace pellamor::kantrell
