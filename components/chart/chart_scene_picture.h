#pragma once

// The chart's scene drawn apart from any widget: into a page's painter, or saved as a picture.

#include <QColor>
#include <QPainter>
#include <QSize>
#include <QString>

#include <vector>

#include "components/chart/chart_line.h"
#include "components/chart/chart_scene_palette.h"
#include "plot/chart_layout.h"

class QRectF;
class QWidget;

// What a chart shows, apart from any widget showing it.
struct ChartContent {
    QString title;
    QColor line_color;  // the first line's
    ChartColours colours;
    std::vector<ChartLine> lines;
    plot::ChartFrame view;  // the zoom, the scale and the decimal separator
    QString empty_text;     // drawn while no line has points
};

// Draws a chart into `target` of the painter, as a saved picture or a page
// of a report holds it: a chart of its own, laid out for `layout_size` (in the
// chart's pixels, in which its fonts are sized) and scaled into the target,
// its lines reduced to the device pixels the target covers there, named by
// the legend while there are several. Only the chart: none of a widget's
// mark, readout or buttons.
void paint_chart(QPainter &painter, const QRectF &target, QSizeF layout_size, const ChartContent &content);

// A picture's pixels: its size in the chart's pixels, device pixels to one of
// them, and how the screen draws (its antialiasing).
struct PictureSize {
    QSize size;
    qreal ratio;
    QPainter::RenderHints hints;
};

// Writes a chart as paint_chart draws it at `picture`'s size: as PNG at its
// device pixels, or as SVG when the name ends in ".svg" (a pixel a 96th of an
// inch, as viewers show it); all or nothing, as save_file says: a failure
// leaves the file as it was and is thrown as MessageError.
bool save_chart_picture(QWidget *parent, const QString &path, const PictureSize &picture, const ChartContent &content);
