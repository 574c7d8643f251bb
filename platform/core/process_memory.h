// How much memory this process holds, for the long runs that check it does not grow.
#pragma once

namespace mirage {

// Bytes of the C heap in use. Linux: what malloc has handed out and not taken back
// (mallinfo2). Windows: the process's private committed bytes, the heap and the rest of its
// private memory (the closest figure the system keeps).
long long heapBytesInUse();

// Bytes of the process in physical memory: the resident set (Linux) or working set (Windows).
long long residentBytes();

}  // namespace mirage
