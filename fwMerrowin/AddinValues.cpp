/*
 * Reads two plain facts out of values the add-in is handed, a path's last part and an array's
 * entry count, and keeps no state.
 */
#include "fwMerrowin/AddinValues.h"

#include <exception>

#include "platform/automation/Variant.h"

namespace pellamor::kantrell {
std::string GetFileName(std::string_view path) {
  const size_t slash = path.rfind('\\');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

int32_t GetListEntryCount(const automation::Variant& values) {
  try {
    if (!values.IsArray() || values.AsArray().Dimensions() != 2) return 0;
    // Adding 1 takes the second dimension as starting at 0: an upper bound of 4 gives 5 entries.
    return values.AsArray().UBound(2) + 1;
  } catch (const std::exception&) {
    return 0;
  }
}

}  // namespace pellamor::kantrell
