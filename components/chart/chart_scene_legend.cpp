// The scene's legend (ChartLegend): each line's pen and title, in centred rows.
#include "components/chart/chart_scene_legend.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// In pixels: a pen's stretch, long enough for a few of its dashes and dots;
// the room between it and its title, between entries, and between rows.
constexpr double sample_length = 24;
constexpr double sample_gap = 5;
constexpr double entry_gap = 16;
constexpr double row_gap = 2;

}  // namespace

ChartLegend::ChartLegend(QGraphicsItem *parent) : QGraphicsItem(parent) {}

void ChartLegend::setEntries(QList<Entry> entries) {
    if (entries == entries_) return;
    entries_ = std::move(entries);
    placeIn({pos(), QSizeF(width_, 0)});
}

void ChartLegend::setFont(const QFont &font) {
    font_ = font;
    placeIn({pos(), QSizeF(width_, 0)});
}

void ChartLegend::setTextColour(const QColor &colour) {
    text_colour_ = colour;
    update();
}

namespace {

// A title in lines no wider than `width` where its words allow, laid out as
// the scene's own text is: in the screen's metrics, which a painter on any
// device (a page of 600 dots an inch) then scales with the rest of the chart.
std::shared_ptr<const QTextLayout> lay_out_title(const QString &title, const QFont &font, double width) {
    auto layout = std::make_shared<QTextLayout>(title, font);
    QTextOption wrapped;
    wrapped.setWrapMode(QTextOption::WordWrap);
    layout->setTextOption(wrapped);
    layout->beginLayout();
    double y = 0;
    for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout->endLayout();
    return layout;
}

// What the title's lines take, from its top left corner.
QSizeF size_of(const QTextLayout &title) {
    double width = 0, height = 0;
    for (int i = 0; i < title.lineCount(); ++i) {
        width = std::max(width, title.lineAt(i).naturalTextWidth());
        height = title.lineAt(i).rect().bottom();
    }
    return {std::ceil(width), std::ceil(height)};
}

}  // namespace

QList<ChartLegend::Placed> ChartLegend::arrange(double width) const {
    const QFontMetricsF metrics(font_);
    // Each row's entries, placed from x 0, and its width and height.
    struct Row {
        QList<Placed> entries;
        double width = 0;
        double height = 0;
    };
    QList<Row> rows(1);
    for (const Entry &entry : entries_) {
        std::shared_ptr<const QTextLayout> text =
            lay_out_title(entry.title, font_, std::max(1.0, width - sample_length - sample_gap));
        const QSizeF title = size_of(*text);
        const double entry_width = sample_length + sample_gap + title.width();
        if (!rows.back().entries.isEmpty() && rows.back().width + entry_gap + entry_width > width) rows.append(Row());
        Row &row = rows.back();
        const double x = row.entries.isEmpty() ? 0 : row.width + entry_gap;
        const double sample_y = metrics.height() / 2;
        row.entries.append({QLineF(x, sample_y, x + sample_length, sample_y),
                            QRectF(QPointF(x + sample_length + sample_gap, 0), title), std::move(text), entry.pen});
        row.width = x + entry_width;
        row.height = std::max({row.height, title.height(), metrics.height()});
    }
    QList<Placed> placed;
    double y = 0;
    for (const Row &row : rows) {
        const QPointF offset(std::max(0.0, (width - row.width) / 2), y);
        for (const Placed &entry : row.entries)
            placed.append({entry.sample.translated(offset), entry.title.translated(offset), entry.text, entry.pen});
        y += row.height + row_gap;
    }
    return placed;
}

double ChartLegend::heightFor(double width) const {
    if (entries_.isEmpty()) return 0;
    double bottom = 0;
    for (const Placed &entry : arrange(width)) bottom = std::max(bottom, entry.title.bottom());
    return bottom;
}

void ChartLegend::placeIn(const QRectF &room) {
    prepareGeometryChange();
    setPos(room.topLeft());
    width_ = room.width();
    placed_ = arrange(width_);
    // The pen's half width either side of its stretch.
    bounds_ = QRectF();
    for (const Placed &entry : placed_)
        bounds_ |= entry.title | QRectF(entry.sample.p1(), entry.sample.p2()).adjusted(0, -1, 0, 1);
    update();
}

void ChartLegend::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) {
    for (const Placed &entry : placed_) {
        painter->setPen(entry.pen);
        painter->drawLine(entry.sample);
        painter->setPen(text_colour_);
        entry.text->draw(painter, entry.title.topLeft());
    }
}
