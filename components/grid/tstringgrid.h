#pragma once

#include <QAbstractScrollArea>
#include <QList>
#include <QString>

#include "components/grid/copy_and_save.h"
#include "components/grid/grid_cells.h"

class QPainter;

// A read-only grid of text cells (GridCells: its rows, texts, current cell
// and selection) that scrolls by rows and holds up to INT_MAX rows at no
// cost: it paints only the rows in view and asks for their texts then. Rows
// are numbered from 0; the first FixedRows() rows are a header in the button
// colour that stays at the top. The vertical scroll bar's value is the top
// row, so every row is reachable by scroll bar and keyboard.
//
// The current cell is moved by clicks and by the keys Up, Down, PageUp,
// PageDown, Left, Right, Home and End (with or without Ctrl: the first or
// last row); the view follows it. A click or a key given with Shift, or a
// drag of the mouse, extends the selection from the anchor. Ctrl+A selects
// every cell, the header included. Ctrl+C and the context menu copy the
// selection as text: a cell's text as shown, tab between cells, a line feed
// after every row. Ctrl+S and the context menu save the whole table to a file
// (copy_and_save.h).
// Screen readers read it as a table (grid_accessible.h).
class TStringGrid : public QAbstractScrollArea {
    Q_OBJECT
    Q_PROPERTY(qint64 rowCount READ RowCount WRITE setRowCount)
    Q_PROPERTY(int fixedRows READ FixedRows WRITE setFixedRows)
    Q_PROPERTY(int colCount READ ColCount WRITE setColCount)
    Q_PROPERTY(int fixedCols READ FixedCols WRITE setFixedCols)
    Q_PROPERTY(int colWidth0 READ colWidth0 WRITE setColWidth0)
    Q_PROPERTY(int colWidth1 READ colWidth1 WRITE setColWidth1)
    Q_PROPERTY(int defaultRowHeight READ DefaultRowHeight WRITE setDefaultRowHeight)

public:
    using TGridRect = ::TGridRect;

    static constexpr qint64 max_copied_rows = ::max_copied_rows;

    using ComputedText = GridCells::ComputedText;
    using RowsText = GridCells::RowsText;
    static constexpr qint64 max_row_count = GridCells::max_row_count;

    explicit TStringGrid(QWidget *parent = nullptr);

    // As GridCells has them. Fixed columns are painted as header cells but
    // scroll with the others; widths default to 64 pixels.
    qint64 RowCount() const { return cells_.rowCount(); }
    void setRowCount(qint64 count);
    int FixedRows() const { return cells_.fixedRows(); }
    void setFixedRows(int count);
    int ColCount() const { return cells_.colCount(); }
    void setColCount(int count);
    int FixedCols() const { return cells_.fixedCols(); }
    void setFixedCols(int count);
    int ColWidths(int col) const;
    void setColWidth(int col, int width);
    int colWidth0() const { return ColWidths(0); }
    void setColWidth0(int width) { setColWidth(0, width); }
    int colWidth1() const { return ColWidths(1); }
    void setColWidth1(int width) { setColWidth(1, width); }

    // Height of every row without its grid line; 24 or what the font needs.
    int DefaultRowHeight() const { return row_height_; }
    void setDefaultRowHeight(int height);

    // The cells' texts, as GridCells keeps them; computed texts are asked for
    // only for rows being painted, copied or saved.
    QString CellText(int col, qint64 row) const { return cells_.text(col, row); }
    void WriteCells(TGridRect cells, table_file::TableWriter &writer) const { cells_.write(cells, writer); }
    void setCellText(int col, qint64 row, const QString &text);
    void setComputedRows(qint64 first, qint64 last, ComputedText text, RowsText rows = {});
    void clearComputedRows();

    // The selected range; setting it keeps the current cell where it is.
    TGridRect Selection() const { return cells_.selection(); }
    void setSelection(TGridRect selection);
    void selectAll();
    // Copying and saving are copy_and_save.h's, over the cells.
    // The selection as copied: "2011\t10000,00\n2012\t10500,00\n" (copied_text).
    QString SelectedText() const;
    // Puts SelectedText() on the clipboard; refuses more than max_copied_rows rows (copy_selection).
    void CopyToClipboard();
    // Writes every row to path, all or nothing: tab-separated, or CSV with
    // csvSeparator() when the name ends in ".csv" (save_cells).
    bool SaveToFile(const QString &path);
    // Asks for a file name, then saves to it.
    void SaveAs();

    // The CSV field separator, ';' by default: one that the numbers' decimal separator does not clash with.
    char csvSeparator() const { return csv_separator_; }
    void setCsvSeparator(char separator) { csv_separator_ = separator; }

    // Setting the current cell shrinks the selection to it.
    qint64 Row() const { return cells_.row(); }
    void setRow(qint64 row);
    int Col() const { return cells_.col(); }
    void setCol(int col);

    // First row below the header that is in view, and how many rows below the
    // header are wholly in view (at least 1).
    qint64 TopRow() const;
    void setTopRow(qint64 row);
    int VisibleRowCount() const;

    // Where a cell is drawn, in viewport coordinates; empty when out of view.
    QRect CellRect(int col, qint64 row) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void changeEvent(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    // Tell screen readers (grid_accessible.h) which cell is current, and that
    // the rows they were told of are gone.
    void announceCurrent();
    void announceNewRows();
    int rowPitch() const;  // a row's height and its grid line's
    int headerHeight() const { return FixedRows() * rowPitch(); }
    int rowTop(qint64 row) const;  // viewport y of a row in view
    qint64 rowAt(int y) const;     // -1 below the last row
    int colLeft(int col) const;
    int colAt(int x) const;  // -1 right of the last column
    void updateScrollBars();
    void scrollToCurrent();
    void paintRow(QPainter &painter, qint64 row, int top) const;
    // GridCells::moveCurrent, and the view follows.
    void moveCurrent(int col, qint64 row, bool extend);

    static constexpr int default_col_width = 64;

    GridCells cells_;
    QList<int> col_widths_;  // one for each of cells_' columns
    int row_height_;
    bool row_height_set_ = false;
    char csv_separator_ = ';';
};
