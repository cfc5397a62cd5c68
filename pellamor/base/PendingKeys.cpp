#include "pellamor/base/PendingKeys.h"

#include <cstdint>
#include <limits>

#include "platform/automation/ComError.h"

namespace pellamor {

std::string NewPendingKey() {
  thread_local int32_t lastKey = 0;
  if (lastKey == std::numeric_limits<int32_t>::max()) throw automation::RuntimeError(automation::errors::Overflow);
  return "Pending" + std::to_string(++lastKey);
}

}  // namespace pellamor
