// Copying the table's cells to the clipboard and saving them to a file: over
// GridCells alone, so that the widget's file keeps to showing them.
#pragma once

#include <QString>
#include <QtGlobal>

#include "components/grid/grid_cells.h"

class QWidget;

// A clipboard takes at most this many rows, as many as a spreadsheet holds.
constexpr qint64 max_copied_rows = 1048576;

// The cells of `range` as copied: a cell's text as shown, tab between cells, a
// line feed after every row (GridCells::tabSeparated).
QString copied_text(const GridCells &cells, TGridRect range);

// Puts copied_text of the selection on the clipboard. A selection of more than
// max_copied_rows rows is not copied: MessageError says why and points to saving.
void copy_selection(const GridCells &cells);

// Writes every row to path, all or nothing (save_file.h): tab-separated text,
// or CSV with csv_separator between fields when the name ends in ".csv". A
// long table shows its progress over `parent` with a cancel button. False when
// cancelled; MessageError with the system's reason when the file cannot be
// written. Either way a file already at path is left as it was.
bool save_cells(QWidget *parent, const GridCells &cells, const QString &path, char csv_separator);

// Asks for the name to save the table to, a CSV file or a tab-separated one;
// empty when the person cancels.
QString ask_table_file_name(QWidget *parent);
