// The add-in's debug log: one line at a time into the log the settings
// name, written when its level is wanted.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/automation/Export.h"

namespace pellamor::kantrell {

inline constexpr std::string_view kAddinLogTag = " [OLCOMADDIN] ";

// Appends one line to the shared debug log: written when level is 0 or not
// above the settings' DebugLevel. Never raises.
PELLAMOR_API void SpitLog(std::string_view text, int32_t level);

}  // namespace pellamor::kantrell
