#pragma once

#include <QAbstractScrollArea>
#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>

class QPainter;

namespace table_file {
class TableWriter;
}

// Thrown by TStringGrid for an operation its rows cannot take.
class EInvalidGridOperation : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A read-only grid of text cells that scrolls by rows and holds up to
// INT_MAX rows at no cost: it paints only the rows in view and asks for their
// texts then. Rows are numbered from 0; the first FixedRows() rows are a
// header in the button colour that stays at the top. The vertical scroll
// bar's value is the top row, so every row is reachable by scroll bar and
// keyboard.
//
// A cell's text is the one last written into it with setCellText; failing that,
// the computed-rows function's when its row is in the computed range; failing
// that, empty. Written texts are kept when the row count shrinks and reappear
// when it grows again.
//
// A current cell, never in the header, is moved by clicks and by the keys Up,
// Down, PageUp, PageDown, Left, Right, Home and End (with or without Ctrl: the
// first or last row); the view follows it.
//
// The selection is a range of whole cells: the current cell alone, or the
// range from an anchor to the current cell when a click or a key is given
// with Shift, or the mouse is dragged. Ctrl+A selects every cell, the header
// included. It is kept as its corners, so that selecting two billion rows costs
// nothing until they are copied. Ctrl+C and the context menu copy it as text:
// a cell's text as shown, tab between cells, a line feed after every row.
// Ctrl+S and the context menu save the whole table to a file.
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
    // A range of cells, corners included: columns left..right, rows top..bottom.
    struct TGridRect {
        int Left = 0;
        qint64 Top = 0;
        int Right = 0;
        qint64 Bottom = 0;
        qint64 rowCount() const { return Bottom - Top + 1; }
        friend bool operator==(const TGridRect &, const TGridRect &) = default;
    };

    // A clipboard takes at most this many rows, as many as a spreadsheet holds.
    static constexpr qint64 max_copied_rows = 1048576;

    // A computed cell's text, UTF-8: the form the program's numbers are written
    // in, and the form a copied or saved table takes.
    using ComputedText = std::function<std::string(int col, qint64 row)>;

    // The scroll bar's value is the top row, so that is as many rows as it can count.
    static constexpr qint64 max_row_count = 2147483647;

    explicit TStringGrid(QWidget *parent = nullptr);

    // Default 5. A count below 1 is raised to 1, one above max_row_count
    // lowered to it; a count not above FixedRows() first lowers the fixed rows
    // to one less than the count.
    qint64 RowCount() const { return row_count_; }
    void setRowCount(qint64 count);

    // Default 1. Negative values are taken as 0; a value not below RowCount()
    // throws EInvalidGridOperation(messages::fixed_rows_refusal) and changes nothing.
    int FixedRows() const { return fixed_rows_; }
    void setFixedRows(int count);

    // Default 2 columns, none of them fixed (fixed columns are painted as
    // header cells but scroll with the others). Widths default to 64 pixels.
    int ColCount() const { return static_cast<int>(col_widths_.size()); }
    void setColCount(int count);
    int FixedCols() const { return fixed_cols_; }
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

    QString CellText(int col, qint64 row) const;
    // Appends the cells of rows first..last, columns left..right, to writer in its format.
    void WriteCells(TGridRect cells, table_file::TableWriter &writer) const;
    void setCellText(int col, qint64 row, const QString &text);

    // Writes whole computed rows first..last to a writer, as text would give
    // their cells, but at the pace of a file: used for long copies and saves.
    using RowsText = std::function<void(qint64 first, qint64 last, table_file::TableWriter &writer)>;

    // From now on the cells of rows first..last come from text, called only for
    // rows being painted or asked for by CellText; rows, when given, writes them
    // out in bulk. Texts written in those rows before are dropped; rows outside
    // keep theirs. Replaces any earlier range, and the selection, which no
    // longer speaks of the same texts, shrinks to the current cell.
    void setComputedRows(qint64 first, qint64 last, ComputedText text, RowsText rows = {});
    void clearComputedRows();

    // The selected range; setting it keeps the current cell where it is.
    TGridRect Selection() const { return selection_; }
    void setSelection(TGridRect selection);
    void selectAll();
    // The selection as copied: "2011\t10000,00\n2012\t10500,00\n".
    QString SelectedText() const;
    // Puts SelectedText() on the clipboard. A selection of more than
    // max_copied_rows rows is not copied: MessageError says why and points to saving.
    void CopyToClipboard();

    // Writes every row to path, all or nothing: tab-separated text, or CSV
    // with csvSeparator() between fields when the name ends in ".csv". A long
    // table shows its progress with a cancel button. False when cancelled;
    // MessageError with the system's reason when the file cannot be written.
    // Either way a file already at path is left as it was.
    bool SaveToFile(const QString &path);
    // Asks for a file name, then saves to it.
    void SaveAs();

    // The CSV field separator, ';' by default: one that the numbers' decimal separator does not clash with.
    char csvSeparator() const { return csv_separator_; }
    void setCsvSeparator(char separator) { csv_separator_ = separator; }

    // Setting the current cell shrinks the selection to it.
    qint64 Row() const { return row_; }
    void setRow(qint64 row);
    int Col() const { return col_; }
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

private:
    int rowPitch() const { return row_height_ + grid_line_width; }
    int headerHeight() const { return fixed_rows_ * rowPitch(); }
    int rowTop(qint64 row) const;  // viewport y of a row in view
    qint64 rowAt(int y) const;     // -1 below the last row
    int colLeft(int col) const;
    int colAt(int x) const;  // -1 right of the last column
    void updateScrollBars();
    void scrollToCurrent();
    void paintRow(QPainter &painter, qint64 row, int top) const;
    // Moves the current cell; with extend the selection runs from the anchor
    // to it, otherwise both shrink to it.
    void moveCurrent(int col, qint64 row, bool extend);
    bool selected(int col, qint64 row) const;

    static constexpr int grid_line_width = 1;
    static constexpr int default_col_width = 64;

    qint64 row_count_ = 5;
    int fixed_rows_ = 1;
    int fixed_cols_ = 0;
    QList<int> col_widths_;
    int row_height_;
    bool row_height_set_ = false;
    qint64 row_;
    int col_ = 0;
    int anchor_col_ = 0;
    qint64 anchor_row_;
    TGridRect selection_;

    char csv_separator_ = ';';
    QHash<std::pair<int, qint64>, QString> written_;
    qint64 computed_first_ = 0;
    qint64 computed_last_ = -1;
    ComputedText computed_;
    RowsText computed_rows_;
};
