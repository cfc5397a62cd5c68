// An engine object for one call made by a window, after the run's own
// engine has gone: handed what a run's engine is handed (HandOverRun), the
// add-in's mail namespace, request processor, session ticket and company
// file among it.
#pragma once

#include "platform/automation/Object.h"

namespace pellamor::veltrane {
class fwSyncOutlook;
}

namespace pellamor::kantrell {

automation::Ref<veltrane::fwSyncOutlook> NewAddinEngine();

}  // namespace pellamor::kantrell
