#pragma once

#include <QAccessibleEditableTextInterface>
#include <QAccessibleTextInterface>
#include <QAccessibleWidget>

class TEdit;

// What a screen reader finds of a TEdit: a text field named by its caption
// (the label whose buddy it is), its text, caret and selection, as Qt gives
// a QLineEdit. One difference: the text's attributes run over the whole text.
// Qt reports an empty run at every offset of a line edit, from which a reader
// joining the runs reads its text short of the last character (a field of
// "10000" heard as "1000").
class EditAccessible : public QAccessibleWidget,
                       public QAccessibleTextInterface,
                       public QAccessibleEditableTextInterface {
public:
    explicit EditAccessible(TEdit *edit);

    // For QAccessible::installFactory (accessible_factories.h): the interface of a TEdit, else none.
    static QAccessibleInterface *create(const QString &class_name, QObject *object);

    QString text(QAccessible::Text kind) const override;
    void setText(QAccessible::Text kind, const QString &text) override;
    QAccessible::State state() const override;
    void *interface_cast(QAccessible::InterfaceType type) override;

    // QAccessibleTextInterface
    void selection(int selection_index, int *start_offset, int *end_offset) const override;
    int selectionCount() const override;
    void addSelection(int start_offset, int end_offset) override;
    void removeSelection(int selection_index) override;
    void setSelection(int selection_index, int start_offset, int end_offset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int start_offset, int end_offset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint &point) const override;
    void scrollToSubstring(int start_index, int end_index) override;
    QString attributes(int offset, int *start_offset, int *end_offset) const override;

    // QAccessibleEditableTextInterface
    void deleteText(int start_offset, int end_offset) override;
    void insertText(int offset, const QString &text) override;
    void replaceText(int start_offset, int end_offset, const QString &text) override;

private:
    TEdit *edit() const;
};
