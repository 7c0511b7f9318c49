#pragma once

// Lines of many shapes, and their reduction to pixel columns spelled out
// point by point, for the tests of the reduction and of the chart that draws it.

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "plot/point.h"

namespace line_shapes {

using plot::Point;

struct Extremes {
    double lowest;
    double highest;
};

template <class Points>
Extremes extremes_of(const Points &points) {
    const auto [lowest, highest] =
        std::minmax_element(points.begin(), points.end(), [](const Point &a, const Point &b) { return a.y < b.y; });
    return {lowest->y, highest->y};
}

// The reduction spelled out point by point: a point's column is its distance
// from the first x times columns per x (the same arithmetic as the chart's, so
// a point on a boundary lands where the chart puts it), truncated and kept
// within the last column; each run of one column keeps its first point, its
// first lowest and first highest (a NaN never replaces them) and its last.
inline std::vector<Point> plain_reduction(std::span<const Point> points, int columns) {
    std::vector<Point> kept;
    if (points.empty()) return kept;
    const double left = points.front().x;
    const double width = points.back().x - left;
    const double columns_per_x = width > 0 ? columns / width : 0;
    const auto column_of = [&](const Point &point) {
        return static_cast<int>(std::clamp((point.x - left) * columns_per_x, 0.0, columns - 1.0));
    };
    std::size_t first = 0;
    while (first < points.size()) {
        std::size_t past = first + 1;
        while (past < points.size() && column_of(points[past]) == column_of(points[first])) ++past;
        std::size_t lowest = first;
        std::size_t highest = first;
        for (std::size_t i = first + 1; i < past; ++i) {
            if (points[i].y < points[lowest].y) lowest = i;
            if (points[i].y > points[highest].y) highest = i;
        }
        std::vector<std::size_t> picked{first, lowest, highest, past - 1};
        std::sort(picked.begin(), picked.end());
        picked.erase(std::unique(picked.begin(), picked.end()), picked.end());
        for (std::size_t i : picked) kept.push_back(points[i]);
        first = past;
    }
    return kept;
}

// Empty when both hold bit for bit the same points (NaN included); else the
// first difference.
inline std::string first_difference(const std::vector<Point> &actual, const std::vector<Point> &expected) {
    const auto same = [](double a, double b) {
        return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
    };
    std::ostringstream difference;
    difference.precision(17);
    for (std::size_t i = 0; i < std::min(actual.size(), expected.size()); ++i) {
        if (!same(actual[i].x, expected[i].x) || !same(actual[i].y, expected[i].y)) {
            difference << "point " << i << " is (" << actual[i].x << ", " << actual[i].y << "), expected ("
                       << expected[i].x << ", " << expected[i].y << ")";
            return difference.str();
        }
    }
    if (actual.size() != expected.size())
        difference << actual.size() << " points, expected " << expected.size();
    return difference.str();
}

struct Shape {
    const char *name;
    Point (*point)(int i, int count);
};

constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// Lines whose columns each hold from none to thousands of points, with their
// lowest and highest anywhere: at a column's ends, inside whole blocks, tied.
inline const Shape shapes[] = {
    {"rising", [](int i, int) { return Point{2012.0 + i, i * 0.5}; }},
    {"falling", [](int i, int) { return Point{2012.0 + i, -i * 0.5}; }},
    {"wavering", [](int i, int) { return Point{2012.0 + i, std::sin(i * 0.05) * 1000 + (i * 37 % 101)}; }},
    {"flat, all tied", [](int i, int) { return Point{2012.0 + i, 3}; }},
    {"steps, extremes tied again and again", [](int i, int) { return Point{2012.0 + i, double(i % 5)}; }},
    {"NaN opening every block and some columns",
     [](int i, int) {
         return Point{2012.0 + i, i % 64 == 0 || i % 23 == 0 ? nan : std::sin(i * 0.1) * 10 + i % 3};
     }},
    {"crowding one column",
     [](int i, int count) { return Point{i == count - 1 ? 1 : i * 1e-6, std::cos(i * 0.3) * (i % 9)}; }},
    {"spreading out, dense columns then empty ones",
     [](int i, int) { return Point{double(i) * i, std::sin(i * 0.02) + (i % 11 == 0 ? 2 : 0)}; }},
    {"NaN for whole blocks, zeros of both signs tied",
     [](int i, int) { return Point{2012.0 + i, (i / 100) % 3 == 1 ? nan : i % 7 == 3 ? 1.0 : i % 2 ? -0.0 : 0.0}; }},
    {"highest and lowest in the last block",
     [](int i, int count) {
         return Point{2012.0 + i, i == count - 24 ? 1e6 : i == count - 2 ? -1e6 : double(i % 7)};
     }},
};

// A line zigzagging down and up every pixel column of a 64-pixel picture, as
// a line reduced to pixel columns does.
inline std::vector<Point> zigzag() {
    std::vector<Point> points;
    for (int i = 0; i < 60; ++i) {
        points.push_back({i + 0.2, 30 + 10 * std::sin(i * 0.3)});
        points.push_back({i + 0.7, 40 - 10 * std::cos(i * 0.2)});
    }
    return points;
}

}  // namespace line_shapes
