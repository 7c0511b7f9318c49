/*
 * Sends key presses to the main window and checks where the focus lands, what the controls hold
 * afterwards and what their accessible interfaces report. init() leaves the focus on Memo1, and
 * tab_order is written from that start, so the tests that count Tab presses depend on it.
 * walk_focus() presses the keys and gathers names through focused_control(), which the tests
 * compare with tab_order or with lists made from it. Functions ending in _data supply the rows for
 * the test of the same name.
 */
#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QMessageBox>
#include <QTabBar>
#include <QTabWidget>
#include <QtTest>

#include "components/component_test.h"
#include "components/chart/tchart.h"
#include "components/controls/tmemo.h"
#include "form_fixture.h"

namespace {

// The control that holds the focus, by the name the window gives it; the
// page control's tab row speaks for the page control.
QString focused_control(const QWidget &form) {
    const QWidget *focus = QApplication::focusWidget();
    // QTabWidget lets its inner tab bar take the focus, and that bar has an object name of its
    // own; stepping up to the parent gives "PageControl1". A null focus passes through the cast as
    // null.
    if (auto *tabs = qobject_cast<const QTabBar *>(focus); tabs && tabs->parentWidget())
        focus = tabs->parentWidget();
    // isAncestorOf() is false for the form itself and for widgets in another window, so a focus
    // there reads as outside, as does no focus at all.
    return focus && form.isAncestorOf(focus) ? focus->objectName() : QStringLiteral("<outside the window>");
}

// The result has one name per press and leaves out the control the walk started from.
QStringList walk_focus(const QWidget &form, Qt::Key key, Qt::KeyboardModifiers modifiers, int steps) {
    QStringList visited;
    for (int i = 0; i < steps; ++i) {
        // The focus widget is looked up again for each press, because the press before may have
        // moved it.
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
        visited << focused_control(form);
    }
    return visited;
}

}  // namespace

// The whole window from the keyboard alone, and what a screen reader is told
// about it.
class KeyboardTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void tab_visits_every_control_in_order_and_comes_round_again();
    void shift_tab_visits_them_in_reverse();
    void with_the_charts_page_in_front_tab_reaches_the_chart_and_its_keys_read_it();
    void tab_leaves_the_description_unchanged();
    void typing_into_a_field_entered_by_tab_replaces_its_text_data();
    void typing_into_a_field_entered_by_tab_replaces_its_text();
    void space_presses_the_buttons_and_toggles_the_switch();
    void a_screen_reader_names_every_field_the_description_the_table_and_the_chart_data();
    void a_screen_reader_names_every_field_the_description_the_table_and_the_chart();
    void an_error_report_is_announced_with_its_message();

private:
    // Assigned by init(), which Qt Test runs before each test function and each data row.
    TForm1 *form_ = nullptr;
};

void KeyboardTest::initTestCase() {
    // The expected texts are written with a decimal comma, such as "250,5". A failure here keeps
    // the tests from running at all.
    QVERIFY2(comma_locale(), "run under LC_ALL=ru_RU.UTF-8 (scripts/install-dependencies generates it)");
    // The last test expects this title as the accessible name of the error box.
    qobject_cast<TApplication *>(QCoreApplication::instance())->setTitle(QStringLiteral("Мирталь"));
}

void KeyboardTest::init() {
    form_ = qobject_cast<TApplication *>(QCoreApplication::instance())->CreateForm<TForm1>();
    form_->show();
    form_->activateWindow();
    // QApplication::focusWidget() is null until a window of the application is active, and the key
    // presses need a widget to go to.
    QVERIFY(QTest::qWaitForWindowActive(form_));
    // A different starting control would shift every count of presses; failing here skips the test
    // body.
    QCOMPARE(focused_control(*form_), "Memo1");
}

// The chart's page is behind the table's, so the chart takes no focus.
const QStringList tab_order = {"Edit1",   "Edit2",        "Edit3",       "Edit4", "Button1", "CheckBox1",
                               "Button2", "PageControl1", "StringGrid1", "Memo1", "Edit1"};

void KeyboardTest::tab_visits_every_control_in_order_and_comes_round_again() {
    // Eleven presses from Memo1: the tenth comes back to Memo1 and the eleventh reaches Edit1 a
    // second time, which shows the round closing.
    QCOMPARE(walk_focus(*form_, Qt::Key_Tab, Qt::NoModifier, static_cast<int>(tab_order.size())), tab_order);
}

void KeyboardTest::shift_tab_visits_them_in_reverse() {
    // Skipping two from the end drops the repeated Edit1 and the starting Memo1, so the list runs
    // from StringGrid1 back to Edit1. Memo1 and StringGrid1 are then added to show the wrap.
    QStringList reverse(tab_order.rbegin() + 2, tab_order.rend());
    reverse << "Memo1" << "StringGrid1";
    QCOMPARE(walk_focus(*form_, Qt::Key_Backtab, Qt::ShiftModifier, static_cast<int>(reverse.size())), reverse);
}

void KeyboardTest::with_the_charts_page_in_front_tab_reaches_the_chart_and_its_keys_read_it() {
    widget<QTabWidget>(*form_, "PageControl1")->setCurrentWidget(widget<QWidget>(*form_, "TabSheet1"));
    QStringList order = tab_order;
    order.replace(order.indexOf("StringGrid1"), "Chart1");
    // Chart1 takes the grid's place at index 8, so nine presses are made and the first nine names
    // compared.
    QCOMPARE(walk_focus(*form_, Qt::Key_Tab, Qt::NoModifier, static_cast<int>(order.indexOf("Chart1") + 1)),
             order.mid(0, order.indexOf("Chart1") + 1));
    auto *chart = widget<TChart>(*form_, "Chart1");
    QTest::keyClick(chart, Qt::Key_End);
    QCOMPARE(chart->ReadoutText(), "Год: 3011\nСумма: 1,54631892073193E25");
    // End left the chart at its last year, so Home comes before Right. The sum read for 2013 is
    // 10000 after two years at 13 - 8 = 5 %: 10500, then 11025.
    QTest::keyClick(chart, Qt::Key_Home);
    QTest::keyClick(chart, Qt::Key_Right);
    QCOMPARE(chart->ReadoutText(), "Год: 2013\nСумма: 11025,00");
}

void KeyboardTest::tab_leaves_the_description_unchanged() {
    const auto *memo = widget<TMemo>(*form_, "Memo1");
    const QString before = memo->toPlainText();
    // Qt's multi-line editors insert a tab character unless told that Tab changes the focus, so
    // the text is compared as well as the focus.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(focused_control(*form_), "Memo1");
    QCOMPARE(memo->toPlainText(), before);
}

void KeyboardTest::typing_into_a_field_entered_by_tab_replaces_its_text_data() {
    // Presses counted from Memo1, so 1 reaches Edit1 and 4 reaches Edit4.
    QTest::addColumn<int>("tabs");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    // A rate of 5 typed over "13" must read 5, not 135 corrected to 99.
    QTest::newRow("start sum") << 1 << "Edit1" << "250,5" << "250,5";
    QTest::newRow("years") << 2 << "Edit2" << "30" << "30";
    QTest::newRow("rate") << 3 << "Edit3" << "5" << "5";
    QTest::newRow("inflation") << 4 << "Edit4" << "3" << "3";
}

void KeyboardTest::typing_into_a_field_entered_by_tab_replaces_its_text() {
    QFETCH(int, tabs);
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    walk_focus(*form_, Qt::Key_Tab, Qt::NoModifier, tabs);
    QCOMPARE(focused_control(*form_), field);
    // Nothing is cleared or selected here: the typed text can stand alone only if entering the
    // field by Tab selected the old one.
    QTest::keyClicks(QApplication::focusWidget(), typed);
    QCOMPARE(edit(*form_, field.toLatin1().constData())->Text(), expected);
}

void KeyboardTest::space_presses_the_buttons_and_toggles_the_switch() {
    ReportReader reader;
    edit(*form_, "Edit2")->setText(QStringLiteral("3"));
    // setText() does not move the focus, so the walk still starts at Memo1 and the fifth press
    // lands on Button1.
    walk_focus(*form_, Qt::Key_Tab, Qt::NoModifier, 5);
    QCOMPARE(focused_control(*form_), "Button1");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    // Three years give a header row and the years 2011 to 2014: 3 + 2 = 5 rows.
    QCOMPARE(grid(*form_)->RowCount(), 5);

    walk_focus(*form_, Qt::Key_Tab, Qt::NoModifier, 1);
    auto *inflation = widget<TCheckBox>(*form_, "CheckBox1");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    // The switch starts checked, so one press of Space must clear it.
    QVERIFY(!inflation->Checked());

    walk_focus(*form_, Qt::Key_Tab, Qt::NoModifier, 1);
    QCOMPARE(focused_control(*form_), "Button2");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    WAIT_VERIFY(!form_->isVisible());
    // Checked last, so that it covers the calculation and the closing alike.
    QVERIFY(reader.reports.isEmpty());
}

void KeyboardTest::a_screen_reader_names_every_field_the_description_the_table_and_the_chart_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QAccessible::Role>("role");
    // Each field is named by the caption above it.
    QTest::newRow("start sum") << "Edit1" << "Начальная сумма" << QAccessible::EditableText;
    QTest::newRow("years") << "Edit2" << "Сколько лет" << QAccessible::EditableText;
    QTest::newRow("rate") << "Edit3" << "Процент в год" << QAccessible::EditableText;
    QTest::newRow("inflation") << "Edit4" << "Инфляция" << QAccessible::EditableText;
    QTest::newRow("description") << "Memo1" << "Описание" << QAccessible::EditableText;
    QTest::newRow("table") << "StringGrid1" << "Таблица: сумма на счету по годам" << QAccessible::Table;
    // The chart is found by object name, so its page may stay behind the table's.
    QTest::newRow("chart") << "Chart1" << "График: сумма на счету по годам" << QAccessible::Chart;
}

void KeyboardTest::a_screen_reader_names_every_field_the_description_the_table_and_the_chart() {
    QFETCH(QString, control);
    QFETCH(QString, name);
    QFETCH(QAccessible::Role, role);
    // Qt keeps the interface in its own cache, so the test must not delete it; null means the
    // widget has none.
    QAccessibleInterface *read = QAccessible::queryAccessibleInterface(widget<QWidget>(*form_, control.toLatin1()));
    QVERIFY(read);
    QCOMPARE(read->text(QAccessible::Name), name);
    QCOMPARE(read->role(), role);
}

void KeyboardTest::an_error_report_is_announced_with_its_message() {
    // A box in the alert role is announced as it opens; what a screen reader
    // reads with it is the caption and the message.
    QList<QStringList> announced;
    ReportReader reader;
    connect(qobject_cast<TApplication *>(QCoreApplication::instance()), &TApplication::errorReportShown, this,
            [&announced](QMessageBox *report) {
                const QAccessibleInterface *read = QAccessible::queryAccessibleInterface(report);
                // The role check is stored as "1" or "0", so that role, caption and message fit
                // one string list and are compared together.
                announced << QStringList{QString::number(read->role() == QAccessible::AlertMessage),
                                         read->text(QAccessible::Name), read->text(QAccessible::Value)};
            });
    // The grid refuses the table of a negative year count, which raises exactly one report.
    run(*form_, {"100", "-5", "13", "8"});
    QCOMPARE(reader.reports.size(), 1);
    QCOMPARE(announced, (QList<QStringList>{{"1", "Мирталь", "Fixed row count must be less than row count."}}));
}

COMPONENT_TEST_MAIN(KeyboardTest)
#include "keyboard_test.moc"
