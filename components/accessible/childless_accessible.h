// What every part of our widgets has that a screen reader reads but that is
// no widget and holds nothing: a cell of the table, the chart's marked point.
#pragma once

#include <QAccessibleInterface>
#include <QRect>
#include <QString>

// Such a part has no object and no children, and lives in its parent's window.
// Once it is gone (isValid() false) it reads as nothing: no name, no place,
// and its state invalid; while it is valid, its own functions say them.
class ChildlessAccessible : public QAccessibleInterface {
public:
    // The parent gives up its parts before it goes.
    explicit ChildlessAccessible(QAccessibleInterface *parent) : parent_(parent) {}

    QObject *object() const final { return nullptr; }
    QWindow *window() const final { return parent_->window(); }
    QAccessibleInterface *parent() const final { return parent_; }
    QAccessibleInterface *child(int) const final { return nullptr; }
    int childCount() const final { return 0; }
    int indexOfChild(const QAccessibleInterface *) const final { return -1; }
    QAccessibleInterface *childAt(int, int) const final { return nullptr; }

    // The name alone: a part has no other text, and none can be set.
    QString text(QAccessible::Text kind) const final;
    void setText(QAccessible::Text, const QString &) final {}
    QRect rect() const final;
    QAccessible::State state() const final;

protected:
    // Asked only while the part is valid.
    virtual QString name() const = 0;
    virtual QRect place() const = 0;  // on the screen
    virtual QAccessible::State validState() const = 0;

private:
    QAccessibleInterface *parent_;
};
