#include "components/pixel_columns.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

void BlockExtremes::clear() {
    blocks_.clear();
    groups_.clear();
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

// The column of the points from `first` on, up to the first point in another
// column or `end`, picking the same lowest and highest as a scan that moves
// only on a strictly lower or higher y. Memory is read forward only, as the
// hardware prefetches it: the points up to the first block boundary, whole
// blocks up to the first group boundary, whole groups, whole blocks again,
// then the points of the block the column ends in, where the next column goes
// on. A block or group is whole in the column while the next one's first x
// still is: a point's column never decreases with its x.
template <class ColumnOf>
Column next_column(std::span<const QPointF> points, const BlockExtremes &blocks, std::size_t first, std::size_t end,
                   const ColumnOf &column_of) {
    constexpr std::size_t block_size = BlockExtremes::block_size;
    constexpr std::size_t group_size = BlockExtremes::group_size;
    const int column = column_of(points[first].x());
    Column kept{first, first, first, first};
    double lowest_y = points[first].y();
    double highest_y = lowest_y;
    const auto take = [&](std::size_t lowest, double low, std::size_t highest, double high) {
        if (low < lowest_y) {
            kept.lowest = lowest;
            lowest_y = low;
        }
        if (high > highest_y) {
            kept.highest = highest;
            highest_y = high;
        }
    };
    std::size_t at = first + 1;
    // The points before `to` while they are in the column; false where it ended.
    const auto scan = [&](std::size_t to) {
        for (; at < to; ++at) {
            const QPointF &point = points[at];
            if (column_of(point.x()) != column) return false;
            take(at, point.y(), at, point.y());
        }
        return true;
    };
    // A block or group lies whole in the column if the next one starts in it.
    const auto starts_in_column = [&](const BlockExtremes::Extremes &next) { return column_of(next.first_x) == column; };
    const auto take_whole = [&](const BlockExtremes::Extremes &whole) {
        take(whole.lowest, whole.lowest_y, whole.highest, whole.highest_y);
    };
    if (scan(std::min(end, (at + block_size - 1) / block_size * block_size))) {
        for (; at % group_size != 0 && at + block_size < end && starts_in_column(blocks.block(at / block_size + 1));
             at += block_size)
            take_whole(blocks.block(at / block_size));
        for (; at % group_size == 0 && at + group_size < end && starts_in_column(blocks.group(at / group_size + 1));
             at += group_size)
            take_whole(blocks.group(at / group_size));
        for (; at + block_size < end && starts_in_column(blocks.block(at / block_size + 1)); at += block_size)
            take_whole(blocks.block(at / block_size));
        scan(end);
    }
    kept.last = at - 1;
    return kept;
}

// Asks for the points of the block holding point `index`, without waiting for them.
void prefetch_block(std::span<const QPointF> points, std::size_t index) {
    constexpr std::size_t block_size = BlockExtremes::block_size;
    constexpr std::size_t per_cache_line = 64 / sizeof(QPointF);
    const std::size_t block = index / block_size * block_size;
    for (std::size_t at = block; at < std::min(points.size(), block + block_size); at += per_cache_line)
        __builtin_prefetch(&points[at]);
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

    // Right after a long run the points are cold in memory, and what costs is
    // waiting for them, not comparing. So while one column is read, the
    // memory the next needs most is fetched: the block it likely ends in,
    // as far on as this column ended. Each column's lowest and highest lie
    // anywhere in it; they are fetched as soon as known and copied when all
    // columns are, their waits overlapping instead of adding up.
    std::vector<Column> found;
    found.reserve(std::min(end - begin, static_cast<std::size_t>(columns)));
    for (std::size_t first = begin; first < end;) {
        const Column column = next_column(points, blocks, first, end, column_of);
        found.push_back(column);
        __builtin_prefetch(&points[column.lowest]);
        __builtin_prefetch(&points[column.highest]);
        prefetch_block(points, std::min(end - 1, 2 * (column.last + 1) - first));
        first = column.last + 1;
    }
    kept.reserve(std::min<qsizetype>(static_cast<qsizetype>(end - begin), 4 * qsizetype{columns}));
    for (const Column &column : found) keep(column, points, kept);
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
