#pragma once

#include <QObject>
#include <QPointF>

#include <span>
#include <vector>

#include "components/pixel_columns.h"

class TChart;

// The one line of a TChart, owned by it. Adding a point only stores it
// (amortised O(1)); the chart draws the stored points later, on the next turn
// of the event loop or on TChart::Redraw, reduced to what its pixels can show.
// Points are expected in ascending x. Alongside them the series keeps each
// block's lowest and highest point, so that reducing costs per pixel column
// rather than per point.
class TLineSeries : public QObject {
    Q_OBJECT

public:
    void Clear();
    void AddXY(double x, double y);
    // The same for each point in order, in one go.
    void AddPoints(std::span<const QPointF> points);
    qsizetype Count() const { return static_cast<qsizetype>(points_.size()); }
    const std::vector<QPointF> &Points() const { return points_; }

    // The data's bounds; meaningless while Count() is 0.
    double MinX() const { return min_x_; }
    double MaxX() const { return max_x_; }
    double MinY() const { return min_y_; }
    double MaxY() const { return max_y_; }

private:
    friend class TChart;
    explicit TLineSeries(TChart *chart);
    // Asks the chart to draw again, once for any number of changes before it does.
    void markStale();

    TChart *chart_;
    std::vector<QPointF> points_;
    BlockExtremes block_extremes_;  // of points_, always in step with them
    double min_x_ = 0;
    double max_x_ = 0;
    double min_y_ = 0;
    double max_y_ = 0;
    bool drawn_ = true;
};
