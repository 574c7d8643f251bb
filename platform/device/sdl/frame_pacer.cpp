#include "platform/device/sdl/frame_pacer.h"

#include <thread>

namespace mirage {

int swapIntervalFor(int refreshHz) {
  if (refreshHz < kGameFramesPerSecond || refreshHz % kGameFramesPerSecond != 0) return 0;
  return refreshHz / kGameFramesPerSecond;
}

FramePacer::FramePacer()
    : period_(std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0) /
                                                          kGameFramesPerSecond)) {}

FramePacer::Clock::time_point FramePacer::nextDeadline(Clock::time_point previousDeadline,
                                                       Clock::time_point now,
                                                       Clock::duration period) {
  const Clock::time_point next = previousDeadline + period;
  // More than a whole frame late (a slow frame, the pause, the background): the next frame
  // starts at once and the beat starts again from now, instead of rushing frames to catch up
  // or sleeping a whole frame on top of the lost time.
  if (now > next + period) return now;
  return next;
}

FramePacer::Clock::duration FramePacer::waitAfterSwap(Clock::time_point now,
                                                      Clock::duration swapTook) {
  // A swap that blocked for most of a frame is doing the pacing itself.
  if (!started_ || swapTook * 2 > period_) {
    started_ = true;
    deadline_ = now;
    return Clock::duration::zero();
  }
  deadline_ = nextDeadline(deadline_, now, period_);
  return deadline_ > now ? deadline_ - now : Clock::duration::zero();
}

void FramePacer::afterSwap(Clock::duration swapTook) {
  const Clock::time_point now = Clock::now();
  const Clock::duration wait = waitAfterSwap(now, swapTook);
  if (wait <= Clock::duration::zero()) return;
  const Clock::time_point until = now + wait;
  const auto spinFor = std::chrono::milliseconds(2);
  if (wait > spinFor) std::this_thread::sleep_for(wait - spinFor);
  while (Clock::now() < until) {
  }
}

}  // namespace mirage
