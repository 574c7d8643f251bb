// Keeps presentation at the display's rate when the swap does not wait for the vertical blank
// (many drivers, and every headless one, return at once): sleeps most of the remaining time,
// then spins the last stretch, which a sleep alone would overshoot.
#pragma once

#include <chrono>

namespace mirage {

class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;

  explicit FramePacer(int refreshHz = 60) { setRate(refreshHz); }
  void setRate(int refreshHz);
  // Called right after each swap. `swapTook` is how long the swap itself blocked.
  void afterSwap(Clock::duration swapTook);

  // The moment the next frame may be shown (exposed for the pacing logic's tests).
  static Clock::time_point nextDeadline(Clock::time_point previousDeadline, Clock::time_point now,
                                        Clock::duration period);

 private:
  Clock::duration period_{};
  Clock::time_point deadline_{};
  bool started_ = false;
};

}  // namespace mirage
