#include "pellamor/base/PendingKeys.h"

#include <cstdint>
#include <limits>

#include "platform/automation/ComError.h"

namespace pellamor {

namespace {

thread_local int32_t lastKey = 0;

}  // namespace

std::string NewPendingKey() { return PendingKey(ReservePendingKeys(1)); }

int32_t ReservePendingKeys(int32_t count) {
  if (lastKey > std::numeric_limits<int32_t>::max() - count)
    throw automation::RuntimeError(automation::errors::Overflow);
  const int32_t first = lastKey + 1;
  lastKey += count;
  return first;
}

std::string PendingKey(int32_t number) { return "Pending" + std::to_string(number); }

}  // namespace pellamor
