#pragma once

#include <QChartView>
#include <QColor>
#include <QList>
#include <QPointF>
#include <QString>

class QLineSeries;
class QValueAxis;
class TLineSeries;

// A chart of one line (Series()) on value axes whose ranges are the data's
// bounds (0..1 while empty; a value ±1 when all points share it), with a
// legend, a white background and a clear plot area, no point marks or labels.
//
// The series is drawn when its points or the plot area's width changed, on the
// next turn of the event loop or at Redraw(): its points are reduced to each
// pixel column's first, lowest, highest and last (reduce_to_pixel_columns,
// from the series' block extremes: a cost per column, not per point) and
// handed to the chart in one go, so two million points cost about what those
// few points per column cost to draw, and the line looks the same.
class TChart : public QChartView {
    Q_OBJECT
    Q_PROPERTY(QString title READ title WRITE setTitle)
    Q_PROPERTY(QColor seriesColor READ seriesColor WRITE setSeriesColor)

public:
    explicit TChart(QWidget *parent = nullptr);

    TLineSeries *Series() const { return series_; }

    QString title() const;
    void setTitle(const QString &title);
    QColor seriesColor() const;
    void setSeriesColor(const QColor &color);

    // Draws the series now if it changed since it was last drawn.
    void Redraw();
    // The points last handed to the chart.
    QList<QPointF> DrawnPoints() const;

private:
    friend class TLineSeries;
    void scheduleRedraw();
    void plotAreaChanged();
    int pixelColumns() const;

    QLineSeries *line_;
    QValueAxis *x_axis_;
    QValueAxis *y_axis_;
    TLineSeries *series_;
    bool redraw_scheduled_ = false;
    int drawn_columns_ = 0;
};
