// Moving about a chart's points: the keys' mark through the points in view,
// the point nearest a year, and the years a drag across the plot spans, in
// views from a single year to the largest run's.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "plot/chart_navigation.h"

namespace {

using plot::MarkMove;
using plot::Point;
using plot::PointsInView;
using plot::Range;

// The years 2012 to 3011, a point each, as the default run draws them.
const std::vector<Point> &thousand_years() {
    static const std::vector<Point> points = [] {
        std::vector<Point> years;
        for (int year = 2012; year <= 3011; ++year) years.push_back({double(year), 1e4 * year});
        return years;
    }();
    return points;
}

// The largest run's line: its first years, and its last ones up to the last
// year a label holds.
const std::vector<Point> &largest_run() {
    static const std::vector<Point> points = [] {
        std::vector<Point> years;
        for (int year = 2012; year < 2020; ++year) years.push_back({double(year), 1});
        for (long long year = 2147483640; year <= 2147483647; ++year) years.push_back({double(year), 2});
        return years;
    }();
    return points;
}

// The points of `points` whose years lie in [low, high], over those years.
PointsInView view_of(const std::vector<Point> &points, double low, double high) {
    PointsInView view{points, 0, 0, {low, high}};
    while (view.first < points.size() && points[view.first].x < low) ++view.first;
    view.end = view.first;
    while (view.end < points.size() && points[view.end].x <= high) ++view.end;
    return view;
}

PointsInView whole(const std::vector<Point> &points) { return view_of(points, points.front().x, points.back().x); }

struct MoveCase {
    const char *name;
    PointsInView view;
    std::optional<std::size_t> marked;
    MarkMove move;
    std::optional<std::size_t> to;
};

void PrintTo(const MoveCase &c, std::ostream *os) { *os << c.name; }

class MarkMoves : public testing::TestWithParam<MoveCase> {};

TEST_P(MarkMoves, TakeTheMarkToAPointInView) {
    const MoveCase &c = GetParam();
    EXPECT_EQ(plot::move_mark(c.view, c.marked, c.move), c.to);
}

const std::size_t last_of_largest = 15;

// clang-format off
INSTANTIATE_TEST_SUITE_P(Keys, MarkMoves, testing::Values(
    // Nothing marked: onwards from the first point, back from the last.
    MoveCase{"unmarked_page_down_marks_the_first", whole(thousand_years()), std::nullopt, MarkMove::page_on, 0},
    MoveCase{"unmarked_page_up_marks_the_last", whole(thousand_years()), std::nullopt, MarkMove::page_back, 999},
    MoveCase{"unmarked_right_marks_the_first", whole(thousand_years()), std::nullopt, MarkMove::next, 0},
    MoveCase{"unmarked_left_marks_the_last", whole(thousand_years()), std::nullopt, MarkMove::previous, 999},
    MoveCase{"unmarked_zoomed_page_up_marks_the_last_in_view", view_of(thousand_years(), 2100, 2200), std::nullopt,
             MarkMove::page_back, 188},
    // A tenth of 999 years is 99.9: the nearest point is a hundred on.
    MoveCase{"page_down_a_tenth_of_the_view", whole(thousand_years()), 0, MarkMove::page_on, 100},
    MoveCase{"page_up_a_tenth_of_the_view", whole(thousand_years()), 999, MarkMove::page_back, 899},
    MoveCase{"page_down_stops_at_the_last", whole(thousand_years()), 950, MarkMove::page_on, 999},
    MoveCase{"page_up_stops_at_the_first", whole(thousand_years()), 50, MarkMove::page_back, 0},
    // A view of a few years: a tenth is less than a year, and a page still moves a point.
    MoveCase{"one_year_view_page_down_moves", view_of(thousand_years(), 2100, 2101), 88, MarkMove::page_on, 89},
    MoveCase{"one_year_view_page_up_moves", view_of(thousand_years(), 2100, 2101), 89, MarkMove::page_back, 88},
    MoveCase{"four_year_view_page_down_moves", view_of(thousand_years(), 2100, 2104), 90, MarkMove::page_on, 91},
    MoveCase{"four_year_view_page_up_moves", view_of(thousand_years(), 2100, 2104), 90, MarkMove::page_back, 89},
    MoveCase{"narrow_view_page_down_at_the_last_stays", view_of(thousand_years(), 2100, 2101), 89, MarkMove::page_on, 89},
    MoveCase{"narrow_view_page_up_at_the_first_stays", view_of(thousand_years(), 2100, 2101), 88, MarkMove::page_back, 88},
    // A view of a single point, and of none.
    MoveCase{"single_point_view_keeps_it", view_of(thousand_years(), 2099.5, 2100.5), 88, MarkMove::page_on, 88},
    MoveCase{"single_point_view_from_nothing", view_of(thousand_years(), 2099.5, 2100.5), std::nullopt,
             MarkMove::previous, 88},
    MoveCase{"empty_view_marks_nothing", view_of(thousand_years(), 2100.2, 2100.8), std::nullopt, MarkMove::last,
             std::nullopt},
    // Left, Right, Home and End.
    MoveCase{"right_a_point_on", whole(thousand_years()), 5, MarkMove::next, 6},
    MoveCase{"left_a_point_back", whole(thousand_years()), 5, MarkMove::previous, 4},
    MoveCase{"right_stops_at_the_last", whole(thousand_years()), 999, MarkMove::next, 999},
    MoveCase{"left_stops_at_the_first", whole(thousand_years()), 0, MarkMove::previous, 0},
    MoveCase{"zoomed_left_stops_at_the_first_in_view", view_of(thousand_years(), 2100, 2200), 88, MarkMove::previous, 88},
    MoveCase{"zoomed_home", view_of(thousand_years(), 2100, 2200), 150, MarkMove::first, 88},
    MoveCase{"zoomed_end", view_of(thousand_years(), 2100, 2200), 150, MarkMove::last, 188},
    // A mark outside the view (the view changed under it) steps from the nearest end.
    MoveCase{"a_mark_past_the_view_steps_from_its_end", view_of(thousand_years(), 2100, 2200), 500, MarkMove::previous,
             187},
    // The largest run: a tenth of its view is about 214748363 years, past
    // every point of its beginning, whose last is the nearest; the ends hold.
    MoveCase{"largest_run_page_down_from_its_first", whole(largest_run()), 0, MarkMove::page_on, 7},
    MoveCase{"largest_run_page_up_from_its_last", whole(largest_run()), last_of_largest, MarkMove::page_back, 8},
    MoveCase{"largest_run_right_from_its_last", whole(largest_run()), last_of_largest, MarkMove::next, last_of_largest},
    MoveCase{"largest_run_end", whole(largest_run()), 3, MarkMove::last, last_of_largest}));
// clang-format on

TEST(NearestPoint, IsTheNearestInViewAndTheEarlierOfTwo) {
    const PointsInView all = whole(thousand_years());
    EXPECT_EQ(plot::nearest_point(all, 2013.5), 1u);
    EXPECT_EQ(plot::nearest_point(all, 2013.6), 2u);
    EXPECT_EQ(plot::nearest_point(all, -1e308), 0u);
    EXPECT_EQ(plot::nearest_point(all, 1e308), 999u);
    EXPECT_EQ(plot::nearest_point(all, std::numeric_limits<double>::infinity()), 999u);
    // Zoomed: the nearest within the view, never one beside it.
    const PointsInView zoomed = view_of(thousand_years(), 2100, 2200);
    EXPECT_EQ(plot::nearest_point(zoomed, 2050), 88u);
    EXPECT_EQ(plot::nearest_point(zoomed, 2500), 188u);
    EXPECT_EQ(plot::nearest_point(view_of(thousand_years(), 2100.2, 2100.8), 2100.5), std::nullopt);
    // The largest run's last year, and a year between its two stretches.
    const PointsInView largest = whole(largest_run());
    EXPECT_EQ(plot::nearest_point(largest, 2147483647), last_of_largest);
    EXPECT_EQ(plot::nearest_point(largest, 1e9), 7u);
    EXPECT_EQ(plot::nearest_point(largest, 1.2e9), 8u);
}

struct DragCase {
    const char *name;
    double pressed;
    double released;
    plot::PixelSpan span;
};

void PrintTo(const DragCase &c, std::ostream *os) { *os << c.name; }

class Drags : public testing::TestWithParam<DragCase> {};

// A plot from 40.5 to 590.25 pixels: edges between pixels, as Qt Charts lays them out.
constexpr double plot_left = 40.5;
constexpr double plot_right = 590.25;

TEST_P(Drags, SpanThePlotBetweenPressAndRelease) {
    const DragCase &c = GetParam();
    const plot::PixelSpan span = plot::drag_span(c.pressed, c.released, plot_left, plot_right);
    EXPECT_EQ(span.left, c.span.left);
    EXPECT_EQ(span.right, c.span.right);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Pointer, Drags, testing::Values(
    DragCase{"rightwards", 100, 300, {100, 300}},
    DragCase{"leftwards", 300, 100, {100, 300}},
    DragCase{"released_under_half_a_pixel_past_the_right_edge", 500, 590.6, {500, plot_right}},
    DragCase{"released_past_the_left_edge", 500, 3, {plot_left, 500}},
    DragCase{"released_far_past_the_right_edge", 500, 2000, {500, plot_right}},
    DragCase{"a_click", 200, 200, {200, 200}}));
// clang-format on

TEST(DragYears, AreTheYearsUnderTheSpanAlsoOverTheLargestRange) {
    const Range years{2012, 3011};
    const Range all = plot::years_of({plot_left, plot_right}, plot_left, plot_right, years);
    EXPECT_EQ(all.low, 2012);
    EXPECT_EQ(all.high, 3011);
    const Range middle = plot::years_of({100, 200}, 0, 400, {2000, 2400});
    EXPECT_EQ(middle.low, 2100);
    EXPECT_EQ(middle.high, 2200);
    // A drag just past the edge zooms to the last year, not past it.
    const plot::PixelSpan past = plot::drag_span(500, plot_right + 0.4, plot_left, plot_right);
    EXPECT_EQ(plot::years_of(past, plot_left, plot_right, years).high, 3011);
    // The doubles' whole range, whose span is no double.
    constexpr double largest = std::numeric_limits<double>::max();
    const Range huge = plot::years_of({0, 400}, 0, 400, {-largest, largest});
    EXPECT_EQ(huge.low, -largest);
    EXPECT_EQ(huge.high, largest);
    EXPECT_EQ(plot::years_of({200, 200}, 0, 400, {-largest, largest}).low, 0);
}

TEST(ZoomYears, AreInOrderAndAYearWideAtLeast) {
    const Range ordered = plot::zoom_years(2200, 2100);
    EXPECT_EQ(ordered.low, 2100);
    EXPECT_EQ(ordered.high, 2200);
    const Range narrow = plot::zoom_years(2100.25, 2100.75);
    EXPECT_EQ(narrow.low, 2100);
    EXPECT_EQ(narrow.high, 2101);
    const Range one = plot::zoom_years(2147483647, 2147483647);
    EXPECT_EQ(one.high - one.low, 1);
    // Near the largest double, halves keep the middle finite.
    constexpr double largest = std::numeric_limits<double>::max();
    const Range top = plot::zoom_years(largest, largest);
    EXPECT_TRUE(std::isfinite(top.low) && std::isfinite(top.high));
}

}  // namespace
