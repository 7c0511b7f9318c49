/*
 * Keeps points, their bounds and their block extremes in step, and tells listeners of a change
 * once until Drawn() rearms the announcement.
 */
#include "components/tlineseries.h"

#include <algorithm>

TLineSeries::TLineSeries(QObject *parent) : QObject(parent) {}

void TLineSeries::Clear() {
    points_.clear();
    block_extremes_.clear();
    // Unlike changed(), cleared() is not held back by announced_.
    emit cleared();
    announceChange();
}

void TLineSeries::AddXY(double x, double y) {
    const QPointF point(x, y);
    AddPoints({&point, 1});
}

void TLineSeries::AddPoints(std::span<const QPointF> points) {
    if (points.empty()) return;
    // The first point replaces the bounds, so neither zeros nor values from before Clear() can
    // widen them.
    if (points_.empty()) {
        min_x_ = max_x_ = points.front().x();
        min_y_ = max_y_ = points.front().y();
    }
    for (const QPointF &point : points) {
        min_x_ = std::min(min_x_, point.x());
        max_x_ = std::max(max_x_, point.x());
        min_y_ = std::min(min_y_, point.y());
        max_y_ = std::max(max_y_, point.y());
        points_.push_back(point);
        block_extremes_.add(point);
    }
    announceChange();
}

void TLineSeries::announceChange() {
    if (!announced_) {
        announced_ = true;
        emit changed();
    }
}
