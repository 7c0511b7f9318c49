#pragma once

// The one name the computation uses for an 80-bit extended value. On x86 it
// is the x87 unit's own long double; elsewhere, or with the build option
// MIRTAL_SOFT_EXTENDED, the software type that gives the same bits.
#if MIRTAL_SOFT_EXTENDED
#include "soft_extended.h"
#else
#include <cmath>
#endif

namespace number_text {

#if MIRTAL_SOFT_EXTENDED
using Extended = SoftExtended;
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
#endif

// The largest finite extended value, about 1.19e4932.
inline constexpr Extended largest_extended{0x1.fffffffffffffffep+16383L};
inline constexpr Extended extended_infinity{__builtin_huge_vall()};

}  // namespace number_text
