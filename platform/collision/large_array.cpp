#include "platform/collision/large_array.h"

#include <cstdlib>
#include <new>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/mman.h>
#endif

namespace mirage {

namespace {

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
constexpr size_t kHugePage = size_t(2) << 20;
// Arrays from this size on get huge pages (the stage's own arrays, under a megabyte, do not).
constexpr size_t kLargeFrom = size_t(4) << 20;
#endif

}  // namespace

void* allocateLarge(size_t bytes) {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
  if (bytes >= kLargeFrom) {
    const size_t whole = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    void* p = std::aligned_alloc(kHugePage, whole);
    if (!p) throw std::bad_alloc();
    // Asked before the first touch, so that the pages are huge from the start. Only a hint:
    // where the kernel refuses, the array has small pages as before.
    madvise(p, whole, MADV_HUGEPAGE);
    return p;
  }
#endif
  return ::operator new(bytes);
}

void freeLarge(void* p, [[maybe_unused]] size_t bytes) {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
  if (bytes >= kLargeFrom) {
    std::free(p);
    return;
  }
#endif
  ::operator delete(p);
}

}  // namespace mirage
