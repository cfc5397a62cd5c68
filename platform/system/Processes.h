// The processes of this machine, as the components ask about them: this
// one's id, and whether one still runs.
#pragma once

#include <cstdint>

#include "platform/automation/Export.h"

namespace pellamor::winsys {

PELLAMOR_API int64_t CurrentProcessId();
// Whether a process runs under id; one that the caller may not signal (another
// user's) runs too. False for an id that no process can have.
PELLAMOR_API bool ProcessRuns(int64_t id);

}  // namespace pellamor::winsys
