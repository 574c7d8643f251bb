// The heap keeps what a frame frees for the next frame, and hands it back once a second: seen
// in the page faults of a frame shaped like the GL driver's (4 MB of 64 KB blocks allocated,
// written and freed).
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/core/heap.h"

#if defined(__GLIBC__)
#include <sys/prctl.h>
#include <sys/resource.h>
#endif

#if defined(__SANITIZE_ADDRESS__)
#define MIRAGE_HEAP_TEST_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MIRAGE_HEAP_TEST_SANITIZED 1
#endif
#endif

namespace {

#if defined(__GLIBC__) && !defined(MIRAGE_HEAP_TEST_SANITIZED)

long long pageFaults() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt + usage.ru_majflt;
}

// The page faults of one frame's allocations: 4 MB, 1,024 pages.
long long frameFaults() {
  constexpr size_t kBlock = 64 * 1024;
  const long long before = pageFaults();
  std::vector<void*> blocks;
  blocks.reserve(64);
  for (int i = 0; i < 64; ++i) {
    void* p = std::malloc(kBlock);
    if (!p) return -1;
    std::memset(p, i, kBlock);
    blocks.push_back(p);
  }
  for (void* p : blocks) std::free(p);
  return pageFaults() - before;
}

TEST(Heap, FreedMemoryStaysForTheNextFrameAndGoesBackOnceASecond) {
  // Where the system backs the heap with huge pages, 4 MB comes in with a few faults and the
  // count would show nothing: this process takes small pages only.
  prctl(PR_SET_THP_DISABLE, 1, 0, 0, 0);
  // glibc's own way: the freed top is handed back, and the next frame faults it in again.
  frameFaults();
  ASSERT_GT(frameFaults(), 512) << "glibc kept the memory on its own; nothing to measure";

  mirage::HeapHandBack handBack;
  mirage::heapKeepFreedMemory(&handBack);
  frameFaults();
  for (int frame = 1; frame < mirage::kFramesBetweenHandBacks; ++frame) {
    SCOPED_TRACE(frame);
    EXPECT_LT(frameFaults(), 64);
    mirage::heapFrameShown(&handBack);
  }
  // The 60th frame shown hands the free memory back; the next frame faults it in once.
  mirage::heapFrameShown(&handBack);
  EXPECT_GT(frameFaults(), 512);
  EXPECT_LT(frameFaults(), 64);
}

#else

TEST(Heap, FreedMemoryStaysForTheNextFrameAndGoesBackOnceASecond) {
  GTEST_SKIP() << "the heap is left to the C library here (not glibc, or under a sanitizer)";
}

#endif

}  // namespace
