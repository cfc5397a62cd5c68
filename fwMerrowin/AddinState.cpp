/*
 * Gives each thread its own AddinState and hands out the objects in it. The settings, globals,
 * issues and links are created on first request and stay the same objects until their slot is
 * cleared, while the windows and the desktop must have been set by the host beforehand.
 */
#include "fwMerrowin/AddinState.h"

#include "fwMerrowin/clsIssues.h"
#include "fwMerrowin/clsLinks.h"
#include "fwSyncDataShare/fwDatabase.h"
#include "fwSyncDataShare/fwSyncDataShare.h"
#include "pellamor/session/FWConnection.h"
#include "pellamor/session/PellamorGlobals.h"
#include "platform/automation/ComError.h"
#include "platform/mail/Application.h"
#include "platform/mail/ContactItem.h"
#include "platform/mail/MAPIFolder.h"

namespace pellamor::kantrell {
namespace {

// The slot owns the object; the returned reference must not be used after the slot is cleared, for
// instance by Reset.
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

void AddinState::Reset() {
  *this = AddinState();
  DropLinkDb();
}

AddinState& ThreadAddinState() {
  thread_local AddinState state;
  return state;
}

ombrise::fwSyncDataShare& SyncSettings() { return MadeOnFirstUse(ThreadAddinState().SyncSettings); }
PellamorGlobals& PmGlobals() { return MadeOnFirstUse(ThreadAddinState().PmGlobals); }
clsIssues& Issues() { return MadeOnFirstUse(ThreadAddinState().Issues); }
clsLinks& Links() { return MadeOnFirstUse(ThreadAddinState().Links); }

AddinWindows& Windows() { return SetByHost(ThreadAddinState().Windows); }
forms::Desktop& AddinDesktop() { return SetByHost(ThreadAddinState().Desktop); }

}  // namespace pellamor::kantrell
