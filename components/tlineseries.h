#pragma once

#include <QObject>
#include <QPointF>

#include <span>
#include <vector>

#include "components/pixel_columns.h"

// A line of points, as a TChart draws it. Adding a point only stores it
// (amortised O(1)) and says so once: changed() is raised on the first change
// after the line was last drawn (Drawn()), so that a run adding millions of
// points announces them once. Points are expected in ascending x. Alongside
// them the series keeps each block's lowest and highest point, so that
// reducing costs per pixel column rather than per point.
class TLineSeries : public QObject {
    Q_OBJECT

public:
    explicit TLineSeries(QObject *parent = nullptr);

    void Clear();
    void AddXY(double x, double y);
    // The same for each point in order, in one go.
    void AddPoints(std::span<const QPointF> points);
    qsizetype Count() const { return static_cast<qsizetype>(points_.size()); }
    const std::vector<QPointF> &Points() const { return points_; }
    // Of Points(), always in step with them.
    const BlockExtremes &Blocks() const { return block_extremes_; }

    // The data's bounds; meaningless while Count() is 0.
    double MinX() const { return min_x_; }
    double MaxX() const { return max_x_; }
    double MinY() const { return min_y_; }
    double MaxY() const { return max_y_; }

    // The points as they are now have been drawn: the next change is announced.
    void Drawn() { announced_ = false; }

signals:
    // All points are gone: indices into the old ones mean nothing now.
    void cleared();
    // Points were added or cleared since the line was last drawn.
    void changed();

private:
    void announceChange();

    std::vector<QPointF> points_;
    BlockExtremes block_extremes_;
    double min_x_ = 0;
    double max_x_ = 0;
    double min_y_ = 0;
    double max_y_ = 0;
    bool announced_ = false;
};
