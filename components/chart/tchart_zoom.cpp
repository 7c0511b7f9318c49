// TChart's zoom: dragging across the plot zooms into those years, a double
// click shows everything again.
#include "components/chart/tchart.h"

#include <QAction>
#include <QMouseEvent>
#include <QRubberBand>

namespace {

// A drag narrower than this, in pixels, is a click.
constexpr double least_drag = 4;

}  // namespace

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
