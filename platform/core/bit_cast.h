// The bits of one value read as another type of the same size, as std::bit_cast does. Some
// standard libraries the game is built with (the web build's) have no std::bit_cast, so every
// build uses this one; the compiler's own builtin keeps it usable in constant expressions.
#pragma once

#include <type_traits>

namespace mirage {

template <class To, class From>
constexpr To bitCast(const From& from) {
  static_assert(sizeof(To) == sizeof(From), "bitCast needs two types of the same size");
  static_assert(std::is_trivially_copyable_v<To> && std::is_trivially_copyable_v<From>);
  return __builtin_bit_cast(To, from);
}

}  // namespace mirage
