#pragma once

#include <QColor>

class QChart;
class QPalette;

// A chart's colours taken from its widget's palette, so that a dark desktop
// theme gives a dark chart as it gives a dark table: the page as an input
// field's (Base), the title, the axes and their labels in its text colour
// (Text), the grid lines a quarter of the way from the page to the text;
// the mark's readout as a tooltip. The line keeps its own colour.
struct ChartColours {
    QColor page;
    QColor text;
    QColor grid;
    QColor readout_page;
    QColor readout_text;
};

ChartColours chart_colours(const QPalette &palette);
// Black on white, as paper takes a chart whatever the screen's colours.
ChartColours paper_colours();

// Colours the chart's page, title, its axes' lines, labels and grid lines.
void colour_chart(QChart &chart, const ChartColours &colours);
