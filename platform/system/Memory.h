// Memory that a program is about to write.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/automation/Export.h"

namespace pellamor::winsys {

// Has the system map the whole pages of [begin, begin + length) for writing,
// in one call, before they are written. A block that the allocator maps
// afresh (a long text) otherwise takes a fault on each of its pages as it is
// first written, which costs more than the writing. A system that cannot
// leaves the pages to be mapped as they are written.
PELLAMOR_API void MapForWriting(char* begin, size_t length) noexcept;

// The size from which the allocator maps a block afresh for each request,
// rather than taking it from the room that it reuses.
inline constexpr size_t kMappedAfresh = size_t{32} << 20;

// Asks the system to map the pages (4 KB) that [begin, begin + length)
// reaches into a large page (2 MB) at a time, wherever one fits, each at its
// first write, instead of one by one. On a virtual machine that keeps the
// guest's page tables in its own, each page mapped afresh costs about as
// much as the writing of several: a block of hundreds of megabytes mapped
// afresh takes a few hundred large pages instead of a hundred thousand small
// ones. A system that cannot leaves the small pages.
PELLAMOR_API void AskForLargePages(char* begin, size_t length) noexcept;

// Room for `capacity` elements in `items`. A block that the allocator maps
// afresh is asked for large pages and mapped for writing at once, past the
// elements it holds: room for the many elements that a pass is about to
// write one by one.
template <class T> void ReserveMapped(std::vector<T>& items, size_t capacity) {
  const T* const before = items.data();
  items.reserve(capacity);
  const size_t bytes = items.capacity() * sizeof(T);
  if (items.data() == before || bytes < kMappedAfresh) return;
  const size_t held = items.size() * sizeof(T);
  char* const room = reinterpret_cast<char*>(items.data());
  AskForLargePages(room, bytes);
  MapForWriting(room + held, bytes - held);
}

}  // namespace pellamor::winsys
