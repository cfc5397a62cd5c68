/*
 * Keeps one link database per thread in a thread-local slot, filled on first use; code holding a
 * reference from LinkDb() should take a fresh one after DropLinkDb().
 */
#include "fwMerrowin/ThreadLinkDb.h"

#include "fwSyncOutlook/dbManager.h"
#include "platform/automation/Object.h"

namespace pellamor::kantrell {
namespace {

automation::Ref<veltrane::dbManager>& Slot() {
  thread_local automation::Ref<veltrane::dbManager> linkDb;
  return linkDb;
}

}  // namespace

veltrane::dbManager& LinkDb() {
  automation::Ref<veltrane::dbManager>& slot = Slot();
  if (!slot) slot = automation::New<veltrane::dbManager>();
  return *slot;
}

bool HoldsLinkDb() { return static_cast<bool>(Slot()); }

void DropLinkDb() { Slot() = nullptr; }

}  // namespace pellamor::kantrell
