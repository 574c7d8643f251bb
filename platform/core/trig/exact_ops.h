// Error-free sums and products of doubles from basic operations alone (no fused multiply-add),
// for the steps of the trigonometry that must carry more than one double's precision.
#pragma once

namespace mirage {

struct DoubleDouble {
  double hi, lo;  // the value is hi + lo, |lo| at most half an ulp of hi
};

// a + b exactly, for any a and b.
inline DoubleDouble twoSum(double a, double b) {
  const double s = a + b;
  const double bPart = s - a;
  const double aPart = s - bPart;
  return {s, (a - aPart) + (b - bPart)};
}

// a + b exactly, when |a| >= |b| (or a is 0).
inline DoubleDouble fastTwoSum(double a, double b) {
  const double s = a + b;
  return {s, b - (s - a)};
}

// a * b exactly (barring overflow and underflow), splitting each factor into two halves of 26
// bits whose products are exact.
inline DoubleDouble twoProduct(double a, double b) {
  constexpr double kSplitter = 134217729.0;  // 2^27 + 1
  const double ca = kSplitter * a;
  const double aHigh = ca - (ca - a);
  const double aLow = a - aHigh;
  const double cb = kSplitter * b;
  const double bHigh = cb - (cb - b);
  const double bLow = b - bHigh;
  const double p = a * b;
  return {p, ((aHigh * bHigh - p) + aHigh * bLow + aLow * bHigh) + aLow * bLow};
}

}  // namespace mirage
