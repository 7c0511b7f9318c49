#pragma once

#include <QColor>
#include <QList>
#include <QPointF>
#include <QString>

class QChart;
class QGraphicsEllipseItem;
class QGraphicsRectItem;
class QGraphicsSimpleTextItem;
struct ChartColours;

// The mark over a chart's point, a dot on each line that has a point of
// that year, and beside it the readout of its text, coloured as a tooltip
// is: the keys' mark shows it, the pointer's has the tooltip itself. Items of
// the chart's scene, above its lines.
class ChartMark {
public:
    // The mark's diameter, and how far it reaches from the point it marks, its outline's outer half included.
    static constexpr double diameter = 9;
    static constexpr double reach = diameter / 2 + 0.5;

    explicit ChartMark(QChart *chart);

    // A dot where a line's point is drawn, in the chart's coordinates, filled in the line's colour.
    struct Dot {
        QPointF at;
        QColor colour;
    };

    // The dots' outline and the readout take the chart's colours.
    void setColours(const ChartColours &colours);
    // The mark on points of the chart, the readout (when shown) following it.
    void showAt(const QList<Dot> &dots);
    // The text beside the mark, below and right of its dots or where the plot
    // has room, within the plot: clear of the axes' labels and whatever lies above the plot.
    void showReadout(const QString &text);
    void hideReadout();
    void hide();
    // The readout's text; empty while none is shown.
    QString readoutText() const;

private:
    void placeReadout();

    QChart *chart_;
    // One for each dot shown at the most; the first is made at once.
    QList<QGraphicsEllipseItem *> dots_;
    QColor outline_;
    QGraphicsRectItem *readout_;
    QGraphicsSimpleTextItem *readout_text_;
};
