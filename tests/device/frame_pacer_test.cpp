// The pacing schedule: frames keep a steady beat, and a long stall restarts it instead of
// being made up with a burst of frames.
#include "platform/device/sdl/frame_pacer.h"

#include <gtest/gtest.h>

namespace {

using mirage::FramePacer;
using std::chrono::milliseconds;

TEST(FramePacer, KeepsTheBeatAndRestartsAfterAStall) {
  const FramePacer::Clock::time_point t0{};
  const milliseconds period(16);
  const struct {
    milliseconds now;       // when the frame was shown, from t0
    milliseconds expected;  // the next deadline, from t0
  } cases[] = {
      {milliseconds(3), milliseconds(16)},     // early: wait for the beat
      {milliseconds(20), milliseconds(16)},    // a little late: stay on the beat (no wait)
      {milliseconds(32), milliseconds(16)},    // up to a whole frame late: still on the beat
      {milliseconds(33), milliseconds(49)},    // later than that: start again from now
      {milliseconds(500), milliseconds(516)},  // back from the background
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FramePacer::nextDeadline(t0, t0 + c.now, period), t0 + c.expected)
        << "shown at " << c.now.count() << " ms";
  }
}

}  // namespace
