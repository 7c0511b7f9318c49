/*
 * Turns a position, a key or a drag into points and years, keeping no state between calls. Page
 * keys reuse the nearest-point search, which is binary and so relies on ascending x. A drag's
 * pixels are first held within the plot, then mapped to years, which can then be put in order and
 * widened for a zoom.
 */
#include "plot/chart_navigation.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace plot {

std::optional<std::size_t> nearest_point(const PointsInView &view, double x) {
    if (view.empty()) return std::nullopt;
    const auto first = view.points.begin() + static_cast<std::ptrdiff_t>(view.first);
    const auto end = view.points.begin() + static_cast<std::ptrdiff_t>(view.end);
    auto nearest = std::lower_bound(first, end, x, [](const Point &point, double at) { return point.x < at; });
    // Past the last point the first test steps back before `nearest->x` could be read at the end;
    // `<=` gives a tie to the earlier point.
    if (nearest == end || (nearest != first && x - std::prev(nearest)->x <= nearest->x - x)) --nearest;
    return static_cast<std::size_t>(nearest - view.points.begin());
}

std::optional<std::size_t> move_mark(const PointsInView &view, std::optional<std::size_t> marked, MarkMove move) {
    if (view.empty()) return std::nullopt;
    const std::size_t first = view.first;
    const std::size_t last = view.end - 1;
    if (move == MarkMove::first) return first;
    if (move == MarkMove::last) return last;
    const bool onwards = move == MarkMove::next || move == MarkMove::page_on;
    if (!marked) return onwards ? first : last;
    // A mark outside the view, as after a zoom, counts as on the nearer end.
    const std::size_t from = std::clamp(*marked, first, last);
    if (move == MarkMove::previous) return from == first ? first : from - 1;
    if (move == MarkMove::next) return std::min(last, from + 1);
    // A tenth of the view can be less than the years between two points; a
    // page still moves a point, as Left and Right do.
    const double tenth = view.years.high / 10 - view.years.low / 10;
    const double from_x = view.points[from].x;
    const std::size_t to = *nearest_point(view, onwards ? from_x + tenth : from_x - tenth);
    if (onwards) return std::max(to, std::min(last, from + 1));
    // Stepping back from `first` is tested apart, as `from - 1` would wrap round at index 0.
    return std::min(to, from == first ? first : from - 1);
}

PixelSpan drag_span(double pressed, double pointer, double plot_left, double plot_right) {
    const double from = std::clamp(pressed, plot_left, plot_right);
    const double to = std::clamp(pointer, plot_left, plot_right);
    return {std::min(from, to), std::max(from, to)};
}

Range years_of(PixelSpan span, double plot_left, double plot_right, Range years) {
    const Range plot{plot_left, plot_right};
    return {value_at(fraction_of(span.left, plot), years), value_at(fraction_of(span.right, plot), years)};
}

Range zoom_years(double low, double high) {
    // Order comes before the width test: 2200, 2100 would measure -100 and shrink to a year about
    // 2150.
    if (high < low) std::swap(low, high);
    if (high - low < 1) {
        const double middle = low / 2 + high / 2;
        return {middle - 0.5, middle + 0.5};
    }
    return {low, high};
}

}  // namespace plot
