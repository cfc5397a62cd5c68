#include "platform/system/Memory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace pellamor::winsys {

namespace {

// Gives the system `advice` on the pages of `pageSize` that [begin, begin +
// length) holds whole, if it holds any.
void AdviseWholePages(char* begin, size_t length, uintptr_t pageSize, int advice) noexcept {
  const uintptr_t first = (reinterpret_cast<uintptr_t>(begin) + pageSize - 1) & ~(pageSize - 1);
  const uintptr_t end = (reinterpret_cast<uintptr_t>(begin) + length) & ~(pageSize - 1);
  if (end > first) madvise(reinterpret_cast<void*>(first), end - first, advice);
}

}  // namespace

// A kernel older than 5.14 refuses the advice: the pages are then mapped as
// they are written, as they would have been.
void MapForWriting(char* begin, size_t length) noexcept {
  AdviseWholePages(begin, length, static_cast<uintptr_t>(sysconf(_SC_PAGESIZE)), MADV_POPULATE_WRITE);
}

void AskForLargePages(char* begin, size_t length) noexcept {
  constexpr uintptr_t kLargePage = uintptr_t{2} << 20;
  AdviseWholePages(begin, length, kLargePage, MADV_HUGEPAGE);
}

// A block that the allocator maps afresh is the only one in its mapping:
// the pages that hold it, its header's among them, are its own.
std::shared_ptr<char[]> MappedBlock(size_t length) {
  if (length < kMappedAfresh) return std::make_shared_for_overwrite<char[]>(length);
  std::shared_ptr<char[]> block(new char[length]);
  const uintptr_t pageSize = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  const uintptr_t first = reinterpret_cast<uintptr_t>(block.get()) & ~(pageSize - 1);
  const uintptr_t end = (reinterpret_cast<uintptr_t>(block.get()) + length + pageSize - 1) & ~(pageSize - 1);
  char* const pages = reinterpret_cast<char*>(first);
  AskForLargePages(pages, end - first);
  MapForWriting(pages, end - first);
  return block;
}

}  // namespace pellamor::winsys
