// How a transaction's line collections find a line: by its position from 1,
// the only key lines have, and their enumeration in order. Exported: the
// line collections' inline members call them from a client's code.
#pragma once

#include <cstddef>
#include <string_view>

#include "pellamor/base/RecordPart.h"
#include "platform/automation/Export.h"
#include "platform/automation/Object.h"
#include "platform/automation/Variant.h"

namespace pellamor {

// The index from 0 of a position from 1 among `count` lines; any other index
// raises 9 from `source`.
PELLAMOR_API size_t LineIndexOf(const automation::Variant& vntIndexKey, size_t count, std::string_view source);

// Whether LineIndexOf finds a line there.
PELLAMOR_API bool LineExists(const automation::Variant& vntIndexKey, size_t count) noexcept;

// The lines in order, as a late-bound client enumerates them.
PELLAMOR_API automation::Ref<automation::Object> LineEnumerator(const record::LineSet& lines);

}  // namespace pellamor
