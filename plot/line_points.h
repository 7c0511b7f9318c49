#pragma once

#include <span>
#include <vector>

#include "plot/pixel_columns.h"
#include "plot/point.h"

namespace plot {

// The points of a chart's line, with what drawing them needs kept as they
// come: their bounds, and each block's lowest and highest point, so that
// reducing them costs per pixel column rather than per point. Adding a
// point is amortised O(1). Points are expected in ascending x.
class LinePoints {
public:
    void clear();
    void add(std::span<const Point> points);

    const std::vector<Point> &points() const { return points_; }
    std::size_t size() const { return points_.size(); }
    bool empty() const { return points_.empty(); }
    // Of points(), always in step with them.
    const BlockExtremes &blocks() const { return blocks_; }

    // The bounds of the points; meaningless while there are none.
    double min_x() const { return min_x_; }
    double max_x() const { return max_x_; }
    double min_y() const { return min_y_; }
    double max_y() const { return max_y_; }

private:
    std::vector<Point> points_;
    BlockExtremes blocks_;
    double min_x_ = 0;
    double max_x_ = 0;
    double min_y_ = 0;
    double max_y_ = 0;
};

}  // namespace plot
