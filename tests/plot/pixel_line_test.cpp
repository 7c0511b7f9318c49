// The chart's one-pixel line, written into rows of pixels: every pixel
// written, segments stepped as the integer line algorithm steps, breaks at
// points that are not finite. (tests/components/pixel_line_test.cpp holds it
// against Qt's own line.)

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <limits>
#include <map>
#include <ostream>
#include <set>
#include <utility>
#include <vector>

#include "plot/pixel_line.h"
#include "support/line_shapes.h"

namespace {

using plot::Point;
using Pixels = std::set<std::pair<int, int>>;
using Points = std::vector<Point>;

constexpr std::uint32_t red = 0xffff0000;
constexpr double not_a_number = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();

// The lit pixels of a line drawn into rows that held something else before,
// with a gap between rows that must stay untouched; any pixel neither lit
// nor transparent is a fault, shown as (-1, -1).
Pixels ours(const Points &points, int width = 64, int height = 64, int thickness = 1, std::vector<int> dashes = {}) {
    constexpr std::uint32_t before = 0x80402010;
    const std::ptrdiff_t stride = width + 3;
    std::vector<std::uint32_t> memory(static_cast<std::size_t>(stride * std::max(height, 1)), before);
    plot::draw_pixel_line({memory.data(), width, height, stride}, points, red, thickness, dashes);
    Pixels pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < stride; ++x) {
            const std::uint32_t pixel = memory[static_cast<std::size_t>(y * stride + x)];
            if (x >= width) {
                if (pixel != before) pixels.insert({-2, -2});
            } else if (pixel == red) {
                pixels.insert({x, y});
            } else if (pixel != 0) {
                pixels.insert({-1, -1});
            }
        }
    return pixels;
}

// A segment between pixel centres walked one pixel per step as Bresenham's
// algorithm walks it; each column lit from its top to its bottom step.
Pixels walked(std::pair<int, int> from, std::pair<int, int> to) {
    std::map<int, std::pair<int, int>> rows;
    const int dx = std::abs(to.first - from.first);
    const int dy = -std::abs(to.second - from.second);
    int error = dx + dy;
    for (auto [x, y] = from;;) {
        auto [top, bottom] = rows.try_emplace(x, y, y).first->second;
        rows[x] = {std::min(top, y), std::max(bottom, y)};
        if (std::pair(x, y) == to) break;
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x += from.first < to.first ? 1 : -1;
        }
        if (twice <= dx) {
            error += dx;
            y += from.second < to.second ? 1 : -1;
        }
    }
    Pixels pixels;
    for (const auto &[x, run] : rows)
        for (int y = run.first; y <= run.second; ++y) pixels.insert({x, y});
    return pixels;
}

Point centre(std::pair<int, int> pixel) { return {pixel.first + 0.5, pixel.second + 0.5}; }


TEST(PixelLine, LightsThePixelsOfItsHeadersExample) {
    EXPECT_EQ(ours({{0.5, 0}, {0.5, 3}, {3, 3}}), (Pixels{{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 3}, {2, 3}, {3, 3}}));
}

// Runs of steps along one column are taken at once; they must end where the walk's do.
TEST(PixelLine, ASegmentLightsEachColumnAsAStepByStepWalkDoes) {
    for (const std::pair<int, int> &from : {std::pair{16, 16}, std::pair{0, 0}, std::pair{31, 5}})
        for (int x = 0; x < 32; ++x)
            for (int y = 0; y < 32; ++y)
                ASSERT_EQ(ours({centre(from), centre({x, y})}, 32, 32), walked(from, {x, y}))
                    << "from " << from.first << "," << from.second << " to " << x << "," << y;
    // Long and steep, as a reduced line's columns are.
    for (const auto &[from, to] : {std::pair{std::pair{1, 0}, std::pair{4, 250}},
                                   std::pair{std::pair{6, 255}, std::pair{0, 3}},
                                   std::pair{std::pair{2, 7}, std::pair{3, 200}}})
        EXPECT_EQ(ours({centre(from), centre(to)}, 8, 256), walked(from, to));
}

TEST(PixelLine, APointNotFiniteBreaksTheLine) {
    EXPECT_EQ(ours({{1, 1}, {1, 3}, {not_a_number, 10}, {6, 8}, {infinity, 9}, {8, 8}, {8, 9}}),
              (Pixels{{1, 1}, {1, 2}, {1, 3}, {6, 8}, {8, 8}, {8, 9}}));
    EXPECT_EQ(ours({{not_a_number, not_a_number}, {2, 2}}), (Pixels{{2, 2}}));
}

// A pen one pixel wide on a screen of twice the pixels.
TEST(PixelLine, AThickLineIsTheThinOneGrownRightAndDown) {
    for (const Points &points : {line_shapes::zigzag(), Points{{0, 0}, {10, 3}, {20, 20}, {21, 5}, {40, 5}}}) {
        Pixels grown;
        for (const auto &[x, y] : ours(points))
            for (int dx = 0; dx < 2; ++dx)
                for (int dy = 0; dy < 2; ++dy)
                    if (x + dx < 64 && y + dy < 64) grown.insert({x + dx, y + dy});
        EXPECT_EQ(ours(points, 64, 64, 2), grown);
    }
}

// The pixels of `line` whose place along a stretch of it, from 0 at `from`,
// falls in a dash of {4, 2}.
Pixels dashes_of(const Pixels &line, std::pair<int, int> from) {
    Pixels dashes;
    for (const auto &[x, y] : line)
        if (std::max(std::abs(x - from.first), std::abs(y - from.second)) % 6 < 4) dashes.insert({x, y});
    return dashes;
}

struct DashedStretch {
    const char *name;
    std::pair<int, int> from;
    std::pair<int, int> to;
};

void PrintTo(const DashedStretch &stretch, std::ostream *out) { *out << stretch.name; }

class DashedPixelLine : public testing::TestWithParam<DashedStretch> {};

// Along, down, up, steep and gentle: the dashes are counted from where the
// line starts, a pixel a step, as its own pixels are stepped.
TEST_P(DashedPixelLine, LightsTheDashesOfTheWholeLinesPixels) {
    const auto &[name, from, to] = GetParam();
    const Pixels whole = ours({centre(from), centre(to)});
    EXPECT_EQ(ours({centre(from), centre(to)}, 64, 64, 1, {4, 2}), dashes_of(whole, from));
}

INSTANTIATE_TEST_SUITE_P(PixelLine, DashedPixelLine,
                         testing::Values(DashedStretch{"along", {0, 5}, {40, 5}},
                                         DashedStretch{"back", {40, 5}, {0, 5}}, DashedStretch{"down", {3, 0}, {3, 40}},
                                         DashedStretch{"up", {3, 40}, {3, 0}}, DashedStretch{"gently", {0, 0}, {60, 7}},
                                         DashedStretch{"steeply", {2, 60}, {9, 1}}),
                         [](const testing::TestParamInfo<DashedStretch> &param) { return param.param.name; });

TEST(PixelLine, ADashedLineLightsSomeOfTheWholeLinesPixelsAndBreaksInEachStretch) {
    for (const Points &points : {line_shapes::zigzag(), Points{{0, 0}, {10, 3}, {20, 20}, {21, 5}, {40, 5}}}) {
        for (const std::vector<int> &dashes : {std::vector{4, 2}, std::vector{1, 2}}) {
            const Pixels whole = ours(points), dashed = ours(points, 64, 64, 1, dashes);
            EXPECT_TRUE(std::includes(whole.begin(), whole.end(), dashed.begin(), dashed.end()));
            // At most two of three pixels of a dash and its gap, and at least a third of a dot's: a real break.
            const auto share = static_cast<double>(dashed.size()) / static_cast<double>(whole.size());
            EXPECT_TRUE(share > 0.2 && share < 0.8) << share;
        }
        // Twice as thick, twice as long: the thin line's dashes grown right and down.
        Pixels grown;
        for (const auto &[x, y] : ours(points, 64, 64, 1, {8, 4}))
            for (int dx = 0; dx < 2; ++dx)
                for (int dy = 0; dy < 2; ++dy)
                    if (x + dx < 64 && y + dy < 64) grown.insert({x + dx, y + dy});
        EXPECT_EQ(ours(points, 64, 64, 2, {4, 2}), grown);
    }
}

TEST(PixelLine, PointsFarOffThePixelsLightOnlyThem) {
    const Pixels pixels = ours({{-1e300, -1e300}, {3, 1e300}, {5, 2}, {1e300, 2}, {1e300, 1e300}}, 8, 8);
    ASSERT_FALSE(pixels.empty());
    for (const auto &[x, y] : pixels) EXPECT_TRUE(x >= 0 && x < 8 && y >= 0 && y < 8) << x << "," << y;
    EXPECT_TRUE(pixels.count({5, 2}) && pixels.count({7, 2}));
    EXPECT_TRUE(ours({}, 8, 8).empty());
    EXPECT_TRUE(ours({{2, 2}}, 0, 0).empty());
}

}  // namespace
