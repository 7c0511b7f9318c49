#include "plot/chart_layout.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "plot/axis_ticks.h"

namespace plot {

namespace {

// An axis cannot span nothing: a single value gets room either side, 1 for
// the values a person types (so that years read as before) and a part of
// the value itself where 1 would vanish in its rounding (from 2^53 on), held
// within the doubles at their ends.
Range spread(double low, double high) {
    if (low < high) return {low, high};
    constexpr double largest = std::numeric_limits<double>::max();
    const double margin = std::max(1.0, std::fabs(low) / 1024);
    return {std::max(low - margin, -largest), std::min(high + margin, largest)};
}

// The same for a logarithmic axis' exponents: half a decade either side.
Range spread_exponents(double low, double high) {
    if (low < high) return {low, high};
    return {low - 0.5, high + 0.5};
}

// 10^exponent, held at the largest double: the top of a logarithmic axis
// over sums near it.
double power_of_ten(double exponent) { return std::min(std::pow(10.0, exponent), std::numeric_limits<double>::max()); }

// Pixels a tick takes along the y axis, and the gap beside a year's label on
// the x axis: labels one line high, and a gap as wide as a few digits.
constexpr int pixels_per_y_tick = 45;
constexpr int x_label_gap = 24;

// A year written whole, as its label would be at the most.
std::string whole_number(double value) {
    char text[400];
    const auto written = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 0);
    return {text, written.ptr};
}

// Where the segment from `inside`, a point in the plot, towards `outside`
// leaves the plot (x within x_range, y within 0..1); none where it leaves at
// once or either end is no number on the plot.
std::optional<Point> edge_towards(Point inside, Point outside, Range x_range) {
    if (!std::isfinite(inside.y) || !std::isfinite(outside.y)) return std::nullopt;
    const double x_edge = outside.x < inside.x ? x_range.low : x_range.high;
    const double across = (x_edge - inside.x) / (outside.x - inside.x);
    const double y_edge = outside.y > inside.y ? 1 : 0;
    const double up = outside.y == inside.y ? INFINITY : (y_edge - inside.y) / (outside.y - inside.y);
    if (!(std::min(across, up) > 0)) return std::nullopt;
    if (across <= up) return Point{x_edge, inside.y + across * (outside.y - inside.y)};
    return Point{inside.x + up * (outside.x - inside.x), y_edge};
}

}  // namespace

double ChartLayout::plot_y(double y) const { return fraction_of(logarithmic_shown ? std::log10(y) : y, plot_span); }

void ChartLayout::reduce(const LinePoints &line, int other_columns) {
    columns = other_columns;
    drawn = reduce_to_pixel_columns(line.points(), line.blocks(), first, end, columns);
    plotted.clear();
    plotted.reserve(drawn.size());
    for (const Point &point : drawn) plotted.push_back({point.x, plot_y(point.y)});
}

ChartLayout lay_out_chart(const LinePoints &line, const ChartFrame &frame) {
    const std::span<const Point> points = line.points();
    ChartLayout layout;
    layout.logarithmic_offered = !points.empty() && line.max_y() > 0;
    layout.logarithmic_shown = frame.logarithmic && layout.logarithmic_offered;

    layout.end = points.size();
    if (points.empty()) {
        layout.x_range = {0, 1};
    } else if (frame.zoom) {
        layout.x_range = *frame.zoom;
        const auto x_below = [](const Point &point, double x) { return point.x < x; };
        const auto x_above = [](double x, const Point &point) { return x < point.x; };
        layout.first = static_cast<std::size_t>(
            std::lower_bound(points.begin(), points.end(), frame.zoom->low, x_below) - points.begin());
        layout.end = static_cast<std::size_t>(
            std::upper_bound(points.begin(), points.end(), frame.zoom->high, x_above) - points.begin());
    } else {
        layout.x_range = spread(line.min_x(), line.max_x());
    }
    if (layout.logarithmic_shown)
        layout.end = first_not_above_zero(points, line.blocks(), layout.first, layout.end);
    layout.columns = frame.columns;
    layout.drawn = reduce_to_pixel_columns(points, line.blocks(), layout.first, layout.end, layout.columns);

    // The y axis fits the points in view; the kept points hold each column's extremes.
    double low = layout.logarithmic_shown ? 1 : 0;
    double high = layout.logarithmic_shown ? 10 : 1;
    bool any = false;
    for (const Point &point : layout.drawn) {
        if (std::isnan(point.y)) continue;
        if (!any || point.y < low) low = point.y;
        if (!any || point.y > high) high = point.y;
        any = true;
    }
    const int wanted_y = std::max(2, frame.height / pixels_per_y_tick);
    std::vector<TickValue> y_ticks;
    if (layout.logarithmic_shown) {
        const Range exponents = spread_exponents(std::log10(low), std::log10(high));
        layout.plot_span = exponents;
        layout.y_range = low < high ? Range{low, high} : Range{power_of_ten(exponents.low), power_of_ten(exponents.high)};
        y_ticks = logarithmic_ticks(exponents.low, exponents.high, wanted_y);
    } else {
        layout.y_range = spread(low, high);
        layout.plot_span = layout.y_range;
        y_ticks = round_ticks(layout.y_range.low, layout.y_range.high, wanted_y);
    }

    // Ticks may come half as close again as wanted: room for the widest year's label.
    const int x_tick_pixels =
        frame.label_width(whole_number(std::max(std::fabs(layout.x_range.low), std::fabs(layout.x_range.high)))) +
        x_label_gap;
    const std::vector<TickValue> x_ticks =
        round_ticks(layout.x_range.low, layout.x_range.high, std::max(2, frame.width * 2 / 3 / x_tick_pixels), 0);
    const std::vector<std::string> x_labels = tick_labels(x_ticks, frame.separator, true);
    for (std::size_t i = 0; i < x_ticks.size(); ++i)
        layout.x_ticks.push_back({x_labels[i], x_ticks[i].value()});

    const std::vector<std::string> y_labels = tick_labels(y_ticks, frame.separator);
    for (std::size_t i = 0; i < y_ticks.size(); ++i) {
        layout.y_ticks.push_back({y_labels[i], layout.plot_y(y_ticks[i].value())});
    }

    layout.plotted.reserve(layout.drawn.size());
    for (const Point &point : layout.drawn) layout.plotted.push_back({point.x, layout.plot_y(point.y)});

    // Beyond a zoom's ends; on a logarithmic axis the line that ended at a sum not above 0 stays ended.
    if (layout.first < layout.end) {
        const auto plotted = [&](std::size_t index) { return Point{points[index].x, layout.plot_y(points[index].y)}; };
        if (layout.first > 0)
            layout.enters = edge_towards(layout.plotted.front(), plotted(layout.first - 1), layout.x_range);
        if (layout.end < points.size())
            layout.leaves = edge_towards(layout.plotted.back(), plotted(layout.end), layout.x_range);
    }
    return layout;
}

SideMargins year_label_margins(const std::vector<Tick> &ticks, Range x_range, double chart_width, double left_inset,
                               double right_inset, SideMargins least,
                               const std::function<int(std::string_view label)> &label_width) {
    SideMargins margins = least;
    // Widening one side draws every label towards it: a few rounds settle both.
    for (int round = 0; round < 4; ++round) {
        const double plot_left = margins.left + left_inset;
        const double plot_width = chart_width - margins.right - right_inset - plot_left;
        if (plot_width < 1) break;
        SideMargins wanted = margins;
        for (const Tick &tick : ticks) {
            const double at = fraction_of(tick.at, x_range);
            const double centre = plot_left + at * plot_width;
            const double half = label_width(tick.label) / 2.0;
            // A pixel more margin on the right moves a label `at` of a pixel
            // left; one more on the left moves it 1 - at right.
            if (const double over = centre + half - chart_width; over > 0 && at > 0)
                wanted.right = std::max(wanted.right, margins.right + static_cast<int>(std::ceil(over / at)));
            if (const double over = half - centre; over > 0 && at < 1)
                wanted.left = std::max(wanted.left, margins.left + static_cast<int>(std::ceil(over / (1 - at))));
        }
        if (wanted == margins) break;
        margins = wanted;
    }
    return margins;
}

}  // namespace plot
