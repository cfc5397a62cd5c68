// Counts the heap allocations that the current thread makes while an action
// runs, through the allocation hooks of the address sanitizer, which the test
// build (scripts/test) always has; a build without it cannot count.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#if defined(__SANITIZE_ADDRESS__)
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*mallocHook)(const volatile void*, size_t),
                                                          void (*freeHook)(const volatile void*));
#endif

namespace pellamor::test_support {

namespace detail {
// The count of the thread that counts now; null while none does.
inline thread_local int64_t* allocationsCounted = nullptr;
inline void CountAllocation(const volatile void*, size_t) {
  if (allocationsCounted) ++*allocationsCounted;
}
// The sanitizer takes a pair of hooks or none.
inline void PassFree(const volatile void*) {}
}  // namespace detail

// The number of allocations the action made; nothing where the build cannot count.
template <class Action> std::optional<int64_t> AllocationsOf(Action&& action) {
#if defined(__SANITIZE_ADDRESS__)
  static const bool installed = __sanitizer_install_malloc_and_free_hooks(&detail::CountAllocation, &detail::PassFree) != 0;
  if (!installed) return std::nullopt;
  int64_t count = 0;
  detail::allocationsCounted = &count;
  action();
  detail::allocationsCounted = nullptr;
  return count;
#else
  action();
  return std::nullopt;
#endif
}

}  // namespace pellamor::test_support
