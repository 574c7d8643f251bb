#include "platform/core/decimal.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <random>
#include <string>

namespace {

// The model loaders used std::from_chars before; parseDecimal must read every text the same:
// the same end and, bit for bit, the same value (NaN payloads aside).
void expectAsFromChars(const std::string& text) {
  const char* first = text.data();
  const char* last = first + text.size();
  double want = 12345, got = 12345;
  const auto r = std::from_chars(first, last, want);
  const mirage::DecimalResult d = mirage::parseDecimal(first, last, &got);
  const char* wantEnd = r.ec == std::errc::invalid_argument ? first : r.ptr;
  EXPECT_EQ(d.end - first, wantEnd - first) << '"' << text << '"';
  EXPECT_EQ(d.outOfRange, r.ec == std::errc::result_out_of_range) << '"' << text << '"';
  if (std::isnan(want)) {
    EXPECT_TRUE(std::isnan(got)) << '"' << text << '"';
    EXPECT_EQ(std::signbit(got), std::signbit(want)) << '"' << text << '"';
  } else {
    uint64_t a, b;
    std::memcpy(&a, &want, 8);
    std::memcpy(&b, &got, 8);
    EXPECT_EQ(b, a) << '"' << text << '"' << " gives " << got << ", from_chars " << want;
  }
}

TEST(ParseDecimal, ReadsAsFromCharsDoes) {
  const char* cases[] = {
      "0",
      "-0",
      "1",
      "-1",
      "12.5",
      ".5",
      "-.5",
      "5.",
      "1e3",
      "1E-3",
      "1e+3",
      "2.5e",
      "2.5e+",
      "1e",
      "7x",
      "3.25;",
      "1,2",
      "0.1",
      "0.30000000000000004",
      "123456789012345678901234567890",
      "1.7976931348623157e308",
      "4.9e-324",
      "2.2250738585072014e-308",
      "1e400",
      "-1e400",
      "1e-400",
      "inf",
      "-INF",
      "Infinity",
      "infinit",
      "nan",
      "-nan",
      "NaN(123)",
      "nan(",
      "",
      "-",
      ".",
      "-.",
      "+1",
      " 1",
      "e5",
      "0x10",
      "00012",
      "1..2",
      "-1.#IND00",
      "1.#QNAN0",
      "9007199254740993",
      "0.000000000000000000000000000001",
      // Around the shortcut for few digits and small exponents: 2^53 and one past it, the
      // largest exact power of ten and the first past it, 19 and 20 significant digits.
      "9007199254740992",
      "9007199254740992e22",
      "9007199254740993e-22",
      "1e22",
      "1e23",
      "1e-22",
      "1e-23",
      "4.2e22",
      "4.2e-22",
      "1234567890123456789",
      "12345678901234567891",
      "0.1234567890123456789",
      "000000000000000000000000012.5",
      "1.50000000000000000000000",
      "-0.0",
      "-0e5",
      "0e999",
      "1e99999999999",
      "-000.000e-0",
  };
  for (const char* c : cases) expectAsFromChars(c);
}

TEST(ParseDecimal, RoundsRandomNumbersAsFromCharsDoes) {
  std::mt19937_64 random(7);
  char text[64];
  for (int i = 0; i < 20000; ++i) {
    double v;
    const uint64_t bits = random();
    std::memcpy(&v, &bits, 8);
    if (!std::isfinite(v)) continue;
    // Seventeen digits round-trip a double; fewer make the reader round.
    std::snprintf(text, sizeof text, "%.*g", 1 + static_cast<int>(random() % 17), v);
    expectAsFromChars(text);
  }
}

// Numbers as model files write them: a few digits, a point, sometimes an exponent.
TEST(ParseDecimal, RoundsShortDecimalsAsFromCharsDoes) {
  std::mt19937_64 random(11);
  char text[64];
  for (int i = 0; i < 20000; ++i) {
    const int digits = 1 + static_cast<int>(random() % 18);
    uint64_t mantissa = random() % 1000000000000000000u;
    for (int d = digits; d < 18; ++d) mantissa /= 10;
    // The digits with the point after `whole` of them.
    const std::string all = std::to_string(mantissa);
    const size_t whole = random() % (all.size() + 1);
    std::string s = random() % 2 ? "-" : "";
    s.append(all, 0, whole).append(".").append(all, whole);
    if (random() % 4 == 0) {
      std::snprintf(text, sizeof text, "e%d", static_cast<int>(random() % 61) - 30);
      s += text;
    }
    expectAsFromChars(s);
  }
}

}  // namespace
