// Asking the processor's cache for memory ahead of a walk that reads it: the
// walks over many records or rows read what lies apart in the heap, and ask
// for it a few steps ahead, so that the waits for memory overlap.
#pragma once

#include <cstddef>

namespace pellamor {

inline constexpr size_t kCacheLineBytes = 64;

// Asks for every cache line of the `bytes` bytes from `start`.
inline void AskForLines(const void* start, size_t bytes) noexcept {
  const char* const first = static_cast<const char*>(start);
  for (size_t line = 0; line < bytes; line += kCacheLineBytes) __builtin_prefetch(first + line);
}

}  // namespace pellamor
