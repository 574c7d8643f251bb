#include "platform/device/sdl/frame_pacer.h"

#include <thread>

namespace mirage {

void FramePacer::setRate(int refreshHz) {
  if (refreshHz <= 0) refreshHz = 60;
  period_ =
      std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0) / refreshHz);
}

FramePacer::Clock::time_point FramePacer::nextDeadline(Clock::time_point previousDeadline,
                                                       Clock::time_point now,
                                                       Clock::duration period) {
  const Clock::time_point next = previousDeadline + period;
  // More than a whole frame late (a slow frame, the pause while the window was in the
  // background): start again from now instead of rushing frames to catch up.
  if (now > next + period) return now + period;
  return next;
}

void FramePacer::afterSwap(Clock::duration swapTook) {
  const Clock::time_point now = Clock::now();
  // A swap that blocked for most of a frame is doing the pacing itself.
  if (!started_ || swapTook * 2 > period_) {
    started_ = true;
    deadline_ = now;
    return;
  }
  deadline_ = nextDeadline(deadline_, now, period_);
  const auto spinFor = std::chrono::milliseconds(2);
  if (deadline_ - now > spinFor) std::this_thread::sleep_for(deadline_ - now - spinFor);
  while (Clock::now() < deadline_) {
  }
}

}  // namespace mirage
