// What a screen reader finds of a TEdit (edit_accessible.h).
#include "components/accessible/edit_accessible.h"

#include "components/controls/tedit.h"

// The editable text role is what tells a reader to treat the widget as a field to type in. The
// text itself is never stored here: each call below asks the field anew.
EditAccessible::EditAccessible(TEdit *edit) : QAccessibleWidget(edit, QAccessible::EditableText) {}

// The class name is ignored because qobject_cast decides, so a class derived from TEdit is served
// too. Null leaves the object to the other factories.
QAccessibleInterface *EditAccessible::create(const QString &, QObject *object) {
    if (auto *edit = qobject_cast<TEdit *>(object)) return new EditAccessible(edit);
    return nullptr;
}

// The static cast holds because the constructor takes nothing but a TEdit.
TEdit *EditAccessible::edit() const { return static_cast<TEdit *>(widget()); }

// Only the value is taken from the field; the name, description and the rest stay with the base
// class.
QString EditAccessible::text(QAccessible::Text kind) const {
    return kind == QAccessible::Value ? edit()->text() : QAccessibleWidget::text(kind);
}

void EditAccessible::setText(QAccessible::Text kind, const QString &text) {
    // A value meant for a read-only field goes to the base class, not into the field.
    if (kind == QAccessible::Value && !edit()->isReadOnly())
        edit()->setText(text);
    else
        QAccessibleWidget::setText(kind, text);
}

QAccessible::State EditAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.readOnly = edit()->isReadOnly();
    // Derived from readOnly so that the two flags can't contradict each other.
    state.editable = !state.readOnly;
    state.selectableText = true;
    return state;
}

void *EditAccessible::interface_cast(QAccessible::InterfaceType type) {
    // The caller gets a bare void pointer and treats it as the interface asked for. With several
    // base classes each one sits at its own address, so the cast to the exact base must come
    // before the conversion to void.
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface *>(this);
    if (type == QAccessible::EditableTextInterface) return static_cast<QAccessibleEditableTextInterface *>(this);
    return QAccessibleWidget::interface_cast(type);
}

void EditAccessible::selection(int selection_index, int *start_offset, int *end_offset) const {
    *start_offset = *end_offset = 0;
    // Both offsets are already zero here, so an unknown index or an empty selection reads as the
    // empty range 0 to 0.
    if (selection_index != 0 || !edit()->hasSelectedText()) return;
    *start_offset = edit()->selectionStart();
    *end_offset = edit()->selectionEnd();
}

int EditAccessible::selectionCount() const { return edit()->hasSelectedText() ? 1 : 0; }

// The field holds one selection: adding one replaces it.
void EditAccessible::addSelection(int start_offset, int end_offset) { setSelection(0, start_offset, end_offset); }

void EditAccessible::removeSelection(int selection_index) {
    if (selection_index == 0) edit()->deselect();
}

void EditAccessible::setSelection(int selection_index, int start_offset, int end_offset) {
    // Readers give an end offset, the field wants a length: 2 to 5 becomes start 2, length 3.
    if (selection_index == 0) edit()->setSelection(start_offset, end_offset - start_offset);
}

int EditAccessible::cursorPosition() const { return edit()->cursorPosition(); }

void EditAccessible::setCursorPosition(int position) { edit()->setCursorPosition(position); }

QString EditAccessible::text(int start_offset, int end_offset) const {
    // The end offset is exclusive: 1 to 3 of "12345" is "23".
    return edit()->text().mid(start_offset, end_offset - start_offset);
}

int EditAccessible::characterCount() const { return static_cast<int>(edit()->text().size()); }

// Where a character is drawn is QLineEdit's own secret; readers speak without it.
QRect EditAccessible::characterRect(int) const { return {}; }

int EditAccessible::offsetAtPoint(const QPoint &point) const {
    // The point comes in screen coordinates and the field expects its own.
    return edit()->cursorPositionAt(edit()->mapFromGlobal(point));
}

// Moving the caret is what scrolls a line edit, so the caret ends up behind the substring.
void EditAccessible::scrollToSubstring(int, int end_index) { edit()->setCursorPosition(end_index); }

// The offset asked about plays no part: for "10000" the run is 0 to 5 wherever the reader asks.
QString EditAccessible::attributes(int, int *start_offset, int *end_offset) const {
    *start_offset = 0;
    *end_offset = characterCount();
    return {};
}

void EditAccessible::deleteText(int start_offset, int end_offset) {
    edit()->setText(edit()->text().remove(start_offset, end_offset - start_offset));
}

void EditAccessible::insertText(int offset, const QString &text) {
    edit()->setText(edit()->text().insert(offset, text));
}

void EditAccessible::replaceText(int start_offset, int end_offset, const QString &text) {
    // The change is made on a copy of the text, which then goes back whole: replacing 1 to 3 of
    // "12345" by "9" sets "1945".
    edit()->setText(edit()->text().replace(start_offset, end_offset - start_offset, text));
}
