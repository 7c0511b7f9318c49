// The scene's mark and its readout (ChartMark), above the line.
#include "components/chart/chart_scene_mark.h"

#include "components/chart/chart_scene_palette.h"

#include <QBrush>
#include <QChart>
#include <QGraphicsEllipseItem>
#include <QGraphicsRectItem>
#include <QGraphicsSimpleTextItem>
#include <QPen>

#include <algorithm>

namespace {

// Room around the readout's text, in pixels.
constexpr double readout_padding = 3;
// Above the chart's line (LineChart's at 1000).
constexpr double above_the_line = 1001;

}  // namespace

ChartMark::ChartMark(QChart *chart)
    : chart_(chart),
      mark_(new QGraphicsEllipseItem(chart)),
      readout_(new QGraphicsRectItem(chart)),
      readout_text_(new QGraphicsSimpleTextItem(readout_)) {
    mark_->setZValue(above_the_line);
    mark_->setRect(-diameter / 2, -diameter / 2, diameter, diameter);
    mark_->hide();
    readout_->setZValue(above_the_line + 1);
    readout_->hide();
}

void ChartMark::setColor(const QColor &color) { mark_->setBrush(color); }

void ChartMark::setColours(const ChartColours &colours) {
    mark_->setPen(QPen(colours.text, 1));
    // The keys' readout is coloured as the pointer's, a tooltip.
    readout_->setBrush(colours.readout_page);
    readout_->setPen(QPen(colours.readout_text, 0));
    readout_text_->setBrush(colours.readout_text);
}

void ChartMark::showAt(QPointF position) {
    mark_->setPos(position);
    mark_->show();
    if (readout_->isVisible()) placeReadout();
}

void ChartMark::showReadout(const QString &text) {
    readout_text_->setText(text);
    const QRectF bounds = readout_text_->boundingRect();
    readout_text_->setPos(readout_padding, readout_padding);
    readout_->setRect(0, 0, bounds.width() + 2 * readout_padding, bounds.height() + 2 * readout_padding);
    placeReadout();
    readout_->show();
}

void ChartMark::placeReadout() {
    const QRectF room = chart_->plotArea();
    const QSizeF size = readout_->rect().size();
    QPointF at = mark_->pos() + QPointF(diameter, diameter);
    if (at.x() + size.width() > room.right()) at.setX(mark_->pos().x() - diameter - size.width());
    if (at.y() + size.height() > room.bottom()) at.setY(mark_->pos().y() - diameter - size.height());
    // A plot too small for it on either side holds it from its top left corner.
    readout_->setPos(std::max(at.x(), room.left()), std::max(at.y(), room.top()));
}

void ChartMark::hideReadout() { readout_->hide(); }

void ChartMark::hide() {
    mark_->hide();
    readout_->hide();
}

QString ChartMark::readoutText() const { return readout_->isVisible() ? readout_text_->text() : QString(); }
