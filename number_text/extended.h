#pragma once

// The one name the computation uses for an 80-bit extended value. On x86 it
// is the x87 unit's own long double; elsewhere, or with the build option
// MIRTAL_SOFT_EXTENDED, the software type that gives the same bits.
#include <bit>
#include <cstdint>

#if MIRTAL_SOFT_EXTENDED
#include "soft_extended.h"
#else
#include <cmath>
#include <cstring>
#endif

namespace number_text {

#if MIRTAL_SOFT_EXTENDED
using Extended = SoftExtended;
constexpr std::uint64_t significand(Extended x) { return x.significand(); }
constexpr int exponent_field(Extended x) { return x.exponent_field(); }
#else
static_assert(sizeof(long double) >= 10 && __LDBL_MANT_DIG__ == 64,
              "the hardware long double must be the x87's 80-bit extended value; elsewhere build with MIRTAL_SOFT_EXTENDED");
using Extended = long double;
// Named here so that the computation calls the same functions for either type
// (an unqualified fabs(long double) may find the C library's double one).
inline Extended fabs(Extended x) { return std::fabs(x); }
inline bool signbit(Extended x) { return std::signbit(x); }
inline bool isinf(Extended x) { return std::isinf(x); }
inline bool isnan(Extended x) { return std::isnan(x); }
// The x87 keeps the 64-bit significand first, then the sign and 15-bit exponent.
inline std::uint64_t significand(Extended x) {
    std::uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    return bits;
}
inline int exponent_field(Extended x) {
    std::uint16_t bits;
    std::memcpy(&bits, reinterpret_cast<const char *>(&x) + 8, sizeof bits);
    return bits & 0x7FFF;
}
#endif

// significand * 2^exponent exactly, for a normal result: the program's
// constants, which a long double literal cannot hold where long double is
// narrower than the extended value.
constexpr Extended exact_extended(std::uint64_t significand, int exponent) {
    const int shift = std::countl_zero(significand);
#if MIRTAL_SOFT_EXTENDED
    return SoftExtended::from_fields(false, static_cast<std::uint16_t>(16383 + 63 - shift + exponent), significand << shift);
#else
    long double x = static_cast<long double>(significand << shift);
    for (exponent -= shift; exponent >= 64; exponent -= 64) x *= 0x1p64L;
    for (; exponent <= -64; exponent += 64) x *= 0x1p-64L;
    for (; exponent > 0; --exponent) x *= 2;
    for (; exponent < 0; ++exponent) x /= 2;
    return x;
#endif
}

// The largest finite extended value, about 1.19e4932.
inline constexpr Extended largest_extended = exact_extended(~std::uint64_t{0}, 16383 - 63);
#if MIRTAL_SOFT_EXTENDED
inline constexpr Extended extended_infinity = SoftExtended::from_fields(false, 0x7FFF, std::uint64_t{1} << 63);
#else
inline constexpr Extended extended_infinity{__builtin_huge_vall()};
#endif

}  // namespace number_text
