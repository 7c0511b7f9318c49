// What the table holds, apart from how it is drawn: its cells' texts, the
// current cell and the selection.
#pragma once

#include <QHash>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>

namespace table_file {
class TableWriter;
}

// Thrown for an operation a grid's rows cannot take.
class EInvalidGridOperation : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A range of cells, corners included: columns Left..Right, rows Top..Bottom.
struct TGridRect {
    int Left = 0;
    qint64 Top = 0;
    int Right = 0;
    qint64 Bottom = 0;
    qint64 rowCount() const { return Bottom - Top + 1; }
    bool contains(int col, qint64 row) const { return col >= Left && col <= Right && row >= Top && row <= Bottom; }
    friend bool operator==(const TGridRect &, const TGridRect &) = default;
};

// What a grid of text cells holds, apart from how it is drawn: its rows and
// columns, the first of which may be a header; the cells' texts; the current
// cell and the selection. Up to INT_MAX rows cost nothing: a computed range
// of rows asks for a cell's text only when it is wanted.
//
// A cell's text is the one last written into it with setText; failing that,
// the computed-rows function's when its row is in the computed range; failing
// that, empty. Written texts are kept when the row count shrinks and reappear
// when it grows again.
//
// The current cell is never in the header. The selection is a range of whole
// cells: the current cell alone, or the range from an anchor to the current
// cell when a move extends it. It is kept as its corners, so that selecting
// two billion rows costs nothing until their texts are written out.
class GridCells {
public:
    // A computed cell's text, UTF-8: the form the program's numbers are written
    // in, and the form a copied or saved table takes.
    using ComputedText = std::function<std::string(int col, qint64 row)>;
    // Writes whole computed rows first..last to a writer, as ComputedText would
    // give their cells, but at the pace of a file: for long copies and saves.
    using RowsText = std::function<void(qint64 first, qint64 last, table_file::TableWriter &writer)>;

    // As many rows as a scroll bar's value can count.
    static constexpr qint64 max_row_count = 2147483647;

    // Default 5. A count below 1 is raised to 1, one above max_row_count
    // lowered to it; a count not above fixedRows() first lowers the fixed rows
    // to one less than the count.
    qint64 rowCount() const { return row_count_; }
    void setRowCount(qint64 count);
    // Default 1. Negative values are taken as 0; a value not below rowCount()
    // throws EInvalidGridOperation(messages::fixed_rows_refusal) and changes nothing.
    int fixedRows() const { return fixed_rows_; }
    void setFixedRows(int count);
    // Default 2 columns, none of them fixed.
    int colCount() const { return col_count_; }
    void setColCount(int count);
    int fixedCols() const { return fixed_cols_; }
    void setFixedCols(int count);

    QString text(int col, qint64 row) const;
    void setText(int col, qint64 row, const QString &text);
    // From now on the cells of rows first..last come from text; rows, when
    // given, writes them out in bulk. Texts written in those rows before are
    // dropped; rows outside keep theirs. Replaces any earlier range, and the
    // selection, which no longer speaks of the same texts, shrinks to the current cell.
    void setComputedRows(qint64 first, qint64 last, ComputedText text, RowsText rows = {});
    void clearComputedRows();
    // Appends the cells of `cells` to writer, a row at a time, in its format.
    void write(TGridRect cells, table_file::TableWriter &writer) const;
    // The cells of `cells` as tab-separated text, the form the clipboard takes.
    // Ex: years 2011..2012 and their sums -> "2011\t10000,00\n2012\t10500,00\n"
    std::string tabSeparated(TGridRect cells) const;

    qint64 row() const { return row_; }
    int col() const { return col_; }
    // Moves the current cell, kept out of the header and within the grid; with
    // extend the selection runs from the anchor to it, otherwise both shrink to it.
    void moveCurrent(int col, qint64 row, bool extend);
    TGridRect selection() const { return selection_; }
    // Kept within the grid; the current cell stays where it is.
    void setSelection(TGridRect selection);
    void selectAll() { setSelection({0, 0, col_count_ - 1, row_count_ - 1}); }
    bool selected(int col, qint64 row) const { return selection_.contains(col, row); }

private:
    bool computed(qint64 row) const { return computed_ && row >= computed_first_ && row <= computed_last_; }

    qint64 row_count_ = 5;
    int fixed_rows_ = 1;
    int col_count_ = 2;
    int fixed_cols_ = 0;
    qint64 row_ = 1;
    int col_ = 0;
    qint64 anchor_row_ = 1;
    int anchor_col_ = 0;
    TGridRect selection_{0, 1, 0, 1};

    QHash<std::pair<int, qint64>, QString> written_;
    qint64 computed_first_ = 0;
    qint64 computed_last_ = -1;
    ComputedText computed_;
    RowsText computed_rows_;
};
