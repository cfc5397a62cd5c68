// What the add-in gives an engine for a run, and what it counts of the run.
#pragma once

#include "fwSyncOutlook/EngineTypes.h"
#include "fwSyncOutlook/EnumTypes.h"
#include "platform/automation/Export.h"

namespace pellamor::veltrane {
class fwSyncOutlook;
}

namespace pellamor::kantrell {

// Hands the run's session, settings, switches and the mail namespace to an
// engine.
PELLAMOR_API void HandOverRun(veltrane::fwSyncOutlook& engine);
// Counts one record action of the run into its tallies: additions and
// changes on either side for a customer or a vendor, deletions in the mail
// client of any type; other pairs count nothing.
PELLAMOR_API void TallyRecordAction(veltrane::fwEntType entityType, veltrane::fwSyncActionType action);

}  // namespace pellamor::kantrell
