#include "components/chart/tchart.h"

#include <QAccessible>
#include <QAction>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QRubberBand>
#include <QTimer>
#include <QToolTip>

#include <cmath>

#include "components/chart/chart_mark.h"
#include "components/chart/chart_palette.h"
#include "components/chart/chart_picture.h"
#include "components/chart/chart_tools.h"
#include "components/chart/line_chart.h"
#include "components/app/save_file.h"
#include "components/app/tapplication.h"
#include "components/chart/tlineseries.h"

namespace {

// A drag narrower than this, in pixels, is a click.
constexpr double least_drag = 4;

}  // namespace

TChart::TChart(QWidget *parent)
    : QChartView(new LineChart, parent),
      line_chart_(static_cast<LineChart *>(chart())),
      mark_(std::make_unique<ChartMark>(line_chart_)),
      series_(new TLineSeries(this)),
      logarithmic_action_(new QAction(QStringLiteral("Логарифмическая шкала"), this)),
      show_all_action_(new QAction(QStringLiteral("Показать всё"), this)),
      save_action_(new QAction(QStringLiteral("Сохранить график…"), this)),
      tools_(new ChartTools(this, viewport())) {
    followPalette();
    viewport()->setMouseTracking(true);

    // Short words on the tool buttons; the menu and the tooltips say them whole.
    logarithmic_action_->setIconText(QStringLiteral("log"));
    show_all_action_->setIconText(QStringLiteral("Всё"));
    save_action_->setIconText(QStringLiteral("Рисунок"));
    tools_->addActions({logarithmic_action_, show_all_action_, save_action_});
    show_all_action_->setEnabled(false);

    logarithmic_action_->setObjectName(QStringLiteral("logarithmic"));
    logarithmic_action_->setCheckable(true);
    logarithmic_action_->setEnabled(false);
    show_all_action_->setObjectName(QStringLiteral("show_all"));
    save_action_->setObjectName(QStringLiteral("save"));
    connect(logarithmic_action_, &QAction::toggled, this, &TChart::setLogarithmic);
    connect(show_all_action_, &QAction::triggered, this, &TChart::ShowAll);
    connect(save_action_, &QAction::triggered, this, &TChart::saveFromMenu);
    connect(line_chart_, &QChart::plotAreaChanged, this, &TChart::plotAreaChanged);
    connect(series_, &TLineSeries::cleared, this, &TChart::seriesCleared);
    connect(series_, &TLineSeries::changed, this, &TChart::invalidate);
}

TChart::~TChart() = default;

QString TChart::title() const { return chart()->title(); }

void TChart::setTitle(const QString &title) { chart()->setTitle(title); }

QColor TChart::seriesColor() const { return line_chart_->lineColor(); }

void TChart::setSeriesColor(const QColor &color) {
    line_chart_->setLineColor(color);
    mark_->setColor(color);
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

const plot::ChartLayout &TChart::layout() const { return line_chart_->laidOut(); }

QWidget *TChart::Tools() const { return tools_; }

void TChart::placeTools() {
    // The title's row is the room above the plot.
    tools_->placeIn(QRect(0, 0, viewport()->width(), static_cast<int>(std::floor(plotInViewport().top()))));
}

void TChart::ZoomX(double low, double high) {
    zoom_ = plot::zoom_years(low, high);
    show_all_action_->setEnabled(true);
    invalidate();
}

void TChart::ShowAll() {
    if (!zoom_) return;
    zoom_.reset();
    show_all_action_->setEnabled(false);
    invalidate();
}

void TChart::setPointText(std::function<QString(qsizetype)> text) { point_text_ = std::move(text); }

QString TChart::PointText(qsizetype index) const {
    if (point_text_) return point_text_(index);
    const plot::Point point = series_->Points()[static_cast<std::size_t>(index)];
    return QStringLiteral("%1: %2").arg(point.x, 0, 'g', 17).arg(point.y, 0, 'g', 17);
}

QAction *TChart::Action(const char *name) const {
    for (QAction *action : {logarithmic_action_, show_all_action_, save_action_})
        if (action->objectName() == QLatin1String(name)) return action;
    return nullptr;
}

ChartContent TChart::content() const {
    plot::ChartFrame view;
    view.zoom = zoom_;
    view.logarithmic = logarithmic_;
    view.separator = separator_.toStdString();
    return {title(), seriesColor(), chart_colours(palette()), series_->Line(), std::move(view)};
}

void TChart::Redraw() {
    if (!stale_) return;
    stale_ = false;
    series_->Drawn();
    unmark();
    drawn_size_ = size();
    const ChartContent shown = content();
    line_chart_->layOut(shown.line, shown.view, devicePixelRatioF());
    logarithmic_action_->setEnabled(layout().logarithmic_offered);
}

void TChart::placeMark() {
    if (marked_ < 0) return;
    mark_->showAt(line_chart_->positionOf(series_->Points()[static_cast<std::size_t>(marked_)]));
}

QStringList TChart::labels(const std::vector<plot::Tick> &ticks) {
    QStringList texts;
    for (const plot::Tick &tick : ticks) texts.append(QString::fromStdString(tick.label));
    return texts;
}

void TChart::invalidate() {
    if (!stale_) {
        stale_ = true;
        QTimer::singleShot(0, this, &TChart::Redraw);
    }
}

void TChart::seriesCleared() {
    zoom_.reset();
    show_all_action_->setEnabled(false);
    unmark();
    line_chart_->forgetPoints();
}

void TChart::plotAreaChanged() {
    if (series_->Count() > 0 && line_chart_->pixelColumns(devicePixelRatioF()) != layout().columns)
        invalidate();
    else
        line_chart_->placeLine();
    placeMark();
    placeTools();
}

void TChart::resizeEvent(QResizeEvent *event) {
    QChartView::resizeEvent(event);
    placeTools();
    // The number of ticks follows the size.
    if (size() != drawn_size_) invalidate();
}

QRectF TChart::plotInViewport() const {
    return viewportTransform().mapRect(chart()->mapRectToScene(chart()->plotArea()));
}

std::optional<double> TChart::xAt(QPoint position) const {
    return line_chart_->yearAt(chart()->mapFromScene(mapToScene(position)));
}

plot::PointsInView TChart::pointsInView() const {
    return {series_->Points(), layout().first, layout().end, layout().x_range};
}

void TChart::markNearest(QPoint position) {
    const std::optional<double> x = xAt(position);
    const std::optional<std::size_t> index = x ? plot::nearest_point(pointsInView(), *x) : std::nullopt;
    if (!index) {
        unmark();
        return;
    }
    mark(static_cast<qsizetype>(*index));
    mark_follows_pointer_ = true;
    mark_->hideReadout();
    QToolTip::showText(mapToGlobal(position), PointText(marked_), this);
}

void TChart::mark(qsizetype index) {
    if (index == marked_) return;
    marked_ = index;
    placeMark();
    QAccessibleValueChangeEvent event(this, series_->Points()[static_cast<std::size_t>(index)].x);
    QAccessible::updateAccessibility(&event);
    // Readers speak a newly focused child, not a value: the marked point is one (chart_accessible.h).
    if (!QAccessible::isActive() || !hasFocus()) return;
    if (QAccessibleInterface *point = QAccessible::queryAccessibleInterface(this)->focusChild()) {
        QAccessibleEvent focus(point, QAccessible::Focus);
        QAccessible::updateAccessibility(&focus);
    }
}

QString TChart::ReadoutText() const { return mark_->readoutText(); }

std::pair<double, double> TChart::YearsInView() const {
    if (layout().first >= layout().end) return {layout().x_range.low, layout().x_range.high};
    const std::span<const plot::Point> points = series_->Points();
    return {points[layout().first].x, points[layout().end - 1].x};
}

bool TChart::MarkYear(double x) {
    Redraw();
    const std::optional<std::size_t> index = plot::nearest_point(pointsInView(), x);
    if (!index) return false;
    mark(static_cast<qsizetype>(*index));
    return true;
}

void TChart::keyPressEvent(QKeyEvent *event) {
    Redraw();
    plot::MarkMove move;
    switch (event->key()) {
    case Qt::Key_Left: move = plot::MarkMove::previous; break;
    case Qt::Key_Right: move = plot::MarkMove::next; break;
    case Qt::Key_PageUp: move = plot::MarkMove::page_back; break;
    case Qt::Key_PageDown: move = plot::MarkMove::page_on; break;
    case Qt::Key_Home: move = plot::MarkMove::first; break;
    case Qt::Key_End: move = plot::MarkMove::last; break;
    default: QChartView::keyPressEvent(event); return;
    }
    const std::optional<std::size_t> marked =
        marked_ < 0 ? std::nullopt : std::optional(static_cast<std::size_t>(marked_));
    const std::optional<std::size_t> to = plot::move_mark(pointsInView(), marked, move);
    if (!to) {
        QChartView::keyPressEvent(event);
        return;
    }
    mark(static_cast<qsizetype>(*to));
    // The keys' mark and its readout stay when the pointer leaves.
    mark_follows_pointer_ = false;
    QToolTip::hideText();
    mark_->showReadout(PointText(marked_));
}

void TChart::unmark() {
    if (marked_ < 0) return;
    marked_ = -1;
    mark_->hide();
    QToolTip::hideText();
    QAccessibleValueChangeEvent event(this, QVariant());
    QAccessible::updateAccessibility(&event);
}

void TChart::changeEvent(QEvent *event) {
    QChartView::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) followPalette();
}

void TChart::followPalette() {
    const ChartColours colours = chart_colours(palette());
    colour_chart(*line_chart_, colours);
    mark_->setColours(colours);
}

void TChart::contextMenuEvent(QContextMenuEvent *event) {
    unmark();
    QMenu menu(this);
    menu.addAction(logarithmic_action_);
    menu.addAction(show_all_action_);
    menu.addSeparator();
    menu.addAction(save_action_);
    // The window's own actions for the chart (addAction), after the chart's.
    menu.addActions(actions());
    menu.exec(event->globalPos());
}

void TChart::mousePressEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton || !xAt(event->position().toPoint())) {
        QChartView::mousePressEvent(event);
        return;
    }
    unmark();
    drag_from_ = event->position().x();
    if (!rubber_band_) rubber_band_ = new QRubberBand(QRubberBand::Rectangle, viewport());
    rubber_band_->setGeometry(QRect());
    rubber_band_->show();
}

void TChart::mouseMoveEvent(QMouseEvent *event) {
    if (!drag_from_) {
        markNearest(event->position().toPoint());
        return;
    }
    // The band spans the plot's height, between the press and the pointer within the plot.
    const QRectF plot = plotInViewport();
    const plot::PixelSpan span = plot::drag_span(*drag_from_, event->position().x(), plot.left(), plot.right());
    rubber_band_->setGeometry(QRectF(span.left, plot.top(), span.width(), plot.height()).toAlignedRect());
}

void TChart::mouseReleaseEvent(QMouseEvent *event) {
    if (!drag_from_ || event->button() != Qt::LeftButton) {
        QChartView::mouseReleaseEvent(event);
        return;
    }
    const double from = *drag_from_;
    drag_from_.reset();
    rubber_band_->hide();
    const QRectF plot = plotInViewport();
    const plot::PixelSpan span = plot::drag_span(from, event->position().x(), plot.left(), plot.right());
    if (span.width() < least_drag) return;
    const Range years = plot::years_of(span, plot.left(), plot.right(), XRange());
    ZoomX(years.low, years.high);
}

void TChart::mouseDoubleClickEvent(QMouseEvent *event) {
    if (event->button() == Qt::LeftButton)
        ShowAll();
    else
        QChartView::mouseDoubleClickEvent(event);
}

void TChart::leaveEvent(QEvent *event) {
    if (mark_follows_pointer_) unmark();
    QChartView::leaveEvent(event);
}

void TChart::Paint(QPainter &painter, const QRectF &target) const { Paint(painter, target, series_->Line()); }

void TChart::Paint(QPainter &painter, const QRectF &target, const plot::LinePoints &line) const {
    const qreal chart_pixels = static_cast<qreal>(logicalDpiX()) / painter.device()->logicalDpiX();
    const ChartContent shown = content();
    const ChartContent on_paper{shown.title, shown.line_color, paper_colours(), line, shown.view};
    paint_chart(painter, target, target.size() * chart_pixels, on_paper);
}

bool TChart::SaveAs(const QString &path) {
    return save_chart_picture(this, path, {size(), devicePixelRatio(), renderHints()}, content());
}

void TChart::saveFromMenu() {
    const QString path = ask_save_name(this, QStringLiteral("Сохранить график"), QStringLiteral("график.png"),
                                       {{QStringLiteral("Рисунок PNG (*.png)"), QStringLiteral(".png")},
                                        {QStringLiteral("Рисунок SVG (*.svg)"), QStringLiteral(".svg")}});
    if (!path.isEmpty()) TApplication::guard([&] { SaveAs(path); });
}
