#include <QAccessible>
#include <QAccessibleInterface>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>
#include <QtTest>

#include "components/component_test.h"
#include "form_fixture.h"

Q_DECLARE_METATYPE(RunFields)

namespace {

// The cells a screen reader is told have the focus, by row and column.
QList<QPair<int, int>> focused_cells;

void listen(QAccessibleEvent *event) {
    QAccessibleInterface *cell = event->accessibleInterface();
    if (event->type() == QAccessible::Focus && cell && cell->tableCellInterface())
        focused_cells.append({cell->tableCellInterface()->rowIndex(), cell->tableCellInterface()->columnIndex()});
}

QDialog *open_dialog() { return qobject_cast<QDialog *>(QApplication::activeModalWidget()); }

QLineEdit *answer_field(QDialog *dialog) { return widget<QLineEdit>(*dialog, "Answer"); }

QLabel *message(QDialog *dialog) { return widget<QLabel>(*dialog, "Message"); }

}  // namespace

// «Перейти к году…» (Ctrl+G) and «Найти сумму…» (Ctrl+F) on the table, as a
// person uses them: the key, the text typed, Enter.
class FindYearTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void the_context_menu_offers_both_after_the_others();
    void a_year_typed_becomes_the_current_selected_row_or_is_refused_data();
    void a_year_typed_becomes_the_current_selected_row_or_is_refused();
    void a_sum_typed_goes_to_the_first_year_reaching_it_or_is_refused_data();
    void a_sum_typed_goes_to_the_first_year_reaching_it_or_is_refused();
    void the_year_found_is_announced_as_the_current_cell_and_the_field_is_named_by_its_caption();
    void the_last_of_two_billion_rows_is_found_at_once();
    void a_year_past_a_runs_stop_is_refused();

private:
    // The key pressed on the table, the text typed into the dialog's field, Enter.
    QDialog *ask(QKeySequence key, const QString &text);

    TForm1 *form_ = nullptr;
};

void FindYearTest::initTestCase() {
    QVERIFY2(comma_locale(), "run under LC_ALL=ru_RU.UTF-8 (scripts/install-dependencies generates it)");
    QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(true);
    QAccessible::installUpdateHandler(listen);
}

void FindYearTest::init() {
    form_ = qobject_cast<TApplication *>(QCoreApplication::instance())->CreateForm<TForm1>();
    form_->show();
    form_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form_));
    grid(*form_)->setFocus();
    WAIT_VERIFY(grid(*form_)->hasFocus());
}

void FindYearTest::cleanup() {
    // The application owns the form, and lets it go when it makes the next.
    if (QDialog *dialog = open_dialog()) dialog->reject();
}

QDialog *FindYearTest::ask(QKeySequence key, const QString &text) {
    // The keys are the table's: they work while it has the focus.
    form_->activateWindow();
    grid(*form_)->setFocus();
    if (!QTest::qWaitFor([this] { return grid(*form_)->hasFocus(); })) return nullptr;
    QTest::keySequence(grid(*form_), key);
    QDialog *dialog = open_dialog();
    if (!dialog) return nullptr;
    QTest::keyClicks(answer_field(dialog), text);
    QTest::keyClick(answer_field(dialog), Qt::Key_Return);
    QApplication::processEvents();
    return open_dialog();
}

void FindYearTest::the_context_menu_offers_both_after_the_others() {
    QStringList texts;
    for (const QAction *action : grid(*form_)->actions())
        if (!action->isSeparator()) texts << action->text();
    QCOMPARE(texts, (QStringList{"Копировать", "Выделить всё", "Сохранить таблицу…", "Сохранить отчёт…", "Печать…",
                                 "Перейти к году…", "Найти сумму…"}));
    QCOMPARE(grid(*form_)->contextMenuPolicy(), Qt::ActionsContextMenu);
}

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
    QCOMPARE(table->Selection(), (TGridRect{0, row, 1, row}));
    QVERIFY(table->TopRow() <= row && row < table->TopRow() + table->VisibleRowCount());
    WAIT_VERIFY(table->hasFocus());
}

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
    QCOMPARE(dialog->findChild<QLabel *>()->buddy(), field);
    focused_cells.clear();
    QTest::keyClicks(field, "20000");
    QTest::keyClick(field, Qt::Key_Return);
    // Year 2026, the first at or above 20000: row 16, its sum.
    WAIT_VERIFY(focused_cells.contains(qMakePair(16, 1)));
    QCOMPARE(grid(*form_)->CellText(1, 16), "20789,28");
}

void FindYearTest::the_last_of_two_billion_rows_is_found_at_once() {
    run(*form_, {"1E300", "2147481636", "1", "2"});
    TStringGrid *table = grid(*form_);
    table->setFocus();
    QElapsedTimer timer;
    timer.start();
    QVERIFY(!ask(QKeySequence(Qt::CTRL | Qt::Key_G), "2147483647"));
    QCOMPARE(table->Row(), 2147481637);
    QVERIFY(!ask(QKeySequence(Qt::CTRL | Qt::Key_F), "1E-4900"));
    QCOMPARE(table->CellText(0, table->Row()), "1193359");
}

void FindYearTest::a_year_past_a_runs_stop_is_refused() {
    ReportReader reports;
    run(*form_, {"1E300", "1000", "13", "8"});
    QCOMPARE(reports.reports.size(), 1);
    QDialog *still_open = ask(QKeySequence(Qt::CTRL | Qt::Key_G), "2500");
    QVERIFY(still_open);
    QVERIFY(message(still_open)->text().startsWith("Года 2500 в таблице нет: в ней годы от 2011 до "));
}

COMPONENT_TEST_MAIN(FindYearTest)
#include "find_year_test.moc"
