#include "components/pixel_columns.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace {

// Indexes into the points of one column's kept points.
struct Column {
    std::size_t first;
    std::size_t lowest;
    std::size_t highest;
    std::size_t last;
};

void keep(const Column &column, std::span<const QPointF> points, QList<QPointF> &kept)
{
    std::array<std::size_t, 4> indexes{column.first, column.lowest, column.highest, column.last};
    std::sort(indexes.begin(), indexes.end());
    const auto end = std::unique(indexes.begin(), indexes.end());
    for (auto index = indexes.begin(); index != end; ++index)
        kept.append(points[*index]);
}

}  // namespace

QList<QPointF> reduce_to_pixel_columns(std::span<const QPointF> points, int columns)
{
    QList<QPointF> kept;
    if (points.empty())
        return kept;
    columns = std::max(columns, 1);
    const double left = points.front().x();
    const double width = points.back().x() - left;
    const double columns_per_x = width > 0 ? columns / width : 0;
    const auto column_of = [&](double x) {
        return static_cast<int>(std::clamp((x - left) * columns_per_x, 0.0, columns - 1.0));
    };

    kept.reserve(std::min<qsizetype>(static_cast<qsizetype>(points.size()), 4 * qsizetype{columns}));
    int current = column_of(left);
    Column column{0, 0, 0, 0};
    for (std::size_t i = 1; i < points.size(); ++i) {
        const QPointF &point = points[i];
        const int next = column_of(point.x());
        if (next != current) {
            keep(column, points, kept);
            current = next;
            column = Column{i, i, i, i};
            continue;
        }
        column.last = i;
        if (point.y() < points[column.lowest].y())
            column.lowest = i;
        if (point.y() > points[column.highest].y())
            column.highest = i;
    }
    keep(column, points, kept);
    return kept;
}
