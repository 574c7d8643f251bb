#include "sounds.h"

#include <algorithm>

#include "platform/platform_tools.h"

namespace assetgen {

namespace {

constexpr int kRate = 48000;
constexpr double kPi = 3.14159265358979323846;

// A fixed noise sequence in [-1, 1) (a 32-bit linear congruential generator's top bits).
struct Noise {
  uint32_t state;
  double next() {
    state = state * 1664525u + 1013904223u;
    return static_cast<double>(state >> 8) / 8388608.0 - 1.0;
  }
};

// One-pole low-pass filter: `amount` near 0 keeps only the lowest sounds.
struct LowPass {
  double amount, y = 0;
  double operator()(double x) { return y = y + amount * (x - y); }
};

int16_t toSample(double x) {
  x = std::clamp(x, -1.0, 1.0) * 32767.0;
  return static_cast<int16_t>(x < 0 ? x - 0.5 : x + 0.5);
}

// The factor per sample that halves a sound every `halfLifeSeconds` (1 - ln 2 / n, which for
// the hundreds of samples of these half-lives is within a thousandth of 2^(-1/n)): no exp.
double perSampleDecay(double halfLifeSeconds) {
  return 1.0 - 0.6931471805599453 / (halfLifeSeconds * kRate);
}

std::vector<int16_t> footstep() {
  // A soft thud: low-passed noise and a short low tone, gone within a tenth of a second.
  const int length = kRate / 10;
  std::vector<int16_t> out(length);
  Noise noise{12345};
  LowPass low{0.12};
  const double decay = perSampleDecay(0.012);
  double envelope = 1.0;
  for (int i = 0; i < length; ++i) {
    const double attack = std::min(1.0, i / 96.0);
    const double t = static_cast<double>(i) / kRate;
    const double tone = MathSin(2 * kPi * 95.0 * t) * 0.5;
    const double grit = low(noise.next()) * 1.6;
    out[i] = toSample((tone + grit) * envelope * attack * 0.8);
    envelope *= decay;
  }
  return out;
}

std::vector<int16_t> jump() {
  // A short push off the ground: a scuff and a breath of air sweeping upward.
  const int length = kRate * 22 / 100;
  std::vector<int16_t> out(length);
  Noise noise{777};
  LowPass low{0.05};
  const double decay = perSampleDecay(0.05);
  double envelope = 1.0, phase = 0.0;
  for (int i = 0; i < length; ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double attack = std::min(1.0, i / 480.0);
    low.amount = 0.05 + 0.25 * t / 0.22;  // the air brightens as the body rises
    const double air = low(noise.next()) * 1.4;
    phase += 2 * kPi * (180.0 + 500.0 * t) / kRate;
    const double lift = MathSin(phase) * 0.18;
    out[i] = toSample((air + lift) * envelope * attack * 0.7);
    envelope *= decay;
  }
  return out;
}

std::vector<int16_t> landing() {
  // Both feet at once: a deeper thud than a step, with a little scatter of grit after it.
  const int length = kRate * 3 / 10;
  std::vector<int16_t> out(length);
  Noise noise{4242};
  LowPass low{0.08};
  LowPass grit{0.35};
  const double decay = perSampleDecay(0.035);
  const double gritDecay = perSampleDecay(0.06);
  double envelope = 1.0, gritEnvelope = 0.0;
  for (int i = 0; i < length; ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double attack = std::min(1.0, i / 120.0);
    const double tone = MathSin(2 * kPi * (70.0 - 40.0 * t) * t) * 0.6;
    const double thud = low(noise.next()) * 1.8;
    if (i == kRate / 50) gritEnvelope = 0.25;
    const double scatter = grit(noise.next()) * gritEnvelope;
    out[i] = toSample((tone + thud) * envelope * attack * 0.55 + scatter);
    envelope *= decay;
    gritEnvelope *= gritDecay;
  }
  return out;
}

std::vector<int16_t> yard() {
  // Six seconds of wind over the yard, rising and falling, with two distant birds; the end
  // runs into the start (the last half second is blended with what follows it), so it loops
  // without a seam.
  const int length = kRate * 6, blend = kRate / 2;
  std::vector<double> wind(length + blend);
  Noise noise{2026};
  LowPass low{0.02}, lower{0.3};
  for (int i = 0; i < length + blend; ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double gust = 0.6 + 0.25 * MathSin(2 * kPi * t / 6.0) + 0.15 * MathSin(2 * kPi * t / 2.0 + 1.0);
    wind[i] = lower(low(noise.next())) * 3.5 * gust;
  }
  std::vector<int16_t> out(length);
  for (int i = 0; i < length; ++i) {
    double x = wind[i];
    if (i < blend) {
      const double w = static_cast<double>(i) / blend;
      x = wind[i] * w + wind[length + i] * (1.0 - w);
    }
    // Birds: two short chirps, each a quick falling whistle.
    for (const double at : {1.3, 4.1}) {
      const double t = static_cast<double>(i) / kRate - at;
      if (t < 0 || t >= 0.12) continue;
      const double shape = MathSin(kPi * t / 0.12);
      x += MathSin(2 * kPi * (3200.0 - 6000.0 * t) * t) * shape * shape * 0.05;
    }
    out[i] = toSample(x * 0.5);
  }
  return out;
}

// Every `factor` samples averaged into one (the average keeps what lies well below the new
// rate and damps what would fold back from above it).
std::vector<int16_t> decimate(const std::vector<int16_t>& in, int factor) {
  std::vector<int16_t> out(in.size() / factor);
  for (size_t i = 0; i < out.size(); ++i) {
    int sum = 0;
    for (int k = 0; k < factor; ++k) sum += in[i * factor + k];
    out[i] = static_cast<int16_t>(sum / factor);
  }
  return out;
}

}  // namespace

std::vector<SoundAsset> buildSounds() {
  return {{"Footstep.wav", kRate / 3, decimate(footstep(), 3)},
          {"Jump.wav", kRate / 3, decimate(jump(), 3)},
          {"Landing.wav", kRate / 3, decimate(landing(), 3)},
          {"Yard.wav", kRate / 6, decimate(yard(), 6)}};
}

std::string formatWav(int rate, const std::vector<int16_t>& samples) {
  std::string s = mirage::wavHeader(1, rate, static_cast<uint32_t>(samples.size() * 2));
  for (int16_t v : samples) mirage::appendLe16(s, static_cast<uint16_t>(v));
  return s;
}

}  // namespace assetgen
