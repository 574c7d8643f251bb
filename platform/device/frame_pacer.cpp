#include "platform/device/frame_pacer.h"

#include <thread>

namespace mirage {

namespace {
// Later than this, the game was held up (a dragged window, a stopped process), not slow: the
// lost time is not caught up. A picture that slow is no longer a game being played; anything
// quicker, however slow, still gets its undrawn steps.
constexpr std::chrono::seconds kHeldUp(1);
}  // namespace

int swapIntervalFor(int refreshHz) {
  if (refreshHz < kGameFramesPerSecond || refreshHz % kGameFramesPerSecond != 0) return 0;
  return refreshHz / kGameFramesPerSecond;
}

FramePacer::FramePacer()
    : period_(std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0) /
                                                          kGameFramesPerSecond)) {}

FramePacer::Next FramePacer::decide(Clock::time_point now, bool drawn, Clock::duration swapTook) {
  const Next drawNow{Clock::duration::zero(), true};
  if (!started_) {
    started_ = true;
    due_ = now;
    return drawNow;
  }
  due_ += period_;  // the moment the next step is due
  const Clock::duration late = now - due_;
  if (late > kHeldUp) {
    due_ = now;
    undrawnInARow_ = 0;
    return drawNow;
  }
  // A swap that blocked for most of a period and ends about on the beat waited for the
  // display: the display's beat is the one to keep (so the clock and the refresh never drift
  // apart). A swap that blocked while drawing (a software renderer finishing the picture) and
  // ends late is caught up like any late step.
  if (drawn && swapTook * 2 > period_ && late * 4 <= period_) {
    due_ = now;
    undrawnInARow_ = 0;
    return drawNow;
  }
  if (late > period_) {
    if (undrawnInARow_ < kMaxUndrawnSteps) {
      ++undrawnInARow_;
      return Next{Clock::duration::zero(), false};
    }
    // Caught up as far as a picture in four allows: the rest of the lag is lost.
    due_ = now;
  }
  undrawnInARow_ = 0;
  return Next{due_ > now ? due_ - now : Clock::duration::zero(), true};
}

void FramePacer::restartBeat() {
  started_ = false;
  undrawnInARow_ = 0;
}

bool FramePacer::afterStep(bool drawn, Clock::duration swapTook) {
  const Clock::time_point now = Clock::now();
  const Next next = decide(now, drawn, swapTook);
  if (next.wait > Clock::duration::zero()) {
    const Clock::time_point until = now + next.wait;
    const auto spinFor = std::chrono::milliseconds(2);
    if (next.wait > spinFor) std::this_thread::sleep_for(next.wait - spinFor);
    while (Clock::now() < until) {
    }
  }
  return next.draw;
}

}  // namespace mirage
