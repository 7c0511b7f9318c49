#pragma once

namespace plot {

// A point of a chart's line: a year and a sum, as doubles.
struct Point {
    double x;
    double y;
    friend bool operator==(const Point &, const Point &) = default;
};

}  // namespace plot
