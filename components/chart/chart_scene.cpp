// The chart's scene (LineChart): the axes and the line placed as plot::lay_out_chart works them out.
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

#include <cmath>

#include "components/chart/chart_scene_line.h"
#include "components/chart/chart_scene_palette.h"

namespace {

// The line's width, in pixels.
constexpr int line_width = 1;
// Over the plot area, its grid and the axes' lines (Qt Charts stacks them from 0 up).
constexpr double above_the_plot = 1000;
// The margins beside the plot at the least, and below it; above it, none but a widget's room.
constexpr plot::SideMargins least_side_margins{4, 12};
constexpr int bottom_margin = 2;
// Room a year's label keeps either side of its text: Qt Charts pads the text
// by a pixel, and a pixel more keeps the label off the chart's very edge.
constexpr int label_padding = 2;

}  // namespace

LineChart::LineChart(QGraphicsItem *parent)
    : QChart(parent),
      axes_holder_(new QLineSeries),
      line_(new PlotLine(this)),
      x_axis_(new QCategoryAxis),
      y_axis_(new QCategoryAxis),
      empty_text_(new QGraphicsTextItem(this)) {
    // The plot takes the page: no card around it, no legend of one unnamed line.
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
    line_->setZValue(above_the_plot);
    // A few words, centred on as many lines as the plot's width needs.
    empty_text_->setZValue(above_the_plot);
    empty_text_->setFont(x_axis_->labelsFont());
    empty_text_->document()->setDefaultTextOption(QTextOption(Qt::AlignHCenter));
    empty_text_->hide();
    plot_margins_ = margins();
    connect(this, &QChart::plotAreaChanged, this, &LineChart::plotAreaLaidOut);
}

QColor LineChart::lineColor() const { return line_->pen().color(); }

void LineChart::setLineColor(const QColor &color) { line_->setPen(QPen(color, line_width)); }

void LineChart::setColours(const ChartColours &colours) {
    colour_chart(*this, colours);
    empty_text_->setDefaultTextColor(colours.text);
    setEmptyTextOnPage();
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

void LineChart::layOut(const plot::LinePoints &line, plot::ChartFrame view, qreal ratio) {
    const QFontMetrics x_label_metrics(x_axis_->labelsFont());
    view.width = static_cast<int>(size().width());
    view.height = static_cast<int>(size().height());
    view.columns = pixelColumns(ratio);
    view.label_width = [&](std::string_view label) {
        return x_label_metrics.horizontalAdvance(QString::fromUtf8(label));
    };
    layout_ = plot::lay_out_chart(line, view);
    no_points_ = line.empty();
    setAxis(x_axis_, layout_.x_range, layout_.x_ticks);
    setAxis(y_axis_, {0, 1}, layout_.y_ticks);
    keepYearLabelsWhole();
    reduceToColumns(line, ratio);
}

void LineChart::settleLayout() {
    // The labels, their margins, and a widget's room above the title: a few passes at the most.
    for (int pass = 0; pass < 4 && !layout()->isActivated(); ++pass) layout()->activate();
}

void LineChart::plotAreaLaidOut() {
    plot_margins_ = margins();
    keepYearLabelsWhole();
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

void LineChart::reduceToColumns(const plot::LinePoints &line, qreal ratio) {
    // The extremes, and so the ranges, stay what they are in any number of columns.
    if (pixelColumns(ratio) != layout_.columns) layout_.reduce(line, pixelColumns(ratio));
    placeLine();
}

int LineChart::pixelColumns(qreal ratio) const {
    // Before the first layout the plot area is empty; the chart's width will do until then.
    double width = plotArea().width();
    if (width < 1) width = std::max(1.0, size().width());
    return static_cast<int>(std::ceil(width * ratio));
}

void LineChart::placeLine() {
    const QRectF plot = plotArea();
    const double x_low = layout_.x_range.low;
    const double x_scale = plot.width() / (layout_.x_range.high - layout_.x_range.low);
    QPolygonF polygon;
    polygon.reserve(static_cast<qsizetype>(layout_.plotted.size()) + 2);
    const auto place = [&](plot::Point point) {
        polygon.append({plot.left() + (point.x - x_low) * x_scale, plot.bottom() - point.y * plot.height()});
    };
    if (layout_.enters) place(*layout_.enters);
    for (const plot::Point &point : layout_.plotted) place(point);
    if (layout_.leaves) place(*layout_.leaves);
    line_->set(std::move(polygon), plot);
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

void LineChart::forgetPoints() { layout_.first = layout_.end = 0; }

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
