/*
 * Draws one series of points as a zoomable line over two axes and lets the pointer or the keys
 * mark a point and read it. Changes to the points, zoom, scale or separator go through
 * invalidate(), which queues one Redraw() for the next turn of the event loop. Redraw() has
 * lay_out_chart turn the series into layout_: ranges, ticks, the points to draw and the span
 * [first, end) of points in view. The axes, the line and the search for a point to mark read that
 * layout, so code that marks a point calls Redraw() first if a change may be pending. A mark lasts
 * until the next layout, which drops it.
 */
#include "components/tchart.h"

#include <QAccessible>
#include <QAction>
#include <QActionEvent>
#include <QCategoryAxis>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGraphicsEllipseItem>
#include <QGraphicsRectItem>
#include <QGraphicsSimpleTextItem>
#include <QHBoxLayout>
#include <QGraphicsLayout>
#include <QKeyEvent>
#include <QLineSeries>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QRubberBand>
#include <QSvgGenerator>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>

#include <algorithm>
#include <cmath>

#include "components/chart_palette.h"
#include "components/plot_line.h"
#include "components/save_file.h"
#include "components/tapplication.h"
#include "components/tlineseries.h"

namespace {

// The line's width and the mark's diameter, in pixels.
constexpr int line_width = 1;
constexpr double mark_size = 9;
// Room around the readout's text, in pixels.
constexpr double readout_padding = 3;
// Over the plot area, its grid and the axes' lines (Qt Charts stacks them from 0 up).
constexpr double above_the_plot = 1000;
// Between the tool buttons and the chart's top right corner, in pixels.
constexpr int tools_margin = 4;
// A drag narrower than this is a click.
constexpr int least_drag = 4;

}  // namespace

// The chart takes over line_ and both axes in addSeries and addAxis, and each axis must be in the
// chart before line_ is attached to it. The graphics items and widgets belong to the parents given
// here.
TChart::TChart(QWidget *parent)
    : QChartView(parent),
      line_(new QLineSeries),
      plot_line_(new PlotLine(chart())),
      mark_(new QGraphicsEllipseItem(chart())),
      readout_(new QGraphicsRectItem(chart())),
      readout_text_(new QGraphicsSimpleTextItem(readout_)),
      x_axis_(new QCategoryAxis),
      y_axis_(new QCategoryAxis),
      series_(new TLineSeries(this)),
      logarithmic_action_(new QAction(QStringLiteral("Логарифмическая шкала"), this)),
      show_all_action_(new QAction(QStringLiteral("Показать всё"), this)),
      save_action_(new QAction(QStringLiteral("Сохранить график…"), this)),
      tools_(new QWidget(viewport())) {
    QChart *plot = chart();
    // The plot takes the page: no card around it, no legend of one unnamed line.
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
        // Gives the mapping a range of some width before the first layout; the y axis keeps 0 to 1
        // for good, as shares of the plot's height.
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
    // Centred on the item's own origin, so the setPos() in placeMark() puts the middle of the mark
    // on the point.
    mark_->setRect(-mark_size / 2, -mark_size / 2, mark_size, mark_size);
    mark_->hide();
    readout_->setZValue(above_the_plot + 2);
    readout_->hide();
    followPalette();
    // Without tracking, move events come only while a button is held, and hovering would mark
    // nothing.
    viewport()->setMouseTracking(true);

    // Short words on the tool buttons; the menu and the tooltips say them whole.
    logarithmic_action_->setIconText(QStringLiteral("log"));
    show_all_action_->setIconText(QStringLiteral("Всё"));
    save_action_->setIconText(QStringLiteral("Рисунок"));
    // The layout has to exist before the first addToolButton(), which adds the button to it.
    auto *tools_layout = new QHBoxLayout(tools_);
    tools_layout->setContentsMargins(0, 0, 0, 0);
    tools_layout->setSpacing(2);
    for (QAction *action : {logarithmic_action_, show_all_action_, save_action_}) addToolButton(action);
    tools_->hide();
    show_all_action_->setEnabled(false);

    // Action() finds the actions by these object names, so renaming one breaks its callers.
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

// The mark's fill follows the line; its outline comes from the palette. No layout depends on the
// colour, so none is asked for.
void TChart::setSeriesColor(const QColor &color) {
    plot_line_->setPen(QPen(color, line_width));
    mark_->setBrush(color);
}

// The separator is part of the tick labels, whose widths the layout measures, so a new one needs a
// whole new layout.
void TChart::setDecimalSeparator(const QString &separator) {
    if (separator == separator_) return;
    separator_ = separator;
    invalidate();
}

// Serves both the action and direct callers. Called directly with a new value, setChecked() emits
// toggled and enters this method again; that inner call does the work, and the outer one then
// finds the value already set and returns. From a click the action is checked already and
// setChecked() does nothing.
void TChart::setLogarithmic(bool on) {
    logarithmic_action_->setChecked(on);
    if (on == logarithmic_) return;
    logarithmic_ = on;
    invalidate();
}

// Needs the layout of tools_. Separators are passed over: they can come in through the window's
// addAction() and mean something in the menu alone.
void TChart::addToolButton(QAction *action) {
    if (action->isSeparator()) return;
    auto *button = new QToolButton(tools_);
    button->setDefaultAction(action);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setAutoRaise(false);
    // The keys reach the same actions through the context menu; the tab order stays the window's.
    button->setFocusPolicy(Qt::NoFocus);
    // The button shows the short icon text, so the tooltip and the accessible name carry the whole
    // one: "Сохранить график…" gives "Сохранить график".
    button->setToolTip(QString(action->text()).remove(QStringLiteral("…")));
    button->setAccessibleName(button->toolTip());
    tools_->layout()->addWidget(button);
    placeTools();
}

// No layout manages tools_ within the viewport, so it is placed by hand whenever its buttons or
// the view's width change. The size is settled first because the position depends on it: tools 150
// wide in a viewport of 600 go to x = 600 - 150 - 4 = 446.
void TChart::placeTools() {
    tools_->adjustSize();
    tools_->move(viewport()->width() - tools_->width() - tools_margin, tools_margin);
}

void TChart::showTools(bool shown) {
    if (shown == tools_->isVisible()) return;
    placeTools();
    tools_->setVisible(shown);
}

// Gives each action the window adds a button beside the chart's own. The three built-in actions
// are never passed to addAction(), so they get no second button here.
void TChart::actionEvent(QActionEvent *event) {
    QChartView::actionEvent(event);
    if (event->type() == QEvent::ActionAdded) addToolButton(event->action());
    if (event->type() == QEvent::ActionRemoved)
        for (auto *button : tools_->findChildren<QToolButton *>())
            if (button->defaultAction() == event->action()) delete button;
}

void TChart::enterEvent(QEnterEvent *event) {
    pointer_over_ = true;
    showTools(true);
    QChartView::enterEvent(event);
}

void TChart::focusInEvent(QFocusEvent *event) {
    showTools(true);
    QChartView::focusInEvent(event);
}

// The tools stay while either the pointer or the focus is on the chart: this asks for the pointer,
// leaveEvent() for the focus.
void TChart::focusOutEvent(QFocusEvent *event) {
    showTools(pointer_over_);
    QChartView::focusOutEvent(event);
}

void TChart::ZoomX(double low, double high) {
    if (high < low) std::swap(low, high);
    if (high - low < 1) {
        const double middle = (low + high) / 2;
        low = middle - 0.5;
        high = middle + 0.5;
    }
    zoom_ = Range{low, high};
    show_all_action_->setEnabled(true);
    invalidate();
}

void TChart::ShowAll() {
    // With no zoom there is nothing to undo, so a double click on the whole chart costs no layout.
    if (!zoom_) return;
    zoom_.reset();
    show_all_action_->setEnabled(false);
    invalidate();
}

void TChart::setPointText(std::function<QString(qsizetype)> text) { point_text_ = std::move(text); }

// `index` counts from the start of the series, not of the view, and must be a valid one: it is not
// checked here. Without a text function, 17 significant digits are shown, enough to tell any two
// doubles apart, so 0.1 reads 0.10000000000000001.
QString TChart::PointText(qsizetype index) const {
    if (point_text_) return point_text_(index);
    const plot::Point point = series_->Points()[static_cast<std::size_t>(index)];
    return QStringLiteral("%1: %2").arg(point.x, 0, 'g', 17).arg(point.y, 0, 'g', 17);
}

// Looks among the chart's own three actions; for any other name, those of actions added by the
// window included, the result is null.
QAction *TChart::Action(const char *name) const {
    for (QAction *action : {logarithmic_action_, show_all_action_, save_action_})
        if (action->objectName() == QLatin1String(name)) return action;
    return nullptr;
}

// Runs from the timer of invalidate(), or directly where the layout is needed at once. After a
// direct call the queued one finds stale_ false and returns.
void TChart::Redraw() {
    if (!stale_) return;
    // Cleared before the work: new axis labels can change the plot area and lead to invalidate(),
    // which would be ignored while stale_ is still true, and the request lost.
    stale_ = false;
    series_->Drawn();
    // marked_ is an index into the points, which may have changed or left the view since it was
    // set.
    unmark();
    drawn_size_ = size();
    const QFontMetrics x_label_metrics(x_axis_->labelsFont());
    // The measuring function holds x_label_metrics by reference, so the frame must not outlive
    // this call.
    const plot::ChartFrame frame{zoom_,
                                 logarithmic_,
                                 separator_.toStdString(),
                                 width(),
                                 height(),
                                 pixelColumns(),
                                 [&](std::string_view label) {
                                     return x_label_metrics.horizontalAdvance(QString::fromUtf8(label));
                                 }};
    layout_ = plot::lay_out_chart(series_->Line(), frame);
    logarithmic_action_->setEnabled(layout_.logarithmic_offered);
    setAxis(x_axis_, static_cast<double>(layout_.x_range.low), static_cast<double>(layout_.x_range.high),
            layout_.x_ticks);
    setAxis(y_axis_, 0, 1, layout_.y_ticks);
    // New labels may have narrowed or widened the plot; the extremes, and so
    // the ranges, stay what they are in any number of columns.
    if (pixelColumns() != layout_.columns) layout_.reduce(series_->Line(), pixelColumns());
    // Called even if the plot area kept its size, as then no plotAreaChanged signal would bring
    // the new points to the line.
    placeLine();
}

// Maps the reduced points to chart pixels. Their y is already a share of the plot's height, and
// pixels grow downwards, hence bottom minus y. With x from 1990 to 2000 on a plot 600 wide
// starting at 50, x_scale is 60 and 1995 lands at 50 + 5 * 60 = 350.
void TChart::placeLine() {
    const QRectF plot = chart()->plotArea();
    const double x_low = static_cast<double>(layout_.x_range.low);
    const double x_scale = plot.width() / static_cast<double>(layout_.x_range.high - layout_.x_range.low);
    QPolygonF polygon;
    polygon.reserve(static_cast<qsizetype>(layout_.plotted.size()));
    for (const plot::Point &point : layout_.plotted)
        polygon.append({plot.left() + (point.x - x_low) * x_scale, plot.bottom() - point.y * plot.height()});
    plot_line_->set(std::move(polygon), plot);
    placeMark();
}

// Takes the point from the full series, so its y is a raw value and goes through plot_y() first,
// unlike the y of layout_.plotted. Also moves a visible readout along when the plot area changes.
void TChart::placeMark() {
    if (marked_ < 0) return;
    const plot::Point point = series_->Points()[static_cast<std::size_t>(marked_)];
    const QRectF plot = chart()->plotArea();
    const plot::Range x_range = layout_.x_range;
    const double x =
        plot.left() + static_cast<double>((point.x - x_range.low) / (x_range.high - x_range.low)) * plot.width();
    mark_->setPos(x, plot.bottom() - layout_.plot_y(point.y) * plot.height());
    mark_->show();
    if (readout_->isVisible()) placeReadout();
}

// Needs a marked point, as PointText() indexes with marked_. The text is set first because the box
// is sized from it.
void TChart::placeReadout() {
    readout_text_->setText(PointText(marked_));
    const QRectF text = readout_text_->boundingRect();
    readout_text_->setPos(readout_padding, readout_padding);
    readout_->setRect(0, 0, text.width() + 2 * readout_padding, text.height() + 2 * readout_padding);
    // Below and right of the mark, or where the chart has room for it.
    const QRectF room = chart()->rect();
    const QSizeF size = readout_->rect().size();
    QPointF at = mark_->pos() + QPointF(mark_size, mark_size);
    // Each direction flips on its own. With the mark at x 580, a box 60 wide and the chart ending
    // at 600, 589 + 60 passes the edge, so the box goes to 580 - 9 - 60 = 511.
    if (at.x() + size.width() > room.right()) at.setX(mark_->pos().x() - mark_size - size.width());
    if (at.y() + size.height() > room.bottom()) at.setY(mark_->pos().y() - mark_size - size.height());
    readout_->setPos(at);
    readout_->show();
}

void TChart::setAxis(QCategoryAxis *axis, double low, double high, const std::vector<plot::Tick> &ticks) {
    for (const QString &label : axis->categoriesLabels()) axis->remove(label);
    // Categories run from the start value to each tick; the first must not be empty.
    axis->setStartValue(low - (high - low));
    // For a range of 1990 to 2000 the start value is 1980, so a tick right at 1990 still ends a
    // category of some width.
    axis->setRange(low, high);
    // QCategoryAxis ignores a label it already has and an end not above the previous one, so the
    // ticks must ascend and their labels differ.
    for (const plot::Tick &tick : ticks) axis->append(QString::fromStdString(tick.label), tick.at);
}

QStringList TChart::labels(const std::vector<plot::Tick> &ticks) {
    QStringList texts;
    for (const plot::Tick &tick : ticks) texts.append(QString::fromStdString(tick.label));
    return texts;
}

// However many changes come before the event loop runs again, stale_ lets just the first start a
// timer: a new separator followed by a zoom costs one layout.
void TChart::invalidate() {
    if (!stale_) {
        stale_ = true;
        QTimer::singleShot(0, this, &TChart::Redraw);
    }
}

// The zoom and the mark belonged to the old points. Emptying [first, end) at once keeps the
// search, the keys and YearsInView() from indexing points that are gone before the next Redraw().
void TChart::seriesCleared() {
    zoom_.reset();
    show_all_action_->setEnabled(false);
    unmark();
    layout_.first = layout_.end = 0;
}

// A new number of pixel columns needs the points reduced again; a plot that merely moved or
// changed its height needs the same points mapped anew.
void TChart::plotAreaChanged() {
    if (series_->Count() > 0 && pixelColumns() != layout_.columns)
        invalidate();
    else
        placeLine();
}

void TChart::resizeEvent(QResizeEvent *event) {
    QChartView::resizeEvent(event);
    placeTools();
    // The number of ticks follows the size.
    if (size() != drawn_size_) invalidate();
}

// Counts device pixels, rounded up: a plot 640.4 wide at a ratio of 1.5 has 961 columns.
int TChart::pixelColumns() const {
    // Before the first layout the plot area is empty; the view's width will do until then.
    double width = chart()->plotArea().width();
    if (width < 1) width = std::max(1, this->width());
    return static_cast<int>(std::ceil(width * devicePixelRatioF()));
}

// Takes a position in the viewport; nothing comes back outside the plot area, which callers use as
// the test for being on the plot.
std::optional<double> TChart::xAt(QPoint position) const {
    const QPointF in_chart = chart()->mapFromScene(mapToScene(position));
    if (!chart()->plotArea().contains(in_chart)) return std::nullopt;
    return chart()->mapToValue(in_chart, line_).x();
}

// Binary search within the points in view, which must ascend in x. Among 1990, 1995 and 2000, a
// search for 1996 stops at 2000 and steps back to 1995, 1 away against 4. A tie goes to the
// earlier point, and an x outside the view to the nearest end.
std::optional<qsizetype> TChart::nearestInView(double x) const {
    if (layout_.first >= layout_.end) return std::nullopt;
    const std::vector<plot::Point> &points = series_->Points();
    const auto first = points.begin() + static_cast<std::ptrdiff_t>(layout_.first);
    const auto end = points.begin() + static_cast<std::ptrdiff_t>(layout_.end);
    auto nearest = std::lower_bound(first, end, x, [](const plot::Point &point, double at) { return point.x < at; });
    if (nearest == end || (nearest != first && x - std::prev(nearest)->x <= nearest->x - x)) --nearest;
    return nearest - points.begin();
}

// The pointer's way to a mark: the text is a tooltip at the pointer, so a readout left by the keys
// is hidden. The tooltip is shown even when mark() finds the same point, so it keeps up with the
// pointer.
void TChart::markNearest(QPoint position) {
    const std::optional<double> x = xAt(position);
    const std::optional<qsizetype> index = x ? nearestInView(*x) : std::nullopt;
    if (!index) {
        unmark();
        return;
    }
    mark(*index);
    mark_follows_pointer_ = true;
    readout_->hide();
    QToolTip::showText(mapToGlobal(position), PointText(*index), this);
}

void TChart::mark(qsizetype index) {
    // The pointer passes many positions nearest to one point; assistive tools hear of each point
    // once, not of every move.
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

// The readout is the keys' one: while the pointer marks points the text is in a tooltip and this
// is empty.
QString TChart::ReadoutText() const { return readout_->isVisible() ? readout_text_->text() : QString(); }

// The x of the first and last points in view, which may lie inside the axis range; with no points
// in view, the axis range itself.
std::pair<double, double> TChart::YearsInView() const {
    if (layout_.first >= layout_.end)
        return {static_cast<double>(layout_.x_range.low), static_cast<double>(layout_.x_range.high)};
    const std::vector<plot::Point> &points = series_->Points();
    return {points[layout_.first].x, points[layout_.end - 1].x};
}

// A pending Redraw() is done first: run later, it would take the new mark away, and until then the
// search would use the old view. False means no point is in view.
bool TChart::MarkYear(double x) {
    Redraw();
    const std::optional<qsizetype> index = nearestInView(x);
    if (!index) return false;
    mark(*index);
    return true;
}

void TChart::keyPressEvent(QKeyEvent *event) {
    Redraw();
    if (layout_.first >= layout_.end) {
        QChartView::keyPressEvent(event);
        return;
    }
    const auto first = static_cast<qsizetype>(layout_.first);
    const auto last = static_cast<qsizetype>(layout_.end) - 1;
    const std::vector<plot::Point> &points = series_->Points();
    // A page is a tenth of the visible range: with 1900 to 2000 in view, PageDown from 1950 marks
    // the point nearest to 1960.
    const double tenth = static_cast<double>((layout_.x_range.high - layout_.x_range.low) / 10);
    // From no mark, a step forward starts at the first point and one back at the last.
    const double marked_x = marked_ < 0 ? 0 : points[static_cast<std::size_t>(marked_)].x;
    qsizetype to = 0;
    switch (event->key()) {
    case Qt::Key_Left: to = marked_ < 0 ? last : std::max(first, marked_ - 1); break;
    case Qt::Key_Right: to = marked_ < 0 ? first : std::min(last, marked_ + 1); break;
    // Dereferenced unchecked here and below: the view was found to hold points above, so the
    // search has a result.
    case Qt::Key_PageUp: to = marked_ < 0 ? last : *nearestInView(marked_x - tenth); break;
    case Qt::Key_PageDown: to = marked_ < 0 ? first : *nearestInView(marked_x + tenth); break;
    case Qt::Key_Home: to = first; break;
    case Qt::Key_End: to = last; break;
    default: QChartView::keyPressEvent(event); return;
    }
    mark(to);
    // The keys' mark and its readout stay when the pointer leaves.
    mark_follows_pointer_ = false;
    QToolTip::hideText();
    // Called even when the mark did not move: at the last point, End after hovering still has to
    // turn the tooltip into the readout.
    placeReadout();
}

// Does nothing without a mark, so callers need not ask. The empty value tells assistive tools that
// no point is marked.
void TChart::unmark() {
    if (marked_ < 0) return;
    marked_ = -1;
    mark_->hide();
    readout_->hide();
    QToolTip::hideText();
    QAccessibleValueChangeEvent event(this, QVariant());
    QAccessible::updateAccessibility(&event);
}

void TChart::changeEvent(QEvent *event) {
    QChartView::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) followPalette();
}

// Runs once from the constructor and again on each palette change. The mark's fill is left alone,
// as it belongs to setSeriesColor().
void TChart::followPalette() {
    const ChartColours colours = chart_colours(palette());
    paint_chart(*chart(), colours);
    mark_->setPen(QPen(colours.text, 1));
    // The keys' readout is coloured as the pointer's, a tooltip.
    readout_->setBrush(colours.readout_page);
    readout_->setPen(QPen(colours.readout_text, 0));
    readout_text_->setBrush(colours.readout_text);
}

void TChart::contextMenuEvent(QContextMenuEvent *event) {
    unmark();
    QMenu menu(this);
    // The menu does not own the actions it is given, so they outlive it and keep serving the tool
    // buttons.
    menu.addAction(logarithmic_action_);
    menu.addAction(show_all_action_);
    menu.addSeparator();
    menu.addAction(save_action_);
    // The window's own actions for the chart (addAction), after the chart's.
    menu.addActions(actions());
    menu.exec(event->globalPos());
}

// A left press on the plot starts a drag; drag_from_ holds its x in viewport pixels, and its being
// set is what tells the move and release handlers that a drag is on.
void TChart::mousePressEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton || !xAt(event->position().toPoint())) {
        QChartView::mousePressEvent(event);
        return;
    }
    unmark();
    drag_from_ = event->position().toPoint().x();
    if (!rubber_band_) rubber_band_ = new QRubberBand(QRubberBand::Rectangle, viewport());
    // Emptied so that the previous drag's band does not flash up before the first move.
    rubber_band_->setGeometry(QRect());
    rubber_band_->show();
}

void TChart::mouseMoveEvent(QMouseEvent *event) {
    const QPoint position = event->position().toPoint();
    // Without a drag the move is a hover and marks a point; during one no point is marked.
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
    // Clamped, so a drag let go beyond the plot zooms up to its edge. From a press at 200, a
    // release at 203 is a click and one at 204 zooms.
    const int to = std::clamp(event->position().toPoint().x(), plot.left(), plot.right());
    if (std::abs(to - from) < least_drag) return;
    // Both ends are read at the plot's middle height: the button may be released above or below
    // the plot, where xAt() gives nothing. ZoomX() sorts the ends of a leftward drag.
    const std::optional<double> low = xAt(QPoint(from, plot.center().y()));
    const std::optional<double> high = xAt(QPoint(to, plot.center().y()));
    if (low && high) ZoomX(*low, *high);
}

// The first click of the pair has already passed through press and release as a drag too short to
// zoom, so just the double click acts.
void TChart::mouseDoubleClickEvent(QMouseEvent *event) {
    if (event->button() == Qt::LeftButton)
        ShowAll();
    else
        QChartView::mouseDoubleClickEvent(event);
}

// A mark set by the keys stays; one the pointer set goes with it.
void TChart::leaveEvent(QEvent *event) {
    if (mark_follows_pointer_) unmark();
    pointer_over_ = false;
    showTools(hasFocus());
    QChartView::leaveEvent(event);
}

// The suffix picks the format: svg in any case gives a drawing, anything else a PNG, whatever the
// name says. The writer never reports a cancel, so the result is true or save_file() throws.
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
        // Ended here rather than by the destructor: the picture is completed while the file is
        // still open, and a failure can be reported before the file replaces the old one.
        return painter.end() ? Written::whole : Written::failed;
    });
}

void TChart::saveFromMenu() {
    const QString path = ask_save_name(this, QStringLiteral("Сохранить график"), QStringLiteral("график.png"),
                                       {{QStringLiteral("Рисунок PNG (*.png)"), QStringLiteral(".png")},
                                        {QStringLiteral("Рисунок SVG (*.svg)"), QStringLiteral(".svg")}});
    // The path is empty when the dialog was dismissed. A name typed without a suffix has got the
    // chosen filter's, by which SaveAs() picks the format; its failures are thrown, hence the
    // guard.
    if (!path.isEmpty()) TApplication::guard([&] { SaveAs(path); });
}
