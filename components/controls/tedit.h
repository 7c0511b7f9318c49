#pragma once

#include <QLineEdit>

#include <string>

class QInputMethodEvent;
class QKeyEvent;

// A one-line field whose typed characters pass a filter before they land.
//
// KeyPress(Key) is raised, by direct connection, before a typed character takes
// effect; a handler may change Key, or set it to 0 to discard it. A typed
// character is what a keyboard's character message carries, decided from the
// key and its modifiers so that every platform agrees: a printable character
// (a whole Unicode code point), Backspace 8, Enter or Return 13, Escape 27, and
// Ctrl+A..Ctrl+Z as 1..26 (Ctrl+C 3, Ctrl+V 22). Keys that type nothing
// (arrows, Home, End, Delete, Tab, function keys, modifiers alone, Ctrl with a
// non-letter) are not offered and keep their usual effect. A surviving
// character has its usual effect: inserted, Backspace deletes, Ctrl+V pastes.
// A handler's exception is reported and discards the character.
//
// The field holds a text of any length, as pasted, with no cut.
//
// An input method's commit string is offered character by character (only
// printable results are kept); dropping text is disabled. The context menu's
// Paste is deliberately left as the one way around the filter.
//
// Change() is raised after every change of the text, also from setText (so a
// handler that sets the text is re-entered once), but not when setText is
// given the text already there.
//
// Entered by Tab, Shift+Tab or a shortcut, the field selects its whole text,
// so that typing replaces it; a click places the cursor (QLineEdit's own rule,
// which the window relies on).
class TEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit TEdit(QWidget *parent = nullptr);

    QString Text() const { return text(); }

    // The characters a key press types, in order; empty when it types nothing.
    // Ex: Ctrl+V -> {22};  Backspace -> {8};  "ж" -> {0x436};  Delete -> {}
    static std::u32string typedCharacters(const QKeyEvent &event);

signals:
    void KeyPress(char32_t &Key);
    void Change();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;

private slots:
    void raiseChange();

private:
    // Raises KeyPress; false when its handler failed (the character is then lost).
    bool offer(char32_t &key);
    // Gives a character that a handler put in place of the typed one the effect of typing it.
    void applyTyped(char32_t character);
};
