#include "fwMerrowin/AddinState.h"

#include "fwMerrowin/clsIssues.h"
#include "fwSyncDataShare/fwDatabase.h"
#include "fwSyncDataShare/fwSyncDataShare.h"
#include "fwSyncOutlook/dbManager.h"
#include "pellamor/session/FWConnection.h"
#include "pellamor/session/PellamorGlobals.h"
#include "platform/automation/ComError.h"
#include "platform/mail/Application.h"
#include "platform/mail/ContactItem.h"
#include "platform/mail/MAPIFolder.h"

namespace pellamor::kantrell {
namespace {

template <class T> T& MadeOnFirstUse(automation::Ref<T>& slot) {
  if (!slot) slot = automation::New<T>();
  return *slot;
}

template <class T> T& SetByHost(T* service) {
  if (!service) throw automation::RuntimeError(automation::errors::ObjectVariableNotSet, "kantrell");
  return *service;
}

}  // namespace

AddinState::AddinState() = default;
AddinState& AddinState::operator=(AddinState&&) noexcept = default;
AddinState::~AddinState() = default;

void AddinState::Reset() { *this = AddinState(); }

AddinState& ThreadAddinState() {
  thread_local AddinState state;
  return state;
}

ombrise::fwSyncDataShare& SyncSettings() { return MadeOnFirstUse(ThreadAddinState().SyncSettings); }
veltrane::dbManager& LinkDb() { return MadeOnFirstUse(ThreadAddinState().LinkDb); }
PellamorGlobals& PmGlobals() { return MadeOnFirstUse(ThreadAddinState().PmGlobals); }
clsIssues& Issues() { return MadeOnFirstUse(ThreadAddinState().Issues); }
RoutineLinkDb::~RoutineLinkDb() { ThreadAddinState().LinkDb = nullptr; }

AddinWindows& Windows() { return SetByHost(ThreadAddinState().Windows); }
forms::Desktop& AddinDesktop() { return SetByHost(ThreadAddinState().Desktop); }

}  // namespace pellamor::kantrell
