// The arrays a query reads of a large stage's collision data. On Linux an array of several
// megabytes is laid on whole 2 MB pages and the kernel is asked for huge pages there (where it
// gives them only on request): a query's reads land on scattered triangles of arrays of up to
// a hundred megabytes, and with 4 KB pages most of those reads also wait for the page's
// address to be looked up. Elsewhere, and for small arrays, the usual heap.
#pragma once

#include <cstddef>
#include <vector>

namespace mirage {

// Memory for `bytes` (throws std::bad_alloc when there is none) and its release.
void* allocateLarge(size_t bytes);
void freeLarge(void* p, size_t bytes);

template <typename T>
struct LargeArrayAllocator {
  using value_type = T;
  LargeArrayAllocator() = default;
  template <typename U>
  LargeArrayAllocator(const LargeArrayAllocator<U>&) {}
  T* allocate(size_t n) { return static_cast<T*>(allocateLarge(n * sizeof(T))); }
  void deallocate(T* p, size_t n) { freeLarge(p, n * sizeof(T)); }
  template <typename U>
  bool operator==(const LargeArrayAllocator<U>&) const {
    return true;
  }
};

template <typename T>
using LargeArray = std::vector<T, LargeArrayAllocator<T>>;

}  // namespace mirage
