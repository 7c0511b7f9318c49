#pragma once

#include <QChart>
#include <QColor>
#include <QPen>

#include <optional>
#include <vector>

#include "components/chart/chart_line.h"
#include "components/chart/chart_scene_palette.h"
#include "plot/chart_layout.h"

class QCategoryAxis;
class QGraphicsTextItem;
class QLineSeries;
class ChartLegend;
class PlotLine;

// The scene of a chart of lines: its title, the plot filling the rest, and
// the lines and their two axes placed as plot::lay_out_chart works them out
// (ranges, round ticks labelled as the table writes numbers, the points in
// view reduced to the plot's pixel columns), the side margins wide enough for
// every year's label (plot::year_label_margins), and a text that says why in
// the plot's middle while no line has points. Each line is drawn in its pen
// (line_pen); while there are two or more, a legend below the axes' labels
// names them, the plot giving it room. A TChart shows one on screen;
// chart_scene_picture draws another at a picture's or a page's size.
class LineChart : public QChart {
    Q_OBJECT

public:
    explicit LineChart(QGraphicsItem *parent = nullptr);

    // The first line's colour.
    QColor lineColor() const { return line_color_; }
    void setLineColor(const QColor &color);
    // The page, the title, the axes, the lines after the first, the legend
    // and the empty chart's text (chart_scene_palette.h).
    void setColours(const ChartColours &colours);
    // The pen line `index` is drawn in.
    QPen linePen(qsizetype index) const { return line_pen(colours_, line_color_, index); }
    // A few words drawn in the plot's middle while the lines last laid out had no points.
    QString emptyText() const;
    void setEmptyText(const QString &text);
    // Pixels above the title, as a widget's buttons over the chart need.
    int roomAbove() const { return margins().top(); }
    void setRoomAbove(int pixels);
    // Where the title is drawn: centred between the side margins, at the top one.
    QRectF titleArea() const;

    // Lays out `lines` as `view` asks (its zoom, scale and separator; the size
    // is the chart's own) at `ratio` device pixels to one of the chart's, and
    // draws them. New labels may narrow or widen the plot once the chart's
    // layout has run: placeLines() then places the lines again.
    void layOut(const std::vector<ChartLine> &lines, plot::ChartFrame view, qreal ratio);
    // Runs the chart's layout now, until it rests: new labels move the plot's
    // edges, and the year labels' margins follow the plot.
    void settleLayout();
    const plot::ChartLayout &laidOut() const { return layout_; }
    // The same ranges and ticks, the points reduced again to the plot's columns now.
    void reduceToColumns(const std::vector<ChartLine> &lines, qreal ratio);
    // The pixel columns of the plot as it is now; the chart's width before its first layout.
    int pixelColumns(qreal ratio) const;
    // The lines placed again over the plot area as it is now.
    void placeLines();
    // The points are gone: nothing of them is in view until the next layout.
    void forgetPoints();

    // Where a point of a line is drawn, in the chart's coordinates.
    QPointF positionOf(plot::Point point) const;
    // The year under an x of the chart's, if it is over the plot.
    std::optional<double> yearAt(QPointF position) const;

private:
    void setAxis(QCategoryAxis *axis, plot::Range range, const std::vector<plot::Tick> &ticks);
    void plotAreaLaidOut();
    // Widens the side margins so that no year's label is cut at the chart's edge; the
    // layout runs again when they change.
    void keepYearLabelsWhole();
    void placeEmptyText();
    // The empty chart's words on the page's colour: a grid line through the plot's middle strikes none of them.
    void setEmptyTextOnPage();
    // Each line's pen, on it and in the legend.
    void penLines();
    // The room below the axes' labels that the legend takes, and the legend in it.
    void keepRoomForLegend();
    void placeLegend();

    QLineSeries *axes_holder_;
    // A line's item each, in the order of the lines; the first is always there.
    std::vector<PlotLine *> lines_;
    QCategoryAxis *x_axis_;
    QCategoryAxis *y_axis_;
    QGraphicsTextItem *empty_text_;
    ChartLegend *legend_;
    QColor line_color_ = Qt::black;
    ChartColours colours_;
    bool no_points_ = true;
    QMargins plot_margins_;     // those the plot area was last laid out with
    plot::ChartLayout layout_;  // as last drawn
};
