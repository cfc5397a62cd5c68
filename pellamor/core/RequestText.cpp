#include "pellamor/core/RequestText.h"

#include "platform/system/Memory.h"

namespace pellamor {

void RequestText::reserve(size_t length) {
  // The largest block that the allocator takes from the room it reuses.
  constexpr size_t kMappedAfresh = size_t{32} << 20;
  text_.reserve(length);
  if (length >= kMappedAfresh && length > text_.size())
    winsys::MapForWriting(text_.data() + text_.size(), length - text_.size());
}

}  // namespace pellamor
