// What a grid holds, without a widget: its cells' texts and its selection.

#include <gtest/gtest.h>

#include <string>

#include "components/grid/grid_cells.h"
#include "table_file/table_writer.h"

namespace {

// A table of `rows` rows whose rows 2.. are computed as "c<col>r<row>", the
// bulk writer counting the rows it is handed.
struct Table {
    // Row 0 is the written header and the computed rows start at 2, so row 1 belongs to neither
    // and reads as empty text.
    explicit Table(qint64 rows) {
        cells.setRowCount(rows);
        cells.setText(0, 0, "Год");
        cells.setText(1, 0, "Сумма");
        // Both bounds are inclusive. With rows = 5 the computed rows are 2, 3 and 4.
        cells.setComputedRows(
            2, rows - 1, [](int col, qint64 row) { return "c" + std::to_string(col) + "r" + std::to_string(row); },
            [this](qint64 first, qint64 last, table_file::TableWriter &writer) {
                // The + 1 counts both ends: a call for row 999999999 alone has first == last and
                // adds one.
                bulk_rows += last - first + 1;
                for (qint64 row = first; row <= last; ++row) {
                    const std::string a = "c0r" + std::to_string(row), b = "c1r" + std::to_string(row);
                    const std::string_view texts[] = {a, b};
                    writer.write_row(texts);
                }
            });
    }
    std::string written(TGridRect range) const { return cells.tabSeparated(range); }

    // The bulk callback kept in here captures this, so a Table has to stay where it was built: a
    // copy would still count into the first one's bulk_rows.
    GridCells cells;
    qint64 bulk_rows = 0;
};

TEST(GridCells, AWrittenTextComesBeforeTheComputedOneAndOutlivesAShrink) {
    Table table(5);
    table.cells.setText(1, 3, "written");
    EXPECT_EQ(table.cells.text(1, 3), "written");
    EXPECT_EQ(table.cells.text(0, 3), "c0r3");
    EXPECT_EQ(table.cells.text(2, 3), "") << "past the last column";
    EXPECT_EQ(table.cells.text(0, 1), "") << "before the computed rows";
    // Row 0 lies inside both row counts, so its text has to survive going from 5 rows to 2 and
    // back.
    table.cells.setRowCount(2);
    table.cells.setRowCount(5);
    EXPECT_EQ(table.cells.text(1, 0), "Сумма");
    // A new computed range drops the texts written in it.
    table.cells.setComputedRows(3, 4, [](int, qint64) { return std::string("new"); });
    EXPECT_EQ(table.cells.text(1, 3), "new");
    EXPECT_EQ(table.cells.text(0, 0), "Год");
}

TEST(GridCells, WritingOutTakesComputedRowsInBulkAroundWrittenOnes) {
    Table table(2'000'000'000);
    table.cells.setText(1, 1'000'000'000, "written");
    // The rectangle reads left, top, right, bottom. Its middle row holds a written text and is put
    // together cell by cell; the rows on either side go to the bulk writer, one row each, hence
    // the count of 2 below.
    EXPECT_EQ(table.written({0, 999'999'999, 1, 1'000'000'001}),
              "c0r999999999\tc1r999999999\nc0r1000000000\twritten\nc0r1000000001\tc1r1000000001\n");
    EXPECT_EQ(table.bulk_rows, 2);
    // Part of a row's cells cannot go in bulk.
    EXPECT_EQ(table.written({1, 4, 1, 5}), "c1r4\nc1r5\n");
    EXPECT_EQ(table.bulk_rows, 2);
}

TEST(GridCells, TheCurrentCellStaysOutOfTheHeaderAndTheSelectionRunsFromItsAnchor) {
    Table table(100);
    table.cells.setFixedCols(1);
    // One fixed column and one fixed row make (1, 1) the first cell the current one may take, so
    // -5 is raised to 1 both ways.
    table.cells.moveCurrent(-5, -5, false);
    EXPECT_EQ(table.cells.row(), 1);
    EXPECT_EQ(table.cells.col(), 1);
    table.cells.moveCurrent(0, 50, true);
    EXPECT_EQ(table.cells.selection(), (TGridRect{1, 1, 1, 50}));
    // Row 500 is cut to the last row, 99. The selection still starts at the anchor (1, 1), not at
    // row 50 where the previous move ended.
    table.cells.moveCurrent(1, 500, true);
    EXPECT_EQ(table.cells.selection(), (TGridRect{1, 1, 1, 99}));
    // A new computed range no longer speaks of the same texts: the selection shrinks to the current cell.
    table.cells.setComputedRows(2, 99, [](int, qint64) { return std::string(); });
    EXPECT_EQ(table.cells.selection(), (TGridRect{1, 99, 1, 99}));

    table.cells.selectAll();
    EXPECT_EQ(table.cells.selection(), (TGridRect{0, 0, 1, 99}));
    EXPECT_TRUE(table.cells.selected(0, 0));
    // The corners arrive swapped and out of range: columns 7 and -3 become 0 to 1, rows 120 and 4
    // become 4 to 99.
    table.cells.setSelection({7, 120, -3, 4});
    EXPECT_EQ(table.cells.selection(), (TGridRect{0, 4, 1, 99}));
    EXPECT_FALSE(table.cells.selected(0, 3));
    EXPECT_EQ(table.cells.row(), 99) << "setting the selection leaves the current cell";
}

TEST(GridCells, ShrinkingKeepsTheCurrentCellAndSelectionInsideAndAHeaderOfEveryRowIsRefused) {
    Table table(100);
    table.cells.moveCurrent(1, 10, false);
    // The anchor is now row 10 and the current cell row 90. Shrinking to 20 rows pulls only the
    // latter in, to row 19.
    table.cells.moveCurrent(1, 90, true);
    table.cells.setRowCount(20);
    EXPECT_EQ(table.cells.row(), 19);
    EXPECT_EQ(table.cells.selection(), (TGridRect{1, 10, 1, 19}));
    EXPECT_THROW(table.cells.setFixedRows(20), EInvalidGridOperation);
    EXPECT_EQ(table.cells.fixedRows(), 1);
    table.cells.setRowCount(1);
    EXPECT_EQ(table.cells.fixedRows(), 0) << "a header of every row gives way to the row count";
}

}  // namespace
