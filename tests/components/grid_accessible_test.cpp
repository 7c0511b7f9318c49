/*
 * Reads a TStringGrid as a screen reader does, through Qt's accessible table and cell interfaces,
 * and checks its texts, headers, selection, announcements and the lifetime of its cells.
 * initTestCase() switches accessibility on and sends events to listen(), which appends them to the
 * global heard. Before each test row init() builds a two-column grid of the largest size, fetches
 * table_ and cells_ from it, and clears heard last, so that events from the set-up are not
 * counted. Tests then act on the grid and compare what the interfaces return, or what heardOf()
 * and focusedCells() pick out of heard.
 */
#include <QAccessible>
#include <QAccessibleInterface>
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>
#include <QtTest>

#include <climits>
#include <memory>
#include <string>

#include "component_test.h"
#include "components/grid/tstringgrid.h"

namespace {

// Row 0 is the header, so data runs from row 1 to last_row, 2147481637. The year there is 2010 +
// 2147481637 = 2147483647, which is INT_MAX.
constexpr int largest_table = 2147481638;
constexpr int last_row = largest_table - 1;

// The row is the grid's own, header included: row 1 reads "2011" and "1,00". Its 64-bit type keeps
// the sum from overflowing an int.
std::string computed_text(int col, qint64 row) {
    return col == 0 ? std::to_string(2010 + row) : std::to_string(row) + ",00";
}

// What a screen reader is told of a cell: its name, then its row's and its column's headers.
QStringList spoken(QAccessibleInterface *cell) {
    // The cell must not be null and must have a table cell interface; listen() checks both before
    // calling. A year is its own row header, so it is spoken twice: row 2, column 0 gives "2012",
    // "2012", "Год".
    QStringList words{cell->text(QAccessible::Name)};
    for (QAccessibleInterface *header : cell->tableCellInterface()->rowHeaderCells())
        words << header->text(QAccessible::Name);
    for (QAccessibleInterface *header : cell->tableCellInterface()->columnHeaderCells())
        words << header->text(QAccessible::Name);
    return words;
}

// The events the grid sends while accessibility is on, as a reader hears them.
struct Heard {
    // The defaults of -1 mean "does not apply": row and col stay so unless a cell gained the
    // focus, and change unless the table model changed.
    QAccessible::Event type = QAccessible::InvalidEvent;
    int row = -1;
    int col = -1;
    QStringList words;
    int change = -1;
};
// Global because Qt's update handler is a plain function, which has no test object to write to.
QList<Heard> heard;

// Copies out what the tests need during the call, since neither the event nor the cell's interface
// need outlive it.
void listen(QAccessibleEvent *event) {
    Heard one;
    one.type = event->type();
    if (event->type() == QAccessible::TableModelChanged)
        one.change = static_cast<QAccessibleTableModelChangeEvent *>(event)->modelChangeType();
    QAccessibleInterface *cell = event->accessibleInterface();
    // The interface may be null, or belong to a widget that is no table cell. Such events are
    // still recorded, with row left at -1, and focusedCells() passes over them.
    if (event->type() == QAccessible::Focus && cell && cell->tableCellInterface()) {
        one.row = cell->tableCellInterface()->rowIndex();
        one.col = cell->tableCellInterface()->columnIndex();
        one.words = spoken(cell);
    }
    heard.append(one);
}

QList<Heard> heardOf(QAccessible::Event type) {
    QList<Heard> of;
    for (const Heard &one : heard)
        if (one.type == type) of.append(one);
    return of;
}

// The cells announced as focused (the grid itself is announced too, as every widget is).
QList<Heard> focusedCells() {
    QList<Heard> cells;
    for (const Heard &one : heardOf(QAccessible::Focus))
        if (one.row >= 0) cells.append(one);
    return cells;
}

}  // namespace

class GridAccessibleTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void the_largest_table_has_every_row_and_a_child_for_each_index_up_to_int_max();
    void cells_read_as_the_grid_draws_them_with_their_headers_data();
    void cells_read_as_the_grid_draws_them_with_their_headers();
    void the_selection_reads_and_is_set_through_the_table();
    void cells_are_selectable_only_while_a_range_is_selected_data();
    void cells_are_selectable_only_while_a_range_is_selected();
    void walking_many_cells_keeps_few_alive();
    void moving_the_current_cell_announces_it_and_a_new_run_resets_the_table();
    void a_closed_grid_leaves_no_cell_behind();

private:
    std::unique_ptr<TStringGrid> grid_;
    // Borrowed from Qt's accessibility cache, not owned. Both pointers dangle once their grid is
    // deleted, so init() fetches them again for each new grid.
    QAccessibleInterface *table_ = nullptr;
    QAccessibleTableInterface *cells_ = nullptr;
};

void GridAccessibleTest::initTestCase() {
    // The offscreen platform has no screen-reader bridge to switch accessibility on; switched on here
    // as a bridge would be, its events come to listen() instead.
    QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(true);
    QAccessible::installUpdateHandler(listen);
}

void GridAccessibleTest::init() {
    // Assigning the new grid deletes the one before it.
    grid_ = std::make_unique<TStringGrid>();
    grid_->resize(300, 200);
    grid_->setRowCount(largest_table);
    grid_->setCellText(0, 0, QStringLiteral("Год"));
    grid_->setCellText(1, 0, QStringLiteral("Сумма"));
    // The count leaves out header row 0, whose texts are set above. A function supplies the rest,
    // as no test could set the text of two billion rows.
    grid_->setComputedRows(1, largest_table - 1, computed_text);
    grid_->show();
    QVERIFY(QTest::qWaitForWindowExposed(grid_.get()));
    table_ = QAccessible::queryAccessibleInterface(grid_.get());
    QVERIFY(table_);
    cells_ = table_->tableInterface();
    QVERIFY(cells_);
    // Showing the grid and filling it may already have sent events.
    heard.clear();
}

void GridAccessibleTest::the_largest_table_has_every_row_and_a_child_for_each_index_up_to_int_max() {
    QCOMPARE(table_->role(), QAccessible::Table);
    QCOMPARE(cells_->rowCount(), largest_table);
    QCOMPARE(cells_->columnCount(), 2);
    // Two columns make 2 * 2147481638 = 4294963276 cells, more than an int holds, so the count
    // stops at INT_MAX.
    QCOMPARE(table_->childCount(), INT_MAX);

    // Child i is row i / 2, column i % 2, and its index in the table is i again.
    for (const int index : {0, 1, 5, INT_MAX - 1}) {
        // Index 5 is row 2, column 1. The highest valid index, INT_MAX - 1, is row 1073741823,
        // column 0.
        QAccessibleInterface *child = table_->child(index);
        QVERIFY(child);
        QCOMPARE(child->tableCellInterface()->rowIndex(), index / 2);
        QCOMPARE(child->tableCellInterface()->columnIndex(), index % 2);
        QCOMPARE(table_->indexOfChild(child), index);
        QCOMPARE(child->parent(), table_);
    }
    // The last rows lie past the child indices: reached by row and column, without an index.
    QAccessibleInterface *last = cells_->cellAt(last_row, 1);
    QVERIFY(last);
    QCOMPARE(last->text(QAccessible::Name), QString::fromStdString(computed_text(1, last_row)));
    // Its index would be 2 * 2147481637 + 1 = 4294963275, beyond int, so -1 is reported although
    // the cell exists.
    QCOMPARE(table_->indexOfChild(last), -1);

    // Nothing, and no crash, out of range only.
    QCOMPARE(table_->child(-1), nullptr);
    // With INT_MAX children counted from 0, this is the first index past the end.
    QCOMPARE(table_->child(INT_MAX), nullptr);
    QCOMPARE(cells_->cellAt(-1, 0), nullptr);
    QCOMPARE(cells_->cellAt(last_row + 1, 0), nullptr);
    QCOMPARE(cells_->cellAt(0, 2), nullptr);
    QCOMPARE(table_->indexOfChild(nullptr), -1);
}

void GridAccessibleTest::cells_read_as_the_grid_draws_them_with_their_headers_data() {
    // The number of fixed columns decides a year's role: Cell with 0, RowHeader with 1. The words
    // stay in the order spoken() gives them.
    QTest::addColumn<int>("fixed_cols");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");
    QTest::addColumn<QAccessible::Role>("role");
    QTest::addColumn<QStringList>("words");
    // The window fixes no column: the year names its row all the same.
    // The first row under the header holds data like every other.
    QTest::newRow("the first year") << 0 << 1 << 0 << QAccessible::Cell << QStringList{"2011", "2011", "Год"};
    QTest::newRow("the first year's sum") << 0 << 1 << 1 << QAccessible::Cell << QStringList{"1,00", "2011", "Сумма"};
    QTest::newRow("a sum") << 0 << 2 << 1 << QAccessible::Cell << QStringList{"2,00", "2012", "Сумма"};
    QTest::newRow("a year") << 0 << 2 << 0 << QAccessible::Cell << QStringList{"2012", "2012", "Год"};
    QTest::newRow("the last sum") << 0 << last_row << 1 << QAccessible::Cell
                                  << QStringList{"2147481637,00", "2147483647", "Сумма"};
    // A header cell has headers too: its row header is "Год", from column 0 of the same row, and
    // its column header is itself.
    QTest::newRow("a column header") << 0 << 0 << 1 << QAccessible::ColumnHeader
                                     << QStringList{"Сумма", "Год", "Сумма"};
    QTest::newRow("a fixed year") << 1 << 7 << 0 << QAccessible::RowHeader << QStringList{"2017", "2017", "Год"};
    QTest::newRow("a sum beside a fixed year")
        << 1 << 7 << 1 << QAccessible::Cell << QStringList{"7,00", "2017", "Сумма"};
}

void GridAccessibleTest::cells_read_as_the_grid_draws_them_with_their_headers() {
    QFETCH(int, fixed_cols);
    QFETCH(int, row);
    QFETCH(int, col);
    QFETCH(QAccessible::Role, role);
    QFETCH(QStringList, words);
    // Set before the cell is fetched, so that its role and headers are read with this row's fixed
    // columns.
    grid_->setFixedCols(fixed_cols);
    QAccessibleInterface *cell = cells_->cellAt(row, col);
    QVERIFY(cell);
    QCOMPARE(cell->role(), role);
    // A reader moves the focus through the data cells, never into a header.
    QCOMPARE(cell->state().focusable, role == QAccessible::Cell);
    // Mind the order of arguments: the grid's own methods take column then row, the accessible
    // table takes row then column.
    QCOMPARE(cell->text(QAccessible::Name), grid_->CellText(col, row));
    QCOMPARE(spoken(cell), words);
    QCOMPARE(cell->tableCellInterface()->table(), table_);
    // A cell in view is where the grid draws it.
    grid_->setTopRow(row);
    // CellRect() counts from the viewport's corner while accessible rectangles are in screen
    // coordinates, hence the shift by the viewport's global origin.
    QCOMPARE(cell->rect(), grid_->CellRect(col, row).translated(grid_->viewport()->mapToGlobal(QPoint(0, 0))));
    // The way back: the screen point at the cell's centre must lead to the very same interface.
    QCOMPARE(table_->childAt(cell->rect().center().x(), cell->rect().center().y()), cell);
}

void GridAccessibleTest::the_selection_reads_and_is_set_through_the_table() {
    // The order is left, top, right, bottom: columns 0 to 1 of rows 3 to 5, so 3 whole rows and 6
    // cells.
    grid_->setSelection({0, 3, 1, 5});
    QCOMPARE(cells_->selectedRowCount(), 3);
    QCOMPARE(cells_->selectedRows(), (QList<int>{3, 4, 5}));
    QCOMPARE(cells_->selectedCellCount(), 6);
    QCOMPARE(cells_->selectedCells().size(), 6);
    QCOMPARE(cells_->selectedCells().last(), cells_->cellAt(5, 1));
    QVERIFY(cells_->isRowSelected(4));
    QVERIFY(!cells_->isRowSelected(6));
    // Both columns are touched, but neither is selected from top to bottom, so neither counts.
    QCOMPARE(cells_->selectedColumnCount(), 0);
    QVERIFY(cells_->cellAt(5, 0)->tableCellInterface()->isSelected());
    QVERIFY(cells_->cellAt(5, 0)->state().selected);
    QVERIFY(!cells_->cellAt(6, 0)->tableCellInterface()->isSelected());

    // Every row of the largest table: whole counts, lists cut short.
    grid_->selectAll();
    QCOMPARE(cells_->selectedRowCount(), largest_table);
    // Twice the number of rows does not fit an int, so this count stops at INT_MAX as childCount()
    // does.
    QCOMPARE(cells_->selectedCellCount(), INT_MAX);
    QCOMPARE(cells_->selectedColumns(), (QList<int>{0, 1}));
    QVERIFY(cells_->isColumnSelected(1));
    // A full list would need an interface for each of over four billion cells. A caller must
    // therefore not take the list's size for the count.
    QVERIFY(cells_->selectedCells().size() < 1000);
    QVERIFY(cells_->selectedRows().size() < 1000);
    // The cell lies far past the end of the shortened list, so isSelected() has to go by the
    // selected range.
    QVERIFY(cells_->cellAt(last_row, 1)->tableCellInterface()->isSelected());

    QVERIFY(cells_->selectRow(last_row));
    QCOMPARE(grid_->Selection(), (TGridRect{0, last_row, 1, last_row}));
    QVERIFY(cells_->selectColumn(1));
    // Selecting a column takes in header row 0 as well.
    QCOMPARE(grid_->Selection(), (TGridRect{1, 0, 1, last_row}));
    // A row out of range is refused with false. So is unselecting a row that exists.
    QVERIFY(!cells_->selectRow(last_row + 1));
    QVERIFY(!cells_->unselectRow(0));
}

void GridAccessibleTest::cells_are_selectable_only_while_a_range_is_selected_data() {
    // The keys are pressed in a fresh grid, whose current cell is row 1, column 0.
    QTest::addColumn<QTestEventList>("keys");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");
    QTest::addColumn<bool>("selectable");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<int>("selected_cells");
    // The current cell alone is the grid's cursor: a reader reading its row
    // would say "not selected" of the cell beside it.
    QTest::newRow("nothing selected: the current cell") << QTestEventList() << 1 << 0 << false << false << 0;
    QTest::newRow("nothing selected: the cell beside it") << QTestEventList() << 1 << 1 << false << false << 0;
    QTestEventList down_with_shift;
    // Extends the selection from row 1 to row 2 in column 0: two cells. The sum in row 2 is then
    // selectable, as a range exists, but not selected.
    down_with_shift.addKeyClick(Qt::Key_Down, Qt::ShiftModifier);
    QTest::newRow("two years selected: a year") << down_with_shift << 2 << 0 << true << true << 2;
    QTest::newRow("two years selected: a sum beside them") << down_with_shift << 2 << 1 << true << false << 2;
    QTestEventList right_with_shift;
    right_with_shift.addKeyClick(Qt::Key_Right, Qt::ShiftModifier);
    QTest::newRow("a row selected: its sum") << right_with_shift << 1 << 1 << true << true << 2;
    QTestEventList let_go = down_with_shift;
    // Without Shift the cursor moves on from row 2 to row 3 and the range is dropped, so even the
    // new current cell is neither selectable nor selected.
    let_go.addKeyClick(Qt::Key_Down);
    QTest::newRow("a range let go by a move") << let_go << 3 << 0 << false << false << 0;
    QTestEventList all;
    all.addKeyClick(Qt::Key_A, Qt::ControlModifier);
    // Ctrl+A takes in the header row too, and the count of cells stops at INT_MAX.
    QTest::newRow("every cell: a header") << all << 0 << 1 << true << true << INT_MAX;
}

void GridAccessibleTest::cells_are_selectable_only_while_a_range_is_selected() {
    QFETCH(QTestEventList, keys);
    QFETCH(int, row);
    QFETCH(int, col);
    QFETCH(bool, selectable);
    QFETCH(bool, selected);
    QFETCH(int, selected_cells);
    keys.simulate(grid_.get());
    QAccessibleInterface *cell = cells_->cellAt(row, col);
    QCOMPARE(cell->state().selectable, selectable);
    QCOMPARE(cell->state().selected, selected);
    QCOMPARE(cell->tableCellInterface()->isSelected(), selected);
    QCOMPARE(cells_->selectedCellCount(), selected_cells);
    // Holds for the Ctrl+A row as well, though that list is cut short: the header asked about is
    // in row 0, near the list's start.
    QCOMPARE(cells_->selectedCells().contains(cell), selected);
}

void GridAccessibleTest::walking_many_cells_keeps_few_alive() {
    // A reader walking down the table asks for each cell in turn.
    QList<QAccessible::Id> asked;
    // The last 50000 rows of two columns give 100000 cells. Ids are kept instead of pointers,
    // because a pointer to a cell given up would dangle while its id can still be looked up.
    for (int row = last_row - 50000 + 1; row <= last_row; ++row)
        for (int col = 0; col < 2; ++col) asked.append(QAccessible::uniqueId(cells_->cellAt(row, col)));
    QCOMPARE(asked.size(), 100000);
    qsizetype alive = 0;
    // Looking up an id gives null once its interface is gone, and does not create it anew.
    for (const QAccessible::Id id : asked) alive += QAccessible::accessibleInterface(id) != nullptr;
    QVERIFY2(alive <= 2048, qPrintable(QString::number(alive)));
    QCOMPARE(QAccessible::accessibleInterface(asked.first()), nullptr);
    // The cells asked for last are kept, and asked again they are the same.
    QList<QAccessible::Id> asked_again;
    for (int row = last_row - 500 + 1; row <= last_row; ++row)
        for (int col = 0; col < 2; ++col) asked_again.append(QAccessible::uniqueId(cells_->cellAt(row, col)));
    // 500 rows of two columns are the last 1000 cells asked for. Equal ids show that these
    // interfaces were kept, not made again.
    QCOMPARE(asked_again, asked.sliced(asked.size() - 1000));
}

void GridAccessibleTest::moving_the_current_cell_announces_it_and_a_new_run_resets_the_table() {
    // The grid can take the focus only in an active window, and activation comes through the event
    // loop, hence the two waits below.
    grid_->activateWindow();
    grid_->setFocus();
    WAIT_VERIFY(grid_->hasFocus());
    WAIT_COMPARE(focusedCells().size(), 1);
    // The current cell starts in the first row under the header.
    QCOMPARE(focusedCells().last().row, 1);
    QCOMPARE(table_->focusChild(), cells_->cellAt(1, 0));

    // Drops the announcement of gaining the focus, so that the count below covers the keys alone.
    heard.clear();
    QTest::keyClick(grid_.get(), Qt::Key_Down);
    QTest::keyClick(grid_.get(), Qt::Key_Right);
    QTest::keyClick(grid_.get(), Qt::Key_Right);  // already in the last column: no move, nothing said
    QTest::keyClick(grid_.get(), Qt::Key_End);
    const QList<Heard> focus = focusedCells();
    // Four keys but three moves: Down to row 2, Right to column 1, and End to the last row in the
    // same column.
    QCOMPARE(focus.size(), 3);
    QCOMPARE(focus[0].words, (QStringList{"2012", "2012", "Год"}));
    QCOMPARE(focus[1].words, (QStringList{"2,00", "2012", "Сумма"}));
    QCOMPARE(focus[2].row, last_row);
    QCOMPARE(focus[2].col, 1);
    QCOMPARE(focus[2].words, (QStringList{"2147481637,00", "2147483647", "Сумма"}));
    QVERIFY(cells_->cellAt(last_row, 1)->state().focused);

    // A new run: the table is told to start again, and the cells of the old one are given up.
    const QAccessible::Id old_cell = QAccessible::uniqueId(cells_->cellAt(3, 1));
    heard.clear();
    // The current cell is in last_row, which no longer exists after this, so the grid has to move
    // it.
    grid_->setRowCount(5);
    grid_->setComputedRows(1, 4, computed_text);
    // The number of resets is left open: at least one must come, and no other kind of model
    // change.
    QVERIFY(!heardOf(QAccessible::TableModelChanged).isEmpty());
    for (const Heard &one : heardOf(QAccessible::TableModelChanged))
        QCOMPARE(one.change, QAccessibleTableModelChangeEvent::ModelReset);
    // Looked up by id, since the old cell's pointer must not be touched once it has been given up.
    QCOMPARE(QAccessible::accessibleInterface(old_cell), nullptr);
    QCOMPARE(cells_->rowCount(), 5);
    QCOMPARE(table_->childCount(), 10);
    // From last_row the current cell came to row 4, the new last row, and kept its column 1. Key
    // Up then takes it to row 3, read as "3,00" of 2013.
    QCOMPARE(table_->focusChild(), cells_->cellAt(4, 1));
    // The current cell moved into the shorter table.
    QTest::keyClick(grid_.get(), Qt::Key_Up);
    QCOMPARE(focusedCells().last().words, (QStringList{"3,00", "2013", "Сумма"}));
}

void GridAccessibleTest::a_closed_grid_leaves_no_cell_behind() {
    // Both ids are taken while the grid lives: after the reset table_ and cells_ point to deleted
    // objects, and may not be used until init() fetches them anew.
    const QAccessible::Id table = QAccessible::uniqueId(table_);
    const QAccessible::Id cell = QAccessible::uniqueId(cells_->cellAt(last_row, 0));
    grid_.reset();
    QCOMPARE(QAccessible::accessibleInterface(cell), nullptr);
    QCOMPARE(QAccessible::accessibleInterface(table), nullptr);
}

// The main() this defines installs the accessible factories before the tests run, so they are in
// place when init() first asks for the grid's interface.
COMPONENT_TEST_MAIN(GridAccessibleTest)
#include "grid_accessible_test.moc"
