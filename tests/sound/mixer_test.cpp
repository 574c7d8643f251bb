// The mixer against samples worked out by hand: each case starts voices on short sounds of
// exact sample values and checks chosen frames of the steps it mixes.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/sound/mixer.h"

namespace {

using mirage::kMaxVoices;
using mirage::kStepFrames;

// A sound of `frames` frames, every sample `value` (a multiple of 1/32768, so exact).
std::shared_ptr<const mirage::Sound> flat(int frames, float value, int channels = 1) {
  auto s = std::make_shared<mirage::Sound>();
  s->channels = channels;
  s->frames = frames;
  s->samples.assign(static_cast<size_t>(frames) * channels, value);
  return s;
}

// A stereo sound with `left` on the left and `right` on the right.
std::shared_ptr<const mirage::Sound> stereo(int frames, float left, float right) {
  auto s = std::make_shared<mirage::Sound>();
  s->channels = 2;
  s->frames = frames;
  for (int i = 0; i < frames; ++i) {
    s->samples.push_back(left);
    s->samples.push_back(right);
  }
  return s;
}

struct Expect {
  int step;   // from 0
  int frame;  // within the step
  int left, right;
};

struct Case {
  const char* name;
  void (*setUp)(mirage::Mixer* m);
  int steps;
  std::vector<Expect> expect;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

void start(mirage::Mixer* m, std::shared_ptr<const mirage::Sound> s, float volume, float pan,
           bool loop = false) {
  ASSERT_GE(mirage::mixerStart(m, std::move(s), 1, volume, pan, loop), 0);
}

// 0.5 is 16,383.5 of 32,767 and rounds away from zero to 16,384; 0.25 gives 8,191.75 -> 8,192.
const std::vector<Case> kCases = {
    {"OneVoiceCentred",
     [](mirage::Mixer* m) { start(m, flat(1000, 0.5f), 1.0f, 0.0f); },
     2,
     // 1,000 frames: all of the first step, 200 of the second, then silence.
     {{0, 0, 16384, 16384}, {0, 799, 16384, 16384}, {1, 199, 16384, 16384}, {1, 200, 0, 0}}},
    {"VolumeHalves",
     [](mirage::Mixer* m) { start(m, flat(800, 0.5f), 0.5f, 0.0f); },
     1,
     {{0, 0, 8192, 8192}}},
    {"ManyVoicesAddUp",
     [](mirage::Mixer* m) {
       start(m, flat(800, 0.25f), 1.0f, 0.0f);
       start(m, flat(800, 0.125f), 1.0f, 0.0f);
       start(m, flat(400, -0.5f), 1.0f, 0.0f);
     },
     1,
     // 0.375 * 32767 = 12287.625; -0.125 * 32767 = -4095.875 -> -4096.
     {{0, 0, -4096, -4096}, {0, 399, -4096, -4096}, {0, 400, 12288, 12288}}},
    {"TheSumIsClampedAtFullScale",
     [](mirage::Mixer* m) {
       for (int i = 0; i < 3; ++i) start(m, stereo(800, 0.5f, -0.5f), 1.0f, 0.0f);
     },
     1,
     {{0, 0, 32767, -32767}}},
    {"HardLeft",
     [](mirage::Mixer* m) { start(m, flat(800, 0.5f), 1.0f, -1.0f); },
     1,
     {{0, 0, 16384, 0}}},
    {"HardRight",
     [](mirage::Mixer* m) { start(m, flat(800, 0.5f), 1.0f, 1.0f); },
     1,
     {{0, 0, 0, 16384}}},
    {"HalfRightSoftensTheLeftOnly",
     [](mirage::Mixer* m) { start(m, flat(800, 0.5f), 1.0f, 0.5f); },
     1,
     {{0, 0, 8192, 16384}}},
    {"StereoKeepsItsSides",
     [](mirage::Mixer* m) { start(m, stereo(800, 0.5f, -0.25f), 1.0f, 0.0f); },
     1,
     {{0, 0, 16384, -8192}}},
    {"LoopedRunsOnFromItsStart",
     [](mirage::Mixer* m) {
       auto s = std::make_shared<mirage::Sound>();
       s->channels = 1;
       s->frames = 3;
       s->samples = {0.5f, 0.25f, 0.0f};
       start(m, s, 1.0f, 0.0f, true);
     },
     2,
     // Frame k plays sample k mod 3; the second step goes on where the first stopped (800 mod 3
     // is 2).
     {{0, 0, 16384, 16384}, {0, 1, 8192, 8192}, {0, 2, 0, 0}, {0, 3, 16384, 16384},
      {1, 0, 0, 0}, {1, 1, 16384, 16384}}},
    {"Stopped",
     [](mirage::Mixer* m) {
       start(m, flat(800, 0.5f), 1.0f, 0.0f, true);
       mirage::mixerStop(&m->voices[0]);
     },
     1,
     {{0, 0, 0, 0}, {0, 799, 0, 0}}},
    {"StoppedBySoundLeavesTheOthers",
     [](mirage::Mixer* m) {
       ASSERT_GE(mirage::mixerStart(m, flat(800, 0.5f), 7, 1.0f, 0.0f, false), 0);
       ASSERT_GE(mirage::mixerStart(m, flat(800, 0.25f), 8, 1.0f, 0.0f, false), 0);
       mirage::mixerStopSound(m, 7);
     },
     1,
     {{0, 0, 8192, 8192}}},
    {"Muted",
     [](mirage::Mixer* m) {
       start(m, flat(1600, 0.5f), 1.0f, 0.0f);
       m->muted = true;
     },
     1,
     {{0, 0, 0, 0}, {0, 799, 0, 0}}},
    {"MasterVolume",
     [](mirage::Mixer* m) {
       start(m, flat(800, 0.5f), 1.0f, 0.0f);
       m->master = 0.5f;
     },
     1,
     {{0, 0, 8192, 8192}}},
    {"MoreThanTheLimitDropsTheQuietest",
     [](mirage::Mixer* m) {
       // 32 voices of 1/1024 each at volume 1, but one at 0.5 ...
       for (int i = 0; i < kMaxVoices; ++i)
         start(m, flat(800, 1.0f / 1024), i == 5 ? 0.5f : 1.0f, 0.0f);
       // ... which the 33rd replaces; a 34th quieter than all is not played.
       start(m, flat(800, 0.25f), 1.0f, 0.0f);
       EXPECT_EQ(mirage::mixerStart(m, flat(800, 0.5f), 1, 0.25f, 0.0f, false), -1);
     },
     1,
     // 31 * 1/1024 + 0.25 = 0.2802734375; times 32767 = 9183.76 -> 9184.
     {{0, 0, 9184, 9184}}},
};

class MixerTable : public ::testing::TestWithParam<Case> {};

TEST_P(MixerTable, SamplesAsWorkedOut) {
  const Case& c = GetParam();
  mirage::Mixer mixer;
  c.setUp(&mixer);
  std::vector<std::vector<int16_t>> steps;
  for (int i = 0; i < c.steps; ++i) {
    std::vector<int16_t> out(kStepFrames * 2);
    mirage::mixerStep(&mixer, out.data());
    steps.push_back(out);
  }
  for (const Expect& e : c.expect) {
    EXPECT_EQ(steps[e.step][2 * e.frame], e.left) << "step " << e.step << " frame " << e.frame;
    EXPECT_EQ(steps[e.step][2 * e.frame + 1], e.right) << "step " << e.step << " frame " << e.frame;
  }
}

INSTANTIATE_TEST_SUITE_P(Voices, MixerTable, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

// A voice handle names its voice until the voice ends; the slot's next voice has another.
TEST(MixerVoices, HandlesGoStaleWhenTheVoiceEnds) {
  mirage::Mixer mixer;
  const int slot = mirage::mixerStart(&mixer, flat(100, 0.5f), 1, 1.0f, 0.0f, false);
  const int32_t handle = mirage::voiceHandle(mixer, slot);
  ASSERT_GT(handle, 0);
  EXPECT_EQ(mirage::voiceFromHandle(&mixer, handle), &mixer.voices[slot]);
  int16_t out[kStepFrames * 2];
  mirage::mixerStep(&mixer, out);
  EXPECT_EQ(mirage::voiceFromHandle(&mixer, handle), nullptr);
  const int again = mirage::mixerStart(&mixer, flat(100, 0.5f), 1, 1.0f, 0.0f, false);
  EXPECT_EQ(again, slot);
  EXPECT_NE(mirage::voiceHandle(mixer, again), handle);
  EXPECT_EQ(mirage::voiceFromHandle(&mixer, handle), nullptr);
  EXPECT_EQ(mirage::voiceFromHandle(&mixer, -1), nullptr);
}

}  // namespace
