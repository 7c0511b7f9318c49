// TChart's mark: the point marked under the pointer with its tooltip, or
// moved by the keys with its readout beside it, and told to screen readers.
#include "components/chart/tchart.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QToolTip>

#include <algorithm>
#include <limits>

#include "components/chart/chart_scene.h"
#include "components/chart/chart_scene_mark.h"
#include "components/chart/tlineseries.h"

void TChart::setPointText(std::function<QString(qsizetype)> text) { point_text_ = std::move(text); }

QString TChart::PointText(qsizetype index) const {
    if (point_text_) return point_text_(index);
    QString sums;
    for (const TLineSeries *series : series_) {
        if (index >= series->Count()) continue;
        if (!sums.isEmpty()) sums += QStringLiteral("; ");
        sums += QStringLiteral("%1").arg(series->Points()[static_cast<std::size_t>(index)].y, 0, 'g', 17);
    }
    return QStringLiteral("%1: %2").arg(PointYear(index), 0, 'g', 17).arg(sums);
}

qsizetype TChart::PointCount() const {
    qsizetype most = 0;
    for (const TLineSeries *series : series_) most = std::max(most, series->Count());
    return most;
}

double TChart::PointYear(qsizetype index) const {
    for (const TLineSeries *series : series_)
        if (index >= 0 && index < series->Count()) return series->Points()[static_cast<std::size_t>(index)].x;
    return std::numeric_limits<double>::quiet_NaN();
}

plot::PointsInView TChart::pointsInView() const {
    const plot::ChartLayout &drawn = drawnLayout();
    // The layout's lines are the series' until a line goes, which forgets every line's points in view.
    const std::size_t longest = drawn.longest_in_view();
    const plot::LineLayout &line = drawn.line(longest);
    if (!line.in_view()) return {{}, 0, 0, drawn.x_range};
    return {series_[longest]->Points(), line.first, line.end, drawn.x_range};
}

void TChart::placeMark() {
    if (marked_ < 0) return;
    const plot::ChartLayout &drawn = drawnLayout();
    const auto index = static_cast<std::size_t>(marked_);
    QList<ChartMark::Dot> dots;
    for (std::size_t line = 0; line < series_.size() && line < drawn.line_count(); ++line)
        if (index >= drawn.line(line).first && index < drawn.line(line).end)
            dots.append({line_chart_->positionOf(series_[line]->Points()[index]),
                         SeriesPen(static_cast<qsizetype>(line)).color()});
    mark_->showAt(dots);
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
    // Shown while the pointer rests, for as long as a timer counts.
    constexpr int resting = std::numeric_limits<int>::max();
    QToolTip::showText(mapToGlobal(position), PointText(marked_), this, QRect(), resting);
}

bool TChart::viewportEvent(QEvent *event) {
    // The pointer resting asks the scene for its items' tooltips: it has
    // none, and its answer of none would hide the marked point's.
    if (event->type() == QEvent::ToolTip) return true;
    return QChartView::viewportEvent(event);
}

void TChart::mark(qsizetype index) {
    if (index == marked_) return;
    marked_ = index;
    placeMark();
    QAccessibleValueChangeEvent event(this, PointYear(index));
    QAccessible::updateAccessibility(&event);
    // Readers speak a newly focused child, not a value: the marked point is one (chart_accessible.h).
    if (!QAccessible::isActive() || !hasFocus()) return;
    if (QAccessibleInterface *point = QAccessible::queryAccessibleInterface(this)->focusChild()) {
        QAccessibleEvent focus(point, QAccessible::Focus);
        QAccessible::updateAccessibility(&focus);
    }
}

void TChart::unmark() {
    if (marked_ < 0) return;
    marked_ = -1;
    mark_->hide();
    QToolTip::hideText();
    QAccessibleValueChangeEvent event(this, QVariant());
    QAccessible::updateAccessibility(&event);
}

QString TChart::ReadoutText() const { return mark_->readoutText(); }

std::pair<double, double> TChart::YearsInView() const {
    const plot::PointsInView view = pointsInView();
    if (view.empty()) return {view.years.low, view.years.high};
    return {view.points[view.first].x, view.points[view.end - 1].x};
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

void TChart::leaveEvent(QEvent *event) {
    if (mark_follows_pointer_) unmark();
    QChartView::leaveEvent(event);
}
