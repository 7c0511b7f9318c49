/*
 * Filters typing before QLineEdit acts on it. Key presses are turned into characters by
 * typedCharacters(), input methods bring theirs in a commit string, and offer() shows each one to
 * the KeyPress handlers. Unchanged keys go on as their own event; changed ones are replayed by
 * applyTyped(), and a commit string is rebuilt from what was kept.
 */
#include "components/controls/tedit.h"

#include <QInputMethodEvent>
#include <QKeyEvent>

#include <limits>

#include "components/app/tapplication.h"

namespace {

constexpr char32_t backspace_key = 8;
constexpr char32_t return_key = 13;
constexpr char32_t escape_key = 27;
constexpr char32_t first_control_letter = 1;  // Ctrl+A
constexpr char32_t last_control_letter = 26;  // Ctrl+Z

// C0 and C1 control codes and DEL type nothing visible.
bool printable(char32_t c) { return c >= 0x20 && !(c >= 0x7F && c < 0xA0); }

QString qstring_of(char32_t c) { return QString::fromUcs4(&c, 1); }

}  // namespace

TEdit::TEdit(QWidget *parent) : QLineEdit(parent) {
    // A paste is taken whole: the toolkit's default of 32,767 characters would cut it without a word.
    setMaxLength(std::numeric_limits<int>::max());
    // A drop would insert text without passing KeyPress.
    setAcceptDrops(false);
    connect(this, &QLineEdit::textChanged, this, &TEdit::raiseChange);
}

std::u32string TEdit::typedCharacters(const QKeyEvent &event) {
    switch (event.key()) {
    case Qt::Key_Backspace:
        return {backspace_key};
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return {return_key};
    case Qt::Key_Escape:
        return {escape_key};
    default:
        break;
    }
    // Ctrl+Alt is AltGr on some layouts and types what the text says.
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    if (modifiers.testFlag(Qt::ControlModifier) && !modifiers.testFlag(Qt::AltModifier)) {
        // The key, not the text: an X server sends "\x16" for Ctrl+V, the offscreen platform "v".
        if (event.key() >= Qt::Key_A && event.key() <= Qt::Key_Z)
            return {static_cast<char32_t>(event.key() - Qt::Key_A) + first_control_letter};
        // Empty means not offered: Ctrl+Left goes straight to QLineEdit.
        return {};
    }
    std::u32string typed;
    for (const char32_t c : event.text().toUcs4()) {
        if (printable(c)) typed += c;
    }
    return typed;
}

void TEdit::keyPressEvent(QKeyEvent *event) {
    const std::u32string typed = typedCharacters(*event);
    if (typed.empty()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    std::u32string kept;
    for (const char32_t c : typed) {
        char32_t key = c;
        // A failed handler ends the loop: characters already kept stay, the rest are lost.
        if (!offer(key)) break;
        if (key != 0) kept += key;
    }
    if (kept == typed) {
        // Untouched: the key's own event keeps every detail of its usual effect.
        QLineEdit::keyPressEvent(event);
        return;
    }
    // The key counts as used even when nothing was kept, so a discarded Enter does not travel on
    // to the parent widget.
    event->accept();
    for (const char32_t c : kept) applyTyped(c);
}

void TEdit::inputMethodEvent(QInputMethodEvent *event) {
    // Text still being composed is not typed yet and passes unfiltered.
    if (event->commitString().isEmpty()) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    QString kept;
    for (const char32_t c : event->commitString().toUcs4()) {
        char32_t key = c;
        if (!offer(key)) break;
        // A commit string can only insert text, so a handler's 8 or 13 has no effect here.
        if (printable(key)) kept += qstring_of(key);
    }
    QInputMethodEvent filtered(event->preeditString(), event->attributes());
    filtered.setCommitString(kept, event->replacementStart(), event->replacementLength());
    QLineEdit::inputMethodEvent(&filtered);
}

void TEdit::raiseChange() {
    TApplication::guard([this] { emit Change(); });
}

bool TEdit::offer(char32_t &key) {
    return TApplication::guard([this, &key] { emit KeyPress(key); });
}

void TEdit::applyTyped(char32_t character) {
    int key = Qt::Key_unknown;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    // Backspace and Return are tested before the Ctrl letters, whose range 1 to 26 includes 8 and
    // 13.
    if (character == backspace_key) {
        key = Qt::Key_Backspace;
    } else if (character == return_key) {
        key = Qt::Key_Return;
    } else if (character == escape_key) {
        key = Qt::Key_Escape;
    } else if (character >= first_control_letter && character <= last_control_letter) {
        // Undoes typedCharacters(): 22 is 21 steps after Key_A, which is Key_V.
        key = Qt::Key_A + static_cast<int>(character - first_control_letter);
        modifiers = Qt::ControlModifier;
    } else if (!printable(character)) {
        return;
    }
    QKeyEvent event(QEvent::KeyPress, key, modifiers, qstring_of(character));
    // Calls the base class directly, since TEdit's own handler would offer the character again.
    QLineEdit::keyPressEvent(&event);
}
