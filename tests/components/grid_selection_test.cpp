/*
 * Drives a shown TStringGrid with key presses, mouse events and direct calls, then checks the
 * selection, the clipboard text and the saved files that come out. Every test starts from the
 * 50-row grid that init() builds, and many call fill() again for a table of another length. fill()
 * hands over the computed rows through a per-cell function and, by default, a bulk writer, both
 * built on cell_text(), so the two routes must yield the same text. Expected failures are read
 * through a ReportReader, which has to exist before the action that reports. The save tests also
 * list the folder afterwards, so that a leftover temporary file would be noticed.
 */
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <array>
#include <set>
#include <string>

#include "component_test.h"
#include "full_file_system.h"
#include "components/grid/tstringgrid.h"
#include "table_file/table_writer.h"

namespace {

using Rect = TStringGrid::TGridRect;

// A table this long must select, scroll and refuse a copy at once.
constexpr qint64 largest_table = 2147481638;

// The row number decides both texts: row 3 gives "2013" and "3,00". fill() computes from row 1 on,
// as row 0 holds the written header.
std::string cell_text(int col, qint64 row) { return col == 0 ? std::to_string(2010 + row) : std::to_string(row) + ",00"; }

// A grid as the window fills it: a header row, then computed rows "2011+k" and
// "k,00", given cell by cell and, unless told otherwise, in bulk as well.
void fill(TStringGrid &grid, qint64 rows, std::set<qint64> *asked = nullptr, bool bulk = true) {
    // The small fixed size keeps the number of rows on screen low, which the test counting the
    // asked rows depends on.
    grid.resize(300, 200);
    grid.setRowCount(rows);
    grid.setCellText(0, 0, "Год");
    grid.setCellText(1, 0, "Сумма");
    TStringGrid::RowsText in_bulk;
    // With bulk false the function object stays empty, and the grid has only the per-cell function
    // to read from.
    if (bulk) {
        in_bulk = [](qint64 first, qint64 last, table_file::TableWriter &writer) {
            for (qint64 row = first; row <= last; ++row) {
                const std::string year = cell_text(0, row), sum = cell_text(1, row);
                const std::array<std::string_view, 2> cells{year, sum};
                writer.write_row(cells);
            }
        };
    }
    grid.setComputedRows(
        1, rows - 1,
        [asked](int col, qint64 row) {
            // Only this per-cell route records a row; rows written in bulk leave no trace in
            // asked.
            if (asked) asked->insert(row);
            return cell_text(col, row);
        },
        in_bulk);
}

// A file that cannot be opened reads as "<missing>", so a failed comparison tells it apart from an
// empty file.
QString saved(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QStringLiteral("<missing>");
}

}  // namespace

// Choosing cells by mouse and keys, and getting them out: the clipboard and a file.
class GridSelectionTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test finds this slot by its name and runs it before each test function, and before each
    // row of a data-driven one.
    void init();

    void keys_with_shift_extend_the_selection_and_without_it_shrink_it_data();
    void keys_with_shift_extend_the_selection_and_without_it_shrink_it();
    void dragging_and_shift_click_select_a_range_of_whole_cells();
    void ctrl_a_and_ctrl_c_copy_every_row_header_included_as_tab_separated_lines();
    void the_selection_survives_scrolling_and_a_new_table_clears_it();
    void a_table_shrunk_below_the_selection_keeps_its_anchor_inside();
    void whole_rows_in_bulk_read_as_cell_by_cell_written_texts_included();
    void selecting_all_of_the_largest_table_computes_no_row_and_its_copy_is_refused();
    void saving_writes_every_row_in_the_format_the_name_asks_for_data();
    void saving_writes_every_row_in_the_format_the_name_asks_for();
    void the_save_dialog_adds_the_chosen_formats_suffix_to_a_name_without_one_data();
    void the_save_dialog_adds_the_chosen_formats_suffix_to_a_name_without_one();
    void a_cancelled_save_leaves_the_old_file_and_nothing_else();
    void a_save_into_a_read_only_folder_is_reported_and_leaves_nothing();
    void a_save_onto_a_full_disk_is_reported_and_keeps_the_earlier_file_data();
    void a_save_onto_a_full_disk_is_reported_and_keeps_the_earlier_file();

private:
    // Points at the grid that owned_ owns; init() sets the two together.
    TStringGrid *grid_ = nullptr;
    std::unique_ptr<TStringGrid> owned_;
};

// The new grid is built before the assignment destroys the previous test's one, so no selection or
// text carries over from test to test.
void GridSelectionTest::init() {
    owned_ = std::make_unique<TStringGrid>();
    grid_ = owned_.get();
    fill(*grid_, 50);
    grid_->show();
    // The table's keys (Ctrl+A, Ctrl+C, Ctrl+S) work in the active window only.
    grid_->activateWindow();
    // If the window does not become active, init() fails and Qt Test does not run the test
    // function, whose key presses would otherwise fail for no clear reason.
    QVERIFY(QTest::qWaitForWindowActive(grid_));
}

void GridSelectionTest::keys_with_shift_extend_the_selection_and_without_it_shrink_it_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<Rect>("selection");
    // From the current cell (0, 10).
    const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
    QTest::newRow("Shift+Down") << int(Qt::Key_Down) << shift << Rect{0, 10, 0, 11};
    // The anchor (0, 10) becomes the bottom here: a selection has its top row first, whichever way
    // it was extended.
    QTest::newRow("Shift+Up") << int(Qt::Key_Up) << shift << Rect{0, 9, 0, 10};
    QTest::newRow("Shift+Right") << int(Qt::Key_Right) << shift << Rect{0, 10, 1, 10};
    QTest::newRow("Shift+PageDown") << int(Qt::Key_PageDown) << shift << Rect{0, 10, 0, 10};  // and a page
    // End moves down the column to the last of the 50 rows, 49, and leaves the column at 0.
    QTest::newRow("Shift+End") << int(Qt::Key_End) << shift << Rect{0, 10, 0, 49};
    // The current cell cannot enter the header, so the jump to the start ends at row 1 instead of
    // row 0.
    QTest::newRow("Ctrl+Shift+Home") << int(Qt::Key_Home) << (shift | Qt::ControlModifier) << Rect{0, 1, 0, 10};
    QTest::newRow("Down alone") << int(Qt::Key_Down) << Qt::KeyboardModifiers() << Rect{0, 11, 0, 11};
}

void GridSelectionTest::keys_with_shift_extend_the_selection_and_without_it_shrink_it() {
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(Rect, selection);
    // The length of a page depends on the font and the widget's size, so it is added here and not
    // in the data row. With 8 visible rows the expected bottom would be 10 + 8 = 18.
    if (key == Qt::Key_PageDown) selection.Bottom += grid_->VisibleRowCount();
    // Setting the row also puts the anchor there, which the next check confirms with a selection
    // of one cell.
    grid_->setRow(10);
    QCOMPARE(grid_->Selection(), (Rect{0, 10, 0, 10}));
    QTest::keyClick(grid_, Qt::Key(key), modifiers);
    QCOMPARE(grid_->Selection(), selection);
}

void GridSelectionTest::dragging_and_shift_click_select_a_range_of_whole_cells() {
    QWidget *view = grid_->viewport();
    QTest::mousePress(view, Qt::LeftButton, {}, grid_->CellRect(0, 3).center());
    // The move is built by hand so that it carries the left button as held down: no button caused
    // the event, but LeftButton is among the pressed ones, which makes it a drag.
    QMouseEvent drag(QEvent::MouseMove, grid_->CellRect(1, 6).center(), view->mapToGlobal(grid_->CellRect(1, 6).center()),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &drag);
    QTest::mouseRelease(view, Qt::LeftButton, {}, grid_->CellRect(1, 6).center());
    QCOMPARE(grid_->Selection(), (Rect{0, 3, 1, 6}));

    // Shift+click moves the far corner; the anchor stays where the drag began.
    QTest::mouseClick(view, Qt::LeftButton, Qt::ShiftModifier, grid_->CellRect(1, 2).center());
    // The anchor (0, 3) and the clicked cell (1, 2) are opposite corners, so rows 2 and 3 are
    // selected and rows 4 to 6 of the drag drop out.
    QCOMPARE(grid_->Selection(), (Rect{0, 2, 1, 3}));
    QCOMPARE(grid_->SelectedText(), "2012\t2,00\n2013\t3,00\n");
}

void GridSelectionTest::ctrl_a_and_ctrl_c_copy_every_row_header_included_as_tab_separated_lines() {
    fill(*grid_, 4);
    QTest::keyClick(grid_, Qt::Key_A, Qt::ControlModifier);
    // Ctrl+A takes in header row 0 as well, although the current cell cannot go there.
    QCOMPARE(grid_->Selection(), (Rect{0, 0, 1, 3}));
    QTest::keyClick(grid_, Qt::Key_C, Qt::ControlModifier);
    // What mirtal-table prints for a table of these rows.
    QCOMPARE(QGuiApplication::clipboard()->text(), "Год\tСумма\n2011\t1,00\n2012\t2,00\n2013\t3,00\n");

    // The context menu offers the same, and saving.
    QStringList menu;
    // The order of the actions is part of the check. toString() gives the shortcut in its portable
    // form, so the expected text does not depend on the system's language.
    for (const QAction *action : grid_->actions()) menu << action->text() + " " + action->shortcut().toString();
    QCOMPARE(menu, (QStringList{"Копировать Ctrl+C", "Выделить всё Ctrl+A", "Сохранить таблицу… Ctrl+S"}));
    // Under this policy Qt builds the context menu from the widget's actions(), so the list
    // checked above is what the menu shows.
    QCOMPARE(grid_->contextMenuPolicy(), Qt::ActionsContextMenu);
}

void GridSelectionTest::the_selection_survives_scrolling_and_a_new_table_clears_it() {
    grid_->setRow(3);
    QTest::keyClick(grid_, Qt::Key_Down, Qt::ShiftModifier);
    // Row 40 at the top takes the selected rows 3 and 4 out of view; scrolling back must find them
    // still selected.
    grid_->setTopRow(40);
    grid_->setTopRow(1);
    QCOMPARE(grid_->Selection(), (Rect{0, 3, 0, 4}));
    // One selected column gives lines without a tab.
    QCOMPARE(grid_->SelectedText(), "2013\n2014\n");

    fill(*grid_, 20);
    // The current cell, row 4, still exists among the 20 rows and stays; only the anchor at row 3
    // is given up, which leaves a selection of one cell.
    QCOMPARE(grid_->Selection(), (Rect{0, 4, 0, 4}));
}

void GridSelectionTest::a_table_shrunk_below_the_selection_keeps_its_anchor_inside() {
    grid_->setRow(40);
    // The anchor stays at row 40 while the current cell moves to 39, so both lie below the cut
    // that follows.
    QTest::keyClick(grid_, Qt::Key_Up, Qt::ShiftModifier);
    QCOMPARE(grid_->Selection(), (Rect{0, 39, 0, 40}));

    // Rows 20 and on go, the anchor's among them: the selection is kept inside
    // the table, and a move with Shift runs from the anchor's place there.
    grid_->setRowCount(20);
    QCOMPARE(grid_->Selection(), (Rect{0, 19, 0, 19}));
    QTest::keyClick(grid_, Qt::Key_Up, Qt::ShiftModifier);
    QCOMPARE(grid_->Selection(), (Rect{0, 18, 0, 19}));
    // Rows 18 and 19 read as 2010 + 18 and 2010 + 19.
    QCOMPARE(grid_->SelectedText(), "2028\n2029\n");
}

void GridSelectionTest::whole_rows_in_bulk_read_as_cell_by_cell_written_texts_included() {
    QStringList copies;
    // The pass without the bulk writer comes first, and the pass with it must give the same two
    // copies.
    for (const bool bulk : {false, true}) {
        fill(*grid_, 8, nullptr, bulk);
        // The texts are written after fill(), since GridCells drops those already written in a
        // range when it is computed anew. One in the middle and one in the last row make the bulk
        // writer stop and resume at row 4 and end before row 7.
        grid_->setCellText(1, 4, "written");
        grid_->setCellText(0, 7, "last");
        grid_->selectAll();
        copies << grid_->SelectedText();
        // Only column 1 is selected, so this copy takes part of each row, unlike the one of
        // everything above.
        grid_->setSelection({1, 3, 1, 5});
        copies << grid_->SelectedText();
    }
    const QStringList expected = {"Год\tСумма\n2011\t1,00\n2012\t2,00\n2013\t3,00\n2014\twritten\n2015\t5,00\n"
                                  "2016\t6,00\nlast\t7,00\n",
                                  "3,00\nwritten\n5,00\n"};
    // Each pass adds the whole table and then the partial one, so the expected pair appears twice.
    QCOMPARE(copies, expected + expected);
}

void GridSelectionTest::selecting_all_of_the_largest_table_computes_no_row_and_its_copy_is_refused() {
    std::set<qint64> asked;
    fill(*grid_, largest_table, &asked);
    QGuiApplication::clipboard()->setText("before");
    // The jump to the end crosses some two billion rows and must not ask for the texts of those in
    // between.
    QTest::keyClick(grid_, Qt::Key_End, Qt::ShiftModifier | Qt::ControlModifier);
    QTest::keyClick(grid_, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(grid_->Selection(), (Rect{0, 0, 1, largest_table - 1}));
    // Painting still asks for the rows on screen, at each place the grid was scrolled to, so the
    // bound is loose rather than zero.
    QVERIFY(asked.size() < 100);

    ReportReader reader;
    QTest::keyClick(grid_, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(reader.reports.size(), 1);
    QVERIFY2(reader.reports[0].text.contains("1048576") && reader.reports[0].text.contains("Сохранить таблицу"),
             qPrintable(reader.reports[0].text));
    // A refused copy leaves the clipboard as it was.
    QCOMPARE(QGuiApplication::clipboard()->text(), "before");

    // As many rows as the limit are copied whole.
    grid_->setSelection({0, 1, 0, TStringGrid::max_copied_rows});
    grid_->CopyToClipboard();
    QCOMPARE(reader.reports.size(), 1);
    QCOMPARE(QGuiApplication::clipboard()->text().count('\n'), TStringGrid::max_copied_rows);
}

void GridSelectionTest::saving_writes_every_row_in_the_format_the_name_asks_for_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<char>("separator");
    QTest::addColumn<QString>("expected");
    // CSV lines end in a carriage return and a line feed, the tab-separated ones in a line feed
    // alone. "1,00" needs no quotes here because the separator is a semicolon.
    QTest::newRow("CSV under a comma locale") << "table.csv" << ';'
                                              << "Год;Сумма\r\n2011;1,00\r\n2012;2,00\r\n";
    // The capital suffix must be recognised as CSV too. With a comma as separator, "1,00" contains
    // it and has to be quoted.
    QTest::newRow("CSV under a full stop locale, quoting the commas")
        << "table.CSV" << ',' << "Год,Сумма\r\n2011,\"1,00\"\r\n2012,\"2,00\"\r\n";
    // The separator is set here as well but must not affect a tab-separated file.
    QTest::newRow("tab-separated") << "table.tsv" << ';' << "Год\tСумма\n2011\t1,00\n2012\t2,00\n";
    QTest::newRow("any other name, tab-separated") << "table" << ';' << "Год\tСумма\n2011\t1,00\n2012\t2,00\n";
}

void GridSelectionTest::saving_writes_every_row_in_the_format_the_name_asks_for() {
    QFETCH(QString, name);
    QFETCH(char, separator);
    QFETCH(QString, expected);
    fill(*grid_, 3);
    grid_->setCsvSeparator(separator);
    QTemporaryDir folder;
    const QString path = folder.filePath(name);
    QVERIFY(grid_->SaveToFile(path));
    QCOMPARE(saved(path), expected);
    // Only the named file may be in the folder, so nothing temporary is left beside it.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{name});
}

void GridSelectionTest::the_save_dialog_adds_the_chosen_formats_suffix_to_a_name_without_one_data() {
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<QString>("first_line");
    // selectNameFilter() finds a format by its text, so these two strings must match the filters
    // the save dialog offers.
    const QString csv = QStringLiteral("CSV (*.csv)");
    const QString tsv = QStringLiteral("Текст с табуляцией (*.tsv *.txt)");
    // The test cuts the first line at the line feed, so a CSV line keeps its carriage return. No
    // separator is set in this test; the expected text counts on the grid's own being a semicolon.
    QTest::newRow("CSV, a bare name") << csv << "таблица" << "таблица.csv" << "Год;Сумма\r";
    QTest::newRow("CSV, the name ending in it") << csv << "таблица.csv" << "таблица.csv" << "Год;Сумма\r";
    QTest::newRow("tab-separated, a bare name") << tsv << "данные" << "данные.tsv" << "Год\tСумма";
    QTest::newRow("tab-separated, another suffix of its own") << tsv << "данные.txt" << "данные.txt" << "Год\tСумма";
    // A name's own suffix decides, whatever format is chosen.
    QTest::newRow("CSV chosen, a tab-separated name") << csv << "данные.tsv" << "данные.tsv" << "Год\tСумма";
}

void GridSelectionTest::the_save_dialog_adds_the_chosen_formats_suffix_to_a_name_without_one() {
    QFETCH(QString, format);
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    QFETCH(QString, first_line);
    fill(*grid_, 3);
    QTemporaryDir folder;
    // The dialog as a person fills it: the format chosen, the name pasted, Enter.
    const WhenShown<QFileDialog> dialog([&](QFileDialog &shown) {
        shown.selectNameFilter(format);
        // This is the object name of the name field in Qt's own file dialog; a native system
        // dialog has no such child, and the check below would fail.
        auto *name = shown.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        // The full path puts the file into the temporary folder whatever directory the dialog
        // opens in.
        name->setText(folder.filePath(typed));
        QTest::keyClick(name, Qt::Key_Return);
    });
    // The handler above has to be in place before this key press: the checks that follow expect
    // the dialog to be already filled in and the file written.
    QTest::keyClick(grid_, Qt::Key_S, Qt::ControlModifier);
    QVERIFY2(dialog.shown(), "Ctrl+S opened no save dialog");

    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{kept});
    QCOMPARE(saved(folder.filePath(kept)).section(QLatin1Char('\n'), 0, 0), first_line);
}

void GridSelectionTest::a_cancelled_save_leaves_the_old_file_and_nothing_else() {
    // The save must last long enough for the progress dialog to appear, hence the largest table.
    fill(*grid_, largest_table);
    QTemporaryDir folder;
    const QString path = folder.filePath("table.csv");
    {
        // The block closes the file, so the old text is on disk before the save begins.
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old table\n");
    }
    // The progress dialog shows once the save has run a while; its «Отмена» is pressed then.
    bool pressed = false;
    QTimer watcher;
    // The timer fires while SaveToFile() is still running, so this depends on the save letting
    // events through as it writes.
    connect(&watcher, &QTimer::timeout, this, [this, &pressed] {
        // The dialog may exist before it is shown, so being visible is checked too.
        if (auto *progress = grid_->findChild<QProgressDialog *>(); progress && progress->isVisible()) {
            const auto *cancel = progress->findChild<QPushButton *>();
            QCOMPARE(cancel->text(), "Отмена");
            QTest::mouseClick(const_cast<QPushButton *>(cancel), Qt::LeftButton);
            pressed = true;
        }
    });
    watcher.start(50);
    // A cancelled save returns false here without going through guard(), unlike the failing saves
    // below.
    QVERIFY(!grid_->SaveToFile(path));
    // Without this check a save that gave up for some other reason would pass as a cancelled one.
    QVERIFY(pressed);
    QCOMPARE(saved(path), "old table\n");
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{"table.csv"});
}

void GridSelectionTest::a_save_into_a_read_only_folder_is_reported_and_leaves_nothing() {
    // /proc takes no new file from anyone, root included, as CI runs.
    ReportReader reader;
    // The lambda drops SaveToFile()'s own result, so the false comes from guard() itself.
    QVERIFY(!TApplication::guard([this] { grid_->SaveToFile("/proc/table.csv"); }));
    QCOMPARE(reader.reports.size(), 1);
    // Only the start is compared, as what follows the colon is the reason for the failure.
    QVERIFY2(reader.reports[0].text.startsWith("Не удалось сохранить таблицу в «/proc/table.csv»: "),
             qPrintable(reader.reports[0].text));
    QVERIFY(!QFile::exists("/proc/table.csv"));
}

void GridSelectionTest::a_save_onto_a_full_disk_is_reported_and_keeps_the_earlier_file_data() {
    QTest::addColumn<qint64>("rows");
    // A short table fails only at its last buffered write, when the save ends.
    QTest::newRow("short, failing as it ends") << qint64{3};
    QTest::newRow("long, failing while it writes") << qint64{10'000};
}

void GridSelectionTest::a_save_onto_a_full_disk_is_reported_and_keeps_the_earlier_file() {
    QFETCH(qint64, rows);
    FullFileSystem disk(QStringLiteral("table.csv"), "old table\n");
    SKIP_UNLESS_MOUNTED(disk);
    fill(*grid_, rows);
    const QString path = disk.path(QStringLiteral("table.csv"));
    ReportReader reader;
    QVERIFY(!TApplication::guard([&] { grid_->SaveToFile(path); }));
    QCOMPARE(reader.reports.size(), 1);
    // The reference stays valid because nothing is reported after this point.
    const QString &report = reader.reports[0].text;
    QVERIFY2(report.startsWith(QStringLiteral("Не удалось сохранить таблицу в «%1»: ").arg(path)) &&
                 report.contains(QLatin1String("No space left on device")),
             qPrintable(report));
    QCOMPARE(disk.contents(QStringLiteral("table.csv")), "old table\n");
    // Besides the table only "filler" may remain, so a half-written temporary file would show up
    // here.
    QCOMPARE(disk.files(), (QStringList{"filler", "table.csv"}));
}

// The class with Q_OBJECT is defined in a .cpp file, so the moc output has to be included after
// it, as below.
COMPONENT_TEST_MAIN(GridSelectionTest)
#include "grid_selection_test.moc"
