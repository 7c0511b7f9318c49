// TChart, the widget: its settings and lines, and the lines drawn again when
// they, the view or the plot's size changed. Its other jobs: the mark, its readout and
// keys (tchart_mark.cpp), the drag zoom (tchart_zoom.cpp), the actions, tool
// row and menu (tchart_actions.cpp), pictures and paper (tchart_pictures.cpp).
#include "components/chart/tchart.h"

#include <QAction>
#include <QTimer>

#include <algorithm>

#include "components/chart/chart_scene.h"
#include "components/chart/chart_scene_mark.h"
#include "components/chart/chart_scene_palette.h"
#include "components/chart/chart_scene_picture.h"
#include "components/chart/tchart_tools.h"
#include "components/chart/tlineseries.h"

// Turns changes in the lines or settings into at most one pending draw. A change sets stale_ and
// queues Redraw, which gathers the lines, zoom, scale and colours through content() and has the
// LineChart lay them out. Until then drawnLayout() still gives the previous layout, so anything
// that reads it together with series_ relies on both having the same order. Changes that would
// leave indices pointing at the wrong points drop the mark and the laid-out points at once,
// without waiting for the draw.
TChart::TChart(QWidget *parent)
    : QChartView(new LineChart, parent),
      line_chart_(static_cast<LineChart *>(chart())),
      mark_(std::make_unique<ChartMark>(line_chart_)),
      series_{new TLineSeries(this)},
      tools_(new ChartTools(this, viewport())) {
    followPalette();
    viewport()->setMouseTracking(true);
    connect(tools_, &ChartTools::buttonsChanged, this, &TChart::placeTools);
    // The actions must exist before a line's cleared signal can arrive: seriesCleared uses
    // show_all_action_ without a null check.
    offerActions();
    connect(line_chart_, &QChart::plotAreaChanged, this, &TChart::plotAreaChanged);
    follow(series_.front());
}

void TChart::follow(TLineSeries *series) {
    connect(series, &TLineSeries::cleared, this, &TChart::seriesCleared);
    connect(series, &TLineSeries::changed, this, &TChart::invalidate);
    connect(series, &TLineSeries::titleChanged, this, &TChart::invalidate);
}

TLineSeries *TChart::AddSeries() {
    auto *series = new TLineSeries(this);
    series_.push_back(series);
    follow(series);
    invalidate();
    return series;
}

// The search starts at the second line, so passing the first, a null or another chart's line finds
// nothing and deletes nothing.
void TChart::RemoveSeries(TLineSeries *series) {
    const auto found = std::find(series_.begin() + 1, series_.end(), series);
    if (found == series_.end()) return;
    series_.erase(found);
    delete series;
    // The lines after it move up a place: what was drawn of them is no longer theirs.
    unmark();
    // pointsInView() indexes series_ by the layout's line number: with three lines drawn and two
    // left, a remembered index of 2 would read past the end.
    line_chart_->forgetPoints();
    invalidate();
}

QPen TChart::SeriesPen(qsizetype index) const { return line_chart_->linePen(index); }

// The bound is the number of lines laid out, not series_.size(): a line just added has no layout
// until the next Redraw and gets the static empty vector, which outlives the call.
const std::vector<plot::Point> &TChart::DrawnPoints(qsizetype index) const {
    static const std::vector<plot::Point> none;
    const plot::ChartLayout &drawn = drawnLayout();
    return index >= 0 && static_cast<std::size_t>(index) < drawn.line_count()
               ? drawn.line(static_cast<std::size_t>(index)).drawn
               : none;
}

const std::vector<plot::Point> &TChart::PlottedPoints(qsizetype index) const {
    static const std::vector<plot::Point> none;
    const plot::ChartLayout &drawn = drawnLayout();
    return index >= 0 && static_cast<std::size_t>(index) < drawn.line_count()
               ? drawn.line(static_cast<std::size_t>(index)).plotted
               : none;
}

// Defined here, where ChartMark is a complete type, as the unique_ptr needs to delete it.
TChart::~TChart() = default;

QString TChart::title() const { return chart()->title(); }

void TChart::setTitle(const QString &title) { chart()->setTitle(title); }

QColor TChart::seriesColor() const { return line_chart_->lineColor(); }

void TChart::setSeriesColor(const QColor &color) { line_chart_->setLineColor(color); }

QString TChart::emptyText() const { return line_chart_->emptyText(); }

void TChart::setEmptyText(const QString &text) { line_chart_->setEmptyText(text); }

void TChart::setDecimalSeparator(const QString &separator) {
    if (separator == separator_) return;
    separator_ = separator;
    invalidate();
}

void TChart::setLogarithmic(bool on) {
    // Checking the action emits toggled, which calls this method again. Ex: off, then
    // setLogarithmic(true) -> the inner call stores true and invalidates, and the outer one finds
    // nothing left to do.
    logarithmic_action_->setChecked(on);
    if (on == logarithmic_) return;
    logarithmic_ = on;
    invalidate();
}

const plot::ChartLayout &TChart::drawnLayout() const { return line_chart_->laidOut(); }

ChartContent TChart::content() const {
    plot::ChartFrame view;
    view.zoom = zoom_;
    view.logarithmic = logarithmic_;
    view.separator = separator_.toStdString();
    std::vector<ChartLine> lines;
    for (const TLineSeries *series : series_) lines.push_back({series->Line(), series->Title()});
    return {title(), seriesColor(), chart_colours(palette()), std::move(lines), std::move(view), emptyText()};
}

bool TChart::anyPoints() const {
    return std::any_of(series_.begin(), series_.end(), [](const TLineSeries *series) { return series->Count() > 0; });
}

void TChart::Redraw() {
    if (!stale_) return;
    // Cleared before the drawing, so that a change arriving during it queues another draw instead
    // of being lost.
    stale_ = false;
    for (TLineSeries *series : series_) series->Drawn();
    unmark();
    drawn_size_ = size();
    const ChartContent shown = content();
    line_chart_->layOut(shown.lines, shown.view, devicePixelRatioF());
    logarithmic_action_->setEnabled(drawnLayout().logarithmic_offered);
}

QStringList TChart::labels(const std::vector<plot::Tick> &ticks) {
    QStringList texts;
    for (const plot::Tick &tick : ticks) texts.append(QString::fromStdString(tick.label));
    return texts;
}

void TChart::invalidate() {
    if (!stale_) {
        stale_ = true;
        // The timer is bound to this chart, so it dies with it; after a direct Redraw() its late
        // call finds stale_ false and returns.
        QTimer::singleShot(0, this, &TChart::Redraw);
    }
}

// One line's clearing resets the zoom for all of them, while RemoveSeries keeps it.
void TChart::seriesCleared() {
    zoom_.reset();
    show_all_action_->setEnabled(false);
    unmark();
    line_chart_->forgetPoints();
}

void TChart::plotAreaChanged() {
    // Lines are reduced to pixel columns, so only another column count needs a new layout;
    // otherwise the points already reduced are just placed again.
    if (anyPoints() && line_chart_->pixelColumns(devicePixelRatioF()) != drawnLayout().columns)
        invalidate();
    else
        line_chart_->placeLines();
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

void TChart::changeEvent(QEvent *event) {
    QChartView::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) followPalette();
}

void TChart::followPalette() {
    const ChartColours colours = chart_colours(palette());
    line_chart_->setColours(colours);
    mark_->setColours(colours);
}
