// TChart's mark: the point marked under the pointer with its tooltip, or
// moved by the keys with its readout beside it, and told to screen readers.
#include "components/chart/tchart.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QToolTip>

#include <limits>

#include "components/chart/chart_scene.h"
#include "components/chart/chart_scene_mark.h"
#include "components/chart/tlineseries.h"

void TChart::setPointText(std::function<QString(qsizetype)> text) { point_text_ = std::move(text); }

QString TChart::PointText(qsizetype index) const {
    if (point_text_) return point_text_(index);
    const plot::Point point = series_->Points()[static_cast<std::size_t>(index)];
    return QStringLiteral("%1: %2").arg(point.x, 0, 'g', 17).arg(point.y, 0, 'g', 17);
}

plot::PointsInView TChart::pointsInView() const {
    const plot::ChartLayout &drawn = drawnLayout();
    return {series_->Points(), drawn.first, drawn.end, drawn.x_range};
}

void TChart::placeMark() {
    if (marked_ < 0) return;
    mark_->showAt(line_chart_->positionOf(series_->Points()[static_cast<std::size_t>(marked_)]));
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
    QAccessibleValueChangeEvent event(this, series_->Points()[static_cast<std::size_t>(index)].x);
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
    const plot::ChartLayout &drawn = drawnLayout();
    if (drawn.first >= drawn.end) return {drawn.x_range.low, drawn.x_range.high};
    const std::span<const plot::Point> points = series_->Points();
    return {points[drawn.first].x, points[drawn.end - 1].x};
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
