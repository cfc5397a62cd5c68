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

}  // namespace pellamor::winsys
