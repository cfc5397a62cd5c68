#include "pellamor/core/RequestText.h"

#include <cstdint>

#include "platform/system/Memory.h"

namespace pellamor {

void RequestText::reserve(size_t length) {
  const char* const block = text_.data();
  text_.reserve(length);
  if (text_.data() != block) mapped_ = text_.size();
}

void RequestText::MapAhead(size_t room) {
  // The largest block that the allocator takes from the room it reuses.
  constexpr size_t kMappedAfresh = size_t{32} << 20;
  constexpr size_t kMappedAtOnce = size_t{16} << 20;
  const size_t capacity = text_.capacity();
  if (room > capacity) {
    mapped_ = 0;
    return;
  }
  if (capacity < kMappedAfresh) {
    mapped_ = capacity;
    return;
  }
  const size_t from = std::max(mapped_, text_.size());
  mapped_ = std::min(capacity, std::max(room, from + kMappedAtOnce));
  winsys::MapForWriting(text_.data() + from, mapped_ - from);
}

RequestText& RequestText::AppendMakingRoom(std::string_view piece) {
  const size_t offset = reinterpret_cast<uintptr_t>(piece.data()) - reinterpret_cast<uintptr_t>(text_.data());
  const bool own = offset < length_;
  char* const at = Extend(piece.size());
  std::memcpy(at, own ? text_.data() + offset : piece.data(), piece.size());
  return *this;
}

}  // namespace pellamor
