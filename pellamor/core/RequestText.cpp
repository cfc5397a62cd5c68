#include "pellamor/core/RequestText.h"

#include <cstdint>

#include "platform/system/Memory.h"

namespace pellamor {

void RequestText::reserve(size_t length) {
  // The largest block that the allocator takes from the room it reuses.
  constexpr size_t kMappedAfresh = size_t{32} << 20;
  text_.reserve(length);
  if (length >= kMappedAfresh && length > text_.size())
    winsys::MapForWriting(text_.data() + text_.size(), length - text_.size());
}

RequestText& RequestText::AppendMakingRoom(std::string_view piece) {
  const size_t offset = reinterpret_cast<uintptr_t>(piece.data()) - reinterpret_cast<uintptr_t>(text_.data());
  const bool own = offset < length_;
  char* const at = Extend(piece.size());
  std::memcpy(at, own ? text_.data() + offset : piece.data(), piece.size());
  return *this;
}

}  // namespace pellamor
