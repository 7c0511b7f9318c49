#include "plot/pixel_columns.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>

namespace plot {

void BlockExtremes::clear() {
    blocks_.clear();
    groups_.clear();
    count_ = 0;
}

namespace {

using Extremes = BlockExtremes::Extremes;

// The lowest and highest y of a scan, each first where it was seen.
struct Scan {
    double low, high;
    std::size_t lowest, highest;

    void take(double y, std::size_t at) {
        if (y < low) {
            low = y;
            lowest = at;
        }
        if (y > high) {
            high = y;
            highest = at;
        }
    }
    // Of equal values the one seen first, as a single scan would keep it.
    void join(const Scan &other) {
        if (other.low < low || (other.low == low && other.lowest < lowest)) {
            low = other.low;
            lowest = other.lowest;
        }
        if (other.high > high || (other.high == high && other.highest < highest)) {
            high = other.high;
            highest = other.highest;
        }
    }
};

// The lowest and highest of points that stand at `index` and on, by the same
// rule as merge(): of equal values the first, a NaN only while no number came
// (the last of a part that is all NaN).
Extremes extremes_of(std::span<const Point> points, std::size_t index) {
    std::size_t first = 0;
    while (first + 1 < points.size() && std::isnan(points[first].y)) ++first;
    // From the first number on a NaN compares false and is passed over. Four
    // interleaved scans, so that no comparison waits on the one before it.
    Scan scans[4];
    for (Scan &scan : scans) scan = {points[first].y, points[first].y, first, first};
    std::size_t i = first + 1;
    for (; i + 4 <= points.size(); i += 4)
        for (std::size_t lane = 0; lane < 4; ++lane) scans[lane].take(points[i + lane].y, i + lane);
    for (; i < points.size(); ++i) scans[0].take(points[i].y, i);
    for (std::size_t lane = 1; lane < 4; ++lane) scans[0].join(scans[lane]);
    const Scan &all = scans[0];
    return {index + all.lowest, points[all.lowest], index + all.highest, points[all.highest]};
}

// Asks for the memory at `address` without waiting for it. GCC deems a
// function that does nothing but prefetch to have no effect and drops calls
// to it; the empty volatile asm is an effect it cannot see through.
void prefetch(const void *address) {
    __builtin_prefetch(address);
    asm volatile("" : : "r"(address));
}

// One past the last point in the column of point `first`, found from `guess`,
// where it likely ends, outwards by doubling steps and then by halving: with
// evenly spaced x the guess is off by a point at most, so a point or two are read.
template <class ColumnOf>
std::size_t column_end(std::span<const Point> points, std::size_t first, std::size_t end, std::size_t guess,
                       const ColumnOf &column_of) {
    const int column = column_of(points[first].x);
    const auto in_column = [&](std::size_t index) { return column_of(points[index].x) == column; };
    // Point `in` is in the column, point `out` is not or is `end`.
    std::size_t in = first;
    std::size_t out = end;
    guess = std::clamp(guess, first + 1, end);
    if (guess < end && in_column(guess)) {
        in = guess;
        for (std::size_t step = 1; step < out - in; step *= 2) {
            if (!in_column(in + step)) {
                out = in + step;
                break;
            }
            in += step;
        }
    } else {
        out = guess;
        for (std::size_t step = 1; step < out - in; step *= 2) {
            if (in_column(out - step)) {
                in = out - step;
                break;
            }
            out -= step;
        }
    }
    while (out - in > 1) {
        const std::size_t middle = in + (out - in) / 2;
        (in_column(middle) ? in : out) = middle;
    }
    return out;
}

// Visits points [first, stop) by the fewest pieces: point by point up to the
// first block boundary and from the last, by whole blocks up to the first
// group boundary and from the last, by whole groups between; in order.
template <class OnPoint, class OnBlock, class OnGroup>
void visit(std::size_t first, std::size_t stop, const OnPoint &point, const OnBlock &block, const OnGroup &group) {
    constexpr std::size_t block_size = BlockExtremes::block_size;
    constexpr std::size_t group_size = BlockExtremes::group_size;
    std::size_t at = first;
    for (; at < stop && at % block_size != 0; ++at) point(at);
    for (; at % group_size != 0 && at + block_size <= stop; at += block_size) block(at / block_size);
    for (; at + group_size <= stop; at += group_size) group(at / group_size);
    for (; at + block_size <= stop; at += block_size) block(at / block_size);
    for (; at < stop; ++at) point(at);
}

// The lowest and highest of points [first, stop), as a scan that moves only on
// a strictly lower or higher y would pick them.
Extremes extremes_of(std::span<const Point> points, const BlockExtremes &blocks, std::size_t first,
                     std::size_t stop) {
    Extremes found{first, points[first], first, points[first]};
    const auto take = [&](const Extremes &later) {
        if (later.lowest_point.y < found.lowest_point.y) {
            found.lowest = later.lowest;
            found.lowest_point = later.lowest_point;
        }
        if (later.highest_point.y > found.highest_point.y) {
            found.highest = later.highest;
            found.highest_point = later.highest_point;
        }
    };
    const auto take_point = [&](std::size_t index) { take({index, points[index], index, points[index]}); };
    const auto take_block = [&](std::size_t block) { take(blocks.block(block)); };
    const auto take_group = [&](std::size_t group) { take(blocks.group(group)); };
    visit(first + 1, stop, take_point, take_block, take_group);
    return found;
}

// Asks, without waiting, for what the column of points [first, stop) will
// read: its whole blocks and groups, and the block of points where its end is
// looked for and its last points are. Its first points are where the column
// before ended, read already.
void prefetch_column(std::span<const Point> points, const BlockExtremes &blocks, std::size_t first,
                     std::size_t stop) {
    constexpr std::size_t block_size = BlockExtremes::block_size;
    constexpr std::size_t per_cache_line = 64 / sizeof(Point);
    const auto skip_point = [](std::size_t) {};
    const auto fetch_block = [&](std::size_t block) { prefetch(&blocks.block(block)); };
    const auto fetch_group = [&](std::size_t group) { prefetch(&blocks.group(group)); };
    visit(first, stop, skip_point, fetch_block, fetch_group);
    const std::size_t end_block = std::min(stop, points.size() - 1) / block_size * block_size;
    for (std::size_t at = end_block; at < std::min(points.size(), end_block + block_size); at += per_cache_line)
        prefetch(&points[at]);
}

// The first, lowest, highest and last of points [first, stop), in their order, each once.
void keep(std::span<const Point> points, std::size_t first, std::size_t stop, const Extremes &extremes,
          std::vector<Point> &kept) {
    struct Kept {
        std::size_t index;
        Point point;
    };
    std::array<Kept, 4> four{{{first, points[first]},
                              {extremes.lowest, extremes.lowest_point},
                              {extremes.highest, extremes.highest_point},
                              {stop - 1, points[stop - 1]}}};
    std::sort(four.begin(), four.end(), [](const Kept &a, const Kept &b) { return a.index < b.index; });
    const auto end =
        std::unique(four.begin(), four.end(), [](const Kept &a, const Kept &b) { return a.index == b.index; });
    for (auto one = four.begin(); one != end; ++one) kept.push_back(one->point);
}

}  // namespace

// A block's points are taken in as many parts as they come in, each scanned
// alone and merged into its block once: merging a part's extremes gives what
// merging its points one by one would, and a long run hands over its points
// a stretch at a time.
void BlockExtremes::add(std::span<const Point> points) {
    while (!points.empty()) {
        const std::span<const Point> part = points.first(std::min(block_size - count_ % block_size, points.size()));
        add_part(extremes_of(part, count_), part.size());
        points = points.subspan(part.size());
    }
}

void BlockExtremes::add(std::span<const Point> points, std::size_t lowest, std::size_t highest) {
    if (points.empty() || count_ % block_size + points.size() > block_size) return add(points);
    add_part({count_ + lowest, points[lowest], count_ + highest, points[highest]}, points.size());
}

void BlockExtremes::add_part(const Extremes &extremes, std::size_t size) {
    if (count_ == 0)
        whole_ = extremes;
    else
        merge(whole_, extremes);
    if (count_ % block_size != 0) {
        merge(blocks_.back(), extremes);
    } else {
        if (count_ % group_size == 0) groups_.push_back(extremes);
        blocks_.push_back(extremes);
    }
    count_ += size;
    // A block is whole with its last point, and its group takes it then: a
    // group is whole as soon as its last point is in, as a column reads it.
    if (count_ % block_size == 0) merge(groups_.back(), blocks_.back());
}

std::vector<Point> reduce_to_pixel_columns(std::span<const Point> points, const BlockExtremes &blocks, int columns) {
    return reduce_to_pixel_columns(points, blocks, 0, points.size(), columns);
}

std::vector<Point> reduce_to_pixel_columns(std::span<const Point> points, const BlockExtremes &blocks, std::size_t begin,
                                       std::size_t end, int columns) {
    assert(blocks.count() == points.size() && begin <= end && end <= points.size());
    std::vector<Point> kept;
    if (begin == end) return kept;
    columns = std::max(columns, 1);
    const double left = points[begin].x;
    const double width = points[end - 1].x - left;
    const double columns_per_x = width > 0 ? columns / width : 0;
    const auto column_of = [&](double x) {
        return static_cast<int>(std::clamp((x - left) * columns_per_x, 0.0, columns - 1.0));
    };
    kept.reserve(std::min(end - begin, 4 * static_cast<std::size_t>(columns)));
    // Right after a long run the points are cold in memory, and what costs is
    // waiting for them, not comparing (window_bench's draw_chart/2000000 row,
    // which draws from cold caches). A column likely holds as many points as
    // the one before, so while one column is read, what the one after the
    // next will likely read is fetched: one column ahead is too late.
    std::size_t length = (end - begin) / static_cast<std::size_t>(columns);
    for (std::size_t first = begin; first < end;) {
        const std::size_t stop = column_end(points, first, end, first + length, column_of);
        length = stop - first;
        // Short columns share cache lines, which the hardware fetches ahead by itself.
        if (length >= BlockExtremes::block_size)
            prefetch_column(points, blocks, std::min(end, stop + length), std::min(end, stop + 2 * length));
        keep(points, first, stop, extremes_of(points, blocks, first, stop), kept);
        first = stop;
    }
    return kept;
}

std::size_t first_not_above_zero(std::span<const Point> points, const BlockExtremes &blocks, std::size_t begin,
                                 std::size_t end) {
    constexpr std::size_t block_size = BlockExtremes::block_size;
    std::size_t at = begin;
    while (at < end) {
        // A whole block above 0 is passed by its lowest; NaN is never a block's lowest unless all of it is NaN.
        if (at % block_size == 0 && at + block_size <= end && blocks.block(at / block_size).lowest_point.y > 0) {
            at += block_size;
            continue;
        }
        if (!(points[at].y > 0)) return at;
        ++at;
    }
    return end;
}

std::vector<Point> reduce_to_pixel_columns(std::span<const Point> points, int columns) {
    BlockExtremes blocks;
    blocks.add(points);
    return reduce_to_pixel_columns(points, blocks, columns);
}

}  // namespace plot
