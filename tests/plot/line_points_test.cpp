// A line written in place, stretch by stretch as a run writes it, is the
// line that adding the same points gives.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <span>
#include <vector>

#include "plot/line_points.h"
#include "support/line_shapes.h"

namespace {

using plot::Point;

// Bit for bit, NaN and the sign of zero included.
bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(LinePoints, WrittenInPlaceIsTheLineAddingGives) {
    for (const line_shapes::Shape &shape : line_shapes::shapes)
        for (int count : {1, 31, 64, 65, 3000}) {
            SCOPED_TRACE(testing::Message() << shape.name << ", " << count << " points");
            std::vector<Point> points;
            for (int i = 0; i < count; ++i) points.push_back(shape.point(i, count));
            plot::LinePoints added;
            added.add(points);

            // Room asked for a stretch at a time and partly filled, the line
            // growing under it; a line emptied first, so that old space is
            // reused. Stretches of 32 keep within blocks of 64, the others
            // cross them; the writer tells their extremes, where it can.
            plot::LinePoints written;
            written.add(std::vector<Point>(100, Point{-1, -1}));
            written.clear();
            const bool writer_finds_extremes =
                std::ranges::none_of(points, [](const Point &p) { return std::isnan(p.y); });
            for (std::size_t at = 0, stretch = 0; at < points.size(); ++stretch) {
                const std::span<Point> room = written.room(32);
                const std::size_t filled = std::min<std::size_t>(
                    at < 1000 ? 32 : std::array<std::size_t, 4>{32, 0, 5, 17}[stretch % 4], points.size() - at);
                std::copy_n(points.begin() + static_cast<std::ptrdiff_t>(at), filled, room.begin());
                if (writer_finds_extremes) {
                    const auto by_y = [](const Point &a, const Point &b) { return a.y < b.y; };
                    const auto part = room.first(filled);
                    const auto place = [&](auto point) { return static_cast<std::size_t>(point - part.begin()); };
                    written.add_written(filled, filled ? place(std::ranges::min_element(part, by_y)) : 0,
                                        filled ? place(std::ranges::max_element(part, by_y)) : 0);
                } else {
                    written.add_written(filled);
                }
                at += filled;
            }

            ASSERT_EQ(line_shapes::first_difference({written.points().begin(), written.points().end()}, points), "");
            EXPECT_TRUE(same_bits(written.min_x(), points.front().x));
            EXPECT_TRUE(same_bits(written.max_x(), points.back().x));
            EXPECT_TRUE(same_bits(written.max_y(), added.max_y()));
            for (int columns : {1, 7, 640})
                EXPECT_EQ(line_shapes::first_difference(
                              plot::reduce_to_pixel_columns(written.points(), written.blocks(), columns),
                              line_shapes::plain_reduction(points, columns)),
                          "")
                    << columns << " columns";
        }
}

// The highest y, by which a chart offers a logarithmic axis, passes over a
// NaN wherever it stands, the first point included.
TEST(LinePoints, TheHighestYIsANumberWhileThereIsOne) {
    const double nan = line_shapes::nan;
    struct Case {
        std::vector<Point> points;
        double highest;
    };
    for (const Case &one :
         {Case{{{1, nan}, {2, -3}, {3, 5}}, 5}, Case{{{1, -3}, {2, nan}, {3, -1}}, -1}, Case{{{1, 0}, {2, -0.0}}, 0}}) {
        plot::LinePoints line;
        line.add(one.points);
        EXPECT_TRUE(same_bits(line.max_y(), one.highest)) << line.max_y();
    }
    plot::LinePoints none;
    none.add(std::vector<Point>{{1, 5}});
    none.clear();
    EXPECT_EQ((std::array{none.min_x(), none.max_x(), none.max_y()}), (std::array{0.0, 0.0, 0.0}));
    plot::LinePoints all_nan;
    all_nan.add(std::vector<Point>{{1, nan}, {2, nan}});
    EXPECT_TRUE(std::isnan(all_nan.max_y()));
}

}  // namespace
