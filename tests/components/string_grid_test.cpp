/*
 * Exercises the string grid through its public calls and simulated input: limits on row counts,
 * the split between written and computed texts, then keys, scroll bar and mouse. Each test builds
 * its own grid, so none depends on what another left behind. Tests of the longest table show it
 * first, because the visible row count and cell rectangles they compare against come from the
 * laid-out viewport. Expected texts are derived from the cell's own column and row, so a text
 * drawn from the wrong cell can't pass.
 */
#include <QKeyEvent>
#include <QScrollBar>
#include <QtTest>

#include <set>

#include "component_test.h"
#include "messages/run_messages.h"
#include "components/grid/tstringgrid.h"

namespace {

// A table this long must open, scroll and jump to its last row at once.
constexpr qint64 largest_table = 2147481638;

std::string computed_text(int col, qint64 row) { return std::to_string(col) + ":" + std::to_string(row); }
QString shown_text(int col, qint64 row) { return QString::fromStdString(computed_text(col, row)); }

}  // namespace

// Qt Test runs each private slot as a test; one whose name ends in _data runs before its namesake
// and fills the table the test is repeated over.
class StringGridTest : public QObject {
    Q_OBJECT

private slots:
    void row_count_stays_at_least_one_and_above_the_fixed_rows_data();
    void row_count_stays_at_least_one_and_above_the_fixed_rows();
    void fixed_rows_not_below_the_row_count_are_refused_data();
    void fixed_rows_not_below_the_row_count_are_refused();
    void written_texts_survive_a_shrink_and_reappear_on_growth();
    void computed_rows_replace_written_ones_and_leave_the_rest();
    void keys_move_the_current_row_of_the_largest_table_and_the_view_follows_data();
    void keys_move_the_current_row_of_the_largest_table_and_the_view_follows();
    void the_scroll_bar_reaches_the_last_row_and_only_rows_in_view_are_computed();
    void a_click_makes_the_clicked_cell_current_but_not_a_header_cell();

private:
    // A shown grid of the largest table, its rows after the header computed.
    void showLargestTable(TStringGrid &grid, std::set<qint64> *asked = nullptr);
};

// The grid keeps the callback after this returns, so a set passed as asked must stay alive while
// the grid can still request texts.
void StringGridTest::showLargestTable(TStringGrid &grid, std::set<qint64> *asked) {
    grid.resize(300, 200);
    grid.setRowCount(largest_table);
    // Both bounds are inclusive, so the last computed row is 2147481637, and only header row 0
    // stays outside the range.
    grid.setComputedRows(1, largest_table - 1, [asked](int col, qint64 row) {
        if (asked) asked->insert(row);
        return computed_text(col, row);
    });
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
}

void StringGridTest::row_count_stays_at_least_one_and_above_the_fixed_rows_data() {
    QTest::addColumn<int>("fixed");
    QTest::addColumn<qint64>("count");
    QTest::addColumn<qint64>("row_count");
    QTest::addColumn<int>("fixed_rows");
    // Every value must have exactly its column's type, hence the braced qint64. With no rows
    // requested one remains, and the fixed rows fall to 0 so that row can be current.
    QTest::newRow("zero rows") << 1 << qint64{0} << qint64{1} << 0;
    QTest::newRow("negative rows") << 1 << qint64{-5} << qint64{1} << 0;
    // One row must stay below the fixed ones: 3 rows with 3 fixed leave 2 fixed, and 2 rows leave
    // 1.
    QTest::newRow("as many as fixed") << 3 << qint64{3} << qint64{3} << 2;
    QTest::newRow("fewer than fixed") << 3 << qint64{2} << qint64{2} << 1;
    QTest::newRow("one more than fixed") << 3 << qint64{4} << qint64{4} << 3;
    QTest::newRow("largest table") << 1 << largest_table << largest_table << 1;
    QTest::newRow("beyond the scroll bar's range") << 1 << (qint64{1} << 40) << TStringGrid::max_row_count << 1;
}

void StringGridTest::row_count_stays_at_least_one_and_above_the_fixed_rows() {
    QFETCH(int, fixed);
    QFETCH(qint64, count);
    QFETCH(qint64, row_count);
    QFETCH(int, fixed_rows);
    TStringGrid grid;
    // Enough rows must exist before fixing up to 3, since a fixed count not below the row count
    // throws. The second setRowCount is the one under test.
    grid.setRowCount(10);
    grid.setFixedRows(fixed);
    grid.setRowCount(count);
    QCOMPARE(grid.RowCount(), row_count);
    QCOMPARE(grid.FixedRows(), fixed_rows);
    QVERIFY(grid.Row() >= grid.FixedRows() && grid.Row() < grid.RowCount());
}

void StringGridTest::fixed_rows_not_below_the_row_count_are_refused_data() {
    QTest::addColumn<int>("fixed");
    QTest::newRow("as many as the rows") << 5;
    QTest::newRow("more than the rows") << 6;
}

void StringGridTest::fixed_rows_not_below_the_row_count_are_refused() {
    QFETCH(int, fixed);
    TStringGrid grid;
    grid.setRowCount(5);
    // Four is the highest count five rows accept, so the refused 5 starts just past the limit, and
    // a refusal that still changed something would show below.
    grid.setFixedRows(4);
    try {
        grid.setFixedRows(fixed);
        QFAIL("no exception");
    } catch (const EInvalidGridOperation &refusal) {
        QCOMPARE(std::string_view(refusal.what()), messages::fixed_rows_refusal);
    }
    QCOMPARE(grid.FixedRows(), 4);
    QCOMPARE(grid.RowCount(), qint64{5});
}

void StringGridTest::written_texts_survive_a_shrink_and_reappear_on_growth() {
    TStringGrid grid;
    grid.setRowCount(10);
    for (qint64 row = 0; row < 10; ++row) grid.setCellText(1, row, shown_text(1, row));
    // Rows 3 to 9 drop out of the table here, yet their texts must return when it grows again.
    grid.setRowCount(3);
    grid.setRowCount(10);
    for (qint64 row = 0; row < 10; ++row) QCOMPARE(grid.CellText(1, row), shown_text(1, row));
    QCOMPARE(grid.CellText(0, 7), "");
}

void StringGridTest::computed_rows_replace_written_ones_and_leave_the_rest() {
    TStringGrid grid;
    grid.setRowCount(10);
    for (qint64 row = 0; row < 10; ++row) grid.setCellText(0, row, "written");
    grid.setComputedRows(2, 5, computed_text);
    QCOMPARE(grid.CellText(0, 1), "written");
    QCOMPARE(grid.CellText(0, 2), "0:2");
    QCOMPARE(grid.CellText(1, 5), "1:5");
    QCOMPARE(grid.CellText(0, 6), "written");

    // A text written into a computed row wins over the callback, until a new range covers that
    // row.
    grid.setCellText(1, 4, "written later");
    QCOMPARE(grid.CellText(1, 4), "written later");

    // A new range replaces the old one whole: rows 2 and 3 lost their written texts to the first.
    grid.setComputedRows(4, 8, computed_text);
    // Row 3 was in the first range, which discarded its written text, and is outside 4 to 8, so
    // nothing is left to show.
    QCOMPARE(grid.CellText(0, 3), "");
    QCOMPARE(grid.CellText(1, 4), "1:4");
    QCOMPARE(grid.CellText(0, 8), "0:8");
    QCOMPARE(grid.CellText(0, 9), "written");

    // Clearing the range doesn't bring back what it displaced: row 5 is empty, while row 1, never
    // covered, keeps its text.
    grid.clearComputedRows();
    QCOMPARE(grid.CellText(0, 5), "");
    QCOMPARE(grid.CellText(0, 1), "written");
}

void StringGridTest::keys_move_the_current_row_of_the_largest_table_and_the_view_follows_data() {
    // Rows below 0 count from the end (-1 is the last row); pages are multiplied by VisibleRowCount().
    QTest::addColumn<qint64>("start");
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<qint64>("row");
    QTest::addColumn<int>("pages");

    const Qt::KeyboardModifiers none = Qt::NoModifier;
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    QTest::newRow("Ctrl+End") << qint64{1} << int(Qt::Key_End) << ctrl << qint64{-1} << 0;
    QTest::newRow("End") << qint64{1} << int(Qt::Key_End) << none << qint64{-1} << 0;
    QTest::newRow("Ctrl+Home") << qint64{-1} << int(Qt::Key_Home) << ctrl << qint64{1} << 0;
    QTest::newRow("Home") << qint64{-1} << int(Qt::Key_Home) << none << qint64{1} << 0;
    QTest::newRow("Down") << qint64{1} << int(Qt::Key_Down) << none << qint64{2} << 0;
    QTest::newRow("Down at the last row") << qint64{-1} << int(Qt::Key_Down) << none << qint64{-1} << 0;
    QTest::newRow("Up") << qint64{-1} << int(Qt::Key_Up) << none << qint64{-2} << 0;
    QTest::newRow("Up stops below the header") << qint64{1} << int(Qt::Key_Up) << none << qint64{1} << 0;
    // The page size depends on the laid-out height, so the target is given as a start row and a
    // page count: row 1 plus one page. Moves cut short by an end of the table use 0 pages and name
    // the row itself.
    QTest::newRow("PageDown") << qint64{1} << int(Qt::Key_PageDown) << none << qint64{1} << 1;
    QTest::newRow("PageDown near the end") << qint64{-2} << int(Qt::Key_PageDown) << none << qint64{-1} << 0;
    QTest::newRow("PageUp") << qint64{-1} << int(Qt::Key_PageUp) << none << qint64{-1} << -1;
    QTest::newRow("PageUp near the start") << qint64{2} << int(Qt::Key_PageUp) << none << qint64{1} << 0;
}

void StringGridTest::keys_move_the_current_row_of_the_largest_table_and_the_view_follows() {
    QFETCH(qint64, start);
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(qint64, row);
    QFETCH(int, pages);
    TStringGrid grid;
    showLargestTable(grid);
    // Maps -1 to 2147481637 and -2 to 2147481636; rows from 0 up pass unchanged.
    const auto absolute = [](qint64 r) { return r < 0 ? largest_table + r : r; };

    grid.setRow(absolute(start));
    QTest::keyClick(&grid, Qt::Key(key), modifiers);
    const qint64 expected = absolute(row) + qint64{pages} * grid.VisibleRowCount();
    QCOMPARE(grid.Row(), expected);
    // The row must be among those fully in view, and its cell must lie wholly inside the viewport,
    // so a row cut off at the bottom edge fails.
    QVERIFY(grid.TopRow() <= expected && expected < grid.TopRow() + grid.VisibleRowCount());
    const QRect cell = grid.CellRect(1, expected);
    QVERIFY(grid.viewport()->rect().contains(cell));
    QCOMPARE(grid.CellText(1, expected), shown_text(1, expected));
}

void StringGridTest::the_scroll_bar_reaches_the_last_row_and_only_rows_in_view_are_computed() {
    TStringGrid grid;
    std::set<qint64> asked;
    showLargestTable(grid, &asked);
    QScrollBar *bar = grid.verticalScrollBar();
    // The bar's value is the top row's number, so its maximum is the top row that puts the last
    // row at the bottom of the view.
    QCOMPARE(qint64{bar->maximum()} + grid.VisibleRowCount(), largest_table);
    QCOMPARE(bar->minimum(), grid.FixedRows());

    bar->setValue(bar->maximum());
    QCOMPARE(grid.TopRow(), qint64{bar->maximum()});
    // Forgets the rows requested while the window opened. The repaint that follows is immediate,
    // unlike update(), so the set is complete when checked.
    asked.clear();
    grid.viewport()->repaint();
    QVERIFY(asked.count(largest_table - 1) == 1);
    // The set is ordered, so its first element is the lowest row requested. The extra one below
    // allows for a row partly in view.
    QVERIFY(*asked.begin() >= grid.TopRow());
    QVERIFY(asked.size() <= std::size_t(grid.VisibleRowCount() + 1));
}

void StringGridTest::a_click_makes_the_clicked_cell_current_but_not_a_header_cell() {
    TStringGrid grid;
    grid.resize(300, 200);
    grid.setRowCount(50);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    QVERIFY(grid.verticalScrollBar()->maximum() > grid.verticalScrollBar()->minimum());
    // Scrolled, row 22 is the third below the header, so a click that ignored the scroll position
    // would pick another row.
    grid.setTopRow(20);

    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.CellRect(1, 22).center());
    QCOMPARE(grid.Row(), qint64{22});
    QCOMPARE(grid.Col(), 1);

    // The current cell is at 22 and 1, so accepting this click at 0 and 0 would change both.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.CellRect(0, 0).center());
    QCOMPARE(grid.Row(), qint64{22});
    QCOMPARE(grid.Col(), 1);
}

COMPONENT_TEST_MAIN(StringGridTest)
#include "string_grid_test.moc"
