#pragma once

#include <QList>
#include <QPointF>

#include <span>

// What of a line `columns` pixels wide the pixels can show, so that millions
// of points draw as fast as a few thousand and look the same: the x range from
// the first point to the last is cut into `columns` equal columns, and of each
// column's points only the first, the lowest, the highest and the last are
// kept, in their original order (a column's line spans its lowest to highest
// point and enters and leaves it where the kept first and last points are).
// Points must come in ascending x; columns below 1 count as 1.
// Ex: {(0,1) (1,5) (2,-3) (3,2) (4,0)} in 1 column -> {(0,1) (1,5) (2,-3) (4,0)}
QList<QPointF> reduce_to_pixel_columns(std::span<const QPointF> points, int columns);
