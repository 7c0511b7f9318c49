#include "components/tlineseries.h"

#include <algorithm>

#include "components/tchart.h"

TLineSeries::TLineSeries(TChart *chart) : QObject(chart), chart_(chart) {}

void TLineSeries::Clear() {
    points_.clear();
    block_extremes_.clear();
    // New points are shown whole.
    chart_->zoom_.reset();
    markStale();
}

void TLineSeries::AddXY(double x, double y) {
    if (points_.empty()) {
        min_x_ = max_x_ = x;
        min_y_ = max_y_ = y;
    } else {
        min_x_ = std::min(min_x_, x);
        max_x_ = std::max(max_x_, x);
        min_y_ = std::min(min_y_, y);
        max_y_ = std::max(max_y_, y);
    }
    points_.emplace_back(x, y);
    block_extremes_.add({x, y});
    markStale();
}

void TLineSeries::markStale() {
    if (drawn_) {
        drawn_ = false;
        chart_->scheduleRedraw();
    }
}
