// The scene's colours: from the widget's palette, or black on white for paper.
#include "components/chart/chart_scene_palette.h"

#include <QAbstractAxis>
#include <QChart>
#include <QPalette>

namespace {

// Faint enough to stay behind the line, plain enough to read a value off.
constexpr double grid_share = 0.25;

QColor between(const QColor &from, const QColor &to, double share) {
    return QColor::fromRgbF(static_cast<float>(from.redF() + (to.redF() - from.redF()) * share),
                            static_cast<float>(from.greenF() + (to.greenF() - from.greenF()) * share),
                            static_cast<float>(from.blueF() + (to.blueF() - from.blueF()) * share));
}

}  // namespace

ChartColours chart_colours(const QPalette &palette) {
    const QColor page = palette.color(QPalette::Base);
    const QColor text = palette.color(QPalette::Text);
    return {page, text, between(page, text, grid_share), palette.color(QPalette::ToolTipBase),
            palette.color(QPalette::ToolTipText)};
}

ChartColours paper_colours() {
    const QColor page = Qt::white, text = Qt::black;
    return {page, text, between(page, text, grid_share), page, text};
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
