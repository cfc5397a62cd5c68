#include "fwSyncOutlook/EngineState.h"

#include "platform/mail/Application.h"

namespace pellamor::veltrane {

EngineState& ThreadEngineState() {
  thread_local EngineState state;
  return state;
}

}  // namespace pellamor::veltrane
