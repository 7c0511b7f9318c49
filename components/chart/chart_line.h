#pragma once

#include <QString>

#include "plot/line_points.h"

// A line as a chart draws it: its points, which stay where their owner keeps
// them, and the name a legend gives it while the chart shows several lines.
struct ChartLine {
    const plot::LinePoints &points;
    QString title;
};
