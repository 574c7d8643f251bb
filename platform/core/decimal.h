// Reading a decimal number out of a model file's text. std::from_chars for floating point is
// missing from some standard libraries the game is built with (the web build's among them), so
// every build reads numbers through this one function.
#pragma once

namespace mirage {

struct DecimalResult {
  const char* end;    // first character after the number; `first` when there is none
  bool outOfRange;    // the number is too large (or too small) for a double; *value is untouched
};

// Reads the longest number at the start of [first, last) in the form std::from_chars accepts
// for the general format: an optional '-', digits with an optional fraction (or a fraction
// alone), an optional exponent, or "inf", "infinity", "nan" in any case. No leading blanks and
// no '+' sign. Rounds correctly to the nearest double.
DecimalResult parseDecimal(const char* first, const char* last, double* value);

}  // namespace mirage
