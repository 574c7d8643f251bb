#include "platform/core/heap.h"

// Any C library header says which library it is (__GLIBC__).
#include <cstdlib>

#include "platform/core/platform_options.h"
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace mirage {

void heapKeepFreedMemory(HeapHandBack* h) {
#if defined(__GLIBC__)
  if (platformOptions().heapLeftToLibrary) return;
  // The top of a heap is trimmed only past 64 MB free, and blocks up to 32 MB (glibc's largest
  // mmap threshold) come from the heap, not from a mapping of their own.
  mallopt(M_TRIM_THRESHOLD, 64 << 20);
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  h->on = true;
  h->framesSince = 0;
#else
  (void)h;
#endif
}

void heapFrameShown(HeapHandBack* h) {
#if defined(__GLIBC__)
  if (!h->on || ++h->framesSince < kFramesBetweenHandBacks) return;
  h->framesSince = 0;
  malloc_trim(0);
#else
  (void)h;
#endif
}

}  // namespace mirage
