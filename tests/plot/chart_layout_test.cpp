// What the chart draws for a line: the points in view, where the logarithmic
// axis cuts the line, the axes fitted to what is in view.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>
#include <utility>
#include <string>
#include <string_view>
#include <vector>

#include "plot/chart_layout.h"
#include "support/line_shapes.h"

namespace {

using line_shapes::first_difference;
using line_shapes::plain_reduction;
using plot::Point;

// GoogleTest builds a fresh fixture for each TEST_F, so a test may change the frame without
// affecting the others. Index i holds year 2012 + i, which is where the literal indices in the
// tests come from.
struct ChartLayoutTest : testing::Test {
    plot::LinePoints line;
    plot::ChartFrame frame{std::nullopt, false, ",", 600, 400, 500,
                           [](std::string_view label) { return 7 * static_cast<int>(label.size()); }};

    // A compounding from 2012 on, 1000 at first, 10 % a year, then down to 0 and below.
    ChartLayoutTest() {
        std::vector<Point> points;
        double sum = 1000;
        // The sum grows after its point is stored, so index 99 is the year 2111 with 1000 *
        // 1.1^99, about 1.25e7, the line's highest.
        for (int year = 2012; year < 2112; ++year, sum *= 1.1) points.push_back({double(year), sum});
        points.push_back({2112, 0});
        points.push_back({2113, -5});
        line.add(points);
    }
};

TEST_F(ChartLayoutTest, ShowsEveryPointReducedToThePlotsColumns) {
    const plot::ChartLayout layout = plot::lay_out_chart(line, frame);
    EXPECT_EQ(layout.first, 0u);
    EXPECT_EQ(layout.end, line.size());
    EXPECT_EQ(layout.x_range.low, 2012);
    EXPECT_EQ(layout.x_range.high, 2113);
    EXPECT_EQ(layout.y_range.low, -5);
    EXPECT_EQ(layout.y_range.high, line.points()[99].y);
    // An empty string means no difference from the plain scan, so a failure prints what differs.
    EXPECT_EQ(line_shapes::first_difference(layout.drawn, line_shapes::plain_reduction(line.points(), 500)), "");
    ASSERT_EQ(layout.plotted.size(), layout.drawn.size());
    EXPECT_EQ(layout.plotted.front().y, layout.plot_y(1000));
    // The axis starts at -5, but over a span of about 1.25e7 a round step is far larger than 5, so
    // no tick fits below 0.
    EXPECT_EQ(layout.y_ticks.front().label, "0");
    EXPECT_TRUE(layout.logarithmic_offered);
    EXPECT_FALSE(layout.logarithmic_shown);
}

TEST_F(ChartLayoutTest, AZoomShowsItsYearsAndFitsTheSumsInThem) {
    frame.zoom = plot::Range{2020.5, 2030};
    const plot::ChartLayout layout = plot::lay_out_chart(line, frame);
    // Indices are half-open: 2021 - 2012 = 9 is the first year inside, 2030 is index 18, and the
    // end is one past it.
    EXPECT_EQ(layout.first, 9u);   // 2021
    EXPECT_EQ(layout.end, 19u);    // past 2030
    // The axis keeps the zoom's own edge, half a year before the first point drawn.
    EXPECT_EQ(layout.x_range.low, 2020.5);
    EXPECT_EQ(layout.drawn.front(), line.points()[9]);
    EXPECT_EQ(layout.drawn.back(), line.points()[18]);
    EXPECT_EQ(layout.y_range.low, line.points()[9].y);
    EXPECT_EQ(layout.y_range.high, line.points()[18].y);
}

TEST_F(ChartLayoutTest, AZoomedLineRunsOnToThePlotsEdgesTowardsThePointsBeyond) {
    // Wholly in view, the line has nothing beyond it.
    const plot::ChartLayout whole = plot::lay_out_chart(line, frame);
    EXPECT_FALSE(whole.enters);
    EXPECT_FALSE(whole.leaves);

    // A zigzag between 0 and 10 a year: in 1.5..4.5 the line crosses both edges halfway up.
    plot::LinePoints zigzag;
    for (int year = 0; year < 7; ++year) zigzag.add(std::vector<Point>{{double(year), year % 2 == 0 ? 0.0 : 10.0}});
    frame.zoom = plot::Range{1.5, 4.5};
    const plot::ChartLayout zoomed = plot::lay_out_chart(zigzag, frame);
    EXPECT_EQ(zoomed.drawn.front(), (Point{2, 0}));
    EXPECT_EQ(zoomed.drawn.back(), (Point{4, 0}));
    EXPECT_EQ(zoomed.enters, (Point{1.5, 0.5}));
    EXPECT_EQ(zoomed.leaves, (Point{4.5, 0.5}));
    // The view's sums set the value axis, not the line's way out.
    EXPECT_EQ(zoomed.y_range.low, 0);
    EXPECT_EQ(zoomed.y_range.high, 10);

    // A compounding rises out through the top right where it leaves its last year in view,
    // and came in from below its first.
    frame.zoom = plot::Range{2020.5, 2030.5};
    const plot::ChartLayout rising = plot::lay_out_chart(line, frame);
    EXPECT_FALSE(rising.enters);
    EXPECT_FALSE(rising.leaves);

    // Falling back in view, then rising steeply beyond it: out through the top before the right edge.
    plot::LinePoints steep;
    steep.add(std::vector<Point>{{0, 0}, {1, 8}, {2, 4}, {3, 20}});
    frame.zoom = plot::Range{0, 2.5};
    EXPECT_EQ(plot::lay_out_chart(steep, frame).leaves, (Point{2.25, 1}));

    // On a logarithmic axis the line ends before 0; a sum not above 0 beyond the view is no way out.
    frame.logarithmic = true;
    frame.zoom = plot::Range{2100.5, 2112.5};
    const plot::ChartLayout logarithmic = plot::lay_out_chart(line, frame);
    EXPECT_EQ(logarithmic.end, 100u);
    EXPECT_FALSE(logarithmic.leaves);
}

TEST_F(ChartLayoutTest, TheLogarithmicAxisEndsTheLineBeforeItsFirstSumNotAboveZero) {
    frame.logarithmic = true;
    const plot::ChartLayout layout = plot::lay_out_chart(line, frame);
    EXPECT_TRUE(layout.logarithmic_shown);
    // Index 100 is the 0 of 2112; the end excludes it and the -5 after it.
    EXPECT_EQ(layout.end, 100u);
    EXPECT_EQ(layout.y_range.low, 1000);
    EXPECT_EQ(layout.drawn.back(), line.points()[99]);
    // Powers of ten, placed by their exponents.
    EXPECT_NEAR(layout.plot_y(1000), 0, 1e-12);
    EXPECT_NEAR(layout.plot_y(line.points()[99].y), 1, 1e-12);
    for (const plot::Tick &tick : layout.y_ticks) {
        EXPECT_EQ(tick.label.substr(0, 2), "1E") << tick.label;
        // What follows "1E" is the exponent: "1E4" gives 4, and the tick must stand where the axis
        // puts 10^4.
        EXPECT_NEAR(tick.at, layout.plot_y(std::pow(10.0, std::stod(tick.label.substr(2)))), 1e-9) << tick.label;
    }

    // Only sums not above 0: nothing to show on a logarithmic axis.
    plot::LinePoints negative;
    // The frame still asks for a logarithmic axis here, so the linear one comes from the points
    // alone.
    negative.add(std::vector<Point>{{2012, -1}, {2013, 0}});
    const plot::ChartLayout linear = plot::lay_out_chart(negative, frame);
    EXPECT_FALSE(linear.logarithmic_offered);
    EXPECT_FALSE(linear.logarithmic_shown);
    EXPECT_EQ(linear.drawn.size(), 2u);
}

TEST_F(ChartLayoutTest, OtherColumnsKeepTheRangesAndTicks) {
    plot::ChartLayout layout = plot::lay_out_chart(line, frame);
    const plot::Range x = layout.x_range;
    const plot::Range y = layout.y_range;
    const std::size_t ticks = layout.y_ticks.size();
    layout.reduce(line, 7);
    EXPECT_EQ(layout.columns, 7);
    // The new columns must match a reduction of the whole line, not of the points drawn before.
    EXPECT_EQ(line_shapes::first_difference(layout.drawn, line_shapes::plain_reduction(line.points(), 7)), "");
    EXPECT_EQ(layout.plotted.size(), layout.drawn.size());
    EXPECT_EQ(layout.x_range.low, x.low);
    EXPECT_EQ(layout.y_range.high, y.high);
    EXPECT_EQ(layout.y_ticks.size(), ticks);
}

TEST(ChartLayout, ASingleYearOrNoPointStillSpansItsAxes) {
    const plot::ChartFrame frame{std::nullopt, false, ",", 600, 400, 500, [](std::string_view) { return 30; }};
    plot::LinePoints line;
    plot::ChartLayout layout = plot::lay_out_chart(line, frame);
    // With no point there is nothing to fit, and x falls back to 0 to 1.
    EXPECT_TRUE(layout.drawn.empty());
    EXPECT_EQ(layout.x_range.low, 0);
    EXPECT_EQ(layout.x_range.high, 1);

    line.add(std::vector<Point>{{2012, 10500}});
    layout = plot::lay_out_chart(line, frame);
    // Room of a 1024th of the value either side, or 1 where that is less.
    EXPECT_EQ(layout.x_range.low, 2012 - 2012 / 1024.0);
    // 2012 / 1024 is 1.96484375, exact in binary, so the ends can be compared for equality.
    EXPECT_EQ(layout.x_range.high, 2012 + 2012 / 1024.0);
    EXPECT_LT(layout.y_range.low, 10500);
    EXPECT_GT(layout.y_range.high, 10500);
    EXPECT_FALSE(layout.x_ticks.empty());
}

// Two lines over the same years, a point a year from 2012 on, as the chart
// shows a run and its twin: either may stop sooner or have no points.
struct TwoLinesCase {
    const char *name;
    std::vector<double> first_sums;
    std::vector<double> second_sums;
    struct View {
        std::optional<plot::Range> zoom;
        bool logarithmic;
    } view;
    struct InView {
        std::size_t first;
        std::size_t end;
    };
    struct Expected {
        plot::Range x_range;
        plot::Range y_range;
        InView first_line;
        InView second_line;
        std::size_t longest;
    } expected;
};

class TwoLines : public testing::TestWithParam<TwoLinesCase> {
protected:
    static plot::LinePoints line_of(const std::vector<double> &sums) {
        plot::LinePoints line;
        for (std::size_t i = 0; i < sums.size(); ++i) line.add(std::vector<Point>{{2012.0 + double(i), sums[i]}});
        return line;
    }
};

TEST_P(TwoLines, ShareTheAxesAndKeepTheirOwnPoints) {
    const TwoLinesCase &given = GetParam();
    const TwoLinesCase::Expected &expected = given.expected;
    const plot::LinePoints first = line_of(given.first_sums), second = line_of(given.second_sums);
    const plot::LinePoints *const lines[] = {&first, &second};
    plot::ChartFrame frame{given.view.zoom, given.view.logarithmic, ",", 600, 400, 500, {}};
    frame.label_width = [](std::string_view label) { return 7 * static_cast<int>(label.size()); };
    plot::ChartLayout layout = plot::lay_out_chart(lines, frame);
    EXPECT_EQ(layout.logarithmic_shown, given.view.logarithmic);
    EXPECT_EQ(layout.x_range.low, expected.x_range.low);
    EXPECT_EQ(layout.x_range.high, expected.x_range.high);
    EXPECT_EQ(layout.y_range.low, expected.y_range.low);
    EXPECT_EQ(layout.y_range.high, expected.y_range.high);
    ASSERT_EQ(layout.line_count(), 2u);
    for (const auto &[index, in_view] : {std::pair{0u, expected.first_line}, std::pair{1u, expected.second_line}}) {
        EXPECT_EQ(layout.line(index).first, in_view.first) << "line " << index;
        EXPECT_EQ(layout.line(index).end, in_view.end) << "line " << index;
    }
    EXPECT_EQ(layout.longest_in_view(), expected.longest);
    // Each line reduced on its own, in any number of columns, and plotted within the axes.
    for (const int columns : {500, 2}) {
        if (columns != layout.columns) layout.reduce(lines, columns);
        for (std::size_t index = 0; index < 2; ++index) {
            const plot::LineLayout &shown = layout.line(index);
            const std::span<const Point> in_view = lines[index]->points().subspan(shown.first, shown.end - shown.first);
            EXPECT_EQ(first_difference(shown.drawn, plain_reduction(in_view, columns)), "")
                << "line " << index << " in " << columns;
            ASSERT_EQ(shown.plotted.size(), shown.drawn.size());
            for (const Point &point : shown.plotted) EXPECT_TRUE(point.y >= 0 && point.y <= 1) << point.y;
        }
    }
}

constexpr TwoLinesCase::View whole{std::nullopt, false};
constexpr TwoLinesCase::View logarithmic{std::nullopt, true};

INSTANTIATE_TEST_SUITE_P(
    ChartLayout, TwoLines,
    testing::Values(
        TwoLinesCase{
            "the sums of both", {1, 2, 3, 4}, {10, 0.5, 7, 8}, whole, {{2012, 2015}, {0.5, 10}, {0, 4}, {0, 4}, 0}},
        TwoLinesCase{
            "the years of the longer", {1, 2}, {1, 2, 3, 4, 5}, whole, {{2012, 2016}, {1, 5}, {0, 2}, {0, 5}, 1}},
        TwoLinesCase{"the first without points", {}, {3, 4, 5}, whole, {{2012, 2014}, {3, 5}, {0, 0}, {0, 3}, 1}},
        TwoLinesCase{"the second without points", {3, 4, 5}, {}, whole, {{2012, 2014}, {3, 5}, {0, 3}, {0, 0}, 0}},
        TwoLinesCase{"neither with points", {}, {}, whole, {{0, 1}, {0, 1}, {0, 0}, {0, 0}, 0}},
        // The first line reaches 0 and ends there; the second runs on, and the mark with it.
        TwoLinesCase{"logarithmic with one line reaching 0",
                     {100, 10, 1, 0, 0},
                     {100, 1000, 1E4, 1E5, 1E6},
                     logarithmic,
                     {{2012, 2016}, {1, 1E6}, {0, 3}, {0, 5}, 1}},
        TwoLinesCase{"logarithmic with one line never above 0",
                     {-1, -2},
                     {5, 50},
                     logarithmic,
                     {{2012, 2013}, {5, 50}, {0, 0}, {0, 2}, 1}},
        // 2014.5..2019: the years 2015 to 2019, points 3 to 7.
        TwoLinesCase{"zoomed",
                     {1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
                     {9, 8, 7, 6.5, 6, 5.5},
                     {plot::Range{2014.5, 2019}, false},
                     {{2014.5, 2019}, {4, 8}, {3, 8}, {3, 6}, 0}},
        TwoLinesCase{"zoomed past the end of the shorter",
                     {1, 2, 3, 4, 5, 6},
                     {1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
                     {plot::Range{2019.5, 2030}, false},
                     {{2019.5, 2030}, {9, 10}, {6, 6}, {8, 10}, 1}}),
    [](const testing::TestParamInfo<TwoLinesCase> &param) {
        std::string name = param.param.name;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

TEST(ChartLayout, EachLineRunsOnToThePlotsEdgesTowardsItsOwnPointsBeyond) {
    // A zigzag between 0 and 10 a year, and a flat line at 5 that stops in view.
    plot::LinePoints zigzag, flat;
    for (int year = 0; year < 7; ++year) zigzag.add(std::vector<Point>{{double(year), year % 2 == 0 ? 0.0 : 10.0}});
    flat.add(std::vector<Point>{{0, 5}, {1, 5}, {2, 5}, {3, 5}});
    const plot::LinePoints *const lines[] = {&zigzag, &flat};
    const plot::ChartFrame frame{plot::Range{1.5, 4.5}, false, ",", 600, 400, 500, [](std::string_view) { return 30; }};
    const plot::ChartLayout layout = plot::lay_out_chart(lines, frame);
    EXPECT_EQ(layout.line(0).enters, (Point{1.5, 0.5}));
    EXPECT_EQ(layout.line(0).leaves, (Point{4.5, 0.5}));
    // Halfway up, from the year before the view; and no way out past its last point.
    EXPECT_EQ(layout.line(1).enters, (Point{1.5, 0.5}));
    EXPECT_FALSE(layout.line(1).leaves);
}

struct YearLabelMarginsCase {
    const char *name;
    std::vector<plot::Tick> ticks;
    plot::SideMargins margins;
};

class YearLabelMargins : public testing::TestWithParam<YearLabelMarginsCase> {};

// Labels of 8 pixels a character over the years 2000..3000 on a chart 600
// wide, 50 pixels of value labels left of the plot, half a pixel right of it.
TEST_P(YearLabelMargins, KeepEveryLabelWithinTheChart) {
    const plot::Range years{2000, 3000};
    const auto width = [](std::string_view label) { return 8 * static_cast<int>(label.size()); };
    const plot::SideMargins least{4, 12};
    const plot::SideMargins margins = plot::year_label_margins(GetParam().ticks, years, 600, 50, 0.5, least, width);
    EXPECT_EQ(margins, GetParam().margins);
    const double plot_left = margins.left + 50;
    const double plot_width = 600 - margins.right - 0.5 - plot_left;
    for (const plot::Tick &tick : GetParam().ticks) {
        const double centre = plot_left + plot::fraction_of(tick.at, years) * plot_width;
        EXPECT_GE(centre - width(tick.label) / 2.0, 0) << tick.label;
        EXPECT_LE(centre + width(tick.label) / 2.0, 600) << tick.label;
    }
}

INSTANTIATE_TEST_SUITE_P(
    ChartLayout, YearLabelMargins,
    testing::Values(YearLabelMarginsCase{"within", {{"2500", 2500}, {"2900", 2900}}, {4, 12}},
                    // Half of a label 40 wide at the plot's right end: 7.5 pixels past the chart's.
                    YearLabelMarginsCase{"at the high end", {{"2500", 2500}, {"10000", 3000}}, {4, 20}},
                    // 6.2 pixels past the edge at 0.96 of the plot: a margin 6.4 pixels wider.
                    YearLabelMarginsCase{"near the high end", {{"2500", 2500}, {"1234567890", 2960}}, {4, 19}},
                    // A label wider than the value labels at the plot's left end.
                    YearLabelMarginsCase{"at the low end", {{"2147483647", 2000}, {"2500", 2500}}, {4, 12}},
                    // A label too wide at the low end, another at the high end: both margins widen.
                    YearLabelMarginsCase{"at both ends", {{"21474836472147483647", 2000}, {"3000", 3000}}, {30, 16}}),
    [](const testing::TestParamInfo<YearLabelMarginsCase> &param) {
        std::string name = param.param.name;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

}  // namespace
