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
      "0", "-0", "1", "-1", "12.5", ".5", "-.5", "5.", "1e3", "1E-3", "1e+3", "2.5e", "2.5e+",
      "1e", "7x", "3.25;", "1,2", "0.1", "0.30000000000000004", "123456789012345678901234567890",
      "1.7976931348623157e308", "4.9e-324", "2.2250738585072014e-308", "1e400", "-1e400",
      "1e-400", "inf", "-INF", "Infinity", "infinit", "nan", "-nan", "NaN(123)", "nan(",
      "", "-", ".", "-.", "+1", " 1", "e5", "0x10", "00012", "1..2", "-1.#IND00", "1.#QNAN0",
      "9007199254740993", "0.000000000000000000000000000001",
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

}  // namespace
