#pragma once

#include <QAbstractScrollArea>
#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <stdexcept>
#include <utility>

class QPainter;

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
// A cell's text is the one last written into it with setCell; failing that,
// the computed-rows function's when its row is in the computed range; failing
// that, empty. Written texts are kept when the row count shrinks and reappear
// when it grows again.
//
// A current cell, never in the header, is moved by clicks and by the keys Up,
// Down, PageUp, PageDown, Left, Right, Home and End (with or without Ctrl: the
// first or last row); the view follows it.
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
    using CellText = std::function<QString(int col, qint64 row)>;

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

    QString Cells(int col, qint64 row) const;
    void setCell(int col, qint64 row, const QString &text);

    // From now on the cells of rows first..last come from text, called only for
    // rows being painted or asked for by Cells. Texts written in those rows
    // before are dropped; rows outside keep theirs. Replaces any earlier range.
    void setComputedRows(qint64 first, qint64 last, CellText text);
    void clearComputedRows();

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

    QHash<std::pair<int, qint64>, QString> written_;
    qint64 computed_first_ = 0;
    qint64 computed_last_ = -1;
    CellText computed_;
};
