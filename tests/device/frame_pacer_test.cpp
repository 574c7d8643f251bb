// The pacing: 60 steps a second on displays of any refresh rate and whatever the drawing costs,
// steps on a steady beat, and steps left undrawn after a slow picture until the game has
// caught up with the clock (at most three in a row, however slow the picture), but nothing caught
// up after the game stood still.
#include "platform/device/frame_pacer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using mirage::FramePacer;
using Clock = FramePacer::Clock;
using std::chrono::duration_cast;
using std::chrono::microseconds;
using std::chrono::milliseconds;
using Ms = std::chrono::duration<double, std::milli>;

TEST(FramePacer, KeepsTheBeatCatchesUpUndrawnAndForgetsAHoldUp) {
  // Each case: one pacer started at t0, then the steps' ends in order (from t0) and what it
  // must decide after each.
  const Clock::time_point t0{};

  struct Step {
    double atMs;
    bool drawn;
    bool drawNext;
    double waitMs;  // expected wait before the next step, within 0.1 ms
    bool stoodStill = false;  // the device stood still (paused) before this step
  };
  const struct {
    const char* name;
    std::vector<Step> steps;
  } cases[] = {
      {"early: wait for the beat", {{0, true, true, 0}, {3, true, true, 13.67}}},
      {"up to a period late: on the beat, no wait", {{0, true, true, 0}, {30, true, true, 0}}},
      {"a 40 ms picture: one step undrawn, then drawn on the beat",
       {{0, true, true, 0}, {40, true, false, 0}, {41, false, true, 0}, {58, true, true, 0}}},
      {"a 100 ms picture: three undrawn, then drawn and the rest forgotten",
       {{0, true, true, 0},
        {100, true, false, 0},
        {101, false, false, 0},
        {102, false, false, 0},
        {103, false, true, 0},
        {110, true, true, 9.67}}},
      {"a 300 ms picture: still three undrawn",
       {{0, true, true, 0},
        {300, true, false, 0},
        {301, false, false, 0},
        {302, false, false, 0},
        {303, false, true, 0},
        {310, true, true, 9.67}}},
      {"a 2 s stall: drawn at once, the beat from then",
       {{0, true, true, 0}, {2000, true, true, 0}, {2005, true, true, 11.67}}},
      {"an undrawn step held up: drawn at once, the beat from then",
       {{0, true, true, 0}, {40, true, false, 0}, {1500, false, true, 0}, {1505, true, true, 11.67}}},
      {"back from a short pause: drawn at once, the beat from then",
       {{0, true, true, 0}, {150, true, true, 0, true}, {155, true, true, 11.67}}},
      {"back from the background during catch-up: drawn at once",
       {{0, true, true, 0}, {100, true, false, 0}, {600, false, true, 0, true}, {601, true, true, 15.67}}},
  };

  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FramePacer pacer;
    for (const Step& step : c.steps) {
      const auto at =
          t0 + duration_cast<Clock::duration>(Ms(step.atMs));
      if (step.stoodStill) pacer.restartBeat();
      const FramePacer::Next next = pacer.decide(at, step.drawn, Clock::duration::zero());
      EXPECT_EQ(next.draw, step.drawNext) << "at " << step.atMs << " ms";
      EXPECT_NEAR(Ms(next.wait).count(), step.waitMs, 0.1)
          << "at " << step.atMs << " ms";
    }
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
// each drawn step takes `work`, every `slowEvery`-th drawn step (or every one, with 1)
// `slowWork` instead, an undrawn step `undrawnWork`; with a swap interval a drawn step's swap
// waits for the vertical blank that many refreshes after the last one shown.
struct PacedRun {
  int steps = 0;
  int pictures = 0;
  int longestUndrawnRun = 0;
  // Fewest undrawn steps after a picture, leaving out the first picture (it starts the beat)
  // and the last (the run ends under it).
  int fewestUndrawnAfterAPicture = 1 << 30;
  int sleptAfterLateFrame = 0;  // drawn steps that ran late and then waited all the same
  microseconds shortestGap{1000000};
};

PacedRun simulate(int refreshHz, double seconds, microseconds work, int slowEvery = 0,
                  microseconds slowWork = {}, microseconds undrawnWork = microseconds(1000)) {
  FramePacer pacer;
  const int interval = mirage::swapIntervalFor(refreshHz);
  const auto refresh = duration_cast<Clock::duration>(std::chrono::duration<double>(1.0) /
                                                      refreshHz);
  const auto end = Clock::time_point{} + duration_cast<Clock::duration>(
                                             std::chrono::duration<double>(seconds));
  Clock::time_point t{}, lastShown{}, lastStart{};
  PacedRun run;
  bool draw = true;
  int undrawnRun = 0;
  for (int step = 1; t < end; ++step) {
    const bool slow = draw && slowEvery > 0 && (run.pictures + 1) % slowEvery == 0;
    const Clock::time_point start = t;
    // The first step shown sets the beat; from the second on every gap between drawn steps
    // that follow each other counts.
    if (step > 2 && draw && undrawnRun == 0)
      run.shortestGap = std::min(run.shortestGap, duration_cast<microseconds>(start - lastStart));
    lastStart = start;
    Clock::duration swapTook{};
    if (draw) {
      if (run.pictures >= 2) run.fewestUndrawnAfterAPicture =
          std::min(run.fewestUndrawnAfterAPicture, undrawnRun);
      t += slow ? slowWork : work;
      if (interval > 0) {
        // The next vertical blank at least `interval` refreshes after the last picture shown.
        Clock::time_point flip = lastShown + interval * refresh;
        while (flip < t) flip += refresh;
        swapTook = flip - t;
        t = flip;
        lastShown = flip;
      }
      ++run.pictures;
      undrawnRun = 0;
    } else {
      t += undrawnWork;
      run.longestUndrawnRun = std::max(run.longestUndrawnRun, ++undrawnRun);
    }
    const FramePacer::Next next = pacer.decide(t, draw, swapTook);
    if (slow && next.wait > Clock::duration::zero()) ++run.sleptAfterLateFrame;
    t += next.wait;
    draw = next.draw;
    ++run.steps;
  }
  return run;
}

TEST(FramePacer, SixtyStepsASecondAtAnyRefreshRate) {
  for (int refresh : {60, 75, 120, 144, 240}) {
    SCOPED_TRACE(std::to_string(refresh) + " Hz");
    const PacedRun run = simulate(refresh, 10.0, microseconds(3000));
    EXPECT_GE(run.steps, 599);
    EXPECT_LE(run.steps, 601);
    // On time, every step is drawn and waits for its beat: none starts early.
    EXPECT_EQ(run.pictures, run.steps);
    EXPECT_GE(run.shortestGap, microseconds(16600));
  }
}

TEST(FramePacer, ALateFrameIsCaughtUpAtOnce) {
  for (int refresh : {60, 75, 144}) {
    SCOPED_TRACE(std::to_string(refresh) + " Hz");
    // Every tenth picture takes 40 ms (more than two periods): it never sleeps after it, and
    // the steps after it run undrawn until the game is back on the clock.
    const PacedRun run = simulate(refresh, 10.0, microseconds(3000), 10, microseconds(40000));
    EXPECT_EQ(run.sleptAfterLateFrame, 0);
    EXPECT_NEAR(run.steps, 600, 3);
    EXPECT_LT(run.pictures, run.steps);
  }
}

TEST(FramePacer, SlowPicturesKeepTheSpeedDownToOneInFour) {
  const struct {
    int refresh;
    int pictureMs;
    double stepsPerSecond;  // expected, within 1 %
    double minPictures;     // a second
  } cases[] = {
      // 20 and 25 pictures a second: the game keeps its 60 steps.
      {75, 50, 60, 19},
      {60, 40, 60, 19},
      {144, 40, 60, 19},
      // 10, 3.3 and 2 pictures a second: four steps a picture (three undrawn, 1 ms each), no
      // more and no fewer.
      {75, 100, 4 / 0.103, 9.5},
      {75, 300, 4 / 0.303, 3.2},
      {75, 500, 4 / 0.503, 1.9},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.pictureMs) + " ms a picture at " + std::to_string(c.refresh) +
                 " Hz");
    const double seconds = 100;
    const PacedRun run = simulate(c.refresh, seconds, milliseconds(c.pictureMs), 0, {});
    EXPECT_NEAR(run.steps / seconds, c.stepsPerSecond, c.stepsPerSecond * 0.01);
    EXPECT_GE(run.pictures / seconds, c.minPictures);
    EXPECT_LE(run.longestUndrawnRun, mirage::kMaxUndrawnSteps);
    // Below 15 pictures a second every picture carries all it may.
    if (c.pictureMs > 1000 / 15) {
      EXPECT_EQ(run.fewestUndrawnAfterAPicture, mirage::kMaxUndrawnSteps);
    }
  }
}

}  // namespace
