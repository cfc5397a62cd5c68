// Small readings of the values the add-in is handed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/automation/Export.h"

namespace pellamor::automation {
class Variant;
}

namespace pellamor::kantrell {

// The text after the last "\"; the whole text when there is none.
PELLAMOR_API std::string GetFileName(std::string_view path);
// The number of entries of a two-dimensional array (its second dimension);
// 0 for anything else.
PELLAMOR_API int32_t GetListEntryCount(const automation::Variant& values);

}  // namespace pellamor::kantrell
