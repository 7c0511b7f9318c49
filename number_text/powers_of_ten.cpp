#include "powers_of_ten.h"

#include <array>
#include <cstddef>
#include <limits>

static_assert(std::numeric_limits<long double>::digits >= 64 && std::numeric_limits<long double>::max_exponent == 16384,
              "the tables are written as long double constants, which must hold 80-bit extended values exactly");

namespace number_text {
namespace {

#include "power_of_ten_tables.inc"

// 10^5120 and more is beyond the extended range (its largest value is about 1.19e4932).
constexpr std::int64_t first_power_out_of_range = 5120;

// The tables as the computation's extended values, converted when compiling.
template <std::size_t count>
constexpr std::array<Extended, count> extended_table(const long double (&powers)[count]) {
    std::array<Extended, count> table{};
    for (std::size_t i = 0; i < count; ++i) table[i] = Extended(powers[i]);
    return table;
}
constexpr auto small_factors = extended_table(small_powers);
constexpr auto medium_factors = extended_table(medium_powers);
constexpr auto large_factors = extended_table(large_powers);

}  // namespace

Extended scale_by_power_of_ten(Extended x, std::int64_t p) {
    if (p == 0) return x;
    const bool up = p > 0;
    const std::int64_t magnitude = up ? p : -p;
    if (magnitude >= first_power_out_of_range) return up ? extended_infinity : Extended(0);

    const Extended small = small_factors[static_cast<std::size_t>(magnitude % 32)];
    x = up ? x * small : x / small;
    if (magnitude / 32 != 0) {
        if (const std::int64_t k = (magnitude / 32) % 16; k != 0) x = up ? x * medium_factors[static_cast<std::size_t>(k)] : x / medium_factors[static_cast<std::size_t>(k)];
    }
    if (const std::int64_t k = magnitude / 512; k != 0) x = up ? x * large_factors[static_cast<std::size_t>(k)] : x / large_factors[static_cast<std::size_t>(k)];
    return x;
}

PowerOfTenTables power_of_ten_tables() { return {small_powers, medium_powers, large_powers}; }

}  // namespace number_text
