/*
 * Creates a fresh engine on each call and returns it only after HandOverRun has gone through it.
 */
#include "fwMerrowin/wizard/AddinEngine.h"

#include "fwMerrowin/EngineRun.h"
#include "fwSyncOutlook/fwSyncOutlook.h"

namespace pellamor::kantrell {

automation::Ref<veltrane::fwSyncOutlook> NewAddinEngine() {
  const auto engine = automation::New<veltrane::fwSyncOutlook>();
  HandOverRun(*engine);
  return engine;
}

}  // namespace pellamor::kantrell
