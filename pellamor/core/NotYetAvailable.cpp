/*
 * Throws a ComError whose text begins with the member name the caller passes, so that name has to
 * work as the sentence's subject.
 */
#include "pellamor/core/NotYetAvailable.h"

#include <string>

#include "platform/automation/ComError.h"

namespace pellamor {

namespace {
constexpr int32_t NotImplemented = static_cast<int32_t>(0x80004001u);
}

void RaiseNotYetAvailable(std::string_view member) {
  std::string description(member);
  description += " is not available in this version of the library.";
  throw automation::ComError(NotImplemented, "Pellamor", std::move(description));
}

}  // namespace pellamor
