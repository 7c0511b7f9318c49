#pragma once

#include <QColor>
#include <QSizeF>
#include <QString>

#include "plot/chart_layout.h"

class QPainter;
class QRectF;

// What a chart shows, apart from any widget showing it.
struct ChartContent {
    QString title;
    QColor line_color;
    const plot::LinePoints &line;
    plot::ChartFrame view;  // the zoom, the scale and the decimal separator
};

// Draws a chart into `target` of the painter, as a saved picture or a page
// of a report holds it: a chart of its own, laid out for `layout_size` (in the
// chart's pixels, in which its fonts are sized) and scaled into the target,
// its line reduced to the device pixels the target covers there. Only the
// chart: none of a widget's mark, readout or buttons.
void paint_chart(QPainter &painter, const QRectF &target, QSizeF layout_size, const ChartContent &content);
