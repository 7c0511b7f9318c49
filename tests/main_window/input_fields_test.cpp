/*
 * Drives single edit fields of a real TForm1 window with synthetic key events or whole-text
 * changes and reads the result straight back. Each _data slot builds a table, and the slot of the
 * same name plays one row of it against a window made for that row alone. The key table also
 * compares cursor, selection, clipboard and Enter signals, because the text by itself does not
 * show whether a key got through. No run is started here, so the outcome rests on the fields' own
 * handling.
 */
#include <QClipboard>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

#include "components/component_test.h"
#include "form_fixture.h"

namespace {

// A key press as a keyboard delivers it, text included: QTest::keyClicks cannot type Cyrillic.
void press(QWidget *widget, int key, Qt::KeyboardModifiers modifiers, const QString &text) {
    // sendEvent delivers synchronously and does not take ownership, so the events can live on the
    // stack and their effect is complete when this function returns.
    QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(widget, &event);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(widget, &release);
}

// Digits, which the fields accept: a paste over the selected "0" would turn "10" into "177", and a
// copy would replace this text with "0".
const QString clipboard_text = QStringLiteral("77");

}  // namespace

// What the four fields let through, and what the percent fields make of the rest.
class InputFieldsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    // Qt Test pairs a table with its test by the _data suffix, so the two slots must be renamed
    // together.
    void a_field_types_only_the_characters_it_accepts_and_navigation_keys_keep_working_data();
    void a_field_types_only_the_characters_it_accepts_and_navigation_keys_keep_working();
    void a_percent_field_corrects_any_text_to_a_whole_number_from_1_to_100_data();
    void a_percent_field_corrects_any_text_to_a_whole_number_from_1_to_100();
    void a_percent_field_corrects_what_is_typed_into_it_at_once_data();
    void a_percent_field_corrects_what_is_typed_into_it_at_once();

private:
    // The window of the current row, null between cleanup() and the next init().
    std::unique_ptr<TForm1> form_;
};

// Runs once before the tests. The comma rows presume a comma locale, and a failure here keeps Qt
// Test from running the tests at all.
void InputFieldsTest::initTestCase() {
    QVERIFY2(comma_locale(), "run under LC_ALL=ru_RU.UTF-8 (scripts/install-dependencies generates it)");
}

// Runs before every row, so text, selection and focus left by one row cannot reach the next.
void InputFieldsTest::init() {
    form_ = std::make_unique<TForm1>();
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
}

// Destroys the window before the next init(); without this, make_unique would build the new window
// while the old one still existed.
void InputFieldsTest::cleanup() { form_.reset(); }

void InputFieldsTest::a_field_types_only_the_characters_it_accepts_and_navigation_keys_keep_working_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("text");
    // Each case starts from "10" with the "0" selected and the cursor after it,
    // so that a key that got through shows: it replaces, deletes, moves or selects.
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<QString>("selected");

    // Typed as the flags type rather than the bare enum, because QTestData checks each value
    // against the type of its column. The int() casts around the key codes are there for the same
    // reason.
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    struct Key {
        const char *name;
        int key;
        Qt::KeyboardModifiers modifiers;
        QString text;
    };
    // Keys that must leave the start state whole: text "10", cursor 2, "0" still selected. Ctrl
    // combinations carry their plain letter as text.
    const QList<Key> discarded = {
        {"letter", Qt::Key_A, none, "a"},
        {"space", Qt::Key_Space, none, " "},
        {"minus", Qt::Key_Minus, none, "-"},
        {"full stop", Qt::Key_Period, none, "."},
        {"Cyrillic letter", 0x0416, none, QStringLiteral("ж")},
        {"Enter", Qt::Key_Return, none, "\r"},
        {"Escape", Qt::Key_Escape, none, "\x1b"},
        {"Ctrl+V does not paste", Qt::Key_V, ctrl, "v"},
        {"Ctrl+C does not copy", Qt::Key_C, ctrl, "c"},
        {"Ctrl+A does not select all", Qt::Key_A, ctrl, "a"},
    };

    for (const char *field : {"Edit1", "Edit2", "Edit3", "Edit4"}) {
        const auto row = [field](const char *what) -> QTestData & { return QTest::addRow("%s %s", field, what); };
        // The 5 replaces the selected "0". The resulting "15" lies within 1 to 100, so the percent
        // fields keep it too.
        row("digit") << field << int(Qt::Key_5) << none << "5"
                     << "15" << 2 << "";
        row("Backspace") << field << int(Qt::Key_Backspace) << none << "\b"
                         << "1" << 1 << "";
        // Keys that type nothing are not filtered.
        row("Delete") << field << int(Qt::Key_Delete) << none << ""
                      << "1" << 1 << "";
        row("Left") << field << int(Qt::Key_Left) << none << ""
                    << "10" << 1 << "";
        // Right and End leave both text and cursor as they were; only the lost selection tells
        // them from a discarded key.
        row("Right") << field << int(Qt::Key_Right) << none << ""
                     << "10" << 2 << "";
        row("Home") << field << int(Qt::Key_Home) << none << ""
                    << "10" << 0 << "";
        row("End") << field << int(Qt::Key_End) << none << ""
                   << "10" << 2 << "";
        for (const Key &key : discarded)
            row(key.name) << field << key.key << key.modifiers << key.text << "10" << 2 << "0";
    }
    // The comma: a decimal in the start sum, none in the years; in a percent
    // field it makes the text unreadable, and the field's fallback replaces it.
    QTest::newRow("Edit1 comma") << "Edit1" << int(Qt::Key_Comma) << none << ","
                                 << "1," << 2 << "";
    QTest::newRow("Edit2 comma") << "Edit2" << int(Qt::Key_Comma) << none << ","
                                 << "10" << 2 << "0";
    // "10" becomes "1,", then the fallback "12", with the cursor after its last character. For
    // Edit4 the fallback is "8", hence cursor 1.
    QTest::newRow("Edit3 comma") << "Edit3" << int(Qt::Key_Comma) << none << ","
                                 << "12" << 2 << "";
    QTest::newRow("Edit4 comma") << "Edit4" << int(Qt::Key_Comma) << none << ","
                                 << "8" << 1 << "";
}

void InputFieldsTest::a_field_types_only_the_characters_it_accepts_and_navigation_keys_keep_working() {
    QFETCH(QString, field);
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QFETCH(int, cursor);
    QFETCH(QString, selected);

    TEdit *target = edit(*form_, field.toLatin1().constData());
    target->setText("10");
    // Must follow setText, which drops any selection. The plain setFocus below does not select the
    // whole text, so the selection survives it.
    target->setSelection(1, 1);
    target->setFocus();
    QApplication::clipboard()->setText(clipboard_text);
    // QLineEdit keeps its text on Enter, so only this signal would reveal an Enter that got
    // through.
    QSignalSpy enters(target, &QLineEdit::returnPressed);

    press(target, key, modifiers, text);

    QCOMPARE(target->Text(), shown);
    QCOMPARE(target->cursorPosition(), cursor);
    QCOMPARE(target->selectedText(), selected);
    QCOMPARE(QApplication::clipboard()->text(), clipboard_text);
    QCOMPARE(enters.count(), 0);
}

void InputFieldsTest::a_percent_field_corrects_any_text_to_a_whole_number_from_1_to_100_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");

    // Each field's fallback replaces what cannot be read as a whole number.
    const QList<std::pair<const char *, const char *>> fields = {{"Edit3", "12"}, {"Edit4", "8"}};
    for (const auto &[field, fallback] : fields) {
        // The init-capture copies the pointer, since a structured binding cannot be captured
        // directly before C++20.
        const auto row = [field = field](const char *what) -> QTestData & {
            return QTest::addRow("%s %s", field, what);
        };
        row("empty") << field << "" << fallback;
        row("decimal") << field << "1,5" << fallback;
        row("letters") << field << "abc" << fallback;
        row("zero") << field << "0"
                    << "1";
        row("negative") << field << "-5"
                        << "1";
        // Too large a number becomes 99, not 100, although 100 itself is kept.
        row("above 100") << field << "150"
                         << "99";
        row("100 stays") << field << "100"
                         << "100";
        row("1 stays") << field << "1"
                       << "1";
        row("7 stays") << field << "7"
                       << "7";
    }
}

void InputFieldsTest::a_percent_field_corrects_any_text_to_a_whole_number_from_1_to_100() {
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QString, shown);

    TEdit *target = edit(*form_, field.toLatin1().constData());
    // A paste reaches the field as a change of its whole text.
    target->setText(text);
    // No events are processed in between, so the correction has to happen inside setText.
    QCOMPARE(target->Text(), shown);
}

void InputFieldsTest::a_percent_field_corrects_what_is_typed_into_it_at_once_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");

    // The start "13" differs from the fallback, so the correction is visible: "13," is unreadable
    // and becomes "12".
    QTest::newRow("a comma after the rate") << "Edit3"
                                            << "13" << int(Qt::Key_Comma) << ","
                                            << "12";
    // "13" grows to "135", which is above 100 and becomes "99".
    QTest::newRow("a digit past 100 in the rate") << "Edit3"
                                                  << "13" << int(Qt::Key_5) << "5"
                                                  << "99";
    QTest::newRow("Backspace on the inflation's last digit") << "Edit4"
                                                             << "8" << int(Qt::Key_Backspace) << "\b"
                                                             << "8";
    // Deleting the only digit leaves an empty text, which counts as unreadable and gives "12", not
    // the lower bound 1.
    QTest::newRow("Backspace on the rate's last digit") << "Edit3"
                                                        << "1" << int(Qt::Key_Backspace) << "\b"
                                                        << "12";
}

void InputFieldsTest::a_percent_field_corrects_what_is_typed_into_it_at_once() {
    QFETCH(QString, field);
    QFETCH(QString, before);
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(QString, shown);

    TEdit *target = edit(*form_, field.toLatin1().constData());
    // The start text must itself be a whole number from 1 to 100, or the field would correct it
    // before the key arrives.
    target->setText(before);
    target->setFocus();
    // Moves the cursor to the end without selecting, so a character is appended and Backspace
    // removes the last digit.
    target->end(false);
    press(target, key, Qt::NoModifier, text);
    QCOMPARE(target->Text(), shown);
}

// The Q_OBJECT class is defined in a source file, so its moc output is included below, after the
// complete class.
COMPONENT_TEST_MAIN(InputFieldsTest)
#include "input_fields_test.moc"
