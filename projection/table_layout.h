#pragma once

#include <cstdint>
#include <string_view>

namespace projection {

// The start sum belongs to 2011 and the sum after k years to 2011 + k, in row k + 1;
// row 0 is the header.
inline constexpr std::int32_t base_year = 2011;
// The largest year count whose last label still fits a 32-bit integer.
inline constexpr std::int32_t largest_year_count = INT32_MAX - base_year;  // 2147481636

inline constexpr std::string_view year_header = "Год";
inline constexpr std::string_view sum_header = "Сумма";

}  // namespace projection
