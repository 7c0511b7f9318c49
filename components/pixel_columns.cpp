#include "components/pixel_columns.h"

#include <algorithm>
#include <array>
#include <cmath>

void BlockExtremes::clear() {
    blocks_.clear();
    first_x_.clear();
    count_ = 0;
}

namespace {

// Indexes into the points of one column's kept points.
struct Column {
    std::size_t first;
    std::size_t lowest;
    std::size_t highest;
    std::size_t last;
};

void keep(const Column &column, std::span<const QPointF> points, QList<QPointF> &kept) {
    std::array<std::size_t, 4> indexes{column.first, column.lowest, column.highest, column.last};
    std::sort(indexes.begin(), indexes.end());
    const auto end = std::unique(indexes.begin(), indexes.end());
    for (auto index = indexes.begin(); index != end; ++index) kept.append(points[*index]);
}

// The first of [from, to) that is not `inside`, all before it being inside
// and none after. Columns hold from one point to many thousands, so the
// search gallops out from `from` rather than bisecting all that is left.
template <class Inside>
std::size_t first_outside(std::size_t from, std::size_t to, const Inside &inside) {
    std::size_t step = 1;
    while (step <= to - from && inside(from + step - 1)) {
        from += step;
        step *= 2;
    }
    std::size_t upto = std::min(to, from + step - 1);
    while (from < upto) {
        const std::size_t middle = from + (upto - from) / 2;
        if (inside(middle))
            from = middle + 1;
        else
            upto = middle;
    }
    return from;
}

// Where the points from `first` on stop falling in first's column (x ascends,
// so a column's points are one run): first among the blocks' first x, which
// lie together, then among the points of the one block the column ends in,
// so that the points between, cold in memory for a long line, are not read.
template <class ColumnOf>
std::size_t end_of_column(std::span<const QPointF> points, const BlockExtremes &blocks, std::size_t first,
                          std::size_t past, const ColumnOf &column_of) {
    constexpr std::size_t block_size = BlockExtremes::block_size;
    const int column = column_of(points[first].x());
    // The blocks starting after `first` and before `past`, and the first of them outside the column.
    const std::size_t next_block = first / block_size + 1;
    const std::size_t past_block = (past - 1) / block_size + 1;
    const std::size_t outside_block =
        next_block < past_block
            ? first_outside(next_block, past_block,
                            [&](std::size_t block) { return column_of(blocks.first_x(block)) == column; })
            : past_block;
    const std::size_t from = outside_block > next_block ? (outside_block - 1) * block_size : first + 1;
    const std::size_t to = std::min(past, outside_block * block_size);
    return first_outside(from, to, [&](std::size_t index) { return column_of(points[index].x()) == column; });
}

// The column of points [first, past), picking the same lowest and highest as
// a scan from first to last that moves only on a strictly lower or higher y.
Column column_between(std::span<const QPointF> points, const BlockExtremes &blocks, std::size_t first,
                      std::size_t past) {
    Column column{first, first, first, past - 1};
    double lowest_y = points[first].y();
    double highest_y = lowest_y;
    const auto take = [&](std::size_t lowest, double low, std::size_t highest, double high) {
        if (low < lowest_y) {
            column.lowest = lowest;
            lowest_y = low;
        }
        if (high > highest_y) {
            column.highest = highest;
            highest_y = high;
        }
    };
    const auto take_point = [&](std::size_t index) {
        const double y = points[index].y();
        take(index, y, index, y);
    };

    constexpr std::size_t block_size = BlockExtremes::block_size;
    std::size_t at = first + 1;
    const std::size_t first_boundary = std::min(past, (at + block_size - 1) / block_size * block_size);
    for (; at < first_boundary; ++at) take_point(at);
    for (; at + block_size <= past; at += block_size) {
        const BlockExtremes::Block &block = blocks.block(at / block_size);
        take(block.lowest, block.lowest_y, block.highest, block.highest_y);
    }
    for (; at < past; ++at) take_point(at);
    return column;
}

}  // namespace

QList<QPointF> reduce_to_pixel_columns(std::span<const QPointF> points, const BlockExtremes &blocks, int columns) {
    return reduce_to_pixel_columns(points, blocks, 0, points.size(), columns);
}

QList<QPointF> reduce_to_pixel_columns(std::span<const QPointF> points, const BlockExtremes &blocks, std::size_t begin,
                                       std::size_t end, int columns) {
    Q_ASSERT(blocks.count() == points.size() && begin <= end && end <= points.size());
    QList<QPointF> kept;
    if (begin == end) return kept;
    columns = std::max(columns, 1);
    const double left = points[begin].x();
    const double width = points[end - 1].x() - left;
    const double columns_per_x = width > 0 ? columns / width : 0;
    const auto column_of = [&](double x) {
        return static_cast<int>(std::clamp((x - left) * columns_per_x, 0.0, columns - 1.0));
    };

    kept.reserve(std::min<qsizetype>(static_cast<qsizetype>(end - begin), 4 * qsizetype{columns}));
    for (std::size_t first = begin; first < end;) {
        const std::size_t past = end_of_column(points, blocks, first, end, column_of);
        keep(column_between(points, blocks, first, past), points, kept);
        first = past;
    }
    return kept;
}

std::size_t first_not_above_zero(std::span<const QPointF> points, const BlockExtremes &blocks, std::size_t begin,
                                 std::size_t end) {
    constexpr std::size_t block_size = BlockExtremes::block_size;
    std::size_t at = begin;
    while (at < end) {
        // A whole block above 0 is passed by its lowest; NaN is never a block's lowest unless all of it is NaN.
        if (at % block_size == 0 && at + block_size <= end && blocks.block(at / block_size).lowest_y > 0) {
            at += block_size;
            continue;
        }
        if (!(points[at].y() > 0)) return at;
        ++at;
    }
    return end;
}

QList<QPointF> reduce_to_pixel_columns(std::span<const QPointF> points, int columns) {
    BlockExtremes blocks;
    for (const QPointF &point : points) blocks.add(point);
    return reduce_to_pixel_columns(points, blocks, columns);
}
