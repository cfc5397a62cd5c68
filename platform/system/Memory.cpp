#include "platform/system/Memory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace pellamor::winsys {

void MapForWriting(char* begin, size_t length) noexcept {
  const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  const uintptr_t first = (reinterpret_cast<uintptr_t>(begin) + page - 1) & ~(page - 1);
  const uintptr_t end = (reinterpret_cast<uintptr_t>(begin) + length) & ~(page - 1);
  // A kernel older than 5.14 refuses the advice: the pages are then mapped
  // as they are written, as they would have been.
  if (end > first) madvise(reinterpret_cast<void*>(first), end - first, MADV_POPULATE_WRITE);
}

}  // namespace pellamor::winsys
