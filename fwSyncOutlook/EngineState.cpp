#include "fwSyncOutlook/EngineState.h"

#include "fwSyncDataShare/fwDatabase.h"
#include "fwSyncDataShare/fwSyncDataShare.h"
#include "fwSyncOutlook/dbManager.h"
#include "pellamor/session/FWConnection.h"
#include "platform/automation/ComError.h"
#include "platform/mail/Application.h"
#include "platform/mail/Items.h"

namespace pellamor::veltrane {

void EngineState::Release() {
  ActiveDB = nullptr;
  LinkDb = nullptr;
  SyncFolder = nullptr;
  SyncItems = nullptr;
  NameSpace = nullptr;
}

EngineState& ThreadEngineState() {
  thread_local EngineState state;
  return state;
}

dbManager& ThreadLinkDatabase() {
  automation::Ref<dbManager>& links = ThreadEngineState().LinkDb;
  if (!links) links = automation::New<dbManager>();
  return *links;
}

ombrise::fwDatabase& ThreadActiveSettings() {
  const automation::Ref<ombrise::fwDatabase>& settings = ThreadEngineState().ActiveDB;
  if (!settings) throw automation::RuntimeError(automation::errors::ObjectVariableNotSet);
  return *settings;
}

}  // namespace pellamor::veltrane
