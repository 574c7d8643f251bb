// How the C heap hands memory back to the system. Left to itself, glibc trims the top of its
// heaps whenever a free leaves more than 128 KB there, and gives large blocks mappings of their
// own unmapped at free; the GL driver's per-frame buffers then go back to the system every
// frame and are faulted in again the next (thousands of page faults a frame on llvmpipe).
// The game keeps what a frame frees for the next one, and hands the unused top back once a
// second instead, so that the heap's size still follows what is in use.
#pragma once

namespace mirage {

// The hand-back's count, a member of the platform's state.
struct HeapHandBack {
  bool on = false;
  int framesSince = 0;
};

// At start-up: keep freed memory in the heap (glibc only; elsewhere nothing). Nothing either
// under platformOptions().heapLeftToLibrary (glibc's own settings and no hand-back, for a
// benchmark to set against the game's): it must be chosen before the first libInit, because
// once set, glibc's thresholds no longer move with the sizes freed and its own behaviour
// cannot be had back.
void heapKeepFreedMemory(HeapHandBack* h);
// After each frame shown: once every kFramesBetweenHandBacks frames, the free memory the heap
// holds goes back to the system.
void heapFrameShown(HeapHandBack* h);

// Once a second at 60 frames a second: often enough that the resident size never strays far
// from what is in use, seldom enough that the hand-back (1.5 to 2 ms on llvmpipe's heap) and
// the faults after it cost little.
inline constexpr int kFramesBetweenHandBacks = 60;

}  // namespace mirage
