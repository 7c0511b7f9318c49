#include "components/tchart.h"

#include <QAction>
#include <QCategoryAxis>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGraphicsEllipseItem>
#include <QGraphicsLayout>
#include <QLineSeries>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QRubberBand>
#include <QSvgGenerator>
#include <QTimer>
#include <QToolTip>

#include <algorithm>
#include <cmath>

#include "components/axis_ticks.h"
#include "components/pixel_columns.h"
#include "components/pixel_line.h"
#include "components/save_file.h"
#include "components/tapplication.h"
#include "components/tlineseries.h"

namespace {

// An axis cannot span nothing: a single value gets room either side, 1 for
// the values a person types (so that years read as before) and a part of
// the value itself where 1 would vanish in its rounding (from 2^53 on).
TChart::Range spread(long double low, long double high) {
    if (low < high) return {low, high};
    const long double margin = std::max(1.0L, std::fabs(low) / 1024);
    return {low - margin, high + margin};
}

// The same for a logarithmic axis' exponents: half a decade either side.
TChart::Range spread_exponents(long double low, long double high) {
    if (low < high) return {low, high};
    return {low - 0.5L, high + 0.5L};
}

// Pixels a tick takes along the y axis, and a year's label at the least on
// the x axis: labels one line high, and a gap as wide as a few digits.
constexpr int pixels_per_y_tick = 45;
constexpr int x_label_gap = 24;
// The line's width and the mark's diameter, in pixels.
constexpr int line_width = 1;
constexpr double mark_size = 9;
// Over the plot area, its grid and the axes' lines (Qt Charts stacks them from 0 up).
constexpr double above_the_plot = 1000;
// A drag narrower than this is a click.
constexpr int least_drag = 4;

QString qstring_of(const std::string &utf8) { return QString::fromStdString(utf8); }

}  // namespace

// The series' line over the plot. Qt Charts' own line item outlines every
// line it is handed with a path stroker on each update, for hit testing we
// do not use, and that costs more than the drawing: this item only draws.
// On screen it is a picture of the plot's size, drawn again only when its
// points change, so that the mark moving over it and the view repainting
// cost no more for two million points than for a few; its pixels are
// written by draw_pixel_line, faster than Qt's raster engine draws a line
// that zigzags through every pixel column. A vector device (SVG) gets it as
// a polyline. Its points are in the chart's coordinates.
class TChart::PlotLine : public QGraphicsItem {
public:
    explicit PlotLine(QGraphicsItem *parent) : QGraphicsItem(parent) {}

    void set(QPolygonF polygon, const QRectF &plot) {
        prepareGeometryChange();
        polygon_ = std::move(polygon);
        // A line along the plot's edge (a sum at the y axis' bottom) is drawn on it, not cut off.
        plot_ = plot.adjusted(-line_width, -line_width, line_width, line_width);
        picture_stale_ = true;
        update();
    }
    void setPen(const QPen &pen) {
        pen_ = pen;
        picture_stale_ = true;
        update();
    }
    const QPen &pen() const { return pen_; }
    QRectF boundingRect() const override { return plot_; }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override {
        if (painter->paintEngine()->type() != QPaintEngine::Raster ||
            painter->worldTransform().type() > QTransform::TxTranslate) {
            painter->setClipRect(plot_);
            painter->setPen(pen_);
            // A pen one pixel wide keeps Qt on its segment-by-segment path; a wider
            // one is outlined as a polygon with thousands of edges per scanline.
            painter->drawPolyline(polygon_);
            return;
        }
        const qreal ratio = painter->device()->devicePixelRatio();
        if (picture_stale_ || picture_.devicePixelRatio() != ratio) drawPicture(ratio);
        painter->drawImage(plot_.topLeft(), picture_);
    }

private:
    // At `ratio` device pixels to the chart's one, as the pen would be drawn there.
    void drawPicture(qreal ratio) {
        picture_stale_ = false;
        const QSize size(static_cast<int>(std::ceil(plot_.width() * ratio)),
                         static_cast<int>(std::ceil(plot_.height() * ratio)));
        // The same memory is drawn in again while the size holds: a new picture's
        // pages would each fault in on first touch, which costs more than drawing.
        if (picture_.size() != size) picture_ = QImage(size, QImage::Format_ARGB32_Premultiplied);
        picture_.setDevicePixelRatio(ratio);
        std::vector<QPointF> pixels;
        pixels.reserve(static_cast<std::size_t>(polygon_.size()));
        for (const QPointF &point : polygon_) pixels.push_back((point - plot_.topLeft()) * ratio);
        draw_pixel_line(picture_, pixels, pen_.color().rgba(), static_cast<int>(std::lround(pen_.widthF() * ratio)));
    }

    QPolygonF polygon_;
    QRectF plot_;
    QPen pen_;
    QImage picture_;
    bool picture_stale_ = true;
};

TChart::TChart(QWidget *parent)
    : QChartView(parent),
      line_(new QLineSeries),
      plot_line_(new PlotLine(chart())),
      mark_(new QGraphicsEllipseItem(chart())),
      x_axis_(new QCategoryAxis),
      y_axis_(new QCategoryAxis),
      series_(new TLineSeries(this)),
      logarithmic_action_(new QAction(QStringLiteral("Логарифмическая шкала"), this)),
      show_all_action_(new QAction(QStringLiteral("Показать всё"), this)),
      save_action_(new QAction(QStringLiteral("Сохранить график…"), this)) {
    QChart *plot = chart();
    // The plot takes the page: no card around it, no legend of one unnamed line.
    plot->setBackgroundBrush(Qt::white);
    plot->setBackgroundRoundness(0);
    plot->setDropShadowEnabled(false);
    plot->layout()->setContentsMargins(0, 0, 0, 0);
    plot->setMargins(QMargins(4, 0, 12, 2));
    plot->legend()->hide();
    plot->setPlotAreaBackgroundVisible(false);
    plot->addSeries(line_);
    plot->addAxis(x_axis_, Qt::AlignBottom);
    plot->addAxis(y_axis_, Qt::AlignLeft);
    for (QCategoryAxis *axis : {x_axis_, y_axis_}) {
        axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
        axis->setRange(0, 1);
    }
    line_->attachAxis(x_axis_);
    line_->attachAxis(y_axis_);
    // The line series stays empty: it holds the axes' ranges for mapping the
    // pointer and the mark; PlotLine draws the points.
    line_->setPointsVisible(false);
    line_->setPointLabelsVisible(false);
    plot_line_->setZValue(above_the_plot);
    mark_->setZValue(above_the_plot + 1);
    mark_->setPen(QPen(Qt::black, 1));
    mark_->setRect(-mark_size / 2, -mark_size / 2, mark_size, mark_size);
    mark_->hide();
    viewport()->setMouseTracking(true);

    logarithmic_action_->setObjectName(QStringLiteral("logarithmic"));
    logarithmic_action_->setCheckable(true);
    logarithmic_action_->setEnabled(false);
    show_all_action_->setObjectName(QStringLiteral("show_all"));
    save_action_->setObjectName(QStringLiteral("save"));
    connect(logarithmic_action_, &QAction::toggled, this, &TChart::setLogarithmic);
    connect(show_all_action_, &QAction::triggered, this, &TChart::ShowAll);
    connect(save_action_, &QAction::triggered, this, &TChart::saveFromMenu);
    connect(plot, &QChart::plotAreaChanged, this, &TChart::plotAreaChanged);
    connect(series_, &TLineSeries::cleared, this, &TChart::seriesCleared);
    connect(series_, &TLineSeries::changed, this, &TChart::invalidate);
}

QString TChart::title() const { return chart()->title(); }

void TChart::setTitle(const QString &title) { chart()->setTitle(title); }

QColor TChart::seriesColor() const { return plot_line_->pen().color(); }

void TChart::setSeriesColor(const QColor &color) {
    plot_line_->setPen(QPen(color, line_width));
    mark_->setBrush(color);
}

void TChart::setDecimalSeparator(const QString &separator) {
    if (separator == separator_) return;
    separator_ = separator;
    invalidate();
}

void TChart::setLogarithmic(bool on) {
    logarithmic_action_->setChecked(on);
    if (on == logarithmic_) return;
    logarithmic_ = on;
    invalidate();
}

void TChart::ZoomX(double low, double high) {
    if (high < low) std::swap(low, high);
    if (high - low < 1) {
        const double middle = (low + high) / 2;
        low = middle - 0.5;
        high = middle + 0.5;
    }
    zoom_ = Range{low, high};
    invalidate();
}

void TChart::ShowAll() {
    if (!zoom_) return;
    zoom_.reset();
    invalidate();
}

void TChart::setPointText(std::function<QString(qsizetype)> text) { point_text_ = std::move(text); }

QString TChart::PointText(qsizetype index) const {
    if (point_text_) return point_text_(index);
    const QPointF point = series_->Points()[static_cast<std::size_t>(index)];
    return QStringLiteral("%1: %2").arg(point.x(), 0, 'g', 17).arg(point.y(), 0, 'g', 17);
}

QAction *TChart::Action(const char *name) const {
    for (QAction *action : {logarithmic_action_, show_all_action_, save_action_})
        if (action->objectName() == QLatin1String(name)) return action;
    return nullptr;
}

void TChart::Redraw() {
    if (!stale_) return;
    stale_ = false;
    series_->Drawn();
    unmark();
    const std::vector<QPointF> &points = series_->Points();
    const bool offered = !points.empty() && series_->MaxY() > 0;
    logarithmic_action_->setEnabled(offered);
    logarithmic_shown_ = logarithmic_ && offered;

    std::size_t begin = 0;
    std::size_t end = points.size();
    if (points.empty()) {
        x_range_ = {0, 1};
    } else if (zoom_) {
        x_range_ = *zoom_;
        const auto x_below = [](const QPointF &point, long double x) { return point.x() < x; };
        const auto x_above = [](long double x, const QPointF &point) { return x < point.x(); };
        begin = static_cast<std::size_t>(std::lower_bound(points.begin(), points.end(), zoom_->low, x_below) -
                                         points.begin());
        end = static_cast<std::size_t>(std::upper_bound(points.begin(), points.end(), zoom_->high, x_above) -
                                       points.begin());
    } else {
        x_range_ = spread(series_->MinX(), series_->MaxX());
    }
    // On a logarithmic axis the line ends before its first point not above 0.
    if (logarithmic_shown_) end = first_not_above_zero(points, series_->Blocks(), begin, end);
    drawn_columns_ = pixelColumns();
    drawn_size_ = size();
    drawn_ = reduce_to_pixel_columns(points, series_->Blocks(), begin, end, drawn_columns_);
    drawn_first_ = static_cast<qsizetype>(begin);
    drawn_end_ = static_cast<qsizetype>(end);

    // The y axis fits the points in view; the kept points hold each column's extremes.
    long double low = logarithmic_shown_ ? 1 : 0;
    long double high = logarithmic_shown_ ? 10 : 1;
    bool any = false;
    for (const QPointF &point : drawn_) {
        const double y = point.y();
        if (std::isnan(y)) continue;
        if (!any || y < low) low = y;
        if (!any || y > high) high = y;
        any = true;
    }
    const int wanted_y = std::max(2, height() / pixels_per_y_tick);
    std::vector<components::TickValue> y_ticks;
    if (logarithmic_shown_) {
        const Range exponents = spread_exponents(std::log10(low), std::log10(high));
        plot_low_ = exponents.low;
        plot_high_ = exponents.high;
        y_range_ =
            low < high ? Range{low, high} : Range{std::pow(10.0L, exponents.low), std::pow(10.0L, exponents.high)};
        y_ticks = components::logarithmic_ticks(exponents.low, exponents.high, wanted_y);
    } else {
        y_range_ = spread(low, high);
        plot_low_ = y_range_.low;
        plot_high_ = y_range_.high;
        y_ticks = components::round_ticks(y_range_.low, y_range_.high, wanted_y);
    }

    const std::string separator = separator_.toStdString();
    // Ticks may come half as close again as wanted: room for the widest year's label.
    const QString widest_x =
        QString::number(static_cast<double>(std::max(std::fabs(x_range_.low), std::fabs(x_range_.high))), 'f', 0);
    const int x_tick_pixels = QFontMetrics(x_axis_->labelsFont()).horizontalAdvance(widest_x) + x_label_gap;
    const auto x_ticks =
        components::round_ticks(x_range_.low, x_range_.high, std::max(2, width() * 2 / 3 / x_tick_pixels), 0);
    const auto x_texts = components::tick_labels(x_ticks, separator, true);
    QList<QPair<QString, double>> x_axis_ticks;
    x_labels_.clear();
    for (std::size_t i = 0; i < x_ticks.size(); ++i) {
        x_labels_.append(qstring_of(x_texts[i]));
        x_axis_ticks.append({x_labels_.back(), static_cast<double>(x_ticks[i].value())});
    }
    setAxis(x_axis_, static_cast<double>(x_range_.low), static_cast<double>(x_range_.high), x_axis_ticks);

    const auto y_texts = components::tick_labels(y_ticks, separator);
    QList<QPair<QString, double>> y_axis_ticks;
    y_labels_.clear();
    for (std::size_t i = 0; i < y_ticks.size(); ++i) {
        y_labels_.append(qstring_of(y_texts[i]));
        const long double value = y_ticks[i].value();
        const long double plot = logarithmic_shown_ ? std::log10(value) : value;
        y_axis_ticks.append({y_labels_.back(), static_cast<double>((plot - plot_low_) / (plot_high_ - plot_low_))});
    }
    setAxis(y_axis_, 0, 1, y_axis_ticks);

    // New labels may have narrowed or widened the plot; the extremes, and so
    // the ranges, stay what they are in any number of columns.
    if (pixelColumns() != drawn_columns_) {
        drawn_columns_ = pixelColumns();
        drawn_ = reduce_to_pixel_columns(points, series_->Blocks(), begin, end, drawn_columns_);
    }
    plotted_.clear();
    plotted_.reserve(drawn_.size());
    for (const QPointF &point : drawn_) plotted_.append({point.x(), plotY(point.y())});
    placeLine();
}

void TChart::placeLine() {
    const QRectF plot = chart()->plotArea();
    const double x_low = static_cast<double>(x_range_.low);
    const double x_scale = plot.width() / static_cast<double>(x_range_.high - x_range_.low);
    QPolygonF polygon;
    polygon.reserve(plotted_.size());
    for (const QPointF &point : plotted_)
        polygon.append({plot.left() + (point.x() - x_low) * x_scale, plot.bottom() - point.y() * plot.height()});
    plot_line_->set(std::move(polygon), plot);
    placeMark();
}

void TChart::placeMark() {
    if (marked_ < 0) return;
    const QPointF point = series_->Points()[static_cast<std::size_t>(marked_)];
    const QRectF plot = chart()->plotArea();
    const double x =
        plot.left() + static_cast<double>((point.x() - x_range_.low) / (x_range_.high - x_range_.low)) * plot.width();
    mark_->setPos(x, plot.bottom() - plotY(point.y()) * plot.height());
    mark_->show();
}

double TChart::plotY(double y) const {
    const long double value = logarithmic_shown_ ? std::log10(static_cast<long double>(y)) : y;
    return static_cast<double>((value - plot_low_) / (plot_high_ - plot_low_));
}

void TChart::setAxis(QCategoryAxis *axis, double low, double high, const QList<QPair<QString, double>> &ticks) {
    for (const QString &label : axis->categoriesLabels()) axis->remove(label);
    // Categories run from the start value to each tick; the first must not be empty.
    axis->setStartValue(low - (high - low));
    axis->setRange(low, high);
    for (const auto &[label, at] : ticks) axis->append(label, at);
}

QList<QPointF> TChart::DrawnPoints() const { return drawn_; }

void TChart::invalidate() {
    if (!stale_) {
        stale_ = true;
        QTimer::singleShot(0, this, &TChart::Redraw);
    }
}

void TChart::seriesCleared() {
    zoom_.reset();
    unmark();
    drawn_first_ = drawn_end_ = 0;
}

void TChart::plotAreaChanged() {
    if (series_->Count() > 0 && pixelColumns() != drawn_columns_)
        invalidate();
    else
        placeLine();
}

void TChart::resizeEvent(QResizeEvent *event) {
    QChartView::resizeEvent(event);
    // The number of ticks follows the size.
    if (size() != drawn_size_) invalidate();
}

int TChart::pixelColumns() const {
    // Before the first layout the plot area is empty; the view's width will do until then.
    double width = chart()->plotArea().width();
    if (width < 1) width = std::max(1, this->width());
    return static_cast<int>(std::ceil(width * devicePixelRatioF()));
}

std::optional<double> TChart::xAt(QPoint position) const {
    const QPointF in_chart = chart()->mapFromScene(mapToScene(position));
    if (!chart()->plotArea().contains(in_chart)) return std::nullopt;
    return chart()->mapToValue(in_chart, line_).x();
}

void TChart::markNearest(QPoint position) {
    const std::optional<double> x = xAt(position);
    if (!x || drawn_first_ >= drawn_end_) {
        unmark();
        return;
    }
    const std::vector<QPointF> &points = series_->Points();
    const auto first = points.begin() + drawn_first_;
    const auto end = points.begin() + drawn_end_;
    auto nearest = std::lower_bound(first, end, *x, [](const QPointF &point, double at) { return point.x() < at; });
    if (nearest == end || (nearest != first && *x - std::prev(nearest)->x() <= nearest->x() - *x)) --nearest;
    const qsizetype index = nearest - points.begin();
    if (index != marked_) {
        marked_ = index;
        placeMark();
    }
    QToolTip::showText(mapToGlobal(position), PointText(index), this);
}

void TChart::unmark() {
    if (marked_ < 0) return;
    marked_ = -1;
    mark_->hide();
    QToolTip::hideText();
}

void TChart::contextMenuEvent(QContextMenuEvent *event) {
    unmark();
    QMenu menu(this);
    menu.addAction(logarithmic_action_);
    menu.addAction(show_all_action_);
    menu.addSeparator();
    menu.addAction(save_action_);
    menu.exec(event->globalPos());
}

void TChart::mousePressEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton || !xAt(event->position().toPoint())) {
        QChartView::mousePressEvent(event);
        return;
    }
    unmark();
    drag_from_ = event->position().toPoint().x();
    if (!rubber_band_) rubber_band_ = new QRubberBand(QRubberBand::Rectangle, viewport());
    rubber_band_->setGeometry(QRect());
    rubber_band_->show();
}

void TChart::mouseMoveEvent(QMouseEvent *event) {
    const QPoint position = event->position().toPoint();
    if (!drag_from_) {
        markNearest(position);
        return;
    }
    // The band spans the plot's height, between the press and the pointer within the plot.
    const QRect plot = mapFromScene(chart()->mapToScene(chart()->plotArea())).boundingRect();
    const int to = std::clamp(position.x(), plot.left(), plot.right());
    rubber_band_->setGeometry(
        QRect(QPoint(std::min(*drag_from_, to), plot.top()), QPoint(std::max(*drag_from_, to), plot.bottom())));
}

void TChart::mouseReleaseEvent(QMouseEvent *event) {
    if (!drag_from_ || event->button() != Qt::LeftButton) {
        QChartView::mouseReleaseEvent(event);
        return;
    }
    const int from = *drag_from_;
    drag_from_.reset();
    rubber_band_->hide();
    const QRect plot = mapFromScene(chart()->mapToScene(chart()->plotArea())).boundingRect();
    const int to = std::clamp(event->position().toPoint().x(), plot.left(), plot.right());
    if (std::abs(to - from) < least_drag) return;
    const std::optional<double> low = xAt(QPoint(from, plot.center().y()));
    const std::optional<double> high = xAt(QPoint(to, plot.center().y()));
    if (low && high) ZoomX(*low, *high);
}

void TChart::mouseDoubleClickEvent(QMouseEvent *event) {
    if (event->button() == Qt::LeftButton)
        ShowAll();
    else
        QChartView::mouseDoubleClickEvent(event);
}

void TChart::leaveEvent(QEvent *event) {
    unmark();
    QChartView::leaveEvent(event);
}

bool TChart::SaveAs(const QString &path) {
    const SaveWords words{QStringLiteral("Сохранение графика…"),
                          QStringLiteral("Не удалось сохранить график в файл «%1»: %2")};
    return save_file(this, path, words, [this, &path](QIODevice &file, const SaveProgress &) {
        if (QFileInfo(path).suffix().compare(QLatin1String("svg"), Qt::CaseInsensitive) != 0)
            return grab().save(&file, "PNG") ? Written::whole : Written::failed;
        QSvgGenerator svg;
        svg.setOutputDevice(&file);
        svg.setSize(size());
        svg.setViewBox(rect());
        // A CSS pixel is a 96th of an inch: viewers show the picture at its size on screen.
        svg.setResolution(96);
        svg.setTitle(title());
        QPainter painter;
        if (!painter.begin(&svg)) return Written::failed;
        render(&painter);
        return painter.end() ? Written::whole : Written::failed;
    });
}

void TChart::saveFromMenu() {
    const QString path = ask_save_name(this, QStringLiteral("Сохранить график"), QStringLiteral("график.png"),
                                       {{QStringLiteral("Рисунок PNG (*.png)"), QStringLiteral(".png")},
                                        {QStringLiteral("Рисунок SVG (*.svg)"), QStringLiteral(".svg")}});
    if (!path.isEmpty()) TApplication::guard([&] { SaveAs(path); });
}
