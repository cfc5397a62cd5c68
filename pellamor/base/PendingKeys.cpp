/*
 * Reserves runs of consecutive numbers from a per-thread counter and formats a number as its key.
 */
#include "pellamor/base/PendingKeys.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <limits>
#include <string_view>

#include "platform/automation/ComError.h"

namespace pellamor {

namespace {

thread_local int32_t lastKey = 0;

}  // namespace

int32_t ReservePendingKeys(int32_t count) {
  // Subtracting keeps the test itself from overflowing; a refused request leaves the counter
  // unchanged.
  if (lastKey > std::numeric_limits<int32_t>::max() - count)
    throw automation::RuntimeError(automation::errors::Overflow);
  const int32_t first = lastKey + 1;
  lastKey += count;
  return first;
}

// Made in place: a commit makes the key of each new record it writes.
std::string PendingKey(int32_t number) {
  constexpr std::string_view kStem = "Pending";
  // digits10 is 9, so the 2 added makes room for the ten digits of 2147483647 and a sign.
  std::array<char, kStem.size() + std::numeric_limits<int32_t>::digits10 + 2> text{};
  kStem.copy(text.data(), kStem.size());
  char* const end = std::to_chars(text.data() + kStem.size(), text.data() + text.size(), number).ptr;
  return std::string(text.data(), end);
}

}  // namespace pellamor
