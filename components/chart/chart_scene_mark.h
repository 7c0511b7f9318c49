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
    // The mark's diameter, and how far it reaches from the point it marks, its outline's outer half included.
    static constexpr double diameter = 9;
    static constexpr double reach = diameter / 2 + 0.5;

    explicit ChartMark(QChart *chart);

    // The mark's fill; its outline and the readout take the chart's colours.
    void setColor(const QColor &color);
    void setColours(const ChartColours &colours);
    // The mark at a point of the chart, the readout (when shown) following it.
    void showAt(QPointF position);
    // The text beside the mark, below and right of it or where the plot has
    // room, within the plot: clear of the axes' labels and whatever lies above the plot.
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
