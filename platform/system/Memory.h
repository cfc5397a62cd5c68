// Memory that a program is about to write.
#pragma once

#include <cstddef>
#include <memory>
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

// The length of a block that the allocator maps afresh as whole large pages,
// the fewest past kMappedAfresh: a page short of them, the page that the
// allocator's header takes. A system that places a mapping of whole large
// pages on a large page's bound (Linux from 6.7 on) can give such a block
// large pages from its first byte to its last.
inline constexpr size_t kLargePagesBlock = kMappedAfresh + (size_t{2} << 20) - 4096;

// A block of `length` bytes that a pass is about to fill, for those that
// keep parts of it to share. One that the allocator maps afresh
// (kMappedAfresh or more) has the pages of its mapping asked for large pages
// and mapped for writing at once, so that the pass takes no fault a page as
// it fills it; a smaller one is taken from the room that the allocator
// reuses.
PELLAMOR_API std::shared_ptr<char[]> MappedBlock(size_t length);

}  // namespace pellamor::winsys
