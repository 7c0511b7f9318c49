#pragma once

#include <QString>

class QChart;
class QColor;
class QGraphicsEllipseItem;
class QGraphicsRectItem;
class QGraphicsSimpleTextItem;
struct ChartColours;
class QPointF;

// The mark over a chart's point, and beside it the readout of its text,
// coloured as a tooltip is: the keys' mark shows it, the pointer's has the
// tooltip itself. Items of the chart's scene, above its line.
class ChartMark {
public:
    explicit ChartMark(QChart *chart);

    // The mark's fill; its outline and the readout take the chart's colours.
    void setColor(const QColor &color);
    void setColours(const ChartColours &colours);
    // The mark at a point of the chart, the readout (when shown) following it.
    void showAt(QPointF position);
    // The text beside the mark, below and right of it or where the chart has room.
    void showReadout(const QString &text);
    void hideReadout();
    void hide();
    // The readout's text; empty while none is shown.
    QString readoutText() const;

private:
    void placeReadout();

    QChart *chart_;
    QGraphicsEllipseItem *mark_;
    QGraphicsRectItem *readout_;
    QGraphicsSimpleTextItem *readout_text_;
};
