#pragma once

#include <cmath>
#include <cstddef>
#include <span>
#include <vector>

#include "plot/point.h"

namespace plot {

// The lowest and highest point of each block of `block_size` consecutive
// points, and of each group of `group_size`, kept as points are added
// (amortised O(1) each). They exist so that a pixel column holding thousands
// of points is read by whole groups and blocks, not point by point: a few
// kilobytes, where its points take tens of kilobytes that are cold in memory
// after a long run. They keep those points whole, x and y, so that reducing a
// column reads no point away from its two ends.
// Of equal values a block or group keeps the first; a NaN is never its lowest
// or highest unless all of it is NaN, as a plain scan would never pick one.
class BlockExtremes {
public:
    // A column is scanned point by point only up to its first and from its
    // last block boundary: at most 2 * 63 points, plus its whole blocks up to
    // and from its first and last group boundary, and its whole groups. For
    // two million points in a few hundred to a few thousand columns every
    // term stays in the tens per column; window_bench's draw_chart/2000000
    // row needs the groups, and chose the block size.
    static constexpr std::size_t block_size = 64;
    static constexpr std::size_t group_size = 8 * block_size;

    // Each point with its index among all points added.
    struct Extremes {
        std::size_t lowest;
        Point lowest_point;
        std::size_t highest;
        Point highest_point;
    };

    void clear();
    // Takes the points that follow those added before, in order.
    void add(std::span<const Point> points);
    // The same for points whose lowest and highest (offsets into them, each
    // the first of equal values; no NaN among them) the caller found as it
    // wrote them: within a block they need no second look.
    void add(std::span<const Point> points, std::size_t lowest, std::size_t highest);
    std::size_t count() const { return count_; }
    // Of all points added; meaningless while there are none.
    const Extremes &whole() const { return whole_; }
    // Block `index` holds points [index * block_size, (index + 1) * block_size).
    const Extremes &block(std::size_t index) const { return blocks_[index]; }
    // Group `index` holds points [index * group_size, (index + 1) * group_size);
    // it is whole once its last point has been added.
    const Extremes &group(std::size_t index) const { return groups_[index]; }

private:
    // `into` takes the lowest and highest of a later part of its points.
    static void merge(Extremes &into, const Extremes &later);
    // Points that follow, `size` of them, none past the end of their block.
    void add_part(const Extremes &extremes, std::size_t size);

    std::vector<Extremes> blocks_;
    std::vector<Extremes> groups_;
    Extremes whole_{};
    std::size_t count_ = 0;
};

// What of a line `columns` pixels wide the pixels can show, so that millions
// of points draw as fast as a few thousand and look the same: the x range from
// the first point to the last is cut into `columns` equal columns, and of each
// column's points only the first, the lowest, the highest and the last are
// kept, in their original order (a column's line spans its lowest to highest
// point and enters and leaves it where the kept first and last points are).
// Of equal y the first point is the lowest or highest; a column starting with
// a NaN y keeps it as both.
// Points must come in ascending x; columns below 1 count as 1.
// Ex: {(0,1) (1,5) (2,-3) (3,2) (4,0)} in 1 column -> {(0,1) (1,5) (2,-3) (4,0)}
//
// `blocks` must be those of exactly `points`, in order. A column's end is
// looked for as far on as the column before ended: a point or two are read
// where x is evenly spaced, as years are; otherwise a search outwards from
// there finds it. Its lowest and highest cost at most 2 * block_size points at its
// ends and one visit per whole block or group between: two million points in
// 640 columns take about 50 000 visits, not 2 000 000, and read about one
// block of points per column.
std::vector<Point> reduce_to_pixel_columns(std::span<const Point> points, const BlockExtremes &blocks, int columns);

// The same for points [begin, end) of `points` (blocks of all of them).
std::vector<Point> reduce_to_pixel_columns(std::span<const Point> points, const BlockExtremes &blocks, std::size_t begin,
                                       std::size_t end, int columns);

// The first of points [begin, end) whose y is not above 0 (0, negative), or
// end: whole blocks above 0 are passed by their lowest, so a line of two
// million positive points costs ~31 000 visits. A NaN among numbers in a
// block is passed over with them.
// Ex: y {5, 3, 0, 2} -> 2;  {1, 2} -> 2
std::size_t first_not_above_zero(std::span<const Point> points, const BlockExtremes &blocks, std::size_t begin,
                                 std::size_t end);

// The same for points not kept with their block extremes: one pass over them
// to build those first, so O(points).
std::vector<Point> reduce_to_pixel_columns(std::span<const Point> points, int columns);

inline void BlockExtremes::merge(Extremes &into, const Extremes &later) {
    // A NaN that came first gives way to the first number after it.
    if (later.lowest_point.y < into.lowest_point.y || std::isnan(into.lowest_point.y)) {
        into.lowest = later.lowest;
        into.lowest_point = later.lowest_point;
    }
    if (later.highest_point.y > into.highest_point.y || std::isnan(into.highest_point.y)) {
        into.highest = later.highest;
        into.highest_point = later.highest_point;
    }
}

}  // namespace plot
