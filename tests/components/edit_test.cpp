/*
 * Sends key presses, input method commits, text changes and focus changes to a TEdit, and checks
 * which characters KeyPress offers, what becomes of the text and how often Change is raised.
 * Before each test row init() makes a fresh widget and connects recorders that fill offered_ and
 * changes_; cleanup() deletes it afterwards. A KeyPress handler gets the character by reference,
 * so a test filters by writing to it. Slots ending in _data supply the rows for the slot of the
 * same name without that ending.
 */
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QtTest>

#include <limits>
#include <vector>

#include "component_test.h"
#include "components/controls/tedit.h"

namespace {

// What a KeyPress handler does with the characters offered to it.
constexpr uint keep = std::numeric_limits<uint>::max();
// Zero written back through the reference drops the character. keep is the largest uint, above any
// Unicode code point, so it cannot be mistaken for a replacement.
constexpr uint discard = 0;

// A key press as a keyboard delivers it; QTest::keyClicks cannot carry every character.
void press(QWidget *widget, int key, Qt::KeyboardModifiers modifiers, const QString &text) {
    // sendEvent delivers at once and takes no ownership, so the events can live on the stack, and
    // the handlers have run by the time press() returns: tests compare without waiting.
    QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(widget, &event);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(widget, &release);
}

// A code point beyond 16 bits becomes two UTF-16 units: U+1F600 gives a string of size 2, which
// must still count as one character.
QString ucs4(char32_t c) { return QString::fromUcs4(&c, 1); }

}  // namespace

class EditTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void a_key_offers_the_character_it_types_data();
    void a_key_offers_the_character_it_types();
    void a_surviving_character_has_its_usual_effect_and_a_discarded_one_none_data();
    void a_surviving_character_has_its_usual_effect_and_a_discarded_one_none();
    void input_method_text_passes_the_filter_character_by_character();
    void change_is_raised_once_per_change_of_the_text();
    void a_handler_setting_the_text_re_enters_change_once();
    void entered_from_the_keyboard_the_whole_text_is_selected_and_by_a_click_none_data();
    void entered_from_the_keyboard_the_whole_text_is_selected_and_by_a_click_none();

private:
    TEdit *edit_ = nullptr;
    // In the order offered, as they were before a test's own handler changed them.
    std::vector<char32_t> offered_;
    int changes_ = 0;
};

void EditTest::init() {
    edit_ = new TEdit;
    offered_.clear();
    changes_ = 0;
    // Connected before a test adds its own handler. Qt calls slots in the order of connection, so
    // the original character is recorded even when a later handler replaces or discards it.
    connect(edit_, &TEdit::KeyPress, this, [this](char32_t &key) { offered_.push_back(key); });
    connect(edit_, &TEdit::Change, this, [this] { ++changes_; });
    edit_->show();
    // A failure in init() makes Qt Test pass over the test function instead of running it on a
    // window that never appeared.
    QVERIFY(QTest::qWaitForWindowExposed(edit_));
}

void EditTest::cleanup() {
    // The widget has no parent to delete it. Its connections go with it, so a handler added by one
    // row does not act in the next.
    delete edit_;
    edit_ = nullptr;
}

void EditTest::a_key_offers_the_character_it_types_data() {
    // Qt Test checks at run time that streamed values and QFETCH use exactly these types, hence
    // the int() and Qt::KeyboardModifiers() conversions in the rows.
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<uint>>("offered");

    const Qt::KeyboardModifiers none = Qt::NoModifier;
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    const QList<uint> nothing;
    QTest::newRow("digit") << int(Qt::Key_5) << none << "5" << QList<uint>{'5'};
    QTest::newRow("capital letter") << int(Qt::Key_A) << Qt::KeyboardModifiers(Qt::ShiftModifier) << "A"
                                    << QList<uint>{'A'};
    QTest::newRow("comma") << int(Qt::Key_Comma) << none << "," << QList<uint>{','};
    // Key 0 leaves the text as the sole source of the character.
    QTest::newRow("Cyrillic letter") << 0 << none << "ж" << QList<uint>{0x436};
    QTest::newRow("character beyond 16 bits") << 0 << none << ucs4(U'\U0001F600') << QList<uint>{0x1F600};
    // The characters of one event are offered one by one, in the order of the text.
    QTest::newRow("two characters of one key") << 0 << none << "´e" << QList<uint>{0xB4, 'e'};
    QTest::newRow("Backspace") << int(Qt::Key_Backspace) << none << "\b" << QList<uint>{8};
    // With no text, the 8 has to come from the key code.
    QTest::newRow("Backspace without text") << int(Qt::Key_Backspace) << none << "" << QList<uint>{8};
    QTest::newRow("Return") << int(Qt::Key_Return) << none << "\r" << QList<uint>{13};
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier) << ""
                                  << QList<uint>{13};
    QTest::newRow("Escape") << int(Qt::Key_Escape) << none << "\x1b" << QList<uint>{27};
    // Ctrl with a letter offers the letter's place in the alphabet, whatever text the platform
    // sends: V is the 22nd letter, so both "\x16" and "v" give 22. Likewise C gives 3, A gives 1,
    // and Z gives 26 with Shift held as well.
    QTest::newRow("Ctrl+V as an X server sends it") << int(Qt::Key_V) << ctrl << "\x16" << QList<uint>{22};
    QTest::newRow("Ctrl+V as offscreen sends it") << int(Qt::Key_V) << ctrl << "v" << QList<uint>{22};
    QTest::newRow("Ctrl+C") << int(Qt::Key_C) << ctrl << "c" << QList<uint>{3};
    QTest::newRow("Ctrl+A") << int(Qt::Key_A) << ctrl << "a" << QList<uint>{1};
    QTest::newRow("Ctrl+Shift+Z") << int(Qt::Key_Z) << (ctrl | Qt::ShiftModifier) << "Z" << QList<uint>{26};
    // Text alone does not decide: "\x7f" here and "\t" for Tab are present, yet no character is
    // offered.
    QTest::newRow("Delete as an X server sends it") << int(Qt::Key_Delete) << none << "\x7f" << nothing;
    QTest::newRow("Delete as offscreen sends it") << int(Qt::Key_Delete) << none << "" << nothing;
    QTest::newRow("Left") << int(Qt::Key_Left) << none << "" << nothing;
    QTest::newRow("Home") << int(Qt::Key_Home) << none << "" << nothing;
    QTest::newRow("Tab") << int(Qt::Key_Tab) << none << "\t" << nothing;
    QTest::newRow("F2") << int(Qt::Key_F2) << none << "" << nothing;
    QTest::newRow("Shift alone") << int(Qt::Key_Shift) << Qt::KeyboardModifiers(Qt::ShiftModifier) << "" << nothing;
    QTest::newRow("Ctrl+digit") << int(Qt::Key_1) << ctrl << "1" << nothing;
}

void EditTest::a_key_offers_the_character_it_types() {
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, text);
    QFETCH(QList<uint>, offered);
    press(edit_, key, modifiers, text);
    // Comparing whole lists also catches a character offered twice, or one offered where none is
    // due.
    QCOMPARE(QList<uint>(offered_.begin(), offered_.end()), offered);
}

void EditTest::a_surviving_character_has_its_usual_effect_and_a_discarded_one_none_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("text");
    QTest::addColumn<uint>("handler");  // keep, discard, or the replacement
    QTest::addColumn<int>("cursor");    // in "12", before the key; the clipboard holds "77"
    QTest::addColumn<QString>("result");

    const Qt::KeyboardModifiers none = Qt::NoModifier;
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    QTest::newRow("digit kept") << int(Qt::Key_3) << none << "3" << keep << 2 << "123";
    QTest::newRow("digit discarded") << int(Qt::Key_3) << none << "3" << discard << 2 << "12";
    QTest::newRow("point replaced by comma") << int(Qt::Key_Period) << none << "." << uint{','} << 2 << "12,";
    QTest::newRow("Cyrillic letter kept") << 0 << none << "ж" << keep << 2 << "12ж";
    QTest::newRow("character beyond 16 bits kept")
        << 0 << none << ucs4(U'\U0001F600') << keep << 2 << "12" + ucs4(U'\U0001F600');
    QTest::newRow("character beyond 16 bits discarded") << 0 << none << ucs4(U'\U0001F600') << discard << 2 << "12";
    QTest::newRow("Backspace kept") << int(Qt::Key_Backspace) << none << "\b" << keep << 2 << "1";
    QTest::newRow("Backspace discarded") << int(Qt::Key_Backspace) << none << "\b" << discard << 2 << "12";
    // The replacement acts as if it had been typed: 8 deletes the "2" before the cursor instead of
    // inserting "3".
    QTest::newRow("digit replaced by Backspace") << int(Qt::Key_3) << none << "3" << uint{8} << 2 << "1";
    QTest::newRow("Ctrl+V kept pastes") << int(Qt::Key_V) << ctrl << "v" << keep << 2 << "1277";
    QTest::newRow("Ctrl+V discarded") << int(Qt::Key_V) << ctrl << "v" << discard << 2 << "12";
    // Both digits were typed in one run, so a single undo takes them back together and leaves the
    // text empty.
    QTest::newRow("Ctrl+Z kept undoes") << int(Qt::Key_Z) << ctrl << "z" << keep << 2 << "";
    QTest::newRow("Ctrl+Z discarded") << int(Qt::Key_Z) << ctrl << "z" << discard << 2 << "12";
    // The handler would discard anything offered, yet "1" after cursor 0 is deleted, so the key
    // went past the handler.
    QTest::newRow("Delete, never offered, deletes") << int(Qt::Key_Delete) << none << "\x7f" << discard << 0 << "2";
}

void EditTest::a_surviving_character_has_its_usual_effect_and_a_discarded_one_none() {
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, text);
    QFETCH(uint, handler);
    QFETCH(int, cursor);
    QFETCH(QString, result);
    QGuiApplication::clipboard()->setText("77");
    // Typed rather than set with setText(), which clears the undo history the Ctrl+Z rows need.
    // The row's handler is connected afterwards, so it cannot filter these two digits.
    press(edit_, Qt::Key_1, Qt::NoModifier, "1");
    press(edit_, Qt::Key_2, Qt::NoModifier, "2");
    connect(edit_, &TEdit::KeyPress, this, [handler](char32_t &typed) {
        if (handler != keep) typed = handler;
    });
    // Typing left the cursor at the end; the Delete row needs it at 0.
    edit_->setCursorPosition(cursor);
    press(edit_, key, modifiers, text);
    QCOMPARE(edit_->text(), result);
}

void EditTest::input_method_text_passes_the_filter_character_by_character() {
    connect(edit_, &TEdit::KeyPress, this, [](char32_t &typed) {
        if (typed == U'ж') typed = 0;
    });
    QInputMethodEvent commit;
    // One event carries all three characters. They must be offered separately, so that dropping
    // the middle one still lets "1" and "2" in.
    commit.setCommitString("1ж2");
    QApplication::sendEvent(edit_, &commit);
    QCOMPARE(edit_->text(), "12");
    QCOMPARE(offered_, (std::vector<char32_t>{U'1', U'ж', U'2'}));
}

void EditTest::change_is_raised_once_per_change_of_the_text() {
    press(edit_, Qt::Key_1, Qt::NoModifier, "1");
    press(edit_, Qt::Key_2, Qt::NoModifier, "2");
    QCOMPARE(changes_, 2);
    // Setting the text it already has is no change, so the count stays at 2.
    edit_->setText("12");
    QCOMPARE(changes_, 2);
    edit_->setText("5");
    QCOMPARE(changes_, 3);
    // setText() left the cursor after the "5". Moving it to the front raises nothing, and sets up
    // a Backspace with nothing to delete and a Delete that removes the "5".
    press(edit_, Qt::Key_Left, Qt::NoModifier, "");
    QCOMPARE(changes_, 3);
    press(edit_, Qt::Key_Backspace, Qt::NoModifier, "\b");
    QCOMPARE(edit_->text(), "5");  // the cursor stood before the only character
    QCOMPARE(changes_, 3);
    press(edit_, Qt::Key_Delete, Qt::NoModifier, "");
    QCOMPARE(edit_->text(), "");
    QCOMPARE(changes_, 4);
}

void EditTest::a_handler_setting_the_text_re_enters_change_once() {
    int depth = 0;
    int deepest = 0;
    // The comparison with "0" ends the recursion. "abc" raises Change at depth 1, which sets "0"
    // and raises it again at depth 2, where the text already matches. A depth of 2, not just a
    // count of 2, shows that the second call runs inside the first.
    connect(edit_, &TEdit::Change, this, [&] {
        ++depth;
        deepest = std::max(deepest, depth);
        if (edit_->text() != "0") edit_->setText("0");
        --depth;
    });
    edit_->setText("abc");
    QCOMPARE(edit_->text(), "0");
    QCOMPARE(changes_, 2);
    QCOMPARE(deepest, 2);
}

void EditTest::entered_from_the_keyboard_the_whole_text_is_selected_and_by_a_click_none_data() {
    QTest::addColumn<Qt::FocusReason>("reason");
    QTest::addColumn<QString>("selected");
    QTest::newRow("Tab") << Qt::TabFocusReason << "1234";
    QTest::newRow("Shift+Tab") << Qt::BacktabFocusReason << "1234";
    QTest::newRow("shortcut") << Qt::ShortcutFocusReason << "1234";
    QTest::newRow("click") << Qt::MouseFocusReason << "";
    QTest::newRow("window activated") << Qt::ActiveWindowFocusReason << "";
}

void EditTest::entered_from_the_keyboard_the_whole_text_is_selected_and_by_a_click_none() {
    QFETCH(Qt::FocusReason, reason);
    QFETCH(QString, selected);
    // A second field to take the focus from, so that this one gains it afresh.
    QWidget window;
    auto *other = new QLineEdit(&window);
    auto *field = new TEdit(&window);
    window.show();
    // A widget gains the focus only in an active window, so hasFocus() below depends on this wait.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    other->setFocus();
    field->setText("1234");
    // A cursor in the middle with nothing selected shows that a selection found later came from
    // gaining the focus.
    field->setCursorPosition(2);

    field->setFocus(reason);
    QVERIFY(field->hasFocus());
    QCOMPARE(field->selectedText(), selected);
}

// Supplies main(), making this a test program of its own. The .moc include must follow, as a
// Q_OBJECT class defined in a .cpp file needs its generated code here.
COMPONENT_TEST_MAIN(EditTest)
#include "edit_test.moc"
