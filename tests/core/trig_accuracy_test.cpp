// Our trigonometry against MPFR: every result within 1 ulp of the correctly rounded one, over
// millions of inputs per function and a table of the awkward ones.
#include <gtest/gtest.h>
#include <mpfr.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/trig/quarter_turns.h"
#include "platform/platform.h"

namespace {

// MPFR keeps the constants it computed (pi among them) cached for the life of the program; hand
// them back before exit, so the leak checker sees only what the program itself holds.
class MpfrCacheRelease : public ::testing::Environment {
 public:
  void TearDown() override { mpfr_free_cache(); }
};
[[maybe_unused]] ::testing::Environment* const kMpfrCacheRelease =
    ::testing::AddGlobalTestEnvironment(new MpfrCacheRelease);

constexpr int kRandomInputs = 400'000;  // per input family below: over a million per function

enum class Fn { Sin, Cos, Atan2, Acos };

// The correctly rounded result, from MPFR working at the target's own precision and exponent
// range (subnormals included), where it rounds correctly by construction. The numbers are made
// once and reused: the checks below ask for millions of results.
class RoundedExact {
 public:
  RoundedExact() {
    mpfr_inits2(53, x_, y_, double_, static_cast<mpfr_ptr>(nullptr));
    mpfr_init2(float_, 24);
  }
  ~RoundedExact() { mpfr_clears(x_, y_, double_, float_, static_cast<mpfr_ptr>(nullptr)); }
  RoundedExact(const RoundedExact&) = delete;
  RoundedExact& operator=(const RoundedExact&) = delete;

  double operator()(Fn fn, double a, double b, bool toFloat) {
    mpfr_set_emin(toFloat ? -148 : -1073);
    mpfr_set_emax(toFloat ? 128 : 1024);
    mpfr_ptr r = toFloat ? float_ : double_;
    mpfr_set_d(x_, a, MPFR_RNDN);
    mpfr_set_d(y_, b, MPFR_RNDN);
    int inexact = 0;
    switch (fn) {
      case Fn::Sin:
        inexact = mpfr_sin(r, x_, MPFR_RNDN);
        break;
      case Fn::Cos:
        inexact = mpfr_cos(r, x_, MPFR_RNDN);
        break;
      case Fn::Atan2:
        inexact = mpfr_atan2(r, x_, y_, MPFR_RNDN);
        break;
      case Fn::Acos:
        inexact = mpfr_acos(r, x_, MPFR_RNDN);
        break;
    }
    mpfr_subnormalize(r, inexact, MPFR_RNDN);
    const double result = mpfr_get_d(r, MPFR_RNDN);
    mpfr_set_emin(mpfr_get_emin_min());
    mpfr_set_emax(mpfr_get_emax_max());
    return result;
  }

 private:
  mpfr_t x_, y_, double_, float_;
};

double roundedExact(Fn fn, double a, double b, bool toFloat) {
  static RoundedExact exact;
  return exact(fn, a, b, toFloat);
}

// Distance in representable values (0: equal, 1: neighbours); +0 and -0 count as one value.
uint64_t ulpsApart(double a, double b) {
  const auto order = [](double v) {
    const int64_t i = std::bit_cast<int64_t>(v);
    return i < 0 ? std::numeric_limits<int64_t>::min() - i : i;
  };
  const int64_t d = order(a) - order(b);
  return static_cast<uint64_t>(d < 0 ? -d : d);
}

uint64_t ulpsApart(float a, float b) {
  const auto order = [](float v) {
    const int32_t i = std::bit_cast<int32_t>(v);
    return i < 0 ? int64_t{std::numeric_limits<int32_t>::min()} - i : int64_t{i};
  };
  const int64_t d = order(a) - order(b);
  return static_cast<uint64_t>(d < 0 ? -d : d);
}

struct Tally {
  long checked = 0, correctlyRounded = 0;
  void print(const char* what) const {
    std::printf("%s: %ld inputs, %.4f %% correctly rounded, the rest 1 ulp away\n", what, checked,
                100.0 * correctlyRounded / checked);
  }
};

// Checks one result; reports the first few failures of a run in full. `where` names the call
// (a function giving the text, made only for a failure: most of the millions of calls pass).
template <typename T, typename Where>
void expectClose(T got, T want, const Where& where, Tally* tally, int* failures) {
  ++tally->checked;
  const bool bothNaN = std::isnan(got) && std::isnan(want);
  if (bothNaN || (got == want && std::signbit(got) == std::signbit(want))) {
    ++tally->correctlyRounded;
    return;
  }
  const bool close = !std::isnan(got) && !std::isnan(want) && ulpsApart(got, want) <= 1 &&
                     (got != 0 || want != 0);  // a zero must have the right sign
  if (!close && ++*failures <= 5) {
    ADD_FAILURE() << where() << ": got " << std::hexfloat << got << ", correctly rounded " << want;
  }
}

double ours(Fn fn, double a) {
  return fn == Fn::Sin ? MathSin(a) : MathCos(a);
}

float oursF(Fn fn, float a, float b) {
  switch (fn) {
    case Fn::Sin:
      return MathSinF(a);
    case Fn::Cos:
      return MathCosF(a);
    case Fn::Atan2:
      return MathAtan2F(a, b);
    case Fn::Acos:
      return MathAcosF(a);
  }
  return 0;
}

std::string describe(const char* name, double a) {
  char text[64];
  std::snprintf(text, sizeof text, "%s(%a)", name, a);
  return text;
}

// Random finite doubles: every exponent equally likely (random bits), the game's range, and
// the doubles next to multiples of pi/2 up to 2^40, where the reduction loses most.
std::vector<double> doubleInputs(uint32_t seed) {
  std::mt19937_64 bits(seed);
  std::vector<double> inputs;
  inputs.reserve(3 * kRandomInputs);
  while (inputs.size() < static_cast<size_t>(kRandomInputs)) {
    const double v = std::bit_cast<double>(bits());
    if (std::isfinite(v)) inputs.push_back(v);
  }
  std::uniform_real_distribution<double> game(-8.0, 8.0);
  for (int i = 0; i < kRandomInputs; ++i) inputs.push_back(game(bits));
  std::uniform_int_distribution<int> magnitude(1, 40), nudge(-4, 4);
  for (int i = 0; i < kRandomInputs; ++i) {
    const double turns = std::floor(std::ldexp(double(bits() >> 11), magnitude(bits) - 53));
    double v = turns * 1.5707963267948966;
    for (int n = nudge(bits); n != 0; n += n > 0 ? -1 : 1)
      v = std::nextafter(v, n > 0 ? INFINITY : -INFINITY);
    inputs.push_back(bits() & 1 ? v : -v);
  }
  return inputs;
}

std::vector<float> floatInputs(uint32_t seed) {
  std::vector<float> inputs;
  for (double v : doubleInputs(seed)) {
    const float f = static_cast<float>(v);
    if (std::isfinite(f)) inputs.push_back(f);
  }
  return inputs;
}

// Our sine and cosine of every input, in the inputs' own precision, against MPFR.
template <typename T>
void expectSineAndCosineWithinOneUlp(const std::vector<T>& inputs) {
  constexpr bool isFloat = std::is_same_v<T, float>;
  for (Fn fn : {Fn::Sin, Fn::Cos}) {
    const std::string name =
        std::string(fn == Fn::Sin ? "MathSin" : "MathCos") + (isFloat ? "F" : "");
    Tally tally;
    int failures = 0;
    for (T x : inputs) {
      T got;
      if constexpr (isFloat)
        got = oursF(fn, x, 0);
      else
        got = ours(fn, x);
      expectClose(got, static_cast<T>(roundedExact(fn, x, 0, isFloat)),
                  [&] { return describe(name.c_str(), x); }, &tally, &failures);
    }
    EXPECT_EQ(failures, 0) << name;
    tally.print(name.c_str());
  }
}

TEST(TrigAccuracy, SineAndCosineOfDoublesWithinOneUlp) {
  expectSineAndCosineWithinOneUlp(doubleInputs(11));
}

TEST(TrigAccuracy, SineAndCosineOfFloatsWithinOneUlp) {
  expectSineAndCosineWithinOneUlp(floatInputs(12));
}

TEST(TrigAccuracy, ArcTangentAndArcCosineOfFloatsWithinOneUlp) {
  std::mt19937 bits(13);
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f), wide(-3000.0f, 3000.0f);
  Tally atanTally, acosTally;
  int atanFailures = 0, acosFailures = 0;
  for (int i = 0; i < 3 * kRandomInputs; ++i) {
    // Random bits (every exponent), the unit square, and the game's distances.
    float y, x;
    if (i % 3 == 0) {
      y = std::bit_cast<float>(static_cast<uint32_t>(bits()));
      x = std::bit_cast<float>(static_cast<uint32_t>(bits()));
      if (!std::isfinite(y) || !std::isfinite(x)) continue;
    } else if (i % 3 == 1) {
      y = unit(bits);
      x = unit(bits);
    } else {
      y = wide(bits);
      x = wide(bits);
    }
    expectClose(MathAtan2F(y, x), float(roundedExact(Fn::Atan2, y, x, true)),
                [&] { return describe("MathAtan2F", y) + " over " + describe("x", x); },
                &atanTally, &atanFailures);
    // Cosines: uniform in [-1, 1] and random bits below 1 in size (every exponent).
    const float c = i % 2 ? unit(bits)
                          : std::bit_cast<float>((static_cast<uint32_t>(bits()) % 0x3F800000u) |
                                                 (static_cast<uint32_t>(bits()) & 0x80000000u));
    expectClose(MathAcosF(c), float(roundedExact(Fn::Acos, c, 0, true)),
                [&] { return describe("MathAcosF", c); }, &acosTally, &acosFailures);
  }
  EXPECT_EQ(atanFailures, 0);
  EXPECT_EQ(acosFailures, 0);
  atanTally.print("MathAtan2F");
  acosTally.print("MathAcosF");
}

// Zeros keep their sign, infinities and NaN give NaN, and the doubles nearest to multiples of
// pi/2 (the closest of all finite doubles among them) keep their full precision.
TEST(TrigAccuracy, SineAndCosineEdgeCases) {
  std::vector<double> table = {0.0,
                               -0.0,
                               DBL_TRUE_MIN,
                               -DBL_TRUE_MIN,
                               1e-310,
                               DBL_MIN,
                               0x1p-26,
                               0x1p-27,
                               1e-8,
                               0.7853981633974483,
                               0.7853981633974484,
                               1e22,
                               1e300,
                               -1e300,
                               DBL_MAX,
                               -DBL_MAX,
                               0x1p1023,
                               0x1p20,
                               0x1.fffffffffffffp19,
                               6381956970095103.0 * 0x1p797,
                               INFINITY,
                               -INFINITY,
                               NAN};
  for (int k = -8; k <= 8; ++k) {
    const double m = k * 1.5707963267948966;
    for (double v = std::nextafter(std::nextafter(m, -INFINITY), -INFINITY), n = 0; n < 5;
         v = std::nextafter(v, INFINITY), ++n)
      table.push_back(v);
  }
  for (Fn fn : {Fn::Sin, Fn::Cos}) {
    const char* name = fn == Fn::Sin ? "MathSin" : "MathCos";
    Tally tally, tallyF;
    int failures = 0;
    for (double x : table) {
      expectClose(ours(fn, x), roundedExact(fn, x, 0, false), [&] { return describe(name, x); },
                  &tally, &failures);
      const float f = static_cast<float>(x);
      expectClose(oursF(fn, f, 0), float(roundedExact(fn, f, 0, true)),
                  [&] { return describe(name, f) + " (float)"; }, &tallyF, &failures);
    }
    EXPECT_EQ(failures, 0) << name;
  }
  EXPECT_TRUE(std::signbit(MathSin(-0.0)));
  EXPECT_TRUE(std::signbit(MathSinF(-0.0f)));
  EXPECT_EQ(MathCos(-0.0), 1.0);
  EXPECT_TRUE(std::isnan(MathSin(INFINITY)));
  EXPECT_TRUE(std::isnan(MathCosF(-INFINITY)));
  EXPECT_TRUE(std::isnan(MathSinF(NAN)));
}

TEST(TrigAccuracy, ArcEdgeCases) {
  const float pi = 3.14159274f, half = 1.57079637f, quarter = 0.785398185f;
  const float inf = INFINITY, tiny = FLT_TRUE_MIN;
  struct Row {
    float y, x, want;
  };
  const Row rows[] = {
      {0.0f, 0.0f, 0.0f},      {-0.0f, 0.0f, -0.0f},      {0.0f, -0.0f, pi},
      {-0.0f, -0.0f, -pi},     {0.0f, -1.0f, pi},         {-0.0f, -1.0f, -pi},
      {0.0f, 5.0f, 0.0f},      {-0.0f, 5.0f, -0.0f},      {1.0f, 0.0f, half},
      {-1.0f, -0.0f, -half},   {inf, 3.0f, half},         {-inf, -3.0f, -half},
      {2.0f, inf, 0.0f},       {-2.0f, inf, -0.0f},       {2.0f, -inf, pi},
      {-2.0f, -inf, -pi},      {inf, inf, quarter},       {-inf, inf, -quarter},
      {inf, -inf, 2.3561945f}, {-inf, -inf, -2.3561945f}, {1.0f, 1.0f, quarter},
      {tiny, 1.0f, tiny},      {1.0f, -tiny, half},
  };
  for (const Row& r : rows) {
    const float got = MathAtan2F(r.y, r.x);
    EXPECT_EQ(std::bit_cast<uint32_t>(got), std::bit_cast<uint32_t>(r.want))
        << "atan2(" << r.y << ", " << r.x << ") = " << got;
  }
  EXPECT_TRUE(std::isnan(MathAtan2F(NAN, 1.0f)));
  EXPECT_TRUE(std::isnan(MathAtan2F(1.0f, NAN)));
  // The arc cosine at the ends and outside [-1, 1].
  EXPECT_EQ(std::bit_cast<uint32_t>(MathAcosF(1.0f)), 0u);
  EXPECT_EQ(MathAcosF(-1.0f), pi);
  EXPECT_EQ(MathAcosF(0.0f), half);
  EXPECT_EQ(MathAcosF(-0.0f), half);
  for (float bad : {1.0000001f, -1.0000001f, inf, -inf, NAN})
    EXPECT_TRUE(std::isnan(MathAcosF(bad))) << bad;
}

// The table of 2/pi the large-angle reduction multiplies by, checked bit for bit.
TEST(TrigAccuracy, TwoOverPiTableMatchesMpfr) {
  mpfr_t v;
  mpfr_init2(v, 32 * mirage::kTwoOverPiWords + 64);
  mpfr_const_pi(v, MPFR_RNDN);
  mpfr_ui_div(v, 2, v, MPFR_RNDN);
  for (int j = 0; j < mirage::kTwoOverPiWords; ++j) {
    mpfr_mul_2ui(v, v, 32, MPFR_RNDN);
    const unsigned long word = mpfr_get_ui(v, MPFR_RNDZ);
    mpfr_sub_ui(v, v, word, MPFR_RNDN);
    EXPECT_EQ(mirage::kTwoOverPi[j], word) << "word " << j;
  }
  mpfr_clear(v);
}

}  // namespace
