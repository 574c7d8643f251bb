// The pacing: 60 frames a second on displays of any refresh rate, frames on a steady beat, and
// a late frame followed at once by the next instead of a sleep.
#include "platform/device/sdl/frame_pacer.h"

#include <gtest/gtest.h>

namespace {

using mirage::FramePacer;
using Clock = FramePacer::Clock;
using std::chrono::duration_cast;
using std::chrono::microseconds;
using std::chrono::milliseconds;

TEST(FramePacer, KeepsTheBeatAndLateFramesNeverSleep) {
  const Clock::time_point t0{};
  const milliseconds period(16);
  const struct {
    milliseconds now;       // when the frame was shown, from t0
    milliseconds expected;  // the next deadline, from t0
  } cases[] = {
      {milliseconds(3), milliseconds(16)},     // early: wait for the beat
      {milliseconds(20), milliseconds(16)},    // a little late: stay on the beat (no wait)
      {milliseconds(32), milliseconds(16)},    // up to a whole frame late: still on the beat
      {milliseconds(33), milliseconds(33)},    // later than that: the next frame starts now
      {milliseconds(500), milliseconds(500)},  // back from the background: at once too
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FramePacer::nextDeadline(t0, t0 + c.now, period), t0 + c.expected)
        << "shown at " << c.now.count() << " ms";
  }
}

TEST(FramePacer, SwapIntervalOnlyWhereVsyncGives60Hz) {
  const struct {
    int refresh, interval;
  } cases[] = {{60, 1}, {75, 0}, {120, 2}, {144, 0}, {165, 0}, {180, 3}, {240, 4},
               {59, 0}, {30, 0}, {0, 0}, {-1, 0}};
  for (const auto& c : cases)
    EXPECT_EQ(mirage::swapIntervalFor(c.refresh), c.interval) << c.refresh << " Hz";
}

// A display of the given refresh rate under the pacer, for a simulated stretch of seconds:
// each frame takes `work`, every `slowEvery`-th frame `slowWork` instead; with a swap interval
// the swap waits for the vertical blank that many refreshes after the last one shown.
struct PacedRun {
  int frames = 0;
  int sleptAfterLateFrame = 0;  // frames that ran late and then waited all the same
  microseconds shortestGap{1000000};
};

PacedRun simulate(int refreshHz, double seconds, microseconds work, int slowEvery = 0,
             microseconds slowWork = {}) {
  FramePacer pacer;
  const int interval = mirage::swapIntervalFor(refreshHz);
  const auto refresh = duration_cast<Clock::duration>(std::chrono::duration<double>(1.0) /
                                                      refreshHz);
  const auto end = Clock::time_point{} + duration_cast<Clock::duration>(
                                             std::chrono::duration<double>(seconds));
  Clock::time_point t{}, lastShown{}, lastStart{};
  PacedRun run;
  for (int frame = 1; t < end; ++frame) {
    const bool slow = slowEvery > 0 && frame % slowEvery == 0;
    const Clock::time_point start = t;
    // The first frame shown sets the beat; from the second on every gap counts.
    if (frame > 2) {
      run.shortestGap = std::min(run.shortestGap, duration_cast<microseconds>(start - lastStart));
    }
    lastStart = start;
    t += slow ? slowWork : work;
    Clock::duration swapTook{};
    if (interval > 0) {
      // The next vertical blank at least `interval` refreshes after the last picture shown.
      Clock::time_point flip = lastShown + interval * refresh;
      while (flip < t) flip += refresh;
      swapTook = flip - t;
      t = flip;
      lastShown = flip;
    }
    const Clock::duration wait = pacer.waitAfterSwap(t, swapTook);
    if (slow && wait > Clock::duration::zero()) ++run.sleptAfterLateFrame;
    t += wait;
    ++run.frames;
  }
  return run;
}

TEST(FramePacer, SixtyFramesASecondAtAnyRefreshRate) {
  for (int refresh : {60, 75, 120, 144, 240}) {
    SCOPED_TRACE(std::to_string(refresh) + " Hz");
    const PacedRun run = simulate(refresh, 10.0, microseconds(3000));
    EXPECT_GE(run.frames, 599);
    EXPECT_LE(run.frames, 601);
    // On time, every frame waits for its beat: none starts early.
    EXPECT_GE(run.shortestGap, microseconds(16600));
  }
}

TEST(FramePacer, ALateFrameIsFollowedAtOnce) {
  for (int refresh : {75, 144}) {
    SCOPED_TRACE(std::to_string(refresh) + " Hz");
    // Every tenth frame takes 40 ms (more than two periods): it never sleeps after it, so the
    // nine on-time frames plus the slow one take 9 x 16.7 + 40 ms, not another 16.7 more.
    const PacedRun run = simulate(refresh, 10.0, microseconds(3000), 10, microseconds(40000));
    EXPECT_EQ(run.sleptAfterLateFrame, 0);
    const double expected = 10.0 / (9.0 / 60.0 + 0.040) * 10.0;
    EXPECT_NEAR(run.frames, expected, 3.0);
  }
}

}  // namespace
