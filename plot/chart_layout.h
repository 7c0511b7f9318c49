#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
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

// What the chart draws of one of its lines in a frame.
struct LineLayout {
    // The points in view are [first, end); on a logarithmic axis the line
    // ends before its first point not above 0.
    std::size_t first = 0;
    std::size_t end = 0;
    // The points in view as the pixel columns show them (reduce_to_pixel_columns),
    // as the line holds them; and plotted: x as it is, y by ChartLayout::plot_y.
    std::vector<Point> drawn;
    std::vector<Point> plotted;
    // Where the line, on its way to the point just beyond the view, crosses
    // the plot's edge (x within x_range, y as plotted within 0..1), so that a
    // zoomed line runs on past its first and last point in view; none where
    // no point lies beyond, or where the line leaves through the top or the
    // bottom at once.
    std::optional<Point> enters;
    std::optional<Point> leaves;

    bool in_view() const { return first < end; }
};

// What the chart draws for its lines in a frame: the axes they share, and
// each line's points. The first line's are the layout's own, so that a chart
// of one line reads as it always has; the others follow in `further`.
struct ChartLayout : LineLayout {
    Range x_range{0, 1};
    // The sums' range, also on a logarithmic axis (which plots their exponents).
    Range y_range{0, 1};
    bool logarithmic_offered = false;  // some sum of some line is above 0
    bool logarithmic_shown = false;
    std::vector<Tick> x_ticks;
    std::vector<Tick> y_ticks;
    // The pixel columns each line was reduced to.
    int columns = 1;
    // The y range, or its exponents, that plot_y maps to 0..1.
    Range plot_span{0, 1};
    // The second line's on.
    std::vector<LineLayout> further;

    std::size_t line_count() const { return 1 + further.size(); }
    const LineLayout &line(std::size_t index) const { return index == 0 ? *this : further[index - 1]; }
    LineLayout &line(std::size_t index) { return index == 0 ? *this : further[index - 1]; }
    // The line whose points in view reach the furthest, of several the first:
    // the one a mark moves over, since point i of every line is the same
    // year. The first while none is in view.
    std::size_t longest_in_view() const;

    // A sum where the plot shows it: in 0..1 of the y range, or of its exponents.
    double plot_y(double y) const;
    // The same points in other columns (the plot's width changed with the
    // labels): the ranges and ticks stay what they are.
    void reduce(std::span<const LinePoints *const> lines, int other_columns);
    void reduce(const LinePoints &line, int other_columns);
};

// The axes fit the lines: x from the first to the last year of any (or the
// zoom), y from the lowest to the highest sum of any in view, each ticked at
// round values (axis_ticks) and labelled as the table writes numbers. A
// single value gets room either side, so that no axis spans nothing. Each
// line is cut by the zoom and the logarithmic axis on its own, and reduced to
// the plot's columns on its own. No lines count as one line of no points.
ChartLayout lay_out_chart(std::span<const LinePoints *const> lines, const ChartFrame &frame);
// The same for a chart of one line.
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
