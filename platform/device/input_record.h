// Recording a game as played: the random seed and each frame's input, written in
// mirage-replay's input format so that the replay plays the same game.
//
//   seed S
//   COUNT MASK [shift] [escape] [turn=BITS]
//
// MASK is the readPad mask of pad 1 and the keyboard, shift and escape the two keys the game
// reads by keyDown, BITS the camera turn (all hex); equal frames in a row share one line.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace mirage {

struct FrameInput {
  uint32_t mask = 0;
  bool shift = false;
  bool escape = false;
  uint32_t turn = 0;
  bool operator==(const FrameInput&) const = default;
};

// The recording of this run: a member of the platform's state (device/platform_state.h).
struct InputRecorder {
  FILE* file = nullptr;
  std::string path;
  FrameInput pending;
  int pendingCount = 0;
  long long frames = 0;
};
InputRecorder& inputRecorder();

// The line of a span of `count` equal frames, with its newline.
std::string inputLine(int count, const FrameInput& input);

// Names the file to record the next run into (platformOptions().recordInput), replaced when
// the game starts (libInit). False when it is there but cannot be written.
bool recorderOpen(const std::string& path, std::string* error);
// True when the last recording could not be opened or written whole (lastRun()).
bool recorderFailed();
bool recorderActive();
// libInit: the seed the game runs with. Takes the file named before and clears the choice: a
// recording is of one run.
void recorderStart(uint32_t seed);
// pumpMessages: the input of the frame that is starting.
void recorderFrame(const FrameInput& input);
// libEnd (and a start that fails): writes what is pending and closes the file; a file named
// for a start that failed is dropped.
void recorderFinish();

}  // namespace mirage
