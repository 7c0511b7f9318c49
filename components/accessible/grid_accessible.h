#pragma once

#include <QAccessibleInterface>
#include <QString>

class QObject;

// TStringGrid as screen readers see it: a table of the grid's rows and
// columns, the header rows included, whose cells read as the grid draws them.
// The header rows' cells are the column headers; the fixed columns' cells, or
// the first column's when none is fixed, name their row. A header cell is its
// own header, so that a reader asking the table for a column's or a row's
// header finds it.
//
// The grid keeps the current cell alone as its selection when none is made;
// a reader hears that cell as the focus, and is told of no selection. While a
// range is selected, the cells are selectable and those in it selected, so a
// reader reading a row says which of its cells the range leaves out.
//
// A table of two billion rows cannot keep an interface for each cell: a cell's
// interface is made when asked for and kept among the last few asked, by its
// QAccessible id (kept_cells.h). Every kept cell is given up when the grid's rows change or
// the grid goes, so a reader holding an older one finds it gone, never dangling.
//
// The table's children are its cells, row by row: child i is the cell in row
// i / columns, column i % columns. Child indices stop at INT_MAX, so the cells
// past it are reached by row and column (cellAt) alone, and their index in the
// table is -1.

// For QAccessible::installFactory (accessible_factories.h): the table of a TStringGrid, else none.
QAccessibleInterface *grid_accessible(const QString &class_name, QObject *object);
