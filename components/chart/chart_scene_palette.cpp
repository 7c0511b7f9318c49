// The scene's colours, from the widget's palette or black on white for paper, and its lines' pens.
#include "components/chart/chart_scene_palette.h"

#include <QAbstractAxis>
#include <QChart>
#include <QPalette>

#include <iterator>

namespace {

// Faint enough to stay behind the line, plain enough to read a value off.
constexpr double grid_share = 0.25;

// A line's width, in pixels.
constexpr int line_width = 1;

// Blue, green and purple, apart from each other and from a red first line:
// on white 6.9, 5.5 and 7.1 to 1, on a page of 0x202020 6.8, 8.5 and 7.9 to 1.
const QList<QColor> &lines_on_light() {
    static const QList<QColor> colours{QColor(0x00, 0x50, 0xd0), QColor(0x1a, 0x7a, 0x1a), QColor(0x80, 0x30, 0xb0)};
    return colours;
}
const QList<QColor> &lines_on_dark() {
    static const QList<QColor> colours{QColor(0x70, 0xa8, 0xff), QColor(0x70, 0xd0, 0x70), QColor(0xd0, 0xa0, 0xff)};
    return colours;
}

QColor between(const QColor &from, const QColor &to, double share) {
    return QColor::fromRgbF(static_cast<float>(from.redF() + (to.redF() - from.redF()) * share),
                            static_cast<float>(from.greenF() + (to.greenF() - from.greenF()) * share),
                            static_cast<float>(from.blueF() + (to.blueF() - from.blueF()) * share));
}

}  // namespace

ChartColours chart_colours(const QPalette &palette) {
    const QColor page = palette.color(QPalette::Base);
    const QColor text = palette.color(QPalette::Text);
    const bool dark = page.lightnessF() < text.lightnessF();
    return {page,
            text,
            between(page, text, grid_share),
            palette.color(QPalette::ToolTipBase),
            palette.color(QPalette::ToolTipText),
            dark ? lines_on_dark() : lines_on_light()};
}

ChartColours paper_colours() {
    const QColor page = Qt::white, text = Qt::black;
    return {page, text, between(page, text, grid_share), page, text, lines_on_light()};
}

void colour_chart(QChart &chart, const ChartColours &colours) {
    chart.setBackgroundBrush(colours.page);
    chart.setTitleBrush(colours.text);
    for (QAbstractAxis *axis : chart.axes()) {
        axis->setLabelsBrush(colours.text);
        axis->setLinePenColor(colours.text);
        axis->setGridLineColor(colours.grid);
        axis->setMinorGridLineColor(colours.grid);
        axis->setTitleBrush(colours.text);
    }
}

QPen line_pen(const ChartColours &colours, const QColor &first_colour, qsizetype index) {
    if (index <= 0) return QPen(first_colour, line_width);
    static constexpr Qt::PenStyle breaks[] = {Qt::DashLine, Qt::DotLine, Qt::DashDotLine, Qt::DashDotDotLine};
    const qsizetype further = index - 1;
    const QColor colour =
        colours.further_lines.isEmpty() ? colours.text : colours.further_lines[further % colours.further_lines.size()];
    // Flat ends: a square end would reach half a width into each gap, and close a dot's.
    return QPen(colour, line_width, breaks[further % static_cast<qsizetype>(std::size(breaks))], Qt::FlatCap);
}
