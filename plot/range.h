#pragma once

// A span of an axis, and the two ways across it, in doubles. The ends are
// checked rather than widened: a span from -1.7E308 to 1.7E308 is no double,
// so it is taken in halves, which are exact there; a long double would be a
// double again on 32-bit ARM.

#include <cmath>

namespace plot {

struct Range {
    double low;
    double high;
};

// Where `value` lies along `range`: 0 at its low end, 1 at its high end.
// Ex: (2, {0, 8}) -> 0.25;  (0, {-1.7E308, 1.7E308}) -> 0.5
inline double fraction_of(double value, Range range) {
    const double span = range.high - range.low;
    const double from_low = value - range.low;
    if (std::isfinite(span) && std::isfinite(from_low)) return from_low / span;
    return (value / 2 - range.low / 2) / (range.high / 2 - range.low / 2);
}

// The value at `fraction` of the way along `range`: the inverse of fraction_of.
// Ex: (0.25, {0, 8}) -> 2;  (1, {-1.7E308, 1.7E308}) -> 1.7E308
inline double value_at(double fraction, Range range) {
    const double span = range.high - range.low;
    if (std::isfinite(span)) return range.low + fraction * span;
    return 2 * (range.low / 2 + fraction * (range.high / 2 - range.low / 2));
}

}  // namespace plot
