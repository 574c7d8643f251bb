// The pacing on a slow machine: the script device paced as the window is, each picture shown
// costing 40 ms (or 100 ms) more, runs the real game loop. The steps keep 60 a second (down to a
// picture in four), the pictures shown are counted, and the game's trace is the same as the
// same input's without the delay.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "game/game.h"
#include "platform/platform_tools.h"
#include "work_folder.h"

namespace {

using Clock = std::chrono::steady_clock;

struct PacedGame {
  std::string trace;
  double stepsPerSecond = 0;
  double picturesPerSecond = 0;
  std::vector<int> undrawnRuns;  // steps left undrawn between one picture and the next
};

// The same input every time: run, jump, turn the camera, run the other way.
void scriptedInput(int frame) {
  uint32_t pad = 0;
  if (frame < 120) pad |= 0x08;
  if (frame >= 40 && frame < 44) pad |= 0x10;
  if (frame >= 90 && frame < 150) pad |= 0x04;
  if (frame >= 150) pad |= 0x01;
  mirage::scriptSetPad(pad);
  mirage::scriptSetKey(KeyLeftShift, frame >= 130 && frame < 140);
}

// Runs `frames` steps of the game. The picture's own drawing is left out (the rasteriser of a
// busy machine would add its own, unknown cost), so a drawn picture costs the delay alone.
PacedGame run(int frames, bool paced, std::chrono::milliseconds delay) {
  PacedGame result;
  std::vector<double> shownAt;  // seconds since the first step's end, per step
  Clock::time_point first{};
  int picturesAtFirst = 0;
  int picturesSeen = 0;
  int undrawn = 0;
  mirage::ScriptHooks hooks;
  hooks.beforePump = [&](int frame) {
    if (frame > frames) {
      mirage::scriptRequestQuit();
      return;
    }
    scriptedInput(frame);
  };
  hooks.afterPresent = [&](int frame) {
    // From the first step's end: the start-up's loading is not part of the pace.
    if (frame == 1) {
      first = Clock::now();
      picturesAtFirst = mirage::scriptCounts().pictures;
    }
    shownAt.push_back(std::chrono::duration<double>(Clock::now() - first).count());
    const int pictures = mirage::scriptCounts().pictures;
    if (pictures == picturesSeen) {
      ++undrawn;
    } else {
      if (frame > 1) result.undrawnRuns.push_back(undrawn);
      undrawn = 0;
      picturesSeen = pictures;
    }
  };
  mirage::scriptDeviceEnable(hooks);
  mirage::scriptSetPaced(paced);
  mirage::scriptSetPresentDelay(delay);
  mirage::platformOptions().rasterising = false;
  mirage::platformOptions().seed = 2026;
  FILE* trace = std::tmpfile();
  gGameOptions.traceFile = trace;
  EXPECT_EQ(GameMain(), 0);
  gGameOptions.traceFile = nullptr;
  mirage::platformOptions() = {};
  std::rewind(trace);
  char buffer[4096];
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, trace)) > 0) result.trace.append(buffer, got);
  std::fclose(trace);
  // The pace is the slope of the steps' times: a single step ends up to a period and a picture
  // late, which the first and last alone would count in full.
  const double n = static_cast<double>(shownAt.size());
  double sumX = 0, sumY = 0, sumXX = 0, sumXY = 0;
  for (size_t i = 0; i < shownAt.size(); ++i) {
    sumX += static_cast<double>(i);
    sumY += shownAt[i];
    sumXX += static_cast<double>(i) * static_cast<double>(i);
    sumXY += static_cast<double>(i) * shownAt[i];
  }
  const double secondsPerStep = (n * sumXY - sumX * sumY) / (n * sumXX - sumX * sumX);
  result.stepsPerSecond = 1.0 / secondsPerStep;
  result.picturesPerSecond =
      (mirage::scriptCounts().pictures - picturesAtFirst) / shownAt.back();
  return result;
}

// Run without the game's files: the steps then cost next to nothing, so what is measured is
// the pacing alone and not the speed of a busy machine's collision queries (with no stage the
// characters fall, and the input still steers the player, so the trace still tells steps apart).
class ScriptPacing : public ::testing::Test {
 protected:
  WorkFolder folder_;
};

TEST_F(ScriptPacing, FortyMillisecondPicturesKeepSixtyStepsAndTheTrace) {
  constexpr int kFrames = 241;  // four seconds of steps
  const PacedGame reference = run(kFrames, false, std::chrono::milliseconds(0));
  const PacedGame slow = run(kFrames, true, std::chrono::milliseconds(40));
  // The exact rate (60 within 1 %) is the pacer's rule, checked on a simulated clock in
  // frame_pacer_test.cpp; here the real loop on a real clock, whose machine may be busy (a
  // sanitizer build beside other suites measured 57.8 steps a second), shows the rule at work:
  // a step for every picture would give 25 steps a second and a step to a picture.
  EXPECT_GT(slow.stepsPerSecond, 50.0);
  EXPECT_GT(slow.stepsPerSecond / slow.picturesPerSecond, 1.8);  // pictures were left out
  EXPECT_GE(slow.picturesPerSecond, 10.0);
  ASSERT_FALSE(reference.trace.empty());
  EXPECT_EQ(slow.trace, reference.trace);
  std::printf("40 ms a picture: %.1f steps and %.1f pictures a second\n", slow.stepsPerSecond,
              slow.picturesPerSecond);
}

TEST_F(ScriptPacing, AHundredMillisecondPictureCarriesFourSteps) {
  // Ten pictures a second: three steps undrawn after each, no more, so the game runs at four
  // steps a picture (about 40 a second) instead of keeping 60. A picture this slow is slower
  // than four steps on any machine, so every picture carries all four; only a hold-up of over
  // a second (a machine stalled) starts the beat again and leaves fewer. The rates themselves
  // are the pacer's rule on its simulated clock (frame_pacer_test.cpp); here the real loop
  // shows the count of undrawn steps and that leaving them out does not touch the trace.
  constexpr int kFrames = 161;
  const PacedGame reference = run(kFrames, false, std::chrono::milliseconds(0));
  const PacedGame slow = run(kFrames, true, std::chrono::milliseconds(100));
  ASSERT_FALSE(slow.undrawnRuns.empty());
  int runsOfThree = 0;
  for (const int undrawn : slow.undrawnRuns) {
    EXPECT_LE(undrawn, 3) << "more steps undrawn in a row than the pacer allows";
    runsOfThree += undrawn == 3;
  }
  EXPECT_GE(runsOfThree * 4, static_cast<int>(slow.undrawnRuns.size()) * 3)
      << runsOfThree << " of " << slow.undrawnRuns.size() << " pictures carried four steps";
  ASSERT_FALSE(reference.trace.empty());
  EXPECT_EQ(slow.trace, reference.trace);
  std::printf("100 ms a picture: %.1f steps and %.1f pictures a second\n", slow.stepsPerSecond,
              slow.picturesPerSecond);
}

}  // namespace
