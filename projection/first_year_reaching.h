#pragma once

#include <cstdint>
#include <optional>

#include "projection/projection.h"

namespace projection {

struct YearReached {
    bool reached;       // false: no year reaches the sum; year and sum are then the run's last
    std::int32_t year;  // years after the base year: the table's row year + 1
    Extended sum;       // that year's sum
};

// The first year whose sum reaches target: at or above it in a growing run
// (its last sum at or above its start sum, a flat run included), at or below
// it in a shrinking one, compared exactly in the extended type. Nothing when
// the run wrote no year at all.
//
// Exact for any run, wiggles by a unit in the last place included, and at
// once where the rates prove the sums move one way only (monotone_stretch):
// there the kept sums narrow the answer to one stretch of keep_every years,
// which is computed again. Elsewhere (runs whose sums may wiggle, and the tiny
// sums near 0 where rounding is coarse) every year is computed in turn.
// Ex: sum 100, 3 years, rate 10, inflation 5, on: 110 -> {true, 2, 110.25};
//     100 -> {true, 0, 100};  200 -> {false, 3, 115.7625}
std::optional<YearReached> first_year_reaching(const Projection &run, Extended target);

// Years first..last of the run in which its sum is proven to move one way
// only (never up and down): first > last when there are none.
struct YearSpan {
    std::int32_t first, last;
};
YearSpan monotone_stretch(const Projection &run);

}  // namespace projection
