// The chart's scene (LineChart): the axes, the lines and their legend placed as plot::lay_out_chart works them out.
#include "components/chart/chart_scene.h"

#include <QCategoryAxis>
#include <QFontMetrics>
#include <QGraphicsLayout>
#include <QGraphicsTextItem>
#include <QLineSeries>
#include <QPen>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>

#include <algorithm>
#include <cmath>

#include "components/chart/chart_scene_legend.h"
#include "components/chart/chart_scene_line.h"

namespace {

// Over the plot area, its grid and the axes' lines (Qt Charts stacks them from 0 up).
constexpr double above_the_plot = 1000;
// The margins beside the plot at the least, and below it; above it, none but a widget's room.
constexpr plot::SideMargins least_side_margins{4, 12};
constexpr int bottom_margin = 2;
// Room a year's label keeps either side of its text: Qt Charts pads the text
// by a pixel, and a pixel more keeps the label off the chart's very edge.
constexpr int label_padding = 2;
// The legend's room: clear of the chart's sides, and below the axes' labels.
constexpr int legend_side = 4;
constexpr int legend_gap = 4;

}  // namespace

LineChart::LineChart(QGraphicsItem *parent)
    : QChart(parent),
      axes_holder_(new QLineSeries),
      lines_{new PlotLine(this)},
      x_axis_(new QCategoryAxis),
      y_axis_(new QCategoryAxis),
      empty_text_(new QGraphicsTextItem(this)),
      legend_(new ChartLegend(this)) {
    // The plot takes the page: no card around it, and not Qt's legend, which
    // knows only its own series: ours names the lines while there are several.
    setBackgroundBrush(Qt::white);
    setBackgroundRoundness(0);
    setDropShadowEnabled(false);
    layout()->setContentsMargins(0, 0, 0, 0);
    setMargins(QMargins(least_side_margins.left, 0, least_side_margins.right, bottom_margin));
    legend()->hide();
    setPlotAreaBackgroundVisible(false);
    addSeries(axes_holder_);
    addAxis(x_axis_, Qt::AlignBottom);
    addAxis(y_axis_, Qt::AlignLeft);
    for (QCategoryAxis *axis : {x_axis_, y_axis_}) {
        axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
        axis->setRange(0, 1);
    }
    // The series stays empty: it holds the axes; PlotLine draws the points.
    axes_holder_->attachAxis(x_axis_);
    axes_holder_->attachAxis(y_axis_);
    axes_holder_->setPointsVisible(false);
    axes_holder_->setPointLabelsVisible(false);
    lines_.front()->setZValue(above_the_plot);
    lines_.front()->setPen(linePen(0));
    // A few words, centred on as many lines as the plot's width needs.
    empty_text_->setZValue(above_the_plot);
    empty_text_->setFont(x_axis_->labelsFont());
    empty_text_->document()->setDefaultTextOption(QTextOption(Qt::AlignHCenter));
    empty_text_->hide();
    legend_->setZValue(above_the_plot);
    legend_->setFont(x_axis_->labelsFont());
    legend_->hide();
    plot_margins_ = margins();
    connect(this, &QChart::plotAreaChanged, this, &LineChart::plotAreaLaidOut);
}

void LineChart::setLineColor(const QColor &color) {
    line_color_ = color;
    penLines();
}

void LineChart::setColours(const ChartColours &colours) {
    colours_ = colours;
    colour_chart(*this, colours);
    empty_text_->setDefaultTextColor(colours.text);
    setEmptyTextOnPage();
    legend_->setTextColour(colours.text);
    penLines();
}

void LineChart::penLines() {
    for (std::size_t index = 0; index < lines_.size(); ++index)
        lines_[index]->setPen(linePen(static_cast<qsizetype>(index)));
    QList<ChartLegend::Entry> entries = legend_->entries();
    for (qsizetype index = 0; index < entries.size(); ++index) entries[index].pen = linePen(index);
    legend_->setEntries(std::move(entries));
}

QString LineChart::emptyText() const { return empty_text_->toPlainText(); }

void LineChart::setEmptyText(const QString &text) {
    empty_text_->setPlainText(text);
    setEmptyTextOnPage();
    placeEmptyText();
}

void LineChart::setEmptyTextOnPage() {
    QTextCursor words(empty_text_->document());
    words.select(QTextCursor::Document);
    QTextCharFormat on_page;
    on_page.setBackground(backgroundBrush());
    words.mergeCharFormat(on_page);
}

void LineChart::setRoomAbove(int pixels) {
    QMargins now = margins();
    if (now.top() == pixels) return;
    now.setTop(pixels);
    setMargins(now);
}

QRectF LineChart::titleArea() const {
    if (title().isEmpty()) return {};
    const QFontMetricsF metrics(titleFont());
    const QMargins sides = margins();
    const double width = metrics.horizontalAdvance(title()) + 2 * label_padding;
    const double centre = sides.left() + (size().width() - sides.left() - sides.right()) / 2;
    return {centre - width / 2, static_cast<double>(sides.top()), width, metrics.height() + 2.0};
}

namespace {

std::vector<const plot::LinePoints *> points_of(const std::vector<ChartLine> &lines) {
    std::vector<const plot::LinePoints *> points;
    for (const ChartLine &line : lines) points.push_back(&line.points);
    return points;
}

}  // namespace

void LineChart::layOut(const std::vector<ChartLine> &lines, plot::ChartFrame view, qreal ratio) {
    const QFontMetrics x_label_metrics(x_axis_->labelsFont());
    view.width = static_cast<int>(size().width());
    view.height = static_cast<int>(size().height());
    view.columns = pixelColumns(ratio);
    view.label_width = [&](std::string_view label) {
        return x_label_metrics.horizontalAdvance(QString::fromUtf8(label));
    };
    layout_ = plot::lay_out_chart(points_of(lines), view);
    no_points_ = std::all_of(lines.begin(), lines.end(), [](const ChartLine &line) { return line.points.empty(); });
    // An item for each line, in its pen; one line is never named.
    while (lines_.size() < lines.size()) {
        lines_.push_back(new PlotLine(this));
        lines_.back()->setZValue(above_the_plot);
    }
    while (lines_.size() > std::max<std::size_t>(lines.size(), 1)) {
        delete lines_.back();
        lines_.pop_back();
    }
    QList<ChartLegend::Entry> entries;
    if (lines.size() > 1)
        for (const ChartLine &line : lines) entries.append({linePen(entries.size()), line.title});
    legend_->setEntries(std::move(entries));
    legend_->setVisible(lines.size() > 1);
    penLines();
    setAxis(x_axis_, layout_.x_range, layout_.x_ticks);
    setAxis(y_axis_, {0, 1}, layout_.y_ticks);
    keepYearLabelsWhole();
    keepRoomForLegend();
    placeLegend();
    reduceToColumns(lines, ratio);
}

void LineChart::settleLayout() {
    // The labels, their margins, and a widget's room above the title: a few passes at the most.
    for (int pass = 0; pass < 4 && !layout()->isActivated(); ++pass) layout()->activate();
}

void LineChart::plotAreaLaidOut() {
    plot_margins_ = margins();
    keepYearLabelsWhole();
    keepRoomForLegend();
    placeLegend();
}

void LineChart::keepRoomForLegend() {
    const double width = size().width() - 2 * legend_side;
    const int wanted = bottom_margin +
                       (legend_->isVisible() ? static_cast<int>(std::ceil(legend_->heightFor(width))) + legend_gap : 0);
    QMargins now = margins();
    if (now.bottom() == wanted) return;
    now.setBottom(wanted);
    setMargins(now);
}

void LineChart::placeLegend() {
    if (!legend_->isVisible()) return;
    const double width = size().width() - 2 * legend_side;
    const double height = legend_->heightFor(width);
    legend_->placeIn(QRectF(legend_side, size().height() - bottom_margin - height, width, height));
}

void LineChart::keepYearLabelsWhole() {
    const QRectF plot = plotArea();
    if (plot.width() < 1) return;
    const QFontMetrics metrics(x_axis_->labelsFont());
    const double width = size().width();
    // What lies between the margins and the plot, as the plot was laid out:
    // new margins are not the plot's until the layout has run again.
    const double left_inset = plot.left() - plot_margins_.left();
    const double right_inset = width - plot_margins_.right() - plot.right();
    const auto label_width = [&](std::string_view label) {
        return metrics.horizontalAdvance(QString::fromUtf8(label)) + 2 * label_padding;
    };
    const plot::SideMargins wanted = plot::year_label_margins(layout_.x_ticks, layout_.x_range, width, left_inset,
                                                              right_inset, least_side_margins, label_width);
    QMargins now = margins();
    if (wanted.left == now.left() && wanted.right == now.right()) return;
    now.setLeft(wanted.left);
    now.setRight(wanted.right);
    setMargins(now);
}

void LineChart::reduceToColumns(const std::vector<ChartLine> &lines, qreal ratio) {
    // The extremes, and so the ranges, stay what they are in any number of columns.
    if (pixelColumns(ratio) != layout_.columns) layout_.reduce(points_of(lines), pixelColumns(ratio));
    placeLines();
}

int LineChart::pixelColumns(qreal ratio) const {
    // Before the first layout the plot area is empty; the chart's width will do until then.
    double width = plotArea().width();
    if (width < 1) width = std::max(1.0, size().width());
    return static_cast<int>(std::ceil(width * ratio));
}

void LineChart::placeLines() {
    const QRectF plot = plotArea();
    const double x_low = layout_.x_range.low;
    const double x_scale = plot.width() / (layout_.x_range.high - layout_.x_range.low);
    for (std::size_t index = 0; index < lines_.size() && index < layout_.line_count(); ++index) {
        const plot::LineLayout &line = layout_.line(index);
        QPolygonF polygon;
        polygon.reserve(static_cast<qsizetype>(line.plotted.size()) + 2);
        const auto place = [&](plot::Point point) {
            polygon.append({plot.left() + (point.x - x_low) * x_scale, plot.bottom() - point.y * plot.height()});
        };
        if (line.enters) place(*line.enters);
        for (const plot::Point &point : line.plotted) place(point);
        if (line.leaves) place(*line.leaves);
        lines_[index]->set(std::move(polygon), plot);
    }
    placeEmptyText();
}

void LineChart::placeEmptyText() {
    const QRectF plot = plotArea();
    const bool shown = no_points_ && !empty_text_->toPlainText().isEmpty() && plot.width() >= 1;
    empty_text_->setVisible(shown);
    if (!shown) return;
    empty_text_->setTextWidth(plot.width());
    const QRectF text = empty_text_->boundingRect();
    empty_text_->setPos(plot.left(), plot.center().y() - text.height() / 2);
}

void LineChart::forgetPoints() {
    for (std::size_t index = 0; index < layout_.line_count(); ++index)
        layout_.line(index).first = layout_.line(index).end = 0;
}

QPointF LineChart::positionOf(plot::Point point) const {
    const QRectF plot = plotArea();
    return {plot.left() + plot::fraction_of(point.x, layout_.x_range) * plot.width(),
            plot.bottom() - layout_.plot_y(point.y) * plot.height()};
}

std::optional<double> LineChart::yearAt(QPointF position) const {
    const QRectF plot = plotArea();
    if (!plot.contains(position)) return std::nullopt;
    return plot::value_at(plot::fraction_of(position.x(), {plot.left(), plot.right()}), layout_.x_range);
}

void LineChart::setAxis(QCategoryAxis *axis, plot::Range range, const std::vector<plot::Tick> &ticks) {
    for (const QString &label : axis->categoriesLabels()) axis->remove(label);
    // Categories run from the start value to each tick; the first must not be empty.
    axis->setStartValue(range.low - (range.high - range.low));
    axis->setRange(range.low, range.high);
    for (const plot::Tick &tick : ticks) axis->append(QString::fromStdString(tick.label), tick.at);
}
