// Reducing a line to what its pixel columns show: each column's first, last,
// lowest and highest point, the very points a plain scan picks.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <random>
#include <span>
#include <vector>

#include "plot/pixel_columns.h"
#include "support/line_shapes.h"

namespace {

using line_shapes::extremes_of;
using line_shapes::Extremes;
using plot::Point;

// Whether every point of part appears in whole, in the same order.
bool is_subsequence(const std::vector<Point> &part, const std::vector<Point> &whole) {
    auto at = whole.begin();
    for (const Point &point : part) {
        at = std::find(at, whole.end(), point);
        if (at == whole.end()) return false;
        ++at;
    }
    return true;
}

TEST(PixelColumns, KeepEachColumnsFirstLastLowestAndHighest) {
    struct Case {
        const char *name;
        int columns;
        int most_per_column;
        unsigned seed;
    };
    for (const Case &one : {Case{"one column", 1, 500, 1u}, Case{"a few sparse columns", 7, 3, 2u},
                            Case{"plot width, some columns empty", 640, 40, 3u},
                            Case{"plot width, dense", 640, 2000, 4u}}) {
        SCOPED_TRACE(one.name);
        // x runs from 0 to `columns`, so column c holds x in [c, c + 1); the points
        // inside a column keep away from its edges, so no rounding decides one.
        std::mt19937 random(one.seed);
        std::uniform_int_distribution<int> how_many(0, one.most_per_column);
        std::uniform_real_distribution<double> step(-1, 1);
        std::vector<Point> points{{0, 0}};
        std::vector<std::vector<Point>> by_column(static_cast<std::size_t>(one.columns));
        by_column.front().push_back(points.front());
        double y = 0;
        for (int c = 0; c < one.columns; ++c) {
            const int count = how_many(random);
            for (int i = 0; i < count; ++i) {
                y += step(random);
                const Point point{c + 0.05 + 0.9 * i / count, y};
                points.push_back(point);
                by_column[static_cast<std::size_t>(c)].push_back(point);
            }
        }
        points.push_back({double(one.columns), y + 1});
        by_column.back().push_back(points.back());

        const std::vector<Point> kept = plot::reduce_to_pixel_columns(points, one.columns);

        ASSERT_TRUE(is_subsequence(kept, points));
        for (int c = 0; c < one.columns; ++c) {
            const std::vector<Point> &column = by_column[static_cast<std::size_t>(c)];
            std::vector<Point> kept_in_column;
            std::copy_if(kept.begin(), kept.end(), std::back_inserter(kept_in_column), [&](const Point &p) {
                return std::min(int(std::floor(p.x)), one.columns - 1) == c;
            });
            ASSERT_LE(kept_in_column.size(), 4u);
            if (column.empty()) {
                ASSERT_TRUE(kept_in_column.empty());
                continue;
            }
            ASSERT_EQ(kept_in_column.front(), column.front());
            ASSERT_EQ(kept_in_column.back(), column.back());
            const Extremes drawn = extremes_of(kept_in_column);
            const Extremes data = extremes_of(column);
            ASSERT_EQ(drawn.lowest, data.lowest);
            ASSERT_EQ(drawn.highest, data.highest);
        }
    }
}

// Counts around and between multiples of the block size (64), and whole
// groups of blocks (512), the last column then ending on a group; fewer
// points than columns; columns of a few points and of thousands.
TEST(PixelColumns, PickTheVeryPointsAPlainScanPicks) {
    for (const line_shapes::Shape &shape : line_shapes::shapes)
        for (int count : {1, 2, 63, 64, 65, 512, 1024, 1536, 3200, 3201, 100'000})
            for (int columns : {1, 7, 640}) {
                std::vector<Point> points;
                for (int i = 0; i < count; ++i) points.push_back(shape.point(i, count));
                EXPECT_EQ(line_shapes::first_difference(plot::reduce_to_pixel_columns(points, columns),
                                                        line_shapes::plain_reduction(points, columns)),
                          "")
                    << shape.name << ", " << count << " points, " << columns << " columns";
            }
}

// Points handed over in parts that start and end anywhere in a block, a
// point alone among them, must keep the extremes one pass over them finds.
plot::BlockExtremes blocks_in_uneven_parts(std::span<const Point> points) {
    plot::BlockExtremes blocks;
    for (std::size_t at = 0, part = 0; at < points.size(); ++part) {
        const std::size_t size =
            std::min<std::size_t>(std::array<std::size_t, 6>{1, 7, 64, 100, 3, 129}[part % 6], points.size() - at);
        blocks.add(points.subspan(at, size));
        at += size;
    }
    return blocks;
}

// The same from the kept block extremes, for a part of the points, as a zoomed chart asks.
TEST(PixelColumns, APartIsReducedAsThoseSamePointsAlone) {
    for (const line_shapes::Shape &shape : line_shapes::shapes) {
        std::vector<Point> points;
        for (int i = 0; i < 5000; ++i) points.push_back(shape.point(i, 5000));
        const plot::BlockExtremes blocks = blocks_in_uneven_parts(points);
        for (const auto &[begin, end] : {std::pair{0, 5000}, std::pair{1, 4999}, std::pair{700, 3333},
                                         std::pair{64, 65}, std::pair{100, 100}}) {
            const std::vector<Point> part(points.begin() + begin, points.begin() + end);
            EXPECT_EQ(line_shapes::first_difference(plot::reduce_to_pixel_columns(points, blocks, std::size_t(begin),
                                                                                  std::size_t(end), 37),
                                                    line_shapes::plain_reduction(part, 37)),
                      "")
                << shape.name << ", " << begin << ".." << end;
        }
    }
}

TEST(PixelColumns, TheFirstPointNotAboveZeroIsFoundPastWholeBlocks) {
    std::vector<Point> points;
    for (int i = 0; i < 3000; ++i) points.push_back({double(i), i == 2345 ? 0.0 : i == 2800 ? -1.0 : 1.0 + i});
    points[100].y = line_shapes::nan;  // passed over with its block's numbers
    const plot::BlockExtremes blocks = blocks_in_uneven_parts(points);
    EXPECT_EQ(plot::first_not_above_zero(points, blocks, 0, points.size()), 2345u);
    EXPECT_EQ(plot::first_not_above_zero(points, blocks, 2346, points.size()), 2800u);
    EXPECT_EQ(plot::first_not_above_zero(points, blocks, 0, 2000), 2000u);
    EXPECT_EQ(plot::first_not_above_zero(points, blocks, 7, 7), 7u);
}

}  // namespace
