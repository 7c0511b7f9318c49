#pragma once

#include <QColor>
#include <QList>
#include <QPen>

class QChart;
class QPalette;

// A chart's colours taken from its widget's palette, so that a dark desktop
// theme gives a dark chart as it gives a dark table: the page as an input
// field's (Base), the title, the axes and their labels in its text colour
// (Text), the grid lines a quarter of the way from the page to the text;
// the mark's readout as a tooltip. The first line keeps its own colour; the
// lines after it take colours of their own, dark ones on a light page and
// light ones on a dark page, each at least 3:1 against it.
struct ChartColours {
    QColor page;
    QColor text;
    QColor grid;
    QColor readout_page;
    QColor readout_text;
    // The second line's, the third's, ...; taken again from the start past the last.
    QList<QColor> further_lines;
};

ChartColours chart_colours(const QPalette &palette);
// Black on white, as paper takes a chart whatever the screen's colours.
ChartColours paper_colours();

// Colours the chart's page, title, its axes' lines, labels and grid lines.
void colour_chart(QChart &chart, const ChartColours &colours);

// The pen of a chart's line by its index: the first a solid line in its own
// colour, as it has always been drawn; each after it in the colours' further
// lines and broken its own way (dashes, dots, dashes and dots, ...), so that
// the lines stay apart to a reader who cannot tell their colours, or on paper
// printed in grey.
// Ex: index 0 -> solid in first_colour;  1 -> Qt::DashLine;  2 -> Qt::DotLine
QPen line_pen(const ChartColours &colours, const QColor &first_colour, qsizetype index);
