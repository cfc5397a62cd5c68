/*
 * Writes the add-in's debug lines through the engine's log writer, to the path the settings name.
 */
#include "fwMerrowin/AddinLog.h"

#include "fwMerrowin/AddinState.h"
#include "fwSyncDataShare/LocalFile.h"
#include "fwSyncDataShare/fwSyncDataShare.h"
#include "fwSyncOutlook/EngineLog.h"

namespace pellamor::kantrell {
void SpitLog(std::string_view text, int32_t level) {
  try {
    ombrise::fwSyncDataShare& settings = SyncSettings();
    // Level 0 always passes. With DebugLevel 1, level 1 is written and level 2 is not.
    if (level != 0 && level > settings.DebugLevel()) return;
    veltrane::WriteDebugLine(ombrise::LocalFile(settings.SpitLogPath(), settings.DataDir()), kAddinLogTag, text,
                             ThreadAddinState().SessionTicket);
  } catch (...) {
    // The caller never sees a logging error.
  }
}

}  // namespace pellamor::kantrell
