#pragma once

#include <QString>

#include <functional>

#include "main_window/report_layout.h"

class QPagedPaintDevice;
class QWidget;
class TChart;
class TStringGrid;

// The report a person keeps of a run, printed or saved as PDF: the title and
// the date, the inputs as the fields hold them, the chart as drawn on screen
// (its lines as vector lines, its axes, scale and zoom) and the table, its
// header atop every column pair, every cell's text as the grid draws it.
namespace report {

// What the report says of the run besides its chart and table.
struct Inputs {
    QString sum;
    QString years;
    QString rate;
    QString inflation;
    bool inflation_on = true;
    // The error report's text when the run stopped with one; empty otherwise.
    QString failure;
};

// The chart and the table as the window holds them.
struct Sources {
    TChart &chart;
    const TStringGrid &grid;
};

// Rows the report prints of a table too long to print whole: the selection,
// when it is more than the current cell alone.
std::optional<RowRange> chosen_rows(const TStringGrid &grid);

// Draws the report on the device's pages, the first one holding the inputs and
// the chart, the next ones the table. `page_done(done, pages)` is told of each
// page drawn and stops the drawing when it gives false. False when stopped or
// when the device failed.
bool draw(QPagedPaintDevice &device, const Inputs &inputs, Sources sources,
          const std::function<bool(qint64 done, qint64 pages)> &page_done = {});

// Writes the report to `path` as A4 pages of PDF, all or nothing as save_file
// does: a failure leaves a file already there as it was and is thrown as
// MessageError. False when the person cancelled.
bool save_pdf(QWidget *parent, const QString &path, const Inputs &inputs, Sources sources);

// Shows the report in Qt's print preview, A4 upright until the person picks
// another page, with its print dialog a button away.
void print(QWidget *parent, const Inputs &inputs, Sources sources);

}  // namespace report
