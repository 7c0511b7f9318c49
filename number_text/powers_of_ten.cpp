#include "powers_of_ten.h"

#include <limits>

static_assert(std::numeric_limits<long double>::digits == 64 && std::numeric_limits<long double>::max_exponent == 16384,
              "sums are x87 80-bit extended values: a 64-bit significand and a 15-bit exponent");

namespace number_text {
namespace {

#include "power_of_ten_tables.inc"

// 10^5120 and more is beyond the extended range (its largest value is about 1.19e4932).
constexpr std::int64_t first_power_out_of_range = 5120;

}  // namespace

long double scale_by_power_of_ten(long double x, std::int64_t p) {
    if (p == 0) return x;
    const bool up = p > 0;
    const std::int64_t magnitude = up ? p : -p;
    if (magnitude >= first_power_out_of_range) return up ? std::numeric_limits<long double>::infinity() : 0.0L;

    const long double small = small_powers[magnitude % 32];
    x = up ? x * small : x / small;
    if (magnitude / 32 != 0) {
        if (const std::int64_t k = (magnitude / 32) % 16; k != 0) x = up ? x * medium_powers[k] : x / medium_powers[k];
    }
    if (const std::int64_t k = magnitude / 512; k != 0) x = up ? x * large_powers[k] : x / large_powers[k];
    return x;
}

PowerOfTenTables power_of_ten_tables() { return {small_powers, medium_powers, large_powers}; }

}  // namespace number_text
