// What the table holds: its cells' texts, the current cell and the selection (grid_cells.h).
#include "components/grid/grid_cells.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "messages/run_messages.h"
#include "table_file/table_writer.h"

// The fixed rows are lowered before the current row is clamped, because std::clamp needs its lower
// bound not above the upper. Ex: with 3 fixed rows, a count of 2 leaves 1 fixed row and puts the
// current cell in row 1.
void GridCells::setRowCount(qint64 count) {
    count = std::clamp<qint64>(count, 1, max_row_count);
    if (count <= fixed_rows_) fixed_rows_ = static_cast<int>(count - 1);
    row_count_ = count;
    row_ = std::clamp<qint64>(row_, fixed_rows_, row_count_ - 1);
    // The anchor and the corners are only ever pulled in; growing the grid leaves them where they
    // are.
    anchor_row_ = std::min(anchor_row_, row_count_ - 1);
    selection_.Top = std::min(selection_.Top, row_count_ - 1);
    selection_.Bottom = std::min(selection_.Bottom, row_count_ - 1);
}

void GridCells::setFixedRows(int count) {
    count = std::max(count, 0);
    if (count >= row_count_) throw EInvalidGridOperation(std::string(messages::fixed_rows_refusal));
    fixed_rows_ = count;
    // Still below row_count_, since count has just been checked against it.
    row_ = std::max<qint64>(row_, fixed_rows_);
}

// As with rows, the fixed columns are trimmed first so that the clamp's bounds stay in order and
// at least one column is not fixed.
void GridCells::setColCount(int count) {
    col_count_ = std::max(count, 1);
    fixed_cols_ = std::min(fixed_cols_, col_count_ - 1);
    col_ = std::clamp(col_, fixed_cols_, col_count_ - 1);
    anchor_col_ = std::min(anchor_col_, col_count_ - 1);
    selection_.Left = std::min(selection_.Left, col_count_ - 1);
    selection_.Right = std::min(selection_.Right, col_count_ - 1);
}

void GridCells::setFixedCols(int count) {
    // Unlike setFixedRows, a count out of range is quietly brought into it, not refused.
    fixed_cols_ = std::clamp(count, 0, col_count_ - 1);
    col_ = std::max(col_, fixed_cols_);
}

QString GridCells::text(int col, qint64 row) const {
    // A written text is looked up without checking the grid's bounds, and it wins even when it is
    // empty: setText with an empty string hides the computed text.
    const auto written = written_.constFind({col, row});
    if (written != written_.cend()) return *written;
    if (computed(row) && col >= 0 && col < col_count_) return QString::fromStdString(computed_(col, row));
    return {};
}

void GridCells::setText(int col, qint64 row, const QString &text) { written_.insert({col, row}, text); }

void GridCells::setComputedRows(qint64 first, qint64 last, ComputedText text, RowsText rows) {
    // Written texts go before computed ones in text() and write(), so any left in these rows would
    // hide the new function's.
    written_.removeIf([first, last](const auto &cell) {
        const qint64 row = cell.key().second;
        return row >= first && row <= last;
    });
    computed_first_ = first;
    computed_last_ = last;
    computed_ = std::move(text);
    computed_rows_ = std::move(rows);
    moveCurrent(col_, row_, false);
}

void GridCells::clearComputedRows() {
    computed_ = nullptr;
    computed_rows_ = nullptr;
    // 0..-1 is an empty range. Written texts, the current cell and the selection are not touched.
    computed_first_ = 0;
    computed_last_ = -1;
}

// The corners must be in order and the columns within the grid: the row buffers are sized from
// Right - Left + 1, and computed_ is called without the column check that text() makes.
void GridCells::write(TGridRect cells, table_file::TableWriter &writer) const {
    // Rows holding a written text go cell by cell; whole computed rows between them in bulk.
    std::vector<qint64> written_rows;
    for (auto cell = written_.keyBegin(); cell != written_.keyEnd(); ++cell)
        if (cell->second >= cells.Top && cell->second <= cells.Bottom) written_rows.push_back(cell->second);
    // The hash gives its keys in no order, while the loop below walks the rows upwards. A row with
    // several written cells appears several times, which the skipping loop absorbs.
    std::sort(written_rows.begin(), written_rows.end());
    auto next_written = written_rows.cbegin();
    // The bulk function writes entire rows, so it serves only when every column is wanted.
    const bool whole_rows = cells.Left == 0 && cells.Right == col_count_ - 1 && computed_rows_;

    std::vector<std::string> texts(static_cast<std::size_t>(cells.Right - cells.Left + 1));
    // These views point into texts, whose strings are reused from row to row, so each view is set
    // again after its string changes and used before the next row.
    std::vector<std::string_view> row_texts(texts.size());
    // A failed writer just ends the loop; callers learn of it from writer.failed().
    for (qint64 row = cells.Top; row <= cells.Bottom && !writer.failed();) {
        while (next_written != written_rows.cend() && *next_written < row) ++next_written;
        const bool written = next_written != written_rows.cend() && *next_written == row;
        if (computed(row) && !written && whole_rows) {
            qint64 last = std::min(cells.Bottom, computed_last_);
            // A bulk run stops short of the next row with a written text. Ex: rows 0..9, computed
            // from 1, with a text written in row 4: row 0 goes by cells, 1..3 in bulk, 4 by cells,
            // 5..9 in bulk.
            if (next_written != written_rows.cend()) last = std::min(last, *next_written - 1);
            computed_rows_(row, last, writer);
            row = last + 1;
            continue;
        }
        for (int col = cells.Left; col <= cells.Right; ++col) {
            std::string &text = texts[static_cast<std::size_t>(col - cells.Left)];
            const auto cell = written_.constFind({col, row});
            if (cell != written_.cend())
                text = cell->toStdString();
            else if (computed(row))
                text = computed_(col, row);
            else
                text.clear();
            row_texts[static_cast<std::size_t>(col - cells.Left)] = text;
        }
        writer.write_row(row_texts);
        ++row;
    }
}

std::string GridCells::tabSeparated(TGridRect cells) const {
    std::string text;
    // A tab-separated table has no use for a CSV separator.
    table_file::TableWriter writer(table_file::Format::tab_separated, ';', [&text](std::string_view piece) {
        text += piece;
        return true;
    });
    write(cells, writer);
    writer.finish();
    return text;
}

void GridCells::moveCurrent(int col, qint64 row, bool extend) {
    row_ = std::clamp<qint64>(row, fixed_rows_, row_count_ - 1);
    col_ = std::clamp(col, fixed_cols_, col_count_ - 1);
    // An extended move keeps the anchor, so the selection can turn around it. Ex: from anchor row
    // 5, a move to row 3 selects 3..5, and a further one to row 8 selects 5..8.
    if (!extend) {
        anchor_col_ = col_;
        anchor_row_ = row_;
    }
    selection_ = {std::min(anchor_col_, col_), std::min(anchor_row_, row_), std::max(anchor_col_, col_),
                  std::max(anchor_row_, row_)};
}

void GridCells::setSelection(TGridRect selection) {
    const auto clamp_col = [this](int col) { return std::clamp(col, 0, col_count_ - 1); };
    const auto clamp_row = [this](qint64 row) { return std::clamp<qint64>(row, 0, row_count_ - 1); };
    // Corners may come in either order: rows 7..3 become 3..7. The lower bound is 0, not the fixed
    // rows, so header cells can be selected. The anchor stays, and a later extended move starts
    // from it.
    selection_ = {clamp_col(std::min(selection.Left, selection.Right)),
                  clamp_row(std::min(selection.Top, selection.Bottom)),
                  clamp_col(std::max(selection.Left, selection.Right)),
                  clamp_row(std::max(selection.Top, selection.Bottom))};
}
