/*
 * Scales an extended value by a power of ten in at most three rounded steps, one for each table,
 * and hands out those tables for checking.
 */
#include "powers_of_ten.h"

#include <cstddef>

namespace number_text {
namespace {

#include "power_of_ten_tables.inc"

// 10^5120 and more is beyond the extended range (its largest value is about 1.19e4932).
constexpr std::int64_t first_power_out_of_range = 5120;

}  // namespace

Extended scale_by_power_of_ten(Extended x, std::int64_t p) {
    if (p == 0) return x;
    const bool up = p > 0;
    const std::int64_t magnitude = up ? p : -p;
    if (magnitude >= first_power_out_of_range) return up ? extended_infinity : Extended(0);

    // Ex: magnitude 1000 = 8 + 32 * 15 + 512 * 1, so entries 8, 15 and 1 of the three tables
    // apply.
    const Extended small = small_powers[static_cast<std::size_t>(magnitude % 32)];
    x = up ? x * small : x / small;
    if (magnitude / 32 != 0) {
        if (const std::int64_t k = (magnitude / 32) % 16; k != 0) x = up ? x * medium_powers[static_cast<std::size_t>(k)] : x / medium_powers[static_cast<std::size_t>(k)];
    }
    // At most 5119 / 512 = 9 here, the last index of large_powers.
    if (const std::int64_t k = magnitude / 512; k != 0) x = up ? x * large_powers[static_cast<std::size_t>(k)] : x / large_powers[static_cast<std::size_t>(k)];
    return x;
}

PowerOfTenTables power_of_ten_tables() { return {small_powers, medium_powers, large_powers}; }

}  // namespace number_text
