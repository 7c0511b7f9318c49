#pragma once

// The shown run handed to the table and the chart: each takes what it shows
// from the one value (shown_run.h), never from the other.

class ShownRun;
class TChart;
class TStringGrid;

// The header, the base year's row as written cells and the years' rows as
// computed ones, written as they come into view; after a stop the rows past
// it stay empty. A table without room for its header, a negative year
// count's, is refused by the grid here, which throws EInvalidGridOperation
// and leaves one row and nothing more changed.
void show_in_table(TStringGrid &table, const ShownRun &shown);

// The points, a line for each of the run's lines, named in the legend while
// there are several, the labels' decimal separator, the points' tooltips and the
// run in words as the chart's description.
void show_in_chart(TChart &chart, const ShownRun &shown);
