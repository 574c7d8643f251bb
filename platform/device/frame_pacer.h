// Holds the game at 60 steps a second whatever the display's refresh rate and whatever the
// drawing costs. Where the display refreshes at a whole multiple of 60 Hz, the swap waits for
// every n-th vertical blank and does the pacing; elsewhere (75, 144 Hz, a driver that does not
// wait) the pacer sleeps most of the time left to the next step's moment, then spins the last
// stretch, which a sleep alone would overshoot.
//
// When a step comes late by more than a whole period (the picture took too long to draw), the
// following steps run at once with their drawing left out (the draw calls are made, nothing is
// rasterised or shown) until the steps have caught up with the clock; at most three in a row,
// so that at least one picture in four is shown, however long the picture took. Only below 15
// pictures a second does the game lose time. When the game stood still (the device tells the
// pacer after a pause or the background; a gap of over a second counts the same, as a window
// dragged on some systems or a stopped process leaves no other trace), nothing is caught up:
// the beat starts again from the moment it goes on.
#pragma once

#include <chrono>

namespace mirage {

constexpr int kGameFramesPerSecond = 60;
// Steps in a row that may go undrawn to catch up with the clock.
constexpr int kMaxUndrawnSteps = 3;

// Vertical blanks per frame that give 60 Hz on a display of this refresh rate, or 0 when no
// whole number does (vsync off, the pacer alone keeps the rate).
int swapIntervalFor(int refreshHz);

class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;

  struct Next {
    Clock::duration wait;  // how long to wait before the next step starts
    bool draw;             // whether the next step's picture is drawn and shown
  };

  FramePacer();
  // Called after each step's present: `drawn` says whether this step's picture was drawn and
  // swapped, `swapTook` how long the swap itself blocked (zero for an undrawn step). Waits as
  // the decision says and returns whether the next step is drawn.
  bool afterStep(bool drawn, Clock::duration swapTook);
  // The same decision at a given moment, without waiting.
  Next decide(Clock::time_point now, bool drawn, Clock::duration swapTook);
  // The game stood still (paused, in the background): the next step's end starts a new beat,
  // drawn, with nothing to catch up.
  void restartBeat();

 private:
  Clock::duration period_{};
  Clock::time_point due_{};  // the moment the step just done was due
  int undrawnInARow_ = 0;
  bool started_ = false;
};

}  // namespace mirage
