// Memory that a program is about to write.
#pragma once

#include <cstddef>

#include "platform/automation/Export.h"

namespace pellamor::winsys {

// Has the system map the whole pages of [begin, begin + length) for writing,
// in one call, before they are written. A block that the allocator maps
// afresh (a long text) otherwise takes a fault on each of its pages as it is
// first written, which costs more than the writing. A system that cannot
// leaves the pages to be mapped as they are written.
PELLAMOR_API void MapForWriting(char* begin, size_t length) noexcept;

}  // namespace pellamor::winsys
