// The scene's mark, a dot on each line, and its readout (ChartMark), above the lines.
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
    : chart_(chart), readout_(new QGraphicsRectItem(chart)), readout_text_(new QGraphicsSimpleTextItem(readout_)) {
    readout_->setZValue(above_the_line + 1);
    readout_->hide();
    showAt({});
}

void ChartMark::setColours(const ChartColours &colours) {
    outline_ = colours.text;
    for (QGraphicsEllipseItem *dot : dots_) dot->setPen(QPen(outline_, 1));
    // The keys' readout is coloured as the pointer's, a tooltip.
    readout_->setBrush(colours.readout_page);
    readout_->setPen(QPen(colours.readout_text, 0));
    readout_text_->setBrush(colours.readout_text);
}

void ChartMark::showAt(const QList<Dot> &dots) {
    while (dots_.size() < std::max<qsizetype>(dots.size(), 1)) {
        auto *dot = new QGraphicsEllipseItem(chart_);
        dot->setZValue(above_the_line);
        dot->setRect(-diameter / 2, -diameter / 2, diameter, diameter);
        dot->setPen(QPen(outline_, 1));
        dot->hide();
        dots_.append(dot);
    }
    for (qsizetype i = 0; i < dots_.size(); ++i) {
        dots_[i]->setVisible(i < dots.size());
        if (i >= dots.size()) continue;
        dots_[i]->setPos(dots[i].at);
        dots_[i]->setBrush(dots[i].colour);
    }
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
    // Around the dots' centres: all of them lie on the marked year.
    const QPointF first = dots_.front()->pos();
    double left = first.x(), right = first.x(), top = first.y(), bottom = first.y();
    for (const QGraphicsEllipseItem *dot : dots_) {
        if (!dot->isVisible()) continue;
        left = std::min(left, dot->pos().x());
        right = std::max(right, dot->pos().x());
        top = std::min(top, dot->pos().y());
        bottom = std::max(bottom, dot->pos().y());
    }
    QPointF at(right + diameter, bottom + diameter);
    if (at.x() + size.width() > room.right()) at.setX(left - diameter - size.width());
    if (at.y() + size.height() > room.bottom()) at.setY(top - diameter - size.height());
    // A plot too small for it on either side holds it from its top left corner.
    readout_->setPos(std::max(at.x(), room.left()), std::max(at.y(), room.top()));
}

void ChartMark::hideReadout() { readout_->hide(); }

void ChartMark::hide() {
    for (QGraphicsEllipseItem *dot : dots_) dot->hide();
    readout_->hide();
}

QString ChartMark::readoutText() const { return readout_->isVisible() ? readout_text_->text() : QString(); }
