// What the engine keeps once per thread and shares between its objects and
// the link database: so far, the mail client's namespace in which the
// dirty-link queries look contacts up. An engine run sets it; the end of an
// engine object clears it.
#pragma once

#include "platform/automation/Export.h"
#include "platform/automation/Object.h"

namespace pellamor::mail {
class NameSpace;
}

namespace pellamor::veltrane {

struct PELLAMOR_API EngineState {
  automation::Ref<mail::NameSpace> NameSpace;
};

// The state of the calling thread, made empty on first use.
PELLAMOR_API EngineState& ThreadEngineState();

}  // namespace pellamor::veltrane
