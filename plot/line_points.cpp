/*
 * Grows the line's storage and keeps the block extremes in step with its points. Both ways of
 * adding end in `add_written`, which relies on an earlier `room` for the space.
 */
#include "plot/line_points.h"

#include <algorithm>
#include <cassert>

namespace plot {

void LinePoints::clear() {
    size_ = 0;
    blocks_.clear();
}

void LinePoints::add(std::span<const Point> points) {
    std::ranges::copy(points, room(points.size()).begin());
    add_written(points.size());
}

std::span<Point> LinePoints::room(std::size_t count) {
    if (capacity_ - size_ < count) {
        // Doubling, so that adding stays amortised O(1); fresh space is left
        // unwritten, for the writer to fill.
        const std::size_t capacity = std::max({2 * capacity_, size_ + count, std::size_t{64}});
        auto points = std::make_unique_for_overwrite<Point[]>(capacity);
        // Only points already taken move along; anything written past `size_` is left behind.
        std::copy(points_.get(), points_.get() + size_, points.get());
        points_ = std::move(points);
        capacity_ = capacity;
    }
    return {points_.get() + size_, count};
}

void LinePoints::add_written(std::size_t count) {
    assert(count <= capacity_ - size_);
    // The new points start at the old `size_`, so it grows only afterwards.
    blocks_.add({points_.get() + size_, count});
    size_ += count;
}

// `lowest` and `highest` count from the first new point, not from the line's start.
void LinePoints::add_written(std::size_t count, std::size_t lowest, std::size_t highest) {
    assert(count <= capacity_ - size_ && (count == 0 || (lowest < count && highest < count)));
    blocks_.add({points_.get() + size_, count}, lowest, highest);
    size_ += count;
}

}  // namespace plot
