#pragma once

#include <QAccessibleValueInterface>
#include <QAccessibleWidget>

class TChart;

// What a screen reader finds of a TChart: a chart, named and described as
// the widget is, whose value is the marked year (its text the readout, as
// the tooltip writes it), from the first to the last year in view a year at
// a step; setting the value marks the nearest year.
//
// Readers send a bare value change to braille only, but speak a newly
// focused child: so the marked point is also the chart's last child, focused
// while the chart is, named by the readout's lines as one phrase («Год: 2012,
// Сумма: 10500,00»).
// Each point marked gets a child of its own, which a reader takes for a move
// of the focus. The point the mark left stays, no longer focused, until the
// mark moves again: a reader that finds the focus it comes from gone names
// the window and every container down to the new one before each year.
class ChartAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit ChartAccessible(TChart *chart);
    ~ChartAccessible() override;
    ChartAccessible(const ChartAccessible &) = delete;
    ChartAccessible &operator=(const ChartAccessible &) = delete;

    // For QAccessible::installFactory (accessible_factories.h): the interface of a TChart, else none.
    static QAccessibleInterface *create(const QString &class_name, QObject *object);

    QString text(QAccessible::Text kind) const override;
    void *interface_cast(QAccessible::InterfaceType type) override;
    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *focusChild() const override;

    QVariant currentValue() const override;
    void setCurrentValue(const QVariant &value) override;
    QVariant maximumValue() const override;
    QVariant minimumValue() const override;
    QVariant minimumStepSize() const override;

    // Null once the chart is gone.
    TChart *chart() const;

private:
    // The marked point's child; null while none is marked.
    QAccessibleInterface *markedPoint() const;

    mutable QAccessible::Id point_ = 0;       // the marked point's
    mutable QAccessible::Id left_point_ = 0;  // the point the mark left last
};
