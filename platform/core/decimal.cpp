#include "platform/core/decimal.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace mirage {

namespace {

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// Length of `word` matched case-insensitively at p, or 0.
size_t matchWord(const char* p, const char* last, const char* word) {
  const size_t n = std::strlen(word);
  if (static_cast<size_t>(last - p) < n) return 0;
  for (size_t i = 0; i < n; ++i)
    if ((p[i] | 0x20) != word[i]) return 0;
  return n;
}

// Most numbers in model files have a few significant digits and a small exponent: the
// digits fit a double exactly, and so does the power of ten up to 1e22, so one multiply or
// divide, which IEEE arithmetic rounds correctly, gives exactly what a correctly rounding
// reader gives. Everything else goes through strtod.
constexpr double kExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                        1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr uint64_t kExactMantissa = uint64_t(1) << 53;

// The value of the run [first, last) (already checked to form a number) through strtod,
// which needs the text ended by a NUL.
double slowDecimal(const char* first, const char* last, bool* outOfRange) {
  char small[64];
  std::string large;
  const size_t n = static_cast<size_t>(last - first);
  const char* text = small;
  if (n < sizeof small) {
    std::memcpy(small, first, n);
    small[n] = 0;
  } else {
    large.assign(first, last);
    text = large.c_str();
  }
  // strtod rounds correctly and, in the "C" locale the game runs in, reads '.' as the point.
  errno = 0;
  const double v = std::strtod(text, nullptr);
  *outOfRange = errno == ERANGE && (std::isinf(v) || v == 0);
  return v;
}

}  // namespace

DecimalResult parseDecimal(const char* first, const char* last, double* value) {
  const char* p = first;
  const bool negative = p < last && *p == '-';
  if (negative) ++p;

  if (p < last && !isDigit(*p) && *p != '.') {
    // "inf", "infinity" and "nan" (with an optional "(chars)" tail, as from_chars takes it).
    if (size_t n = matchWord(p, last, "infinity") ? 8 : matchWord(p, last, "inf")) {
      *value = negative ? -HUGE_VAL : HUGE_VAL;
      return {p + n, false};
    }
    if (matchWord(p, last, "nan")) {
      const char* end = p + 3;
      if (end < last && *end == '(') {
        const char* q = end + 1;
        while (q < last && (isDigit(*q) || ((*q | 0x20) >= 'a' && (*q | 0x20) <= 'z') || *q == '_'))
          ++q;
        if (q < last && *q == ')') end = q + 1;
      }
      *value = negative ? -std::nan("") : std::nan("");
      return {end, false};
    }
    return {first, false};
  }

  // The longest run that forms a number: digits, a fraction, an exponent with digits. The
  // digits are gathered on the way while they fit (leading zeros take no room).
  uint64_t mantissa = 0;
  int digitsKept = 0;
  bool dropped = false;  // a non-zero digit did not fit
  int scale = 0;         // the power of ten of the last kept digit
  auto gather = [&](const char* q, bool fraction) {
    for (; q < last && isDigit(*q); ++q) {
      const unsigned d = unsigned(*q - '0');
      if (digitsKept < 19) {
        mantissa = mantissa * 10 + d;
        if (mantissa != 0) ++digitsKept;
        if (fraction) --scale;
      } else {
        dropped |= d != 0;
        if (!fraction) ++scale;
      }
    }
    return q;
  };
  const char* digits = p;
  p = gather(p, false);
  bool any = p > digits;
  if (p < last && *p == '.') {
    const char* fraction = p + 1;
    const char* end = gather(fraction, true);
    if (any || end > fraction) {
      p = end;
      any = true;
    }
  }
  if (!any) return {first, false};
  int exponent = 0;
  if (p < last && (*p == 'e' || *p == 'E')) {
    const char* q = p + 1;
    const bool down = q < last && *q == '-';
    if (q < last && (*q == '+' || *q == '-')) ++q;
    const char* end = q;
    for (; end < last && isDigit(*end); ++end)
      if (exponent < 100000) exponent = exponent * 10 + (*end - '0');
    if (end > q) {
      p = end;
      if (down) exponent = -exponent;
    } else {
      exponent = 0;
    }
  }

  const int power = scale + exponent;
  if (!dropped && mantissa <= kExactMantissa && power >= -22 && power <= 22) {
    const double m = double(mantissa);
    const double v = power < 0 ? m / kExactPowersOfTen[-power] : m * kExactPowersOfTen[power];
    *value = negative ? -v : v;
    return {p, false};
  }
  bool outOfRange = false;
  const double v = slowDecimal(first, p, &outOfRange);
  if (outOfRange) return {p, true};
  *value = v;
  return {p, false};
}

}  // namespace mirage
