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

const std::vector<double>& gameAngles() {
  static const auto v = uniform<double>(-6.2831853, 6.2831853, 1);
  return v;
}
const std::vector<double>& wideAngles() {
  static const auto v = uniform<double>(-1e6, 1e6, 2);
  return v;
}
const std::vector<float>& gameAnglesF() {
  static const auto v = uniform<float>(-6.2831853, 6.2831853, 3);
  return v;
}
const std::vector<float>& wideAnglesF() {
  static const auto v = uniform<float>(-1e6, 1e6, 4);
  return v;
}

template <typename T, typename Fn>
void sumOver(benchmark::State& state, const std::vector<T>& inputs, Fn fn) {
  for (auto _ : state) {
    T sum = 0;
    for (T x : inputs) sum += fn(x);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(inputs.size()));
}

void Sin_ours_game(benchmark::State& s) {
  sumOver(s, gameAngles(), MathSin);
}
void Sin_libm_game(benchmark::State& s) {
  sumOver(s, gameAngles(), [](double x) { return std::sin(x); });
}
void Sin_ours_wide(benchmark::State& s) {
  sumOver(s, wideAngles(), MathSin);
}
void Sin_libm_wide(benchmark::State& s) {
  sumOver(s, wideAngles(), [](double x) { return std::sin(x); });
}
void Cos_ours_game(benchmark::State& s) {
  sumOver(s, gameAngles(), MathCos);
}
void Cos_libm_game(benchmark::State& s) {
  sumOver(s, gameAngles(), [](double x) { return std::cos(x); });
}
void Cos_ours_wide(benchmark::State& s) {
  sumOver(s, wideAngles(), MathCos);
}
void Cos_libm_wide(benchmark::State& s) {
  sumOver(s, wideAngles(), [](double x) { return std::cos(x); });
}
void SinF_ours_game(benchmark::State& s) {
  sumOver(s, gameAnglesF(), MathSinF);
}
void SinF_libm_game(benchmark::State& s) {
  sumOver(s, gameAnglesF(), [](float x) { return std::sin(x); });
}
void SinF_ours_wide(benchmark::State& s) {
  sumOver(s, wideAnglesF(), MathSinF);
}
void SinF_libm_wide(benchmark::State& s) {
  sumOver(s, wideAnglesF(), [](float x) { return std::sin(x); });
}
void CosF_ours_game(benchmark::State& s) {
  sumOver(s, gameAnglesF(), MathCosF);
}
void CosF_libm_game(benchmark::State& s) {
  sumOver(s, gameAnglesF(), [](float x) { return std::cos(x); });
}
void CosF_ours_wide(benchmark::State& s) {
  sumOver(s, wideAnglesF(), MathCosF);
}
void CosF_libm_wide(benchmark::State& s) {
  sumOver(s, wideAnglesF(), [](float x) { return std::cos(x); });
}

template <typename Fn>
void atan2Over(benchmark::State& state, Fn fn) {
  static const auto ys = uniform<float>(-3000, 3000, 5), xs = uniform<float>(-3000, 3000, 6);
  for (auto _ : state) {
    float sum = 0;
    for (int i = 0; i < kInputs; ++i) sum += fn(ys[i], xs[i]);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kInputs);
}
void Atan2F_ours(benchmark::State& s) {
  atan2Over(s, MathAtan2F);
}
void Atan2F_libm(benchmark::State& s) {
  atan2Over(s, [](float y, float x) { return std::atan2(y, x); });
}

const std::vector<float>& cosines() {
  static const auto v = uniform<float>(0.0, 0.9999, 7);
  return v;
}
void AcosF_ours(benchmark::State& s) {
  sumOver(s, cosines(), MathAcosF);
}
void AcosF_libm(benchmark::State& s) {
  sumOver(s, cosines(), [](float x) { return std::acos(x); });
}

}  // namespace

BENCHMARK(Sin_ours_game);
BENCHMARK(Sin_libm_game);
BENCHMARK(Sin_ours_wide);
BENCHMARK(Sin_libm_wide);
BENCHMARK(Cos_ours_game);
BENCHMARK(Cos_libm_game);
BENCHMARK(Cos_ours_wide);
BENCHMARK(Cos_libm_wide);
BENCHMARK(SinF_ours_game);
BENCHMARK(SinF_libm_game);
BENCHMARK(SinF_ours_wide);
BENCHMARK(SinF_libm_wide);
BENCHMARK(CosF_ours_game);
BENCHMARK(CosF_libm_game);
BENCHMARK(CosF_ours_wide);
BENCHMARK(CosF_libm_wide);
BENCHMARK(Atan2F_ours);
BENCHMARK(Atan2F_libm);
BENCHMARK(AcosF_ours);
BENCHMARK(AcosF_libm);

BENCHMARK_MAIN();
