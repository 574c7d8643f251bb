// How the C library's heap hands memory back to the system between frames.
#pragma once

namespace mirage {

// Called by libInit: memory freed at the end of a frame stays in the heap for the next one.
// Each frame the GL driver allocates and frees some megabytes; glibc, left to itself, returns
// the top of its heaps to the system at each free, and the next frame then faults every page
// of it back in. Does nothing where the C library is not glibc.
void heapKeepFreedMemory();
// From now on heapKeepFreedMemory does nothing: the heap is run as glibc runs it by itself (a
// benchmark's picture of the frame before). Call it before libInit.
void heapLeaveToLibrary();

}  // namespace mirage
