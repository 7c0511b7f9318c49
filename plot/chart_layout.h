#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "plot/line_points.h"
#include "plot/point.h"
#include "plot/range.h"

namespace plot {

// What the chart looks at, and the room it has.
struct ChartFrame {
    std::optional<Range> zoom;  // the years in view; all of them when empty
    bool logarithmic = false;   // as chosen; shown only while some sum is above 0
    std::string separator = ".";
    // The chart's size, which sets how many ticks its axes hold, and the
    // pixel columns of its plot, which set how many points are drawn.
    int width = 1;
    int height = 1;
    int columns = 1;
    // How many pixels a year's label takes along the x axis.
    std::function<int(std::string_view label)> label_width;
};

// A tick's label and where it goes: a year on the x axis; on the y axis a
// height in 0..1 of the plot.
struct Tick {
    std::string label;
    double at;
};

// What the chart draws for a line in a frame.
struct ChartLayout {
    Range x_range{0, 1};
    // The sums' range, also on a logarithmic axis (which plots their exponents).
    Range y_range{0, 1};
    bool logarithmic_offered = false;  // some sum is above 0
    bool logarithmic_shown = false;
    // The points in view are [first, end); on a logarithmic axis the line
    // ends before its first point not above 0.
    std::size_t first = 0;
    std::size_t end = 0;
    std::vector<Tick> x_ticks;
    std::vector<Tick> y_ticks;
    // The points in view as the pixel columns show them (reduce_to_pixel_columns),
    // as the line holds them; and plotted: x as it is, y by plot_y.
    int columns = 1;
    std::vector<Point> drawn;
    std::vector<Point> plotted;
    // The y range, or its exponents, that plot_y maps to 0..1.
    Range plot_span{0, 1};
    // Where the line, on its way to the point just beyond the view, crosses
    // the plot's edge (x within x_range, y as plotted within 0..1), so that a
    // zoomed line runs on past its first and last point in view; none where
    // no point lies beyond, or where the line leaves through the top or the
    // bottom at once.
    std::optional<Point> enters;
    std::optional<Point> leaves;

    // A sum where the plot shows it: in 0..1 of the y range, or of its exponents.
    double plot_y(double y) const;
    // The same points in other columns (the plot's width changed with the
    // labels): the ranges and ticks stay what they are.
    void reduce(const LinePoints &line, int other_columns);
};

// The axes fit the line: x from its first to its last year (or the zoom),
// y from the lowest to the highest sum in view, each ticked at round values
// (axis_ticks) and labelled as the table writes numbers. A single value gets
// room either side, so that no axis spans nothing.
ChartLayout lay_out_chart(const LinePoints &line, const ChartFrame &frame);

// A chart's margins left and right of its plot, in whole pixels.
struct SideMargins {
    int left;
    int right;
    friend bool operator==(const SideMargins &, const SideMargins &) = default;
};

// The least margins, no narrower than `least`, that keep each year's label
// within the chart's width: a label `label_width` wide (its padding
// included) centred on its tick, the plot spanning the chart's width less the
// margins and the insets between each margin and the plot (on the left the
// value axis' labels). Widening a margin narrows the plot and draws the labels
// towards that side.
// Ex: a label 40 wide at the x axis' high end of a chart 600 wide, insets 50
// and 0, least {4, 12} -> {4, 20}
SideMargins year_label_margins(const std::vector<Tick> &ticks, Range x_range, double chart_width, double left_inset,
                               double right_inset, SideMargins least,
                               const std::function<int(std::string_view label)> &label_width);

}  // namespace plot
