#pragma once

#include <cstddef>
#include <memory>
#include <span>

#include "plot/pixel_columns.h"
#include "plot/point.h"

namespace plot {

// The points of a chart's line, with what drawing them needs kept as they
// come: their bounds, and each block's lowest and highest point, so that
// reducing them costs per pixel column rather than per point. Adding a
// point is amortised O(1). Points are expected in ascending x.
//
// A long line is best written in place: room() gives the space after the
// last point, the writer fills it, and add_written() takes what it wrote,
// so that no point is copied on its way in (a run of a million years writes
// each point once, while its next year is being computed).
class LinePoints {
public:
    // Empties the line; the space of its points stays for the next.
    void clear();
    void add(std::span<const Point> points);

    // Space for `count` points after the last; what is written there is no
    // point of the line until add_written() takes it, and any other change
    // to the line gives the space away.
    std::span<Point> room(std::size_t count);
    // The first `count` points of the last room() are the line's now.
    void add_written(std::size_t count);
    // The same, with their lowest and highest y as the writer found them
    // (BlockExtremes::add): a long line is then not read again.
    void add_written(std::size_t count, std::size_t lowest, std::size_t highest);

    std::span<const Point> points() const { return {points_.get(), size_}; }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    // Of points(), always in step with them.
    const BlockExtremes &blocks() const { return blocks_; }

    // The bounds of the points, ascending in x; 0 while there are none.
    double min_x() const { return empty() ? 0 : points_[0].x; }
    double max_x() const { return empty() ? 0 : points_[size_ - 1].x; }
    // The highest y; NaN only when every y is.
    double max_y() const { return empty() ? 0 : blocks_.whole().highest_point.y; }

private:
    // Points [0, size_) are the line's; up to capacity_ is space for more.
    std::unique_ptr<Point[]> points_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
    BlockExtremes blocks_;
};

}  // namespace plot
