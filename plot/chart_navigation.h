#pragma once

// How a person moves about a chart's points, worked out without a toolkit:
// the point nearest a year, the keys' steps through the points in view, and
// the years a drag across the plot spans. Points are in ascending x.

#include <cstddef>
#include <optional>
#include <span>

#include "plot/point.h"
#include "plot/range.h"

namespace plot {

// The points a chart shows: [first, end) of a line's points, over the years
// its x axis spans.
struct PointsInView {
    std::span<const Point> points;
    std::size_t first = 0;
    std::size_t end = 0;
    Range years{0, 1};

    bool empty() const { return first >= end; }
};

// The index of the point in view nearest to year x; of two as near, the
// earlier. None when no point is in view.
// Ex: x 2013.5 among the years 2012, 2013, 2014 -> 1;  2013.6 -> 2;  1E9 -> 2
std::optional<std::size_t> nearest_point(const PointsInView &view, double x);

// The keys that move a chart's mark.
enum class MarkMove {
    previous,  // Left: a point back
    next,      // Right: a point on
    page_back, // PageUp: a tenth of the view back
    page_on,   // PageDown: a tenth of the view on
    first,     // Home
    last,      // End
};

// Where a key takes the mark, always to a point in view. From no mark a step
// on starts at the first point and a step back at the last. A page goes to the
// point nearest a tenth of the view's years away, and at least a point, so
// that it moves in a view of a few years too; no step passes an end.
// Ex (the years 2012..3011 in view): from 2012 page_on -> 2112;  from 2012 in
// a view of 2012..2013 page_on -> 2013;  from none page_back -> 3011
std::optional<std::size_t> move_mark(const PointsInView &view, std::optional<std::size_t> marked, MarkMove move);

// A drag along the plot, in pixels of the view: from where it was pressed to
// where the pointer is, held within the plot's edges, which need not fall on
// whole pixels. A press or pointer outside the plot counts as on its edge.
struct PixelSpan {
    double left;
    double right;
    double width() const { return right - left; }
};
PixelSpan drag_span(double pressed, double pointer, double plot_left, double plot_right);

// The years a span of the plot covers, the x axis running from years.low at
// plot_left to years.high at plot_right.
// Ex: ({100, 200}, 0, 400, {2000, 2400}) -> {2100, 2200}
Range years_of(PixelSpan span, double plot_left, double plot_right, Range years);

// The years a zoom shows: low and high in order, a span narrower than a year
// widened to one about its middle, so that a single year still has room.
// Ex: (2200, 2100) -> {2100, 2200};  (2100.2, 2100.4) -> {2099.8, 2100.8}
Range zoom_years(double low, double high);

}  // namespace plot
