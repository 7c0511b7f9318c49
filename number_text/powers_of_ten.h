#pragma once

#include <cstdint>

#include "extended.h"

namespace number_text {

// x * 10^p through the tables of correctly rounded extended powers: x times
// 10^(p mod 32), times 10^(32 * ((p div 32) mod 16)), times 10^(512 * (p div 512)),
// each step rounded to nearest; divisions by the same factors for p < 0.
// |p| of 5120 or more gives infinity (p > 0) or 0 (p < 0) outright.
// Must run inside in_extended_environment.
Extended scale_by_power_of_ten(Extended x, std::int64_t p);

// The tables themselves, for tests that check them against exact powers.
// small[k] ~ 10^k (k < 32), medium[k] ~ 10^(32k) (1 <= k < 16), large[k] ~ 10^(512k) (1 <= k < 10).
struct PowerOfTenTables {
    const Extended *small;
    const Extended *medium;
    const Extended *large;
};
PowerOfTenTables power_of_ten_tables();

}  // namespace number_text
