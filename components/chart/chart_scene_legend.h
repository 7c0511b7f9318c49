#pragma once

#include <QColor>
#include <QFont>
#include <QGraphicsItem>
#include <QList>
#include <QPen>
#include <QRectF>
#include <QString>

#include <memory>

class QTextLayout;

// The names of a chart's lines, each after a short stretch of its pen, so
// that a reader tells the lines apart by their colour or by their dashes.
// The entries run in rows centred in the room the legend is given, as many
// rows as its width needs; a title too long for a row of its own wraps at its
// spaces. An item of the chart's scene, drawn as lines and text, so that a
// vector device (SVG, PDF) keeps it as such.
class ChartLegend : public QGraphicsItem {
public:
    struct Entry {
        QPen pen;
        QString title;
        friend bool operator==(const Entry &, const Entry &) = default;
    };

    explicit ChartLegend(QGraphicsItem *parent);

    const QList<Entry> &entries() const { return entries_; }
    void setEntries(QList<Entry> entries);
    void setFont(const QFont &font);
    void setTextColour(const QColor &colour);
    // The height the entries take in rows `width` wide.
    double heightFor(double width) const;
    // Lays the entries out in the parent's `room`, from its top.
    void placeIn(const QRectF &room);

    // What the entries take: their pens' stretches and their titles whole.
    QRectF boundingRect() const override { return bounds_; }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override;

private:
    // An entry where it is drawn, from the legend's top left corner.
    struct Placed {
        QLineF sample;
        QRectF title;
        std::shared_ptr<const QTextLayout> text;
        QPen pen;
    };
    QList<Placed> arrange(double width) const;

    QList<Entry> entries_;
    QFont font_;
    QColor text_colour_;
    QList<Placed> placed_;
    double width_ = 0;
    QRectF bounds_;
};
