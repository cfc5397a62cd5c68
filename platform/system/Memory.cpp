#include "platform/system/Memory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace pellamor::winsys {

namespace {

uintptr_t SystemPageSize() noexcept { return static_cast<uintptr_t>(sysconf(_SC_PAGESIZE)); }

// Gives the system `advice` on the pages from `first` to `end`, each on a
// page's bound.
void AdvisePages(uintptr_t first, uintptr_t end, int advice) noexcept {
  if (end > first) madvise(reinterpret_cast<void*>(first), end - first, advice);
}

}  // namespace

// The pages that the block holds whole. A kernel older than 5.14 refuses the
// advice: the pages are then mapped as they are written, as they would have
// been.
void MapForWriting(char* begin, size_t length) noexcept {
  const uintptr_t page = SystemPageSize();
  const auto at = reinterpret_cast<uintptr_t>(begin);
  AdvisePages((at + page - 1) & ~(page - 1), (at + length) & ~(page - 1), MADV_POPULATE_WRITE);
}

// The advice goes to every page the block reaches into, its allocator's
// header with it, not only to the large pages it holds whole: given to a
// part of a mapping, it would cut the mapping in three, and mremap, which
// grows or moves one mapping whole, would refuse it, leaving realloc to copy
// a block that it grows. The system still maps a large page only where one
// fits whole in the mapping.
void AskForLargePages(char* begin, size_t length) noexcept {
  const uintptr_t page = SystemPageSize();
  const auto at = reinterpret_cast<uintptr_t>(begin);
  AdvisePages(at & ~(page - 1), (at + length + page - 1) & ~(page - 1), MADV_HUGEPAGE);
}

// A block that the allocator maps afresh is the only one in its mapping:
// the pages that hold it, its header's among them, are its own.
std::shared_ptr<char[]> MappedBlock(size_t length) {
  if (length < kMappedAfresh) return std::make_shared_for_overwrite<char[]>(length);
  std::shared_ptr<char[]> block(new char[length]);
  AskForLargePages(block.get(), length);
  MapForWriting(block.get(), length);
  return block;
}

}  // namespace pellamor::winsys
