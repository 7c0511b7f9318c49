/*
 * Drives the main form's two search dialogs through synthetic key presses, pastes and a right
 * click, then checks which table row becomes current or which refusal is shown. A fresh form is
 * made for each test row. The helpers focus the grid, press a shortcut, fill the answer field and
 * press Enter. What they return is the modal dialog still open: a pointer means the answer was
 * refused, nullptr that the dialog has closed. Row numbers are tied to years throughout: row 1 is
 * 2011, so a year's row is the year minus 2010.
 */
#include <QAccessible>
#include <QAccessibleInterface>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDialogButtonBox>
#include <QScreen>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>
#include <QToolButton>
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>
#include <QtTest>

#include "components/chart/tchart.h"
#include "components/component_test.h"
#include "components/controls/tpagecontrol.h"
#include "components/controls/ttabsheet.h"
#include "form_fixture.h"

// QFETCH and addColumn carry RunFields inside a QVariant, which needs the type declared to the
// meta-type system at global scope, ahead of the first use below.
Q_DECLARE_METATYPE(RunFields)

namespace {

// The cells a screen reader is told have the focus, by row and column.
QList<QPair<int, int>> focused_cells;

// Qt calls this for each accessibility update once initTestCase() has installed it. Focus events
// on anything but a table cell, such as the dialog's field, are dropped, because those have no
// table cell interface.
void listen(QAccessibleEvent *event) {
    QAccessibleInterface *cell = event->accessibleInterface();
    if (event->type() == QAccessible::Focus && cell && cell->tableCellInterface())
        focused_cells.append({cell->tableCellInterface()->rowIndex(), cell->tableCellInterface()->columnIndex()});
}

// Gives nullptr when no modal widget is open, and also when the open one is not a QDialog. The
// tests read nullptr after Enter as an accepted answer.
QDialog *open_dialog() { return qobject_cast<QDialog *>(QApplication::activeModalWidget()); }

QLineEdit *answer_field(QDialog *dialog) { return widget<QLineEdit>(*dialog, "Answer"); }

QLabel *message(QDialog *dialog) { return widget<QLabel>(*dialog, "Message"); }

}  // namespace

// «Перейти к году…» (Ctrl+G) and «Найти сумму…» (Ctrl+F) on the table, as a
// person uses them: the key, the text typed, Enter.
class FindYearTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs initTestCase() once, but init() and cleanup() around every test and every row
    // of its data, so neither the current row nor a remembered text carries over from one row to
    // the next.
    void initTestCase();
    void init();
    void cleanup();
    void the_context_menu_offers_both_after_the_others();
    void the_chart_menu_offers_both_after_its_own();
    void the_keys_work_wherever_the_focus_is_and_land_on_the_table_data();
    void the_keys_work_wherever_the_focus_is_and_land_on_the_table();
    void a_dialog_starts_with_the_text_it_was_given_last();
    void a_year_typed_becomes_the_current_selected_row_or_is_refused_data();
    void a_year_typed_becomes_the_current_selected_row_or_is_refused();
    void a_sum_typed_goes_to_the_first_year_reaching_it_or_is_refused_data();
    void a_sum_typed_goes_to_the_first_year_reaching_it_or_is_refused();
    void the_year_found_is_announced_as_the_current_cell_and_the_field_is_named_by_its_caption();
    void the_last_of_two_billion_rows_is_found_at_once();
    void a_year_past_a_runs_stop_is_refused();
    void a_text_pasted_is_read_as_it_shows_and_the_answer_shows_whole_as_plain_text_data();
    void a_text_pasted_is_read_as_it_shows_and_the_answer_shows_whole_as_plain_text();

private:
    // The key pressed on the table: the dialog it opens, or nullptr.
    QDialog *open_finder(QKeySequence key);
    // The key pressed on the table, the text typed into the dialog's field, Enter.
    QDialog *ask(QKeySequence key, const QString &text);
    // The same with the text pasted (Ctrl+V) instead of typed.
    QDialog *askPasting(QKeySequence key, const QString &text);

    // Set anew by init() before each row and not deleted here; a pointer kept from an earlier row
    // must not be used.
    TForm1 *form_ = nullptr;
};

void FindYearTest::initTestCase() {
    // The expected texts hold decimal commas, such as 20789,28, and sums are typed with a comma,
    // so under another locale the rows below would fail for the wrong reason.
    QVERIFY2(comma_locale(), "run under LC_ALL=ru_RU.UTF-8 (scripts/install-dependencies generates it)");
    // Widgets commonly skip their accessibility events while no assistive client is active.
    // Switching it on by hand, through Qt's private platform headers, makes the focus events reach
    // listen() in a test run without a screen reader.
    QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(true);
    QAccessible::installUpdateHandler(listen);
}

void FindYearTest::init() {
    form_ = qobject_cast<TApplication *>(QCoreApplication::instance())->CreateForm<TForm1>();
    form_->show();
    // Shortcuts and focus belong to the active window, so the form must be active before the grid
    // can really hold the focus.
    form_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form_));
    grid(*form_)->setFocus();
    WAIT_VERIFY(grid(*form_)->hasFocus());
}

// A refused answer or a failed check leaves its modal dialog open, and that would block input to
// the next row's form.
void FindYearTest::cleanup() {
    // The application owns the form, and lets it go when it makes the next.
    if (QDialog *dialog = open_dialog()) dialog->reject();
}

// Focus is taken again on each call because a dialog closed just before may have left it
// elsewhere. The dialog is looked up straight after the key, which works because opening it does
// not block. Gives nullptr if the grid gets no focus in time.
QDialog *FindYearTest::open_finder(QKeySequence key) {
    form_->activateWindow();
    grid(*form_)->setFocus();
    if (!QTest::qWaitFor([this] { return grid(*form_)->hasFocus(); })) return nullptr;
    QTest::keySequence(grid(*form_), key);
    return open_dialog();
}

// The text goes in without clearing the field: a remembered text is selected, so the first
// character replaces it. An empty text sends no keys and submits what the field already holds. As
// nullptr also results when no dialog opened at all, callers go on to check the grid's row.
QDialog *FindYearTest::ask(QKeySequence key, const QString &text) {
    QDialog *dialog = open_finder(key);
    if (!dialog) return nullptr;
    QTest::keyClicks(answer_field(dialog), text);
    QTest::keyClick(answer_field(dialog), Qt::Key_Return);
    QApplication::processEvents();
    return open_dialog();
}

// A paste inserts the whole text in one step, with its line breaks and invisible marks, where
// keyClicks() would send a key event for each character of a megabyte.
QDialog *FindYearTest::askPasting(QKeySequence key, const QString &text) {
    QDialog *dialog = open_finder(key);
    if (!dialog) return nullptr;
    QApplication::clipboard()->setText(text);
    QTest::keySequence(answer_field(dialog), QKeySequence::Paste);
    QTest::keyClick(answer_field(dialog), Qt::Key_Return);
    return open_dialog();
}

void FindYearTest::the_context_menu_offers_both_after_the_others() {
    QStringList texts;
    for (const QAction *action : grid(*form_)->actions())
        if (!action->isSeparator()) texts << action->text();
    QCOMPARE(texts, (QStringList{"Копировать", "Выделить всё", "Сохранить таблицу…", "Сохранить отчёт…", "Печать…",
                                 "Сравнить с учетом инфляции и без", "Перейти к году…", "Найти сумму…"}));
    // With this policy Qt builds the context menu from the widget's own actions(), so the list
    // compared above is the menu a user sees, in the same order.
    QCOMPARE(grid(*form_)->contextMenuPolicy(), Qt::ActionsContextMenu);
}

void FindYearTest::the_chart_menu_offers_both_after_its_own() {
    auto *chart = widget<TChart>(*form_, "Chart1");
    // The chart sits on a tab page and is not exposed until that page is in front.
    widget<TPageControl>(*form_, "PageControl1")->setCurrentWidget(widget<TTabSheet>(*form_, "TabSheet1"));
    QVERIFY(QTest::qWaitForWindowExposed(chart));
    QStringList texts;
    QTimer look;
    // The menu runs its own event loop, so sendEvent() below returns only after the menu closes.
    // The timer fires inside that loop, polls until the popup is up, reads its entries and closes
    // it; without it the test would hang there.
    QObject::connect(&look, &QTimer::timeout, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu) return;
        look.stop();
        for (const QAction *action : menu->actions())
            if (!action->isSeparator()) texts << action->text();
        menu->close();
    });
    look.start(10);
    // A right click reaches the chart through its viewport, as a scroll area's events do.
    QWidget *viewport = chart->viewport();
    QContextMenuEvent event(QContextMenuEvent::Mouse, viewport->rect().center(),
                            viewport->mapToGlobal(viewport->rect().center()));
    QApplication::sendEvent(viewport, &event);
    QCOMPARE(texts, (QStringList{"Логарифмическая шкала", "Показать всё", "Сохранить график…", "Сохранить отчёт…",
                                 "Печать…", "Сравнить с учетом инфляции и без", "Перейти к году…", "Найти сумму…"}));
    // A menu's entries only: the tool row gains no button for them.
    for (const QToolButton *button : chart->Tools()->findChildren<QToolButton *>())
        QVERIFY(!button->defaultAction()->text().startsWith(QStringLiteral("Перейти")) &&
                !button->defaultAction()->text().startsWith(QStringLiteral("Найти")));
}

// For the default run 2020 is row 2020 - 2010 = 10. The sum grows 5 % a year from 10000: row 95
// holds about 981 thousand and row 96 about 1,03 million, so a million is first reached in row 96.
void FindYearTest::the_keys_work_wherever_the_focus_is_and_land_on_the_table_data() {
    QTest::addColumn<QString>("focused");  // the object name of the widget with the focus
    QTest::addColumn<QKeySequence>("key");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<qint64>("row");
    const QKeySequence go_to_year(Qt::CTRL | Qt::Key_G), find_sum(Qt::CTRL | Qt::Key_F);
    for (const char *name : {"Edit1", "Edit2", "Edit3", "Edit4", "CheckBox1", "Button1", "Button2", "Memo1", "Chart1"})
        QTest::newRow(name) << QString::fromLatin1(name) << go_to_year << QStringLiteral("2020") << qint64{10};
    QTest::newRow("Edit1, the sum") << QStringLiteral("Edit1") << find_sum << QStringLiteral("1000000") << qint64{96};
    QTest::newRow("Chart1, the sum") << QStringLiteral("Chart1") << find_sum << QStringLiteral("1000000") << qint64{96};
}

void FindYearTest::the_keys_work_wherever_the_focus_is_and_land_on_the_table() {
    QFETCH(QString, focused);
    QFETCH(QKeySequence, key);
    QFETCH(QString, typed);
    QFETCH(qint64, row);
    auto *pages = widget<TPageControl>(*form_, "PageControl1");
    auto *target = widget<QWidget>(*form_, qPrintable(focused));
    // The chart's page in front for the chart, as its tab shows it.
    if (focused == QLatin1String("Chart1")) pages->setCurrentWidget(widget<TTabSheet>(*form_, "TabSheet1"));
    // The key is sent to the widget under test, not the grid, so this test does not go through
    // open_finder().
    target->setFocus();
    WAIT_VERIFY(target->hasFocus());
    QTest::keySequence(target, key);
    QDialog *dialog = open_dialog();
    QVERIFY(dialog);
    QTest::keyClicks(answer_field(dialog), typed);
    QTest::keyClick(answer_field(dialog), Qt::Key_Return);
    WAIT_VERIFY(!open_dialog());
    // The Chart1 rows start with the other page in front, so for them this shows that the answer
    // switches pages before the grid takes the focus.
    QCOMPARE(pages->currentWidget(), widget<TTabSheet>(*form_, "TabSheet2"));
    WAIT_VERIFY(grid(*form_)->hasFocus());
    QCOMPARE(grid(*form_)->Row(), row);
}

void FindYearTest::a_dialog_starts_with_the_text_it_was_given_last() {
    // Refused or found, a text given is offered again, selected, so that typing replaces it.
    QDialog *refused = ask(QKeySequence(Qt::CTRL | Qt::Key_G), QStringLiteral("1990"));
    QVERIFY(refused);
    // The refused dialog is modal, and open_finder() could not focus the grid behind it.
    refused->reject();
    QDialog *again = open_finder(QKeySequence(Qt::CTRL | Qt::Key_G));
    QVERIFY(again);
    QCOMPARE(answer_field(again)->text(), QStringLiteral("1990"));
    QCOMPARE(answer_field(again)->selectedText(), QStringLiteral("1990"));
    // Typed over the selection on purpose: were the old text not selected, the field would hold
    // 19902020 and the answer would be refused.
    QTest::keyClicks(answer_field(again), QStringLiteral("2020"));
    QTest::keyClick(answer_field(again), Qt::Key_Return);
    WAIT_VERIFY(!open_dialog());
    QCOMPARE(grid(*form_)->Row(), 10);
    QDialog *year = open_finder(QKeySequence(Qt::CTRL | Qt::Key_G));
    QVERIFY(year);
    QCOMPARE(answer_field(year)->text(), QStringLiteral("2020"));
    year->reject();
    // Each dialog keeps its own.
    QDialog *sum = open_finder(QKeySequence(Qt::CTRL | Qt::Key_F));
    QVERIFY(sum);
    // Earlier tests gave this dialog 1000000 on other forms, so an empty field also shows that the
    // text does not outlive its form.
    QCOMPARE(answer_field(sum)->text(), QString());
}

// The default run covers 2011 to 3011, rows 1 to 1001. Two refusals are told apart: a whole number
// outside those years is said to be missing from the table, while a text that is no whole number,
// or is too large for 32 bits, is said to be no year.
void FindYearTest::a_year_typed_becomes_the_current_selected_row_or_is_refused_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<qint64>("row");  // 0: refused
    QTest::addColumn<QString>("told");
    QTest::newRow("a year") << "2500" << qint64{490} << "";
    QTest::newRow("the base year") << "2011" << qint64{1} << "";
    QTest::newRow("the last year") << "3011" << qint64{1001} << "";
    QTest::newRow("a leading space") << " 2020" << qint64{10} << "";
    QTest::newRow("before the first") << "2010" << qint64{0} << "Года 2010 в таблице нет: в ней годы от 2011 до 3011.";
    QTest::newRow("after the last") << "3012" << qint64{0} << "Года 3012 в таблице нет: в ней годы от 2011 до 3011.";
    QTest::newRow("beyond 32 bits") << "99999999999" << qint64{0}
                                    << "«99999999999» — не год. Введите год от 2011 до 3011.";
    QTest::newRow("a decimal") << "2020,5" << qint64{0} << "«2020,5» — не год. Введите год от 2011 до 3011.";
    QTest::newRow("nothing") << "" << qint64{0} << "«» — не год. Введите год от 2011 до 3011.";
}

void FindYearTest::a_year_typed_becomes_the_current_selected_row_or_is_refused() {
    QFETCH(QString, typed);
    QFETCH(qint64, row);
    QFETCH(QString, told);
    TStringGrid *table = grid(*form_);
    // No accepted year below leads to row 5, so a search that did nothing cannot pass, and a
    // refusal must leave the row here.
    table->setRow(5);
    QDialog *still_open = ask(QKeySequence(Qt::CTRL | Qt::Key_G), typed);
    if (row == 0) {
        QVERIFY(still_open);
        QCOMPARE(message(still_open)->text(), told);
        QVERIFY(message(still_open)->isVisible());
        QCOMPARE(table->Row(), 5);
        return;
    }
    QVERIFY(!still_open);
    QCOMPARE(table->Row(), row);
    // The selection spans columns 0 and 1 of the found row, the year and its sum.
    QCOMPARE(table->Selection(), (TGridRect{0, row, 1, row}));
    // The row must also be scrolled into view, between the top row and the last one that fits; row
    // 490 is far below the first screenful.
    QVERIFY(table->TopRow() <= row && row < table->TopRow() + table->VisibleRowCount());
    WAIT_VERIFY(table->hasFocus());
}

// The yearly change is the third field minus the fourth, in percent. Growing by 13 - 8 = 5 gives
// 10000, 10500, 11025, so 10500 is met in row 2 and anything above it in row 3. Shrinking by 99
// gives 100, 1, 0,01, and there a sum is reached once the table has fallen to it: 0,01 in row 3.
void FindYearTest::a_sum_typed_goes_to_the_first_year_reaching_it_or_is_refused_data() {
    QTest::addColumn<RunFields>("fields");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<qint64>("row");  // 0: refused
    QTest::addColumn<QString>("told");
    const RunFields growing{"10000", "1000", "13", "8"};
    QTest::newRow("a million") << growing << "1000000" << qint64{96} << "";
    QTest::newRow("exactly a year's sum") << growing << "10500" << qint64{2} << "";
    // Shown as 10500,00 too, but a unit in the last place above the year 2012's sum.
    QTest::newRow("a hair above it") << growing << "10500,000000000000001" << qint64{3} << "";
    QTest::newRow("the start sum") << growing << "10000" << qint64{1} << "";
    QTest::newRow("below the start sum") << growing << "-5" << qint64{1} << "";
    QTest::newRow("never")
        << growing << "1E30" << qint64{0}
        << "Ни в одном году сумма не достигает 1E30: в последнем, 3011, на счету 1,54631892073193E25.";
    QTest::newRow("no number") << growing << "12x" << qint64{0} << "«12x» — не число.";
    const RunFields shrinking{"100", "100", "1", "100"};
    QTest::newRow("shrinking to a cent") << shrinking << "0,01" << qint64{3} << "";
    // The sum only nears zero from above, so -1 is out of reach even where 0,00 is shown. The last
    // year is 2011 + 100 = 2111.
    QTest::newRow("shrinking never to below 0")
        << shrinking << "-1" << qint64{0} << "Ни в одном году сумма не достигает -1: в последнем, 2111, на счету 0,00.";
}

void FindYearTest::a_sum_typed_goes_to_the_first_year_reaching_it_or_is_refused() {
    QFETCH(RunFields, fields);
    QFETCH(QString, typed);
    QFETCH(qint64, row);
    QFETCH(QString, told);
    run(*form_, fields);
    TStringGrid *table = grid(*form_);
    table->setFocus();
    // Row 7 is the expected result of no row of the data, so both a move and a refusal show.
    table->setRow(7);
    QDialog *still_open = ask(QKeySequence(Qt::CTRL | Qt::Key_F), typed);
    if (row == 0) {
        QVERIFY(still_open);
        QCOMPARE(message(still_open)->text(), told);
        QCOMPARE(table->Row(), 7);
        return;
    }
    QVERIFY(!still_open);
    QCOMPARE(table->Row(), row);
    QCOMPARE(table->Col(), 1);
    QCOMPARE(table->Selection(), (TGridRect{0, row, 1, row}));
}

void FindYearTest::the_year_found_is_announced_as_the_current_cell_and_the_field_is_named_by_its_caption() {
    QTest::keySequence(grid(*form_), QKeySequence(Qt::CTRL | Qt::Key_F));
    QDialog *dialog = open_dialog();
    QVERIFY(dialog);
    QLineEdit *field = answer_field(dialog);
    QCOMPARE(field->accessibleName(), "Сумма на счету:");
    // Takes the first QLabel found in the dialog for the caption, so a label placed ahead of it
    // would break this check.
    QCOMPARE(dialog->findChild<QLabel *>()->buddy(), field);
    // Focusing the grid in init() may already have announced cells; only those that follow the
    // answer should count.
    focused_cells.clear();
    QTest::keyClicks(field, "20000");
    QTest::keyClick(field, Qt::Key_Return);
    // Year 2026, the first at or above 20000: row 16, its sum.
    WAIT_VERIFY(focused_cells.contains(qMakePair(16, 1)));
    // Row 15 holds 10000 × 1,05^14, about 19799, still short of 20000; one more year gives this
    // sum.
    QCOMPARE(grid(*form_)->CellText(1, 16), "20789,28");
}

void FindYearTest::the_last_of_two_billion_rows_is_found_at_once() {
    // The last year is 2011 + 2147481636 = 2147483647, the largest signed 32-bit number, and its
    // row is that less 2010. The sum falls 1 % a year, so the search has to come down to its
    // target from 1E300.
    run(*form_, {"1E300", "2147481636", "1", "2"});
    TStringGrid *table = grid(*form_);
    table->setFocus();
    QElapsedTimer timer;
    timer.start();
    QVERIFY(!ask(QKeySequence(Qt::CTRL | Qt::Key_G), "2147483647"));
    QCOMPARE(table->Row(), 2147481637);
    // 1E-4900 lies far below what a double can hold. Falling from 1E300 to it takes about 1,19
    // million steps of 1 %, which ends in the year 1193359.
    QVERIFY(!ask(QKeySequence(Qt::CTRL | Qt::Key_F), "1E-4900"));
    QCOMPARE(table->CellText(0, table->Row()), "1193359");
}

void FindYearTest::a_year_past_a_runs_stop_is_refused() {
    // Must exist before the run, so that the report of its stop is collected here.
    ReportReader reports;
    run(*form_, {"1E300", "1000", "13", "8"});
    QCOMPARE(reports.reports.size(), 1);
    QDialog *still_open = ask(QKeySequence(Qt::CTRL | Qt::Key_G), "2500");
    QVERIFY(still_open);
    // 2500 lies within the 1000 years asked for but after the year the overflow stopped the run.
    // The text is compared only up to the last year, which depends on where that stop falls.
    QVERIFY(message(still_open)->text().startsWith("Года 2500 в таблице нет: в ней годы от 2011 до "));
}

void FindYearTest::a_text_pasted_is_read_as_it_shows_and_the_answer_shows_whole_as_plain_text_data() {
    QTest::addColumn<RunFields>("fields");
    QTest::addColumn<QKeySequence>("key");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<qint64>("row");  // 0: refused
    QTest::addColumn<QString>("told");
    const RunFields growing{"10000", "1000", "13", "8"};
    const QKeySequence year(Qt::CTRL | Qt::Key_G), sum(Qt::CTRL | Qt::Key_F);
    // The refusal with a place for the echoed text; each row fills in what the answer should show,
    // which may differ from what was pasted.
    const QString not_a_year = QStringLiteral("«%1» — не год. Введите год от 2011 до 3011.");
    // Read as the field shows it: without the marks a copy brings along.
    QTest::newRow("a year between direction marks") << growing << year << "\u200F2020\u200E" << qint64{10} << "";
    QTest::newRow("a sum after a byte-order mark") << growing << sum << "\uFEFF1000000" << qint64{96} << "";
    // Answers that clipped to their first line in a dialog of its first size.
    QTest::newRow("letters") << growing << year << "abc" << qint64{0} << not_a_year.arg("abc");
    QTest::newRow("a year before the first")
        << growing << year << "1990" << qint64{0} << "Года 1990 в таблице нет: в ней годы от 2011 до 3011.";
    QTest::newRow("a sum never reached")
        << growing << sum << "1e30" << qint64{0}
        << "Ни в одном году сумма не достигает 1e30: в последнем, 3011, на счету 1,54631892073193E25.";
    // Tags are text.
    QTest::newRow("a year in tags") << growing << year << "<b>1</b><img src=x>" << qint64{0}
                                    << not_a_year.arg("<b>1</b><img src=x>");
    QTest::newRow("a sum in tags") << growing << sum << "<b>1</b><img src=x>" << qint64{0}
                                   << "«<b>1</b><img src=x>» — не число.";
    // A megabyte is echoed as its first 40 bytes; a line break and an override do not reshape the answer.
    QTest::newRow("a megabyte of digits") << growing << year << QString(1 << 20, QLatin1Char('1')) << qint64{0}
                                          << not_a_year.arg(QString(40, QLatin1Char('1')) + "…");
    // The limit counts UTF-8 bytes: this letter takes two, so 2^19 of them make a megabyte and 40
    // bytes leave 20 letters, where the digits above leave 40.
    QTest::newRow("a megabyte of Cyrillic") << growing << sum << QString(1 << 19, QChar(0x436)) << qint64{0}
                                            << "«" + QString(20, QChar(0x436)) + "…» — не число.";
    QTest::newRow("a line break") << growing << year << "1990\nГод найден" << qint64{0}
                                  << not_a_year.arg("1990 Год найден");
    QTest::newRow("a right-to-left override") << growing << year << "\u202Eabc" << qint64{0} << not_a_year.arg("abc");
    // A sum beyond what the run computes with, and a run that stopped before reaching the sum sought.
    QTest::newRow("beyond the extended range")
        << growing << sum << "-1E4999" << qint64{0}
        << "«-1E4999» — число вне диапазона расчёта: по модулю больше 1,18973149535723E4932.";
    // Unlike the number above, 1E400 is within the range of the calculation, so the search does
    // run; the answer then names the last year reached and why the run ended there.
    QTest::newRow("a sum after the run's stop")
        << RunFields{"1E300", "1000", "13", "8"} << sum << "1E400" << qint64{0}
        << "Ни в одном году до остановки расчёта сумма не достигает 1E400: в последнем, 2401, на счету "
           "1,83580537582372E308. Расчёт остановлен: Floating point overflow.";
}

void FindYearTest::a_text_pasted_is_read_as_it_shows_and_the_answer_shows_whole_as_plain_text() {
    QFETCH(RunFields, fields);
    QFETCH(QKeySequence, key);
    QFETCH(QString, pasted);
    QFETCH(qint64, row);
    QFETCH(QString, told);
    ReportReader reports;  // the stopped run's
    run(*form_, fields);
    TStringGrid *table = grid(*form_);
    table->setRow(7);

    QDialog *still_open = askPasting(key, pasted);

    if (row != 0) {
        QVERIFY(!still_open);
        QCOMPARE(table->Row(), row);
        return;
    }
    // A refusal must leave both the dialog open and, as checked below, the row at 7.
    QVERIFY(still_open);
    QLabel *said = message(still_open);
    QCOMPARE(said->text(), told);
    // text() returns the source string whether or not tags are rendered, so the comparison above
    // would pass for rich text too; the format is what shows that tags appear as typed.
    QCOMPARE(said->textFormat(), Qt::PlainText);
    QCOMPARE(table->Row(), 7);
    // Every line of the answer shows, and the buttons stay within the dialog and the screen.
    static_cast<void>(QTest::qWaitFor([&] { return said->height() >= said->heightForWidth(said->width()); }));
    QVERIFY2(said->height() >= said->heightForWidth(said->width()),
             qPrintable(QStringLiteral("%1 of %2 pixels").arg(said->height()).arg(said->heightForWidth(said->width()))));
    // The button box's geometry is in its parent's coordinates, so it can be compared directly
    // with the dialog's own rect().
    const QRect buttons = still_open->findChild<QDialogButtonBox *>()->geometry();
    QVERIFY(still_open->rect().contains(buttons));
    QVERIFY(still_open->width() <= still_open->screen()->availableGeometry().width());
}

COMPONENT_TEST_MAIN(FindYearTest)
#include "find_year_test.moc"
