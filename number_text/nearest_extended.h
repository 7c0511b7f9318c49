#pragma once

#include <cstdint>
#include <string_view>

#include "extended.h"

namespace number_text {

// The extended value nearest to the integer that whole_digits and
// fraction_digits spell one after the other, times 10^power: rounded once,
// to nearest with ties to even, however many digits there are; denormals
// where the value is that small, 0 below half the least of them, infinity
// where it rounds beyond the largest finite value. Integer arithmetic only,
// so it needs no floating-point environment and gives the same bits on
// either extended type.
// Ex: nearest_extended("1", "5", -1) -> 1.5;  nearest_extended("", "1", -5201) -> 1e-5201 -> 0
//     nearest_extended("1", std::string(5200, '0'), -5200) -> 1
Extended nearest_extended(std::string_view whole_digits, std::string_view fraction_digits, std::int64_t power);

}  // namespace number_text
