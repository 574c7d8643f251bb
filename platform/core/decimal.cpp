#include "platform/core/decimal.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace mirage {

namespace {

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

const char* skipDigits(const char* p, const char* last) {
  while (p < last && isDigit(*p)) ++p;
  return p;
}

// Length of `word` matched case-insensitively at p, or 0.
size_t matchWord(const char* p, const char* last, const char* word) {
  const size_t n = std::strlen(word);
  if (static_cast<size_t>(last - p) < n) return 0;
  for (size_t i = 0; i < n; ++i)
    if ((p[i] | 0x20) != word[i]) return 0;
  return n;
}

}  // namespace

DecimalResult parseDecimal(const char* first, const char* last, double* value) {
  const char* p = first;
  const bool negative = p < last && *p == '-';
  if (negative) ++p;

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

  // The longest run that forms a number: digits, a fraction, an exponent with digits.
  const char* digits = p;
  p = skipDigits(p, last);
  bool any = p > digits;
  if (p < last && *p == '.') {
    const char* fraction = p + 1;
    const char* end = skipDigits(fraction, last);
    if (any || end > fraction) {
      p = end;
      any = true;
    }
  }
  if (!any) return {first, false};
  if (p < last && (*p == 'e' || *p == 'E')) {
    const char* q = p + 1;
    if (q < last && (*q == '+' || *q == '-')) ++q;
    const char* end = skipDigits(q, last);
    if (end > q) p = end;
  }

  // strtod rounds correctly and, in the "C" locale the game runs in, reads '.' as the point;
  // it needs the text ended by a NUL, and what it reads is exactly the run found above.
  const std::string text(first, p);
  errno = 0;
  const double v = std::strtod(text.c_str(), nullptr);
  if (errno == ERANGE && (std::isinf(v) || v == 0)) return {p, true};
  *value = v;
  return {p, false};
}

}  // namespace mirage
