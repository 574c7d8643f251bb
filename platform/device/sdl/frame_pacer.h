// Holds the game at 60 frames a second whatever the display's refresh rate. Where the display
// refreshes at a whole multiple of 60 Hz, the swap waits for every n-th vertical blank and
// does the pacing; elsewhere (75, 144 Hz, a driver that does not wait) the pacer sleeps most of
// the time left to the next frame's moment, then spins the last stretch, which a sleep alone
// would overshoot.
#pragma once

#include <chrono>

namespace mirage {

constexpr int kGameFramesPerSecond = 60;

// Vertical blanks per frame that give 60 Hz on a display of this refresh rate, or 0 when no
// whole number does (vsync off, the pacer alone keeps the rate).
int swapIntervalFor(int refreshHz);

class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;

  FramePacer();
  // Called right after each swap. `swapTook` is how long the swap itself blocked.
  void afterSwap(Clock::duration swapTook);
  // The same decision at a given moment: how long to wait before the next frame starts.
  Clock::duration waitAfterSwap(Clock::time_point now, Clock::duration swapTook);

  // The moment the next frame may be shown (exposed for the pacing logic's tests).
  static Clock::time_point nextDeadline(Clock::time_point previousDeadline, Clock::time_point now,
                                        Clock::duration period);

 private:
  Clock::duration period_{};
  Clock::time_point deadline_{};
  bool started_ = false;
};

}  // namespace mirage
