#pragma once

#include <QPageRanges>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

#include "main_window/report_layout.h"
#include "main_window/shown_run.h"

class QPagedPaintDevice;
class QPrinter;
class QWidget;
class TChart;
class TStringGrid;

// The report a person keeps of the run on screen, printed or saved as PDF:
// the title and the date, the run's inputs (and a line saying so when the
// fields no longer hold them, and one when it is compared with its twin), its
// result in words, a line's each, the messages that stopped them, the chart as
// drawn on screen (its lines as vector lines, its axes, scale and zoom) and the
// table, its header atop every column group (the year and a sum for each
// line), every cell's text as the grid draws it, up to the last row a stop
// left written.
namespace report {

// What the views own, which the report asks them for besides the run: the
// chart its scale and zoom (drawing the run's points with them), the grid its
// selection, and the fields what they hold now.
struct Sources {
    const TChart &chart;
    const TStringGrid &grid;
    RunFields fields;
};

// Which pages go to paper, as a print dialog leaves them: the ones chosen
// (every page when none), and the copies the program draws itself, collated
// (the whole report, then again) or not (each page's copies together).
struct Paper {
    QPageRanges chosen;
    int copies = 1;
    bool collated = true;

    // What the printer asks for; copies it makes itself are not drawn again.
    static Paper of(const QPrinter &printer);
    // The report's pages, numbered from 1, in the order they are drawn.
    // Ex: 9 pages, pages 2-3 chosen, 2 copies: collated -> 2 3 2 3; not -> 2 2 3 3
    //     9 pages, pages 8-12 chosen -> 8 9;  pages 10-12 chosen -> none
    std::vector<qint64> order(qint64 page_count) const;
};

// Rows the report prints of a table too long to print whole: the selection,
// when it is more than the current cell alone.
std::optional<RowRange> chosen_rows(const TStringGrid &grid);

// Draws the report on the device's pages, the first one holding the inputs,
// the chart and the table's first rows under it where they fit, the next ones
// the rest of the table; those `paper` asks for, in its order.
// `page_done(done, pages)` is told of each page drawn and stops the drawing
// when it gives false. False when stopped or when the device failed.
bool draw(QPagedPaintDevice &device, const ShownRun &run, const Sources &sources, const Paper &paper = {},
          const std::function<bool(qint64 done, qint64 pages)> &page_done = {});

// Writes the report to `path` as A4 pages of PDF, all or nothing as save_file
// does: a failure leaves a file already there as it was and is thrown as
// MessageError. False when the person cancelled.
bool save_pdf(QWidget *parent, const QString &path, const ShownRun &run, const Sources &sources);

// Shows the report in Qt's print preview, A4 upright until the person picks
// another page, wide enough for its whole toolbar (the print dialog a button
// away, «Закрыть» at its end); printed as that dialog asks.
void print(QWidget *parent, const ShownRun &run, const Sources &sources);

}  // namespace report
