/*
 * Checks how an exception thrown by a control's handler ends up as an error report, and how the
 * message is worded. One table-driven test feeds messages straight to messages::error_report_text;
 * another wires a throwing handler to real controls in a shown window and raises the event twice,
 * first failing and then succeeding. The last calls TApplication::guard directly, without a
 * control. The tests that raise reports read them back through a ReportReader, created before
 * anything throws.
 */
#include <QKeyEvent>
#include <QVBoxLayout>
#include <QtTest>

#include <stdexcept>

#include "component_test.h"
#include "messages/error_report.h"
#include "components/controls/tbutton.h"
#include "components/controls/tcheckbox.h"
#include "components/controls/tedit.h"

namespace {

enum class EventSource { button_click, check_box_click, edit_key_press, edit_change };

// sendEvent delivers synchronously and takes no ownership, so the event can live on the stack and
// the handler has run by the time this returns.
void send_key(QWidget *widget, int key, const QString &text) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &press);
}

}  // namespace

// QtTest runs the private slots as tests, and a slot ending in _data supplies the rows for the
// slot of the same name. Q_OBJECT in a .cpp file needs the .moc include at the end.
class ApplicationTest : public QObject {
    Q_OBJECT

private slots:
    void report_text_gets_a_full_stop_when_the_last_byte_sorts_after_one_data();
    void report_text_gets_a_full_stop_when_the_last_byte_sorts_after_one();
    void a_handlers_exception_is_reported_and_skips_the_rest_of_the_handler_data();
    void a_handlers_exception_is_reported_and_skips_the_rest_of_the_handler();
    void a_reports_markup_shows_as_written();
};

void ApplicationTest::report_text_gets_a_full_stop_when_the_last_byte_sorts_after_one_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    // The last UTF-8 byte of "а" is 0xB0, which sorts after '.' (0x2E) only when bytes compare as
    // unsigned; as a signed char it would be negative.
    QTest::newRow("Cyrillic letter") << "Сумма не задана"
                                     << "Сумма не задана.";
    QTest::newRow("Latin letter") << "Invalid value"
                                  << "Invalid value.";
    QTest::newRow("digit") << "Ошибка 5"
                           << "Ошибка 5.";
    // '/' is 0x2F, one above '.', and '-' below is 0x2D, one under it: the two rows pin the
    // boundary from both sides.
    QTest::newRow("slash sorts after '.'") << "a/"
                                           << "a/.";
    QTest::newRow("full stop") << "Готово."
                               << "Готово.";
    QTest::newRow("hyphen sorts before '.'") << "a-"
                                             << "a-";
    QTest::newRow("closing bracket") << "Ошибка (код 5)"
                                     << "Ошибка (код 5)";
    QTest::newRow("exclamation mark") << "Нет!"
                                      << "Нет!";
    // There is no last byte to compare, and the text stays empty.
    QTest::newRow("empty") << ""
                           << "";
}

void ApplicationTest::report_text_gets_a_full_stop_when_the_last_byte_sorts_after_one() {
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(QString::fromStdString(messages::error_report_text(message.toStdString())), shown);
}

void ApplicationTest::a_handlers_exception_is_reported_and_skips_the_rest_of_the_handler_data() {
    QTest::addColumn<EventSource>("source");
    QTest::newRow("button Click") << EventSource::button_click;
    QTest::newRow("check box Click") << EventSource::check_box_click;
    QTest::newRow("edit KeyPress") << EventSource::edit_key_press;
    QTest::newRow("edit Change") << EventSource::edit_change;
}

void ApplicationTest::a_handlers_exception_is_reported_and_skips_the_rest_of_the_handler() {
    QFETCH(EventSource, source);
    auto *application = qobject_cast<TApplication *>(QCoreApplication::instance());
    application->setTitle("Депозит");
    ReportReader reader;

    bool failing = true;
    QStringList steps;
    // Captures by reference, so clearing failing later changes the handler already connected.
    const auto handler = [&] {
        steps << "before";
        if (failing) throw std::runtime_error("Сумма не задана");
        steps << "after";
    };

    // Declared after everything the handler captures, so the window and its child controls are
    // destroyed first and no connection outlives those locals.
    QWidget window;
    auto *button = new TButton(&window);
    auto *check_box = new TCheckBox(&window);
    auto *edit = new TEdit(&window);
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(button);
    layout->addWidget(check_box);
    layout->addWidget(edit);
    switch (source) {
    case EventSource::button_click:
        QObject::connect(button, &TButton::Click, handler);
        break;
    case EventSource::check_box_click:
        QObject::connect(check_box, &TCheckBox::Click, handler);
        break;
    case EventSource::edit_key_press:
        // Takes the character by reference and leaves it alone, so a run that succeeds lets "1"
        // through unchanged.
        QObject::connect(edit, &TEdit::KeyPress, [&](char32_t &) { handler(); });
        break;
    case EventSource::edit_change:
        QObject::connect(edit, &TEdit::Change, handler);
        break;
    }
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    const auto raise = [&] {
        switch (source) {
        case EventSource::button_click:
            QTest::mouseClick(button, Qt::LeftButton);
            break;
        case EventSource::check_box_click:
            check_box->click();
            break;
        case EventSource::edit_key_press:
            send_key(edit, Qt::Key_1, "1");
            break;
        case EventSource::edit_change:
            // Appending gives a text different from the current one on both raises, whatever the
            // failed one left behind.
            edit->setText(edit->text() + "1");
            break;
        }
    };

    raise();
    QCOMPARE(steps, QStringList{"before"});
    // QCOMPARE returns from the test on a mismatch, so first() below is never called on an empty
    // list.
    QCOMPARE(reader.reports.size(), 1);
    const ReportReader::Report report = reader.reports.first();
    QCOMPARE(report.caption, "Депозит");
    QCOMPARE(report.text, "Сумма не задана.");
    QCOMPARE(report.icon, QMessageBox::Critical);
    QCOMPARE(report.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    if (source == EventSource::edit_key_press) QCOMPARE(edit->text(), "");  // a failed filter loses its character

    // The window goes on working once the report is answered.
    failing = false;
    steps.clear();
    raise();
    // The parentheses keep the comma inside the braces from splitting the macro's arguments.
    QCOMPARE(steps, (QStringList{"before", "after"}));
    // Still one: the second raise added no report.
    QCOMPARE(reader.reports.size(), 1);
    if (source == EventSource::edit_key_press) QCOMPARE(edit->text(), "1");
}

// A report quotes pasted text: a tag in it is text, not a bold digit and a broken picture.
void ApplicationTest::a_reports_markup_shows_as_written() {
    ReportReader reader;
    TApplication::guard([] { throw std::runtime_error("'<b>1</b><img src=x>' is not a valid integer value"); });
    QCOMPARE(reader.reports.size(), 1);
    // The message ends in 'e', which sorts after '.', so a full stop is added while the tags stay
    // untouched.
    QCOMPARE(reader.reports.first().text, "'<b>1</b><img src=x>' is not a valid integer value.");
    QCOMPARE(reader.reports.first().format, Qt::PlainText);
}

COMPONENT_TEST_MAIN(ApplicationTest)
#include "application_test.moc"
