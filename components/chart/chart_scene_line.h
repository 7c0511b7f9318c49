#pragma once

#include <QGraphicsItem>
#include <QImage>
#include <QPen>
#include <QPolygonF>
#include <QRectF>

// A chart's line over its plot. Qt Charts' own line item outlines every line
// it is handed with a path stroker on each update, for hit testing we do not
// use, and that costs more than the drawing: this item only draws.
// On screen it is a picture of the plot's size, drawn again only when its
// points change, so that a mark moving over it and the view repainting cost
// no more for two million points than for a few; its pixels are written by
// plot::draw_pixel_line, faster than Qt's raster engine draws a line that
// zigzags through every pixel column, dashed as its pen is. A vector device
// (SVG, PDF) gets it as a polyline. Its points are in the chart's coordinates.
class PlotLine : public QGraphicsItem {
public:
    explicit PlotLine(QGraphicsItem *parent) : QGraphicsItem(parent) {}

    void set(QPolygonF polygon, const QRectF &plot);
    void setPen(const QPen &pen);
    const QPen &pen() const { return pen_; }
    QRectF boundingRect() const override { return plot_; }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override;

private:
    // At `ratio` device pixels to the chart's one, as the pen would be drawn there.
    void drawPicture(qreal ratio);

    QPolygonF polygon_;
    QRectF plot_;
    QPen pen_;
    QImage picture_;
    bool picture_stale_ = true;
};
