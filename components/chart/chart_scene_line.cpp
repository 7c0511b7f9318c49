// The scene's line (PlotLine): a picture of the plot's size on screen, a polyline on vector devices.
#include "components/chart/chart_scene_line.h"

#include <QPaintEngine>
#include <QPainter>

#include <cmath>
#include <vector>

#include "plot/pixel_line.h"

void PlotLine::set(QPolygonF polygon, const QRectF &plot) {
    prepareGeometryChange();
    polygon_ = std::move(polygon);
    // A line along the plot's edge (a sum at the y axis' bottom) is drawn on it, not cut off.
    const qreal width = pen_.widthF();
    plot_ = plot.adjusted(-width, -width, width, width);
    picture_stale_ = true;
    update();
}

void PlotLine::setPen(const QPen &pen) {
    if (pen == pen_) return;
    pen_ = pen;
    picture_stale_ = true;
    update();
}

void PlotLine::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) {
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

void PlotLine::drawPicture(qreal ratio) {
    picture_stale_ = false;
    const QSize size(static_cast<int>(std::ceil(plot_.width() * ratio)),
                     static_cast<int>(std::ceil(plot_.height() * ratio)));
    // The same memory is drawn in again while the size holds: a new picture's
    // pages would each fault in on first touch, which costs more than drawing.
    if (picture_.size() != size) picture_ = QImage(size, QImage::Format_ARGB32_Premultiplied);
    picture_.setDevicePixelRatio(ratio);
    // A plot not yet laid out has a picture of no pixels, and no rows to write.
    if (picture_.isNull()) return;
    std::vector<plot::Point> pixels;
    pixels.reserve(static_cast<std::size_t>(polygon_.size()));
    for (const QPointF &point : polygon_) {
        const QPointF pixel = (point - plot_.topLeft()) * ratio;
        pixels.push_back({pixel.x(), pixel.y()});
    }
    const plot::PixelRows rows{reinterpret_cast<std::uint32_t *>(picture_.bits()), picture_.width(), picture_.height(),
                               picture_.bytesPerLine() / 4};
    // The pen's dashes and gaps, in its widths, as a vector device draws them.
    std::vector<int> dashes;
    if (pen_.style() != Qt::SolidLine)
        for (const qreal length : pen_.dashPattern()) dashes.push_back(static_cast<int>(std::lround(length)));
    plot::draw_pixel_line(rows, pixels, qPremultiply(pen_.color().rgba()),
                          static_cast<int>(std::lround(pen_.widthF() * ratio)), dashes);
}
