#include "plot/pixel_line.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

namespace plot {

namespace {

// A coordinate as the pixel it falls in. Far outside the pixels it is held a
// little way off it, which keeps the integers small and changes nothing that
// shows for the lines a chart draws, whose points lie on its plot.
int pixel_of(double coordinate, int size) {
    const double margin = 2.0 * size + 2;
    return static_cast<int>(std::floor(std::clamp(coordinate, -margin, size + margin)));
}

// The rows each pixel column of the line lights, from top to bottom; for a
// dashed line also how far along the line it came into each column, and at
// which row.
class Columns {
public:
    Columns(int width, bool dashed)
        : top_(static_cast<std::size_t>(width), std::numeric_limits<int>::max()),
          bottom_(static_cast<std::size_t>(width), std::numeric_limits<int>::min()),
          entered_at_(dashed ? static_cast<std::size_t>(width) : 0),
          entry_row_(dashed ? static_cast<std::size_t>(width) : 0) {}

    void light(int x, int y) {
        if (x < 0 || x >= static_cast<int>(top_.size())) return;
        const auto column = static_cast<std::size_t>(x);
        if (!entered_at_.empty() && top_[column] > bottom_[column]) {
            entered_at_[column] = travelled_;
            entry_row_[column] = y;
        }
        top_[column] = std::min(top_[column], y);
        bottom_[column] = std::max(bottom_[column], y);
    }

    // From one pixel to another, one pixel per step along the longer axis (Bresenham's).
    void segment(int x0, int y0, int x1, int y1) {
        // Within one column only its ends count: most of a reduced line's segments, not walked pixel by pixel.
        if (x0 == x1) {
            run_down_column(x0, y0, y1);
            return;
        }
        const int dx = std::abs(x1 - x0);
        const int dy = -std::abs(y1 - y0);
        const int step_x = x0 < x1 ? 1 : -1;
        const int step_y = y0 < y1 ? 1 : -1;
        int error = dx + dy;
        for (;;) {
            // The last column's rows run straight to the end.
            if (x0 == x1) {
                run_down_column(x0, y0, y1);
                return;
            }
            // Steps that move only y, as many as come before x moves, taken
            // at once: a steep segment lights a column by its two ends.
            if (2 * error < dy) {
                const int steps = (dy - 2 * error + 2 * dx - 1) / (2 * dx);
                light(x0, y0);
                y0 += steps * step_y;
                error += steps * dx;
                travelled_ += steps;
            }
            light(x0, y0);
            ++travelled_;
            const int twice = 2 * error;
            if (twice >= dy) {
                error += dy;
                x0 += step_x;
            }
            if (twice <= dx) {
                error += dx;
                y0 += step_y;
            }
        }
    }

    // Lights a column from one row to another, its length travelled on the way.
    void run_down_column(int x, int from, int to) {
        light(x, from);
        travelled_ += std::abs(to - from);
        light(x, to);
    }

    // Each pixel's square `thickness` wide: a column also lights the rows of
    // those left of it, and as many rows further down. The runs of columns
    // side by side touch, so together they are one run.
    void thicken(int thickness) {
        if (thickness <= 1) return;
        const std::vector<int> top = top_;
        const std::vector<int> bottom = bottom_;
        for (std::size_t x = 0; x < top_.size(); ++x) {
            for (std::size_t k = 1; k < static_cast<std::size_t>(thickness) && k <= x; ++k) {
                top_[x] = std::min(top_[x], top[x - k]);
                bottom_[x] = std::max(bottom_[x], bottom[x - k]);
            }
            if (top_[x] <= bottom_[x]) bottom_[x] += thickness - 1;
        }
    }

    // Row by row, every pixel: memory in the order it lies. A pixel is lit by
    // one unsigned comparison and a mask, no branch to mispredict where a
    // row crosses the line's edges, so the compiler can vectorise the row.
    void write(PixelRows rows, std::uint32_t colour) const {
        const std::size_t width = std::min(static_cast<std::size_t>(std::max(rows.width, 0)), top_.size());
        std::vector<int> top(width, 0);
        std::vector<unsigned> lit_rows(width, 0);
        for (std::size_t x = 0; x < width; ++x) {
            if (top_[x] > bottom_[x]) continue;
            top[x] = top_[x];
            lit_rows[x] = static_cast<unsigned>(bottom_[x] - top_[x]) + 1;
        }
        for (int y = 0; y < rows.height; ++y) {
            std::uint32_t *row = rows.pixels + y * rows.stride;
            for (std::size_t x = 0; x < width; ++x)
                row[x] = colour & (0u - (static_cast<unsigned>(y - top[x]) < lit_rows[x]));
        }
    }

    // The same for a dashed line drawn thin: each column's rows are taken
    // as a stretch of the line from where it came in, each lit row lighting
    // its square. Column by column: a dashed line's rows lie apart.
    void write_dashed(PixelRows rows, std::uint32_t colour, int thickness, const std::vector<bool> &lit_at) const {
        for (int y = 0; y < rows.height; ++y) std::fill_n(rows.pixels + y * rows.stride, rows.width, 0u);
        const auto period = static_cast<long long>(lit_at.size());
        const int width = std::min(rows.width, static_cast<int>(top_.size()));
        for (int x = 0; x < width; ++x) {
            const auto column = static_cast<std::size_t>(x);
            const int top = std::max(top_[column], 1 - thickness);
            const int bottom = std::min(bottom_[column], rows.height - 1);
            for (int y = top; y <= bottom; ++y) {
                const long long along = entered_at_[column] + std::abs(y - entry_row_[column]);
                if (!lit_at[static_cast<std::size_t>(along % period)]) continue;
                for (int row = std::max(y, 0); row < std::min(y + thickness, rows.height); ++row)
                    std::fill(rows.pixels + row * rows.stride + x,
                              rows.pixels + row * rows.stride + std::min(x + thickness, width), colour);
            }
        }
    }

private:
    std::vector<int> top_;
    std::vector<int> bottom_;
    // For a dashed line: the pixels travelled along it so far, and for each
    // column how far along it was and at which row it first lit the column.
    long long travelled_ = 0;
    std::vector<long long> entered_at_;
    std::vector<int> entry_row_;
};

// Whether the pixel so far along a dashed line is lit: a pattern of dashes and
// gaps in turn, each `thickness` times its length, at least a pixel.
std::vector<bool> dash_pattern(std::span<const int> dashes, int thickness) {
    std::vector<bool> lit_at;
    for (std::size_t i = 0; i < dashes.size(); ++i)
        lit_at.insert(lit_at.end(), static_cast<std::size_t>(std::max(1, dashes[i] * thickness)), i % 2 == 0);
    return lit_at;
}

}  // namespace

void draw_pixel_line(PixelRows rows, std::span<const Point> points, std::uint32_t colour, int thickness,
                     std::span<const int> dashes) {
    // A plot not yet laid out has no pixels.
    if (rows.width <= 0 || rows.height <= 0) return;
    const bool dashed = !dashes.empty();
    Columns columns(rows.width, dashed);
    bool joined = false;
    int last_x = 0;
    int last_y = 0;
    for (const Point &point : points) {
        if (!std::isfinite(point.x) || !std::isfinite(point.y)) {
            joined = false;
            continue;
        }
        const int x = pixel_of(point.x, rows.width);
        const int y = pixel_of(point.y, rows.height);
        if (joined)
            columns.segment(last_x, last_y, x, y);
        else
            columns.light(x, y);
        joined = true;
        last_x = x;
        last_y = y;
    }
    if (dashed) {
        columns.write_dashed(rows, colour, std::max(thickness, 1), dash_pattern(dashes, std::max(thickness, 1)));
        return;
    }
    columns.thicken(thickness);
    columns.write(rows, colour);
}

}  // namespace plot
