// Quarter turns of large angles: x * 2/pi multiplied out in whole numbers from the bits of
// 2/pi that matter at x's exponent, which leaves at least 125 correct bits of the fraction.
#include "platform/core/trig/quarter_turns.h"

#include <bit>
#include <cmath>

#include "platform/core/bit_cast.h"

namespace mirage {

const uint32_t kTwoOverPi[kTwoOverPiWords] = {
    0xA2F9836E, 0x4E441529, 0xFC2757D1, 0xF534DDC0, 0xDB629599, 0x3C439041, 0xFE5163AB, 0xDEBBC561,
    0xB7246E3A, 0x424DD2E0, 0x06492EEA, 0x09D1921C, 0xFE1DEB1C, 0xB129A73E, 0xE88235F5, 0x2EBB4484,
    0xE99C7026, 0xB45F7E41, 0x3991D639, 0x835339F4, 0x9C845F8B, 0xBDF9283B, 0x1FF897FF, 0xDE05980F,
    0xEF2F118B, 0x5A0A6D1F, 0x6D367ECF, 0x27CB09B7, 0x4F463F66, 0x9E5FEA2D, 0x7527BAC7, 0xEBE5F17B,
    0x3D0739F7, 0x8A5292EA, 0x6BFB5FB1, 0x1F8D5D08, 0x56033046, 0xFC7B6BAB, 0xF0CFBC20, 0x9AF4361D,
};

namespace {

// pi/2 as a double and what it falls short by.
constexpr double kHalfPiHigh = 0x1.921fb54442d18p+0;
constexpr double kHalfPiLow = 0x1.1a62633145c07p-54;

// 64 bits of the little-endian number p (32-bit limbs) from bit `pos` upward.
uint64_t bitsFrom(const uint32_t* p, int pos) {
  const int limb = pos / 32, shift = pos % 32;
  const uint64_t low = p[limb] | (uint64_t{p[limb + 1]} << 32);
  if (shift == 0) return low;
  return (low >> shift) | (uint64_t{p[limb + 2]} << (64 - shift));
}

// Positive finite x of at least 2^20.
QuarterTurns reducePositive(double x) {
  const uint64_t bits = bitCast<uint64_t>(x);
  const int exponent = static_cast<int>(bits >> 52) - 1075;  // x = mantissa * 2^exponent
  const uint64_t mantissa = (bits & ((uint64_t{1} << 52) - 1)) | (uint64_t{1} << 52);

  // Word j of 2/pi adds mantissa * word * 2^(exponent - 32 (j + 1)) to x * 2/pi, a multiple of
  // 4 (a whole number of turns) when exponent - 32 j - 32 >= 2: those words are left out.
  // Eight words after them leave at least 125 correct bits below the binary point.
  const int first = exponent >= 34 ? (exponent - 34) / 32 + 1 : 0;
  constexpr int kWords = 8;
  uint32_t product[kWords + 4] = {};  // little-endian, two limbs longer than the words
  const uint32_t m[2] = {static_cast<uint32_t>(mantissa), static_cast<uint32_t>(mantissa >> 32)};
  for (int i = 0; i < kWords; ++i) {
    const uint64_t word = kTwoOverPi[first + kWords - 1 - i];
    uint64_t carry = 0;
    for (int k = 0; k < 2; ++k) {
      const uint64_t sum = product[i + k] + word * m[k] + carry;  // < 2^64
      product[i + k] = static_cast<uint32_t>(sum);
      carry = sum >> 32;
    }
    product[i + 2] = static_cast<uint32_t>(carry);
  }
  // product * 2^-point = x * 2/pi less a multiple of 4; point lies between 222 and 288.
  const int point = 32 * (first + kWords) - exponent;
  int32_t turns = static_cast<int32_t>(bitsFrom(product, point) & 3);
  uint64_t fracHigh = bitsFrom(product, point - 64);
  uint64_t fracLow = bitsFrom(product, point - 128);

  // The nearest whole number of turns: a fraction of one half or more counts as the next turn
  // and leaves a negative remainder.
  bool negative = false;
  if (fracHigh >> 63) {
    ++turns;
    negative = true;
    fracLow = ~fracLow + 1;
    fracHigh = ~fracHigh + (fracLow == 0 ? 1 : 0);
  }
  if (fracHigh == 0 && fracLow == 0) return {turns, {0.0, 0.0}};
  // Normalise the 128-bit fraction so that its top bit is set, then take 53 + 53 bits of it.
  int shift = 0;
  if (fracHigh == 0) {
    fracHigh = fracLow;
    fracLow = 0;
    shift = 64;
  }
  const int lead = std::countl_zero(fracHigh);
  if (lead > 0) {
    fracHigh = (fracHigh << lead) | (fracLow >> (64 - lead));
    fracLow <<= lead;
  }
  shift += lead;
  const double high = std::ldexp(static_cast<double>(fracHigh >> 11), -53 - shift);
  const uint64_t next = ((fracHigh & 0x7FF) << 42) | (fracLow >> 22);
  const double low = std::ldexp(static_cast<double>(next), -106 - shift);

  // (high + low) quarter turns times pi/2 in double-double.
  const DoubleDouble p = twoProduct(high, kHalfPiHigh);
  const double tail = p.lo + (high * kHalfPiLow + low * kHalfPiHigh);
  DoubleDouble r = fastTwoSum(p.hi, tail);
  if (negative) r = {-r.hi, -r.lo};
  return {turns, r};
}

}  // namespace

QuarterTurns reduceLargeQuarterTurns(double angle) {
  QuarterTurns q = reducePositive(std::fabs(angle));
  if (angle < 0) q = {-q.turns, {-q.remainder.hi, -q.remainder.lo}};
  return q;
}

}  // namespace mirage
