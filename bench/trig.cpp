// mirage-bench-trig: our trigonometry against the C library's on the same inputs.
//
//   Sin, Cos, SinF, CosF    angles in the game's range, [-2 pi, 2 pi] ("game"), and random
//                           magnitudes up to 1e6 ("wide", still below our large-angle path)
//   Atan2F                  points in the square [-3000, 3000]^2 (the actors' directions)
//   AcosF                   cosines in [0, 0.9999] (the pose's slerp)
//
// Each benchmark sums the results over a fixed array of inputs, so neither side can skip work;
// "ours" and "libm" take the same inputs in the same order.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "platform/platform.h"

namespace {

constexpr int kInputs = 4096;

template <typename T>
std::vector<T> uniform(double low, double high, uint32_t seed) {
  std::mt19937 bits(seed);
  std::uniform_real_distribution<double> d(low, high);
  std::vector<T> v(kInputs);
  for (T& x : v) x = static_cast<T>(d(bits));
  return v;
}

const auto kGame = uniform<double>(-6.2831853, 6.2831853, 1);
const auto kWide = uniform<double>(-1e6, 1e6, 2);
const auto kGameF = uniform<float>(-6.2831853, 6.2831853, 3);
const auto kWideF = uniform<float>(-1e6, 1e6, 4);
const auto kCosines = uniform<float>(0.0, 0.9999, 7);
const auto kYs = uniform<float>(-3000, 3000, 5);
const auto kXs = uniform<float>(-3000, 3000, 6);

// Both sides through a function of their own, so that each call takes the same way.
double oursSin(double x) { return MathSin(x); }
double oursCos(double x) { return MathCos(x); }
float oursSinF(float x) { return MathSinF(x); }
float oursCosF(float x) { return MathCosF(x); }
float oursAcosF(float x) { return MathAcosF(x); }
float oursAtan2F(float y, float x) { return MathAtan2F(y, x); }
double libmSin(double x) {
  return std::sin(x);
}
double libmCos(double x) {
  return std::cos(x);
}
float libmSinF(float x) {
  return std::sin(x);
}
float libmCosF(float x) {
  return std::cos(x);
}
float libmAcosF(float x) {
  return std::acos(x);
}
float libmAtan2F(float y, float x) {
  return std::atan2(y, x);
}

template <typename T>
void sumOver(benchmark::State& state, const std::vector<T>* inputs, T (*fn)(T)) {
  for (auto _ : state) {
    T sum = 0;
    for (T x : *inputs) sum += fn(x);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(inputs->size()));
}

void doubles(benchmark::State& state, const std::vector<double>* inputs, double (*fn)(double)) {
  sumOver(state, inputs, fn);
}

void floats(benchmark::State& state, const std::vector<float>* inputs, float (*fn)(float)) {
  sumOver(state, inputs, fn);
}

void atan2Over(benchmark::State& state, float (*fn)(float, float)) {
  for (auto _ : state) {
    float sum = 0;
    for (int i = 0; i < kInputs; ++i) sum += fn(kYs[i], kXs[i]);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kInputs);
}

}  // namespace

BENCHMARK_CAPTURE(doubles, Sin_ours_game, &kGame, oursSin);
BENCHMARK_CAPTURE(doubles, Sin_libm_game, &kGame, libmSin);
BENCHMARK_CAPTURE(doubles, Sin_ours_wide, &kWide, oursSin);
BENCHMARK_CAPTURE(doubles, Sin_libm_wide, &kWide, libmSin);
BENCHMARK_CAPTURE(doubles, Cos_ours_game, &kGame, oursCos);
BENCHMARK_CAPTURE(doubles, Cos_libm_game, &kGame, libmCos);
BENCHMARK_CAPTURE(doubles, Cos_ours_wide, &kWide, oursCos);
BENCHMARK_CAPTURE(doubles, Cos_libm_wide, &kWide, libmCos);
BENCHMARK_CAPTURE(floats, SinF_ours_game, &kGameF, oursSinF);
BENCHMARK_CAPTURE(floats, SinF_libm_game, &kGameF, libmSinF);
BENCHMARK_CAPTURE(floats, SinF_ours_wide, &kWideF, oursSinF);
BENCHMARK_CAPTURE(floats, SinF_libm_wide, &kWideF, libmSinF);
BENCHMARK_CAPTURE(floats, CosF_ours_game, &kGameF, oursCosF);
BENCHMARK_CAPTURE(floats, CosF_libm_game, &kGameF, libmCosF);
BENCHMARK_CAPTURE(floats, CosF_ours_wide, &kWideF, oursCosF);
BENCHMARK_CAPTURE(floats, CosF_libm_wide, &kWideF, libmCosF);
BENCHMARK_CAPTURE(floats, AcosF_ours, &kCosines, oursAcosF);
BENCHMARK_CAPTURE(floats, AcosF_libm, &kCosines, libmAcosF);
BENCHMARK_CAPTURE(atan2Over, Atan2F_ours, oursAtan2F);
BENCHMARK_CAPTURE(atan2Over, Atan2F_libm, libmAtan2F);

BENCHMARK_MAIN();
