#include "platform/core/heap.h"

#include <cstdlib>  // brings in the C library's own header that says whether it is glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace mirage {

namespace {
bool gLeaveToLibrary = false;
}

void heapKeepFreedMemory() {
  if (gLeaveToLibrary) return;
#if defined(__GLIBC__)
  // The heap's top is trimmed only past 64 MB free, and blocks up to 32 MB (glibc's largest
  // mmap threshold) come from the heap, not from a mapping unmapped at free. Setting either
  // stops glibc adjusting both by itself, so both are set.
  mallopt(M_TRIM_THRESHOLD, 64 << 20);
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
#endif
}

void heapLeaveToLibrary() {
  gLeaveToLibrary = true;
}

}  // namespace mirage
