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

std::size_t ChartLayout::longest_in_view() const {
    std::size_t longest = 0;
    for (std::size_t index = 1; index < line_count(); ++index)
        if (line(index).in_view() && (!line(longest).in_view() || line(index).end > line(longest).end)) longest = index;
    return longest;
}

void ChartLayout::reduce(std::span<const LinePoints *const> lines, int other_columns) {
    columns = other_columns;
    for (std::size_t index = 0; index < lines.size() && index < line_count(); ++index) {
        LineLayout &shown = line(index);
        shown.drawn =
            reduce_to_pixel_columns(lines[index]->points(), lines[index]->blocks(), shown.first, shown.end, columns);
        shown.plotted.clear();
        shown.plotted.reserve(shown.drawn.size());
        for (const Point &point : shown.drawn) shown.plotted.push_back({point.x, plot_y(point.y)});
    }
}

void ChartLayout::reduce(const LinePoints &line, int other_columns) {
    const LinePoints *const lines[] = {&line};
    reduce(lines, other_columns);
}

ChartLayout lay_out_chart(const LinePoints &line, const ChartFrame &frame) {
    const LinePoints *const lines[] = {&line};
    return lay_out_chart(lines, frame);
}

ChartLayout lay_out_chart(std::span<const LinePoints *const> lines, const ChartFrame &frame) {
    ChartLayout layout;
    if (lines.size() > 1) layout.further.resize(lines.size() - 1);
    bool any_points = false;
    double first_x = 0;
    double last_x = 0;
    for (const LinePoints *line : lines) {
        if (line->empty()) continue;
        first_x = any_points ? std::min(first_x, line->min_x()) : line->min_x();
        last_x = any_points ? std::max(last_x, line->max_x()) : line->max_x();
        any_points = true;
        if (line->max_y() > 0) layout.logarithmic_offered = true;
    }
    layout.logarithmic_shown = frame.logarithmic && layout.logarithmic_offered;
    if (!any_points)
        layout.x_range = {0, 1};
    else if (frame.zoom)
        layout.x_range = *frame.zoom;
    else
        layout.x_range = spread(first_x, last_x);

    layout.columns = frame.columns;
    for (std::size_t index = 0; index < lines.size(); ++index) {
        const std::span<const Point> points = lines[index]->points();
        LineLayout &shown = layout.line(index);
        shown.end = points.size();
        if (frame.zoom && !points.empty()) {
            const auto x_below = [](const Point &point, double x) { return point.x < x; };
            const auto x_above = [](double x, const Point &point) { return x < point.x; };
            shown.first = static_cast<std::size_t>(
                std::lower_bound(points.begin(), points.end(), frame.zoom->low, x_below) - points.begin());
            shown.end = static_cast<std::size_t>(
                std::upper_bound(points.begin(), points.end(), frame.zoom->high, x_above) - points.begin());
        }
        if (layout.logarithmic_shown)
            shown.end = first_not_above_zero(points, lines[index]->blocks(), shown.first, shown.end);
        shown.drawn = reduce_to_pixel_columns(points, lines[index]->blocks(), shown.first, shown.end, layout.columns);
    }

    // The y axis fits the points in view; the kept points hold each column's extremes.
    double low = layout.logarithmic_shown ? 1 : 0;
    double high = layout.logarithmic_shown ? 10 : 1;
    bool any = false;
    for (std::size_t index = 0; index < layout.line_count(); ++index)
        for (const Point &point : layout.line(index).drawn) {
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

    // Beyond a zoom's ends; on a logarithmic axis the line that ended at a sum not above 0 stays ended.
    for (std::size_t index = 0; index < lines.size(); ++index) {
        const std::span<const Point> points = lines[index]->points();
        LineLayout &shown = layout.line(index);
        shown.plotted.reserve(shown.drawn.size());
        for (const Point &point : shown.drawn) shown.plotted.push_back({point.x, layout.plot_y(point.y)});
        if (!shown.in_view()) continue;
        const auto plotted = [&](std::size_t at) { return Point{points[at].x, layout.plot_y(points[at].y)}; };
        if (shown.first > 0)
            shown.enters = edge_towards(shown.plotted.front(), plotted(shown.first - 1), layout.x_range);
        if (shown.end < points.size())
            shown.leaves = edge_towards(shown.plotted.back(), plotted(shown.end), layout.x_range);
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
