/*
 * Holds one engine state per thread and drops its database and mail references on release.
 */
#include "fwSyncOutlook/EngineState.h"

#include "fwSyncDataShare/fwDatabase.h"
#include "fwSyncDataShare/fwSyncDataShare.h"
#include "fwSyncOutlook/dbManager.h"
#include "pellamor/session/FWConnection.h"
#include "platform/mail/Application.h"
#include "platform/mail/Items.h"

namespace pellamor::veltrane {

// Connection, Ticket, Settings and the switches survive this call.
void EngineState::Release() {
  ActiveDB = nullptr;
  LinkDb = nullptr;
  SyncFolder = nullptr;
  SyncItems = nullptr;
  NameSpace = nullptr;
}

EngineState& ThreadEngineState() {
  // Destroyed when its thread ends, so no reference may outlive that.
  thread_local EngineState state;
  return state;
}

}  // namespace pellamor::veltrane
