// The simulation part of game frames driven by random input, for the long runs: a random mask
// of directions, jump and camera turning, held for a random number of frames.
#pragma once

#include <cstdint>
#include <random>

namespace testsupport {

class RandomPlay {
 public:
  explicit RandomPlay(uint32_t seed) : input_(seed) {}
  // One frame without the platform: this frame's held bits through GameTakeInput, then
  // GameStep (no drawing).
  void step();

 private:
  std::mt19937 input_;
  uint32_t mask_ = 0;
  int holdFor_ = 0;
};

}  // namespace testsupport
