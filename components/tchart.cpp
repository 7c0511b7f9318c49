#include "components/tchart.h"

#include <QLineSeries>
#include <QTimer>
#include <QValueAxis>

#include <algorithm>
#include <cmath>
#include <utility>

#include "components/pixel_columns.h"
#include "components/tlineseries.h"

namespace {

// An axis cannot span nothing: a single value gets this much room either side.
constexpr double single_value_margin = 1;

std::pair<double, double> axis_range(double low, double high) {
    if (low < high) return {low, high};
    return {low - single_value_margin, high + single_value_margin};
}

}  // namespace

TChart::TChart(QWidget *parent)
    : QChartView(parent),
      line_(new QLineSeries),
      x_axis_(new QValueAxis),
      y_axis_(new QValueAxis),
      series_(new TLineSeries(this)) {
    QChart *plot = chart();
    plot->setBackgroundBrush(Qt::white);
    plot->setPlotAreaBackgroundVisible(false);
    plot->addSeries(line_);
    plot->addAxis(x_axis_, Qt::AlignBottom);
    plot->addAxis(y_axis_, Qt::AlignLeft);
    line_->attachAxis(x_axis_);
    line_->attachAxis(y_axis_);
    line_->setPointsVisible(false);
    line_->setPointLabelsVisible(false);
    x_axis_->setRange(0, 1);
    y_axis_->setRange(0, 1);
    // Years need no decimals; sums span hundreds of orders of magnitude.
    x_axis_->setLabelFormat(QStringLiteral("%.0f"));
    y_axis_->setLabelFormat(QStringLiteral("%.4g"));
    connect(plot, &QChart::plotAreaChanged, this, &TChart::plotAreaChanged);
}

QString TChart::title() const { return chart()->title(); }

void TChart::setTitle(const QString &title) { chart()->setTitle(title); }

QColor TChart::seriesColor() const { return line_->color(); }

void TChart::setSeriesColor(const QColor &color) { line_->setColor(color); }

void TChart::Redraw() {
    redraw_scheduled_ = false;
    if (series_->drawn_) return;
    series_->drawn_ = true;
    if (series_->Count() == 0) {
        x_axis_->setRange(0, 1);
        y_axis_->setRange(0, 1);
        line_->clear();
        return;
    }
    const auto [x_low, x_high] = axis_range(series_->MinX(), series_->MaxX());
    const auto [y_low, y_high] = axis_range(series_->MinY(), series_->MaxY());
    x_axis_->setRange(x_low, x_high);
    y_axis_->setRange(y_low, y_high);
    drawn_columns_ = pixelColumns();
    line_->replace(reduce_to_pixel_columns(series_->Points(), series_->block_extremes_, drawn_columns_));
}

QList<QPointF> TChart::DrawnPoints() const { return line_->points(); }

void TChart::scheduleRedraw() {
    if (!redraw_scheduled_) {
        redraw_scheduled_ = true;
        QTimer::singleShot(0, this, &TChart::Redraw);
    }
}

void TChart::plotAreaChanged() {
    if (series_->Count() > 0 && pixelColumns() != drawn_columns_) series_->markStale();
}

int TChart::pixelColumns() const {
    // Before the first layout the plot area is empty; the view's width will do until then.
    double width = chart()->plotArea().width();
    if (width < 1) width = std::max(1, this->width());
    return static_cast<int>(std::ceil(width * devicePixelRatioF()));
}
