// mirage-bench-sound: the mixer's work for one game step (800 frames of 48 kHz stereo) with 1,
// 8 and 32 voices playing (looped mono and stereo sounds, panned), and the rate conversion of
// a one-second 44.1 kHz file at load. A step's sound lasts 16.7 ms of real time: the
// mixer's share of that is the step's time over 16.7 ms.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/platform_tools.h"

namespace {

std::shared_ptr<const mirage::Sound> noise(int channels, int frames, uint32_t seed) {
  auto s = std::make_shared<mirage::Sound>();
  s->channels = channels;
  s->frames = frames;
  s->samples.resize(static_cast<size_t>(frames) * channels);
  for (float& v : s->samples) {
    seed = seed * 1664525u + 1013904223u;
    v = static_cast<float>(static_cast<int32_t>(seed) >> 16) / 32768.0f;
  }
  return s;
}

void MixStep(benchmark::State& state) {
  mirage::Mixer mixer;
  const int voices = static_cast<int>(state.range(0));
  for (int i = 0; i < voices; ++i) {
    mirage::mixerStart(&mixer, noise(1 + i % 2, 48000 + 997 * i, static_cast<uint32_t>(i)), 1,
                       0.5f, -1.0f + 2.0f * i / 32, true);
  }
  int16_t out[mirage::kStepFrames * 2];
  for (auto _ : state) {
    mirage::mixerStep(&mixer, out);
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(MixStep)->Arg(1)->Arg(8)->Arg(32)->Unit(benchmark::kMicrosecond);

void LoadConvert44k(benchmark::State& state) {
  std::string file = mirage::wavHeader(2, 44100, 44100 * 4);
  uint32_t seed = 1;
  for (int i = 0; i < 44100 * 2; ++i) {
    seed = seed * 1664525u + 1013904223u;
    mirage::appendLe16(file, seed >> 16);
  }
  for (auto _ : state) {
    std::string error;
    auto sound = mirage::decodeSoundMemory(reinterpret_cast<const uint8_t*>(file.data()),
                                           file.size(), &error);
    benchmark::DoNotOptimize(sound);
  }
}
BENCHMARK(LoadConvert44k)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
