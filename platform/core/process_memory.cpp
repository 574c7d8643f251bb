#include "platform/core/process_memory.h"

#ifdef _WIN32
#include <windows.h>
// psapi.h needs windows.h first.
#include <psapi.h>
#else
#include <malloc.h>
#include <unistd.h>

#include <fstream>
#endif

namespace mirage {

#ifdef _WIN32

namespace {

PROCESS_MEMORY_COUNTERS_EX counters() {
  PROCESS_MEMORY_COUNTERS_EX c{};
  c.cb = sizeof c;
  GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&c),
                       sizeof c);
  return c;
}

}  // namespace

long long heapBytesInUse() {
  return static_cast<long long>(counters().PrivateUsage);
}

long long residentBytes() {
  return static_cast<long long>(counters().WorkingSetSize);
}

#else

long long heapBytesInUse() {
#if defined(__EMSCRIPTEN__)
  // The web build's allocator has only the older record (its sizes are its own 32-bit ones).
  const struct mallinfo info = mallinfo();
#else
  const struct mallinfo2 info = mallinfo2();
#endif
  return static_cast<long long>(info.uordblks) + static_cast<long long>(info.hblkhd);
}

long long residentBytes() {
  std::ifstream statm("/proc/self/statm");
  long long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * sysconf(_SC_PAGESIZE);
}

#endif

}  // namespace mirage
