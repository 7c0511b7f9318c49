#include "plot/line_points.h"

#include <algorithm>

namespace plot {

void LinePoints::clear() {
    points_.clear();
    blocks_.clear();
}

void LinePoints::add(std::span<const Point> points) {
    if (points.empty()) return;
    if (points_.empty()) {
        min_x_ = max_x_ = points.front().x;
        min_y_ = max_y_ = points.front().y;
    }
    for (const Point &point : points) {
        min_x_ = std::min(min_x_, point.x);
        max_x_ = std::max(max_x_, point.x);
        min_y_ = std::min(min_y_, point.y);
        max_y_ = std::max(max_y_, point.y);
    }
    points_.insert(points_.end(), points.begin(), points.end());
    blocks_.add(points);
}

}  // namespace plot
